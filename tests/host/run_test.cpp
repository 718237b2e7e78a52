// `kelto run` end to end through the real executables: the road to a sibling and back to the
// menu, the exit statuses, and what goes to standard output and standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "host/csv_load.h"
#include "host/kelto_command.h"
#include "platform/process.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;

using testing::SAMPLE;

using testing::Outcome;

class KeltoRunTest : public ::testing::Test {
 protected:
  KeltoRunTest() {
    root = testing::make_scratch_directory("run");
    data = root / "data";
  }
  ~KeltoRunTest() override { fs::remove_all(root); }

  Outcome kelto(const std::string& arguments) { return testing::run_kelto(data, root, arguments); }
  static std::string read(const fs::path& path) { return testing::read_file(path); }

  fs::path root, data;
};

TEST_F(KeltoRunTest, ASiblingSaysItIsNotPartOfTheLedgerAndTheRunEndsAtTheMenu) {
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  const auto run = kelto("run LDUYREND --keys Enter");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "The year end is not part of the general ledger module.\n");
}

TEST_F(KeltoRunTest, TheClosingRunWithoutSavedOptionsIsRefused) {
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  // First with no options record, then with the blank one a statement's form makes when it is
  // opened and left without printing.
  const auto blank = root / "GLRPO001.csv";
  std::ofstream(blank) << "OptionsYear,OptionsMonth\n,\n";
  for (const bool form_opened : {false, true}) {
    if (form_opened) {
      ASSERT_EQ(load_data_files(data, {blank}, false), std::nullopt);
    }
    const auto run = kelto("run LDUCLSPD");
    EXPECT_EQ(run.status, 1) << form_opened;
    EXPECT_EQ(run.out, "") << form_opened;
    EXPECT_EQ(run.err,
              "Station 001 has no saved report options yet: print an income statement first.\n")
        << form_opened;
  }
}

TEST_F(KeltoRunTest, AClosingRunWhoseStatementsAreRefusedShowsNoEarlierReport) {
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  ASSERT_EQ(kelto("run LDREARNS --options '1226N       NY'").status, 0);
  const auto printed = kelto("run LDUCLSPD");
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(printed.out.find("BALANCE SHEET"), std::string::npos);

  // The income statement saves the period it refused; the closing run then refuses both.
  ASSERT_EQ(kelto("run LDREARNS --options '0527N       NY'").status, 1);
  const auto refused = kelto("run LDUCLSPD");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("The closing income statement was not printed."), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("The closing balance sheet was not printed."), std::string::npos);
}

TEST_F(KeltoRunTest, ASecondKeltoOnTheSameStationIsRefusedWithOneLine) {
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  ASSERT_TRUE(platform::claim_station(data, "001").node);
  const auto refused = kelto("run LDUDROPS");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kelto: station 001 is already in use in " + data.string() + "\n");
  EXPECT_EQ(kelto("--station 002 run LDUDROPS").status, 1);
  EXPECT_NE(kelto("run LDUDROPS --station 002").err.find("Dropping old entries"),
            std::string::npos);
}

