// The logical records that keep stations apart: names are logged first, then the whole logged
// set is locked at once, or none of it, within a time-out. Each record is an advisory lock on a
// file of its name in DATA/locks/.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"

namespace kelto::platform {

class LogicalRecords {
 public:
  explicit LogicalRecords(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Both answer LOGICAL_RECORD_DONE (0) or a reason (keyed_files.h).
  int log(std::string_view name);
  int lock_logged_set(std::chrono::milliseconds timeout);
  void release(std::string_view name);
  void release_all();
  // Why the last set could not be locked when its answer was LOGICAL_RECORD_FAILED: the lock
  // file and the system's reason.
  const std::string& problem() const { return problem_; }

 private:
  bool take_missing(std::vector<std::string>& taken);
  std::filesystem::path directory_;
  std::vector<std::string> logged_;
  std::map<std::string, FileLock, std::less<>> held_;
  std::string problem_;
};

// A name as the programs pass it may carry a character whose code is its length in front.
std::string_view without_length_character(std::string_view name);

}  // namespace kelto::platform
