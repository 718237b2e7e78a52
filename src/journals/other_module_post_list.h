// LDRFEEDS, the other-module post list: the entries another module handed over in the station's
// temporary post files, printed with their errors; after each printing the operator says
// whether it printed correctly. Only a "Y" removes entries, those the printing listed, and the run
// returns to LDUFEEDS; Esc goes to the menu and leaves the files as they are; "N" prints again.
#pragma once

#include "frame/frame.h"

namespace kelto::journals {

frame::ProgramDefinition other_module_post_list_program();
frame::NextProgram run_other_module_post_list(frame::Frame& frame);

}  // namespace kelto::journals
