// The shared access routine on real keyed files: lookups that find nothing, files not in use,
// the names the error screen shows, and the files a program cannot do without.
#include <functional>

#include "frame/errors.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/required_files.h"
#include "ledger_fixture.h"

namespace kelto::ledger_files {
namespace {

using frame::RunTimeError;

int error_number_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

class AccessTest : public LedgerFilesTest {};

TEST_F(AccessTest, AGetEqualThatFindsNothingMarksTheNameFields) {
  AccountFile accounts;
  DepartmentFile departments;
  OfficeFile offices;
  FileDictionary dictionary;
  for (DataFileBase* file :
       std::initializer_list<DataFileBase*>{&accounts, &departments, &offices, &dictionary}) {
    create(*file);
  }
  accounts.record.set(AccountRecord::Account, "9999.99");
  departments.record.set(DepartmentRecord::DepartmentCode, "ZZZ");
  offices.record.set(OfficeRecord::OfficeCode, "ZZZZ");
  offices.record.set(OfficeRecord::OfficeName, "Head office");
  dictionary.record.set(FileDefinitionRecord::DefinitionName, "GLNONE");

  EXPECT_NE(request(accounts, platform::OP_GET_EQUAL), 0);
  EXPECT_EQ(field_slice(accounts.record.text, AccountRecord::Description),
            "*** Not in file ***           ");
  EXPECT_NE(request(departments, platform::OP_GET_EQUAL), 0);
  EXPECT_EQ(field_slice(departments.record.text, DepartmentRecord::DepartmentName),
            "*** Not in file ***      ");
  EXPECT_NE(request(dictionary, platform::OP_GET_EQUAL), 0);
  EXPECT_EQ(field_slice(dictionary.record.text, FileDefinitionRecord::DefinitionName), "*** Not ");
  EXPECT_NE(request(offices, platform::OP_GET_EQUAL), 0);
  EXPECT_EQ(offices.record.get(OfficeRecord::OfficeName), "Head office");
}

TEST_F(AccessTest, WithoutTheLedgerEveryLedgerRequestSucceedsUntouched) {
  frame.common().LedgerModuleFlag = 0;
  AccountFile accounts;  // never created: no request may reach the file manager
  accounts.record.set(AccountRecord::Description, "as it was");
  const auto before = accounts.record.text;
  for (const int operation : {int{platform::OP_OPEN}, int{platform::OP_GET_FIRST},
                              int{platform::OP_GET_NEXT}, int{platform::OP_GET_EQUAL}}) {
    frame.request.Status = 99;
    EXPECT_EQ(request(accounts, operation), 0) << operation;
    EXPECT_EQ(accounts.record.text, before) << operation;
  }
  EXPECT_FALSE(accounts.is_open());
  EXPECT_EQ(error_number_of([&] { require_ledger_module(frame); }),
            frame::ERROR_LEDGER_NOT_INSTALLED);

  OfficeFile offices;  // a file of every module still makes its request: it does not exist
  EXPECT_NE(request(offices, platform::OP_OPEN), 0);
}

TEST_F(AccessTest, TheErrorScreenNamesTheFileOrTheReportOutput) {
  AccountFile accounts;
  create(accounts);
  frame.request.Operation = platform::OP_GET_FIRST;
  access_chart_account(frame, accounts);
  EXPECT_NE(frame.request.Status, 0);
  EXPECT_EQ(frame.request.FileName, frame.report_output_name);

  fixture.files->inject_failure(
      [](const platform::FileRequest& r) { return r.Operation == platform::OP_GET_FIRST; });
  frame.request.Operation = platform::OP_GET_FIRST;
  try {
    access_chart_account(frame, accounts);
    FAIL() << "no error raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), platform::ERROR_STORAGE_FAILED);
    EXPECT_EQ(error.detail(), fixture.files->last_failure());
  }
  EXPECT_EQ(frame.request.FileName, "GLACCTNN");
}

TEST_F(AccessTest, AFileThatCannotBeOpenedOrAnEmptyControlFileIsAnErrorScreen) {
  BudgetFile budgets;  // never created
  try {
    open_required_file(frame, budgets);
    FAIL() << "no error raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), frame::ERROR_FILE_NOT_OPENED);
    EXPECT_NE(error.detail().find("GLBUDGET"), std::string::npos);
  }
  ControlFile control;
  create(control);
  EXPECT_EQ(error_number_of([&] { read_control_record(frame, control); }),
            frame::ERROR_CONTROL_RECORD_MISSING);

  control.record.set(ControlRecord::CurrentPeriod, "2612");
  ASSERT_EQ(request(control, platform::OP_INSERT), 0);
  control.record.clear();
  read_control_record(frame, control);
  EXPECT_EQ(control.record.get(ControlRecord::CurrentPeriod), "2612");
}

TEST_F(AccessTest, AStationCodeThatIsNoPlainNameNeverBecomesAFileName) {
  ReportOptionsFile options;
  for (const char* code : {"../", "a b", "", "0011"}) {
    frame.StationCode = code;
    EXPECT_EQ(error_number_of([&] { request(options, platform::OP_OPEN); }), frame::ERROR_BAD_NAME)
        << code;
  }
}

TEST_F(AccessTest, TheReportOptionsFileIsMadeFromTheDictionaryOnlyWhenItIsMissing) {
  FileDictionary dictionary;
  create(dictionary);
  dictionary.record = definition_record_for(data_file("GLRPO"));
  ASSERT_EQ(request(dictionary, platform::OP_INSERT), 0);

  ReportOptionsFile options;
  frame.request.Operation = platform::OP_OPEN;
  open_or_create_report_options(frame, dictionary, options);
  ASSERT_EQ(frame.request.Status, 0);
  options.record.set(ReportOptionsRecord::BasisOption, "A");
  ASSERT_EQ(request(options, platform::OP_INSERT), 0);
  close_data_file(frame, options);

  // Now that it exists, it is opened without the dictionary, which is closed.
  close_data_file(frame, dictionary);
  ReportOptionsFile again;
  frame.request.Operation = platform::OP_OPEN;
  open_or_create_report_options(frame, dictionary, again);
  ASSERT_EQ(frame.request.Status, 0);
  ASSERT_EQ(request(again, platform::OP_GET_FIRST), 0);
  EXPECT_EQ(again.record.get(ReportOptionsRecord::BasisOption), "A");
}

TEST_F(AccessTest, TheTemporaryPostFilesAreEmptiedByMakingThemAnew) {
  FileDictionary dictionary;
  create(dictionary);
  for (const char* name : {"GLTJE", "GLTAM"}) {
    dictionary.record = definition_record_for(data_file(name));
    ASSERT_EQ(request(dictionary, platform::OP_INSERT), 0);
  }
  close_data_file(frame, dictionary);
  TempHeaderFile headers;
  TempLineFile lines;
  create(headers);
  create(lines);
  headers.record.set(TempJournalHeaderRecord::SerialNumber, "000001");
  lines.record.set(TempJournalLineRecord::SerialNumber, "000001");
  ASSERT_EQ(request(headers, platform::OP_INSERT), 0);
  ASSERT_EQ(request(lines, platform::OP_INSERT), 0);
  close_data_file(frame, headers);
  close_data_file(frame, lines);

  recreate_temp_post_files(frame, dictionary, headers, lines);
  EXPECT_FALSE(dictionary.is_open());
  for (DataFileBase* file : std::initializer_list<DataFileBase*>{&headers, &lines}) {
    EXPECT_FALSE(file->is_open());
    ASSERT_EQ(request(*file, platform::OP_OPEN), 0);
    EXPECT_NE(request(*file, platform::OP_GET_FIRST), 0) << file->name(frame);
  }
}

}  // namespace
}  // namespace kelto::ledger_files
