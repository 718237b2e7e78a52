// The posting program's refusals and its ends: the options handed back to the form, Esc at the
// confirmation, and the queue of programs waiting after it.
#include <gtest/gtest.h>

#include "frame/navigation.h"
#include "ledger_files/ledger_records.h"
#include "platform/terminal.h"
#include "posting/posting_screens.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;

class PostingRefusalTest : public PostingTest {
 protected:
  PostingRefusalTest() {
    write_control({});
    add_standard_chart();
  }
  void add_sound_entry(const std::string& serial = "000001") {
    add_entry({serial, "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  }
  bool shown(const std::string& line) {
    const auto& notices = fixture.terminal.notices;
    return std::find(notices.begin(), notices.end(), line) != notices.end();
  }
};

TEST_F(PostingRefusalTest, ARefusedRequestGoesBackToTheFormWithItsOptions) {
  struct Case {
    std::string options;
    std::string first_line;
  };
  const Case cases[] = {
      // The screen refusal wins over the period refusal.
      {"1225S", "   You cannot send the report to the screen.  The journal entry proof"},
      {"1225L", "   General Ledger as being open are:   01-26 through 12-26."},
      {"0127L", "   General Ledger as being open are:   01-26 through 12-26."},
      {"1126L", "   There are no journal entries to post for the period(s) you selected"},
  };
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  for (const auto& c : cases) {
    fixture.terminal.notices.clear();
    fixture.terminal.polled_keys = {"x"};
    hand_over.common.HandOverCode = "1";
    EXPECT_EQ(run("LDUAPPLY", c.options), "KVXOUTPT") << c.options;
    EXPECT_TRUE(shown(c.first_line)) << c.options;
    auto options = c.options;
    options.resize(27, ' ');
    EXPECT_EQ(hand_over.common.OptionsString, std::string(1, frame::OPTIONS_RETURN_MARK) + options);
    EXPECT_EQ(hand_over.common.ReturnProgramName, "LDUAPPLY");
    EXPECT_EQ(hand_over.common.HandOverCode, "2");
  }
  EXPECT_EQ(waiting_headers().size(), 1u);
}

TEST_F(PostingRefusalTest, EscAtTheConfirmationPostsNothingAndKeepsTheSetupStep) {
  add_sound_entry();
  fixture.terminal.keys = {"x", platform::KEY_ESC};
  EXPECT_EQ(run("LDUAPPLY", "1226L"), "GLMENU");
  EXPECT_EQ(waiting_headers().size(), 1u);
  EXPECT_EQ(control_record().get(ControlRecord::LedgerSetupStep), "4");
  EXPECT_EQ(frame::read_parameter(hand_over.common, frame::parameter::SETUP_STEP, 2), "4 ");
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
}

TEST_F(PostingRefusalTest, APostingStartedFromAQueueGoesOnToTheNextQueuedProgram) {
  add_sound_entry();
  // LDUCLSPD (2) queued itself before it started the posting.
  hand_over.common.ProgramStack = std::string("0") + char(2);
  frame::write_parameter(hand_over.common, frame::parameter::STACK_MIRROR,
                         std::string(1, char(2)) + "    ");
  fixture.terminal.keys = {platform::function_key(9)};
  EXPECT_EQ(run("LDUAPPLY", "1226L"), "LDUCLSPD");
  EXPECT_FALSE(shown("POSTING IS COMPLETE."));
  EXPECT_TRUE(waiting_headers().empty());
}

TEST_F(PostingRefusalTest, AQueuedPostingThatLeavesASoundEntryWaitingSaysSoBeforeGoingOn) {
  add_sound_entry();
  add_sound_entry("000002");
  // Its serial and suffix were posted meanwhile: the proof list finds nothing wrong with it.
  ledger_files::PostedHeaderFile posted;
  posted.record.set(ledger_files::JournalHeaderRecord::SerialNumber, "000002");
  posted.record.set(ledger_files::JournalHeaderRecord::SerialSuffix, "0");
  ASSERT_EQ(insert_record(posted), 0);
  hand_over.common.ProgramStack = std::string("0") + char(2);
  frame::write_parameter(hand_over.common, frame::parameter::STACK_MIRROR,
                         std::string(1, char(2)) + "    ");
  fixture.terminal.keys = {platform::function_key(9), platform::KEY_ENTER};
  EXPECT_EQ(run("LDUAPPLY", "1226L"), "LDUCLSPD");
  EXPECT_TRUE(shown("POSTING IS COMPLETE."));
  EXPECT_TRUE(shown("     000002/0  0001  its serial and suffix are already posted"));
  EXPECT_EQ(hand_over.station.outcome, frame::OUTCOME_REFUSED);
}

TEST_F(PostingRefusalTest, EntriesInErrorAbandonTheQueue) {
  add_sound_entry();
  add_entry({"000002", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "3.00"}}});
  hand_over.common.ProgramStack = std::string("0") + char(2);
  frame::write_parameter(hand_over.common, frame::parameter::STACK_MIRROR,
                         std::string(1, char(2)) + "    ");
  fixture.terminal.keys = {platform::function_key(9)};
  EXPECT_EQ(run("LDUAPPLY", "1226L"), "GLMENU");
  EXPECT_EQ(hand_over.common.ProgramStack, "0");
  EXPECT_EQ(waiting_headers().size(), 1u);
}

TEST(PostingScreensTest, TheConfirmationSpeaksOfOneEntryOrOfMany) {
  EXPECT_EQ(confirmation_lines(1),
            (std::vector<std::string>{
                " 1  journal entry that is within the accounting periods you've requested",
                " contains errors that will keep it from posting.  Please review the Journal",
                " Entry Proof list and decide whether the posting process should continue."}));
  EXPECT_EQ(confirmation_lines(12)[0],
            " 12  journal entries that are within the accounting periods you've requested");
  EXPECT_EQ(confirmation_lines(12)[1],
            " contain errors that will keep them from posting.  Please review the Journal");
  EXPECT_EQ(confirmation_lines(0)[0],
            "   The posting process is going to post the journal entries that were just");
}

}  // namespace
}  // namespace kelto::posting::testing
