// What the three schedule programs share around their reports: the start of the run, the output
// flags of the next-program choice, the blinking status line, the refusal screen, and where the
// program goes when it is done.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "frame/navigation.h"
#include "frame/output_block.h"

namespace kelto::schedules {

using frame::Frame;
using frame::Navigation;
using frame::NextProgram;

// A second-form program (the stack is kept through the recovery) with the printer retry.
frame::ProgramDefinition schedule_program_definition(std::string_view name,
                                                     std::string_view report);

// The menu program as the return program, the title (and the program's name where given) on a
// framed screen, and "2" as the hand-over code.
void start_schedule_program(Frame& frame, std::string_view title, std::string_view program_name);

// The schedules always ask for the network hand-off; "S" is the screen, anything else a printer.
Navigation navigation_for(const frame::OutputBlock& output);

// Makes a run's state from the program's request and gives the recovery its close list and the
// choice after a report. The run lives on in them after the main routine has left, so that the
// first recovery stage can close its files.
template <typename Run, typename ReadRequest>
std::shared_ptr<Run> begin_run(Frame& frame, ReadRequest read_request,
                               void (*close_files)(Frame&, Run&)) {
  auto run = std::make_shared<Run>();
  run->request = read_request(frame.common().OptionsString);
  run->navigation = navigation_for(run->request.output);
  frame.close_list = [run, close_files](Frame& f) { close_files(f, *run); };
  frame.end_of_report_step = [run](Frame& f) {
    frame::choose_next_after_report(f, run->navigation);
  };
  return run;
}

// Screen row 13 cleared, then the text centred on it, blinking in the banner colours.
void show_blinking_status(Frame& frame, std::string_view text);

// The lines centred from `first_row` down on the framed screen, "Press any key to continue.", a
// tone and a wait for any key.
void show_refusal(Frame& frame, const std::vector<std::string_view>& lines, int first_row);

// A refused request for the screen goes back to the options form with its options, marked: the
// viewer would show an earlier or an empty report. One for a printer takes the report's own
// choice, unless `back_to_form` (the chart list's refusal always returns to the form).
NextProgram return_refused_request(Frame& frame, Navigation& navigation, bool back_to_form = false);

// The choice after a report: the options form after Esc, the print hand-off and the menu after
// printing, the viewer after screen output.
NextProgram next_after_report(Frame& frame, Navigation& navigation);

}  // namespace kelto::schedules
