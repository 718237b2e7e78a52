// The statements' options: the request read from a statement's options text, and the options
// the station's report options record keeps. Where each option stands is the program's options
// layout (ledger_files/options_layouts.h), the one the options form shows.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"
#include "ledger_files/ledger_records.h"
#include "ledger_files/options_layouts.h"

namespace kelto::statements {

using ledger_files::BALANCE_SHEET_OPTIONS;
using ledger_files::BUDGET_COMPARISON_OPTIONS;
using ledger_files::Field;
using ledger_files::FUNDS_REPORT_OPTIONS;
using ledger_files::INCOME_STATEMENT_OPTIONS;
using ledger_files::OptionField;
using ledger_files::OptionsLayout;
using ledger_files::PRIOR_YEAR_OPTIONS;
using ledger_files::TWELVE_MONTH_BUDGET_OPTIONS;
using ledger_files::TWELVE_MONTH_OPTIONS;
using Option = ledger_files::ReportOption;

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
