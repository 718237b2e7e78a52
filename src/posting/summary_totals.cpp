// Summary totals: exact addition and the spread over summary entries.
#include "posting/summary_totals.h"

#include <algorithm>
#include <optional>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "platform/keyed_files.h"

namespace kelto::posting {
namespace {

using frame::decimal_text_arithmetic;
using frame::DecimalOp;
using ledger_files::JournalLineRecord;
using ledger_files::SummaryDueRecord;

// Adds journal amounts into four running totals held as decimal text, and cuts totals too wide for
// a journal line into parts that fit. Lines enter through add_line, which builds a one-line
// SummaryTotals and hands it to add; read and write carry the same four amounts from and to the
// summary record. This table ties the record to the amounts by position, so its order must match
// SummaryTotals::Index.
constexpr std::array<const ledger_files::Field*, 4> DUE_FIELDS{
    &SummaryDueRecord::BalanceSheetCredits, &SummaryDueRecord::BalanceSheetDebits,
    &SummaryDueRecord::OtherCredits, &SummaryDueRecord::OtherDebits};

// The largest parts a line's 12 characters hold, with and without the sign.
constexpr std::string_view LARGEST_CREDIT_PART = "999999999.99";
constexpr std::string_view LARGEST_DEBIT_PART = "-99999999.99";

// Gives no value when the sum overflows decimal text or is wider than the record's total field, so
// callers can refuse it before storing anything.
std::optional<std::string> added(std::string_view total, std::string_view amount) {
  auto result = decimal_text_arithmetic(DecimalOp::DEC_ADD, total, amount);
  if (result == frame::OVERFLOW_TEXT || result.size() > ledger_files::SUMMARY_TOTAL_WIDTH) {
    return std::nullopt;
  }
  return result;
}

bool fits_a_line(std::string_view amount) { return amount.size() <= LINE_AMOUNT_WIDTH; }

// The next part of what remains of a total, and what remains after it.
std::string take_part(std::string& remaining) {
  if (fits_a_line(remaining)) {
    auto part = remaining;
    remaining = "0.00";
    return part;
  }
  // For "1500000000.00", 13 characters long, the part is "999999999.99" and "500000000.01"
  // remains, which fits and goes out whole on the next call.
  const auto part = remaining.front() == '-' ? LARGEST_DEBIT_PART : LARGEST_CREDIT_PART;
  remaining = decimal_text_arithmetic(DecimalOp::DEC_SUBTRACT, remaining, part);
  return std::string(part);
}

}  // namespace

bool SummaryTotals::add_line(const JournalLineRecord& line, bool balance_sheet_side) {
  SummaryTotals of_line;
  const int credit = balance_sheet_side ? balance_credits : other_credits;
  of_line.amounts[credit] = line.get(JournalLineRecord::CreditAmount);
  // Relies on the enum placing a side's debit right after its credit.
  of_line.amounts[credit + 1] = line.get(JournalLineRecord::DebitAmount);
  return add(of_line);
}

bool SummaryTotals::add(const SummaryTotals& other) {
  // Sums go to a copy, so a failure on a later total leaves the earlier ones unchanged.
  auto sums = amounts;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    const auto sum = added(amounts[i], other.amounts[i]);
    if (!sum) return false;
    sums[i] = *sum;
  }
  amounts = sums;
  return true;
}

std::optional<SummaryTotals> SummaryTotals::read(const SummaryDueRecord& record) {
  SummaryTotals totals;
  for (std::size_t i = 0; i < DUE_FIELDS.size(); ++i) {
    // Adding to "0.00" puts the stored text through the same overflow and width checks as any sum.
    const auto amount = added("0.00", record.get(*DUE_FIELDS[i]));
    if (!amount) return std::nullopt;
    totals.amounts[i] = *amount;
  }
  return totals;
}

void SummaryTotals::write(SummaryDueRecord& record) const {
  for (std::size_t i = 0; i < DUE_FIELDS.size(); ++i) record.set(*DUE_FIELDS[i], amounts[i]);
}

std::vector<SummaryTotals> spread_over_summary_entries(const SummaryTotals& totals) {
  std::vector<SummaryTotals> parts;
  auto remaining = totals.amounts;
  // The body runs before the test, so totals of zero still give one part.
  do {
    SummaryTotals part;
    for (std::size_t i = 0; i < remaining.size(); ++i) part.amounts[i] = take_part(remaining[i]);
    parts.push_back(part);
  } while (!std::all_of(remaining.begin(), remaining.end(),
                        [](const std::string& amount) { return amount == "0.00"; }));
  return parts;
}

}  // namespace kelto::posting
