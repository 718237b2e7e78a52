// The other-module post list stopped part way in a real terminal, on a printer that takes the job
// a page at a time: the question counts the entries the job holds, and "Y" removes those alone,
// while an entry another station hands over during the question stays for the next list.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

constexpr int HANDED_OVER = 1'004;

class PostListWalk : public TerminalWalk {
 protected:
  // The station's post files hold HANDED_OVER entries of two lines each, serials 1 to 1,004.
  void hand_over_entries() {
    const auto folder = root / "handed-over";
    fs::create_directories(folder);
    std::ofstream headers(folder / "GLTJE001.csv");
    std::ofstream lines(folder / "GLTAM001.csv");
    headers << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1,"
               "EntryText2,ArrivedImbalance\n";
    lines << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n";
    for (int i = 1; i <= HANDED_OVER; ++i) {
      const auto serial = six_digits(i);
      headers << serial << ",0,AR12,2612,261229,N,Receivables batch " << i << ",AR" << i
              << ",0.00\n";
      lines << serial << ",0,001,1100.20,2612," << i << ".00,0.00\n";
      lines << serial << ",0,002,4100.00,2612,0.00," << i << ".00\n";
    }
    headers.close();
    lines.close();
    ASSERT_EQ(kelto("load --replace '" + folder.string() + "'").status, 0);
  }
  static std::string six_digits(int value) {
    auto text = std::to_string(value);
    return std::string(6 - text.size(), '0') + text;
  }
  // The serials that a dump of one of the station's post files holds, once per entry.
  std::vector<std::string> serials_in(const std::string& file) {
    const auto dump = kelto("dump " + file);
    EXPECT_EQ(dump.status, 0) << dump.err;
    std::vector<std::string> serials;
    const auto rows = lines_of(dump.out);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const auto serial = rows[i].substr(0, 6);
      if (serials.empty() || serials.back() != serial) serials.push_back(serial);
    }
    return serials;
  }
};

TEST_P(PostListWalk, StoppedPartWayYesRemovesTheEntriesListedAndNoOther) {
  hand_over_entries();
  SlowPrinter printer(root / "printer");
  printer.switch_on();
  start_menu("--printer '" + (root / "printer").string() + "'");
  screen_with(MENU_SHOWN);
  keys("M");
  screen_with("Other-module post list (LDRFEEDS)");
  keys("F9");
  screen_with(SUSPEND_LINE);
  // A hundred kilobytes, a fifth of the job, then Esc while the job waits on the printer, so that
  // it lands well before the job would end however busy the machine is; the job's end holds the
  // note.
  ASSERT_TRUE(printer.take_until(100'000));
  ASSERT_TRUE(printer.held()) << "the job never waited on its printer";
  ASSERT_TRUE(keys_waiting("Escape")) << "Esc never reached the terminal";
  printer.take_to_the_end();
  ASSERT_EQ(count_of(printer.received, TERMINATED), 1);
  const int listed = count_of(printer.received, "OTHER MODULE ENTRY POSTED BY 001");
  ASSERT_GT(listed, 0);
  ASSERT_LT(listed, HANDED_OVER);

  const auto shown = screen_with("Did the report print correctly?");
  EXPECT_NE(shown.find("Printing stopped: " + (root / "printer").string()), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Y removes the " + std::to_string(listed) +
                       " entries listed from station 001's post files for good."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Any entry not listed stays for the next list."), std::string::npos)
      << shown;

  // Another station hands over one more entry for station 001 while the question waits.
  const auto late = root / "late";
  fs::create_directories(late);
  std::ofstream(late / "GLTJE001.csv")
      << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind,EntryText1\n"
      << "005000,0,CB12,2612,261231,N,Card fees\n";
  std::ofstream(late / "GLTAM001.csv")
      << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n"
      << "005000,0,001,7600.00,2612,7.00,0.00\n005000,0,002,1000.00,2612,0.00,7.00\n";
  const auto loaded = kelto("--station 002 load '" + late.string() + "'");
  ASSERT_EQ(loaded.status, 0) << loaded.err;

  keys("Y");
  screen_with("were removed from station 001's post files");
  keys("Enter");
  screen_with(MENU_SHOWN);

  std::vector<std::string> left;
  for (int i = listed + 1; i <= HANDED_OVER; ++i) left.push_back(six_digits(i));
  left.push_back("005000");
  EXPECT_EQ(serials_in("GLTJE001"), left);
  EXPECT_EQ(serials_in("GLTAM001"), left);
  const auto lines = kelto("dump GLTAM001");
  EXPECT_EQ(lines_of(lines.out).size(), 1 + 2 * left.size());

  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, PostListWalk, ::testing::Values(25));

}  // namespace
}  // namespace kelto::journals_road
