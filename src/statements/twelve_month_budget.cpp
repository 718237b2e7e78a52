// The twelve-month budget on 132-column pages. It keeps no options record, shows no warnings
// and leaves the program stack alone; after printer output it returns to the menu.
#include "statements/twelve_month_budget.h"

#include "frame/picture.h"
#include "statements/heading_texts.h"
#include "statements/month_statement.h"

namespace kelto::statements {
namespace {

using frame::PrintItem;
using ledger_files::BudgetRecord;
using ledger_files::ControlRecord;

constexpr std::string_view PERIOD_PICTURE =
    "                                                   FOR PERIOD BEGINNING  \\      \\";

constexpr std::string_view NO_BUDGET_NOTE =
    " No account of income or expense has a budget in these twelve months.";

const StatementIdentity IDENTITY{
    .name = "LDRPLNYR",
    .number = 0,
    .title = "Print Twelve Month Budget Report",
    .report = "the twelve-month budget",
    .options = &TWELVE_MONTH_BUDGET_OPTIONS,
    .banner = " PRINTING TWELVE MONTH BUDGET REPORT ",
    .messages = {"", "You have requested a future period.",
                 "The Previous year activity for this period is no longer in the data base"},
    .message_end = frame::MessageWaitEnd::cancel,
    .amounts = AmountFile::budgets,
    .layout_start = LayoutStart::first_income_section,
    .walk_style = {},
    .title_prefix = "",
    .control = SectionControl::account,
};

class TwelveMonthBudget : public MonthStatement {
 public:
  using MonthStatement::MonthStatement;

  frame::NextProgram run() override {
    auto& block = frame_.common();
    block.ReturnProgramName = block.MenuProgramName;
    block.CurrentProgramName = std::string(IDENTITY.name);
    block.ProgramTitle = std::string(IDENTITY.title);
    frame::clear_screen_with_frame(frame_);
    block.HandOverCode = "2";
    if (run_period_step() == MESSAGE_NONE) print_report();
    end_of_report_step(frame_);
    block.HandOverCode = "2";
    block.OptionsString = std::string(1, frame::OPTIONS_RETURN_MARK) + block.OptionsString;
    return {navigation_.NextProgramName};
  }

  // After printer output the request is done with: the options and print requests are emptied
  // and the menu follows. The job is not handed to a network queue.
  void end_of_report_step(Frame& frame) override {
    auto& block = frame.common();
    navigation_.PrintingStopped = navigation_.PrintingStopped || (report_ && report_->stopped());
    if (navigation_.PrintingStopped) {
      navigation_.NextProgramName = frame::OUTPUT_OPTIONS_PROGRAM;
    } else if (navigation_.OutputToPrinter) {
      block.OptionsString.clear();
      block.PrintRequestText1.clear();
      block.PrintRequestText2.clear();
      navigation_.NextProgramName = block.MenuProgramName;
    } else {
      block.ReturnProgramName = frame::OUTPUT_OPTIONS_PROGRAM;
      navigation_.NextProgramName =
          navigation_.OutputToScreen ? frame::REPORT_VIEWER_PROGRAM : frame::OUTPUT_OPTIONS_PROGRAM;
    }
  }

 protected:
  int check_period(const ControlRecord& control) override {
    window_ = twelve_month_budget_window(LedgerPeriods::of(control), request_.period);
    period_ending_date_ = period_ending_date(request_.period);
    return window_.message_number;
  }

  SelectionRules selection_rules() const override { return {true, false, "", ""}; }

  std::string chart_start_key() const override {
    return section_text(StatementLayoutRecord::FirstMainAccount) + ".00";
  }

  // Cell k holds the month k - 1 months after the beginning: the beginning stands at the left.
  int cell_in_column(int column) const override { return column + 1; }

  void set_up_report() override {
    MonthStatement::set_up_report();
    auto& block = frame_.common();
    auto company = frame::read_parameter(block, frame::parameter::COMPANY_NAME, 30);
    header_ = frame::build_report_header_lines("Twelve Month Budget", 1,
                                               block.MenuProgramName.substr(0, 2), company, 131);
  }

  // Without a budget in the twelve months every figure is 0: the report says so before them,
  // rather than leave the operator to read a budget of nothing as one set to nothing.
  void before_listing() override {
    if (!lists_account_where([this] { return gather_account(); })) {
      print_note_above_figures(NO_BUDGET_NOTE);
    }
  }

  // A budget record of zero inside the twelve months still counts as found.
  bool gather_account() override {
    cells_.clear(LineLevel::account);
    auto& budgets = files_.budgets;
    const auto number = std::string(field_slice(account().text, AccountRecord::Account));
    budgets.record.clear();
    budgets.record.set(BudgetRecord::Account, number);
    bool found_any = false;
    bool found = read_file(frame_, budgets, platform::OP_GET_GREATER_OR_EQUAL);
    while (found && field_slice(budgets.record.text, BudgetRecord::Account) == number) {
      const int column =
          ledger_files::month_index(field_slice(budgets.record.text, BudgetRecord::BudgetPeriod)) -
          window_.beginning_month_index + 1;
      if (column >= 1 && column <= MONTHS_SHOWN) {
        cells_.set(LineLevel::account, column,
                   field_slice(budgets.record.text, BudgetRecord::BudgetAmount));
        found_any = true;
      }
      found = read_file(frame_, budgets, platform::OP_GET_NEXT);
    }
    return found_any;
  }

  void print_page_heading() override {
    report_->begin_page(frame_.common().PrintSetupString);
    print_line(report_->header_line1(header_));
    print_line(header_.line2);
    print_line(frame::print_using(PERIOD_PICTURE, {PrintItem::text_item(period_ending_date_)}));
    print_line("");
    print_line(column_titles(frame::month_of(request_.period)));
    print_line("");
    report_->LinesUsed = 7;
  }

 private:
  TwelveMonthBudgetWindow window_;
  std::string period_ending_date_;
  frame::ReportHeaderLines header_;
};

}  // namespace

frame::ProgramDefinition twelve_month_budget_definition() {
  return {std::string(IDENTITY.name), IDENTITY.number, frame::RecoveryForm::stack_kept,
          frame::PrinterErrorStep::none, std::string(IDENTITY.report)};
}

frame::NextProgram run_twelve_month_budget(frame::Frame& frame) {
  return run_statement<TwelveMonthBudget>(frame, IDENTITY);
}

}  // namespace kelto::statements
