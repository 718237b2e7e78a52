// The terminal on ncurses: the programs' 80 x 25 screen kept in a buffer and shown from it at key
// waits and a few times a second, PC colours and keys, and the terminal given back on every way
// out, signals included.
#include "platform/terminal.h"

// curses' macros KEY_ENTER and KEY_BACKSPACE would hide the key texts of those names, so they
// are taken here, before curses is included.
namespace kelto::platform {
namespace {
std::string enter_key() { return KEY_ENTER; }
std::string backspace_key() { return KEY_BACKSPACE; }
}  // namespace
}  // namespace kelto::platform

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal_type.h"

namespace kelto::platform {
namespace {

// What gives the terminal back when the process is ended by a signal. A handler may only call
// async-signal-safe functions, so the bytes to send and the modes to set are ready beforehand.
// This is the terminal's one piece of process-wide state: a signal handler can reach no other.
struct EmergencyRestore {
  volatile std::sig_atomic_t armed = 0;
  bool exit_hook_installed = false;
  termios modes{};
  char sequence[256]{};
  std::size_t length = 0;
};
EmergencyRestore emergency;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int FAULT_SIGNALS[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void restore_in_emergency() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  if (::write(STDOUT_FILENO, emergency.sequence, emergency.length) < 0) {
    // Nothing more can be done for the screen; the modes below matter more.
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &emergency.modes);
}

// Ctrl-C, a kill or a closed terminal: the terminal is given back and the process ends with
// the status a shell expects (130 for Ctrl-C).
void on_ending_signal(int signal_number) {
  restore_in_emergency();
  _exit(128 + signal_number);
}

// A fault: the terminal is given back, then the signal does what it would have done.
void on_fault_signal(int signal_number) {
  restore_in_emergency();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void restore_at_exit() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  curs_set(1);
  endwin();
}

void append_capability(const char* name) {
  const char* bytes = tigetstr(name);
  if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) return;
  const std::size_t size = std::strlen(bytes);
  if (emergency.length + size > sizeof emergency.sequence) return;
  std::memcpy(emergency.sequence + emergency.length, bytes, size);
  emergency.length += size;
}

void arm_emergency_restore(const termios& modes) {
  emergency.modes = modes;
  emergency.length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) append_capability(name);
  emergency.armed = 1;
  if (!emergency.exit_hook_installed)
    emergency.exit_hook_installed = std::atexit(restore_at_exit) == 0;
  for (const int s : ENDING_SIGNALS) std::signal(s, on_ending_signal);
  for (const int s : FAULT_SIGNALS) std::signal(s, on_fault_signal);
}

void disarm_emergency_restore() {
  emergency.armed = 0;
  for (const int s : ENDING_SIGNALS) std::signal(s, SIG_DFL);
  for (const int s : FAULT_SIGNALS) std::signal(s, SIG_DFL);
}

// The text inside is code page 437; the terminal speaks UTF-8.
void use_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// --- Colours ---

