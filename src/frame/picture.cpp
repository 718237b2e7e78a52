// Number pictures and report-line pictures. A number is laid into its picture from the point
// outwards: the decimals to the right, cut; the whole part, its separators, a floating "$" and
// the sign to the left, right to left, until the positions run out.
#include "frame/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "frame/amount.h"
#include "frame/decimal_text.h"

namespace kelto::frame {
namespace {

constexpr size_t MAX_PICTURE_TEXT = 20;

// What of a picture matters: its length and where its special characters stand.
struct PictureShape {
  size_t length = 0;
  std::optional<size_t> point;  // the rightmost "."
  bool commas = false;
  bool floating_dollar = false;  // "$$" anywhere
  bool single_dollar = false;    // a "$" without "$$"
  bool leading_plus = false;
  char trailing_sign = 0;  // "-" or "+" as the last character
};

PictureShape shape_of(std::string_view picture) {
  PictureShape shape;
  shape.length = picture.size();
  if (const auto p = picture.rfind('.'); p != std::string_view::npos) shape.point = p;
  shape.commas = picture.find(',') != std::string_view::npos;
  shape.floating_dollar = picture.find("$$") != std::string_view::npos;
  shape.single_dollar = !shape.floating_dollar && picture.find('$') != std::string_view::npos;
  shape.leading_plus = !picture.empty() && picture.front() == '+';
  if (!picture.empty() && (picture.back() == '-' || picture.back() == '+'))
    shape.trailing_sign = picture.back();
  return shape;
}

// A number text as the picture reads it: the sign anywhere, the digits before its point, and the
// digits after it up to the first that is not one.
struct NumberParts {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

NumberParts parts_of(std::string_view number) {
  NumberParts parts;
  parts.negative = number.find('-') != std::string_view::npos;
  const auto point = number.find('.');
  for (const char c : number.substr(0, point))
    if (c >= '0' && c <= '9') parts.whole += c;
  if (point != std::string_view::npos) {
    const auto after = number.substr(point + 1);
    parts.fraction = after.substr(0, std::min(after.find_first_not_of("0123456789"), after.size()));
  }
  return parts;
}

// The characters left of the point, rightmost first.
std::string whole_part_reversed(const NumberParts& parts, const PictureShape& shape) {
  std::string written;
  for (size_t i = 0; i < parts.whole.size(); ++i) {
    if (shape.commas && i > 0 && i % 3 == 0) written += ',';
    written += parts.whole[parts.whole.size() - 1 - i];
  }
  if (written.empty()) written = "0";
  if (shape.floating_dollar) written += '$';
  if (parts.negative && !shape.trailing_sign)
    written += '-';
  else if (!parts.negative && shape.leading_plus)
    written += '+';
  return written;
}

struct LaidNumber {
  std::string fitted;  // the picture's length, "%" first when it did not fit
  std::string whole;   // everything written, unfilled and uncut
  bool overflowed = false;
};

// A last character of code 0 or a last "." does not count as part of the number.
std::string_view without_end_mark(std::string_view number) {
  if (!number.empty() && (number.back() == '\0' || number.back() == '.')) number.remove_suffix(1);
  return number;
}

LaidNumber lay_number(char fill, std::string_view number, std::string_view picture) {
  const PictureShape shape = shape_of(picture);
  const NumberParts parts = parts_of(number);
  std::string out(shape.length, fill);
  std::string right;  // the point, decimals and trailing sign, as written
  const size_t end = shape.trailing_sign ? shape.length - 1 : shape.length;
  if (shape.point) {
    right = '.';
    for (size_t i = *shape.point + 1; i < end; ++i) {
      const size_t k = i - *shape.point - 1;
      right += k < parts.fraction.size() ? parts.fraction[k] : '0';
    }
  }
  if (shape.trailing_sign) right += parts.negative ? '-' : (shape.trailing_sign == '+' ? '+' : ' ');
  const size_t room = shape.point ? *shape.point : end;
  out.replace(room, right.size(), right);

  std::string left = whole_part_reversed(parts, shape);
  // With the point first there is no room for a whole part, and a lone "0" is not needed.
  if (shape.point == 0 && left == "0") left.clear();
  LaidNumber laid;
  laid.whole = std::string(left.rbegin(), left.rend()) + right;
  laid.overflowed = left.size() > room;
  for (size_t i = 0; i < std::min(left.size(), room); ++i) out[room - 1 - i] = left[i];
  if (laid.overflowed)
    out[0] = '%';
  else if (left.size() < room && shape.single_dollar)
    out[0] = '$';
  laid.fitted = out;
  return laid;
}

using Piece = LinePicture::Piece;

// The end of a number field starting at i ("$$", "#" and "," runs, ".##", a trailing "-"), or i
// when none starts there. Separators that close a run without decimals are text, not the field's.
size_t number_field_end(std::string_view picture, size_t i) {
  size_t j = picture.substr(i, 2) == "$$" ? i + 2 : i;
  if (j >= picture.size() || picture[j] != '#') return i;
  while (j < picture.size() && (picture[j] == '#' || picture[j] == ',')) ++j;
  if (j + 1 < picture.size() && picture[j] == '.' && picture[j + 1] == '#') {
    ++j;
    while (j < picture.size() && picture[j] == '#') ++j;
  } else {
    while (picture[j - 1] == ',') --j;
  }
  if (j < picture.size() && picture[j] == '-') ++j;
  return j;
}

// Most number fields are "#" runs with or without commas, a point, two decimals and maybe a
// trailing "-": an amount as the ledger writes it is laid into those straight from its cents.
std::optional<Piece::PlainAmount> plain_amount_field(std::string_view field) {
  const bool trailing_sign = !field.empty() && field.back() == '-';
  const auto body = trailing_sign ? field.substr(0, field.size() - 1) : field;
  const auto room = body.size() < 4 ? 0 : body.size() - 3;
  if (room == 0 || body.substr(room) != ".##") return std::nullopt;
  bool commas = false;
  for (const char c : body.substr(0, room)) {
    if (c != '#' && c != ',') return std::nullopt;
    commas = commas || c == ',';
  }
  return Piece::PlainAmount{room, commas, trailing_sign};
}

std::optional<Piece> field_at(std::string_view picture, size_t i) {
  using Kind = Piece::Kind;
  if (picture[i] == '&') return Piece{Kind::whole_text, i, 1, std::nullopt};
  if (picture[i] == '\\') {
    const auto close = picture.find('\\', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return Piece{Kind::text, i, close + 1 - i, std::nullopt};
  }
  if (const size_t end = number_field_end(picture, i); end > i) {
    return Piece{Kind::number, i, end - i, plain_amount_field(picture.substr(i, end - i))};
  }
  return std::nullopt;
}

std::vector<Piece> pieces_of(std::string_view picture) {
  std::vector<Piece> pieces;
  size_t literal_start = 0;
  for (size_t i = 0; i < picture.size();) {
    const auto field = field_at(picture, i);
    if (!field) {
      ++i;
      continue;
    }
    if (i > literal_start)
      pieces.push_back({Piece::Kind::literal, literal_start, i - literal_start, std::nullopt});
    pieces.push_back(*field);
    i += field->length;
    literal_start = i;
  }
  if (literal_start < picture.size()) {
    pieces.push_back(
        {Piece::Kind::literal, literal_start, picture.size() - literal_start, std::nullopt});
  }
  bool blanks_after = true;
  bool field_after = false;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    if (piece->kind != Piece::Kind::literal) {
      piece->blanks_after = blanks_after;
      piece->field_after = field_after;
      blanks_after = true;
      field_after = true;
    } else if (picture.substr(piece->start, piece->length).find_first_not_of(' ') !=
               std::string_view::npos) {
      blanks_after = false;
    }
  }
  return pieces;
}

// A report prints the same few pictures on line after line: the last few read are kept, by the
// picture's text, instead of being read again for each line.
const LinePicture& kept_picture(std::string_view picture) {
  constexpr size_t PICTURES_KEPT = 16;
  static std::vector<LinePicture> kept;
  for (const auto& line_picture : kept) {
    if (line_picture.text() == picture) return line_picture;
  }
  if (kept.size() == PICTURES_KEPT) kept.erase(kept.begin());
  return kept.emplace_back(picture);
}

std::string right_aligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// An amount as the ledger writes it, as its whole cents, laid into a plain amount field of
// `width`, as the general laying below lays its text; false, with the line as it was, for an
// amount too wide for its field.
bool append_plain_amount(std::string& line, long long cents, size_t width,
                         const Piece::PlainAmount& field) {
  const bool negative = cents < 0;
  auto rest = negative ? -static_cast<unsigned long long>(cents) : cents;
  const auto begin = line.size();
  line.append(width, ' ');
  char* const out = line.data() + begin;
  const auto room = field.room;
  out[room + 2] = static_cast<char>('0' + rest % 10);
  out[room + 1] = static_cast<char>('0' + rest / 10 % 10);
  out[room] = '.';
  if (field.trailing_sign) out[width - 1] = negative ? '-' : ' ';
  rest /= 100;
  const auto too_wide = [&] {
    line.resize(begin);
    return false;
  };
  std::size_t at = room;  // the left part is written leftwards from here
  for (std::size_t digit = 0; digit == 0 || rest > 0; ++digit, rest /= 10) {
    if (field.commas && digit > 0 && digit % 3 == 0) {
      if (at == 0) return too_wide();
      out[--at] = ',';
    }
    if (at == 0) return too_wide();
    out[--at] = static_cast<char>('0' + rest % 10);
  }
  if (negative && !field.trailing_sign) {
    if (at == 0) return too_wide();
    out[--at] = '-';
  }
  return true;
}

// A figure for a field of `width`, kept to the field's right edge so that no later column moves,
// and parted by a blank from whatever stands before it. Too wide, it takes the blanks the line
// leaves before the field, then gives up its separators. Where that is not room enough, a figure
// that ends its line (`runs_on`) runs on past its field, where nothing stands; any other gives
// up its leftmost digits behind a "%", keeping its sign, "$" or parentheses. A word ("OVERFLOW")
// is not cut: without room for it a "%" stands alone.
void append_figure(std::string& line, std::string_view figure, size_t width, bool runs_on) {
  std::string shown(figure.substr(std::min(figure.find_first_not_of(' '), figure.size())));
  const auto last_shown = line.find_last_not_of(' ');
  const size_t gap = last_shown == std::string::npos ? line.size() : line.size() - last_shown - 1;
  const bool parted = last_shown == std::string::npos || gap > 0;
  const size_t usable = last_shown == std::string::npos ? gap : (gap == 0 ? 0 : gap - 1);
  const size_t room = parted ? width + usable : width - 1;
  if (shown.size() > room) std::erase(shown, ',');
  if (shown.size() > room && !runs_on) {
    const auto first_digit = shown.find_first_of("0123456789");
    const auto after_digits = shown.find_last_of("0123456789") + 1;
    const auto lead = shown.substr(0, first_digit == std::string::npos ? 0 : first_digit);
    const auto tail = first_digit == std::string::npos ? "" : shown.substr(after_digits);
    const bool figures = first_digit != std::string::npos &&
                         lead.find_first_not_of("%(-+$") == std::string::npos &&
                         tail.find_first_not_of("-+) ") == std::string::npos &&
                         shown.find_first_not_of("0123456789.", first_digit) >= after_digits;
    const auto mark = lead.find('%') == std::string::npos ? std::string("%") : std::string();
    const auto marks = lead.size() + mark.size() + tail.size();
    if (!figures || marks >= room) {
      shown = "%";
    } else {
      const auto digits = shown.substr(first_digit, after_digits - first_digit);
      shown = lead + mark + digits.substr(digits.size() - (room - marks)) + tail;
    }
  }
  if (shown.size() > room) {
    line.resize(line.size() - usable);
    if (!parted) line += ' ';
    line += shown;
    return;
  }
  if (shown.size() > width) line.resize(line.size() - (shown.size() - width));
  line += right_aligned(std::move(shown), width);
}

// The item rounded to the field's decimals on its decimal text, then laid into the field; an
// amount as the ledger writes it (`cents`, when the caller read them already) straight from its
// cents. `ends_line` when nothing but blanks follows the field on its line.
void append_number_in_field(std::string& line, std::string_view value, std::string_view field,
                            const std::optional<Piece::PlainAmount>& plain,
                            std::optional<long long> cents, bool ends_line) {
  if (plain) {
    if (!cents) cents = plain_amount_cents(value);
    if (cents && append_plain_amount(line, *cents, field.size(), *plain)) return;
  }
  if (amount_overflowed(value)) {
    std::string marked = trimmed(value);
    if (marked.front() != '%') marked.insert(0, 1, '%');
    append_figure(line, marked, field.size(), ends_line);
    return;
  }
  const auto point = field.find('.');
  const auto decimals =
      point == std::string_view::npos ? 0 : std::count(field.begin() + point + 1, field.end(), '#');
  auto laid =
      format_number_field(' ', round_decimal_text(value, static_cast<int>(decimals)), field);
  if (laid.size() > field.size()) return append_figure(line, laid, field.size(), ends_line);
  line += laid;
}

void append_text_in_field(std::string& line, std::string_view value, size_t width) {
  const auto shown = value.substr(0, std::min(value.size(), width));
  line += shown;
  line.append(width - shown.size(), ' ');
}

constexpr size_t MAX_SIGNIFICANT_DIGITS = 16;

// A value as its significant digits (no trailing zeros) and the power of ten of the first.
struct Significant {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Significant significant_in(std::string_view scientific) {
  Significant figures;
  figures.negative = scientific.front() == '-';
  const auto e = scientific.find('e');
  for (const char c : scientific.substr(0, e))
    if (c >= '0' && c <= '9') figures.digits += c;
  figures.digits.erase(figures.digits.find_last_not_of('0') + 1);
  const char* exponent = scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1);
  std::from_chars(exponent, scientific.data() + scientific.size(), figures.exponent);
  return figures;
}

// The shortest digits that read back as the value, or sixteen where that takes more.
Significant significant_of(double value) {
  char buffer[40];
  auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  Significant figures = significant_in({buffer, static_cast<size_t>(written.ptr - buffer)});
  if (figures.digits.size() <= MAX_SIGNIFICANT_DIGITS) return figures;
  written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                          static_cast<int>(MAX_SIGNIFICANT_DIGITS) - 1);
  return significant_in({buffer, static_cast<size_t>(written.ptr - buffer)});
}

}  // namespace

PictureResult format_number_picture(char fill, std::string_view number, std::string_view picture) {
  const std::string_view counted = without_end_mark(number);
  if (counted.empty() || counted.size() > MAX_PICTURE_TEXT) return {PICTURE_BAD_NUMBER, {}};
  if (picture.empty() || picture.size() > MAX_PICTURE_TEXT) return {PICTURE_BAD_PICTURE, {}};
  return {PICTURE_OK, lay_number(fill, counted, picture).fitted};
}

std::string format_number_field(char fill, std::string_view number, std::string_view picture) {
  const LaidNumber laid = lay_number(fill, without_end_mark(number), picture);
  return laid.overflowed ? "%" + laid.whole : laid.fitted;
}

std::string number_text(double value) {
  if (!std::isfinite(value)) throw std::domain_error("a value that is not a finite number");
  if (value == 0) return "0";
  Significant figures = significant_of(value);
  std::string& digits = figures.digits;
  std::string out;
  if (figures.exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-figures.exponent - 1), '0') + digits;
  } else {
    const auto whole = static_cast<size_t>(figures.exponent) + 1;
    if (digits.size() < whole) digits.append(whole - digits.size(), '0');
    out = digits.substr(0, whole);
    if (digits.size() > whole) out += "." + digits.substr(whole);
  }
  return figures.negative ? "-" + out : out;
}

