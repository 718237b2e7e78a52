// The `kelto` command: parses the command line and starts the station's first program, or loads
// and dumps data files.
#include "host/kelto.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "frame/hand_over.h"
#include "host/command_line.h"
#include "host/csv_dump.h"
#include "host/csv_load.h"
#include "host/ledger_summary.h"
#include "host/messages.h"
#include "host/station_setup.h"
#include "platform/code_page.h"
#include "platform/process.h"

namespace kelto::host {
namespace {

// Through `tell`: the line quotes what the operator gave, and a control character in it would
// act on the terminal.
int complain(const std::string& line, int status) {
  tell("kelto: " + line);
  return status;
}

// What went to standard output is written only once it is flushed and closed: a full disk or a
// descriptor closed by the caller shows there, and the command is then not done.
int finish_standard_output(int status, const std::string& what) {
  std::cout.flush();
  std::optional<std::string> reason;
  if (!std::cout) reason = "";
  if (auto closed = platform::close_standard_output(); closed && !reason) reason = closed;
  if (!reason || status != frame::OUTCOME_DONE) return status;
  return complain(what + " could not be written" + (reason->empty() ? "" : " (" + *reason + ")"),
                  frame::OUTCOME_ERROR);
}

// One directory, however it is spelt ("//srv/books", "books/", "./books", "link/../books"): made
// absolute, with each run of slashes as one and none at its end, and otherwise as typed, so that
// its links and ".." are followed as the system follows them in every open.
std::string one_directory(const std::string& directory) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(directory, error);
  const auto& text = error ? directory : absolute.native();
  std::string path;
  for (const char c : text) {
    if (c == '/' && !path.empty() && path.back() == '/') continue;
    path += c;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A folder holds books once a load has made its database or a file's definition; nothing is made
// in any other but by a load. A database file of no bytes holds nothing, unless its log holds
// what has not yet been written into it.
bool holds_books(const std::filesystem::path& directory) {
  std::error_code error;
  const auto has_bytes = [&](const char* name) {
    const auto size = std::filesystem::file_size(directory / name, error);
    return !error && size > 0;
  };
  if (std::filesystem::exists(directory / "kelto.db", error)) {
    // A database that cannot be sized (not a regular file) is left to be refused by name.
    if (!std::filesystem::is_regular_file(directory / "kelto.db", error)) return true;
    return has_bytes("kelto.db") || has_bytes("kelto.db-wal");
  }
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() == ".IDX") return true;
  }
  return false;
}

// The menu, or an unattended road to one job: fills the hand-over and starts GLMENU.
int start_station(const Command& command) {
  StationChoice choice{command.data, command.station, command.network, command.printer,
                       command.now};
  std::optional<ledger_files::ControlRecord> control;
  if (data_file_exists(choice.data_directory, "GLCTL")) {
    platform::KeyedFileManager files({choice.data_directory});
    auto read = read_control_record(files, command.network ? 1 : 0);
    if (read.error_number != 0) {
      return complain("the data files in " + choice.data_directory.string() +
                          " cannot be read: " + read.problem,
                      frame::OUTCOME_ERROR);
    }
    control = read.record;
  }
  const auto claim = platform::claim_station(choice.data_directory, choice.station_code);
  if (claim.in_use) {
    return complain("station " + choice.station_code + " is already in use in " +
                        choice.data_directory.string(),
                    frame::OUTCOME_REFUSED);
  }
  if (!claim.node) {
    return complain("station " + choice.station_code + " cannot be claimed: " + claim.problem,
                    frame::OUTCOME_ERROR);
  }
  auto hand_over =
      make_hand_over(choice, summarise_ledger(choice.data_directory, control), *claim.node);
  if (command.verb == Verb::run) {
    auto& station = hand_over.station;
    station.unattended = true;
    station.run_program = command.name;
    station.pending_options = command.options.value_or("");
    station.pending_destination = command.destination;
    station.keys.assign(command.keys.begin(), command.keys.end());
  }
  const auto reason = platform::start_program(MENU_PROGRAM, frame::encode_hand_over(hand_over));
  return complain(std::string(MENU_PROGRAM) + " could not be started: " + reason,
                  frame::OUTCOME_ERROR);
}

}  // namespace

int kelto_main(std::span<const std::string> arguments) {
  const auto parsed = parse_command_line(arguments);
  if (!parsed.command) {
    return complain(parsed.error + " (kelto --help tells more)", frame::OUTCOME_ERROR);
  }
  auto command = *parsed.command;
  // Only a load makes a data directory: a mistyped one is said to be missing, a folder without
  // books to hold none. A dump only reads it; everything else writes there.
  if (command.verb != Verb::help) {
    const auto typed = command.data;
    command.data = one_directory(typed);
    // A login that may not look inside the directory (one outside the group that shares it) is
    // told so, whatever the command: the books are there, and nothing can be read or made.
    if (const int refused = platform::directory_entry_refused(command.data); refused != 0) {
      return complain("the data directory " + command.data + " cannot be opened by this login (" +
                          std::strerror(refused) + ")",
                      frame::OUTCOME_ERROR);
    }
    std::error_code error;
    const bool there = std::filesystem::is_directory(command.data, error);
    if (command.verb != Verb::load && !there) {
      return complain("no data directory " + typed, frame::OUTCOME_ERROR);
    }
    if (command.verb != Verb::load && !holds_books(command.data)) {
      return complain("the directory " + typed + " holds no data files (kelto load makes them)",
                      frame::OUTCOME_ERROR);
    }
    if (there && command.verb != Verb::dump && !platform::directory_can_be_written(command.data)) {
      return complain(
          "the data directory " + command.data + " cannot be written (kelto dump reads it)",
          frame::OUTCOME_ERROR);
    }
  }
  // A reader of standard output that has gone (a pipe into `head`) is output that cannot be
  // written, said as such, not an end by a signal with nothing said.
  if (command.verb == Verb::help || command.verb == Verb::dump) std::signal(SIGPIPE, SIG_IGN);
  switch (command.verb) {
    case Verb::help:
      std::cout << help_text();
      return finish_standard_output(frame::OUTCOME_DONE, "the help");
    case Verb::load:
      return load_command(command);
    case Verb::dump:
      return finish_standard_output(dump_command(command), "the CSV");
    case Verb::menu:
    case Verb::run:
      return start_station(command);
  }
  return frame::OUTCOME_ERROR;
}

}  // namespace kelto::host
