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
  // The year-to-date entries the two balances count between them, as a signed two-decimal text:
  // the year-to-date entries amount where the range holds the first open period, else "0.00".
  std::string year_to_date_text = "0.00";
};

inline std::string_view credit_mark(bool credit) { return credit ? "CR" : "  "; }

// Whether the balances count a year-to-date entry of `period` (YYMM) in the range's opening
// balance, so that its line listed in the range is not one of the range's moves. The posting adds
// a year-to-date entry to the forward balance: one of a month now closed was posted before that
// month was closed, and the forward balance a closed month is told from still holds it; in a range
// after the first open period the opening balance holds every year-to-date entry posted. Only the
// entries posted since the first open period opened, of its month or later, fall between the
// balances, and only in a range that holds that month.
bool year_to_date_entry_in_opening(std::string_view period, const PostedReportRequest& request);

// Whether the balances count the year-to-date entries amount between them: the range holds the
// first open period.
bool range_holds_first_open(const PostedReportRequest& request);

// Where the balances of a range that holds the first open period count an account's year-to-date
// entries of that month and later, all as signed two-decimal texts. The year-to-date entries
// amount holds those posted since the month opened; any others were posted before the months
// before it were closed, and the forward balance, so the opening balance, holds them.
struct YearToDatePlacing {
  std::string in_range = "0.00";    // of those listed, counted between the two balances
  std::string in_opening = "0.00";  // of those listed, held by the opening balance already
  std::string later = "0.00";       // of months after the range: in the closing balance alone
  bool untold = false;              // entries of both kinds: the files do not tell which are which
};
// `entries_amount`: the year-to-date entries amount; `listed`: the entries of the month and
// later that the range lists; `after`: those of the months after the range.
YearToDatePlacing place_year_to_date_entries(std::string_view entries_amount,
                                             std::string_view listed, std::string_view after);

// `income_side`: the account is not on the balance sheet (ledger_files::on_balance_sheet).
YearToDateBalances compute_year_to_date_balances(const ledger_files::ActivityRecord& activity,
                                                 bool income_side,
                                                 const PostedReportRequest& request);

}  // namespace kelto::journals
