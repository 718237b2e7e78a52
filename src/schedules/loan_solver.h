// The four loan solvers: the one term left zero is found from the other three. A solve whose
// arithmetic fails (a power too large, a division by zero, a bad logarithm, a rate beyond the
// scan's reach) raises its run-time error; the caller shows the term's "too large" text.
#pragma once

#include "schedules/loan_request.h"

namespace kelto::schedules {

// The present value of the payments at the periodic rate `i`, (1 - 1 / (1 + i)^N) x PMT / i.
double present_value(double i, double payments, double payment);

// Each returns the solved term; the loan amount and the payment are cut to cents, the rate to
// five decimals, the number of payments made whole (at most 999).
double solve_loan_amount(const LoanTerms& terms);
double solve_payment_amount(const LoanTerms& terms);
double solve_interest_rate(const LoanTerms& terms);
int solve_number_of_payments(const LoanTerms& terms);

// The code a failed solve of the term shows: 4 to 7.
int solve_failure_code(LoanTerm term);

struct SolvedLoan {
  LoanTerms terms;
  // A code of the solve's own checks (8 to 10, 12), or 7 for a solved number of payments beyond
  // the schedule's; 0 when the schedule may print.
  int code = 0;
};

// Solves the missing term, if any, and runs the checks that follow its solve. The number of
// payments is then the one the schedule makes: fewer than the count where a payment covers the
// balance and its interest sooner.
SolvedLoan solve_missing_loan_term(const LoanTerms& terms);

}  // namespace kelto::schedules
