// LDRAMORT: the loan amortization program. It reads the loan's terms, solves the one left zero
// and prints the payment schedule.
#pragma once

#include "frame/frame.h"

namespace kelto::schedules {

frame::ProgramDefinition loan_amortization_program();
frame::NextProgram run_loan_amortization(frame::Frame& frame);

}  // namespace kelto::schedules
