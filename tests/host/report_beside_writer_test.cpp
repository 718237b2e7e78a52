// Reports printed on one station while another station writes, through the real programs: the
// report's printer is a FIFO that takes its lines only when the test reads them, so the report is
// held midway between its first read and its last while the other station's run goes to its end.
// A statement prints the books as they stood when it began, and the opening never waits for it; a
// proof list says of the entry it was printing that it was posted or changed meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/kelto_command.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

constexpr int INCOME_ACCOUNTS = 400;
constexpr int PIPE_BYTES = 4096;  // the least a pipe holds: a report stops after a page
// Full: no more of a report's lines (each far shorter) fits.
constexpr int FULL_PIPE_BYTES = PIPE_BYTES - 512;
constexpr auto LONGEST_WAIT = std::chrono::seconds(20);

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string serial_of(int entry) {
  char serial[12];
  std::snprintf(serial, sizeof serial, "%06d", entry);
  return serial;
}

// The headers of `count` waiting entries of December, each with `text` and its number.
std::string waiting_headers(int count, const std::string& text) {
  std::string headers =
      "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,"
      "EntryText1,EntryText2,EnteredBy\n";
  for (int entry = 1; entry <= count; ++entry) {
    headers += serial_of(entry) + ",0,S" + std::to_string(entry) + ",2612,261215,N," + text + " " +
               std::to_string(entry) + ",,JMB\n";
  }
  return headers;
}

// The lines of `count` waiting entries of December, each a sale of `amount` to its own income
// account.
std::string waiting_lines(int count, const std::string& amount) {
  std::string lines =
      "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n";
  for (int entry = 1; entry <= count; ++entry) {
    const auto serial = serial_of(entry);
    lines += serial + ",0,001,1000.00,2612," + amount + ",0.00\n" + serial + ",0,002," +
             std::to_string(4000 + entry) + ".00,2612,0.00," + amount + "\n";
  }
  return lines;
}

// The chart: the bank, the two earnings accounts, the four hundred income accounts, each
// `income` and its number, and the summary account.
std::string chart_text(const std::string& income) {
  std::string chart =
      "Account,Description,AccountType\n1000.00,Bank,N\n3800.00,Retained,N\n"
      "3900.00,Current earnings,N\n9999.00,Summary,N\n";
  for (int account = 4001; account < 4001 + INCOME_ACCOUNTS; ++account) {
    chart += std::to_string(account) + ".00," + income + " " + std::to_string(account) + ",N\n";
  }
  return chart;
}

// Four hundred income accounts, each 100.00 of sales in the current month (slot 1 of the
// window), which the opening moves to slot 2: read half before the roll and half after it
// with the window of either moment, the sales would come out short. And `waiting` journal
// entries of December, each a sale of 25.00 to its own income account, and as many from
// another module in station 001's post files.
void write_books(const fs::path& books, int waiting = 0) {
  fs::create_directories(books);
  write_text(books / "GLCTL.csv",
             "CompanyName,FiscalYearEndMonth,PostedMonthsKept,CurrentEarningsAccount,"
             "FirstOpenPeriod,CurrentPeriod,LastSerialNumber,YearStartFlags,LedgerSetupStep,"
             "LastBalanceSheetAccount,RetainedEarningsAccount\n"
             "Held Books Ltd,12,06,3900.00,2609,2612," +
                 std::to_string(waiting) + ",000000000001000000000001,99,3900.00,3800.00\n");
  if (waiting > 0) {
    write_text(books / "GLWRKJE.csv", waiting_headers(waiting, "Cash sale"));
    write_text(books / "GLWRKAMT.csv", waiting_lines(waiting, "25.00"));
    std::string headers =
        "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1,"
        "ArrivedImbalance\n";
    for (int entry = 1; entry <= waiting; ++entry) {
      headers += serial_of(entry) + ",0,AR" + std::to_string(entry) + ",2612,261215,N,Invoice " +
                 std::to_string(entry) + ",0.00\n";
    }
    write_text(books / "GLTJE001.csv", headers);
    write_text(books / "GLTAM001.csv", waiting_lines(waiting, "25.00"));
  }
  write_text(books / "GLRANGE.csv",
             "LayoutCode,FirstMainAccount,LastMainAccount,CreditSection,SectionTitle,"
             "SectionTotalCaption,RunningTotalCaption\n"
             "1,1000,1999,,ASSETS,TOTAL ASSETS,\n"
             "2,3000,3999,C,EQUITY,TOTAL EQUITY,TOTAL ASSETS LESS EQUITY\n"
             "4,4000,4999,C,SALES,TOTAL SALES,\n");
  std::string activity = "Account,ActivityKind,MonthlyAmounts1\n";
  for (int account = 4001; account < 4001 + INCOME_ACCOUNTS; ++account) {
    activity += std::to_string(account) + ".00,0,-100.00\n";
  }
  write_text(books / "GLACCTNN.csv", chart_text("Sales line"));
  write_text(books / "GLACTVTY.csv", activity);
}