// PC colour numbers (blue 1, green 2, cyan 3, red 4, ...) in curses' order (red 1, green 2, ...).
constexpr short CURSES_OF_PC[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { none, eight, sixteen };

class Palette {
 public:
  void start() {
    if (!has_colors() || start_color() != OK) return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    if (COLORS >= 16 && COLOR_PAIRS >= 256) {
      mode_ = ColourMode::sixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      mode_ = ColourMode::eight;
    }
  }

  // The attributes and colour pair that show a cell's colours. Pair 0 is curses' own, set to
  // light grey on black above, so the pair numbers are counted from that pair of colours.
  void look_of(const ScreenCell& cell, attr_t& attributes, short& pair) {
    const int foreground = cell.foreground & 15;
    const int background = cell.background & 15;
    attributes = cell.foreground >= BLINK ? A_BLINK : A_NORMAL;
    pair = 0;
    if (mode_ == ColourMode::none) {
      if (background != 0) attributes |= A_REVERSE;
      if (foreground >= 8) attributes |= A_BOLD;
    } else if (mode_ == ColourMode::eight) {
      // Bright foregrounds are bold; a bright background is shown plain.
      if (foreground >= 8) attributes |= A_BOLD;
      pair = make_pair(8, foreground & 7, background & 7);
    } else {
      pair = make_pair(16, foreground, background);
    }
  }

 private:
  static short curses_colour(int pc) {
    return static_cast<short>(CURSES_OF_PC[pc & 7] + ((pc & 8) != 0 ? 8 : 0));
  }
  short make_pair(int count, int foreground, int background) {
    const int number = background * count + (foreground + count - 7) % count;
    if (number != 0 && !made_[static_cast<std::size_t>(number)]) {
      init_pair(static_cast<short>(number), curses_colour(foreground), curses_colour(background));
      made_[static_cast<std::size_t>(number)] = true;
    }
    return static_cast<short>(number);
  }

  ColourMode mode_ = ColourMode::none;
  std::bitset<256> made_;
};

// --- Keys ---

// curses' codes of the keys that a PC gives as code 0 and a scan code.
struct ScanCodeOf {
  int curses_code;
  int scan_code;
};
constexpr ScanCodeOf SCAN_CODES[] = {
    {KEY_UP, SCAN_UP},          {KEY_DOWN, SCAN_DOWN},       {KEY_LEFT, SCAN_LEFT},
    {KEY_RIGHT, SCAN_RIGHT},    {KEY_HOME, SCAN_HOME},       {KEY_END, SCAN_END},
    {KEY_PPAGE, SCAN_PAGE_UP},  {KEY_NPAGE, SCAN_PAGE_DOWN}, {KEY_DC, SCAN_DELETE},
    {KEY_BTAB, SCAN_SHIFT_TAB},
};

std::optional<std::string> key_of_curses_code(wint_t code) {
  const auto value = static_cast<int>(code);
  if (value >= KEY_F(1) && value <= KEY_F(10)) return function_key(value - KEY_F0);
  if (value == KEY_BACKSPACE) return backspace_key();
  if (value == KEY_ENTER) return enter_key();
  for (const auto& entry : SCAN_CODES) {
    if (entry.curses_code == value) return scan_code_key(entry.scan_code);
  }
  return std::nullopt;
}

std::optional<std::string> key_of_character(wint_t character) {
  if (character == L'\r' || character == L'\n') return enter_key();
  if (character == 127 || character == 8) return backspace_key();
  const auto code = cp437_from_unicode(static_cast<char32_t>(character));
  if (!code) return std::nullopt;  // a character the system cannot hold
  return std::string(1, static_cast<char>(*code));
}

std::vector<std::string> wrap(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word.substr(0, width);
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// --- The terminal ---

constexpr auto DRAW_INTERVAL = std::chrono::milliseconds(200);
constexpr int INTERRUPTED_READS_LIMIT = 1000;
// How early a read given a time limit may come back and still be taken as having timed out.
constexpr auto TIMER_SLACK = std::chrono::milliseconds(10);

class CursesTerminal final : public Terminal {
 public:
  CursesTerminal() { open(); }
  ~CursesTerminal() override { close(); }
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void set_colours(int foreground, int background) override {
    shown_.set_colours(foreground, background);
  }
  void clear() override {
    changed();
    shown_.clear();
  }
  void move_cursor(int row, int column) override {
    changed();
    shown_.move_cursor(row, column);
  }
  void show_cursor(bool visible) override {
    changed();
    shown_.show_cursor(visible);
  }
  void write(std::string_view text) override {
    changed();
    shown_.write(text);
    if (std::chrono::steady_clock::now() - last_draw_ >= DRAW_INTERVAL) draw();
  }
  void beep() override { ::beep(); }

  std::optional<std::string> read_key(bool wait) override;
  std::optional<std::string> read_key_within(std::chrono::milliseconds limit) override;
  bool input_ended() const override { return keyboard_gone_; }
  void flush_keyboard() override { flushinp(); }
  // The line is on the screen where the program put it; it is kept until a key is read, so that
  // one the program ends on is not taken away unread with the screen.
  void notice(std::string_view text) override { unread_.emplace_back(text); }

  void save_screen() override { saved_ = shown_; }
  void restore_screen() override {
    changed();
    shown_ = saved_;
  }
  void refresh() override {
    if (dirty_) draw();
  }
  void close() override;
  void suspend_for_next_program() override;
  bool attended() const override { return true; }
  std::deque<std::string> remaining_keys() const override { return {}; }

 private:
  enum class State { active, suspended, closed };

  void open();
  void changed() { dirty_ = true; }
  void take_back();
  void draw();
  void draw_whole();
  void draw_too_small(int rows, int columns);
  bool too_small() const { return LINES < SCREEN_ROWS - 1 || COLS < SCREEN_COLUMNS; }
  enum class ReadResult { nothing, key, failed };
  struct KeyRead {
    ReadResult result = ReadResult::nothing;
    std::string key;
    int error = 0;
  };
  // Reads a key: `wait_ms` -1 waits for one, 0 only looks, more waits that long at most.
  KeyRead next_key(int wait_ms);
  // The wait for a key, ended with none at `until` when there is one.
  std::optional<std::string> wait_for_key(
      std::optional<std::chrono::steady_clock::time_point> until);

  SCREEN* screen_ = nullptr;
  State state_ = State::closed;
  Palette palette_;
  ScreenBuffer shown_;
  ScreenBuffer saved_;
  bool dirty_ = true;
  bool keyboard_gone_ = false;
  std::chrono::steady_clock::time_point last_draw_{};
  std::vector<std::string> unread_;
};

void CursesTerminal::open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("there is no terminal: standard input and output are not one");
  }
  if (emergency.armed) throw std::runtime_error("the terminal is already in use");
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) throw std::runtime_error("the terminal cannot be read");
  use_utf8_locale();
  if (auto problem = terminal_type_problem()) throw std::runtime_error(*problem);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) throw std::runtime_error("the terminal type in TERM is unknown");
  set_term(screen_);
  state_ = State::active;
  arm_emergency_restore(modes);
  // Not raw: Ctrl-C must stay a signal, so that it ends the program and not the terminal.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);  // a lone Esc comes at once
  curs_set(0);
  palette_.start();
  // Keys pressed while the program before this one worked are not meant for this one's screens.
  flushinp();
  // Nothing is drawn before the program writes its first screen.
  last_draw_ = std::chrono::steady_clock::now();
}

