// Figures wider than their columns on the comparisons, through the ledger's own executables: the
// sample company with a December of 999,999,999.99 sales of fitted kitchens against 12,345,678.91
// a year before. Too wide for its column, an amount takes the blanks its line leaves before it;
// without room for its separators it prints whole without them; wider still it keeps its cents
// behind a "%". Never is a figure cut short at its right, nor does a column move.
#include <algorithm>
#include <regex>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

// The figures printed after the caption on the first line that holds it.
std::vector<std::string> figures_after(const std::string& report, std::string_view caption) {
  for (const auto& line : lines_of(report)) {
    const auto at = line.find(caption);
    if (at == std::string::npos) continue;
    std::istringstream rest(line.substr(at + caption.size()));
    std::vector<std::string> found;
    for (std::string figure; rest >> figure;) found.push_back(figure);
    return found;
  }
  return {};
}

class WideFigures : public JournalsRoad {
 protected:
  // The figures a program prints after a caption, over the books as they stand.
  struct Figures {
    std::string program, options, caption;
    std::vector<std::string> figures;
  };
  void expect_figures(const std::vector<Figures>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.program + " " + c.caption);
      const auto run = kelto("run " + c.program + " --options '" + c.options + "'");
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(figures_after(run.out, c.caption), c.figures);
    }
  }
};

TEST_F(WideFigures, TheComparisonsPrintAmountsTooWideForTheirSeparatorsWhole) {
  load_sample_books();
  const auto wide = root / "wide";
  fs::create_directories(wide);
  std::ofstream(wide / "GLACTVTY.csv") << "Account,ActivityKind,MonthlyAmounts1,MonthlyAmounts13\n"
                                       << "4100.00,0,-999999999.99,-12345678.91\n"
                                       << "4200.00,0,-99999999.99,-14624.89\n";
  ASSERT_EQ(kelto("load '" + wide.string() + "'").status, 0);

  // The year to date is the sample's 369,035.37 less its December of 13,290.64, plus the wide
  // December; a year earlier the sample's 369,949.94 less its 28,893.13, plus 12,345,678.91.
  // Made-to-order pieces sell 99,999,999.99 in December too, so that net sales vary from the year
  // before by 1,087,637,812.25 in the month, wider than its column even without separators: it
  // takes the blank its percentage leaves.
  expect_figures({
      {"LDRPRIOR",
       "1226AN       N",
       "Sales - fitted kitchens",
       {"999,999,999.99", "1000355744.72", "12,345,678.91", "12,686,735.72", "999.9",
        "987,654,321.08", "999.9", "987,669,009.00"}},
      {"LDRPRIOR",
       "1226AN       N",
       "NET SALES",
       {"1,100,001,687.26", "1100533646.72", "12,363,875.01", "12,869,712.82", "999.9",
        "1087637812.25", "999.9", "1087663933.90"}},
      // Against a December budget of 30,360.00 and a year's of 392,700.00.
      {"LDRPLANS",
       "1226A       N",
       "Sales - fitted kitchens",
       {"999,999,999.99", "30,360.00", "999.9", "999969639.99", "1000355744.72", "392,700.00",
        "999.9", "999963044.72"}},
  });
}

TEST_F(WideFigures, NoPercentageIsPrintedBesideAnAmountThatOverflowed) {
  // December's rent of 20,000,000,000.00 is past what an account's amount is read up to, so Rent
  // and every total it goes into print OVERFLOW, and so has no percentage of net sales; the
  // lines beside them keep theirs. Then sales of as much overflow net sales, the base of every
  // percentage. The comparisons already leave their percentages blank beside it.
  load_sample_books();
  const auto load_december = [&](std::string_view account, std::string_view amount) {
    const auto wide = root / ("wide" + std::string(account));
    fs::create_directories(wide);
    std::ofstream(wide / "GLACTVTY.csv") << "Account,ActivityKind,MonthlyAmounts1\n"
                                         << account << ",0," << amount << "\n";
    ASSERT_EQ(kelto("load '" + wide.string() + "'").status, 0);
  };
  load_december("6100.00", "20000000000.00");
  expect_figures({
      {"LDREARNS", "1226N       NN", "Rent", {"OVERFLOW", "OVERFLOW"}},
      {"LDREARNS", "1226N       NN", "Total Premises", {"OVERFLOW", "OVERFLOW"}},
      {"LDREARNS", "1226N       NN", "NET INCOME", {"OVERFLOW", "OVERFLOW"}},
      {"LDREARNS",
       "1226N       NN",
       "Heat, light and power",
       {"513.61", "2.34", "8,035.21", "1.45"}},
      {"LDRPRIOR",
       "1226AN       N",
       "Total Premises",
       {"OVERFLOW", "OVERFLOW", "4,061.29", "45,258.11", "OVERFLOW", "OVERFLOW"}},
      {"LDRPLANS",
       "1226A       N",
       "Total Premises",
       {"OVERFLOW", "4,210.00", "OVERFLOW", "OVERFLOW", "47,010.00", "OVERFLOW"}},
  });
  load_december("4100.00", "-20000000000.00");
  expect_figures({
      {"LDREARNS", "1226N       NN", "NET SALES", {"OVERFLOW", "OVERFLOW"}},
      {"LDREARNS", "1226N       NN", "Van running costs", {"512.58", "11,207.85"}},
  });
}

