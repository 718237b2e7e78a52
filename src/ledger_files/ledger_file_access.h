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
inline constexpr auto& apply_op_to_account_file = apply_op<AccountFile>;
inline constexpr auto& apply_op_to_control_file = apply_op<ControlFile>;
inline constexpr auto& apply_op_to_layout_file = apply_op<LayoutFile>;
inline constexpr auto& apply_op_to_activity_file = apply_op<ActivityFile>;
inline constexpr auto& apply_op_to_budget_file = apply_op<BudgetFile>;
inline constexpr auto& apply_op_to_office_file = apply_op<OfficeFile>;
inline constexpr auto& apply_op_to_department_file = apply_op<DepartmentFile>;
inline constexpr auto& apply_op_to_report_options_file = apply_op<ReportOptionsFile>;

// Key-number routines. Those that print put the report output name back into FileName. The
// activity and budget files keep the record count of an OP_OPEN (record_count()) for the
// progress display.
inline constexpr auto& access_chart_account = with_key<AccountFile, 0, NameAfter::report_output>;
inline constexpr auto& access_account_file = with_key<AccountFile, 0>;
inline constexpr auto& run_op_on_account_file = with_key<AccountFile, 0>;
inline constexpr auto& access_control_record = with_key<ControlFile, 0>;
inline constexpr auto& run_op_on_control_file = with_key<ControlFile, 0>;
inline constexpr auto& access_control_record_and_reset_name =
    with_key<ControlFile, 0, NameAfter::report_output>;
inline constexpr auto& access_layout_in_order = with_key<LayoutFile, LAYOUT_ORDER_KEY>;
inline constexpr auto& access_layout_by_code = with_key<LayoutFile, LAYOUT_CODE_KEY>;
inline constexpr auto& access_account_activity = with_key<ActivityFile, 0>;
inline constexpr auto& run_op_on_activity_file = with_key<ActivityFile, 0>;
inline constexpr auto& access_budget = with_key<BudgetFile, 0>;
inline constexpr auto& run_op_on_budget_file = with_key<BudgetFile, 0>;
inline constexpr auto& access_office = with_key<OfficeFile, 0>;
inline constexpr auto& access_department = with_key<DepartmentFile, 0>;

}  // namespace kelto::ledger_files
