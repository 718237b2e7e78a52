// The totals of a period summary entry: credits and debits of the balance-sheet side and of the
// other side, kept exactly as decimal text, and their spread over as many summary entries as it
// takes for each amount to fit a journal line.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/journal_records.h"
#include "ledger_files/summary_records.h"

namespace kelto::posting {

inline constexpr int LINE_AMOUNT_WIDTH = ledger_files::JournalLineRecord::CreditAmount.width;

struct SummaryTotals {
  enum Index { balance_credits, balance_debits, other_credits, other_debits };
  std::array<std::string, 4> amounts{"0.00", "0.00", "0.00", "0.00"};

  // Adds a line's credit and debit to the totals of its side; false, with the totals as they
  // were, when a total would pass what decimal text and the record keep.
  [[nodiscard]] bool add_line(const ledger_files::JournalLineRecord& line, bool balance_sheet_side);
  [[nodiscard]] bool add(const SummaryTotals& other);
  bool operator==(const SummaryTotals&) const = default;

  // The totals owed in the record; none when one is past what decimal text keeps (books loaded
  // so: the ledger never writes one).
  static std::optional<SummaryTotals> read(const ledger_files::SummaryDueRecord& record);
  void write(ledger_files::SummaryDueRecord& record) const;
};

// The totals cut into parts that each fit a line's amount field, the parts of each total adding
// up to it; one part per summary entry, "0.00" where a total has no more.
std::vector<SummaryTotals> spread_over_summary_entries(const SummaryTotals& totals);

}  // namespace kelto::posting
