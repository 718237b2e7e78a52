// Key texts and their names, the screen buffer every terminal keeps, and the unattended terminal
// that plays a list of keys and writes what a person must read to its message stream.
#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelto::platform {

std::string function_key(int n) {
  if (n < 1 || n > 10) throw std::invalid_argument("function keys run from F1 to F10");
  return scan_code_key(58 + n);
}

std::string scan_code_key(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

namespace {

struct NamedKey {
  std::string_view name;
  std::string key;
};

// Every key that has a name of its own rather than being its character.
const std::vector<NamedKey>& named_keys() {
  static const std::vector<NamedKey> keys{
      {"F1", function_key(1)},
      {"F2", function_key(2)},
      {"F3", function_key(3)},
      {"F4", function_key(4)},
      {"F5", function_key(5)},
      {"F6", function_key(6)},
      {"F7", function_key(7)},
      {"F8", function_key(8)},
      {"F9", function_key(9)},
      {"F10", function_key(10)},
      {"Enter", KEY_ENTER},
      {"Esc", KEY_ESC},
      {"Tab", KEY_TAB},
      {"Backspace", KEY_BACKSPACE},
      {"Shift-Tab", scan_code_key(SCAN_SHIFT_TAB)},
      {"Up", scan_code_key(SCAN_UP)},
      {"Down", scan_code_key(SCAN_DOWN)},
      {"Left", scan_code_key(SCAN_LEFT)},
      {"Right", scan_code_key(SCAN_RIGHT)},
      {"Home", scan_code_key(SCAN_HOME)},
      {"End", scan_code_key(SCAN_END)},
      {"PgUp", scan_code_key(SCAN_PAGE_UP)},
      {"PgDn", scan_code_key(SCAN_PAGE_DOWN)},
      {"Del", scan_code_key(SCAN_DELETE)},
  };
  return keys;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::string> key_from_name(std::string_view name) {
  for (const auto& named : named_keys()) {
    if (same_name(named.name, name)) return named.key;
  }
  // Anything else is one character, given in UTF-8.
  auto character = utf8_to_cp437(name);
  if (character && character->size() == 1) return character;
  return std::nullopt;
}

std::string key_name(std::string_view key) {
  for (const auto& named : named_keys()) {
    if (named.key == key) return std::string{named.name};
  }
  if (key.size() == 2 && key[0] == '\0') {
    return "scan code " + std::to_string(static_cast<unsigned char>(key[1]));
  }
  return cp437_to_utf8(key);
}

// --- The screen buffer ---

void ScreenBuffer::set_colours(int foreground, int background) {
  // Colour numbers beyond the PC's range wrap as they would on its screen.
  pen_.foreground = static_cast<std::uint8_t>(foreground & 31);
  pen_.background = static_cast<std::uint8_t>(background & 15);
}

void ScreenBuffer::clear() {
  ScreenCell blank = pen_;
  blank.character = ' ';
  cells_.fill(blank);
  cursor_ = {};
}

void ScreenBuffer::move_cursor(int row, int column) {
  cursor_.row = std::clamp(row, 1, SCREEN_ROWS);
  // One past the last column is where the cursor stands after a write that reached the edge.
  cursor_.column = std::clamp(column, 1, SCREEN_COLUMNS + 1);
}

void ScreenBuffer::write(std::string_view text) {
  const auto room = static_cast<std::size_t>(SCREEN_COLUMNS + 1 - cursor_.column);
  const auto shown = text.substr(0, std::min(text.size(), room));
  auto at = static_cast<std::size_t>((cursor_.row - 1) * SCREEN_COLUMNS + cursor_.column - 1);
  for (const char c : shown) {
    cells_[at] = pen_;
    cells_[at++].character = c;
  }
  cursor_.column += static_cast<int>(shown.size());
}

const ScreenCell& ScreenBuffer::cell(int row, int column) const {
  if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) {
    throw std::out_of_range("no such screen position");
  }
  return cells_[static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + column - 1)];
}

std::string ScreenBuffer::text(int row, int column, int width) const {
  const int last = width > 0 ? std::min(SCREEN_COLUMNS, column + width - 1) : SCREEN_COLUMNS;
  std::string out;
  for (int c = column; c <= last; ++c) out.push_back(cell(row, c).character);
  return out;
}

// --- The unattended terminal ---

namespace {

class UnattendedTerminal final : public Terminal {
 public:
  UnattendedTerminal(std::deque<std::string> keys, std::ostream& messages)
      : keys_(std::move(keys)), messages_(messages) {}

  // Nobody looks at the screen; what a person must read comes through notice().
  void set_colours(int, int) override {}
  void clear() override {}
  void move_cursor(int, int) override {}
  void show_cursor(bool) override {}
  void write(std::string_view) override {}
  void beep() override {}

  // A wait takes the next key; with none left it gets Esc, so nothing hangs and nothing is
  // confirmed by default. Nobody types ahead, so a poll sees no key.
  std::optional<std::string> read_key(bool wait) override {
    if (!wait) return std::nullopt;
    if (before_wait) before_wait();
    if (keys_.empty()) return KEY_ESC;
    auto key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool input_ended() const override { return keys_.empty(); }
  void flush_keyboard() override {}

  // A control character in the text (one a record holds, quoted in a message) is written as a
  // blank, as in a report line: it must not act on the operator's terminal nor split the line.
  void notice(std::string_view text) override {
    std::string line(text);
    blank_control_characters(line);
    messages_ << cp437_to_utf8(line) << '\n';
    messages_.flush();
    // Standard error is the last place to report to; a failed line must not stop the program.
    messages_.clear();
  }

  void save_screen() override {}
  void restore_screen() override {}
  void refresh() override {}
  void close() override {}
  void suspend_for_next_program() override {}
  bool attended() const override { return false; }
  std::deque<std::string> remaining_keys() const override { return keys_; }

 private:
  std::deque<std::string> keys_;
  std::ostream& messages_;
};

}  // namespace

std::unique_ptr<Terminal> open_unattended_terminal(std::deque<std::string> keys,
                                                   std::ostream& messages) {
  return std::make_unique<UnattendedTerminal>(std::move(keys), messages);
}

}  // namespace kelto::platform
