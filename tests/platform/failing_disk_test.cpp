// A disk that fails under the database while a program reads it, or that is full when the
// database's log index must grow: each failure is said as what it is, and the database, which
// still stands where it was opened, is not said to be removed.
#include <dlfcn.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/keyed_files.h"
#include "platform_fixture.h"

namespace {

// While set, every read of the database file and every look-up of its name meet an I/O error,
// as they do on a disk going bad; its log and its other files read as before.
std::atomic<bool> disk_failing{false};

// While set, a write that would grow the database's log index finds no room left on the disk.
std::atomic<bool> disk_full{false};

bool names_the_database(std::string_view path) { return path.ends_with("/kelto.db"); }

// The path a descriptor stands for.
std::string path_of(int descriptor) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  const auto length = ::readlink(link, target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

bool reads_the_database(int descriptor) { return names_the_database(path_of(descriptor)); }

template <typename Function>
Function next_definition(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The program's own look-ups and the storage library's reads come through these.
extern "C" int stat(const char* path, struct stat* status) {
  static const auto next = next_definition<int (*)(const char*, struct stat*)>("stat");
  if (disk_failing && names_the_database(path)) {
    errno = EIO;
    return -1;
  }
  return next(path, status);
}

extern "C" ssize_t pread64(int descriptor, void* buffer, size_t count, off_t offset) {
  static const auto next = next_definition<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
  if (disk_failing && reads_the_database(descriptor)) {
    errno = EIO;
    return -1;
  }
  return next(descriptor, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int descriptor, const void* buffer, size_t count, off_t offset) {
  static const auto next =
      next_definition<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  if (disk_full && path_of(descriptor).ends_with("/kelto.db-shm")) {
    errno = ENOSPC;
    return -1;
  }
  return next(descriptor, buffer, count, offset);
}

namespace kelto::platform {
namespace {

TEST(FailingDisk, AReadThatFailsOnTheDiskIsNotSaidToBeARemovedDatabase) {
  testing::TemporaryDirectory directory;
  {
    // Far more records than one page holds, put into the database file itself as the last
    // connection closes.
    KeyedFileManager writer{testing::settings_for(directory.path())};
    testing::KeyedFile file{writer};
    ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
    file.lock_state = 1;
    char code[8];
    for (int i = 0; i < 4'000; ++i) {
      std::snprintf(code, sizeof code, "%04X", i);
      ASSERT_EQ(file.put(OP_INSERT, testing::record(code, "G1")), STATUS_OK);
    }
    ASSERT_EQ(file.run(OP_END_LOCK), STATUS_OK);
  }
  KeyedFileManager manager{testing::settings_for(directory.path())};
  testing::KeyedFile file{manager};
  ASSERT_EQ(file.run(OP_OPEN), STATUS_OK);
  ASSERT_EQ(file.get(OP_GET_FIRST), "0000");

  disk_failing = true;
  std::string got = "0000";
  for (int read = 0; read < 4'000 && got.size() == 4; ++read) got = file.get(OP_GET_NEXT);
  disk_failing = false;

  // The storage's own account of the failed read stands.
  EXPECT_EQ(got, "error " + std::to_string(ERROR_STORAGE_FAILED));
  EXPECT_EQ(manager.last_failure().find("removed or replaced"), std::string::npos)
      << manager.last_failure();
}

// A program that starts on a full disk cannot make the log's index its reads need: it says the
// disk is full, not that it could not be read or written.
TEST(FailingDisk, AFullDiskIsSaidToBeFull) {
  testing::TemporaryDirectory directory;
  {
    KeyedFileManager writer{testing::settings_for(directory.path())};
    testing::KeyedFile file{writer};
    ASSERT_EQ(file.run(OP_CREATE), STATUS_OK);
    ASSERT_EQ(file.put(OP_INSERT, testing::record("0001", "G1")), STATUS_OK);
  }
  ASSERT_FALSE(std::filesystem::exists(directory.path() / "kelto.db-shm"));
  disk_full = true;
  KeyedFileManager manager{testing::settings_for(directory.path())};
  testing::KeyedFile file{manager};
  const auto opened = file.run(OP_OPEN);
  disk_full = false;
  EXPECT_EQ(opened, -ERROR_STORAGE_FAILED);
  EXPECT_NE(manager.last_failure().find("the disk is full"), std::string::npos)
      << manager.last_failure();
}

}  // namespace
}  // namespace kelto::platform
