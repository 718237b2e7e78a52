// Two logins sharing one data directory through a group (mode 2770), as an office shares its
// books: the bookkeeper loads and posts, a colleague dumps and prints reports, in turn and under
// the umasks people use. Each file is made with its creator's umask, a lock file either may open
// is locked by both, a colleague's dump leaves nothing that stops the bookkeeper's posting, and a
// file that cannot be opened is named with the real reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "host/kelto_command.h"
#include "support/other_user.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* SETPRIV = "/usr/bin/setpriv";
// Numbers no account here uses: setpriv needs no entry in the user database for them.
constexpr int BOOKS_GROUP = 61000;
constexpr int BOOKKEEPER = 61001;
constexpr int COLLEAGUE = 61002;
constexpr int OUTSIDER = 61003;  // in no group of the books

std::string as_login(int user, const char* umask) {
  const auto primary = std::to_string(user == BOOKKEEPER ? BOOKS_GROUP : user);
  const auto groups = user == OUTSIDER ? std::string(" --clear-groups")
                                       : " --groups=" + std::to_string(BOOKS_GROUP);
  return std::string(SETPRIV) + " --reuid=" + std::to_string(user) + " --regid=" + primary +
         groups + " sh -c 'umask " + umask + "; exec \"$0\" \"$@\"' ";
}

int mode_of(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0 || ::access(SETPRIV, X_OK) != 0) {
      GTEST_SKIP() << "acting as two logins needs root and " << SETPRIV;
    }
    // A scratch directory and the programs where both logins reach them, wherever the clone
    // and the system's temporary directory stand.
    const auto place = kelto::testing::place_others_reach("shared");
    if (!place.found()) GTEST_SKIP() << "no place another login can reach";
    root = place.root;
    programs = place.bin;
    // The sample as the clone holds it may be the maker's alone (a clone made under umask 077).
    fs::copy(testing::SAMPLE, root / "sample", fs::copy_options::recursive);
    fs::permissions(root / "sample", fs::perms(0755));
    for (const auto& entry : fs::recursive_directory_iterator(root / "sample")) {
      fs::permissions(entry.path(), fs::perms(entry.is_directory() ? 0755 : 0644));
    }
    books = root / "books";
    fs::create_directory(books);
    ASSERT_EQ(::chown(books.c_str(), BOOKKEEPER, BOOKS_GROUP), 0);
    fs::permissions(books, fs::perms(02770));
  }
  void TearDown() override {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }

  testing::Outcome kelto(int user, const char* umask, const std::string& arguments) {
    return kelto_in(books, user, umask, arguments);
  }
  testing::Outcome kelto_in(const fs::path& data, int user, const char* umask,
                            const std::string& arguments) {
    const std::string command = as_login(user, umask) + "'" + (programs / "kelto").string() +
                                "' --data '" + data.string() + "' " + arguments + " >'" +
                                (root / "out").string() + "' 2>'" + (root / "err").string() +
                                "' </dev/null";
    testing::Outcome run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = testing::read_file(root / "out");
    run.err = testing::read_file(root / "err");
    return run;
  }
  std::vector<std::string> log_files() const {
    std::vector<std::string> names;
    for (const char* name : {"kelto.db-wal", "kelto.db-shm"}) {
      if (fs::exists(books / name)) names.push_back(name);
    }
    return names;
  }
  // The colleague's dump of the control record is the bookkeeper's, and leaves no log behind.
  void expect_colleague_dumps_as_bookkeeper(const char* bookkeeper_umask) {
    const auto control = kelto(BOOKKEEPER, bookkeeper_umask, "dump GLCTL");
    const auto run = kelto(COLLEAGUE, "002", "dump GLCTL");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, control.out);
    EXPECT_EQ(log_files(), std::vector<std::string>{});
  }

  fs::path root, programs, books;
};

