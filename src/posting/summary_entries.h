// Period summary entries: the two-line posted entries that carry a period's totals, and those of
// the year-to-date entries, to the current earnings account and account "9999.00"; the serial
// numbers they are given; and the totals they owe until they are written (GLSUMDUE).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/summary_records.h"
#include "posting/account_activity.h"
#include "posting/posting_files.h"
#include "posting/summary_totals.h"

namespace kelto::posting {

using ledger_files::OTHER_SIDE_SUMMARY_ACCOUNT;
using ledger_files::PERIOD_SUMMARY;
using ledger_files::YEAR_TO_DATE_SUMMARY;
inline constexpr int SERIAL_NUMBER_LIMIT = 999999;

// The control record's values that posting reads under each lock set.
struct LedgerControl {
  std::string first_open_period;
  std::string current_period;
  std::string last_balance_sheet_account;
  std::string current_earnings_account;
};
LedgerControl read_ledger_control(Frame& frame, PostingFiles& files);
// The month of the activity window that the period's lines go to; none outside the window.
std::optional<ledger_files::ActivitySlot> activity_slot_of(const LedgerControl& control,
                                                           std::string_view period);

// The next serial number, six digits: the control record's last serial plus one, passing over
// serials that a posted or waiting entry holds. The control record is read again on a conflict.
std::string next_journal_serial(Frame& frame, PostingFiles& files);

// What the summary of `totals` adds to its two accounts, for the records of entry kind `kind`:
// the current earnings account takes the balance-sheet side reversed, 9999.00 the other. Each
// summary entry the totals are spread over moves an account the same way as the others do, so
// that where the summary ends is the farthest it takes either account.
void add_summary_nets(ActivityNets& nets, const SummaryTotals& totals,
                      const std::string& earnings_account, char kind);

// Writes the summary of `totals` for the period (one entry, or more when an amount does not fit
// a line) and posts its lines to the activity records.
void write_period_summary_entry(Frame& frame, PostingFiles& files, char summary_kind,
                                std::string_view period, const SummaryTotals& totals);

// The totals owed: added to in the unit that posts an entry, cleared in the unit that writes
// their summary. When what is owed would pass what can be kept, it is written out first, in the
// same unit, and the entry's totals are owed alone.
void add_to_summary_due(Frame& frame, PostingFiles& files, char summary_kind,
                        std::string_view period, const SummaryTotals& totals);
bool summaries_owed(Frame& frame, PostingFiles& files);
// Writes the summary owed for the kind and period, if one is, and clears it; false when none was,
// or when it would carry an account past what is kept to the cent (it stays owed).
bool close_summary_due(Frame& frame, PostingFiles& files, char summary_kind,
                       std::string_view period);
// What the summary owes for the kind and period (zero when nothing is owed); none when its
// totals cannot be read, so that nothing can be added to them.
std::optional<SummaryTotals> summary_due(Frame& frame, PostingFiles& files, char summary_kind,
                                         std::string_view period);

// A summary owed, by its record's key, and whether it has a place: a period summary needs a month
// in the activity window, the year-to-date summary a blank period, and both totals that can be
// read and that keep its two accounts to the cent.
struct OwedSummary {
  std::string kind;
  std::string period;
  bool placed = false;
  bool readable = true;  // its totals are within what decimal text keeps
  // The account its summary would carry past what an activity amount keeps to the cent, if any.
  std::optional<LimitPassed> account_too_large = {};
};
std::vector<OwedSummary> owed_summaries(Frame& frame, PostingFiles& files,
                                        const LedgerControl& control);
// What the operator is told of each summary owed that has no place: it stays owed.
std::vector<std::string> unplaced_summary_lines(const std::vector<OwedSummary>& owed,
                                                const LedgerControl& control);
// Writes every summary owed that has a place, the periods' in period order, then the
// year-to-date summary; those without a place stay owed, and so do those `left` picks.
void write_summaries_due(Frame& frame, PostingFiles& files, const LedgerControl& control,
                         const std::function<bool(const OwedSummary&)>& left = {});

}  // namespace kelto::posting
