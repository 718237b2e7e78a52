// The XOR scramble of record texts, the file-exists test and the station's node address.
#include "frame/services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/frame_fixture.h"

namespace kelto::frame {
namespace {

// Checks three services on their edge cases: the scramble of a record text from a given position,
// the codes of the file-exists test, and the node address filled in from the station's number. The
// scramble needs no frame; the others take theirs from a fixture with its own data directory.
TEST(RecordScramble, TwiceFromAPositionGivesTheTextBackAndNothingBeforeItChanges) {
  std::string text;
  for (int i = 0; i < 90; ++i) text += static_cast<char>('!' + i);
  auto scrambled = text;
  scramble_record_text(scrambled, 31);
  EXPECT_EQ(scrambled.substr(0, 30), text.substr(0, 30));
  // Positions count from 1, so 31 is index 30. The first character of the text is the key for the
  // whole stretch.
  EXPECT_EQ(scrambled[30], static_cast<char>(text[30] ^ text[0]));
  EXPECT_EQ(scrambled[89], static_cast<char>(text[89] ^ text[0]));
  unscramble_record_text(scrambled, 31);
  EXPECT_EQ(scrambled, text);
}

TEST(RecordScramble, TheKeyIsReadOnceAndAStartOutsideTheTextChangesNothing) {
  std::string text = "AB";  // from 1: "A" ^ "A" = 0, then "B" ^ "A" = 3
  scramble_record_text(text, 1);
  // The explicit length is needed because the text begins with a zero byte.
  EXPECT_EQ(text, std::string("\0\3", 2));
  // Position 0 lies before the text and 3 just past its two characters.
  for (const std::size_t start : {std::size_t{0}, std::size_t{3}}) {
    std::string unchanged = "AB";
    scramble_record_text(unchanged, start);
    EXPECT_EQ(unchanged, "AB") << start;
  }
}

TEST(FileExists, ZeroForAFileTwoForNoneThreeForNoDirectory) {
  testing::FrameFixture fixture;
  auto& frame = *fixture.frame;
  std::ofstream(fixture.directory / "GLRPO001.IDX") << "x";
  EXPECT_EQ(test_file_exists(frame, "GLRPO001.IDX"), 0);
  EXPECT_EQ(test_file_exists(frame, "GLRPO002.IDX"), 2);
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
  // 258 is 1 * 256 + 2, stored low byte first in the last two places.
  EXPECT_EQ(address, std::string("\0\0\0\0\x02\x01", 6));
}

}  // namespace
}  // namespace kelto::frame