TEST_F(KeltoRunTest, AWrongCommandLineIsOneLineAndExitStatusTwo) {
  struct Case {
    std::string arguments, error;
  };
  const Case cases[] = {
      {"run LDUAPPLY --options 1326",
       "kelto: --options: Post through period (positions 1-4): month 13 is not a month: give 01 "
       "to 12 (kelto --help tells more)\n"},
      {"run LDUAPPLY --to paper",
       "kelto: --to: \"paper\" is not screen, printer or 0 to 9 (kelto --help tells more)\n"},
      {"run LDUNEWPD --options 1226",
       "kelto: LDUNEWPD takes no options text (kelto --help tells more)\n"},
      {"run LDUNEWPD --to printer",
       "kelto: --to: LDUNEWPD prints nothing, so there is nowhere to send it (kelto --help tells "
       "more)\n"},
      {"run LDRPENDG --to screen",
       "kelto: --to: LDRPENDG always prints: give printer or 0 to 9 (kelto --help tells more)\n"},
      {"run LDUCLSPD --to 3",
       "kelto: --to: LDUCLSPD sends each statement where the station's saved options send it "
       "(kelto --help tells more)\n"},
      {"--station 0001",
       "kelto: --station: \"0001\" is not three letters or digits (kelto --help tells more)\n"},
      {"run GLNOPE",
       "kelto: run: \"GLNOPE\" is not one of the ledger's jobs (kelto --help tells more)\n"},
      {"load --replace", "kelto: load needs a file or folder (kelto --help tells more)\n"},
      // The program would take the system's clock instead of a day that does not exist.
      {"--now 2026-02-29T10:00 run LDRCHART",
       "kelto: --now: the date 2026-02-29 does not exist (kelto --help tells more)\n"},
      {"--now 2026-12-30T24:00 run LDRCHART",
       "kelto: --now: the time 24:00 does not exist (kelto --help tells more)\n"},
      {"--now 2026-12-30 run LDRCHART",
       "kelto: --now: \"2026-12-30\" is not YYYY-MM-DDTHH:MM (kelto --help tells more)\n"},
      // The options text is UTF-8, each character one position of the code page.
      {"run LDRAMORT --options 'Caf\xE2\x82\xAC'",
       "kelto: --options: character 4, \"\xE2\x82\xAC\" (U+20AC), has no place in the ledger's "
       "code page (kelto --help tells more)\n"},
      // A refusal quotes the value as it was typed.
      {"run LDRAMORT --options '" + std::string(92, ' ') + "         0 6.0\xC3\xA9'",
       "kelto: --options: Annual interest rate (positions 103-108): \"6.0\xC3\xA9\" is not a "
       "rate: digits and a point (kelto --help tells more)\n"},
      // A control or layout character is named by its code, never written to the terminal.
      {"run LDRAMORT --options 'Caf\xC2\x9B"
       "2J'",
       "kelto: --options: character 4 (U+009B) has no place in the ledger's code page (kelto "
       "--help tells more)\n"},
      {"run LDRAMORT --options 'Caf\xE2\x80\xAE'",
       "kelto: --options: character 4 (U+202E) has no place in the ledger's code page (kelto "
       "--help tells more)\n"},
      // What the operator gave is quoted without the control characters that would act on the
      // terminal: a title sequence, a screen clear.
      {"run \"$(printf 'GL\\033]0;x\\007')\"",
       "kelto: run: \"GL?]0;x?\" is not one of the ledger's jobs (kelto --help tells more)\n"},
      {"--station \"$(printf 'a\\033[2J')\"",
       "kelto: --station: \"A?[2J\" is not three letters or digits (kelto --help tells more)\n"},
      {"run LDRAMORT --options 'Caf\xFF'",
       "kelto: --options: character 4 is not UTF-8 (it begins with the byte 0xFF) (kelto --help "
       "tells more)\n"},
      {"run LDRAMORT --options \"$(printf 'Caf\\033')\"",
       "kelto: --options: character 4 is a control character (code 27), which no field holds "
       "(kelto --help tells more)\n"},
  };
  for (const auto& c : cases) {
    const auto run = kelto(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, c.error) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  EXPECT_FALSE(fs::exists(data));
}

// A title in UTF-8 prints as it was typed, and a text as long as its field in characters fits
// whatever its bytes.
TEST_F(KeltoRunTest, AnOptionsTextInUtf8IsOneCharacterAPosition) {
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  const auto loan = [](const std::string& title, std::size_t characters) {
    return "'" + title + std::string(40 - characters, ' ') + "Ellerby Cross" +
           std::string(27, ' ') + "    12000.00         0  6.00 1212010127'";
  };
  const auto plain = kelto("run LDRAMORT --to screen --options " + loan("Caf\xC3\xA9 \xC2\xA3", 6));
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("  Caf\xC3\xA9 \xC2\xA3\n"), std::string::npos) << plain.out;
  std::string full;
  for (int i = 0; i < 40; ++i) full += "\xC3\xA9";
  const auto whole = kelto("run LDRAMORT --to screen --options " + loan(full, 40));
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out.find(" " + full + "\n"), std::string::npos) << whole.out;
}

// What cannot reach standard output in full (a full disk, a descriptor closed by the caller, a
// pipe whose reader has gone, as a `head` that has read enough) is status 2 with its reason,
// never a silent success nor an end by SIGPIPE with nothing said.
TEST_F(KeltoRunTest, StandardOutputThatCannotBeWrittenIsStatusTwo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  const auto bin = std::getenv("KELTO_BIN");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  ASSERT_LT(ends[1], 10);  // the shell redirects from one digit
  const auto gone = ">&" + std::to_string(ends[1]);
  struct Case {
    std::string arguments, redirection, error;
  };
  const Case cases[] = {
      {"dump GLCTL", gone, "kelto: the CSV could not be written\n"},
      {"--help", gone, "kelto: the help could not be written\n"},
      {"run LDRAPPLD --options '        DA       YN' --to screen", gone,
       "the report could not be written to standard output\n"},
      {"dump GLCTL", ">/dev/full", "kelto: the CSV could not be written\n"},
      {"dump GLCTL", ">&-", "kelto: the CSV could not be written\n"},
      {"dump GLPSTAMT", ">/dev/full", "kelto: the CSV could not be written\n"},
      {"--help", ">/dev/full", "kelto: the help could not be written\n"},
      {"run LDRCHART --options '       Y' --to screen", ">/dev/full",
       "KVXSHOWR has stopped: error 61.\nThe report file could not be written, or not in "
       "full.\nthe report could not be written to standard output\n"},
  };
  for (const auto& c : cases) {
    const std::string command = "'" + std::string(bin ? bin : "") + "/kelto' --data '" +
                                data.string() + "' " + c.arguments + " " + c.redirection + " 2>'" +
                                (root / "err").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.arguments << c.redirection;
    const auto err = read(root / "err");
    EXPECT_NE(err.find(c.error), std::string::npos) << c.arguments << c.redirection << "\n" << err;
  }
  ::close(ends[1]);
}

