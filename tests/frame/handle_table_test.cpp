// The open-file table model.
#include "frame/handle_table.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelto::frame
