// The keyed files between real processes: an update refused because another process changed
// the record, a writer waiting for a lock set and timing out, a process killed inside a lock set,
// and logical records taken all or none.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/keyed_files.h"
#include "platform_fixture.h"

namespace kelto::platform {
namespace {

using namespace std::chrono_literals;
using testing::KeyedFile;
using testing::record;

// Each test starts from one committed record, A001. A record here is 12 bytes: a 4-byte code, a
// 2-byte group and a 6-byte text.
class ProcessesTest : public ::testing::Test {
 protected:
  testing::TemporaryDirectory directory;

  void SetUp() override {
    KeyedFileManager manager{testing::settings_for(directory.path())};
    KeyedFile file{manager};
    ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
    ASSERT_EQ(file.put(OP_INSERT, record("A001", "G1")), STATUS_OK);
  }
  // Reads through a new manager, so no snapshot or lock set of the test's own can colour the
  // answer. A get that fails for another reason than a missing record also gives "none".
  std::string stored(std::string_view code) {
    KeyedFileManager manager{testing::settings_for(directory.path())};
    KeyedFile file{manager};
    file.run(OP_OPEN);
    return file.get(OP_GET_EQUAL, 0, record(code, "  ")) == code ? file.buffer : "none";
  }
};

TEST_F(ProcessesTest, AnUpdateIsRefusedWhenAnotherProcessChangedTheRecord) {
  KeyedFileManager manager{testing::settings_for(directory.path())};
  KeyedFile file{manager};
  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  // This read makes A001 the file's current record. The conflict below depends on its coming
  // before the child's update.
  ASSERT_EQ(file.get(OP_GET_EQUAL, 0, record("A001", "  ")), "A001");

  // The child opens its own manager, since an SQLite connection must not be carried into a forked
  // process. Test assertions made there would not reach the parent, so each exit code names the
  // step that failed.
  const auto child = testing::run_in_child([&] {
    KeyedFileManager theirs{testing::settings_for(directory.path())};
    KeyedFile other{theirs};
    if (other.run(OP_OPEN) != STATUS_OK) return 1;
    if (other.get(OP_GET_EQUAL, 0, record("A001", "  ")) != "A001") return 2;
    // Six bytes replace six at offset 6, so A001G1...... becomes A001G1theirs and the record keeps
    // its length of 12.
    other.buffer.replace(6, 6, "theirs");
    return other.run(OP_UPDATE) == STATUS_OK ? 0 : 3;
  });
  // Waiting for the exit makes sure the child's update is done before the parent tries its own.
  ASSERT_EQ(testing::exit_status_of(child), 0);

  file.buffer.replace(6, 6, "mine..");
  EXPECT_EQ(file.run(OP_UPDATE), STATUS_CONFLICT);
  EXPECT_EQ(stored("A001"), record("A001", "G1", "theirs"));
}

TEST_F(ProcessesTest, AWriterWaitsForALockSetAndGivesUpAtItsTimeOut) {
  testing::Signal holding, finish;
  const auto child = testing::run_in_child([&] {
    KeyedFileManager theirs{testing::settings_for(directory.path())};
    KeyedFile other{theirs};
    // Inserts made with this state stay uncommitted until OP_END_LOCK.
    other.lock_state = 1;
    if (other.run(OP_OPEN) != STATUS_OK) return 1;
    if (other.put(OP_INSERT, record("B001", "G1")) != STATUS_OK) return 2;
    holding.send();
    finish.wait();
    // Holds the set for another 300 ms after the signal, so that the parent's insert finds it
    // still locked and has to wait.
    std::this_thread::sleep_for(300ms);
    return other.run(OP_END_LOCK) == STATUS_OK && other.request.ErrorNumber == 0 ? 0 : 3;
  });
  ASSERT_TRUE(holding.wait());

  // A reader is not held up, and sees nothing of the unfinished set.
  EXPECT_EQ(stored("B001"), "none");

  KeyedFileManager impatient{testing::settings_for(directory.path(), 200ms)};
  KeyedFile hurried{impatient};
  ASSERT_EQ(hurried.run(OP_OPEN), STATUS_OK);
  // The clock starts after the open, so only the insert's wait is measured.
  const auto start = std::chrono::steady_clock::now();
  hurried.put(OP_INSERT, record("C001", "G1"));
  EXPECT_EQ(hurried.request.ErrorNumber, ERROR_STORAGE_BUSY);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);

