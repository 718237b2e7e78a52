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

inline void apply_op_to_work_header_file(Frame& f, WorkHeaderFile& file) { file.apply(f); }
inline void apply_op_to_posted_header_file(Frame& f, PostedHeaderFile& file) { file.apply(f); }
inline void apply_op_to_work_line_file(Frame& f, WorkLineFile& file) { file.apply(f); }
inline void apply_op_to_posted_line_file(Frame& f, PostedLineFile& file) { file.apply(f); }
inline void apply_op_to_temp_header_file(Frame& f, TempHeaderFile& file) { file.apply(f); }
inline void apply_op_to_temp_line_file(Frame& f, TempLineFile& file) { file.apply(f); }

inline void access_work_headers(Frame& f, WorkHeaderFile& file) {
  access_with_key(f, file, 0, NameAfter::report_output);
}
inline void access_work_lines(Frame& f, WorkLineFile& file) { access_with_key(f, file, 0); }
inline void run_op_on_work_lines(Frame& f, WorkLineFile& file) { access_with_key(f, file, 0); }
inline void access_posted_headers(Frame& f, PostedHeaderFile& file) { access_with_key(f, file, 0); }
inline void access_posted_lines(Frame& f, PostedLineFile& file) {
  access_with_key(f, file, ENTRY_ORDER_KEY);
}
inline void access_posted_lines_by_account(Frame& f, PostedLineFile& file) {
  access_with_key(f, file, ACCOUNT_ORDER_KEY);
}
inline void access_temp_headers(Frame& f, TempHeaderFile& file) {
  access_with_key(f, file, 0, NameAfter::report_output);
}
inline void access_temp_lines(Frame& f, TempLineFile& file) { access_with_key(f, file, 0); }

}  // namespace kelto::ledger_files
