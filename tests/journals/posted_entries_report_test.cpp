// The posted entries report on small books: the detail and the summary layout line by line,
// the history warning, page breaks, refusals and where the run goes next.
#include "journals/posted_entries_report.h"

#include "frame/navigation.h"
#include "journal_books.h"
#include "journals/report_lines.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::journals {
namespace {

using ledger_files::ActivityRecord;
using ledger_files::ActivitySlot;
using ledger_files::ControlRecord;
using namespace lines;

// Amounts are signed, debits positive and credits negative, so the sales account has a forward
// balance of -9040. `forward` already includes `year_to_date_entries`: the report's opening
// balance is the one less the other, as in 1040 - 40 = 1,000.00 for the bank.
ActivityRecord activity(std::string_view account, double forward, double year_to_date_entries,
                        double november, double december) {
  ActivityRecord record;
  // Clearing has to come before the sets, which it would otherwise wipe out.
  record.clear_to_zero_bytes();
  record.set(ActivityRecord::Account, account);
  record.set(ActivityRecord::ActivityKind, "0");
  record.set_number(ActivityRecord::ForwardBalance, forward);
  record.set_number(ActivityRecord::YearToDateEntries, year_to_date_entries);
  // Slot 1 takes December, the current period of these books, and slot 2 the month before it.
  record.set_monthly_amount(*ActivitySlot::of(2), november);
  record.set_monthly_amount(*ActivitySlot::of(1), december);
  return record;
}

// Two open months, November and December 2026, with a sales entry in each, a year-to-date
// entry, an order book entry, and a bank line whose entry header is gone. The activity agrees
// with the posted lines: the year-to-date entry is in the forward balances.
class PostedEntriesReportTest : public JournalBooks {
 protected:
  PostedEntriesReportTest() {
    ControlRecord control;
    control.set(ControlRecord::CompanyName, "Harbour Lane Joinery");
    control.set(ControlRecord::FiscalYearEndMonth, "12");
    control.set(ControlRecord::PostedMonthsKept, "06");
    // The control record holds periods as year then month, while the options text built below has
    // month then year: November 2026 is "2611" here and "1126" there.
    control.set(ControlRecord::FirstOpenPeriod, "2611");
    control.set(ControlRecord::CurrentPeriod, "2612");
    control.set(ControlRecord::YearStartFlags, "000000000001000000000001");
    control.set(ControlRecord::PostedDataStart, "2607");
    // The accounts up to 1950.00 fall below this number and sales, 4100.00, above it, so the books
    // have accounts on both sides.
    control.set(ControlRecord::LastBalanceSheetAccount, "3900.00");
    set_control(control);
    add_account("1020.00", "Bank - current account");
    // The group account gets neither activity nor posted lines. It is in the chart so that a
    // request for it can be refused for its type and not as unknown.
    add_account("1100.00", "Trade debtors", "G");
    add_account("1950.00", "Order book", "M");
    add_account("4100.00", "Sales - fitted kitchens");
    // The months are the net of the posted lines: 500 in November, and 250 - 10 = 240 in December.
    // The closing balance is then 1040 + 500 + 240 = 1,780.00. Changing an amount here means
    // changing the posted lines and the expected reports with it.
    add_activity(activity("1020.00", 1040, 40, 500, 240));
    add_activity(activity("1950.00", 64000, 0, 0, 300));
    add_activity(activity("4100.00", -9040, -40, -500, -250));
    add_posted_entry("000101", "SI11", "2611", "N", "November sales",
                     {{"1020.00", "500.00", ""}, {"4100.00", "", "500.00"}});
    add_posted_entry("000102", "CR12", "2612", "N", "Receipts",
                     {{"1020.00", "250.00", ""}, {"4100.00", "", "250.00"}}, "Cheques banked");
    add_posted_entry("000103", "YA11", "2611", "Y", "Stock adjustment",
                     {{"1020.00", "40.00", ""}, {"4100.00", "", "40.00"}});
    add_posted_entry("000104", "OB12", "2612", "M", "Order book", {{"1950.00", "300.00", ""}});
    // The missing header leaves this line without an entry number or description to print, but its
    // 10.00 still counts in the bank's December amount.
    add_posted_entry("000105", "", "2612", "-", "", {{"1020.00", "", "10.00"}});
    auto& common = frame().common();
    // Readable markers in place of printer codes let the expected lines show where each string is
    // sent.
    common.PrintSetupString = "<SETUP>";
    common.PrintEjectString = "<EJECT>";
    common.PrintEndString = "<END>";
  }

