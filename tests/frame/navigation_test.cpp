// The program stack protocol: rebuilding, popping, pushing and the choice after a report.
#include "frame/navigation.h"

#include <gtest/gtest.h>

#include "frame/common_block.h"
#include "support/frame_fixture.h"

namespace kelto::frame {
namespace {

// Builds a stack as the program keeps it: the character "0", then one character whose code is the
// program number. stack({9, 11}) is "0\x09\x0b", and an empty stack is "0" alone.
std::string stack(std::initializer_list<int> entries) {
  std::string text = "0";
  for (const int entry : entries) text += static_cast<char>(entry);
  return text;
}

std::string mirror(const CommonBlock& block) {
  return read_parameter(block, parameter::STACK_MIRROR, 5);
}

// The order of the members matters: frame refers into fixture and block into frame, and members
// are initialised as declared. Each test gets a new fixture, but the rounds of a loop inside one
// test share it.
class NavigationTest : public ::testing::Test {
 protected:
  testing::FrameFixture fixture;
  Frame& frame = *fixture.frame;
  CommonBlock& block = frame.common();
  Navigation navigation;
};

// The top entry, 11, is the current program itself, so there is no callee above it to remove.
TEST_F(NavigationTest, PopKeepsTheCallerWhenItDidNotPushItself) {
  block.ProgramStack = stack({9, 11});
  rewrite_stack_mirror(block);
  navigation.CurrentProgramNumber = 11;
  pop_program_stack(frame, navigation);
  EXPECT_EQ(navigation.CurrentProgramNumber, 11);
  EXPECT_EQ(navigation.TargetProgramNumber, 11);
  EXPECT_EQ(block.ProgramStack, stack({9, 11}));
}

// Here the top entry, 11, differs from the current program, 2. It is taken off, and its number
// replaces the 2 as the current program.
TEST_F(NavigationTest, PopRemovesTheCalleeThatReturned) {
  block.ProgramStack = stack({2, 11});
  navigation.CurrentProgramNumber = 2;
  pop_program_stack(frame, navigation);
  EXPECT_EQ(navigation.CurrentProgramNumber, 11);  // the program that returned
  EXPECT_EQ(block.ProgramStack, stack({2}));
  // The mirror holds program numbers as character codes, never as digits.
  EXPECT_EQ(mirror(block), std::string("\x02    "));
}

// The reset code wins over the ordinary pop, which would take 4 off and leave 3. It is used up by
// the call, so a later pop does not see it again.
TEST_F(NavigationTest, StackResetCodeEmptiesStackAndLeavesABlank) {
  block.ProgramStack = stack({3, 4});
  block.HandOverCode = std::string(1, STACK_RESET_CODE);
  navigation.CurrentProgramNumber = 3;
  pop_program_stack(frame, navigation);
  EXPECT_EQ(block.ProgramStack, "0");
  EXPECT_EQ(block.HandOverCode, " ");
  EXPECT_EQ(mirror(block), "     ");
  EXPECT_EQ(navigation.CurrentProgramNumber, 0);
}

// The caller, 9, is already on top and is not entered twice; the target, 11, still decides the
// return program.
TEST_F(NavigationTest, PushingTheTopAgainChangesNothing) {
  block.ProgramStack = stack({9});
  navigation.CurrentProgramNumber = 9;
  navigation.TargetProgramNumber = 11;
  push_program_and_pick_next(frame, navigation);
  EXPECT_EQ(block.ProgramStack, stack({9}));
  EXPECT_EQ(block.ReturnProgramName, "LDREARNS");
}

// 0 and 16 lie just outside the table's numbers. The stack is filled anew in each round because
// the round before emptied it, and the caller, 4, is not left on it either.
TEST_F(NavigationTest, TargetOutsideTheTableEmptiesTheStackAndPicksTheMenu) {
  for (const int target : {0, 16}) {
    block.ProgramStack = stack({3});
    navigation.CurrentProgramNumber = 4;
    navigation.TargetProgramNumber = target;
    push_program_and_pick_next(frame, navigation);
    EXPECT_EQ(block.ProgramStack, "0") << target;
    EXPECT_EQ(mirror(block), "     ") << target;
    EXPECT_EQ(block.ReturnProgramName, "GLMENU") << target;
  }
}

// The first blank ends the entries, so a mirror with five entries has no end and one that starts
// with a blank has no entries; both give the empty stack.
TEST_F(NavigationTest, RebuildTakesOneToFourEntriesBeforeTheFirstBlank) {
  const struct {
    std::string mirror;
    std::string expected;
  } cases[] = {
      {"\x09\x0b   ", stack({9, 11})},
      {"\x01\x02\x03\x04 ", stack({1, 2, 3, 4})},
      {"\x01\x02\x03\x04\x05", "0"},  // five entries: ignored
      {"     ", "0"},
      {" \x09   ", "0"},
  };
  for (const auto& c : cases) {
    write_parameter(block, parameter::STACK_MIRROR, c.mirror);
    // The stack still holds the result of the case before. The five-entry case follows stack({1,
    // 2, 3, 4}), so its "0" shows that the old stack is emptied, not kept.
    rebuild_stack_from_mirror(block);
    EXPECT_EQ(block.ProgramStack, c.expected);
  }
}

// The form's program comes next, while CurrentProgramName already names the statement. Targets 10
// and 11 leave the codes 1 and 1, targets 12 and 14 the codes 2 and 1.
TEST_F(NavigationTest, StatementsStartedFromTheOptionsProgramGoThroughTheForm) {
  const struct {
    int target;
    std::string codes;
  } cases[] = {{10, "\x01\x01"}, {11, "\x01\x01"}, {12, "\x02\x01"}, {14, "\x02\x01"}};
  for (const auto& c : cases) {
    // Without this, 9 would be on top already from the second round on, and its push would go
    // untested.
    block.ProgramStack = "0";
    navigation.CurrentProgramNumber = 9;
    navigation.TargetProgramNumber = c.target;
    const auto next = chain_to_next_program(frame, navigation);
    EXPECT_EQ(next.name, "KVXOUTPT");
    EXPECT_EQ(block.CurrentProgramName, program_table_name(c.target));
    EXPECT_EQ(read_parameter(block, parameter::OPTIONS_FORM_CODES, 2), c.codes);
    EXPECT_EQ(block.ProgramStack, stack({9}));
  }
  // From the same caller, target 15 is started directly, without the form.
  navigation.CurrentProgramNumber = 9;
  navigation.TargetProgramNumber = 15;
  EXPECT_EQ(chain_to_next_program(frame, navigation).name, "LDRFUNDS");
}

TEST_F(NavigationTest, ChoiceAfterReport) {
  const struct {
    bool stopped, screen, printer, hand_off;
    std::string next;
  } cases[] = {
      {true, true, false, false, "KVXOUTPT"},  // a stop wins over everything
      {true, false, true, true, "KVXOUTPT"},   {false, true, false, false, "KVXSHOWR"},
      {false, false, true, false, "KVXOUTPT"}, {false, false, true, true, "GLMENU"},
  };
  // All four flags are set in every round because navigation is shared, and the options are
  // refilled because the hand-off empties them. A wanted hand-off counts only when printing was
  // not stopped: the second case keeps its options.
  for (const auto& c : cases) {
    block.OptionsString = "1226";
    navigation.PrintingStopped = c.stopped;
    navigation.OutputToScreen = c.screen;
    navigation.OutputToPrinter = c.printer;
    navigation.HandOffWanted = c.hand_off;
    choose_next_after_report(frame, navigation);
    EXPECT_EQ(navigation.NextProgramName, c.next);
    // Only the hand-off road empties the options.
    EXPECT_EQ(block.OptionsString.empty(), c.next == "GLMENU");
  }
}

}  // namespace
}  // namespace kelto::frame
