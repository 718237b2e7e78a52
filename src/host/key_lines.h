// The keys a host screen answers to, shown on its two status lines.
#pragma once

#include <string_view>

#include "frame/screen.h"

namespace kelto::host {

inline void show_key_lines(frame::Frame& frame, std::string_view first, std::string_view second) {
  frame::clear_status_lines(frame);
  frame.terminal.move_cursor(24, 1);
  frame::show_status_message(frame, first);
  frame.terminal.move_cursor(25, 1);
  frame::show_status_message(frame, second);
}

// A message of the screen's own in the message colours.
inline void show_message_at(frame::Frame& frame, int row, int column, std::string_view text) {
  frame::use_message_colours(frame);
  frame.terminal.move_cursor(row, column);
  frame.terminal.write(text);
  frame::use_text_colours(frame);
}

}  // namespace kelto::host
