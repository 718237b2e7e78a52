// The other-module post list on a station's temporary post files: the list line by line with
// its error blocks, and the confirmation with what becomes of the files on Y, N and Esc.
#include "journals/other_module_post_list.h"

#include "journal_books.h"
#include "journals/report_lines.h"
#include "ledger_files/journal_file_access.h"

namespace kelto::journals {
namespace {

using ledger_files::ControlRecord;
using ledger_files::TempJournalHeaderRecord;
using ledger_files::TempJournalLineRecord;
using namespace lines;

// Four entries handed over for station 001: a clean one, one that came 12.50 out of balance
// with its balancing line on the post dump account, a memo entry on an account missing from
// the chart, and one out by exactly half a cent.
class OtherModulePostListTest : public JournalBooks {
 public:
  OtherModulePostListTest() {
    ControlRecord control;
    control.set(ControlRecord::CompanyName, "Harbour Lane Joinery");
    control.set(ControlRecord::PostDumpAccount, "2490.00");
    set_control(control);
    add_account("1100.10", "Debtors - workshop");
    add_account("2490.00", "Suspense - post dump");
    add_account("4100.00", "Sales");
    add_entry("000001", "AR12", "N", "Invoices", "AR0001 batch", "0.00",
              {{"1100.10", "100.00", ""}, {"4100.00", "", "100.00"}});
    add_entry("000002", "AR12", "N", "", "", "12.50",
              {{"1100.10", "50.00", ""}, {"4100.00", "", "37.50"}, {"2490.00", "", "12.50"}});
    add_entry("000003", "OB12", "M", "Order book", "", "", {{"7650.00", "300.00", ""}});
    add_entry("000004", "CB12", "N", "Card fees", "", "0.005",
              {{"1100.10", "1.00", ""}, {"4100.00", "", "1.00"}});
    auto& common = frame().common();
    common.PrintEjectString = "<EJECT>";
    common.PrintEndString = "<END>";
    common.ProofListStamp = "21DEC26 14:30";
  }

  void add_entry(std::string_view serial, std::string_view number, std::string_view kind,
                 std::string_view text1, std::string_view text2, std::string_view imbalance,
                 const std::vector<BookLine>& lines) {
    ledger_files::TempHeaderFile header;
    auto& record = header.record;
    record.set(TempJournalHeaderRecord::SerialNumber, serial);
    record.set(TempJournalHeaderRecord::SerialSuffix, "0");
    record.set(TempJournalHeaderRecord::EntryNumber, number);
    record.set(TempJournalHeaderRecord::EntryPeriod, "2612");
    record.set(TempJournalHeaderRecord::EntryDate, "261215");
    record.set(TempJournalHeaderRecord::EntryKind, kind);
    record.set(TempJournalHeaderRecord::EntryText1, text1);
    record.set(TempJournalHeaderRecord::EntryText2, text2);
    record.set(TempJournalHeaderRecord::ArrivedImbalance, imbalance);
    insert(header);
    int number_of_line = 0;
    for (const auto& line : lines) {
      ledger_files::TempLineFile file;
      auto& l = file.record;
      l.set(TempJournalLineRecord::SerialNumber, serial);
      l.set(TempJournalLineRecord::SerialSuffix, "0");
      const auto line_number = std::to_string(++number_of_line);
      l.set(TempJournalLineRecord::LineNumber,
            std::string(3 - line_number.size(), '0') + line_number);
      l.set(TempJournalLineRecord::Account, line.account);
      l.set(TempJournalLineRecord::LinePeriod, "2612");
      l.set(TempJournalLineRecord::DebitAmount, line.debit);
      l.set(TempJournalLineRecord::CreditAmount, line.credit);
      insert(file);
    }
  }

  frame::NextProgram run_list(std::deque<std::string> keys) {
    fixture.terminal.keys = std::move(keys);
    return run(other_module_post_list_program(), run_other_module_post_list, "L");
  }

