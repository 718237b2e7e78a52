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
  // Where the report goes when nothing was handed back: the posting run and the two lists that
  // always print start at the printer, the others at the screen.
  char default_destination = 'S';

  // The whole options text the program takes: its own fields and its output block.
  int length() const { return block_position - 1 + block_width; }
  int fields_width() const { return block_position - 1; }
};

// The layout of a program, or none when it takes no options.
const OptionsLayout* options_layout(std::string_view program);
std::span<const OptionsLayout> options_layouts();

// The fields of the output block, positioned within the block (from 1).
std::span<const OptionField> output_block_fields();

// The help for one program's options: a line for the program, a line for each field.
std::string options_help(const OptionsLayout& layout);

}  // namespace kelto::host
