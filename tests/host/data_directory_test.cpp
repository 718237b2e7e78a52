// What `kelto` does with a data directory that is not there, one without its database, and one
// that cannot be written (a backup on read-only media): only a load makes either, and a dump
// reads what it can.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "host/kelto_command.h"
#include "support/other_user.h"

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
    return testing::run_kelto(data, root, arguments, prefix, bin);
  }
  std::vector<std::string> names_in_data() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root, data, bin = testing::ledger_executables();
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

// Every data file of the directory as its definitions name them, dumped.
std::map<std::string, std::string> dump_every_file(const fs::path& data, const fs::path& root) {
  std::map<std::string, std::string> dumps;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().extension() != ".IDX") continue;
    const auto name = entry.path().stem().string();
    const auto run = testing::run_kelto(data, root, "dump " + name);
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    dumps[name] = run.out;
  }
  return dumps;
}

void remove_database(const fs::path& data) {
  for (const char* name : {"kelto.db", "kelto.db-wal", "kelto.db-shm"}) fs::remove(data / name);
}

// With its database gone, a directory holds only the definitions of files that went with it: a
// load makes the files afresh, as a first load does, and says so; a restore of the directory's
// own backup then gives back every file.
TEST_F(DataDirectoryTest, ALoadWhereTheDatabaseIsGoneMakesTheFilesAfresh) {
  ASSERT_EQ(kelto("load '" + SAMPLE.string() + "'").status, 0);
  const auto before = dump_every_file(data, root);
  const auto backup = root / "backup";
  fs::create_directories(backup);
  for (const auto& [name, text] : before) std::ofstream(backup / (name + ".csv")) << text;

  remove_database(data);
  const auto chart = kelto("load '" + (backup / "GLACCTNN.csv").string() + "'");
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.err, "kelto: " + data.string() +
                           " held no database (kelto.db) beside the definitions of " +
                           std::to_string(before.size()) +
                           " data files: the data files were made afresh, as a first load makes "
                           "them, and hold what this load gave\n");
  const auto afresh = dump_every_file(data, root);
  EXPECT_EQ(afresh.at("GLACCTNN"), before.at("GLACCTNN"));
  EXPECT_EQ(afresh.at("GLCTL"), before.at("GLCTL").substr(0, before.at("GLCTL").find('\n') + 1));
  // The station's and the other modules' files are made only when they are given.
  EXPECT_FALSE(afresh.contains("GLTJE001"));
  EXPECT_FALSE(afresh.contains("APACCTCN"));

  remove_database(data);
  const auto restored = kelto("--replace load '" + backup.string() + "'");
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(dump_every_file(data, root), before);
}

// A database removed at any moment of a load: the load is done, or refused as the database
// being gone, and never leaves an empty database in its place; the next load makes the files
// afresh.
TEST_F(DataDirectoryTest, ADatabaseRemovedWhileALoadRunsIsNeverMadeAgainEmpty) {
  const auto books = root / "books";
  fs::create_directories(books);
  {
    std::ofstream headers(books / "GLWRKJE.csv"), lines(books / "GLWRKAMT.csv");
    headers << "SerialNumber,SerialSuffix,EntryPeriod\n";
    lines << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount\n";
    for (int entry = 1; entry <= 3000; ++entry) {
      const auto serial = std::to_string(500000 + entry);
      headers << serial << ",0,2612\n";
      for (int line = 1; line <= 4; ++line)
        lines << serial << ",0,00" << line << ",1020.00,2612,1\n";
    }
  }
  for (const int delay_ms : {0, 5, 20, 40, 80, 160}) {
    SCOPED_TRACE("removed after " + std::to_string(delay_ms) + " ms");
    fs::remove_all(data);
    ASSERT_EQ(kelto("load '" + SAMPLE.string() + "'").status, 0);
    std::thread remover([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
      remove_database(data);
    });
    const auto load = kelto("load '" + books.string() + "'");
    remover.join();
    if (load.status != 0) {
      EXPECT_EQ(load.status, 2);
      EXPECT_TRUE(load.err.find("holds no database (kelto.db)") != std::string::npos ||
                  load.err.find("the database was removed or replaced while the program ran") !=
                      std::string::npos)
          << load.err;
      EXPECT_FALSE(fs::exists(data / "kelto.db"));
    }
    const auto dump = kelto("dump GLCTL");
    EXPECT_EQ(dump.err.find("missing from the database"), std::string::npos) << dump.err;
    const auto again = kelto("load '" + SAMPLE.string() + "'");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(kelto("dump GLCTL").status, 0);
  }
}

// An empty folder, and one whose database file has no bytes (nothing ever written into it).
TEST_F(DataDirectoryTest, AFolderWithoutBooksIsSaidToHoldNoneAndNothingIsMadeInIt) {
  for (const bool empty_database : {false, true}) {
    fs::remove_all(data);
    fs::create_directories(data);
    if (empty_database) std::ofstream(data / "kelto.db").flush();
    const auto there = names_in_data();
    for (const char* command : {"", "run LDRCHART --options '       Y'", "dump GLCTL"}) {
      const auto run = kelto(command);
      EXPECT_EQ(run.status, 2) << command;
      EXPECT_EQ(run.err, "kelto: the directory " + data.string() +
                             " holds no data files (kelto load makes them)\n")
          << command;
      EXPECT_EQ(names_in_data(), there) << command;
    }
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
  // Root writes whatever a directory's mode says: the reader is then another user, who needs to
  // reach the directory and the executables.
  std::string reader;
  if (::geteuid() == 0) {
    if (::access(SETPRIV, X_OK) != 0) {
      GTEST_SKIP() << "run as root, where a directory's mode stops no write, and without "
                   << SETPRIV << " to run as another user";
    }
    const auto place = kelto::testing::place_others_reach("directory");
    if (!place.found()) GTEST_SKIP() << "run as root, and no place another user can reach";
    fs::remove_all(root);
    root = place.root;
    bin = place.bin;
    data = root / "data";
    reader = AS_OTHER_USER;
  }
  // The books are made readable to others, as a backup handed on would be.
  ASSERT_EQ(kelto("load '" + SAMPLE.string() + "'", "umask 022; ").status, 0);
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
