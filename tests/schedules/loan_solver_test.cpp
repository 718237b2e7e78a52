// The loan request's checks and the four solvers.
#include "schedules/loan_solver.h"

#include <gtest/gtest.h>

#include "frame/errors.h"
#include "schedules/payment_schedule.h"

namespace kelto::schedules {
namespace {

LoanTerms loan(double amount, double payment, double rate, double payments, double per_year) {
  LoanTerms terms;
  terms.loan_amount = amount;
  terms.payment = payment;
  terms.rate = rate;
  terms.payments_as_read = payments;
  terms.payments = static_cast<int>(payments);
  terms.per_year_as_read = per_year;
  terms.per_year = static_cast<int>(per_year);
  return terms;
}

int error_of(const LoanTerms& terms) {
  try {
    solve_missing_loan_term(terms);
  } catch (const frame::RunTimeError& error) {
    return error.number();
  }
  return 0;
}

TEST(LoanRequestTest, ReadsTheTermsAndTheDate) {
  std::string options(119, ' ');
  options.replace(0, 17, "Delivery van loan");
  options.replace(80, 12, "   10000.00 ");
  options.replace(102, 17, "  12.0 1212111588S");
  const auto request = read_loan_request(options);
  EXPECT_EQ(request.first_description, "Delivery van loan");
  EXPECT_EQ(request.second_description, "");
  EXPECT_EQ(request.terms.loan_amount, 10000);
  EXPECT_EQ(request.terms.payment, 0);
  EXPECT_EQ(request.terms.rate, 12);
  EXPECT_EQ(request.terms.payments, 12);
  EXPECT_EQ(request.terms.per_year, 12);
  EXPECT_EQ(request.loan_month, 11);
  EXPECT_EQ(request.loan_day, "15");
  EXPECT_EQ(request.loan_year, 88);
  EXPECT_TRUE(request.output.to_screen());
  EXPECT_EQ(missing_loan_term(request.terms), LoanTerm::payment);
}

TEST(LoanRequestTest, ChecksInTheirOrder) {
  const struct {
    LoanTerms terms;
    int code;
  } cases[] = {
      {loan(10000, 0, 12, 12, 12), 0},
      {loan(10000, 0, 0, 12, 12), LOAN_ERR_INSUFFICIENT_DATA},
      {loan(10000, 0, 0, 12, 5), LOAN_ERR_PAYMENTS_PER_YEAR},
      {loan(10000, 0, 0, 12, 6), LOAN_ERR_INSUFFICIENT_DATA},
      {loan(10000, 50, 12, 12, 12), LOAN_ERR_PAYMENT_NOT_ABOVE_INTEREST},  // first interest 100
      {loan(10000, 100, 12, 12, 12), LOAN_ERR_PAYMENT_NOT_ABOVE_INTEREST},
      {loan(10000, 20000, 12, 12, 12), LOAN_ERR_PAYMENT_ABOVE_LOAN},
      {loan(0, 20000, 12, 12, 12), 0},
      {loan(10000, -888.49, 12, 12, 12), LOAN_ERR_NEGATIVE_TERM},
      {loan(10000, 888.49, -12, 12, 12), LOAN_ERR_NEGATIVE_TERM},
      {loan(10000, 888.49, 12, -12, 12), LOAN_ERR_NEGATIVE_TERM},
      {loan(-10000, 888.49, 12, 0, 12), LOAN_ERR_NEGATIVE_TERM},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_loan_request(c.terms), c.code)
        << c.terms.loan_amount << " " << c.terms.payment << " " << c.terms.rate << " "
        << c.terms.payments << " " << c.terms.per_year;
  }
}

TEST(LoanSolverTest, EachMissingTerm) {
  // I = 0.01: 10000 x 0.01 / (1 - 1.01^-12) = 888.4878..., cut to 888.48.
  const auto payment = solve_missing_loan_term(loan(10000, 0, 12, 12, 12));
  EXPECT_EQ(payment.terms.payment, 888.48);
  EXPECT_EQ(payment.code, 0);
  // 888.49 x (1 - 1.01^-12) / 0.01 = 10000.0237..., cut to 10000.02.
  const auto amount = solve_missing_loan_term(loan(0, 888.49, 12, 12, 12));
  EXPECT_EQ(amount.terms.loan_amount, 10000.02);
  EXPECT_EQ(amount.code, 0);
  // The last rate found after the eighth pass is 12.000451; plus one step, cut to 5 decimals.
  EXPECT_EQ(solve_missing_loan_term(loan(10000, 888.49, 0, 12, 12)).terms.rate, 12.00045);
  // Twelve payments of 800 do not repay 10000 even at no interest: no rate is found, and none
  // is given out as the answer.
  EXPECT_EQ(solve_missing_loan_term(loan(10000, 800, 0, 12, 12)).code, LOAN_ERR_NO_RATE_REPAYS);
  EXPECT_EQ(solve_missing_loan_term(loan(9600, 800, 0, 12, 12)).code, 0);
  // N = ln(888.49 / 788.49) / ln(1.01) = 11.99997, and INT(N + 0.9) = 12.
  EXPECT_EQ(solve_missing_loan_term(loan(10000, 888.49, 12, 0, 12)).terms.payments, 12);
  // ln(100.001 / 0.001) / ln(1.01) = 1157.04 payments are more than a schedule numbers; 999
  // are, ln(10000 / 1) / ln(1.01) = 925.6.
  EXPECT_EQ(solve_missing_loan_term(loan(10000, 100.001, 12, 0, 12)).code, LOAN_ERR_TERM_TOO_LARGE);
  const auto longest = solve_missing_loan_term(loan(1'000'000, 10'000.01, 12, 0, 12));
  EXPECT_EQ(longest.code, LOAN_ERR_TERM_TOO_LARGE);
  // ln(100.01 / 0.01) / ln(1.01) = 925.6 at interest to the fraction of a cent; cut to cents
  // each month, it leaves 0.005 a month on average to the principal, and 884 payments repay it.
  const auto long_one = solve_missing_loan_term(loan(10000, 100.01, 12, 0, 12));
  EXPECT_EQ(long_one.code, 0);
  EXPECT_EQ(long_one.terms.payments, 884);
  // All four given: nothing is solved.
  const auto given = loan(10000, 888.49, 12, 12, 12);
  EXPECT_EQ(solve_missing_loan_term(given).terms.payment, 888.49);
}

// The schedule cuts each payment's interest to cents, and so repays a loan sooner than the closed
// forms reckon; the count that comes out is the one the schedule makes. The figures were worked
// out apart from this code, in exact decimals by the schedule's own rule.
TEST(LoanSolverTest, SolvedTermsHoldOnTheScheduleThatCutsInterestToCents) {
  const struct {
    LoanTerms terms;
    double loan_amount, payment, rate;
    int payments;
    double last_payment;
  } cases[] = {
      // ln(104.17 / 0.00333) / ln(1 + 0.125 / 12) = 998.75 at interest to the fraction of a cent;
      // 0.005 a month more principal on average and 917 payments repay it.
      {loan(10000, 104.17, 12.5, 0, 12), 10000, 104.17, 12.5, 917, 41.80},
      // The closed form's count is above 999, the schedule's 948: the terms that the amount's
      // solve over 999 payments gives are taken back.
      {loan(10000.31, 104.17, 12.5, 0, 12), 10000.31, 104.17, 12.5, 948, 41.80},
      // Closed form 999.94 is repaid in 356 payments; 1000.25 is the most that 360 repay.
      {loan(0, 15.07, 6, 360, 4), 1000.25, 15.07, 6, 360, 12.76},
      // The rate of five decimals at which 360 payments still repay it (6.00163 needs 15.26 last).
      {loan(1000, 15.07, 0, 360, 4), 1000, 15.07, 6.00162, 360, 14.76},
      // 15.07 pays it off in 357 payments; 15.06 would leave a last payment of 100.71.
      {loan(1000, 0, 6, 360, 4), 1000, 15.07, 6, 357, 2.36},
      // Given in full, a payment larger than needed: six payments, the last reduced.
      {loan(10000, 2000, 12, 12, 12), 10000, 2000, 12, 6, 311.16},
      // Where the closed form's schedule makes its count, the closed form stands.
      {loan(0, 888.49, 12, 12, 12), 10000.02, 888.49, 12, 12, 888.42},
      {loan(10000, 888.49, 0, 12, 12), 10000, 888.49, 12.00045, 12, 888.43},
      {loan(10000, 0, 12, 12, 12), 10000, 888.48, 12, 12, 888.52},
      // At 99.99 % the search for the largest loan meets loans whose interest passes the payment,
      // never repaid, whose balance would grow past any figure: 1,200.13 is one. 1,200.12 is the
      // most, with interest of 99.99 a month; a Decimal model of the schedule ends it at the 123rd.
      {loan(0, 100, 99.99, 360, 12), 1200.12, 100, 99.99, 123, 15.77},
      {loan(0, 9999999.99, 99.99, 360, 12), 120012001.08, 9999999.99, 99.99, 266, 1341008.17},
  };
  for (const auto& c : cases) {
    const auto solved = solve_missing_loan_term(c.terms);
    const auto& terms = solved.terms;
    SCOPED_TRACE(testing::Message() << c.loan_amount << " " << c.payment << " " << c.rate);
    EXPECT_EQ(solved.code, 0);
    EXPECT_NEAR(terms.loan_amount, c.loan_amount, 1e-9);
    EXPECT_NEAR(terms.payment, c.payment, 1e-9);
    EXPECT_NEAR(terms.rate, c.rate, 1e-9);
    EXPECT_EQ(terms.payments, c.payments);
    const auto end = schedule_end(terms);
    EXPECT_EQ(end.payments, c.payments);
    EXPECT_NEAR(end.last_payment, c.last_payment, 1e-6);
  }
}

TEST(LoanSolverTest, ChecksAfterASolve) {
  // 600 x (1 - 1.01^-1) / 0.01 = 594.05: below the payment.
  EXPECT_EQ(solve_missing_loan_term(loan(0, 600, 12, 1, 12)).code, LOAN_ERR_PAYMENT_ABOVE_LOAN);
  // A payment that hardly exceeds the interest: 1000 at 12 % over 999 months pays 10.00 cut from
  // 10.0000..., one cent is added, and 10.01 is within a cent of the interest of 10.
  const auto tight = solve_missing_loan_term(loan(1000, 0, 12, 999, 12));
  EXPECT_NEAR(tight.terms.payment, 10 + static_cast<double>(0.01f), 1e-12);
  EXPECT_EQ(tight.code, LOAN_ERR_PAYMENT_BELOW_INTEREST_RATE);
}

TEST(LoanSolverTest, FailedSolvesAreRunTimeErrors) {
  // Paid off at once even at 200 % a year: the rate lies beyond the scan.
  EXPECT_EQ(error_of(loan(1000, 900, 0, 12, 12)), frame::ERR_OVERFLOW);
  // No interest: ln(1) / ln(1) divides by zero.
  EXPECT_EQ(error_of(loan(1000, 100, 0.0000000000000001, 0, 12)), frame::ERR_DIVISION_BY_ZERO);
  // (1 + I)^N beyond any number.
  EXPECT_EQ(error_of(loan(0, 100, 999999, 999, 1)), frame::ERR_OVERFLOW);
  EXPECT_EQ(solve_failure_code(LoanTerm::loan_amount), LOAN_ERR_AMOUNT_TOO_LARGE);
  EXPECT_EQ(solve_failure_code(LoanTerm::payment), LOAN_ERR_PAYMENT_TOO_LARGE);
  EXPECT_EQ(solve_failure_code(LoanTerm::rate), LOAN_ERR_RATE_TOO_LARGE);
  EXPECT_EQ(solve_failure_code(LoanTerm::number_of_payments), LOAN_ERR_TERM_TOO_LARGE);
}

}  // namespace
}  // namespace kelto::schedules
