// What the error screens of the real programs say when a write fails, a file cannot be read or
// the menu program refuses its own start: the truth about what failed, once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "frame/hand_over.h"
#include "frame/recovery.h"
#include "journals_road.h"
#include "platform/process.h"
#include "support/file_size_limit.h"
#include "support/frame_fixture.h"
#include "support/other_user.h"

namespace kelto {
namespace {

using journals_road::count_of;
using journals_road::Outcome;
using journals_road::read_file;
namespace fs = std::filesystem;

// KELTO_BIN wins when it is set; otherwise the program is looked for in a bin folder beside the
// one own_directory() gives.
fs::path executable(const std::string& program) {
  const char* bin = std::getenv("KELTO_BIN");
  return (bin ? fs::path(bin) : platform::own_directory().parent_path() / "bin") / program;
}

// Runs the child's exec with standard error in `err`, and waits for it at most 20 seconds; a
// child still running then is killed and reported as status -1.
int run_child(const fs::path& err, const std::function<void()>& exec) {
  // The exit status tells how far the child got: 97, 98 and 99 are kept for steps that fail before
  // the program runs, so a test can tell them from the program's own statuses such as 2.
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 2);
    // Input and ordinary output go to /dev/null, so the program has no terminal on them, and only
    // what it writes to standard error is kept.
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    exec();
    // Reached only when `exec` returns, which means that the program could not be started. _exit
    // leaves without running the exit handlers or flushing the stream buffers copied from the test
    // process.
    _exit(98);
  }
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // With WNOHANG, waitpid gives 0 while the child still runs, so the loop looks every 20
  // milliseconds until the child ends or the deadline passes. The steady clock keeps a change of
  // the system time from moving that deadline.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(child, SIGKILL);
      // The killed child must still be waited for, or it would stay behind as a zombie. This wait
      // has no time limit, since SIGKILL cannot be caught or ignored.
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal also gives -1, so a crash can never pass for an expected exit
  // status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ErrorScreensTest : public journals_road::JournalsRoad {
 protected:
  // The menu program started as the program before it would start it, with this hand-over.
  Outcome start_menu_with(const frame::HandOver& hand_over) {
    const auto bytes = frame::encode_hand_over(hand_over);
    const auto path = executable("GLMENU");
    Outcome run;
    run.status = run_child(root / "err", [&] {
      // Without the close-on-exec flag the descriptor stays open across execl, which lets the new
      // program read the hand-over under the number put in KELTO_HANDOVER_FD.
      const int descriptor = memfd_create("hand-over", 0);
      if (write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        _exit(99);
      }
      // Set in the child after the fork, so the environment of the test process, and of later runs
      // started from it, stays as it was.
      setenv("KELTO_HANDOVER_FD", std::to_string(descriptor).c_str(), 1);
      execl(path.c_str(), "GLMENU", static_cast<char*>(nullptr));
    });
    run.err = read_file(root / "err");
    return run;
  }
};

TEST_F(ErrorScreensTest, TheMenuProgramsOwnStartUpRefusalIsShownOnceAndEndsTheRun) {
  load_sample_books();
  // `spoil` damages one thing in the common block of a hand-over that is otherwise left as the
  // fixture made it, and `error` is the sentence the refusal must then show.
  struct Case {
    const char* what;
    std::function<void(frame::CommonBlock&)> spoil;
    const char* error;
  };
  const Case cases[] = {
      {"no hand-over code", [](frame::CommonBlock& block) { block.HandOverCode.clear(); },
       "GLMENU has stopped: error 245."},
      {"a station code that is not plain",
       [](frame::CommonBlock& block) {
         frame::write_parameter(block, frame::parameter::STATION_CODE, "A/B");
       },
       "GLMENU has stopped: error 243."},
      {"a parameter string of blanks",
       [](frame::CommonBlock& block) { block.ParameterString = std::string(400, ' '); },
       "GLMENU has stopped: error 243."},
  };
  for (const auto& c : cases) {
    // Made afresh for each case, so that the damage of one case is not carried into the next.
    auto hand_over = testing::menu_hand_over(data);
    hand_over.station.unattended = true;
    c.spoil(hand_over.common);
    const auto run = start_menu_with(hand_over);
    EXPECT_EQ(run.status, frame::OUTCOME_ERROR) << c.what << "\n" << run.err;
    // Exactly one is required, not merely one found: a refusal shown a second time would fail
    // here.
    EXPECT_EQ(count_of(run.err, c.error), 1) << c.what << "\n" << run.err;
    EXPECT_EQ(count_of(run.err, frame::START_FROM_KELTO), 1) << c.what << "\n" << run.err;
  }
}

