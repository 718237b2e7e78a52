// The field tables of every program's options, and the checks on their values.
#include "host/options_layouts.h"

#include <array>
#include <cstdio>

namespace kelto::host {
namespace {

using K = OptionKind;
using S = OptionStart;

// Describes, for each program, where every option stands in its text, what it may hold and what it
// starts from. Small builders make the fields that several programs share, the field tables put
// them at their positions, and LAYOUTS ties each table to a program and an output block. Lookups
// and spans hand out references into these tables, which last as long as the program runs. The
// positions are a contract with the programs that read the text, so widening or moving one field
// means moving those after it and the block.
constexpr std::string_view YES_NO = "YN";

// Unless told otherwise the field must be given and starts at the current period. Tables where
// blank has a meaning pass both S::blank and true, so that the field starts blank and is accepted
// so.
constexpr OptionField period(std::string_view label, int position, std::string_view hint,
                             S start = S::current_period, bool may_be_blank = false) {
  return {label, position, 4, K::period, hint, {}, may_be_blank, start};
}
// One position that may not be blank, so each use must name the letter it starts from.
constexpr OptionField yes_no(std::string_view label, int position, std::string_view hint,
                             std::string_view start) {
  return {label, position, 1, K::letter, hint, YES_NO, false, S::value, start};
}
// Has no start of its own, so it begins blank, which stands for every office.
constexpr OptionField office(int position) {
  return {"Office", position, 4, K::code, "An office code, or blank for every office", {}, true};
}
// Three positions wide, one less than an office: in the chart list it fills 5 to 7 and the next
// field stands at 8.
constexpr OptionField department(int position) {
  return {"Department", position, 3, K::code, "A department code, or blank for every department",
          {},           true};
}
constexpr OptionField basis(int position) {
  return {"Basis",
          position,
          1,
          K::letter,
          "A accrual, C cash, I income tax: the heading only, the amounts are the same",
          "ACI",
          false,
          S::value,
          "A"};
}
// Starts at Y, so normal and extraordinary activity are both counted unless the operator narrows
// it.
constexpr OptionField all_kinds(int position) {
  return yes_no("All activity kinds", position,
                "Y counts extraordinary activity too, N normal activity only", "Y");
}
constexpr OptionField group_accounts(int position) {
  return yes_no("Group accounts", position, "Y prints group accounts", "N");
}
// Starts at N, for the statements. The posted entries and chart lists write out their own field
// because theirs starts at Y.
constexpr OptionField memo_accounts(int position) {
  return yes_no("Memo accounts", position, "Y prints memo accounts too", "N");
}
// Stands first in the statements, so the position need not be given.
constexpr OptionField statement_period(int position = 1) {
  return period("Period", position, "The month of the statement, MMYY (1226 is December 2026)");
}

constexpr std::array POSTING{
    period("Post through period", 1,
           "Entries of this month and before are posted, MMYY; it must be open"),
};
// Positions 1 to 4, 5 to 8 and 9, so the block starts at 10. Blank periods stay blank in the text;
// the program reads its own meaning into them.
constexpr std::array PROOF_LIST{
    period("From period", 1, "MMYY; blank for the first open period", S::blank, true),
    period("To period", 5, "MMYY; blank for the current period", S::blank, true),
    yes_no("Memo entries", 9, "N leaves memo entries out of the list", "Y"),
};
// The account number may be blank because the choice before it starts at A, every account. The
// title is wider than the form's value column allows and gets a row to itself.
constexpr std::array POSTED_ENTRIES{
    period("From period", 1, "MMYY; both blank: from the fiscal year's start to the current period",
           S::blank, true),
    period("Through period", 5,
           "MMYY; both blank: from the fiscal year's start to the current period", S::blank, true),
    OptionField{"Layout", 9, 1, K::letter, "D detail, S one summary line per account", "DS", false,
                S::value, "D"},
    OptionField{"Accounts", 10, 1, K::letter, "A every account, O one account only", "AO", false,
                S::value, "A"},
    OptionField{"Account number", 11, 7, K::account, "The one account, NNNN.NN", {}, true},
    yes_no("Memo accounts", 18, "N leaves memo accounts out", "Y"),
    OptionField{"History warning", 19, 1, K::letter,
                "N warns where an account's lines do not give its balance, Y never", YES_NO, false,
                S::value, "N"},
    OptionField{"Title", 20, 64, K::text, "The report's title", {}, true},
};
// Office 1 to 4, department 5 to 7, memo accounts 8; the block follows at 9.
constexpr std::array CHART_LIST{
    office(1),
    department(5),
    yes_no("Memo accounts", 8, "N leaves memo accounts out", "Y"),
};
// Whole numbers carry their start and then their range: the useful life starts at 5 and runs from
// 1 to 40. Cost has no start and may not be blank, so the operator has to give it, while the
// salvage value starts at 0.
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
                "1 to 40 years",
                {},
                false,
                S::value,
                "5",
                1,
                40},
    OptionField{"Cost", 39, 11, K::amount, "The asset's cost, for example 12500.00"},
    OptionField{
        "Salvage value", 50, 11, K::amount, "What it is worth at the end", {}, true, S::value, "0"},
    OptionField{"Months in the first year",
                61,
                2,
                K::whole_number,
                "Months claimed in the year of acquisition, 1 to 12 (method 5 takes none)",
                {},
                false,
                S::value,
                "12",
                1,
                12},
};
// The four terms may each be blank, since one of them is left for the program to solve. The number
// of payments spells out a blank start and an empty start value only because the range, 0 to 999,
// comes after them in the field's member order.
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
    OptionField{
        "Payment", 93, 10, K::amount, "Give three of the four terms; 0 is solved for", {}, true},
    OptionField{"Annual interest rate", 103, 6, K::rate, "Percent, for example 7.25", {}, true},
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
                12},
    OptionField{"Loan date", 114, 6, K::date, "MMDDYY", {}, false, S::today},
};
// The heading takes 60 positions from 9, so it ends at 68 and the block starts at 69.
constexpr std::array BALANCE_SHEET{
    statement_period(),
    group_accounts(5),
    memo_accounts(6),
    yes_no("New page after section 1", 7, "Y starts a new page after the first section", "N"),
    yes_no("Footer line", 8, "Y prints the control record's first footer line", "Y"),
    OptionField{"Heading", 9, 60, K::text, "A heading line of your own", {}, true},
};
// Office and department stand between group and memo accounts here, which moves memo accounts from
// 6, as in the balance sheet, to 13.
constexpr std::array INCOME_STATEMENT{
    statement_period(),
    group_accounts(5),
    office(6),
    department(10),
    memo_accounts(13),
    yes_no("Footer line", 14, "Y prints the control record's first footer line", "Y"),
    OptionField{"Title", 15, 60, K::text, "A title of your own", {}, true},
};
// Has no group accounts field, so office stands at 6, one place before its position in the two
// tables below.
constexpr std::array BUDGET_COMPARISON{
    statement_period(), basis(5), office(6), department(10), all_kinds(13),
};
constexpr std::array PRIOR_YEAR{
    statement_period(), basis(5), group_accounts(6), office(7), department(11), all_kinds(14),
};
// Memo accounts at 14 push the activity kinds to 15, where the previous-year table has them at 14.
constexpr std::array TWELVE_MONTHS{
    statement_period(), basis(5),          group_accounts(6), office(7),
    department(11),     memo_accounts(14), all_kinds(15),
};
// Only the first month is asked for, and it starts at the current period.
constexpr std::array TWELVE_MONTH_BUDGET{
    period("Beginning month", 1, "The first of the twelve months, MMYY"),
};

