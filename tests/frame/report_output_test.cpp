// Report output: the header lines, the page rule, the print keys and the spool request.
#include "frame/report_output.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>

#include "frame/errors.h"
#include "platform/code_page.h"
#include "support/file_size_limit.h"
#include "support/frame_fixture.h"
#include "support/other_user.h"

namespace kelto::frame {
namespace {

// Compares report text byte by byte: a ReportOutput is made from an option block, written to and
// closed, and the file it leaves is read back. The block's first character picks the way, S for a
// report file and L or P for the printer. Header lines, spool requests and the words about a job's
// whereabouts come from plain functions and are checked directly. Scripted keys drive the suspend
// and stop tests, and a file size limit or a folder in the way brings on the write errors.
TEST(ReportHeaderTest, TitleAndCompanyAreCentredWhereTheyFit) {
  // The length 16 keeps the zero byte, where a plain conversion would stop after "Harbour". The
  // call tidies the caller's string in place: outer blanks go and the zero byte becomes a blank,
  // which leaves 12 characters.
  std::string company = std::string("  Harbour\0Lane  ", 16);
  const auto lines = build_report_header_lines("Chart of Accounts", 1, "GLMENU", company, 80);
  EXPECT_EQ(company, "Harbour Lane");
  ASSERT_EQ(lines.line1.size(), 80u);
  // A pair of backslashes marks a text field as wide as the pair and the blanks between: 7 places
  // for the date, two blanks, then 5 for the time. header_line1 fills these later, together with
  // the #### of the page number.
  EXPECT_EQ(lines.line1.substr(0, 14), "\\     \\  \\   \\");
  EXPECT_EQ(lines.line1.substr(71), "Page ####");
  // (80 - 17) / 2 + 1 = 32
  EXPECT_EQ(lines.line1.substr(31, 17), "Chart of Accounts");
  EXPECT_EQ(lines.line2.substr(0, 2), "GL");
  // (80 - 12) / 2 + 1 = 35
  EXPECT_EQ(lines.line2.substr(34, 12), "Harbour Lane");
}

TEST(ReportHeaderTest, TooWideTitleOrCompanyIsLeftOut) {
  // A title of 70 would start in column (80 - 70) / 2 + 1 = 6, on top of the date, and a company
  // of 79 in column 1, on top of the "GL".
  std::string company(79, 'C');
  const auto lines = build_report_header_lines(std::string(70, 'T'), 1, "GL", company, 80);
  EXPECT_EQ(lines.line1.find('T'), std::string::npos);
  EXPECT_EQ(lines.line2, "GL" + std::string(78, ' '));
  // Starting at or before left + 3 leaves the company out too: (20 - 14) / 2 + 1 = 4.
  std::string narrow(14, 'C');
  EXPECT_EQ(build_report_header_lines("", 1, "GL", narrow, 20).line2.find('C'), std::string::npos);
}

// The report file takes its ending from StationCode, so SetUp sets the code before a test makes
// its output. frame refers into fixture and must stay declared after it.
class ReportOutputTest : public ::testing::Test {
 protected:
  testing::FrameFixture fixture;
  Frame& frame = *fixture.frame;
  std::string report_file() {
    std::ifstream file(fixture.directory / "REPORT.001", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  void SetUp() override {
    frame.StationCode = "001";
    frame.TimeText = "09:15";
  }
};

// The page breaks only when used and needed lines together exceed the page: 8 + 2 = 10 still fits,
// 10 + 1 = 11 does not. The heading hook then sets LinesUsed to 0 and the needed line is added
// after it, which gives 1.
TEST_F(ReportOutputTest, ExactlyFullPageDoesNotBreakOneMoreLineDoes) {
  ReportOutput output(frame, read_output_block("S", 1));
  int footers = 0, headings = 0;
  output.page_footer = [&] { ++footers; };
  output.page_heading = [&] {
    ++headings;
    output.LinesUsed = 0;
  };
  output.LinesPerPage = 10;
  output.LinesUsed = 8;
  output.LinesNeeded = 2;
  output.reserve_page_lines();
  EXPECT_EQ(footers, 0);
  EXPECT_EQ(output.LinesUsed, 10);
  output.LinesNeeded = 1;
  output.reserve_page_lines();
  EXPECT_EQ(footers, 1);
  EXPECT_EQ(headings, 1);
  EXPECT_EQ(output.LinesUsed, 1);
}

TEST_F(ReportOutputTest, PagesAfterTheFirstBeginWithTheEjectString) {
  frame.common().PrintEjectString = "<FF>";
  frame.common().PrintEndString = "<END>";
  ReportOutput output(frame, read_output_block("S", 1));
  // The date is held by the output but the time by the frame; the header line joins the two.
  output.DateText = "30DEC26";
  std::string company = "Harbour Lane Joinery";
  const auto header = build_report_header_lines("Title", 1, "GL", company, 40);
  for (int page = 0; page < 2; ++page) {
    output.begin_page("<SETUP>");
    output.write_line(output.header_line1(header));
  }
  output.finish_report_output();
  output.close();
  const auto text = report_file();
  // The first setup string stands at 0, so searching from 1 finds the second page's. The 5 is the
  // eject string's 4 characters and a line end. As the first eject string of the file stands
  // there, page one began without it.
  EXPECT_EQ(text.find("<FF>"), text.find("<SETUP>", 1) - 5);
  EXPECT_NE(text.find("30DEC26  09:15"), std::string::npos);
  EXPECT_NE(text.find("Page    2"), std::string::npos);
  // The end string, the eject string and one line end: 5 + 4 + 1 = 10 bytes.
  EXPECT_EQ(text.substr(text.size() - 10), "<END><FF>\n");
}

TEST_F(ReportOutputTest, EscStopsAndF10SuspendsUntilF10) {
  ReportOutput output(frame, read_output_block("S", 1));
  // polled_keys feeds the look at the keyboard that does not wait, keys feeds the waits. A polled
  // key other than Esc or F10, such as this one, changes nothing.
  fixture.terminal.polled_keys = {"a"};
  output.poll_print_keys();
  EXPECT_FALSE(output.stopped());

  fixture.terminal.polled_keys = {platform::function_key(10)};
  fixture.terminal.keys = {platform::KEY_ESC, "x", platform::function_key(10)};
  output.poll_print_keys();
  EXPECT_TRUE(fixture.terminal.keys.empty());  // Esc during the wait was ignored
  EXPECT_FALSE(output.stopped());

  fixture.terminal.polled_keys = {platform::KEY_ESC};
  output.poll_print_keys();
  EXPECT_TRUE(output.stopped());
  EXPECT_TRUE(frame.CancelFlag);
  output.print_terminated_note(true);
  output.close();
  // The note is the whole file: a stopped output still accepts it and can be closed as usual.
  EXPECT_EQ(report_file(), std::string(42, ' ') + std::string(TERMINATED_TEXT) + "\n");
}

TEST_F(ReportOutputTest, ASuspendGoesOnWhenNoKeyCanComeAnyMore) {
  // The terminal's input has ended (or the keys ran out): waiting for F10 would never end.
  ReportOutput output(frame, read_output_block("S", 1));
  fixture.terminal.polled_keys = {platform::function_key(10)};
  fixture.terminal.keys = {"x"};
  int waits = 0;
  // Guards the test itself: if the wait no longer noticed the end of the input, this throw would
  // end it where the test would otherwise hang.
  fixture.terminal.on_wait = [&] {
    if (++waits > 100) throw std::runtime_error("the wait for F10 does not end");
  };
  output.poll_print_keys();
  EXPECT_TRUE(fixture.terminal.input_ended());
  EXPECT_FALSE(output.stopped());
  output.write_line("printing goes on");
  output.close();
  EXPECT_EQ(report_file(), "printing goes on\n");
}

// A line holding control characters, at its start, in its middle or at its end, is written with a
// blank for each, to the report file and to the printer alike; printer codes go as they are.
TEST_F(ReportOutputTest, ControlCharactersOfALineAreWrittenAsBlanks) {
  // Each pair holds a line as given and as expected. The byte 7f counts as a control character
  // although it lies above the letters, while 80 and ff are text and stay. The length 4 keeps the
  // string that begins with a zero byte from being empty.
  const std::pair<std::string, std::string> lines[] = {
      {"\x1b[2J at the start", " [2J at the start"},
      {"in the mid\ndle", "in the mid dle"},
      {"at the end\x7f", "at the end "},
      {std::string("\0\r\t\f", 4), "    "},
      {"none at all: \x80\xff", "none at all: \x80\xff"},
  };
  const auto write_all = [&](ReportOutput& output) {
    output.write_printer_codes("\x1b@");
    for (const auto& [line, _] : lines) output.write_line(line);
    output.write_line("\x1bno line end", false);
    output.close();
  };
  // Printer codes keep their escape and get a line end. The last line's escape turns into a blank,
  // and the false passed with it leaves its line end out.
  std::string want = "\x1b@\n";
  for (const auto& [_, written] : lines) want += written + "\n";
  want += " no line end";

  {
    ReportOutput output(frame, read_output_block("S", 1));
    write_all(output);
  }
  EXPECT_EQ(report_file(), want);

  // The same bytes are expected on the printer, but converted: 80, a C with cedilla in code page
  // 437, takes two bytes in UTF-8.
  const auto device = fixture.directory / "printer.out";
  fixture.use_printer(device);
  {
    ReportOutput output(*fixture.frame, read_output_block("P", 1));
    write_all(output);
  }
  std::ifstream printed(device, std::ios::binary);
  // The printer takes its text in UTF-8.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}),
            platform::cp437_to_utf8(want));
}

TEST_F(ReportOutputTest, AReportFileThatCannotBeWrittenIsAnError) {
  // A folder of that name stops the file from being opened for the superuser too, whom file modes
  // would not hold back.
  std::filesystem::create_directories(fixture.directory / "REPORT.001");  // in the way
  EXPECT_THROW(ReportOutput(frame, read_output_block("S", 1)), RunTimeError);
}

TEST_F(ReportOutputTest, AReportFileOnAFullDiskIsAnErrorAndNoReportIsLeft) {
  const auto path = fixture.directory / "REPORT.001";
  int number = 0;
  std::string words;
  {
    // The line and its end are 35 bytes and cannot fit in 10. The error may come from write_line
    // or only from close, so both stand inside the try.
    kelto::testing::FileSizeLimit disk(10);
    try {
      ReportOutput output(frame, read_output_block("S", 1));
      output.write_line("a line that never reaches the disk");
      output.close();
    } catch (const RunTimeError& error) {
      number = error.number();
      words = error.detail();
    }
  }
  EXPECT_EQ(number, ERROR_REPORT_FILE);
  EXPECT_NE(words.find("File too large"), std::string::npos) << words;
  // symlink_status does not follow links, so even a link left behind without a target would be
  // noticed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
}

// A job in a folder this login may not enter is there, not gone: the menu says that it cannot
// be reached. The superuser looks as an ordinary user, whom the folder's mode holds back.
TEST(JobWhereaboutsTest, AJobThisLoginCannotReachIsNotSaidToBeGone) {
  // mkdtemp writes the chosen name over the X characters, so the pattern has to be a changeable
  // array.
  char pattern[] = "/tmp/kelto-whereabouts-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path root = pattern;
  const auto job = root / "private" / "printer.txt";
  std::filesystem::create_directory(root / "private");
  // The stream is a temporary that closes at the end of the statement, so the job is complete
  // before the first look at it.
  std::ofstream(job) << "a job\n";
  EXPECT_EQ(job_whereabouts(job), "");
  EXPECT_EQ(job_whereabouts(root / "private" / "gone.txt"), " (no longer there)");

  std::filesystem::permissions(root / "private", std::filesystem::perms::none);
  int answer[2];
  ASSERT_EQ(::pipe(answer), 0);
  // The change of user is made in a child process, because the superuser cannot take its rights
  // back after setuid and the parent still needs its own to clean up.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    // The group must change first, since setgid would be refused once the superuser's rights are
    // gone. _exit ends the child at once, without running the parent's exit handlers or writing
    // out its copied buffers a second time.
    if (::geteuid() == 0 && (::setgid(kelto::testing::OTHER_USER_ID) != 0 ||
                             ::setuid(kelto::testing::OTHER_USER_ID) != 0)) {
      ::_exit(97);
    }
    const auto said = job_whereabouts(job);
    ::_exit(::write(answer[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0
                                                                                              : 98);
  }
  ::close(answer[1]);
  std::string said;
  char buffer[256];
  // Reading ends when no write end is open any more: the parent has closed its own, and the
  // child's goes when it exits. Waiting for the child before reading could hang if the pipe filled
  // up.
  for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The mode is restored before the removal, since an ordinary user could not enter the folder
  // otherwise. Both steps come before the checks, because GTEST_SKIP and a failed ASSERT leave the
  // test at once.
  std::filesystem::permissions(root / "private", std::filesystem::perms::owner_all);
  std::filesystem::remove_all(root);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 97) GTEST_SKIP() << "no ordinary user to be";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(said, " (cannot be reached)");
}

TEST(NetworkHandOffTest, EndsTheJobOnNetWareAndNotesTheSpoolSettingsOfADigit) {
  // The blanks inside a block keep each value in its place and must not be trimmed. The last case
  // has a blank where the others have Y, hence banner=no. An L is no digit, so its job ends with
  // nothing noted beside it.
  const struct {
    int network;
    const char* block;
    bool job_ended;
    const char* spool;  // what is noted beside the job, "" for nothing
  } cases[] = {
      {0, "5  2               Y 12", false, ""},
      {2, "5  2               Y 12", false, ""},  // a network for locks, not for printing
      {1, "L", true, ""},
      {1, "5  2               Y 12", true, "printer=5 copies=2 form=12 banner=yes\n"},
      {1, "0  1                  3", true, "printer=0 copies=1 form=3 banner=no\n"},
  };
  for (const auto& c : cases) {
    testing::FrameFixture fixture;
    auto& frame = *fixture.frame;
    frame.NetworkType = c.network;
    const auto jobs = fixture.directory / "printed";
    ReportOutput output(frame, read_output_block(c.block, 1));
    output.write_line("one line");
    // The output is still open here. On network type 1 the hand-off ends the job beneath it, and
    // the same object goes on into a second one.
    hand_off_network_printing(frame);
    EXPECT_EQ(std::filesystem::exists(jobs / "JOB-000001.txt"), c.job_ended) << c.block;
    std::ifstream spool(jobs / "JOB-000001.spool");
    // A note that was not written reads as an empty string, so the cases with "" need no check of
    // their own.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(spool), {}), c.spool) << c.block;
    // Capture starts again: later output is a job of its own.
    output.write_line("after");
    output.close();
    EXPECT_EQ(std::filesystem::exists(jobs / "JOB-000002.txt"), c.job_ended) << c.block;
  }
}

TEST(SpoolRequestTest, BytesOfTheHandOff) {
  auto request = build_spool_request(read_output_block("5  2               Y 12", 1));
  ASSERT_TRUE(request);
  // Nine bytes are followed by a name field of 14. The sixth to eighth bytes are the block's
  // printer 5, copies 2 and form 12, which is 0c. The length is given because the literal contains
  // zero bytes.
  const std::string expected =
      std::string("\x15\x00\x02\xe8\x08\x05\x02\x0c\x00", 9) + "KELTO" + std::string(9, '\0');
  EXPECT_EQ(*request, expected);
  request = build_spool_request(read_output_block("3", 1));
  ASSERT_TRUE(request);
  // 104 is 68 in hex; the first request has e8 there, the same value with the bit 80 added, which
  // goes with the Y. Without the Y the name field stays all zeros.
  EXPECT_EQ(static_cast<unsigned char>((*request)[3]), 104);
  EXPECT_EQ(request->substr(9), std::string(14, '\0'));
  // Above 255 does not fit its byte: refused, not wrapped.
  EXPECT_FALSE(build_spool_request(read_output_block("5256", 1)));
  // Cut down to one byte, 256 copies would turn into 0 and form 300 into 44.
  EXPECT_FALSE(build_spool_request(read_output_block("5  1                300", 1)));
}

}  // namespace
}  // namespace kelto::frame
