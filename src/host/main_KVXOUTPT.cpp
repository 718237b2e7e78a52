// KVXOUTPT: the options form, on the frame every program runs in.
#include "frame/frame.h"
#include "host/options_form.h"

int main() {
  return kelto::frame::start_program_frame(
      {"KVXOUTPT", 0, kelto::frame::RecoveryForm::stack_reset,
       kelto::frame::PrinterErrorStep::retry_or_give_up},
      [](kelto::frame::Frame& frame) { return kelto::host::run_options_form(frame); });
}
