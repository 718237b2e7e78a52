// `kelto` run as an operator runs it, from a shell, with what it wrote to standard output and
// standard error kept in files beside the data directory.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelto::host::testing {

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `prefix` goes in front of the command, as a wrapper that runs it as another user.
inline Outcome run_kelto(const std::filesystem::path& data, const std::filesystem::path& scratch,
                         const std::string& arguments, const std::string& prefix = "") {
  const auto bin = std::getenv("KELTO_BIN");
  const std::string command = prefix + "'" + (bin ? bin : "") + "/kelto' --data '" + data.string() +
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
