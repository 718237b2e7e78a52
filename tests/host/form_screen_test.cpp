// The options form on a screen: a bad value is explained where it is typed, and the program
// starts with the options as the form shows them.
#include <gtest/gtest.h>

#include "frame/navigation.h"
#include "host/options_form.h"
#include "platform/terminal.h"
#include "support/frame_fixture.h"

namespace kelto::host {
namespace {

class FormScreenTest : public ::testing::Test {
 protected:
  frame::NextProgram run_form(std::string_view program, std::vector<std::string> keys) {
    fixture.frame->common().CurrentProgramName = std::string(program);
    fixture.terminal.keys.assign(keys.begin(), keys.end());
    return frame::run_program(*fixture.frame, {"KVXOUTPT", 0}, run_options_form);
  }
  bool shown(std::string_view text) const {
    for (const auto& write : fixture.terminal.writes) {
      if (write.find(text) != std::string::npos) return true;
    }
    return false;
  }
  testing::FrameFixture fixture;
};

TEST_F(FormScreenTest, AMonthThirteenIsExplainedInPlaceAndTheFieldKept) {
  const auto F9 = platform::function_key(9);
  const auto next = run_form("LDUAPPLY", {"1", "3", "2", "6", "\t", F9, platform::KEY_ESC});
  EXPECT_TRUE(shown("Post through period: month 13 is not a month: give 01 to 12."));
  EXPECT_EQ(next.name, "GLMENU");  // Esc goes back to the menu
}

TEST_F(FormScreenTest, F9HandsOnTheProgramsOwnLengthOfOptions) {
  const auto F9 = platform::function_key(9);
  // Over the period, then down to the destination, which is set to the printer.
  const auto next = run_form("LDUAPPLY", {"1", "1", "2", "6", "\t", "L", F9});
  EXPECT_EQ(fixture.frame->common().OptionsString, "1126L  1               N  0");
  // The tests' directory holds no posting program: the form says so and the menu follows.
  EXPECT_TRUE(shown("LDUAPPLY is not installed."));
  EXPECT_EQ(next.name, "GLMENU");
}

}  // namespace
}  // namespace kelto::host