TEST_F(SharedDirectoryTest, TwoLoginsLoadPostDumpAndReportInTurn) {
  auto run = kelto(BOOKKEEPER, "002", "load '" + (root / "sample").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  run = kelto(BOOKKEEPER, "002", "run LDRCHART --options '       Y' --to printer");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"kelto.db", "kelto.lock", "load.lock", "stations/001.lock"}) {
    EXPECT_EQ(mode_of(books / name), 0664) << name;
  }

  // The colleague dumps and prints on the bookkeeper's station and on a station of their own.
  expect_colleague_dumps_as_bookkeeper("002");
  run = kelto(COLLEAGUE, "002", "run LDRPOSIT --options 1226NNNY --to printer");
  EXPECT_EQ(run.status, 0) << run.err;
  run = kelto(COLLEAGUE, "077", "--station 002 run LDRCHART --options '       Y' --to printer");
  EXPECT_EQ(run.status, 0) << run.err;
  // The folders every station uses take the directory's permissions, not the first maker's
  // umask, and a lock file may be read (so locked) by the group whatever the umask: a colleague
  // under 077 shuts nobody out of a station, a node number or the jobs' folder.
  for (const char* name : {"stations", "printed"}) EXPECT_EQ(mode_of(books / name), 02770) << name;
  EXPECT_EQ(mode_of(books / "stations/002.lock"), 0640);
  run = kelto(BOOKKEEPER, "002", "--station 002 run LDRCHART --options '       Y' --to printer");
  EXPECT_EQ(run.status, 0) << run.err;
  fs::remove_all(books / "stations");
  fs::remove_all(books / "printed");
  run = kelto(COLLEAGUE, "077",
              "--network --station 002 run LDRCHART --options '       Y' --to printer");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : {"stations", "printed"}) EXPECT_EQ(mode_of(books / name), 02770) << name;
  EXPECT_EQ(mode_of(books / "stations/node-001.lock"), 0640);
  fs::permissions(books / "stations/002.lock", fs::perms(0600));

  run = kelto(BOOKKEEPER, "002", "run LDUAPPLY --options 1226 --to printer --keys F9");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("journal entries were posted"), std::string::npos) << run.err;
  // The report for the screen that the colleague left theirs alone is made anew for the
  // bookkeeper, whose report it then is.
  run = kelto(COLLEAGUE, "077", "run LDRCHART --options '       Y'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(mode_of(books / "REPORT.001"), 0600);
  run = kelto(BOOKKEEPER, "002", "run LDRCHART --options '       Y'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Chart of Accounts Listing"), std::string::npos);
  EXPECT_EQ(mode_of(books / "REPORT.001"), 0664);
  // A station file made the colleague's alone (by hand): the bookkeeper is told so, not that the
  // station is in use.
  run = kelto(BOOKKEEPER, "002", "--station 002 run LDRCHART --options '       Y'");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kelto: station 002 cannot be claimed: " +
                         (books / "stations/002.lock").string() + ": Permission denied\n");
}

// A colleague whose umask is 077 works first in a fresh shared directory: the folders, locks,
// definitions and notes every station needs stay usable by the bookkeeper, who posts, prints and
// opens the next period after them.
TEST_F(SharedDirectoryTest, AColleagueUnderUmask077ShutsNobodyOut) {
  auto run = kelto(BOOKKEEPER, "002", "load '" + (root / "sample").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* job : {"--network run LDRPOSIT --options 1226NNNY --to printer",
                          "--network run LDRCHART --options '       Y'",
                          "--network run LDUAPPLY --options 1226 --to printer --keys F9"}) {
    run = kelto(COLLEAGUE, "077", job);
    ASSERT_EQ(run.status, 0) << job << ": " << run.err;
  }
  for (const char* name : {"stations", "locks", "printed"}) {
    EXPECT_EQ(mode_of(books / name), 02770) << name;
  }
  for (const char* name : {"GLRPO001.IDX", "LASTJOB.001", "stations/node-001.lock", "kelto.lock"}) {
    EXPECT_EQ(mode_of(books / name) & 0440, 0440) << name;
  }
  EXPECT_EQ(mode_of(books / "ZNTRANS.DAT"), 0660);

  for (const char* job :
       {"--network run LDRPOSIT --options 1226NNNY --to printer",
        "--network run LDRCHART --options '       Y'", "--network run LDUNEWPD --keys F9"}) {
    run = kelto(BOOKKEEPER, "002", job);
    EXPECT_EQ(run.status, 0) << job << ": " << run.err;
  }
  EXPECT_NE(run.err.find("ACCOUNTING PERIOD 01-27 IS NOW OPEN"), std::string::npos) << run.err;
}

