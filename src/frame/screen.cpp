// The screen conventions every program shares: colours, the framed screen, the status area on
// rows 24 and 25, key waits, the centred message screen and the error screen.
#include "frame/screen.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frame/errors.h"
#include "platform/keyed_files.h"

namespace kelto::frame {
namespace {

constexpr int STATUS_ROW = 24;
constexpr int LAST_ROW = platform::SCREEN_ROWS;
constexpr int WIDTH = platform::SCREEN_COLUMNS;

// cp437 box drawing characters.
constexpr char DOUBLE_HORIZONTAL = '\xCD';
constexpr char DOUBLE_VERTICAL = '\xBA';
constexpr char DOUBLE_TOP_LEFT = '\xC9';
constexpr char DOUBLE_TOP_RIGHT = '\xBB';
constexpr char DOUBLE_BOTTOM_LEFT = '\xC8';
constexpr char DOUBLE_BOTTOM_RIGHT = '\xBC';
constexpr char SINGLE_HORIZONTAL = '\xC4';

void write_at(Frame& frame, int row, int column, std::string_view text) {
  frame.terminal.move_cursor(row, column);
  frame.terminal.write(text);
}

// The standard frame: the program's title and the station in a box over rows 1 to 3, and a rule
// on row 23 above the status area. Rows 4 to 22 are the program's. Row 1 holds nothing to read,
// so a terminal of 24 rows may leave it out.
void draw_screen_frame(Frame& frame) {
  const auto& colours = frame.FrameColours;
  // A border in the background's colour would not show; the lines then take the text's colour.
  const int line_colour =
      colours.border != colours.background ? colours.border : colours.foreground;
  const std::string station = "Station " + frame.StationCode.substr(0, 8);
  const auto title_room = static_cast<std::size_t>(WIDTH - 6) - station.size();
  const std::string title = frame.common().ProgramTitle.substr(0, title_room);

  frame.terminal.set_colours(line_colour, colours.background);
  write_at(frame, 1, 1,
           DOUBLE_TOP_LEFT + std::string(WIDTH - 2, DOUBLE_HORIZONTAL) + DOUBLE_TOP_RIGHT);
  write_at(frame, 2, 1, std::string(1, DOUBLE_VERTICAL));
  write_at(frame, 2, WIDTH, std::string(1, DOUBLE_VERTICAL));
  write_at(frame, 3, 1,
           DOUBLE_BOTTOM_LEFT + std::string(WIDTH - 2, DOUBLE_HORIZONTAL) + DOUBLE_BOTTOM_RIGHT);
  write_at(frame, LAST_ROW - 2, 1, std::string(WIDTH, SINGLE_HORIZONTAL));

  frame.terminal.set_colours(colours.foreground, colours.background);
  std::string inside(WIDTH - 2, ' ');
  inside.replace(1, title.size(), title);
  inside.replace(inside.size() - 1 - station.size(), station.size(), station);
  write_at(frame, 2, 2, inside);
}

}  // namespace

void use_text_colours(Frame& frame) {
  const auto& colours = frame.common().TextColours;
  frame.terminal.set_colours(colours.foreground, colours.background);
}

void use_message_colours(Frame& frame) {
  frame.terminal.set_colours(frame.MessageColours.foreground, frame.MessageColours.background);
}

void clear_screen(Frame& frame) {
  use_text_colours(frame);
  frame.terminal.clear();
}

void clear_screen_with_frame(Frame& frame) {
  clear_screen(frame);
  draw_screen_frame(frame);
  // The frame leaves the screen as clear_screen did: text colours, cursor at the top.
  use_text_colours(frame);
  frame.terminal.move_cursor(1, 1);
}

void clear_status_lines(Frame& frame) {
  use_text_colours(frame);
  const std::string blanks(STATUS_LINE_WIDTH, ' ');
  write_at(frame, STATUS_ROW, 1, blanks);
  write_at(frame, LAST_ROW, 1, blanks);
  frame.terminal.move_cursor(LAST_ROW, 1);
  use_message_colours(frame);
}

// The programs put the cursor at the start of the row they want the message on.
void show_status_message(Frame& frame, std::string_view message) { frame.terminal.write(message); }

void clear_and_show_status_message(Frame& frame, std::string_view message) {
  clear_status_lines(frame);
  show_status_message(frame, message);
}

void show_status_message_and_confirm(Frame& frame, std::string_view message) {
  clear_and_show_status_message(frame, message);
  frame.terminal.notice(message);
  // Keys typed before the question was shown must not answer it.
  flush_keyboard(frame);
  wait_for_enter_or_esc(frame);
  clear_status_lines(frame);
}

void wait_for_any_key(Frame& frame) {
  // A wait always brings a key; should a terminal fail to, Esc confirms nothing.
  frame.LastKey = frame.terminal.read_key(true).value_or(platform::KEY_ESC);
}

void wait_for_enter_or_esc(Frame& frame) {
  for (;;) {
    wait_for_any_key(frame);
    if (frame.LastKey == platform::KEY_ENTER || frame.LastKey == platform::KEY_ESC) return;
    frame.terminal.beep();
  }
}

void flush_keyboard(Frame& frame) { frame.terminal.flush_keyboard(); }

void show_text_at(Frame& frame, int row, int column, std::string_view text) {
  use_text_colours(frame);
  write_at(frame, row, column, text);
}

int centred_column(std::size_t length) {
  return std::max(1, 41 - static_cast<int>((length + 1) / 2));
}

void show_blinking_text(Frame& frame, int row, int column, std::string_view text) {
  const auto& banner = frame.common().BannerColours;
  frame.terminal.set_colours(banner.foreground + platform::BLINK, banner.background);
  write_at(frame, row, column, text);
  use_text_colours(frame);
}

void show_printing_banner(Frame& frame, std::string_view banner) {
  show_blinking_text(frame, MESSAGE_ROW, centred_column(banner.size()), banner);
}

void show_message_and_wait(Frame& frame, std::string_view message, MessageWaitEnd end) {
  clear_screen_with_frame(frame);
  frame.terminal.show_cursor(false);
  write_at(frame, MESSAGE_ROW, centred_column(message.size()), message);
  frame.terminal.notice(message);
  clear_status_lines(frame);
  use_text_colours(frame);
  show_status_message(frame, PRESS_ANY_KEY);
  frame.LastKey.clear();
  frame.terminal.beep();
  wait_for_any_key(frame);
  if (end == MessageWaitEnd::cancel_and_hide_key) frame.LastKey.clear();
  if (end != MessageWaitEnd::keep_going) frame.CancelFlag = true;
}

// --- The error screen ---

namespace {

constexpr int ERROR_FOREGROUND = 15;  // white on red
constexpr int ERROR_BACKGROUND = 4;
constexpr int ERROR_MARGIN = 3;
constexpr std::size_t ERROR_TEXT_WIDTH = WIDTH - 2 * (ERROR_MARGIN - 1);

struct Words {
  int code;
  std::string_view words;
};

constexpr Words OPERATION_WORDS[] = {
    {platform::OP_OPEN, "open"},
    {platform::OP_CLOSE, "close"},
    {platform::OP_INSERT, "insert"},
    {platform::OP_UPDATE, "update"},
    {platform::OP_DELETE, "delete"},
    {platform::OP_GET_EQUAL, "get equal"},
    {platform::OP_GET_NEXT, "get next"},
    {platform::OP_GET_PREVIOUS, "get previous"},
    {platform::OP_GET_GREATER_OR_EQUAL, "get greater or equal"},
    {platform::OP_GET_FIRST, "get first"},
    {platform::OP_GET_LAST, "get last"},
    {platform::OP_CREATE, "create"},
    {platform::OP_BEGIN_LOCK, "begin lock"},
    {platform::OP_END_LOCK, "end lock"},
};

constexpr Words STATUS_WORDS[] = {
    {platform::STATUS_OK, "done"},
    {platform::STATUS_NO_RECORD, "no such record"},
    {platform::STATUS_NOT_FOUND, "not found"},
    {platform::STATUS_END_OF_FILE, "end of file"},
    {platform::STATUS_DUPLICATE_KEY, "the key is on file already"},
    {platform::STATUS_NOT_OPEN, "the file is not open"},
    {platform::STATUS_NO_CURRENT_RECORD, "no record read before"},
    {platform::STATUS_FILE_MISSING, "the file is missing"},
    {platform::STATUS_BAD_RECORD_LENGTH, "wrong record length"},
    {platform::STATUS_CONFLICT, "changed by another station"},
};

// "get equal (operation 5)"
template <std::size_t N>
std::string named(const Words (&table)[N], int code, std::string_view kind) {
  const auto found = std::find_if(std::begin(table), std::end(table),
                                  [code](const Words& entry) { return entry.code == code; });
  const std::string number = "(" + std::string(kind) + " " + std::to_string(code) + ")";
  return found != std::end(table) ? std::string(found->words) + " " + number : number;
}

// Breaks text into lines of at most `width` characters at blanks; a longer word is cut.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const auto word = text.substr(at, std::min(end - at, width));
    if (!line.empty() && line.size() + 1 + word.size() > width)
      lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The lines of the error screen: what failed, the occurrence's own words, the last request.
std::vector<std::string> error_lines(const Frame& frame, const ErrorScreenContext& context) {
  const std::string program = frame.program.name.empty() ? "The program" : frame.program.name;
  std::vector<std::string> lines{
      program + " has stopped: error " + std::to_string(context.error_number) + ".",
      describe_error(context.error_number)};
  if (!context.detail.empty()) lines.push_back(context.detail);
  if (!context.file_name.empty()) {
    lines.push_back("File: " + context.file_name);
    lines.push_back("Last request: " + named(OPERATION_WORDS, context.operation, "operation") +
                    ", " + named(STATUS_WORDS, context.status, "status") + ", detail code " +
                    std::to_string(context.detail_code));
  }
  lines.push_back("Station: " + frame.StationCode);
  return lines;
}

}  // namespace

void show_error_screen(Frame& frame, const ErrorScreenContext& context) {
  auto& terminal = frame.terminal;
  terminal.save_screen();
  terminal.set_colours(ERROR_FOREGROUND, ERROR_BACKGROUND);
  terminal.clear();
  terminal.show_cursor(false);
  // The heading stands on row 3 with a blank row under it; the rest follows, as much as fits.
  int row = 3;
  for (const auto& line : error_lines(frame, context)) {
    for (const auto& part : wrap_words(line, ERROR_TEXT_WIDTH)) {
      if (row < STATUS_ROW - 1) write_at(frame, row, ERROR_MARGIN, part);
      row = row == 3 ? 5 : row + 1;
    }
    terminal.notice(line);
  }
  write_at(frame, LAST_ROW, ERROR_MARGIN, PRESS_ANY_KEY);
  terminal.beep();
  // The error stays on the screen until it has been seen.
  (void)terminal.read_key(true);
  terminal.restore_screen();
}

std::string read_error_key(Frame& frame) {
  wait_for_any_key(frame);
  return frame.LastKey;
}

}  // namespace kelto::frame
