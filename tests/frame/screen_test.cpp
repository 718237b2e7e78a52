// The shared screen routines on a terminal that records what they do.
#include "frame/screen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "frame/error_screen.h"
#include "frame/errors.h"

namespace kelto::frame {
namespace {

using platform::CursorPosition;
using platform::KEY_ENTER;
using platform::KEY_ESC;
using platform::ScreenBuffer;
using platform::ScreenCell;

// Runs the shared screen routines of a frame against a terminal kept in memory and compares the
// cells, last key, cancel flag, events and notices with what is expected. A test may queue keys as
// typed ahead or as later keys, calls a routine, then reads back what the terminal recorded. The
// order of the events counts as much as their presence, because it tells whether a flush came
// before the key that was read. Word wrapping is checked on its own, without a terminal.
const std::string F9 = platform::function_key(9);

// Keeps the screen in a buffer, plays keys, and records beeps, flushes, waits and notices. Keys
// typed ahead are waiting before the routine runs and a flush discards them; later keys come
// only to a wait.
class RecordingTerminal : public platform::Terminal {
 public:
  void set_colours(int foreground, int background) override {
    screen.set_colours(foreground, background);
  }
  void clear() override { screen.clear(); }
  void move_cursor(int row, int column) override { screen.move_cursor(row, column); }
  void show_cursor(bool visible) override { screen.show_cursor(visible); }
  void write(std::string_view text) override { screen.write(text); }
  void beep() override { events.push_back("beep"); }
  std::optional<std::string> read_key(bool wait) override {
    // Bound by reference, so the pop below takes the key from the queue that supplied it, and
    // comparing addresses on the next line tells which queue that was.
    auto& queue = !typed_ahead.empty() ? typed_ahead : later;
    // A poll sees only keys typed ahead. With none of those it returns nothing and records no
    // event, even if later keys are queued.
    if (!wait && &queue == &later) return std::nullopt;
    // Like the unattended terminal, a wait with no keys left gets Esc.
    std::string key = queue.empty() ? KEY_ESC : queue.front();
    // The Esc that stands in for an empty queue was never in it, and popping an empty deque is
    // undefined.
    if (!queue.empty()) queue.pop_front();
    events.push_back("key " + platform::key_name(key));
    // Copied at each key, so a test can still see what stood on the screen during the wait after
    // the routine has blanked or restored it.
    screen_at_last_key = screen;
    return key;
  }
  bool input_ended() const override { return false; }
  void flush_keyboard() override {
    typed_ahead.clear();
    events.push_back("flush");
  }
  void notice(std::string_view text) override { notices.emplace_back(text); }
  void save_screen() override { saved = screen; }
  void restore_screen() override { screen = saved; }
  void refresh() override {}
  void close() override {}
  void suspend_for_next_program() override {}
  bool attended() const override { return true; }
  std::deque<std::string> remaining_keys() const override { return later; }

  // There is one saved screen: a second save before a restore replaces the first.
  ScreenBuffer screen, saved, screen_at_last_key;
  std::deque<std::string> typed_ahead, later;
  std::vector<std::string> events, notices;
};

// The third number is the border: the frame test expects 15 on the title and 11 on the lines.
constexpr ScreenColours FRAME_COLOURS{15, 1, 11};
constexpr ColourPairValue TEXT{7, 1};
// Differs from TEXT in both halves, so a cell drawn in the wrong pair fails the comparison.
constexpr ColourPairValue MESSAGE{14, 4};

// Builds the cell expected for a character in a colour pair. Left blank, it is also what the tests
// compare with the buffer's current colours. The casts are there because braces refuse an implicit
// narrowing.
ScreenCell in(ColourPairValue colours, char character = ' ') {
  return {character, static_cast<std::uint8_t>(colours.foreground),
          static_cast<std::uint8_t>(colours.background)};
}

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    frame.common().TextColours = TEXT;
    frame.MessageColours = MESSAGE;
    frame.FrameColours = FRAME_COLOURS;
    frame.StationCode = "007";
    frame.common().ProgramTitle = "Post Journal Entries";
    frame.program.name = "LDUAPPLY";
  }
  const ScreenBuffer& screen() const { return terminal.screen; }

