// The open-file table model and the station's node address.
#include "frame/services.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelto::frame
