// The loan amortization's options text, the loan terms read from it, and the request's checks.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"

namespace kelto::schedules {

struct LoanOptions : ledger_files::Record<119> {
  using Field = ledger_files::Field;
  static constexpr Field FirstDescription{"FirstDescription", 1, 40};
  static constexpr Field SecondDescription{"SecondDescription", 41, 40};
  static constexpr Field LoanAmount{"LoanAmount", 81, 12};
  static constexpr Field PaymentAmount{"PaymentAmount", 93, 10};
  static constexpr Field AnnualRate{"AnnualRate", 103, 6};
  static constexpr Field NumberOfPayments{"NumberOfPayments", 109, 3};
  static constexpr Field PaymentsPerYear{"PaymentsPerYear", 112, 2};
  static constexpr Field LoanMonth{"LoanMonth", 114, 2};
  static constexpr Field LoanDay{"LoanDay", 116, 2};
  static constexpr Field LoanYear{"LoanYear", 118, 2};
  static constexpr int OUTPUT_BLOCK_BASE = 120;
};

// LoanError codes; 0 is none.
inline constexpr int LOAN_ERR_INSUFFICIENT_DATA = 1;
inline constexpr int LOAN_ERR_PAYMENTS_PER_YEAR = 2;
inline constexpr int LOAN_ERR_PAYMENT_NOT_ABOVE_INTEREST = 3;
inline constexpr int LOAN_ERR_AMOUNT_TOO_LARGE = 4;
inline constexpr int LOAN_ERR_PAYMENT_TOO_LARGE = 5;
inline constexpr int LOAN_ERR_RATE_TOO_LARGE = 6;
inline constexpr int LOAN_ERR_TERM_TOO_LARGE = 7;
inline constexpr int LOAN_ERR_PAYMENT_ABOVE_LOAN = 8;
inline constexpr int LOAN_ERR_PAYMENT_BELOW_INTEREST = 9;
inline constexpr int LOAN_ERR_PAYMENT_BELOW_INTEREST_RATE = 10;
inline constexpr int LOAN_ERR_NEGATIVE_TERM = 11;
inline constexpr int LOAN_ERR_NO_RATE_REPAYS = 12;

// The text shown for a code, as it stands (its blanks included).
std::string_view loan_error_text(int code);

// Which of the four terms is to be solved.
enum class LoanTerm { none, loan_amount, payment, rate, number_of_payments };

struct LoanTerms {
  double loan_amount = 0;
  double payment = 0;
  double rate = 0;              // percent a year
  double payments_as_read = 0;  // in the formulas
  int payments = 0;             // whole: missing when 0, counts and prints the schedule
  double per_year_as_read = 0;  // in the formulas
  int per_year = 0;             // whole: checked

  // RATE / (100 x PPY), and the first payment's interest LA / (100 x PPY) x RATE.
  double periodic_rate() const { return rate / (100 * per_year_as_read); }
  double first_interest() const { return loan_amount / (100 * per_year_as_read) * rate; }
};

struct LoanRequest {
  std::string first_description, second_description;  // trailing blanks removed
  LoanTerms terms;
  int loan_month = 0;
  std::string loan_day;  // two characters, as given
  int loan_year = 0;     // two digits
  frame::OutputBlock output;
};

LoanRequest read_loan_request(std::string_view options);

// The terms whose value is zero; the request check lets at most one through.
LoanTerm missing_loan_term(const LoanTerms& terms);

// The request's checks in order; 0 when the loan can be solved. A negative term is refused, for
// the schedule of a loan that grows would never end.
int check_loan_request(const LoanTerms& terms);

}  // namespace kelto::schedules
