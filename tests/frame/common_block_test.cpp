// The common block and the hand-over survive their byte form unchanged, and damage is seen.
#include "frame/common_block.h"

#include <gtest/gtest.h>

#include "frame/hand_over.h"

namespace kelto::frame {
namespace {

// Both the common block and the station part are filled, with 0x00, 0x01 and 0xff bytes and a
// negative number among the values, so an encoding that stops at a zero byte or drops a sign fails
// the comparison.
HandOver filled_hand_over() {
  HandOver hand_over;
  auto& b = hand_over.common;
  b.HandOverCode = "2";
  // The literal is split because a hex escape takes every hex digit after it: "\xff1226N" would
  // read ff1226 as one character.
  b.OptionsString = std::string("\xff") + "1226N       NY";
  b.ParameterString = std::string(400, ' ');
  b.ParameterString[0] = '\x01';
  b.ProgramStack = std::string("0\x09\x0b");
  b.LedgerModuleFlag = -2;
  b.TextColours = {15, 1};
  for (std::size_t i = 0; i < b.PassThrough29.size(); ++i) {
    b.PassThrough29[i] = static_cast<std::uint8_t>(i * 7);
  }
  b.PassThrough3 = {0xff, 0x00};
  b.OpenFileFlags[200] = 1;
  b.CreateBlock[255] = 0xfd;
  hand_over.station.keys = {"F9", "Y"};
  hand_over.station.pending_options = "1226";
  hand_over.station.outcome = OUTCOME_REFUSED;
  hand_over.station.last_report = "data/printed/JOB-000004.txt";
  hand_over.station.form_place = {"LDRASSET", 7, "data/printed/JOB-000003.txt"};
  return hand_over;
}

TEST(CommonBlockTest, EveryFieldArrivesUnchanged) {
  const auto hand_over = filled_hand_over();
  const auto decoded = decode_hand_over(encode_hand_over(hand_over));
  ASSERT_TRUE(decoded);
  // Relies on the equality of HandOver: a field that it does not compare could be lost unnoticed.
  EXPECT_EQ(*decoded, hand_over);
}

TEST(CommonBlockTest, DamagedOrShortBytesAreNoHandOver) {
  auto bytes = encode_hand_over(filled_hand_over());
  EXPECT_FALSE(decode_hand_over(bytes.substr(0, bytes.size() - 1)));
  // Flips one bit and keeps the full length, so only a check of the content can refuse these
  // bytes.
  bytes[40] = static_cast<char>(bytes[40] ^ 0x10);
  EXPECT_FALSE(decode_hand_over(bytes));
  EXPECT_FALSE(decode_hand_over(""));
  const auto block = encode_common_block(filled_hand_over().common);
  EXPECT_FALSE(decode_common_block(block + "x"));
}

TEST(CommonBlockTest, AShortParameterStringReadsAsBlank) {
  CommonBlock block;
  // Four bytes in all: the code 1, then "001". SETUP_STEP lies beyond them, so it reads as blanks
  // until the write below lengthens the string.
  block.ParameterString =
      "\x01"
      "001";
  EXPECT_EQ(read_parameter(block, parameter::STATION_CODE, 3), "001");
  EXPECT_EQ(read_parameter(block, parameter::SETUP_STEP, 2), "  ");
  EXPECT_EQ(read_parameter_code(block, parameter::NETWORK_TYPE), 1);
  write_parameter(block, parameter::SETUP_STEP, "05");
  EXPECT_EQ(block.ParameterString.size(), 263u);
  EXPECT_EQ(read_parameter(block, parameter::SETUP_STEP, 2), "05");
}

}  // namespace
}  // namespace kelto::frame
