// Starting the next program with the hand-over in an inherited memory file, and reading it back.
#include "platform/process.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/plain_name.h"

// Passes a block of bytes to the next program by replacing this process with it, and lets that
// program pick the bytes up. start_program writes them to a memory file, names its descriptor in
// an environment variable and calls execve, across which the open descriptor keeps its number. In
// the new process read_hand_over finds the variable, removes it and reads the file to its end, so
// a second call finds nothing. Beside this stand small checks on programs and directories, and the
// closing of standard output.
extern char** environ;

namespace kelto::platform {
namespace {

constexpr std::string_view HAND_OVER_VARIABLE = "KELTO_HANDOVER_FD";

std::optional<int> hand_over_descriptor() {
  const char* text = std::getenv(std::string(HAND_OVER_VARIABLE).c_str());
  if (!text) return std::nullopt;
  int descriptor = -1;
  const auto end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, descriptor);
  // The whole text must be one number that fits an int: "7" gives 7, while "7x" stops short of the
  // end and "" and "-1" are refused too.
  if (error != std::errc() || at != end || descriptor < 0) return std::nullopt;
  return descriptor;
}

// This process's environment with the hand-over's descriptor named in it, for the next program.
std::vector<std::string> environment_with(int descriptor) {
  std::vector<std::string> variables;
  const auto prefix = std::string(HAND_OVER_VARIABLE) + "=";
  for (char** variable = environ; variable && *variable; ++variable) {
    // An entry left from an earlier hand-over is dropped, so the name occurs once. The prefix ends
    // in "=", which keeps variables whose names only begin alike.
    if (std::string_view(*variable).rfind(prefix, 0) != 0) variables.emplace_back(*variable);
  }
  variables.push_back(prefix + std::to_string(descriptor));
  return variables;
}

std::string reason(int error) { return std::strerror(error); }

}  // namespace

bool is_plain_program_name(std::string_view name) { return is_plain_name(name, 8); }

std::optional<std::string> read_hand_over() {
  const auto descriptor = hand_over_descriptor();
  if (!descriptor) return std::nullopt;
  // Read once: the descriptor is closed and its name taken away, so nothing started later
  // mistakes another file for it.
  ::unsetenv(std::string(HAND_OVER_VARIABLE).c_str());
  std::string bytes;
  char buffer[65536];
  off_t offset = 0;
  bool sound = true;
  for (;;) {
    // Reading by explicit offset starts at byte 0, although the writer left the descriptor's
    // shared file position at the end of the data.
    const auto count = ::pread(*descriptor, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) sound = false;
    if (count <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
    offset += count;
  }
  ::close(*descriptor);
  // A read that failed partway gives nothing rather than a shortened block. An empty memory file
  // still gives an empty string, not nullopt.
  if (!sound) return std::nullopt;
  return bytes;
}

std::string start_program(std::string_view name, std::string_view bytes) {
  if (!is_plain_program_name(name)) return "\"" + std::string(name) + "\" is not a program name";
  std::string why;
  const auto directory = own_directory(&why);
  // Never a program of the working directory, which anyone may have put there.
  if (directory.empty()) {
    return "the folder of the ledger's own programs cannot be known (" + why + ")";
  }
  const auto path = directory / std::string(name);
  // Without close-on-exec: the memory file is the one descriptor meant to reach the program.
  const int descriptor = ::memfd_create("kelto-hand-over", 0);
  if (descriptor < 0) return "the hand-over could not be made: " + reason(errno);
  if (!write_all(descriptor, bytes)) {
    // Kept before the close, which may change errno.
    const int error = errno;
    ::close(descriptor);
    return "the hand-over could not be written: " + reason(error);
  }
  const auto variables = environment_with(descriptor);
  std::vector<char*> environment;
  // These pointers reach into the strings of `variables`, which must stay alive and unchanged
  // until execve.
  for (const auto& variable : variables) environment.push_back(const_cast<char*>(variable.c_str()));
  environment.push_back(nullptr);
  const std::string program = path.string();
  char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execve(program.c_str(), arguments, environment.data());
  // Reached only when execve failed, as success never returns; this process then carries on with
  // its own environment untouched.
  const int error = errno;
  ::close(descriptor);
  return program + ": " + reason(error);
}

bool program_installed(std::string_view name) {
  if (!is_plain_program_name(name)) return false;
  const auto directory = own_directory();
  if (directory.empty()) return false;
  const auto path = directory / std::string(name);
  struct stat status {};
  // A directory can also have its execute bit set, so the regular-file test is needed; stat
  // follows links, so a link to a program counts.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool directory_can_be_written(const std::filesystem::path& directory) {
  return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

int directory_entry_refused(const std::filesystem::path& directory) {
  if (::access(directory.c_str(), X_OK) == 0 || errno == ENOENT || errno == ENOTDIR) return 0;
  return errno;
}

std::optional<std::string> close_standard_output() {
  if (std::fflush(stdout) != 0) return reason(errno);
  if (::close(STDOUT_FILENO) != 0) return reason(errno);
  return std::nullopt;
}

std::filesystem::path own_directory(std::string* why) {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.is_absolute()) return executable.parent_path();
  if (why) *why = "/proc/self/exe: " + (error ? error.message() : "no full path");
  return {};
}

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A write may take only part: if 4096 of 10000 bytes go out, the next round offers the other
    // 5904.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace kelto::platform
