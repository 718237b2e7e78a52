// The operator's road to a job: what the menu leaves in the common block before it starts the
// job's first program, and the test that every program on the road is installed.
#pragma once

#include <string>

#include "frame/frame.h"
#include "host/jobs.h"
#include "host/ledger_summary.h"

namespace kelto::host {

// The first program of the road that is not installed, or empty when all are.
std::string missing_program(const Job& job);

// Empties the program stack, leaves the job's program and statement choice where the road's
// programs read them, and names the first program.
frame::NextProgram start_job(frame::Frame& frame, const Job& job);

// Back to the menu with the program stack emptied.
frame::NextProgram back_to_menu(frame::Frame& frame);

// The control record and module files of the data directory, brought into the common block.
// Returns the summary; a database that cannot be read is an error screen.
LedgerSummary refresh_ledger_summary(frame::Frame& frame);

}  // namespace kelto::host
