// The journal listings' road through the real executables: a data directory of its own, the
// sample company's books loaded into it, and `kelto` run on it with a fixed clock.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kelto::journals_road {

namespace fs = std::filesystem;

inline const fs::path SAMPLE =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "sample-company";

struct Outcome {
  int status = -1;
  std::string out, err;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline int count_of(const std::string& text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class JournalsRoad : public ::testing::Test {
 protected:
  JournalsRoad() {
    std::random_device random;
    root = fs::temp_directory_path() / ("kelto-journals-" + std::to_string(random()));
    fs::create_directories(root);
    data = root / "data";
  }
  // A ledger that a walk left may still be closing its files as the directory goes: try again
  // for a moment rather than throw from a destructor.
  ~JournalsRoad() override {
    std::error_code error;
    for (int attempt = 0; attempt < 50; ++attempt) {
      fs::remove_all(root, error);
      if (!error) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // `prefix` goes in front of the command: a umask, a time limit, a wrapper.
  Outcome kelto(const std::string& arguments, const std::string& prefix = "") {
    const auto bin = std::getenv("KELTO_BIN");
    const std::string command = prefix + "'" + (bin ? bin : "") + "/kelto' --data '" +
                                data.string() + "' --now 2026-12-30T09:15 " + arguments + " >'" +
                                (root / "out").string() + "' 2>'" + (root / "err").string() +
                                "' </dev/null";
    Outcome run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(root / "out");
    run.err = read_file(root / "err");
    return run;
  }

  void load_sample_books() { ASSERT_EQ(kelto("load '" + SAMPLE.string() + "'").status, 0); }
  // The entries waiting in station 001's temporary post files.
  int temporary_entries() {
    const auto dump = kelto("dump GLTJE001");
    EXPECT_EQ(dump.status, 0) << dump.err;
    return static_cast<int>(lines_of(dump.out).size()) - 1;
  }

  fs::path root, data;
};

}  // namespace kelto::journals_road
