// The start-up: what it unpacks from the parameter string, and the station codes it refuses.
#include <gtest/gtest.h>

#include "frame/common_block.h"
#include "frame/errors.h"
#include "support/frame_fixture.h"

namespace kelto::frame {
namespace {

const ProgramDefinition PROGRAM{"LDRCHART", 0, RecoveryForm::stack_kept};

TEST(StartUpTest, UnpacksTheParameterStringAndTheClock) {
  testing::FrameFixture fixture;
  auto& block = fixture.frame->common();
  block.SecondColours = block.TextColours = block.BannerColours = {};
  write_parameter(block, parameter::NETWORK_TYPE, "\x01");
  write_parameter(block, parameter::STATION_CODE, "0A7");
  write_parameter(block, parameter::BANNER_COLOURS, std::string{30, 4});  // 16 + 14: blinks
  write_parameter(block, parameter::DATE_ORDER, "\x01");
  write_parameter(block, parameter::MENU_NUMBER, "\x02\x01");
  Frame* seen = nullptr;
  const auto main = [&](Frame& frame) {
    seen = &frame;
    return NextProgram{"KVXOUTPT"};
  };
  ASSERT_EQ(run_program(*fixture.frame, PROGRAM, main).name, "KVXOUTPT");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->NetworkType, 1);
  EXPECT_EQ(seen->StationCode, "0A7");
  // The fixture's colours: 15 1 | 14 1 | 3 | 7 1 | (30 4) | 0 7 | 15 4 from position 62.
  EXPECT_EQ(seen->FrameColours.foreground, 15);
  EXPECT_EQ(seen->FrameColours.background, 1);
  EXPECT_EQ(seen->FrameColours.border, 3);
  EXPECT_EQ(block.SecondColours, (ColourPairValue{14, 1}));
  EXPECT_EQ(block.TextColours, (ColourPairValue{7, 1}));
  EXPECT_EQ(block.BannerColours, (ColourPairValue{30, 4}));
  EXPECT_EQ(seen->MessageColours, (ColourPairValue{0, 7}));
  EXPECT_EQ(seen->FifthColours, (ColourPairValue{15, 4}));
  EXPECT_EQ(seen->DateOrder, 1);
  EXPECT_EQ(seen->MenuNumber, 258);
  // The fixed clock 2026-12-30T09:15.
  EXPECT_EQ(seen->TodayMonth + seen->TodayDay + seen->TodayYear, "123026");
  EXPECT_EQ(seen->TimeText, "09:15");
}

TEST(StartUpTest, AStationCodeThatIsNotPlainIsAnErrorBeforeTheProgramRuns) {
  for (const std::string code : {"../", "ab1", "0 1", "   "}) {
    testing::FrameFixture fixture;
    write_parameter(fixture.frame->common(), parameter::STATION_CODE, code);
    bool ran = false;
    const auto main = [&](Frame&) {
      ran = true;
      return NextProgram{"KVXOUTPT"};
    };
    EXPECT_EQ(run_program(*fixture.frame, PROGRAM, main).name, "GLMENU") << code;
    EXPECT_FALSE(ran) << code;
    const auto error = "error " + std::to_string(ERROR_BAD_NAME) + ".";
    bool shown = false;
    for (const auto& line : fixture.terminal.notices) shown |= line.find(error) != line.npos;
    EXPECT_TRUE(shown) << code;
  }
}

}  // namespace
}  // namespace kelto::frame
