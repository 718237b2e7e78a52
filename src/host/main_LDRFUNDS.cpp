// LDRFUNDS: a sibling of the ledger's programs, on the frame every program runs in.
#include "frame/frame.h"
#include "host/siblings.h"

int main() {
  return kelto::frame::start_program_frame({"LDRFUNDS", 15, kelto::frame::RecoveryForm::stack_reset,
                                            kelto::frame::PrinterErrorStep::retry_or_give_up},
                                           [](kelto::frame::Frame& frame) {
                                             return kelto::host::run_not_in_module(
                                                 frame, "The funds statement");
                                           });
}
