// The field tables of every program's options, and the checks on their values.
#include "host/options_layouts.h"

#include <array>
#include <cstdio>

namespace kelto::host {
namespace {

using K = OptionKind;
using S = OptionStart;

constexpr std::string_view YES_NO = "YN";

constexpr OptionField period(std::string_view label, int position, std::string_view hint,
                             S start = S::current_period, bool may_be_blank = false) {
  return {label, position, 4, K::period, hint, {}, may_be_blank, start};
}
constexpr OptionField yes_no(std::string_view label, int position, std::string_view hint,
                             std::string_view start) {
  return {label, position, 1, K::letter, hint, YES_NO, false, S::value, start};
}
constexpr OptionField office(int position) {
  return {"Office", position, 4, K::code, "An office code, or blank for every office", {}, true};
}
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
constexpr OptionField all_kinds(int position) {
  return yes_no("All activity kinds", position,
                "Y counts extraordinary activity too, N normal activity only", "Y");
}
constexpr OptionField group_accounts(int position) {
  return yes_no("Group accounts", position, "Y prints group accounts", "N");
}
constexpr OptionField memo_accounts(int position) {
  return yes_no("Memo accounts", position, "Y prints memo accounts too", "N");
}
constexpr OptionField statement_period(int position = 1) {
  return period("Period", position, "The month of the statement, MMYY (1226 is December 2026)");
}

constexpr std::array POSTING{
    period("Post through period", 1,
           "Entries of this month and before are posted, MMYY; it must be open"),
};
constexpr std::array PROOF_LIST{
    period("From period", 1, "MMYY; blank for the first open period", S::blank, true),
    period("To period", 5, "MMYY; blank for the current period", S::blank, true),
    yes_no("Memo entries", 9, "N leaves memo entries out of the list", "Y"),
};
constexpr std::array POSTED_ENTRIES{
    period("From period", 1, "MMYY; blank for both periods: the open periods", S::blank, true),
    period("Through period", 5, "MMYY; blank for both periods: the open periods", S::blank, true),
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
constexpr std::array CHART_LIST{
    office(1),
    department(5),
    yes_no("Memo accounts", 8, "N leaves memo accounts out", "Y"),
};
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
                "Months claimed in the year of acquisition, 1 to 12",
                {},
                false,
                S::value,
                "12",
                1,
                12},
};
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
constexpr std::array BALANCE_SHEET{
    statement_period(),
    group_accounts(5),
    memo_accounts(6),
    yes_no("New page after section 1", 7, "Y starts a new page after the first section", "N"),
    yes_no("Footer line", 8, "Y prints the control record's first footer line", "Y"),
    OptionField{"Heading", 9, 60, K::text, "A heading line of your own", {}, true},
};
constexpr std::array INCOME_STATEMENT{
    statement_period(),
    group_accounts(5),
    office(6),
    department(10),
    memo_accounts(13),
    yes_no("Footer line", 14, "Y prints the control record's first footer line", "Y"),
    OptionField{"Title", 15, 60, K::text, "A title of your own", {}, true},
};
constexpr std::array BUDGET_COMPARISON{
    statement_period(), basis(5), office(6), department(10), all_kinds(13),
};
constexpr std::array PRIOR_YEAR{
    statement_period(), basis(5), group_accounts(6), office(7), department(11), all_kinds(14),
};
constexpr std::array TWELVE_MONTHS{
    statement_period(), basis(5),          group_accounts(6), office(7),
    department(11),     memo_accounts(14), all_kinds(15),
};
constexpr std::array TWELVE_MONTH_BUDGET{
    period("Beginning month", 1, "The first of the twelve months, MMYY"),
};

constexpr int SHORT_BLOCK = 23;
constexpr int LONG_BLOCK = 40;

const std::array LAYOUTS{
    OptionsLayout{"LDUAPPLY", "Post journal entries", 5, SHORT_BLOCK, POSTING},
    OptionsLayout{"LDRCHECK", "Journal entry proof list", 10, SHORT_BLOCK, PROOF_LIST},
    OptionsLayout{"LDRAPPLD", "Posted entries report", 85, SHORT_BLOCK, POSTED_ENTRIES},
    OptionsLayout{"LDRFEEDS", "Other-module post list", 1, SHORT_BLOCK, {}},
    OptionsLayout{"LDRPENDG", "Unposted entries list", 1, SHORT_BLOCK, {}},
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

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int number_of(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

std::optional<std::string> check_month(std::string_view mm) {
  if (!all_digits(mm)) return "the month is two digits";
  const int month = number_of(mm);
  if (month < 1 || month > 12) {
    return "month " + std::to_string(month) + " is not a month: give 01 to 12";
  }
  return std::nullopt;
}

std::optional<std::string> check_period(std::string_view value) {
  if (value.size() != 4 || !all_digits(value)) {
    return "\"" + std::string(value) + "\" is not a period: give MMYY, such as 1226";
  }
  if (auto problem = check_month(value.substr(0, 2))) return problem;
  return std::nullopt;
}

int days_in_month(int month, int year) {
  constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0) return 29;  // two-digit years: every fourth is a leap year
  return DAYS[month - 1];
}

std::optional<std::string> check_date(std::string_view value) {
  if (value.size() != 6 || !all_digits(value)) {
    return "\"" + std::string(value) + "\" is not a date: give MMDDYY, such as 123126";
  }
  if (auto problem = check_month(value.substr(0, 2))) return problem;
  const int month = number_of(value.substr(0, 2));
  const int day = number_of(value.substr(2, 2));
  const int year = number_of(value.substr(4, 2));
  if (day < 1 || day > days_in_month(month, year)) {
    return "day " + std::to_string(day) + " is not a day of month " + std::to_string(month);
  }
  return std::nullopt;
}

std::optional<std::string> check_decimal(std::string_view value, std::size_t decimals,
                                         std::string_view what) {
  const auto point = value.find('.');
  const auto whole = value.substr(0, point);
  const auto fraction =
      point == std::string_view::npos ? std::string_view{} : value.substr(point + 1);
  const bool sound = (all_digits(whole) || (whole.empty() && !fraction.empty())) &&
                     (fraction.empty() || all_digits(fraction)) && fraction.size() <= decimals;
  if (!sound) {
    return "\"" + std::string(value) + "\" is not " + std::string(what) + ": digits and a point, " +
           std::to_string(decimals) + " decimals at most";
  }
  return std::nullopt;
}

std::optional<std::string> check_whole_number(const OptionField& field, std::string_view value) {
  if (!all_digits(value)) return "\"" + std::string(value) + "\" is not a whole number";
  const int number = number_of(value);
  if (number < field.minimum || number > field.maximum) {
    return std::to_string(number) + " is outside " + std::to_string(field.minimum) + " to " +
           std::to_string(field.maximum);
  }
  return std::nullopt;
}

std::optional<std::string> check_letter(const OptionField& field, std::string_view value) {
  if (value.size() == 1 && field.letters.find(value[0]) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string choices;
  for (const char c : field.letters) {
    if (!choices.empty()) choices += ", ";
    choices += c;
  }
  return "\"" + std::string(value) + "\" is not one of " + choices;
}

std::optional<std::string> check_code(std::string_view value) {
  for (const char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain) return "a code holds letters and digits only";
  }
  return std::nullopt;
}

std::optional<std::string> check_account(std::string_view value) {
  const bool sound = value.size() == 7 && all_digits(value.substr(0, 4)) && value[4] == '.' &&
                     all_digits(value.substr(5, 2));
  if (!sound) {
    return "\"" + std::string(value) + "\" is not an account number: give NNNN.NN, such as 1000.00";
  }
  return std::nullopt;
}

std::optional<std::string> check_text(std::string_view value) {
  for (const char c : value) {
    if (static_cast<unsigned char>(c) < 32) return "the text holds a control character";
  }
  return std::nullopt;
}

bool right_aligned(OptionKind kind) {
  return kind == K::amount || kind == K::whole_number || kind == K::rate;
}

std::string two_digits(int value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

}  // namespace

const OptionsLayout* options_layout(std::string_view program) {
  for (const auto& layout : LAYOUTS) {
    if (layout.program == program) return &layout;
  }
  return nullptr;
}

std::span<const OptionsLayout> options_layouts() { return LAYOUTS; }

std::span<const OptionField> output_block_fields() { return BLOCK_FIELDS; }

std::optional<std::string> check_option(const OptionField& field, std::string_view raw) {
  const auto value = trimmed(raw);
  if (field.kind == K::text) return check_text(raw);
  if (value.empty()) {
    if (field.may_be_blank) return std::nullopt;
    return std::string(field.label) + " must be given";
  }
  switch (field.kind) {
    case K::period:
      return check_period(value);
    case K::date:
      return check_date(value);
    case K::letter:
      return check_letter(field, value);
    case K::code:
      return check_code(value);
    case K::account:
      return check_account(value);
    case K::amount:
      return check_decimal(value, 2, "an amount");
    case K::rate:
      return check_decimal(value, 3, "a rate");
    case K::whole_number:
      return check_whole_number(field, value);
    case K::text:
      break;
  }
  return std::nullopt;
}

std::string aligned_option(const OptionField& field, std::string_view raw) {
  const auto width = static_cast<std::size_t>(field.width);
  std::string value = field.kind == K::text ? std::string(raw) : trimmed(raw);
  if (field.kind == K::letter || field.kind == K::code) {
    for (auto& c : value) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  if (value.size() > width) value.resize(width);
  if (right_aligned(field.kind)) return std::string(width - value.size(), ' ') + value;
  return value + std::string(width - value.size(), ' ');
}

std::string option_slice(std::string_view options, const OptionField& field, int base) {
  const auto start = static_cast<std::size_t>(base - 1 + field.position - 1);
  const auto width = static_cast<std::size_t>(field.width);
  std::string slice = start < options.size() ? std::string(options.substr(start, width)) : "";
  slice.resize(width, ' ');
  return slice;
}

void place_option(std::string& options, const OptionField& field, std::string_view value,
                  int base) {
  const auto start = static_cast<std::size_t>(base - 1 + field.position - 1);
  const auto width = static_cast<std::size_t>(field.width);
  if (options.size() < start + width) options.resize(start + width, ' ');
  options.replace(start, width, aligned_option(field, value));
}

std::string starting_value(const OptionField& field, const OptionContext& context) {
  switch (field.start) {
    case S::blank:
      return aligned_option(field, "");
    case S::value:
      return aligned_option(field, field.start_value);
    case S::current_period:
      return aligned_option(field, context.current_period_mmyy);
    case S::today:
      return two_digits(context.month) + two_digits(context.day) + two_digits(context.year);
    case S::this_year_end:
      return "1231" + two_digits(context.year);
    case S::this_month:
      return two_digits(context.month) + two_digits(context.year);
  }
  return aligned_option(field, "");
}

std::optional<OptionsProblem> check_options_text(const OptionsLayout& layout,
                                                 std::string_view options) {
  if (options.size() > static_cast<std::size_t>(layout.fields_width())) {
    return OptionsProblem{
        nullptr, std::string(layout.program) + " takes " + std::to_string(layout.fields_width()) +
                     " characters of options, not " + std::to_string(options.size())};
  }
  for (const auto& field : layout.fields) {
    if (auto problem = check_option(field, option_slice(options, field))) {
      return OptionsProblem{
          &field, std::string(field.label) + " (positions " + std::to_string(field.position) + "-" +
                      std::to_string(field.position + field.width - 1) + "): " + *problem};
    }
  }
  return std::nullopt;
}

std::string options_help(const OptionsLayout& layout) {
  std::string text = "  " + std::string(layout.program) + "  " + std::string(layout.job);
  if (layout.fields.empty()) return text + ": no options of its own\n";
  text += ": " + std::to_string(layout.fields_width()) + " characters\n";
  for (const auto& field : layout.fields) {
    char positions[16];
    std::snprintf(positions, sizeof positions, "%d-%d", field.position,
                  field.position + field.width - 1);
    if (field.width == 1) std::snprintf(positions, sizeof positions, "%d", field.position);
    char line[200];
    std::snprintf(line, sizeof line, "    %-8s %-26.*s %.*s\n", positions,
                  static_cast<int>(field.label.size()), field.label.data(),
                  static_cast<int>(field.hint.size()), field.hint.data());
    text += line;
  }
  return text;
}

}  // namespace kelto::host
