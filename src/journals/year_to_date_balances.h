// An account's year-to-date balances at the start and the end of the posted entries report's
// range, from its activity records: the balance of a balance-sheet account, and for an income or
// expense account the year to date of the fiscal year that holds the from period.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "journals/posted_report_request.h"
#include "ledger_files/ledger_records.h"

namespace kelto::journals {

// Both activity kinds of an account added together: forward and carried balances and every
// month. The year-to-date entries amount is the normal record's, the only one posting gives it.
// A missing record counts as zeros.
ledger_files::ActivityRecord merge_activity(
    const std::optional<ledger_files::ActivityRecord>& normal,
    const std::optional<ledger_files::ActivityRecord>& extraordinary);

struct YearToDateBalances {
  // Absolute values as plain two-decimal texts ("0.00", "1234.50"); the credit flags carry the
  // sign and print as "CR".
  std::string opening_text = "0.00";
  bool opening_credit = false;
  std::string closing_text = "0.00";
  bool closing_credit = false;
};

inline std::string_view credit_mark(bool credit) { return credit ? "CR" : "  "; }

// `income_side`: the account is not on the balance sheet (ledger_files::on_balance_sheet).
YearToDateBalances compute_year_to_date_balances(const ledger_files::ActivityRecord& activity,
                                                 bool income_side,
                                                 const PostedReportRequest& request);

}  // namespace kelto::journals
