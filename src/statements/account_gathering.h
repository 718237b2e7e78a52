// Which accounts of the chart a statement lists, and the activity records it takes for each:
// memo and group accounts by the statement's options, the office and department filters, and a
// group account folding in the activity of every account of its main number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ledger_files/ledger_records.h"
#include "statements/period_window.h"
#include "statements/statement_files.h"

namespace kelto::statements {

using ledger_files::AccountRecord;
using ledger_files::ActivityRecord;

inline constexpr char ACCOUNT_TYPE_GROUP = 'G';
inline constexpr char ACCOUNT_TYPE_MEMO = 'M';
inline constexpr char ACCOUNT_TYPE_NORMAL = 'N';

struct SelectionRules {
  bool leaves_out_memos = false;
  bool folds_groups = false;  // otherwise group accounts are left out
  std::string office;         // blank: every office
  std::string department;     // blank: every department
};

// The selection of accounts in chart order. While a group is open the accounts of its main
// number are its members, listed only through it.
class AccountSelection {
 public:
  explicit AccountSelection(SelectionRules rules) : rules_(std::move(rules)) {}
  // Whether the account may be listed, before its amounts are looked at.
  bool admits(const AccountRecord& account);
  const SelectionRules& rules() const { return rules_; }

 private:
  SelectionRules rules_;
  std::string open_group_main_ = "0000";
};

char account_type(const AccountRecord& account);
// Whether the rules leave out every account of this type: memo accounts where memos are left out,
// group accounts where groups are not folded (their members are listed instead).
bool leaves_out_type(const SelectionRules& rules, char type);
bool passes_filters(const SelectionRules& rules, std::string_view office,
                    std::string_view department);

// What an account's amounts are gathered from: every kind of activity, or only the normal one
// (kind "0"), and, for the members of a group, the office and department filters.
struct GatherRules {
  bool all_kinds = true;
  std::string office;
  std::string department;
};

// Calls `take` with each activity record the account's amounts come from and the account the
// record belongs to: its own records, or for a group account those of every account of its main
// number that is not a memo account and passes the filters (a member without a chart record
// counts as a normal account of no office and department). The chart record is read again
// afterwards, so that the chart is read on from the account.
void for_each_activity_record(
    Frame& frame, StatementFiles& files, const GatherRules& rules,
    const std::function<void(const ActivityRecord&, std::string_view account)>& take);

// A monthly amount of the record, 0 for a slot outside the window.
double slot_amount(const ActivityRecord& record, int slot);
// The record's amount over the range: its opening amount and the slots from `from` down to `to`.
double sum_over(const ActivityRecord& record, const SlotRange& range);

}  // namespace kelto::statements
