// The payment schedule: interest, the last payment, payment dates and the year totals.
#include "schedules/payment_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "schedules/loan_solver.h"

namespace kelto::schedules {
namespace {

LoanStart start(double amount, double payment, double rate, int payments, int per_year, int month,
                int year, std::string day = "15") {
  LoanTerms terms;
  terms.loan_amount = amount;
  terms.payment = payment;
  terms.rate = rate;
  terms.payments_as_read = payments;
  terms.payments = payments;
  terms.per_year_as_read = per_year;
  terms.per_year = per_year;
  return {terms, month, day, year};
}

std::vector<PaymentSchedule::Step> all_steps(PaymentSchedule& schedule) {
  std::vector<PaymentSchedule::Step> steps;
  while (!schedule.finished()) steps.push_back(schedule.next_payment());
  return steps;
}

TEST(PaymentScheduleTest, MonthlyLoanFromNovember) {
  PaymentSchedule schedule(start(10000, 888.48, 12, 12, 12, 11, 88));
  const auto steps = all_steps(schedule);
  ASSERT_EQ(steps.size(), 12u);
  // 10000 x 12 / 1200 = 100.00 interest, 788.48 principal.
  const auto& first = steps[0].payment;
  EXPECT_EQ(first.date, "12-15-88");
  EXPECT_EQ(first.interest, 100);
  EXPECT_NEAR(first.principal, 788.48, 1e-9);
  EXPECT_NEAR(first.balance, 9211.52, 1e-9);
  EXPECT_FALSE(steps[0].year_closed);
  // January closes 1988 before its payment: 9211.52 x 0.01 = 92.1152, cut to 92.11.
  const auto& second = steps[1];
  ASSERT_TRUE(second.year_closed);
  EXPECT_NEAR(second.year_closed->principal, 788.48, 1e-9);
  EXPECT_EQ(second.year_closed->interest, 100);
  EXPECT_EQ(second.year_closed->amount, 888.48);
  EXPECT_EQ(second.payment.date, "01-15-89");
  EXPECT_EQ(second.payment.interest, 92.11);
  EXPECT_NEAR(second.payment.principal, 796.37, 1e-9);
  // The twelfth payment is the last by count and pays the balance with its interest.
  const auto& last = steps[11].payment;
  EXPECT_EQ(last.date, "11-15-89");
  EXPECT_NEAR(last.amount, steps[10].payment.balance + last.interest, 1e-9);
  EXPECT_NEAR(last.balance, 0, 1e-9);
  const auto year = schedule.close_year();
  ASSERT_TRUE(year);
  EXPECT_NEAR(schedule.final_totals().principal, 10000, 1e-6);
  EXPECT_NEAR(schedule.final_totals().amount, 10000 + schedule.final_totals().interest, 1e-6);
}

TEST(PaymentScheduleTest, APaymentLargerThanNeededEndsTheLoanEarly) {
  // 1000 at 1 % a month, 600 a month: 10.00 interest, then 410 + 4.10 is below 600.
  PaymentSchedule schedule(start(1000, 600, 12, 12, 12, 1, 90));
  const auto steps = all_steps(schedule);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].payment.interest, 4.10);
  EXPECT_NEAR(steps[1].payment.amount, 414.10, 1e-9);
  EXPECT_NEAR(steps[1].payment.principal, 410, 1e-9);
}

TEST(PaymentScheduleTest, DatesRunByTheMonthsBetweenPayments) {
  // Twice a year from July 1999: January and July, and the year after 99 prints as 00.
  PaymentSchedule schedule(start(10000, 2000, 10, 6, 2, 7, 99));
  std::vector<std::string> dates;
  for (const auto& step : all_steps(schedule)) dates.push_back(step.payment.date);
  EXPECT_EQ(dates, (std::vector<std::string>{"01-15-00", "07-15-00", "01-15-01", "07-15-01",
                                             "01-15-02", "07-15-02"}));
  EXPECT_EQ(payment_date(3, " 5", 7), "03-05-07");
  EXPECT_EQ(payment_date(12, "31", 105), "12-31-05");
}

