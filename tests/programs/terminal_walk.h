// The menu in a real terminal: tmux holds the terminal at the sizes a person uses, keys are sent
// to it and the screen is read back after each step. The walks themselves stand in files of their
// own beside this one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "journals_road.h"

namespace kelto::journals_road {

using namespace std::chrono_literals;

constexpr std::string_view NOT_READY =
    "Printer not ready.  Press <Enter> to retry or <Esc> to cancel.";
constexpr std::string_view SUSPEND_LINE =
    "Press <F10> to suspend printing.  Press <Esc> to terminate printing.";
constexpr std::string_view CONTINUE_LINE = "Press <F10> to continue printing.";
constexpr std::string_view TERMINATED = "*****  PRINTING TERMINATED BY THE OPERATOR *****";
// The menu's last line, drawn last: the menu is whole once it shows.
constexpr std::string_view MENU_SHOWN = "Esc leaves the ledger.";
constexpr std::string_view LEAVE_QUESTION = "Leave the ledger?  Y leaves, any other key stays.";
// A statement's warnings stay until a key is pressed.
constexpr std::string_view WARNINGS_WAIT =
    "Press any key to go on with the report, Esc to return to the menu.";

// What a command wrote to standard output, and whether it ran at all.
inline std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// Waits until `done` holds, at most five seconds; false when it never did.
inline bool eventually(const std::function<bool()>& done) {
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
  // Takes what the job writes until `total` bytes are in, and no more, however fast it writes
  // (a take of what is waiting may never end while it writes on); false when fewer ever came.
  bool take_until(std::size_t total) {
    return eventually([&] {
      char buffer[4096];
      while (received.size() < total) {
        const auto got = ::read(fd_, buffer, std::min(sizeof buffer, total - received.size()));
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
      }
      return received.size() >= total;
    });
  }
  // Once nothing is read, the job fills the pipe and waits on it: true once the pipe holds some
  // of the job and has stayed as it is for a fifth of a second, far longer than a job with room
  // in the pipe, however busy the machine, takes to write its next line.
  bool held() {
    constexpr int STILL_LOOKS = 10;
    int waiting = -1, still = 0;
    return eventually([&] {
      int now = -1;
      if (::ioctl(fd_, FIONREAD, &now) != 0) now = -1;
      still = now == waiting ? still + 1 : 0;
      waiting = now;
      return waiting > 0 && still >= STILL_LOOKS;
    });
  }
  // Reads until the program closes the job, once more of it has come: the pipe reads as closed,
  // too, before the program has opened it.
  void take_to_the_end() {
    const auto before = received.size();
    EXPECT_TRUE(eventually([&] {
      pollfd watch{fd_, POLLIN, 0};
      ::poll(&watch, 1, 20);
      return !take_waiting() && received.size() > before;
    })) << "the job never ended";
  }
  std::string received;

 private:
  fs::path path_;
  int fd_ = -1;
};

// The text with its rows run together and every run of blanks made one: a message that the
// screen wrapped onto the next row, which depends on how long the paths in it are, is found all
// the same.
inline std::string folded(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) {
      plain += c;
    } else if (!plain.empty() && plain.back() != ' ') {
      plain += ' ';
    }
  }
  return plain;
}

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
  // for a line, so that the test sees whether the terminal echoes what is typed. `environment`
  // changes the script's environment as env(1) takes it ("TERM=dumb", "-u TERM").
  void start_menu(const std::string& flags = {}, const std::string& environment = {}) {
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
                   " \"env " + environment + " sh '" + (root / "walk.sh").string() + "'\""),
              0);
  }
  int tmux(const std::string& arguments) {
    return std::system(("tmux -L " + socket + " " + arguments + " >/dev/null 2>&1").c_str());
  }
  void keys(const std::string& names) { ASSERT_EQ(tmux("send-keys " + names), 0); }
  // Sends the keys and waits until they stand in the terminal's input, unread, for a program that
  // reads nothing meanwhile (one held by its printer): tmux may hand them on later than it
  // returns. False when they never stood there, or were read at once.
  bool keys_waiting(const std::string& names) {
    const auto tty = output_of("tmux -L " + socket + " display-message -p '#{pane_tty}'");
    const int input =
        ::open(tty.substr(0, tty.find('\n')).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (input < 0) return false;
    keys(names);
    int waiting = 0;
    const bool arrived =
        eventually([&] { return ::ioctl(input, FIONREAD, &waiting) == 0 && waiting > 0; });
    ::close(input);
    return arrived;
  }
  std::string screen() { return output_of("tmux -L " + socket + " capture-pane -p 2>/dev/null"); }

  // The screen once it shows the text and has been drawn whole: a screen is written in pieces,
  // so it is read again until two looks agree (for a second at most). Waits at most five
  // seconds for the text.
  std::string screen_with(std::string_view text) {
    std::string shown;
    const auto sought = folded(text);
    if (!eventually([&] { return folded(shown = screen()).find(sought) != std::string::npos; })) {
      ADD_FAILURE() << "never shown: " << text << "\n" << shown;
      return shown;
    }
    for (int look = 0; look < 20; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      auto again = screen();
      if (again == shown || folded(again).find(sought) == std::string::npos) break;
      shown = std::move(again);
    }
    return shown;
  }

  // The first line of the screen that holds `text`.
  static std::string line_with(const std::string& shown, std::string_view text) {
    for (const auto& line : lines_of(shown)) {
      if (line.find(text) != std::string::npos) return line;
    }
    return {};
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

  // A statement's warnings of activity not yet posted (the sample's receivables wait for
  // December) are read, and a key goes on with the report.
  void read_the_warnings_and_go_on() {
    const auto shown = screen_with(WARNINGS_WAIT);
    EXPECT_NE(shown.find("      Activity for accounting periods up to and including 12-26"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("FIRST ACTIVE MODULE : ACCOUNTS RECIEVABLE  12-26"), std::string::npos)
        << shown;
    keys("Enter");
  }

  // From the menu out of the ledger: Esc asks first, and Y leaves.
  void leave_the_ledger() {
    screen_with(MENU_SHOWN);
    keys("Escape");
    screen_with(LEAVE_QUESTION);
    keys("Y");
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

}  // namespace kelto::journals_road
