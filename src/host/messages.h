// kelto's own lines on standard error. A path, a name or a value in one may hold control
// characters (a folder of books received from someone else, a mistyped option): each shows as
// "?", so that no message acts on the operator's terminal; a line feed parts a message's lines.
#pragma once

#include <string>

namespace kelto::host {

void tell(const std::string& line);

}  // namespace kelto::host
