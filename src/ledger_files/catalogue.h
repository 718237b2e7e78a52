// The catalogue of every data file the ledger reads or writes: its name (a prefix for the
// station files), record layout and length, keys, and the condition under which its access
// routine makes a request. `kelto load` creates the files and the file dictionary from it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/common_block.h"
#include "ledger_files/layout.h"
#include "platform/keyed_files.h"

namespace kelto::ledger_files {

// When a file's access routine makes its request; otherwise it answers Status 0 at once.
enum class InUse {
  ledger_module,       // LedgerModuleFlag is not 0
  always,              //
  receivables_module,  // ReceivablesModuleFlag is not 0
  media_module,        // MediaModuleFlag is not 0
  billing_module,      // BillingModuleFlag is not 0, or the billing switch is "1"
  checkbook_module,    // the checkbook switch's number value is not 0
};
bool in_use(InUse condition, const frame::CommonBlock& common);

// Key 0 is unique; key 1 allows duplicates, which follow key 0.
using KeySegments = std::span<const platform::KeySegment>;

struct CatalogueEntry {
  std::string_view name;  // "GLACCTNN", or the prefix of a station file ("GLTJE")
  bool per_station = false;
  std::size_t record_length = 0;
  std::span<const Field> fields;  // the CSV columns
  std::span<const KeySegments> keys;
  InUse in_use = InUse::ledger_module;
  bool protected_lines = false;           // journal lines: scrambled, with a checksum
  std::string_view dictionary_name = {};  // its definition in ZNIDX, for the files made anew
  // The field that reads "*** Not in file ***" after a get-equal that found nothing.
  const Field* not_in_file = nullptr;
  // What a new record holds before its fields are written: blanks, or the activity record's
  // zero bytes.
  char new_record_fill = ' ';
};

// Every file of the catalogue, in a fixed order.
std::span<const CatalogueEntry> data_file_catalogue();
// The entry for a file name as it lies in the data directory: "GLACCTNN", or a station file's
// prefix followed by a plain station code ("GLTJE001"). None when the ledger has no such file.
const CatalogueEntry* find_data_file(std::string_view file_name);
// The entry whose file is made from the dictionary definition `dictionary_name` ("GLTMPJE").
const CatalogueEntry* find_by_dictionary_name(std::string_view dictionary_name);
// The catalogue entry by its name or prefix; throws std::out_of_range for an unknown one.
const CatalogueEntry& data_file(std::string_view name);

// A station code is three upper-case letters or digits; it becomes part of file names.
bool is_plain_station_code(std::string_view code);
// The file's name for a station: the name, or the prefix followed by the station code.
std::string file_name_for(const CatalogueEntry& entry, std::string_view station_code);
// The definition the keyed file manager creates the file from.
platform::FileDefinition file_definition(const CatalogueEntry& entry);

}  // namespace kelto::ledger_files
