// LDUNEWPD: opens the accounting period after the current one. The 24-month window of every
// activity record rolls one month on, the new period becomes the current one, and the budgets
// and posted entries that fall out of what the ledger keeps are removed.
#pragma once

#include "frame/frame.h"

namespace kelto::posting {

inline const frame::ProgramDefinition PERIOD_OPENING_PROGRAM{
    "LDUNEWPD", 0, frame::RecoveryForm::stack_kept, frame::PrinterErrorStep::none};

frame::NextProgram run_period_opening(frame::Frame& frame);

}  // namespace kelto::posting
