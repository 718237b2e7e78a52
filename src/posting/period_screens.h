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

inline constexpr std::string_view REMOVAL_STOPPED_TEXT =
    "   Old budgets and posted entries not yet removed go when the next period opens.";

std::vector<std::string> opening_refusal_lines(const ledger_files::ControlRecord& control,
                                               const PeriodLimits& limits, OpeningRefusal refusal);
std::vector<std::string> opening_plan_lines(const ledger_files::ControlRecord& control,
                                            const PeriodLimits& limits);

// Shows the plan (F9 opens, Esc returns) or the refusal (only Esc returns); true on F9.
bool confirm_period_opening(frame::Frame& frame, const ledger_files::ControlRecord& control,
                            const PeriodLimits& limits, OpeningRefusal refusal);

void show_roll_not_done(frame::Frame& frame, RollResult result);

}  // namespace kelto::posting
