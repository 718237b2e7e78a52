// LDUFEEDS: lists the other modules' entries that wait in the station's temporary post files by
// starting the post list through the options form, and takes it back. Handing entries over and
// posting them is the other modules' own work, so nothing is posted here.
#include "frame/hand_over.h"
#include "frame/navigation.h"
#include "frame/screen.h"
#include "host/ledger_summary.h"
#include "host/road.h"
#include "host/siblings.h"

namespace kelto::host {
namespace {

constexpr int FEEDS_PROGRAM_NUMBER = 5;
constexpr int POST_LIST_NUMBER = 6;

}  // namespace

frame::NextProgram run_module_feeds(frame::Frame& frame) {
  auto& common = frame.common();
  common.ProgramTitle = "Other Module Entries";
  frame::Navigation navigation;
  navigation.CurrentProgramNumber = FEEDS_PROGRAM_NUMBER;
  frame::pop_program_stack(frame, navigation);
  // The post list comes back here only once "Y" has removed the entries it listed.
  if (navigation.CurrentProgramNumber == POST_LIST_NUMBER) {
    frame::show_message_and_wait(
        frame,
        "The entries listed were removed from station " + frame.StationCode + "'s post files.",
        frame::MessageWaitEnd::keep_going);
    return back_to_menu(frame);
  }
  const std::filesystem::path directory(common.DataDirectory);
  if (!data_file_exists(directory, "GLTJE" + frame.StationCode) ||
      !data_file_exists(directory, "GLTAM" + frame.StationCode)) {
    frame::show_message_and_wait(
        frame, "No other-module entries wait for station " + frame.StationCode + ".",
        frame::MessageWaitEnd::keep_going);
    note_outcome(frame, frame::OUTCOME_REFUSED);
    return back_to_menu(frame);
  }
  // Queued under the post list, so that it comes back here; the form starts it.
  navigation.CurrentProgramNumber = FEEDS_PROGRAM_NUMBER;
  navigation.TargetProgramNumber = POST_LIST_NUMBER;
  frame::push_program_and_pick_next(frame, navigation);
  common.CurrentProgramName = std::string(frame::program_table_name(POST_LIST_NUMBER));
  common.OptionsString.clear();
  common.HandOverCode = "0";
  return {std::string(frame::OUTPUT_OPTIONS_PROGRAM)};
}

frame::NextProgram run_not_in_module(frame::Frame& frame, std::string_view what) {
  frame.common().ProgramTitle = std::string(what);
  frame::show_message_and_wait(frame,
                               std::string(what) + " is not part of the general ledger module.",
                               frame::MessageWaitEnd::keep_going);
  note_outcome(frame, frame::OUTCOME_REFUSED);
  return back_to_menu(frame);
}

}  // namespace kelto::host
