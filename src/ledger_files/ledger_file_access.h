// The ledger's master and amount files as programs hold them, their access routines and the
// key-number routines that reach them. Each is the shared access routine with a file and a key.
#pragma once

#include "ledger_files/data_file.h"
#include "ledger_files/ledger_records.h"

namespace kelto::ledger_files {

using AccountFile = CatalogueFile<AccountRecord, "GLACCTNN">;
using ControlFile = CatalogueFile<ControlRecord, "GLCTL">;
using LayoutFile = CatalogueFile<StatementLayoutRecord, "GLRANGE">;
using ActivityFile = CatalogueFile<ActivityRecord, "GLACTVTY">;
using BudgetFile = CatalogueFile<BudgetRecord, "GLBUDGET">;
using OfficeFile = CatalogueFile<OfficeRecord, "ZNOFFICE">;
using DepartmentFile = CatalogueFile<DepartmentRecord, "ZNDEPT">;
using ReportOptionsFile = CatalogueFile<ReportOptionsRecord, "GLRPO">;

inline constexpr int LAYOUT_CODE_KEY = 0;
inline constexpr int LAYOUT_ORDER_KEY = 1;

// Access routines: the operation in frame.request with the key number already set.
inline void apply_op_to_account_file(Frame& f, AccountFile& file) { file.apply(f); }
inline void apply_op_to_control_file(Frame& f, ControlFile& file) { file.apply(f); }
inline void apply_op_to_layout_file(Frame& f, LayoutFile& file) { file.apply(f); }
inline void apply_op_to_activity_file(Frame& f, ActivityFile& file) { file.apply(f); }
inline void apply_op_to_budget_file(Frame& f, BudgetFile& file) { file.apply(f); }
inline void apply_op_to_office_file(Frame& f, OfficeFile& file) { file.apply(f); }
inline void apply_op_to_department_file(Frame& f, DepartmentFile& file) { file.apply(f); }
inline void apply_op_to_report_options_file(Frame& f, ReportOptionsFile& file) { file.apply(f); }

// Key-number routines. Those that print put the report output name back into FileName.
inline void access_chart_account(Frame& f, AccountFile& file) {
  access_with_key(f, file, 0, NameAfter::report_output);
}
inline void access_account_file(Frame& f, AccountFile& file) { access_with_key(f, file, 0); }
inline void run_op_on_account_file(Frame& f, AccountFile& file) { access_with_key(f, file, 0); }
inline void access_control_record(Frame& f, ControlFile& file) { access_with_key(f, file, 0); }
inline void run_op_on_control_file(Frame& f, ControlFile& file) { access_with_key(f, file, 0); }
inline void access_control_record_and_reset_name(Frame& f, ControlFile& file) {
  access_with_key(f, file, 0, NameAfter::report_output);
}
inline void access_layout_in_order(Frame& f, LayoutFile& file) {
  access_with_key(f, file, LAYOUT_ORDER_KEY);
}
inline void access_layout_by_code(Frame& f, LayoutFile& file) {
  access_with_key(f, file, LAYOUT_CODE_KEY);
}
// After an OP_OPEN the file keeps its record count (record_count()) for the progress display.
inline void access_account_activity(Frame& f, ActivityFile& file) { access_with_key(f, file, 0); }
inline void run_op_on_activity_file(Frame& f, ActivityFile& file) { access_with_key(f, file, 0); }
inline void access_budget(Frame& f, BudgetFile& file) { access_with_key(f, file, 0); }
inline void run_op_on_budget_file(Frame& f, BudgetFile& file) { access_with_key(f, file, 0); }
inline void access_office(Frame& f, OfficeFile& file) { access_with_key(f, file, 0); }
inline void access_department(Frame& f, DepartmentFile& file) { access_with_key(f, file, 0); }

}  // namespace kelto::ledger_files
