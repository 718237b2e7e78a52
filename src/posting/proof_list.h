// LDRCHECK: the journal entry proof list. It lists the waiting entries of a period range with
// their lines and totals, marks each listed entry clean or in error (out of balance, or naming
// an account missing from the chart), and answers a posting run that asked for it.
#pragma once

#include "frame/frame.h"

namespace kelto::posting {

inline const frame::ProgramDefinition PROOF_LIST_PROGRAM{
    "LDRCHECK", 4, frame::RecoveryForm::stack_kept, frame::PrinterErrorStep::retry_or_give_up,
    "the journal entry proof list"};

frame::NextProgram run_journal_entry_proof_list(frame::Frame& frame);

}  // namespace kelto::posting