void CursesTerminal::close() {
  if (state_ == State::closed) return;
  if (state_ == State::suspended) reset_prog_mode();
  curs_set(1);
  wmove(stdscr, LINES - 1, 0);
  wrefresh(stdscr);
  endwin();
  disarm_emergency_restore();
  delscreen(screen_);
  screen_ = nullptr;
  state_ = State::closed;
  // The screen is gone: what nobody has had a key's time to read is repeated on the shell's,
  // with any control character a record put in it made a blank, as the unattended notices are.
  for (auto& line : unread_) {
    blank_control_characters(line);
    std::fprintf(stderr, "%s\n", cp437_to_utf8(line).c_str());
  }
  std::fflush(stderr);
  unread_.clear();
}

// The screen stays as it is drawn and in the alternate screen, and the terminal's modes go back
// to the shell's, so that the next program finds them as the first one did and takes over.
void CursesTerminal::suspend_for_next_program() {
  if (state_ != State::active) return;
  draw();
  reset_shell_mode();
  std::fflush(stdout);
  state_ = State::suspended;
}

void CursesTerminal::take_back() {
  if (state_ != State::suspended) return;
  reset_prog_mode();
  state_ = State::active;
  draw_whole();
}

void CursesTerminal::draw() {
  take_back();
  last_draw_ = std::chrono::steady_clock::now();
  dirty_ = false;
  if (too_small()) return draw_too_small(LINES, COLS);
  // With only 24 rows, row 1 (the top edge of the frame) is the one left out.
  const int first_row = LINES >= SCREEN_ROWS ? 1 : 2;
  for (int row = first_row; row <= SCREEN_ROWS; ++row) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
      const ScreenCell& cell = shown_.cell(row, column);
      const wchar_t glyph[2] = {
          static_cast<wchar_t>(cp437_glyph(static_cast<unsigned char>(cell.character))), L'\0'};
      attr_t attributes = A_NORMAL;
      short pair = 0;
      palette_.look_of(cell, attributes, pair);
      cchar_t image{};
      setcchar(&image, glyph, attributes, pair, nullptr);
      mvwadd_wch(stdscr, row - first_row, column - 1, &image);
    }
  }
  const CursorPosition at = shown_.cursor();
  wmove(stdscr, std::max(at.row - first_row, 0), std::min(at.column, SCREEN_COLUMNS) - 1);
  curs_set(shown_.cursor_visible() ? 1 : 0);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::draw_whole() {
  werase(stdscr);
  clearok(curscr, TRUE);
  draw();
}

