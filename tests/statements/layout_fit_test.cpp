// The layout checks on layouts and charts held in memory, for what the whole-program cases do
// not reach: accounts the statement does not list, a section that runs to 9999, a section
// named by its code, a blank-titled section the balance sheet walks.
#include "statements/layout_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ledger_files/account_number.h"

namespace kelto::statements {
namespace {

using Layout = StatementLayoutRecord;

// Builds a layout record with a code, a range of main accounts and a title, and sets no
// sub-section fields. The four parameters are all strings, so two swapped arguments still compile.
Layout section(std::string code, std::string first, std::string last, std::string title) {
  Layout record;
  record.set(Layout::LayoutCode, code);
  record.set(Layout::FirstMainAccount, first);
  record.set(Layout::LastMainAccount, last);
  record.set(Layout::SectionTitle, title);
  return record;
}

// The four ranges meet without a gap from 1000 to 4999 when UNTITLED is put between ASSETS and
// EQUITY. Cases that leave UNTITLED out have a hole from 2000 to 2999.
const Layout ASSETS = section("1", "1000", "1999", "ASSETS");
const Layout EQUITY = section("2", "3000", "3999", "EQUITY");
const Layout SALES = section("4", "4000", "4999", "SALES");
const Layout UNTITLED = section("3", "2000", "2999", "");

struct Case {
  std::string what;
  StatementSpan span;
  // The first member holds the sections the statement walks. The second holds the equity section
  // for a statement of income and expense, which does not walk it but still has to recognise
  // accounts inside it; the other spans leave it empty.
  LayoutInUse layout;
  // Must be in ascending order, because the lookup below searches it by halves.
  std::vector<std::string> chart;
  std::string fault;  // empty: the statement prints
};

TEST(LayoutFitTest, OnlyTheAccountsAStatementListsMustLieInItsSections) {
  using enum StatementSpan;
  // The last balance-sheet account is 3900.00 throughout. With equity running to 3999, account
  // 3950.00 lies inside a section yet past that account, and the fault names EQUITY. With equity
  // ending at 3900 the same account lies in no section and gets the other message. 3900.50 shares
  // main number 3900 and is accepted, while 3901.00 is not.
  const std::vector<Case> cases{
      {"drawings after the last balance-sheet account, inside equity: on neither statement",
       income_and_expense,
       {{SALES}, EQUITY},
       {"3950.00", "4010.00"},
       "Account 3950.00 comes after the last balance-sheet account, 3900.00, but lies in EQUITY "
       "(3000 to 3999), the section coded 2: neither the balance sheet nor a statement of income "
       "and expense lists it."},
      {"drawings after the last balance-sheet account, inside equity: the balance sheet too",
       balance_sheet,
       {{ASSETS, EQUITY}, {}},
       {"1010.00", "3950.00", "4010.00"},
       "Account 3950.00 comes after the last balance-sheet account, 3900.00, but lies in EQUITY "
       "(3000 to 3999), the section coded 2: neither the balance sheet nor a statement of income "
       "and expense lists it."},
      {"an account of the last balance-sheet account's own main number, after it, is its own",
       income_and_expense,
       {{SALES}, EQUITY},
       {"3900.00", "3900.50", "4010.00"},
       ""},
      {"and the balance sheet lists it",
       balance_sheet,
       {{ASSETS, EQUITY}, {}},
       {"1010.00", "3900.00", "3900.50", "4010.00"},
       ""},
      {"the next main number after the last balance-sheet account, inside equity",
       balance_sheet,
       {{ASSETS, EQUITY}, {}},
       {"1010.00", "3900.00", "3900.50", "3901.00", "4010.00"},
       "Account 3901.00 comes after the last balance-sheet account, 3900.00, but lies in EQUITY "
       "(3000 to 3999), the section coded 2: neither the balance sheet nor a statement of income "
       "and expense lists it."},
      {"the members of a group account that is the last balance-sheet account are its own",
       balance_sheet,
       {{ASSETS, EQUITY}, {}},
       {"1010.00", "3900.00", "3900.10", "3900.20", "4010.00"},
       ""},
      {"the summary account inside equity's range lists nowhere, by design",
       balance_sheet,
       {{ASSETS, section("2", "3000", "9999", "EQUITY")}, {}},
       {"1010.00", "3900.00", "9999.00"},
       ""},
      {"current earnings, the last balance-sheet account, and income after equity",
       income_and_expense,
       {{SALES}, EQUITY},
       {"3900.00", "4010.00"},
       ""},
      {"drawings after the last balance-sheet account, past equity: income and expense",
       income_and_expense,
       {{section("4", "4000", "4999", "SALES")}, section("2", "3000", "3900", "EQUITY")},
       {"3950.00", "4010.00"},
       "Account 3950.00 lies in no section of the statement layout (GLRANGE)."},
      {"a section that runs to 9999 leaves no gap after it",
       whole_chart,
       {{ASSETS, UNTITLED, EQUITY, section("4", "4000", "9999", "SALES")}, {}},
       {"1010.00", "2100.00", "3000.00", "9999.00"},
       ""},
      {"the end account after the last section is not listed",
       whole_chart,
       {{ASSETS, UNTITLED, EQUITY, SALES}, {}},
       {"1010.00", "9999.00"},
       ""},
      {"the balance sheet walks a blank-titled section and names it by its code",
       balance_sheet,
       {{ASSETS, section("3", "2500", "2999", ""), EQUITY}, {}},
       {"1010.00", "2100.00"},
       "Account 2100.00 lies in no section of the statement layout (GLRANGE)."},
      {"a blank-titled section that runs backwards",
       balance_sheet,
       {{ASSETS, section("3", "2999", "2000", ""), EQUITY}, {}},
       {"1010.00"},
       "The statement layout (GLRANGE) has the section coded 3 (2999 to 2000), a section that ends "
       "before it starts."},
  };
  for (const auto& c : cases) {
    // Finds the first account at or after the key, not just an exact match, so the check can step
    // through the chart: in a chart of 1010.00 and 3950.00, the key 2000.00 finds 3950.00. Text
    // order equals number order here because the accounts all have four digits, a point and two
    // digits.
    const auto lookup = [&](std::string_view key) -> std::optional<ChartAccount> {
      const auto found = std::lower_bound(c.chart.begin(), c.chart.end(), key);
      // Past the last account there is nothing to return, which tells the check that the chart has
      // ended.
      if (found == c.chart.end()) return std::nullopt;
      return ChartAccount{*found, ""};
    };
    // Tells where the listing stops. A balance sheet stops at the first account on_balance_sheet
    // refuses, the other spans at 9999.00, which is itself not listed.
    const auto ends = [&](std::string_view account) {
      return c.span == StatementSpan::balance_sheet
                 ? !ledger_files::on_balance_sheet(account, "3900.00")
                 : account >= "9999.00";
    };
    // The whole message is compared, so the account, the range and the section's name or code all
    // count; an empty string means that the layout passed.
    EXPECT_EQ(layout_fault(c.layout, {c.span, "3900.00", ends, lookup}), c.fault) << c.what;
  }
}

}  // namespace
}  // namespace kelto::statements
