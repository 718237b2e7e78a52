// LDRCHART: the chart of accounts list. Every account in account order under the section and
// sub-section headings of the statement layout, optionally for one office and department, then
// the office and department codes side by side.
#pragma once

#include "frame/frame.h"

namespace kelto::schedules {

frame::ProgramDefinition chart_of_accounts_program();
frame::NextProgram run_chart_of_accounts_list(frame::Frame& frame);

}  // namespace kelto::schedules
