// The plain names that may become paths, SQL names or programs: upper-case letters and digits.
#pragma once

#include <string_view>

namespace kelto::platform {

inline bool is_plain_name(std::string_view name, std::size_t longest) {
  if (name.empty() || name.size() > longest) return false;
  for (const char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace kelto::platform
