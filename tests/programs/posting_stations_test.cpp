// The posting programs as real processes: stations posting at once, and postings killed at any
// moment and run again. Each ends with the balances of a run that nothing disturbed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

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

// kelto over a data directory, its standard output in `out` and its messages in `err`.
std::string kelto_command(const std::filesystem::path& data, const std::string& arguments,
                          const std::filesystem::path& out, const std::filesystem::path& err) {
  const char* bin = std::getenv("KELTO_BIN");
  const auto directory =
      bin ? std::filesystem::path(bin) : platform::own_directory().parent_path() / "bin";
  return "'" + (directory / "kelto").string() + "' --data '" + data.string() + "' " + arguments +
         " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// The rows of a dump whose first column is `account`.
std::vector<std::string> dumped_rows(const std::string& dump, const std::string& account) {
  std::vector<std::string> rows;
  std::istringstream in(dump);
  for (std::string row; std::getline(in, row);) {
    if (row.starts_with(account + ",")) rows.push_back(row);
  }
  return rows;
}

TEST(PostingStationsTest, AnAccountRetypedByAnotherStationsLoadMidRunTakesNoMoreOfItsLines) {
  constexpr int ENTRIES = 8000;
  PostingBooks books;
  const auto& dir = books.fixture.directory;
  const auto data = dir / "data";
  const auto source = dir / "books";
  const auto again = dir / "again";
  std::filesystem::create_directories(source);
  std::filesystem::create_directories(again);
  write_file(source / "GLCTL.csv",
             "CompanyName,FiscalYearEndMonth,PostedMonthsKept,CurrentEarningsAccount,"
             "FirstOpenPeriod,CurrentPeriod,LastSerialNumber,YearStartFlags,LedgerSetupStep,"
             "LastBalanceSheetAccount,RetainedEarningsAccount\n"
             "Rival Stations Ltd,12,24,3900.00,2601,2612,0,000000000000000000000000,4,3900.00,"
             "3800.00\n");
  // 1500.00 takes a line of every tenth entry; the other station's chart makes it a memo
  // account, giving the activity anew, as the load lets it while that account holds nothing.
  const std::string chart_head = "Account,Description,AccountType\n";
  const std::string chart_rows =
      "1100.00,Bank,N\n1200.00,Stock,N\n3800.00,Retained earnings,N\n"
      "3900.00,Current earnings,N\n4000.00,Sales,N\n";
  write_file(source / "GLACCTNN.csv", chart_head + chart_rows + "1500.00,Deposits,N\n");
  write_file(again / "GLACCTNN.csv", chart_head + chart_rows + "1500.00,Deposits,M\n");
  write_file(again / "GLACTVTY.csv", "Account,ActivityKind\n");
  std::ostringstream headers, lines;
  headers << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind\n";
  lines << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n";
  for (int e = 1; e <= ENTRIES; ++e) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%06d", e);
    headers << serial << ",0," << e % 10000 << ",2612,261215,N\n";
    lines << serial << ",0,001,1100.00,2612,2.00,0.00\n"
          << serial << ",0,002,4000.00,2612,0.00,2.00\n";
    if (e % 10 == 0) {
      lines << serial << ",0,003,1500.00,2612,1.00,0.00\n"
            << serial << ",0,004,1200.00,2612,0.00,1.00\n";
    }
  }
  write_file(source / "GLWRKJE.csv", headers.str());
  write_file(source / "GLWRKAMT.csv", lines.str());
  const auto out = dir / "kelto.out";
  const auto err = dir / "kelto.err";
  ASSERT_EQ(std::system(kelto_command(data, "load '" + source.string() + "'", out, err).c_str()), 0)
      << file_text(err);

  const auto post_out = dir / "post.out";
  const auto post_err = dir / "post.err";
  const auto posting = kelto_command(
      data, "--station 002 run LDUAPPLY --options 1226 --to printer --keys F9", post_out, post_err);
  const pid_t station = fork();
  if (station == 0) {
    execl("/bin/sh", "sh", "-c", posting.c_str(), static_cast<char*>(nullptr));
    _exit(98);
  }
  // The load comes in once the posting has posted the first entries on 1500.00.
  const auto dumped = [&](const char* file) {
    EXPECT_EQ(std::system(kelto_command(data, std::string("dump ") + file, out, err).c_str()), 0);
    return file_text(out);
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const auto posted = dumped("GLPSTJE");
    if (std::count(posted.begin(), posted.end(), '\n') > 200) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the posting did not begin";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(std::system(kelto_command(data,
                                      "load --replace '" + (again / "GLACCTNN.csv").string() +
                                          "' '" + (again / "GLACTVTY.csv").string() + "'",
                                      out, err)
                            .c_str()),
            0)
      << file_text(err);
  EXPECT_EQ(wait_for(station), 1) << file_text(post_err);

  // The posting went on after the load, into the activity the load gave anew ...
  const auto activity = dumped("GLACTVTY");
  ASSERT_FALSE(dumped_rows(activity, "1100.00").empty()) << "the load came after the posting";
  // ... and put nothing more on the memo account: its entries wait, each named.
  for (const auto& row : dumped_rows(activity, "1500.00")) {
    const auto amounts = row.substr(row.find(',', row.find(',') + 1));
    EXPECT_EQ(amounts.find_first_of("123456789"), std::string::npos) << row;
  }
  const auto waiting = dumped("GLWRKJE");
  const auto still_waiting = std::count(waiting.begin(), waiting.end(), '\n') - 1;
  EXPECT_GT(still_waiting, 0);
  const auto messages = file_text(post_err);
  std::size_t named = 0;
  for (auto at = messages.find("a line names a memo account"); at != std::string::npos;
       at = messages.find("a line names a memo account", at + 1)) {
    ++named;
  }
  EXPECT_EQ(static_cast<long>(named), still_waiting) << messages;
}

}  // namespace
}  // namespace kelto::posting::testing