TEST_F(ErrorScreensTest, AReportOutputThatCannotBeWrittenIsTheFileNamed) {
  load_sample_books();
  const auto report = data / "REPORT.001";
  for (const std::string program : {"LDRCHART", "LDRCHECK", "LDRAPPLD"}) {
    // Takes away the link left by the round before, not /dev/full behind it; create_symlink would
    // fail on a name that exists.
    fs::remove(report);
    // Opening /dev/full succeeds, but each write to it fails as on a full disk, so the failure
    // comes from writing the report and not from finding it.
    fs::create_symlink("/dev/full", report);
    const auto run = kelto("run " + program);
    EXPECT_EQ(run.status, 2) << program;
    EXPECT_NE(run.err.find(program + " has stopped: error 61."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\nFile: " + report.string() + "\n"), std::string::npos) << run.err;
    // The report is written by the program itself, through no file request.
    EXPECT_EQ(run.err.find("Last request"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(report.string() + " is a symbolic link"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("done"), std::string::npos) << run.err;
  }
}

// A failure in the printer or in a file the program writes itself names that, and no data file
// request: the last one read had nothing to do with it.
TEST_F(ErrorScreensTest, AFailureOutsideTheDataFilesNamesWhereItWas) {
  load_sample_books();
  // A FIFO whose read end nobody opens: it exists, yet nothing will ever take the job from it.
  const auto fifo = root / "printer-nobody-reads";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // `plant` runs just before its own case. Only the last case needs it, so the folder it puts in
  // the way of the proof listing is not there for the printer cases.
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string arguments;
    std::string error;
    std::string place;
  };
  const Case cases[] = {
      {"a full printer", [] {}, "--printer /dev/full run LDRPLNYR --to printer", "error 27.",
       "Printer: /dev/full"},
      {"a printer that does not answer", [] {},
       "--printer '" + fifo.string() + "' run LDRPLNYR --to printer", "error 24.",
       "Printer: " + fifo.string()},
      {"the proof listing a folder", [&] { fs::create_directory(data / "PROOF.001"); },
       "run LDUAPPLY --options 1226 --to printer --keys F9", "error 201.",
       "File: " + (data / "PROOF.001").string()},
  };
  for (const auto& c : cases) {
    c.plant();
    const auto run = kelto(c.arguments);
    EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find("has stopped: " + c.error), std::string::npos) << c.what << run.err;
    EXPECT_NE(run.err.find("\n" + c.place + "\n"), std::string::npos) << c.what << run.err;
    // The two counts are added, so the screen may name one place only: a printer failure that also
    // named a file would give 2. The check above settles that the one named is the right one.
    EXPECT_EQ(count_of(run.err, "File: ") + count_of(run.err, "Printer: "), 1) << c.what << run.err;
    EXPECT_EQ(run.err.find("Last request"), std::string::npos) << c.what << run.err;
  }
}

TEST_F(ErrorScreensTest, AWriteThatFailsWithoutAStatusIsNeverCalledDone) {
  load_sample_books();
  // Declared outside the block so that the outcome outlives `disk`, whose limit lies 20,480 bytes
  // under the database's present size: 1,000,000 for a file of 1,020,480 bytes.
  Outcome run;
  {
    // The disk fills once the posting has begun to write.
    testing::FileSizeLimit disk(fs::file_size(data / "kelto.db") - 20'480);
    run = kelto("run LDUAPPLY --options 1226 --to printer --keys F9,F9");
  }
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("has stopped: error 201."), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\nLast request: "), std::string::npos) << run.err;
  // A status of 0 alone would read as success, so the screen must give the detail code with it,
  // and the word "done" must appear nowhere.
  EXPECT_NE(run.err.find("status 0, detail code"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("done"), std::string::npos) << run.err;
}

TEST_F(ErrorScreensTest, ADataFileThatIsThereButCannotBeReadSaysWhy) {
  // Permissions do not hold the superuser back: the last run then goes as an ordinary user, who
  // needs to reach the directory and the executables.
  const bool superuser = geteuid() == 0;
  auto kelto_path = executable("kelto");
  if (superuser) {
    const auto place = testing::place_others_reach("journals");
    if (!place.found()) GTEST_SKIP() << "run as root, and no place another user can reach";
    // The fixture's first folder is removed before `root` is pointed elsewhere, as its path is
    // lost after that. `data` and the path of the executable must move along with it.
    fs::remove_all(root);
    root = place.root;
    data = root / "data";
    kelto_path = place.bin / "kelto";
  }
  load_sample_books();
  const auto definition = data / "GLACCTNN.IDX";
  const auto kept = data / "GLACCTNN.kept";
  fs::rename(definition, kept);
  fs::create_directory(definition);  // a folder where the file's definition stands
  const auto in_the_way = kelto("run LDRCHART");
  EXPECT_EQ(in_the_way.status, 2);
  EXPECT_NE(in_the_way.err.find("GLACCTNN: the file is there but cannot be read (GLACCTNN.IDX is "
                                "a folder, not a plain file)"),
            std::string::npos)
      << in_the_way.err;
  EXPECT_EQ(in_the_way.err.find("missing"), std::string::npos) << in_the_way.err;

  // The folder has to go first, because a plain file cannot be renamed over a directory. It is
  // still empty, so a simple remove is enough.
  fs::remove(definition);
  fs::rename(kept, definition);
  fs::permissions(definition, fs::perms::none);
  constexpr uid_t NOBODY = testing::OTHER_USER_ID;
  if (superuser) {
    // The ordinary user is made owner of everything, so that the one thing refused is the
    // definition file, whose mode of none shuts out its owner too. lchown changes a link itself
    // and not its target.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      ASSERT_EQ(lchown(entry.path().c_str(), NOBODY, NOBODY), 0) << entry.path();
    }
    // The walk above gives what lies under `root` but not `root` itself.
    ASSERT_EQ(chown(root.c_str(), NOBODY, NOBODY), 0);
  }
  const auto status = run_child(root / "err", [&] {
    // The group is changed first: once the user is no longer the superuser, the process may not
    // change its group. Status 97 marks a refusal of either step, which skips the test instead of
    // failing it.
    if (superuser && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(97);
    execl(kelto_path.c_str(), "kelto", "--data", data.c_str(), "run", "LDRCHART",
          static_cast<char*>(nullptr));
  });
  if (status == 97) GTEST_SKIP() << "this run may not become an ordinary user";
  const auto err = read_file(root / "err");
  EXPECT_EQ(status, 2) << err;
  EXPECT_NE(err.find("GLACCTNN: the file is there but cannot be read (GLACCTNN.IDX: Permission "
                     "denied)"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("missing"), std::string::npos) << err;
}

}  // namespace
}  // namespace kelto