void CursesTerminal::draw_too_small(int rows, int columns) {
  werase(stdscr);
  const std::string text = "This window is " + std::to_string(columns) + " x " +
                           std::to_string(rows) +
                           "; the ledger needs at least 80 x 24. Make it larger, or press "
                           "Ctrl-C to leave.";
  int row = 0;
  for (const auto& line : wrap(text, static_cast<std::size_t>(std::max(columns, 1)))) {
    if (row < rows) mvwaddstr(stdscr, row++, 0, line.c_str());
  }
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

// One read from curses. A resize redraws and is no key. While the window is too small to show
// the screen, keys are not taken: nobody should confirm what they cannot see.
CursesTerminal::KeyRead CursesTerminal::next_key(int wait_ms) {
  wint_t code = 0;
  errno = 0;
  wtimeout(stdscr, wait_ms);
  const int kind = wget_wch(stdscr, &code);
  if (kind == ERR) return {ReadResult::failed, {}, errno};
  if (kind == KEY_CODE_YES && code == static_cast<wint_t>(KEY_RESIZE)) {
    draw_whole();
    return {};
  }
  if (too_small()) {
    ::beep();
    return {};
  }
  auto key = kind == KEY_CODE_YES ? key_of_curses_code(code) : key_of_character(code);
  if (!key) {
    // A character the code page lacks (typed or pasted) cannot be taken: the beep says that it
    // was not, rather than a field or a search holding less than was typed without a word.
    if (kind != KEY_CODE_YES) ::beep();
    return {};
  }
  return {ReadResult::key, std::move(*key), 0};
}

std::optional<std::string> CursesTerminal::read_key(bool wait) {
  if (wait) return wait_for_key(std::nullopt);
  if (keyboard_gone_) return std::nullopt;
  if (dirty_ && std::chrono::steady_clock::now() - last_draw_ >= DRAW_INTERVAL) draw();
  // Only what is waiting already; a few keys that mean nothing here are passed over.
  for (int tries = 0; tries < 16; ++tries) {
    KeyRead read = next_key(0);
    if (read.result == ReadResult::key) {
      unread_.clear();
      return std::move(read.key);
    }
    if (read.result == ReadResult::failed) break;
  }
  return std::nullopt;
}

std::optional<std::string> CursesTerminal::read_key_within(std::chrono::milliseconds limit) {
  return wait_for_key(std::chrono::steady_clock::now() + limit);
}

std::optional<std::string> CursesTerminal::wait_for_key(
    std::optional<std::chrono::steady_clock::time_point> until) {
  if (keyboard_gone_) return KEY_ESC;
  if (before_wait) before_wait();
  draw();
  for (int interrupted = 0;;) {
    int wait_ms = -1;
    if (until) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      wait_ms = static_cast<int>(left.count());
    }
    KeyRead read = next_key(wait_ms);
    if (read.result == ReadResult::key) {
      unread_.clear();
      return std::move(read.key);
    }
    if (read.result == ReadResult::nothing) continue;
    // A read that may wait only so long comes back empty when the time is up. Before then, a
    // waiting read fails when a signal interrupts it or the input has ended (the terminal went
    // away): the wait then gets Esc, as an unattended one does, and so does every later one.
    if (until && read.error == 0 && std::chrono::steady_clock::now() + TIMER_SLACK >= *until) {
      return std::nullopt;
    }
    if (read.error == EINTR && ++interrupted < INTERRUPTED_READS_LIMIT) continue;
    keyboard_gone_ = true;
    return KEY_ESC;
  }
}

}  // namespace

std::unique_ptr<Terminal> open_screen_terminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace kelto::platform
