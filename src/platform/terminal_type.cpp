// The terminal type's description is read apart from the screen: the terminfo header's names
// (lines, columns and the other capabilities) would stand for macros in the screen's own code.
#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/code_page.h"

namespace kelto::platform {

std::optional<std::string> terminal_type_problem() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set: it must name the terminal's type (xterm, linux, ...)";
  }
  const std::string named = "the terminal type in TERM (" + shown_on_terminal(type) + ")";
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) return named + " is unknown";
  const char* placing = tigetstr("cup");
  const bool places = placing != nullptr && placing != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!places) return named + " cannot place the cursor, which the ledger's screens need";
  return std::nullopt;
}

}  // namespace kelto::platform
