// LDUAPPLY: posts the waiting journal entries up to a post-through period, in two passes with
// the journal entry proof list between them.
#pragma once

#include "frame/frame.h"

namespace kelto::posting {

inline const frame::ProgramDefinition JOURNAL_POSTING_PROGRAM{
    "LDUAPPLY", 3, frame::RecoveryForm::stack_reset, frame::PrinterErrorStep::none};

frame::NextProgram run_journal_posting(frame::Frame& frame);

}  // namespace kelto::posting
