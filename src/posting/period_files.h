// The files of opening a period, its close list and its two lock sets: the control record with
// the activity records around the roll, and the posted journal files around each removal.
#pragma once

#include <array>

#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/lock_set.h"
#include "ledger_files/station_registry.h"

namespace kelto::posting {

struct PeriodFiles {
  ledger_files::ActivityFile activity;
  ledger_files::PostedHeaderFile posted_headers;
  ledger_files::PostedLineFile posted_lines;
  ledger_files::BudgetFile budgets;
  ledger_files::ControlFile control;
  ledger_files::StationRegistry registry;

  std::array<ledger_files::DataFileBase*, 2> period_lock_set() { return {&control, &activity}; }
  std::array<ledger_files::DataFileBase*, 2> removal_lock_set() {
    return {&posted_headers, &posted_lines};
  }
};

// Opens the files, claims the station's record and reads the control record.
void open_period_files(frame::Frame& frame, PeriodFiles& files);
void close_period_files(frame::Frame& frame, PeriodFiles& files);

}  // namespace kelto::posting
