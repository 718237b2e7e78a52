// Summary totals: a total too large for a line's 12 characters is spread over further entries,
// the parts of each total adding up to it.
#include "posting/summary_totals.h"

#include <gtest/gtest.h>

namespace kelto::posting {
namespace {

TEST(SummaryTotalsTest, ATotalThatDoesNotFitALineIsSpreadOverFurtherEntries) {
  struct Case {
    std::array<std::string, 4> totals;
    std::vector<std::array<std::string, 4>> parts;
  };
  const Case cases[] = {
      {{"40.00", "100.00", "100.00", "40.00"}, {{"40.00", "100.00", "100.00", "40.00"}}},
      {{"999999999.99", "0.00", "0.00", "0.00"}, {{"999999999.99", "0.00", "0.00", "0.00"}}},
      // 2,500,000,000.50 = 999,999,999.99 twice and 500,000,000.52.
      {{"2500000000.50", "1.00", "0.00", "0.00"},
       {{"999999999.99", "1.00", "0.00", "0.00"},
        {"999999999.99", "0.00", "0.00", "0.00"},
        {"500000000.52", "0.00", "0.00", "0.00"}}},
      // A negative part holds one digit less: -150,000,000.00 = -99,999,999.99 - 50,000,000.01.
      {{"0.00", "0.00", "-150000000.00", "1000000000.00"},
       {{"0.00", "0.00", "-99999999.99", "999999999.99"},
        {"0.00", "0.00", "-50000000.01", "0.01"}}},
  };
  for (const auto& c : cases) {
    SummaryTotals totals;
    totals.amounts = c.totals;
    std::vector<std::array<std::string, 4>> parts;
    for (const auto& part : spread_over_summary_entries(totals)) parts.push_back(part.amounts);
    EXPECT_EQ(parts, c.parts) << c.totals[0] << " " << c.totals[2];
  }
}

}  // namespace
}  // namespace kelto::posting
