// What a load is given: the CSV files of data files, found among the paths and folders named,
// and the unposted entries reports that are copied beside the data files as they are.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/csv_table.h"
#include "ledger_files/catalogue.h"

namespace kelto::host {

struct Source {
  std::filesystem::path path;
  const ledger_files::CatalogueEntry* catalogue_entry = nullptr;
  std::string file_name;
};

struct Sources {
  std::vector<Source> tables;
  std::vector<std::filesystem::path> reports;
};

// Files as named, folders by their CSV files and reports in name order. A path that is neither,
// a CSV file whose name is no data file's, or a folder that holds nothing to load, is a
// LoadFault.
Sources collect_sources(const std::vector<std::filesystem::path>& paths);

// The reports copied into the data directory under names of their own, then put in place once
// the data files are written, or removed when the load is refused.
std::vector<std::filesystem::path> stage_reports(const std::filesystem::path& data_directory,
                                                 const Sources& sources);
void place_reports(const std::vector<std::filesystem::path>& staged);
void remove_staged(const std::vector<std::filesystem::path>& staged);

}  // namespace kelto::host
