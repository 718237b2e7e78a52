// The journal files as programs hold them, their access routines and key-number routines. The
// amount lines of GLWRKAMT and GLPSTAMT go through the line protection on every request;
// callers always see the plain line.
#pragma once

#include "ledger_files/data_file.h"
#include "ledger_files/journal_records.h"

namespace kelto::ledger_files {

using WorkHeaderFile = CatalogueFile<JournalHeaderRecord, "GLWRKJE">;
using WorkLineFile = CatalogueFile<JournalLineRecord, "GLWRKAMT">;
using PostedHeaderFile = CatalogueFile<PostedHeaderRecord, "GLPSTJE">;
using PostedLineFile = CatalogueFile<JournalLineRecord, "GLPSTAMT">;
using TempHeaderFile = CatalogueFile<TempJournalHeaderRecord, "GLTJE">;
using TempLineFile = CatalogueFile<TempJournalLineRecord, "GLTAM">;

inline constexpr int ENTRY_ORDER_KEY = 0;
inline constexpr int ACCOUNT_ORDER_KEY = 1;

inline constexpr auto& apply_op_to_work_header_file = apply_op<WorkHeaderFile>;
inline constexpr auto& apply_op_to_posted_header_file = apply_op<PostedHeaderFile>;
inline constexpr auto& apply_op_to_work_line_file = apply_op<WorkLineFile>;
inline constexpr auto& apply_op_to_posted_line_file = apply_op<PostedLineFile>;
inline constexpr auto& apply_op_to_temp_header_file = apply_op<TempHeaderFile>;
inline constexpr auto& apply_op_to_temp_line_file = apply_op<TempLineFile>;

inline constexpr auto& access_work_headers = with_key<WorkHeaderFile, 0, NameAfter::report_output>;
inline constexpr auto& access_work_lines = with_key<WorkLineFile, 0>;
inline constexpr auto& run_op_on_work_lines = with_key<WorkLineFile, 0>;
inline constexpr auto& access_posted_headers = with_key<PostedHeaderFile, 0>;
inline constexpr auto& access_posted_lines = with_key<PostedLineFile, ENTRY_ORDER_KEY>;
inline constexpr auto& access_posted_lines_by_account = with_key<PostedLineFile, ACCOUNT_ORDER_KEY>;
inline constexpr auto& access_temp_headers = with_key<TempHeaderFile, 0, NameAfter::report_output>;
inline constexpr auto& access_temp_lines = with_key<TempLineFile, 0>;

}  // namespace kelto::ledger_files
