// The README's closing, followed by hand with `kelto dump` and `kelto load` over the sample's
// months: the months of a year closed within it, then a year end. Every statement of a period
// still open prints as it did before; where a report shows retained and current earnings
// without the balance sheet's move of an unclosed year's result, the year end makes that move.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

// A CSV row split into its fields; a quoted field may hold commas.
std::vector<std::string> fields_of(const std::string& row) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : row) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// A dump as rows of named fields.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& dump) {
  const auto lines = lines_of(dump);
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty()) return rows;
  const auto names = fields_of(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto values = fields_of(lines[i]);
    auto& row = rows.emplace_back();
    for (std::size_t n = 0; n < names.size() && n < values.size(); ++n) row[names[n]] = values[n];
  }
  return rows;
}

long long cents_of(const std::string& amount) { return std::llround(std::stod(amount) * 100); }
std::string amount_of(long long cents) {
  const auto whole = std::to_string(std::llabs(cents) / 100);
  const auto part = std::to_string(std::llabs(cents) % 100);
  return (cents < 0 ? "-" : "") + whole + "." + (part.size() < 2 ? "0" : "") + part;
}
int month_index(const std::string& yymm) {
  return std::stoi(yymm.substr(0, 2)) * 12 + std::stoi(yymm.substr(2, 2));
}

class ClosingRecipe : public JournalsRoad {
 protected:
  // Closes every open month before `first_open` (YYMM) as the README says the other module does.
  void close_months_before(const std::string& first_open) {
    const auto control = rows_of(kelto("dump GLCTL").out).at(0);
    const int first = month_index(control.at("FirstOpenPeriod"));
    const int current = month_index(control.at("CurrentPeriod"));
    const int new_first = month_index(first_open);
    const int year_end_month = std::stoi(control.at("FiscalYearEndMonth"));
    // The first month of the fiscal year the new first open period lies in.
    int year_start = new_first;
    while ((year_start - 1) % 12 + 1 != year_end_month % 12 + 1) --year_start;
    const auto last_balance_sheet = control.at("LastBalanceSheetAccount").substr(0, 4);
    auto activity = rows_of(kelto("dump GLACTVTY").out);
    const auto closed_months = [&](const auto& row, int from) {
      long long sum = 0;
      for (int month = from; month < new_first; ++month) {
        sum += cents_of(row.at("MonthlyAmounts" + std::to_string(current - month + 1)));
      }
      return sum;
    };
    const bool year_end = year_start > first;
    long long result = 0;  // the current earnings at the year end
    std::vector<long long> forward;
    for (const auto& row : activity) {
      const bool balance_sheet = row.at("Account").substr(0, 4) <= last_balance_sheet;
      const auto balance = cents_of(row.at("ForwardBalance"));
      forward.push_back(balance_sheet || !year_end ? balance + closed_months(row, first)
                                                   : closed_months(row, year_start));
      if (year_end && row.at("Account") == control.at("CurrentEarningsAccount")) {
        result += balance + closed_months(row, first) - closed_months(row, year_start);
      }
    }
    const auto folder = root / ("closing-" + first_open);
    fs::create_directories(folder);
    std::ofstream out(folder / "GLACTVTY.csv");
    out << "Account,ActivityKind,ForwardBalance,YearToDateEntries\n";
    for (std::size_t i = 0; i < activity.size(); ++i) {
      const auto& row = activity[i];
      auto balance = forward[i];
      if (row.at("ActivityKind") == "0") {
        if (row.at("Account") == control.at("RetainedEarningsAccount")) balance += result;
        if (row.at("Account") == control.at("CurrentEarningsAccount")) balance -= result;
      }
      out << row.at("Account") << "," << row.at("ActivityKind") << "," << amount_of(balance)
          << ",0.00\n";
    }
    out.close();
    std::ofstream(folder / "GLCTL.csv") << "FirstOpenPeriod\n" << first_open << "\n";
    const auto loaded = kelto("load '" + folder.string() + "'");
    ASSERT_EQ(loaded.status, 0) << loaded.err;
  }

