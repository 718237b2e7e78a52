// Small books for the journal listings' tests.
#include "journal_books.h"

#include <fstream>

#include "ledger_files/catalogue.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::journals {
namespace {

using namespace ledger_files;

// Runs one operation through key 0 and hands back its status, which the callers compare with 0 for
// success. The operation has to be in the request before the access call is made.
int apply(frame::Frame& frame, DataFileBase& file, std::int16_t operation) {
  frame.request.Operation = operation;
  access_with_key(frame, file, 0);
  return frame.request.Status;
}

// The file's definition has to be in the common block before the create is asked for. A failed
// assertion leaves this function alone, so the constructor still goes on to the next file. Closing
// at the end lets insert and replace open the file for themselves.
void create(frame::Frame& frame, DataFileBase& file) {
  frame.common().CreateBlock = platform::write_create_block(file_definition(file.entry()));
  ASSERT_EQ(apply(frame, file, platform::OP_CREATE), 0) << file.entry().name;
  close_data_file(frame, file);
}

}  // namespace

// Binary mode leaves a carriage return in the line, where a comparison will show it. A final
// newline adds no empty line, and a file that cannot be opened gives an empty list.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

JournalBooks::JournalBooks() {
  auto& f = frame();
  f.StationCode = "001";
  AccountFile accounts;
  ActivityFile activity;
  PostedHeaderFile headers;
  PostedLineFile lines;
  ControlFile control;
  TempHeaderFile temp_headers;
  TempLineFile temp_lines;
  FileDictionary dictionary;
  for (DataFileBase* file :
       std::initializer_list<DataFileBase*>{&accounts, &activity, &headers, &lines, &control,
                                            &temp_headers, &temp_lines, &dictionary}) {
    create(f, *file);
  }
  // This has to follow the loop above, which creates the dictionary file these two definitions go
  // into.
  for (const auto name : {TEMP_HEADERS_DEFINITION, TEMP_LINES_DEFINITION}) {
    dictionary.record = definition_record_for(*find_by_dictionary_name(name));
    insert(dictionary);
  }
}

void JournalBooks::insert(DataFileBase& file) {
  // A failed open ends the step here, while a refused insert is only noted, so that the close
  // still runs.
  ASSERT_EQ(apply(frame(), file, platform::OP_OPEN), 0) << file.entry().name;
  EXPECT_EQ(apply(frame(), file, platform::OP_INSERT), 0) << file.entry().name;
  close_data_file(frame(), file);
}

void JournalBooks::replace(DataFileBase& file, std::string& record) {
  // `record` has to be the file's own buffer, as in `file.record.text`. The get below overwrites
  // it with the record on file, so the new contents are put aside first and restored before the
  // update.
  const auto wanted = record;
  ASSERT_EQ(apply(frame(), file, platform::OP_OPEN), 0) << file.entry().name;
  // The get searches by the key inside the new contents, so this step can change a record's other
  // fields but not its key.
  ASSERT_EQ(apply(frame(), file, platform::OP_GET_EQUAL), 0) << file.entry().name;
  record = wanted;
  EXPECT_EQ(apply(frame(), file, platform::OP_UPDATE), 0) << file.entry().name;
  close_data_file(frame(), file);
}

void JournalBooks::add_account(std::string_view account, std::string_view description,
                               std::string_view type) {
  AccountFile file;
  file.record.set(AccountRecord::Account, account);
  file.record.set(AccountRecord::Description, description);
  file.record.set(AccountRecord::AccountType, type);
  insert(file);
}

void JournalBooks::add_activity(const ActivityRecord& record) {
  ActivityFile file;
  file.record = record;
  insert(file);
}

void JournalBooks::set_control(const ControlRecord& record) {
  ControlFile file;
  file.record = record;
  insert(file);
}

void JournalBooks::add_posted_entry(std::string_view serial, std::string_view number,
                                    std::string_view period, std::string_view kind,
                                    std::string_view text1, const std::vector<BookLine>& lines,
                                    std::string_view text2) {
  // Without a header the lines below are still written, under a serial number that no header
  // carries.
  if (kind != "-") {
    PostedHeaderFile header;
    auto& record = header.record;
    record.set(PostedHeaderRecord::SerialNumber, serial);
    record.set(PostedHeaderRecord::SerialSuffix, "0");
    record.set(PostedHeaderRecord::EntryNumber, number);
    record.set(PostedHeaderRecord::EntryPeriod, period);
    // A period is year and month, so "2612" gives the date "261215".
    record.set(PostedHeaderRecord::EntryDate, std::string(period) + "15");
    record.set(PostedHeaderRecord::EntryKind, kind);
    record.set(PostedHeaderRecord::EntryText1, text1);
    record.set(PostedHeaderRecord::EntryText2, text2);
    record.set(PostedHeaderRecord::EnteredBy, "JMB");
    insert(header);
  }
  int line_number = 0;
  for (const auto& line : lines) {
    PostedLineFile file;
    auto& record = file.record;
    const auto digits = std::to_string(++line_number);
    record.set(JournalLineRecord::SerialNumber, serial);
    record.set(JournalLineRecord::SerialSuffix, "0");
    record.set(JournalLineRecord::LineNumber, std::string(3 - digits.size(), '0') + digits);
    record.set(JournalLineRecord::Account, line.account);
    record.set(JournalLineRecord::LinePeriod, period);
    record.set(JournalLineRecord::DebitAmount, line.debit);
    record.set(JournalLineRecord::CreditAmount, line.credit);
    insert(file);
  }
}

frame::NextProgram JournalBooks::run(const frame::ProgramDefinition& definition,
                                     frame::ProgramMain main, std::string_view options) {
  // The options have to be in place before the program starts. The program may leave other text
  // there, which the tests read after the run.
  frame().common().OptionsString = std::string(options);
  return frame::run_program(frame(), definition, std::move(main));
}

std::vector<std::string> JournalBooks::report_file_lines() const {
  // The extension has to match the station code set in the constructor. If no report was written,
  // the result is an empty list, not a failure.
  return read_lines(fixture.directory / "REPORT.001");
}

std::vector<std::string> JournalBooks::printed_lines() const {
  return read_lines(fixture.printer->last_job());
}

}  // namespace kelto::journals
