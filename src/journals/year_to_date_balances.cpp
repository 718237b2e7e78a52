// Year-to-date balances from the activity window.
#include "journals/year_to_date_balances.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "frame/amount.h"
#include "frame/decimal_text.h"
#include "ledger_files/closed_month_balance.h"
#include "posting/number_value.h"

namespace kelto::journals {
namespace {

using ledger_files::ACTIVITY_SLOT_COUNT;
using ledger_files::ActivityRecord;
using ledger_files::ActivitySlot;

constexpr double CREDIT_EDGE = -0.005;

// A balance added up in whole cents: a double's sum of large months can be a hair off its cents,
// and at the size of the largest balances cannot hold them all. The amounts as the activity holds
// them are added beside it, so that a balance of less than a cent below zero is still a credit.
struct Balance {
  long long cents = 0;
  double held = 0;
  void add(double amount) {
    // The ledger writes no activity amount that is not a number or past what it keeps to the cent:
    // one on file stops the report, as it stops the statements, rather than be counted as cents
    // it cannot be.
    if (!std::isfinite(amount)) throw std::domain_error("an amount that is not a finite number");
    if (std::fabs(amount) >= ledger_files::ACTIVITY_AMOUNT_LIMIT) {
      throw std::overflow_error("an activity amount past " +
                                std::string(ledger_files::LARGEST_ACTIVITY_AMOUNT) +
                                ", the largest the ledger keeps to the cent");
    }
    cents += posting::whole_cents(amount);
    held += amount;
  }
  void subtract(double amount) { add(-amount); }
};

// The monthly amounts from slot `oldest` down to slot `newest`; slots outside the window hold
// nothing, and an empty range adds nothing.
void add_slots(Balance& balance, const ActivityRecord& activity, int oldest, int newest) {
  for (int k = std::min(oldest, ACTIVITY_SLOT_COUNT); k >= std::max(newest, 1); --k) {
    balance.add(activity.monthly_amount(*ActivitySlot::of(k)));
  }
}

// The balance before the from month.
Balance opening_balance(const ActivityRecord& activity, bool income_side,
                        const PostedReportRequest& request) {
  const auto& slots = request.slots;
  const int before_from = slots.from + 1;
  Balance balance;
  if (!request.from_before_first_open()) {
    // The forward balance brings the closed months of the first open month's fiscal year; an
    // income or expense account in a later fiscal year starts that year from nothing.
    if (income_side && slots.from_year_start < slots.first_open) {
      add_slots(balance, activity, slots.from_year_start, before_from);
      return balance;
    }
    balance.add(activity.number(ActivityRecord::ForwardBalance));
    if (request.from_is_first_open()) {
      balance.subtract(activity.number(ActivityRecord::YearToDateEntries));
    }
    add_slots(balance, activity, slots.first_open, before_from);
    return balance;
  }
  // A closed month: the balance at the end of the month before it, told back from the forward
  // balance, for an income or expense account while that holds the from month's fiscal year. A
  // fiscal year a closing has left behind has its months alone, from the year's start; what has
  // left the window stands in the carried balance.
  if (!income_side || !request.from_year_closed()) {
    ledger_files::for_each_closed_month_amount(activity, before_from, slots.first_open,
                                               [&](double amount) { balance.add(amount); });
    return balance;
  }
  const int start = slots.from_year_start;
  if (start > ACTIVITY_SLOT_COUNT) balance.add(activity.number(ActivityRecord::CarriedBalance));
  add_slots(balance, activity, std::min(start, ACTIVITY_SLOT_COUNT), before_from);
  return balance;
}

// Splits a balance into the absolute text and the credit flag. The text stays a plain number
// however wide it is, so that the closing and the history check can go on from it; its picture
// marks it when it is too wide to print.
void settle(const Balance& balance, std::string& text, bool& credit) {
  credit = balance.cents < 0 ||
           (balance.cents == 0 && frame::away_from_zero(balance.held) < CREDIT_EDGE);
  // Written out here, not by the decimal texts' own writer, which stops at their overflow limit:
  // a balance goes on past it, whole, for the picture to mark.
  const auto magnitude = static_cast<unsigned long long>(std::llabs(balance.cents));
  const auto hundredths = std::to_string(magnitude % 100);
  text = std::to_string(magnitude / 100) + (hundredths.size() < 2 ? ".0" : ".") + hundredths;
}

}  // namespace

// The year-to-date entries are posted to the first open month's forward balance, so they belong
// between its opening and its closing: in a range that holds that month they come in at its close.
bool range_holds_first_open(const PostedReportRequest& request) {
  const auto& slots = request.slots;
  return slots.from >= slots.first_open && slots.first_open >= slots.through;
}

YearToDatePlacing place_year_to_date_entries(std::string_view entries_amount,
                                             std::string_view listed, std::string_view after) {
  using frame::DecimalOp;
  const auto zero = [](std::string_view amount) {
    return posting::leading_number_value(amount) == 0;
  };
  const auto every = frame::decimal_text_arithmetic(DecimalOp::DEC_ADD, listed, after);
  YearToDatePlacing placing;
  if (zero(frame::decimal_text_arithmetic(DecimalOp::DEC_SUBTRACT, every, entries_amount))) {
    // All posted since the month opened.
    placing.in_range = listed;
    placing.later = after;
  } else if (zero(entries_amount)) {
    // None posted since: the opening balance holds every one.
    placing.in_opening = listed;
  } else {
    // Where no entry could make up the amount, the lines and the balances disagree, which the
    // history check says.
    placing.in_range = listed;
    placing.untold = !zero(every);
  }
  return placing;
}

bool year_to_date_entry_in_opening(std::string_view period, const PostedReportRequest& request) {
  return period < request.first_open || request.slots.from < request.slots.first_open;
}

ActivityRecord merge_activity(const std::optional<ActivityRecord>& normal,
                              const std::optional<ActivityRecord>& extraordinary) {
  ActivityRecord merged;
  if (normal) {
    merged = *normal;
  } else {
    merged.clear_to_zero_bytes();
    if (extraordinary)
      merged.set(ActivityRecord::Account, extraordinary->get(ActivityRecord::Account));
    merged.set(ActivityRecord::ActivityKind, "0");
  }
  if (!extraordinary) return merged;
  const auto add = [&](const ledger_files::Field& field, int index) {
    merged.set_number(field, merged.number(field, index) + extraordinary->number(field, index),
                      index);
  };
  add(ActivityRecord::ForwardBalance, 1);
  add(ActivityRecord::CarriedBalance, 1);
  for (int k = 1; k <= ACTIVITY_SLOT_COUNT; ++k) add(ActivityRecord::MonthlyAmounts, k);
  return merged;
}

YearToDateBalances compute_year_to_date_balances(const ActivityRecord& activity, bool income_side,
                                                 const PostedReportRequest& request) {
  YearToDateBalances balances;
  const auto opening = opening_balance(activity, income_side, request);
  settle(opening, balances.opening_text, balances.opening_credit);
  // The closing balance goes on from the opening balance as printed.
  Balance closing;
  closing.cents = opening.cents;
  closing.held = posting::amount_of_cents(opening.cents);
  if (range_holds_first_open(request)) {
    const double entries = activity.number(ActivityRecord::YearToDateEntries);
    closing.add(entries);
    balances.year_to_date_text = frame::decimal_text_of(entries, 2);
  }
  add_slots(closing, activity, request.slots.from, request.slots.through);
  settle(closing, balances.closing_text, balances.closing_credit);
  return balances;
}

}  // namespace kelto::journals
