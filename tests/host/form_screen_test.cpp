// The options form on a screen: a bad value is explained where it is typed, and the program
// starts with the options as the form shows them.
#include <gtest/gtest.h>

#include <fstream>

#include "frame/navigation.h"
#include "frame/report_output.h"
#include "host/keys.h"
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

// The proof list's periods: a month 13 typed into the first field is refused when it is left
// forwards, yet the cursor may go back past it; F9 then goes to it, the first field refused.
TEST_F(FormScreenTest, MovingBackIsFreeAndF9GoesToTheFirstFieldRefused) {
  const auto F9 = platform::function_key(9);
  run_form("LDRCHECK", {"1", "3", "2", "6", "\t", keys::SHIFT_TAB, keys::UP, F9});
  const auto& writes = fixture.terminal.writes;
  const auto refusal = "From period: month 13 is not a month: give 01 to 12.";
  ASSERT_TRUE(shown(refusal));
  // Refused once on Tab; Shift-Tab goes back round to the last field and Up to the one above,
  // each showing its hint; F9 brings the refusal back.
  std::vector<std::size_t> refused_at;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (writes[i].find(refusal) != std::string::npos) refused_at.push_back(i);
  }
  ASSERT_EQ(refused_at.size(), 2u);
  const auto between = [&](std::string_view text) {
    for (auto i = refused_at[0] + 1; i < refused_at[1]; ++i) {
      if (writes[i].find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(between("The network printer's form, 0 to 255"));
  EXPECT_TRUE(between("Y prints a banner page before a network job"));
  EXPECT_EQ(fixture.frame->common().OptionsString, "");  // nothing started
}

// Back on the form after its program printed, the message line names the job, and the cursor
// is on the field it was left on.
TEST_F(FormScreenTest, BackAfterPrintingTheFormNamesTheJobWhereTheCursorWasLeft) {
  auto& station = fixture.frame->station();
  const auto job = fixture.directory / "printed" / "JOB-000005.txt";
  station.form_place = {"LDRCHECK", 2, (fixture.directory / "printed" / "JOB-000004.txt").string()};
  station.last_report = job.string();
  station.jobs_printed = 1;
  run_form("LDRCHECK", {"Y"});
  EXPECT_TRUE(shown("Printed: printed/JOB-000005.txt"));
  // The Y typed went into the memo entries field, the third.
  EXPECT_TRUE(shown("8,32:Y"));

  // A job the operator stopped is said to be so.
  fixture.terminal.writes.clear();
  const auto stopped = fixture.directory / "printed" / "JOB-000006.txt";
  station.form_place.program = "LDRCHECK";
  station.last_report = stopped.string();
  station.last_report_stopped = true;
  station.jobs_printed = 2;
  run_form("LDRCHECK", {});
  EXPECT_TRUE(shown("Printing stopped: printed/JOB-000006.txt"));

  // No job since: no message; another program's place is not this form's.
  fixture.terminal.writes.clear();
  station.form_place = {"LDRAPPLD", 2, job.string()};
  run_form("LDRCHECK", {});
  EXPECT_FALSE(shown("Printed:"));

  // The same place as before, but no job since the form started its program: no message.
  fixture.terminal.writes.clear();
  station.form_place = {"LDRCHECK", 2, stopped.string(), station.jobs_printed};
  run_form("LDRCHECK", {});
  EXPECT_FALSE(shown("Printed:"));
  EXPECT_FALSE(shown("Printing stopped:"));
}

}  // namespace
}  // namespace kelto::host
