// The start-up: what it unpacks from the parameter string, and the station codes it refuses.
#include <gtest/gtest.h>

#include <functional>

#include "frame/common_block.h"
#include "frame/errors.h"
#include "frame/report_output.h"
#include "platform/platform_fixture.h"
#include "support/frame_fixture.h"

namespace kelto::frame {
namespace {

// Starts a program through run_program on a fixture's frame and checks what its main function
// finds: the fields unpacked from the parameter string, and the date and time of a fixed clock.
// Parameters are written into the common block before the call, because the start-up reads them
// ahead of main. A refused station code ends in an error notice without main being called. The
// snapshot test goes another way, with a second file manager on the same directory playing another
// station.
const ProgramDefinition PROGRAM{"LDRCHART", 0, RecoveryForm::stack_kept};

// The reads of the data files share a snapshot for a moment. A program that waits, for a key or
// for a printer that is a device, must not hold one (another station's full checkpoint would wait
// for it), nor read from it afterwards.
TEST(StartUpTest, WaitsLetGoOfTheSnapshotTheReadsShare) {
  const struct {
    const char* wait;
    std::function<void(testing::FrameFixture&)> run;
  } cases[] = {
      {"a key",
       [](testing::FrameFixture& fixture) {
         fixture.terminal.keys = {"A"};
         ASSERT_EQ(fixture.frame->terminal.read_key(true), "A");
       }},
      {"a device printer",
       [](testing::FrameFixture& fixture) {
         fixture.use_printer(fixture.directory / "printer.txt");
         ReportOutput output(*fixture.frame, read_output_block("L", 1));
         output.write_line("a line");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    testing::FrameFixture fixture;
    platform::testing::KeyedFile file{*fixture.files};
    ASSERT_EQ(file.run(platform::OP_CREATE), platform::STATUS_OK);
    ASSERT_EQ(file.put(platform::OP_INSERT, platform::testing::record("A001", "G1")),
              platform::STATUS_OK);
    platform::KeyedFileManager other_station{platform::testing::settings_for(fixture.directory)};
    platform::testing::KeyedFile other{other_station};
    ASSERT_EQ(other.run(platform::OP_OPEN), platform::STATUS_OK);

    ASSERT_EQ(file.get(platform::OP_GET_FIRST), "A001");
    ASSERT_EQ(other.get(platform::OP_GET_FIRST), "A001");
    // The key and group take the first 4 + 2 characters, so offset 6 is where the third field of
    // the record starts.
    other.buffer.replace(6, 6, "theirs");
    ASSERT_EQ(other.run(platform::OP_UPDATE), platform::STATUS_OK);
    // The wait has to fall between the first read, which takes the snapshot, and the checks below,
    // which fail if it is still held.
    c.run(fixture);
    EXPECT_TRUE(other_station.sync_to_disk()) << other_station.last_failure();
    ASSERT_EQ(file.get(platform::OP_GET_FIRST), "A001");
    // A read from the old snapshot would still give the record as it was before the other
    // station's update.
    EXPECT_EQ(file.buffer, platform::testing::record("A001", "G1", "theirs"));
  }
}

TEST(StartUpTest, UnpacksTheParameterStringAndTheClock) {
  testing::FrameFixture fixture;
  auto& block = fixture.frame->common();
  // Emptied first, so the colours checked below can only have come from the parameter string.
  block.SecondColours = block.TextColours = block.BannerColours = {};
  write_parameter(block, parameter::NETWORK_TYPE, "\x01");
  write_parameter(block, parameter::STATION_CODE, "0A7");
  // The braces make a string of the two characters 30 and 4; parentheses would make 30 copies of
  // character 4.
  write_parameter(block, parameter::BANNER_COLOURS, std::string{30, 4});  // 16 + 14: blinks
  write_parameter(block, parameter::DATE_ORDER, "\x01");
  // Low byte first: 2 + 1 * 256 = 258.
  write_parameter(block, parameter::MENU_NUMBER, "\x02\x01");
  Frame* seen = nullptr;
  const auto main = [&](Frame& frame) {
    seen = &frame;
    return NextProgram{"KVXOUTPT"};
  };
  ASSERT_EQ(run_program(*fixture.frame, PROGRAM, main).name, "KVXOUTPT");
  // Stays null unless main was called, so this must stop the test before the pointer is used.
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
  // Path characters, small letters, a blank inside and nothing but blanks; the test above shows
  // that digits and a capital letter pass.
  for (const std::string code : {"../", "ab1", "0 1", "   "}) {
    testing::FrameFixture fixture;
    write_parameter(fixture.frame->common(), parameter::STATION_CODE, code);
    bool ran = false;
    const auto main = [&](Frame&) {
      ran = true;
      return NextProgram{"KVXOUTPT"};
    };
    // The name main would have returned is KVXOUTPT, so GLMENU shows that the start-up itself
    // chose the next program.
    EXPECT_EQ(run_program(*fixture.frame, PROGRAM, main).name, "GLMENU") << code;
    EXPECT_FALSE(ran) << code;
    // The full stop keeps a longer number that starts with the same digits from matching.
    const auto error = "error " + std::to_string(ERROR_BAD_NAME) + ".";
    bool shown = false;
    for (const auto& line : fixture.terminal.notices) shown |= line.find(error) != line.npos;
    EXPECT_TRUE(shown) << code;
  }
}

}  // namespace
}  // namespace kelto::frame
