// The menu side's part of a start: the common block and the station's settings as the ledger's
// programs expect to find them when the operator first chooses a job.
#pragma once

#include <filesystem>
#include <string>

#include "frame/hand_over.h"
#include "host/ledger_summary.h"

namespace kelto::host {

inline constexpr std::string_view MENU_PROGRAM = "GLMENU";
inline constexpr std::string_view PRINTER_NOT_READY_TEXT =
    "Printer not ready.  Press <Enter> to retry or <Esc> to cancel.";

struct StationChoice {
  std::filesystem::path data_directory;  // absolute
  std::string station_code = "001";
  bool network = false;
  std::string printer_path;  // empty: one job file per job
  std::string fixed_clock;   // empty: the system clock
};

frame::HandOver make_hand_over(const StationChoice& choice, const LedgerSummary& summary,
                               int node_number);

}  // namespace kelto::host