// A payment falls on the loan date's day, or on the last day of a month too short for it; the
// two-digit years are read as the schedules read them (99 is 1999, 48 is 2048), so that February
// has 29 days in 2000 and 2052 and 28 in 2100.
TEST(PaymentScheduleTest, PaymentsFallOnTheLoansDayOrTheLastDayOfAShorterMonth) {
  struct Case {
    int per_year, month, year;
    std::string day;
    std::vector<std::string> first_dates;
  };
  const std::vector<Case> cases{
      {12, 1, 27, "31", {"02-28-27", "03-31-27", "04-30-27", "05-31-27", "06-30-27"}},
      {12, 1, 28, "30", {"02-29-28", "03-30-28", "04-30-28"}},
      {12, 11, 99, "29", {"12-29-99", "01-29-00", "02-29-00", "03-29-00"}},
      {6, 8, 49, "31", {"10-31-49", "12-31-49", "02-28-50", "04-30-50"}},
      {4, 11, 26, "30", {"02-28-27", "05-30-27", "08-30-27"}},
      {12, 1, 27, "15", {"02-15-27", "03-15-27"}},
  };
  for (const auto& c : cases) {
    PaymentSchedule schedule(start(100000, 10, 1, 999, c.per_year, c.month, c.year, c.day));
    for (const auto& want : c.first_dates) {
      EXPECT_EQ(schedule.next_payment().payment.date, want) << c.month << "/" << c.day;
    }
  }
  // Once a year from 29 February 2048: the 29th in leap years only, and 2100 is none.
  PaymentSchedule yearly(start(100000, 10, 1, 999, 1, 2, 48, "29"));
  std::vector<std::string> dates;
  for (int payment = 1; payment <= 52; ++payment)
    dates.push_back(yearly.next_payment().payment.date);
  EXPECT_EQ(dates[0], "02-28-49");
  EXPECT_EQ(dates[3], "02-29-52");
  EXPECT_EQ(dates[47], "02-29-96");
  EXPECT_EQ(dates[51], "02-28-00");
}

TEST(PaymentScheduleTest, InterestIsCutToCentsButWholeCentsStay) {
  // 1400 x 5.1 / 1200 = 5.95 exactly; in binary a hair below it.
  PaymentSchedule schedule(start(1400, 100, 5.1, 24, 12, 1, 90));
  EXPECT_EQ(schedule.next_payment().payment.interest, 5.95);
  EXPECT_EQ(interest_in_cents(92.1152), 92.11);
  EXPECT_EQ(interest_in_cents(0.004), 0);
  EXPECT_EQ(interest_in_cents(0.5), 0.5);
}

TEST(PaymentScheduleTest, InterestIsOnTheBalanceAsPrinted) {
  // 10000 at 12.5 % paying 104.17: after 188 payments the balance is 9995.52, whose month of
  // interest is 104.12 exactly. Held in binary through 188 subtractions it fell a hair below
  // 9995.52 and the cut took the interest to 104.11.
  PaymentSchedule schedule(start(10000, 104.17, 12.5, 999, 12, 1, 27));
  Payment payment;
  for (int number = 1; number <= 189; ++number) payment = schedule.next_payment().payment;
  EXPECT_EQ(payment.interest, 104.12);
  EXPECT_EQ(payment.balance, 9995.47);
}

TEST(PaymentScheduleTest, PrincipalRepaidIsTheLoanOverASpreadOfTerms) {
  for (const double amount : {1000.0, 10000.55, 250000.0, 987654321.0}) {
    for (const double rate : {0.5, 5.1, 12.0, 18.75}) {
      for (const int per_year : {1, 2, 4, 12}) {
        for (const int payments : {1, 7, 60, 360}) {
          auto loan = start(amount, 0, rate, payments, per_year, 6, 90);
          loan.terms.payment = solve_payment_amount(loan.terms);
          PaymentSchedule schedule(loan);
          int count = 0;
          double balance = amount;
          while (!schedule.finished()) {
            balance = schedule.next_payment().payment.balance;
            ++count;
          }
          schedule.close_year();
          EXPECT_LE(count, payments);
          EXPECT_NEAR(balance, 0, 1e-6 * amount);
          EXPECT_NEAR(schedule.final_totals().principal, amount, 1e-6 * amount)
              << amount << " " << rate << " " << per_year << " " << payments;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelto::schedules
