// Reading the rows of one data file's CSV file into records.
#include "host/csv_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

// A value or name quoted for a refusal, which goes to the operator's terminal.
std::string show(std::string_view text) { return "\"" + platform::shown_on_terminal(text) + "\""; }

}  // namespace

CsvTable::CsvTable(const std::filesystem::path& path,
                   const ledger_files::CatalogueEntry& catalogue_entry)
    : path_(path),
      catalogue_entry_(catalogue_entry),
      input_(path, std::ios::binary),
      reader_(input_) {
  if (!input_) {
    // The open that failed left its reason (another login's file, say).
    const int error = errno;
    throw LoadFault{
        path.string(),
        "cannot be read" + (error != 0 ? ": " + std::string(std::strerror(error)) : "")};
  }
  begin_utf8_text();
  std::vector<std::string> header;
  try {
    if (!reader_.next(header)) throw LoadFault{path_.string() + ":1", "no header row"};
  } catch (const CsvError& error) {
    throw LoadFault{path_.string() + ":" + std::to_string(error.line), error.what};
  }
  for (const auto& name : header) {
    auto column = ledger_files::find_column(catalogue_entry.fields, name);
    if (!column) throw LoadFault{where(), "unknown column " + show(name)};
    for (const auto& earlier : columns_) {
      if (earlier.name == name) throw LoadFault{where(), "column " + show(name) + " given twice"};
    }
    columns_.push_back(std::move(*column));
  }
}

// A file that begins with the byte order mark some programs write before UTF-8 text is read
// from after it, whether its first column name is quoted or not. One saved as UTF-16, with its
// mark or without (its header then holds a NUL beside every letter), is refused as such: read as
// UTF-8 its column names would be unknown ones made of "?".
void CsvTable::begin_utf8_text() {
  std::string head(platform::UTF8_MARK.size(), '\0');
  input_.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(input_.gcount()));
  input_.clear();
  if (platform::begins_as_utf16(head)) {
    throw LoadFault{path_.string() + ":1", "is UTF-16 text: save it as UTF-8"};
  }
  if (head == platform::UTF8_MARK) return;
  input_.seekg(0);
}

bool CsvTable::gives(std::string_view column_name) const {
  return std::any_of(columns_.begin(), columns_.end(),
                     [&](const auto& column) { return column.name == column_name; });
}

std::string CsvTable::where() const { return path_.string() + ":" + std::to_string(line()); }

bool CsvTable::next_row() {
  try {
    while (reader_.next(values_)) {
      if (reader_.blank_line()) continue;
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
    // Which character, and why: a file saved in another character set than UTF-8 is told
    // apart from a character that the code page lacks.
    if (!text) {
      throw LoadFault{where(), columns_[i].name + ": " + show(values_[i]) + ": " +
                                   platform::utf8_to_cp437_problem(values_[i]).value_or("")};
    }
    // The refusal quotes the stored text, which leaves in UTF-8 like every other.
    if (auto problem = ledger_files::set_column_value(record, columns_[i], *text)) {
      throw LoadFault{where(), columns_[i].name + ": " + platform::cp437_to_utf8(*problem)};
    }
  }
  refuse_blanks(record, true);
}

void CsvTable::check_filled(std::string_view record) const { refuse_blanks(record, false); }

// A blank in a column the row leaves out may be filled by the record on file; only the record
// as it is stored tells.
void CsvTable::refuse_blanks(std::string_view record, bool given_or_key_only) const {
  const auto key =
      catalogue_entry_.keys.empty() ? ledger_files::KeySegments{} : catalogue_entry_.keys[0];
  for (const auto& blank :
       ledger_files::required_fields_left_blank(catalogue_entry_.fields, key, record)) {
    const bool given = std::any_of(columns_.begin(), columns_.end(),
                                   [&](const auto& column) { return column.field == blank.field; });
    if (given_or_key_only && !given && !blank.of_key) continue;
    const std::string name(blank.field->name);
    throw LoadFault{where(),
                    name + ": " + blank.what + (given ? "" : "; the file has no column " + name)};
  }
}

std::string blank_record(const ledger_files::CatalogueEntry& catalogue_entry) {
  std::string record(catalogue_entry.record_length, catalogue_entry.new_record_fill);
  for (const auto& field : catalogue_entry.fields) {
    if (field.kind != ledger_files::Kind::Binary) continue;
    for (int index = 1; index <= field.count; ++index) {
      ledger_files::write_double(record, field, 0.0, index);
    }
  }
  return record;
}

}  // namespace kelto::host
