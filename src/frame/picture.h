// Print pictures: a number laid into a NumberPicture ("##########,.##", "###-", "$$###.##"),
// and the report-line pictures that mix text fields ("\    \"), number fields and literals.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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

// Lays a number text into a picture of 1 to 20 characters; the value is cut, not rounded. A
// number too wide keeps "%" in the first position and the rightmost characters that fitted. A
// number text that is empty or longer than 20 characters gives PICTURE_BAD_NUMBER, a picture that
// is empty or longer than 20 PICTURE_BAD_PICTURE, each with an empty text.
PictureResult format_number_picture(char fill, std::string_view number, std::string_view picture);

// The same laying with no limit on either length, except that a number too wide for the picture
// comes back whole (no fill) with "%" in front, so that nothing of it is lost.
std::string format_number_field(char fill, std::string_view number, std::string_view picture);

// The text with the blanks around it dropped.
std::string trimmed(std::string_view text);

// The plain decimal text of a value: "-", digits, and the fraction when there is one; up to 16
// significant digits, no exponent, no leading blank. Throws std::domain_error for an infinite or
// NaN value.
std::string number_text(double value);

// One item of a report line: a text, or a number given as its decimal text (an AmountText, a
// count) so that money never passes through a double on its way to print. A figure is an amount
// that a caller laid out itself (sign, separators, parentheses) for a column of `width` at the
// start of a text field: it ends where that column ends, and one too wide takes the blanks
// before the field, then gives up its separators and then its leftmost digits behind a "%",
// never meeting what stands before it.
struct PrintItem {
  enum class Kind { text, number, figure } kind = Kind::text;
  std::string value;
  std::size_t width = 0;  // a figure's column; the whole field when 0
  static PrintItem text_item(std::string_view text) { return {Kind::text, std::string(text)}; }
  static PrintItem figure_item(std::string_view text, std::size_t width) {
    return {Kind::figure, std::string(text), width};
  }
  static PrintItem number_item(std::string_view decimal) {
    return {Kind::number, std::string(decimal)};
  }
  static PrintItem number_item(long long value) { return {Kind::number, std::to_string(value)}; }
};

// An item as it stands in a text that outlives the line it is printed in (a field of a record
// read, a text the program keeps): no item's text is copied. An amount the caller has already
// read as whole cents (plain_amount_cents of its text) may carry them, so that a line printed for
// every line of a report does not read it again.
struct PrintItemView {
  PrintItem::Kind kind = PrintItem::Kind::text;
  std::string_view value;
  std::optional<long long> cents;
  static PrintItemView text_item(std::string_view text) {
    return {PrintItem::Kind::text, text, std::nullopt};
  }
  static PrintItemView number_item(std::string_view decimal,
                                   std::optional<long long> cents = std::nullopt) {
    return {PrintItem::Kind::number, decimal, cents};
  }
};

// A print picture read once into its literals and fields, for a report that prints it on line
// after line; it fills a line as print_using below does.
class LinePicture {
 public:
  explicit LinePicture(std::string_view picture);
  const std::string& text() const { return picture_; }
  // The filled line, appended to `line`.
  void append_to(std::string& line, std::span<const PrintItem> items) const;
  void append_to(std::string& line, std::span<const PrintItemView> items) const;

  // A literal run or a field of the picture, by where it stands in it.
  struct Piece {
    enum class Kind { literal, text, whole_text, number } kind = Kind::literal;
    std::size_t start = 0;
    std::size_t length = 0;
    // A number field of "#" and "," runs, ".##" and maybe a trailing "-", into which an amount as
    // the ledger writes it is laid straight from its cents.
    struct PlainAmount {
      std::size_t room = 0;  // positions left of the point
      bool commas = false;
      bool trailing_sign = false;
    };
    std::optional<PlainAmount> plain_amount;
    // For a field: only blanks stand between it and the next field, and whether there is one; a
    // figure with nothing after it on its line may run on past the field's end.
    bool blanks_after = false;
    bool field_after = false;
  };

 private:
  template <typename Item>
  void fill(std::string& line, std::span<const Item> items) const;

  std::string picture_;
  std::vector<Piece> pieces_;
};

// Fills a print picture from left to right. A run "\...\" is a text field as wide as the run
// (cut or padded); a run of "#" with "," and ".##" is a number field, right-aligned and rounded
// half away from zero to its decimals; a number too wide is marked with "%" in front, and an
// amount already marked as overflowed ("%..." or "OVERFLOW") prints with its mark. A number too
// wide, and a figure item, keep their field's right edge: they take the blanks the line leaves
// before the field, keeping one, then give up their separators; one that ends its line then runs
// on past the field, any other gives up its leftmost digits. "&" is a text field of one
// character taking the whole item; "$$" in front of the "#" floats a "$" before the digits; a "-"
// right after a number field takes the sign. Every other character prints as it stands. The line
// ends before the first field that no item is left for; items beyond the last field are not
// printed.
std::string print_using(std::string_view picture, const std::vector<PrintItem>& items);

}  // namespace kelto::frame
