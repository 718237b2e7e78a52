// What the host's tests share: the sample company, a scratch directory of a test's own, and
// `kelto` run as an operator runs it, from a shell, with what it wrote to standard output and
// standard error kept in files beside the data directory.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace kelto::host::testing {

inline const std::filesystem::path SAMPLE =
    std::filesystem::path(KELTO_SOURCE_DIR) / "examples" / "sample-company";

// A new directory under the system's temporary one, named for the kind of test it serves.
inline std::filesystem::path make_scratch_directory(std::string_view kind) {
  std::random_device random;
  auto root = std::filesystem::temp_directory_path() /
              ("kelto-" + std::string(kind) + "-" + std::to_string(random()));
  std::filesystem::create_directories(root);
  return root;
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::filesystem::path ledger_executables() {
  const auto bin = std::getenv("KELTO_BIN");
  return bin ? bin : "";
}

// `prefix` goes in front of the command, as a wrapper that runs it as another user, and `bin`
// is where that user finds the executables.
inline Outcome run_kelto(const std::filesystem::path& data, const std::filesystem::path& scratch,
                         const std::string& arguments, const std::string& prefix = "",
                         const std::filesystem::path& bin = ledger_executables()) {
  const std::string command = prefix + "'" + bin.string() + "/kelto' --data '" + data.string() +
                              "' " + arguments + " >'" + (scratch / "out").string() + "' 2>'" +
                              (scratch / "err").string() + "' </dev/null";
  Outcome run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(scratch / "out");
  run.err = read_file(scratch / "err");
  return run;
}

}  // namespace kelto::host::testing
