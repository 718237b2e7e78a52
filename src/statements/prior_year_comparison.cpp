// The previous-year comparison. Balance-sheet accounts show balances; income and expense
// accounts their activity since the fiscal year began.
#include "statements/prior_year_comparison.h"

#include "ledger_files/account_number.h"
#include "ledger_files/summary_records.h"
#include "statements/comparison_statement.h"
#include "statements/heading_texts.h"

namespace kelto::statements {
namespace {

using ledger_files::ControlRecord;
using Layout = StatementLayoutRecord;

constexpr int CURRENT_PERIOD = 1;
constexpr int CURRENT_YEAR = 2;
constexpr int PREVIOUS_PERIOD = 3;
constexpr int PREVIOUS_YEAR = 4;

constexpr std::string_view ACCOUNT_PICTURE =
    " \\                         \\\\             \\\\             \\\\             \\\\           "
    "  "
    "\\ \\     \\\\            \\ \\     \\\\            \\";
constexpr std::string_view TOTAL_PICTURE =
    "\\                         \\ \\             \\\\             \\\\             \\\\           "
    "  "
    "\\ \\     \\\\            \\ \\     \\\\            \\";
constexpr std::string_view TITLES_1 =
    " ACCOUNT                      +------- CURRENT YEAR --------+------- PREVIOUS YEAR -------+"
    "---- VARIANCE FROM PREVIOUS YEAR -----+";
constexpr std::string_view TITLES_2 =
    "                                              YEAR-TO-DATE                  YEAR-TO-DATE    "
    " %               $    %  YEAR-TO-DATE  $";

const StatementIdentity IDENTITY{
    .name = "LDRPRIOR",
    .number = 13,
    .title = "Print Previous Year Comparison Report",
    .report = "the previous-year comparison",
    .options = &PRIOR_YEAR_OPTIONS,
    .banner = " PRINTING PREVIOUS YEAR COMPARISON ",
    .messages = {"", "You have requested a future period.",
                 "The Previous year activity for this period is no longer in the data base"},
    .message_end = frame::MessageWaitEnd::cancel,
    .amounts = AmountFile::activity,
    .layout_start = LayoutStart::first_with_main_account,
    .span = StatementSpan::whole_chart,
    .walk_style = {.trim_captions = false},
    .title_prefix = "",
    .control = SectionControl::prior_year,
};

class PriorYearComparison : public ComparisonStatement {
 public:
  using ComparisonStatement::ComparisonStatement;

 protected:
  int check_period(const ControlRecord& control) override {
    window_ = prior_year_window(LedgerPeriods::of(control), request_.period);
    last_balance_sheet_account_ =
        std::string(field_slice(control.text, ControlRecord::LastBalanceSheetAccount));
    set_heading_texts();
    return window_.message_number;
  }

  SelectionRules selection_rules() const override {
    return {true, request_.folds_groups(), request_.office, request_.department};
  }

  std::string chart_start_key() const override { return ""; }

  std::vector<SlotRange> balance_ranges() const override {
    return {window_.current_year.balance, window_.previous_year.balance};
  }

  // A closed month shows current earnings as its balance sheet did: the result of the month's
  // fiscal year to date, which the period summaries put, signs turned, on the other side's
  // summary account. What else the files hold on current earnings, the earlier years' results
  // and what the year ends since have moved off, stands on retained earnings.
  void before_listing() override {
    retained_earnings_ = control_text(ControlRecord::RetainedEarningsAccount);
    current_earnings_ = control_text(ControlRecord::CurrentEarningsAccount);
    if (!request_.takes_all_kinds()) gather_extraordinary_results();
    if (!above_blanks(retained_earnings_) || !above_blanks(current_earnings_)) return;
    const auto sum_of = [&](std::string_view account, const SlotRange& range) {
      files_.chart.record.clear();
      files_.chart.record.set(AccountRecord::Account, account);
      files_.chart.record.set(AccountRecord::AccountType, std::string(1, ACCOUNT_TYPE_NORMAL));
      double sum = 0.0;
      for_each_activity_record(
          frame_, files_, GatherRules{request_.takes_all_kinds(), "", ""},
          [&](const ActivityRecord& record, auto) { sum += sum_over(record, range); });
      return sum;
    };
    const auto earlier_years = [&](const AccountWindows& year) {
      if (year.balance.opening != Opening::told_back) return 0.0;
      return sum_of(current_earnings_, year.balance) +
             sum_of(ledger_files::OTHER_SIDE_SUMMARY_ACCOUNT, year.income);
    };
    current_year_moved_ = earlier_years(window_.current_year);
    previous_year_moved_ = earlier_years(window_.previous_year);
  }

  bool gather_account() override {
    totals_.clear(LineLevel::account);
    const GatherRules rules{request_.takes_all_kinds(), request_.office, request_.department};
    for_each_activity_record(
        frame_, files_, rules, [&](const ActivityRecord& record, std::string_view member) {
          add_columns(columns_of(
              record, ledger_files::on_balance_sheet(member, last_balance_sheet_account_)));
        });
    const auto number = std::string(field_slice(account().text, AccountRecord::Account));
    const double sign = number == retained_earnings_  ? 1.0
                        : number == current_earnings_ ? -1.0
                                                      : 0.0;
    if (sign != 0.0) {
      totals_.add_summed(CURRENT_YEAR, sign * current_year_moved_);
      totals_.add_summed(PREVIOUS_YEAR, sign * previous_year_moved_);
    }
    if (number == current_earnings_) add_columns(extraordinary_.income, -1.0);
    if (number == retained_earnings_) add_columns(extraordinary_.earlier_years());
    const auto non_zero = [&](int first, int second) {
      return !is_zero_amount(totals_.at(LineLevel::account, first)) ||
             !is_zero_amount(totals_.at(LineLevel::account, second));
    };
    return non_zero(CURRENT_YEAR, CURRENT_PERIOD) || non_zero(PREVIOUS_YEAR, PREVIOUS_PERIOD);
  }