  // The order of these members matters: C++ constructs them as declared, the files and the printer
  // use the directory, and the frame is built from the terminal, files and printer above it.
  RecordingTerminal terminal;
  std::filesystem::path directory = std::filesystem::temp_directory_path() / "kelto-screen-test";
  platform::KeyedFileManager files{{directory, std::chrono::milliseconds(100)}};
  platform::Printer printer{std::nullopt, directory / "printed"};
  Frame frame{HandOver{}, terminal, files, printer};
};

TEST_F(ScreenTest, MessagesAreCentredOnRow13) {
  const struct {
    std::size_t length;
    // The first column is (80 - length) / 2 + 1, rounded down: 30 gives 25 + 1 = 26, 31 gives 24 +
    // 1 = 25, and both 1 and 2 give 39 + 1 = 40.
    int column;
  } cases[] = {{30, 26}, {31, 25}, {1, 40}, {2, 40}, {80, 1}};
  for (const auto& c : cases) {
    const std::string message(c.length, 'M');
    // No key is queued, so the wait ends on the terminal's own Esc.
    show_message_and_wait(frame, message);
    const auto shown = std::min<int>(static_cast<int>(c.length), 80);
    EXPECT_EQ(screen().text(13, c.column, shown), message.substr(0, 80)) << c.length;
    // A full row has no cell to its left. Elsewhere the blank shows that the message starts no
    // earlier; for length 1 it also shows that the message before, which covered columns 25 to 55,
    // is gone.
    if (c.column > 1) {
      EXPECT_EQ(screen().cell(13, c.column - 1).character, ' ') << c.length;
    }
  }
}

TEST_F(ScreenTest, MessageScreenAsksForAnyKeyAfterABeep) {
  // Esc pressed while the program worked does not dismiss the message unread.
  terminal.typed_ahead = {KEY_ESC};
  terminal.later = {"x"};
  show_message_and_wait(frame, "There are no entries to print.");

  EXPECT_NE(screen().text(2).find("Post Journal Entries"), std::string::npos);
  EXPECT_EQ(screen().text(25, 1, 27), "Press any key to continue. ");
  EXPECT_EQ(screen().cell(25, 1), in(TEXT, 'P'));
  EXPECT_FALSE(screen().cursor_visible());
  EXPECT_EQ(frame.LastKey, "x");
  // The flush has to come before the read: otherwise the first key recorded would be Esc, and x
  // would still be queued.
  EXPECT_EQ(terminal.events, (std::vector<std::string>{"beep", "flush", "key x"}));
  // A person must read the message; the prompt under it is not news.
  EXPECT_EQ(terminal.notices, std::vector<std::string>{"There are no entries to print."});
}

// A message wider than the screen goes on over the next rows, each centred, none of it cut.
TEST_F(ScreenTest, AMessageWiderThanTheScreenGoesOnOverTheRowsAroundItsMiddle) {
  terminal.later = {"x"};
  // The path is 61 characters with its slash. With " is a FIFO, not a" the middle line is 78 wide,
  // and "plain" would make it 84, so it moves down. The lines of 27, 78 and 11 characters then
  // start at columns 27, 2 and 35.
  const auto message =
      "The report cannot be shown: /" + std::string(60, 'p') + " is a FIFO, not a plain file.";
  show_message_and_wait(frame, message);
  EXPECT_EQ(screen().text(12, 27, 27), "The report cannot be shown:");
  EXPECT_EQ(screen().text(13, 1, 80), " /" + std::string(60, 'p') + " is a FIFO, not a ");
  EXPECT_EQ(screen().text(14, 35, 11), "plain file.");
  terminal.later = {"x"};
  // One word of 85 has no blank to break at, so it splits into 80 and 5. Two lines take rows 13
  // and 14, where three took 12 to 14.
  show_message_and_wait(frame, std::string(85, 'M'));
  EXPECT_EQ(screen().text(13, 1, 80), std::string(80, 'M'));
  EXPECT_EQ(screen().text(14, 38, 5), "MMMMM");
}

