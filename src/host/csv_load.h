// `kelto load`: CSV files into the data files, all or nothing, driven by the record layouts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/command_line.h"

namespace kelto::host {

// Loads the files and folders into the data directory. Returns the one line that says why the
// load was refused (nothing is changed then), or none when it is done; a done load may leave
// `warnings`, lines for the operator of what it did that the books may not have wanted.
std::optional<std::string> load_data_files(const std::filesystem::path& data_directory,
                                           const std::vector<std::filesystem::path>& paths,
                                           bool replace,
                                           std::vector<std::string>* warnings = nullptr);

int load_command(const Command& command);

}  // namespace kelto::host
