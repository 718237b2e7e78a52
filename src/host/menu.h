// GLMENU: the ledger's menu. It lists every job by its plain name with the company and its open
// periods, where the last printed job went and a key to view it, and starts the job chosen.
// Unattended it starts the road `kelto run` asked for, and ends the run when control is back.
#pragma once

#include "frame/frame.h"

namespace kelto::host {

frame::NextProgram run_menu(frame::Frame& frame);

}  // namespace kelto::host
