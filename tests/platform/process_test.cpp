// Starting a program: the hand-over arrives unchanged through a real exec, names are checked,
// a station's claim is refused while its holder lives, and the fixed clock is read.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform_fixture.h"

namespace kelto::platform {
namespace {

// Starts HANDECHO in a child with `bytes`, returns what it wrote; `stdin_writer` gets the write
// end of its standard input when wanted.
struct Echo {
  pid_t child = -1;
  int output = -1;
  int input = -1;
};

Echo start_echo(const std::string& bytes, const std::function<void()>& before_start = {}) {
  int out[2], in[2];
  if (::pipe(out) != 0 || ::pipe(in) != 0) std::abort();
  const auto child = testing::run_in_child([&] {
    ::dup2(out[1], 1);
    ::dup2(in[0], 0);
    ::close(out[0]);
    ::close(in[1]);
    if (before_start) before_start();
    start_program("HANDECHO", bytes);
    return 99;  // only reached when the program could not be started
  });
  ::close(out[1]);
  ::close(in[0]);
  return {child, out[0], in[1]};
}

std::string read_some(int descriptor, std::size_t at_least) {
  std::string text;
  char buffer[65536];
  while (text.size() < at_least) {
    const auto count = ::read(descriptor, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

TEST(ProcessTest, TheHandOverArrivesUnchangedThroughARealExec) {
  std::string bytes;
  for (int round = 0; round < 400; ++round) {
    for (int code = 0; code < 256; ++code) bytes += static_cast<char>(code);
  }
  const auto echo = start_echo(bytes);
  ::close(echo.input);
  const auto answer = read_some(echo.output, bytes.size() + 100);
  ::close(echo.output);
  EXPECT_EQ(testing::exit_status_of(echo.child), 0);
  ASSERT_EQ(answer.size(), bytes.size() + 5);
  EXPECT_TRUE(answer.substr(0, bytes.size()) == bytes);
  EXPECT_EQ(answer.substr(bytes.size()), "|gone");
}

TEST(ProcessTest, OnlyAPlainNameOfAnInstalledProgramIsStarted) {
  for (const std::string name : {"", "hand", "../HANDECHO", "/bin/sh", "HAND ECO", "TOOLONGNM"}) {
    EXPECT_FALSE(is_plain_program_name(name)) << name;
    EXPECT_NE(start_program(name, "x"), "") << name;
  }
  EXPECT_TRUE(is_plain_program_name("LDUAPPLY"));
  EXPECT_TRUE(program_installed("HANDECHO"));
  EXPECT_FALSE(program_installed("NOSUCHPG"));
  EXPECT_NE(start_program("NOSUCHPG", "x").find("No such file"), std::string::npos);
  EXPECT_FALSE(read_hand_over());
}

TEST(ProcessTest, AStationCodeIsRefusedWhileItsHolderLivesEvenAcrossAnExec) {
  testing::TemporaryDirectory data;
  const auto echo = start_echo("hold", [&] {
    if (claim_station(data.path(), "ABC").node != 1) ::_exit(98);
  });
  // The echo has run: the program that claimed the code has become another program.
  ASSERT_EQ(read_some(echo.output, 9), "hold|gone");
  EXPECT_TRUE(claim_station(data.path(), "ABC").in_use);
  EXPECT_EQ(claim_station(data.path(), "XYZ").node, 2);  // node 1 is still the holder's

  ::close(echo.input);
  EXPECT_EQ(testing::exit_status_of(echo.child), 0);
  ::close(echo.output);
  EXPECT_EQ(claim_station(data.path(), "ABC").node, 1);
  for (const char* code : {"ab1", "../"}) {
    const auto refused = claim_station(data.path(), code);
    EXPECT_FALSE(refused.node || refused.in_use) << code;
    EXPECT_FALSE(refused.problem.empty()) << code;
  }
}

TEST(ProcessTest, TheFixedClockIsReadOnlyWhenItIsARealDateAndTime) {
  EXPECT_EQ(parse_local_time("2026-12-31T23:59"), (LocalTime{2026, 12, 31, 23, 59}));
  EXPECT_EQ(parse_local_time("2024-02-29T00:00"), (LocalTime{2024, 2, 29, 0, 0}));
  for (const std::string text : {"", "2026-02-29T10:00", "2026-13-01T10:00", "2026-1-01T10:00",
                                 "2026-01-01 10:00", "2026-01-01T24:00", "2026-01-01T10:60"}) {
    EXPECT_FALSE(parse_local_time(text)) << text;
  }
  EXPECT_EQ(local_time("2026-07-04T09:05"), (LocalTime{2026, 7, 4, 9, 5}));
  EXPECT_GE(local_time("").year, 2024);
}

}  // namespace
}  // namespace kelto::platform
