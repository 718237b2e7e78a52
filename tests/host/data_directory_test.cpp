// What `kelto` does with a data directory that is not there, one without its database, and one
// that cannot be written (a backup on read-only media): only a load makes either, and a dump
// reads what it can.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "host/kelto_command.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

using testing::SAMPLE;
// A user that owns nothing here, for a directory's mode to mean something to a process of root.
constexpr const char* SETPRIV = "/usr/bin/setpriv";
constexpr const char* AS_OTHER_USER =
    "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";

using testing::Outcome;

class DataDirectoryTest : public ::testing::Test {
 protected:
  DataDirectoryTest() {
    root = testing::make_scratch_directory("directory");
    data = root / "data";
  }
  ~DataDirectoryTest() override {
    std::error_code ignored;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }

  Outcome kelto(const std::string& arguments, const std::string& prefix = "") {
    return testing::run_kelto(data, root, arguments, prefix);
  }
  std::vector<std::string> names_in_data() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root, data;
};

TEST_F(DataDirectoryTest, OnlyALoadMakesADataDirectoryOrItsDatabase) {
  for (const char* command : {"", "run LDUDROPS --keys Esc", "dump GLCTL"}) {
    const auto run = kelto(command);
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "kelto: no data directory " + data.string() + "\n") << command;
    EXPECT_FALSE(fs::exists(data)) << command;
  }

  ASSERT_EQ(kelto("load '" + SAMPLE.string() + "'").status, 0);
  fs::remove(data / "kelto.db");
  for (const char* command : {"run LDUDROPS --keys Esc", "dump GLCTL"}) {
    const auto run = kelto(command);
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_NE(run.err.find("GLCTL: the data directory holds no database (kelto.db)"),
              std::string::npos)
        << command << ": " << run.err;
    EXPECT_FALSE(fs::exists(data / "kelto.db")) << command;
  }
}

TEST_F(DataDirectoryTest, AFolderWithoutBooksIsNoDataDirectoryAndNothingIsMadeInIt) {
  fs::create_directories(data);
  for (const char* command : {"", "run LDRCHART --options '       Y'", "dump GLCTL"}) {
    const auto run = kelto(command);
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "kelto: no data directory " + data.string() + "\n") << command;
    EXPECT_EQ(names_in_data(), std::vector<std::string>{}) << command;
  }
}

// "//srv/books" (a script's "$ROOT/$NAME" with ROOT=/), a trailing slash, "./", "..", a linked
// parent, and characters a file URI gives a meaning to: one directory for every command.
TEST_F(DataDirectoryTest, OneDirectoryWhateverItsSpelling) {
  const auto odd = root / "odd %41 ?x #y";
  fs::create_directories(root / "real");
  fs::create_symlink(root / "real", root / "linked");
  // Through this link, ".." is the link's target's parent, not the folder the link stands in.
  fs::create_directories(root / "deep");
  fs::create_symlink(root / "real", root / "deep" / "link");
  const auto books = odd.string();
  ASSERT_EQ(testing::run_kelto("/" + books, root, "load '" + SAMPLE.string() + "'").status, 0);
  const auto control = testing::run_kelto(odd, root, "dump GLCTL");
  ASSERT_EQ(control.status, 0) << control.err;
  fs::rename(odd, root / "real" / "books");
  for (const auto& spelling :
       {"/" + (root / "real" / "books").string(), (root / "real" / "books/").string(),
        (root / "real" / "." / "books").string(),
        (root / "real" / ".." / "real" / "books").string(), (root / "linked" / "books").string(),
        (root / "deep" / "link" / ".." / "real" / "books").string()}) {
    const auto dump = testing::run_kelto(spelling, root, "dump GLCTL");
    EXPECT_EQ(dump.status, 0) << spelling << ": " << dump.err;
    EXPECT_EQ(dump.out, control.out) << spelling;
    const auto chart = testing::run_kelto(spelling, root, "run LDRCHART --options '       Y'");
    EXPECT_EQ(chart.status, 0) << spelling << ": " << chart.err;
    const auto load =
        testing::run_kelto(spelling, root, "load '" + (SAMPLE / "GLCTL.csv").string() + "'");
    EXPECT_EQ(load.status, 0) << spelling << ": " << load.err;
  }
}

TEST_F(DataDirectoryTest, ADirectoryThatCannotBeWrittenIsDumpedAndRefusesTheRest) {
  // Root writes whatever a directory's mode says: the reader is then another user.
  std::string reader;
  if (::geteuid() == 0) {
    if (::access(SETPRIV, X_OK) != 0) {
      GTEST_SKIP() << "run as root, where a directory's mode stops no write, and without "
                   << SETPRIV << " to run as another user";
    }
    reader = AS_OTHER_USER;
  }
  ASSERT_EQ(kelto("load '" + SAMPLE.string() + "'").status, 0);
  const auto chart = kelto("dump GLACCTNN");
  const auto control = kelto("dump GLCTL");
  ASSERT_EQ(chart.status, 0);
  fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto names = names_in_data();

  const auto chart_read = kelto("dump GLACCTNN", reader);
  EXPECT_EQ(chart_read.status, 0) << chart_read.err;
  EXPECT_EQ(chart_read.out, chart.out);
  EXPECT_EQ(kelto("dump GLCTL", reader).out, control.out);
  for (const auto& command :
       {std::string(), std::string("run LDUDROPS --keys Esc"), "load '" + SAMPLE.string() + "'"}) {
    const auto run = kelto(command, reader);
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_EQ(run.err, "kelto: the data directory " + data.string() +
                           " cannot be written (kelto dump reads it)\n")
        << command;
  }
  EXPECT_EQ(names_in_data(), names);
}

}  // namespace
}  // namespace kelto::host
