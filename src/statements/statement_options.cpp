// The statements' options layouts, written once as tables.
#include "statements/statement_options.h"

#include <algorithm>
#include <array>

namespace kelto::statements {
namespace {

using R = ledger_files::ReportOptionsRecord;

constexpr OptionField MONTH{Option::month, {"Month", 1, 2}, R::OptionsMonth};
constexpr OptionField YEAR{Option::year, {"Year", 3, 2}, R::OptionsYear};

constexpr std::array BALANCE_SHEET_FIELDS{
    MONTH,
    YEAR,
    OptionField{Option::group_accounts, {"GroupAccounts", 5, 1}, R::GroupAccountsOption},
    OptionField{Option::memo_accounts, {"MemoAccounts", 6, 1}, R::MemoAccountsOption},
    OptionField{Option::new_page, {"NewPage", 7, 1}, R::NewPageOption},
    OptionField{Option::footer, {"Footer", 8, 1}, R::FooterOption},
    OptionField{Option::title, {"Heading", 9, 60}},
};

constexpr std::array INCOME_STATEMENT_FIELDS{
    MONTH,
    YEAR,
    OptionField{Option::group_accounts, {"GroupAccounts", 5, 1}, R::GroupAccountsOption},
    OptionField{Option::office, {"Office", 6, 4}, R::OfficeFilter},
    OptionField{Option::department, {"Department", 10, 3}, R::DepartmentFilter},
    OptionField{Option::memo_accounts, {"MemoAccounts", 13, 1}, R::MemoAccountsOption},
    OptionField{Option::footer, {"Footer", 14, 1}, R::FooterOption},
    OptionField{Option::title, {"Title", 15, 60}},
};

constexpr std::array BUDGET_COMPARISON_FIELDS{
    MONTH,
    YEAR,
    OptionField{Option::basis, {"Basis", 5, 1}, R::BasisOption},
    OptionField{Option::office, {"Office", 6, 4}, R::OfficeFilter},
    OptionField{Option::department, {"Department", 10, 3}, R::DepartmentFilter},
    OptionField{Option::all_kinds, {"AllKinds", 13, 1}, R::AllKindsOption},
};

constexpr std::array PRIOR_YEAR_FIELDS{
    MONTH,
    YEAR,
    OptionField{Option::basis, {"Basis", 5, 1}, R::BasisOption},
    OptionField{Option::group_accounts, {"GroupAccounts", 6, 1}, R::GroupAccountsOption},
    OptionField{Option::office, {"Office", 7, 4}, R::OfficeFilter},
    OptionField{Option::department, {"Department", 11, 3}, R::DepartmentFilter},
    OptionField{Option::all_kinds, {"AllKinds", 14, 1}, R::AllKindsOption},
};

constexpr std::array TWELVE_MONTH_FIELDS{
    MONTH,
    YEAR,
    OptionField{Option::basis, {"Basis", 5, 1}, R::BasisOption},
    OptionField{Option::group_accounts, {"GroupAccounts", 6, 1}, R::GroupAccountsOption},
    OptionField{Option::office, {"Office", 7, 4}, R::OfficeFilter},
    OptionField{Option::department, {"Department", 11, 3}, R::DepartmentFilter},
    OptionField{Option::memo_accounts, {"MemoAccounts", 14, 1}, R::MemoAccountsOption},
    OptionField{Option::all_kinds, {"AllKinds", 15, 1}, R::AllKindsOption},
};

constexpr std::array TWELVE_MONTH_BUDGET_FIELDS{
    OptionField{Option::month, {"Month", 1, 2}},
    OptionField{Option::year, {"Year", 3, 2}},
};

// The funds statement lies outside the ledger; only the options it is handed are its own.
constexpr std::array FUNDS_REPORT_FIELDS{
    MONTH,
    YEAR,
    OptionField{Option::basis, {"Basis", 5, 1}, R::BasisOption},
    OptionField{Option::group_accounts, {"GroupAccounts", 6, 1}, R::GroupAccountsOption},
    OptionField{Option::office, {"Office", 7, 4}, R::OfficeFilter},
    OptionField{Option::department, {"Department", 11, 3}, R::DepartmentFilter},
    OptionField{Option::memo_accounts, {"MemoAccounts", 15, 1}, R::MemoAccountsOption},
    OptionField{Option::all_kinds, {"AllKinds", 16, 1}, R::AllKindsOption},
};

std::string* request_text(StatementRequest& request, Option option) {
  switch (option) {
    case Option::basis:
      return &request.basis;
    case Option::group_accounts:
      return &request.group_accounts;
    case Option::office:
      return &request.office;
    case Option::department:
      return &request.department;
    case Option::memo_accounts:
      return &request.memo_accounts;
    case Option::all_kinds:
      return &request.all_kinds;
    case Option::new_page:
      return &request.new_page;
    case Option::footer:
      return &request.footer;
    case Option::title:
      return &request.title;
    case Option::month:
    case Option::year:
      break;
  }
  return nullptr;
}

}  // namespace

const OptionsLayout BALANCE_SHEET_OPTIONS{"LDRPOSIT", 68, 69, BALANCE_SHEET_FIELDS};
const OptionsLayout INCOME_STATEMENT_OPTIONS{"LDREARNS", 74, 75, INCOME_STATEMENT_FIELDS};
const OptionsLayout BUDGET_COMPARISON_OPTIONS{"LDRPLANS", 13, 14, BUDGET_COMPARISON_FIELDS};
const OptionsLayout PRIOR_YEAR_OPTIONS{"LDRPRIOR", 14, 15, PRIOR_YEAR_FIELDS};
const OptionsLayout TWELVE_MONTH_OPTIONS{"LDRMONTH", 15, 16, TWELVE_MONTH_FIELDS};
const OptionsLayout TWELVE_MONTH_BUDGET_OPTIONS{"LDRPLNYR", 4, 5, TWELVE_MONTH_BUDGET_FIELDS};
const OptionsLayout FUNDS_REPORT_OPTIONS{"LDRFUNDS", 17, 18, FUNDS_REPORT_FIELDS};

std::string option_text(std::string_view options, const Field& field) {
  std::string text(static_cast<std::size_t>(field.width), ' ');
  const auto start = static_cast<std::size_t>(field.position - 1);
  if (start < options.size()) {
    const auto part = options.substr(start, text.size());
    text.replace(0, part.size(), part);
  }
  return text;
}

const OptionField* find_option(const OptionsLayout& layout, Option option) {
  const auto found = std::find_if(layout.fields.begin(), layout.fields.end(),
                                  [&](const OptionField& field) { return field.option == option; });
  return found == layout.fields.end() ? nullptr : &*found;
}

StatementRequest read_statement_request(std::string_view options, const OptionsLayout& layout) {
  StatementRequest request;
  for (const auto& field : layout.fields) {
    if (auto* text = request_text(request, field.option)) *text = option_text(options, field.text);
  }
  const auto* month = find_option(layout, Option::month);
  const auto* year = find_option(layout, Option::year);
  request.period = option_text(options, year->text) + option_text(options, month->text);
  request.output = frame::read_output_block(options, layout.output_block_base);
  return request;
}

void keep_options(ledger_files::ReportOptionsRecord& record, std::string_view options,
                  const OptionsLayout& layout) {
  for (const auto& field : layout.fields) {
    if (!field.kept.name.empty()) record.set(field.kept, option_text(options, field.text));
  }
  const auto base = static_cast<std::size_t>(layout.output_block_base - 1);
  record.set(R::SavedOutputBlock,
             base < options.size() ? options.substr(base, frame::OUTPUT_BLOCK_WIDTH) : "");
}

std::string options_from_record(const ledger_files::ReportOptionsRecord& record,
                                const OptionsLayout& layout, std::span<const Option> left_blank) {
  std::string options(static_cast<std::size_t>(layout.length), ' ');
  for (const auto& field : layout.fields) {
    if (field.kept.name.empty()) continue;
    if (std::find(left_blank.begin(), left_blank.end(), field.option) != left_blank.end()) continue;
    ledger_files::write_text(options, field.text, field_slice(record.text, field.kept));
  }
  return options;
}

}  // namespace kelto::statements