  // The records still waiting in one of the station's temporary files, by their key.
  std::vector<std::string> waiting(ledger_files::DataFileBase& file, std::string& record) {
    std::vector<std::string> keys;
    frame().request.Operation = platform::OP_OPEN;
    ledger_files::access_with_key(frame(), file, 0);
    frame().request.Operation = platform::OP_GET_FIRST;
    for (ledger_files::access_with_key(frame(), file, 0); frame().request.Status == 0;
         ledger_files::access_with_key(frame(), file, 0)) {
      keys.push_back(record.substr(0, 10));
      frame().request.Operation = platform::OP_GET_NEXT;
    }
    ledger_files::close_data_file(frame(), file);
    return keys;
  }
  // The serials of the entries waiting, and of the entries their lines belong to.
  std::vector<std::string> waiting_entries() {
    ledger_files::TempHeaderFile headers;
    std::vector<std::string> serials;
    for (const auto& key : waiting(headers, headers.record.text))
      serials.push_back(key.substr(0, 6));
    return serials;
  }
  std::vector<std::string> entries_of_waiting_lines() {
    ledger_files::TempLineFile lines;
    std::vector<std::string> serials;
    for (const auto& key : waiting(lines, lines.record.text)) {
      if (serials.empty() || serials.back() != key.substr(0, 6))
        serials.push_back(key.substr(0, 6));
    }
    return serials;
  }

