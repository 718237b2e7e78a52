// What kelto leaves in the common block for the station's first program.
#include "host/station_setup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "frame/common_block.h"
#include "host/report_viewer.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;
using frame::read_parameter;
using frame::read_parameter_code;
namespace parameter = frame::parameter;

TEST(StationSetupTest, TheCommonBlockCarriesTheStationAndTheLedger) {
  LedgerSummary summary;
  summary.ledger = summary.payables = true;
  summary.company = "Brackwater Joinery Ltd";
  summary.setup_step = "99";
  const auto hand_over =
      make_hand_over({"/books/data", "A7Z", true, "/dev/null", "2026-12-30T09:15"}, summary, 4);
  const auto& block = hand_over.common;
  EXPECT_FALSE(block.HandOverCode.empty());
  EXPECT_EQ(block.MenuProgramName, "GLMENU");
  EXPECT_EQ(block.DataDirectory, "/books/data/");
  EXPECT_EQ(block.ProgramStack, "0");
  EXPECT_EQ(block.PrinterNotReadyText,
            "Printer not ready.  Press <Enter> to retry or <Esc> to cancel.");
  EXPECT_EQ(block.LedgerModuleFlag, 1);
  EXPECT_EQ(block.PayablesModuleFlag, 1);
  EXPECT_EQ(block.ReceivablesModuleFlag, 0);
  EXPECT_EQ(read_parameter_code(block, parameter::NETWORK_TYPE), 1);
  EXPECT_EQ(read_parameter(block, parameter::STATION_CODE, 3), "A7Z");
  EXPECT_EQ(read_parameter(block, parameter::COMPANY_NAME, 30), "Brackwater Joinery Ltd        ");
  EXPECT_EQ(read_parameter(block, parameter::SETUP_STEP, 2), "99");
  EXPECT_EQ(read_parameter(block, parameter::STACK_MIRROR, 5), "     ");
  EXPECT_EQ(read_parameter_code(block, parameter::DATE_ORDER), 1);
  EXPECT_EQ(read_parameter(block, parameter::CHECKBOOK_MODULE_SWITCH, 1), "0");
  EXPECT_EQ(hand_over.station.node_number, 4);
  EXPECT_EQ(hand_over.station.printer_path, "/dev/null");
}

TEST(ReportViewerTest, PagesBeginAtFormFeedsAndTheTextLeavesInUtf8) {
  const auto path =
      fs::temp_directory_path() / ("kelto-report-" + std::to_string(std::random_device{}()));
  std::ofstream(path, std::ios::binary) << "Caf\x82 line 1\nline 2\n\f\nline 3\n\f\n";
  const auto report = read_report(path);
  EXPECT_EQ(report.lines.all(), (std::vector<std::string>{"Caf\x82 line 1", "line 2", "line 3"}));
  EXPECT_EQ(report.page_starts, (std::vector<std::size_t>{0, 2}));
  std::ostringstream out;
  write_report_utf8(path, out);
  EXPECT_EQ(out.str(), "Caf\xC3\xA9 line 1\nline 2\n\f\nline 3\n\f\n");
  fs::remove(path);
}

// A report far longer than what is read at a time: a line astride the first block's end with a
// character of the code page in it, line ends with carriage returns, and a last line without one.
// The viewer keeps only where each line begins: lines read back in any order, across blocks of
// the file, a line longer than a block among them, are the lines of the report.
TEST(ReportViewerTest, ALargeReportIsReadBackLineByLineInAnyOrder) {
  const auto path =
      fs::temp_directory_path() / ("kelto-report-" + std::to_string(std::random_device{}()));
  std::vector<std::string> expected;
  std::vector<std::size_t> pages{0};
  std::string text;
  std::mt19937 random(20270104);
  for (int i = 0; i < 20000; ++i) {
    auto line = "line " + std::to_string(i) + std::string(random() % 140, '.');
    if (i == 7000) line += std::string(200000, '#');  // longer than a block
    if (i % 997 == 0 && i > 0) {
      text += "\f\r\n";  // a page of its own line
      pages.push_back(expected.size());
    }
    text += line + (i % 3 ? "\r\n" : "\n");
    expected.push_back(line);
  }
  text += "no line end";
  expected.emplace_back("no line end");
  std::ofstream(path, std::ios::binary) << text;
  const auto report = read_report(path);
  EXPECT_EQ(report.lines.all(), expected);
  EXPECT_EQ(report.page_starts, pages);
  EXPECT_EQ(report.widest, expected[7000].size());
  for (std::size_t line = expected.size(); line-- > 0;) {
    if (line % 101 == 0 || line == 7000) {
      EXPECT_EQ(report.lines[line], expected[line]) << line;
    }
  }
  fs::remove(path);
}

TEST(ReportViewerTest, ALongReportLeavesWholeWithEveryLineInUtf8) {
  const auto path =
      fs::temp_directory_path() / ("kelto-report-" + std::to_string(std::random_device{}()));
  const std::string filler(99, '-');
  std::string report, want;
  for (int i = 0; i < 2000; ++i) {
    const bool marked = i == 648;  // bytes 65,448 to 65,549
    report += filler + (marked ? "\x9C" : "") + "\r\n";
    want += filler + (marked ? "\xC2\xA3" : "") + "\n";
  }
  report += "\f\r\nlast line";
  want += "\f\nlast line\n";
  std::ofstream(path, std::ios::binary) << report;
  std::ostringstream out;
  write_report_utf8(path, out);
  EXPECT_EQ(out.str(), want);
  fs::remove(path);
}

}  // namespace
}  // namespace kelto::host
