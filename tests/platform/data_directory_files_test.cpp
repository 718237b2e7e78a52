// The files of the data directory against what may stand under their names: a file put in place
// whole replaces a link and leaves its target be; written in place, read, or read whole, a link,
// a FIFO or a folder is refused by name at once; what is made takes the creator's umask.
#include "platform/data_directory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/durable_note.h"
#include "platform_fixture.h"

namespace kelto::platform::testing {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

TEST(DataDirectoryFilesTest, AWholeFileReplacesALinkAndTakesTheUmask) {
  TemporaryDirectory directory;
  const auto victim = directory.path() / "victim";
  std::ofstream(victim) << "kept\n";
  const auto note = directory.path() / "LASTJOB.001";
  fs::create_symlink(victim, note);
  for (const auto& [mask, mode] : {std::pair{0077, 0600}, {0002, 0664}}) {
    Umask umask(static_cast<mode_t>(mask));
    ASSERT_TRUE(write_durable_note(note, "printed/JOB-000001.txt"));
    EXPECT_EQ(fs::symlink_status(note).type(), fs::file_type::regular);
    EXPECT_EQ(mode_of(note), static_cast<mode_t>(mode));
    EXPECT_EQ(read_durable_note(note), "printed/JOB-000001.txt");
  }
  EXPECT_EQ(text_of(victim), "kept\n");
  // Nothing is left beside it: the temporaries went into place or away.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 2);
}

TEST(DataDirectoryFilesTest, ALinkAFifoOrAFolderIsRefusedByNameAndNothingWaits) {
  TemporaryDirectory directory;
  const auto victim = directory.path() / "victim";
  std::ofstream(victim) << "kept\n";
  const auto path = directory.path() / "REPORT.001";
  struct Plant {
    std::string what;
    std::function<void()> make;
    std::string said;
  };
  const std::vector<Plant> plants = {
      {"link", [&] { fs::create_symlink(victim, path); },
       " is a symbolic link, which the ledger neither reads nor writes through"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, " is a FIFO, not a plain file"},
      {"folder", [&] { fs::create_directory(path); }, " is a folder, not a plain file"},
      {"hard link", [&] { fs::create_hard_link(victim, path); },
       " is a file with other names (a hard link), which the ledger does not write"},
  };
  for (const auto& plant : plants) {
    fs::remove_all(path);
    plant.make();
    const auto expected = path.string() + plant.said;
    for (const auto how : {InPlace::truncate, InPlace::append, InPlace::update}) {
      const auto opened = open_in_place(path, how);
      ASSERT_FALSE(opened) << plant.what;
      EXPECT_EQ(opened.problem->text(), expected) << plant.what;
    }
    if (plant.what != "hard link") {
      const auto read = open_for_reading(path);
      ASSERT_FALSE(read) << plant.what;
      EXPECT_EQ(read.problem->text(), expected) << plant.what;
      EXPECT_THROW(read_durable_note(path), FileRefused) << plant.what;
    }
    EXPECT_EQ(text_of(victim), "kept\n") << plant.what;
  }
  // A hard link is read as the file it is: only writing through it is refused.
  EXPECT_TRUE(open_for_reading(path));
  // A file that is not there is missing, and written in place it is made.
  fs::remove_all(path);
  EXPECT_TRUE(open_for_reading(path).problem->missing());
  auto made = open_in_place(path, InPlace::truncate);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made.file.write("a line\n"));
  EXPECT_TRUE(made.file.close());
  EXPECT_EQ(text_of(path), "a line\n");
}

TEST(DataDirectoryFilesTest, LinesAreReadWithOrWithoutTheirLastEnd) {
  TemporaryDirectory directory;
  const auto path = directory.path() / "UNPST001.RPT";
  std::string text;
  for (int line = 0; line < 20'000; ++line) text += "line " + std::to_string(line) + "\n";
  text += "last without an end";
  std::ofstream(path, std::ios::binary) << text;
  auto opened = open_for_reading(path);
  ASSERT_TRUE(opened);
  LineReader lines(opened.file);
  std::string line, again;
  int count = 0;
  while (lines.next(line)) again += line + "\n", ++count;
  EXPECT_EQ(lines.error(), 0);
  EXPECT_EQ(count, 20'001);
  EXPECT_EQ(again, text + "\n");
}

}  // namespace
}  // namespace kelto::platform::testing
