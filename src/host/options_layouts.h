// The options of every program that takes them, as one table of labelled fields per program.
// The same table drives the options form, the checks made on a value, the options given to
// `kelto run`, and the help text, so that the four never disagree.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelto::host {

enum class OptionKind {
  period,        // MMYY
  date,          // MMDDYY
  letter,        // one of `letters`
  text,          // anything printable
  code,          // letters and digits, blank for all
  account,       // NNNN.NN
  amount,        // a plain decimal with up to two decimals, not negative
  whole_number,  // from `minimum` to `maximum`
  rate,          // a plain decimal with up to three decimals
};

// Where a field's first value comes from when nothing was handed back.
enum class OptionStart {
  blank,
  value,           // `start_value`
  current_period,  // the control record's current period, MMYY
  today,           // the date, MMDDYY
  this_year_end,   // December 31 of this year, MMDDYY
  this_month,      // this month and year, MMYY
};

struct OptionField {
  std::string_view label;
  int position = 1;  // 1-based within the options text
  int width = 1;
  OptionKind kind = OptionKind::text;
  std::string_view hint;
  std::string_view letters = {};
  bool may_be_blank = false;
  OptionStart start = OptionStart::blank;
  std::string_view start_value = {};
  int minimum = 0;
  int maximum = 0;
};

struct OptionsLayout {
  std::string_view program;
  std::string_view job;    // the plain name of the job
  int block_position = 1;  // where the output block starts
  int block_width = 23;    // 23 or 40
  std::span<const OptionField> fields;

  // The whole options text the program takes: its own fields and its output block.
  int length() const { return block_position - 1 + block_width; }
  int fields_width() const { return block_position - 1; }
};

// The layout of a program, or none when it takes no options.
const OptionsLayout* options_layout(std::string_view program);
std::span<const OptionsLayout> options_layouts();

// The fields of the output block, positioned within the block (from 1).
std::span<const OptionField> output_block_fields();

// What is wrong with a field's value (as wide as the field), in words for the operator; none
// when the value is sound.
std::optional<std::string> check_option(const OptionField& field, std::string_view value);

// The value as stored: numbers right-aligned, everything else left-aligned, as wide as the field.
std::string aligned_option(const OptionField& field, std::string_view value);

// The field's slice of an options text (blanks where the text is short).
std::string option_slice(std::string_view options, const OptionField& field, int base = 1);
void place_option(std::string& options, const OptionField& field, std::string_view value,
                  int base = 1);

// The first value of a field. `current_period` is the control record's (MMYY, may be blank);
// `today` is "YYYY-MM-DD".
struct OptionContext {
  std::string current_period_mmyy;
  int year = 2000, month = 1, day = 1;
};
std::string starting_value(const OptionField& field, const OptionContext& context);

// Checks an options text given on the command line (without its output block): no longer than
// the program's fields, each field sound. The text is padded with blanks to the block.
struct OptionsProblem {
  const OptionField* field = nullptr;  // none when the text as a whole is wrong
  std::string what;
};
std::optional<OptionsProblem> check_options_text(const OptionsLayout& layout,
                                                 std::string_view options);

// The help for one program's options: a line for the program, a line for each field.
std::string options_help(const OptionsLayout& layout);

}  // namespace kelto::host
