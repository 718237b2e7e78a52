// `kelto dump`: one data file as CSV, with the same columns that load takes.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/command_line.h"

namespace kelto::host {

// Writes the file as CSV; returns why it could not be, or none. A control character a record
// holds is written as a blank, and each value so changed is told in `blanked` ("GLACCTNN line
// 2: Description: ...", the line of the CSV) when it is given.
std::optional<std::string> dump_data_file(const std::filesystem::path& data_directory,
                                          const std::string& name, std::ostream& output,
                                          std::vector<std::string>* blanked = nullptr);

int dump_command(const Command& command);

}  // namespace kelto::host
