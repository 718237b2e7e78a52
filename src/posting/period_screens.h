// The screens of opening a period: the plan that waits for F9, the refusal that waits for Esc,
// and what is said when the roll was not done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "ledger_files/ledger_records.h"
#include "posting/period_limits.h"
#include "posting/period_window.h"

namespace kelto::posting {

inline constexpr std::string_view REMOVAL_ELSEWHERE_TEXT =
    "   Another station is removing the old budgets and posted entries owed.";

// What became of the removals after the roll: nothing to say when they were done whole.
std::vector<std::string> removal_outcome_lines(const RemovalResult& removal);
// The removals owed by the opening of `limits.period_to_open`, finished or stopped at start.
std::vector<std::string> owed_removal_lines(const PeriodLimits& limits,
                                            const RemovalResult& removal);
// A note of removals owed that does not hold the control record's months kept.
std::vector<std::string> refused_removal_note_lines(const OwedRemovalCheck& check);

std::vector<std::string> opening_refusal_lines(const ledger_files::ControlRecord& control,
                                               const PeriodLimits& limits, OpeningRefusal refusal);
std::vector<std::string> opening_plan_lines(const ledger_files::ControlRecord& control,
                                            const PeriodLimits& limits);

// Shows the plan (F9 opens, Esc returns) or the refusal (only Esc returns), with what the start
// did about removals owed under it; true on F9.
bool confirm_period_opening(frame::Frame& frame, const ledger_files::ControlRecord& control,
                            const PeriodLimits& limits, OpeningRefusal refusal,
                            const std::vector<std::string>& removals_at_start);

void show_roll_not_done(frame::Frame& frame, RollResult result);

}  // namespace kelto::posting
