// One CSV file of a data file, read row by row: its header names the record's columns, and each
// row's values (turned from UTF-8 into the system's code page) are laid into a record.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/csv.h"
#include "ledger_files/catalogue.h"
#include "ledger_files/columns.h"

namespace kelto::host {

// A refused load: where (FILE:LINE) and what is wrong.
struct LoadFault {
  std::string where;
  std::string what;
  std::string line() const { return where + ": " + what; }
};

class CsvTable {
 public:
  // Opens the file and reads its header; an unknown or repeated column is a LoadFault.
  CsvTable(const std::filesystem::path& path, const ledger_files::DataFileSpec& catalogue_entry);

  // The next row that holds anything; false at the end.
  bool next_row();
  long line() const { return reader_.line(); }
  std::string where() const;

  // Writes the row's columns into the record; a refused value is a LoadFault.
  void apply_to(std::string& record) const;

 private:
  std::filesystem::path path_;
  std::ifstream input_;
  CsvReader reader_;
  std::vector<ledger_files::Column> columns_;
  std::vector<std::string> values_;
};

// A record with nothing in it yet: blanks, and zero in every binary number.
std::string blank_record(const ledger_files::DataFileSpec& catalogue_entry);

}  // namespace kelto::host
