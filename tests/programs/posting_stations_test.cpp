// The posting programs as real processes: stations posting at once, and postings killed at any
// moment and run again. Each ends with the balances of a run that nothing disturbed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include "frame/hand_over.h"
#include "ledger_files/journal_records.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;
using ledger_files::JournalHeaderRecord;

// Starts the ledger's executable with the hand-over, as the program before it would.
pid_t start_station(const std::string& program, const frame::HandOver& hand_over) {
  const auto bytes = frame::encode_hand_over(hand_over);
  const char* bin = std::getenv("KELTO_BIN");
  const std::string path =
      (bin ? std::filesystem::path(bin) : platform::own_directory().parent_path() / "bin") /
      program;
  const pid_t child = fork();
  if (child != 0) return child;
  const int descriptor = memfd_create("hand-over", 0);
  if (descriptor < 0 ||
      write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    _exit(99);
  }
  setenv("KELTO_HANDOVER_FD", std::to_string(descriptor).c_str(), 1);
  // What the programs say goes nowhere: the books tell the story.
  freopen("/dev/null", "w", stderr);
  execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(98);
}

// The child's exit status, or -1 when a signal ended it.
int wait_for(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Many entries over two periods, and one of each other kind, for a run that takes a while.
void add_books(PostingBooks& books, int entries) {
  books.write_control({});
  books.add_standard_chart();
  books.add_account("1950.00", "Orders on hand", "M");
  books.add_account("1960.00", "Orders - contra", "M");
  for (int e = 1; e <= entries; ++e) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%06d", e);
    const auto amount = std::to_string(e % 97 + 1) + ".25";
    const char kind = e % 50 == 0 ? 'Y' : e % 30 == 0 ? 'E' : e % 40 == 0 ? 'M' : ' ';
    if (kind == 'M') {
      books.add_entry(
          {serial, e % 3 ? "2612" : "2611", {{"1950.00", amount, ""}, {"1960.00", "", "1"}}, kind});
      continue;
    }
    books.add_entry({serial,
                     e % 3 ? "2612" : "2611",
                     {{"1100.00", amount, ""},
                      {"4000.00", "", amount},
                      {"5000.00", "1.00", ""},
                      {"1200.00", "", "1.00"}},
                     kind});
  }
}

frame::HandOver station_hand_over(const PostingBooks& books, const std::string& station, int node,
                                  int network) {
  auto hand_over = books.hand_over;
  hand_over.station.unattended = true;
  hand_over.station.node_number = node;
  hand_over.station.keys = {platform::function_key(9)};
  frame::write_parameter(hand_over.common, frame::parameter::STATION_CODE, station);
  frame::write_parameter(hand_over.common, frame::parameter::NETWORK_TYPE,
                         std::string(1, static_cast<char>(network)));
  hand_over.common.OptionsString = "1226L";
  return hand_over;
}

Balances undisturbed_balances(int entries) {
  PostingBooks books;
  add_books(books, entries);
  books.fixture.terminal.keys = {platform::function_key(9)};
  books.run("LDUAPPLY", "1226L");
  return books.balances();
}

// A run cut short owes a summary only for what it was still posting: each period owed, and the
// year-to-date summary, has an entry of its own still waiting, since the summary is written in
// the unit of its last entry.
void expect_owed_only_while_entries_wait(PostingBooks& books) {
  std::set<std::string> waiting;
  for (const auto& header : books.waiting_headers()) {
    const auto kind = header.get(JournalHeaderRecord::EntryKind);
    if (kind == "M") continue;
    waiting.insert(kind == "Y" ? "Y" : "N" + header.get(JournalHeaderRecord::EntryPeriod));
  }
  std::istringstream owed(books.summaries_due());
  for (std::string row; std::getline(owed, row);) {
    const auto summary = row.substr(0, 1) == "Y" ? std::string("Y") : row.substr(0, 5);
    EXPECT_TRUE(waiting.contains(summary))
        << summary << " is owed with none of its entries waiting";
  }
}

// Runs the road in-process until nothing waits and no summary is owed.
void finish_posting(PostingBooks& books) {
  books.fixture.terminal.keys = {platform::function_key(9)};
  books.fixture.terminal.polled_keys = {"x"};
  books.run("LDUAPPLY", "1226L");
}

TEST(PostingStationsTest, ThreeStationsPostingAtOnceShareTheEntriesBetweenThem) {
  constexpr int ENTRIES = 90;
  for (const int network : {0, 1}) {
    SCOPED_TRACE("network type " + std::to_string(network));
    PostingBooks books;
    add_books(books, ENTRIES);
    std::vector<pid_t> stations;
    for (int s = 1; s <= 3; ++s) {
      stations.push_back(start_station(
          "LDUAPPLY", station_hand_over(books, "00" + std::to_string(s), s, network)));
    }
    for (const auto station : stations) EXPECT_GE(wait_for(station), 0);
    finish_posting(books);
    EXPECT_TRUE(books.waiting_headers().empty());
    EXPECT_TRUE(books.summaries_due().empty());
    EXPECT_EQ(books.balances(), undisturbed_balances(ENTRIES));
    books.expect_books_sound();
  }
}

