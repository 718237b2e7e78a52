// Adding posted lines to the activity records.
#include "posting/account_activity.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "frame/errors.h"
#include "platform/keyed_files.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"

namespace kelto::posting {

using ledger_files::ActivityRecord;
using ledger_files::JournalLineRecord;

namespace {

// Debit less credit of a line, as the activity records hold amounts.
double net_amount(const JournalLineRecord& line) {
  return leading_number_value(line.get(JournalLineRecord::DebitAmount)) -
         leading_number_value(line.get(JournalLineRecord::CreditAmount));
}

// The key of the activity record the line's entry kind goes to, in the record.
void set_activity_key(ledger_files::ActivityFile& activity, std::string_view account,
                      ledger_files::EntryKindValue entry) {
  auto& record = activity.record;
  record.clear_to_zero_bytes();
  record.set(ActivityRecord::Account, account);
  record.set(ActivityRecord::ActivityKind,
             entry == ledger_files::EntryKindValue::extraordinary ? "1" : "0");
}

// An amount of the activity with a net added, in whole cents: adding binary fractions one line
// after another would let the rounding of each sum build up past a cent in a busy account.
double added_in_cents(double amount, double net) {
  return amount_of_cents(whole_cents(amount) + whole_cents(net));
}

}  // namespace

void ActivityReach::add(long long cents) {
  // Far enough past the limit from any amount below it: a sum that once stood there fails
  // whatever follows, so it may stop there rather than overflow.
  constexpr long long FAR_PAST = 4 * static_cast<long long>(ACTIVITY_AMOUNT_LIMIT) * 100;
  net = std::clamp(net + std::clamp(cents, -FAR_PAST, FAR_PAST), -FAR_PAST, FAR_PAST);
  highest = std::max(highest, net);
  lowest = std::min(lowest, net);
}

void add_line_nets(ActivityNets& nets, const std::vector<JournalLineRecord>& lines,
                   char entry_kind) {
  for (const auto& line : lines) {
    nets[{line.get(JournalLineRecord::Account), entry_kind}].add(whole_cents(net_amount(line)));
  }
}

std::optional<LimitPassed> account_past_activity_limit(
    Frame& frame, ledger_files::ActivityFile& activity, const ActivityNets& nets,
    std::optional<ledger_files::ActivitySlot> slot) {
  // Judged on the sums as they would be stored: the farthest on either side.
  constexpr auto limit_cents = static_cast<long long>(ACTIVITY_AMOUNT_LIMIT) * 100;
  const auto passed = [](double amount, const ActivityReach& reach) -> std::optional<long long> {
    const auto held = whole_cents(amount);
    if (held + reach.highest >= limit_cents) return held + reach.highest;
    if (held + reach.lowest <= -limit_cents) return held + reach.lowest;
    return std::nullopt;
  };
  for (const auto& [place, reach] : nets) {
    const auto entry = ledger_files::entry_kind_of(place.second);
    set_activity_key(activity, place.first, entry);
    const bool on_file = found(frame, activity, platform::OP_GET_EQUAL);
    const auto amount = [&](const auto& read) { return on_file ? read() : 0.0; };
    const auto& record = activity.record;
    std::optional<long long> reached;
    if (entry == ledger_files::EntryKindValue::year_to_date) {
      reached =
          passed(amount([&] { return record.number(ActivityRecord::ForwardBalance); }), reach);
      if (!reached) {
        reached =
            passed(amount([&] { return record.number(ActivityRecord::YearToDateEntries); }), reach);
      }
    } else if (slot) {
      reached = passed(amount([&] { return record.monthly_amount(*slot); }), reach);
    }
    if (reached) return LimitPassed{place.first, *reached};
  }
  return std::nullopt;
}

void add_line_to_activity(Frame& frame, ledger_files::ActivityFile& activity,
                          const JournalLineRecord& line, char entry_kind,
                          std::optional<ledger_files::ActivitySlot> slot) {
  const auto entry = ledger_files::entry_kind_of(entry_kind);
  if (entry != ledger_files::EntryKindValue::year_to_date && !slot) {
    // The checks before posting keep every entry inside the window; this guards the books.
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              "a line of period " + line.get(JournalLineRecord::LinePeriod) +
                                  " has no month in the activity window");
  }
  set_activity_key(activity, line.get(JournalLineRecord::Account), entry);
  auto& record = activity.record;
  if (!found(frame, activity, platform::OP_GET_EQUAL)) {
    write_or_fail(frame, activity, platform::OP_INSERT, "the activity of an account");
  }
  const double net = net_amount(line);
  if (entry == ledger_files::EntryKindValue::year_to_date) {
    record.set_number(ActivityRecord::ForwardBalance,
                      added_in_cents(record.number(ActivityRecord::ForwardBalance), net));
    record.set_number(ActivityRecord::YearToDateEntries,
                      added_in_cents(record.number(ActivityRecord::YearToDateEntries), net));
  } else {
    record.set_monthly_amount(*slot, added_in_cents(record.monthly_amount(*slot), net));
  }
  write_or_fail(frame, activity, platform::OP_UPDATE, "the activity of an account");
}

}  // namespace kelto::posting
