// The printer: a job file appears complete only when its job closes whole, a FIFO nobody reads is a
// timeout, a retry neither loses nor repeats a line, and a full disk is out of paper.
// A file size limit stands in for a disk that fills up under a job file.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform_fixture.h"
#include "support/file_size_limit.h"

namespace kelto::platform {
namespace {

using namespace std::chrono_literals;

std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string drain(int descriptor) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const auto count = ::read(descriptor, buffer, sizeof buffer);
    if (count <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

TEST(PrinterTest, AJobFileAppearsCompleteOnlyWhenTheJobCloses) {
  testing::TemporaryDirectory data;
  const auto jobs = data.path() / "printed";
  Printer printer(std::nullopt, jobs, "ABC");
  ASSERT_EQ(printer.write("LINE 1\n"), PrinterFault::none);
  ASSERT_EQ(printer.write("LINE 2\n"), PrinterFault::none);
  EXPECT_EQ(names_in(jobs), std::vector<std::string>{"ABC-000001.txt.part"});
  ASSERT_EQ(printer.close_job(), PrinterFault::none);
  EXPECT_EQ(names_in(jobs), std::vector<std::string>{"ABC-000001.txt"});
  EXPECT_EQ(contents(jobs / "ABC-000001.txt"), "LINE 1\nLINE 2\n");
  EXPECT_EQ(printer.last_job(), jobs / "ABC-000001.txt");

  // Another station's jobs beside these never take their names.
  Printer other(std::nullopt, jobs, "XYZ");
  ASSERT_EQ(other.write("OTHER\n"), PrinterFault::none);
  ASSERT_EQ(other.close_job(), PrinterFault::none);
  ASSERT_EQ(printer.open_job(), PrinterFault::none);
  ASSERT_EQ(printer.close_job(), PrinterFault::none);
  EXPECT_EQ(names_in(jobs),
            (std::vector<std::string>{"ABC-000001.txt", "ABC-000002.txt", "XYZ-000001.txt"}));
}

TEST(PrinterTest, AJobFileWhoseLastLinesCannotBeWrittenStaysOpenUntilClosingSucceeds) {
  testing::TemporaryDirectory data;
  const auto jobs = data.path() / "printed";
  Printer printer(std::nullopt, jobs, "ABC");
  kelto::testing::FileSizeLimit disk(10);
  ASSERT_EQ(printer.write("LINE 1\n"), PrinterFault::none);
  ASSERT_EQ(printer.write("LINE 2\n"), PrinterFault::none);
  EXPECT_EQ(printer.close_job(), PrinterFault::device_fault);
  EXPECT_EQ(printer.close_job(), PrinterFault::device_fault);
  EXPECT_EQ(names_in(jobs), std::vector<std::string>{"ABC-000001.txt.part"});
  disk.lift();
  ASSERT_EQ(printer.close_job(), PrinterFault::none);
  EXPECT_EQ(contents(jobs / "ABC-000001.txt"), "LINE 1\nLINE 2\n");
}

// A job cut short, given up or left open when the printer goes, keeps what got out under its
// unfinished name: it is never taken for a whole report, and the next job takes the next number.
TEST(PrinterTest, AJobCutShortKeepsWhatGotOutButNeverItsFinishedName) {
  testing::TemporaryDirectory data;
  const auto jobs = data.path() / "printed";
  {
    kelto::testing::FileSizeLimit disk(10);
    Printer printer(std::nullopt, jobs, "ABC");
    ASSERT_EQ(printer.write("LINE 1\n"), PrinterFault::none);
    ASSERT_EQ(printer.write("LINE 2\n"), PrinterFault::none);
  }
  EXPECT_EQ(names_in(jobs), std::vector<std::string>{"ABC-000001.txt.part"});
  EXPECT_EQ(contents(jobs / "ABC-000001.txt.part"), "LINE 1\nLIN");

  Printer printer(std::nullopt, jobs, "ABC");
  ASSERT_EQ(printer.write("WHOLE\n"), PrinterFault::none);
  ASSERT_EQ(printer.close_job(), PrinterFault::none);
  ASSERT_EQ(printer.write("CUT\n"), PrinterFault::none);
  printer.abandon_job();
  EXPECT_EQ(names_in(jobs), (std::vector<std::string>{"ABC-000001.txt.part", "ABC-000002.txt",
                                                      "ABC-000003.txt.part"}));
  EXPECT_EQ(contents(jobs / "ABC-000003.txt.part"), "CUT\n");
  EXPECT_EQ(printer.last_job(), jobs / "ABC-000002.txt");
}

TEST(PrinterTest, TheHandOffEndsTheJobAndNotesItsSettingsBesideIt) {
  testing::TemporaryDirectory data;
  Printer printer(std::nullopt, data.path(), "ABC");
  ASSERT_EQ(printer.write("FIRST\n"), PrinterFault::none);
  printer.end_capture();
  printer.note_spool_settings({5, 2, 1, true});
  ASSERT_EQ(printer.write("SECOND\n"), PrinterFault::none);
  ASSERT_EQ(printer.close_job(), PrinterFault::none);
  EXPECT_EQ(contents(data.path() / "ABC-000001.txt"), "FIRST\n");
  EXPECT_EQ(contents(data.path() / "ABC-000001.spool"), "printer=5 copies=2 form=1 banner=yes\n");
  EXPECT_EQ(contents(data.path() / "ABC-000002.txt"), "SECOND\n");
}

// A job given up before it printed, its printer never ready, was handed nothing: no settings are
// noted for it, and the job before keeps its own.
TEST(PrinterTest, AJobThatNeverPrintedNotesNoSpoolSettings) {
  testing::TemporaryDirectory data;
  const auto jobs = data.path() / "printed";
  Printer device(data.path() / "no folder" / "printer.txt", jobs);
  EXPECT_NE(device.write("LOST\n"), PrinterFault::none);
  device.abandon_job();
  device.end_capture();
  device.note_spool_settings({1, 1, 0, false});
  EXPECT_FALSE(std::filesystem::exists(jobs / "printer.txt.spool"));

  Printer files(std::nullopt, jobs, "ABC");
  ASSERT_EQ(files.write("FIRST\n"), PrinterFault::none);
  files.end_capture();
  files.note_spool_settings({5, 2, 1, true});
  files.end_capture();
  files.note_spool_settings({7, 1, 0, false});
  EXPECT_EQ(contents(jobs / "ABC-000001.spool"), "printer=5 copies=2 form=1 banner=yes\n");
}

TEST(PrinterTest, APrinterFileIsAppendedToAndMadeWhenMissing) {
  testing::TemporaryDirectory data;
  const auto path = data.path() / "printer.txt";
  Printer printer(path, data.path() / "printed");
  for (const auto* line : {"ONE\n", "TWO\n"}) {
    ASSERT_EQ(printer.write(line), PrinterFault::none);
    ASSERT_EQ(printer.close_job(), PrinterFault::none);
  }
  EXPECT_EQ(contents(path), "ONE\nTWO\n");
  EXPECT_EQ(printer.last_job(), path);
  // The last job is its own part of the file.
  EXPECT_EQ(printer.last_printed_job(), (PrintedJob{PrintedJob::Kind::appended_file, path, 4, 8}));
}

// Every job, finished or cut short, is made as the shell makes files: 0666 less the umask. The
// jobs' folder is the data directory's own: a link or a file in its place is refused by name.
TEST(PrinterTest, JobsTakeTheUmaskAndAJobsFolderPlantedAsALinkIsRefusedByName) {
  testing::TemporaryDirectory data;
  const auto jobs = data.path() / "printed";
  const auto mode_of = [](const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  };
  for (const auto& [mask, mode] : {std::pair{0077, 0600}, {0002, 0664}}) {
    const auto saved = ::umask(static_cast<mode_t>(mask));
    Printer printer(std::nullopt, jobs, "ABC");
    ASSERT_EQ(printer.write("WHOLE\n"), PrinterFault::none);
    ASSERT_EQ(printer.close_job(), PrinterFault::none);
    EXPECT_EQ(mode_of(printer.last_job()), static_cast<mode_t>(mode));
    ASSERT_EQ(printer.write("CUT\n"), PrinterFault::none);
    printer.abandon_job();
    auto cut = printer.last_job();
    cut.replace_filename(names_in(jobs).back());
    EXPECT_EQ(cut.extension(), ".part");
    EXPECT_EQ(mode_of(cut), static_cast<mode_t>(mode));
    ::umask(saved);
  }

  std::filesystem::remove_all(jobs);
  const auto elsewhere = data.path() / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, jobs);
  Printer printer(std::nullopt, jobs, "ABC");
  EXPECT_EQ(printer.write("LINE\n"), PrinterFault::device_fault);
  EXPECT_EQ(printer.problem(),
            jobs.string() + " is a symbolic link, which the ledger does not write through");
  EXPECT_TRUE(names_in(elsewhere).empty());
}

TEST(PrinterTest, AFifoNobodyReadsIsATimeoutAndTheRetryWritesTheLineOnce) {
  testing::TemporaryDirectory data;
  const auto fifo = data.path() / "lpt1";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Printer printer(fifo, data.path());
  printer.set_write_wait(50ms);
  EXPECT_EQ(printer.open_job(), PrinterFault::timeout);
  EXPECT_EQ(printer.write("HEADER\n"), PrinterFault::timeout);

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(printer.write("HEADER\n"), PrinterFault::none);
  // A text larger than the FIFO holds stops part-way while nobody reads; each retry goes on
  // where the last one stopped.
  std::string text;
  for (int i = 0; text.size() < 300'000; ++i) text += "LINE " + std::to_string(i) + "\n";
  std::string received = drain(reader);
  int faults = 0;
  for (int tries = 0; tries < 100; ++tries) {
    const auto fault = printer.write(text);
    received += drain(reader);
    if (fault == PrinterFault::none) break;
    EXPECT_EQ(fault, PrinterFault::timeout);
    ++faults;
  }
  EXPECT_GT(faults, 0);
  ASSERT_EQ(printer.close_job(), PrinterFault::none);
  received += drain(reader);
  ::close(reader);
  EXPECT_TRUE(received == "HEADER\n" + text) << received.size() << " bytes received";
}

TEST(PrinterTest, AFullDiskIsOutOfPaperAndAPathThatCannotBeOpenedIsADeviceFault) {
  Printer full("/dev/full", "/nonexistent");
  EXPECT_EQ(full.write("LINE\n"), PrinterFault::out_of_paper);
  testing::TemporaryDirectory data;
  Printer missing(data.path() / "no-such-folder" / "lpt1", data.path());
  EXPECT_EQ(missing.open_job(), PrinterFault::device_fault);
}

}  // namespace
}  // namespace kelto::platform
