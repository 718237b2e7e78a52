// Reading and checking the loan amortization's request.
#include "schedules/loan_request.h"

#include <algorithm>

#include "ledger_files/options_layouts.h"
#include "schedules/options_text.h"
#include "schedules/schedule_numbers.h"

namespace kelto::schedules {
namespace {

// Reads the loan's terms from the options text and decides whether they can be solved. Zero marks
// a term as left open, so both missing_loan_term and check_loan_request treat it as missing and
// not as a value. The check returns 0 or an error code, and loan_error_text uses that code
// directly as an index into this table, so the order of the texts is bound to the numbering of the
// codes.
constexpr std::array<std::string_view, 13> ERROR_TEXTS{
    "",
    " Insufficient data. Three of the optional fields MUST have a non-zero value. ",
    "    Total number of payments per year must be 1,2,3,4,6 or 12 to calculate.  ",
    "    Payment amount must be greater than the first installment of interest.   ",
    " Calculated Loan amount is too large to handle.  Retry with smaller numbers.",
    " Calculated Payment amount is too large to handle.  Retry with smaller numbers.",
    " Calculated Interest rate is too large to handle.  Retry with smaller numbers. ",
    "Calculated no. of payments is too large to handle. Retry with smaller numbers.",
    " Payment Amount is greater than the loan amount.  Retry with smaller numbers. ",
    "  Payment is less than 1st interest installment. Retry with smaller numbers.  ",
    " Payment is less than 1st interest installment. Retry with lower interest rate. ",
    " Loan amount, payment, interest rate and no. of payments may not be negative. ",
    "  The payments do not repay the loan even at no interest. Retry with more.  ",
};

}  // namespace

std::string_view loan_error_text(int code) {
  // Both ends are tested before the cast, since a negative code would turn into a huge unsigned
  // index. Codes 0 to 12 have an entry.
  return code >= 0 && code < static_cast<int>(ERROR_TEXTS.size())
             ? ERROR_TEXTS[static_cast<std::size_t>(code)]
             : "";
}

LoanRequest read_loan_request(std::string_view options_text) {
  const auto options = options_record<LoanOptions>(options_text);
  using O = LoanOptions;
  const auto value = [&](const ledger_files::Field& field) {
    return number_field(options.text, field);
  };
  LoanRequest request;
  request.first_description = options.get(O::FirstDescription);
  request.second_description = options.get(O::SecondDescription);
  auto& terms = request.terms;
  terms.loan_amount = value(O::LoanAmount);
  terms.payment = value(O::PaymentAmount);
  terms.rate = value(O::AnnualRate);
  terms.payments_as_read = value(O::NumberOfPayments);
  // The rounded count is what the checks below test, so a number of payments that rounds to zero
  // is taken as missing; the value as read is kept beside it.
  terms.payments = round_to_int(terms.payments_as_read);
  terms.per_year_as_read = value(O::PaymentsPerYear);
  terms.per_year = round_to_int(terms.per_year_as_read);
  request.loan_month = whole_number_field(options.text, O::LoanMonth);
  request.loan_day = raw_field(options.text, O::LoanDay);
  request.loan_year = whole_number_field(options.text, O::LoanYear);
  request.output = frame::read_output_block(options_text, O::OUTPUT_BLOCK_BASE);
  return request;
}

LoanTerm missing_loan_term(const LoanTerms& terms) {
  // The first zero in this order wins. Terms that passed check_loan_request have at most one, so
  // the order matters only for unchecked terms.
  if (terms.loan_amount == 0) return LoanTerm::loan_amount;
  if (terms.payment == 0) return LoanTerm::payment;
  if (terms.rate == 0) return LoanTerm::rate;
  if (terms.payments == 0) return LoanTerm::number_of_payments;
  return LoanTerm::none;
}

int check_loan_request(const LoanTerms& terms) {
  // Each comparison adds 1 for a zero term: a loan amount and a payment with no rate and no number
  // of payments give 2, which is refused. One zero is the term to solve, and none at all is
  // accepted too.
  const int missing =
      (terms.loan_amount == 0) + (terms.payment == 0) + (terms.rate == 0) + (terms.payments == 0);
  int code = missing > 1 ? LOAN_ERR_INSUFFICIENT_DATA : 0;
  const auto& per_year = ledger_files::LOAN_PAYMENTS_PER_YEAR;
  if (std::find(per_year.begin(), per_year.end(), terms.per_year) == per_year.end()) {
    // Replaces the code set above, so a request with both faults is reported for its payments per
    // year.
    code = LOAN_ERR_PAYMENTS_PER_YEAR;
  }
  // Leaves before the amount tests, which therefore see at most one zero term and a listed number
  // of payments per year.
  if (code != 0) return code;
  if (terms.loan_amount < 0 || terms.payment < 0 || terms.rate < 0 || terms.payments < 0) {
    return LOAN_ERR_NEGATIVE_TERM;
  }
  // A zero payment is still to be solved and skips this test. Equality is refused as well: a
  // payment of 120 against a first interest of 120 would repay nothing of the loan.
  if (terms.payment > 0 && terms.payment - terms.first_interest() <= 0) {
    return LOAN_ERR_PAYMENT_NOT_ABOVE_INTEREST;
  }
  // Without the first condition, any positive payment would exceed a loan amount left at zero, and
  // a request to solve for the loan would be refused. A payment equal to the loan passes.
  if (terms.loan_amount > 0 && terms.payment > terms.loan_amount) {
    return LOAN_ERR_PAYMENT_ABOVE_LOAN;
  }
  return 0;
}

}  // namespace kelto::schedules