TEST_F(ScreenTest, MessageScreenEndsAsEachProgramWants) {
  const struct {
    MessageWaitEnd end;
    std::string last_key;
    bool cancel;
  } cases[] = {
      {MessageWaitEnd::cancel, "x", true},
      {MessageWaitEnd::cancel_and_hide_key, "", true},
      {MessageWaitEnd::keep_going, "x", false},
  };
  for (const auto& c : cases) {
    // The flag outlives a call, so without this the keep_going case would find it still set by the
    // case before.
    frame.CancelFlag = false;
    terminal.later = {"x"};
    show_message_and_wait(frame, "Period not open.", c.end);
    EXPECT_EQ(frame.LastKey, c.last_key);
    EXPECT_EQ(frame.CancelFlag, c.cancel);
  }
}

TEST_F(ScreenTest, EnterOrEscWaitsThroughOtherKeysWithABeepEach) {
  terminal.later = {F9, "a", KEY_ENTER, "z"};
  wait_for_enter_or_esc(frame);
  EXPECT_EQ(frame.LastKey, "\r");
  EXPECT_EQ(terminal.events,
            (std::vector<std::string>{"flush", "key F9", "beep", "key a", "beep", "key Enter"}));
  // Reading stops at the first key accepted, so what follows it stays for the next wait.
  EXPECT_EQ(terminal.later, std::deque<std::string>{"z"});

  // Events pile up over the whole test, and the second call is compared with its own events only.
  terminal.events.clear();
  terminal.later = {KEY_ESC};
  wait_for_enter_or_esc(frame);
  EXPECT_EQ(frame.LastKey, KEY_ESC);
  EXPECT_EQ(terminal.events, (std::vector<std::string>{"flush", "key Esc"}));
}

TEST_F(ScreenTest, ConfirmationIgnoresKeysTypedAhead) {
  // Either Enter would have answered the question as a retry before it was read.
  terminal.typed_ahead = {KEY_ENTER, KEY_ENTER};
  terminal.later = {KEY_ESC};
  show_status_message_and_confirm(frame, "Printer not ready.  Enter to retry, Esc to stop.");

  EXPECT_EQ(frame.LastKey, KEY_ESC);
  EXPECT_EQ(terminal.events, (std::vector<std::string>{"flush", "key Esc"}));
  // The copy taken at the key is needed here, because the routine blanks the row once it has its
  // answer.
  EXPECT_EQ(terminal.screen_at_last_key.text(25, 1, 18), "Printer not ready.");
  EXPECT_EQ(screen().text(25, 1, 79), std::string(79, ' '));
  EXPECT_EQ(terminal.notices,
            std::vector<std::string>{"Printer not ready.  Enter to retry, Esc to stop."});
}

TEST_F(ScreenTest, ClearingTheStatusLinesLeavesCursorOnRow25InMessageColours) {
  for (const int row : {24, 25}) {
    terminal.move_cursor(row, 1);
    terminal.write(std::string(80, 'X'));
  }
  // Moves the cursor off the status lines, so that finding it at row 25, column 1 afterwards is
  // the routine's doing.
  terminal.move_cursor(5, 10);
  clear_status_lines(frame);

  for (const int row : {24, 25}) {
    for (int column = 1; column <= 79; ++column) {
      ASSERT_EQ(screen().cell(row, column), in(TEXT)) << row << "," << column;
    }
    EXPECT_EQ(screen().cell(row, 80).character, 'X');  // 79 blanks, not 80
  }
  EXPECT_EQ(screen().cursor(), (CursorPosition{25, 1}));
  EXPECT_EQ(screen().colours(), in(MESSAGE));

  // The status message goes on the cursor's row, in the colours then selected.
  show_status_message(frame, "Press <Esc> to return to Menu.");
  EXPECT_EQ(screen().text(25, 1, 30), "Press <Esc> to return to Menu.");
  EXPECT_EQ(screen().cell(25, 1), in(MESSAGE, 'P'));
  terminal.move_cursor(11, 1);
  show_status_message(frame, "POSTING IS COMPLETE.");
  EXPECT_EQ(screen().text(11, 1, 20), "POSTING IS COMPLETE.");
}

