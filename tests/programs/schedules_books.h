// Small books for the schedule programs' cases: a data file made empty as the catalogue defines
// it and filled with the given records, and the report or print job read back as lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ledger_files/catalogue.h"
#include "ledger_files/data_file.h"
#include "support/frame_fixture.h"

namespace kelto::testing {

template <typename File>
void make_data_file(frame::Frame& frame, const std::vector<decltype(File::record)>& records) {
  File file;
  frame.common().CreateBlock = platform::write_create_block(file_definition(file.entry()));
  frame.request.Operation = platform::OP_CREATE;
  ledger_files::access_with_key(frame, file, 0);
  ASSERT_EQ(frame.request.Status, platform::STATUS_OK) << file.entry().name;
  for (const auto& record : records) {
    file.record = record;
    frame.request.Operation = platform::OP_INSERT;
    ledger_files::access_with_key(frame, file, 0);
    ASSERT_EQ(frame.request.Status, platform::STATUS_OK) << file.entry().name;
  }
  ledger_files::close_data_file(frame, file);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// One schedule program on a frame of its own: the options in, the report and the print job out.
// The page-start and eject strings are marked so that the lines show where they go.
class ScheduleProgramTest : public ::testing::Test {
 protected:
  ScheduleProgramTest(frame::ProgramDefinition definition, frame::ProgramMain main)
      : definition_(std::move(definition)), main_(std::move(main)) {
    frame.common().PrintEndString = "[end]";
    frame.common().PrintEjectString = "[eject]";
  }
  // On the fixture's frame as it stands now (a new printer makes a new frame).
  frame::NextProgram run(std::string options) {
    fixture.frame->common().OptionsString = std::move(options);
    return frame::run_program(*fixture.frame, definition_, main_);
  }
  // Forgets what an earlier run of the case left: its messages, its outcome, its report file.
  void start_again() {
    fixture.terminal.notices.clear();
    fixture.frame->station().outcome = frame::OUTCOME_DONE;
    std::filesystem::remove(report_path());
  }
  std::filesystem::path report_path() const { return fixture.directory / "REPORT.001"; }
  std::vector<std::string> report() const { return lines_of(file_text(report_path())); }
  std::vector<std::string> printed() const {
    return lines_of(file_text(fixture.printer->last_job()));
  }

  FrameFixture fixture;
  frame::Frame& frame = *fixture.frame;

 private:
  frame::ProgramDefinition definition_;
  frame::ProgramMain main_;
};

// True when a line the operator must read holds the text.
inline bool noticed(const ScriptedTerminal& terminal, std::string_view text) {
  for (const auto& notice : terminal.notices) {
    if (notice.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace kelto::testing
