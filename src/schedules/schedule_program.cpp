// The schedule programs' shared start, screens and ends.
#include "schedules/schedule_program.h"

#include <string>

#include "frame/hand_over.h"
#include "frame/screen.h"

namespace kelto::schedules {

// Gives the schedule programs their definition, their start, their status and refusal screens, and
// their way out. start_schedule_program fills the common block and draws the framed screen, and
// the Navigation made by navigation_for carries the output flags through to the end of the run. A
// refused request goes through return_refused_request, which ends in next_after_report just as a
// finished report does, so the next program is chosen in one place.
frame::ProgramDefinition schedule_program_definition(std::string_view name,
                                                     std::string_view report) {
  return {std::string(name), 0, frame::RecoveryForm::stack_kept,
          frame::PrinterErrorStep::retry_or_give_up, std::string(report)};
}

void start_schedule_program(Frame& frame, std::string_view title, std::string_view program_name) {
  auto& block = frame.common();
  block.ReturnProgramName = block.MenuProgramName;
  // An empty name leaves CurrentProgramName as it was.
  if (!program_name.empty()) block.CurrentProgramName = std::string(program_name);
  block.ProgramTitle = std::string(title);
  frame::clear_screen_with_frame(frame);
  block.HandOverCode = "2";
}

Navigation navigation_for(const frame::OutputBlock& output) {
  Navigation navigation;
  navigation.HandOffWanted = true;
  navigation.OutputToScreen = output.to_screen();
  navigation.OutputToPrinter = !output.to_screen();
  return navigation;
}

void show_blinking_status(Frame& frame, std::string_view text) {
  // The whole row is blanked first, or a shorter text would leave the ends of a longer one
  // standing.
  frame::show_text_at(frame, frame::MESSAGE_ROW, 1, std::string(frame::STATUS_LINE_WIDTH, ' '));
  frame::show_printing_banner(frame, text);
}

void show_refusal(Frame& frame, const std::vector<std::string_view>& lines, int first_row) {
  frame::clear_screen_with_frame(frame);
  frame.terminal.show_cursor(false);
  int row = first_row;
  for (const auto line : lines) {
    frame::show_text_at(frame, row++, frame::centred_column(line.size()), line);
    frame.terminal.notice(line);
  }
  frame::clear_status_lines(frame);
  frame::use_text_colours(frame);
  frame::show_status_message(frame, frame::PRESS_ANY_KEY);
  frame.LastKey.clear();
  frame.terminal.beep();
  frame::wait_for_any_key(frame);
}

NextProgram return_refused_request(Frame& frame, Navigation& navigation, bool back_to_form) {
  if (!back_to_form && !navigation.OutputToScreen) {
    // PrintingStopped stays unset on this path, so next_after_report would not note the refusal by
    // itself.
    frame::note_outcome(frame, frame::OUTCOME_REFUSED);
    return next_after_report(frame, navigation);
  }
  navigation.PrintingStopped = true;
  auto& options = frame.common().OptionsString;
  options.insert(options.begin(), frame::OPTIONS_RETURN_MARK);
  return next_after_report(frame, navigation);
}

NextProgram next_after_report(Frame& frame, Navigation& navigation) {
  if (navigation.PrintingStopped) frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  // This call settles NextProgramName, so the name is read only afterwards.
  frame::choose_next_after_report(frame, navigation);
  return {navigation.NextProgramName};
}

}  // namespace kelto::schedules
