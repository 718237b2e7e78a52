// The balance of an activity record at the end of a month before the first open period.
//
// The forward balance is the balance at the end of the month before the first open period, and
// holds what the monthly slots never see: the year-to-date entries and a closing's year-end move.
// Taking back off it the year-to-date entries posted since the first open period opened and the
// months from the one after the month to the one before the first open period leaves the balance
// at the end of the month. The carried balance and the slots alone would leave all of that out.
//
// For an income or expense account this is the year to date of the month while the forward
// balance still holds the month's fiscal year; a closing past a year end replaces it with the new
// year's months, and the year left behind is then told by its slots alone.
//
// What the record cannot tell: a year-to-date entry posted after the month was closed, while a
// later month (since closed too) was the first open period, is counted in the month's balance as
// well. The year-to-date entries amount that said so was emptied when that later month closed.
#pragma once

#include <algorithm>

#include "ledger_files/ledger_records.h"

namespace kelto::ledger_files {

// Hands `add` the amounts whose sum is the balance at the end of the month in `month_slot`, with
// their signs; the month lies before the first open period, in `first_open_slot`. Each amount is
// given on its own, so that a caller adding in whole cents keeps them.
template <typename Add>
void for_each_closed_month_amount(const ActivityRecord& record, int month_slot, int first_open_slot,
                                  Add&& add) {
  add(record.number(ActivityRecord::ForwardBalance));
  add(-record.number(ActivityRecord::YearToDateEntries));
  const int oldest = std::min(month_slot - 1, ACTIVITY_SLOT_COUNT);
  for (int k = oldest; k > std::max(first_open_slot, 0); --k) {
    add(-record.monthly_amount(*ActivitySlot::of(k)));
  }
}

inline double closed_month_balance(const ActivityRecord& record, int month_slot,
                                   int first_open_slot) {
  double sum = 0.0;
  for_each_closed_month_amount(record, month_slot, first_open_slot,
                               [&](double amount) { sum += amount; });
  return sum;
}

}  // namespace kelto::ledger_files