TEST_F(KeltoRunTest, AKeyRefusedIsAnsweredWithEveryKeyTheHelpNames) {
  const auto help = kelto("--help").out;
  const std::string_view before = "takes the next one: ";
  const auto start = help.find(before) + before.size();
  std::string named;  // the help's list, its line breaks and indents made single blanks
  for (const char c : help.substr(start, help.find(';', start) - start)) {
    if (c != ' ' && c != '\n') {
      named += c;
    } else if (named.back() != ' ') {
      named += ' ';
    }
  }
  ASSERT_NE(named.find("Backspace or one character"), std::string::npos) << named;
  const auto refused = kelto("run LDUAPPLY --keys F9,F11");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "kelto: --keys: \"F11\" is not a key (" + named + ") (kelto --help tells more)\n");
  // The help offers no part of the output block that kelto run cannot set.
  EXPECT_EQ(help.find("Copies"), std::string::npos);
  EXPECT_EQ(help.find("Form number"), std::string::npos);
}

TEST_F(KeltoRunTest, EveryLineOfTheHelpFitsItsWidthAndALongHintGoesOnAtItsColumn) {
  const auto help = kelto("--help").out;
  std::size_t start = 0;
  while (start < help.size()) {
    const auto end = help.find('\n', start);
    const auto line = help.substr(start, end - start);
    EXPECT_LE(line.size(), 96u) << line;
    start = end == std::string::npos ? help.size() : end + 1;
  }
  EXPECT_NE(help.find("Entries of this month and before are posted, MMYY; it\n" +
                      std::string(40, ' ') + "must be open\n"),
            std::string::npos)
      << help;
}

TEST_F(KeltoRunTest, ANetworkPrinterReachesTheListsWhoseOutputBlockStandsFirst) {
  for (const std::string program : {"LDRPENDG", "LDRFEEDS"}) {
    fs::remove_all(data);
    ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
    const auto run = kelto("--network run " + program + " --to 3 --keys Y");
    EXPECT_EQ(run.status, 0) << program << "\n" << run.err;
    EXPECT_EQ(read(data / "printed" / "JOB-000001.spool"), "printer=3 copies=1 form=0 banner=no\n")
        << program;
  }
}

TEST_F(KeltoRunTest, TheDepreciationScheduleFootsToTheCent) {
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  // Each year's accumulated depreciation is its running total rounded to the cent, its
  // depreciation the difference from the year before and its book value the cost less it. Double
  // declining 999.99 over 3 years: 1993's own 164.607... would print 164.61 beside totals that
  // rose by 164.60; sum of the years' digits ends on the salvage value of 0.01.
  const struct {
    std::string options;
    std::string header;
    std::vector<std::string> rows;
  } cases[] = {
      {"123192Lathe               01911991N1 3    1000.01       0.00 6",
       "       1,000.01            0.00         166.67         333.34         500.01",
       {"1991           166.67           166.67           833.34",
        "1992           333.34           500.01           500.00",
        "1993           333.33           833.34           166.67",
        "1994           166.67         1,000.01             0.00"}},
      {"123193Router              01911991N3 3     999.99       0.00 6",
       "         999.99            0.00         703.70         164.60         868.30",
       {"1991           333.33           333.33           666.66",
        "1992           370.37           703.70           296.29",
        "1993           164.60           868.30           131.69",
        "1994            43.90           912.20            87.79"}},
      {"123192Press               01911991N4 3    1000.01       0.01 6",
       "       1,000.01            0.01         250.00         416.67         666.67",
       {"1991           250.00           250.00           750.01",
        "1992           416.67           666.67           333.34",
        "1993           250.00           916.67            83.34",
        "1994            83.33         1,000.00             0.01"}},
  };
  for (const auto& c : cases) {
    const auto run = kelto("run LDRASSET --to screen --options '" + c.options + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 21u) << run.out;
    EXPECT_EQ(lines[11], c.header);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(lines[16 + i], std::string(12, ' ') + c.rows[i] + " ") << c.options;
    }
  }
}

}  // namespace
}  // namespace kelto::host
