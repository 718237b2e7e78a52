// A month's work on the sample company through the ledger's own executables, in the order an
// operator takes it: the proof list, the posting, the six statements, the closing run, the
// listings, the schedules and the opening of the next period. Each report is checked at a few
// figures worked out from the sample's books, and the books are checked for their invariants
// after the posting and after the opening.
#include <algorithm>
#include <map>
#include <regex>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

// An amount as printed or dumped ("1,234.56", "1,234.56-", "-1234.56") in cents; a binary
// amount dumped a hair off the cent ("-6230.410000000005") to the nearest cent.
long long cents(std::string_view text) {
  long long value = 0;
  int decimals = -1;
  bool round_up = false;
  for (const char c : text) {
    if (c == '.') decimals = 0;
    if (c < '0' || c > '9') continue;
    if (decimals < 2) {
      value = value * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if (decimals++ == 2) {
      round_up = c >= '5';
    }
  }
  for (; decimals < 2 && decimals >= 0; ++decimals) value *= 10;
  if (round_up) ++value;
  return text.find('-') == std::string_view::npos ? value : -value;
}

// The amounts printed on the first line that starts, after its indent, with the caption.
std::vector<std::string> figures(const std::string& report, std::string_view caption) {
  static const std::regex amount(R"([0-9][0-9,]*\.[0-9]+-?)");
  for (const auto& line : lines_of(report)) {
    const auto text = line.find_first_not_of(' ');
    if (text == std::string::npos || line.compare(text, caption.size(), caption) != 0) continue;
    const auto rest = line.substr(text + caption.size());
    std::vector<std::string> found;
    for (std::sregex_iterator at(rest.begin(), rest.end(), amount), end; at != end; ++at) {
      found.push_back(at->str());
    }
    return found;
  }
  return {};
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A dumped data file as rows of named columns.
using Row = std::map<std::string, std::string>;
std::vector<Row> rows_of(const std::string& csv) {
  const auto lines = lines_of(csv);
  const auto split = [](const std::string& line) {
    std::vector<std::string> cells{""};
    bool quoted = false;
    for (const char c : line) {
      if (c == '\r') continue;
      if (c == '"')
        quoted = !quoted;
      else if (c == ',' && !quoted)
        cells.emplace_back();
      else
        cells.back() += c;
    }
    return cells;
  };
  std::vector<Row> rows;
  if (lines.empty()) return rows;
  const auto names = split(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto cells = split(lines[i]);
    Row row;
    for (std::size_t k = 0; k < names.size() && k < cells.size(); ++k) row[names[k]] = cells[k];
    rows.push_back(row);
  }
  return rows;
}

// The activity slot of a period, YYMM, counted back from the current period's slot 1.
int slot_of(std::string_view period, std::string_view current) {
  const auto months = [](std::string_view p) {
    return std::stoi(std::string(p.substr(0, 2))) * 12 + std::stoi(std::string(p.substr(2, 2)));
  };
  return months(current) - months(period) + 1;
}

class MonthOfWork : public JournalsRoad {
 protected:
  Outcome run(const std::string& program, const std::string& rest, int status = 0) {
    auto outcome = kelto("run " + program + " " + rest);
    EXPECT_EQ(outcome.status, status) << program << "\n" << outcome.err;
    return outcome;
  }
  std::vector<Row> dump(const std::string& name) {
    const auto outcome = kelto("dump " + name);
    EXPECT_EQ(outcome.status, 0) << name;
    return rows_of(outcome.out);
  }
  // The newest print job: the posting's proof list, the listings.
  std::string last_printed() {
    std::vector<fs::path> jobs;
    for (const auto& entry : fs::directory_iterator(data / "printed")) jobs.push_back(entry);
    std::sort(jobs.begin(), jobs.end());
    return jobs.empty() ? "" : read_file(jobs.back());
  }

  // Every posted entry balances; every activity slot, forward and carried balance sums to zero
  // over the chart; and each account's monthly activity is the sum of its posted lines of that
  // month (year-to-date entries go to the forward balance, not the history).
  void expect_books_sound(std::size_t posted_entries) {
    const auto control = dump("GLCTL").at(0);
    const auto& current = control.at("CurrentPeriod");
    std::map<std::string, std::string> kind_of;
    for (const auto& header : dump("GLPSTJE")) {
      kind_of[header.at("SerialNumber") + header.at("SerialSuffix")] = header.at("EntryKind");
    }
    EXPECT_EQ(kind_of.size(), posted_entries);
    std::map<std::string, long long> entry_balance;
    std::map<std::pair<std::string, int>, long long> posted;
    for (const auto& line : dump("GLPSTAMT")) {
      const auto entry = line.at("SerialNumber") + line.at("SerialSuffix");
      const auto amount = cents(line.at("DebitAmount")) - cents(line.at("CreditAmount"));
      entry_balance[entry] += amount;
      ASSERT_TRUE(kind_of.count(entry)) << "a line without its entry: " << entry;
      if (kind_of[entry] != "Y") {
        posted[{line.at("Account"), slot_of(line.at("LinePeriod"), current)}] += amount;
      }
    }
    for (const auto& [entry, balance] : entry_balance) EXPECT_EQ(balance, 0) << entry;

    std::map<std::string, long long> column_sums;
    std::map<std::pair<std::string, int>, long long> activity;
    for (const auto& record : dump("GLACTVTY")) {
      for (const auto& [name, value] : record) {
        if (name != "Account" && name != "ActivityKind") column_sums[name] += cents(value);
      }
      for (int slot = 1; slot <= 24; ++slot) {
        activity[{record.at("Account"), slot}] +=
            cents(record.at("MonthlyAmounts" + std::to_string(slot)));
      }
    }
    for (const auto& [name, sum] : column_sums) EXPECT_EQ(sum, 0) << name;
    for (const auto& [key, amount] : posted) {
      EXPECT_EQ(activity[key], amount) << key.first << " slot " << key.second;
    }
  }
};

TEST_F(MonthOfWork, DecemberIsPostedReportedAndJanuaryOpened) {
  load_sample_books();

  // The proof list shows the eleven waiting entries; the posting prints it again and posts them.
  const auto proof = run("LDRCHECK", "--to screen").out;
  EXPECT_EQ(count_of(proof,
                     "\n------------------------------------------------------------"
                     "--------------------\n"),
            11);
  EXPECT_NE(proof.find("YEAR TO DATE ENTRY BY RTH                             640.00"),
            std::string::npos);
  const auto posting = run("LDUAPPLY", "--options 1226 --to printer --keys F9");
  EXPECT_NE(posting.err.find("POSTING IS COMPLETE."), std::string::npos);
  EXPECT_NE(last_printed().find("Journal Entry Proof List"), std::string::npos);
  EXPECT_TRUE(dump("GLWRKJE").empty());
  // 54 entries kept, the eleven posted and their summaries 238 to 240.
  expect_books_sound(54 + 11 + 3);
  EXPECT_EQ(dump("GLCTL").at(0).at("LastSerialNumber"), "240");

  // December after the posting: net sales 48,768.93 for the month and 580,728.39 for the year,
  // net income 2,369.59 and 64,893.37; total assets 288,506.72 against liabilities 76,023.95
  // and equity 212,482.77.
  const auto income = run("LDREARNS", "--options '1226N       NY'").out;
  EXPECT_EQ(figures(income, "NET SALES"),
            (std::vector<std::string>{"48,768.93", "100.00", "580,728.39", "100.00"}));
  const auto net_income = figures(income, "NET INCOME");
  ASSERT_EQ(net_income.size(), 4u) << income;
  EXPECT_EQ(net_income[0], "2,369.59");
  const std::string year_to_date = "64,893.37";
  EXPECT_EQ(net_income[2], year_to_date);

  const auto balance = run("LDRPOSIT", "--options '1226NNNY'").out;
  const auto total_of = [](const std::string& report, std::string_view caption) {
    const auto found = figures(report, caption);
    return found.empty() ? 0 : cents(found.back());
  };
  EXPECT_EQ(total_of(balance, "TOTAL ASSETS"), 28'850'672);
  EXPECT_EQ(total_of(balance, "TOTAL LIABILITIES AND EQUITY"), 28'850'672);
  EXPECT_EQ(total_of(balance, "TOTAL LIABILITIES ") + total_of(balance, "TOTAL EQUITY"),
            total_of(balance, "TOTAL ASSETS"));
  EXPECT_EQ(figures(balance, "Current year earnings"), std::vector<std::string>{year_to_date});

  // The comparisons show the same year: the budget comparison's actual, the previous-year
  // comparison's current year (2025 closed at 51,532.70), and the twelve months' December.
  const auto budget = figures(run("LDRPLANS", "--options '1226A       Y'").out, "NET INCOME");
  ASSERT_EQ(budget.size(), 8u);
  EXPECT_EQ(budget[0], "2,369.59");
  EXPECT_EQ(budget[4], year_to_date);
  const auto prior = figures(run("LDRPRIOR", "--options '1226AN       Y'").out, "NET INCOME");
  ASSERT_GE(prior.size(), 4u);
  EXPECT_EQ(prior[1], year_to_date);
  EXPECT_EQ(prior[3], "51,532.70");
  const auto months = run("LDRMONTH", "--options '1226AN       NY'").out;
  EXPECT_NE(months.find("12 MONTH INCOME & EXPENSE REPORT"), std::string::npos);
  EXPECT_NE(months.find(" Rent                             2700    2700"), std::string::npos);
  const auto budget_year = run("LDRPLNYR", "--options 0126").out;
  EXPECT_NE(budget_year.find("Twelve Month Budget"), std::string::npos);
  EXPECT_NE(budget_year.find(" Office salaries                  3280"), std::string::npos);

  // The closing run prints both statements with the options the station last used.
  const auto closing = run("LDUCLSPD", "--keys Enter,Enter,Enter");
  EXPECT_EQ(figures(closing.out, "NET INCOME").at(2), year_to_date);
  EXPECT_EQ(total_of(closing.out, "TOTAL LIABILITIES AND EQUITY"), 28'850'672);

  // The posted entries report closes current year earnings at the year's result, as a credit.
  const auto posted = run("LDRAPPLD", "--options '09261226SA       YN'").out;
  const auto earnings = figures(posted, "3900.00");
  ASSERT_FALSE(earnings.empty()) << posted;
  EXPECT_EQ(earnings.back(), year_to_date);
  EXPECT_NE(posted.find(year_to_date + "CR"), std::string::npos);

  // The other modules' four entries, two of them on the post dump account; nothing is posted.
  const auto feeds = run("LDUFEEDS", "--keys Y");
  EXPECT_NE(feeds.err.find("This report has 2 references to invalid account"), std::string::npos);
  const auto feed_list = last_printed();
  EXPECT_EQ(count_of(feed_list, "OTHER MODULE ENTRY POSTED BY 001"), 4);
  EXPECT_NE(feed_list.find("7650.00  **ERROR** NO SUCH ACCOUNT"), std::string::npos);
  EXPECT_NE(
      feed_list.find("**2490.00  Suspense - post dump                     0.00           12.50"),
      std::string::npos);
  run("LDRPENDG", "--keys Y");
  EXPECT_NE(last_printed().find("Unposted Journal Entries List"), std::string::npos);

  // The schedules: the chart, the spindle moulder bought in April 2026 (12,800.00 over ten
  // years, nine months in the first: 960.00, then 1,280.00 a year), and a twelve-month loan
  // of 12,000.00 at 6%: 12,000 x 0.005 / (1 - 1.005^-12) = 1,032.797..., cut to 1,032.79.
  const auto chart = run("LDRCHART", "--options '       Y'").out;
  EXPECT_NE(chart.find("1950.00        Order book - orders on hand     MEMO    0002     SAL"),
            std::string::npos);
  const auto asset =
      run("LDRASSET", "--options '123126Spindle moulder     0426    N110   12800.00       0.0009'")
          .out;
  EXPECT_EQ(figures(asset, "2026"), (std::vector<std::string>{"960.00", "960.00", "11,840.00"}));
  EXPECT_EQ(figures(asset, "2027"),
            (std::vector<std::string>{"1,280.00", "2,240.00", "10,560.00"}));
  // Loan, payment (to be solved), rate, payments, payments a year, loan date.
  const std::string loan_terms =
      "    12000.00"
      "         0"
      "  6.00"
      " 12"
      "12"
      "010127";
  const auto loan = run("LDRAMORT", "--options '" + padded("Spindle moulder loan", 40) +
                                        padded("Ellerby Cross workshop", 40) + loan_terms + "'")
                        .out;
  EXPECT_NE(loan.find("$1,032.79"), std::string::npos) << loan;
  EXPECT_EQ(figures(loan, "FINAL TOTALS").at(0), "12,000.00");

  // January 2027: July's ten posted entries go (173 to 181 and their summary 182); the year's
  // result moves to retained earnings (112,589.40 + 64,893.37) and the balance sheet still balances
  // at December's assets.
  const auto opening = run("LDUNEWPD", "--keys F9");
  EXPECT_NE(opening.err.find("ACCOUNTING PERIOD 01-27 IS NOW OPEN"), std::string::npos);
  expect_books_sound(54 + 11 + 3 - 10);
  const auto january = run("LDRPOSIT", "--options '0127NNNY'").out;
  EXPECT_EQ(total_of(january, "TOTAL ASSETS"), 28'850'672);
  EXPECT_EQ(total_of(january, "TOTAL LIABILITIES AND EQUITY"), 28'850'672);
  EXPECT_EQ(figures(january, "Retained earnings"), std::vector<std::string>{"177,482.77"});
  const auto january_income =
      figures(run("LDREARNS", "--options '0127N       NY'").out, "NET INCOME");
  EXPECT_EQ(january_income, (std::vector<std::string>{"0.00", "0.00", "0.00", "0.00"}));
}

}  // namespace
}  // namespace kelto::journals_road
