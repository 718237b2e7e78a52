// The start-up every program runs first, the error handler with its three-stage recovery, and
// the process around a program: reading the hand-over and starting the next program.
#include "frame/frame.h"

#include <cstdio>
#include <iostream>
#include <new>
#include <stdexcept>

#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/screen.h"
#include "platform/process.h"

namespace kelto::frame {
namespace {

constexpr std::string_view CANNOT_RECOVER =
    "*** CANNOT RECOVER FROM ERRORS.  RETURNING TO DOS. ***";
constexpr std::string_view START_FROM_KELTO =
    "This program is started from the ledger's menu: run kelto.";

bool is_station_code(std::string_view code) {
  if (code.size() != 3) return false;
  for (const char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

ColourPairValue colour_pair_at(const CommonBlock& block, int position) {
  return {static_cast<std::int16_t>(read_parameter_code(block, position)),
          static_cast<std::int16_t>(read_parameter_code(block, position + 1))};
}

// Steps 2 to 8 of the start-up: everything but installing the handler and running the main.
void start_up(Frame& frame) {
  frame.terminal.show_cursor(false);
  auto& block = frame.common();
  if (block.HandOverCode.empty()) throw RunTimeError(ERROR_NOT_STARTED_FROM_MENU);

  frame.NetworkType = read_parameter_code(block, parameter::NETWORK_TYPE);
  frame.StationCode = read_parameter(block, parameter::STATION_CODE, 3);
  if (!is_station_code(frame.StationCode)) {
    throw RunTimeError(ERROR_BAD_NAME, "station code \"" + frame.StationCode + "\"");
  }
  frame.MenuText = read_parameter(block, parameter::MENU_TEXT, 35);
  frame.FrameColours = {read_parameter_code(block, parameter::FRAME_FOREGROUND),
                        read_parameter_code(block, parameter::FRAME_BACKGROUND),
                        read_parameter_code(block, parameter::FRAME_BORDER)};
  block.SecondColours = colour_pair_at(block, parameter::SECOND_COLOURS);
  block.TextColours = colour_pair_at(block, parameter::TEXT_COLOURS);
  block.BannerColours = colour_pair_at(block, parameter::BANNER_COLOURS);
  frame.MessageColours = colour_pair_at(block, parameter::MESSAGE_COLOURS);
  frame.FifthColours = colour_pair_at(block, parameter::FIFTH_COLOURS);
  frame.DateOrder = read_parameter_code(block, parameter::DATE_ORDER);
  frame.MenuNumber = read_parameter_code(block, parameter::MENU_NUMBER) |
                     (read_parameter_code(block, parameter::MENU_NUMBER + 1) << 8);

  const auto now = platform::local_time(frame.station().fixed_clock);
  frame.TodayMonth = two_digits(now.month);
  frame.TodayDay = two_digits(now.day);
  frame.TodayYear = two_digits(now.year % 100);
  frame.TimeText = two_digits(now.hour) + ":" + two_digits(now.minute);

  frame.request = {};
  frame.request.NetworkType = static_cast<std::int16_t>(frame.NetworkType);
}

// The error being handled as a numbered run-time error. A standard library exception that no
// routine turned into one is met as the run time's error it stands for, so that nothing ends the
// program without the recovery.
RunTimeError current_error() {
  try {
    throw;
  } catch (const RunTimeError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return RunTimeError(ERR_OUT_OF_MEMORY);
  } catch (const std::domain_error& error) {
    return RunTimeError(ERR_OVERFLOW, error.what());
  } catch (const std::overflow_error& error) {
    return RunTimeError(ERR_OVERFLOW, error.what());
  } catch (const std::exception& error) {
    return RunTimeError(ERR_INTERNAL, error.what());
  } catch (...) {
    return RunTimeError(ERR_INTERNAL);
  }
}

// Shows the error with the context of the last file request, and stays until a key is pressed.
// The files' unfinished work and their locks are given up before the wait.
void show_run_time_error(Frame& frame, const RunTimeError& error) {
  frame.files.abandon_open_work();
  note_outcome(frame, OUTCOME_ERROR);
  const auto& request = frame.request;
  std::string detail = error.detail();
  const auto& words = frame.files.last_failure();
  if (detail.empty() && !words.empty()) detail = words;
  show_error_screen(frame, {error.number(), detail, request.Status, request.DetailCode,
                            request.Operation, request.FileName});
  frame.ErrorScreenShown = true;
}

// The handler of the error being thrown, before the error screen was shown: Esc at the printer
// message goes on to the recovery without the error screen (the operator cancelled the job); any
// other error is shown.
void handle_run_time_error(Frame& frame) {
  try {
    throw;
  } catch (const PrinterGivenUp&) {
    frame.files.abandon_open_work();
    note_outcome(frame, OUTCOME_REFUSED);
  } catch (...) {
    show_run_time_error(frame, current_error());
  }
}

// The handler once the error screen was shown: a key; Esc ends the program at once.
bool end_on_error_key(Frame& frame) {
  frame.files.abandon_open_work();
  note_outcome(frame, OUTCOME_ERROR);
  clear_status_lines(frame);
  frame.LastKey = read_error_key(frame);
  return frame.LastKey == platform::KEY_ESC;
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

// The three-stage recovery. A further error inside a stage goes to the handler in force: until
// the error screen was shown that is the program's own (a printer may be retried, any other error
// is shown); after it, a key, Esc ending the program at once. Then the next stage.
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

void check_next_program(const NextProgram& next) {
  if (!next.name.empty() && !platform::is_plain_program_name(next.name)) {
    throw RunTimeError(ERROR_BAD_NAME, "program name \"" + next.name + "\"");
  }
}

}  // namespace

PrinterGivenUp::PrinterGivenUp() : std::runtime_error("printing given up by the operator") {}

NextProgram run_program(Frame& frame, const ProgramDefinition& definition, ProgramMain main) {
  frame.program = definition;
  try {
    start_up(frame);
    auto next = main(frame);
    check_next_program(next);
    return next;
  } catch (...) {
    handle_run_time_error(frame);
  }
  return exit_after_error(frame);
}

int start_program_frame(const ProgramDefinition& definition, ProgramMain main) {
  const auto bytes = platform::read_hand_over();
  auto hand_over = bytes ? decode_hand_over(*bytes) : std::nullopt;
  if (!hand_over) {
    std::cerr << START_FROM_KELTO << '\n';
    return OUTCOME_ERROR;
  }
  auto& station = hand_over->station;
  std::unique_ptr<platform::Terminal> terminal;
  try {
    terminal = station.unattended ? platform::open_unattended_terminal(station.keys, std::cerr)
                                  : platform::open_screen_terminal();
  } catch (const std::runtime_error& error) {
    std::cerr << "The screen could not be opened: " << error.what() << '\n';
    return OUTCOME_ERROR;
  }
  auto files = std::make_unique<platform::KeyedFileManager>(platform::FileManagerSettings{
      hand_over->common.DataDirectory, std::chrono::milliseconds(station.lock_timeout_ms)});
  std::optional<std::filesystem::path> device;
  if (!station.printer_path.empty()) device = station.printer_path;
  platform::Printer printer(device,
                            std::filesystem::path(hand_over->common.DataDirectory) / "printed");

  Frame frame(std::move(*hand_over), *terminal, *files, printer);
  auto next = run_program(frame, definition, std::move(main));

  // Nothing of this program's file work may outlive it: the next program starts clean.
  frame.files.abandon_open_work();
  frame.files.close_all_files();
  files.reset();
  if (next.name.empty()) {
    terminal->close();
    return next.exit_status;
  }
  frame.station().keys = terminal->remaining_keys();
  // Only a program that printed changes where the last printed job went.
  if (!printer.last_job().empty()) frame.station().last_report = printer.last_job().string();
  if (!platform::program_installed(next.name) && next.name != frame.common().MenuProgramName) {
    frame.terminal.notice(next.name + " is not installed.");
    note_outcome(frame, OUTCOME_ERROR);
    next.name = frame.common().MenuProgramName;
  }
  terminal->suspend_for_next_program();
  const auto reason = platform::start_program(next.name, encode_hand_over(frame.hand_over));
  terminal->close();
  std::cerr << next.name << " could not be started: " << reason << '\n' << START_FROM_KELTO << '\n';
  return OUTCOME_ERROR;
}

}  // namespace kelto::frame
