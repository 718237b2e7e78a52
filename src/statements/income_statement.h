// LDREARNS, the income statement: every income and expense account with its amount for the
// period and for the year to date, each beside its percentage of the first section's totals.
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition income_statement_definition();
frame::NextProgram run_income_statement(frame::Frame& frame);

}  // namespace kelto::statements