pid_t start_shell(const std::string& command) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// The scratch directory goes, and a report left behind by a failed check is ended, whatever the
// test met.
class ReportBesideWriterTest : public ::testing::Test {
 protected:
  ~ReportBesideWriterTest() override {
    if (report > 0 && ::waitpid(report, nullptr, WNOHANG) == 0) {
      ::kill(report, SIGKILL);
      ::waitpid(report, nullptr, 0);
    }
    if (lines >= 0) ::close(lines);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Loads books of `waiting` entries into `data`.
  void load_books(int waiting = 0) {
    write_books(root / "books", waiting);
    ASSERT_EQ(testing::run_kelto(data, root, "load '" + (root / "books").string() + "'").status, 0);
  }

  // The report of `arguments` printed unheld to a file, on station 001 at the time a held one
  // runs, ending with `status`. The books are then loaded again: any marks it wrote are blank.
  void print_unheld(const std::string& arguments, int status, std::string& printed) {
    const auto whole =
        testing::run_kelto(data, root,
                           "--station 001 --now " + std::string(NOW) + " --printer '" +
                               (root / "whole.txt").string() + "' " + arguments);
    ASSERT_EQ(whole.status, status) << whole.err;
    ASSERT_EQ(
        testing::run_kelto(data, root, "load --replace '" + (root / "books").string() + "'").status,
        0);
    printed = testing::read_file(root / "whole.txt");
  }

  // Starts the report of `arguments` on station 001 with the FIFO as its printer, and waits
  // until it has filled the FIFO and is held at its next line.
  void start_held(const std::string& arguments) {
    const auto fifo = root / "printer";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    lines = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lines, 0);
    ASSERT_GE(::fcntl(lines, F_SETPIPE_SZ, PIPE_BYTES), 0);
    report = start_shell("'" + testing::ledger_executables().string() + "/kelto' --data '" +
                         data.string() + "' --station 001 --now " + NOW + " --printer '" +
                         fifo.string() + "' " + arguments + " >/dev/null 2>'" +
                         (root / "report.err").string() + "' </dev/null");
    ASSERT_GT(report, 0);
    int waiting = 0;
    while ((::ioctl(lines, FIONREAD, &waiting) != 0 || waiting < FULL_PIPE_BYTES) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(waiting, FULL_PIPE_BYTES) << "the report never filled its printer";
  }

  // The report's lines from the FIFO until it ends; its exit status in `status`.
  std::string read_to_end(int& status) {
    std::string printed;
    status = -1;
    for (bool ended = false; std::chrono::steady_clock::now() < deadline;) {
      pollfd watch{lines, POLLIN, 0};
      (void)::poll(&watch, 1, 50);
      char buffer[PIPE_BYTES];
      const auto got = ::read(lines, buffer, sizeof buffer);
      if (got > 0) {
        printed.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (ended) break;
      ended = ::waitpid(report, &status, WNOHANG) == report;
    }
    if (WIFEXITED(status)) report = -1;
    return printed;
  }

  static constexpr const char* NOW = "2027-01-04T10:00";
  fs::path root = testing::make_scratch_directory("snapshot");
  fs::path data = root / "data";
  pid_t report = -1;
  int lines = -1;  // the reading end of the report's printer
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + LONGEST_WAIT;
};

TEST_F(ReportBesideWriterTest, AStatementHeldMidwayShowsTheBooksAsTheyStoodWhenItBegan) {
  ASSERT_NO_FATAL_FAILURE(load_books());
  ASSERT_NO_FATAL_FAILURE(start_held("run LDREARNS --options '1226N       NY' --to printer"));

  const auto opening = testing::run_kelto(data, root, "--station 002 run LDUNEWPD --keys F9");
  EXPECT_EQ(opening.status, 0) << opening.err;
  EXPECT_NE(opening.err.find("ACCOUNTING PERIOD 01-27 IS NOW OPEN"), std::string::npos)
      << opening.err;

  int status = -1;
  const auto printed = read_to_end(status);
  ASSERT_TRUE(WIFEXITED(status)) << "the statement did not end";
  EXPECT_EQ(WEXITSTATUS(status), 0) << testing::read_file(root / "report.err");

  const auto total = printed.find("TOTAL SALES");
  ASSERT_NE(total, std::string::npos) << printed;
  EXPECT_GT(total, static_cast<std::size_t>(FULL_PIPE_BYTES))
      << "the total was read before the hold";
  const auto line = printed.substr(total, printed.find('\n', total) - total);
  EXPECT_NE(line.find("40,000.00   100.00      40,000.00   100.00"), std::string::npos) << line;
}

// A proof list of 40 waiting entries held at its printer inside an entry it has read, while
// station 002 runs `rival` to its end: what it printed, beside the same list printed unheld.
struct HeldProofList {
  std::string reference;           // the list printed unheld, before the hold
  std::size_t held_at = 0;         // where in it the FIFO held the list
  std::size_t entries_before = 0;  // the entries printed whole before the one held
  testing::Outcome rival;
  std::string printed;
};

constexpr int WAITING = 40;
const std::string ENTRY_END = std::string(80, '-') + "\n";
// What the list says beneath the end line of the entry of `serial` (after a page heading when
// the page is full), changed while it was printed.
std::string posted_note(const std::string& serial) {
  return " \n Another station posted or removed journal entry " + serial +
         " while this list was\n printed.  Print the proof list again to see the entries still "
         "waiting.\n" +
         ENTRY_END;
}
std::string changed_note(const std::string& serial) {
  return " \n Another station changed journal entry " + serial +
         " while this list was printed; it\n is shown above as it was read.  Print the proof list "
         "again.\n" +
         ENTRY_END;
}

std::size_t entries_in(const std::string& text) {
  std::size_t count = 0;
  for (auto at = text.find("ENTRY BY"); at != std::string::npos; at = text.find("ENTRY BY", at + 1))
    ++count;
  return count;
}

// Where the list will be held. The pipe takes a page of the list at a time: the list waits at
// the first line that does not fit beside those before it, until the test has read all of them.
enum class HeldAt { first_wait, an_entrys_end };

void PrintTo(HeldAt at, std::ostream* out) {
  *out << (at == HeldAt::first_wait ? "inside an entry" : "at an entry's end");
}

class ProofListBesideWriterTest : public ReportBesideWriterTest {
 protected:
  void print_beside(const std::string& rival, HeldProofList& held,
                    HeldAt held_at = HeldAt::first_wait) {
    ASSERT_NO_FATAL_FAILURE(load_books(WAITING));
    const std::string proof_list = "run LDRCHECK --options 12261226Y --to printer";
    // Unheld, the list shows where the FIFO will hold it.
    ASSERT_NO_FATAL_FAILURE(print_unheld(proof_list, 0, held.reference));
    const auto& reference = held.reference;
    const auto at_entry_end = [&](std::size_t at) {
      return reference.compare(at, ENTRY_END.size(), ENTRY_END) == 0;
    };
    std::vector<std::size_t> waits;  // each page's end, as the test reads the pages one by one
    for (std::size_t start = 0;;) {
      auto at = start;
      for (auto next = reference.find('\n', start) + 1;
           next > 0 && next - start <= static_cast<std::size_t>(PIPE_BYTES);
           next = reference.find('\n', next) + 1) {
        at = next;
      }
      if (at == start || at >= reference.size()) break;
      waits.push_back(at);
      start = at;
    }
    ASSERT_FALSE(waits.empty());
    auto held_wait = waits.begin();
    if (held_at == HeldAt::an_entrys_end) {
      held_wait = std::find_if(waits.begin(), waits.end(), at_entry_end);
      ASSERT_NE(held_wait, waits.end()) << "the list is never held at an entry's end";
    } else {
      ASSERT_FALSE(at_entry_end(*held_wait))
          << "the list would be held between two entries, where it has read none";
    }
    const auto at = held.held_at = *held_wait;
    held.entries_before = entries_in(reference.substr(0, reference.rfind(ENTRY_END, at - 1)));

    ASSERT_NO_FATAL_FAILURE(start_held(proof_list));
    std::string taken;
    for (auto wait = waits.begin(); wait != held_wait; ++wait) {
      ASSERT_NO_FATAL_FAILURE(take_page(taken, *wait));
    }
    // Held: the pipe is full to the line the list waits at.
    ASSERT_NO_FATAL_FAILURE(await_pipe_holding(at - taken.size()));
    held.rival = testing::run_kelto(data, root, "--station 002 " + rival);
    int status = -1;
    held.printed = taken + read_to_end(status);
    ASSERT_TRUE(WIFEXITED(status)) << "the proof list did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0) << testing::read_file(root / "report.err");
    EXPECT_EQ(held.printed.substr(0, at), reference.substr(0, at));
  }

  // Once the list waits with the pipe full to `end`, reads the pipe empty: the list then goes on
  // to fill it again.
  void take_page(std::string& taken, std::size_t end) {
    ASSERT_NO_FATAL_FAILURE(await_pipe_holding(end - taken.size()));
    while (taken.size() < end && std::chrono::steady_clock::now() < deadline) {
      char buffer[PIPE_BYTES];
      const auto got = ::read(lines, buffer, std::min(sizeof buffer, end - taken.size()));
      if (got > 0) taken.append(buffer, static_cast<std::size_t>(got));
    }
    ASSERT_EQ(taken.size(), end);
  }

  void await_pipe_holding(std::size_t bytes) {
    int waiting = -1;
    while ((::ioctl(lines, FIONREAD, &waiting) != 0 || waiting != static_cast<int>(bytes)) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(waiting, static_cast<int>(bytes)) << "the list was not held where it was awaited";
  }
};

class ProofListPostedBesideWriterTest : public ProofListBesideWriterTest,
                                        public ::testing::WithParamInterface<HeldAt> {};

// Every entry is posted meanwhile, while the list waits inside an entry or at its end line: the
// entry held is printed as it was read with a note that it was posted, and the list ends there,
// listing none of the entries it had not reached.
TEST_P(ProofListPostedBesideWriterTest, AnEntryPostedMeanwhileIsSaidToBePostedAndTheListEndsThere) {
  HeldProofList held;
  ASSERT_NO_FATAL_FAILURE(
      print_beside("run LDUAPPLY --options 1226 --to printer --keys F9", held, GetParam()));
  EXPECT_EQ(held.rival.status, 0) << held.rival.err;
  EXPECT_NE(held.rival.err.find(std::to_string(WAITING) + " journal entries were posted"),
            std::string::npos)
      << held.rival.err;
  const auto note = posted_note(serial_of(static_cast<int>(held.entries_before) + 1));
  const auto noted = held.printed.find(note);
  ASSERT_NE(noted, std::string::npos) << held.printed.substr(held.held_at);
  EXPECT_EQ(held.printed.find("Another station", noted + note.size()), std::string::npos)
      << held.printed;
  EXPECT_EQ(entries_in(held.printed), held.entries_before + 1) << held.printed.substr(held.held_at);
  EXPECT_EQ(entries_in(held.printed.substr(noted)), 0U) << "an entry listed after the posting";
}

INSTANTIATE_TEST_SUITE_P(, ProofListPostedBesideWriterTest,
                         ::testing::Values(HeldAt::first_wait, HeldAt::an_entrys_end),
                         [](const ::testing::TestParamInfo<HeldAt>& row) {
                           return row.param == HeldAt::first_wait ? "InsideAnEntry"
                                                                  : "AtAnEntrysEnd";
                         });

// Another station's proof list marks the same entries meanwhile: a mark is no change to what
// the list shows, and it prints as it would alone.
TEST_F(ProofListBesideWriterTest, AnotherProofListsMarksMeanwhileChangeNothingPrinted) {
  HeldProofList held;
  ASSERT_NO_FATAL_FAILURE(print_beside("run LDRCHECK --options 12261226Y --to printer", held));
  EXPECT_EQ(held.rival.status, 0) << held.rival.err;
  EXPECT_EQ(held.printed, held.reference);
}

// What a load writes anew while the list is held: the entries' texts, or their lines alone.
struct ChangeMeanwhile {
  const char* name;
  const char* file;
  std::string text;
  std::string before, after;  // in the entries printed after the change, as read and as written
};

void PrintTo(const ChangeMeanwhile& change, std::ostream* out) { *out << change.name; }

class ProofListChangedBesideWriterTest : public ProofListBesideWriterTest,
                                         public ::testing::WithParamInterface<ChangeMeanwhile> {};

// The entry held is printed as it was read with a note that it changed, and the entries after it
// as they now stand. Posting would pass the entry over as changed either way.
TEST_P(ProofListChangedBesideWriterTest, AnEntryChangedMeanwhileIsSaidToHaveChanged) {
  const auto& change = GetParam();
  const auto changed = root / "changed";
  fs::create_directories(changed);
  write_text(changed / change.file, change.text);
  HeldProofList held;
  ASSERT_NO_FATAL_FAILURE(
      print_beside("load --replace '" + (changed / change.file).string() + "'", held));
  EXPECT_EQ(held.rival.status, 0) << held.rival.err;
  const auto note = changed_note(serial_of(static_cast<int>(held.entries_before) + 1));
  const auto noted = held.printed.find(note);
  ASSERT_NE(noted, std::string::npos) << held.printed.substr(held.held_at);
  EXPECT_EQ(held.printed.find("Another station", noted + note.size()), std::string::npos)
      << held.printed;
  EXPECT_EQ(entries_in(held.printed), static_cast<std::size_t>(WAITING));
  const auto after = held.printed.substr(noted);
  EXPECT_EQ(after.find(change.before), std::string::npos) << after;
  EXPECT_NE(after.find(change.after), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(
    , ProofListChangedBesideWriterTest,
    ::testing::Values(ChangeMeanwhile{"Texts", "GLWRKJE.csv", waiting_headers(WAITING, "Card sale"),
                                      "Cash sale", "Card sale " + std::to_string(WAITING)},
                      ChangeMeanwhile{"LinesAlone", "GLWRKAMT.csv", waiting_lines(WAITING, "31.00"),
                                      " 25.00", " 31.00"}),
    [](const ::testing::TestParamInfo<ChangeMeanwhile>& row) {
      return std::string(row.param.name);
    });

// The texts are loaded anew while the list waits to print an entry's end line, after every other
// line of it: the entry is said to have changed beneath that line, as it would be had the change
// come while any other of its lines waited, and the entries after it print as they now stand.
TEST_F(ProofListBesideWriterTest, AnEntryChangedWhileItsEndLineWaitsIsSaidToHaveChanged) {
  const auto changed = root / "changed";
  fs::create_directories(changed);
  write_text(changed / "GLWRKJE.csv", waiting_headers(WAITING, "Card sale"));
  HeldProofList held;
  ASSERT_NO_FATAL_FAILURE(print_beside(
      "load --replace '" + (changed / "GLWRKJE.csv").string() + "'", held, HeldAt::an_entrys_end));
  EXPECT_EQ(held.rival.status, 0) << held.rival.err;
  const auto note = changed_note(serial_of(static_cast<int>(held.entries_before) + 1));
  const auto noted = held.printed.find(note, held.held_at);
  ASSERT_NE(noted, std::string::npos) << held.printed.substr(held.held_at);
  EXPECT_EQ(entries_in(held.printed.substr(held.held_at, noted - held.held_at)), 0U)
      << "the note is not beneath the entry it names";
  EXPECT_EQ(held.printed.find("Another station", noted + note.size()), std::string::npos);
  EXPECT_EQ(entries_in(held.printed), static_cast<std::size_t>(WAITING));
  EXPECT_EQ(held.printed.find("Cash sale", noted), std::string::npos);
}

// The chart is loaded anew, every account renamed and one added, and with it the entries' lines,
// the last entry's sale now on the account added: the list names each account it had found as
// the chart stood when it began, and the one added as it now stands, not as missing.
TEST_F(ProofListBesideWriterTest, AnAccountAddedMeanwhileIsNamedNotSaidToBeMissing) {
  const auto changed = root / "changed";
  fs::create_directories(changed);
  write_text(changed / "GLACCTNN.csv", chart_text("Renamed line") + "4500.00,Added line,N\n");
  auto sales = waiting_lines(WAITING, "25.00");
  const auto last = "," + std::to_string(4000 + WAITING) + ".00,";
  sales.replace(sales.find(last), last.size(), ",4500.00,");
  write_text(changed / "GLWRKAMT.csv", sales);
  HeldProofList held;
  ASSERT_NO_FATAL_FAILURE(print_beside("load --replace '" + changed.string() + "'", held));
  EXPECT_EQ(held.rival.status, 0) << held.rival.err;
  EXPECT_EQ(entries_in(held.printed), static_cast<std::size_t>(WAITING));
  EXPECT_NE(held.printed.find("4500.00  Added line"), std::string::npos) << held.printed;
  EXPECT_EQ(held.printed.find("NO SUCH ACCOUNT"), std::string::npos) << held.printed;
  EXPECT_EQ(held.printed.find("Renamed line"), std::string::npos) << held.printed;
  EXPECT_EQ(held.printed.find("Another station"), std::string::npos) << held.printed;
}

// A list of the waiting entries, or of those another module left, as the operator starts it.
struct ListOfNames {
  const char* name;
  const char* run;
  int status;  // the run's exit status
};

void PrintTo(const ListOfNames& list, std::ostream* out) { *out << list.name; }

class ListBesideChartTest : public ReportBesideWriterTest,
                            public ::testing::WithParamInterface<ListOfNames> {};

// The chart is loaded anew while the list is held, every account renamed: the list names each
// account as the chart stood when it began, as the same list printed unheld does, though the
// proof list reads the entries anew after each mark it writes.
TEST_P(ListBesideChartTest, AChartRenamedMeanwhileLeavesEveryNameAsTheListFoundIt) {
  ASSERT_NO_FATAL_FAILURE(load_books(WAITING));
  const std::string list = GetParam().run;
  std::string reference;
  ASSERT_NO_FATAL_FAILURE(print_unheld(list, GetParam().status, reference));
  ASSERT_NE(reference.find("Sales line " + std::to_string(4000 + WAITING)), std::string::npos)
      << reference;
  const auto renamed = root / "renamed";
  fs::create_directories(renamed);
  write_text(renamed / "GLACCTNN.csv", chart_text("Renamed line"));

  ASSERT_NO_FATAL_FAILURE(start_held(list));
  const auto rival = testing::run_kelto(
      data, root, "--station 002 load --replace '" + (renamed / "GLACCTNN.csv").string() + "'");
  EXPECT_EQ(rival.status, 0) << rival.err;
  int status = -1;
  const auto printed = read_to_end(status);
  ASSERT_TRUE(WIFEXITED(status)) << "the list did not end";
  EXPECT_EQ(printed, reference);
}

INSTANTIATE_TEST_SUITE_P(
    , ListBesideChartTest,
    ::testing::Values(ListOfNames{"ProofList", "run LDRCHECK --options 12261226Y --to printer", 0},
                      ListOfNames{"PostList", "run LDRFEEDS --to printer --keys Esc", 1}),
    [](const ::testing::TestParamInfo<ListOfNames>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kelto::host
