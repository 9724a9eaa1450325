#pragma once

// std::bit_cast for libc++ 13 (emscripten 3.1.6, Debian 12), which lacks it.
// The toolchain file includes this only for that release.
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
