// The menu in a real terminal: tmux holds the terminal at the sizes a person uses, keys are sent
// to it and the screen is read back after each step. An operator posts from the menu, reads the
// income statement in the viewer, resizes the window and leaves; prints to a printer that is not
// ready at first and then is slow, suspending and stopping the job; and ends the ledger with
// Ctrl-C in the menu, in a form and while printing. The terminal must be as it was before.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view NOT_READY =
    "Printer not ready.  Press <Enter> to retry or <Esc> to cancel.";
constexpr std::string_view SUSPEND_LINE =
    "Press <F10> to suspend printing.  Press <Esc> to terminate printing.";
constexpr std::string_view CONTINUE_LINE = "Press <F10> to continue printing.";
constexpr std::string_view TERMINATED = "*****  PRINTING TERMINATED BY THE OPERATOR *****";
// The menu's last line, drawn last: the menu is whole once it shows.
constexpr std::string_view MENU_SHOWN = "Esc leaves the ledger.";

// What a command wrote to standard output, and whether it ran at all.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// Waits until `done` holds, at most five seconds; false when it never did.
bool eventually(const std::function<bool()>& done) {
  for (int poll = 0; poll < 250; ++poll) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// A printer that a person can switch on and slow down: a FIFO whose reading end the test holds.
// Nobody reads it until it is switched on; then it reads only when asked, so the job waits on
// a full pipe (of one page) in between, as it would on a slow printer.
class SlowPrinter {
 public:
  explicit SlowPrinter(const fs::path& path) : path_(path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  }
  ~SlowPrinter() {
    if (fd_ >= 0) ::close(fd_);
  }
  SlowPrinter(const SlowPrinter&) = delete;
  SlowPrinter& operator=(const SlowPrinter&) = delete;

  void switch_on() {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd_, 0);
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
  }
  // Takes what is waiting in the pipe; false once the job has ended (the program closed it).
  bool take_waiting() {
    char buffer[4096];
    for (;;) {
      const auto got = ::read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      return got < 0;  // EAGAIN: the job is still open
    }
  }
  // Reads until the program closes the job.
  void take_to_the_end() {
    EXPECT_TRUE(eventually([&] {
      pollfd watch{fd_, POLLIN, 0};
      ::poll(&watch, 1, 20);
      return !take_waiting();
    })) << "the job never ended";
  }
  std::string received;

 private:
  fs::path path_;
  int fd_ = -1;
};

class TerminalWalk : public JournalsRoad, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    load_sample_books();
  }
  void TearDown() override {
    if (!socket.empty()) std::system(("tmux -L " + socket + " kill-server 2>/dev/null").c_str());
  }

  // Starts the menu in a detached terminal of 80 columns and the given rows; a small script
  // around it keeps the terminal's settings before and after and the exit status, then asks
  // for a line, so that the test sees whether the terminal echoes what is typed.
  void start_menu(const std::string& flags = {}) {
    // A server just told to stop may still hold its socket: each menu gets a server of its own.
    if (!socket.empty()) tmux("kill-server");
    socket = "kelto-walk-" + root.filename().string() + "-" + std::to_string(++starts);
    const auto bin = std::getenv("KELTO_BIN");
    std::ofstream(root / "walk.sh")
        << "trap : INT\n"
        << "stty -g >'" << (root / "before").string() << "'\n'" << (bin ? bin : "")
        << "/kelto' --data '" << data.string() << "' --now 2026-12-30T09:15 " << flags << "\n"
        << "echo $? >'" << (root / "status").string() << "'\n"
        << "stty -g >'" << (root / "after").string() << "'\n"
        << "printf 'TYPE>'; read -r typed; echo \"READ $typed\"\n"
        << "echo WALK ENDED\nsleep 60\n";
    ASSERT_EQ(tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(GetParam()) +
                   " \"sh '" + (root / "walk.sh").string() + "'\""),
              0);
  }
  int tmux(const std::string& arguments) {
    return std::system(("tmux -L " + socket + " " + arguments + " >/dev/null 2>&1").c_str());
  }
  void keys(const std::string& names) { ASSERT_EQ(tmux("send-keys " + names), 0); }
  std::string screen() { return output_of("tmux -L " + socket + " capture-pane -p 2>/dev/null"); }

  // The screen once it shows the text and has been drawn whole: a screen is written in pieces,
  // so it is read again until two looks agree (for a second at most). Waits at most five
  // seconds for the text.
  std::string screen_with(std::string_view text) {
    std::string shown;
    if (!eventually([&] { return (shown = screen()).find(text) != std::string::npos; })) {
      ADD_FAILURE() << "never shown: " << text << "\n" << shown;
      return shown;
    }
    for (int look = 0; look < 20; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      auto again = screen();
      if (again == shown || again.find(text) == std::string::npos) break;
      shown = std::move(again);
    }
    return shown;
  }

  // The ledger has ended with `status`, the terminal's settings are as they were, and what is
  // typed next is echoed by the terminal and read by the shell.
  void expect_terminal_given_back(const std::string& status) {
    screen_with("TYPE>");
    keys("hello Enter");
    const auto shown = screen_with("WALK ENDED");
    EXPECT_NE(shown.find("TYPE>hello"), std::string::npos) << shown;
    EXPECT_NE(shown.find("READ hello"), std::string::npos) << shown;
    EXPECT_EQ(read_file(root / "status"), status + "\n");
    const auto before = read_file(root / "before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(read_file(root / "after"), before);
  }

  // From the menu to the posted entries report's form, with the report sent to the printer.
  void open_posted_entries_form_for_the_printer() {
    screen_with(MENU_SHOWN);
    keys("L");
    screen_with("Posted entries report - options");
    for (int field = 0; field < 8; ++field) keys("Down");
    screen_with("S the screen, L the printer");
    keys("L");
    screen_with("Send to                      L");
  }

  std::string socket;
  int starts = 0;
};