// Files made under a narrower umask (0644): a colleague reads a database it may not write
// without leaving a log or an index behind it, and is told why it may not write; once the
// database is the group's, the lock files it may only read are locked all the same.
TEST_F(SharedDirectoryTest, WhatAColleagueMayOnlyReadIsReadAndLockedWithNothingLeftBehind) {
  auto run = kelto(BOOKKEEPER, "022", "load '" + (root / "sample").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  // The station folder as a colleague's own station needs it; its lock files stay the
  // bookkeeper's, 0644.
  fs::create_directory(books / "stations");
  ASSERT_EQ(::chown((books / "stations").c_str(), BOOKKEEPER, BOOKS_GROUP), 0);
  fs::permissions(books / "stations", fs::perms(02775));
  ASSERT_EQ(kelto(BOOKKEEPER, "022", "run LDRCHART --options '       Y'").status, 0);
  for (const char* name : {"kelto.db", "kelto.lock", "stations/001.lock"}) {
    EXPECT_EQ(mode_of(books / name), 0644) << name;
  }

  expect_colleague_dumps_as_bookkeeper("022");
  run = kelto(COLLEAGUE, "002", "run LDUAPPLY --options 1226 --to printer --keys F9");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("kelto.db may not be written by this login (Permission denied)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(log_files(), std::vector<std::string>{});

  fs::permissions(books / "kelto.db", fs::perms(0664));
  run = kelto(COLLEAGUE, "002", "run LDUAPPLY --options 1226 --to printer --keys F9");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("journal entries were posted"), std::string::npos) << run.err;
  EXPECT_EQ(mode_of(books / "kelto.lock"), 0644);
}

// Every file under the books with its size and the time of its last change.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> files_under(const fs::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    files[entry.path().string()] = {static_cast<std::uintmax_t>(status.st_size),
                                    status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec};
  }
  return files;
}

// A login outside the group may not look inside the directory: whatever it asks, it is told that
// it may not open the directory (the books are there, not missing), and nothing changes there, nor
// in a folder it names below it.
TEST_F(SharedDirectoryTest, ALoginOutsideTheGroupIsToldItMayNotOpenTheDirectory) {
  auto run = kelto(BOOKKEEPER, "002", "load '" + (root / "sample").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(kelto(BOOKKEEPER, "002", "--network run LDRCHART --options '       Y'").status, 0);
  const auto before = files_under(books);
  const auto sample = "'" + (root / "sample").string() + "'";
  const struct {
    fs::path data;
    std::string arguments;
  } asked[] = {
      {books, "dump GLCTL"},
      {books, "run LDRCHART --options '       Y'"},
      {books, "--network --station 002 run LDRPOSIT --options 1226NNNY --to printer"},
      {books, ""},
      {books, "load " + sample},
      {books / "branch", "load " + sample},
      {books / "branch", "dump GLCTL"},
  };
  for (const auto& [data, arguments] : asked) {
    run = kelto_in(data, OUTSIDER, "022", arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.err, "kelto: the data directory " + data.string() +
                           " cannot be opened by this login (Permission denied)\n")
        << arguments;
  }
  EXPECT_EQ(files_under(books), before);
}

// A colleague loads what another login keeps to itself: each refusal says that the file is there
// but may not be read, and why, never that it is missing; nothing is loaded.
TEST_F(SharedDirectoryTest, ALoadOfAnotherLoginsFilesSaysWhyTheyCannotBeRead) {
  auto run = kelto(BOOKKEEPER, "002", "load '" + (root / "sample").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto control = kelto(BOOKKEEPER, "002", "dump GLCTL").out;
  const auto own = root / "own", open = root / "open";
  for (const auto& folder : {own, open}) {
    fs::create_directory(folder);
    std::ofstream(folder / "GLCTL.csv") << "PostedMonthsKept\n12\n";
    ASSERT_EQ(::chown(folder.c_str(), BOOKKEEPER, BOOKKEEPER), 0);
    ASSERT_EQ(::chown((folder / "GLCTL.csv").c_str(), BOOKKEEPER, BOOKKEEPER), 0);
  }
  fs::permissions(own, fs::perms(0700));
  fs::permissions(open, fs::perms(0755));
  fs::permissions(open / "GLCTL.csv", fs::perms(0600));
  const struct {
    fs::path path;
    std::string refusal;
  } refused[] = {
      {own, "cannot be read: Permission denied"},
      {own / "GLCTL.csv", "cannot be reached: Permission denied"},
      {open / "GLCTL.csv", "cannot be read: Permission denied"},
      {open, "cannot be read: Permission denied"},
  };
  for (const auto& [path, refusal] : refused) {
    run = kelto(COLLEAGUE, "002", "load '" + path.string() + "'");
    EXPECT_EQ(run.status, 2) << path;
    const auto file = path == open ? open / "GLCTL.csv" : path;
    EXPECT_EQ(run.err, file.string() + ": " + refusal + "\n") << path;
  }
  EXPECT_EQ(kelto(COLLEAGUE, "002", "dump GLCTL").out, control);
}

}  // namespace
}  // namespace kelto::host
