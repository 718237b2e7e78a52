// Record layouts of the ledger's master and amount files: accounts, the control record, the
// statement layouts, activity, budgets, offices, departments and the station's report options.
#pragma once

#include <array>
#include <string_view>

#include "ledger_files/layout.h"
#include "ledger_files/period.h"

namespace kelto::ledger_files {

// GLACCTNN, key 0 = account.
struct AccountRecord : Record<45> {
  static constexpr Field Account{"Account", 1, 7, Kind::Account};
  static constexpr Field Description{"Description", 8, 30};
  // "G" group, "M" memo, "N" normal. Never blank: the statements list and total a blank one as
  // normal, but only "N" counts toward the income statement's percentage base.
  static constexpr Field AccountType{"AccountType", 38, 1, Kind::Flag, 1, false, "GMN"};
  static constexpr Field OfficeCode{"OfficeCode", 39, 4};
  static constexpr Field DepartmentCode{"DepartmentCode", 43, 3};
  static constexpr std::array Fields{Account, Description, AccountType, OfficeCode, DepartmentCode};
};

// GLCTL, one record, read with OP_GET_FIRST. Some of its fields may be blank: books with no
// posted entries yet and no serial number issued, none sent to the post dump account, no
// prior-year result to carry, no year start in the window, a ledger not yet set up.
struct ControlRecord : Record<533> {
  static constexpr Field CompanyName{"CompanyName", 2, 30};
  static constexpr Field FiscalYearEndMonth{"FiscalYearEndMonth", 32, 2, Kind::Month};
  static constexpr Field PostedMonthsKept{"PostedMonthsKept", 34, 2, Kind::Count};
  static constexpr Field CurrentEarningsAccount{"CurrentEarningsAccount", 40, 7, Kind::Account};
  static constexpr Field FirstOpenPeriod{"FirstOpenPeriod", 47, 4, Kind::Period};
  static constexpr Field CurrentPeriod{"CurrentPeriod", 51, 4, Kind::Period};
  static constexpr Field LastSerialNumber{"LastSerialNumber", 55, 6, Kind::RightCount, 1, true};
  // One character per activity slot: "1" when that month starts a fiscal year.
  static constexpr Field YearStartFlags{"YearStartFlags", 117, 24, Kind::Flag, 1, true, "01"};
  static constexpr Field LedgerSetupStep{"LedgerSetupStep", 145, 2, Kind::Count, 1, true};
  static constexpr Field PostedDataStart{"PostedDataStart", 149, 4, Kind::Period, 1, true};
  static constexpr Field PostDumpAccount{"PostDumpAccount", 160, 7, Kind::Account, 1, true};
  static constexpr Field LastBalanceSheetAccount{"LastBalanceSheetAccount", 167, 7, Kind::Account};
  static constexpr Field RetainedEarningsAccount{
      "RetainedEarningsAccount", 174, 7, Kind::Account, 1, true};
  static constexpr Field FooterLine1{"FooterLine1", 181, 78};
  static constexpr Field FooterLine2{"FooterLine2", 259, 78};
  static constexpr Field StatementSubtitle{"StatementSubtitle", 337, 40};
  static constexpr Field HeadingLine1{"HeadingLine1", 377, 78};
  static constexpr Field HeadingLine2{"HeadingLine2", 455, 78};
  static constexpr Field NegativeStyle{"NegativeStyle", 533, 1};  // "B": in parentheses
  static constexpr std::array Fields{CompanyName,
                                     FiscalYearEndMonth,
                                     PostedMonthsKept,
                                     CurrentEarningsAccount,
                                     FirstOpenPeriod,
                                     CurrentPeriod,
                                     LastSerialNumber,
                                     YearStartFlags,
                                     LedgerSetupStep,
                                     PostedDataStart,
                                     PostDumpAccount,
                                     LastBalanceSheetAccount,
                                     RetainedEarningsAccount,
                                     FooterLine1,
                                     FooterLine2,
                                     StatementSubtitle,
                                     HeadingLine1,
                                     HeadingLine2,
                                     NegativeStyle};
};

inline constexpr int SUBSECTION_COUNT = 8;

// GLRANGE, key 0 = layout code, key 1 = the printing order (FirstMainAccount).
struct StatementLayoutRecord : Record<647> {
  static constexpr Field LayoutCode{"LayoutCode", 1, 2, Kind::RightCount};
  static constexpr Field FirstMainAccount{"FirstMainAccount", 3, 4, Kind::Digits};
  static constexpr Field LastMainAccount{"LastMainAccount", 7, 4, Kind::Digits};
  // "C": the section's amounts are credits, their signs turned over in print; blank: debits. The
  // statements read any other character as blank, so that a "c" printed sales below zero.
  static constexpr Field CreditSection{"CreditSection", 12, 1, Kind::Flag, 1, true, "C"};
  static constexpr Field SectionTitle{"SectionTitle", 13, 30};
  static constexpr Field SubsectionHeadings{"SubsectionHeadings", 43, 30, Kind::Text,
                                            SUBSECTION_COUNT};
  static constexpr Field SubtotalCaptions{"SubtotalCaptions", 283, 30, Kind::Text,
                                          SUBSECTION_COUNT};
  // A blank first main account: no such sub-section.
  static constexpr Field SubsectionFirstAccounts{"SubsectionFirstAccounts", 523, 4, Kind::Digits,
                                                 SUBSECTION_COUNT,          true};
  static constexpr Field SubsectionLastAccounts{"SubsectionLastAccounts", 555, 4, Kind::Digits,
                                                SUBSECTION_COUNT,         true};
  static constexpr Field SectionTotalCaption{"SectionTotalCaption", 587, 30};
  static constexpr Field RunningTotalCaption{"RunningTotalCaption", 617, 30};
  // "Y": the income statement takes the running totals after the section as its percentage
  // bases; "N" or blank: it does not. Any other character would be read as "N".
  static constexpr Field PercentageRebase{"PercentageRebase", 647, 1, Kind::Flag, 1, true, "YN"};
  static constexpr std::array Fields{LayoutCode,
                                     FirstMainAccount,
                                     LastMainAccount,
                                     CreditSection,
                                     SectionTitle,
                                     SubsectionHeadings,
                                     SubtotalCaptions,
                                     SubsectionFirstAccounts,
                                     SubsectionLastAccounts,
                                     SectionTotalCaption,
                                     RunningTotalCaption,
                                     PercentageRebase};
};

// Below this size (2 to the 46th) a double's step is less than a cent, so that every amount of
// whole cents reads back as itself. No activity amount is let reach it: not by a load, a posting
// or the opening of a period.
inline constexpr double ACTIVITY_AMOUNT_LIMIT = 70'368'744'177'664.0;
inline constexpr std::string_view LARGEST_ACTIVITY_AMOUNT = "70368744177663.99";

// GLACTVTY, one per account and activity kind, key 0 = account + kind. Amounts are binary. A new
// record is zero bytes with its key written over them, the characters no field names too.
struct ActivityRecord : Record<250> {
  static constexpr char NewRecordFill = '\0';
  static constexpr Field Account{"Account", 1, 7, Kind::Account};
  // "0" normal, "1" extraordinary
  static constexpr Field ActivityKind{"ActivityKind", 8, 1, Kind::Flag, 1, false, "01"};
  static constexpr Field ForwardBalance{"ForwardBalance", 9, 8, Kind::Binary};
  static constexpr Field CarriedBalance{"CarriedBalance", 17, 8, Kind::Binary};
  static constexpr Field MonthlyAmounts{"MonthlyAmounts", 25, 8, Kind::Binary, ACTIVITY_SLOT_COUNT};
  static constexpr Field YearToDateEntries{"YearToDateEntries", 217, 8, Kind::Binary};
  static constexpr std::array Fields{Account,        ActivityKind,   ForwardBalance,
                                     CarriedBalance, MonthlyAmounts, YearToDateEntries};

