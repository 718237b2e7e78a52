// The file dictionary ZNIDX and the files the programs create themselves: the create block built
// from a definition, and the station's report options file made on first use.
#pragma once

#include <string_view>

#include "ledger_files/data_file.h"
#include "ledger_files/dictionary_record.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::ledger_files {

using FileDictionary = CatalogueFile<FileDefinitionRecord, "ZNIDX">;

inline constexpr std::size_t CREATE_BLOCK_KEY_END = 250;
inline constexpr std::string_view REPORT_OPTIONS_DEFINITION = "GLRPTOPT";
inline constexpr std::string_view TEMP_HEADERS_DEFINITION = "GLTMPJE";
inline constexpr std::string_view TEMP_LINES_DEFINITION = "GLTMPAMT";

inline constexpr auto& apply_op_to_file_dictionary = apply_op<FileDictionary>;

// The create block a definition describes. ERROR_FILE_DEFINITION when it describes no key, only
// keys of length 0, descriptions past position 249, key numbers past the 80, a count or length
// that does not fit its byte, a position above 65535, or a segment outside the record.
platform::CreateBlock create_block_from(const FileDefinitionRecord& definition);

// Looks the definition up in the open dictionary and puts its create block into the common
// block; ERROR_FILE_DEFINITION when it is not there or is unusable.
void build_create_block(Frame& frame, FileDictionary& dictionary, std::string_view name);

// The report options file's access with the operation the caller set; an OP_OPEN of a station
// whose file does not exist yet creates it from "GLRPTOPT". The dictionary must be open.
void open_or_create_report_options(Frame& frame, FileDictionary& dictionary,
                                   ReportOptionsFile& options);

// The dictionary record that defines a catalogue file made from a definition (flag "Y").
FileDefinitionRecord definition_record_for(const CatalogueEntry& entry);

}  // namespace kelto::ledger_files
