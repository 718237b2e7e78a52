// The chart of accounts list's pictures and header.
#include "schedules/chart_listing.h"

#include "frame/page_heading.h"
#include "frame/picture.h"
#include "schedules/options_text.h"
#include "statements/heading_texts.h"

namespace kelto::schedules {
namespace {

using frame::PrintItem;
using ledger_files::AccountRecord;

// Turns the chart list's data into finished text lines; it writes nothing itself and keeps no
// state, so page and line counting stay with the caller. Each line function fills a picture with
// items in the order of the picture's fields, so a picture and its item list must change together.
// The office and department filters decide which names the header carries, which column heading
// applies and which account picture is used, and these choices must agree for the columns to line
// up.
constexpr std::string_view HEADER_PICTURE_1 =
    "  \\      \\  \\   \\          Chart of Accounts Listing                  Page ##";
constexpr std::string_view HEADER_PICTURE_2 =
    "  GL                     \\                            \\";
constexpr std::string_view SECTION_PICTURE =
    "  \\  \\ - \\   \\        \\                            \\";
constexpr std::string_view CODE_LIST_PICTURE =
    "   \\  \\  \\                            \\       \\ \\   \\                       \\";
constexpr int NAME_CENTRE_WIDTH = 79;

// One account picture for each way the filters stand: the columns of a given filter go.
constexpr std::string_view ACCOUNT_PICTURE =
    "         \\     \\        \\                            \\  \\   \\   \\  \\     \\ \\";
constexpr std::string_view ACCOUNT_PICTURE_DEPARTMENT_GIVEN =
    "         \\     \\        \\                            \\  \\   \\   \\  \\";
// Without the office column the department field moves four places left, as does its heading in
// COLUMN_HEADINGS.
constexpr std::string_view ACCOUNT_PICTURE_OFFICE_GIVEN =
    "         \\     \\        \\                            \\  \\   \\        \\ \\";
constexpr std::string_view ACCOUNT_PICTURE_BOTH_GIVEN =
    "         \\     \\        \\                            \\  \\   \\";

// Ordered by the index chart_column_heading computes: no filter, department only, office only,
// both.
constexpr std::array<std::string_view, 4> COLUMN_HEADINGS{
    "                                                               OFFICE DEPARTMENT",
    "                                                               OFFICE           ",
    "                                                                  DEPARTMENT",
    " ",
};

// Any other type prints as blanks. The picture's field holds five characters, just enough for
// GROUP.
std::string_view type_word(const AccountRecord& account) {
  const auto type = account.get(AccountRecord::AccountType);
  if (type == "M") return "MEMO";
  if (type == "G") return "GROUP";
  return "";
}

}  // namespace

// The caller sets LinesUsed to CHART_HEADER_LINES plus the number of lines returned less the two
// fixed ones, so with both filters given four lines count as 5 + 4 - 2 = 7.
std::vector<std::string> chart_header_lines(const ChartHeading& heading, int page) {
  std::vector<std::string> lines{
      frame::print_using(frame::page_heading_picture(HEADER_PICTURE_1, page),
                         {PrintItem::text_item(heading.date_text),
                          PrintItem::text_item(heading.time_text), PrintItem::number_item(page)}),
      frame::print_using(HEADER_PICTURE_2,
                         {PrintItem::text_item(frame::centred_company_name(heading.company))}),
  };
  if (heading.office_given)
    lines.push_back(frame::centred_name(heading.office_name, NAME_CENTRE_WIDTH));
  if (heading.department_given) {
    lines.push_back(frame::centred_name(heading.department_name, NAME_CENTRE_WIDTH));
  }
  return lines;
}

std::string_view chart_column_heading(bool office_given, bool department_given) {
  // An office filter alone gives 2, the heading with only DEPARTMENT; both filters give 3, a
  // single blank that still takes up the heading's line.
  return COLUMN_HEADINGS[(office_given ? 2u : 0u) + (department_given ? 1u : 0u)];
}

std::string chart_section_line(std::string_view first_main, std::string_view last_main,
                               std::string_view title) {
  return frame::print_using(SECTION_PICTURE,
                            {PrintItem::text_item(first_main), PrintItem::text_item(last_main),
                             PrintItem::text_item(title)});
}

std::string chart_account_line(const ChartRequest& request, const AccountRecord& account) {
  std::vector<PrintItem> items{
      PrintItem::text_item(raw_field(account.text, AccountRecord::Account)),
      PrintItem::text_item(raw_field(account.text, AccountRecord::Description)),
      PrintItem::text_item(type_word(account))};
  // A column whose filter is given would repeat one code on nearly every line, so its item is left
  // out.
  if (!request.office_given()) {
    items.push_back(PrintItem::text_item(raw_field(account.text, AccountRecord::OfficeCode)));
  }
  if (!request.department_given()) {
    items.push_back(PrintItem::text_item(raw_field(account.text, AccountRecord::DepartmentCode)));
  }
  // Must test the same filters as the pushes above, or the items would land in the wrong fields.
  const std::string_view picture =
      request.office_given()
          ? (request.department_given() ? ACCOUNT_PICTURE_BOTH_GIVEN : ACCOUNT_PICTURE_OFFICE_GIVEN)
          : (request.department_given() ? ACCOUNT_PICTURE_DEPARTMENT_GIVEN : ACCOUNT_PICTURE);
  return frame::print_using(picture, items);
}

// When one list runs out, the caller clears that record and its half of the line prints blank.
std::string code_list_line(const ledger_files::OfficeRecord& office,
                           const ledger_files::DepartmentRecord& department) {
  using ledger_files::DepartmentRecord;
  using ledger_files::OfficeRecord;
  return frame::print_using(
      CODE_LIST_PICTURE,
      {PrintItem::text_item(raw_field(office.text, OfficeRecord::OfficeCode)),
       PrintItem::text_item(raw_field(office.text, OfficeRecord::OfficeName)),
       PrintItem::text_item(raw_field(department.text, DepartmentRecord::DepartmentCode)),
       PrintItem::text_item(raw_field(department.text, DepartmentRecord::DepartmentName))});
}

}  // namespace kelto::schedules
