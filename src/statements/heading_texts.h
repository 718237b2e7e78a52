// The texts the statements' page headings are made of: the basis, the office and department
// line, the month of a period, and the ways a heading line is centred.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"
#include "frame/page_heading.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::statements {

// "   CASH BASIS   ", "INCOME TAX BASIS" or "  ACCRUAL BASIS ".
std::string basis_heading(std::string_view basis);

// "OFFICE: " and the office's name (its code when it is not on file) and a blank, then
// "DEPARTMENT: " and the department's name; empty when neither filter is given.
std::string office_department_line(frame::Frame& frame, std::string_view office,
                                   std::string_view department);

// Why a statement filtered by office or department cannot print: the code asked for is neither
// on file nor carried by any account of the chart, so no account can be of it and every figure
// would be 0. The office and department files are kept outside the ledger: a code the chart's
// accounts carry is listed all the same, headed by the code. Empty when both can be listed (or
// are not given); the department's text when neither can.
std::string filter_refusal(frame::Frame& frame, ledger_files::AccountFile& chart,
                           std::string_view office, std::string_view department);

// The text without its trailing blanks (and characters below the blank).
std::string without_trailing_blanks(std::string_view text);
std::string blanks(int count);
// (width - length) \ 2 blanks and the text without trailing blanks; empty for a blank text.
std::string centred_without_trailing_blanks(std::string_view text, int width);
// A heading line centred on `width` columns, halves rounded to even; its first `width`
// characters when it is that long.
std::string centred_rounding_to_even(std::string_view text, int width);

// The 80-column statements' company line and their footer "Printed ... GL Page nn".
std::string company_line(std::string_view company_name);
std::string printed_footer_line(std::string_view date, std::string_view time, int page);

}  // namespace kelto::statements