// The lines of a report that hold `part`, without their trailing blanks.
std::vector<std::string> lines_holding(const std::string& report, std::string_view part) {
  std::vector<std::string> found;
  for (auto line : lines_of(report)) {
    if (line.find(part) == std::string::npos) continue;
    line.erase(line.find_last_not_of(' ') + 1);
    found.push_back(line);
  }
  return found;
}

// Writes a CSV file of a header and rows into `folder`.
void write_csv(const fs::path& folder, std::string_view name, std::string_view header,
               const std::vector<std::string>& rows) {
  fs::create_directories(folder);
  std::ofstream out(folder / name);
  out << header << "\n";
  for (const auto& row : rows) out << row << "\n";
}

// An entry of three lines of 999,999,999.99 a side, waiting for the posting and handed in by
// another module: its totals of 2,999,999,999.97 are too wide for the lists' columns and take
// the blanks before them, ending where their columns end (the rules above them end at 60 and
// 76); posted, the account's totals do so in the posted entries report.
TEST_F(WideFigures, AJournalTotalTooWideForItsColumnEndsWhereItsColumnEnds) {
  load_sample_books();
  const auto lines = [](std::string_view serial, std::string_view debit_account,
                        std::string_view credit_account) {
    std::vector<std::string> rows;
    for (int line = 1; line <= 6; ++line) {
      rows.push_back(std::string(serial) + ",0,00" + std::to_string(line) + "," +
                     std::string(line <= 3 ? debit_account : credit_account) + ",2612," +
                     (line <= 3 ? "999999999.99,0.00" : "0.00,999999999.99"));
    }
    return rows;
  };
  const auto huge = root / "huge";
  const std::string line_header =
      "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount";
  write_csv(huge, "GLWRKJE.csv",
            "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1",
            {"300001,0,BK12,2612,261220,N,Huge transfer"});
  write_csv(huge, "GLWRKAMT.csv", line_header, lines("300001", "1020.00", "1030.00"));
  write_csv(huge, "GLTJE001.csv",
            "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1,"
            "ArrivedImbalance",
            {"000009,0,AR12,2612,261229,N,Receivables - year,0.00"});
  write_csv(huge, "GLTAM001.csv", line_header, lines("000009", "1100.20", "4100.00"));
  ASSERT_EQ(kelto("load '" + huge.string() + "'").status, 0);

  const auto proof = kelto("run LDRCHECK --options '12261226Y'");
  ASSERT_EQ(proof.status, 0) << proof.err;
  EXPECT_EQ(lines_holding(proof.out, "%"),
            std::vector<std::string>{
                "NORMAL ENTRY BY                               %2999999999.97  %2999999999.97"});

  ASSERT_EQ(kelto("run LDRFEEDS --to printer --keys Y").status, 0);
  std::string printed;
  for (const auto& job : fs::directory_iterator(data / "printed")) printed += read_file(job.path());
  EXPECT_EQ(lines_holding(printed, "%"),
            std::vector<std::string>{
                "OTHER MODULE ENTRY POSTED BY 001              %2999999999.97  %2999999999.97"});

  ASSERT_EQ(kelto("run LDUAPPLY --options 1226 --to printer --keys F9").status, 0);
  const auto detail = kelto("run LDRAPPLD --options '12261226DO1020.00YN'");
  ASSERT_EQ(detail.status, 0) << detail.err;
  // The rule above the totals ends at 98 and 113, the totals one further on.
  EXPECT_EQ(
      lines_holding(detail.out, "%"),
      (std::vector<std::string>{
          "1020.00  Bank - current account                                           58,608.41"
          "                            %3,000,052,377.97",
          std::string(82, ' ') + "%3,000,062,599.84      68,830.28"}));
  const auto summary = kelto("run LDRAPPLD --options '12261226SO1020.00YN'");
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_EQ(lines_holding(summary.out, "%"),
            std::vector<std::string>{
                "     1020.00  Bank - current account               58,608.41                 "
                "%3,000,062,599.84       68,830.28  %3000052377.97"});
}

