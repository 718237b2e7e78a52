// The texts every report's page heading is made of: the print date, the month's name, and a name
// centred on its line.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::frame {

// The day, the month's three letters and the year, and a blank: "30DEC26 ".
std::string print_date_text(std::string_view day, int month, std::string_view year);
// That of today.
std::string print_date_text(const Frame& frame);
// JAN to DEC for months 1 to 12, "???" for any other.
std::string month_abbreviation(int month);
// The month's name in capitals, "???" for a number that is no month.
std::string month_name(int month);
// The month of a period YYMM, -1 when it holds no number there.
int month_of(std::string_view yymm);

// The position of the last character above the blank, 1 when there is none.
int last_printing_position(std::string_view text);
// INT((width - L) / 2) blanks and the name, L being its last printing position.
std::string centred_name(std::string_view name, int width);
// A company name as the headings centre it in its 30 characters: INT((31 - L) / 2) blanks.
std::string centred_company_name(std::string_view name);

// A heading picture that ends in "Page" and the page number's "#"s, with room for `page`: a
// number wider than its "#"s takes the blanks in front of "Page", one blank always left, so that
// the line keeps its width and the number prints whole.
std::string page_heading_picture(std::string_view picture, int page);

}  // namespace kelto::frame
