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
  CsvTable(const std::filesystem::path& path, const ledger_files::CatalogueEntry& catalogue_entry);

  // The next row that holds anything; false at the end.
  bool next_row();
  long line() const { return reader_.line(); }
  // Whether the header names the column.
  bool gives(std::string_view column_name) const;
  std::string where() const;

  // Writes the row's columns into the record; a refused value is a LoadFault, and so is a blank
  // the row leaves where the record must hold a value: in its key, or in a column it gives.
  void apply_to(std::string& record) const;
  // A LoadFault when the record, as it will be stored, is blank where it must hold a value.
  void check_filled(std::string_view record) const;

 private:
  std::filesystem::path path_;
  const ledger_files::CatalogueEntry& catalogue_entry_;
  std::ifstream input_;
  CsvReader reader_;
  std::vector<ledger_files::Column> columns_;
  std::vector<std::string> values_;

  void begin_utf8_text();
  void refuse_blanks(std::string_view record, bool given_or_key_only) const;
};

// A record with nothing in it yet, as the ledger makes a new one of the file: blanks (or the zero
// bytes of an activity record), and zero in every binary number.
std::string blank_record(const ledger_files::CatalogueEntry& catalogue_entry);

}  // namespace kelto::host
