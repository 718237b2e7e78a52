// Items of the listings' report lines taken from record texts.
#pragma once

#include <string_view>

#include "frame/picture.h"

namespace kelto::journals {

// An amount text as a number item: blanks around it dropped, an empty text is zero.
inline frame::PrintItem amount_item(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return frame::PrintItem::number_item("0");
  return frame::PrintItem::number_item(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

}  // namespace kelto::journals
