// The lines of the loan amortization report: the page header with the loan's description and
// terms, a payment row, and the annual and final totals rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schedules/loan_request.h"
#include "schedules/payment_schedule.h"

namespace kelto::schedules {

inline constexpr int LOAN_LINES_PER_PAGE = 61;
// The lines a page header counts (the page-start line is not among them).
inline constexpr int LOAN_HEADER_LINES = 10;
inline constexpr std::string_view ANNUAL_TOTALS_CAPTION = "Annual Totals";
inline constexpr std::string_view FINAL_TOTALS_CAPTION = "FINAL TOTALS";

struct LoanHeading {
  std::string first_description, second_description;
  LoanTerms terms;
};

// From the title line to the rule, for page `page`.
std::vector<std::string> loan_page_header(const LoanHeading& heading, int page);
std::string payment_line(const Payment& payment);
// The row ends after the payment column: a totals row has no balance.
std::string totals_line(std::string_view caption, const PaymentTotals& totals);

}  // namespace kelto::schedules