TEST_P(TerminalWalk, PostFromTheMenuReadTheIncomeStatementResizeAndLeave) {
  const int rows = GetParam();
  start_menu();
  const auto count_rows = [](const std::string& text) { return count_of(text, "\n"); };

  auto shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find("Open periods 09-26 to 12-26"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Brackwater Joinery Ltd"), std::string::npos);
  EXPECT_NE(shown.find("A  Post journal entries"), std::string::npos);
  EXPECT_EQ(count_rows(shown), rows);

  keys("A");
  shown = screen_with("Post through period          1226");
  EXPECT_NE(shown.find("F9 starts."), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("decide whether the posting process should continue.");
  EXPECT_NE(shown.find("Press <F9> to begin posting."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press <Esc> to return to Menu."), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("POSTING IS COMPLETE.");
  EXPECT_NE(shown.find("Press any key to continue."), std::string::npos) << shown;
  keys("Enter");
  shown = screen_with("Last printed job:");
  EXPECT_NE(shown.find("JOB-000001.txt"), std::string::npos) << shown;

  // December's income statement after the posting, on the screen: its first page shows net
  // sales, the next one the net income of the month and of the year.
  keys("E");
  shown = screen_with("Income statement (LDREARNS)");
  EXPECT_NE(shown.find("Send to                      S"), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("FOR PERIOD ENDING   12/31/26");
  EXPECT_NE(shown.find("Report  page 1 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" NET SALES                           48,768.93   100.00     580,728.39"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Esc leaves"), std::string::npos) << shown;
  keys("NPage");
  shown = screen_with(" NET INCOME ");
  EXPECT_NE(shown.find("Report  page 2 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" NET INCOME                           2,369.59     4.86      64,893.37"),
            std::string::npos)
      << shown;

  // A window made too small says so and takes no key; made large again, the page is back.
  ASSERT_EQ(tmux("resize-window -x 60 -y 20"), 0);
  screen_with("the ledger needs at least 80 x 24");
  keys("Escape");
  ASSERT_EQ(tmux("resize-window -x 80 -y " + std::to_string(rows)), 0);
  shown = screen_with(" NET INCOME ");
  EXPECT_NE(shown.find("Report  page 2 of 2"), std::string::npos) << shown;
  EXPECT_EQ(count_rows(shown), rows);

  keys("Escape");
  screen_with("Income statement - options");
  // A larger window shows the form whole in its top left corner.
  ASSERT_EQ(tmux("resize-window -x 100 -y 30"), 0);
  shown = screen_with("Esc goes back to the menu.");
  EXPECT_NE(shown.find("Income statement (LDREARNS)"), std::string::npos) << shown;
  keys("Escape");
  screen_with(MENU_SHOWN);
  keys("Escape");
  expect_terminal_given_back("0");
}

// The posted entries report to a printer that is not ready: the retry message, then Enter once
// it is ready. While the printer is slow, the keys that stop printing are on the screen; F10
// holds the job until F10 again, and the job comes out whole, as the report printed undisturbed.
// Printed again and stopped with Esc, the job ends in the note after lines of that same report,
// and the form is back.
TEST_P(TerminalWalk, APrinterNotReadyThenSlowIsSuspendedAndStoppedWithNoLineLostOrRepeated) {
  ASSERT_EQ(kelto("run LDRAPPLD --to printer").status, 0);
  std::string undisturbed;
  for (const auto& job : fs::directory_iterator(data / "printed")) undisturbed = read_file(job);
  ASSERT_GT(undisturbed.size(), 40'000u);

  SlowPrinter printer(root / "printer");
  start_menu("--printer '" + (root / "printer").string() + "'");
  open_posted_entries_form_for_the_printer();
  keys("F9");
  screen_with(NOT_READY);
  printer.switch_on();
  keys("Enter");
  // The job now waits on the full pipe: the screen must already show how to stop it.
  auto shown = screen_with(SUSPEND_LINE);
  EXPECT_NE(shown.find("PRINTING GENERAL LEDGER POSTED ENTRIES REPORT"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find(NOT_READY), std::string::npos) << shown;

  keys("F10");
  EXPECT_TRUE(eventually([&] {
    printer.take_waiting();
    return screen().find(CONTINUE_LINE) != std::string::npos;
  })) << screen();
  printer.take_waiting();
  const auto held_at = printer.received.size();
  std::this_thread::sleep_for(300ms);
  printer.take_waiting();
  EXPECT_EQ(printer.received.size(), held_at) << "printing went on while suspended";
  EXPECT_LT(held_at, undisturbed.size());

  keys("F10");
  screen_with(SUSPEND_LINE);
  printer.take_to_the_end();
  EXPECT_EQ(printer.received, undisturbed);

  // A finished job goes back to the menu; a stopped one to the form.
  printer.received.clear();
  open_posted_entries_form_for_the_printer();
  keys("F9");
  screen_with(SUSPEND_LINE);
  keys("Escape");
  printer.take_to_the_end();
  screen_with("Posted entries report - options");
  const auto note = printer.received.find(TERMINATED);
  ASSERT_NE(note, std::string::npos) << printer.received.substr(0, 2000);
  const auto before_note = printer.received.substr(0, printer.received.rfind('\n', note) + 1);
  EXPECT_GT(before_note.size(), 4096u);
  EXPECT_LT(before_note.size(), undisturbed.size());
  EXPECT_EQ(undisturbed.substr(0, before_note.size()), before_note);
  EXPECT_EQ(count_of(printer.received, TERMINATED), 1);

  keys("Escape");
  screen_with(MENU_SHOWN);
  keys("Escape");
  expect_terminal_given_back("0");
}

// Ctrl-C ends the ledger with the status a shell expects, wherever the operator is, and gives
// the terminal back: in the menu, in a form, and while a job waits on the printer.
TEST_P(TerminalWalk, CtrlCInTheMenuInAFormAndWhilePrintingGivesTheTerminalBack) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("C-c");
  expect_terminal_given_back("130");

  start_menu();
  screen_with(MENU_SHOWN);
  keys("E");
  screen_with("Income statement (LDREARNS)");
  keys("C-c");
  expect_terminal_given_back("130");

  SlowPrinter printer(root / "printer");
  printer.switch_on();
  start_menu("--printer '" + (root / "printer").string() + "'");
  open_posted_entries_form_for_the_printer();
  keys("F9");
  screen_with(SUSPEND_LINE);
  keys("C-c");
  expect_terminal_given_back("130");
  printer.take_waiting();
  EXPECT_GT(printer.received.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, TerminalWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
