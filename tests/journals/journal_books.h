// Small books for the journal listings' tests: a frame on a temporary data directory with the
// ledger's files made empty, a few steps to fill them, a whole program run on the frame, and
// what it printed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/frame.h"
#include "ledger_files/data_file.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_records.h"
#include "support/frame_fixture.h"

namespace kelto::journals {

struct BookLine {
  std::string account;
  std::string debit;
  std::string credit;
};

class JournalBooks : public ::testing::Test {
 public:
  JournalBooks();

  frame::Frame& frame() { return *fixture.frame; }

  // Inserts the record into the file, which is opened and closed around it.
  void insert(ledger_files::DataFileBase& file);
  // Replaces the record on file that has the same key.
  void replace(ledger_files::DataFileBase& file, std::string& record);
  void add_account(std::string_view account, std::string_view description,
                   std::string_view type = "N");
  void add_activity(const ledger_files::ActivityRecord& record);
  void set_control(const ledger_files::ControlRecord& record);
  // A posted entry and its lines, numbered from 001; the header is left out when `kind` is "-".
  void add_posted_entry(std::string_view serial, std::string_view number, std::string_view period,
                        std::string_view kind, std::string_view text1,
                        const std::vector<BookLine>& lines, std::string_view text2 = "");

  frame::NextProgram run(const frame::ProgramDefinition& definition, frame::ProgramMain main,
                         std::string_view options);

  // The station's report file, and the last job the printer finished, as lines.
  std::vector<std::string> report_file_lines() const;
  std::vector<std::string> printed_lines() const;

  testing::FrameFixture fixture;
};

// A text file's lines without their line ends.
std::vector<std::string> read_lines(const std::filesystem::path& path);

}  // namespace kelto::journals
