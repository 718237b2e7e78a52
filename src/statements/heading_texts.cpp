// Heading texts of the statements.
#include "statements/heading_texts.h"

#include <array>
#include <optional>

#include "frame/picture.h"
#include "ledger_files/ledger_file_access.h"
#include "statements/layout_walk.h"
#include "statements/statement_files.h"

namespace kelto::statements {
namespace {

constexpr std::string_view COMPANY_PICTURE =
    "                         \\                            \\";
// Eight columns for the date, five for the time and two digits for the page.
constexpr std::string_view FOOTER_PICTURE =
    "  Printed \\      \\  \\   \\                                         GL Page ##";

// Looks a code up in ZNOFFICE or ZNDEPT; the name without trailing blanks, none when the code
// is not on file.
template <typename File>
std::optional<std::string> name_of(frame::Frame& frame, File& file,
                                   const ledger_files::Field& code_field,
                                   const ledger_files::Field& name_field, std::string_view code) {
  // The file is opened and closed within each lookup, so callers keep the name instead of asking
  // for it on every page.
  frame.request.Operation = platform::OP_OPEN;
  ledger_files::access_with_key(frame, file, 0);
  file.record.set(code_field, code);
  frame.request.Operation = platform::OP_GET_EQUAL;
  ledger_files::access_with_key(frame, file, 0);
  // The status is taken straight after the read, before closing the file makes further use of the
  // frame.
  const bool found = frame.request.Status == platform::STATUS_OK;
  std::optional<std::string> name;
  // The name is copied out of the record, so it outlives the file object. A code on file with a
  // blank name gives an empty text, not none, and callers then do not fall back to the code.
  if (found) name = without_trailing_blanks(field_slice(file.record.text, name_field));
  ledger_files::close_data_file(frame, file);
  return name;
}

std::optional<std::string> office_name(frame::Frame& frame, std::string_view office) {
  using ledger_files::OfficeRecord;
  ledger_files::OfficeFile file;
  return name_of(frame, file, OfficeRecord::OfficeCode, OfficeRecord::OfficeName, office);
}

std::optional<std::string> department_name(frame::Frame& frame, std::string_view department) {
  using ledger_files::DepartmentRecord;
  ledger_files::DepartmentFile file;
  return name_of(frame, file, DepartmentRecord::DepartmentCode, DepartmentRecord::DepartmentName,
                 department);
}

}  // namespace

std::string basis_heading(std::string_view basis) {
  if (basis == "C") return "   CASH BASIS   ";
  if (basis == "I") return "INCOME TAX BASIS";
  return "  ACCRUAL BASIS ";
}

std::string office_department_line(frame::Frame& frame, std::string_view office,
                                   std::string_view department) {
  std::string line;
  if (above_blanks(office)) {
    // The blank at the end parts the office from the department. It stays when no department
    // follows, and centred_rounding_to_even counts it in the length.
    line += "OFFICE: " + office_name(frame, office).value_or(std::string(office)) + " ";
  }
  if (above_blanks(department)) {
    line += "DEPARTMENT: " + department_name(frame, department).value_or(std::string(department));
  }
  return line;
}

std::string filter_refusal(frame::Frame& frame, ledger_files::AccountFile& chart,
                           std::string_view office, std::string_view department) {
  using ledger_files::AccountRecord;
  std::string refusal;
  // The chart is searched last, when the code is given but not on file, so an ordinary request
  // costs one lookup for each filter.
  if (above_blanks(office) && !office_name(frame, office) &&
      !chart_carries(frame, chart, AccountRecord::OfficeCode, office)) {
    refusal = "The office you requested (" + without_trailing_blanks(office) + ") cannot be found.";
  }
  if (above_blanks(department) && !department_name(frame, department) &&
      !chart_carries(frame, chart, AccountRecord::DepartmentCode, department)) {
    refusal = "The department you requested (" + without_trailing_blanks(department) +
              ") cannot be found.";
  }
  return refusal;
}

// A text of blanks alone comes back empty. Characters are compared unsigned because, where char is
// signed, those from 128 up would be negative and be cut off as if they were blanks.
std::string without_trailing_blanks(std::string_view text) {
  auto end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(0, end));
}

// A negative count gives no blanks; converted to an unsigned size it would ask for an enormous
// string. centred_without_trailing_blanks relies on this when its text is wider than the line.
std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

std::string centred_without_trailing_blanks(std::string_view text, int width) {
  const auto trimmed = without_trailing_blanks(text);
  if (trimmed.empty()) return {};
  // A text of 35 characters on 40 columns gets two blanks. One of 45 gets none and is returned
  // whole, not cut to the width.
  return blanks((width - static_cast<int>(trimmed.size())) / 2) + trimmed;
}

std::string centred_rounding_to_even(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text.substr(0, static_cast<std::size_t>(width)));
  const int twice = width - length;  // half of it, a half going to the even number
  int pad = twice / 2;
  // With an odd remainder the exact half lies between two numbers and the even one is taken: 75
  // characters on 80 columns leave 5, and 2.5 becomes 2; 73 leave 7, and 3.5 becomes 4.
  if (twice % 2 != 0 && pad % 2 != 0) ++pad;
  return blanks(pad) + std::string(text);
}

// The name is centred first and then set into the picture's 30-column field, which fixes its place
// on the line.
std::string company_line(std::string_view company_name) {
  return frame::print_using(
      COMPANY_PICTURE, {frame::PrintItem::text_item(frame::centred_company_name(company_name))});
}

std::string printed_footer_line(std::string_view date, std::string_view time, int page) {
  return frame::print_using(FOOTER_PICTURE,
                            {frame::PrintItem::text_item(date), frame::PrintItem::text_item(time),
                             frame::PrintItem::number_item(page)});
}

}  // namespace kelto::statements
