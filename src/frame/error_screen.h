// The error screen every program shows for an error it cannot resolve, and the key read after it.
#pragma once

#include <string>
#include <vector>

#include "frame/errors.h"
#include "frame/frame.h"

namespace kelto::frame {

// What failed in plain words, the run-time error number, and where it failed: the file, the
// operation and the statuses of the last request, or a file or the printer the program itself
// reads or writes, or nothing at all for a failure in none. It stays until a key is pressed.
struct ErrorScreenContext {
  int error_number = 0;
  std::string detail;  // further words about this occurrence, may be empty
  int status = 0;
  int detail_code = 0;
  int operation = 0;
  std::string file_name;                 // the file or printer the failure was in; empty: none
  std::vector<std::string> work_done{};  // what the run did for good before the error, if anything
  bool from_request = true;              // the failure came of the request shown
  bool in_printer = false;               // file_name names the printer
};
// The context of `error`: the last file request only when the failure was there.
ErrorScreenContext error_screen_context(const Frame& frame, const RunTimeError& error,
                                        std::string detail);
void show_error_screen(Frame& frame, const ErrorScreenContext& context);
// Waits for a key after an error and returns it.
std::string read_error_key(Frame& frame);

}  // namespace kelto::frame
