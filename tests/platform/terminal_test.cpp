// The unattended terminal's keys and messages, key names, the screen buffer and code page 437.
#include "platform/terminal.h"

#include <gtest/gtest.h>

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
