// The keys the host's screens move by, as the keyboard read gives them: code 0 and the PC's
// scan code for the cursor keys, the character itself for Tab and Backspace.
#pragma once

#include <string>
#include <string_view>

namespace kelto::host::keys {

inline std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

inline const std::string UP = scan(72);
inline const std::string DOWN = scan(80);
inline const std::string LEFT = scan(75);
inline const std::string RIGHT = scan(77);
inline const std::string HOME = scan(71);
inline const std::string END = scan(79);
inline const std::string PAGE_UP = scan(73);
inline const std::string PAGE_DOWN = scan(81);
inline const std::string DELETE = scan(83);
inline const std::string SHIFT_TAB = scan(15);
inline const std::string TAB = "\t";

inline bool is_backspace(std::string_view key) { return key == "\b" || key == "\x7f"; }
// One printable character of the code page (not a control character, not a scan code).
inline bool is_printable(std::string_view key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != '\x7f';
}

}  // namespace kelto::host::keys
