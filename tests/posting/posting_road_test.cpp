// The posting road in-process: the first pass, the proof list, the confirmation and the posting,
// with each kind of entry's effect on the activity records and the period summary entries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "ledger_files/ledger_records.h"
#include "ledger_files/summary_records.h"
#include "platform/terminal.h"
#include "posting/proof_listing.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;
using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

class PostingRoadTest : public PostingTest {
 protected:
  PostingRoadTest() {
    write_control({});
    add_standard_chart();
  }
  std::string post_through_december(std::deque<std::string> keys = {platform::function_key(9)}) {
    fixture.terminal.keys = std::move(keys);
    return run("LDUAPPLY", "1226L");
  }
  // One posted summary: its period, kind, and each line's account, credit and debit.
  static std::string summary_of(const PostedEntry& entry) {
    std::string text = entry.header.get(JournalHeaderRecord::EntryPeriod) + " " +
                       entry.header.get(JournalHeaderRecord::EntryKind);
    for (const auto& line : entry.lines) {
      text += " | " + line.get(JournalLineRecord::Account) + " C" +
              line.get(JournalLineRecord::CreditAmount) + " D" +
              line.get(JournalLineRecord::DebitAmount);
    }
    return text;
  }
  std::vector<std::string> summaries() {
    std::vector<std::string> result;
    for (const auto& entry : posted_entries()) {
      if (entry.header.get(JournalHeaderRecord::EntryText1) == "Entry for JOURNAL ENTRY PROOF") {
        result.push_back(entry.header.get(JournalHeaderRecord::SerialNumber) + " " +
                         summary_of(entry));
      }
    }
    return result;
  }
};

TEST_F(PostingRoadTest, TwoPeriodsPostWithASummaryEachInTheOrderTheyAreMet) {
  add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  add_entry({"000002", "2612", {{"5000.00", "40.00", ""}, {"1200.00", "", "40.00"}}});
  add_entry({"000003", "2611", {{"1100.00", "25.50", ""}, {"4000.00", "", "25.50"}}});

  EXPECT_EQ(post_through_december(), "GLMENU");

  EXPECT_TRUE(waiting_headers().empty());
  // 2612: balance-sheet credits 40.00, debits 100.00; other side credits 100.00, debits 40.00.
  EXPECT_EQ(summaries(), (std::vector<std::string>{
                             "000101 2612 N | 3900.00 C100.00 D40.00 | 9999.00 C40.00 D100.00",
                             "000102 2611 N | 3900.00 C25.50 D0.00 | 9999.00 C0.00 D25.50"}));
  const Balances expected{{"1100.00/0", {{{1, 10000}, {2, 2550}}}},
                          {"1200.00/0", {{{1, -4000}}}},
                          {"3900.00/0", {{{1, -6000}, {2, -2550}}}},
                          {"4000.00/0", {{{1, -10000}, {2, -2550}}}},
                          {"5000.00/0", {{{1, 4000}}}},
                          {"9999.00/0", {{{1, 6000}, {2, 2550}}}}};
  EXPECT_EQ(balances(), expected);
  const auto control = control_record();
  EXPECT_EQ(control.get(ControlRecord::LastSerialNumber), "102");
  EXPECT_EQ(control.get(ControlRecord::LedgerSetupStep), "5");
  EXPECT_TRUE(summaries_due().empty());
  expect_books_sound();
}

