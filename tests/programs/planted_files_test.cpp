// Whoever may write the data directory may put a link, a FIFO or a folder under the name of any
// file the programs write or read there. Each is tried under the real programs: the program
// refuses it by name and ends (a FIFO never holds it), and the file a link points at is neither
// written nor copied anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

enum class Plant { link, fifo, folder };

struct PlantedName {
  std::string file;  // in the data directory
  std::string run;   // the kelto command that meets it
  // What happens: refused by name, or the name replaced whole (a note put in place by rename,
  // which takes the place of a link or a FIFO and leaves a folder be).
  bool refused = true;
};

const PlantedName PLANTED_NAMES[] = {
    {"REPORT.001", "run LDRCHART"},             // written in place
    {"GLACCTNN.IDX", "run LDRCHART"},           // a file's definition, read
    {"REMOVAL.DUE", "run LDUNEWPD --keys F9"},  // the note of removals owed
    {"ZNTRANS.DAT", "run LDUAPPLY --options 1226 --to printer --keys F9,F9"},  // read and written
    {"UNPST001.RPT", "run LDRPENDG --to printer --keys Y"},  // the stored report, read
    {"printed", "run LDRCHART --to printer"},                // the jobs' folder
    {"LASTJOB.001", "run LDRCHART --to printer", false},     // the job's note, put in place
    {"printed/JOB-000001.spool", "--network run LDRCHART --to 1", false},  // a hand-off's note
    // The database's companions, which SQLite opens by their names: a FIFO as the journal
    // would hold the first read of every program.
    {"kelto.db-journal", "run LDRCHART"},
    {"kelto.db-wal", "run LDRCHART"},
    {"kelto.db-shm", "run LDRCHART"},
};

std::string kind_words(Plant plant, const std::string& file) {
  if (file == "printed") {
    return plant == Plant::link ? " is a symbolic link" : " is not a folder";
  }
  switch (plant) {
    case Plant::link:
      return " is a symbolic link, which the ledger neither reads nor writes through";
    case Plant::fifo:
      return " is a FIFO, not a plain file";
    default:
      return " is a folder, not a plain file";
  }
}

class PlantedFilesTest : public JournalsRoad {
 protected:
  void put_in_place(Plant plant, const fs::path& path) {
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    if (plant == Plant::link) fs::create_symlink(victim, path);
    if (plant == Plant::fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    }
    if (plant == Plant::folder) fs::create_directory(path);
  }
  // Bounded: a program held by a FIFO would otherwise hold the suite.
  Outcome bounded(const std::string& arguments) { return kelto(arguments, "timeout 20 "); }
  // Any plain file of the data directory that holds the victim's words.
  std::string holder_of_secret() {
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      if (entry.is_symlink() || !entry.is_regular_file()) continue;
      if (read_file(entry.path()).find(SECRET) != std::string::npos) return entry.path().string();
    }
    return {};
  }

  static constexpr std::string_view SECRET = "the operator's own words";
  fs::path victim = root / "victim";
};

TEST_F(PlantedFilesTest, EveryFileOfTheDataDirectoryRefusesALinkAFifoAndAFolderByName) {
  for (const auto& name : PLANTED_NAMES) {
    for (const auto plant : {Plant::link, Plant::fifo, Plant::folder}) {
      if (name.file == "printed" && plant == Plant::folder) continue;  // a folder is its own kind
      fs::remove_all(data);
      load_sample_books();
      std::ofstream(victim) << SECRET << "\n";
      fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
      const auto path = data / name.file;
      if (name.file == "GLACCTNN.IDX") fs::remove(path);
      put_in_place(plant, path);
      const std::string kinds[] = {"link", "FIFO", "folder"};
      const auto what = name.file + " as a " + kinds[static_cast<int>(plant)] + ": ";

      const auto run = bounded(name.run);
      EXPECT_NE(run.status, 124) << what << "held by what stood there";
      EXPECT_EQ(read_file(victim), std::string(SECRET) + "\n") << what;
      EXPECT_EQ(holder_of_secret(), "") << what << "the victim's words were copied";
      if (name.refused) {
        EXPECT_EQ(run.status, 2) << what << run.err;
        EXPECT_NE(run.err.find(name.file + kind_words(plant, name.file)), std::string::npos)
            << what << run.err;
        EXPECT_EQ(run.err.find("done"), std::string::npos) << what << run.err;
      } else {
        EXPECT_EQ(run.status, 0) << what << run.err;
        const auto kind = fs::symlink_status(path).type();
        EXPECT_EQ(kind, plant == Plant::folder ? fs::file_type::directory : fs::file_type::regular)
            << what;
      }
    }
  }
}

