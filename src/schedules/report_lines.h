// Pieces of the schedules' report lines: text placed at a column, a title centred on the 80
// columns of the page, and a page number printed as a number.
#pragma once

#include <string>
#include <string_view>

#include "frame/picture.h"

namespace kelto::schedules {

inline constexpr int PAGE_WIDTH = 80;

// The line blank-padded up to the column (1-based), then the text.
std::string place_at_column(std::string line, int column, std::string_view text);

// A computed figure as a print item; the picture rounds it to its decimals.
frame::PrintItem figure_item(double value);

// ROUND((80 - length) / 2): the column a text is centred at in the schedules' headers.
int centred_print_column(std::size_t length);

// A number as it prints: a blank in place of a plus sign ("1" is " 1").
std::string number_as_printed(int value);
// A page number as the headers print it: the number, then one blank (" 1 ").
std::string printed_page_number(int value);

}  // namespace kelto::schedules
