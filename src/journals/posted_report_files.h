// The files of the posted entries report, all read only, and its report output.
#pragma once

#include <memory>

#include "frame/report_output.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::journals {

struct PostedReportFiles {
  ledger_files::AccountFile accounts;
  ledger_files::ActivityFile activity;
  ledger_files::PostedHeaderFile headers;
  ledger_files::PostedLineFile lines;
  ledger_files::ControlFile control;
  std::unique_ptr<frame::ReportOutput> output;

  // Opens the data files and reads the control record.
  void open(frame::Frame& frame);
  // The program's close list: the chart, the report output, then the other files.
  void close(frame::Frame& frame);
};

}  // namespace kelto::journals
