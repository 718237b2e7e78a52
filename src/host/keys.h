// The keys the host's screens move by, as the keyboard read gives them.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace kelto::host::keys {

inline const std::string UP = platform::scan_code_key(platform::SCAN_UP);
inline const std::string DOWN = platform::scan_code_key(platform::SCAN_DOWN);
inline const std::string LEFT = platform::scan_code_key(platform::SCAN_LEFT);
inline const std::string RIGHT = platform::scan_code_key(platform::SCAN_RIGHT);
inline const std::string HOME = platform::scan_code_key(platform::SCAN_HOME);
inline const std::string END = platform::scan_code_key(platform::SCAN_END);
inline const std::string PAGE_UP = platform::scan_code_key(platform::SCAN_PAGE_UP);
inline const std::string PAGE_DOWN = platform::scan_code_key(platform::SCAN_PAGE_DOWN);
inline const std::string DELETE = platform::scan_code_key(platform::SCAN_DELETE);
inline const std::string SHIFT_TAB = platform::scan_code_key(platform::SCAN_SHIFT_TAB);
inline const std::string& TAB = platform::KEY_TAB;
inline const std::string CLEAR_FIELD = "\x15";  // Ctrl-U

inline bool is_backspace(std::string_view key) {
  return key == platform::KEY_BACKSPACE || key == "\x7f";
}
// One printable character of the code page (not a control character, not a scan code).
inline bool is_printable(std::string_view key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != '\x7f';
}

}  // namespace kelto::host::keys
