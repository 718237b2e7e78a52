// The record layout of GLSUMDUE: the totals that posted entries owe to a period summary entry
// not yet written. It is their only copy, so that any later posting run can write what an
// interrupted one could not.
#pragma once

#include <array>
#include <string_view>

#include "ledger_files/layout.h"

namespace kelto::ledger_files {

inline constexpr int SUMMARY_TOTAL_WIDTH = 20;
// The kinds of summary (SummaryKind), which posting writes and the statements read.
inline constexpr char PERIOD_SUMMARY = 'N';
inline constexpr char YEAR_TO_DATE_SUMMARY = 'Y';
// The account a summary's second line reverses the other side's activity onto; no other line
// may name it, so that it holds the years' results with their signs turned.
inline constexpr std::string_view OTHER_SIDE_SUMMARY_ACCOUNT = "9999.00";

// GLSUMDUE, key 0 = kind + period.
struct SummaryDueRecord : Record<85> {
  // "N" the summary of a period, "Y" the summary of the year-to-date entries (period blank).
  static constexpr Field SummaryKind{"SummaryKind", 1, 1, Kind::Flag, 1, false, "NY"};
  static constexpr Field SummaryPeriod{"SummaryPeriod", 2, 4, Kind::Period, 1, false, {}, {1, "Y"}};
  static constexpr Field BalanceSheetCredits{"BalanceSheetCredits", 6, SUMMARY_TOTAL_WIDTH,
                                             Kind::Amount};
  static constexpr Field BalanceSheetDebits{"BalanceSheetDebits", 26, SUMMARY_TOTAL_WIDTH,
                                            Kind::Amount};
  static constexpr Field OtherCredits{"OtherCredits", 46, SUMMARY_TOTAL_WIDTH, Kind::Amount};
  static constexpr Field OtherDebits{"OtherDebits", 66, SUMMARY_TOTAL_WIDTH, Kind::Amount};
  static constexpr std::array Fields{SummaryKind,        SummaryPeriod, BalanceSheetCredits,
                                     BalanceSheetDebits, OtherCredits,  OtherDebits};
};

static_assert(layout_fits(SummaryDueRecord::Fields, SummaryDueRecord::Length));

}  // namespace kelto::ledger_files