// Just enough for the block's fields: the form number starts at 21 and is 3 wide, so it ends at
// 23.
constexpr int SHORT_BLOCK = 23;
// The first 23 positions are laid out as in the short block; BLOCK_FIELDS has nothing beyond them.
constexpr int LONG_BLOCK = 40;

// The first number is where the output block starts, so it must lie beyond the program's last
// field or the block would overwrite it. The proof list has 9 positions of its own and a block at
// 10, giving 9 + 23 = 32 characters in all. Programs without fields have their block at 1. A row
// that names no destination starts at the screen.
const std::array LAYOUTS{
    OptionsLayout{"LDUAPPLY", "Post journal entries", 5, SHORT_BLOCK, POSTING, 'L'},
    OptionsLayout{"LDRCHECK", "Journal entry proof list", 10, SHORT_BLOCK, PROOF_LIST},
    OptionsLayout{"LDRAPPLD", "Posted entries report", 85, SHORT_BLOCK, POSTED_ENTRIES},
    OptionsLayout{"LDRFEEDS", "Other-module post list", 1, SHORT_BLOCK, {}, 'L'},
    OptionsLayout{"LDRPENDG", "Unposted entries list", 1, SHORT_BLOCK, {}, 'L'},
    OptionsLayout{"LDRCHART", "Chart of accounts list", 9, SHORT_BLOCK, CHART_LIST},
    OptionsLayout{"LDRASSET", "Asset depreciation schedule", 63, SHORT_BLOCK, DEPRECIATION},
    OptionsLayout{"LDRAMORT", "Loan amortization schedule", 120, SHORT_BLOCK, LOAN},
    OptionsLayout{"LDRPOSIT", "Balance sheet", 69, LONG_BLOCK, BALANCE_SHEET},
    OptionsLayout{"LDREARNS", "Income statement", 75, LONG_BLOCK, INCOME_STATEMENT},
    OptionsLayout{"LDRPLANS", "Budget comparison", 14, LONG_BLOCK, BUDGET_COMPARISON},
    OptionsLayout{"LDRPRIOR", "Previous-year comparison", 15, LONG_BLOCK, PRIOR_YEAR},
    OptionsLayout{"LDRMONTH", "Twelve-month income and expense", 16, LONG_BLOCK, TWELVE_MONTHS},
    OptionsLayout{"LDRPLNYR", "Twelve-month budget", 5, LONG_BLOCK, TWELVE_MONTH_BUDGET},
};