  // Every statement and the posted entries report of one month (MMYY), to standard output.
  std::map<std::string, std::string> statements_of(const std::string& mmyy) {
    std::map<std::string, std::string> printed;
    for (const auto& [program, options] : std::vector<std::pair<std::string, std::string>>{
             {"LDRPOSIT", mmyy + "NNNY"},
             {"LDREARNS", mmyy + "N       NY"},
             {"LDRPLANS", mmyy + "A       Y"},
             {"LDRPRIOR", mmyy + "AN       Y"},
             {"LDRMONTH", mmyy + "AN       NY"},
             {"LDRPLNYR", mmyy},
             {"LDRAPPLD", mmyy + mmyy + "DA       NN"},
             {"LDRAPPLD summary", mmyy + mmyy + "SA       YN"}}) {
      const auto run =
          kelto("run " + program.substr(0, 8) + " --options '" + options + "' --to screen");
      EXPECT_EQ(run.status, 0) << program << "\n" << run.err;
      EXPECT_GT(lines_of(run.out).size(), 20u) << program;
      printed[program] = run.out;
    }
    return printed;
  }

  std::string activity_of(const std::string& account) {
    for (const auto& row : rows_of(kelto("dump GLACTVTY").out)) {
      if (row.at("Account") == account && row.at("ActivityKind") == "0") {
        return row.at("ForwardBalance") + " " + row.at("YearToDateEntries");
      }
    }
    return {};
  }
};

TEST_F(ClosingRecipe, ClosingTheSamplesMonthsLeavesEveryStatementAsItWas) {
  load_sample_books();
  ASSERT_EQ(kelto("run LDUAPPLY --options 1226 --to printer --keys F9").status, 0);
  // The year-to-date entry of September sits in the forward balances, and in their
  // year-to-date entries amounts.
  EXPECT_EQ(activity_of("1200.00"), "14766.51 640.00");

  // September to November closed: December alone stays open. The previous-year comparison's
  // December 2025 is told back from the forward balances, which now hold September's
  // year-to-date stocktake with nothing left to say that it came after December 2025 closed (the
  // closing empties the year-to-date entries amounts): its 640.00 stands on timber stock and, off
  // the year's result on current earnings, on retained earnings there. Every other figure prints
  // as before.
  const auto december = statements_of("1226");
  close_months_before("2612");
  for (const auto& [program, printed] : statements_of("1226")) {
    if (program != "LDRPRIOR") {
      EXPECT_EQ(printed, december.at(program)) << program;
      continue;
    }
    // Each line that changes, with its December 2025 year to date before and after.
    const std::vector<std::array<std::string, 3>> moved{
        {" Timber and board stock ", "14,156.76", "14,796.76"},
        {"Total Current Assets ", "172,668.91", "173,308.91"},
        {"TOTAL ASSETS ", "256,588.95", "257,228.95"},
        {" Retained earnings ", "73,056.70", "73,696.70"},
        {"TOTAL EQUITY ", "162,589.40", "163,229.40"},
        {"TOTAL LIABILITIES AND EQUIT ", "256,588.95", "257,228.95"}};
    const auto before = lines_of(december.at(program));
    const auto now = lines_of(printed);
    ASSERT_EQ(now.size(), before.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == before[i]) continue;
      ASSERT_LT(next, moved.size()) << now[i];
      const auto& [caption, was, is] = moved[next++];
      EXPECT_TRUE(before[i].starts_with(caption) && now[i].starts_with(caption)) << now[i];
      EXPECT_NE(before[i].find(was), std::string::npos) << before[i];
      EXPECT_NE(now[i].find(is), std::string::npos) << now[i];
    }
    EXPECT_EQ(next, moved.size());
  }
  EXPECT_EQ(activity_of("1200.00"), "16855.54 0.00");
  EXPECT_EQ(activity_of("5100.00"), "161595.49 0.00");
  EXPECT_EQ(activity_of("3900.00"), "-62523.78 0.00");

  // January opened, then December closed: the year end moves 2026's result, 64,893.37, from
  // current to retained earnings; the income accounts start the new year at nothing.
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  const auto january = statements_of("0127");
  close_months_before("2701");
  EXPECT_EQ(activity_of("1200.00"), "16480.00 0.00");
  EXPECT_EQ(activity_of("5100.00"), "0.00 0.00");
  EXPECT_EQ(activity_of("3900.00"), "0.00 0.00");
  EXPECT_EQ(activity_of("3800.00"), "-177482.77 0.00");
  auto after = statements_of("0127");
  for (const auto* same : {"LDRPOSIT", "LDREARNS", "LDRPLANS", "LDRMONTH", "LDRPLNYR"}) {
    EXPECT_EQ(after[same], january.at(same)) << same;
  }
  // The reports that showed the two earnings accounts as they stood show them moved.
  for (const auto* moved : {"LDRPRIOR", "LDRAPPLD", "LDRAPPLD summary"}) {
    auto before = lines_of(january.at(moved));
    auto now = lines_of(after[moved]);
    ASSERT_EQ(now.size(), before.size()) << moved;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (now[i] == before[i]) continue;
      const bool earnings = now[i].find("Retained earnings") != std::string::npos ||
                            now[i].find("Current year earnings") != std::string::npos;
      EXPECT_TRUE(earnings) << moved << ": " << before[i] << "\n" << now[i];
    }
    EXPECT_NE(after[moved].find("177,482.77"), std::string::npos) << moved;
    EXPECT_EQ(january.at(moved).find("177,482.77"), std::string::npos) << moved;
  }
}

