/*
 * Writes one line to standard error, passed first through the platform's terminal filter.
 */
#include "host/messages.h"

#include <iostream>

#include "platform/code_page.h"

namespace kelto::host {

void tell(const std::string& line) { std::cerr << platform::shown_on_terminal(line, true) << '\n'; }

}  // namespace kelto::host
