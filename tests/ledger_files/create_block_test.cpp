// Create blocks built from file definitions.
#include <gtest/gtest.h>

#include "frame/errors.h"
#include "ledger_files/catalogue.h"
#include "ledger_files/file_dictionary.h"

namespace kelto::ledger_files {
namespace {

// Turns short lists of numbers into definition records and checks the create block built from
// them, first byte by byte, then for refused input, and last against the block the catalogue gives
// for the same files. The numbers run key by key: a count of segments, then a position and a
// length for each, until a 0 or a blank count. The helper stores them from occurrence 1 up, so the
// list's index 0 becomes the first.
FileDefinitionRecord definition(const std::string& length, const std::string& flag,
                                const std::vector<std::string>& numbers) {
  FileDefinitionRecord record;
  record.set(FileDefinitionRecord::DefinitionName, "GLTEST");
  record.set(FileDefinitionRecord::DefinitionRecordLength, length);
  record.set(FileDefinitionRecord::DefinitionFlag, flag);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    record.set(FileDefinitionRecord::KeyNumbers, numbers[i], static_cast<int>(i) + 1);
  }
  return record;
}

TEST(CreateBlock, OneKeyOfOneSegment) {
  const auto block = create_block_from(definition(" 100", "Y", {"1", "1", "7", ""}));
  // Starts as all zeros and is compared whole, so a stray value in any byte not set below fails
  // too. Indexes run one behind the positions given in the remarks.
  platform::CreateBlock expected{};
  expected[5] = 8;                       // 6-7: longest key + 1
  expected[49] = 176, expected[50] = 1;  // 50-51
  expected[51] = 100;                    // 52-53: record length
  expected[53] = 0;                      // 54: flag "Y"
  expected[54] = 1;                      // 55: one segment
  expected[55] = 1, expected[56] = 0;    // 56-57: position 1
  expected[57] = 7;                      // 58: length 7
  expected[253] = 2, expected[254] = 253;
  EXPECT_EQ(block, expected);
}

TEST(CreateBlock, TheLongestKeyAndTheFlag) {
  // Key 0: 7 characters at 1; key 1: 4 at 20 and 7 at 30, 11 in all.
  const auto block =
      create_block_from(definition("90", "N", {"1", "1", "7", "2", "20", "4", "30", "7", "0"}));
  // The segments of a key are added up before keys are compared: 4 + 7 = 11 beats 7, and one more
  // makes 12.
  EXPECT_EQ(block[5], 12);
  EXPECT_EQ(block[6], 0);
  EXPECT_EQ(block[53], 1);
  // Eleven bytes: a count and one segment for key 0 (1 + 3), a count and two segments for key 1 (1
  // + 6). Each position takes two bytes, low byte first.
  const std::vector<std::uint8_t> keys(block.begin() + 54, block.begin() + 65);
  EXPECT_EQ(keys, (std::vector<std::uint8_t>{1, 1, 0, 7, 2, 20, 0, 4, 30, 0, 7}));
  EXPECT_EQ(block[65], 0);
}

TEST(CreateBlock, UnusableDefinitionsAreRefused) {
  // Each key uses three numbers, so 26 keys use 78 and the 27th finds only its count and position;
  // its length would be an 81st number.
  std::vector<std::string> endless(80, "1");  // counts of 1 and segments 1,1 to the end
  // The record of 400 leaves room for a length of 256, so only the one-byte limit can refuse it.
  // Position 95 with length 7 ends at 101, one past a record of 100.
  const std::vector<std::pair<const char*, FileDefinitionRecord>> cases = {
      {"no key", definition("100", "Y", {"0", "1", "7"})},
      {"blank first number", definition("100", "Y", {"", "1", "7"})},
      {"keys of length 0", definition("100", "Y", {"1", "1", "0", "0"})},
      {"past the 80 numbers", definition("100", "Y", endless)},
      {"a count above 255", definition("100", "Y", {"256", "1", "1"})},
      {"a length above 255", definition("400", "Y", {"1", "1", "256"})},
      {"a position above 65535", definition("100", "Y", {"1", "65536", "1"})},
      {"a segment past the record", definition("100", "Y", {"1", "95", "7"})},
      {"a position before the record", definition("100", "Y", {"1", "0", "7"})},
      {"no record length", definition("", "Y", {"1", "1", "7"})},
  };
  for (const auto& [why, record] : cases) {
    try {
      create_block_from(record);
      // Records the failure without leaving the test, so the remaining definitions are still
      // tried.
      ADD_FAILURE() << "accepted: " << why;
    } catch (const frame::RunTimeError& error) {
      EXPECT_EQ(error.number(), frame::ERROR_FILE_DEFINITION) << why;
    }
  }
}

// The programs and the file manager read the same block: a file made from its dictionary
// definition is made as the catalogue defines it.
TEST(CreateBlock, TheDictionaryDefinitionsDescribeTheCatalogueFiles) {
  for (const auto* name : {"GLRPO", "GLTJE", "GLTAM"}) {
    const auto& entry = data_file(name);
    EXPECT_EQ(create_block_from(definition_record_for(entry)),
              platform::write_create_block(file_definition(entry)))
        << name;
  }
}

}  // namespace
}  // namespace kelto::ledger_files