  double monthly_amount(ActivitySlot slot) const { return number(MonthlyAmounts, slot.number()); }
  void set_monthly_amount(ActivitySlot slot, double value) {
    set_number(MonthlyAmounts, value, slot.number());
  }
};

// GLBUDGET, one per account and month, key 0 = account + period.
struct BudgetRecord : Record<40> {
  static constexpr Field Account{"Account", 10, 7, Kind::Account};
  static constexpr Field BudgetPeriod{"BudgetPeriod", 17, 4, Kind::Period};
  static constexpr Field BudgetAmount{"BudgetAmount", 21, 12, Kind::Amount};
  static constexpr std::array Fields{Account, BudgetPeriod, BudgetAmount};
};

// ZNOFFICE, key 0 = office code.
struct OfficeRecord : Record<34> {
  static constexpr Field OfficeCode{"OfficeCode", 1, 4};
  static constexpr Field OfficeName{"OfficeName", 5, 30};
  static constexpr std::array Fields{OfficeCode, OfficeName};
};

// ZNDEPT, key 0 = department code.
struct DepartmentRecord : Record<31> {
  static constexpr Field DepartmentCode{"DepartmentCode", 1, 3};
  static constexpr Field DepartmentName{"DepartmentName", 4, 25};
  static constexpr std::array Fields{DepartmentCode, DepartmentName};
};

// GLRPO + station: the station's saved report options, one record. It is made blank, and a blank
// option stands for its default.
struct ReportOptionsRecord : Record<60> {
  static constexpr Field OptionsYear{"OptionsYear", 1, 2, Kind::Digits, 1, true};
  static constexpr Field OptionsMonth{"OptionsMonth", 3, 2, Kind::Month, 1, true};
  static constexpr Field BasisOption{"BasisOption", 5, 1, Kind::Flag, 1, true, "ACI"};
  static constexpr Field GroupAccountsOption{
      "GroupAccountsOption", 6, 1, Kind::Flag, 1, true, "YN"};
  static constexpr Field OfficeFilter{"OfficeFilter", 9, 4};
  static constexpr Field DepartmentFilter{"DepartmentFilter", 13, 3};
  static constexpr Field MemoAccountsOption{"MemoAccountsOption", 16, 1, Kind::Flag, 1, true, "YN"};
  static constexpr Field AllKindsOption{"AllKindsOption", 17, 1, Kind::Flag, 1, true, "YN"};
  static constexpr Field NewPageOption{"NewPageOption", 18, 1, Kind::Flag, 1, true, "YN"};
  static constexpr Field FooterOption{"FooterOption", 19, 1, Kind::Flag, 1, true, "YN"};
  static constexpr Field SavedOutputBlock{"SavedOutputBlock", 21, 40};
  static constexpr std::array Fields{OptionsYear,         OptionsMonth,    BasisOption,
                                     GroupAccountsOption, OfficeFilter,    DepartmentFilter,
                                     MemoAccountsOption,  AllKindsOption,  NewPageOption,
                                     FooterOption,        SavedOutputBlock};
};

static_assert(layout_fits(AccountRecord::Fields, AccountRecord::Length));
static_assert(layout_fits(ControlRecord::Fields, ControlRecord::Length));
static_assert(layout_fits(StatementLayoutRecord::Fields, StatementLayoutRecord::Length));
static_assert(layout_fits(ActivityRecord::Fields, ActivityRecord::Length));
static_assert(layout_fits(BudgetRecord::Fields, BudgetRecord::Length));
static_assert(layout_fits(OfficeRecord::Fields, OfficeRecord::Length));
static_assert(layout_fits(DepartmentRecord::Fields, DepartmentRecord::Length));
static_assert(layout_fits(ReportOptionsRecord::Fields, ReportOptionsRecord::Length));

}  // namespace kelto::ledger_files
