// Starting a job's road, and coming back from one.
#include "host/road.h"

#include "frame/errors.h"
#include "frame/navigation.h"
#include "platform/code_page.h"
#include "platform/process.h"

namespace kelto::host {

std::string missing_program(const Job& job) {
  for (const auto name : {job.start, job.program}) {
    if (!platform::program_installed(name)) return std::string(name);
  }
  return {};
}

frame::NextProgram start_job(frame::Frame& frame, const Job& job) {
  auto& common = frame.common();
  common.ProgramStack = "0";
  frame::rewrite_stack_mirror(common);
  common.OptionsString.clear();
  common.CurrentProgramName = std::string(job.program);
  common.ReturnProgramName = common.MenuProgramName;
  common.HandOverCode = job.statement_choice > 0 ? std::to_string(job.statement_choice) : "0";
  frame.station().form_place = {};  // a new job's form starts at its first field
  return {std::string(job.start)};
}

frame::NextProgram back_to_menu(frame::Frame& frame) {
  frame::Navigation navigation;
  navigation.NextProgramName = frame.common().MenuProgramName;
  return frame::chain_with_stack_reset(frame, navigation);
}

LedgerSummary refresh_ledger_summary(frame::Frame& frame) {
  const std::filesystem::path directory(frame.common().DataDirectory);
  std::optional<ledger_files::ControlRecord> control;
  if (data_file_exists(directory, "GLCTL")) {
    auto read = read_control_record(frame.files, frame.NetworkType);
    // The file manager's words, in UTF-8 as the load prints them, go on the menu in the code page.
    if (read.error_number != 0) {
      throw frame::RunTimeError(read.error_number, platform::shown_in_code_page(read.problem));
    }
    control = read.record;
  }
  auto summary = summarise_ledger(directory, control);
  apply_ledger_summary(frame.common(), summary);
  return summary;
}

}  // namespace kelto::host
