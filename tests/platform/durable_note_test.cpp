// A one-line note that is there whole or not at all: written over, read back, removed, and
// refused where its directory is missing.
#include "platform/durable_note.h"

#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace kelto::platform::testing {
namespace {

TEST(DurableNoteTest, WrittenOverReadBackAndRemoved) {
  TemporaryDirectory directory;
  const auto note = directory.path() / "NOTE.DUE";
  EXPECT_EQ(read_durable_note(note), std::nullopt);
  ASSERT_TRUE(write_durable_note(note, "2701 13"));
  ASSERT_TRUE(write_durable_note(note, "2702 24"));
  EXPECT_EQ(read_durable_note(note), "2702 24");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "the unfinished copy was left beside the note";
  EXPECT_TRUE(remove_durable_note(note));
  EXPECT_FALSE(std::filesystem::exists(note));
  EXPECT_TRUE(remove_durable_note(note)) << "a note that is not there is gone";
}

TEST(DurableNoteTest, ANoteWhoseDirectoryIsMissingIsNotWritten) {
  TemporaryDirectory directory;
  const auto note = directory.path() / "missing" / "NOTE.DUE";
  EXPECT_FALSE(write_durable_note(note, "2701 13"));
  EXPECT_EQ(read_durable_note(note), std::nullopt);
}

}  // namespace
}  // namespace kelto::platform::testing
