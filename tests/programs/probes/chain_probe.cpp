// A program on the frame that chains on: KTPROBEA marks the options and starts KTPROBEB, which
// writes the hand-over it received into the data directory and ends.
#include <fstream>
#include <string_view>

#include "frame/frame.h"

namespace {

kelto::frame::NextProgram run_probe(kelto::frame::Frame& frame) {
  if (std::string_view(PROBE_NAME) == "KTPROBEA") {
    frame.common().OptionsString += "A";
    return {"KTPROBEB"};
  }
  std::ofstream out(std::string(frame.common().DataDirectory) + "/received.bin", std::ios::binary);
  out << kelto::frame::encode_hand_over(frame.hand_over);
  return kelto::frame::NextProgram::end(0);
}

}  // namespace

int main() {
  return kelto::frame::start_program_frame(
      {PROBE_NAME, 0, kelto::frame::RecoveryForm::stack_kept, kelto::frame::PrinterErrorStep::none},
      run_probe);
}
