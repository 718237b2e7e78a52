// The unattended terminal's keys and messages, key names, the screen buffer and code page 437.
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>

namespace kelto::platform {
namespace {

const std::string F9 = std::string{'\0', 'C'};  // code 0, scan code 67

TEST(UnattendedTerminal, WaitsTakeTheKeysInTurnThenEsc) {
  std::ostringstream messages;
  auto terminal = open_unattended_terminal({F9, "y"}, messages);
  EXPECT_FALSE(terminal->attended());

  // Polls and discarding type-ahead use up nothing.
  EXPECT_EQ(terminal->read_key(false), std::nullopt);
  terminal->flush_keyboard();
  EXPECT_EQ(terminal->read_key(true), F9);
  EXPECT_EQ(terminal->read_key(false), std::nullopt);
  EXPECT_EQ(terminal->remaining_keys(), std::deque<std::string>{"y"});
  EXPECT_FALSE(terminal->input_ended());
  EXPECT_EQ(terminal->read_key(true), "y");
  // Used up: every further wait gets Esc, so nothing hangs and nothing is confirmed.
  EXPECT_TRUE(terminal->input_ended());
  EXPECT_EQ(terminal->read_key(true), KEY_ESC);
  EXPECT_EQ(terminal->read_key(true), KEY_ESC);
  EXPECT_TRUE(terminal->remaining_keys().empty());
}

TEST(UnattendedTerminal, OnlyNoticesReachTheMessageStreamAsUtf8) {
  std::ostringstream messages;
  auto terminal = open_unattended_terminal({}, messages);
  terminal->clear();
  terminal->move_cursor(12, 24);
  terminal->write("Posting journal entry 000001");
  terminal->beep();
  terminal->notice("Caf\x82 closed \xF8");  // cp437 e acute, degree sign
  terminal->notice("POSTING IS COMPLETE.");
  EXPECT_EQ(messages.str(), "Café closed °\nPOSTING IS COMPLETE.\n");
}

TEST(UnattendedTerminal, ANoticeWritesEachControlCharacterAsABlank) {
  std::ostringstream messages;
  auto terminal = open_unattended_terminal({}, messages);
  const char text[] = "Cash\x1b]0;X\x07 on\rhand\nnow\x00\x7f\x0c|";
  terminal->notice(std::string_view(text, sizeof text - 1));
  EXPECT_EQ(messages.str(), "Cash ]0;X  on hand now   |\n");
}

// What the screen terminal sends to a pseudo-terminal of 80 x 25 while a child process opens
// it, notices a line, waits for a key when `key` is given (the key is typed once the screen has
// been drawn), and closes it.
std::string screen_session_output(std::optional<char> key) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm", 1);
    try {
      auto terminal = open_screen_terminal();
      terminal->notice("CANNOT GO ON \xF8");  // cp437 degree sign
      if (key) (void)terminal->read_key(true);
      terminal->close();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  std::string output;
  if (child < 0) return output;
  // The key is typed whenever the screen has gone quiet: a key typed while the terminal is still
  // being opened is discarded with the keys meant for the program before, as it should be.
  for (int quiet = 0; quiet < 50;) {
    pollfd watch{master, POLLIN, 0};
    if (::poll(&watch, 1, 100) <= 0) {
      ++quiet;
      if (key) (void)::write(master, &*key, 1);
      continue;
    }
    char buffer[4096];
    const auto got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the child has ended and closed the terminal
    output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return output;
}

// A line the program must show and then ends on goes with the screen when the terminal is given
// back; it is repeated on the shell's screen, unless a key was read after it.
TEST(ScreenTerminal, ALineNoKeyFollowedIsRepeatedOnceTheScreenIsGivenBack) {
  EXPECT_NE(screen_session_output(std::nullopt).find("CANNOT GO ON °\r\n"), std::string::npos);
  EXPECT_EQ(screen_session_output('x').find("CANNOT GO ON"), std::string::npos);
}

TEST(KeyNames, NamesAndKeysTranslateBothWays) {
  const struct {
    std::string name;
    std::string key;
  } cases[] = {
      {"F1", std::string{'\0', ';'}},  // scan code 59
      {"F9", F9},
      {"F10", std::string{'\0', 'D'}},  // scan code 68
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Up", std::string{'\0', 'H'}},    // 72
      {"PgDn", std::string{'\0', 'Q'}},  // 81
      {"Shift-Tab", std::string{'\0', '\x0F'}},
      {"Del", std::string{'\0', 'S'}},  // 83
      {"Backspace", "\b"},
      {"y", "y"},
      {",", ","},
      {"é", "\x82"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
    EXPECT_EQ(key_name(c.key), c.name) << c.name;
  }
  EXPECT_EQ(key_from_name("enter"), "\r");
  EXPECT_EQ(function_key(10), std::string({'\0', 'D'}));
  for (const char* wrong : {"", "F0", "F11", "yes", "€"}) {
    EXPECT_EQ(key_from_name(wrong), std::nullopt) << wrong;
  }
}

TEST(ScreenBuffer, WritesAtTheCursorInTheSelectedColoursAndCutsAtTheEdge) {
  ScreenBuffer screen;
  screen.set_colours(14, 1);
  screen.clear();
  EXPECT_EQ(screen.cell(25, 80), (ScreenCell{' ', 14, 1}));
  EXPECT_EQ(screen.cursor(), (CursorPosition{1, 1}));

  screen.set_colours(15 + BLINK, 4);
  screen.move_cursor(3, 75);
  screen.write("OVERFLOW");
  EXPECT_EQ(screen.text(3, 75), "OVERFL");  // columns 75 to 80
  EXPECT_EQ(screen.text(4, 1, 3), "   ");   // nothing ran on to the next row
  EXPECT_EQ(screen.cell(3, 80), (ScreenCell{'L', 31, 4}));
  EXPECT_EQ(screen.cursor(), (CursorPosition{3, 81}));
  screen.write("more");
  EXPECT_EQ(screen.cursor(), (CursorPosition{3, 81}));
}

}  // namespace
}  // namespace kelto::platform
