// The budget comparison on 132-column pages.
#include "statements/budget_comparison.h"

#include "statements/comparison_statement.h"

namespace kelto::statements {
namespace {

using ledger_files::BudgetRecord;
using ledger_files::ControlRecord;

// The column numbers of totals_, counted from 1. Gathering, the variances and the percentages all
// go by these names, so a new number here must stay within the four columns totals_ is made with.
constexpr int YEAR_ACTUAL = 1;
constexpr int YEAR_BUDGET = 2;
constexpr int PERIOD_ACTUAL = 3;
constexpr int PERIOD_BUDGET = 4;

// The caption takes 30 columns, then come two groups of 15, 15, 6 and 14 columns, which with the
// leading blank make 131. The fields touch, so a text wider than its field has no gap to spill
// into. The fifth amount's field runs across all three literals, and the blanks at their joins
// count toward its 15 columns.
constexpr std::string_view ACCOUNT_PICTURE =
    " \\                            \\\\             \\\\             \\\\    \\\\            \\\\ "
    " "
    "           \\\\             \\\\    \\\\            \\";
// The caption starts one column further left than an account's and is followed by a blank instead,
// so the amounts of both kinds of line stand in the same columns.
constexpr std::string_view TOTAL_PICTURE =
    "\\                            \\ \\             \\\\             \\\\    \\\\            \\\\ "
    " "
    "           \\\\             \\\\    \\\\            \\";
constexpr std::string_view TITLES_1 =
    " ACCOUNT                       +----------------- CURRENT MONTH -----------------+----------"
    "------- YEAR-TO-DATE -----------------+";
constexpr std::string_view TITLES_2 =
    "                                       ACTUAL         BUDGET     %   VARIANCE  $         ACT"
    "UAL         BUDGET     %   VARIANCE  $";

constexpr std::string_view NO_BUDGET_NOTE =
    " No account this report lists has a budget for this month or the year to date.";

// The amounts entry names activity and budgets together because gather_account reads both files
// for an account.
const StatementIdentity IDENTITY{
    .name = "LDRPLANS",
    .number = 12,
    .title = "Print Budget Comparison Report",
    .report = "the budget comparison",
    .options = &BUDGET_COMPARISON_OPTIONS,
    .banner = " PRINTING BUDGET COMPARISON ",
    .messages = {"", "You have requested a future period.",
                 "The Budget amounts for this period are no longer in the data base"},
    .message_end = frame::MessageWaitEnd::cancel,
    .amounts = AmountFile::activity_and_budgets,
    .layout_start = LayoutStart::first_income_section,
    .walk_style = {},
    .title_prefix = " ",
    .control = SectionControl::account,
};

class BudgetComparison : public ComparisonStatement {
 public:
  using ComparisonStatement::ComparisonStatement;

 protected:
  // The window kept here is what later steps go by: the first budget month, the activity slots to
  // add up and whether the period is open. It has to be set before anything is gathered or a page
  // heading is printed.
  int check_period(const ControlRecord& control) override {
    window_ = budget_comparison_window(LedgerPeriods::of(control), request_.period);
    set_heading_texts();
    return window_.message_number;
  }

  // Memo accounts are left out and groups are not folded, whatever the request says; the income
  // statement takes both choices from the request.
  SelectionRules selection_rules() const override {
    return {true, false, request_.office, request_.department};
  }

  // The lowest sub-account of the section's first main account: a main account of 4000 starts the
  // chart at 4000.00.
  std::string chart_start_key() const override {
    return section_text(StatementLayoutRecord::FirstMainAccount) + ".00";
  }

  // Without a budget in the months compared every budget is 0: the report says so before its
  // figures, rather than leave the operator to read a budget of nothing as one set to nothing.
  void before_listing() override {
    const bool budgeted = lists_account_where([this] {
      // The sum adds into the account level as a side effect. Clearing first keeps one account's
      // budgets from piling onto the next, and gather_account clears again before the real
      // figures.
      totals_.clear(LineLevel::account);
      return sum_account_budgets();
    });
    if (!budgeted) print_note_above_figures(NO_BUDGET_NOTE);
  }

