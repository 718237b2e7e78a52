// LDUSETRP, the financial report options: builds the options of the statement the menu chose from
// the station's saved report options and hands them to the output-options program with the
// statement queued (the funds statement is started directly).
#pragma once

#include "frame/frame.h"

namespace kelto::statements {

frame::ProgramDefinition report_options_definition();
frame::NextProgram run_statement_options(frame::Frame& frame);

}  // namespace kelto::statements
