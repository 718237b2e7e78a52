// Dumping a data file as CSV, in key order.
#include "host/csv_dump.h"

#include <iostream>

#include "frame/errors.h"
#include "frame/hand_over.h"
#include "host/csv.h"
#include "host/data_files.h"
#include "host/ledger_summary.h"
#include "ledger_files/columns.h"
#include "ledger_files/line_protection.h"
#include "platform/code_page.h"
#include "platform/terminal.h"

namespace kelto::host {

std::optional<std::string> dump_data_file(const std::filesystem::path& data_directory,
                                          const std::string& name, std::ostream& output) {
  const auto* catalogue_entry = ledger_files::find_data_file(name);
  if (!catalogue_entry) return "kelto: the ledger has no data file " + name;
  if (!data_file_exists(data_directory, name)) {
    return "kelto: " + name + " is not in " + data_directory.string();
  }
  const auto columns = ledger_files::columns_of(catalogue_entry->fields);
  std::vector<std::string> values;
  for (const auto& column : columns) values.push_back(column.name);
  std::string damaged;
  try {
    platform::KeyedFileManager manager({data_directory});
    DataFiles files(manager);
    if (files.open(name) != platform::STATUS_OK) return "kelto: " + name + " cannot be opened";
    write_csv_record(output, values);
    std::string record;
    auto operation = platform::OP_GET_FIRST;
    while (files.request(name, operation, record) == platform::STATUS_OK) {
      operation = platform::OP_GET_NEXT;
      // A damaged record is left out, not dumped padded: loaded back, it would pass for a sound
      // one. The sound ones are dumped, so that --replace can mend the file from the CSV.
      if (record.size() != catalogue_entry->record_length) {
        damaged +=
            (damaged.empty() ? "kelto: " : "\nkelto: ") +
            ledger_files::damaged_record_text(name, record.size(), catalogue_entry->record_length) +
            "; the record filed under \"" +
            platform::cp437_to_utf8(key_text(*catalogue_entry, record)) +
            "\" is left out of the CSV";
        continue;
      }
      if (catalogue_entry->protected_lines) {
        ledger_files::unscramble_and_verify_line_record(operation, record);
      }
      values.clear();
      for (const auto& column : columns) {
        values.push_back(platform::cp437_to_utf8(ledger_files::column_value(record, column)));
      }
      write_csv_record(output, values);
      // Output that cannot be written stops the dump: the rest would go nowhere.
      if (!output) return "kelto: the CSV could not be written";
    }
    files.close(name);
  } catch (const StorageFailure& failure) {
    return "kelto: " + failure.what;
  } catch (const frame::RunTimeError& error) {
    return "kelto: " + name + " holds a line changed outside the ledger: " + error.what();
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
  if (auto problem = dump_data_file(command.data, name, std::cout)) {
    std::cerr << platform::shown_on_terminal(*problem, true) << '\n';
    return frame::OUTCOME_ERROR;
  }
  return frame::OUTCOME_DONE;
}

}  // namespace kelto::host
