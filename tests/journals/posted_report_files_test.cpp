// The posted entries report's reads of the lines by account and of their entries: gathered in
// memory for a report of the whole chart, they answer as the files themselves answer; totalled
// in the file's order for a summary, they add up as the lines walked in order do.
#include "journals/posted_report_files.h"

#include <chrono>
#include <map>

#include "frame/errors.h"
#include "journal_books.h"
#include "platform/sqlite_connection.h"

namespace kelto::journals {
namespace {

using ledger_files::ControlRecord;
using ledger_files::JournalLineRecord;
using ledger_files::PostedHeaderRecord;

// November and December asked for, around lines of October and January, a line of an account
// not in the chart, an entry with two lines on one account and an entry whose header is gone.
class PostedReportFilesTest : public JournalBooks {
 protected:
  PostedReportFilesTest() {
    ControlRecord control;
    control.set(ControlRecord::CompanyName, "Harbour Lane Joinery");
    control.set(ControlRecord::FiscalYearEndMonth, "12");
    control.set(ControlRecord::FirstOpenPeriod, "2611");
    control.set(ControlRecord::CurrentPeriod, "2612");
    set_control(control);
    add_account("1020.00", "Bank - current account");
    add_account("1100.00", "Trade debtors", "G");
    add_account("4100.00", "Sales - fitted kitchens");
    add_posted_entry("000201", "PR10", "2610", "N", "October", {{"1020.00", "5.00", ""}});
    add_posted_entry("000200", "LT12", "2612", "N", "Late",
                     {{"1020.00", "1.00", ""}, {"4100.00", "", "1.00"}});
    add_posted_entry("000202", "SI11", "2611", "N", "November",
                     {{"1020.00", "2.00", ""}, {"1020.00", "3.00", ""}, {"4100.00", "", "5.00"}});
    add_posted_entry("000203", "XX12", "2612", "N", "Suspense",
                     {{"3000.00", "7.00", ""}, {"1020.00", "", "7.00"}});
    add_posted_entry("000204", "JA01", "2701", "N", "January", {{"1020.00", "9.00", ""}});
    add_posted_entry("000205", "", "2612", "-", "", {{"4100.00", "4.00", ""}});
  }