// The words after the caption of the first line that begins with it, whatever it is indented by.
std::vector<std::string> figures_of(const std::string& report, const std::string& caption) {
  for (const auto& line : lines_of(report)) {
    const auto text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    if (!text.starts_with(caption + " ")) continue;
    std::istringstream words(text.substr(caption.size()));
    return {std::istream_iterator<std::string>(words), {}};
  }
  return {};
}

// A closed month's balances are those its balance sheet showed. With September to November
// closed, the posted entries report from November into December closes each account on the
// balance December's balance sheet shows, September's year-to-date stocktake in timber stock
// included. After the year end December 2026 is closed too, and the previous-year comparison
// shows its balances as December's balance sheet did, the year's result on current earnings as
// the comparison's net income (which leaves out the year-to-date entries' 640.00) though the year
// end has moved it to retained earnings in the files since.
TEST_F(ClosingRecipe, AClosedMonthShowsTheBalancesItsBalanceSheetShowed) {
  load_sample_books();
  ASSERT_EQ(kelto("run LDUAPPLY --options 1226 --to printer --keys F9").status, 0);
  close_months_before("2612");
  const auto december = kelto("run LDRPOSIT --options 1226NNNY --to screen").out;
  const auto posted = kelto("run LDRAPPLD --options '11261226SA       YN' --to screen");
  ASSERT_EQ(posted.status, 0) << posted.err;
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  close_months_before("2701");
  const auto prior = kelto("run LDRPRIOR --options '1226AN       Y' --to screen");
  ASSERT_EQ(prior.status, 0) << prior.err;
  const auto year_to_date = [&](const std::string& caption) {
    const auto figures = figures_of(prior.out, caption);
    EXPECT_GE(figures.size(), 2u) << caption << "\n" << prior.out;
    return figures.size() < 2 ? "" : figures[1];
  };
  EXPECT_EQ(year_to_date("Current year earnings"), year_to_date("NET INCOME"));
  EXPECT_EQ(year_to_date("Current year earnings"), "64,253.37");
  EXPECT_EQ(year_to_date("Retained earnings"), "113,229.40");

  struct Row {
    std::string caption, account;
    bool as_on_the_sheet;  // in the comparison
  };
  for (const auto& [caption, account, as_on_the_sheet] :
       std::vector<Row>{{"Timber and board stock", "1200.00", true},
                        {"Retained earnings", "3800.00", false},
                        {"Current year earnings", "3900.00", false},
                        {"TOTAL EQUITY", "", true},
                        {"TOTAL ASSETS", "", true}}) {
    const auto sheet = figures_of(december, caption);
    ASSERT_FALSE(sheet.empty()) << caption << "\n" << december;
    if (as_on_the_sheet) {
      EXPECT_EQ(year_to_date(caption), sheet.back()) << caption;
    }
    if (account.empty()) continue;
    // The summary line ends on the closing balance, "CR" after a credit.
    const auto line = figures_of(posted.out, account);
    ASSERT_FALSE(line.empty()) << account << "\n" << posted.out;
    auto closing = line.back();
    if (closing.ends_with("CR")) closing.resize(closing.size() - 2);
    EXPECT_EQ(closing, sheet.back()) << account << "\n" << posted.out;
  }
}

