// The statements of income and expense through the real executables, on the sample company's
// books where nothing reaches the last section of the layout (other and extraordinary items):
// the fitting shop's office has no such accounts, and no such account has a budget. Every
// statement still prints that section with zero totals and ends on its net income line, which
// carries the operating profit over unchanged.
#include <algorithm>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

// The items after the caption on the first line that starts, after its indent, with it.
std::vector<std::string> items_after(const std::vector<std::string>& lines,
                                     std::string_view caption, std::size_t& at) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    const auto text = line.find_first_not_of(' ');
    if (text == std::string::npos || line.compare(text, caption.size(), caption) != 0) continue;
    at = i;
    std::istringstream rest(line.substr(text + caption.size()));
    std::vector<std::string> items;
    for (std::string item; rest >> item;) items.push_back(item);
    return items;
  }
  at = lines.size();
  return {};
}

bool is_zero(const std::string& item) {
  return std::all_of(item.begin(), item.end(), [](char c) { return c == '0' || c == '.'; });
}

class StatementLastSections : public JournalsRoad {};

TEST_F(StatementLastSections, EveryStatementEndsOnItsNetIncomeWhenTheLastSectionsAreEmpty) {
  load_sample_books();
  // Each program is judged on its own: a failure in one does not hide the others.
  const auto check = [&](const char* program, const char* options) {
    SCOPED_TRACE(program);
    const auto run =
        kelto(std::string("run ") + program + " --options '" + options + "' --to screen");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(run.out);
    std::size_t profit_at = 0, title_at = 0, total_at = 0, net_at = 0;
    const auto profit = items_after(lines, "OPERATING PROFIT", profit_at);
    items_after(lines, "OTHER AND EXTRAORDINARY ITEMS", title_at);
    const auto total = items_after(lines, "TOTAL OTHER ITEMS", total_at);
    const auto net = items_after(lines, "NET INCOME", net_at);
    ASSERT_FALSE(profit.empty());
    EXPECT_LT(profit_at, title_at);
    EXPECT_LT(title_at, total_at);
    EXPECT_LT(total_at, net_at);
    ASSERT_LT(net_at, lines.size()) << run.out;
    EXPECT_FALSE(total.empty());
    EXPECT_TRUE(std::all_of(total.begin(), total.end(), is_zero)) << lines[total_at];
    EXPECT_EQ(net, profit);
  };
  check("LDREARNS", "1226Y0002   YN");
  check("LDRPLANS", "1226A0002   Y");
  check("LDRPRIOR", "1226AY0002   Y");
  check("LDRMONTH", "1226AY0002   YY");
  check("LDRPLNYR", "0126");
}

}  // namespace
}  // namespace kelto::journals_road
