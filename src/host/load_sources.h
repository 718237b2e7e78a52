// What a load is given: the CSV files of data files, found among the paths and folders named,
// and the unposted entries reports that are put beside the data files in the code page.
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

// A report to be stored as the data directory keeps it, in the code page, as the entry programs
// write it and the unposted entries list prints it: one in the code page (or ASCII, which reads
// the same in both) byte for byte, one saved in UTF-8 taken into the code page.
enum class ReportCoding { as_it_is, from_utf8 };
struct ReportToStore {
  std::filesystem::path source;
  ReportCoding coding = ReportCoding::as_it_is;
};

// Every report read through and judged, before anything is made. A UTF-8 report holding a
// character the code page lacks, and a report saved as UTF-16, are a LoadFault naming the line.
std::vector<ReportToStore> judge_reports(const Sources& sources);

// The reports written into the data directory under names of their own, then put in place once
// the data files are written, or removed when the load is refused.
std::vector<std::filesystem::path> stage_reports(const std::filesystem::path& data_directory,
                                                 const std::vector<ReportToStore>& reports);
void place_reports(const std::vector<std::filesystem::path>& staged);
void remove_staged(const std::vector<std::filesystem::path>& staged);

}  // namespace kelto::host