// Ten more sales accounts and ten more bank accounts of 9,999,999,999.99 each, a December
// insurance budget of -1,000.00 and rent of 12,345,678 and -1,234,567 in the last four months.
// Net sales and the assets pass 100,000,000,000.00: the income statement's columns end at 46
// and 70, the balance sheet's at 57 and 73, each with its sign after it; a total takes the
// blanks its caption leaves, and one with no room left keeps its cents behind a "%". The budget's
// "-" stands apart from its percentage of 100.0; a twelve-month figure that would meet the one
// before it takes a line of its own, ending where its month ends.
TEST_F(WideFigures, AStatementFigureTooWideForItsColumnLeavesEveryColumnInPlace) {
  load_sample_books();
  std::vector<std::string> accounts, amounts;
  for (int i = 10; i < 20; ++i) {
    const auto n = std::to_string(i);
    accounts.push_back("4100." + n + ",Sales line " + n + ",N");
    accounts.push_back("1020." + n + ",Bank " + n + ",N");
    amounts.push_back("4100." + n + ",0,0,0,-9999999999.99,0,0,0");
    amounts.push_back("1020." + n + ",0,9999999999.99,9999999999.99,0,0,0,0");
  }
  amounts.push_back("6100.00,0,0,0,12345678.00,12345678.00,-1234567.00,-1234567.00");
  const auto huge = root / "huge";
  write_csv(huge, "GLACCTNN.csv", "Account,Description,AccountType", accounts);
  write_csv(huge, "GLACTVTY.csv",
            "Account,ActivityKind,ForwardBalance,CarriedBalance,MonthlyAmounts1,"
            "MonthlyAmounts2,MonthlyAmounts3,MonthlyAmounts4",
            amounts);
  write_csv(huge, "GLBUDGET.csv", "Account,BudgetPeriod,BudgetAmount", {"6200.00,2612,-1000.00"});
  ASSERT_EQ(kelto("load '" + huge.string() + "'").status, 0);

  const auto ending_at = [](std::size_t end, std::string_view figure) {
    return std::string(end - figure.size(), ' ') + std::string(figure);
  };
  const struct {
    std::string program, options, caption;
    std::vector<std::string> lines;
  } cases[] = {
      {"LDREARNS",
       "1226N       NN",
       " NET SALES",
       {" NET SALES                  100,000,021,922.49   100.00 %0000553881.95   100.00"}},
      {"LDRPOSIT",
       "1226NNNN",
       "Total Current Assets",
       {"  Total Current Assets                     --------------- 100000249750.51"}},
      {"LDRPOSIT",
       "1226NNNN",
       "TOTAL ASSETS",
       {"  TOTAL ASSETS                                         100,000,328,307.23"}},
      {"LDRPOSIT",
       "1226NNNN",
       "Bank 10",
       {"    Bank 10                              9,999,999,999.99"}},
      {"LDRPLANS",
       "1226A       N",
       " Insurance",
       {" Insurance                               0.00       1,000.00- 100-      1,000.00       "
        "5,130.00       4,170.00 23.0         960.00"}},
      {"LDRMONTH",
       "1226AN       NN",
       "       ",
       {" Rent                             2700    2700    2700    2700    2700    2700    2700    "
        "2700 1234567-",
        ending_at(111, "1234567-"), ending_at(119, "12345678"), ending_at(127, "12345678")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const auto run = kelto("run " + c.program + " --options '" + c.options + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    auto printed = lines_holding(run.out, c.caption);
    if (c.program == "LDRMONTH") {
      // The rent line and the lines its figures took.
      const auto all = lines_of(run.out);
      const auto rent = std::find_if(all.begin(), all.end(),
                                     [](const std::string& l) { return l.starts_with(" Rent "); });
      ASSERT_NE(rent, all.end());
      printed.assign(rent, rent + 4);
      for (auto& line : printed) line.erase(line.find_last_not_of(' ') + 1);
    }
    EXPECT_EQ(printed, c.lines);
  }
}

// A loan of 2,000,000,000.00 at 60 % over twelve months: interest past 99,999,999.99 and payments
// past their column. Each figure ends where its column ends (31, 45, 59, 77) with a blank before
// it; one too wide even for the blanks its line leaves keeps its cents behind a "%".
TEST_F(WideFigures, ALoanScheduleFigureTooWideForItsColumnEndsWhereItsColumnEnds) {
  const auto right = [](std::string_view text, std::size_t width) {
    return std::string(width - text.size(), ' ') + std::string(text);
  };
  const auto options = std::string("Head office") + std::string(29, ' ') + std::string(40, ' ') +
                       right("2000000000", 12) + std::string(10, ' ') + right("60", 6) +
                       right("12", 3) + right("12", 2) + "111588";
  load_sample_books();
  const auto run = kelto("run LDRAMORT --options '" + options + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lines_holding(run.out, "12-15-88"),
            std::vector<std::string>{
                "12-15-88    1    125,650,820.04 %100000000.00 %225650820.04  1,874,349,179.96"});
  EXPECT_EQ(
      lines_holding(run.out, "FINAL TOTALS"),
      std::vector<std::string>{"FINAL TOTALS   2,000,000,000.00 %707809840.44 %2707809840.44"});
}

TEST_F(WideFigures, APageNumberPastItsFieldPrintsWholeWithinTheHeadingsWidth) {
  // 700 entries of four lines waiting for December: a proof list of more than a hundred pages.
  load_sample_books();
  const auto waiting = root / "waiting";
  fs::create_directories(waiting);
  std::ofstream headers(waiting / "GLWRKJE.csv");
  std::ofstream lines(waiting / "GLWRKAMT.csv");
  headers << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1\n";
  lines << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n";
  for (int e = 0; e < 700; ++e) {
    const auto serial = std::to_string(300'000 + e);
    headers << serial << ",0,BK12,2612,261220,N,Bank transfer\n";
    for (int l = 1; l <= 4; ++l) {
      lines << serial << ",0,00" << l << "," << (l % 2 ? "1020.00" : "1030.00") << ",2612,"
            << (l % 2 ? "10.00,0.00" : "0.00,10.00") << "\n";
    }
  }
  headers.close();
  lines.close();
  ASSERT_EQ(kelto("load '" + waiting.string() + "'").status, 0);

  const auto run = kelto("run LDRCHECK --options '12261226Y'");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> headings;
  for (const auto& line : lines_of(run.out)) {
    if (line.find("Journal Entry Proof List") != std::string::npos) headings.push_back(line);
  }
  ASSERT_GT(headings.size(), 100u);
  for (const auto& heading : headings)
    EXPECT_EQ(heading.size(), headings.front().size()) << heading;
  EXPECT_TRUE(headings[98].ends_with("Page 99")) << headings[98];
  EXPECT_TRUE(headings[99].ends_with("Page 100")) << headings[99];
}

TEST_F(WideFigures, AnUnpostedEntriesReportPastPage99EjectsBeforeEveryPage) {
  // The entry program's report of 130 pages, its page numbers right-aligned after "Page".
  load_sample_books();
  const auto report = root / "report";
  fs::create_directories(report);
  {
    std::ofstream out(report / "UNPST001.RPT", std::ios::binary);
    for (int page = 1; page <= 130; ++page) {
      const auto number = std::to_string(page);
      out << "  29DEC26  17:20          Unposted Journal Entries List              Page "
          << std::string(3 - number.size(), ' ') << number << "\r\n";
      out << "000173  AR01  12/15/26  12-26   NORMAL        Entry\r\n";
    }
    out << "$$END\r\n";
  }
  ASSERT_EQ(kelto("load '" + report.string() + "'").status, 0);
  kelto("run LDRPENDG --to printer");
  std::vector<std::string> printed;
  for (const auto& job : fs::directory_iterator(data / "printed")) {
    printed = lines_of(read_file(job.path()));
  }
  int pages = 0;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    if (printed[i].find("Unposted Journal Entries List") == std::string::npos) continue;
    // Every page after the first starts with the eject, then the page's printer string.
    if (++pages > 1) {
      EXPECT_EQ(i >= 2 ? printed[i - 2] : "", "\f") << printed[i];
    }
  }
  EXPECT_EQ(pages, 130);
}

}  // namespace
}  // namespace kelto::journals_road
