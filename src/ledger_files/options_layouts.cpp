// The field tables of every program's options.
#include "ledger_files/options_layouts.h"

#include <algorithm>
#include <array>

#include "ledger_files/ledger_records.h"

namespace kelto::ledger_files {
namespace {

using K = OptionKind;
using S = OptionStart;
using R = ReportOption;

// The letter choices shared by every yes/no field. The history warning in the posted entries
// report is written out as a full OptionField but takes its letters from here too.
constexpr std::string_view YES_NO = "YN";

// The width is fixed at 4 for MMYY, so the next field can start no sooner than four positions on:
// From at 1 leaves To at 5. By default the field starts at the current period and may not be
// blank. A field whose blank has a meaning of its own passes S::blank and true together.
constexpr OptionField period(std::string_view label, int position, std::string_view hint,
                             S start = S::current_period, bool may_be_blank = false) {
  return {label, position, 4, K::period, hint, {}, may_be_blank, start};
}
// One position wide and never blank. The start letter has no default, so each caller must choose
// the answer that stands when nothing was handed back.
constexpr OptionField yes_no(std::string_view label, int position, std::string_view hint,
                             std::string_view start) {
  return {label, position, 1, K::letter, hint, YES_NO, false, S::value, start};
}
// The start is left at the default, blank, which is also the value that leaves the filter off. An
// untouched form therefore covers every office.
constexpr OptionField office(int position) {
  return {"Office", position, 4, K::code, "An office code, or blank for every office", {}, true};
}
// Three wide where an office is four, so the field after it starts at position + 3: in the chart
// list the department at 5 is followed by the memo flag at 8.
constexpr OptionField department(int position) {
  return {"Department", position, 3, K::code, "A department code, or blank for every department",
          {},           true};
}

// The statements' options, each with what the statement reads it as.
constexpr OptionField read_as(ReportOption option, OptionField field) {
  // The field came in by value, so the tag goes on this copy and the untagged field stays usable.
  // The chart list takes office and department plain, while the statements take them tagged
  // through the filters below.
  field.report_option = option;
  return field;
}
// Only the position varies between statements, because the columns before the filter differ: the
// income statement has it at 6, the previous-year comparison at 7. Label, width and hint stay the
// same for both.
constexpr OptionField office_filter(int position) { return read_as(R::office, office(position)); }
constexpr OptionField department_filter(int position) {
  return read_as(R::department, department(position));
}
// Written out in full because its letters are A, C and I, not Y and N. The initializer goes by
// member order, so the two zeros fill minimum and maximum, unused for a letter, merely to reach
// report_option behind them.
constexpr OptionField basis(int position) {
  return {"Basis",
          position,
          1,
          K::letter,
          "A accrual, C cash, I income tax: the heading only, the amounts are the same",
          "ACI",
          false,
          S::value,
          "A",
          0,
          0,
          R::basis};
}
// Starts at Y, the same letter that KEPT_OPTIONS gives as the default for a blank in the kept
// record. The two must be changed together, or an untouched form and a blank record would mean
// different things. The same holds for the basis, group, memo, new page and footer options.
constexpr OptionField all_kinds(int position) {
  return read_as(R::all_kinds,
                 yes_no("All activity kinds", position,
                        "Y counts extraordinary activity too, N normal activity only", "Y"));
}
constexpr OptionField group_accounts(int position) {
  return read_as(R::group_accounts,
                 yes_no("Group accounts", position, "Y prints group accounts", "N"));
}
// Starts at N for the statements, whereas the memo fields of the proof list, the posted entries
// report and the chart list start at Y and carry no ReportOption.
constexpr OptionField memo_accounts(int position) {
  return read_as(R::memo_accounts,
                 yes_no("Memo accounts", position, "Y prints memo accounts too", "N"));
}
constexpr OptionField footer_line(int position) {
  return read_as(R::footer, yes_no("Footer line", position,
                                   "Y prints the control record's first footer line", "Y"));
}
// Takes no position because the statements that use it all have their month in 1-4. The
// twelve-month budget builds its own field instead, since its month is the first of twelve, but
// tags it R::period as well.
constexpr OptionField statement_period() {
  return read_as(R::period,
                 period("Period", 1, "The month of the statement, MMYY (1226 is December 2026)"));
}

// The month fills positions 1-4, so the output block starts at 5 and the whole text is 4 + 23 = 27
// characters long.
constexpr std::array POSTING{
    period("Post through period", 1,
           "Entries of this month and before are posted, MMYY; it must be open"),
};
// Both periods start blank and may stay so, because a blank is itself a choice here, with the
// meaning given in each hint. The memo flag at 9 is the last field and the block follows at 10.
constexpr std::array PROOF_LIST{
    period("From period", 1, "MMYY; blank for the first open period", S::blank, true),
    period("To period", 5,
           "MMYY; blank: the From period, or the current period when both are blank", S::blank,
           true),
    yes_no("Memo entries", 9, "N leaves memo entries out of the list", "Y"),
};
// The account number is tied to the Accounts field by {10, "A"}: while position 10 holds A, the
// number at 11-17 is not read and whatever stands there is left alone. The 10 is a plain number,
// so moving Accounts means changing it here too. The title ends at 20 + 64 - 1 = 83, and with the
// block at 85 position 84 belongs to no field.
constexpr std::array POSTED_ENTRIES{
    // Both blank: the fiscal year to the current period, but never from before the oldest
    // posted month.
    period("From period", 1,
           "MMYY; blank: as Through; both blank: later of year start and oldest posted", S::blank,
           true),
    period("Through period", 5, "MMYY; blank: as From; both blank: the current period", S::blank,
           true),
    OptionField{"Layout", 9, 1, K::letter, "D detail, S one summary line per account", "DS", false,
                S::value, "D"},
    OptionField{"Accounts", 10, 1, K::letter, "A every account, O one account only", "AO", false,
                S::value, "A"},
    OptionField{"Account number",
                11,
                7,
                K::account,
                "The one account, NNNN.NN (every account reads none)",
                {},
                true,
                S::blank,
                {},
                0,
                0,
                R::none,
                {10, "A"}},
    yes_no("Memo accounts", 18, "N leaves memo accounts out", "Y"),
    OptionField{"History warning", 19, 1, K::letter,
                "N warns where an account's lines do not give its balance, Y never", YES_NO, false,
                S::value, "N"},
    OptionField{"Title", 20, 64, K::text, "The report's title", {}, true},
};
// Office in 1-4, department in 5-7 and the memo flag in 8. Both codes may be blank, which lists
// the whole chart.
constexpr std::array CHART_LIST{
    office(1),
    department(5),
    yes_no("Memo accounts", 8, "N leaves memo accounts out", "Y"),
};
// Method, at position 36, governs two later fields. With 5 there, the useful life narrows from
// 1-40 to the four recovery lives, and the months in the first year are not read at all. The
// salvage value names Cost by its place, 39 with width 11, as its upper bound. If Method or Cost
// moves, these references must move with it.
constexpr std::array DEPRECIATION{
    OptionField{"Year ended",
                1,
                6,
                K::date,
                "The last day of the year shown, MMDDYY",
                {},
                false,
                S::this_year_end},
    OptionField{"Kind of property", 7, 20, K::text, "Printed as it stands", {}, true},
    period("Acquired", 27, "Month and year of the acquisition, MMYY", S::this_month),
    OptionField{"Investment credit year", 31, 4, K::text, "Printed as it stands", {}, true},
    OptionField{"New or used", 35, 1, K::letter, "N new, U used", "NU", false, S::value, "N"},
    OptionField{"Method", 36, 1, K::letter,
                "1 straight line, 2 declining, 3 double declining, 4 sum of digits, 5 ACRS",
                "12345", false, S::value, "1"},
    OptionField{"Useful life in years",
                37,
                2,
                K::whole_number,
                "1 to 40 years; method 5 takes 3, 5, 10 or 15",
                {},
                false,
                S::value,
                "5",
                1,
                40,
                R::none,
                {},
                {},
                {36, "5", {RECOVERY_CLASS_LIVES, "3, 5, 10 or 15"}, "method 5 takes"}},
    OptionField{"Cost", 39, 11, K::amount, "The asset's cost, for example 12500.00"},
    OptionField{"Salvage value",
                50,
                11,
                K::amount,
                "What it is worth at the end, not above the cost",
                {},
                true,
                S::value,
                "0",
                0,
                0,
                R::none,
                {},
                {},
                {},
                {{"Cost", 39, 11}, "the cost"}},
    OptionField{"Months in the first year",
                61,
                2,
                K::whole_number,
                "Months claimed in the year of acquisition, 1 to 12 (method 5 reads none)",
                {},
                false,
                S::value,
                "12",
                1,
                12,
                R::none,
                {36, "5"}},
};
// The four terms may each be blank, since one of them is to be solved for. The payment may not
// exceed the loan amount at 81-92, but the final true lifts that limit when the amount is zero: an
// unknown amount with a payment of 250.00 is accepted, not refused as above 0. Payments a year has
// the range 1 to 12, and its choices then rule out such numbers as 5 or 7.
constexpr std::array LOAN{
    OptionField{"Description", 1, 40, K::text, "First line of the heading", {}, true},
    OptionField{"Second description", 41, 40, K::text, "Second line of the heading", {}, true},
    OptionField{"Loan amount",
                81,
                12,
                K::amount,
                "Give three of the four terms; 0 is solved for",
                {},
                true},
    OptionField{"Payment",
                93,
                10,
                K::amount,
                "Give three of the four terms; 0 is solved for",
                {},
                true,
                S::blank,
                {},
                0,
                0,
                R::none,
                {},
                {},
                {},
                {{"Loan amount", 81, 12}, "the loan amount", true}},
    OptionField{"Annual interest rate",
                103,
                6,
                K::rate,
                "Percent, for example 7.25 or 6.0625; 0 is solved for",
                {},
                true},
    OptionField{"Number of payments",
                109,
                3,
                K::whole_number,
                "0 to 999; 0 is solved for",
                {},
                true,
                S::blank,
                {},
                0,
                999},
    OptionField{"Payments a year",
                112,
                2,
                K::whole_number,
                "1, 2, 3, 4, 6 or 12",
                {},
                false,
                S::value,
                "12",
                1,
                12,
                R::none,
                {},
                {LOAN_PAYMENTS_PER_YEAR, "1, 2, 3, 4, 6 or 12"}},
    OptionField{"Loan date", 114, 6, K::date, "MMDDYY", {}, false, S::today},
};
// Has no basis, office, department or activity-kind field, so its flags follow the period directly
// in 5-8. The heading fills 9-68 and the block starts at 69. It is the one statement with a
// new-page option.
constexpr std::array BALANCE_SHEET{
    statement_period(),
    group_accounts(5),
    memo_accounts(6),
    read_as(R::new_page,
            yes_no("New page after section 1", 7,
                   "Y starts a new page after the section coded 1 in the layout", "N")),
    footer_line(8),
    read_as(R::title, {"Heading", 9, 60, K::text, "A heading line of your own", {}, true}),
};
// The own title is tagged R::title, which has no entry in KEPT_OPTIONS, so kept_option gives
// nothing for it. It occupies 15-74, right up to the block at 75.
constexpr std::array INCOME_STATEMENT{
    statement_period(),
    group_accounts(5),
    office_filter(6),
    department_filter(10),
    memo_accounts(13),
    footer_line(14),
    read_as(R::title, {"Title", 15, 60, K::text, "A title of your own", {}, true}),
};
// Without a group accounts flag the office filter moves up to 6, one position before its place in
// the previous-year comparison. The positions are therefore not interchangeable between
// statements.
constexpr std::array BUDGET_COMPARISON{
    statement_period(), basis(5), office_filter(6), department_filter(10), all_kinds(13),
};
// The group flag at 6 pushes the filters to 7-10 and 11-13, and the activity kinds to 14, just
// before the block at 15.
constexpr std::array PRIOR_YEAR{
    statement_period(),    basis(5),      group_accounts(6), office_filter(7),
    department_filter(11), all_kinds(14),
};
// The same columns as the previous-year comparison up to 13. The memo flag then takes 14, so the
// activity kinds stand at 15 here.
constexpr std::array TWELVE_MONTHS{
    statement_period(),    basis(5),          group_accounts(6), office_filter(7),
    department_filter(11), memo_accounts(14), all_kinds(15),
};
// The only option is the month, yet it must carry the R::period tag: without it a reader that
// looks for the period by its tag would find none.
constexpr std::array TWELVE_MONTH_BUDGET{
    read_as(R::period, period("Beginning month", 1, "The first of the twelve months, MMYY")),
};
// Position 14 stands unused.
constexpr std::array FUNDS_REPORT{
    statement_period(),    basis(5),          group_accounts(6), office_filter(7),
    department_filter(11), memo_accounts(15), all_kinds(16),
};

// The short output block ends with the form number in 21-23. OptionsLayout::length adds the block
// width to the program's own fields, so these two widths decide the length of each options text.
constexpr int SHORT_BLOCK = 23;
constexpr int LONG_BLOCK = 40;

// The third value is where the output block starts, one past the last position open to the
// program's fields. It has to grow when a field is added at the end, which the compile-time check
// below enforces.
constexpr OptionsLayout POSTING_OPTIONS{"LDUAPPLY", "Post journal entries", 5, SHORT_BLOCK, POSTING,
                                        'L'};
constexpr OptionsLayout PROOF_LIST_OPTIONS{"LDRCHECK", "Journal entry proof list", 10, SHORT_BLOCK,
                                           PROOF_LIST};
constexpr OptionsLayout POSTED_ENTRIES_OPTIONS{"LDRAPPLD", "Posted entries report", 85, SHORT_BLOCK,
                                               POSTED_ENTRIES};
// There are no fields, so the block starts at 1 and is the whole text of 23 characters. The
// closing true is printer_only, which makes output_block_fields offer the choices without S, in
// keeping with the start at L.
constexpr OptionsLayout POST_LIST_OPTIONS{
    "LDRFEEDS", "Other-module post list", 1, SHORT_BLOCK, {}, 'L', true};
constexpr OptionsLayout UNPOSTED_LIST_OPTIONS{
    "LDRPENDG", "Unposted entries list", 1, SHORT_BLOCK, {}, 'L', true};
constexpr OptionsLayout CHART_LIST_OPTIONS{"LDRCHART", "Chart of accounts list", 9, SHORT_BLOCK,
                                           CHART_LIST};
constexpr OptionsLayout DEPRECIATION_OPTIONS{"LDRASSET", "Asset depreciation schedule", 63,
                                             SHORT_BLOCK, DEPRECIATION};
constexpr OptionsLayout LOAN_OPTIONS{"LDRAMORT", "Loan amortization schedule", 120, SHORT_BLOCK,
                                     LOAN};

}  // namespace

// The statements' layouts stand outside the unnamed namespace because the header declares them
// extern. That declaration gives them external linkage, which a constexpr variable would not have
// by itself.
constexpr OptionsLayout BALANCE_SHEET_OPTIONS{"LDRPOSIT", "Balance sheet", 69, LONG_BLOCK,
                                              BALANCE_SHEET};
constexpr OptionsLayout INCOME_STATEMENT_OPTIONS{"LDREARNS", "Income statement", 75, LONG_BLOCK,
                                                 INCOME_STATEMENT};
constexpr OptionsLayout BUDGET_COMPARISON_OPTIONS{"LDRPLANS", "Budget comparison", 14, LONG_BLOCK,
                                                  BUDGET_COMPARISON};
constexpr OptionsLayout PRIOR_YEAR_OPTIONS{"LDRPRIOR", "Previous-year comparison", 15, LONG_BLOCK,
                                           PRIOR_YEAR};
constexpr OptionsLayout TWELVE_MONTH_OPTIONS{"LDRMONTH", "Twelve-month income and expense", 16,
                                             LONG_BLOCK, TWELVE_MONTHS};
constexpr OptionsLayout TWELVE_MONTH_BUDGET_OPTIONS{"LDRPLNYR", "Twelve-month budget", 5,
                                                    LONG_BLOCK, TWELVE_MONTH_BUDGET};
// Defined like the other statements but left out of LAYOUTS, so options_layout("LDRFUNDS") returns
// null and the help does not list it. Code that needs it uses the variable by name.
constexpr OptionsLayout FUNDS_REPORT_OPTIONS{"LDRFUNDS", "Sources and uses of funds", 18,
                                             LONG_BLOCK, FUNDS_REPORT};

namespace {

// The order here is what options_layouts hands out. A new layout must be entered here to be found
// by program name and to be covered by all_fit, and the array size has to be raised with it.
constexpr std::array<const OptionsLayout*, 14> LAYOUTS{
    &POSTING_OPTIONS,           &PROOF_LIST_OPTIONS,
    &POSTED_ENTRIES_OPTIONS,    &POST_LIST_OPTIONS,
    &UNPOSTED_LIST_OPTIONS,     &CHART_LIST_OPTIONS,
    &DEPRECIATION_OPTIONS,      &LOAN_OPTIONS,
    &BALANCE_SHEET_OPTIONS,     &INCOME_STATEMENT_OPTIONS,
    &BUDGET_COMPARISON_OPTIONS, &PRIOR_YEAR_OPTIONS,
    &TWELVE_MONTH_OPTIONS,      &TWELVE_MONTH_BUDGET_OPTIONS,
};

// Positions count from the start of the output block, not of the options text. In the proof list,
// whose block starts at 10, the copies at 2-4 land in 11-13 of the whole text.
constexpr OptionField COPIES{"Copies",
                             2,
                             3,
                             K::whole_number,
                             "Copies of a network print job, 1 to 255",
                             {},
                             false,
                             S::value,
                             "1",
                             1,
                             255};
constexpr OptionField BANNER =
    yes_no("Banner page", 20, "Y prints a banner page before a network job", "N");
constexpr OptionField FORM_NUMBER{"Form number",
                                  21,
                                  3,
                                  K::whole_number,
                                  "The network printer's form, 0 to 255",
                                  {},
                                  false,
                                  S::value,
                                  "0",
                                  0,
                                  255};

// These fields cover only part of the block: nothing is described in 5-19, between the copies and
// the banner flag.
constexpr std::array BLOCK_FIELDS{
    OptionField{"Send to", 1, 1, K::letter, "S the screen, L the printer, 0 to 9 a network printer",
                "SL0123456789", false, S::value, "S"},
    COPIES, BANNER, FORM_NUMBER};
// Differs from BLOCK_FIELDS only in the first field, which lacks S and starts at L. Keep the
// positions the same in both, since either one describes the same block.
constexpr std::array PRINTER_BLOCK_FIELDS{
    OptionField{"Send to", 1, 1, K::letter, "L the printer, 0 to 9 a network printer",
                "L0123456789", false, S::value, "L"},
    COPIES, BANNER, FORM_NUMBER};

// Every field lies before the output block, no two overlap, and a statement reads its period and
// each other option from one place only.
consteval bool fields_fit(const OptionsLayout& layout) {
  // A layout without fields passes, as neither loop runs and both flags stay false.
  const auto& fields = layout.fields;
  bool reads_options = false, reads_period = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto& a = fields[i];
    reads_options = reads_options || a.report_option != R::none;
    reads_period = reads_period || a.report_option == R::period;
    // The last position is position + width - 1: the balance sheet's heading ends at 9 + 60 - 1 =
    // 68, exactly the fields_width of a block that starts at 69. One more character would fail.
    if (a.position < 1 || a.width < 1 || a.position + a.width - 1 > layout.fields_width()) {
      return false;
    }
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      const auto& b = fields[j];
      // Two ranges overlap when each starts before the other ends. Office at 6 with width 4 and
      // department at 10 with width 3 give 6 < 13 but not 10 < 10, so they only touch. A
      // department at 9 would be refused. The table need not be in order of position.
      if (a.position < b.position + b.width && b.position < a.position + a.width) return false;
      // R::none is exempt because many fields of one table may carry it. Any other tag twice would
      // leave two places for the same option.
      if (a.report_option != R::none && a.report_option == b.report_option) return false;
    }
  }
  // A table with no tagged field is no statement and needs no period. Once one field is tagged,
  // one must be R::period.
  return reads_period || !reads_options;
}
consteval bool all_fit() {
  for (const auto* layout : LAYOUTS) {
    if (!fields_fit(*layout)) return false;
  }
  // The funds statement is checked by name because the loop does not reach it. The output block is
  // checked as if it were a program's own fields: a made-up layout with its block at 24 leaves
  // exactly positions 1-23 for them.
  return fields_fit(FUNDS_REPORT_OPTIONS) &&
         fields_fit({"", "", SHORT_BLOCK + 1, SHORT_BLOCK, BLOCK_FIELDS});
}
// A misplaced, overlapping or doubly tagged field stops the build here, so nothing has to be
// checked at run time.
static_assert(all_fit());

