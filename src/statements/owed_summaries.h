// The summary entries a posting run still owes (GLSUMDUE). A run cut short leaves them there for
// the next run to write; until then every balance they belong to is short of them. A summary's
// lines go to the current-earnings account and to the account that ends every statement of
// income and expense, so only the statements that show balances (the balance sheet and the
// previous-year comparison) are changed by one, and only in the periods whose balances take in
// its month (a period's summary), or the forward balance (the year-to-date summary).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "statements/period_window.h"

namespace kelto::statements {

struct OwedSummary {
  bool year_to_date = false;  // the summary of the year-to-date entries, on the forward balance
  std::string period;         // YYMM: the month of a period's summary
};

// What GLSUMDUE holds, in key order; nothing when the file is not there.
std::vector<OwedSummary> read_owed_summaries(frame::Frame& frame);

// True when writing the summary would change a balance taken over `range`.
bool changes_balance(const OwedSummary& owed, const LedgerPeriods& ledger, const SlotRange& range);

// The warning lines for the summaries among `owed` that change a balance over one of `ranges`;
// none when no summary does.
std::vector<std::string> owed_summaries_warning(const std::vector<OwedSummary>& owed,
                                                const LedgerPeriods& ledger,
                                                std::span<const SlotRange> ranges);

}  // namespace kelto::statements
