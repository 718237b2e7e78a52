// The screen conventions every program shares: colours, the framed screen, the status area on
// rows 24 and 25, key waits and the centred message screen.
#include "frame/screen.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

void show_status_message_and_confirm(Frame& frame, std::string_view message,
                                     std::string_view reason) {
  clear_status_lines(frame);
  if (!reason.empty()) {
    frame.terminal.move_cursor(STATUS_ROW, 1);
    show_status_message(frame, reason.substr(0, STATUS_LINE_WIDTH));
    frame.terminal.move_cursor(LAST_ROW, 1);
  }
  show_status_message(frame, message);
  frame.terminal.notice(message);
  if (!reason.empty()) frame.terminal.notice(reason);
  wait_for_enter_or_esc(frame);
  clear_status_lines(frame);
}

namespace {

void take_next_key(Frame& frame) {
  // A wait always brings a key; should a terminal fail to, Esc confirms nothing.
  frame.LastKey = frame.terminal.read_key(true).value_or(platform::KEY_ESC);
}

}  // namespace

// A key pressed while the program worked, before the question was shown, does not answer it.
void wait_for_any_key(Frame& frame) {
  flush_keyboard(frame);
  take_next_key(frame);
}

void wait_for_enter_or_esc(Frame& frame) {
  flush_keyboard(frame);
  for (;;) {
    take_next_key(frame);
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
  // A message wider than the screen (one that names a path, say) goes on over the rows below,
  // each centred, so that none of it is cut away.
  const auto lines = wrap_words(message, static_cast<std::size_t>(WIDTH));
  int row = MESSAGE_ROW - static_cast<int>(lines.size() > 1 ? (lines.size() - 1) / 2 : 0);
  for (const auto& line : lines) write_at(frame, row++, centred_column(line.size()), line);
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

std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    auto word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > width)
      lines.push_back(std::exchange(line, {}));
    // A word wider than a line (a long path) goes on over the next lines, so none of it is lost.
    while (word.size() > width) {
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace kelto::frame
