// The loan amortization report's pictures and header.
#include "schedules/amortization_report.h"

#include "frame/picture.h"
#include "schedules/report_lines.h"

namespace kelto::schedules {
namespace {

using frame::PrintItem;

// Builds the text lines of the loan report and leaves the printing to the caller. The header,
// payment and totals functions lay figures into the fixed pictures below through print_using.
// Headings and pictures share column positions, so a change of width in one has to be carried into
// the others.
constexpr std::string_view TITLE = "LOAN AMORTIZATION";
constexpr int PAGE_COLUMN = 70;
constexpr std::string_view TERMS_HEADING =
    "              Loan Amount       Rate         Payment Amount       Payments";
constexpr std::string_view TERMS_PICTURE =
    "     $$###,###,###,###.##    ###.####%    $$####,###,###.##         #####";
constexpr std::string_view COLUMN_HEADING_1 =
    "-- Payment --                                       *Total*            Loan";
constexpr std::string_view COLUMN_HEADING_2 =
    "  Date    No.         Principal      Interest       Payment           Balance";
// The width of a payment row: 8 for the date, 4 for the number, 17, 13, 13 and 17 for the amounts,
// and 5 spaces between them make 77.
constexpr std::size_t RULE_WIDTH = 77;
constexpr std::string_view PAYMENT_PICTURE =
    "\\      \\ #### ##,###,###,###.## ##,###,###.## ##,###,###.## ##,###,###,###.##";
// The caption field is 13 wide, the date, a space and the number together, so the amounts stand
// under those of the payment rows; "Annual Totals" fills it exactly.
constexpr std::string_view TOTALS_PICTURE =
    "\\           \\ ##,###,###,###.## ##,###,###.## ##,###,###.##";

std::string centred(std::string_view text) {
  return place_at_column({}, centred_print_column(text.size()), text);
}

}  // namespace

// Returns ten lines, blank ones included, which must stay equal to LOAN_HEADER_LINES for the
// page's line count to hold.
std::vector<std::string> loan_page_header(const LoanHeading& heading, int page) {
  const auto& terms = heading.terms;
  std::string title = place_at_column({}, centred_print_column(TITLE.size()), TITLE);
  return {place_at_column(title, PAGE_COLUMN, "Page " + printed_page_number(page)),
          centred(heading.first_description),
          centred(heading.second_description),
          "",
          std::string(TERMS_HEADING),
          frame::print_using(TERMS_PICTURE,
                             {figure_item(terms.loan_amount), figure_item(terms.rate),
                              figure_item(terms.payment), PrintItem::number_item(terms.payments)}),
          "",
          std::string(COLUMN_HEADING_1),
          std::string(COLUMN_HEADING_2),
          std::string(RULE_WIDTH, '-')};
}

// The items fill the picture's fields from left to right, so their order must follow the column
// headings.
std::string payment_line(const Payment& payment) {
  return frame::print_using(
      PAYMENT_PICTURE, {PrintItem::text_item(payment.date), PrintItem::number_item(payment.number),
                        figure_item(payment.principal), figure_item(payment.interest),
                        figure_item(payment.amount), figure_item(payment.balance)});
}

std::string totals_line(std::string_view caption, const PaymentTotals& totals) {
  return frame::print_using(TOTALS_PICTURE,
                            {PrintItem::text_item(caption), figure_item(totals.principal),
                             figure_item(totals.interest), figure_item(totals.amount)});
}

}  // namespace kelto::schedules
