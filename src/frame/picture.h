// Print pictures: a number laid into a NumberPicture ("##########,.##", "###-", "$$###.##"),
// and the report-line pictures that mix text fields ("\    \"), number fields and literals.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::frame {

// format_number_picture's statuses.
inline constexpr int PICTURE_OK = 0;
inline constexpr int PICTURE_BAD_NUMBER = 1;
inline constexpr int PICTURE_BAD_PICTURE = 2;

struct PictureResult {
  int status = PICTURE_OK;
  std::string text;  // the picture's length; "%" in front when the number did not fit
};

// Lays a number text into a picture of 1 to 20 characters; the value is cut, not rounded.
PictureResult format_number_picture(char fill, std::string_view number, std::string_view picture);

// The plain decimal text of a value: "-", digits, and the fraction when there is one; up to 16
// significant digits, no exponent, no leading blank.
std::string number_text(double value);

// One item of a report line: a text, or a number given as its decimal text (an AmountText, a
// count) so that money never passes through a double on its way to print.
struct PrintItem {
  enum class Kind { text, number } kind = Kind::text;
  std::string value;
  static PrintItem text_item(std::string_view text) { return {Kind::text, std::string(text)}; }
  static PrintItem number_item(std::string_view decimal) {
    return {Kind::number, std::string(decimal)};
  }
  static PrintItem number_item(long long value) { return {Kind::number, std::to_string(value)}; }
};

// Fills a print picture from left to right. A run "\...\" is a text field as wide as the run
// (cut or padded); a run of "#" with "," and ".##" is a number field, right-aligned and rounded
// half away from zero to its decimals; a number too wide prints whole with "%" in front. "&" is a
// text field of one character taking the whole item; "$$" floats a "$" before the digits. Every
// other character prints as it stands.
std::string print_using(std::string_view picture, const std::vector<PrintItem>& items);

}  // namespace kelto::frame