  // With time enough, the writer gets its turn once the set is committed.
  KeyedFileManager patient{testing::settings_for(directory.path(), 5s)};
  KeyedFile waiting{patient};
  ASSERT_EQ(waiting.run(OP_OPEN), STATUS_OK);
  finish.send();
  // STATUS_OK also shows that the insert that timed out stored nothing, or C001 would be a
  // duplicate key.
  EXPECT_EQ(waiting.put(OP_INSERT, record("C001", "G1")), STATUS_OK);
  EXPECT_EQ(waiting.request.ErrorNumber, 0);
  EXPECT_EQ(testing::exit_status_of(child), 0);
  EXPECT_EQ(stored("B001"), record("B001", "G1"));
}

TEST_F(ProcessesTest, AProcessKilledInsideALockSetLeavesNoWritesAndNoLock) {
  testing::Signal holding;
  const auto child = testing::run_in_child([&] {
    KeyedFileManager theirs{testing::settings_for(directory.path())};
    KeyedFile other{theirs};
    // The first byte is the name's length, 6. The escape ends there only because G is no hex
    // digit; a name starting with A to F would be drawn into it.
    if (theirs.log_logical_record("\x06GLTEST") != 0 || theirs.lock_logical_record_set() != 0) {
      return 1;
    }
    other.lock_state = 1;
    if (other.run(OP_OPEN) != STATUS_OK) return 2;
    for (const auto* code : {"B001", "B002", "B003"}) {
      if (other.put(OP_INSERT, record(code, "G1")) != STATUS_OK) return 3;
    }
    other.get(OP_GET_EQUAL, 0, record("A001", "  "));
    other.run(OP_DELETE);
    holding.send();
    // The child must not return, or an orderly exit could end the set. The loop is there because
    // pause comes back after a handled signal.
    for (;;) ::pause();
  });
  ASSERT_TRUE(holding.wait());
  ::kill(child, SIGKILL);
  // Once the child is reaped, the system has dropped its file locks. The expected status is 128 +
  // 9 = 137.
  EXPECT_EQ(testing::exit_status_of(child), 128 + SIGKILL);

  EXPECT_EQ(stored("B001"), "none");
  EXPECT_EQ(stored("A001"), record("A001", "G1"));
  KeyedFileManager manager{testing::settings_for(directory.path(), 100ms)};
  KeyedFile file{manager};
  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  // Had the set been committed, the count would be 1 + 3 - 1 = 3.
  EXPECT_EQ(file.request.RecordCount, 1);
  EXPECT_EQ(file.put(OP_INSERT, record("C001", "G1")), STATUS_OK);
  EXPECT_EQ(file.request.ErrorNumber, 0);
  // The child held this same logical record when it was killed.
  EXPECT_EQ(manager.log_logical_record("GLTEST"), 0);
  EXPECT_EQ(manager.lock_logical_record_set(), 0);
}

TEST_F(ProcessesTest, ALogicalRecordSetIsLockedWholeOrNotAtAll) {
  const auto short_wait = testing::settings_for(directory.path(), 100ms);
  // Three managers in one process act as three stations, so logical records are held per manager.
  KeyedFileManager first{short_wait}, second{short_wait}, third{short_wait};
  ASSERT_EQ(first.log_logical_record("GLCTL"), 0);
  ASSERT_EQ(first.lock_logical_record_set(), 0);

  // GLACTVTY is free but GLCTL is not: the second station ends up holding neither.
  ASSERT_EQ(second.log_logical_record("GLACTVTY"), 0);
  // Logging a name takes no lock: it succeeds although the first station holds GLCTL.
  ASSERT_EQ(second.log_logical_record("GLCTL"), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(second.lock_logical_record_set(), LOGICAL_RECORD_TIMED_OUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  ASSERT_EQ(third.log_logical_record("GLACTVTY"), 0);
  EXPECT_EQ(third.lock_logical_record_set(), 0);
  // The third station has to let GLACTVTY go, or the second could not lock its whole set at the
  // end.
  third.abandon_open_work();

  // OP_END_LOCK on GLCTL frees its record for the next station.
  KeyedFile control{first, "GLCTL"};
  // GLCTL was never created or opened as a file here; ending the lock works on its name alone.
  control.lock_state = 1;
  EXPECT_EQ(control.run(OP_END_LOCK), STATUS_OK);
  ASSERT_EQ(second.log_logical_record("GLACTVTY"), 0);
  ASSERT_EQ(second.log_logical_record("GLCTL"), 0);
  EXPECT_EQ(second.lock_logical_record_set(), 0);

  EXPECT_EQ(first.log_logical_record("GL/CTL"), LOGICAL_RECORD_BAD_NAME);
}

}  // namespace
}  // namespace kelto::platform
