// The payment schedule of a solved loan, one payment at a time: its date, interest cut to cents,
// principal and the balance left, with the totals of each calendar year and of the whole loan.
#pragma once

#include <optional>
#include <string>

#include "schedules/loan_request.h"

namespace kelto::schedules {

struct LoanStart {
  LoanTerms terms;  // all four known
  int month = 0;    // of the loan date
  std::string day;  // two characters: every payment's day, or its month's last where it is shorter
  int year = 0;     // two digits
};

struct Payment {
  std::string date;  // MM-DD-YY
  int number = 0;
  double principal = 0;
  double interest = 0;
  double amount = 0;
  double balance = 0;
};

struct PaymentTotals {
  double principal = 0;
  double interest = 0;
  double amount = 0;
};

// "MM-DD-YY" from the last two characters of each part, blanks as "0".
std::string payment_date(int month, std::string_view day, int year);

// The day of a payment in `month` of the calendar year `year`: the loan date's day, or the
// month's last day when the month is shorter (a loan of 31 January pays on 28 or 29 February).
std::string payment_day(std::string_view loan_day, int month, int year);

// The payment's interest cut to cents as format_amount cuts it; a whole-cent value keeps its cent.
double interest_in_cents(double interest);

// How the schedule of a loan ends: the number of payments it makes (fewer than the count when a
// payment covers the balance and its interest sooner) and the amount of the last one.
struct ScheduleEnd {
  int payments = 0;
  double last_payment = 0;
};
ScheduleEnd schedule_end(const LoanTerms& terms);

// True when the schedule pays the loan off within its count, its last payment no larger than the
// others.
bool repaid_within_count(const LoanTerms& terms);

class PaymentSchedule {
 public:
  explicit PaymentSchedule(const LoanStart& start);

  // True once the last payment (by count, or one that covers the balance and its interest) is made.
  bool finished() const { return finished_; }

  struct Step {
    std::optional<PaymentTotals> year_closed;  // the year that ended before this payment
    Payment payment;
  };
  Step next_payment();

  // Ends the year in progress: its totals (none before the first payment) go into the final ones.
  std::optional<PaymentTotals> close_year();
  const PaymentTotals& final_totals() const { return final_; }

 private:
  LoanTerms terms_;
  int months_between_;
  int month_, year_;  // year_ two digits from the loan's, running past 99
  int century_;       // the calendar year of year_ 0
  std::string day_;
  double balance_;
  double payment_;
  int number_ = 0;
  bool finished_ = false;
  PaymentTotals year_totals_;
  PaymentTotals final_;
};

}  // namespace kelto::schedules
