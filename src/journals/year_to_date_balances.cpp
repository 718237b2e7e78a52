// Year-to-date balances from the activity window.
#include "journals/year_to_date_balances.h"

#include <algorithm>
#include <cmath>

#include "frame/amount.h"
#include "posting/number_value.h"

namespace kelto::journals {
namespace {

using ledger_files::ACTIVITY_SLOT_COUNT;
using ledger_files::ActivityRecord;
using ledger_files::ActivitySlot;

constexpr double CREDIT_EDGE = -0.005;

// The monthly amounts from slot `oldest` down to slot `newest`; slots outside the window hold
// nothing, and an empty range sums to zero.
double sum_slots(const ActivityRecord& activity, int oldest, int newest) {
  double sum = 0;
  for (int k = std::min(oldest, ACTIVITY_SLOT_COUNT); k >= std::max(newest, 1); --k) {
    sum += activity.monthly_amount(*ActivitySlot::of(k));
  }
  return sum;
}

// The balance before the from month, unrounded.
double opening_balance(const ActivityRecord& activity, bool income_side,
                       const PostedReportRequest& request) {
  const auto& slots = request.slots;
  const int before_from = slots.from + 1;
  if (!request.from_before_first_open()) {
    // The forward balance brings the closed months of the first open month's fiscal year; an
    // income or expense account in a later fiscal year starts that year from nothing.
    if (income_side && slots.from_year_start < slots.first_open) {
      return sum_slots(activity, slots.from_year_start, before_from);
    }
    double value = activity.number(ActivityRecord::ForwardBalance);
    if (request.from_is_first_open()) value -= activity.number(ActivityRecord::YearToDateEntries);
    return value + sum_slots(activity, slots.first_open, before_from);
  }
  // A closed month: the window's history, from the fiscal year's start for an income or expense
  // account; what has left the window stands in the carried balance.
  const int start = income_side ? slots.from_year_start : ACTIVITY_SLOT_COUNT + 1;
  if (start <= ACTIVITY_SLOT_COUNT) return sum_slots(activity, start, before_from);
  return activity.number(ActivityRecord::CarriedBalance) +
         sum_slots(activity, ACTIVITY_SLOT_COUNT, before_from);
}

// Rounds to the cent away from zero and splits into the absolute text and the credit flag. The
// text stays a plain number however wide it is, so that the closing and the history check can
// go on from it; its picture marks it when it is too wide to print.
void settle(double value, std::string& text, bool& credit) {
  value = frame::away_from_zero(value);
  credit = value < CREDIT_EDGE;
  text = frame::format_amount(std::fabs(value));
  if (frame::amount_overflowed(text)) text.erase(0, text.find_first_of("0123456789"));
}

// The year-to-date entries are posted to the first open month's forward balance, so they belong
// between its opening and its closing: in a range that holds that month they come in at its close.
bool holds_first_open(const PostedReportRequest& request) {
  const auto& slots = request.slots;
  return slots.from >= slots.first_open && slots.first_open >= slots.through;
}

}  // namespace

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
  settle(opening_balance(activity, income_side, request), balances.opening_text,
         balances.opening_credit);
  // The closing balance goes on from the opening balance as printed.
  double closing = posting::leading_number_value(balances.opening_text);
  if (balances.opening_credit) closing = -closing;
  if (holds_first_open(request)) closing += activity.number(ActivityRecord::YearToDateEntries);
  closing += sum_slots(activity, request.slots.from, request.slots.through);
  settle(closing, balances.closing_text, balances.closing_credit);
  return balances;
}

}  // namespace kelto::journals
