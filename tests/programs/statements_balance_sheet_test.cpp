// The balance sheet on the Tideway Traders books. December 2026: Bank 9,300.00 (take-on
// 2,250.00, each month's result to November's 500.00 and December's 800.00), Debtors folded from
// its two members (1,500.00 + 700.00), Equipment 6,000.00, the memo Order book 5,250.00 listed
// but not totalled; Creditors 2,890.00, Share capital 5,000.00, Retained earnings 5,700.00 and
// Current earnings 3,910.00 on the credit side, 17,500.00 each way.
#include <gtest/gtest.h>

#include "statements/balance_sheet.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using statements::balance_sheet_definition;
using statements::run_balance_sheet;

const std::string DASHES(15, '-');
const std::string SINGLE_RULE = std::string(59, ' ') + DASHES;
const std::string DOUBLE_RULE = std::string(59, ' ') + std::string(15, '=');

std::string in_first(std::string_view description, std::string_view amount) {
  return Line().at(5, description).right(57, amount);
}
std::string subtotal(std::string_view caption, std::string_view amount) {
  return Line().at(3, caption).at(44, DASHES).right(73, amount);
}
std::string total(std::string_view caption, std::string_view amount) {
  return Line().at(3, caption).right(73, amount);
}

std::vector<std::string> run_report(const Books& books, const std::string& options) {
  StatementRun run;
  write_books(run.frame(), books);
  run.start(balance_sheet_definition(), run_balance_sheet, options_text(options, 69));
  EXPECT_EQ(run.next.name, "KVXSHOWR");
  return run.report_lines();
}

const std::vector<std::string> HEADING{
    "<END>",
    Line().at(32, "Tideway Traders Ltd"),
    "                                 BALANCE SHEET",
    Line().at(37, "12/31/26"),
    "",
};
// The assets, layout code 1: their totals end with the double rule and a blank line.
const std::vector<std::string> ASSETS{
    "  ASSETS",
    "",
    "  CURRENT ASSETS",
    in_first("Bank", "9,300.00"),
    in_first("Debtors", "2,200.00"),
    subtotal("Total current assets", "11,500.00"),
    "",
    "  FIXED ASSETS",
    in_first("Equipment", "6,000.00"),
    in_first("Order book", "5,250.00"),
    subtotal("Net fixed assets", "6,000.00"),
    SINGLE_RULE,
    total("TOTAL ASSETS", "17,500.00"),
    DOUBLE_RULE,
    "",
};
const std::vector<std::string> LIABILITIES_AND_EQUITY{
    "  LIABILITIES",
    "",
    in_first("Creditors", "2,890.00"),
    subtotal("TOTAL LIABILITIES", "2,890.00"),
    "",
    "  EQUITY",
    "",
    in_first("Share capital", "5,000.00"),
    in_first("Retained earnings", "5,700.00"),
    in_first("Current earnings", "3,910.00"),
    subtotal("TOTAL EQUITY", "14,610.00"),
    SINGLE_RULE,
    total("TOTAL LIABILITIES AND EQUITY", "17,500.00"),
    DOUBLE_RULE,
};

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

TEST(BalanceSheetTest, DecemberInTwoColumns) {
  auto expected = HEADING;
  append(expected, ASSETS);
  append(expected, LIABILITIES_AND_EQUITY);
  // 34 lines used of 59.
  append(expected, blank_lines(59 - 34 + 1));
  expected.push_back(Line().at(31, "Management accounts"));
  expected.push_back(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1"));
  expected.push_back("<END><EJECT>");
  expect_lines(run_report(tideway_books(), "1226YYNY"), expected);
}

// Option 7 "Y": the assets end their page; without footer line 1 a page runs its blank lines to
// line 60.
TEST(BalanceSheetTest, ANewPageAfterTheAssets) {
  auto expected = HEADING;
  append(expected, ASSETS);
  // The heading counts 5 lines used, the assets 15 more: lines 20 to 60 are filled.
  append(expected, blank_lines(60 - 20 + 1));
  expected.push_back(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1"));
  expected.push_back("<EJECT>");
  append(expected, HEADING);
  append(expected, LIABILITIES_AND_EQUITY);
  append(expected, blank_lines(60 - 19 + 1));
  expected.push_back(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  2"));
  expected.push_back("<END><EJECT>");
  expect_lines(run_report(tideway_books(), "1226YYYN"), expected);
}

// A shop that has just opened: the bank holds what the creditors lent and equity holds nothing,
// so no account of the last section is listed. The section still prints with its zero total and
// the running total that shows liabilities and equity against the assets.
TEST(BalanceSheetTest, ALastSectionWithNothingListedStillEndsOnLiabilitiesAndEquity) {
  auto books = tideway_books();
  books.activity.clear();
  books.activity_of("1010.00").take_on = 2890;
  books.activity_of("2100.00").take_on = -2890;
  auto expected = HEADING;
  append(expected, {
                       "  ASSETS",
                       "",
                       "  CURRENT ASSETS",
                       in_first("Bank", "2,890.00"),
                       subtotal("Total current assets", "2,890.00"),
                       SINGLE_RULE,
                       total("TOTAL ASSETS", "2,890.00"),
                       DOUBLE_RULE,
                       "",
                   });
  // The liabilities as in December, up to equity's title.
  append(expected, {LIABILITIES_AND_EQUITY.begin(), LIABILITIES_AND_EQUITY.begin() + 6});
  append(expected, {
                       subtotal("TOTAL EQUITY", "0.00"),
                       SINGLE_RULE,
                       total("TOTAL LIABILITIES AND EQUITY", "2,890.00"),
                       DOUBLE_RULE,
                   });
  // 24 lines used of 60.
  append(expected, blank_lines(60 - 24 + 1));
  expected.push_back(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1"));
  expected.push_back("<END><EJECT>");
  expect_lines(run_report(books, "1226YYNN"), expected);
}

}  // namespace
}  // namespace kelto::testing
