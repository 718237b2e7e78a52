// The comparisons' lines and pages.
#include "statements/comparison_statement.h"

#include "frame/decimal_text.h"
#include "frame/picture.h"
#include "statements/heading_texts.h"

namespace kelto::statements {
namespace {

using frame::PrintItem;
using Layout = StatementLayoutRecord;

// Equals the full width of the budget comparison's account and total pictures, so the report
// header lines span the same columns as the figures.
constexpr int REPORT_WIDTH = 131;
// Serves both as the page's line limit and as the line the footer of a closed period fills up to.
constexpr int LAST_LINE = 60;
// The field is 16 columns wide, the length of each text basis_heading returns.
constexpr std::string_view BASIS_PICTURE =
    "                                                          \\              \\";
constexpr std::string_view OPEN_PERIOD_PICTURE =
    "                                                    FOR PERIOD ENDING   \\      \\";
// The asterisk refers to HISTORY_NOTE, which print_page_footer prints under the same condition.
constexpr std::string_view CLOSED_PERIOD_PICTURE =
    "                                                FOR CLOSED PERIOD* ENDING   \\      \\";
constexpr std::string_view HISTORY_NOTE =
    "*REPORT WAS CREATED USING HISTORICAL DATA FROM CLOSED PERIODS.";

}  // namespace

// The office and department names may have to be read from their files, so the texts are made once
// and kept for the headings of all pages.
void ComparisonStatement::set_heading_texts() {
  basis_heading_ = basis_heading(request_.basis);
  period_ending_date_ = period_ending_date(request_.period);
  office_department_line_ = office_department_line(frame_, request_.office, request_.department);
}

// The header lines are built once; the first is completed for each page by header_line1, while the
// second is printed as it stands.
void ComparisonStatement::set_up_report() {
  report_->LinesPerPage = LAST_LINE;
  auto company = control_text(ledger_files::ControlRecord::CompanyName);
  header_ =
      frame::build_report_header_lines(pictures().report_title, 1, "GL", company, REPORT_WIDTH);
}

std::string ComparisonStatement::amount_column(LineLevel level, int column, int width) const {
  return format_amount_column(totals_.at(level, column), width,
                              sign_rule(level == LineLevel::running), negative_style());
}

// Subtracts the stored totals rather than their printed texts, so the sign rule is applied once,
// when the caller formats the result.
std::string ComparisonStatement::difference(LineLevel level, int first, int second) const {
  return frame::decimal_text_arithmetic(frame::DecimalOp::DEC_SUBTRACT, totals_.at(level, first),
                                        totals_.at(level, second));
}

// The caption goes first and the eight column texts after it, so a picture passed here needs nine
// fields in that order.
std::string ComparisonStatement::line(std::string_view picture, std::string_view caption,
                                      LineLevel level) const {
  std::vector<PrintItem> items{PrintItem::text_item(caption)};
  for (const auto& text : column_texts(level)) items.push_back(PrintItem::figure_item(text, 0));
  return frame::print_using(picture, items);
}

// Here the account's amounts enter the higher levels, so an account that is not listed is in no
// total either.
void ComparisonStatement::list_account() {
  totals_.carry_account();
  reserve_lines(1);
  print_line(line(pictures().account, field_slice(account().text, AccountRecord::Description),
                  LineLevel::account));
}

// Room is asked for the total and the blank line under it together, so a page break cannot fall
// between them.
void ComparisonStatement::print_total(std::string_view caption, LineLevel level) {
  reserve_lines(2);
  print_line(line(pictures().total, caption, level));
  print_line("");
}

void ComparisonStatement::print_subtotal_line(SubtotalMoment) {
  print_total(walk_->state().subtotal_caption, LineLevel::subtotal);
}

// A sub-total still open is printed before the section's total. Its caption is then blanked, or
// the next section's end would print it again.
void ComparisonStatement::print_section_totals() {
  auto& caption = walk_->state().subtotal_caption;
  if (above_blanks(caption)) {
    print_subtotal_line(SubtotalMoment::closing);
    caption = std::string(30, ' ');
  }
  print_total(section_text(Layout::SectionTotalCaption), LineLevel::section);
  // Cleared after printing, so the next section starts from zero.
  totals_.clear(LineLevel::section);
  // The running totals go on; the walk's boundary rule resets them where it has one.
  const auto running = section_text(Layout::RunningTotalCaption);
  if (above_blanks(running)) print_total(running, LineLevel::running);
}

void ComparisonStatement::print_page_heading() {
  // Has to be read before the page is begun, while a PageNumber of 0 still marks the first page.
  const bool later_page = report_->PageNumber > 0;
  report_->begin_page(frame_.common().PrintSetupString);
  print_line(report_->header_line1(header_));
  print_line(header_.line2);
  print_line(frame::print_using(BASIS_PICTURE, {PrintItem::text_item(basis_heading_)}));
  print_line(frame::print_using(period_is_open() ? OPEN_PERIOD_PICTURE : CLOSED_PERIOD_PICTURE,
                                {PrintItem::text_item(period_ending_date_)}));
  // Counts ahead: four lines are printed by now, and the blank line and two title lines below make
  // seven. An office line makes it eight, and the extra blank line of a later page nine.
  report_->LinesUsed = 7;
  if (above_blanks(office_department_line_)) {
    print_line(centred_rounding_to_even(office_department_line_, REPORT_WIDTH - 1));
    ++report_->LinesUsed;
  }
  print_line("");
  for (const auto& title : column_titles()) print_line(title);
  if (later_page) {
    print_line("");
    ++report_->LinesUsed;
  }
}

void ComparisonStatement::print_page_footer() {
  // Fills the page so that the note stands at its foot. With LinesUsed at 58 the loop prints three
  // blank lines, for 58, 59 and 60; past 60 it prints none.
  if (!period_is_open()) {
    for (int line = report_->LinesUsed; line <= LAST_LINE; ++line) print_line(" ");
    print_line(blanks(35) + std::string(HISTORY_NOTE));
  }
  if (report_->stopped()) print_line(blanks(42) + std::string(frame::TERMINATED_TEXT));
}

}  // namespace kelto::statements
