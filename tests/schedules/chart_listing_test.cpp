// The chart list's request, its selection of accounts, and its lines.
#include "schedules/chart_listing.h"

#include <gtest/gtest.h>

#include "statements/heading_texts.h"

namespace kelto::schedules {
namespace {

using ledger_files::AccountRecord;

// The arguments are five strings in a fixed order, so a swapped office and department would still
// compile; the office code is four characters and the department three in the cases below.
AccountRecord account(std::string_view number, std::string_view description, std::string_view type,
                      std::string_view office, std::string_view department) {
  AccountRecord record;
  record.set(AccountRecord::Account, number);
  record.set(AccountRecord::Description, description);
  record.set(AccountRecord::AccountType, type);
  record.set(AccountRecord::OfficeCode, office);
  record.set(AccountRecord::DepartmentCode, department);
  return record;
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(ChartRequestTest, FiltersAndMemoOption) {
  // The options are read by position: office in 1 to 4, department in 5 to 7, the memo choice in 8
  // and the output from 9. Blank codes mean no filter, and a blank memo choice keeps memo
  // accounts.
  const auto all = read_chart_request("        S");
  EXPECT_FALSE(all.office_given());
  EXPECT_FALSE(all.department_given());
  EXPECT_TRUE(all.memo_accounts);
  EXPECT_TRUE(all.output.to_screen());
  const auto filtered = read_chart_request("0100ACCN3");
  EXPECT_EQ(filtered.office, "0100");
  EXPECT_EQ(filtered.department, "ACC");
  EXPECT_FALSE(filtered.memo_accounts);
  EXPECT_TRUE(filtered.output.to_network_printer());
}

TEST(ChartRequestTest, WhichAccountsAreListed) {
  const auto office_only = read_chart_request("0100   N");
  const auto department_only = read_chart_request("    ACC ");
  // The requests are held by reference, so they must stay named locals that outlive the table. The
  // rows fix the boundary of the office filter: 9998.99 of another office is dropped while 9999.00
  // is kept. The memo choice is separate from that exemption, since "N" drops 9999.01 too.
  const struct {
    const ChartRequest& request;
    AccountRecord account;
    bool listed;
  } cases[] = {
      {office_only, account("1000.00", "Cash", "N", "0100", "ADM"), true},
      {office_only, account("1000.00", "Cash", "N", "0200", "ACC"), false},
      {office_only, account("9998.99", "Cash", "N", "0200", "ACC"), false},
      {office_only, account("9999.00", "Suspense", "N", "0200", "ADM"), true},  // never filtered
      {office_only, account("4100.00", "Memo", "M", "0100", "ACC"), false},     // "N": no memos
      {office_only, account("9999.01", "Memo", "M", "0100", "ACC"), false},     // also from 9999
      {office_only, account("2100.00", "Group", "G", "0100", "ACC"), true},
      {department_only, account("1000.00", "Cash", "N", "0200", "ACC"), true},
      {department_only, account("1000.00", "Cash", "N", "0100", "ADM"), false},
      {department_only, account("4100.00", "Memo", "M", "0100", "ACC"), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chart_lists_account(c.request, c.account), c.listed) << c.account.text;
  }
}

TEST(ChartListingTest, HeaderLinesAndColumnHeadings) {
  // The date text is eight characters with its trailing blank, which is one of the three blanks
  // before the time in the first header line.
  EXPECT_EQ(frame::print_date_text("15", 3, "88"), "15MAR88 ");
  EXPECT_EQ(frame::print_date_text("30", 12, "26"), "30DEC26 ");
  ChartHeading heading{"30DEC26 ", "09:15", "Harbour Lane Joinery" + blanks(10),
                       true,       false,   "Head office" + blanks(19),
                       ""};
  const auto lines = chart_header_lines(heading, 3);
  // The size is asserted because the checks after it index the lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "  30DEC26   09:15          Chart of Accounts Listing                  Page  3");
  // The name ends at 20: (31 - 20) / 2 = 5 blanks in front, in the 30 places from column 26.
  EXPECT_EQ(lines[1], "  GL" + blanks(21) + blanks(5) + "Harbour Lane Joinery" + blanks(5));
  // (79 - 11) / 2 = 34 blanks, then the name as the record holds it.
  EXPECT_EQ(lines[2], blanks(34) + "Head office" + blanks(19));
  // The flags say which column to leave out, office first. Without the office, DEPARTMENT moves
  // four places left, from column 71 to 67; without both, the heading is still a line of one
  // blank.
  EXPECT_EQ(chart_column_heading(false, false), blanks(63) + "OFFICE DEPARTMENT");
  EXPECT_EQ(chart_column_heading(false, true), blanks(63) + "OFFICE" + blanks(11));
  EXPECT_EQ(chart_column_heading(true, false), blanks(66) + "DEPARTMENT");
  EXPECT_EQ(chart_column_heading(true, true), " ");
}

TEST(ChartListingTest, SectionAccountAndCodeLines) {
  EXPECT_EQ(chart_section_line("1000", "1999", "ASSETS"),
            "  1000 - 1999         ASSETS" + blanks(24));
  const auto cash = account("1000.00", "Cash at bank", "G", "0100", "ACC");
  // The title is 61 characters: 9 blanks, the number, 8 blanks, the description padded to 30, then
  // two blanks and the type in five.
  const auto title = "         1000.00        Cash at bank" + blanks(18) + "  GROUP";
  EXPECT_EQ(chart_account_line(read_chart_request(""), cash), title + "   0100     ACC");
  // A code fixed by the filter is left off the line. The department starts at column 74 beside an
  // office and at 70 without one, the same four places its heading moves.
  EXPECT_EQ(chart_account_line(read_chart_request("    ACC"), cash), title + "   0100");
  EXPECT_EQ(chart_account_line(read_chart_request("0100"), cash), title + "        ACC");
  EXPECT_EQ(chart_account_line(read_chart_request("0100ACC"), cash), title);
  // An account with no codes keeps its unfiltered columns as 15 blanks, 3 + 4 + 5 + 3, and MEMO is
  // padded to the width of GROUP.
  EXPECT_EQ(chart_account_line(read_chart_request(""), account("1050.00", "Petty", "M", "", "")),
            "         1050.00        Petty" + blanks(25) + "  MEMO " + blanks(3) + blanks(4) +
                blanks(5) + blanks(3));

  ledger_files::OfficeRecord office;
  office.set(ledger_files::OfficeRecord::OfficeCode, "0300");
  office.set(ledger_files::OfficeRecord::OfficeName, "Warehouse");
  ledger_files::DepartmentRecord department;
  // The department record is left unset, so its half prints as 38 blanks and the line keeps its
  // full 77 characters.
  EXPECT_EQ(code_list_line(office, department),
            "   0300  Warehouse" + blanks(21) + blanks(7) + blanks(3) + blanks(3) + blanks(25));
}

}  // namespace
}  // namespace kelto::schedules
