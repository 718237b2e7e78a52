// The warnings a statement shows before it prints once the ledger is set up: journal entries
// still waiting in the work file, and activity of the product's other modules not yet handed
// over, for the report period or an earlier one. They stay on the screen while it prints.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::statements {

// "MM-YY" of a YYMM period.
std::string period_display(std::string_view yymm);

void check_unposted_activity(frame::Frame& frame, std::string_view period);

}  // namespace kelto::statements
