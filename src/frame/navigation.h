// Which program runs next: the program table, the program stack kept in the common block with
// its mirror in the parameter string, the hand-over to the output-options program, and the
// choice after a report.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::frame {

inline constexpr char STACK_RESET_CODE = static_cast<char>(230);
inline constexpr char OPTIONS_RETURN_MARK = static_cast<char>(255);
inline constexpr std::string_view OUTPUT_OPTIONS_PROGRAM = "KVXOUTPT";
inline constexpr std::string_view REPORT_VIEWER_PROGRAM = "KVXSHOWR";

// The name of program 1..15, or empty.
std::string_view program_table_name(int number);

struct Navigation {
  int CurrentProgramNumber = 0;
  int TargetProgramNumber = 0;
  std::string NextProgramName;
  // Flags read by the choice after a report.
  bool PrintingStopped = false;
  bool OutputToScreen = false;
  bool OutputToPrinter = false;
  bool HandOffWanted = false;
};

// The stack as program numbers, bottom first, and its mirror.
std::string stack_entries(const CommonBlock& block);
void rewrite_stack_mirror(CommonBlock& block);

// Rebuilds the stack from the mirror: one to four entries before its first blank.
void rebuild_stack_from_mirror(CommonBlock& block);
void pop_program_stack(Frame& frame, Navigation& navigation);
void push_program_and_pick_next(Frame& frame, Navigation& navigation);
// Empties the stack and its mirror, and goes to NextProgramName.
NextProgram chain_with_stack_reset(Frame& frame, Navigation& navigation);
// Pushes, then goes to the chosen program, through KVXOUTPT where a statement is to run.
NextProgram chain_to_next_program(Frame& frame, Navigation& navigation);
// Fills NextProgramName (and ReturnProgramName) after a report.
void choose_next_after_report(Frame& frame, Navigation& navigation);
// After printing: the network hand-off when wanted, then the options and print requests emptied.
void finish_report_request(Frame& frame, Navigation& navigation);

}  // namespace kelto::frame
