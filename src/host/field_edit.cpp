// Editing one field of a form.
#include "host/field_edit.h"

#include <algorithm>

#include "host/keys.h"

namespace kelto::host {

FieldEdit::FieldEdit(std::string value) : value_(std::move(value)) {}

std::size_t FieldEdit::end() const {
  const auto last = value_.find_last_not_of(' ');
  return last == std::string::npos ? 0 : last + 1;
}

// A character goes in at the cursor. The cells after it move right into a blank at the end; a
// right-aligned number with no blank at the end moves the cells before it left instead, into
// its leading blank, and a character typed in those blanks joins the number at its front. A
// field one cell wide simply takes the character.
bool FieldEdit::type(char character) {
  const auto width = value_.size();
  if (width == 0) return false;
  if (fresh_ || width == 1) {
    value_ = std::string(1, character) + std::string(width - 1, ' ');
    cursor_ = 1;
    return true;
  }
  if (cursor_ < width && value_.back() == ' ') {
    value_.insert(cursor_, 1, character);
    value_.pop_back();
    ++cursor_;
    return true;
  }
  if (value_.front() == ' ') {
    const auto at = std::max(cursor_, value_.find_first_not_of(' ')) - 1;
    value_.erase(0, 1);
    value_.insert(at, 1, character);
    cursor_ = at + 1;
    return true;
  }
  return false;
}

bool FieldEdit::press(std::string_view key) {
  const bool typed = keys::is_printable(key);
  if (typed) {
    const bool taken = type(key[0]);
    fresh_ = false;
    return taken;
  }
  const auto width = value_.size();
  if (keys::is_backspace(key)) {
    if (cursor_ > 0) {
      value_.erase(--cursor_, 1);
      value_ += ' ';
    }
  } else if (key == keys::DELETE) {
    if (cursor_ < width) {
      value_.erase(cursor_, 1);
      value_ += ' ';
    }
  } else if (key == keys::LEFT) {
    if (cursor_ > 0) --cursor_;
  } else if (key == keys::RIGHT) {
    if (cursor_ < end()) ++cursor_;
  } else if (key == keys::HOME) {
    cursor_ = 0;
  } else if (key == keys::END) {
    cursor_ = end();
  } else if (key == keys::CLEAR_FIELD) {
    value_.assign(width, ' ');
    cursor_ = 0;
  } else {
    return false;
  }
  fresh_ = false;
  return true;
}

}  // namespace kelto::host