TEST_F(PostingRoadTest, EachKindOfEntryReachesItsOwnActivityAndSummary) {
  add_account("1950.00", "Orders on hand", "M");
  add_account("1960.00", "Orders - contra", "M");
  add_entry({"000001", "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}, 'E'});
  add_entry({"000002", "2612", {{"1950.00", "7.00", ""}, {"1960.00", "", "7.00"}}, 'M'});
  add_entry({"000003", "2601", {{"1200.00", "30.00", ""}, {"5000.00", "", "30.00"}}, 'Y'});
  add_entry({"000004", "2611", {{"1950.00", "3.00", ""}, {"1960.00", "", "3.00"}}, 'M'});

  EXPECT_EQ(post_through_december(), "GLMENU");

  // The extraordinary entry keeps its kind and goes to the records of kind "1"; the memo entries
  // reach the activity but no total, so 2611 (memo alone) gets no summary; the year-to-date
  // entry goes to the forward balance and is summarised for the first open period.
  EXPECT_EQ(summaries(), (std::vector<std::string>{
                             "000101 2612 N | 3900.00 C10.00 D0.00 | 9999.00 C0.00 D10.00",
                             "000102 2601 Y | 3900.00 C30.00 D0.00 | 9999.00 C0.00 D30.00"}));
  const Balances expected{{"1100.00/1", {{{1, 1000}}}},
                          {"4000.00/1", {{{1, -1000}}}},
                          {"1950.00/0", {{{1, 700}, {2, 300}}}},
                          {"1960.00/0", {{{1, -700}, {2, -300}}}},
                          {"5000.00/0", {{}, -3000, -3000}},
                          {"1200.00/0", {{}, 3000, 3000}},
                          {"3900.00/0", {{{1, -1000}}, -3000, -3000}},
                          {"9999.00/0", {{{1, 1000}}, 3000, 3000}}};
  EXPECT_EQ(balances(), expected);
  EXPECT_EQ(posted_entries().front().header.get(JournalHeaderRecord::EntryKind), "E");
  expect_books_sound();
}

// The chart is in no lock set: an account whose type another station changes after the proof
// list listed its entries clean is asked about again under the lock set, so that neither a memo
// entry's amounts nor a normal one's reach an account of the other kind.
TEST_F(PostingRoadTest, AnAccountMadeMemoOrNormalAfterTheProofListLeavesItsEntriesWaiting) {
  add_account("1950.00", "Orders on hand", "M");
  add_account("1960.00", "Orders - contra", "M");
  add_entry({"000001", "2612", {{"1100.00", "4.00", ""}, {"1200.00", "", "4.00"}}});
  add_entry({"000002", "2612", {{"1950.00", "7", ""}, {"1960.00", "", "3"}}, 'M'});
  add_entry({"000003", "2612", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});
  fixture.terminal.on_wait = [this] {
    fixture.terminal.on_wait = nullptr;
    ledger_files::AccountFile chart;
    for (const auto& [account, type] : {std::pair{"1200.00", "M"}, std::pair{"1960.00", "N"}}) {
      chart.record.set(ledger_files::AccountRecord::Account, account);
      rewrite_record(chart, platform::OP_GET_EQUAL,
                     [&] { chart.record.set(ledger_files::AccountRecord::AccountType, type); });
    }
  };

  EXPECT_EQ(post_through_december(), "GLMENU");

  std::vector<std::string> waiting;
  for (const auto& header : waiting_headers()) waiting.push_back(header.text.substr(0, 7));
  EXPECT_EQ(waiting, (std::vector<std::string>{"0000010", "0000020"}));
  const Balances posted{{"1100.00/0", {{{1, 200}}}},
                        {"3900.00/0", {{{1, -200}}}},
                        {"4000.00/0", {{{1, -200}}}},
                        {"9999.00/0", {{{1, 200}}}}};
  EXPECT_EQ(balances(), posted);
  const auto& notices = fixture.terminal.notices;
  const auto heading =
      std::find(notices.begin(), notices.end(), "   Passed over and still waiting:");
  ASSERT_NE(heading, notices.end());
  EXPECT_EQ(std::vector<std::string>(heading + 1, notices.end()),
            (std::vector<std::string>{
                "     000001/0  0001  a line names a memo account",
                "     000002/0  0001  a memo entry's line names a non-memo account"}));
  expect_books_sound();
}

TEST_F(PostingRoadTest, AnEntryInErrorInFrontOfAnotherPeriodLeavesThatPeriodOneSummary) {
  // Out of balance: the proof list flags it, and each start of the scan meets its period first.
  add_entry({"000001", "2611", {{"1100.00", "5.00", ""}, {"4000.00", "", "4.00"}}});
  add_entry({"000002", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000003", "2612", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});

  fixture.terminal.keys = {platform::function_key(9)};
  EXPECT_EQ(run("LDUAPPLY", "1226L"), "GLMENU");

  EXPECT_EQ(
      summaries(),
      (std::vector<std::string>{"000101 2612 N | 3900.00 C3.00 D0.00 | 9999.00 C0.00 D3.00"}));
  ASSERT_EQ(waiting_headers().size(), 1u);
  EXPECT_EQ(waiting_headers().front().get(JournalHeaderRecord::EntryErrorFlag), "1");
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
  expect_books_sound();
}

TEST_F(PostingRoadTest, EachPeriodIsSummarisedOnceWithTheLastOfItsEntries) {
  // 2612's only entry comes between two of 2611: its summary takes the first serial.
  add_entry({"000001", "2611", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000002", "2612", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});
  add_entry({"000003", "2611", {{"1100.00", "4.00", ""}, {"4000.00", "", "4.00"}}});
  // The run fails right after the unit of 000002: 2612's summary was written with it, and only
  // 000001's 1.00 is owed to 2611.
  int units = 0;
  prepare_files = [&](platform::KeyedFileManager& files) {
    if (hand_over.common.OptionsString.rfind("C", 0) != 0) return;
    files.inject_failure([&](const platform::FileRequest& request) {
      if (units == 2) return true;
      units += request.Operation == platform::OP_END_LOCK && request.FileName == "GLWRKJE";
      return false;
    });
  };
  post_through_december();
  prepare_files = nullptr;
  EXPECT_EQ(
      summaries(),
      (std::vector<std::string>{"000101 2612 N | 3900.00 C2.00 D0.00 | 9999.00 C0.00 D2.00"}));
  EXPECT_EQ(summaries_due().substr(0, 5), "N2611");
  EXPECT_EQ(cents(summaries_due().substr(25, 20)), 100);
  expect_books_sound();

  // The next run owes 2611 what was left, and writes it whole with the month's last entry.
  hand_over.station.outcome = frame::OUTCOME_DONE;
  EXPECT_EQ(post_through_december(), "GLMENU");
  EXPECT_EQ(summaries(), (std::vector<std::string>{
                             "000101 2612 N | 3900.00 C2.00 D0.00 | 9999.00 C0.00 D2.00",
                             "000102 2611 N | 3900.00 C5.00 D0.00 | 9999.00 C0.00 D5.00"}));
  EXPECT_TRUE(summaries_due().empty());
  expect_books_sound();
}

TEST_F(PostingRoadTest, EntriesThatCannotBePostedOrWereNotListedStayWaitingAndAreCountedOnce) {
  // A serial already posted, a period before the first open one, a year-to-date entry of that
  // closed month (which the proof list, starting at the first open period, never shows), one
  // changed after the proof list printed it, and one loaded during the confirmation.
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000002", "2512", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});
  add_entry({"000003", "2512", {{"1100.00", "3.00", ""}, {"4000.00", "", "3.00"}}, 'Y'});
  add_entry({"000004", "2612", {{"1100.00", "4.00", ""}, {"4000.00", "", "4.00"}}});
  add_entry({"000005", "2612", {{"1100.00", "5.00", ""}, {"4000.00", "", "5.00"}}});
  ledger_files::PostedHeaderFile posted;
  posted.record.set(JournalHeaderRecord::SerialNumber, "000001");
  posted.record.set(JournalHeaderRecord::SerialSuffix, "0");
  posted.record.set(JournalHeaderRecord::EntryPeriod, "2611");
  ASSERT_EQ(insert_record(posted), 0);
  // Between the proof list and the confirmation another station changes entry 000004's credit,
  // balanced still, and loads 000006.
  fixture.terminal.on_wait = [this] {
    fixture.terminal.on_wait = nullptr;
    ledger_files::WorkLineFile lines;
    for (const char* line : {"001", "002"}) {
      lines.record.set(JournalLineRecord::SerialNumber, "000004");
      lines.record.set(JournalLineRecord::SerialSuffix, "0");
      lines.record.set(JournalLineRecord::LineNumber, line);
      rewrite_record(lines, platform::OP_GET_EQUAL, [&] {
        lines.record.set(std::string(line) == "001" ? JournalLineRecord::DebitAmount
                                                    : JournalLineRecord::CreditAmount,
                         "4.01");
      });
    }
    add_entry({"000006", "2612", {{"1100.00", "6.00", ""}, {"4000.00", "", "6.00"}}});
  };

  EXPECT_EQ(post_through_december(), "GLMENU");

  std::vector<std::string> waiting;
  for (const auto& header : waiting_headers()) waiting.push_back(header.text.substr(0, 7));
  EXPECT_EQ(waiting,
            (std::vector<std::string>{"0000010", "0000020", "0000030", "0000040", "0000060"}));
  // 27 blanks and the label, then the count at column 51.
  bool counted = false;
  for (const auto& write : fixture.terminal.writes) counted = counted || write == "14,51: 5 ";
  EXPECT_TRUE(counted);
  EXPECT_EQ(
      summaries(),
      (std::vector<std::string>{"000101 2612 N | 3900.00 C5.00 D0.00 | 9999.00 C0.00 D5.00"}));
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
  // The completion screen names each entry left waiting, with its reason.
  const auto& notices = fixture.terminal.notices;
  const auto complete = std::find(notices.begin(), notices.end(), "POSTING IS COMPLETE.");
  ASSERT_NE(complete, notices.end());
  EXPECT_EQ(
      std::vector<std::string>(complete + 1, notices.end()),
      (std::vector<std::string>{"   1 journal entry was posted, 5 were passed over.",
                                "   An entry the proof list did not show as it stands now is "
                                "not posted;",
                                "   the next posting lists it again if its month is open.", "",
                                "   Passed over and still waiting:",
                                "     000001/0  0001  its serial and suffix are already posted",
                                "     000002/0  0001  its period is not an open period",
                                "     000003/0  0001  not on the proof list",
                                "     000004/0  0001  changed since the proof list printed it",
                                "     000006/0  0001  not on the proof list"}));
  entries_added.erase(entries_added.begin());      // its posted twin has no lines
  entries_added.erase(entries_added.begin() + 2);  // changed since it was added
  expect_books_sound();
}

TEST_F(PostingRoadTest, LinesWrittenAgainUnchangedDuringTheConfirmationArePosted) {
  // Another station's load writes every line again as it was: each is stored with a new key
  // byte and checksum, but the entries are still as the proof list printed them.
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000002", "2612", {{"5000.00", "2.00", ""}, {"1200.00", "", "2.00"}}});
  const auto stored_before = [this] {
    std::vector<std::string> stored;
    for (const auto& line : waiting_lines()) stored.push_back(line.text);
    return stored;
  };
  const auto before = stored_before();
  bool written_again = false;
  fixture.terminal.on_wait = [&] {
    if (std::exchange(written_again, true)) return;
    ledger_files::WorkLineFile lines;
    for (const auto& line : waiting_lines()) {
      lines.record = line;
      rewrite_record(lines, platform::OP_GET_EQUAL, [] {});
    }
    ASSERT_NE(stored_before(), before);
  };

  EXPECT_EQ(post_through_december(), "GLMENU");
  EXPECT_TRUE(waiting_headers().empty());
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_DONE);
  expect_books_sound();
}

TEST_F(PostingRoadTest, ListedEntriesMovedPastTheMonthOrGoneMeanwhileAreAccountedFor) {
  // While the confirmation waits, a load removes entry 000002 and moves 000003 to 01-27: the
  // last screen's counts add up to the three entries the proof list showed.
  for (const char* serial : {"000001", "000002", "000003"}) {
    add_entry({serial, "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  }
  bool changed = false;
  fixture.terminal.on_wait = [&] {
    if (std::exchange(changed, true)) return;
    ledger_files::WorkHeaderFile headers;
    headers.record.set(JournalHeaderRecord::SerialNumber, "000002");
    headers.record.set(JournalHeaderRecord::SerialSuffix, "0");
    request(headers, platform::OP_OPEN);
    ASSERT_EQ(request(headers, platform::OP_GET_EQUAL), 0);
    ASSERT_EQ(request(headers, platform::OP_DELETE), 0);
    ledger_files::close_data_file(*fixture.frame, headers);
    headers.record.set(JournalHeaderRecord::SerialNumber, "000003");
    rewrite_record(headers, platform::OP_GET_EQUAL,
                   [&] { headers.record.set(JournalHeaderRecord::EntryPeriod, "2701"); });
  };

  EXPECT_EQ(post_through_december(), "GLMENU");
  const auto& notices = fixture.terminal.notices;
  const auto complete = std::find(notices.begin(), notices.end(), "POSTING IS COMPLETE.");
  ASSERT_NE(complete, notices.end());
  EXPECT_EQ(std::vector<std::string>(complete + 1, notices.end()),
            (std::vector<std::string>{
                "   1 journal entry was posted, 1 was passed over.",
                "   1 entry of the proof list was no longer waiting:",
                "   posted by another station or removed by a load meanwhile.",
                "   An entry the proof list did not show as it stands now is not posted;",
                "   the next posting lists it again if its month is open.", "",
                "   Passed over and still waiting:",
                "     000003/0  0001  changed since the proof list printed it"}));
  EXPECT_EQ(
      summaries(),
      (std::vector<std::string>{"000101 2612 N | 3900.00 C1.00 D0.00 | 9999.00 C0.00 D1.00"}));
}

TEST_F(PostingRoadTest, AProofListStoppedPartWayPostsNothing) {
  // Esc while the proof list prints: what it had listed by then is not a listing to post from,
  // and the F9 that follows is no confirmation.
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000002", "2612", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});

  // The list's poll before the second entry sees Esc.
  fixture.terminal.polled_keys = {"x", platform::KEY_ESC};
  post_through_december();

  EXPECT_EQ(waiting_headers().size(), 2u);
  EXPECT_TRUE(summaries().empty());
  EXPECT_FALSE(std::filesystem::exists(fixture.directory / "PROOF.001"));
  const auto& notices = fixture.terminal.notices;
  EXPECT_NE(std::find(notices.begin(), notices.end(),
                      "Journal Entry Proof List Aborted.  The posting process uses this report"),
            notices.end());
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
}

TEST_F(PostingRoadTest, TheConfirmationCountsEveryEntryTheProofListFoundInError) {
  // The proof list's reply holds three digits; 1,000 entries out of balance are 1,000 still.
  for (int serial = 1; serial <= 1000; ++serial) {
    auto text = std::to_string(serial);
    add_entry({std::string(6 - text.size(), '0') + text,
               "2612",
               {{"1100.00", "1.00", ""}, {"4000.00", "", "2.00"}}});
  }

  post_through_december({platform::KEY_ESC});

  const auto& notices = fixture.terminal.notices;
  EXPECT_NE(std::find(notices.begin(), notices.end(),
                      " 1000  journal entries that are within the accounting periods you've "
                      "requested"),
            notices.end());
  EXPECT_EQ(waiting_headers().size(), 1000u);
}

TEST_F(PostingRoadTest, AnEntryAnotherProofListFoundInErrorSinceIsPassedOverSaidSo) {
  // This run's proof list showed 000001 clean; another station's, run while the confirmation
  // waits, flags it.
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000002", "2612", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});
  bool flagged = false;
  fixture.terminal.on_wait = [&] {
    if (std::exchange(flagged, true)) return;
    ledger_files::WorkHeaderFile headers;
    headers.record.set(JournalHeaderRecord::SerialNumber, "000001");
    headers.record.set(JournalHeaderRecord::SerialSuffix, "0");
    rewrite_record(headers, platform::OP_GET_EQUAL,
                   [&] { headers.record.set(JournalHeaderRecord::EntryErrorFlag, "1"); });
  };

  EXPECT_EQ(post_through_december(), "GLMENU");
  ASSERT_EQ(waiting_headers().size(), 1u);
  const auto& notices = fixture.terminal.notices;
  EXPECT_NE(std::find(notices.begin(), notices.end(),
                      "     000001/0  0001  found in error by a proof list run since"),
            notices.end());
}

TEST(PostingListingTest, AListingThatIsNotThisProofListsPostsNothing) {
  // Before the posting's second pass, the station's listing is cut short, or is another list's
  // (an older stamp).
  const std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> cases{
      {"cut short", [](const std::string& note) { return note.substr(0, note.size() / 2); }},
      {"another list's", [](const std::string& note) {
         auto listing = *decode_proof_listing(note);
         listing.stamp = "01-Dec-26 08:00";
         return encode_proof_listing(listing);
       }}};
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    PostingBooks books;
    books.write_control({});
    books.add_standard_chart();
    books.add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
    const auto note = books.fixture.directory / "PROOF.001";
    books.prepare_files = [&](platform::KeyedFileManager&) {
      if (books.hand_over.common.OptionsString.rfind("C", 0) != 0) return;
      std::ifstream in(note);
      std::string line;
      std::getline(in, line);
      in.close();
      std::ofstream(note) << damage(line) << "\n";
    };
    books.fixture.terminal.keys = {platform::function_key(9)};
    EXPECT_EQ(books.run("LDUAPPLY", "1226L"), "GLMENU");
    EXPECT_EQ(books.waiting_headers().size(), 1u);
    EXPECT_EQ(books.hand_over.station.outcome, frame::OUTCOME_REFUSED);
    EXPECT_FALSE(std::filesystem::exists(note));
  }
}

TEST(PostingListingTest, ALinkAFifoOrAFolderPlantedAtTheListingIsNeverReadOrWrittenThrough) {
  // Planted before the proof list, beside its note, a link to a file outside is left alone; one
  // planted as the note itself between the list and the posting (pointing at a copy of the true
  // note), or a FIFO there, is refused by name and nothing is posted.
  // A folder under the note's name stops the proof list before it lists anything. Each refusal
  // names the note.
  enum class Plant { beside_before_list, link_after_list, fifo_after_list, folder_before_list };
  for (const auto plant : {Plant::beside_before_list, Plant::link_after_list,
                           Plant::fifo_after_list, Plant::folder_before_list}) {
    SCOPED_TRACE(static_cast<int>(plant));
    PostingBooks books;
    books.write_control({});
    books.add_standard_chart();
    books.add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
    const auto note = books.fixture.directory / "PROOF.001";
    const auto outside = books.fixture.directory.parent_path() /
                         (books.fixture.directory.filename().string() + "-outside");
    std::ofstream(outside) << "kept\n";
    if (plant == Plant::beside_before_list) {
      auto beside = note;
      beside += ".part";
      std::filesystem::create_symlink(outside, beside);
    }
    if (plant == Plant::folder_before_list) std::filesystem::create_directories(note / "kept");
    books.prepare_files = [&](platform::KeyedFileManager&) {
      if (books.hand_over.common.OptionsString.rfind("C", 0) != 0) return;
      if (plant == Plant::beside_before_list || plant == Plant::folder_before_list) return;
      std::filesystem::copy_file(note, outside, std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove(note);
      if (plant == Plant::link_after_list) std::filesystem::create_symlink(outside, note);
      if (plant == Plant::fifo_after_list) {
        ASSERT_EQ(::mkfifo(note.c_str(), 0600), 0);
      }
    };
    books.fixture.terminal.keys = {platform::function_key(9)};
    books.run("LDUAPPLY", "1226L");
    if (plant == Plant::beside_before_list) {
      EXPECT_TRUE(books.waiting_headers().empty());
      EXPECT_EQ(books.hand_over.station.outcome, frame::OUTCOME_DONE);
      std::ifstream in(outside);
      std::string kept;
      std::getline(in, kept);
      EXPECT_EQ(kept, "kept");
    } else {
      EXPECT_EQ(books.waiting_headers().size(), 1u);
      EXPECT_EQ(books.hand_over.station.outcome, frame::OUTCOME_ERROR);
      const auto& notices = books.fixture.terminal.notices;
      EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const std::string& notice) {
        return notice.find("PROOF.001") != std::string::npos;
      }));
    }
    books.expect_books_sound();
    std::filesystem::remove(outside);
  }
}

TEST_F(PostingRoadTest, APeriodOpenedInTheMiddleOfAPostingSendsLaterEntriesToTheirOwnMonth) {
  for (const char* serial : {"000001", "000002", "000003"}) {
    add_entry({serial, "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});
  }
  // Right after the first entry's unit is committed, another station opens 2701.
  int releases = 0;
  prepare_files = [&](platform::KeyedFileManager& files) {
    if (hand_over.common.OptionsString.rfind("C", 0) != 0) return;
    files.inject_failure([&](const platform::FileRequest& request) {
      if (request.Operation == platform::OP_END_LOCK && request.FileName == "GLWRKAMT" &&
          ++releases == 1) {
        prepare_files = nullptr;
        fixture.terminal.keys = {platform::function_key(9)};
        const auto saved = hand_over;
        run("LDUNEWPD");
        hand_over = saved;
      }
      return false;
    });
  };

  EXPECT_EQ(post_through_december(), "GLMENU");

  EXPECT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2701");
  // December is slot 2 now: the first entry was rolled there, the others went there directly.
  EXPECT_EQ(balances().at("1100.00/0").months, (std::map<int, long long>{{2, 3000}}));
  EXPECT_EQ(balances().at("3900.00/0").months, (std::map<int, long long>{{2, -3000}}));
  expect_books_sound();
}

TEST_F(PostingRoadTest, SummarySerialsPassOverSerialsThatEntriesHold) {
  add_entry({"000101", "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}, ' ', '1'});
  add_entry({"000102", "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});
  add_entry({"000104", "2611", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});

  EXPECT_EQ(post_through_december(), "GLMENU");
  // 000101 waits, 000102 was posted; the two summaries take 000103 and 000105.
  const auto listed = summaries();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].substr(0, 6), "000103");
  EXPECT_EQ(listed[1].substr(0, 6), "000105");
  EXPECT_EQ(control_record().get(ControlRecord::LastSerialNumber), "105");
}

TEST_F(PostingRoadTest, SummarySerialsGoOnAtTheStartAfterTheLast) {
  // The control record holds 1 when 999999 was issued, so 000001 is never issued after it; a
  // last serial of 999999 itself can only come from loaded books.
  // The two summaries (2612 first, then 2611) beside the two entries, in key order.
  const struct {
    std::string last_serial;
    std::vector<std::string> posted;
    std::string held;
  } cases[] = {{"999998", {"000002", "000010", "000011", "999999"}, "2"},
               {"999999", {"000001", "000002", "000010", "000011"}, "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last_serial);
    PostingBooks books;
    Control control;
    control.last_serial = c.last_serial;
    books.write_control(control);
    books.add_standard_chart();
    books.add_entry({"000010", "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});
    books.add_entry({"000011", "2611", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});
    books.fixture.terminal.keys = {platform::function_key(9)};
    EXPECT_EQ(books.run("LDUAPPLY", "1226L"), "GLMENU");
    std::vector<std::string> serials;
    for (const auto& entry : books.posted_entries()) {
      serials.push_back(entry.header.get(JournalHeaderRecord::SerialNumber));
    }
    EXPECT_EQ(serials, c.posted);
    EXPECT_EQ(books.control_record().get(ControlRecord::LastSerialNumber), c.held);
  }
}

TEST_F(PostingRoadTest, SummariesOwedByAnInterruptedRunAreWrittenByTheNextOne) {
  // Left by a run that stopped after posting its entries: nothing waits, but 2611 is owed.
  ledger_files::CatalogueFile<ledger_files::SummaryDueRecord, "GLSUMDUE"> due;
  due.record.set(ledger_files::SummaryDueRecord::SummaryKind, "N");
  due.record.set(ledger_files::SummaryDueRecord::SummaryPeriod, "2611");
  for (const auto* field : {&ledger_files::SummaryDueRecord::BalanceSheetCredits,
                            &ledger_files::SummaryDueRecord::OtherDebits}) {
    due.record.set(*field, "0.00");
  }
  due.record.set(ledger_files::SummaryDueRecord::BalanceSheetDebits, "25.50");
  due.record.set(ledger_files::SummaryDueRecord::OtherCredits, "25.50");
  ASSERT_EQ(insert_record(due), 0);

  EXPECT_EQ(post_through_december(), "GLMENU");

  EXPECT_EQ(
      summaries(),
      (std::vector<std::string>{"000101 2611 N | 3900.00 C25.50 D0.00 | 9999.00 C0.00 D25.50"}));
  EXPECT_TRUE(summaries_due().empty());
}

TEST_F(PostingRoadTest, EscStopsTheRunBetweenEntriesAndTheNextRunGoesOn) {
  add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  add_entry({"000002", "2612", {{"5000.00", "40.00", ""}, {"1200.00", "", "40.00"}}});
  add_entry({"000003", "2611", {{"1100.00", "25.50", ""}, {"4000.00", "", "25.50"}}});
  // Once posting has begun, a key that is not Esc is let go and Esc stops the run after the
  // first entry.
  fixture.terminal.on_wait = [this] {
    fixture.terminal.on_wait = nullptr;
    fixture.terminal.polled_keys = {"x", platform::KEY_ESC};
  };

  EXPECT_EQ(post_through_december(), "GLMENU");

  std::vector<std::string> waiting;
  for (const auto& header : waiting_headers()) waiting.push_back(header.text.substr(0, 7));
  EXPECT_EQ(waiting, (std::vector<std::string>{"0000020", "0000030"}));
  // What was posted is whole, its summary written with it: 100.00 of balance-sheet debits and
  // of other credits reversed.
  EXPECT_EQ(
      summaries(),
      (std::vector<std::string>{"000101 2612 N | 3900.00 C100.00 D0.00 | 9999.00 C0.00 D100.00"}));
  EXPECT_TRUE(summaries_due().empty());
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
  const auto& notices = fixture.terminal.notices;
  const auto stopped = std::find(notices.begin(), notices.end(),
                                 "POSTING WAS STOPPED: Esc was pressed between two entries.");
  ASSERT_NE(stopped, notices.end());
  EXPECT_EQ(std::vector<std::string>(stopped + 1, notices.end()),
            (std::vector<std::string>{
                "   1 journal entry was posted, 0 were passed over.",
                "   The entries still waiting are posted by the next posting run."}));

  hand_over.station.outcome = frame::OUTCOME_DONE;
  EXPECT_EQ(post_through_december(), "GLMENU");
  EXPECT_TRUE(waiting_headers().empty());
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_DONE);
  expect_books_sound();
}

TEST_F(PostingRoadTest, SummariesOwedWithoutAPlaceAreNamedBeforePostingAndHoldNothingUp) {
  // 2401 lies before the activity window (2501 to 2612), "26ab" is no period, 2610 owes more
  // than decimal text keeps, so its entry cannot add to it; 2611 is owed too.
  owe("N2401", "7.00", "7.00");
  owe("N26ab", "8.00", "8.00");
  owe("N2610", "99999999999999999.99", "7.00");
  owe("N2611", "25.50", "25.50");
  add_entry({"000001", "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});
  add_entry({"000002", "2610", {{"1100.00", "3.00", ""}, {"4000.00", "", "3.00"}}});
  std::vector<std::string> said_before_posting;
  fixture.terminal.on_wait = [this, &said_before_posting] {
    fixture.terminal.on_wait = nullptr;
    said_before_posting = fixture.terminal.notices;
  };

  EXPECT_EQ(post_through_december(), "GLMENU");

  const std::vector<std::string> unplaced{
      "   The summary owed for 01-24 cannot be written: it is outside 01-25 to 12-26.",
      "   The summary owed under \"N2610\" cannot be written: its totals are too large.",
      "   The summary owed under \"N26ab\" cannot be written: that is no period.",
      "   They stay owed; the statements of their months leave them out."};
  EXPECT_TRUE(std::search(said_before_posting.begin(), said_before_posting.end(), unplaced.begin(),
                          unplaced.end()) != said_before_posting.end());
  EXPECT_EQ(summaries(), (std::vector<std::string>{
                             "000101 2611 N | 3900.00 C25.50 D0.00 | 9999.00 C0.00 D25.50",
                             "000102 2612 N | 3900.00 C10.00 D0.00 | 9999.00 C0.00 D10.00"}));
  ASSERT_EQ(waiting_headers().size(), 1u);
  EXPECT_EQ(waiting_headers().front().get(JournalHeaderRecord::SerialNumber), "000002");
  std::istringstream owed(summaries_due());
  std::string keys;
  for (std::string row; std::getline(owed, row);) keys += row.substr(0, 5);
  EXPECT_EQ(keys, "N2401N2610N26ab");
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
  const auto& notices = fixture.terminal.notices;
  const auto complete = std::find(notices.begin(), notices.end(), "POSTING IS COMPLETE.");
  ASSERT_NE(complete, notices.end());
  EXPECT_TRUE(std::search(complete, notices.end(), unplaced.begin(), unplaced.end()) !=
              notices.end());
}

TEST_F(PostingRoadTest, TotalsOwedThatWouldPassWhatIsKeptAreWrittenOutFirst) {
  // A run cut short left 2612 owing 99,999,999,999,999.00 in each total, a hair under what
  // decimal text keeps, and 000001's 1.00 would carry it past. The owed totals go out first,
  // spread over summary entries of 999,999,999.99 at most, and the 1.00 is owed alone, then
  // written with the month's last entry. Each side's debits and credits match, so that the
  // summary's accounts stay as small as an account's activity must.
  const std::string near_limit = "99999999999999.00";
  owe("N2612", near_limit, near_limit, near_limit, near_limit);
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  add_entry({"000002", "2612", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});

  EXPECT_EQ(post_through_december(), "GLMENU");

  EXPECT_TRUE(waiting_headers().empty());
  EXPECT_TRUE(summaries_due().empty());
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_DONE);
  // 100,000 summary entries of 999,999,999.99 and one of 999.00 carry the owed totals, and the
  // last the month's 3.00.
  ledger_files::PostedLineFile posted_lines;
  long long carried = 0;
  std::size_t summary_lines = 0, widest = 0;
  std::string last;
  for (const auto& line : records(posted_lines)) {
    if (line.get(JournalLineRecord::Account) != "3900.00") continue;
    const auto credit = line.get(JournalLineRecord::CreditAmount);
    carried += cents(credit);
    widest = std::max(widest, credit.size());
    ++summary_lines;
    last = credit;
  }
  EXPECT_EQ(carried, cents(near_limit) + 300);
  EXPECT_EQ(summary_lines, 100'002u);
  EXPECT_EQ(widest, 12u);
  EXPECT_EQ(last, "3.00");
}

TEST(PostingLimitTest, AnEntryThatWouldCarryAnAccountPastWhatIsKeptIsPassedOverAlone) {
  // The account holds 70,368,744,176,664.00 in December (or its negative), 1,000.00 short of the
  // size from which a double no longer keeps every cent; 1,000.00 more would reach it, 999.99
  // does not. The account is one the entries name, or one of the two their summary posts to:
  // the current earnings account takes the balance-sheet side reversed, 9999.00 the other.
  const struct {
    const char* account;
    double held;
    long long after;  // cents once 000002 and its summary are posted
  } cases[] = {{"1100.00", 70'368'744'176'664.0, 7'036'874'417'766'399},
               {"3900.00", -70'368'744'176'664.0, -7'036'874'417'766'399},
               {"9999.00", 70'368'744'176'664.0, 7'036'874'417'766'399}};
  for (const auto& edge : cases) {
    SCOPED_TRACE(edge.account);
    PostingBooks books;
    books.write_control({});
    books.add_standard_chart();
    ledger_files::ActivityFile activity;
    activity.record.clear_to_zero_bytes();
    activity.record.set(ledger_files::ActivityRecord::Account, edge.account);
    activity.record.set(ledger_files::ActivityRecord::ActivityKind, "0");
    activity.record.set_monthly_amount(*ledger_files::ActivitySlot::of(1), edge.held);
    ASSERT_EQ(books.insert_record(activity), 0);
    books.add_entry({"000001", "2612", {{"1100.00", "1000.00", ""}, {"4000.00", "", "1000.00"}}});
    books.add_entry({"000002", "2612", {{"1100.00", "999.99", ""}, {"4000.00", "", "999.99"}}});

    books.fixture.terminal.keys = {platform::function_key(9)};
    EXPECT_EQ(books.run("LDUAPPLY", "1226L"), "GLMENU");

    ASSERT_EQ(books.waiting_headers().size(), 1u);
    EXPECT_EQ(books.waiting_headers().front().get(JournalHeaderRecord::SerialNumber), "000001");
    EXPECT_EQ(books.balances().at(std::string(edge.account) + "/0").months.at(1), edge.after);
    const auto& notices = books.fixture.terminal.notices;
    // The account is named, the summary's own among them.
    EXPECT_NE(std::find(notices.begin(), notices.end(),
                        "     000001/0  0001  account " + std::string(edge.account) +
                            " would pass what the ledger can keep"),
              notices.end());
    EXPECT_EQ(books.hand_over.station.outcome, frame::OUTCOME_REFUSED);
  }
}

}  // namespace
}  // namespace kelto::posting::testing
