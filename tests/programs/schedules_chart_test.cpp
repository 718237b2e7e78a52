// LDRCHART as a whole: small books and an options text in, the list and the next program out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "frame/navigation.h"
#include "frame/report_output.h"
#include "ledger_files/ledger_file_access.h"
#include "schedules/chart_of_accounts.h"
#include "schedules_books.h"
#include "support/frame_fixture.h"

namespace kelto {
namespace {

using ledger_files::AccountRecord;
using ledger_files::DepartmentRecord;
using ledger_files::OfficeRecord;
using ledger_files::StatementLayoutRecord;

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

struct Subsection {
  std::string_view first, last, heading;
};

StatementLayoutRecord section(std::string_view code, std::string_view first, std::string_view last,
                              std::string_view title, std::vector<Subsection> subsections = {}) {
  using L = StatementLayoutRecord;
  StatementLayoutRecord record;
  record.set(L::LayoutCode, code);
  record.set(L::FirstMainAccount, first);
  record.set(L::LastMainAccount, last);
  record.set(L::SectionTitle, title);
  for (std::size_t i = 0; i < subsections.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    record.set(L::SubsectionFirstAccounts, subsections[i].first, n);
    record.set(L::SubsectionLastAccounts, subsections[i].last, n);
    record.set(L::SubsectionHeadings, subsections[i].heading, n);
  }
  return record;
}

OfficeRecord office(std::string_view code, std::string_view name) {
  OfficeRecord record;
  record.set(OfficeRecord::OfficeCode, code);
  record.set(OfficeRecord::OfficeName, name);
  return record;
}

DepartmentRecord department(std::string_view code, std::string_view name) {
  DepartmentRecord record;
  record.set(DepartmentRecord::DepartmentCode, code);
  record.set(DepartmentRecord::DepartmentName, name);
  return record;
}

// A layout whose first record has no title; the balance sheet ends with EQUITY (code 2), which no
// account reaches, and the income and expense sections follow.
std::vector<StatementLayoutRecord> joinery_layout() {
  return {
      section(" 0", "0000", "0999", ""),
      section(" 1", "1000", "1999", "ASSETS",
              {{"1000", "1099", "Current Assets"},
               {"1500", "1599", "Fixed Assets"},
               {"1800", "1899", "Other Assets"}}),
      section(" 5", "2000", "2999", "LIABILITIES", {{"2000", "2499", "Current Liabilities"}}),
      section(" 2", "3000", "3999", "EQUITY", {{"3000", "3099", "Capital"}}),
      section(" 3", "4000", "4999", "INCOME",
              {{"4000", "4499", "Sales"}, {"4500", "4999", "Other Income"}}),
      section(" 4", "5000", "8999", "EXPENSES"),
  };
}

std::vector<AccountRecord> joinery_accounts() {
  return {
      account("1000.00", "Cash at bank", "N", "0100", "ACC"),
      account("1050.00", "Petty cash", "N", "0200", "ADM"),
      account("1200.00", "Debtors", "N", "0100", "ACC"),
      account("1600.00", "Machinery", "N", "0100", "ACC"),
      account("2100.00", "Creditors", "G", "0100", "ACC"),
      account("4000.00", "Sales", "N", "0100", "ACC"),
      account("4100.00", "Sales - memo", "M", "0200", "ADM"),
      account("5000.00", "Wages", "N", "0200", "ADM"),
      account("9999.00", "Suspense", "N", "0200", "ADM"),
      account("9999.01", "Memo statistics", "M", "0100", "ACC"),
  };
}

class ChartProgramTest : public testing::ScheduleProgramTest {
 protected:
  ChartProgramTest()
      : ScheduleProgramTest(schedules::chart_of_accounts_program(),
                            schedules::run_chart_of_accounts_list) {
    ledger_files::ControlRecord control;
    control.set(ledger_files::ControlRecord::CompanyName, "Harbour Lane Joinery");
    testing::make_data_file<ledger_files::ControlFile>(frame, {control});
    testing::make_data_file<ledger_files::OfficeFile>(
        frame, {office("0100", "Head office"), office("0200", "Harbour branch"),
                office("0300", "Warehouse")});
    testing::make_data_file<ledger_files::DepartmentFile>(
        frame, {department("ACC", "Accounts"), department("ADM", "Administration")});
  }
  void books(const std::vector<StatementLayoutRecord>& layout,
             const std::vector<AccountRecord>& accounts) {
    testing::make_data_file<ledger_files::LayoutFile>(frame, layout);
    testing::make_data_file<ledger_files::AccountFile>(frame, accounts);
  }
};

const std::string HEADER_1 =
    "  30DEC26   09:15          Chart of Accounts Listing                  Page  1";
const std::string HEADER_2 = "  GL                          Harbour Lane Joinery     ";
// The unfiltered list up to its first account.
const std::vector<std::string> FIRST_ACCOUNT{
    "[end]",
    HEADER_1,
    HEADER_2,
    "                                                               OFFICE DEPARTMENT",
    "  1000 - 1999         ASSETS                        ",
    "",
    "  1000 - 1099         Current Assets                ",
    "         1000.00        Cash at bank                            0100     ACC",
};

// The code lists begin on a page of their own, without column headings.
const std::vector<std::string> CODE_LIST_PAGE_2{
    "[eject]",
    "[end]",
    "  30DEC26   09:15          Chart of Accounts Listing                  Page  2",
    HEADER_2,
    " ",
    "",
    "                  OFFICE                                DEPARTMENT",
    "   CODE  DESCRIPTION                          CODE  DESCRIPTION",
    "   ----  ------------------------------       ----  -------------------------",
};
// The report ends with the end and eject strings on one line.
const std::vector<std::string> REPORT_END{"[end][eject]", ""};

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The lines up to the first page's end, that included.
std::vector<std::string> first_page(std::vector<std::string> lines) {
  const auto eject = std::find(lines.begin(), lines.end(), "[eject]");
  if (eject != lines.end()) lines.erase(eject + 1, lines.end());
  return lines;
}

TEST_F(ChartProgramTest, EveryAccountUnderItsSectionsThenTheCodeLists) {
  books(joinery_layout(), joinery_accounts());
  const auto next = run("        S");
  EXPECT_EQ(next.name, "KVXSHOWR");
  EXPECT_EQ(frame.common().ReturnProgramName, "KVXOUTPT");
  const std::vector<std::string> rest{
      "         1050.00        Petty cash                              0200     ADM",
      "",  // 1200 lies in the gap before Fixed Assets and stays in Current Assets
      "         1200.00        Debtors                                 0100     ACC",
      "",
      "  1500 - 1599         Fixed Assets                  ",
      "",  // 1600 passes into Fixed Assets and lands in the gap after it
      "         1600.00        Machinery                               0100     ACC",
      "",  // the section ends: its unreached sub-section is still listed
      "  1800 - 1899         Other Assets                  ",
      "",
      "  2000 - 2999         LIABILITIES                   ",
      "",
      "  2000 - 2499         Current Liabilities           ",
      "         2100.00        Creditors                       GROUP   0100     ACC",
      "",
      "",
      "  3000 - 3999         EQUITY                        ",  // no account reaches it
      "",
      "  3000 - 3099         Capital                       ",
      "",
      "  4000 - 4999         INCOME                        ",
      "",
      "  4000 - 4499         Sales                         ",
      "         4000.00        Sales                                   0100     ACC",
      "         4100.00        Sales - memo                    MEMO    0200     ADM",
      "",
      "  4500 - 4999         Other Income                  ",
      "",
      "  5000 - 8999         EXPENSES                      ",
      "",
      "         5000.00        Wages                                   0200     ADM",
      "",  // the layout's last section ends as every section does
      "",
      "",  // from 9999 on each account stands after a blank line, without headings
      "         9999.00        Suspense                                0200     ADM",
      "",
      "         9999.01        Memo statistics                 MEMO    0100     ACC",
  };
  // The lists side by side; the longer goes on with the other side blank.
  const std::vector<std::string> codes{
      "   0100  Head office                          ACC   Accounts                 ",
      "   0200  Harbour branch                       ADM   Administration           ",
      "   0300  Warehouse                                                           ",
  };
  EXPECT_EQ(report(), joined({FIRST_ACCOUNT, rest, CODE_LIST_PAGE_2, codes, REPORT_END}));
}

// The department ADM's name and column heading, and its accounts from the wages on.
const std::vector<std::string> ADMINISTRATION{
    "                                Administration           ",
    "                                                               OFFICE           ",
};
const std::vector<std::string> WAGES_ON{
    "         5000.00        Wages                                   0200", "",
    "         9999.00        Suspense                                0200", "",
    "         9999.01        Memo statistics                 MEMO    0100", "[eject]",
};

// A filter leaves accounts out and nothing else: the balance-sheet accounts of an office or a
// department stand under the headings that hold them, as in the list of every account.
TEST_F(ChartProgramTest, AFilteredListPutsEachAccountUnderItsOwnSections) {
  books(joinery_layout(), joinery_accounts());
  const auto next = run("0100   NL");
  EXPECT_EQ(next.name, "GLMENU");
  const std::vector<std::string> office_0100{
      "                                  Head office                   ",
      "                                                                  DEPARTMENT",
      "  1000 - 1999         ASSETS                        ",
      "",
      "  1000 - 1099         Current Assets                ",
      "         1000.00        Cash at bank                                 ACC",
      "",  // 1200 lies in the gap before Fixed Assets and stays in Current Assets
      "         1200.00        Debtors                                      ACC",
      "",
      "  1500 - 1599         Fixed Assets                  ",
      "",
      "         1600.00        Machinery                                    ACC",
      "",
      "  1800 - 1899         Other Assets                  ",
      "",
      "  2000 - 2999         LIABILITIES                   ",
      "",
      "  2000 - 2499         Current Liabilities           ",
      "         2100.00        Creditors                       GROUP        ACC",
      "",
      "",
      "  3000 - 3999         EQUITY                        ",
      "",
      "  3000 - 3099         Capital                       ",
      "",
      "  4000 - 4999         INCOME                        ",
      "",
      "  4000 - 4499         Sales                         ",
      "         4000.00        Sales                                        ACC",
      "",  // the sections after the office's last account are listed to the layout's end
      "  4500 - 4999         Other Income                  ",
      "",
      "  5000 - 8999         EXPENSES                      ",
      "",
      "",
      "",  // every office's from 9999 on; no memo account
      "         9999.00        Suspense                                     ADM",
      "[eject]",
  };
  EXPECT_EQ(first_page(printed()), joined({{"[end]", HEADER_1, HEADER_2}, office_0100}));

  // A layout with no last balance-sheet section is walked the same way.
  auto layout = joinery_layout();
  layout.erase(layout.begin() + 3);
  books(layout, joinery_accounts());
  start_again();
  run("    ADM S");
  const std::vector<std::string> administration{
      "  1000 - 1999         ASSETS                        ",
      "",
      "  1000 - 1099         Current Assets                ",
      "         1050.00        Petty cash                              0200",
      "",  // the section ends: its unreached sub-sections are still listed
      "  1500 - 1599         Fixed Assets                  ",
      "  1800 - 1899         Other Assets                  ",
      "",
      "  2000 - 2999         LIABILITIES                   ",
      "",
      "  2000 - 2499         Current Liabilities           ",
      "",
      "  4000 - 4999         INCOME                        ",
      "",
      "  4000 - 4499         Sales                         ",
      "         4100.00        Sales - memo                    MEMO    0200",
      "",
      "  4500 - 4999         Other Income                  ",
      "",
      "  5000 - 8999         EXPENSES                      ",
      "",
      "         5000.00        Wages                                   0200",
      "",
      "",
  };
  EXPECT_EQ(first_page(report()),
            joined({{"[end]", HEADER_1, HEADER_2},
                    ADMINISTRATION,
                    administration,
                    std::vector<std::string>(WAGES_ON.begin() + 1, WAGES_ON.end())}));
}

// The layout's sections are listed around the accounts walked; an empty chart walks none, and
// its first page holds the header alone.
TEST_F(ChartProgramTest, AnEmptyChartListsNoSections) {
  books(joinery_layout(), {});
  run("        S");
  EXPECT_EQ(first_page(report()),
            joined({{"[end]", HEADER_1, HEADER_2,
                     "                                                               OFFICE "
                     "DEPARTMENT",
                     "[eject]"}}));
}

TEST_F(ChartProgramTest, WithoutALayoutTheAccountsStandAlone) {
  books({}, joinery_accounts());
  run("    ADM S");
  const std::vector<std::string> accounts{
      "         1050.00        Petty cash                              0200",
      "         4100.00        Sales - memo                    MEMO    0200",
  };
  EXPECT_EQ(first_page(report()),
            joined({{"[end]", HEADER_1, HEADER_2}, ADMINISTRATION, accounts, WAGES_ON}));
}

TEST_F(ChartProgramTest, UnknownFiltersAreRefused) {
  books(joinery_layout(), joinery_accounts());
  const struct {
    std::string options;
    std::string_view text;
  } cases[] = {
      {"0999   S", "* The office you requested cannot be found *"},
      {"0999XXXS", "* The department you requested cannot be found *"},
  };
  for (const auto& c : cases) {
    start_again();
    const auto next = run(c.options);
    EXPECT_EQ(next.name, "KVXOUTPT");
    EXPECT_EQ(frame.common().OptionsString, std::string(1, frame::OPTIONS_RETURN_MARK) + c.options);
    EXPECT_EQ(fixture.terminal.notices, std::vector<std::string>{std::string(c.text)});
    EXPECT_FALSE(std::filesystem::exists(report_path()));
  }
}

TEST_F(ChartProgramTest, EscEndsTheAccountsAndLeavesTheCodeListsEmpty) {
  books(joinery_layout(), joinery_accounts());
  // A look at the keyboard for each account: Esc comes with the second.
  fixture.terminal.polled_keys = {"", platform::KEY_ESC};
  const auto next = run("        S");
  EXPECT_EQ(next.name, "KVXOUTPT");
  const std::string terminated(frame::TERMINATED_TEXT);
  // The code lists still begin, after the note, but list no pair; the note closes the report.
  EXPECT_EQ(report(),
            joined({FIRST_ACCOUNT, {terminated}, CODE_LIST_PAGE_2, {terminated}, REPORT_END}));
}

TEST_F(ChartProgramTest, TwoThousandAccountsBreakPagesAndAnswerAtOnce) {
  std::vector<AccountRecord> accounts;
  for (int i = 0; i < 2000; ++i) {
    const int main = 1000 + i * 4;
    char number[8];
    std::snprintf(number, sizeof number, "%04d.%02d", main % 9000, i % 100);
    accounts.push_back(account(number, "Account", "N", "0100", "ACC"));
  }
  books(joinery_layout(), accounts);
  const auto begun = std::chrono::steady_clock::now();
  run("        S");
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(400));
  const auto lines = report();
  // Page 1: the page-start line, 3 header lines and 61 - 5 = 56 counted lines.
  EXPECT_EQ(lines[60], "[eject]");
  EXPECT_EQ(lines[61], "[end]");
  EXPECT_EQ(lines[62].substr(70), "Page  2");
}

}  // namespace
}  // namespace kelto
