#pragma once

#include <cstdlib>

namespace decay::environment {

// Whether the environment variable `name` is set: here as everywhere in the
// program, a variable counts as set when it is not empty.
inline bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace decay::environment
