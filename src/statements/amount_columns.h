// The amount columns of the statements: an AmountText laid right-aligned into its column with the
// sign after it or the amount in parentheses, the sign turned in credit sections and on running
// totals, and the percentage columns.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::statements {

// How a negative amount is written: with a trailing "-", or (the control record's style "B") in
// parentheses.
struct NegativeStyle {
  bool parentheses = false;
};

// The sign of a non-zero amount is turned over in a credit section and on running-total lines.
struct SignRule {
  bool credit_section = false;
  bool running_total = false;
  bool turns() const { return credit_section || running_total; }
};

// The income statement's and balance sheet's 15-character column: a positive amount ends in the
// 14th character, "-" or ")" stands in the 15th. An amount wider than its column comes whole (for
// frame::PrintItem::figure_item, which fits it into its line); so do the comparisons' columns.
inline constexpr std::size_t STATEMENT_AMOUNT_WIDTH = 15;
std::string format_statement_amount(std::string_view amount, SignRule rule, NegativeStyle style);
// The comparisons' column of `width` (15 or 14).
std::string format_amount_column(std::string_view amount, int width, SignRule rule,
                                 NegativeStyle style);
// The twelve-month statements' whole-dollar column: the cents dropped, 8 characters, never cut.
std::string format_whole_dollar_column(std::string_view amount, SignRule rule, NegativeStyle style);

// The amount's magnitude with thousands separators ("1,234.56"), whole however wide.
std::string magnitude_with_commas(std::string_view amount);

// The income statement's percentage of a base: the magnitude of the amount over the magnitude of
// the base, rounded to cents; "0" for a base of half a cent or less, 999.99 at most. None beside
// an amount or a base that overflowed: a figure that could not be worked out has no percentage.
std::optional<std::string> percentage_of_base(std::string_view amount, std::string_view base);
// The same in its 6-character column ("###.##"), blank where there is none.
std::string format_percentage_of_base(std::string_view amount, std::string_view base);

// The variance as a percentage of its base, cut after the first decimal and at most 999.9, in
// 7 characters (the previous-year comparison; blank for a base of half a cent or less).
std::string format_variance_percent(std::string_view variance, std::string_view base,
                                    NegativeStyle style);
// The same in 6 characters for the budget comparison. The blanks after its sign give way where
// it is wider, then its tenth, so that it keeps its sign or parentheses whole and, `after_a_mark`
// (the budget column before it ends in "-" or ")"), a blank in its first position.
std::string format_budget_variance_percent(std::string_view variance, std::string_view budget,
                                           NegativeStyle style, bool after_a_mark);

}  // namespace kelto::statements
