// The `kelto` command: the menu side of a station, and the data files' way in and out.
#pragma once

#include <span>
#include <string>

namespace kelto::host {

// Runs the command line; returns the exit status. The menu and `run` do not return when the
// first program starts.
int kelto_main(std::span<const std::string> arguments);

}  // namespace kelto::host
