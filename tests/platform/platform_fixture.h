// Shared pieces of the platform tests: a temporary data directory, one data file's requests as
// an access routine makes them, and a child process with a way to signal it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/keyed_files.h"

namespace kelto::platform::testing {

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelto-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file of 12-byte records: key 0 is the code (positions 1-4), key 1 the group (5-6).
inline FileDefinition two_key_definition() { return {12, {{{1, 4}}, {{5, 2}}}}; }

inline std::string record(std::string_view code, std::string_view group,
                          std::string_view rest = "......") {
  return std::string(code) + std::string(group) + std::string(rest);
}

// One file's requests, keeping its FileState in the request between calls.
class KeyedFile {
 public:
  KeyedFile(KeyedFileManager& manager, std::string name = "GLTEST")
      : manager_(manager), name_(std::move(name)) {
    create = write_create_block(two_key_definition());
  }

  // The status, or the error number negated when the request ended with one.
  int run(std::int16_t operation, int key = 0) {
    request.FileName = name_;
    request.Operation = operation;
    request.KeyNumber = static_cast<std::int16_t>(key);
    request.LockState = static_cast<std::int16_t>(lock_state);
    manager_.perform_file_request(request, buffer, create);
    return request.ErrorNumber != 0 ? -request.ErrorNumber : request.Status;
  }
  // A get with the key fields of `wanted` in the buffer; the code of the record read, or the
  // status (or error) when it failed.
  std::string get(std::int16_t operation, int key = 0, std::string_view wanted = "") {
    if (!wanted.empty()) buffer = std::string(wanted);
    const auto answer = run(operation, key);
    if (answer < 0) return "error " + std::to_string(-answer);
    return answer == STATUS_OK ? buffer.substr(0, 4) : "status " + std::to_string(answer);
  }
  int put(std::int16_t operation, std::string_view text) {
    buffer = std::string(text);
    return run(operation);
  }

  FileRequest request;
  std::string buffer;
  CreateBlock create{};
  int lock_state = 0;

 private:
  KeyedFileManager& manager_;
  std::string name_;
};

inline FileManagerSettings settings_for(
    const std::filesystem::path& directory,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(5'000)) {
  return {.data_directory = directory, .lock_timeout = timeout, .may_create_database = true};
}

// A one-way signal between two processes over a pipe.
class Signal {
 public:
  Signal() {
    if (::pipe(descriptors_) != 0) std::abort();
  }
  ~Signal() {
    ::close(descriptors_[0]);
    ::close(descriptors_[1]);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void send() { (void)!::write(descriptors_[1], "!", 1); }
  bool wait() {
    char c = 0;
    return ::read(descriptors_[0], &c, 1) == 1;
  }

 private:
  int descriptors_[2] = {-1, -1};
};

// Runs `body` in a child process, which ends with its answer as exit status.
inline pid_t run_in_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  return child;
}

inline int exit_status_of(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kelto::platform::testing
