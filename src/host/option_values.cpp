// Checking, aligning and placing the values of options fields.
#include "host/option_values.h"

#include <algorithm>
#include <cstdio>

#include "frame/picture.h"
#include "ledger_files/period.h"
#include "platform/code_page.h"

namespace kelto::host {
namespace {

using K = OptionKind;
using S = OptionStart;
using frame::trimmed;

// Empty text counts as not digits, so a caller that passes this test hands number_of at least one
// digit.
bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects digits already tested by all_digits, since any other character would be folded into the
// sum. The result is an int: nine digits fit whatever they are, longer text may not.
int number_of(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Judges the two characters its callers cut from the front of a period or date; their length is
// not tested here. "00" and "13" are digits but fall outside the range.
std::optional<std::string> check_month(std::string_view mm) {
  if (!all_digits(mm)) return "the month is two digits";
  const int month = number_of(mm);
  if (month < 1 || month > 12) {
    return "month " + std::to_string(month) + " is not a month: give 01 to 12";
  }
  return std::nullopt;
}

// The length is tested first, so the cut below always has its two characters. "1326" has the right
// shape but is refused for month 13; the year part may be any two digits.
std::optional<std::string> check_period(std::string_view value) {
  if (value.size() != 4 || !all_digits(value)) {
    return "\"" + std::string(value) + "\" is not a period: give MMYY, such as 1226";
  }
  if (auto problem = check_month(value.substr(0, 2))) return problem;
  return std::nullopt;
}

std::optional<std::string> check_date(std::string_view value) {
  if (value.size() != 6 || !all_digits(value)) {
    return "\"" + std::string(value) + "\" is not a date: give MMDDYY, such as 123126";
  }
  // The month has to be sound before days_in_month is asked about it. With "043126" the month is
  // 4, the day 31 and the year 26, so the date is refused because April has 30 days.
  if (auto problem = check_month(value.substr(0, 2))) return problem;
  const int month = number_of(value.substr(0, 2));
  const int day = number_of(value.substr(2, 2));
  const int year = number_of(value.substr(4, 2));
  if (day < 1 || day > ledger_files::days_in_month(month, year)) {
    return "day " + std::to_string(day) + " is not a day of month " + std::to_string(month);
  }
  return std::nullopt;
}

// `decimals` none: as many as the value holds.
std::optional<std::string> check_decimal(std::string_view value,
                                         std::optional<std::size_t> decimals,
                                         std::string_view what) {
  // Without a point, find gives npos and substr takes the entire text as the whole part.
  const auto point = value.find('.');
  const auto whole = value.substr(0, point);
  const auto fraction =
      point == std::string_view::npos ? std::string_view{} : value.substr(point + 1);
  // One side of the point may be empty but not both: "5", "5." and ".5" pass, "." does not. A
  // second point lands in the fraction and fails the digit test, and so does a sign or a comma,
  // which keeps negative values out.
  const bool sound = (all_digits(whole) || (whole.empty() && !fraction.empty())) &&
                     (fraction.empty() || all_digits(fraction)) &&
                     (!decimals || fraction.size() <= *decimals);
  if (!sound) {
    return "\"" + std::string(value) + "\" is not " + std::string(what) + ": digits and a point" +
           (decimals ? ", " + std::to_string(*decimals) + " decimals at most" : std::string{});
  }
  return std::nullopt;
}

bool among(const ledger_files::WholeChoices& choices, int number) {
  return std::find(choices.values.begin(), choices.values.end(), number) != choices.values.end();
}

// The other field's value as it stands in the options text, without its blanks.
std::string other_value(std::string_view options, const ledger_files::Field& other) {
  // Positions count from 1, offsets from 0. A text that ends before the field gives an empty
  // value, because substr would throw for a start beyond the end.
  const auto start = static_cast<std::size_t>(other.position - 1);
  if (start >= options.size()) return {};
  return trimmed(options.substr(start, static_cast<std::size_t>(other.width)));
}

std::optional<std::string> check_whole_number(const OptionField& field, std::string_view value,
                                              std::string_view options) {
  if (!all_digits(value)) return "\"" + std::string(value) + "\" is not a whole number";
  const int number = number_of(value);
  const auto& when = field.choices_when;
  // Position 0 means the field has no choices that depend on another field. Otherwise the other
  // field is read as wide as the awaited value and compared without its blanks.
  if (when.position != 0 &&
      other_value(options, {"", when.position, static_cast<int>(when.value.size())}) ==
          when.value) {
    // While the condition holds, these choices alone decide: both outcomes return here, so the
    // field's own range and general choices below are not consulted.
    if (among(when.choices, number)) return std::nullopt;
    return std::string(when.because) + " " + std::string(when.choices.named) + ", not " +
           std::to_string(number);
  }
  if (number < field.minimum || number > field.maximum) {
    return std::to_string(number) + " is outside " + std::to_string(field.minimum) + " to " +
           std::to_string(field.maximum);
  }
  // An empty list of choices means that any number within the range will do.
  if (!field.choices.values.empty() && !among(field.choices, number)) {
    return std::to_string(number) + " is not one of " + std::string(field.choices.named);
  }
  return std::nullopt;
}

// Amounts of two decimals at most, in cents; none when the text is not one.
std::optional<long long> cents_of(std::string_view text) {
  // Checking first guarantees that nothing but digits reaches the sum below. Blank text fails the
  // check too and gives none, not zero.
  if (check_decimal(text, 2, "an amount")) return std::nullopt;
  const auto point = text.find('.');
  const auto whole = text.substr(0, point);
  auto fraction =
      point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
  // Padding to two places lets whole and fraction be read as one number of cents: "12.5" becomes
  // "12" and "50", so 1250, and "7" becomes 700. Working in whole cents keeps the comparison in
  // check_amount exact.
  fraction.resize(2, '0');
  long long cents = 0;
  for (const char c : std::string(whole) + fraction) cents = cents * 10 + (c - '0');
  return cents;
}

std::optional<std::string> check_amount(const OptionField& field, std::string_view value,
                                        std::string_view options) {
  if (auto problem = check_decimal(value, 2, "an amount")) return problem;
  const auto& limit = field.not_above;
  // A limit without a description is no limit.
  if (limit.what.empty()) return std::nullopt;
  const auto other = other_value(options, limit.other);
  const auto most = cents_of(other);
  const auto cents = cents_of(value);
  // When the other field is blank or not an amount there is nothing to compare with, so this field
  // is not blamed for it. Equal amounts pass: 100.00 against 100 is 10000 cents on both sides.
  if (!most || !cents || *cents <= *most) return std::nullopt;
  // For such a limit a zero in the other field sets no ceiling; without this line any amount above
  // zero would be refused.
  if (limit.zero_is_solved_for && *most == 0) return std::nullopt;
  return std::string(value) + " is more than " + std::string(limit.what) + ", " + other;
}

// The letter is compared as it stands. Capitals are made in aligned_option, so a small letter
// passes here only if the field lists it.
std::optional<std::string> check_letter(const OptionField& field, std::string_view value) {
  if (value.size() == 1 && field.letters.find(value[0]) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string choices;
  for (const char c : field.letters) {
    if (!choices.empty()) choices += ", ";
    choices += c;
  }
  return "\"" + std::string(value) + "\" is not one of " + choices;
}

std::optional<std::string> check_account(std::string_view value) {
  // The length is tested first, which makes the fixed cuts and the index 4 valid for the rest of
  // the condition.
  const bool sound = value.size() == 7 && all_digits(value.substr(0, 4)) && value[4] == '.' &&
                     all_digits(value.substr(5, 2));
  if (!sound) {
    return "\"" + std::string(value) + "\" is not an account number: give NNNN.NN, such as 1000.00";
  }
  return std::nullopt;
}

std::optional<std::string> check_text(std::string_view value) {
  if (platform::first_control_character(value)) return "the text holds a control character";
  return std::nullopt;
}

bool right_aligned(OptionKind kind) {
  return kind == K::amount || kind == K::whole_number || kind == K::rate;
}

// A problem with a field, named as the operator finds the field: "Copies (positions 2-4): ...".
std::string placed(const OptionField& field, const std::string& problem) {
  // Both ends are counted in: position 2 with width 3 reads as 2-4.
  return std::string(field.label) + " (positions " + std::to_string(field.position) + "-" +
         std::to_string(field.position + field.width - 1) + "): " + problem;
}

// The remainder lets a four-digit year be passed directly: 2026 gives "26", and month 3 gives
// "03".
std::string two_digits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

}  // namespace

// Position 0 means the field is read whatever the others hold. The comparison takes the characters
// exactly as they stand, blanks included, unlike other_value. A text too short to reach the
// position leaves the field read.
bool unread(const OptionField& field, std::string_view options) {
  const auto& when = field.unread_when;
  if (when.position == 0) return false;
  const auto start = static_cast<std::size_t>(when.position - 1);
  return start < options.size() && options.substr(start, when.value.size()) == when.value;
}

bool may_be_blank(const OptionField& field, std::string_view options) {
  return field.may_be_blank || unread(field, options);
}

// Decides in a fixed order: free text and unread fields first, then blanks, then the rules of the
// kind. An unread field therefore can't be refused for a value its kind would not allow, and the
// checks below the blank test get a value that holds something.
std::optional<std::string> check_option(const OptionField& field, std::string_view raw,
                                        std::string_view options) {
  const auto value = trimmed(raw);
  // Text, and a field its program does not read, may hold anything a field can be typed with.
  if (field.kind == K::text || field.kind == K::code || unread(field, options)) {
    return check_text(raw);
  }
  if (value.empty()) {
    if (may_be_blank(field, options)) return std::nullopt;
    return std::string("it must be given");
  }
  switch (field.kind) {
    case K::period:
      return check_period(value);
    case K::date:
      return check_date(value);
    case K::letter:
      return check_letter(field, value);
    case K::account:
      return check_account(value);
    case K::amount:
      return check_amount(field, value, options);
    case K::rate:
      return check_decimal(value, std::nullopt, "a rate");
    case K::whole_number:
      return check_whole_number(field, value, options);
    // Both kinds were answered before the switch.
    case K::text:
    case K::code:
      break;
  }
  return std::nullopt;
}

// The result is exactly as wide as the field, which place_option relies on. Text keeps its leading
// blanks, while other kinds are trimmed first. In a width of 6, the rate "12.5" is stored with two
// blanks before it, and a period of four digits with two after it.
std::string aligned_option(const OptionField& field, std::string_view raw) {
  const auto width = static_cast<std::size_t>(field.width);
  std::string value = field.kind == K::text ? std::string(raw) : trimmed(raw);
  if (field.kind == K::letter) {
    for (auto& c : value) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  // Cutting comes before padding: the widths are unsigned, so a longer value would make the
  // subtraction below wrap round.
  if (value.size() > width) value.resize(width);
  if (right_aligned(field.kind)) return std::string(width - value.size(), ' ') + value;
  return value + std::string(width - value.size(), ' ');
}

std::string option_slice(std::string_view options, const OptionField& field, int base) {
  // Both base and position count from 1, hence the two subtractions: base 1 and position 1 give
  // offset 0, base 41 and position 2 give offset 41. The base is where the group of fields begins
  // within a longer text.
  const auto start = static_cast<std::size_t>(base - 1 + field.position - 1);
  const auto width = static_cast<std::size_t>(field.width);
  std::string slice = start < options.size() ? std::string(options.substr(start, width)) : "";
  slice.resize(width, ' ');
  return slice;
}

void place_option(std::string& options, const OptionField& field, std::string_view value,
                  int base) {
  const auto start = static_cast<std::size_t>(base - 1 + field.position - 1);
  const auto width = static_cast<std::size_t>(field.width);
  // A short text is filled with blanks up to the end of the field, since replace throws when its
  // start is beyond the end. As the new value has the width of the old one, later fields keep
  // their positions.
  if (options.size() < start + width) options.resize(start + width, ' ');
  options.replace(start, width, aligned_option(field, value));
}

// The dates are built directly and not aligned, so a field with such a start must be 6 wide, or 4
// for this_month. For 5 March 2026 they are "030526", "123126" and "0326".
std::string starting_value(const OptionField& field, const OptionContext& context) {
  switch (field.start) {
    case S::blank:
      return aligned_option(field, "");
    case S::value:
      return aligned_option(field, field.start_value);
    case S::current_period:
      return aligned_option(field, context.current_period_mmyy);
    case S::today:
      return two_digits(context.month) + two_digits(context.day) + two_digits(context.year);
    case S::this_year_end:
      return "1231" + two_digits(context.year);
    case S::this_month:
      return two_digits(context.month) + two_digits(context.year);
  }
  return aligned_option(field, "");
}

std::optional<OptionsProblem> check_options_text(const OptionsLayout& layout,
                                                 std::string_view options) {
  // Only a longer text is refused as a whole. A shorter one goes on to the fields, where
  // option_slice supplies the blanks.
  if (options.size() > static_cast<std::size_t>(layout.fields_width())) {
    return OptionsProblem{
        nullptr, std::string(layout.program) + " takes " + std::to_string(layout.fields_width()) +
                     " characters of options, not " + std::to_string(options.size())};
  }
  for (const auto& field : layout.fields) {
    // Stops at the first problem, in the layout's order. The whole text goes along because a
    // field's rules may depend on others. The pointer returned refers to the layout's own field,
    // so it must not be used after the layout is gone.
    if (auto problem = check_option(field, option_slice(options, field), options)) {
      return OptionsProblem{&field, placed(field, *problem)};
    }
  }
  return std::nullopt;
}

std::optional<std::string> check_saved_output_block(std::string_view block) {
  for (const auto& field : output_block_fields()) {
    const auto value = option_slice(block, field);
    // Blanks are passed over before check_option, which would refuse them in a field that must be
    // given.
    if (trimmed(value).empty()) continue;
    // The block itself serves as the options text, so positions in the fields' conditions, like
    // those in the message, count from the start of the block.
    if (auto problem = check_option(field, value, block)) return placed(field, *problem);
  }
  return std::nullopt;
}

}  // namespace kelto::host
