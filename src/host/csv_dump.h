// `kelto dump`: one data file as CSV, with the same columns that load takes.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "host/command_line.h"

namespace kelto::host {

// Writes the file as CSV; returns why it could not be, or none.
std::optional<std::string> dump_data_file(const std::filesystem::path& data_directory,
                                          const std::string& name, std::ostream& output);

int dump_command(const Command& command);

}  // namespace kelto::host