  bool noticed(std::string_view text) const {
    for (const auto& notice : fixture.terminal.notices) {
      if (notice == text) return true;
    }
    return false;
  }
};

std::string amount_line(std::string_view mark, std::string_view account,
                        std::string_view description, std::string_view debit,
                        std::string_view credit) {
  return blanks(4) + pad(mark, 2) + pad(account, 7) + "  " + pad(description, 30) + "   " +
         right(debit, 12) + "    " + right(credit, 12);
}
std::string totals(std::string_view debit, std::string_view credit) {
  return pad("OTHER MODULE ENTRY POSTED BY 001", 34) + blanks(14) + right(debit, 12) + "    " +
         right(credit, 12);
}
std::string entry_line(std::string_view number, std::string_view text2) {
  return pad(number, 4) + "  " + pad(text2, 6) + "   12/15/26       12-26";
}
const std::string SEPARATOR = blanks(48) + "------------    ------------";
const std::string ENTRY_END(80, '-');
const std::vector<std::string> ERROR_HEAD{" ", blanks(33) + "*** ERROR ***", " "};

TEST_F(OtherModulePostListTest, ListsEachEntryWithItsErrorsAndEmptiesTheFilesOnYes) {
  // LDUFEEDS queued itself; the list returns to it, pushing its own number on top.
  frame::write_parameter(frame().common(), frame::parameter::STACK_MIRROR, "\x05    ");
  const auto next = run_list({"Y"});
  EXPECT_EQ(next.name, "LDUFEEDS");
  EXPECT_EQ(frame().common().ProgramStack, std::string("0\x05\x06"));

  std::vector<std::string> want{
      "<END>", "  21DEC26   14:30" + blanks(11) + "Other Module Post List" + blanks(19) + "Page  1",
      "  GL" + blanks(21) + pad("     Harbour Lane Joinery", 30), "",
      "JE #  Serial#  Date           Acctng",
      "      Account  Description    Period                   Debit          Credit",
      "----  -------  -----------    ------            ------------    ------------",
      entry_line("AR12", "AR0001"), " ",
      amount_line("", "1100.10", "Debtors - workshop", "100.00", ""),
      amount_line("", "4100.00", "Sales", "", "100.00"), SEPARATOR, totals("100.00", "100.00"),
      pad("Invoices", 30), ENTRY_END,
      // The balancing line is on the post dump account; a blank description still prints.
      entry_line("AR12", ""), " ", amount_line("", "1100.10", "Debtors - workshop", "50.00", ""),
      amount_line("", "4100.00", "Sales", "", "37.50"),
      amount_line("**", "2490.00", "Suspense - post dump", "", "12.50"), SEPARATOR,
      totals("50.00", "50.00"), blanks(30)};
  want.insert(want.end(), ERROR_HEAD.begin(), ERROR_HEAD.end());
  const std::vector<std::string> rest{
      " The original balance of this entry as it came from the other module was",
      " out of balance.  A balancing line has been added to this entry for the",
      " post dump account number.  This amount needs to be transferred to another",
      " account before this period can be closed.", ENTRY_END,
      // A memo entry shows whole numbers and adds nothing to its totals.
      entry_line("OB12", ""), " ",
      "      " + pad("7650.00", 7) + "  " + pad("**ERROR** NO SUCH ACCOUNT", 30) + blanks(6) +
          right("300", 9) + blanks(7) + right("0", 9),
      SEPARATOR, totals("0.00", "0.00"), pad("Order book", 30), ERROR_HEAD[0], ERROR_HEAD[1],
      ERROR_HEAD[2], " This journal entry contains references to accounts that do not exist in the",
      " Chart of Accounts.  The amount for the bad accounts has been posted to your",
      " post dump account number.  This amount needs to be transferred to another",
      " account before this period can be closed.", ENTRY_END,
      // Half a cent out is within balance.
      entry_line("CB12", ""), " ", amount_line("", "1100.10", "Debtors - workshop", "1.00", ""),
      amount_line("", "4100.00", "Sales", "", "1.00"), SEPARATOR, totals("1.00", "1.00"),
      pad("Card fees", 30), ENTRY_END, "<END><EJECT>"};
  want.insert(want.end(), rest.begin(), rest.end());
  EXPECT_EQ(printed_lines(), want);

  EXPECT_TRUE(noticed("    This report has 2 references to invalid account numbers or situations"));
  EXPECT_TRUE(noticed("    are closed."));
  EXPECT_TRUE(noticed("Did the report print correctly?   (Y/N)"));
  EXPECT_TRUE(noticed("Y removes the 4 entries listed from station 001's post files for good."));
  EXPECT_TRUE(waiting_entries().empty());
  EXPECT_TRUE(entries_of_waiting_lines().empty());
}

TEST_F(OtherModulePostListTest, NoPrintsAgainAndEscLeavesTheFilesForTheMenu) {
  frame::write_parameter(frame().common(), frame::parameter::STACK_MIRROR, "\x05    ");
  const auto next = run_list({"n", platform::KEY_ESC});
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_EQ(frame().common().ProgramStack, "0");
  const auto second = printed_lines();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[1],
            "  21DEC26   14:30" + blanks(11) + "Other Module Post List" + blanks(19) + "Page  1");
  // Each printing counts its own references.
  int summaries = 0;
  for (const auto& notice : fixture.terminal.notices) {
    summaries += notice.find("This report has") != std::string::npos;
    EXPECT_EQ(notice.find("This report has 4"), std::string::npos);
  }
  EXPECT_EQ(summaries, 2);
  const std::vector<std::string> all{"000001", "000002", "000003", "000004"};
  EXPECT_EQ(waiting_entries(), all);
  EXPECT_EQ(entries_of_waiting_lines(), all);
  EXPECT_EQ(frame().station().outcome, frame::OUTCOME_REFUSED);
}

TEST_F(OtherModulePostListTest, AStoppedListStillAsksAndYesRemovesOnlyTheEntriesListed) {
  // Esc at the third poll: two entries printed, then the stop.
  fixture.terminal.polled_keys = {"", "", platform::KEY_ESC};
  // While the question waits, another station hands over a fifth entry and changes a line of
  // the second one listed.
  bool handed_over = false;
  fixture.terminal.on_wait = [&] {
    if (std::exchange(handed_over, true)) return;
    add_entry("000005", "AR13", "N", "Late batch", "", "0.00",
              {{"1100.10", "5.00", ""}, {"4100.00", "", "5.00"}});
    ledger_files::TempLineFile line;
    auto& changed = line.record;
    changed.set(TempJournalLineRecord::SerialNumber, "000002");
    changed.set(TempJournalLineRecord::SerialSuffix, "0");
    changed.set(TempJournalLineRecord::LineNumber, "001");
    changed.set(TempJournalLineRecord::Account, "1100.10");
    changed.set(TempJournalLineRecord::LinePeriod, "2612");
    changed.set(TempJournalLineRecord::DebitAmount, "51.00");
    replace(line, changed.text);
  };
  EXPECT_EQ(run_list({"Y", platform::KEY_ENTER}).name, "LDUFEEDS");
  const auto job = printed_lines();
  ASSERT_GE(job.size(), 3u);
  EXPECT_EQ(job[job.size() - 2], "*****  PRINTING TERMINATED BY THE OPERATOR *****");
  EXPECT_EQ(job.back(), "<END><EJECT>");
  EXPECT_EQ(job[job.size() - 3], ENTRY_END);

  EXPECT_TRUE(noticed("Y removes the 2 entries listed from station 001's post files for good."));
  EXPECT_TRUE(noticed("Any entry not listed stays for the next list."));
  EXPECT_TRUE(noticed("1 entry changed after it was listed: it stays for the next list."));
  // The first entry went with its lines; the changed one, the two never listed and the one
  // handed over later stay whole.
  const std::vector<std::string> left{"000002", "000003", "000004", "000005"};
  EXPECT_EQ(waiting_entries(), left);
  EXPECT_EQ(entries_of_waiting_lines(), left);
}

TEST_F(OtherModulePostListTest, YesAfterAListStoppedBeforeItsFirstEntryRemovesNothing) {
  fixture.terminal.polled_keys = {platform::KEY_ESC};
  EXPECT_EQ(run_list({"Y"}).name, "LDUFEEDS");
  EXPECT_TRUE(noticed("Y removes nothing from station 001's post files."));
  EXPECT_EQ(waiting_entries().size(), 4u);
}

TEST_F(OtherModulePostListTest, AnEntryAndAnErrorBlockEachStartANewPageWhereTheyWouldNotFit) {
  // The four entries above fill page 1 to line 53 of 61: 7 heading lines, then 8, 16, 14 and
  // 8 lines. A fifth entry needs 9 lines to start, so it opens page 2 at line 7; with 43 lines
  // it reaches line 55 after its caption, where an error block of 7 lines no longer fits: it
  // opens page 3 under the entry's line again, marked continued.
  std::vector<BookLine> many(42, BookLine{"1100.10", "1.00", ""});
  many.push_back({"4100.00", "", "42.00"});
  add_entry("000005", "AR13", "N", "Long batch", "", "1.00", many);
  run_list({"Y"});
  const auto job = printed_lines();

  const auto page_head = [](int page) {
    return std::vector<std::string>{
        "<EJECT>",
        "<END>",
        "  21DEC26   14:30" + blanks(11) + "Other Module Post List" + blanks(19) + "Page  " +
            std::to_string(page),
        "  GL" + blanks(21) + pad("     Harbour Lane Joinery", 30),
        "",
        "JE #  Serial#  Date           Acctng",
        "      Account  Description    Period                   Debit          Credit",
        "----  -------  -----------    ------            ------------    ------------"};
  };
  // Page 1: 7 counted heading lines (the print-end line among them) and 46 of the entries.
  const std::size_t page_one = 7 + 46;
  std::vector<std::string> want = page_head(2);
  want.push_back(entry_line("AR13", ""));
  want.push_back(" ");
  for (int i = 0; i < 42; ++i)
    want.push_back(amount_line("", "1100.10", "Debtors - workshop", "1.00", ""));
  want.push_back(amount_line("", "4100.00", "Sales", "", "42.00"));
  want.push_back(SEPARATOR);
  want.push_back(totals("42.00", "42.00"));
  want.push_back(pad("Long batch", 30));
  const auto third = page_head(3);
  want.insert(want.end(), third.begin(), third.end());
  want.push_back(entry_line("AR13", "") + "  (continued)");
  want.insert(want.end(), ERROR_HEAD.begin(), ERROR_HEAD.end());
  want.push_back(" The original balance of this entry as it came from the other module was");
  want.push_back(" out of balance.  A balancing line has been added to this entry for the");
  want.push_back(" post dump account number.  This amount needs to be transferred to another");
  want.push_back(" account before this period can be closed.");
  want.push_back(ENTRY_END);
  want.push_back("<END><EJECT>");
  ASSERT_EQ(job.size(), page_one + want.size());
  EXPECT_EQ(job[page_one - 1], ENTRY_END);
  EXPECT_EQ(std::vector<std::string>(job.begin() + static_cast<long>(page_one), job.end()), want);
}

}  // namespace
}  // namespace kelto::journals