  // True when at least one of the four columns is not zero. Each column is tested by itself, not
  // the variance: an actual of 100.00 against a budget of 100.00 still counts, and so does a
  // budget without activity.
  bool gather_account() override {
    totals_.clear(LineLevel::account);
    // The result is left unused on purpose: a budget record of zero must not be enough to list the
    // account, so the amounts decide below.
    sum_account_budgets();
    // Only normal activity counts unless every kind is asked for.
    const GatherRules rules{request_.takes_all_kinds(), "", ""};
    for_each_activity_record(frame_, files_, rules, [&](const ActivityRecord& record, auto) {
      totals_.add_summed(YEAR_ACTUAL, sum_over(record, window_.year_to_date));
      totals_.add_summed(PERIOD_ACTUAL, slot_amount(record, window_.period_slot));
    });
    for (const int column : {YEAR_ACTUAL, YEAR_BUDGET, PERIOD_ACTUAL, PERIOD_BUDGET}) {
      if (!is_zero_amount(totals_.at(LineLevel::account, column))) return true;
    }
    return false;
  }

  // The eight texts follow the caption in the order of the picture's fields: the month's four
  // first, then the year's, although the year has the lower column numbers.
  std::array<std::string, 8> column_texts(LineLevel level) const override {
    const auto percent = [&](int actual, int budget) {
      const auto budget_text = amount_column(level, budget, 15);
      // The percentage's field begins right after the budget's, so a minus sign or closing
      // parenthesis at the budget's end would touch the percentage. The formatter is told when
      // that is the case.
      const bool after_a_mark = budget_text.ends_with('-') || budget_text.ends_with(')');
      return format_budget_variance_percent(difference(level, actual, budget),
                                            totals_.at(level, budget), negative_style(),
                                            after_a_mark);
    };
    // Actual less budget: 1,200.00 against 1,000.00 differs by 200.00 before the sign rule is
    // applied. The width of 14 is that of the picture's last field in each group.
    const auto variance = [&](int actual, int budget) {
      return format_amount_column(difference(level, actual, budget), 14,
                                  sign_rule(level == LineLevel::running), negative_style());
    };
    return {amount_column(level, PERIOD_ACTUAL, 15), amount_column(level, PERIOD_BUDGET, 15),
            percent(PERIOD_ACTUAL, PERIOD_BUDGET),   variance(PERIOD_ACTUAL, PERIOD_BUDGET),
            amount_column(level, YEAR_ACTUAL, 15),   amount_column(level, YEAR_BUDGET, 15),
            percent(YEAR_ACTUAL, YEAR_BUDGET),       variance(YEAR_ACTUAL, YEAR_BUDGET)};
  }

  Pictures pictures() const override {
    return {ACCOUNT_PICTURE, TOTAL_PICTURE, "BUDGET COMPARISON REPORT"};
  }

  std::array<std::string, 2> column_titles() const override {
    return {std::string(TITLES_1), std::string(TITLES_2)};
  }

  bool period_is_open() const override { return window_.period_is_open; }

 private:
  // The account's budgets from the first month of the year to date through the period; true
  // when it has one there (of zero or not).
  bool sum_account_budgets() {
    auto& budgets = files_.budgets;
    const auto number = std::string(field_slice(account().text, AccountRecord::Account));
    budgets.record.clear();
    budgets.record.set(BudgetRecord::Account, number);
    // Account and first month together form the key, so the read lands on the account's first
    // budget at or after the start of the year to date, even when that month itself has none.
    budgets.record.set(BudgetRecord::BudgetPeriod, window_.budget_start_period);
    bool budgeted = false;
    bool found = read_file(frame_, budgets, platform::OP_GET_GREATER_OR_EQUAL);
    // Relies on the file being read in order of account, then period: the first record of another
    // account or of a later month ends the sum.
    while (found && field_slice(budgets.record.text, BudgetRecord::Account) == number &&
           field_slice(budgets.record.text, BudgetRecord::BudgetPeriod) <= request_.period) {
      // Set before the amount is looked at, so a budget of zero counts as one that was set.
      budgeted = true;
      const auto amount = field_slice(budgets.record.text, BudgetRecord::BudgetAmount);
      totals_.add(LineLevel::account, YEAR_BUDGET, amount);
      // The requested month goes into both columns. Budgets of 100, 100 and 150, the last for the
      // requested period, give 350 for the year and 150 for the month.
      if (field_slice(budgets.record.text, BudgetRecord::BudgetPeriod) == request_.period) {
        totals_.add(LineLevel::account, PERIOD_BUDGET, amount);
      }
      found = read_file(frame_, budgets, platform::OP_GET_NEXT);
    }
    return budgeted;
  }

  BudgetComparisonWindow window_;
};

}  // namespace

frame::ProgramDefinition budget_comparison_definition() { return statement_definition(IDENTITY); }

frame::NextProgram run_budget_comparison(frame::Frame& frame) {
  return run_statement<BudgetComparison>(frame, IDENTITY);
}

}  // namespace kelto::statements