  // A section whose code is 2 or less restarts the running totals; code 2 (the last
  // balance-sheet section) also ends the page.
  void at_section_boundary(const Layout* closed) override {
    const int code = layout_code_value(closed);
    if (code > 2) return;
    totals_.clear(LineLevel::running);
    if (code == 2) {
      print_page_footer();
      print_page_heading();
    }
  }

  std::array<std::string, 8> column_texts(LineLevel level) const override {
    const auto period_variance = difference(level, CURRENT_PERIOD, PREVIOUS_PERIOD);
    const auto year_variance = difference(level, CURRENT_YEAR, PREVIOUS_YEAR);
    const auto variance = [&](const std::string& amount) {
      return format_amount_column(amount, 14, sign_rule(level == LineLevel::running),
                                  negative_style());
    };
    return {
        amount_column(level, CURRENT_PERIOD, 15),
        amount_column(level, CURRENT_YEAR, 15),
        amount_column(level, PREVIOUS_PERIOD, 15),
        amount_column(level, PREVIOUS_YEAR, 15),
        format_variance_percent(period_variance, totals_.at(level, PREVIOUS_PERIOD),
                                negative_style()),
        variance(period_variance),
        format_variance_percent(year_variance, totals_.at(level, PREVIOUS_YEAR), negative_style()),
        variance(year_variance)};
  }

  Pictures pictures() const override {
    return {ACCOUNT_PICTURE, TOTAL_PICTURE, "PREVIOUS YEAR COMPARISON REPORT"};
  }

  std::array<std::string, 2> column_titles() const override {
    std::string second(TITLES_2);
    auto name = frame::month_name(frame::month_of(request_.period));
    name.insert(0, 10 - std::min<std::size_t>(name.size(), 10), ' ');
    for (const int column : {36, 66, 98})
      second.replace(static_cast<std::size_t>(column - 1), 10, name);
    return {std::string(TITLES_1), second};
  }

  bool period_is_open() const override { return window_.period_is_open; }

 private:
  // The four amounts of a line, in column order.
  using Columns = std::array<double, 4>;

  void add_columns(const Columns& amounts, double sign = 1.0) {
    for (int column = CURRENT_PERIOD; column <= PREVIOUS_YEAR; ++column)
      totals_.add_summed(column, sign * amounts[static_cast<std::size_t>(column - 1)]);
  }

  Columns columns_of(const ActivityRecord& record, bool balance_sheet) const {
    return {slot_amount(record, window_.period_slot),
            sum_over(record, window_.current_year.for_account(balance_sheet)),
            slot_amount(record, window_.previous_period_slot),
            sum_over(record, window_.previous_year.for_account(balance_sheet))};
  }

  // Taking normal activity alone, every account leaves out what the extraordinary entries put on
  // it; yet the period summaries carried those entries' results onto current earnings with the
  // rest, and the year ends on to retained earnings. So that the equity accounts leave them out
  // too, current earnings is shown without the extraordinary results its fiscal year's income
  // and expense leave out, and retained earnings without those of the years before, which the
  // balance-sheet accounts leave out still.
  void gather_extraordinary_results() {
    auto& activity = files_.activity;
    activity.record.clear();
    for (bool found = read_file(frame_, activity, platform::OP_GET_FIRST); found;
         found = read_file(frame_, activity, platform::OP_GET_NEXT)) {
      if (field_slice(activity.record.text, ActivityRecord::ActivityKind) != "1") continue;
      const auto account = field_slice(activity.record.text, ActivityRecord::Account);
      if (account >= ledger_files::OTHER_SIDE_SUMMARY_ACCOUNT) continue;
      const bool balance_sheet =
          ledger_files::on_balance_sheet(account, last_balance_sheet_account_);
      const auto amounts = columns_of(activity.record, balance_sheet);
      auto& sum = balance_sheet ? extraordinary_.balance_sheet : extraordinary_.income;
      for (std::size_t column = 0; column < sum.size(); ++column) sum[column] += amounts[column];
    }
  }

  PriorYearWindow window_;
  std::string last_balance_sheet_account_;
  std::string retained_earnings_;
  std::string current_earnings_;
  // Current earnings a closed column moves to retained earnings.
  double current_year_moved_ = 0.0;
  double previous_year_moved_ = 0.0;
  // With normal activity alone: what the extraordinary activity puts on each side, as each
  // column takes it.
  struct ExtraordinaryActivity {
    Columns balance_sheet{};
    Columns income{};
    // The results of the years before the income side's, which the balance sheet still leaves
    // out: each entry puts as much on one side as it takes off the other.
    Columns earlier_years() const {
      Columns sum{};
      for (std::size_t column = 0; column < sum.size(); ++column)
        sum[column] = balance_sheet[column] + income[column];
      return sum;
    }
  } extraordinary_;
};

}  // namespace

frame::ProgramDefinition prior_year_comparison_definition() {
  return statement_definition(IDENTITY);
}

frame::NextProgram run_prior_year_comparison(frame::Frame& frame) {
  return run_statement<PriorYearComparison>(frame, IDENTITY);
}

}  // namespace kelto::statements