// The previous-year comparison of normal activity alone leaves the extraordinary entries out of
// every account, the equity accounts as well: current earnings lose the fiscal year's
// extraordinary result, which the income side leaves out (the October storm's loss of 650.00,
// the December settlement left waiting), and retained earnings that of the years before, once a
// year end has moved it there. Each of the four columns then balances, and stands current
// earnings against the net income, as it does with every kind: in an open month, in a month
// closed since, and in the year after.
TEST_F(ClosingRecipe, NormalActivityAloneLeavesTheExtraordinaryResultOutOfEquityToo) {
  load_sample_books();
  // A printed amount in cents: "1,234.56-" is -123456.
  const auto cents = [](std::string amount) {
    const bool negative = amount.ends_with('-');
    std::erase_if(amount, [](char c) { return c == ',' || c == '-'; });
    return (negative ? -1 : 1) * cents_of(amount);
  };
  struct Row {
    std::string period;  // MMYY
    // What normal activity alone adds to the year to date, in cents of credit.
    long long current_earnings, retained_earnings;
  };
  const auto check = [&](const Row& row) {
    std::map<char, std::string> printed;
    std::map<char, std::vector<long long>> earnings_less_income;
    for (const char kinds : {'N', 'Y'}) {
      const auto run =
          kelto("run LDRPRIOR --options '" + row.period + "AN       " + kinds + "' --to screen");
      ASSERT_EQ(run.status, 0) << run.err;
      printed[kinds] = run.out;
      const auto amounts = [&](const std::string& caption) {
        auto figures = figures_of(run.out, caption);
        EXPECT_GE(figures.size(), 4u) << caption << "\n" << run.out;
        figures.resize(4, "?");
        return figures;
      };
      EXPECT_EQ(amounts("TOTAL ASSETS"), amounts("TOTAL LIABILITIES AND EQUIT"))
          << row.period << kinds;
      const auto earnings = amounts("Current year earnings");
      const auto income = amounts("NET INCOME");
      for (std::size_t column = 0; column < 4; ++column) {
        earnings_less_income[kinds].push_back(cents(earnings[column]) - cents(income[column]));
      }
    }
    EXPECT_EQ(earnings_less_income['N'], earnings_less_income['Y']) << row.period;
    const auto year_to_date = [&](char kinds, const std::string& caption) {
      const auto figures = figures_of(printed[kinds], caption);
      return figures.size() < 2 ? 0 : cents(figures[1]);
    };
    EXPECT_EQ(
        year_to_date('N', "Current year earnings") - year_to_date('Y', "Current year earnings"),
        row.current_earnings)
        << row.period;
    EXPECT_EQ(year_to_date('N', "Retained earnings") - year_to_date('Y', "Retained earnings"),
              row.retained_earnings)
        << row.period;
  };
  check({"1126", 65000, 0});
  EXPECT_EQ(figures_of(kelto("run LDRPRIOR --options '1126AN       N' --to screen").out,
                       "Current year earnings")
                .at(1),
            "62,533.78");

  ASSERT_EQ(kelto("run LDUAPPLY --options 1126 --to printer --keys F9").status, 0);
  close_months_before("2612");
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  close_months_before("2701");
  check({"1226", 65000, 0});
  check({"0127", 0, 65000});
}

// A fiscal year begun by an opening is found by the comparisons once its first month is closed:
// the budget comparison of January 2027 after the year end sums January alone, not the thirteen
// months back to the last year start the books were loaded with.
TEST_F(ClosingRecipe, AYearOpenedHereStartsTheComparisonsYearOnceItsFirstMonthIsClosed) {
  load_sample_books();
  ASSERT_EQ(kelto("run LDUAPPLY --options 1226 --to printer --keys F9").status, 0);
  close_months_before("2612");
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  EXPECT_EQ(rows_of(kelto("dump GLCTL").out).at(0).at("YearStartFlags"),
            "100000000000100000000000");
  close_months_before("2701");
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  close_months_before("2702");

  const auto run = kelto("run LDRPLANS --options '0127A       Y' --to screen");
  ASSERT_EQ(run.status, 0) << run.err;
  int compared = 0;
  for (const auto& line : lines_of(run.out)) {
    std::istringstream words(line.size() > 31 ? line.substr(31) : "");
    std::vector<std::string> figures{std::istream_iterator<std::string>(words), {}};
    // Month actual, budget, percent and variance, then the same for the year to date; a blank
    // percentage (no budget) leaves three a side.
    if (figures.size() != 8 && figures.size() != 6) continue;
    if (!std::all_of(figures.begin(), figures.end(),
                     [](const std::string& f) { return std::isdigit(f[0]) || f[0] == '('; })) {
      continue;
    }
    const auto half = figures.size() / 2;
    EXPECT_EQ(std::vector(figures.begin(), figures.begin() + half),
              std::vector(figures.begin() + half, figures.end()))
        << line;
    ++compared;
  }
  EXPECT_GT(compared, 20) << run.out;
}

