// Reading the summaries owed and telling which balances they change.
#include "statements/owed_summaries.h"

#include <algorithm>

#include "frame/screen.h"
#include "ledger_files/data_file.h"
#include "ledger_files/period.h"
#include "ledger_files/summary_records.h"
#include "statements/statement_files.h"
#include "statements/unposted_warnings.h"

namespace kelto::statements {
namespace {

using ledger_files::SummaryDueRecord;
using SummaryDueFile = ledger_files::CatalogueFile<SummaryDueRecord, "GLSUMDUE">;

}  // namespace

// Walks the whole file once, first record to last, keeping the file's order, which the warning
// relies on when it names a first and a last period. A failed open gives an empty list, the same
// as a file with no records.
std::vector<OwedSummary> read_owed_summaries(frame::Frame& frame) {
  SummaryDueFile file;
  std::vector<OwedSummary> owed;
  if (!read_file(frame, file, platform::OP_OPEN)) return owed;
  for (bool found = read_file(frame, file, platform::OP_GET_FIRST); found;
       found = read_file(frame, file, platform::OP_GET_NEXT)) {
    const bool year_to_date = file.record.get(SummaryDueRecord::SummaryKind)
                                  .starts_with(ledger_files::YEAR_TO_DATE_SUMMARY);
    // The period is copied into its own string because the next read reuses the record.
    owed.push_back({year_to_date,
                    std::string(field_slice(file.record.text, SummaryDueRecord::SummaryPeriod))});
  }
  ledger_files::close_data_file(frame, file);
  return owed;
}

// Slots count back from the current period, so a larger slot is an older month. With 2406 current,
// a summary for 2404 is in slot 3.
bool changes_balance(const OwedSummary& owed, const LedgerPeriods& ledger, const SlotRange& range) {
  if (owed.year_to_date) return range.opening == Opening::forward_balance;
  const auto month = ledger_files::Period::from_yymm(owed.period);
  // A period that can't be read as a month matches no range, so it raises no warning.
  if (!month) return false;
  const int slot = ledger.slot_of(month->month_index());
  // Told back, a closed month's figure takes the months between it and the first open period
  // off the forward balance.
  if (range.opening == Opening::told_back) return slot > range.from && slot < range.to;
  // Both ends count here: from 5 to 2 takes slots 5, 4, 3 and 2. A told-back range runs the other
  // way and leaves out both ends: from 2 to 5 takes only 3 and 4.
  return slot <= range.from && slot >= range.to;
}

std::vector<std::string> owed_summaries_warning(const std::vector<OwedSummary>& owed,
                                                const LedgerPeriods& ledger,
                                                std::span<const SlotRange> ranges) {
  std::vector<std::string> periods;
  bool year_to_date = false;
  for (const auto& summary : owed) {
    // One affected range is enough; with no ranges, nothing is reported.
    const bool changes = std::any_of(ranges.begin(), ranges.end(), [&](const SlotRange& range) {
      return changes_balance(summary, ledger, range);
    });
    if (!changes) continue;
    if (summary.year_to_date) {
      year_to_date = true;
    } else {
      periods.push_back(ledger_files::period_display(summary.period));
    }
  }
  if (periods.empty() && !year_to_date) return {};
  std::string which;
  if (!periods.empty()) {
    // Only the first and last periods are named, so months missing between them don't show.
    which = "for " + periods.front() + (periods.size() > 1 ? " to " + periods.back() : "");
  }
  if (year_to_date) which += which.empty() ? "of the year to date" : " and the year to date";
  return frame::wrap_words("A posting run was cut short or is still running: its summaries " +
                               which +
                               " are not on this report. Unless a posting is running now, post "
                               "journal entries again.",
                           WARNING_WIDTH);
}

}  // namespace kelto::statements
