// Logical records as advisory file locks, all or none within the time-out.
#include "platform/logical_records.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/keyed_files.h"

namespace kelto::platform {

std::string_view without_length_character(std::string_view name) {
  if (!name.empty() && static_cast<unsigned char>(name.front()) == name.size() - 1) {
    return name.substr(1);
  }
  return name;
}

int LogicalRecords::log(std::string_view name) {
  const auto plain = without_length_character(name);
  if (!is_plain_file_name(plain)) return LOGICAL_RECORD_BAD_NAME;
  if (std::find(logged_.begin(), logged_.end(), plain) == logged_.end()) {
    logged_.emplace_back(plain);
  }
  return LOGICAL_RECORD_DONE;
}

// One try at every logged record not yet held. On failure the ones taken in this try are let
// go again, so that no station sits on half a set while it waits.
bool LogicalRecords::take_missing(std::vector<std::string>& taken) {
  for (const auto& name : logged_) {
    if (held_.count(name) != 0) continue;
    auto lock = FileLock::try_take(directory_ / (name + ".lock"));
    if (!lock) {
      for (const auto& done : taken) held_.erase(done);
      taken.clear();
      return false;
    }
    held_.emplace(name, std::move(*lock));
    taken.push_back(name);
  }
  return true;
}

int LogicalRecords::lock_logged_set(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int answer = LOGICAL_RECORD_TIMED_OUT;
  problem_.clear();
  try {
    make_lock_folder(directory_);
    for (;;) {
      std::vector<std::string> taken;
      if (take_missing(taken)) return LOGICAL_RECORD_DONE;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(LOCK_POLL_INTERVAL);
    }
  } catch (const std::system_error& failure) {
    answer = LOGICAL_RECORD_FAILED;
    problem_ = failure.what();
  }
  // Given up: the station holds none of the set.
  for (const auto& name : logged_) held_.erase(name);
  logged_.clear();
  return answer;
}

void LogicalRecords::release(std::string_view name) {
  const auto plain = without_length_character(name);
  if (const auto found = held_.find(plain); found != held_.end()) held_.erase(found);
  logged_.erase(std::remove(logged_.begin(), logged_.end(), plain), logged_.end());
}

void LogicalRecords::release_all() {
  held_.clear();
  logged_.clear();
}

}  // namespace kelto::platform
