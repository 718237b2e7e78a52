// Expected lines of the journal listings, built column by column from their layouts, so that a
// test reads as the line it expects.
#pragma once

#include <string>
#include <string_view>

namespace kelto::journals::lines {

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }
// Left-aligned in a field, cut or padded.
inline std::string pad(std::string_view text, std::size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}
// Right-aligned in a field.
inline std::string right(std::string_view text, std::size_t width) {
  return blanks(width - text.size()) + std::string(text);
}

// The posted entries report's detail layout.
inline std::string account_line(std::string_view account, std::string_view description,
                                std::string_view opening, std::string_view opening_mark,
                                std::string_view closing, std::string_view closing_mark) {
  return pad(account, 7) + "  " + pad(description, 30) + blanks(30) + right(opening, 14) +
         pad(opening_mark, 2) + blanks(29) + right(closing, 14) + pad(closing_mark, 2);
}
inline std::string entry_columns(std::string_view number, std::string_view period,
                                 std::string_view serial, std::string_view text) {
  return blanks(9) + pad(number, 4) + "  " + pad(period, 5) + "   " + pad(serial, 6) + "  " +
         pad(text, 38);
}
inline std::string amount_line(std::string_view number, std::string_view period,
                               std::string_view serial, std::string_view text,
                               std::string_view debit, std::string_view credit) {
  return entry_columns(number, period, serial, text) + blanks(16) + right(debit, 14) + " " +
         right(credit, 14);
}
inline std::string continuation(std::string_view text) { return blanks(31) + pad(text, 30); }

}  // namespace kelto::journals::lines
