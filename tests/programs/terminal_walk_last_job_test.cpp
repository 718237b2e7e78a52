// The last printed job as the operator finds it in a real terminal, whatever the printer: the
// menu and the form name where it went, and V shows that job alone or says why it cannot.
#include <signal.h>

#include <filesystem>

#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

class LastJobWalk : public TerminalWalk {
 protected:
  void print_chart(const std::string& printer, const std::string& clock) {
    const auto bin = std::getenv("KELTO_BIN");
    const auto command = std::string("'") + (bin ? bin : "") + "/kelto' --data '" + data.string() +
                         "' --printer '" + printer + "' --now " + clock +
                         " run LDRCHART --to printer >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // From the menu to the income statement's form, with the statement sent to the printer.
  void open_income_statement_form_for_the_printer() {
    screen_with(MENU_SHOWN);
    keys("E");
    screen_with("Income statement - options");
    for (int field = 0; field < 7; ++field) keys("Down");
    screen_with("S the screen, L the printer");
    keys("L");
    screen_with("Send to                      L");
  }
  // The terminal closes under the ledger: the program on it is sent the hang-up.
  void close_the_terminal() {
    const auto shell = output_of("tmux -L " + socket + " list-panes -F '#{pane_pid}'");
    const auto ledger = read_file("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                                  std::to_string(std::stoi(shell)) + "/children");
    ASSERT_FALSE(ledger.empty());
    ASSERT_EQ(::kill(std::stoi(ledger), SIGHUP), 0);
    EXPECT_TRUE(eventually([&] { return read_file(root / "status") == "129\n"; }));
  }
};

// A job is the last printed one from the moment it is finished: a terminal closed while the
// program still asks about it leaves the next start of the menu naming it.
TEST_P(LastJobWalk, AJobFinishedBeforeTheTerminalClosesIsTheLastPrintedJob) {
  const std::pair<std::string, std::string> jobs[] = {
      {"N", "Y deletes the stored report UNPST001.RPT for good."},
      {"M", "Y removes the 4 entries listed from station 001's post files for good."},
  };
  int number = 0;
  for (const auto& [key, question] : jobs) {
    start_menu();
    screen_with(MENU_SHOWN);
    keys(key);
    screen_with("F9 starts.");
    keys("F9");
    screen_with(question);
    close_the_terminal();
    start_menu();
    screen_with("Last printed job: printed/JOB-00000" + std::to_string(++number) + ".txt");
    leave_the_ledger();
    expect_terminal_given_back("0");
  }
}

// A printer file gathers job after job; V shows the last of them, from its own first page.
TEST_P(LastJobWalk, AFileNamedAsThePrinterShowsItsLastJobAlone) {
  const auto printer = (root / "printer.txt").string();
  print_chart(printer, "2026-12-29T08:00");
  print_chart(printer, "2026-12-30T09:15");
  start_menu("--printer '" + printer + "'");
  screen_with("Last printed job: the end of ");
  keys("V");
  const auto shown = screen_with("Last printed job  page 1 of 3,");
  EXPECT_NE(shown.find("30DEC26"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("29DEC26"), std::string::npos) << shown;
  keys("q");
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A printer's path is named as it is spelled, on the menu and in a printer's reason, whatever
// letters it holds; one the screen's code page lacks shows as "?".
TEST_P(LastJobWalk, APrinterPathBeyondAsciiIsNamedAsItIsSpelled) {
  const auto printer = (root / "\u00e9\u20ac.txt").string();
  print_chart(printer, "2026-12-30T09:15");
  start_menu("--printer '" + printer + "'");
  const auto shown = screen_with("Last printed job: the end of /");
  EXPECT_NE(shown.find("Last printed job: the end of " + root.string() + "/\u00e9?.txt\n"),
            std::string::npos)
      << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
  const auto missing = (root / "S\u00e9" / "x.txt").string();
  const auto run = kelto("--printer '" + missing + "' run LDRCHART --to printer");
  EXPECT_NE(run.err.find(missing + " cannot be written: No such file or directory."),
            std::string::npos)
      << run.err;
}

// A printer's place too long for the row it is named on is named by as much of its end as fits
// after "...", on the form, at the printed-correctly question and on the menu; one that fits a
// row of its own takes the menu's next row, whole.
TEST_P(LastJobWalk, APrinterPathTooLongForItsRowIsNamedByItsEndNeverCutAtTheEdge) {
  const auto folder = root / "printer-files-of-the-joinery-office" / "workshop";
  fs::create_directories(folder);
  const auto printer = (folder / "laser-queue.txt").string();
  ASSERT_GT(printer.size(), 80u);
  start_menu("--printer '" + printer + "'");
  open_income_statement_form_for_the_printer();
  keys("F9");
  read_the_warnings_and_go_on();
  // The form's row holds 78 characters from the labels' column on.
  const auto end_of = [&](std::size_t room) { return printer.substr(printer.size() - room); };
  auto shown = screen_with("Printed: the end of ...");
  EXPECT_EQ(line_with(shown, "Printed:"), "  Printed: the end of ..." + end_of(78 - 23)) << shown;
  // The menu's holds 76, the place on a row of its own below the words before it.
  keys("Escape");
  shown = screen_with(MENU_SHOWN);
  auto lines = lines_of(shown);
  auto at = std::find(lines.begin(), lines.end(), "  Last printed job: the end of");
  ASSERT_TRUE(at != lines.end() && at + 1 != lines.end()) << shown;
  EXPECT_EQ(*(at + 1), "  ..." + end_of(76 - 3)) << shown;
  // The question's is 78 wide, centred: a blank at either edge.
  keys("M");
  screen_with("Other-module post list - options");
  keys("F9");
  shown = screen_with("Did the report print correctly?");
  EXPECT_EQ(line_with(shown, "Printed:"), " Printed: ..." + end_of(78 - 12)) << shown;
  keys("Escape");
  leave_the_ledger();
  expect_terminal_given_back("0");

  // A place of 70 characters fits a row alone, not after the words before it.
  const auto name_size = 70 - (root.string().size() + 1);
  ASSERT_GT(name_size, 8u);
  const auto fitting = (root / (std::string(name_size - 4, 'q') + ".txt")).string();
  print_chart(fitting, "2026-12-30T09:15");
  start_menu("--printer '" + fitting + "'");
  shown = screen_with(MENU_SHOWN);
  lines = lines_of(shown);
  at = std::find(lines.begin(), lines.end(), "  Last printed job: the end of");
  ASSERT_TRUE(at != lines.end() && at + 1 != lines.end()) << shown;
  EXPECT_EQ(*(at + 1), "  " + fitting) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A message of three rows (V's reason for a FIFO of a long path) takes the last job's second
// row: the last job is then named on the one row left to it, not cut off after its first words.
TEST_P(LastJobWalk, ALongMessageLeavesTheLastJobOneWholeRow) {
  const auto folder = root / "printer-files-of-the-joinery-office" / "the-workshop-printer";
  fs::create_directories(folder);
  SlowPrinter printer(folder / "fifo");
  printer.switch_on();
  const auto place = (folder / "fifo").string();
  ASSERT_GT(place.size(), 80u);
  start_menu("--printer '" + place + "'");
  screen_with(MENU_SHOWN);
  keys("O");
  screen_with("Chart of accounts list - options");
  keys("Down Down Down L F9");
  printer.take_to_the_end();
  auto shown = screen_with(MENU_SHOWN);
  // On two rows the place keeps all but what the second row cannot hold.
  auto lines = lines_of(shown);
  auto at = std::find(lines.begin(), lines.end(), "  Last job went to");
  ASSERT_TRUE(at != lines.end() && at + 1 != lines.end()) << shown;
  EXPECT_EQ(*(at + 1), "  ..." + place.substr(place.size() - (76 - 10 - 3)) + " (a FIFO).")
      << shown;

  keys("V");
  shown = screen_with("what went there cannot be shown again.");
  EXPECT_EQ(
      line_with(shown, "ast job went to"),
      "  Last job went to ..." + place.substr(place.size() - (76 - 17 - 10 - 3)) + " (a FIFO).")
      << shown;
  lines = lines_of(shown);
  at = std::find_if(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.starts_with("  Last job went to"); });
  ASSERT_TRUE(at != lines.end() && at + 1 != lines.end()) << shown;
  EXPECT_EQ(*(at + 1), "  The last job went to") << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A message of four rows and more (why the job cannot be shown, naming its long path) moves the
// last job up, never over it; one longer than the rows below the jobs keeps its end, which says
// why, its middle left out and marked.
TEST_P(LastJobWalk, AMessageOfManyRowsLeavesTheLastJobARowAboveIt) {
  for (const int depth : {3, 8}) {
    auto folder = root / std::to_string(depth);
    for (int level = 0; level < depth; ++level) {
      folder /= "printer-files-of-the-joinery-at-ellerby-cross";
    }
    fs::create_directories(folder);
    const auto place = folder / "office-printer.txt";
    print_chart(place.string(), "2026-12-30T09:15");
    // Something else has taken the printer file's place since.
    fs::remove(place);
    fs::create_directories(place);
    start_menu("--printer '" + place.string() + "'");
    screen_with(MENU_SHOWN);
    keys("V");
    const auto shown = screen_with("office-printer.txt is a folder, not a plain file.");
    const auto lines = lines_of(shown);
    const auto said = std::find(lines.begin(), lines.end(), "  The report cannot be shown:");
    ASSERT_TRUE(said != lines.end() && said != lines.begin()) << shown;
    const auto job = *(said - 1);
    EXPECT_TRUE(job.starts_with("  Last printed job: the end of ...")) << shown;
    EXPECT_TRUE(job.ends_with("/office-printer.txt")) << shown;
    // The message ends on the row above the rule.
    const auto rule = std::find_if(said, lines.end(), [](const std::string& line) {
      return line.starts_with("\u2500\u2500");
    });
    ASSERT_TRUE(rule != lines.end()) << shown;
    EXPECT_EQ(rule - said, depth == 3 ? 4 : 5) << shown;
    EXPECT_TRUE((rule - 1)->ends_with("office-printer.txt is a folder, not a plain file."))
        << shown;
    EXPECT_EQ((rule - 1)->starts_with("  ..."), depth == 8) << shown;
    leave_the_ledger();
    expect_terminal_given_back("0");
  }
}

// A FIFO keeps nothing to show: the form names it after each job, the same place again
// included, the menu names it, and V says why it shows nothing.
TEST_P(LastJobWalk, AJobToAFifoIsNamedAndVSaysWhyItCannotBeShown) {
  SlowPrinter printer(root / "printer");
  printer.switch_on();
  const auto place = (root / "printer").string();
  start_menu("--printer '" + place + "'");
  open_income_statement_form_for_the_printer();
  std::size_t pages = 0;
  for (int job = 1; job <= 2; ++job) {
    const auto before = printer.received.size();
    keys("F9");
    read_the_warnings_and_go_on();
    // The job has ended once some of it is in and the program has closed the printer.
    const bool ended = eventually([&] {
      const bool open = printer.take_waiting();
      return printer.received.size() > before && !open;
    });
    EXPECT_TRUE(ended) << "job " << job << " never ended";
    if (job == 1) pages = count_of(printer.received, "FOR PERIOD ENDING");
    screen_with("Printed: /");
  }
  EXPECT_EQ(count_of(printer.received, "FOR PERIOD ENDING"), 2 * pages);
  keys("Escape");
  screen_with("Last job went to /");
  keys("V");
  // A long place takes the message over several rows: it is read with its rows joined.
  screen_with("The last job went to " + place + ", a FIFO: what went there cannot be shown again.");
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A printed job holds the text the printer was given, in UTF-8: V shows it as it printed, its
// columns where the job has them, on the screen and, from a posting, on standard output.
TEST_P(LastJobWalk, AJobWithLettersBeyondAsciiIsShownAsItPrinted) {
  const auto books = root / "books";
  std::filesystem::create_directories(books);
  std::ofstream(books / "GLCTL.csv") << "CompanyName\nMenuiserie G\u00e9rard Fr\u00e8res\n";
  std::ofstream(books / "GLACCTNN.csv")
      << "Account,Description\n1010.00,Caisse caf\u00e9 \u00bd \u00d1 \u2265 \u2500\n";
  ASSERT_EQ(kelto("load '" + books.string() + "'").status, 0);
  ASSERT_EQ(kelto("run LDRCHART --options '       N' --to printer").status, 0);
  std::string printed;
  for (const auto& line : lines_of(read_file(data / "printed" / "JOB-000001.txt"))) {
    if (line.find("1010.00") != std::string::npos) printed = line;
  }
  ASSERT_NE(printed.find("Caisse caf\u00e9 \u00bd \u00d1 \u2265 \u2500"), std::string::npos)
      << printed;
  start_menu();
  screen_with("Last printed job: printed/JOB-000001.txt");
  keys("V");
  const auto shown = screen_with("Last printed job  page 1 of 3, line 1 of");
  EXPECT_NE(shown.find("Menuiserie G\u00e9rard Fr\u00e8res\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find(printed.substr(0, printed.find_last_not_of(' ') + 1) + "\n"),
            std::string::npos)
      << shown;
  // Every line fits the screen, as it does on paper.
  EXPECT_EQ(shown.find("columns"), std::string::npos) << shown;
  keys("q");
  leave_the_ledger();
  expect_terminal_given_back("0");
  const auto posting = kelto("run LDUAPPLY --options 1226 --to printer --keys V,Esc");
  const auto name = std::string("Menuiserie G\u00e9rard Fr\u00e8res");
  EXPECT_GT(count_of(posting.out, name), 0) << posting.out;
  EXPECT_EQ(posting.out, read_file(data / "printed" / "JOB-000002.txt"));
}

// A note of the last job that is not a plain file holds nothing up: the menu draws and says why.
TEST_P(LastJobWalk, ANoteOfTheLastJobThatIsNotAPlainFileIsSaidSoAndTheMenuDraws) {
  const auto note = data / "LASTJOB.001";
  const std::pair<std::function<void()>, std::string> plants[] = {
      {[&] { ASSERT_EQ(::mkfifo(note.c_str(), 0600), 0); }, "a FIFO, not a plain file"},
      {[&] { std::filesystem::create_symlink("/dev/zero", note); }, "a symbolic link"},
      {[&] { std::filesystem::create_directory(note); }, "a folder, not a plain file"},
  };
  for (const auto& [plant, said] : plants) {
    std::filesystem::remove_all(note);
    plant();
    start_menu();
    // The message may run over two rows: read with its rows joined.
    const auto shown = folded(screen_with(MENU_SHOWN));
    EXPECT_NE(shown.find("No job printed yet."), std::string::npos) << shown;
    EXPECT_NE(shown.find("The note of the last printed job cannot be read: LASTJOB.001 is " + said),
              std::string::npos)
        << shown;
    leave_the_ledger();
    expect_terminal_given_back("0");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LastJobWalk, ::testing::Values(25));

}  // namespace
}  // namespace kelto::journals_road
