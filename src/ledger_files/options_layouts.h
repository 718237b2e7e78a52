// The options texts of every program that takes them, as one table of labelled fields per
// program. The same table drives the options form, the checks made on a value, the options given
// to `kelto run` and the help text, and tells the statements where each of their options stands
// and what the station's report options record keeps of it, so that none of them disagree.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "ledger_files/layout.h"

namespace kelto::ledger_files {

enum class OptionKind {
  period,        // MMYY
  date,          // MMDDYY
  letter,        // one of `letters`
  text,          // anything printable
  code,          // printable, kept as typed (the chart's codes are compared as they stand), blank
                 // for all
  account,       // NNNN.NN
  amount,        // a plain decimal with up to two decimals, not negative
  whole_number,  // from `minimum` to `maximum`
  rate,          // a plain decimal, as many decimals as the field holds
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

// What a statement reads an option as. The report options record keeps each of them but the
// title; the period is kept as its year and its month.
enum class ReportOption {
  none,
  period,
  basis,
  group_accounts,
  office,
  department,
  memo_accounts,
  all_kinds,
  new_page,
  footer,
  title,
};

// The field of the station's report options record that keeps an option, and the value a blank
// there stands for. None for the title, which is not kept, and for the period, which is kept as
// OptionsYear and OptionsMonth.
struct KeptOption {
  Field field;
  std::string_view default_value;
};
std::optional<KeptOption> kept_option(ReportOption option);

// Another field's value under which the program does not read a field at all: a choice there
// that takes nothing here, so that whatever the field holds (a blank too) is left alone.
struct UnreadWhen {
  int position = 0;  // of the other field in the options text; 0 when there is no such choice
  std::string_view value = {};
};

// The whole numbers a field takes when they are not every one of its range, and the words that
// name them ("1, 2, 3, 4, 6 or 12").
struct WholeChoices {
  std::span<const int> values = {};
  std::string_view named = {};
};

// Fewer choices under another field's value (method 5 takes four lives of the forty), and why.
struct ChoicesWhen {
  int position = 0;  // of the other field in the options text; 0 when there is none
  std::string_view value = {};
  WholeChoices choices = {};
  std::string_view because = {};
};

// Another amount field that this one may not exceed (the salvage value and the cost), and
// whether a zero there stands for a figure still to be solved, which nothing exceeds (the loan's
// payment and amount).
struct NotAbove {
  Field other = {};
  std::string_view what = {};  // empty: there is no such field
  bool zero_is_solved_for = false;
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
  ReportOption report_option = ReportOption::none;
  UnreadWhen unread_when = {};
  WholeChoices choices = {};
  ChoicesWhen choices_when = {};
  NotAbove not_above = {};

  // The option's place in the options text, as a text field.
  constexpr Field text() const { return {label, position, width}; }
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
  // The two lists always print: where their report goes offers no screen.
  bool printer_only = false;

  // The whole options text the program takes: its own fields and its output block.
  constexpr int length() const { return block_position - 1 + block_width; }
  constexpr int fields_width() const { return block_position - 1; }
};

// The payments a year a loan's schedule can be reckoned for, and the lives (in years) that
// accelerated cost recovery knows: the form refuses what the programs would.
inline constexpr std::array<int, 6> LOAN_PAYMENTS_PER_YEAR{1, 2, 3, 4, 6, 12};
inline constexpr std::array<int, 4> RECOVERY_CLASS_LIVES{3, 5, 10, 15};

// The layout of a program of the ledger, or none when it takes no options.
const OptionsLayout* options_layout(std::string_view program);
// The ledger's programs that take options, in the order the help lists them.
std::span<const OptionsLayout* const> options_layouts();

// The fields of the output block, positioned within the block (from 1).
std::span<const OptionField> output_block_fields();
// The output block's fields as the program's form offers them.
std::span<const OptionField> output_block_fields(const OptionsLayout& layout);

// The statements, which their programs and LDUSETRP hold by name.
extern const OptionsLayout BALANCE_SHEET_OPTIONS;
extern const OptionsLayout INCOME_STATEMENT_OPTIONS;
extern const OptionsLayout BUDGET_COMPARISON_OPTIONS;
extern const OptionsLayout PRIOR_YEAR_OPTIONS;
extern const OptionsLayout TWELVE_MONTH_OPTIONS;
extern const OptionsLayout TWELVE_MONTH_BUDGET_OPTIONS;
// The funds statement lies outside the ledger: LDUSETRP hands it its options, but it is no job
// of the options form.
extern const OptionsLayout FUNDS_REPORT_OPTIONS;

}  // namespace kelto::ledger_files