// The third opening after the sample's four open months is refused for want of closed months;
// the refusal says where the closing is told, and once 2026 is closed that way the opening goes.
TEST_F(ClosingRecipe, AnOpeningRefusedForWantOfClosedMonthsPointsToTheClosing) {
  load_sample_books();
  ASSERT_EQ(kelto("run LDUAPPLY --options 1226 --to printer --keys F9").status, 0);
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  const auto refused = kelto("run LDUNEWPD --keys F9");
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("Accounting period 03-27 CANNOT be opened."), std::string::npos)
      << refused.err;
  // Six months kept and six open: the refusal asks for more months kept than are open.
  EXPECT_NE(refused.err.find("   Currently, Accounting Periods 09-26 through 02-27 are open.\n"
                             "   The Number of months to save posted data is 06.\n \n"
                             "   The number of months to save posted data must be more than the\n"
                             "   number of open months.  Adding a new accounting period to\n"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("or close some periods.  Closing periods belongs to another module"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("the README's \"Closing periods\" says what a closing"),
            std::string::npos)
      << refused.err;

  close_months_before("2701");
  const auto opened = kelto("run LDUNEWPD --keys F9");
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_NE(opened.err.find("ACCOUNTING PERIOD 03-27 IS NOW OPEN"), std::string::npos)
      << opened.err;
}

// Year-to-date entries of November (100.00 on timber stock) and December (25.00 off it) beside
// September's stocktake. The balances hold a year-to-date entry in the forward balance, not in its
// month, so a range may list one that its opening balance already holds, or leave out one of a
// later month that its closing balance holds. Each range says so under the account, with the
// amount; its figures then add up (the adjustments being what the balances count between them),
// its closing is the balance sheet's, and no account is said to have a corrupt history. Where
// entries posted before and after a closing meet in the first open month, the files do not tell
// them apart, and the report says that. A year end takes an expense account's out of both.
TEST_F(ClosingRecipe, AYearToDateEntryIsCountedWhereTheBalancesHoldIt) {
  load_sample_books();
  const auto load_entries = [&](const std::string& name, const std::string& entries,
                                const std::string& lines) {
    const auto folder = root / name;
    fs::create_directories(folder);
    std::ofstream(folder / "GLWRKJE.csv")
        << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1,"
           "EntryText2,EnteredBy\n"
        << entries;
    std::ofstream(folder / "GLWRKAMT.csv")
        << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n"
        << lines;
    const auto loaded = kelto("load '" + folder.string() + "'");
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    ASSERT_EQ(kelto("run LDUAPPLY --options 1226 --to printer --keys F9").status, 0);
  };
  load_entries("counts",
               "000250,0,YA11,2611,261230,Y,Count November,,RTH\n"
               "000251,0,YA12,2612,261231,Y,Count December,,RTH\n",
               "000250,0,001,1200.00,2611,100.00,0.00\n000250,0,002,5100.00,2611,0.00,100.00\n"
               "000251,0,001,1200.00,2612,0.00,25.00\n000251,0,002,5100.00,2612,25.00,0.00\n");
  const auto cents = [](std::string figure) {
    const bool credit = figure.ends_with("CR");
    if (credit) figure.resize(figure.size() - 2);
    std::erase(figure, ',');
    return (credit ? -1 : 1) * cents_of(figure);
  };

  struct Row {
    std::string range;  // MMYYMMYY
    long long later;    // of months after the range, in the closing balance alone
    std::string note;   // under the account; empty for none
    bool adds_up = true;
    std::string account = "1200.00";  // described in four words
  };
  const std::string by_the_open_period =
      ", are in the opening balance: they count from the first open period, 09-26.";
  const std::string in_the_forward_balance =
      ", are in the opening balance: the balance carried forward holds them.";
  const auto check = [&](const std::string& stage, const std::vector<Row>& rows,
                         bool december_open = true) {
    const auto sheet = figures_of(kelto("run LDRPOSIT --options 1226NNNY --to screen").out,
                                  "Timber and board stock");
    ASSERT_EQ(sheet.empty(), !december_open);
    for (const auto& [range, later, note, adds_up, account] : rows) {
      SCOPED_TRACE(stage + " " + range);
      const auto summary =
          kelto("run LDRAPPLD --options '" + range + "SO" + account + "YN' --to screen");
      const auto detail =
          kelto("run LDRAPPLD --options '" + range + "DO" + account + "YN' --to screen");
      ASSERT_EQ(summary.status, 0) << summary.err;
      for (const auto* report : {&summary.out, &detail.out}) {
        EXPECT_EQ(report->find("corrupt"), std::string::npos) << *report;
        if (!note.empty()) {
          EXPECT_EQ(count_of(*report, "         " + note + "\n"), 1) << *report;
        }
        EXPECT_EQ(count_of(*report, "ear-to-date entries"), note.empty() ? 0 : 1) << *report;
      }
      // Description (four words), opening, adjustments, debits, credits, closing.
      const auto figures = figures_of(summary.out, account);
      ASSERT_EQ(figures.size(), 9u) << summary.out;
      const auto closing = cents(figures[8]);
      if (adds_up) {
        EXPECT_EQ(
            cents(figures[4]) + cents(figures[5]) + cents(figures[6]) - cents(figures[7]) + later,
            closing)
            << summary.out;
      }
      if (range.ends_with("1226") && december_open && account == "1200.00") {
        EXPECT_EQ(figures[8], sheet.back());
      }
      // The detail's balance after the year-to-date entries the balances count goes on to the
      // same closing.
      const auto detail_lines = lines_of(detail.out);
      std::vector<std::string> totals;
      for (std::size_t i = 0; i + 1 < detail_lines.size(); ++i) {
        if (detail_lines[i].find("-------------   -------------  -------------") != 70) continue;
        std::istringstream words(detail_lines[i + 1]);
        totals = {std::istream_iterator<std::string>(words), {}};
      }
      ASSERT_EQ(totals.size(), 3u) << detail.out;
      if (adds_up) {
        EXPECT_EQ(cents(totals[0]) + cents(totals[1]) - cents(totals[2]), closing) << detail.out;
      }
    }
  };
  check("September open",
        {{"09261226", 0, ""},
         {"09261026", 7500,
          "Year-to-date entries after 10-26, 75.00, are in the closing balance: they count from "
          "the first open period."},
         {"08261126", -2500,
          "Year-to-date entries after 11-26, 25.00 CR, are in the closing balance: they count "
          "from the first open period."},
         {"11261226", 0, "Year-to-date entries listed, 75.00" + by_the_open_period},
         {"12261226", 0, "Year-to-date entries listed, 25.00 CR" + by_the_open_period}});
  close_months_before("2612");
  check("December open",
        {{"09261126", 0, "Year-to-date entries listed, 740.00" + in_the_forward_balance},
         {"11261226", 0, "Year-to-date entries listed, 75.00" + in_the_forward_balance},
         {"12261226", 0, "Year-to-date entries listed, 25.00 CR" + in_the_forward_balance}});
  load_entries("recount", "000300,0,YB12,2612,261231,Y,Recount December,,RTH\n",
               "000300,0,001,1200.00,2612,10.00,0.00\n000300,0,002,5100.00,2612,0.00,10.00\n");
  check("December recounted",
        {{"12261226", 0,
          "Year-to-date entries of 12-26 on, 15.00 CR: the files do not tell which of them the "
          "opening balance holds.\n         Those posted since 12-26 opened come to 10.00.",
          false}});
  // After the year end, the year's result leaves an income or expense account, its year-to-date
  // entries with it.
  ASSERT_EQ(kelto("run LDUNEWPD --keys F9").status, 0);
  close_months_before("2701");
  check("January open",
        {{"09261126", 0, "Year-to-date entries listed, 740.00" + in_the_forward_balance},
         {"09261126", 0,
          "Year-to-date entries listed, 740.00 CR, are in neither balance: the year end since has "
          "taken them off this account.",
          true, "5100.00"}},
        false);
}

// A count given with one digit is kept as given, left-aligned: the opening's words read it as the
// number it is.
TEST_F(ClosingRecipe, MonthsKeptGivenWithOneDigitReadAsTheirNumber) {
  load_sample_books();
  const auto changes = root / "kept";
  fs::create_directories(changes);
  std::ofstream(changes / "GLCTL.csv") << "PostedMonthsKept\n6\n";
  ASSERT_EQ(kelto("load '" + changes.string() + "'").status, 0);
  const auto plan = kelto("run LDUNEWPD --keys Esc");
  EXPECT_NE(plan.err.find("   You have chosen to save 6 months of journal entries so posted"),
            std::string::npos)
      << plan.err;
}

}  // namespace
}  // namespace kelto::journals_road