// Positions count within the block, and the block's own position is added when a value is placed:
// with the block at 10, the form number fills 30 to 32 of the whole text.
constexpr std::array BLOCK_FIELDS{
    OptionField{"Send to", 1, 1, K::letter, "S the screen, L the printer, 0 to 9 a network printer",
                "SL0123456789", false, S::value, "S"},
    OptionField{"Copies",
                2,
                3,
                K::whole_number,
                "Copies of a network print job, 1 to 255",
                {},
                false,
                S::value,
                "1",
                1,
                255},
    yes_no("Banner page", 20, "Y prints a banner page before a network job", "N"),
    OptionField{"Form number",
                21,
                3,
                K::whole_number,
                "The network printer's form, 0 to 255",
                {},
                false,
                S::value,
                "0",
                0,
                255},
};

}  // namespace

// Names are compared exactly, so lower case or trailing blanks find nothing. The result points
// into the table and is null for an unknown program, which callers must test before use.
const OptionsLayout* options_layout(std::string_view program) {
  for (const auto& layout : LAYOUTS) {
    if (layout.program == program) return &layout;
  }
  return nullptr;
}

std::span<const OptionsLayout> options_layouts() { return LAYOUTS; }

std::span<const OptionField> output_block_fields() { return BLOCK_FIELDS; }

std::string options_help(const OptionsLayout& layout) {
  std::string text = "  " + std::string(layout.program) + "  " + std::string(layout.job);
  // A program without fields gets one line and no width.
  if (layout.fields.empty()) return text + ": no options of its own\n";
  text += ": " + std::to_string(layout.fields_width()) + " characters\n";
  for (const auto& field : layout.fields) {
    char positions[16];
    std::snprintf(positions, sizeof positions, "%d-%d", field.position,
                  field.position + field.width - 1);
    // A single position replaces the range written just before: 9 rather than 9-9.
    if (field.width == 1) std::snprintf(positions, sizeof positions, "%d", field.position);
    char line[200];
    // Labels and hints are passed with their lengths because a string view need not end in a null.
    // A line too long for the buffer would be cut and lose its line break, so hints have to stay
    // short.
    std::snprintf(line, sizeof line, "    %-8s %-26.*s %.*s\n", positions,
                  static_cast<int>(field.label.size()), field.label.data(),
                  static_cast<int>(field.hint.size()), field.hint.data());
    text += line;
  }
  return text;
}

}  // namespace kelto::host