TEST_F(ScreenTest, FrameShowsTitleAndStationAndLeavesTheMiddleToTheProgram) {
  clear_screen_with_frame(frame);

  const std::string row2 = screen().text(2);
  EXPECT_NE(row2.find("Post Journal Entries"), std::string::npos);
  EXPECT_NE(row2.find("Station 007"), std::string::npos);
  // find counts from 0 and screen columns from 1, hence the + 1.
  EXPECT_EQ(screen().cell(2, static_cast<int>(row2.find("Post")) + 1).foreground, 15);
  EXPECT_EQ(screen().cell(1, 40).foreground, 11);  // the lines in the border colour
  for (int row = 4; row <= 22; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen().cell(row, column), in(TEXT)) << row << "," << column;
    }
  }
  EXPECT_EQ(screen().colours(), in(TEXT));
}

TEST_F(ScreenTest, ErrorScreenTellsWhatFailedAndGivesTheScreenBack) {
  clear_screen_with_frame(frame);
  show_text_at(frame, 12, 24, "Posting journal entry 000042");
  // The 28 characters from column 24 end at column 51, so the cursor stands just after them.
  terminal.move_cursor(12, 52);
  // A copy, since screen() refers to the live buffer that the error screen is about to overwrite.
  const ScreenBuffer before = screen();
  terminal.later = {"x", "y"};

  show_error_screen(frame, {ERROR_LOCK_FAILED, "GLACTVTY is held by station 002",
                            platform::STATUS_CONFLICT, 5, platform::OP_GET_EQUAL, "GLACTVTY"});

  // The words may be spread over several notices, so they are joined before the search; the line
  // ends keep a match from running across two notices.
  std::string said;
  for (const auto& line : terminal.notices) said += line + "\n";
  for (const std::string& words :
       {std::string("LDUAPPLY"), std::string("error 249"), describe_error(ERROR_LOCK_FAILED),
        std::string("GLACTVTY is held by station 002"), std::string("File: GLACTVTY"),
        std::string("get equal"), std::string("status 80"), std::string("detail code 5"),
        std::string("Station: 007")}) {
    EXPECT_NE(said.find(words), std::string::npos) << words << " in\n" << said;
  }
  // The screen showed the same words while it waited for its one key.
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += terminal.screen_at_last_key.text(row) + "\n";
  EXPECT_NE(shown.find("File: GLACTVTY"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press any key to continue."), std::string::npos);
  EXPECT_EQ(terminal.later, std::deque<std::string>{"y"});

  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen().text(row), before.text(row)) << row;
  EXPECT_EQ(screen().cursor(), before.cursor());
  EXPECT_EQ(screen().colours(), before.colours());
}

TEST_F(ScreenTest, ErrorScreenWithoutARequestLeavesTheRequestOut) {
  // An empty file name with zero status, detail and operation stands for an error that no file
  // request caused.
  show_error_screen(frame, {ERROR_NOT_STARTED_FROM_MENU, "", 0, 0, 0, ""});
  for (const auto& line : terminal.notices) {
    EXPECT_EQ(line.find("File:"), std::string::npos) << line;
    EXPECT_EQ(line.find("status"), std::string::npos) << line;
  }
  // Unlike the message screen, this one records no flush before its key.
  EXPECT_EQ(terminal.events, (std::vector<std::string>{"beep", "key Esc"}));
}

TEST_F(ScreenTest, ErrorKeyIsAnyKeyOrEscWhenNoneIsLeft) {
  terminal.later = {"q"};
  EXPECT_EQ(read_error_key(frame), "q");
  EXPECT_EQ(frame.LastKey, "q");
  EXPECT_EQ(read_error_key(frame), KEY_ESC);
}

TEST(WrapWordsTest, BreaksAtBlanksAndAWordWiderThanALineGoesOnOverTheNext) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  // At width 9, "one two" takes 7 and "three" would make it 13. The 17-character path splits into
  // 9 and 8, and after "at" it starts on a fresh line instead of filling the 6 places left.
  const Case cases[] = {
      {"", {}},
      {"one two three", {"one two", "three"}},
      {"/a/very/long/path ends", {"/a/very/l", "ong/path", "ends"}},
      {"at /a/very/long/path", {"at", "/a/very/l", "ong/path"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_words(c.text, 9), c.lines) << c.text;
}

}  // namespace
}  // namespace kelto::frame
