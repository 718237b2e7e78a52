// The loan solvers: closed forms for the loan amount, the payment and the number of payments, and
// a downward scan in passes of shrinking steps for the rate.
#include "schedules/loan_solver.h"

#include <cmath>
#include <cstdint>

#include "frame/errors.h"
#include "schedules/payment_schedule.h"
#include "schedules/schedule_numbers.h"

namespace kelto::schedules {
namespace {

// The cent and the rounding allowance of the number of payments are single-precision constants.
constexpr double ONE_CENT = static_cast<double>(0.01f);
constexpr double PAYMENTS_ROUND_UP = static_cast<double>(0.9f);
constexpr int MOST_PAYMENTS = 999;
constexpr double WHOLE_NUMBER_LIMIT = 32767;

constexpr double RATE_SCAN_START = 200;  // percent a year
constexpr double RATE_SCAN_WIDTH = 1000;
constexpr double RATE_SCAN_FINEST = 0.00001;
constexpr double ZERO_RATE_STAND_IN = 0.0000001;
constexpr int RATE_DECIMALS = 5;

// One pass of the rate scan: the highest rate of its grid, from `start` down to 0, whose present
// value still reaches the loan. `exact` is set when a rate ends the scan at once.
struct ScanPass {
  double found = 0;
  bool any = false;
  bool exact = false;
};

ScanPass scan_rates(const LoanTerms& terms, double start, double step, double width) {
  ScanPass pass;
  for (double rate = start; rate >= 0; rate += -step) {
    double i = rate / (100 * terms.per_year_as_read);
    if (i == 0) i = ZERO_RATE_STAND_IN;
    const double value = present_value(i, terms.payments_as_read, terms.payment);
    if (value == terms.loan_amount || width < RATE_SCAN_FINEST) return {rate, true, true};
    if (value >= terms.loan_amount) return {rate, true, false};
  }
  return pass;
}

// The closed forms reckon interest to the fraction of a cent; the schedule cuts each payment's
// interest to cents, which pays a loan off sooner. Where that ends the schedule of a solved loan
// amount or rate before its count, the term is found again on the schedule itself: the largest
// loan in cents, or rate of five decimals, that the count of payments still repays. `repaid(k)`
// holds for the k-th step of the term's grid from `low` up to some step below `high`.
template <typename Repaid>
std::int64_t highest_repaid(std::int64_t low, std::int64_t high, Repaid repaid) {
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (repaid(middle) ? low : high) = middle;
  }
  return low;
}

constexpr double CENTS = 100;
constexpr double RATE_STEPS = 100000;  // the rate's five decimals

bool repaid_with(LoanTerms terms, double LoanTerms::*term, double value) {
  terms.*term = value;
  return repaid_within_count(terms);
}

// The largest loan in cents that the count of payments repays; a cent more than the payments'
// sum is never repaid.
double schedule_loan_amount(const LoanTerms& terms) {
  const auto cents = highest_repaid(
      static_cast<std::int64_t>(std::llround(terms.loan_amount * CENTS)),
      static_cast<std::int64_t>(std::ceil(terms.payment * terms.payments * CENTS)) + 1,
      [&](std::int64_t cent) {
        return repaid_with(terms, &LoanTerms::loan_amount, static_cast<double>(cent) / CENTS);
      });
  return static_cast<double>(cents) / CENTS;
}

// The largest rate of five decimals at which the count of payments repays the loan; at a rate
// whose first interest is two cents above the payment, cut to cents it is still above it and the
// balance never falls.
double schedule_rate(const LoanTerms& terms) {
  const double no_principal =
      (terms.payment + 2 / CENTS) * 100 * terms.per_year_as_read / terms.loan_amount;
  const auto steps = highest_repaid(
      static_cast<std::int64_t>(std::llround(terms.rate * RATE_STEPS)),
      static_cast<std::int64_t>(std::ceil(no_principal * RATE_STEPS)), [&](std::int64_t step) {
        return repaid_with(terms, &LoanTerms::rate, static_cast<double>(step) / RATE_STEPS);
      });
  return static_cast<double>(steps) / RATE_STEPS;
}

}  // namespace

double present_value(double i, double payments, double payment) {
  return divide((1 - divide(1, power(1 + i, payments))) * payment, i);
}

double solve_loan_amount(const LoanTerms& terms) {
  return cut_to_cents(present_value(terms.periodic_rate(), terms.payments_as_read, terms.payment));
}

double solve_payment_amount(const LoanTerms& terms) {
  const double i = terms.periodic_rate();
  const double discount = 1 - divide(1, power(1 + i, terms.payments_as_read));
  return cut_to_cents(finite(divide(terms.loan_amount, discount) * i));
}

