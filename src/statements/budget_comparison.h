// LDRPLANS, the budget comparison: each income and expense account's actual amount against its
// budget for the period and the year to date, with the variance and its percentage.
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition budget_comparison_definition();
frame::NextProgram run_budget_comparison(frame::Frame& frame);

}  // namespace kelto::statements
