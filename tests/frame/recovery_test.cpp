// The error handler: the start-up's refusal, the three recovery stages in both forms, and the
// printer retry.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "support/file_size_limit.h"
#include "support/frame_fixture.h"

namespace kelto::frame {
namespace {

// Runs small main functions through run_program on scripted terminals and checks what comes back:
// the next program's name, or an empty name with an exit status. Where a recovery is to call
// hooks, the main gives them to the frame before it throws or prints. Keys are queued in
// terminal.keys before the run, on_wait changes the surroundings during a key wait, and the texts
// shown are searched for in terminal.notices. The counters in the fixture tell whether the hooks
// ran, and RecoveryStage tells how far the recovery went.
bool noticed(const testing::ScriptedTerminal& terminal, std::string_view text) {
  for (const auto& line : terminal.notices) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The hooks capture this object, so one pair of counters serves every frame that runs
// failing_with, also a frame that a test builds for itself beside fixture.
class RecoveryTest : public ::testing::Test {
 protected:
  testing::FrameFixture fixture;
  Frame& frame() { return *fixture.frame; }
  int closes = 0;
  int end_steps = 0;

  ProgramDefinition program(RecoveryForm form,
                            PrinterErrorStep step = PrinterErrorStep::retry_or_give_up) {
    return {"LDRCHART", 0, form, step, "the chart of accounts list"};
  }
  // A main that gives its hooks, then fails with `number`.
  ProgramMain failing_with(int number) {
    // The return type is written out because the body only throws and would otherwise be deduced
    // as void. The hooks are set when main runs, so they go to whichever frame it is given.
    return [this, number](Frame& f) -> NextProgram {
      f.close_list = [this](Frame&) { ++closes; };
      f.end_of_report_step = [this](Frame&) { ++end_steps; };
      throw RunTimeError(number);
    };
  }
};

// An empty code keeps main from being entered at all, while a single blank is enough to let it
// run. One main serves both runs: ran is still false after the first, so its being true at the end
// is the second run's doing.
TEST_F(RecoveryTest, EmptyHandOverCodeIsRefusedAndABlankIsNot) {
  frame().common().HandOverCode = "";
  bool ran = false;
  const auto main = [&](Frame&) {
    ran = true;
    return NextProgram{"KVXOUTPT"};
  };
  EXPECT_EQ(run_program(frame(), program(RecoveryForm::stack_kept), main).name, "GLMENU");
  EXPECT_FALSE(ran);
  EXPECT_TRUE(noticed(fixture.terminal, "started from the menu"));

  testing::FrameFixture second;
  second.frame->common().HandOverCode = " ";
  EXPECT_EQ(run_program(*second.frame, program(RecoveryForm::stack_kept), main).name, "KVXOUTPT");
  EXPECT_TRUE(ran);
}

TEST_F(RecoveryTest, StageOneClosesInOrderAndStartsTheMenuInEitherForm) {
  for (const auto form : {RecoveryForm::stack_reset, RecoveryForm::stack_kept}) {
    testing::FrameFixture f;
    // Two bytes follow the 0, so a stack cut back to "0" can be told from one left as it was.
    f.frame->common().ProgramStack = std::string("0\x03\x04");
    // Both passes count in the same fixture members; without the reset the second pass would find
    // 2.
    closes = end_steps = 0;
    const auto next = run_program(*f.frame, program(form), failing_with(ERROR_LINE_CHECKSUM));
    EXPECT_EQ(next.name, "GLMENU");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(end_steps, 1);
    EXPECT_EQ(f.frame->RecoveryStage, 1);
    EXPECT_EQ(f.frame->station().outcome, OUTCOME_ERROR);
    EXPECT_TRUE(noticed(f.terminal, "changed outside the ledger"));
    // The first form resets the stack; the second keeps the queued programs.
    EXPECT_EQ(f.frame->common().ProgramStack,
              form == RecoveryForm::stack_reset ? "0" : std::string("0\x03\x04"));
  }
}

// The checksum error from main starts the recovery, and the lock error from the close list enters
// it again. The second key then decides: x goes on to the menu at stage 2, Esc gives an empty
// program name and a non-zero exit status.
TEST_F(RecoveryTest, AnErrorWhileClosingGoesOnToStageTwoOrEndsOnEsc) {
  const auto failing_close = [](Frame& f) -> NextProgram {
    f.close_list = [](Frame&) { throw RunTimeError(ERROR_LOCK_FAILED); };
    throw RunTimeError(ERROR_LINE_CHECKSUM);
  };
  // The error screen takes the first key, the recovery's key wait the second.
  fixture.terminal.keys = {"x", "x"};
  EXPECT_EQ(run_program(frame(), program(RecoveryForm::stack_kept), failing_close).name, "GLMENU");
  EXPECT_EQ(frame().RecoveryStage, 2);

  testing::FrameFixture second;
  second.terminal.keys = {"x", platform::KEY_ESC};
  const auto next = run_program(*second.frame, program(RecoveryForm::stack_kept), failing_close);
  EXPECT_TRUE(next.name.empty());
  EXPECT_NE(next.exit_status, 0);
}

// What is thrown need not be a RunTimeError: domain_error is met as ERR_OVERFLOW, the other two as
// ERR_INTERNAL. The plain int covers what a handler for std::exception alone would let through.
TEST_F(RecoveryTest, LibraryExceptionsAreMetAsNumberedErrors) {
  const struct {
    std::function<void()> fault;
    int number;
  } cases[] = {
      {[] { throw std::domain_error("an amount that is not a finite number"); }, ERR_OVERFLOW},
      {[] { throw std::out_of_range("basic_string::substr"); }, ERR_INTERNAL},
      {[] { throw 42; }, ERR_INTERNAL},
  };
  for (const auto& c : cases) {
    testing::FrameFixture f;
    // The hook runs after the throw has left main, so it may only refer to things that live
    // longer; c is an element of cases, which outlives the whole run.
    const auto main = [&](Frame& fr) -> NextProgram {
      // The close list fails the same way: the recovery meets it too and goes on.
      fr.close_list = [&](Frame&) { c.fault(); };
      c.fault();
      return {"KVXOUTPT"};
    };
    f.terminal.keys = {"x", "x"};
    const auto next = run_program(*f.frame, program(RecoveryForm::stack_kept), main);
    EXPECT_EQ(next.name, "GLMENU");
    EXPECT_EQ(f.frame->RecoveryStage, 2);
    // The full stop after the number keeps it from matching the beginning of a longer number.
    EXPECT_TRUE(noticed(f.terminal, "error " + std::to_string(c.number) + "."));
  }
}

// The recovery takes the menu's name from the common data. With that name cleared it has nothing
// to start, so the error outcome becomes the exit status.
TEST_F(RecoveryTest, WithNoMenuToReturnToTheRunEndsAsFailed) {
  frame().common().MenuProgramName.clear();
  const auto next =
      run_program(frame(), program(RecoveryForm::stack_reset), failing_with(ERROR_LOCK_FAILED));
  EXPECT_TRUE(next.name.empty());
  EXPECT_EQ(next.exit_status, OUTCOME_ERROR);
  EXPECT_TRUE(noticed(fixture.terminal, "run kelto"));
}

TEST_F(RecoveryTest, TheThirdEntryEndsWithTheMessage) {
  // Starting at stage 2 stands for two entries already made, so the first throw counts as the
  // third. closes stays 0 although main has given its hook: at this point the close list is no
  // longer called.
  frame().RecoveryStage = 2;
  const auto next =
      run_program(frame(), program(RecoveryForm::stack_reset), failing_with(ERROR_LOCK_FAILED));
  EXPECT_TRUE(next.name.empty());
  EXPECT_EQ(next.exit_status, OUTCOME_ERROR);
  EXPECT_TRUE(noticed(fixture.terminal, "*** CANNOT RECOVER FROM ERRORS.  RETURNING TO DOS. ***"));
  EXPECT_EQ(closes, 0);
}

// The base class's fixture is built before these members, so its directory can be used for folder.
// folder must stay above device, because members are initialised in the order of their
// declaration.
class PrinterRetryTest : public RecoveryTest {
 protected:
  // A printer path inside a folder that is not there yet: it cannot be opened.
  std::filesystem::path folder = fixture.directory / "lpt";
  std::filesystem::path device = folder / "printer.txt";
  void SetUp() override { fixture.use_printer(device); }

  ProgramMain printing_two_lines() {
    return [this](Frame& f) {
      // Set before the output is made, because making it already raises the printer error. Set any
      // later, the hook would be missing when the operator gives up.
      f.close_list = [this](Frame&) { ++closes; };
      ReportOutput output(f, read_output_block("L", 1));
      output.write_line("first");
      output.write_line("second");
      output.close();
      return NextProgram{"KVXOUTPT"};
    };
  }
  // A file that was never made gives an empty string, since a stream that did not open yields no
  // characters.
  std::string printed() {
    std::ifstream file(device);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

TEST_F(PrinterRetryTest, EnterRetriesUntilThePrinterIsReadyAndNothingIsRepeated) {
  // The first Enter is spent while the folder is still missing, so that retry fails and the
  // message returns. The second wait makes the folder, and the Enter that follows succeeds.
  int waits = 0;
  fixture.terminal.keys = {platform::KEY_ENTER, platform::KEY_ENTER};
  fixture.terminal.on_wait = [&] {
    // The printer comes back after the second message.
    if (++waits == 2) std::filesystem::create_directories(folder);
  };
  const auto next = run_program(frame(), program(RecoveryForm::stack_kept), printing_two_lines());
  EXPECT_EQ(next.name, "KVXOUTPT");
  EXPECT_EQ(waits, 2);  // the message and the choice came again for each retry
  EXPECT_EQ(printed(), "first\nsecond\n");
  // A retry that succeeds stays out of the recovery, so the close list is not called.
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(frame().station().outcome, OUTCOME_DONE);
}

// A job file is written in pieces: a disk that fills up in the middle of the report and is then
// cleared costs no line and repeats none. A file size limit stands in for the full disk.
TEST_F(RecoveryTest, AJobFileOnADiskThatFillsIsRetriedWithNoLineLostOrRepeated) {
  // The 10,000 lines come to 298,894 bytes: 26 in each for the fixed text and the line end, plus
  // 38,894 digits. The limit is thus met after about a third of the report.
  testing::FileSizeLimit disk(100'000);
  int waits = 0;
  fixture.terminal.keys = {platform::KEY_ENTER, platform::KEY_ENTER};
  fixture.terminal.on_wait = [&] {
    // Lifted only at the second wait, so the first retry meets the limit again.
    if (++waits == 2) disk.lift();
  };
  // Gathered outside main and not cleared there, so a main run afresh into a new job would leave
  // extra lines here and fail the comparison.
  std::string expected;
  const auto main = [&](Frame& f) {
    ReportOutput output(f, read_output_block("L", 1));
    for (int line = 1; line <= 10'000; ++line) {
      const auto text = "LINE " + std::to_string(line) + std::string(20, '.');
      output.write_line(text);
      expected += text + "\n";
    }
    output.close();
    return NextProgram{"KVXOUTPT"};
  };
  const auto next = run_program(frame(), program(RecoveryForm::stack_kept), main);
  EXPECT_EQ(next.name, "KVXOUTPT");
  EXPECT_EQ(waits, 2);
  ASSERT_FALSE(fixture.printer->last_job().empty());
  std::ifstream file(fixture.printer->last_job(), std::ios::binary);
  const std::string printed{std::istreambuf_iterator<char>(file), {}};
  // A size above the limit shows that the limit was really in the way and that the job went on
  // past it.
  EXPECT_GT(printed.size(), 100'000U);
  // Compared inside EXPECT_TRUE so that a failure prints two sizes and not two texts of nearly
  // 300,000 bytes.
  EXPECT_TRUE(printed == expected) << printed.size() << " bytes printed of " << expected.size();
}

// Esc leads from the printer message into stage one, which calls the close list once and names the
// menu.
TEST_F(PrinterRetryTest, EscGivesUpWithoutTheErrorScreen) {
  fixture.terminal.keys = {platform::KEY_ESC};
  const auto next = run_program(frame(), program(RecoveryForm::stack_kept), printing_two_lines());
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(frame().RecoveryStage, 1);
  EXPECT_TRUE(noticed(fixture.terminal, "Printer not ready."));
  // The search minds capitals, so "Printer not ready." does not count as a match here.
  EXPECT_FALSE(noticed(fixture.terminal, "The printer"));  // no error screen
  EXPECT_EQ(frame().station().outcome, OUTCOME_REFUSED);   // the operator cancelled the job
}

TEST_F(PrinterRetryTest, AfterGivingUpAnErrorWhileClosingIsShownAndStageTwoFollows) {
  fixture.terminal.keys = {platform::KEY_ESC};  // the printer message; the error screen gets Esc
  const auto failing_close = [](Frame& f) -> NextProgram {
    f.close_list = [](Frame&) { throw RunTimeError(ERROR_LOCK_FAILED); };
    // Making the output is enough to raise the printer error, so nothing has to be written.
    ReportOutput output(f, read_output_block("L", 1));
    return {"KVXOUTPT"};
  };
  const auto next = run_program(frame(), program(RecoveryForm::stack_kept), failing_close);
  // The error screen's key never ends the program: the next stage starts the menu.
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_EQ(frame().RecoveryStage, 2);
  EXPECT_TRUE(noticed(fixture.terminal, "could not be locked"));
}

// Here the printer fails inside the close list, with a recovery already under way. The program's
// definition offers the retry, yet that choice is not shown: the failure counts as an error while
// closing and leads to stage 2.
TEST_F(PrinterRetryTest, APrinterFailingInTheRecoveryWaitsForTheRecoveryKey) {
  const auto main = [](Frame& f) -> NextProgram {
    f.close_list = [](Frame& fr) { ReportOutput output(fr, read_output_block("L", 1)); };
    throw RunTimeError(ERROR_LINE_CHECKSUM);
  };
  fixture.terminal.keys = {"x", "x"};  // the error screen, then the recovery's key
  const auto next = run_program(frame(), program(RecoveryForm::stack_kept), main);
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_EQ(frame().RecoveryStage, 2);
  EXPECT_FALSE(noticed(fixture.terminal, "Printer not ready."));
}

// The step in the program's definition decides, not the kind of error: the printer failure that
// brings the retry message elsewhere goes to the error screen here, and the menu follows.
TEST_F(PrinterRetryTest, ProgramsWithoutTheStepShowTheErrorScreen) {
  const auto next = run_program(frame(), program(RecoveryForm::stack_kept, PrinterErrorStep::none),
                                printing_two_lines());
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_FALSE(noticed(fixture.terminal, "Printer not ready."));
  EXPECT_TRUE(noticed(fixture.terminal, "The printer"));
}

}  // namespace
}  // namespace kelto::frame
