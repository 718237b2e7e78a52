// Editing one field of a form. The value keeps the field's width; the cursor stands on one of its
// cells or just past the last. The first character typed into a field just entered replaces what
// was there; the editing keys work on it in place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelto::host {

class FieldEdit {
 public:
  // The field just entered, with the cursor at its start.
  explicit FieldEdit(std::string value);

  const std::string& value() const { return value_; }
  std::size_t cursor() const { return cursor_; }

  // Applies a key: a character typed, Left, Right, Home, End, Backspace, Del or Ctrl-U. False
  // when the key means nothing here, or a character has no room in a full field.
  bool press(std::string_view key);

 private:
  bool type(char character);
  std::size_t end() const;  // just past the last character that is not a blank

  std::string value_;
  std::size_t cursor_ = 0;
  bool fresh_ = true;  // nothing pressed since the field was entered
};

}  // namespace kelto::host
