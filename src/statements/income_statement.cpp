// The income statement on 80-column pages.
#include "statements/income_statement.h"

#include "frame/picture.h"
#include "statements/heading_texts.h"
#include "statements/statement_run.h"
#include "statements/statement_totals.h"

namespace kelto::statements {
namespace {

using frame::PrintItem;
using ledger_files::ControlRecord;
using Layout = StatementLayoutRecord;

// The columns of totals_, which this statement makes with two: the month and the year to date.
constexpr int PERIOD = 1;
constexpr int YEAR_TO_DATE = 2;

// The field's 40 columns match the width set_up_report centres the subtitle on.
constexpr std::string_view SUBTITLE_PICTURE =
    "                    \\                                      \\";
constexpr std::string_view PERIOD_PICTURE =
    "                          FOR PERIOD ENDING   \\      \\";
// Account captions are indented one column more than those of totals. The blank after a total's
// caption makes up for it, so amounts and percentages line up on both kinds of line, 79 columns in
// all.
constexpr std::string_view ACCOUNT_PICTURE =
    "  \\                            \\\\               \\\\    \\ \\               \\\\    \\";
constexpr std::string_view TOTAL_PICTURE =
    " \\                            \\ \\               \\\\    \\ \\               \\\\    \\";
// The dashes stand under the two amount and two percentage columns, so a change to the field
// widths of the pictures has to be carried over to both rules.
constexpr std::string_view SINGLE_RULE =
    "                                 --------------  ------  --------------  ------";
constexpr std::string_view DOUBLE_RULE =
    "                                 ==============  ======  ==============  ======";

const StatementIdentity IDENTITY{
    .name = "LDREARNS",
    .number = 11,
    .title = "Print Income Statement",
    .report = "the income statement",
    .options = &INCOME_STATEMENT_OPTIONS,
    .banner = " PRINTING INCOME STATEMENT ",
    .messages = {"", "You have requested a future period.", "You have requested a closed period."},
    .message_end = frame::MessageWaitEnd::cancel_and_hide_key,
    .amounts = AmountFile::activity,
    .layout_start = LayoutStart::first_income_section,
    .walk_style = {},
    .title_prefix = " ",
    .control = SectionControl::account,
    .has_closing_run = true,
    .rewrites_refused_options = true,
    .closing_run_rest = "The closing run stopped: its balance sheet was not printed.",
};

class IncomeStatement : public Statement {
 public:
  using Statement::Statement;

 protected:
  int check_period(const ControlRecord& control) override {
    window_ = income_statement_window(LedgerPeriods::of(control), request_.period);
    // A refused period returns before the heading texts are made, which spares the office and
    // department lookups for a statement that will not print.
    if (window_.message_number != MESSAGE_NONE) return window_.message_number;
    period_ending_date_ = period_ending_date(request_.period);
    office_department_line_ = office_department_line(frame_, request_.office, request_.department);
    return MESSAGE_NONE;
  }

  // The same rules serve compute_percentage_base, so the percentages rest on accounts of the
  // office and department asked for.
  SelectionRules selection_rules() const override {
    return {request_.leaves_out_memos(), request_.folds_groups(), request_.office,
            request_.department};
  }

  void set_up_report() override {
    set_up_footer_lines();
    // A blank subtitle becomes an empty text here, and print_page_heading then leaves its line
    // out.
    subtitle_ = centred_without_trailing_blanks(control_text(ControlRecord::StatementSubtitle), 40);
  }

  // The bases have to be known before the first account line is printed, since each line shows its
  // share of them.
  void before_listing() override { compute_percentage_base(); }

  // An amount in either column is enough: an account with nothing this month but 500.00 for the
  // year is still reported.
  bool gather_account() override {
    totals_.clear(LineLevel::account);
    gather_into_account_level();
    return !is_zero_amount(totals_.at(LineLevel::account, YEAR_TO_DATE)) ||
           !is_zero_amount(totals_.at(LineLevel::account, PERIOD));
  }

