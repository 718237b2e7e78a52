// LDRPLNYR, the twelve-month budget: each income and expense account's budget for twelve months
// from a beginning month, in whole dollars, the beginning month at the left.
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition twelve_month_budget_definition();
frame::NextProgram run_twelve_month_budget(frame::Frame& frame);

}  // namespace kelto::statements
