// The files of the posted entries report, all read only, and its report output.
#pragma once

#include <memory>
#include <string_view>

#include "frame/report_output.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::journals {

// The posted lines of the report's months and their entries, gathered in memory.
struct GatheredLines;

struct PostedReportFiles {
  ledger_files::AccountFile accounts;
  ledger_files::ActivityFile activity;
  ledger_files::PostedHeaderFile headers;
  ledger_files::PostedLineFile lines;
  ledger_files::ControlFile control;
  std::unique_ptr<frame::ReportOutput> output;

  PostedReportFiles();
  ~PostedReportFiles();

  // Opens the data files and reads the control record.
  void open(frame::Frame& frame);
  // The program's close list: the chart, the report output, then the other files.
  void close(frame::Frame& frame);

  // Reads the lines of the months `from` to `through` and their headers into memory, each file
  // once in its own order, the lines then sorted as their account key sorts them; when they fit,
  // the two reads below are answered from there. Through the account key, a report of the whole
  // chart fetches each line, and then its entry, from all over the files.
  void gather_lines(frame::Frame& frame, std::string_view from, std::string_view through);
  // A get on the lines' account key (a get-greater-or-equal from the key in lines.record, or a
  // get-next), and a get-equal of the header whose key is in headers.record: answered as their
  // access routines answer them, the record found in the buffer and the status in frame.request.
  void read_line_by_account(frame::Frame& frame);
  void read_header(frame::Frame& frame);

 private:
  std::unique_ptr<GatheredLines> gathered_;
};

}  // namespace kelto::journals
