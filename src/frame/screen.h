// The screen conventions every program shares: the framed 80 x 25 screen, the status area on
// rows 24 and 25, centred messages on row 13, and key waits that leave the key in LastKey.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"

namespace kelto::frame {

inline constexpr int STATUS_LINE_WIDTH = 79;
inline constexpr int MESSAGE_ROW = 13;
inline constexpr std::string_view PRESS_ANY_KEY = "Press any key to continue.";

// Breaks text into lines of at most `width` characters at blanks; a longer word is broken
// where the line ends.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width);

void use_text_colours(Frame& frame);
void use_message_colours(Frame& frame);
void clear_screen(Frame& frame);
// Clears the screen and draws the standard frame with the program's title and the station.
void clear_screen_with_frame(Frame& frame);
void clear_status_lines(Frame& frame);
// Shows the text at the cursor, which the programs put at the start of a status row (or of the
// row they want it on).
void show_status_message(Frame& frame, std::string_view message);
void clear_and_show_status_message(Frame& frame, std::string_view message);
// The message on the status line, type-ahead discarded, Enter or Esc awaited (other keys beep).
// A `reason`, when given, stands on the status row above the message.
void show_status_message_and_confirm(Frame& frame, std::string_view message,
                                     std::string_view reason = {});
// Every wait for an answer first discards the keys typed ahead of it.
void wait_for_any_key(Frame& frame);
void wait_for_enter_or_esc(Frame& frame);
void flush_keyboard(Frame& frame);
// Writes a line of text at a row and column in the text colours.
void show_text_at(Frame& frame, int row, int column, std::string_view text);
// The column a text of this length starts in to stand centred, 41 - length / 2 rounded down:
// 30 characters start in column 26, 31 in column 25. A text wider than the screen starts in
// column 1 and is cut.
int centred_column(std::size_t length);
// Writes the text blinking in the banner colours, then sets the text colours again.
void show_blinking_text(Frame& frame, int row, int column, std::string_view text);
// A printing program's banner: blinking on the message row, centred as INT(41 - length / 2).
void show_printing_banner(Frame& frame, std::string_view banner);

// How show_message_and_wait ends, by program.
enum class MessageWaitEnd {
  cancel,               // CancelFlag := 1
  cancel_and_hide_key,  // LastKey emptied again, CancelFlag := 1
  keep_going,           // CancelFlag untouched
};
// The framed screen with the message centred on row 13, "Press any key to continue.", a beep,
// and a wait for any key.
void show_message_and_wait(Frame& frame, std::string_view message,
                           MessageWaitEnd end = MessageWaitEnd::cancel);

}  // namespace kelto::frame
