// The text screen and keyboard: ncurses on a terminal, or an unattended twin that takes its keys
// from a list and writes what a person would have to read to standard error.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kelto::platform {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

// Key texts as the programs see them: one character, or code 0 and a scan code for F1 to F10.
std::string function_key(int n);  // F1 .. F10
inline const std::string KEY_ESC{"\x1b"};
inline const std::string KEY_ENTER{"\r"};
// Names as `--keys` takes them (F9, F10, Enter, Esc, or one character) and back.
std::optional<std::string> key_from_name(std::string_view name);
std::string key_name(std::string_view key);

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

  // Waits for a key (nullopt never comes back from a wait) or, with wait false, looks once.
  virtual std::optional<std::string> read_key(bool wait) = 0;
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
  // Leaves the screen as it stands for the next program, which takes the terminal over.
  virtual void suspend_for_next_program() = 0;

  virtual bool attended() const = 0;
  // The keys not used yet (unattended), handed on to the next program.
  virtual std::deque<std::string> remaining_keys() const = 0;
};

std::unique_ptr<Terminal> open_screen_terminal();
std::unique_ptr<Terminal> open_unattended_terminal(std::deque<std::string> keys,
                                                   std::ostream& messages);

// Code page 437 to UTF-8 and back, for the edges (terminal, printer, standard output, CSV).
std::string cp437_to_utf8(std::string_view text);
std::optional<std::string> utf8_to_cp437(std::string_view text);

}  // namespace kelto::platform
