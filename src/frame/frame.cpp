// The start-up every program runs first, a program's run inside the recovery, and the process
// around it: reading the hand-over and starting the next program.
#include "frame/frame.h"

#include <iostream>
#include <stdexcept>

#include "frame/errors.h"
#include "frame/recovery.h"
#include "platform/code_page.h"
#include "platform/process.h"

namespace kelto::frame {
namespace {

std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

ColourPairValue colour_pair_at(const CommonBlock& block, int position) {
  return {static_cast<std::int16_t>(read_parameter_code(block, position)),
          static_cast<std::int16_t>(read_parameter_code(block, position + 1))};
}

// The start-up before the main routine runs (run_program's try is the handler it runs under):
// the cursor hidden, a start by no other program refused, the parameter string unpacked, the
// clock read.
void start_up(Frame& frame) {
  frame.terminal.show_cursor(false);
  auto& block = frame.common();
  if (block.HandOverCode.empty()) throw error_in_nothing(ERROR_NOT_STARTED_FROM_MENU);

  frame.NetworkType = read_parameter_code(block, parameter::NETWORK_TYPE);
  frame.StationCode = read_parameter(block, parameter::STATION_CODE, 3);
  if (!platform::is_station_code(frame.StationCode)) {
    throw error_in_nothing(ERROR_BAD_NAME, "station code \"" + frame.StationCode + "\"");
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

void check_next_program(const NextProgram& next) {
  if (!next.name.empty() && !platform::is_plain_program_name(next.name)) {
    throw error_in_nothing(ERROR_BAD_NAME, "program name \"" + next.name + "\"");
  }
}

}  // namespace

std::filesystem::path last_job_note(const Frame& frame) {
  return std::filesystem::path(frame.hand_over.common.DataDirectory) /
         ("LASTJOB." + frame.StationCode);
}

void note_finished_job(Frame& frame) {
  const auto& job = frame.printer.last_printed_job();
  if (job.place.empty() || job == frame.noted_job) return;
  frame.noted_job = job;
  (void)platform::note_last_job(last_job_note(frame), job);
}

platform::PrintedJob last_printed_job(const StationSettings& station) {
  platform::PrintedJob job;
  if (station.last_report.empty()) return job;
  job.place = station.last_report;
  job.kind = static_cast<platform::PrintedJob::Kind>(station.last_report_kind);
  // A place without its kind is a job file, as every job was before the kinds were kept.
  if (job.kind == platform::PrintedJob::Kind::none) job.kind = platform::PrintedJob::Kind::job_file;
  job.from = station.last_report_from;
  job.to = station.last_report_to;
  job.stopped = station.last_report_stopped;
  return job;
}

void set_last_printed_job(StationSettings& station, const platform::PrintedJob& job) {
  station.last_report = job.place.string();
  station.last_report_kind = static_cast<int>(job.kind);
  station.last_report_from = job.from;
  station.last_report_to = job.to;
  station.last_report_stopped = job.stopped;
}

std::string file_failure(const Frame& frame) {
  return platform::shown_in_code_page(frame.files.last_failure());
}

NextProgram run_program(Frame& frame, const ProgramDefinition& definition, ProgramMain main) {
  frame.program = definition;
  try {
    start_up(frame);
  } catch (...) {
    handle_run_time_error(frame);
    // The recovery would start the menu program, which would refuse the same hand-over again
    // for ever: the menu program's own refusal ends the run.
    if (frame.program.name == frame.common().MenuProgramName) {
      frame.terminal.notice(START_FROM_KELTO);
      return NextProgram::end(OUTCOME_ERROR);
    }
    return exit_after_error(frame);
  }
  try {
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
  // Only a program that printed changes where the last printed job went. The station keeps it
  // beside its jobs, for the menu of the next start.
  if (!printer.last_job().empty()) {
    set_last_printed_job(frame.station(), printer.last_printed_job());
    ++frame.station().jobs_printed;
    note_finished_job(frame);
  }
  if (next.name.empty()) {
    terminal->close();
    return next.exit_status;
  }
  frame.station().keys = terminal->remaining_keys();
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
