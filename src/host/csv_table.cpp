// Reading the rows of one data file's CSV file into records.
#include "host/csv_table.h"

#include "platform/terminal.h"

namespace kelto::host {
namespace {

std::string show(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

CsvTable::CsvTable(const std::filesystem::path& path,
                   const ledger_files::DataFileSpec& catalogue_entry)
    : path_(path), input_(path, std::ios::binary), reader_(input_) {
  if (!input_) throw LoadFault{path.string(), "cannot be read"};
  std::vector<std::string> header;
  try {
    if (!reader_.next(header)) throw LoadFault{where(), "no header row"};
  } catch (const CsvError& error) {
    throw LoadFault{path_.string() + ":" + std::to_string(error.line), error.what};
  }
  if (!header.empty() && header[0].starts_with("\xEF\xBB\xBF")) header[0].erase(0, 3);
  for (const auto& name : header) {
    auto column = ledger_files::find_column(catalogue_entry.fields, name);
    if (!column) throw LoadFault{where(), "unknown column " + show(name)};
    for (const auto& earlier : columns_) {
      if (earlier.name == name) throw LoadFault{where(), "column " + show(name) + " given twice"};
    }
    columns_.push_back(std::move(*column));
  }
}

std::string CsvTable::where() const { return path_.string() + ":" + std::to_string(line()); }

bool CsvTable::next_row() {
  try {
    while (reader_.next(values_)) {
      if (values_.size() == 1 && values_[0].empty()) continue;
      if (values_.size() != columns_.size()) {
        throw LoadFault{where(), std::to_string(values_.size()) + " values for " +
                                     std::to_string(columns_.size()) + " columns"};
      }
      return true;
    }
  } catch (const CsvError& error) {
    throw LoadFault{path_.string() + ":" + std::to_string(error.line), error.what};
  }
  return false;
}

void CsvTable::apply_to(std::string& record) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const auto text = platform::utf8_to_cp437(values_[i]);
    if (!text) {
      throw LoadFault{where(), columns_[i].name + ": " + show(values_[i]) +
                                   " holds a character the ledger cannot store"};
    }
    // The refusal quotes the stored text, which leaves in UTF-8 like every other.
    if (auto problem = ledger_files::set_column_value(record, columns_[i], *text)) {
      throw LoadFault{where(), columns_[i].name + ": " + platform::cp437_to_utf8(*problem)};
    }
  }
}

std::string blank_record(const ledger_files::DataFileSpec& catalogue_entry) {
  std::string record(catalogue_entry.record_length, ' ');
  for (const auto& field : catalogue_entry.fields) {
    if (field.kind != ledger_files::Kind::Binary) continue;
    for (int index = 1; index <= field.count; ++index) {
      ledger_files::write_double(record, field, 0.0, index);
    }
  }
  return record;
}

}  // namespace kelto::host
