// KVXSHOWR: the report viewer, on the frame every program runs in.
#include "frame/frame.h"
#include "host/report_viewer.h"

int main() {
  return kelto::frame::start_program_frame(
      {"KVXSHOWR", 0, kelto::frame::RecoveryForm::stack_reset,
       kelto::frame::PrinterErrorStep::retry_or_give_up},
      [](kelto::frame::Frame& frame) { return kelto::host::run_report_viewer(frame); });
}
