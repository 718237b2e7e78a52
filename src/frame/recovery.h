// The error handler every program runs under, and the three-stage recovery it leaves by.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"

namespace kelto::frame {

// What a run with no menu to go back to tells the operator.
inline constexpr std::string_view START_FROM_KELTO =
    "This program is started from the ledger's menu: run kelto.";

// Raised when the operator gives up a printer that is not ready (or nobody is there to answer):
// the recovery starts at once, without the error screen, once the operator has been told what
// was not printed and why, in `lines`.
class PrinterGivenUp : public std::runtime_error {
 public:
  explicit PrinterGivenUp(std::vector<std::string> lines = {});
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Meets the error being thrown; called from a catch block. Esc at the printer message goes on to
// the recovery without the error screen (the operator cancelled the job); any other error is
// shown on the error screen, with the files' unfinished work and their locks given up first.
void handle_run_time_error(Frame& frame);

// The three-stage recovery: the program's close list and the menu, then every file closed at once
// and the menu, then the end with a message. Returns where to go next.
NextProgram exit_after_error(Frame& frame);

}  // namespace kelto::frame
