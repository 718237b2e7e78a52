// The edge between the balance sheet and income and expense, through the real executables on the
// sample company: equity gains accounts of the last balance-sheet account's main number around
// it, one of them holding 500.00 of the retained earnings, and an entry moves 200.00 more onto it
// from the bank. Every program must put that account on the balance sheet's side: the posting
// (its summary leaves current earnings alone), the balance sheet under either group option, the
// income statement (net income still current earnings), the previous-year comparison and the
// posted entries report (a balance, not a year's activity), and the opening of a new year (the
// balance carried on).
#include <algorithm>
#include <sstream>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

struct Edge {
  std::string what;
  std::string chart;  // GLACCTNN rows
  std::string last_balance_sheet_account;
  std::string member;     // the account that holds the 500.00 and takes the 200.00
  std::string folded_in;  // the line that shows it when groups are printed
};

const std::vector<Edge> EDGES{
    {"the last balance-sheet account is a group account",
     "3950.00,Reserves,G,0001,PRD\n3950.10,Revaluation reserve,N,0001,PRD\n", "3950.00", "3950.10",
     "Reserves"},
    {"a group's members on both sides of the last balance-sheet account",
     "3950.00,Reserves,G,0001,PRD\n3950.10,Capital reserve,N,0001,PRD\n"
     "3950.20,Revaluation reserve,N,0001,PRD\n",
     "3950.10", "3950.20", "Reserves"},
    {"sub-accounts on both sides of the last balance-sheet account",
     "3950.00,Reserves,N,0001,PRD\n3950.10,Capital reserve,N,0001,PRD\n"
     "3950.20,Revaluation reserve,N,0001,PRD\n",
     "3950.10", "3950.20", "Revaluation reserve"},
    {"current earnings is the last balance-sheet account, a sub-account after it",
     "3900.10,Revaluation reserve,N,0001,PRD\n", "3900.00", "3900.10", "Revaluation reserve"},
};

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The figures of the first line that begins with `start` (after any blanks), in order.
std::vector<std::string> figures(const std::string& report, const std::string& start) {
  for (const auto& line : lines_of(report)) {
    const auto from = line.find_first_not_of(' ');
    if (from == std::string::npos || line.compare(from, start.size(), start) != 0) continue;
    std::vector<std::string> found;
    std::istringstream words(line.substr(from + start.size()));
    for (std::string word; words >> word;) {
      if (word.find_first_of("0123456789") != std::string::npos) found.push_back(word);
    }
    return found;
  }
  return {};
}

class BalanceSheetEdgeRoad : public JournalsRoad {
 protected:
  void load_edge(const Edge& edge) {
    load_sample_books();
    const auto books = root / "edge";
    fs::create_directories(books);
    write_text(books / "GLACCTNN.csv",
               "Account,Description,AccountType,OfficeCode,DepartmentCode\n" + edge.chart);
    write_text(books / "GLACTVTY.csv",
               "Account,ActivityKind,ForwardBalance,CarriedBalance\n"
               "3800.00,0,-112089.40,-72556.70\n" +
                   edge.member + ",0,-500.00,-500.00\n");
    write_text(books / "GLCTL.csv",
               "LastBalanceSheetAccount\n" + edge.last_balance_sheet_account + "\n");
    write_text(books / "GLWRKJE.csv",
               "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1\n"
               "000238,0,RV12,2612,261230,N,Revaluation\n");
    write_text(books / "GLWRKAMT.csv",
               "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n"
               "000238,0,001,1020.00,2612,200.00,0.00\n000238,0,002," +
                   edge.member + ",2612,0.00,200.00\n");
    const auto load = kelto("load '" + books.string() + "'");
    ASSERT_EQ(load.status, 0) << load.err;
  }

  std::string report(const std::string& program, const std::string& options) {
    const auto run = kelto("run " + program + " --options '" + options + "' --to screen");
    EXPECT_EQ(run.status, 0) << program << " " << options << ": " << run.err;
    return run.out;
  }

  // The balance sheet balances and shows the account's 700.00, on its own line or its group's,
  // and the earnings where they stand.
  void expect_balance_sheet(const Edge& edge, const std::string& period, const std::string& assets,
                            const std::vector<std::pair<std::string, std::string>>& earnings) {
    for (const bool groups : {false, true}) {
      const auto sheet = report("LDRPOSIT", period + (groups ? "Y" : "N") + "NNN");
      const auto what = edge.what + ", " + period + (groups ? ", groups printed" : "");
      EXPECT_EQ(figures(sheet, "TOTAL ASSETS"), std::vector<std::string>{assets}) << what;
      EXPECT_EQ(figures(sheet, "TOTAL LIABILITIES AND EQUITY"), std::vector<std::string>{assets})
          << what << "\n"
          << sheet;
      EXPECT_EQ(figures(sheet, groups ? edge.folded_in : "Revaluation reserve"),
                std::vector<std::string>{"700.00"})
          << what;
      for (const auto& [caption, figure] : earnings) {
        EXPECT_EQ(figures(sheet, caption), std::vector<std::string>{figure}) << what;
      }
    }
  }
};

TEST_F(BalanceSheetEdgeRoad, EveryProgramPutsTheLastBalanceSheetAccountsMainNumberOnOneSide) {
  for (const auto& edge : EDGES) {
    SCOPED_TRACE(edge.what);
    fs::remove_all(data);
    load_edge(edge);
    const auto posting = kelto("run LDUAPPLY --options 1226 --to printer --keys F9");
    ASSERT_EQ(posting.status, 0) << posting.err;

    expect_balance_sheet(
        edge, "1226", "288,706.72",
        {{"Retained earnings", "112,089.40"}, {"Current year earnings", "64,893.37"}});
    const auto income = report("LDREARNS", "1226N       NY");
    EXPECT_EQ(figures(income, "NET INCOME"),
              (std::vector<std::string>{"2,369.59", "4.86", "64,893.37", "11.17"}));
    // This December and year against last: a balance both times.
    const auto prior = report("LDRPRIOR", "1226AN       Y");
    EXPECT_EQ(figures(prior, "Revaluation reserve"),
              (std::vector<std::string>{"200.00", "700.00", "0.00", "500.00", "200.00", "40.0",
                                        "200.00"}));
    const auto posted = report("LDRAPPLD", "08261226SA       NN");
    EXPECT_EQ(figures(posted, edge.member),
              (std::vector<std::string>{"500.00CR", "0.00", "200.00", "700.00CR"}));

    // A new fiscal year: the account's balance goes on, the year's earnings stand on retained
    // earnings until the old year is closed.
    const auto opening = kelto("run LDUNEWPD --keys F9");
    ASSERT_EQ(opening.status, 0) << opening.err;
    expect_balance_sheet(edge, "0127", "288,706.72", {{"Retained earnings", "176,982.77"}});
  }
}

}  // namespace
}  // namespace kelto::journals_road
