// A statement printed on one station while another station opens a period, through the real
// programs: the statement's printer is a FIFO that takes its lines only when the test reads them,
// so the statement is held midway between its first read and its last while the opening runs to
// its end. It prints the books as they stood when it began, and the opening never waits for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/kelto_command.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

constexpr int INCOME_ACCOUNTS = 400;
constexpr int PIPE_BYTES = 4096;  // the least a pipe holds: the statement stops after a page
// Full: no more of the statement's lines (each far shorter) fits.
constexpr int FULL_PIPE_BYTES = PIPE_BYTES - 512;
constexpr auto LONGEST_WAIT = std::chrono::seconds(20);

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Four hundred income accounts, each 100.00 of sales in the current month (slot 1 of the
// window), which the opening moves to slot 2: read half before the roll and half after it
// with the window of either moment, the sales would come out short.
void write_books(const fs::path& books) {
  fs::create_directories(books);
  write_text(books / "GLCTL.csv",
             "CompanyName,FiscalYearEndMonth,PostedMonthsKept,CurrentEarningsAccount,"
             "FirstOpenPeriod,CurrentPeriod,LastSerialNumber,YearStartFlags,LedgerSetupStep,"
             "LastBalanceSheetAccount,RetainedEarningsAccount\n"
             "Held Books Ltd,12,06,3900.00,2609,2612,0,000000000001000000000001,99,3900.00,"
             "3800.00\n");
  write_text(books / "GLRANGE.csv",
             "LayoutCode,FirstMainAccount,LastMainAccount,CreditSection,SectionTitle,"
             "SectionTotalCaption,RunningTotalCaption\n"
             "1,1000,1999,,ASSETS,TOTAL ASSETS,\n"
             "2,3000,3999,C,EQUITY,TOTAL EQUITY,TOTAL ASSETS LESS EQUITY\n"
             "4,4000,4999,C,SALES,TOTAL SALES,\n");
  std::string chart =
      "Account,Description,AccountType\n1000.00,Bank,N\n3800.00,Retained,N\n"
      "3900.00,Current earnings,N\n9999.00,Summary,N\n";
  std::string activity = "Account,ActivityKind,MonthlyAmounts1\n";
  for (int account = 4001; account < 4001 + INCOME_ACCOUNTS; ++account) {
    chart += std::to_string(account) + ".00,Sales line " + std::to_string(account) + ",N\n";
    activity += std::to_string(account) + ".00,0,-100.00\n";
  }
  write_text(books / "GLACCTNN.csv", chart);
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

// The scratch directory goes, and a statement left behind by a failed check is ended, whatever
// the test met.
class ReportBesideWriterTest : public ::testing::Test {
 protected:
  ~ReportBesideWriterTest() override {
    if (statement > 0 && ::waitpid(statement, nullptr, WNOHANG) == 0) {
      ::kill(statement, SIGKILL);
      ::waitpid(statement, nullptr, 0);
    }
    if (lines >= 0) ::close(lines);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root = testing::make_scratch_directory("snapshot");
  pid_t statement = -1;
  int lines = -1;  // the reading end of the statement's printer
};

TEST_F(ReportBesideWriterTest, AStatementHeldMidwayShowsTheBooksAsTheyStoodWhenItBegan) {
  const auto data = root / "data";
  write_books(root / "books");
  ASSERT_EQ(testing::run_kelto(data, root, "load '" + (root / "books").string() + "'").status, 0);

  const auto fifo = root / "printer";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  lines = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(lines, 0);
  ASSERT_GE(::fcntl(lines, F_SETPIPE_SZ, PIPE_BYTES), 0);

  const auto bin = std::getenv("KELTO_BIN");
  statement = start_shell("'" + std::string(bin ? bin : "") + "/kelto' --data '" + data.string() +
                          "' --station 001 --printer '" + fifo.string() +
                          "' run LDREARNS --options '1226N       NY' --to printer >/dev/null 2>'" +
                          (root / "statement.err").string() + "' </dev/null");
  ASSERT_GT(statement, 0);

  // The statement has read its first accounts and waits for its printer.
  const auto deadline = std::chrono::steady_clock::now() + LONGEST_WAIT;
  int waiting = 0;
  while ((::ioctl(lines, FIONREAD, &waiting) != 0 || waiting < FULL_PIPE_BYTES) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(waiting, FULL_PIPE_BYTES) << "the statement never filled its printer";

  const auto opening = testing::run_kelto(data, root, "--station 002 run LDUNEWPD --keys F9");
  EXPECT_EQ(opening.status, 0) << opening.err;
  EXPECT_NE(opening.err.find("ACCOUNTING PERIOD 01-27 IS NOW OPEN"), std::string::npos)
      << opening.err;

  std::string printed;
  int status = -1;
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
    ended = ::waitpid(statement, &status, WNOHANG) == statement;
  }
  if (WIFEXITED(status)) statement = -1;
  ASSERT_TRUE(WIFEXITED(status)) << "the statement did not end";
  EXPECT_EQ(WEXITSTATUS(status), 0) << testing::read_file(root / "statement.err");

  const auto total = printed.find("TOTAL SALES");
  ASSERT_NE(total, std::string::npos) << printed;
  EXPECT_GT(total, static_cast<std::size_t>(FULL_PIPE_BYTES))
      << "the total was read before the hold";
  const auto line = printed.substr(total, printed.find('\n', total) - total);
  EXPECT_NE(line.find("40,000.00   100.00      40,000.00   100.00"), std::string::npos) << line;
}

}  // namespace
}  // namespace kelto::host