LinePicture::LinePicture(std::string_view picture)
    : picture_(picture), pieces_(pieces_of(picture)) {}

namespace {

std::optional<long long> known_cents(const PrintItem&) { return std::nullopt; }
std::optional<long long> known_cents(const PrintItemView& item) { return item.cents; }
std::size_t figure_width(const PrintItem& item, std::size_t field) {
  return item.width == 0 ? field : item.width;
}
std::size_t figure_width(const PrintItemView&, std::size_t field) { return field; }

}  // namespace

template <typename Item>
void LinePicture::fill(std::string& line, std::span<const Item> items) const {
  size_t next_item = 0;
  for (const Piece& piece : pieces_) {
    const auto pattern = std::string_view(picture_).substr(piece.start, piece.length);
    if (piece.kind == Piece::Kind::literal) {
      line += pattern;
      continue;
    }
    if (next_item == items.size()) break;
    const Item& item = items[next_item++];
    const std::string_view value = item.value;
    // The line ends after this field when only blanks follow it up to a field no item is left for.
    const bool ends_line = piece.blanks_after && (!piece.field_after || next_item == items.size());
    switch (piece.kind) {
      case Piece::Kind::text:
        if (item.kind == PrintItem::Kind::figure) {
          const auto field_end = line.size() + pattern.size();
          const auto column = std::min(figure_width(item, pattern.size()), pattern.size());
          append_figure(line, value, column, ends_line);
          if (line.size() < field_end) line.append(field_end - line.size(), ' ');
        } else {
          append_text_in_field(line, value, pattern.size());
        }
        break;
      case Piece::Kind::whole_text:
        line += value;
        break;
      default:
        append_number_in_field(line, value, pattern, piece.plain_amount, known_cents(item),
                               ends_line);
    }
  }
}

void LinePicture::append_to(std::string& line, std::span<const PrintItem> items) const {
  fill(line, items);
}

void LinePicture::append_to(std::string& line, std::span<const PrintItemView> items) const {
  fill(line, items);
}

std::string print_using(std::string_view picture, const std::vector<PrintItem>& items) {
  std::string line;
  line.reserve(picture.size());
  kept_picture(picture).append_to(line, items);
  return line;
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

}  // namespace kelto::frame
