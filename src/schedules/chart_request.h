// The chart of accounts list's options text, the request read from it, and which accounts the
// request lists.
#pragma once

#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"
#include "ledger_files/ledger_records.h"

namespace kelto::schedules {

struct ChartListOptions : ledger_files::Record<8> {
  using Field = ledger_files::Field;
  static constexpr Field OfficeFilter{"OfficeFilter", 1, 4};
  static constexpr Field DepartmentFilter{"DepartmentFilter", 5, 3};
  static constexpr Field MemoAccounts{"MemoAccounts", 8, 1};  // "N" leaves them out
  static constexpr int OUTPUT_BLOCK_BASE = 9;
};

// Accounts from here on are never filtered by office or department.
inline constexpr std::string_view UNFILTERED_ACCOUNTS_FROM = "9999.00";

struct ChartRequest {
  std::string office;      // 4 characters, blank for all offices
  std::string department;  // 3 characters, blank for all departments
  bool memo_accounts = true;
  frame::OutputBlock output;

  // A filter is given when its text is above blanks of its own width.
  bool office_given() const;
  bool department_given() const;
};

ChartRequest read_chart_request(std::string_view options);

// False for a memo account when memo accounts are left out, and for an account below 9999.00
// of another office or department than the filters give.
bool chart_lists_account(const ChartRequest& request, const ledger_files::AccountRecord& account);

}  // namespace kelto::schedules
