// LDRASSET: the asset depreciation program. It computes one asset's schedule by the method the
// request names and prints it with the figures of the year asked for.
#pragma once

#include "frame/frame.h"

namespace kelto::schedules {

frame::ProgramDefinition asset_depreciation_program();
frame::NextProgram run_asset_depreciation_report(frame::Frame& frame);

}  // namespace kelto::schedules