// A lock file or folder that cannot be used is named with why, never taken for another station's
// hold (which the operator would wait out), and a folder of locks planted as a link to a folder
// elsewhere gets no lock files made there.
TEST_F(PlantedFilesTest, ALockFileOrFolderThatCannotBeUsedIsNamedNotTakenForAnotherStation) {
  const auto elsewhere = root / "elsewhere";
  const std::pair<std::string, Plant> planted[] = {
      {"ZNTRANS.LCK", Plant::link}, {"ZNTRANS.LCK", Plant::fifo}, {"ZNTRANS.LCK", Plant::folder},
      {"locks", Plant::link},       {"locks", Plant::fifo},       {"stations", Plant::link},
  };
  for (const auto& [file, plant] : planted) {
    fs::remove_all(data);
    fs::remove_all(elsewhere);
    load_sample_books();
    fs::create_directories(elsewhere);
    const auto path = data / file;
    fs::remove_all(path);
    if (plant == Plant::link) {
      fs::create_symlink(file == "ZNTRANS.LCK" ? victim : elsewhere, path);
    } else {
      put_in_place(plant, path);
    }
    const auto what = file + " planted: ";
    const auto run = bounded("--network run LDUAPPLY --options 1226 --to printer --keys F9,F9");
    EXPECT_EQ(run.status, 2) << what << run.err;
    EXPECT_NE(run.err.find(path.string()), std::string::npos) << what << run.err;
    EXPECT_EQ(run.err.find("another station"), std::string::npos) << what << run.err;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << what << "lock files were made through the link";
  }
}

