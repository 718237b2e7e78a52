// Items of the listings' report lines taken from record texts.
#pragma once

#include <optional>
#include <string_view>

#include "frame/picture.h"

namespace kelto::journals {

// An amount text as a number: blanks around it dropped, an empty text is zero.
inline std::string_view amount_value(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "0";
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

inline frame::PrintItem amount_item(std::string_view text) {
  return frame::PrintItem::number_item(amount_value(text));
}
// The same item as a view of the text, which must outlive the line; with the amount's whole
// cents when the caller has read them (plain_amount_cents of the text).
inline frame::PrintItemView amount_view(std::string_view text,
                                        std::optional<long long> cents = std::nullopt) {
  return frame::PrintItemView::number_item(amount_value(text), cents);
}

}  // namespace kelto::journals
