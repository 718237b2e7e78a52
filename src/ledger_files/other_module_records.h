// Record layouts of the other modules' files that the ledger reads: the hand-over files of
// receivables, the checkbook manager and payroll, and the control records of payables,
// production billing and media billing. Only the fields the ledger reads are named.
#pragma once

#include <array>

#include "ledger_files/layout.h"

namespace kelto::ledger_files {

// AR2GL and CB2GL, keyed by period, then account.
struct ModuleTransferRecord : Record<35> {
  static constexpr Field TransferAccount{"TransferAccount", 1, 7, Kind::Account};
  static constexpr Field TransferYear{"TransferYear", 8, 2, Kind::Digits};
  static constexpr Field TransferMonth{"TransferMonth", 10, 2, Kind::Month};
  static constexpr std::array Fields{TransferAccount, TransferYear, TransferMonth};
};

// PA2GL, keyed by period, then account.
struct PayrollTransferRecord : Record<35> {
  static constexpr Field TransferAccount{"TransferAccount", 1, 7, Kind::Account};
  static constexpr Field TransferPeriod{"TransferPeriod", 8, 4, Kind::Period};
  static constexpr std::array Fields{TransferAccount, TransferPeriod};
};

// APACCTCN: the payables control record; its first open period is the second and third field.
// The record is as long as the file manager returns; 83 characters when the ledger creates it.
struct PayablesControlRecord : Record<83> {
  static constexpr Field FirstOpenYear{"FirstOpenYear", 2, 2, Kind::Digits};
  static constexpr Field FirstOpenMonth{"FirstOpenMonth", 4, 2, Kind::Month};
  static constexpr std::array Fields{FirstOpenYear, FirstOpenMonth};
};

// PBCONTRL: the production billing control record. The year is held in characters 3-4 of the
// 4-character field at 224-227.
struct BillingControlRecord : Record<496> {
  static constexpr Field FirstOpenMonth{"FirstOpenMonth", 222, 2, Kind::Month};
  static constexpr Field FirstOpenYear{"FirstOpenYear", 226, 2, Kind::Digits};
  static constexpr std::array Fields{FirstOpenMonth, FirstOpenYear};
};

// MBCTL: the media billing control record. The year is held in characters 3-4 of the
// 4-character field at 72-75.
struct MediaControlRecord : Record<731> {
  static constexpr Field FirstOpenMonth{"FirstOpenMonth", 70, 2, Kind::Month};
  static constexpr Field FirstOpenYear{"FirstOpenYear", 74, 2, Kind::Digits};
  static constexpr std::array Fields{FirstOpenMonth, FirstOpenYear};
};

static_assert(layout_fits(ModuleTransferRecord::Fields, ModuleTransferRecord::Length));
static_assert(layout_fits(PayrollTransferRecord::Fields, PayrollTransferRecord::Length));
static_assert(layout_fits(PayablesControlRecord::Fields, PayablesControlRecord::Length));
static_assert(layout_fits(BillingControlRecord::Fields, BillingControlRecord::Length));
static_assert(layout_fits(MediaControlRecord::Fields, MediaControlRecord::Length));

}  // namespace kelto::ledger_files
