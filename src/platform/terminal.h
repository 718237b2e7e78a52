// The text screen and keyboard: ncurses on a terminal, or an unattended twin that takes its keys
// from a list and writes what a person would have to read to standard error.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// The screen and the keys speak code page 437, as every text inside the system does.
#include "platform/code_page.h"

namespace kelto::platform {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;
// A foreground of BLINK or more blinks; the colour is the rest.
inline constexpr int BLINK = 16;

// Key texts as the programs see them: one character, or code 0 and a PC scan code.
std::string function_key(int n);  // F1 .. F10: code 0, then 58 + n
std::string scan_code_key(int scan_code);
inline const std::string KEY_ESC{"\x1b"};
inline const std::string KEY_ENTER{"\r"};
inline const std::string KEY_TAB{"\t"};
inline const std::string KEY_BACKSPACE{"\b"};
inline constexpr int SCAN_SHIFT_TAB = 15;
inline constexpr int SCAN_HOME = 71;
inline constexpr int SCAN_UP = 72;
inline constexpr int SCAN_PAGE_UP = 73;
inline constexpr int SCAN_LEFT = 75;
inline constexpr int SCAN_RIGHT = 77;
inline constexpr int SCAN_END = 79;
inline constexpr int SCAN_DOWN = 80;
inline constexpr int SCAN_PAGE_DOWN = 81;
inline constexpr int SCAN_DELETE = 83;
// Names as `--keys` takes them (F1 .. F10, Enter, Esc, or one character; also Tab, Backspace,
// Up, Down, Left, Right, Home, End, PgUp, PgDn, Del, Shift-Tab) and back. One character is
// given and named in UTF-8.
std::optional<std::string> key_from_name(std::string_view name);
std::string key_name(std::string_view key);

struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};

// One position of the screen: a code page 437 character and its colours.
struct ScreenCell {
  char character = ' ';
  std::uint8_t foreground = 7;  // 0..15, BLINK added when it blinks
  std::uint8_t background = 0;  // 0..15
  bool operator==(const ScreenCell&) const = default;
};

// The 80 x 25 screen as the programs see it, with its cursor and the colours selected. The screen
// terminal keeps one and shows it; tests read it.
class ScreenBuffer {
 public:
  void set_colours(int foreground, int background);
  void clear();  // blanks in the selected colours, cursor to row 1, column 1
  void move_cursor(int row, int column);
  void write(std::string_view text);
  void show_cursor(bool visible) { cursor_visible_ = visible; }

  const ScreenCell& cell(int row, int column) const;
  // The characters of a row from a column on, `width` of them (to the end of the row when 0).
  std::string text(int row, int column = 1, int width = 0) const;
  CursorPosition cursor() const { return cursor_; }
  bool cursor_visible() const { return cursor_visible_; }
  ScreenCell colours() const { return pen_; }

 private:
  std::array<ScreenCell, SCREEN_ROWS * SCREEN_COLUMNS> cells_{};
  CursorPosition cursor_;
  ScreenCell pen_;
  bool cursor_visible_ = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Colours are 0..15; a foreground of 16 or more blinks. Rows and columns are 1-based.
  virtual void set_colours(int foreground, int background) = 0;
  virtual void clear() = 0;
  virtual void move_cursor(int row, int column) = 0;
  virtual void show_cursor(bool visible) = 0;
  // Writes code page 437 text at the cursor, which moves on; text past column 80 is cut.
  virtual void write(std::string_view text) = 0;
  virtual void beep() = 0;

  // Waits for a key (nullopt never comes back from a wait) or, with wait false, looks once. A
  // wait gets Esc when no key can come any more: the unattended keys are used up, or the
  // terminal's input has ended.
  virtual std::optional<std::string> read_key(bool wait) = 0;
  // Waits for a key as read_key(true) does, but for `limit` at most: none when no key came in
  // that time, so that a screen can be brought up to date while nobody types. Where the keys
  // are given beforehand, one is there at once or none can come, and the wait is read_key's.
  virtual std::optional<std::string> read_key_within(std::chrono::milliseconds /*limit*/) {
    return read_key(true);
  }
  // Run before every wait for a key: what must not be held while a person thinks is let go.
  std::function<void()> before_wait;
  // True once no key can come any more, so that a wait can only get Esc.
  virtual bool input_ended() const = 0;
  virtual void flush_keyboard() = 0;

  // A line a person must read (a message, a warning, an error screen's words). The screen shows it
  // where the program put it; the unattended twin writes it to its message stream.
  virtual void notice(std::string_view text) = 0;

  // Saves and restores the whole screen, around the error screen.
  virtual void save_screen() = 0;
  virtual void restore_screen() = 0;

  // Brings the screen up to date; the screen also does this at every key wait.
  virtual void refresh() = 0;
  // Gives the terminal back as it was found; safe to call more than once.
  virtual void close() = 0;
  // Leaves the screen as it stands for the program that replaces this process, without showing
  // the shell's screen in between. Using the terminal again takes it back; close() still restores.
  virtual void suspend_for_next_program() = 0;

  virtual bool attended() const = 0;
  // The keys not used yet (unattended), handed on to the next program.
  virtual std::deque<std::string> remaining_keys() const = 0;
};

// The terminal on standard input and output. Throws std::runtime_error when there is none. In a
// terminal of only 24 rows, row 1 (the top edge of the standard frame) is not shown; one smaller
// than 80 x 24 says so and takes no keys until it is made larger.
std::unique_ptr<Terminal> open_screen_terminal();
std::unique_ptr<Terminal> open_unattended_terminal(std::deque<std::string> keys,
                                                   std::ostream& messages);

}  // namespace kelto::platform
