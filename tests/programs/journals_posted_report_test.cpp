// The posted entries report through the real executables, on the sample company's books after
// the real posting program posted its waiting entries: extraordinary, year-to-date and memo
// entries, and the history warning, absent on sound books and present on tampered ones.
#include <map>

#include "journals/report_lines.h"
#include "journals_road.h"

namespace kelto::journals_road {
namespace {
using namespace journals::lines;

// The storm's two posted entries on the insurance claim, October's and December's.
const std::vector<std::string> STORM_LINES{
    amount_line("ST10", "10-26", "000203", "Storm damage 14 October", "0.00", "4,200.00"),
    continuation("Roof and workshop doors"),
    amount_line("ST12", "12-26", "000236", "Storm claim - final settlement", "0.00", "650.00"),
    continuation("Insurer letter 12/20")};

class JournalsPostedReportRoad : public JournalsRoad {
 protected:
  // The sample books with their waiting entries posted through December 2026.
  void post_sample_books() {
    load_sample_books();
    const auto posting = kelto("run LDUAPPLY --options 1226 --to printer --keys F9");
    ASSERT_EQ(posting.status, 0) << posting.err;
  }

  // The report of the options (periods MMYY, layout, accounts, account, memo, warning) on the
  // screen, as the viewer writes it out.
  std::string report(const std::string& options) {
    const auto run = kelto("run LDRAPPLD --options '" + options + "' --to screen");
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

  // The lines of one account's section: from its account line to the empty line after it.
  static std::vector<std::string> section(const std::string& text, std::string_view account) {
    std::vector<std::string> lines;
    bool in = false;
    for (const auto& line : lines_of(text)) {
      if (line.rfind(account, 0) == 0 || line.rfind("     " + std::string(account), 0) == 0) {
        in = true;
      }
      if (!in) continue;
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(JournalsPostedReportRoad, TheOpenMonthsOfSoundBooksCarryNoWarning) {
  post_sample_books();
  const auto summary = report("09261226SA       YN");
  EXPECT_NE(summary.find("FOR ACCOUNTING PERIODS 09-26 Through 12-26"), std::string::npos);
  EXPECT_EQ(summary.find("WARNING"), std::string::npos) << summary;

  // The storm: October's extraordinary claim and December's settlement, posted to the claim's
  // extraordinary activity, both in the income account's closing balance.
  const auto storm = section(report("09261226DO8500.00YN"), "8500.00");
  std::vector<std::string> want{
      account_line("8500.00", "Insurance claim - storm", "0.00", "", "4,850.00", "CR")};
  want.insert(want.end(), STORM_LINES.begin(), STORM_LINES.end());
  want.push_back(blanks(86) + "-------------  -------------");
  want.push_back(blanks(85) + right("0.00", 14) + " " + right("4,850.00", 14));
  EXPECT_EQ(storm, want);
}

// An account's balance in a summary line, in cents, a credit negative: the opening balance
// from column 47, the closing from column 112, each followed by its mark.
struct SummaryBalances {
  long long opening = 0;
  long long closing = 0;
};
long long cents(std::string_view field, std::string_view mark) {
  long long value = 0;
  for (const char c : field) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return mark == "CR" ? -value : value;
}
std::map<std::string, SummaryBalances> summary_balances(const std::string& report) {
  std::map<std::string, SummaryBalances> balances;
  for (const auto& line : lines_of(report)) {
    // Memo accounts show no balances.
    if (line.size() < 128 || line.compare(0, 5, "     ") != 0 || line[9] != '.') continue;
    balances[line.substr(5, 7)] = {cents(line.substr(46, 14), line.substr(60, 2)),
                                   cents(line.substr(111, 15), line.substr(126, 2))};
  }
  return balances;
}
long long sum_between(const std::map<std::string, SummaryBalances>& balances,
                      std::string_view first, std::string_view last, bool closing) {
  long long sum = 0;
  for (const auto& [account, balance] : balances) {
    if (account >= first && account <= last) sum += closing ? balance.closing : balance.opening;
  }
  return sum;
}

TEST_F(JournalsPostedReportRoad, ClosingBalancesAreTheStatementsBalances) {
  post_sample_books();
  // The sample's balance sheet for December after posting: current assets 211,640.00; its
  // income statement: net income 64,893.37 for the year, which the income and expense accounts
  // close at, as a credit, and current year earnings with them.
  const auto december = summary_balances(report("09261226SA       YN"));
  EXPECT_EQ(sum_between(december, "1000.00", "1499.99", true), 21'164'000);
  EXPECT_EQ(sum_between(december, "4000.00", "8999.99", true), -6'489'337);
  EXPECT_EQ(december.at("3900.00").closing, -6'489'337);

  // A new fiscal year: January's income and expense accounts start from nothing, while the
  // balance sheet goes on from December's close.
  const auto opening = kelto("run LDUNEWPD --keys F9");
  ASSERT_EQ(opening.status, 0) << opening.err;
  const auto january = summary_balances(report("01270127SA       YN"));
  EXPECT_EQ(sum_between(january, "1000.00", "1499.99", false), 21'164'000);
  for (const auto& [account, balance] : january) {
    if (account < "4000.00" || account > "8999.99") continue;
    EXPECT_EQ(balance.opening, 0) << account;
    EXPECT_EQ(balance.closing, 0) << account;
  }
}

TEST_F(JournalsPostedReportRoad, TheYearToDateEntryIsAnAdjustmentOfTheFirstOpenMonth) {
  post_sample_books();
  // The timber stock opens before the stocktake adjustment of September (the forward balance
  // less the year-to-date entries) and closes after it and the four open months' lines.
  const auto timber = section(report("09261226DO1200.00YN"), "1200.00");
  ASSERT_GE(timber.size(), 7u);
  EXPECT_EQ(timber[0],
            account_line("1200.00", "Timber and board stock", "14,126.51", "", "16,480.00", ""));
  EXPECT_EQ(timber[5], entry_columns("YA09", "09-26", "000237", "Stocktake adjustment") +
                           right("640.00", 14) + "  ");
  EXPECT_EQ(timber[timber.size() - 2], blanks(70) + "-------------   -------------  -------------");
  EXPECT_EQ(timber.back(), blanks(69) + right("14,766.51", 14) + "  " + right("66,122.02", 14) +
                               " " + right("64,408.53", 14));

  // From a closed month, or with both periods blank (July, the oldest posted month), the
  // opening is the history's and the close the same as from September: the year-to-date entry
  // of September lies in the range, and no account is warned of.
  for (const auto* options : {"08261226SA       YN", "        SA       YN"}) {
    const auto closed = report(options);
    EXPECT_NE(closed.find("Year to Date amounts are based on historical balances"),
              std::string::npos);
    EXPECT_EQ(closed.find("WARNING"), std::string::npos) << closed;
    const auto balances = summary_balances(closed);
    EXPECT_EQ(balances.at("1200.00").closing, 1'648'000) << options;
    EXPECT_EQ(balances.at("5100.00").closing, 17'948'440) << options;
    EXPECT_EQ(balances.at("3900.00").closing, -6'489'337) << options;
    EXPECT_EQ(balances.at("9999.00").closing, 6'489'337) << options;
  }
}

TEST_F(JournalsPostedReportRoad, BalancesTooWideForTheirColumnStillAddUp) {
  post_sample_books();
  // Ten thousand million more on the timber stock's forward and carried balances: printed whole
  // behind their mark, into the blanks before their columns so that each keeps its right edge,
  // the close goes on from the opening and the lines account for the change.
  const auto csv = root / "GLACTVTY.csv";
  std::ofstream(csv) << "Account,ActivityKind,ForwardBalance,CarriedBalance\n"
                     << "1200.00,0,10000014766.51,10000014280.00\n";
  ASSERT_EQ(kelto("load '" + csv.string() + "'").status, 0);
  const auto wide_line = [](std::string_view opening) {
    return pad("1200.00", 7) + "  " + pad("Timber and board stock", 30) + blanks(26) +
           std::string(opening) + "  " + blanks(25) + "%10,000,016,480.00" + "  ";
  };
  for (const auto& [options, opening] : {std::pair{"09261226DO1200.00YN", "%10,000,014,126.51"},
                                         std::pair{"07261226DO1200.00YN", "%10,000,014,559.86"}}) {
    const auto timber = section(report(options), "1200.00");
    ASSERT_GE(timber.size(), 2u) << options;
    EXPECT_EQ(timber[0], wide_line(opening)) << options;
    EXPECT_EQ(timber[1].find("WARNING"), std::string::npos) << options;
  }
}

TEST_F(JournalsPostedReportRoad, ALineBelowZeroIsListedAmongTheLinesItIsTotalledWith) {
  // An entry handed in with lines below zero, 5.00 less on the claim's debit side: the detail
  // lists it, so that the claim's lines add up to the totals beneath them.
  load_sample_books();
  const auto waiting = root / "below-zero";
  fs::create_directories(waiting);
  std::ofstream(waiting / "GLWRKJE.csv")
      << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1\n"
      << "300000,0,NG01,2612,261220,E,Claim reversed\n";
  std::ofstream(waiting / "GLWRKAMT.csv")
      << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n"
      << "300000,0,001,8500.00,2612,-5.00,0.00\n"
      << "300000,0,002,8600.00,2612,0.00,-5.00\n";
  ASSERT_EQ(kelto("load '" + waiting.string() + "'").status, 0);
  const auto posting = kelto("run LDUAPPLY --options 1226 --to printer --keys F9");
  ASSERT_EQ(posting.status, 0) << posting.err;

  const auto claim = section(report("09261226DO8500.00YN"), "8500.00");
  std::vector<std::string> want{
      account_line("8500.00", "Insurance claim - storm", "0.00", "", "4,855.00", "CR")};
  want.insert(want.end(), STORM_LINES.begin(), STORM_LINES.end());
  want.push_back(amount_line("NG01", "12-26", "300000", "Claim reversed", "-5.00", "0.00"));
  want.push_back(blanks(86) + "-------------  -------------");
  want.push_back(blanks(85) + right("-5.00", 14) + " " + right("4,850.00", 14));
  EXPECT_EQ(claim, want);
}

TEST_F(JournalsPostedReportRoad, MemoAccountsPrintWholeNumbersAndNoTotals) {
  post_sample_books();
  const auto order_book = section(report("09261226DO1950.00YN"), "1950.00");
  const auto memo_line = [](std::string_view number, std::string_view serial,
                            std::string_view debit, std::string_view credit) {
    return entry_columns(number, std::string(number.substr(2)) + "-26", serial,
                         "Order book movement") +
           blanks(18) + right(debit, 12) + "  " + right(credit, 12);
  };
  const auto text = continuation("Kitchen orders less fitted");
  const std::vector<std::string> want{pad("1950.00", 7) + "  " +
                                          pad("Order book - orders on hand", 30) + blanks(30) +
                                          right("60267", 14) + "  ",
                                      memo_line("OB09", "000199", "0", "2867"),
                                      text,
                                      memo_line("OB10", "000210", "1231", "0"),
                                      text,
                                      memo_line("OB11", "000219", "0", "1946"),
                                      text,
                                      memo_line("OB12", "000235", "0", "4022"),
                                      text};
  EXPECT_EQ(order_book, want);
}

TEST_F(JournalsPostedReportRoad, TamperedHistoryIsWarnedOf) {
  post_sample_books();
  // December's bank activity changed outside the ledger.
  const auto dump = kelto("dump GLACTVTY");
  ASSERT_EQ(dump.status, 0);
  std::string changed;
  for (const auto& line : lines_of(dump.out)) {
    if (changed.empty() || line.rfind("1020.00,0,", 0) == 0) changed += line + "\n";
  }
  ASSERT_EQ(count_of(changed, "\n"), 2);
  auto row = lines_of(changed)[1];
  // MonthlyAmounts1 is the fifth column.
  std::size_t at = 0;
  for (int comma = 0; comma < 4; ++comma) at = row.find(',', at) + 1;
  row.replace(at, row.find(',', at) - at, "123456.78");
  const auto csv = root / "GLACTVTY.csv";
  std::ofstream(csv) << lines_of(changed)[0] << "\n" << row << "\n";
  ASSERT_EQ(kelto("load '" + csv.string() + "'").status, 0);

  const auto bank = report("09261226SO1020.00YN");
  const auto lines = lines_of(bank);
  bool warned = false;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("     1020.00", 0) == 0) {
      warned = lines[i + 1].find("** WARNING **") != std::string::npos;
    }
  }
  EXPECT_TRUE(warned) << bank;
  // Without the warning asked for, none is printed.
  EXPECT_EQ(report("09261226SO1020.00YY").find("WARNING"), std::string::npos);
}

}  // namespace
}  // namespace kelto::journals_road

namespace kelto::journals_road {
namespace {

// An activity amount the ledger never writes, put on the bank's record outside the ledger: not a
// number, infinite, or past what the ledger keeps to the cent. Wherever the report's balances
// count it, the report stops, as the statements do, and prints no figure made of it.
TEST_F(JournalsPostedReportRoad, AnActivityAmountTheLedgerNeverWritesStopsTheReport) {
  struct Row {
    std::string_view what;
    int position;              // of the amount in the record
    std::string_view bytes;    // the amount as stored, hex
    std::string_view options;  // a range whose balances count it
    std::string_view reason;
  };
  constexpr std::string_view NOT_A_NUMBER = "an amount that is not a finite number";
  constexpr std::string_view TOO_LARGE =
      "an activity amount past 70368744177663.99, the largest the ledger keeps to the cent";
  const Row rows[] = {
      {"forward balance not a number", 9, "000000000000F87F", "09261226SA       NN", NOT_A_NUMBER},
      {"forward balance infinite", 9, "000000000000F07F", "09261226DA       NN", NOT_A_NUMBER},
      {"December not a number", 25, "000000000000F87F", "09261226SA       NN", NOT_A_NUMBER},
      {"year-to-date entries not a number, a closed range", 217, "000000000000F87F",
       "07260826SA       NN", NOT_A_NUMBER},
      {"forward balance of 1e18, a closed range", 9, "00C84E676DC1AB43", "07260826DO1020.00NN",
       TOO_LARGE},
  };
  post_sample_books();
  const auto sound = fs::path(root) / "sound";
  fs::copy(data, sound, fs::copy_options::recursive);
  for (const auto& row : rows) {
    fs::remove_all(data);
    fs::copy(sound, data, fs::copy_options::recursive);
    const std::string put = "UPDATE GLACTVTY SET rec = CAST(substr(rec, 1, " +
                            std::to_string(row.position - 1) + ") || X'" + std::string(row.bytes) +
                            "' || substr(rec, " + std::to_string(row.position + 8) +
                            ") AS BLOB) WHERE k0 = CAST('1020.000' AS BLOB)";
    const std::string command = "sqlite3 '" + (data / "kelto.db").string() + "' \"" + put +
                                "; SELECT length(rec) FROM GLACTVTY WHERE k0 = CAST('1020.000' "
                                "AS BLOB)\" >'" +
                                (root / "length").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << row.what;
    ASSERT_EQ(read_file(root / "length"), "250\n") << row.what;

    const auto run = kelto("run LDRAPPLD --options '" + std::string(row.options) + "' --to screen");
    EXPECT_EQ(run.status, 2) << row.what << "\n" << run.out;
    EXPECT_NE(run.err.find("LDRAPPLD has stopped: error 6."), std::string::npos)
        << row.what << run.err;
    EXPECT_NE(run.err.find(row.reason), std::string::npos) << row.what << run.err;
    EXPECT_EQ(run.out.find("Bank - current account"), std::string::npos) << row.what;
  }
}

}  // namespace
}  // namespace kelto::journals_road
