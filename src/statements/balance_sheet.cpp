// The balance sheet on 80-column pages, its amounts in two columns: accounts of captioned
// sub-sections (and of sections without sub-sections) in the first, totals in the second.
#include "statements/balance_sheet.h"

#include "frame/decimal_text.h"
#include "frame/picture.h"
#include "frame/screen.h"
#include "ledger_files/account_number.h"
#include "ledger_files/required_files.h"
#include "statements/heading_texts.h"
#include "statements/statement_run.h"
#include "statements/statement_totals.h"
#include "statements/unposted_warnings.h"

namespace kelto::statements {
namespace {

using frame::PrintItem;
using ledger_files::ControlRecord;
using Layout = StatementLayoutRecord;

// Prints the balance sheet by filling in the steps of the shared Statement run. check_period works
// out the window that the later steps read, and before_listing finds the result of earlier years
// still open, which compute_account_balance then moves from current to retained earnings. Each
// account's balance is gathered at the account level of totals_, printed, and carried into the
// higher levels unless it is a memo account. Section and running totals are cleared once printed,
// so each level starts again from zero.
constexpr int BALANCE = 1;

constexpr std::string_view TITLE_LINE = "                                 BALANCE SHEET";
constexpr std::string_view DATE_PICTURE = "                                    \\      \\";
// The amount starts in column 44, left of the totals, which start in column 60.
constexpr std::string_view FIRST_COLUMN_PICTURE =
    "    \\                            \\         \\               \\";
constexpr std::string_view SECOND_COLUMN_PICTURE =
    "    \\                            \\                         \\               \\";
// The dashes fill columns 44 to 58, right under the first-column amounts, so this one line both
// rules off that column and puts its sum in the second.
constexpr std::string_view SUBTOTAL_PICTURE =
    "  \\                            \\           --------------- \\               \\";
constexpr std::string_view TOTAL_PICTURE =
    "  \\                            \\                           \\               \\";

// Both rules cover columns 60 to 74, the 15 characters of a second-column amount.
const std::string SINGLE_RULE = std::string(59, ' ') + std::string(15, '-');
const std::string DOUBLE_RULE = std::string(59, ' ') + std::string(15, '=');

const StatementIdentity IDENTITY{
    .name = "LDRPOSIT",
    .number = 10,
    .title = "Print Balance Sheet",
    .report = "the balance sheet",
    .options = &BALANCE_SHEET_OPTIONS,
    .banner = " PRINTING BALANCE SHEET ",
    .messages = {"", "You have requested a future period.", "You have requested a closed period."},
    .message_end = frame::MessageWaitEnd::cancel_and_hide_key,
    .amounts = AmountFile::activity,
    .layout_start = LayoutStart::first_with_title,
    .span = StatementSpan::balance_sheet,
    .walk_style = {.trim_captions = true,
                   .skip_blank_titles = false,
                   .empty_line_before_subsections = true},
    .title_prefix = "  ",
    .control = SectionControl::balance_sheet,
    .has_closing_run = true,
    .rewrites_refused_options = false,
};

class BalanceSheet : public Statement {
 public:
  using Statement::Statement;

 protected:
  // Must run before the other steps, which read the window and the two account numbers it stores.
  // The ending date is worked out only for a period that raised no message.
  int check_period(const ControlRecord& control) override {
    window_ = balance_sheet_window(LedgerPeriods::of(control), request_.period);
    current_earnings_ = control.get(ControlRecord::CurrentEarningsAccount);
    retained_earnings_ = control.get(ControlRecord::RetainedEarningsAccount);
    if (window_.message_number == MESSAGE_NONE)
      period_ending_date_ = period_ending_date(request_.period);
    return window_.message_number;
  }

  // Office and department stay blank, so accounts of every office and department are listed.
  SelectionRules selection_rules() const override {
    return {request_.leaves_out_memos(), request_.folds_groups(), "", ""};
  }

  std::string chart_start_key() const override { return ""; }

  bool ends_listing(std::string_view account) const override {
    return !ledger_files::on_balance_sheet(account,
                                           control_text(ControlRecord::LastBalanceSheetAccount));
  }

  void set_up_report() override { set_up_footer_lines(); }

  // Both amounts of the transfer have to be known before an account is listed, as either earnings
  // account may come first. With one of the accounts missing from the chart nothing is moved: a
  // deduction without its matching addition would put the sheet out of balance.
  void before_listing() override {
    if (window_.prior_year_open && control_accounts_on(files_.chart).empty()) {
      compute_prior_year_result_transfer();
    }
  }

  std::vector<SlotRange> balance_ranges() const override { return {window_.balance}; }

