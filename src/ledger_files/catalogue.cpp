// The ledger's data files, one entry each.
#include "ledger_files/catalogue.h"

#include <array>
#include <stdexcept>

#include "ledger_files/dictionary_record.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_records.h"
#include "ledger_files/other_module_records.h"
#include "ledger_files/summary_records.h"

namespace kelto::ledger_files {
namespace {

using platform::KeySegment;

// Builds at compile time a fixed table that ties each file name to a record layout, keys and a
// condition of use, then answers lookups from it. Each segment is a position counted from 1 and a
// length, so {1, 7} covers characters 1 to 7. Segments make a key, keys make a file's key list,
// and the entry helpers below join that list to the layout of a record type.
constexpr KeySegment ACCOUNT_KEY[] = {{1, 7}};
// GLCTL, GLRPO + station and the other modules' control files hold one record: a key over a
// character no field uses keeps it one.
constexpr KeySegment CONTROL_KEY[] = {{1, 1}};
constexpr KeySegment REPORT_OPTIONS_KEY[] = {{7, 2}};
constexpr KeySegment LAYOUT_CODE_KEY[] = {{1, 2}};
constexpr KeySegment LAYOUT_ORDER_KEY[] = {{3, 4}};
constexpr KeySegment ACTIVITY_KEY[] = {{1, 8}};
constexpr KeySegment BUDGET_KEY[] = {{10, 11}};
constexpr KeySegment OFFICE_KEY[] = {{1, 4}};
constexpr KeySegment DEPARTMENT_KEY[] = {{1, 3}};
constexpr KeySegment HEADER_KEY[] = {{1, 7}};
constexpr KeySegment LINE_KEY[] = {{10, 10}};
// Segments count in the order written, not by position: characters 20 to 26, 27 to 30, then 10 to
// 15. Characters 16 to 19, the end of LINE_KEY, are left out, so lines that differ only there tie
// on this key and follow key 0.
constexpr KeySegment LINE_ACCOUNT_KEY[] = {{20, 7}, {27, 4}, {10, 6}};
constexpr KeySegment TEMP_LINE_KEY[] = {{1, 10}};
constexpr KeySegment DEFINITION_KEY[] = {{1, 8}};
constexpr KeySegment TRANSFER_KEY[] = {{8, 4}, {1, 7}};  // period, then account
constexpr KeySegment SUMMARY_DUE_KEY[] = {{1, 5}};

// The entries hold spans, not copies, so these arrays must stay at namespace scope to outlive
// them.
constexpr KeySegments ACCOUNT_KEYS[] = {ACCOUNT_KEY};
constexpr KeySegments CONTROL_KEYS[] = {CONTROL_KEY};
constexpr KeySegments REPORT_OPTIONS_KEYS[] = {REPORT_OPTIONS_KEY};
// The place in the list is the key's number: the two-character code is key 0 and must be unique,
// while the order may repeat.
constexpr KeySegments LAYOUT_KEYS[] = {LAYOUT_CODE_KEY, LAYOUT_ORDER_KEY};
constexpr KeySegments ACTIVITY_KEYS[] = {ACTIVITY_KEY};
constexpr KeySegments BUDGET_KEYS[] = {BUDGET_KEY};
constexpr KeySegments OFFICE_KEYS[] = {OFFICE_KEY};
constexpr KeySegments DEPARTMENT_KEYS[] = {DEPARTMENT_KEY};
constexpr KeySegments HEADER_KEYS[] = {HEADER_KEY};
constexpr KeySegments WORK_LINE_KEYS[] = {LINE_KEY};
constexpr KeySegments POSTED_LINE_KEYS[] = {LINE_KEY, LINE_ACCOUNT_KEY};
constexpr KeySegments TEMP_LINE_KEYS[] = {TEMP_LINE_KEY};
constexpr KeySegments DEFINITION_KEYS[] = {DEFINITION_KEY};
constexpr KeySegments TRANSFER_KEYS[] = {TRANSFER_KEY};
constexpr KeySegments SUMMARY_DUE_KEYS[] = {SUMMARY_DUE_KEY};

// The first six members are filled by position, so moving one in CatalogueEntry shifts the values
// here and in station_entry. The fill is set by name to pass over the members left at their
// defaults.
template <typename R>
constexpr CatalogueEntry entry(std::string_view name, std::span<const KeySegments> keys,
                               InUse condition) {
  CatalogueEntry made{name, false, R::Length, R::Fields, keys, condition};
  made.new_record_fill = R::NewRecordFill;
  return made;
}

template <typename R>
constexpr CatalogueEntry station_entry(std::string_view prefix, std::span<const KeySegments> keys,
                                       std::string_view dictionary_name) {
  // The false is protected_lines, spelled out only to reach dictionary_name; the fill stays blank.
  return {prefix, true, R::Length, R::Fields, keys, InUse::ledger_module, false, dictionary_name};
}

constexpr CatalogueEntry protected_lines(CatalogueEntry entry) {
  entry.protected_lines = true;
  return entry;
}

// Keeps the field's address, so the field must be a static member of its record type, not a
// temporary.
constexpr CatalogueEntry marks_not_in_file(CatalogueEntry entry, const Field& field) {
  entry.not_in_file = &field;
  return entry;
}

// The lookups return the first match, so a name or prefix must not appear twice.
constexpr std::array CATALOGUE{
    marks_not_in_file(entry<AccountRecord>("GLACCTNN", ACCOUNT_KEYS, InUse::ledger_module),
                      AccountRecord::Description),
    entry<ControlRecord>("GLCTL", CONTROL_KEYS, InUse::ledger_module),
    entry<StatementLayoutRecord>("GLRANGE", LAYOUT_KEYS, InUse::ledger_module),
    entry<ActivityRecord>("GLACTVTY", ACTIVITY_KEYS, InUse::ledger_module),
    entry<BudgetRecord>("GLBUDGET", BUDGET_KEYS, InUse::ledger_module),
    entry<OfficeRecord>("ZNOFFICE", OFFICE_KEYS, InUse::always),
    marks_not_in_file(entry<DepartmentRecord>("ZNDEPT", DEPARTMENT_KEYS, InUse::always),
                      DepartmentRecord::DepartmentName),
    entry<JournalHeaderRecord>("GLWRKJE", HEADER_KEYS, InUse::ledger_module),
    protected_lines(entry<JournalLineRecord>("GLWRKAMT", WORK_LINE_KEYS, InUse::ledger_module)),
    entry<PostedHeaderRecord>("GLPSTJE", HEADER_KEYS, InUse::ledger_module),
    protected_lines(entry<JournalLineRecord>("GLPSTAMT", POSTED_LINE_KEYS, InUse::ledger_module)),
    entry<SummaryDueRecord>("GLSUMDUE", SUMMARY_DUE_KEYS, InUse::ledger_module),
    marks_not_in_file(entry<FileDefinitionRecord>("ZNIDX", DEFINITION_KEYS, InUse::always),
                      FileDefinitionRecord::DefinitionName),
    entry<ModuleTransferRecord>("AR2GL", TRANSFER_KEYS, InUse::receivables_module),
    entry<ModuleTransferRecord>("CB2GL", TRANSFER_KEYS, InUse::checkbook_module),
    entry<PayrollTransferRecord>("PA2GL", TRANSFER_KEYS, InUse::ledger_module),
    entry<PayablesControlRecord>("APACCTCN", CONTROL_KEYS, InUse::always),
    entry<BillingControlRecord>("PBCONTRL", CONTROL_KEYS, InUse::billing_module),
    entry<MediaControlRecord>("MBCTL", CONTROL_KEYS, InUse::media_module),
    station_entry<ReportOptionsRecord>("GLRPO", REPORT_OPTIONS_KEYS, "GLRPTOPT"),
    station_entry<TempJournalHeaderRecord>("GLTJE", HEADER_KEYS, "GLTMPJE"),
    station_entry<TempJournalLineRecord>("GLTAM", TEMP_LINE_KEYS, "GLTMPAMT"),
};

constexpr std::size_t STATION_CODE_WIDTH = 3;

// Only the first character counts: "3" gives 3, while a blank, a letter or an empty text gives 0
// and so reads as switched off.
int number_value_of_digit(std::string_view text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
}

}  // namespace

bool in_use(InUse condition, const frame::CommonBlock& common) {
  switch (condition) {
    case InUse::ledger_module:
      return common.LedgerModuleFlag != 0;
    case InUse::always:
      return true;
    case InUse::receivables_module:
      return common.ReceivablesModuleFlag != 0;
    case InUse::media_module:
      return common.MediaModuleFlag != 0;
    case InUse::billing_module:
      // Either source is enough, but the switch must be exactly "1"; the checkbook switch below
      // takes any digit from 1 to 9, so "2" turns on that module and not this one.
      return common.BillingModuleFlag != 0 ||
             frame::read_parameter(common, frame::parameter::BILLING_MODULE_SWITCH, 1) == "1";
    case InUse::checkbook_module:
      return number_value_of_digit(
                 frame::read_parameter(common, frame::parameter::CHECKBOOK_MODULE_SWITCH, 1)) != 0;
  }
  // Reached only by a value outside the enumeration, which counts as not in use.
  return false;
}

std::span<const CatalogueEntry> data_file_catalogue() { return CATALOGUE; }

const CatalogueEntry* find_data_file(std::string_view file_name) {
  for (const auto& entry : CATALOGUE) {
    if (!entry.per_station && file_name == entry.name) return &entry;
    // The length test leaves exactly three characters after the prefix: "GLTJE001" is 5 + 3 and
    // matches, while "GLTJE" and "GLTJE01" do not.
    if (entry.per_station && file_name.size() == entry.name.size() + STATION_CODE_WIDTH &&
        file_name.starts_with(entry.name) &&
        is_plain_station_code(file_name.substr(entry.name.size()))) {
      return &entry;
    }
  }
  return nullptr;
}

const CatalogueEntry* find_by_dictionary_name(std::string_view dictionary_name) {
  for (const auto& entry : CATALOGUE) {
    // Files that are not per station have no dictionary name; without the first test an empty
    // argument would match the first of them.
    if (!entry.dictionary_name.empty() && entry.dictionary_name == dictionary_name) return &entry;
  }
  return nullptr;
}

// Takes a station file by its bare prefix, "GLTJE", and throws for "GLTJE001", the reverse of
// find_data_file. The reference is to the static table and stays valid.
const CatalogueEntry& data_file(std::string_view name) {
  for (const auto& entry : CATALOGUE) {
    if (entry.name == name) return entry;
  }
  throw std::out_of_range("no data file " + std::string(name) + " in the catalogue");
}

bool is_plain_station_code(std::string_view code) {
  if (code.size() != STATION_CODE_WIDTH) return false;
  for (const char c : code) {
    // Plain character ranges keep the answer independent of the locale: "A01" passes, "a01" does
    // not.
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string file_name_for(const CatalogueEntry& entry, std::string_view station_code) {
  std::string name(entry.name);
  // The code is added unchecked and must pass is_plain_station_code for find_data_file to lead
  // back to this entry; other files ignore it.
  if (entry.per_station) name += station_code;
  return name;
}

platform::FileDefinition file_definition(const CatalogueEntry& entry) {
  platform::FileDefinition definition;
  definition.record_length = static_cast<int>(entry.record_length);
  // Copies the keys in catalogue order, so the first stays key 0, the unique one.
  for (const auto& key : entry.keys) definition.keys.emplace_back(key.begin(), key.end());
  return definition;
}

}  // namespace kelto::ledger_files
