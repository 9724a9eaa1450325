#pragma once

#include <QString>
#include <string_view>

namespace decay {

// The description's and the commands' UTF-8 texts as Qt's strings.
inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace decay
