// Whether the terminal that TERM names can show the programs' screens.
#pragma once

#include <optional>
#include <string>

namespace kelto::platform {

// Why the screens cannot be drawn on the terminal type in TERM, in words for the operator: it
// is not set, not known, or cannot place the cursor (dumb), so that each screen would run
// together on a line or two. None when they can be drawn.
std::optional<std::string> terminal_type_problem();

}  // namespace kelto::platform
