// Real chaining: one executable starts the next, and every field of the common block, the
// pass-through stretches included, arrives unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "frame/hand_over.h"
#include "platform/process.h"
#include "support/frame_fixture.h"

namespace kelto {
namespace {

TEST(ChainingTest, EveryFieldArrivesThroughTwoExecs) {
  testing::FrameFixture fixture;
  auto sent = testing::menu_hand_over(fixture.directory);
  sent.station.unattended = true;
  auto& block = sent.common;
  // The literal is split because a hex escape takes in each hex digit that follows: "\xff1226 "
  // would read as one oversized escape.
  block.OptionsString = std::string("\xff") + "1226 ";
  block.ProgramStack = std::string("0\x09\x0b");
  for (std::size_t i = 0; i < block.PassThrough29.size(); ++i) {
    // Descending values (255, 254, ...) make neighbouring bytes differ, so a shifted or swapped
    // byte shows.
    block.PassThrough29[i] = static_cast<std::uint8_t>(255 - i);
  }
  block.PassThrough3 = {0, 0xff};
  block.PassThrough32[9] = 0x80;
  block.CreateBlock[0] = 0x42;
  block.OpenFileFlags[17] = -1;
  block.MenuValueB = -32768;
  block.SavedReportTitle = "Income Statement";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::start_program("KTPROBEA", frame::encode_hand_over(sent));
    // Reached only if the call above returns; _exit keeps the forked copy from running on into the
    // parent's checks and exit handlers.
    _exit(99);
  }
  int status = 0;
  // An exec keeps the process id, so this one wait covers the programs chained in the child, and
  // the file is read only after they end.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(fixture.directory / "received.bin", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const auto received = frame::decode_hand_over(bytes);
  ASSERT_TRUE(received);
  auto expected = sent;
  // The one expected difference: options sent as "\xff" "1226 " come back ending in "1226 A".
  expected.common.OptionsString += "A";
  EXPECT_EQ(received->common, expected.common);
  EXPECT_EQ(received->station, expected.station);
}

TEST(ChainingTest, WithoutAHandOverTheProgramSaysToStartKeltoAndEndsWithTwo) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Unset after the fork, so the test process keeps its own environment.
    unsetenv("KELTO_HANDOVER_FD");
    const auto path = platform::own_directory() / "KTPROBEB";
    execl(path.c_str(), "KTPROBEB", static_cast<char*>(nullptr));
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace kelto
