// A station's claim on its code in a data directory, and the node number that goes with it.
#include <system_error>

#include "platform/file_lock.h"
#include "platform/plain_name.h"
#include "platform/process.h"

namespace kelto::platform {
namespace {

constexpr int NODE_NUMBERS = 999;

std::string node_file_name(int node) {
  auto digits = std::to_string(node);
  digits.insert(0, 3 - digits.size(), '0');
  return "node-" + digits + ".lock";
}

}  // namespace

bool is_station_code(std::string_view code) { return code.size() == 3 && is_plain_name(code, 3); }

// Both locks are held by descriptors that survive exec: the claim lasts as long as the chain of
// programs this process becomes, and no longer.
StationClaim claim_station(const std::filesystem::path& data_directory,
                           std::string_view station_code) {
  StationClaim answer;
  if (!is_station_code(station_code)) {
    answer.problem = "a station code is three upper-case letters or digits";
    return answer;
  }
  const auto directory = data_directory / "stations";
  try {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
      answer.problem = directory.string() + ": " + error.message();
      return answer;
    }
    auto claim = FileLock::try_take(directory / (std::string(station_code) + ".lock"),
                                    FileLock::OnExec::keep);
    if (!claim) {
      answer.in_use = true;
      return answer;
    }
    for (int node = 1; node <= NODE_NUMBERS; ++node) {
      auto held = FileLock::try_take(directory / node_file_name(node), FileLock::OnExec::keep);
      if (!held) continue;
      held->keep_until_process_ends();
      claim->keep_until_process_ends();
      answer.node = node;
      return answer;
    }
    answer.problem = "all " + std::to_string(NODE_NUMBERS) + " node numbers are in use";
  } catch (const std::system_error& error) {
    answer.problem = error.what();
  }
  return answer;
}

}  // namespace kelto::platform
