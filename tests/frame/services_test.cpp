// The small services: the open-file table model, the file-exists test, the node address and the
// record scramble.
#include "frame/services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "frame/handle_table.h"
#include "support/frame_fixture.h"

namespace kelto::frame {
namespace {

TEST(HandleTableTest, EnlargesWithinItsRangeAndRestoresOnlyWhatItSaved) {
  HandleTable table;
  // Nothing saved yet, and counts outside 20..255: refused, nothing changed.
  EXPECT_EQ(table.set_file_handle_count(0), HANDLES_BAD_SAVE);
  EXPECT_EQ(table.set_file_handle_count(19), HANDLES_BAD_COUNT);
  EXPECT_EQ(table.set_file_handle_count(256), HANDLES_BAD_COUNT);
  EXPECT_EQ(table.entry_count(), 20);

  EXPECT_EQ(table.set_file_handle_count(HANDLE_COUNT_REPORTS), HANDLES_OK);
  EXPECT_EQ(table.entry_count(), 40);
  EXPECT_EQ(table.set_file_handle_count(0), HANDLES_OK);
  EXPECT_EQ(table.entry_count(), 20);
}

TEST(ServicesTest, FileExistsAnswersAsTheOpenWould) {
  testing::FrameFixture fixture;
  auto& frame = *fixture.frame;
  std::ofstream(fixture.directory / "GLRPO001.IDX") << "x";
  EXPECT_EQ(test_file_exists(frame, "GLRPO001.IDX"), 0);
  EXPECT_EQ(test_file_exists(frame, "GLRPO002.IDX"), 2);
  // A name that is not a plain file name is never made into a path.
  EXPECT_EQ(test_file_exists(frame, "../GLRPO001.IDX"), 2);
  frame.common().DataDirectory = (fixture.directory / "gone").string();
  EXPECT_EQ(test_file_exists(frame, "GLRPO001.IDX"), 3);
}

TEST(ServicesTest, NodeAddressReplacesOnlySixCharacters) {
  testing::FrameFixture fixture;
  fixture.frame->station().node_number = 258;
  for (const std::string given : {"12345", "1234567"}) {
    auto address = given;
    get_node_address(*fixture.frame, address);
    EXPECT_EQ(address, given);
  }
  std::string address = "ABCDEF";
  get_node_address(*fixture.frame, address);
  EXPECT_EQ(address, std::string("\0\0\0\0\x02\x01", 6));
}

TEST(ServicesTest, ScramblingTwiceGivesTheTextBack) {
  std::string line(90, ' ');
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('A' + i % 26);
  const auto original = line;
  scramble_record_text(line, 31);
  EXPECT_EQ(line.substr(0, 30), original.substr(0, 30));
  // Key "A" (65) XOR "E" (69), the 31st character: 4.
  EXPECT_EQ(line[30], '\x04');
  unscramble_record_text(line, 31);
  EXPECT_EQ(line, original);

  // From position 1 the key itself becomes code 0; the rest still use the key read first.
  std::string whole = "AB";
  scramble_record_text(whole, 1);
  EXPECT_EQ(whole, std::string("\0\x03", 2));
}

}  // namespace
}  // namespace kelto::frame
