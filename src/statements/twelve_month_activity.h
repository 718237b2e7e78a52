// LDRMONTH, the twelve-month income and expense: each income and expense account's activity in
// the twelve months that end with the period, in whole dollars, the oldest month at the left.
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition twelve_month_activity_definition();
frame::NextProgram run_twelve_month_activity(frame::Frame& frame);

}  // namespace kelto::statements