TEST(PostingStationsTest, APostingKilledAtAnyMomentIsMadeGoodByTheNextRun) {
  constexpr int ENTRIES = 120;
  const auto expected = undisturbed_balances(ENTRIES);
  // The kills fall at tenths of the time a whole road takes here.
  std::chrono::duration<double> whole{};
  {
    PostingBooks books;
    add_books(books, ENTRIES);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_GE(wait_for(start_station("LDUAPPLY", station_hand_over(books, "001", 1, 0))), 0);
    whole = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(books.balances(), expected);
  }
  for (int tenth = 1; tenth <= 9; ++tenth) {
    SCOPED_TRACE("killed after " + std::to_string(tenth) + " tenths of the road");
    // A road that finished before its kill proves nothing: it is tried again with less time.
    for (auto delay = whole * tenth / 10;; delay /= 2) {
      ASSERT_GT(delay, std::chrono::milliseconds(1)) << "every run finished before its kill";
      PostingBooks books;
      add_books(books, ENTRIES);
      const auto station = start_station("LDUAPPLY", station_hand_over(books, "001", 1, 0));
      std::this_thread::sleep_for(delay);
      kill(station, SIGKILL);
      if (wait_for(station) != -1) continue;  // not ended by the kill
      books.expect_books_sound();
      expect_owed_only_while_entries_wait(books);
      finish_posting(books);
      EXPECT_TRUE(books.waiting_headers().empty());
      EXPECT_TRUE(books.summaries_due().empty());
      EXPECT_EQ(books.balances(), expected);
      books.expect_books_sound();
      break;
    }
  }
}

// Books whose next opening (2701) removes many old budgets (up to 2501) and posted entries (up
// to 2512, with 13 months kept), and keeps some of each.
void add_old_records(PostingBooks& books, int budgets, int posted) {
  Control control;
  control.first_open = "2612";
  control.months_kept = "13";
  books.write_control(control);
  books.add_standard_chart();
  for (int b = 0; b < budgets; ++b) {
    ledger_files::BudgetFile file;
    file.record.set(ledger_files::BudgetRecord::Account,
                    std::to_string(1000 + b / 2) + (b % 2 ? ".01" : ".00"));
    file.record.set(ledger_files::BudgetRecord::BudgetPeriod, b < budgets - 4 ? "2401" : "2502");
    file.record.set(ledger_files::BudgetRecord::BudgetAmount, "1.00");
    ASSERT_EQ(books.insert_record(file), 0);
  }
  for (int e = 1; e <= posted; ++e) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%06d", e);
    ledger_files::PostedHeaderFile headers;
    headers.record.set(JournalHeaderRecord::SerialNumber, serial);
    headers.record.set(JournalHeaderRecord::SerialSuffix, "0");
    headers.record.set(JournalHeaderRecord::EntryPeriod, e <= posted - 4 ? "2512" : "2601");
    ASSERT_EQ(books.insert_record(headers), 0);
    for (const char* number : {"001", "002"}) {
      ledger_files::PostedLineFile lines;
      lines.record.set(ledger_files::JournalLineRecord::SerialNumber, serial);
      lines.record.set(ledger_files::JournalLineRecord::SerialSuffix, "0");
      lines.record.set(ledger_files::JournalLineRecord::LineNumber, number);
      lines.record.set(ledger_files::JournalLineRecord::Account, "1100.00");
      ASSERT_EQ(books.insert_record(lines), 0);
    }
  }
}

// A second station that only starts the opening (and leaves at its plan) while the first still
// removes old records neither removes them beside it nor makes it fail: the first ends with its
// completion, status 0, and every old record is gone, whenever the second comes in.
TEST(PostingStationsTest, AnOpeningIsNotDisturbedByAnotherStationStartingTheOpening) {
  constexpr int BUDGETS = 1500, POSTED = 300;
  std::chrono::duration<double> whole{};
  for (int tenth = 0; tenth <= 8; ++tenth) {
    SCOPED_TRACE("the second station started after " + std::to_string(tenth) + " tenths");
    PostingBooks books;
    add_old_records(books, BUDGETS, POSTED);
    auto second = station_hand_over(books, "002", 2, 1);
    second.station.keys = {platform::KEY_ESC};
    const auto start = std::chrono::steady_clock::now();
    const auto first = start_station("LDUNEWPD", station_hand_over(books, "001", 1, 1));
    std::this_thread::sleep_for(whole * tenth / 10);
    const auto other = start_station("LDUNEWPD", second);
    EXPECT_EQ(wait_for(first), 0);
    if (tenth == 0) whole = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(wait_for(other), 1);
    EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2701");
    ledger_files::BudgetFile budgets;
    EXPECT_EQ(books.records(budgets).size(), 4u);
    EXPECT_EQ(books.posted_entries().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(books.fixture.directory / "REMOVAL.DUE"));
    books.expect_books_sound();
  }
}

}  // namespace
}  // namespace kelto::posting::testing
