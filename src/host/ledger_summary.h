// What the host needs to know of a data directory: which modules' files are there, and from the
// control record the company, its open periods and the ledger's set-up step.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frame/common_block.h"
#include "ledger_files/ledger_records.h"
#include "platform/keyed_files.h"

namespace kelto::host {

// True when the data file exists: its definition NAME.IDX lies in the directory.
bool data_file_exists(const std::filesystem::path& data_directory, std::string_view name);

struct ControlRead {
  std::optional<ledger_files::ControlRecord> record;  // none: no control file or no record
  int error_number = 0;  // the file manager's, when the database could not be read
  std::string problem;   // its words
};
// Reads the control record (open, first record, close) with a request of its own.
ControlRead read_control_record(platform::KeyedFileManager& files, int network_type);

struct LedgerSummary {
  bool ledger = false, receivables = false, payables = false, billing = false, media = false,
       checkbook = false;
  bool control_record = false;    // the control record was read
  std::string company;            // blank when there is no control record
  std::string first_open_period;  // YYMM
  std::string current_period;     // YYMM
  std::string setup_step = "  ";  // two characters, as the control record holds them
  bool operator==(const LedgerSummary&) const = default;
};
LedgerSummary summarise_ledger(const std::filesystem::path& data_directory,
                               const std::optional<ledger_files::ControlRecord>& control);

// Writes the summary into the common block: the module flags and switches, and the company
// name and set-up step in the parameter string.
void apply_ledger_summary(frame::CommonBlock& block, const LedgerSummary& summary);

}  // namespace kelto::host
