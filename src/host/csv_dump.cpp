// Dumping a data file as CSV, in key order.
#include "host/csv_dump.h"

#include <iostream>

#include "frame/errors.h"
#include "frame/hand_over.h"
#include "host/csv.h"
#include "host/data_files.h"
#include "host/ledger_summary.h"
#include "host/messages.h"
#include "ledger_files/columns.h"
#include "ledger_files/line_protection.h"
#include "platform/code_page.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

// The record's values as its CSV line gives them. A control character a record holds (the load
// refuses them, so it came in another way) is written as the reports print it, and trailing
// blanks go as the padding does: the CSV loads back, and loaded it stores what the reports show.
// Each value so written is noted in `blanked`, by the file's name, the CSV line and the column.
std::vector<std::string> csv_values(const std::string& record,
                                    const std::vector<ledger_files::Column>& columns,
                                    const std::string& name, int line,
                                    std::vector<std::string>* blanked) {
  std::vector<std::string> values;
  for (const auto& column : columns) {
    auto value = ledger_files::column_value(record, column);
    const auto code = platform::blank_control_characters(value);
    if (code) value.erase(value.find_last_not_of(' ') + 1);
    if (code && blanked) {
      blanked->push_back(name + " line " + std::to_string(line) + ": " + column.name +
                         ": a control character (code " + std::to_string(*code) +
                         ") is written as a blank");
    }
    values.push_back(platform::cp437_to_utf8(value));
  }
  return values;
}

}  // namespace

std::optional<std::string> dump_data_file(const std::filesystem::path& data_directory,
                                          const std::string& name, std::ostream& output,
                                          std::vector<std::string>* blanked) {
  const auto* catalogue_entry = ledger_files::find_data_file(name);
  if (!catalogue_entry) return "kelto: the ledger has no data file " + name;
  if (!data_file_exists(data_directory, name)) {
    return "kelto: " + name + " is not in " + data_directory.string();
  }
  const auto columns = ledger_files::columns_of(catalogue_entry->fields);
  std::vector<std::string> names;
  for (const auto& column : columns) names.push_back(column.name);
  std::string damaged;
  try {
    platform::FileManagerSettings settings{data_directory};
    settings.take_misfiled_records = true;
    platform::KeyedFileManager manager(settings);
    DataFiles files(manager);
    if (files.open(name) != platform::STATUS_OK) return "kelto: " + name + " cannot be opened";
    write_csv_record(output, names);
    int line = 1;
    std::string record;
    auto operation = platform::OP_GET_FIRST;
    while (files.request(name, operation, record) == platform::STATUS_OK) {
      operation = platform::OP_GET_NEXT;
      // A damaged record is left out, not dumped padded: loaded back, it would pass for a sound
      // one. The sound ones are dumped, so that --replace can mend the file from the CSV.
      if (record.size() != catalogue_entry->record_length) {
        auto key = key_text(*catalogue_entry, record);
        platform::blank_control_characters(key);
        damaged +=
            (damaged.empty() ? "kelto: " : "\nkelto: ") +
            ledger_files::damaged_record_text(name, record.size(), catalogue_entry->record_length) +
            "; the record filed under \"" + platform::cp437_to_utf8(key) +
            "\" is left out of the CSV";
        continue;
      }
      if (catalogue_entry->protected_lines) {
        ledger_files::unscramble_and_verify_line_record(operation, record);
      }
      ++line;
      write_csv_record(output, csv_values(record, columns, name, line, blanked));
      // Output that cannot be written stops the dump: the rest would go nowhere.
      if (!output) return "kelto: the CSV could not be written";
    }
    files.close(name);
  } catch (const StorageFailure& failure) {
    return "kelto: " + failure.what;
  } catch (const frame::RunTimeError& error) {
    // The error's words are the ledger's own, in the code page: the line and entry it names.
    return "kelto: " + name +
           " holds a line changed outside the ledger: " + platform::cp437_to_utf8(error.detail());
  }
  output.flush();
  if (!output) return "kelto: the CSV could not be written";
  if (!damaged.empty()) return damaged;
  return std::nullopt;
}

int dump_command(const Command& command) {
  std::string name = command.name;
  for (auto& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::vector<std::string> blanked;
  const auto problem = dump_data_file(command.data, name, std::cout, &blanked);
  for (const auto& note : blanked) tell("kelto: " + note);
  if (problem) {
    tell(*problem);
    return frame::OUTCOME_ERROR;
  }
  // The CSV is whole and loads, but it is not the records byte for byte.
  return blanked.empty() ? frame::OUTCOME_DONE : frame::OUTCOME_REFUSED;
}

}  // namespace kelto::host
