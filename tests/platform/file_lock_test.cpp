// The writers' turns: a lock kept open between turns still shuts out every other holder while
// it is held, and lets the next one in once it is let go.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform_fixture.h"

namespace kelto::platform::testing {
namespace {

TEST(ReusableFileLock, TakesTurnsWithOtherHolders) {
  TemporaryDirectory data;
  const auto path = data.path() / "turns.lock";
  ReusableFileLock first, second;
  ASSERT_TRUE(first.try_take(path));
  EXPECT_FALSE(second.try_take(path));
  EXPECT_FALSE(FileLock::try_take(path).has_value());
  const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  EXPECT_FALSE(second.take_before(path, soon));

  first.release();
  EXPECT_FALSE(first.held());
  ASSERT_TRUE(second.try_take(path));
  EXPECT_FALSE(first.try_take(path));

  second.release();
  EXPECT_TRUE(FileLock::try_take(path).has_value());
}

// A reader's mark, held by another process, is seen by the writer and never stops its turn.
TEST(ReadMark, IsSeenByTheWriterAndNeverStopsItsTurn) {
  TemporaryDirectory data;
  const auto path = data.path() / "kelto.lock";
  ReusableFileLock writer;
  ASSERT_TRUE(writer.try_take(path));
  EXPECT_FALSE(writer.read_marked());
  writer.release();

  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t reader = ::fork();
  if (reader == 0) {
    ReadMark mark(path);
    char byte = 'm';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    if (::read(done[0], &byte, 1) != 1) ::_exit(1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_TRUE(writer.try_take(path));
  EXPECT_TRUE(writer.read_marked());
  writer.release();
  ASSERT_EQ(::write(done[1], &byte, 1), 1);
  EXPECT_EQ(exit_status_of(reader), 0);
  EXPECT_FALSE(writer.read_marked());
  for (const int end : {ready[0], ready[1], done[0], done[1]}) ::close(end);
}

// A lock file is made with the creator's umask; a link or a folder in its place is refused with
// its name, and nothing is made where the link points.
TEST(FileLock, IsMadeWithTheUmaskAndNeverThroughALinkOrAFolder) {
  TemporaryDirectory data;
  const auto saved = ::umask(027);
  EXPECT_TRUE(FileLock::try_take(data.path() / "made.lock").has_value());
  ::umask(saved);
  struct stat status {};
  ASSERT_EQ(::stat((data.path() / "made.lock").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  std::filesystem::create_symlink(data.path() / "elsewhere", data.path() / "linked.lock");
  std::filesystem::create_directory(data.path() / "folder.lock");
  for (const auto* name : {"linked.lock", "folder.lock"}) {
    const auto path = data.path() / name;
    try {
      (void)FileLock::try_take(path);
      ADD_FAILURE() << name << " was taken";
    } catch (const LockFileError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(path.string(), 0), 0u) << error.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "elsewhere"));
}

}  // namespace
}  // namespace kelto::platform::testing