  // What the listing takes of one account: its lines from November on until one of another
  // account or after December, each as serial/line and its entry's number ("none" without one).
  // `texts` gets the line and header records as they were answered.
  std::vector<std::string> listed(PostedReportFiles& files, std::string_view account,
                                  std::vector<std::string>& texts) {
    auto& f = frame();
    auto& line = files.lines.record;
    auto& header = files.headers.record;
    line.clear();
    line.set(JournalLineRecord::Account, account);
    line.set(JournalLineRecord::LinePeriod, "2611");
    line.set(JournalLineRecord::SerialNumber, std::string(6, '\0'));
    f.request.Operation = platform::OP_GET_GREATER_OR_EQUAL;
    std::vector<std::string> taken;
    for (;;) {
      files.read_line_by_account(f);
      if (f.request.Status != platform::STATUS_OK ||
          line.get(JournalLineRecord::Account) != account ||
          line.get(JournalLineRecord::LinePeriod) > "2612") {
        return taken;
      }
      header.clear();
      header.set(PostedHeaderRecord::SerialNumber, line.get(JournalLineRecord::SerialNumber));
      header.set(PostedHeaderRecord::SerialSuffix, line.get(JournalLineRecord::SerialSuffix));
      files.read_header(f);
      const bool entry = f.request.Status == platform::STATUS_OK;
      taken.push_back(line.get(JournalLineRecord::SerialNumber) + "/" +
                      line.get(JournalLineRecord::LineNumber) + " " +
                      (entry ? header.get(PostedHeaderRecord::EntryNumber) : "none"));
      texts.push_back(line.text + (entry ? header.text : ""));
      f.request.Operation = platform::OP_GET_NEXT;
    }
  }
};

// Gathered whole in memory, or in parts of a line or a few lines each, sorted apart and merged;
// read in the file's order and sorted, or walked account by account through the account key.
TEST_F(PostedReportFilesTest, GatheredLinesAnswerAsTheFilesDo) {
  using Walk = PostedReportFiles::LineWalk;
  const std::map<std::string, std::vector<std::string>> expected{
      {"1020.00", {"000202/001 SI11", "000202/002 SI11", "000200/001 LT12", "000203/002 XX12"}},
      {"1100.00", {}},
      {"4100.00", {"000202/003 SI11", "000200/002 LT12", "000205/001 none"}},
  };
  for (const auto walk : {Walk::whole_file, Walk::by_account})
    for (const std::size_t most_bytes : {MOST_GATHERED_BYTES, std::size_t{1}, std::size_t{300}}) {
      SCOPED_TRACE("parts of at most " + std::to_string(most_bytes) + " bytes, " +
                   (walk == Walk::whole_file ? "the whole file" : "by account"));
      PostedReportFiles plain;
      PostedReportFiles gathered;
      plain.open(frame());
      gathered.open(frame());
      gathered.gather_lines(frame(), "2611", "2612", most_bytes, walk);
      for (const auto& [account, lines] : expected) {
        std::vector<std::string> plain_texts;
        std::vector<std::string> gathered_texts;
        EXPECT_EQ(listed(plain, account, plain_texts), lines) << account;
        EXPECT_EQ(listed(gathered, account, gathered_texts), lines) << account;
        EXPECT_EQ(gathered_texts, plain_texts) << account;
      }
      // An account asked for again, as after one left out, is answered from its start.
      std::vector<std::string> again;
      EXPECT_EQ(listed(gathered, "1020.00", again), expected.at("1020.00"));
      plain.close(frame());
      gathered.close(frame());
      // An account before one without lines, asked for after it: the lines passed over on the
      // way to the later account are given again.
      PostedReportFiles passed;
      passed.open(frame());
      passed.gather_lines(frame(), "2611", "2612", most_bytes, walk);
      std::vector<std::string> texts;
      EXPECT_EQ(listed(passed, "1100.00", texts), expected.at("1100.00"));
      EXPECT_EQ(listed(passed, "1020.00", texts), expected.at("1020.00"));
      passed.close(frame());
    }
}

// The last part is merged from memory beside those written out: an entry whose lines, the same
// in the whole account key, fall in both keeps them in entry order, and each line keeps its
// header, whatever bound the parts were gathered to.
TEST_F(PostedReportFilesTest, PartsMergedFromMemoryAndFromFilesKeepEntryOrder) {
  add_posted_entry("000210", "CB12", "2612", "N", "Cash book",
                   {{"1020.00", "1.00", ""}, {"1020.00", "2.00", ""}, {"1020.00", "", "3.00"}});
  const std::vector<std::string> expected{"000202/001 SI11", "000202/002 SI11", "000200/001 LT12",
                                          "000203/002 XX12", "000210/001 CB12", "000210/002 CB12",
                                          "000210/003 CB12"};
  using Walk = PostedReportFiles::LineWalk;
  for (const auto walk : {Walk::whole_file, Walk::by_account})
    for (const std::size_t most_bytes :
         {std::size_t{1}, std::size_t{400}, std::size_t{600}, MOST_GATHERED_BYTES}) {
      SCOPED_TRACE("parts of at most " + std::to_string(most_bytes) + " bytes");
      PostedReportFiles plain;
      PostedReportFiles gathered;
      plain.open(frame());
      gathered.open(frame());
      gathered.gather_lines(frame(), "2611", "2612", most_bytes, walk);
      std::vector<std::string> plain_texts;
      std::vector<std::string> gathered_texts;
      EXPECT_EQ(listed(plain, "1020.00", plain_texts), expected);
      EXPECT_EQ(listed(gathered, "1020.00", gathered_texts), expected);
      EXPECT_EQ(gathered_texts, plain_texts);
      // The account after it, from where the walk stood, then the first again from its start.
      std::vector<std::string> texts;
      EXPECT_EQ(
          listed(gathered, "4100.00", texts),
          (std::vector<std::string>{"000202/003 SI11", "000200/002 LT12", "000205/001 none"}));
      texts.clear();
      EXPECT_EQ(listed(gathered, "1020.00", texts), expected);
      plain.close(frame());
      gathered.close(frame());
    }
}

// A summary's totals are taken in the file's own order only where no order could change them;
// an account with a line of a year-to-date entry, a negative amount or one written otherwise
// than the ledger writes it is left to the walk in the account key's order.
TEST_F(PostedReportFilesTest, TotalsInTheFilesOrderAreLeftToTheWalkWhereOrderCouldMatter) {
  add_account("2100.00", "Accruals");
  add_account("5100.00", "Wages");
  add_account("5200.00", "Rent");
  add_posted_entry("000206", "YE01", "2611", "Y", "Brought forward", {{"2100.00", "", "8.00"}});
  add_posted_entry("000207", "AC12", "2612", "N", "Accrual", {{"2100.00", "1.00", ""}});
  add_posted_entry("000208", "WG12", "2612", "N", "Wages",
                   {{"5100.00", "-3.00", ""}, {"5100.00", "4.00", ""}});
  add_posted_entry("000209", "RT12", "2612", "N", "Rent", {{"5200.00", "2.5", ""}});
  struct Expected {
    std::string account;
    bool walked;
    long long debit_cents, credit_cents;
    int lines;
  };
  const std::vector<Expected> expected{
      {"1020.00", false, 600, 700, 4}, {"1100.00", false, 0, 0, 0}, {"4100.00", false, 400, 600, 3},
      {"2100.00", true, 0, 0, 0},      {"5100.00", true, 0, 0, 0},  {"5200.00", true, 0, 0, 0},
  };
  using Walk = PostedReportFiles::LineWalk;
  PostedReportFiles files;
  files.open(frame());
  files.total_lines(frame(), "2611", "2612", Walk::whole_file);
  for (const auto& account : expected) {
    JournalLineRecord line;
    line.set(JournalLineRecord::Account, account.account);
    const auto* totals =
        files.totals_of(ledger_files::field_slice(line.text, JournalLineRecord::Account));
    ASSERT_EQ(totals == nullptr, account.walked) << account.account;
    if (totals == nullptr) continue;
    EXPECT_EQ(totals->debit_cents, account.debit_cents) << account.account;
    EXPECT_EQ(totals->credit_cents, account.credit_cents) << account.account;
    EXPECT_EQ(totals->lines, account.lines) << account.account;
  }
  // The walked accounts are read as the files answer, with nothing gathered in between.
  std::vector<std::string> texts;
  EXPECT_EQ(listed(files, "5100.00", texts),
            (std::vector<std::string>{"000208/001 WG12", "000208/002 WG12"}));
  files.close(frame());

  // Where a short range is walked account by account, the lines are gathered instead.
  PostedReportFiles by_account;
  by_account.open(frame());
  by_account.total_lines(frame(), "2611", "2612", Walk::by_account);
  EXPECT_EQ(by_account.totals_of("1020.00"), nullptr);
  texts.clear();
  EXPECT_EQ(listed(by_account, "1020.00", texts),
            (std::vector<std::string>{"000202/001 SI11", "000202/002 SI11", "000200/001 LT12",
                                      "000203/002 XX12"}));
  by_account.close(frame());
}

// The summary reads the headers of the entries its lines belong to, from the first to the last,
// as the detail does: a header cut short among them stops both, one before them stops neither.
TEST_F(PostedReportFilesTest, TotalsAndGatheringReadTheHeadersOfTheRangesEntriesAlone) {
  add_posted_entry("000199", "SE09", "2609", "N", "September", {{"1020.00", "6.00", ""}});
  using Walk = PostedReportFiles::LineWalk;
  struct Case {
    const char* serial;
    bool stops;
  };
  for (const auto& [serial, stops] : {Case{"000199", false}, Case{"000201", true}}) {
    SCOPED_TRACE(serial);
    {
      platform::SqliteConnection database(fixture.directory / "kelto.db", std::chrono::seconds(5),
                                          platform::DatabaseOpening::existing);
      database.execute(std::string("UPDATE GLPSTJE SET rec = substr(rec, 1, 50) WHERE substr(k0, "
                                   "1, 6) = CAST('") +
                       serial + "' AS BLOB)");
    }
    fixture.files->end_shared_read();  // the books as they stand now
    for (const bool totals : {false, true}) {
      PostedReportFiles files;
      files.open(frame());
      try {
        if (totals) {
          files.total_lines(frame(), "2611", "2612", Walk::whole_file);
        } else {
          files.gather_lines(frame(), "2611", "2612", MOST_GATHERED_BYTES, Walk::whole_file);
        }
        EXPECT_FALSE(stops) << (totals ? "totals" : "gathering");
      } catch (const frame::RunTimeError& error) {
        EXPECT_TRUE(stops) << (totals ? "totals" : "gathering");
        EXPECT_EQ(error.number(), frame::ERROR_DAMAGED_RECORD);
      }
      files.close(frame());
    }
  }
}

// Every line gathered passes the line protection's check on its way.
TEST_F(PostedReportFilesTest, ALineChangedOutsideTheLedgerStopsTheGathering) {
  platform::FileRequest raw;
  raw.FileName = "GLPSTAMT";
  std::string stored;
  const auto request = [&](std::int16_t operation) {
    raw.Operation = operation;
    fixture.files->perform_file_request(raw, stored, frame().common().CreateBlock);
    return raw.Status;
  };
  ASSERT_EQ(request(platform::OP_OPEN), 0);
  ASSERT_EQ(request(platform::OP_GET_LAST), 0);
  stored[44] = static_cast<char>(stored[44] ^ 0x02);  // a digit of the debit amount
  ASSERT_EQ(request(platform::OP_UPDATE), 0);

  using Walk = PostedReportFiles::LineWalk;
  for (const auto walk : {Walk::cheaper, Walk::whole_file, Walk::by_account}) {
    PostedReportFiles files;
    files.open(frame());
    for (const bool totals : {false, true}) {
      try {
        if (totals) {
          files.total_lines(frame(), "2611", "2612", walk);
        } else {
          files.gather_lines(frame(), "2611", "2612", MOST_GATHERED_BYTES, walk);
        }
        ADD_FAILURE() << "the changed line was read, walk " << static_cast<int>(walk)
                      << (totals ? ", totals" : "");
      } catch (const frame::RunTimeError& error) {
        EXPECT_EQ(error.number(), frame::ERROR_LINE_CHECKSUM);
      }
    }
    files.close(frame());
  }
}

}  // namespace
}  // namespace kelto::journals
