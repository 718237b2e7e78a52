// The other modules' hand-over and control files as the statement programs hold them: their
// access routines, and the first open period each one shows. A file whose module is not in use
// makes no request, so its period reads as it stood: blank before any successful read.
#pragma once

#include <string>

#include "ledger_files/data_file.h"
#include "ledger_files/other_module_records.h"

namespace kelto::ledger_files {

using ReceivablesTransferFile = CatalogueFile<ModuleTransferRecord, "AR2GL">;
using CheckbookTransferFile = CatalogueFile<ModuleTransferRecord, "CB2GL">;
using PayrollTransferFile = CatalogueFile<PayrollTransferRecord, "PA2GL">;
using PayablesControlFile = CatalogueFile<PayablesControlRecord, "APACCTCN">;
using BillingControlFile = CatalogueFile<BillingControlRecord, "PBCONTRL">;
using MediaControlFile = CatalogueFile<MediaControlRecord, "MBCTL">;

inline constexpr auto& apply_op_to_receivables_transfer_file = apply_op<ReceivablesTransferFile>;
inline constexpr auto& apply_op_to_checkbook_transfer_file = apply_op<CheckbookTransferFile>;
inline constexpr auto& apply_op_to_payroll_transfer_file = apply_op<PayrollTransferFile>;
inline constexpr auto& apply_op_to_payables_control_file = apply_op<PayablesControlFile>;
inline constexpr auto& apply_op_to_billing_control_file = apply_op<BillingControlFile>;
inline constexpr auto& apply_op_to_media_control_file = apply_op<MediaControlFile>;

// The YYMM period a record shows, as its four characters stand (blank when never read).
template <typename R>
std::string period_of(const R& record, const Field& year, const Field& month) {
  return std::string(field_slice(record.text, year)) + std::string(field_slice(record.text, month));
}
inline std::string transfer_period(const ModuleTransferRecord& r) {
  return period_of(r, ModuleTransferRecord::TransferYear, ModuleTransferRecord::TransferMonth);
}
inline std::string transfer_period(const PayrollTransferRecord& r) {
  return std::string(field_slice(r.text, PayrollTransferRecord::TransferPeriod));
}
inline std::string first_open_period(const PayablesControlRecord& r) {
  return period_of(r, PayablesControlRecord::FirstOpenYear, PayablesControlRecord::FirstOpenMonth);
}
inline std::string first_open_period(const BillingControlRecord& r) {
  return period_of(r, BillingControlRecord::FirstOpenYear, BillingControlRecord::FirstOpenMonth);
}
inline std::string first_open_period(const MediaControlRecord& r) {
  return period_of(r, MediaControlRecord::FirstOpenYear, MediaControlRecord::FirstOpenMonth);
}

}  // namespace kelto::ledger_files
