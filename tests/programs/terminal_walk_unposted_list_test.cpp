// The unposted entries list's question in a real terminal: "Y" deletes the stored report that was
// printed, never a new one that a load put in its place while the question waited, and says why
// when it cannot.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

using UnpostedListWalk = TerminalWalk;

TEST_P(UnpostedListWalk, YesDeletesOnlyTheReportThatWasPrinted) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("N");
  screen_with("Unposted entries list (LDRPENDG)");
  keys("F9");
  screen_with("Did the report print correctly?");

  // The entry program leaves a new report for the station while the question waits.
  const auto later = root / "later";
  fs::create_directories(later);
  const std::string report =
      "  04JAN27  09:30          Unposted Journal Entries List              Page   1\r\n"
      "000240  CR01  01/04/27  01-27   NORMAL        Receipts\r\n$$END\r\n";
  std::ofstream(later / "UNPST001.RPT", std::ios::binary) << report;
  ASSERT_EQ(kelto("load '" + (later / "UNPST001.RPT").string() + "'").status, 0);

  keys("Y");
  screen_with("UNPST001.RPT changed while the question waited: it is kept.");
  keys("Enter");
  screen_with(MENU_SHOWN);
  EXPECT_EQ(read_file(data / "UNPST001.RPT"), report);

  // Printed and confirmed with nothing in between, it goes.
  keys("N");
  screen_with("Unposted entries list (LDRPENDG)");
  keys("F9");
  screen_with("Did the report print correctly?");
  keys("Y");
  screen_with(MENU_SHOWN);
  EXPECT_FALSE(fs::exists(data / "UNPST001.RPT"));
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A stored report that cannot be read (here a FIFO in its place; another login's own report does
// the same) stops the list at its error screen, and the question still comes: Y then says why the
// report is kept, where it waited for a key with nothing said.
TEST_P(UnpostedListWalk, YesToAReportThatCannotBeReadSaysWhyItIsKept) {
  fs::remove(data / "UNPST001.RPT");
  ASSERT_EQ(::mkfifo((data / "UNPST001.RPT").c_str(), 0600), 0);
  start_menu();
  screen_with(MENU_SHOWN);
  keys("N");
  screen_with("Unposted entries list (LDRPENDG)");
  keys("F9");
  screen_with("LDRPENDG has stopped: error 75.");
  keys("Enter");
  screen_with("Did the report print correctly?");
  keys("Y");
  screen_with("UNPST001.RPT is a FIFO, not a plain file; it is kept.");
  keys("Enter");
  screen_with(MENU_SHOWN);
  EXPECT_EQ(fs::symlink_status(data / "UNPST001.RPT").type(), fs::file_type::fifo);
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A list stopped part way printed only the report's beginning: the question says that Y deletes
// the rest with it, where it spoke as though the whole had printed; Esc keeps the report whole.
TEST_P(UnpostedListWalk, StoppedPartWayYesIsSaidToDeleteThePartNotPrinted) {
  std::string report =
      "  30DEC26  09:15          Unposted Journal Entries List              Page   1\r\n";
  for (int i = 0; i < 3000; ++i) {
    report += "000240  CR01  12/30/26  12-26   NORMAL        Receipts batch line\r\n";
  }
  report += "$$END\r\n";
  std::ofstream(data / "UNPST001.RPT", std::ios::binary) << report;
  SlowPrinter printer(root / "printer");
  printer.switch_on();
  start_menu("--printer '" + (root / "printer").string() + "'");
  screen_with(MENU_SHOWN);
  keys("N");
  screen_with("Unposted entries list (LDRPENDG)");
  keys("F9");
  // This list's status line names F10 alone; Esc stops it all the same.
  screen_with("Press <F10> to suspend printing.");
  ASSERT_TRUE(printer.held()) << "the job never waited on its printer";
  ASSERT_TRUE(keys_waiting("Escape")) << "Esc never reached the terminal";
  printer.take_to_the_end();
  ASSERT_LT(printer.received.size(), report.size());
  const auto shown = folded(screen_with("Did the report print correctly?"));
  EXPECT_NE(shown.find("Printing stopped: " + (root / "printer").string()), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Y deletes the stored report UNPST001.RPT for good, the part not printed "
                       "too."),
            std::string::npos)
      << shown;
  keys("Escape");
  screen_with(MENU_SHOWN);
  EXPECT_EQ(read_file(data / "UNPST001.RPT"), report);
  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, UnpostedListWalk, ::testing::Values(25));

}  // namespace
}  // namespace kelto::journals_road
