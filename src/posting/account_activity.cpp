// Adding posted lines to the activity records.
#include "posting/account_activity.h"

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

void add_line_nets(ActivityNets& nets, const std::vector<JournalLineRecord>& lines,
                   char entry_kind) {
  for (const auto& line : lines) {
    nets[{line.get(JournalLineRecord::Account), entry_kind}] += net_amount(line);
  }
}

std::optional<std::string> account_past_activity_limit(
    Frame& frame, ledger_files::ActivityFile& activity, const ActivityNets& nets,
    std::optional<ledger_files::ActivitySlot> slot) {
  // Judged on the sum as it would be stored.
  const auto keeps = [](double amount, double net) {
    return std::abs(added_in_cents(amount, net)) < ACTIVITY_AMOUNT_LIMIT;
  };
  for (const auto& [place, net] : nets) {
    const auto entry = ledger_files::entry_kind_of(place.second);
    set_activity_key(activity, place.first, entry);
    const bool on_file = found(frame, activity, platform::OP_GET_EQUAL);
    const auto amount = [&](const auto& read) { return on_file ? read() : 0.0; };
    const auto& record = activity.record;
    if (entry == ledger_files::EntryKindValue::year_to_date) {
      if (!keeps(amount([&] { return record.number(ActivityRecord::ForwardBalance); }), net) ||
          !keeps(amount([&] { return record.number(ActivityRecord::YearToDateEntries); }), net)) {
        return place.first;
      }
    } else if (slot && !keeps(amount([&] { return record.monthly_amount(*slot); }), net)) {
      return place.first;
    }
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
