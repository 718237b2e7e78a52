// The options texts of the statements: each program's layout as a table of fields, the report
// options record field that keeps each option for the station, and the request read from them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"
#include "ledger_files/ledger_records.h"

namespace kelto::statements {

using ledger_files::Field;

enum class Option {
  month,
  year,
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

// One option: where it stands in the options text, and the record field that keeps it (a field
// without a name when the record does not).
struct OptionField {
  Option option;
  Field text;
  Field kept{};
};

struct OptionsLayout {
  std::string_view program;
  int length = 0;             // the options without their output block
  int output_block_base = 0;  // 1-based
  std::span<const OptionField> fields;
};

extern const OptionsLayout BALANCE_SHEET_OPTIONS;
extern const OptionsLayout INCOME_STATEMENT_OPTIONS;
extern const OptionsLayout BUDGET_COMPARISON_OPTIONS;
extern const OptionsLayout PRIOR_YEAR_OPTIONS;
extern const OptionsLayout TWELVE_MONTH_OPTIONS;
extern const OptionsLayout TWELVE_MONTH_BUDGET_OPTIONS;
extern const OptionsLayout FUNDS_REPORT_OPTIONS;

// A statement's request as its options give it; options a program does not have read blank.
struct StatementRequest {
  std::string period;  // YYMM: the options' year, then their month
  std::string basis;
  std::string group_accounts;
  std::string office;
  std::string department;
  std::string memo_accounts;
  std::string all_kinds;
  std::string new_page;
  std::string footer;
  std::string title;
  frame::OutputBlock output;

  bool folds_groups() const { return group_accounts == "Y"; }
  bool leaves_out_memos() const { return memo_accounts == "N"; }
  bool takes_all_kinds() const { return all_kinds == "Y"; }
};
StatementRequest read_statement_request(std::string_view options, const OptionsLayout& layout);

// The options text of a field, blank when the text is shorter.
std::string option_text(std::string_view options, const Field& field);
const OptionField* find_option(const OptionsLayout& layout, Option option);

// Stores the options the record keeps, and the output block (the options from its base on, cut
// to 40 characters).
void keep_options(ledger_files::ReportOptionsRecord& record, std::string_view options,
                  const OptionsLayout& layout);
// The options text (without output block) made from the record: blanks of the layout's length
// with each kept option in its place; `left_blank` options stay blank.
std::string options_from_record(const ledger_files::ReportOptionsRecord& record,
                                const OptionsLayout& layout,
                                std::span<const Option> left_blank = {});

}  // namespace kelto::statements
