// The warnings a statement shows before it prints. Once the ledger is set up: journal entries
// still waiting in the work file, and activity of the product's other modules not yet handed
// over, for the report period or an earlier one. In every run: what the books hold that the
// statement would print short (summaries a posting run still owes, a control-record account
// missing from the chart). The operator reads them before the report takes the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"

namespace kelto::statements {

// The text width of a warning line, after the six blanks every warning line starts with.
inline constexpr std::size_t WARNING_WIDTH = 73;

// True when it showed a warning.
bool check_unposted_activity(frame::Frame& frame, std::string_view period);
// Shows the warnings of the books (lines of at most WARNING_WIDTH) between the waiting entries'
// and the other modules'; true when there were any.
bool show_books_warnings(frame::Frame& frame, const std::vector<std::string>& lines);

// How the operator leaves the warnings.
enum class WarningsEnd { any_key, any_key_or_menu };
// On a screen, the warnings wait for a key (the report's screen or printing would replace them
// at once); Esc, where it may, asks for the menu. Unattended they are on standard error already
// and nothing waits. True when the operator asked for the menu.
bool wait_after_warnings(frame::Frame& frame, WarningsEnd end);

}  // namespace kelto::statements