// The removal claim is taken once the period has been opened: a claim whose lock file cannot be
// used leaves the removal owed, and the operator is told the period is open (and why nothing was
// removed), not that the opening failed, which would have them open the month after.
TEST_F(PlantedFilesTest, ARemovalClaimThatCannotBeTakenLeavesThePeriodOpenAndItsRemovalOwed) {
  load_sample_books();
  put_in_place(Plant::fifo, data / "removal.lock");
  auto run = bounded("--now 2026-12-30T10:00 run LDUNEWPD --keys F9");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("ACCOUNTING PERIOD 01-27 IS NOW OPEN"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Old budgets and posted entries were not removed:"), std::string::npos)
      << run.err;
  // The reason, wrapped on the screen, names the lock file once.
  auto reason = run.err.substr(run.err.find("were not removed:"));
  reason = std::regex_replace(reason, std::regex("\\s+"), " ");
  EXPECT_NE(reason.find("removal.lock is not a regular"), std::string::npos) << run.err;
  EXPECT_EQ(reason.find("removal.lock"), reason.rfind("removal.lock")) << run.err;
  EXPECT_EQ(read_file(data / "REMOVAL.DUE"), "2701 06\n");

  fs::remove(data / "removal.lock");
  run = bounded("--now 2026-12-30T10:00 run LDUNEWPD --keys Esc");
  EXPECT_NE(
      run.err.find("Old budgets and posted entries left by the opening of 01-27 were removed."),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Accounting Period 02-27 will be opened"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(data / "REMOVAL.DUE"));
}

TEST_F(PlantedFilesTest, AFifoAsTheStoredReportIsRefusedWithoutAJobOrAWait) {
  load_sample_books();
  fs::remove(data / "UNPST001.RPT");
  put_in_place(Plant::fifo, data / "UNPST001.RPT");
  const auto run = bounded("run LDRPENDG --to printer --keys Esc");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("The printing did not finish: no whole job was printed."),
            std::string::npos)
      << run.err;
  // Kept for the operator to look at: Esc keeps the stored report, whatever stands there.
  EXPECT_EQ(fs::symlink_status(data / "UNPST001.RPT").type(), fs::file_type::fifo);
}

// A data directory whose name holds letters beyond ASCII is named as it is spelled wherever a
// program names a file of it: on its error screens (the File: line too) and in its messages. A
// letter the screens' code page lacks (the L with a stroke, the z with an acute) shows as "?";
// kelto's own messages keep every letter.
TEST_F(PlantedFilesTest, AFileOfADataDirectoryNamedBeyondAsciiIsNamedAsItIsSpelled) {
  data = root / "Soci\u00e9t\u00e9-M\u00fcller-\u0141\u00f3d\u017a";
  const auto spelled = root.string() + "/Soci\u00e9t\u00e9-M\u00fcller-?\u00f3d?/";
  const std::string apply = "run LDUAPPLY --options 1226 --to printer --keys F9,F9";
  const struct {
    std::string file;
    Plant plant;
    std::string run;
  } planted[] = {
      {"REPORT.001", Plant::folder, "run LDRCHART"},
      {"REMOVAL.DUE", Plant::folder, "run LDUNEWPD --keys F9"},
      {"removal.lock", Plant::fifo, "run LDUNEWPD --keys F9"},
      {"ZNTRANS.DAT", Plant::link, apply},
      {"kelto.lock", Plant::link, apply},
      {"ZNTRANS.LCK", Plant::link, "--network " + apply},
      {"locks", Plant::fifo, "--network " + apply},
      {"UNPST001.RPT", Plant::link, "run LDRPENDG --to printer --keys Y"},
      {"printed", Plant::link, "run LDRCHART --to printer"},
  };
  const auto expect_spelled = [&](const Outcome& run, const std::string& what) {
    EXPECT_GT(count_of(run.err, spelled), 0) << what << run.err;
    EXPECT_EQ(count_of(run.err, root.string() + "/"), count_of(run.err, spelled))
        << what << run.err;
  };
  for (const auto& [file, plant, arguments] : planted) {
    fs::remove_all(data);
    load_sample_books();
    put_in_place(plant, data / file);
    expect_spelled(bounded(arguments), file + " planted: ");
  }
  // A stored report cut short before its end mark.
  fs::remove_all(data);
  load_sample_books();
  const auto report = read_file(data / "UNPST001.RPT");
  std::ofstream(data / "UNPST001.RPT", std::ios::binary) << report.substr(0, report.find("$$END"));
  const auto run = bounded("run LDRPENDG --to printer --keys Esc");
  EXPECT_NE(run.err.find(spelled + "UNPST001.RPT ends without a \"$$END\" line"), std::string::npos)
      << run.err;
  expect_spelled(run, "the report cut short: ");

  // kelto's own words, its start's and the load's, go to a UTF-8 terminal whole.
  put_in_place(Plant::fifo, data / "kelto.db-wal");
  const auto start = bounded("run LDRCHART");
  EXPECT_NE(start.err.find("kelto: the data files in " + data.string() + " cannot be read"),
            std::string::npos)
      << start.err;
  const auto load = kelto("load '" + (data / "kelto.db-wal").string() + "'");
  EXPECT_EQ(load.err,
            (data / "kelto.db-wal").string() + ": is neither a plain file nor a folder: a FIFO\n");
}

// A report is data: the load's copy takes the umask, never its source's mode, and only a plain
// file is copied. A link found in a folder could be any file the operator may read; one named
// on the command line is the operator's own choice.
TEST_F(PlantedFilesTest, ALoadedReportTakesTheUmaskAndOnlyAPlainFileIsItsSource) {
  const auto books = root / "books";
  fs::copy(SAMPLE, books);
  const auto report = books / "UNPST001.RPT";
  fs::permissions(report, static_cast<fs::perms>(06777));
  for (const auto& [mask, mode] : {std::pair{"077", 0600}, {"002", 0664}, {"022", 0644}}) {
    fs::remove_all(data);
    const auto run = kelto("load '" + books.string() + "'", std::string("umask ") + mask + "; ");
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat status {};
    ASSERT_EQ(stat((data / "UNPST001.RPT").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, static_cast<mode_t>(mode)) << "umask " << mask;
    EXPECT_EQ(read_file(data / "UNPST001.RPT"), read_file(report));
  }

  std::ofstream(victim) << SECRET << "\n";
  fs::remove(report);
  fs::create_symlink(victim, report);
  fs::remove_all(data);
  auto run = kelto("load '" + books.string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(
      run.err.find(report.string() + ": is a symbolic link; name the report itself to load it"),
      std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(data / "UNPST001.RPT"));

  fs::remove(report);
  ASSERT_EQ(mkfifo(report.c_str(), 0600), 0);
  run = bounded("load '" + report.string() + "'");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find(report.string() + ": is neither a plain file nor a folder"),
            std::string::npos)
      << run.err;

  // Named on the command line, a link is followed: the operator chose it.
  fs::remove(report);
  fs::copy_file(SAMPLE / "UNPST001.RPT", root / "elsewhere.RPT");
  fs::create_symlink(root / "elsewhere.RPT", report);
  run = kelto("load '" + (books / "GLACCTNN.csv").string() + "' '" +
              (books / "GLCTL.csv").string() + "' '" + report.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::symlink_status(data / "UNPST001.RPT").type(), fs::file_type::regular);
  EXPECT_EQ(read_file(data / "UNPST001.RPT"), read_file(SAMPLE / "UNPST001.RPT"));
}

// Without /proc the ledger cannot know its own folder: it starts nothing, rather than a GLMENU
// that anyone put in the working directory, and says so.
TEST_F(PlantedFilesTest, NoProgramIsStartedWhenTheLedgersOwnFolderCannotBeKnown) {
  if (std::system("unshare -m --propagation private true 2>/dev/null") != 0) {
    GTEST_SKIP() << "this run may not make a mount namespace of its own";
  }
  load_sample_books();
  const auto planted = root / "GLMENU";
  std::ofstream(planted) << "#!/bin/sh\ntouch '" << (root / "PLANTED RAN").string() << "'\n";
  fs::permissions(planted, fs::perms::owner_all);
  const auto run = kelto("run LDRCHART", "cd '" + root.string() +
                                             "' && unshare -m --propagation private sh -c "
                                             "'mount -t tmpfs none /proc && exec \"$0\" \"$@\"' ");
#ifdef __SANITIZE_ADDRESS__
  // The leak checker of a sanitized build reads its options and the threads from /proc too, and
  // ends the run its own way when they are not there.
  EXPECT_NE(run.status, 0) << run.err;
#else
  EXPECT_EQ(run.status, 2) << run.err;
#endif
  EXPECT_NE(run.err.find("GLMENU could not be started: the folder of the ledger's own programs "
                         "cannot be known"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(root / "PLANTED RAN"));
}

}  // namespace
}  // namespace kelto::journals_road
