// The texts the statements' page headings are made of: the basis, the office and department
// line, the print date, month names, and the ways a text is centred on a line.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::statements {

// "   CASH BASIS   ", "INCOME TAX BASIS" or "  ACCRUAL BASIS ".
std::string basis_heading(std::string_view basis);

// "OFFICE: " and the office's name (its code when it is not on file) and a blank, then
// "DEPARTMENT: " and the department's name; empty when neither filter is given.
std::string office_department_line(frame::Frame& frame, std::string_view office,
                                   std::string_view department);

// The day, the month's three letters and the year, and a blank: "30DEC26 ".
std::string print_date_text(std::string_view day, int month, std::string_view year);
// That of today.
std::string print_date_text(const frame::Frame& frame);
// JAN to DEC for months 1 to 12, "???" for any other.
std::string month_abbreviation(int month);
// The month's name in capitals, "???" for a number that is no month.
std::string month_name(int month);
int month_of(std::string_view yymm);

// The text without its trailing blanks (and characters below the blank).
std::string without_trailing_blanks(std::string_view text);
// The position of the last character above the blank, 1 when there is none.
int last_printing_position(std::string_view text);
std::string blanks(int count);
// INT((width - L) / 2) blanks and the name, L being its last printing position.
std::string centred_name(std::string_view name, int width);
// A company name as the headings centre it in its 30 characters: INT((31 - L) / 2) blanks.
std::string centred_company_name(std::string_view name);
// (width - length) \ 2 blanks and the text without trailing blanks; empty for a blank text.
std::string centred_without_trailing_blanks(std::string_view text, int width);
// A heading line centred on `width` columns, halves rounded to even; its first `width`
// characters when it is that long.
std::string centred_rounding_to_even(std::string_view text, int width);

// The 80-column statements' company line and their footer "Printed ... GL Page nn".
std::string company_line(std::string_view company_name);
std::string printed_footer_line(std::string_view date, std::string_view time, int page);

}  // namespace kelto::statements