  // November through December to the screen, with the title and the history warning.
  static std::string options(std::string_view layout, std::string_view one_account = "",
                             std::string_view from = "1126", std::string_view through = "1226") {
    // The program reads its options by position, so each piece must keep its exact width: the
    // periods at 0 and 4, the layout at 8, one account at 9, the memo switch at 17, the history
    // warning at 18, the title at 19 and the destination at 84.
    std::string text(107, ' ');
    text.replace(0, 4, from);
    text.replace(4, 4, through);
    text.replace(8, 1, layout);
    // The letter and a seven-character account such as "1300.00" fill the eight places exactly. A
    // shorter or longer account would shift everything after it. Left blank, the report covers all
    // accounts.
    if (!one_account.empty()) text.replace(9, 8, "O" + std::string(one_account));
    text.replace(18, 1, "N");
    text.replace(19, 14, "Year end check");
    // 'S' sends the report to the screen by way of the station's report file; a test that wants it
    // printed puts 'L' here.
    text[84] = 'S';
    return text;
  }

  frame::NextProgram run_report(const std::string& options_text) {
    return run(posted_entries_report_program(), run_posted_entries_report, options_text);
  }

  // Gives the heading for the default options, since the periods and the title are fixed text.
  // Seven lines and three column headings make ten entries on page 1.
  static std::vector<std::string> page_head(const std::vector<std::string_view>& headings,
                                            int page = 1) {
    std::vector<std::string> lines{"<SETUP>",
                                   "  30DEC26   09:15" + blanks(29) +
                                       "General Ledger Posted Entries Report" + blanks(41) +
                                       "Page " + right(std::to_string(page), 2),
                                   "  GL" + blanks(45) + pad("     Harbour Lane Joinery", 30),
                                   blanks(44) + "FOR ACCOUNTING PERIODS 11-26 Through 12-26",
                                   "",
                                   blanks(58) + "Year end check",
                                   ""};
    for (const auto heading : headings) lines.emplace_back(heading);
    // A later page starts with the eject and then repeats the set-up string, so its heading has
    // eleven entries, not ten.
    if (page > 1) lines.front() = "<EJECT>";
    if (page > 1) lines.insert(lines.begin() + 1, "<SETUP>");
    return lines;
  }
};

// Three headings, each split over two literals that the compiler joins. A comma added between the
// halves would turn one heading into two and shift every line after it.
const std::vector<std::string_view> DETAIL_HEADINGS{
    "               Acctng  Serial                                          YEAR-TO-DATE       "
    "                          YEAR-TO-DATE",
    "Account  JE #  Period  Number  Description                                 OPEN           "
    "    DEBIT         CREDIT      CLOSE",
    "-------  ----  ------  ------  -------------------------------------- -------------   ----"
    "---------  ------------- -------------"};
const std::vector<std::string_view> SUMMARY_HEADINGS{
    "                                                YEAR-TO-DATE     YEAR-TO-DATE             "
    "                        YEAR-TO-DATE",
    "     Account  Account Description                   OPEN          ADJUSTMENTS            D"
    "EBIT          CREDIT        CLOSE",
    "     -------  ------------------------------  --------------   --------------   ----------"
    "----  --------------  --------------"};

TEST_F(PostedEntriesReportTest, DetailListsEachAccountsLinesBetweenItsBalances) {
  // A report for the screen hands over to the viewer, with the options screen named as the program
  // to return to and the marked options left for it to show again.
  const auto next = run_report(options("D"));
  EXPECT_EQ(next.name, "KVXSHOWR");
  EXPECT_EQ(frame().common().ReturnProgramName, "KVXOUTPT");
  EXPECT_EQ(frame().common().OptionsString, frame::OPTIONS_RETURN_MARK + options("D"));

  // Within an account the lines run by period and then by serial number, so 000103 of November
  // comes before 000102 of December. The year-to-date entry's 40.00 goes into the opening column,
  // not the debits: 1,040.00 + 750.00 - 10.00 = 1,780.00.
  auto want = page_head(DETAIL_HEADINGS);
  const std::vector<std::string> body{
      // The bank opens before the year-to-date entry and closes after it; the line whose entry
      // header is gone counts as a normal entry.
      account_line("1020.00", "Bank - current account", "1,000.00", "", "1,780.00", ""),
      amount_line("SI11", "11-26", "000101", "November sales", "500.00", "0.00"),
      entry_columns("YA11", "11-26", "000103", "Stock adjustment") + right("40.00", 14) + "  ",
      amount_line("CR12", "12-26", "000102", "Receipts", "250.00", "0.00"),
      blanks(31) + pad("Cheques banked", 30),
      amount_line("", "12-26", "000105", "", "0.00", "10.00"),
      blanks(70) + "-------------   -------------  -------------",
      blanks(69) + right("1,040.00", 14) + "  " + right("750.00", 14) + " " + right("10.00", 14),
      "",
      // A memo account: whole numbers, its opening balance only, no totals.
      pad("1950.00", 7) + "  " + pad("Order book", 30) + blanks(30) + right("64000", 14) + "  ",
      entry_columns("OB12", "12-26", "000104", "Order book") + blanks(18) + right("300", 12) +
          "  " + right("0", 12),
      "",
      // Sales: credits, the year's forward balance in front of the open months.
      account_line("4100.00", "Sales - fitted kitchens", "9,000.00", "CR", "9,790.00", "CR"),
      amount_line("SI11", "11-26", "000101", "November sales", "0.00", "500.00"),
      entry_columns("YA11", "11-26", "000103", "Stock adjustment") + right("40.00", 14) + "CR",
      amount_line("CR12", "12-26", "000102", "Receipts", "0.00", "250.00"),
      blanks(31) + pad("Cheques banked", 30),
      blanks(70) + "-------------   -------------  -------------",
      blanks(69) + right("9,040.00", 14) + "CR" + right("0.00", 14) + " " + right("750.00", 14), "",
      "<END><EJECT>"};
  want.insert(want.end(), body.begin(), body.end());
  EXPECT_EQ(report_file_lines(), want);
}

// Balances are passed without a sign, and "CR" or an empty mark says which side they are on. The
// mark is padded to two places so that the columns after it stay aligned.
std::string summary_line(std::string_view account, std::string_view description,
                         std::string_view opening, std::string_view opening_mark,
                         std::string_view adjustments, std::string_view adjustments_mark,
                         std::string_view debit, std::string_view credit, std::string_view closing,
                         std::string_view closing_mark) {
  return blanks(5) + pad(account, 7) + "  " + pad(description, 30) + "  " + right(opening, 14) +
         pad(opening_mark, 2) + " " + right(adjustments, 14) + pad(adjustments_mark, 2) + " " +
         right(debit, 14) + " " + right(credit, 15) + " " + right(closing, 15) +
         pad(closing_mark, 2);
}

TEST_F(PostedEntriesReportTest, SummaryGivesOneLinePerAccount) {
  run_report(options("S"));
  // Each line has to add up across: for the bank 1,000.00 + 40.00 + 750.00 - 10.00 = 1,780.00, and
  // for sales 9,000.00 + 40.00 + 750.00 = 9,790.00 on the credit side. The memo account shows its
  // period's amounts and no balances.
  auto want = page_head(SUMMARY_HEADINGS);
  const std::vector<std::string> body{
      summary_line("1020.00", "Bank - current account", "1,000.00", "", "40.00", "", "750.00",
                   "10.00", "1,780.00", ""),
      "",
      blanks(5) + pad("1950.00", 7) + "  " + pad("Order book", 30) + blanks(40) + right("300", 10) +
          blanks(6) + right("0", 10),
      "",
      summary_line("4100.00", "Sales - fitted kitchens", "9,000.00", "CR", "40.00", "CR", "0.00",
                   "750.00", "9,790.00", "CR"),
      "",
      "<END><EJECT>"};
  want.insert(want.end(), body.begin(), body.end());
  EXPECT_EQ(report_file_lines(), want);
}

// The blanks at the line ends are part of the expected text, because lines are compared whole.
const std::vector<std::string> HISTORY_WARNING{
    blanks(58) + "** WARNING **",
    blanks(25) + "The history for this account is corrupt.  A Year to Date journal entry has been ",
    blanks(25) + "been posted to General Ledger without a corresponding changes to the history    ",
    blanks(25) + "activity or the history activity was changed without a corresponding Year to    ",
    blanks(25) +
        "Date journal Entry.                                                             "};

TEST_F(PostedEntriesReportTest, HistoryThatDisagreesWithThePostedLinesIsWarnedOf) {
  // December's bank activity changed outside the ledger, 100.00 more than its lines.
  ledger_files::ActivityFile file;
  // The closing balance follows the activity, 1040 + 500 + 340 = 1,880.00, while the debit and
  // credit columns still come from the posted lines and lead to 1,780.00. That gap of 100.00 is
  // what sets off the warning.
  file.record = activity("1020.00", 1040, 40, 500, 340);
  replace(file, file.record.text);
  run_report(options("S", "1020.00"));
  auto lines = report_file_lines();
  const std::vector<std::string> want_tail{
      summary_line("1020.00", "Bank - current account", "1,000.00", "", "40.00", "", "750.00",
                   "10.00", "1,880.00", ""),
      HISTORY_WARNING[0],
      HISTORY_WARNING[1],
      HISTORY_WARNING[2],
      HISTORY_WARNING[3],
      HISTORY_WARNING[4],
      "",
      "<END><EJECT>"};
  // Checked first because the range below counts back from the end, which must not pass the
  // beginning.
  ASSERT_GE(lines.size(), want_tail.size());
  EXPECT_EQ(
      std::vector<std::string>(lines.end() - static_cast<long>(want_tail.size()), lines.end()),
      want_tail);

  // Without the warning asked for, the same books print no warning.
  auto quiet = options("S", "1020.00");
  // Position 18 is where options() puts the 'N' that asks for the warning.
  quiet[18] = ' ';
  // This run has to write the report file anew: the first run's text, still in it, would fail the
  // search below.
  run_report(quiet);
  for (const auto& line : report_file_lines()) EXPECT_EQ(line.find("WARNING"), std::string::npos);
}

TEST_F(PostedEntriesReportTest, ABlockThatWouldPassLineSixtyOneStartsTheNextPage) {
  add_account("1300.00", "Work in progress");
  std::vector<BookLine> lines(55, BookLine{"1300.00", "1.00", ""});
  add_posted_entry("000106", "WP12", "2612", "N", "Job sheets", lines);
  // December's 55.00 equals the 55 lines of 1.00, so no history warning is added to upset the line
  // count.
  add_activity(activity("1300.00", 0, 0, 0, 55));
  run_report(options("D", "1300.00"));
  // Page 1 takes entries 0 to 61: ten of heading, the account line and 51 posted lines. Page 2 has
  // eleven of heading, the 4 lines left over, a rule, the totals, a blank line and the closing
  // string, which makes 81 in all.
  const auto printed = report_file_lines();
  const auto line = amount_line("WP12", "12-26", "000106", "Job sheets", "1.00", "0.00");
  // Ten heading lines (the set-up string uncounted), the account line and 51 lines fill 61.
  ASSERT_EQ(printed.size(), 62u + 10u + 4u + 2u + 1u + 1u + 1u);
  EXPECT_EQ(printed[10], account_line("1300.00", "Work in progress", "0.00", "", "55.00", ""));
  EXPECT_EQ(printed[61], line);
  const auto second = page_head(DETAIL_HEADINGS, 2);
  EXPECT_EQ(std::vector<std::string>(printed.begin() + 62, printed.begin() + 73), second);
  // The lines go on straight after the new heading; the account line is not repeated.
  EXPECT_EQ(printed[73], line);
  // This account has no year-to-date entry, and its totals have a rule and an amount under debit
  // and credit alone.
  EXPECT_EQ(printed[77], blanks(86) + "-------------  -------------");
  EXPECT_EQ(printed[78], blanks(85) + right("55.00", 14) + " " + right("0.00", 14));
}

TEST_F(PostedEntriesReportTest, OneAccountReadsOnlyItsOwnLines) {
  int line_reads = 0;
  // The failure hook serves as a counter here: it sees each file request, and returning false lets
  // the request go through.
  fixture.files->inject_failure([&](const platform::FileRequest& request) {
    // Opens and closes are left out, so the count is of the requests that work on the posted lines
    // themselves.
    if (request.FileName == "GLPSTAMT" && request.Operation != platform::OP_OPEN &&
        request.Operation != platform::OP_CLOSE) {
      ++line_reads;
    }
    return false;
  });
  // The books hold eight posted lines, three of them for this account. A report that read through
  // the whole file would go past the expected count.
  run_report(options("S", "4100.00"));
  // Its three lines and the read that finds the next account's first line.
  EXPECT_EQ(line_reads, 4);
  for (const auto& line : report_file_lines()) {
    EXPECT_EQ(line.find("1020.00"), std::string::npos) << line;
  }
}

TEST_F(PostedEntriesReportTest, ARefusedRequestPrintsNothingAndGoesBackToTheOptions) {
  // Account 1300.00 is not in the fixture's chart. The page break test adds it, but to books of
  // its own, as every test gets a new fixture.
  const auto next = run_report(options("D", "1300.00"));
  EXPECT_EQ(next.name, "KVXOUTPT");
  // Comparing the whole list also proves that the refusal was the sole notice shown.
  EXPECT_EQ(fixture.terminal.notices,
            std::vector<std::string>{"The account number you requested does not exist."});
  EXPECT_FALSE(std::filesystem::exists(fixture.directory / "REPORT.001"));
  EXPECT_EQ(frame().station().outcome, frame::OUTCOME_REFUSED);
  // The options come back unchanged behind the mark, the refused account included.
  EXPECT_EQ(frame().common().OptionsString, frame::OPTIONS_RETURN_MARK + options("D", "1300.00"));
}

// One account whose lines the report would leave out is refused as one not in the chart is,
// rather than printed as headings alone; in either layout.
TEST_F(PostedEntriesReportTest, OneAccountTheReportLeavesOutIsRefusedNotPrintedBare) {
  struct Case {
    std::string layout, account;
    char memo_switch;
    std::string said;  // empty: the account is listed
  };
  // For the memo account 'N' leaves it out, while 'Y' and a blank both list it. The group account
  // is refused with either of those two, so the switch has no bearing on it.
  const std::vector<Case> cases{
      {"D", "1950.00", 'N',
       "The account you requested is a memo account, which these options leave out."},
      {"S", "1950.00", 'N',
       "The account you requested is a memo account, which these options leave out."},
      {"D", "1100.00", 'Y',
       "The account you requested is a group account: its members hold its lines."},
      {"S", "1100.00", ' ',
       "The account you requested is a group account: its members hold its lines."},
      {"D", "1950.00", 'Y', ""},
      {"S", "1950.00", ' ', ""},
  };
  // The refusals first: they leave no report file behind for the listings to be told from.
  for (const auto& c : cases) {
    // The cases share one terminal, whose notices would otherwise pile up from run to run.
    fixture.terminal.notices.clear();
    auto text = options(c.layout, c.account);
    // Position 17 lies just behind the account, which ends at 16, so the switch does not disturb
    // it.
    text[17] = c.memo_switch;
    const auto next = run_report(text);
    const auto what = c.layout + " " + c.account + " " + c.memo_switch;
    EXPECT_EQ(next.name, c.said.empty() ? "KVXSHOWR" : "KVXOUTPT") << what;
    if (c.said.empty()) {
      EXPECT_TRUE(fixture.terminal.notices.empty()) << what;
      bool listed = false;
      for (const auto& line : report_file_lines()) {
        // The account stands at the start of the line in the detail layout and five places in for
        // the summary. A search for the number, two blanks and the description finds it in both.
        listed = listed || line.find("1950.00  Order book") != std::string::npos;
      }
      EXPECT_TRUE(listed) << what;
    } else {
      EXPECT_EQ(fixture.terminal.notices, std::vector<std::string>{c.said}) << what;
      EXPECT_FALSE(std::filesystem::exists(fixture.directory / "REPORT.001")) << what;
      EXPECT_EQ(frame().station().outcome, frame::OUTCOME_REFUSED) << what;
    }
  }
}

TEST_F(PostedEntriesReportTest, PeriodsFilledInByTheMenuEndInTheMenuUnlessStopped) {
  auto printed = options("S", "", "    ", "    ");
  // With 'L' the report goes to the printer, so the test reads the printer's last job and not the
  // report file.
  printed[84] = 'L';
  EXPECT_EQ(run_report(printed).name, "GLMENU");
  // Both periods blank: from the oldest posted month, 2607, to the current one; 2607 lies
  // before the first open month, so the title says the balances are historical.
  const auto job = printed_lines();
  ASSERT_GT(job.size(), 6u);
  EXPECT_EQ(job[3], blanks(44) + "FOR ACCOUNTING PERIODS 07-26 Through 12-26");
  // The longer title keeps the same centre as the plain one: 58 blanks and half of 14 characters
  // make 65, and so do 30 blanks and half of 70.
  EXPECT_EQ(job[5],
            blanks(30) + "Year end check - Year to Date amounts are based on historical balances");

  // Esc is waiting at the first poll, so the same request is now stopped and leads back to the
  // options, not to the menu.
  fixture.terminal.polled_keys = {platform::KEY_ESC};
  EXPECT_EQ(run_report(printed).name, "KVXOUTPT");
  const auto stopped = printed_lines();
  ASSERT_GE(stopped.size(), 2u);
  EXPECT_EQ(stopped[stopped.size() - 2],
            blanks(42) + "*****  PRINTING TERMINATED BY THE OPERATOR *****");
  EXPECT_EQ(stopped.back(), "<END><EJECT>");
  // Ten heading entries, the notice of the stop and the closing string: the report ended before
  // its first account was printed.
  EXPECT_EQ(stopped.size(), 10u + 2u);
}

}  // namespace
}  // namespace kelto::journals