  void list_account() override {
    // Memo accounts are printed with their amounts but not carried, so they show on the statement
    // without changing a sub-total, section total or running total.
    if (account_type(account()) != ACCOUNT_TYPE_MEMO) totals_.carry_account();
    reserve_lines(1);
    print_line(amount_line(ACCOUNT_PICTURE, field_slice(account().text, AccountRecord::Description),
                           LineLevel::account));
  }

  void clear_subtotals() override { totals_.clear(LineLevel::subtotal); }

  void print_subtotal_line(SubtotalMoment) override {
    reserve_lines(1);
    print_line(amount_line(TOTAL_PICTURE, walk_->state().subtotal_caption, LineLevel::subtotal));
  }

  // Closes an open sub-total first and blanks its caption so that it is not printed twice.
  void print_section_totals() override {
    auto& caption = walk_->state().subtotal_caption;
    if (above_blanks(caption)) {
      print_subtotal_line(SubtotalMoment::closing);
      caption = std::string(30, ' ');
    }
    // The rule, the total and the blank line are reserved together, so a rule is never left at the
    // foot of a page without its total.
    reserve_lines(3);
    print_line(SINGLE_RULE);
    print_line(
        amount_line(TOTAL_PICTURE, section_text(Layout::SectionTotalCaption), LineLevel::section));
    print_line(" ");
    // Clearing the section level leaves the running level alone, which the next call prints from.
    totals_.clear(LineLevel::section);
    print_running_total_line();
  }

  void print_page_heading() override {
    report_->begin_page(frame_.common().PrintEndString);
    // The page number is advanced here by hand; the comparisons' page heading has no such step.
    ++report_->PageNumber;
    print_line(company_line(control_text(ControlRecord::CompanyName)));
    // The company line is the first line used. The lines after it go through heading_line, so
    // optional ones are counted just when they are printed.
    report_->LinesUsed = 1;
    if (above_blanks(subtitle_))
      heading_line(frame::print_using(SUBTITLE_PICTURE, {PrintItem::text_item(subtitle_)}));
    heading_line(frame::print_using(PERIOD_PICTURE, {PrintItem::text_item(period_ending_date_)}));
    if (above_blanks(office_department_line_)) {
      heading_line(centred_rounding_to_even(office_department_line_, 80));
    }
    if (above_blanks(request_.title)) {
      const int last = frame::last_printing_position(request_.title);
      // Centres the title on 79 columns by its last printing character: one ending at position 29
      // gets 25 blanks before it. The title is known not to be blank here, so the position is at
      // least 1.
      heading_line(blanks((79 - last) / 2) +
                   request_.title.substr(0, static_cast<std::size_t>(last)));
    }
    heading_line(" ");
    for (const auto& field : {ControlRecord::HeadingLine1, ControlRecord::HeadingLine2}) {
      const auto text = control_text(field);
      if (above_blanks(text)) heading_line(" " + text);
    }
  }

  void print_page_footer() override { print_footer_lines(false); }

 private:
  void heading_line(std::string_view text) {
    print_line(text);
    ++report_->LinesUsed;
  }

  // The account's activity records into the account level: the year to date and the period.
  void gather_into_account_level() {
    // The first value takes all kinds of activity, where the budget comparison leaves that to the
    // request.
    const GatherRules rules{true, request_.office, request_.department};
    for_each_activity_record(frame_, files_, rules, [&](const ActivityRecord& record, auto) {
      totals_.add_summed(YEAR_TO_DATE, sum_over(record, window_.year_to_date));
      totals_.add_summed(PERIOD, slot_amount(record, window_.period_slot));
    });
  }

