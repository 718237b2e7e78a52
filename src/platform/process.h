// Starting the next program, and the hand-over that travels with it: the bytes of the common
// block and the station's settings, in an inherited memory file whose descriptor is named in the
// environment. Only the station's claim outlives the start; every other lock dies with it.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::platform {

// A program name is a plain name: upper-case letters and digits, 1 to 8 characters.
bool is_plain_program_name(std::string_view name);

// The hand-over this process was started with, or nullopt when there is none. Its descriptor
// (named in KELTO_HANDOVER_FD) is read once and closed.
std::optional<std::string> read_hand_over();

// Replaces this process with the program of that name in this executable's own directory
// (exec, never a shell), handing `bytes` over. Returns only when it could not be started, with
// the reason.
std::string start_program(std::string_view name, std::string_view bytes);

// True when a program of that name is in this executable's own directory.
bool program_installed(std::string_view name);

// Writes every byte to the descriptor, going on after an interrupted write; false when it could
// not.
bool write_all(int descriptor, std::string_view bytes);

// Closes standard output, where a file system reports what it could not write (once the C++
// and C streams are flushed); the reason when the close failed, else none. Nothing may be written
// to standard output after it.
std::optional<std::string> close_standard_output();

// The directory of the running executable; empty when it cannot be known (no /proc in a container
// or a chroot), and `why`, when given, says why. Then no program is started, rather than one
// found somewhere else.
std::filesystem::path own_directory(std::string* why = nullptr);

// Whether this process may make and change files in the directory (false too when it is not
// there).
bool directory_can_be_written(const std::filesystem::path& directory);
// Why this process may not look inside the directory (or reach it), as an errno; 0 when it may,
// and also when the directory, or a folder on its way, is simply not there.
int directory_entry_refused(const std::filesystem::path& directory);

// A station code is three upper-case letters or digits.
bool is_station_code(std::string_view code);

// A station code is in use by one process at a time in a data directory. The claim is held by
// a descriptor that survives starting the next program and dies with the process chain.
struct StationClaim {
  std::optional<int> node;  // the node number (1..999) given to the station, when claimed
  bool in_use = false;      // another process holds the code
  std::string problem;      // else why the claim could not be made (a lock file's real reason)
};
StationClaim claim_station(const std::filesystem::path& data_directory,
                           std::string_view station_code);

// The clock: the system's, or a fixed one for reproducible reports ("YYYY-MM-DDTHH:MM").
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool operator==(const LocalTime&) const = default;
};
// The fixed clock's text read, or nullopt when it is not a real date and time in that form.
std::optional<LocalTime> parse_local_time(std::string_view text);
// The fixed clock when it reads as one, else the system clock.
LocalTime local_time(std::string_view fixed_clock);

}  // namespace kelto::platform
