// The error handler of every program and its three-stage recovery. A printer that is not ready
// is met where the output is written (report_output.cpp); every other error is met here.
#include "frame/recovery.h"

#include <new>
#include <stdexcept>

#include "frame/error_screen.h"
#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/screen.h"
#include "platform/code_page.h"
#include "platform/data_directory_files.h"

namespace kelto::frame {
namespace {

constexpr std::string_view CANNOT_RECOVER =
    "*** CANNOT RECOVER FROM ERRORS.  RETURNING TO DOS. ***";
// The given-up notice stands where the programs' own notices stand, indented as they are.
constexpr int GIVEN_UP_FIRST_ROW = 12;
constexpr int GIVEN_UP_LAST_ROW = 22;
constexpr int GIVEN_UP_COLUMN = 4;
constexpr std::size_t GIVEN_UP_WIDTH = 74;

// The error being handled as a numbered run-time error. A standard library exception that no
// routine turned into one is met as the run time's error it stands for, so that nothing ends the
// program without the recovery. Its words come from outside the code page (a path a file system
// error names is UTF-8), and go on the screen in it.
RunTimeError current_error() {
  try {
    throw;
  } catch (const RunTimeError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return error_in_nothing(ERR_OUT_OF_MEMORY);
  } catch (const platform::FileRefused& error) {
    return RunTimeError(ERR_FILE_ACCESS, platform::shown_in_code_page(error.what()),
                        FailedIn::file(error.problem().path.string()));
  } catch (const std::domain_error& error) {
    return error_in_nothing(ERR_OVERFLOW, platform::shown_in_code_page(error.what()));
  } catch (const std::overflow_error& error) {
    return error_in_nothing(ERR_OVERFLOW, platform::shown_in_code_page(error.what()));
  } catch (const std::exception& error) {
    return error_in_nothing(ERR_INTERNAL, platform::shown_in_code_page(error.what()));
  } catch (...) {
    return error_in_nothing(ERR_INTERNAL);
  }
}

// Shows the error with the context of the last file request, and stays until a key is pressed.
// The files' unfinished work and their locks are given up before the wait.
void show_run_time_error(Frame& frame, const RunTimeError& error) {
  frame.files.abandon_open_work();
  note_outcome(frame, OUTCOME_ERROR);
  std::string detail = error.detail();
  if (detail.empty()) detail = file_failure(frame);
  show_error_screen(frame, error_screen_context(frame, error, detail));
  frame.ErrorScreenShown = true;
}

// The handler once the error screen was shown: a key; Esc ends the program at once.
bool end_on_error_key(Frame& frame) {
  frame.files.abandon_open_work();
  note_outcome(frame, OUTCOME_ERROR);
  clear_status_lines(frame);
  frame.LastKey = read_error_key(frame);
  return frame.LastKey == platform::KEY_ESC;
}

// What was not printed and why, then what the program has and has not done: the operator gave
// up the printer, or nobody was there to answer it, and the program is about to leave.
void show_printing_given_up(Frame& frame, const std::vector<std::string>& given_up) {
  auto lines = given_up;
  lines.insert(lines.end(), frame.work_done.begin(), frame.work_done.end());
  if (lines.empty()) return;
  clear_screen_with_frame(frame);
  int row = GIVEN_UP_FIRST_ROW;
  for (const auto& line : lines) {
    for (const auto& part : wrap_words(line, GIVEN_UP_WIDTH)) {
      if (row <= GIVEN_UP_LAST_ROW) show_text_at(frame, row++, GIVEN_UP_COLUMN, part);
    }
    frame.terminal.notice(line);
  }
  clear_and_show_status_message(frame, PRESS_ANY_KEY);
  frame.terminal.beep();
  wait_for_any_key(frame);
  // A listing asks next whether its report printed correctly, over a few rows of its own: none
  // of the notice may stand beside the question.
  clear_screen_with_frame(frame);
}

NextProgram start_menu(Frame& frame) {
  if (frame.common().MenuProgramName.empty()) {
    // No menu to return to: the run has failed, and only a fresh start from kelto helps.
    frame.terminal.notice(START_FROM_KELTO);
    return NextProgram::end(OUTCOME_ERROR);
  }
  if (frame.program.form == RecoveryForm::stack_reset) {
    Navigation navigation;
    navigation.NextProgramName = frame.common().MenuProgramName;
    return chain_with_stack_reset(frame, navigation);
  }
  return {frame.common().MenuProgramName};
}

}  // namespace

PrinterGivenUp::PrinterGivenUp(std::vector<std::string> lines)
    : std::runtime_error("printing given up by the operator"), lines_(std::move(lines)) {}

void handle_run_time_error(Frame& frame) {
  try {
    throw;
  } catch (const PrinterGivenUp& given_up) {
    frame.files.abandon_open_work();
    note_outcome(frame, OUTCOME_REFUSED);
    show_printing_given_up(frame, given_up.lines());
  } catch (...) {
    show_run_time_error(frame, current_error());
  }
}

// A further error inside a stage goes to the handler in force: until the error screen was shown
// that is the program's own (a printer may be retried, any other error is shown); after it, a
// key, Esc ending the program at once. Then the next stage.
NextProgram exit_after_error(Frame& frame) {
  for (;;) {
    const int stage = ++frame.RecoveryStage;
    try {
      if (stage == 1) {
        if (frame.close_list) frame.close_list(frame);
        frame.common().ReturnProgramName = frame.common().MenuProgramName;
        if (frame.end_of_report_step) frame.end_of_report_step(frame);
        return start_menu(frame);
      }
      if (stage == 2) {
        frame.files.close_all_files();
        return start_menu(frame);
      }
      frame.terminal.write(CANNOT_RECOVER);
      frame.terminal.notice(CANNOT_RECOVER);
      return NextProgram::end(OUTCOME_ERROR);
    } catch (...) {
      if (!frame.ErrorScreenShown) {
        handle_run_time_error(frame);
      } else if (end_on_error_key(frame)) {
        return NextProgram::end(OUTCOME_ERROR);
      }
    }
  }
}

}  // namespace kelto::frame
