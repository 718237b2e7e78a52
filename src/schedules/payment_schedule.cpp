// The payment schedule: each payment's interest on the balance, the last payment reduced to what
// is left, and the year and final totals.
#include "schedules/payment_schedule.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "frame/amount.h"
#include "frame/errors.h"
#include "ledger_files/period.h"
#include "schedules/report_lines.h"
#include "schedules/schedule_numbers.h"

namespace kelto::schedules {
namespace {

std::string last_two(std::string text) {
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text.substr(text.size() - 2);
}

// The balance is a sum of whole cents; held as such, so that the error of many binary
// subtractions never cuts an interest a cent below what the printed balance earns.
double to_the_cent(double value) { return std::round(value * 100) / 100; }

void add(PaymentTotals& totals, const PaymentTotals& more) {
  totals.principal += more.principal;
  totals.interest += more.interest;
  totals.amount += more.amount;
}

}  // namespace

std::string payment_date(int month, std::string_view day, int year) {
  std::string date = last_two(number_as_printed(month)) + "-" + last_two(std::string(day)) + "-" +
                     last_two(number_as_printed(year));
  for (char& c : date) {
    if (c == ' ') c = '0';
  }
  return date;
}

std::string payment_day(std::string_view loan_day, int month, int year) {
  const bool digits = loan_day.size() == 2 &&
                      std::isdigit(static_cast<unsigned char>(loan_day[0])) &&
                      std::isdigit(static_cast<unsigned char>(loan_day[1]));
  if (!digits) return std::string(loan_day);
  const int last = ledger_files::days_in_calendar_month(month, year);
  if ((loan_day[0] - '0') * 10 + (loan_day[1] - '0') <= last) return std::string(loan_day);
  return std::to_string(last);
}

double interest_in_cents(double interest) {
  const std::string text = frame::format_amount(keep_whole_cents(finite(interest)));
  if (frame::amount_overflowed(text)) {
    throw frame::error_in_nothing(frame::ERR_OVERFLOW, "an interest payment of " + text);
  }
  return field_value(text);
}

PaymentSchedule::PaymentSchedule(const LoanStart& start)
    : terms_(start.terms),
      months_between_(12 / start.terms.per_year),
      month_(start.month),
      year_(start.year),
      century_(calendar_year(start.year) - start.year),
      day_(start.day),
      balance_(start.terms.loan_amount),
      payment_(start.terms.payment) {
  // The count is what ends a schedule whose payments would never cover the balance.
  if (terms_.payments < 1) throw std::invalid_argument("a loan of no payments");
}

PaymentSchedule::Step PaymentSchedule::next_payment() {
  Step step;
  month_ += months_between_;
  if (month_ > 12) {
    ++year_;
    month_ -= 12;
    step.year_closed = close_year();
  }
  ++number_;
  // The first payment's interest runs from the loan date; it is the same period's rate.
  const double raw_interest = number_ == 1 ? months_between_ * terms_.rate * balance_ / 1200
                                           : balance_ * terms_.periodic_rate();
  const double interest = interest_in_cents(raw_interest);
  if (number_ == terms_.payments || balance_ + interest <= payment_) {
    payment_ = balance_ + interest;
    finished_ = true;
  }
  const double principal = payment_ - interest;
  balance_ = to_the_cent(balance_ - principal);
  step.payment = {payment_date(month_, payment_day(day_, month_, century_ + year_), year_),
                  number_,
                  principal,
                  interest,
                  payment_,
                  balance_};
  add(year_totals_, {principal, interest, payment_});
  return step;
}

std::optional<PaymentTotals> PaymentSchedule::close_year() {
  if (number_ == 0) return std::nullopt;
  const PaymentTotals closed = year_totals_;
  add(final_, closed);
  year_totals_ = {};
  return closed;
}

ScheduleEnd schedule_end(const LoanTerms& terms) {
  // The dates play no part in the amounts.
  PaymentSchedule schedule({terms, 1, "01", 0});
  ScheduleEnd end;
  while (!schedule.finished()) {
    const auto step = schedule.next_payment();
    end = {step.payment.number, step.payment.amount};
  }
  return end;
}

bool repaid_within_count(const LoanTerms& terms) {
  PaymentSchedule schedule({terms, 1, "01", 0});
  for (;;) {
    const auto step = schedule.next_payment();
    if (schedule.finished()) return step.payment.amount <= terms.payment;
    // A payment that does not pass its interest leaves the balance no lower and the next
    // interest no smaller: the loan is never repaid, and walked on, its balance grows past any
    // figure the schedule can print.
    if (step.payment.interest >= terms.payment) return false;
  }
}

}  // namespace kelto::schedules
