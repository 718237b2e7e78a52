// The menu in a real terminal: tmux holds the terminal at the sizes a person uses, keys are sent
// to it and the screen is read back after each step. An operator posts from the menu, reads the
// income statement in the viewer and leaves; the terminal must be as it was before.
#include <chrono>
#include <cstdio>
#include <thread>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

// What a command wrote to standard output, and whether it ran at all.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

class TerminalWalk : public JournalsRoad, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    socket = "kelto-walk-" + root.filename().string();
  }
  void TearDown() override {
    if (!socket.empty()) std::system(("tmux -L " + socket + " kill-server 2>/dev/null").c_str());
  }

  // Starts the menu in a detached terminal of 80 columns and the given rows; a small script
  // around it keeps the terminal's settings before and after, and the exit status.
  void start_menu(int rows) {
    const auto bin = std::getenv("KELTO_BIN");
    std::ofstream(root / "walk.sh")
        << "stty -g >'" << (root / "before").string() << "'\n'" << (bin ? bin : "")
        << "/kelto' --data '" << data.string() << "' --now 2026-12-30T09:15\n"
        << "echo $? >'" << (root / "status").string() << "'\n"
        << "stty -g >'" << (root / "after").string() << "'\n"
        << "echo WALK ENDED\nsleep 60\n";
    ASSERT_EQ(tmux("-f /dev/null new-session -d -x 80 -y " + std::to_string(rows) + " \"sh '" +
                   (root / "walk.sh").string() + "'\""),
              0);
  }
  int tmux(const std::string& arguments) {
    return std::system(("tmux -L " + socket + " " + arguments + " >/dev/null 2>&1").c_str());
  }
  void keys(const std::string& names) { ASSERT_EQ(tmux("send-keys " + names), 0); }
  std::string screen() { return output_of("tmux -L " + socket + " capture-pane -p 2>/dev/null"); }

  // The screen once it shows the text; waits at most five seconds.
  std::string screen_with(std::string_view text) {
    std::string shown;
    for (int poll = 0; poll < 100; ++poll) {
      shown = screen();
      if (shown.find(text) != std::string::npos) return shown;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "never shown: " << text << "\n" << shown;
    return shown;
  }

  std::string socket;
};

TEST_P(TerminalWalk, PostFromTheMenuReadTheIncomeStatementAndLeave) {
  const int rows = GetParam();
  load_sample_books();
  start_menu(rows);
  const auto count_rows = [](const std::string& text) { return count_of(text, "\n"); };

  // The menu's last line is drawn last: wait for it, not for the first lines.
  auto shown = screen_with("Esc leaves the ledger.");
  EXPECT_NE(shown.find("Open periods 09-26 to 12-26"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Brackwater Joinery Ltd"), std::string::npos);
  EXPECT_NE(shown.find("A  Post journal entries"), std::string::npos);
  EXPECT_EQ(count_rows(shown), rows);

  keys("A");
  shown = screen_with("Post through period          1226");
  EXPECT_NE(shown.find("F9 starts."), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("decide whether the posting process should continue.");
  EXPECT_NE(shown.find("Press <F9> to begin posting."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press <Esc> to return to Menu."), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("POSTING IS COMPLETE.");
  EXPECT_NE(shown.find("Press any key to continue."), std::string::npos) << shown;
  keys("Enter");
  shown = screen_with("Last printed job:");
  EXPECT_NE(shown.find("JOB-000001.txt"), std::string::npos) << shown;

  // December's income statement after the posting, on the screen: its first page shows net
  // sales, the next one the net income of the month and of the year.
  keys("E");
  shown = screen_with("Income statement (LDREARNS)");
  EXPECT_NE(shown.find("Send to                      S"), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("FOR PERIOD ENDING   12/31/26");
  EXPECT_NE(shown.find("Report  page 1 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" NET SALES                           48,768.93   100.00     580,728.39"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Esc leaves"), std::string::npos) << shown;
  keys("NPage");
  shown = screen_with(" NET INCOME ");
  EXPECT_NE(shown.find("Report  page 2 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" NET INCOME                           2,369.59     4.86      64,893.37"),
            std::string::npos)
      << shown;

  keys("Escape");
  screen_with("Income statement - options");
  keys("Escape");
  screen_with("Open periods 09-26 to 12-26");
  keys("Escape");
  screen_with("WALK ENDED");
  EXPECT_EQ(read_file(root / "status"), "0\n");
  const auto before = read_file(root / "before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(read_file(root / "after"), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, TerminalWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
