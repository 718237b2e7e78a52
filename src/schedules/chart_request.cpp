// Reading the chart list's request and selecting its accounts.
#include "schedules/chart_request.h"

#include "schedules/options_text.h"
#include "statements/layout_walk.h"

namespace kelto::schedules {
namespace {

using ledger_files::AccountRecord;
using statements::above_blanks;

}  // namespace

// Reads the chart list's options into a request and decides account by account whether the request
// lists it. Filters are kept as raw fixed-width text, blanks included, so they compare directly
// with an account's raw codes.
bool ChartRequest::office_given() const { return above_blanks(office); }
bool ChartRequest::department_given() const { return above_blanks(department); }

ChartRequest read_chart_request(std::string_view options_text) {
  const auto options = options_record<ChartListOptions>(options_text);
  ChartRequest request;
  request.office = raw_field(options.text, ChartListOptions::OfficeFilter);
  request.department = raw_field(options.text, ChartListOptions::DepartmentFilter);
  // Anything but "N", a blank included, keeps memo accounts.
  request.memo_accounts = options.get(ChartListOptions::MemoAccounts) != "N";
  request.output = frame::read_output_block(options_text, ChartListOptions::OUTPUT_BLOCK_BASE);
  return request;
}

bool chart_lists_account(const ChartRequest& request, const AccountRecord& account) {
  // Tested before the 9999.00 exemption, so a left-out memo account stays out even at 9999.50.
  if (!request.memo_accounts && account.get(AccountRecord::AccountType) == "M") return false;
  // A text comparison, which follows account order only while main numbers have four digits.
  if (raw_field(account.text, AccountRecord::Account) >= UNFILTERED_ACCOUNTS_FROM) return true;
  if (request.office_given() &&
      raw_field(account.text, AccountRecord::OfficeCode) != request.office) {
    return false;
  }
  return !request.department_given() ||
         raw_field(account.text, AccountRecord::DepartmentCode) == request.department;
}

}  // namespace kelto::schedules
