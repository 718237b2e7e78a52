// Account selection and the gathering of activity records, in key order.
#include "statements/account_gathering.h"

#include "ledger_files/closed_month_balance.h"

namespace kelto::statements {
namespace {

using platform::OP_GET_EQUAL;
using platform::OP_GET_GREATER_OR_EQUAL;
using platform::OP_GET_NEXT;

// Decides which chart accounts a statement lists and adds up the activity behind each of them.
// AccountSelection::admits takes the accounts in chart order and remembers the open group between
// calls. for_each_activity_record then walks the activity file from the account in the chart
// buffer and hands over its records, or those of a group's members, which the caller can total
// with sum_over. Looking up members overwrites that shared chart buffer, so the walk saves the
// record and reads it again at the end.
constexpr std::string_view NO_GROUP = "0000";

// A blank filter differs from nothing, so it lets every code through.
bool differs_from_filter(std::string_view filter, std::string_view code) {
  return above_blanks(filter) && filter != code;
}

// The member's type, office and department, as its chart record gives them.
struct Member {
  // Stays 'N' when no chart record is found, so such a member is not taken for a memo account.
  char type = 'N';
  std::string office;
  std::string department;
};
// Overwrites the chart buffer and moves the chart's position; the caller has to restore both. A
// failed read gives empty codes, which pass blank filters only.
Member member_of(Frame& frame, StatementFiles& files, std::string_view account) {
  auto& chart = files.chart;
  chart.record.set(AccountRecord::Account, account);
  if (!read_chart(frame, chart, OP_GET_EQUAL)) return {};
  return {account_type(chart.record),
          std::string(field_slice(chart.record.text, AccountRecord::OfficeCode)),
          std::string(field_slice(chart.record.text, AccountRecord::DepartmentCode))};
}

}  // namespace

char account_type(const AccountRecord& account) {
  const auto type = field_slice(account.text, AccountRecord::AccountType);
  return type.empty() ? ' ' : type.front();
}

bool leaves_out_type(const SelectionRules& rules, char type) {
  return (type == ACCOUNT_TYPE_MEMO && rules.leaves_out_memos) ||
         (type == ACCOUNT_TYPE_GROUP && !rules.folds_groups);
}

bool passes_filters(const SelectionRules& rules, std::string_view office,
                    std::string_view department) {
  return !differs_from_filter(rules.office, office) &&
         !differs_from_filter(rules.department, department);
}

// Depends on the calls before it, so accounts must come in chart order. With groups folded, a
// group of main number 1200 is admitted and opens; further 1200 accounts are refused as its
// members, and 1300 closes it and goes on to the filters.
bool AccountSelection::admits(const AccountRecord& account) {
  const char type = account_type(account);
  if (leaves_out_type(rules_, type)) return false;
  const auto main = main_number_of(field_slice(account.text, AccountRecord::Account));
  if (rules_.folds_groups) {
    if (type == ACCOUNT_TYPE_GROUP) {
      open_group_main_ = main;
    } else if (open_group_main_ > NO_GROUP) {
      if (main <= open_group_main_) return false;  // a member of the open group
      open_group_main_ = NO_GROUP;
    }
  }
  // A group account is not filtered; its members are, while it is gathered.
  if (open_group_main_ > NO_GROUP) return true;
  return passes_filters(rules_, field_slice(account.text, AccountRecord::OfficeCode),
                        field_slice(account.text, AccountRecord::DepartmentCode));
}

void for_each_activity_record(
    Frame& frame, StatementFiles& files, const GatherRules& rules,
    const std::function<void(const ActivityRecord&, std::string_view account)>& take) {
  const auto saved = files.chart.record;
  const bool group = account_type(saved) == ACCOUNT_TYPE_GROUP;
  const auto number = std::string(field_slice(saved.text, AccountRecord::Account));
  const auto prefix = group ? main_number_of(number) : number;
  // Only the office and department count here; passes_filters does not look at the two flags.
  const SelectionRules member_filters{false, false, rules.office, rules.department};

  auto& activity = files.activity;
  activity.record.clear();
  activity.record.set(ActivityRecord::Account, number);
  // Starts at the account's own number, so a group takes in members from its own number onwards,
  // not lower ones.
  bool found = read_file(frame, activity, OP_GET_GREATER_OR_EQUAL);
  while (found &&
         field_slice(activity.record.text, ActivityRecord::Account).substr(0, prefix.size()) ==
             prefix) {
    const auto account = std::string(field_slice(activity.record.text, ActivityRecord::Account));
    const bool counted_kind =
        rules.all_kinds || field_slice(activity.record.text, ActivityRecord::ActivityKind) == "0";
    if (counted_kind) {
      if (!group) {
        take(activity.record, account);
      } else if (const auto member = member_of(frame, files, account);
                 member.type != ACCOUNT_TYPE_MEMO &&
                 passes_filters(member_filters, member.office, member.department)) {
        take(activity.record, account);
      }
    }
    // The activity file is in key order, so the first account with another prefix ends the loop.
    found = read_file(frame, activity, OP_GET_NEXT);
  }
  files.chart.record = saved;
  // Puts the chart back on the saved account, since the member lookups moved it.
  read_chart(frame, files.chart, OP_GET_EQUAL);
}

double slot_amount(const ActivityRecord& record, int slot) {
  const auto valid = ledger_files::ActivitySlot::of(slot);
  return valid ? record.monthly_amount(*valid) : 0.0;
}

double sum_over(const ActivityRecord& record, const SlotRange& range) {
  if (range.opening == Opening::told_back) {
    // This balance is complete in itself, so neither an opening amount nor the slots are added to
    // it.
    return ledger_files::closed_month_balance(record, range.to, range.from);
  }
  double sum = 0.0;
  if (range.opening == Opening::forward_balance)
    sum = record.number(ActivityRecord::ForwardBalance);
  if (range.opening == Opening::carried_balance)
    sum = record.number(ActivityRecord::CarriedBalance);
  // From 5 down to 3 adds slots 5, 4 and 3; when `from` is below `to` only the opening amount is
  // left.
  for (int slot = range.from; slot >= range.to; --slot) sum += slot_amount(record, slot);
  return sum;
}

}  // namespace kelto::statements
