// LDRPOSIT, the balance sheet: every account up to those of the last balance-sheet account's main
// number with its balance at the end of the period, and the unclosed years' result moved to
// retained earnings.
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition balance_sheet_definition();
frame::NextProgram run_balance_sheet(frame::Frame& frame);

}  // namespace kelto::statements
