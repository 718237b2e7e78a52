// An options text read through its layout: the text laid into a record of the layout's length
// (a short text reads as blanks), a field's characters as they stand, and its numeric value.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "ledger_files/layout.h"
#include "schedules/schedule_numbers.h"

namespace kelto::schedules {

template <typename Options>
Options options_record(std::string_view text) {
  Options options;
  text = text.substr(0, std::min(text.size(), options.text.size()));
  options.text.replace(0, text.size(), text);
  return options;
}

// The field's characters, blank-padded to its width; nothing trimmed.
inline std::string raw_field(std::string_view record, const ledger_files::Field& field) {
  std::string text(ledger_files::field_slice(record, field));
  text.resize(static_cast<std::size_t>(field.width), ' ');
  return text;
}

// The field's numeric value (`field_value`), and that value to the nearest whole number.
inline double number_field(std::string_view record, const ledger_files::Field& field) {
  return field_value(raw_field(record, field));
}
inline int whole_number_field(std::string_view record, const ledger_files::Field& field) {
  return round_to_int(number_field(record, field));
}

}  // namespace kelto::schedules