double solve_interest_rate(const LoanTerms& terms) {
  double start = RATE_SCAN_START;
  double last_found = 0;
  bool first_pass = true;
  for (double width = RATE_SCAN_WIDTH; width > RATE_SCAN_FINEST;) {
    width /= 10;
    const double step = width / 10;
    const ScanPass pass = scan_rates(terms, start, step, width);
    if (pass.exact) return cut_to_decimals(pass.found, RATE_DECIMALS);
    // The scan climbs by at most one step a pass: a loan that the first rate already repays
    // costs more than the scan can reach.
    if (first_pass && pass.any && pass.found == RATE_SCAN_START) {
      throw frame::error_in_nothing(frame::ERR_OVERFLOW, "an interest rate above 200 % a year");
    }
    first_pass = false;
    if (pass.any) last_found = pass.found;
    start = last_found + step;
  }
  return cut_to_decimals(start, RATE_DECIMALS);
}

int solve_number_of_payments(const LoanTerms& terms) {
  const double i = terms.periodic_rate();
  const double ratio = divide(terms.payment, terms.payment - terms.loan_amount * i);
  const double payments = divide(natural_log(ratio), natural_log(1 + i));
  const double whole = std::floor(payments + PAYMENTS_ROUND_UP);
  if (whole > WHOLE_NUMBER_LIMIT || whole < -WHOLE_NUMBER_LIMIT - 1) {
    throw frame::error_in_nothing(frame::ERR_OVERFLOW, "a number of payments beyond 32767");
  }
  return static_cast<int>(whole);
}

int solve_failure_code(LoanTerm term) {
  switch (term) {
    case LoanTerm::loan_amount:
      return LOAN_ERR_AMOUNT_TOO_LARGE;
    case LoanTerm::payment:
      return LOAN_ERR_PAYMENT_TOO_LARGE;
    case LoanTerm::rate:
      return LOAN_ERR_RATE_TOO_LARGE;
    case LoanTerm::number_of_payments:
      return LOAN_ERR_TERM_TOO_LARGE;
    default:
      return 0;
  }
}

SolvedLoan solve_missing_loan_term(const LoanTerms& given) {
  SolvedLoan solved{given, 0};
  auto& terms = solved.terms;
  switch (missing_loan_term(given)) {
    case LoanTerm::loan_amount:
      terms.loan_amount = solve_loan_amount(terms);
      if (terms.payment > terms.loan_amount) solved.code = LOAN_ERR_PAYMENT_ABOVE_LOAN;
      if (terms.payment - terms.first_interest() <= 0) {
        solved.code = LOAN_ERR_PAYMENT_BELOW_INTEREST;
      }
      break;
    case LoanTerm::payment:
      terms.payment = solve_payment_amount(terms);
      if (terms.payment - terms.first_interest() <= 0) terms.payment += ONE_CENT;
      if (terms.payment - terms.first_interest() <= ONE_CENT) {
        solved.code = LOAN_ERR_PAYMENT_BELOW_INTEREST_RATE;
      }
      break;
    case LoanTerm::rate:
      // Payments that fall short even at no interest have no rate: a schedule at 0 % would end
      // in a last payment larger than the one asked about.
      if (terms.payments_as_read * terms.payment < terms.loan_amount) {
        solved.code = LOAN_ERR_NO_RATE_REPAYS;
        break;
      }
      terms.rate = solve_interest_rate(terms);
      break;
    case LoanTerm::number_of_payments:
      terms.payments = solve_number_of_payments(terms);
      // More payments than a schedule numbers, reckoned to the fraction of a cent: the schedule,
      // which cuts each interest to the cent, may still repay the loan within the most it numbers
      // (its own count is taken below). Where it does not, cut to the most it would end in a
      // last payment far larger than the one asked about.
      if (terms.payments > MOST_PAYMENTS) {
        terms.payments = MOST_PAYMENTS;
        if (!repaid_within_count(terms)) solved.code = LOAN_ERR_TERM_TOO_LARGE;
      }
      terms.payments_as_read = terms.payments;
      break;
    case LoanTerm::none:
      break;
  }
  if (solved.code != 0) return solved;
  auto end = schedule_end(terms);
  if (end.payments < terms.payments) {
    const LoanTerm missing = missing_loan_term(given);
    if (missing == LoanTerm::loan_amount) terms.loan_amount = schedule_loan_amount(terms);
    if (missing == LoanTerm::rate) terms.rate = schedule_rate(terms);
    end = schedule_end(terms);
  }
  // The count the report heads is the count its schedule makes: a payment that covers the balance
  // and its interest sooner ends it sooner. A solved payment keeps its cut to cents even then: a
  // loan that cut interest pays off early has one cent less leave a last payment larger still.
  terms.payments = end.payments;
  return solved;
}

}  // namespace kelto::schedules
