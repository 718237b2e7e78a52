// The twelve-month income and expense on 132-column pages.
#include "statements/twelve_month_activity.h"

#include "frame/amount.h"
#include "frame/picture.h"
#include "statements/heading_texts.h"
#include "statements/month_statement.h"

namespace kelto::statements {
namespace {

using frame::PrintItem;
using ledger_files::ControlRecord;

// The fields take date, time, company and page number in that order; the item list in
// print_page_heading must keep to it.
constexpr std::string_view PRINTED_PICTURE =
    "  Printed \\      \\  \\   \\                          \\                            \\      "
    "                                 GL Page ##";
constexpr std::string_view TITLE_LINE =
    "                                                  12 MONTH INCOME & EXPENSE REPORT";
constexpr std::string_view BASIS_PICTURE =
    "                                                          \\              \\";
constexpr std::string_view PERIOD_PICTURE =
    "                                                    FOR PERIOD ENDING   \\      \\";

// The number check_period returns picks the message. Entry 0 is empty because 0 means the request
// is accepted. The statement keeps a reference to this object, so it has to outlive the run.
const StatementIdentity IDENTITY{
    .name = "LDRMONTH",
    .number = 14,
    .title = "Print Twelve Month Income & Expense",
    .report = "the twelve-month income and expense",
    .options = &TWELVE_MONTH_OPTIONS,
    .banner = " PRINTING TWELVE MONTH INCOME & EXPENSE REPORT ",
    .messages = {"", "You have requested a future period.",
                 "The Previous year activity for this period is no longer in the data base"},
    .message_end = frame::MessageWaitEnd::cancel,
    .amounts = AmountFile::activity,
    .layout_start = LayoutStart::first_income_section,
    .walk_style = {},
    .title_prefix = "",
    .control = SectionControl::account,
};

// Supplies the hooks the shared run calls. The period step fills the window and the heading texts,
// which gathering and the page headings read later, so it has to come first.
class TwelveMonthActivity : public MonthStatement {
 public:
  using MonthStatement::MonthStatement;

 protected:
  int check_period(const ControlRecord& control) override {
    window_ = twelve_month_window(LedgerPeriods::of(control), request_.period);
    // The heading texts are made once here and reused on every page.
    basis_heading_ = basis_heading(request_.basis);
    period_ending_date_ = period_ending_date(request_.period);
    office_department_line_ = office_department_line(frame_, request_.office, request_.department);
    return window_.message_number;
  }

  SelectionRules selection_rules() const override {
    // The same office and department go into the gather rules below, so the choice of accounts and
    // their amounts follow one request.
    return {request_.leaves_out_memos(), request_.folds_groups(), request_.office,
            request_.department};
  }

  // Cell k holds the month k - 1 months before the period: the period stands at the right.
  int cell_in_column(int column) const override { return MONTHS_SHOWN - column; }

  bool gather_account() override {
    // add_summed adds to what is there, so the previous account's amounts must go first.
    cells_.clear(LineLevel::account);
    bool non_zero = false;
    const GatherRules rules{request_.takes_all_kinds(), request_.office, request_.department};
    for_each_activity_record(frame_, files_, rules, [&](const ActivityRecord& record, auto) {
      for (int slot = window_.last_month_slot; slot >= window_.first_month_slot; --slot) {
        const double amount = slot_amount(record, slot);
        // Tested slot by slot and not on the sum: records of 50.00 and -50.00 in one month still
        // list the account, although that month adds up to zero.
        if (amount >= frame::AMOUNT_ROUNDING || amount <= -frame::AMOUNT_ROUNDING) non_zero = true;
        // The first slot is the period's own month and goes to cell 1. With a first slot of 3,
        // slot 5 goes to cell 3, two months earlier. Each record's amount is rounded before it is
        // added.
        cells_.add_summed(slot - window_.first_month_slot + 1, amount);
      }
    });
    return non_zero;
  }

  void print_page_heading() override {
    report_->begin_page(frame_.common().PrintSetupString);
    // Raised before the heading prints, since the first line shows it.
    ++report_->PageNumber;
    const auto company = frame::centred_company_name(control_text(ControlRecord::CompanyName));
    print_line(frame::print_using(
        PRINTED_PICTURE,
        {PrintItem::text_item(date_text_), PrintItem::text_item(time_text_),
         PrintItem::text_item(company), PrintItem::number_item(report_->PageNumber)}));
    print_line(TITLE_LINE);
    print_line(frame::print_using(BASIS_PICTURE, {PrintItem::text_item(basis_heading_)}));
    print_line(frame::print_using(PERIOD_PICTURE, {PrintItem::text_item(period_ending_date_)}));
    // Counts the whole heading: the four lines above and the three printed last, below. The office
    // and department line, when there is one, makes it 8.
    report_->LinesUsed = 7;
    if (above_blanks(office_department_line_)) {
      print_line(centred_rounding_to_even(office_department_line_, 130));
      ++report_->LinesUsed;
    }
    print_line("");
    // The leftmost column is the month after the period's, a year earlier: a period in June (6)
    // starts at 7, and one in December (12) wraps round to 1.
    print_line(column_titles(frame::month_of(request_.period) % 12 + 1));
    print_line("");
  }

 private:
  // Set by check_period; gather_account takes its slot range from here.
  TwelveMonthWindow window_;
  std::string basis_heading_;
  std::string period_ending_date_;
  std::string office_department_line_;
};

}  // namespace

frame::ProgramDefinition twelve_month_activity_definition() {
  return statement_definition(IDENTITY);
}

frame::NextProgram run_twelve_month_activity(frame::Frame& frame) {
  // Uses the same identity as the definition above, so the recovery form and the run describe one
  // program.
  return run_statement<TwelveMonthActivity>(frame, IDENTITY);
}

}  // namespace kelto::statements
