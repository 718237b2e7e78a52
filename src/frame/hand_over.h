// What travels from program to program: the common block, and beside it the station's settings
// that the host fills (they are not part of the block and no program of the ledger reads them
// but through the frame).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "frame/common_block.h"

namespace kelto::frame {

// Exit statuses of an unattended run.
inline constexpr int OUTCOME_DONE = 0;
inline constexpr int OUTCOME_REFUSED = 1;  // refused, cancelled, or entries passed over
inline constexpr int OUTCOME_ERROR = 2;    // an error screen, or a wrong command line

// Where the options form was left when it started its program, so that it comes back there, and
// the last printed job as it stood then: a newer one is that program's.
struct FormPlace {
  std::string program;  // empty: the form has started nothing since the menu
  int field = 0;
  std::string last_report;
  int jobs_printed = 0;  // the station's count then: a job to the same place again is a new one

  bool operator==(const FormPlace&) const = default;
};

struct StationSettings {
  bool unattended = false;
  std::string printer_path;  // empty: one job file per job in DATA/printed/
  std::string fixed_clock;   // "YYYY-MM-DDTHH:MM", empty: the system clock
  int node_number = 1;       // distinct for each running station
  int lock_timeout_ms = 59'340;
  // Unattended: the options text still to be filled into the form, its destination, the keys
  // not used yet, and the worst outcome so far.
  std::optional<std::string> pending_options;
  std::string pending_destination = "screen";
  std::string run_program;  // the program `kelto run` asked for
  std::deque<std::string> keys;
  int outcome = OUTCOME_DONE;
  // Where the last printed job went, for the menu: its place, its kind (platform::PrintedJob's),
  // the bytes of a file it was appended to, whether the operator stopped it, and how many jobs
  // the station has printed.
  std::string last_report;
  int last_report_kind = 0;
  std::uint64_t last_report_from = 0, last_report_to = 0;
  bool last_report_stopped = false;
  int jobs_printed = 0;
  FormPlace form_place;
  // A printed job the viewer shows once in place of the station's report file.
  std::string view_report;

  bool operator==(const StationSettings&) const = default;
};

struct HandOver {
  CommonBlock common;
  StationSettings station;
  bool operator==(const HandOver&) const = default;
};

std::string encode_hand_over(const HandOver& hand_over);
// nullopt when the bytes are damaged: such a hand-over counts as none.
std::optional<HandOver> decode_hand_over(std::string_view bytes);

}  // namespace kelto::frame