  // The bases are the first section's normal accounts of the office and department asked for.
  void compute_percentage_base() {
    // The account level is borrowed as a working sum here, so it is cleared before and after.
    totals_.clear(LineLevel::account);
    const auto first_main = section_text(Layout::FirstMainAccount);
    const auto last_account = section_text(Layout::LastMainAccount) + ".99";
    auto& chart = files_.chart;
    chart.record.clear();
    // Blanks sort before the point, so the read starts ahead of every sub-account of the first
    // main account. For main accounts 4000 to 4999 the range runs from 4000 followed by blanks
    // through 4999.99.
    chart.record.set(AccountRecord::Account, first_main + "   ");
    bool found = read_chart(frame_, chart, platform::OP_GET_GREATER_OR_EQUAL);
    while (found && field_slice(chart.record.text, AccountRecord::Account) <= last_account) {
      // Memo accounts and other types that are not normal stay out of the base even when the
      // statement lists them.
      if (account_type(chart.record) == 'N' &&
          passes_filters(selection_rules(),
                         field_slice(chart.record.text, AccountRecord::OfficeCode),
                         field_slice(chart.record.text, AccountRecord::DepartmentCode))) {
        gather_into_account_level();
      }
      found = read_chart(frame_, chart, platform::OP_GET_NEXT);
    }
    // The sums have to be copied before the account level is cleared below.
    base_period_ = totals_.at(LineLevel::account, PERIOD);
    base_year_to_date_ = totals_.at(LineLevel::account, YEAR_TO_DATE);
    totals_.clear(LineLevel::account);
  }

  void print_running_total_line() {
    // A section without a running-total caption leaves here, so its rebase setting has no effect
    // either.
    if (!above_blanks(section_text(Layout::RunningTotalCaption))) return;
    reserve_lines(3);
    print_line(DOUBLE_RULE);
    print_line(amount_line(TOTAL_PICTURE, section_text(Layout::RunningTotalCaption),
                           LineLevel::running, true));
    print_line(" ");
    // The base changes after the line is printed, so the running total is still measured against
    // the old one. With a base of 1,000.00 a running total of 400.00 stands at 40 percent; an
    // account of 100.00 in the next section is then 25 percent, not 10.
    if (section_text(Layout::PercentageRebase) == "Y") {
      base_period_ = totals_.at(LineLevel::running, PERIOD);
      base_year_to_date_ = totals_.at(LineLevel::running, YEAR_TO_DATE);
    }
  }

  // The percentages are worked out from the stored totals, not from the amounts as printed, so the
  // sign rule reaches just the two amount texts.
  std::string amount_line(std::string_view picture, std::string_view caption, LineLevel level,
                          bool running_total = false) const {
    const auto& period = totals_.at(level, PERIOD);
    const auto& year = totals_.at(level, YEAR_TO_DATE);
    const auto rule = sign_rule(running_total);
    return frame::print_using(
        picture, {PrintItem::text_item(caption),
                  PrintItem::figure_item(format_statement_amount(period, rule, negative_style()),
                                         STATEMENT_AMOUNT_WIDTH),
                  PrintItem::text_item(format_percentage_of_base(period, base_period_)),
                  PrintItem::figure_item(format_statement_amount(year, rule, negative_style()),
                                         STATEMENT_AMOUNT_WIDTH),
                  PrintItem::text_item(format_percentage_of_base(year, base_year_to_date_))});
  }

  IncomeStatementWindow window_;
  StatementTotals totals_{2};
  // The bases start at zero, are set from the first section before listing, and may be replaced by
  // a running total. Because they change along the way, a line has to be formatted when its turn
  // comes, not afterwards.
  std::string base_period_ = std::string(ZERO_TOTAL);
  std::string base_year_to_date_ = std::string(ZERO_TOTAL);
  std::string period_ending_date_;
  std::string office_department_line_;
  std::string subtitle_;
};

}  // namespace

frame::ProgramDefinition income_statement_definition() { return statement_definition(IDENTITY); }

frame::NextProgram run_income_statement(frame::Frame& frame) {
  return run_statement<IncomeStatement>(frame, IDENTITY);
}

}  // namespace kelto::statements
