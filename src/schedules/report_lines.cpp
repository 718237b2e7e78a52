// Column placement and centring for the schedules' headers.
#include "schedules/report_lines.h"

#include "schedules/schedule_numbers.h"

namespace kelto::schedules {

// A line that already reaches past the column is cut back to it, so what stood from there on is
// replaced, not pushed right. A column of 0 or less counts as 1.
std::string place_at_column(std::string line, int column, std::string_view text) {
  const auto start = static_cast<std::size_t>(column > 1 ? column - 1 : 0);
  if (line.size() < start) line.resize(start, ' ');
  line.resize(start);
  line += text;
  return line;
}

frame::PrintItem figure_item(double value) {
  return frame::PrintItem::number_item(print_number(value));
}

// Halves go to the even column: a title of 75 characters gives 2.5 and prints at column 2.
int centred_print_column(std::size_t length) {
  return round_to_int((PAGE_WIDTH - static_cast<double>(length)) / 2);
}

std::string number_as_printed(int value) { return (value >= 0 ? " " : "") + std::to_string(value); }

std::string printed_page_number(int value) { return number_as_printed(value) + " "; }

}  // namespace kelto::schedules