using Kept = ReportOptionsRecord;
// An empty default for office and department means no filter, as a blank does on the form. Adding
// a ReportOption that is to be kept needs an entry here and a larger array size.
constexpr std::array<std::pair<ReportOption, KeptOption>, 8> KEPT_OPTIONS{{
    {R::basis, {Kept::BasisOption, "A"}},
    {R::group_accounts, {Kept::GroupAccountsOption, "N"}},
    {R::office, {Kept::OfficeFilter, ""}},
    {R::department, {Kept::DepartmentFilter, ""}},
    {R::memo_accounts, {Kept::MemoAccountsOption, "N"}},
    {R::all_kinds, {Kept::AllKindsOption, "Y"}},
    {R::new_page, {Kept::NewPageOption, "N"}},
    {R::footer, {Kept::FooterOption, "Y"}},
}};

}  // namespace

std::optional<KeptOption> kept_option(ReportOption option) {
  const auto found = std::find_if(KEPT_OPTIONS.begin(), KEPT_OPTIONS.end(),
                                  [&](const auto& kept) { return kept.first == option; });
  // Reached for R::none, R::period and R::title. Callers must test the result before they use it.
  if (found == KEPT_OPTIONS.end()) return std::nullopt;
  return found->second;
}

// The name must match exactly, in case and length: a name padded with blanks is not found. The
// pointer is to a constant that lives as long as the program, so the caller never frees it.
const OptionsLayout* options_layout(std::string_view program) {
  for (const auto* layout : LAYOUTS) {
    if (layout->program == program) return layout;
  }
  return nullptr;
}

// The span views the static array and copies nothing, so it stays valid for the whole run.
std::span<const OptionsLayout* const> options_layouts() { return LAYOUTS; }

std::span<const OptionField> output_block_fields() { return BLOCK_FIELDS; }

std::span<const OptionField> output_block_fields(const OptionsLayout& layout) {
  // Chosen by printer_only, not by default_destination: the posting run also starts at L, yet it
  // is offered the full list with the screen.
  if (layout.printer_only) return PRINTER_BLOCK_FIELDS;
  return BLOCK_FIELDS;
}

}  // namespace kelto::ledger_files
