// kelto's own lines on standard error. A path or a file name in one may hold control characters
// (a folder of books received from someone else): they are written as blanks, so that no message
// acts on the operator's terminal.
#pragma once

#include <string>

namespace kelto::host {

void tell(std::string line);

}  // namespace kelto::host