  std::vector<std::string> books_warnings() override {
    auto lines = Statement::books_warnings();
    // A chart file of its own keeps these lookups from moving the buffer and position of
    // files_.chart.
    ledger_files::AccountFile chart;
    ledger_files::open_required_file(frame_, chart);
    for (const auto& missing : control_accounts_on(chart)) {
      const auto more = frame::wrap_words(missing, WARNING_WIDTH);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    ledger_files::close_data_file(frame_, chart);
    return lines;
  }

  // Leaves the balance at the account level for list_account, and tells by its result whether it
  // differs from zero.
  bool gather_account() override {
    compute_account_balance(window_.balance);
    return !is_zero_amount(totals_.at(LineLevel::account, BALANCE));
  }

  void list_account() override {
    // A memo account is printed but stays out of the subtotal, section and running totals.
    if (account_type(account()) != ACCOUNT_TYPE_MEMO) totals_.carry_account();
    // An account goes into the first column when a total line will sum it up from there: under an
    // open sub-section caption, or in a section without sub-sections. In a section with
    // sub-sections but no open caption it stands in the second column, beside the subtotals.
    const bool first_column =
        above_blanks(walk_->state().subtotal_caption) || !walk_->state().section_has_subsections;
    reserve_lines(1);
    print_line(frame::print_using(
        first_column ? FIRST_COLUMN_PICTURE : SECOND_COLUMN_PICTURE,
        {PrintItem::text_item(field_slice(account().text, AccountRecord::Description)),
         PrintItem::figure_item(balance_text(LineLevel::account), STATEMENT_AMOUNT_WIDTH)}));
  }

  void clear_subtotals() override { totals_.clear(LineLevel::subtotal); }

  // A sub-section passed over is followed by an empty line; one that closes is not.
  void print_subtotal_line(SubtotalMoment moment) override {
    const bool passed_over = moment == SubtotalMoment::passed_over;
    // The empty line after a passed-over sub-section is counted in the request too.
    reserve_lines(passed_over ? 2 : 1);
    print_line(total_line(SUBTOTAL_PICTURE, walk_->state().subtotal_caption, LineLevel::subtotal));
    if (passed_over) print_line("");
  }

  // Closes the last sub-section, then prints the section total, and the running total where the
  // layout code is 1 or 2. Under other codes the running level is not cleared, so it goes on
  // growing into the next section.
  void print_section_totals() override {
    auto& caption = walk_->state().subtotal_caption;
    if (above_blanks(caption)) {
      print_subtotal_line(SubtotalMoment::closing);
      // The caption is a reference into the walk's state. It is blanked only after
      // print_subtotal_line has read it, so that the same sub-section is not closed a second time.
      caption = std::string(30, ' ');
    }
    const auto total_caption = section_text(Layout::SectionTotalCaption);
    if (walk_->state().section_has_subsections) {
      // Rule and total are asked for together, so that they are not parted by a page break.
      reserve_lines(2);
      print_line(SINGLE_RULE);
      print_line(total_line(TOTAL_PICTURE, total_caption, LineLevel::section));
    } else {
      reserve_lines(1);
      // Without sub-sections the accounts stood in the first column, so the section total takes
      // the subtotal's picture, whose dashes rule them off.
      print_line(total_line(SUBTOTAL_PICTURE, total_caption, LineLevel::section));
    }
    totals_.clear(LineLevel::section);
    const int code = layout_code_value(section());
    if (code != 1 && code != 2) {
      reserve_lines(1);
      print_line(" ");
      return;
    }
    print_running_totals(code);
  }

  void print_page_heading() override {
    report_->begin_page(frame_.common().PrintEndString);
    ++report_->PageNumber;
    print_line(company_line(control_text(ControlRecord::CompanyName)));
    print_line(TITLE_LINE);
    print_line(frame::print_using(DATE_PICTURE, {PrintItem::text_item(period_ending_date_)}));
    print_line(" ");
    // The line count is set outright: 5 for the fixed heading, and 7 when the request's own title
    // and an empty line follow.
    report_->LinesUsed = 5;
    if (above_blanks(request_.title)) {
      const int last = frame::last_printing_position(request_.title);
      // Centres the title: one whose last printing character is at position 29 gets (79 - 29) / 2
      // = 25 blanks in front.
      print_line(blanks((79 - last) / 2) +
                 request_.title.substr(0, static_cast<std::size_t>(last)));
      print_line("");
      report_->LinesUsed = 7;
    }
  }

  void print_page_footer() override { print_footer_lines(true); }

 private:
  // The account in the chart buffer over the range, with the unclosed years' result moved.
  void compute_account_balance(const SlotRange& range) {
    // The records are added one by one, so the level must start from zero.
    totals_.clear(LineLevel::account);
    for_each_activity_record(frame_, files_, GatherRules{true, "", ""},
                             [&](const ActivityRecord& record, auto) {
                               // For a group account this runs for the records of its members too,
                               // and they all add to the one balance.
                               totals_.add_summed(BALANCE, sum_over(record, range));
                             });
    const auto number = std::string(field_slice(account().text, AccountRecord::Account));
    // Both amounts are still zero while the transfer itself is being worked out, so that first
    // pass sees the plain balance. Afterwards they apply whenever one of the two accounts is
    // computed.
    if (number == control_text(ControlRecord::RetainedEarningsAccount)) {
      totals_.add(LineLevel::account, BALANCE, retained_earnings_addition_);
    }
    if (number == control_text(ControlRecord::CurrentEarningsAccount)) {
      totals_.add(LineLevel::account, BALANCE, current_earnings_deduction_);
    }
  }

  // What is wrong with the control record's earnings accounts on this chart, one text each; none
  // when the balance sheet can show them. Without the current-earnings account its balance is
  // nowhere; without the retained-earnings account an unclosed year's result stays where it is.
  std::vector<std::string> control_accounts_on(ledger_files::AccountFile& chart) {
    // Overwrites the record buffer of the chart it is given, so an account held there is lost.
    const auto on_chart = [&](const std::string& number) {
      chart.record.clear();
      chart.record.set(AccountRecord::Account, number);
      return read_chart(frame_, chart, platform::OP_GET_EQUAL);
    };
    std::vector<std::string> missing;
    // At most one text comes back: retained earnings is looked at only when current earnings gave
    // no text, and only while a prior year is open. An account number left empty in the control
    // record is not reported.
    if (!current_earnings_.empty() && !on_chart(current_earnings_)) {
      missing.push_back("Current earnings " + current_earnings_ +
                        " is not on the chart: this balance sheet leaves out its balance, the "
                        "result of the years not yet closed.");
    } else if (window_.prior_year_open && !retained_earnings_.empty() &&
               !on_chart(retained_earnings_)) {
      missing.push_back("Retained earnings " + retained_earnings_ +
                        " is not on the chart: last year's result, not yet closed, stays on "
                        "current earnings.");
    }
    return missing;
  }

  // The current earnings of every year before the period's own, still open, belong to
  // retained earnings: the balance sheet shows them moved and still balances.
  void compute_prior_year_result_transfer() {
    // With no retained-earnings account to receive the result, both amounts stay at zero and
    // nothing is moved.
    if (!above_blanks(control_text(ControlRecord::RetainedEarningsAccount))) return;
    files_.chart.record.set(AccountRecord::Account,
                            control_text(ControlRecord::CurrentEarningsAccount));
    // compute_account_balance works on whichever account is in the chart buffer, so current
    // earnings has to be read into it first.
    read_chart(frame_, files_.chart, platform::OP_GET_EQUAL);
    compute_account_balance(window_.unclosed_years);
    const auto balance = totals_.at(LineLevel::account, BALANCE);
    // The two amounts cancel out: a balance of 1250.00 gives a deduction of -1250.00 and an
    // addition of 1250.00, so the sheet's overall sum is unchanged.
    current_earnings_deduction_ =
        frame::decimal_text_arithmetic(frame::DecimalOp::DEC_SUBTRACT, "0", balance);
    if (!is_zero_amount(balance)) retained_earnings_addition_ = balance;
    // Clears the level, so that this balance is not left standing as an account's amount.
    totals_.clear(LineLevel::account);
  }

  // The caption decides only whether the total line and its single rule appear; the double rule is
  // printed and the running level cleared either way.
  void print_running_totals(int code) {
    const auto running_caption = section_text(Layout::RunningTotalCaption);
    if (above_blanks(running_caption)) {
      reserve_lines(1);
      print_line(SINGLE_RULE);
      reserve_lines(1);
      print_line(total_line(TOTAL_PICTURE, running_caption, LineLevel::running));
    }
    reserve_lines(1);
    print_line(DOUBLE_RULE);
    if (code == 1) {
      reserve_lines(1);
      print_line(" ");
    }
    totals_.clear(LineLevel::running);
    // Only code 1 can start a new page here, and the old page gets its footer before the next
    // heading is printed.
    if (code == 1 && request_.new_page == "Y") {
      print_page_footer();
      print_page_heading();
    }
  }

  // The same sign rule and negative style serve each level, so an account and the totals it goes
  // into show their signs alike.
  std::string balance_text(LineLevel level) const {
    return format_statement_amount(totals_.at(level, BALANCE), sign_rule(), negative_style());
  }

  std::string total_line(std::string_view picture, std::string_view caption,
                         LineLevel level) const {
    return frame::print_using(
        picture, {PrintItem::text_item(caption),
                  PrintItem::figure_item(balance_text(level), STATEMENT_AMOUNT_WIDTH)});
  }

  BalanceSheetWindow window_;
  // One amount column, the one BALANCE points to.
  StatementTotals totals_{1};
  // Both start at zero, so adding them changes nothing when no result is moved.
  std::string retained_earnings_addition_ = std::string(ZERO_TOTAL);
  std::string current_earnings_deduction_ = std::string(ZERO_TOTAL);
  std::string period_ending_date_;
  std::string current_earnings_;  // the control record's accounts, without trailing blanks
  std::string retained_earnings_;
};

}  // namespace

frame::ProgramDefinition balance_sheet_definition() { return statement_definition(IDENTITY); }

frame::NextProgram run_balance_sheet(frame::Frame& frame) {
  return run_statement<BalanceSheet>(frame, IDENTITY);
}

}  // namespace kelto::statements
