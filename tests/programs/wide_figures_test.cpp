// Figures wider than their columns on the comparisons, through the ledger's own executables: the
// sample company with a December of 999,999,999.99 sales of fitted kitchens against 12,345,678.91
// a year before. Too wide for its column, an amount takes the blanks its line leaves before it;
// without room for its separators it prints whole without them; wider still it keeps its cents
// behind a "%". Never is a figure cut short at its right, nor does a column move.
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
