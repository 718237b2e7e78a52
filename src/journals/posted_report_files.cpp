// Opening and closing the posted entries report's files.
#include "journals/posted_report_files.h"

#include "ledger_files/required_files.h"

namespace kelto::journals {

using namespace ledger_files;

void PostedReportFiles::open(frame::Frame& frame) {
  open_required_file(frame, accounts);
  open_required_file(frame, activity);
  open_required_file(frame, headers);
  open_required_file(frame, lines);
  open_required_file(frame, control);
  read_control_record(frame, control, NameAfter::report_output);
}

void PostedReportFiles::close(frame::Frame& frame) {
  close_data_file(frame, accounts);
  if (output) {
    auto closing = std::move(output);
    closing->close();
  }
  close_data_file(frame, activity);
  close_data_file(frame, headers);
  close_data_file(frame, lines);
  close_data_file(frame, control);
}

}  // namespace kelto::journals
