// The shared access routine on real keyed files: lookups that find nothing, files not in use,
// the names the error screen shows, and the files a program cannot do without.
#include <functional>

#include "frame/errors.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/required_files.h"
#include "ledger_fixture.h"

namespace kelto::ledger_files {
namespace {

using frame::RunTimeError;

// Runs one step and turns its outcome into a number to compare. An exception of any type other
// than RunTimeError passes through and fails the test. The 0 returned when nothing was raised
// makes a comparison with an expected error number fail, so a step that wrongly succeeds is
// noticed.
int error_number_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

// Adds nothing to its base; it gives these tests a suite name of their own.
class AccessTest : public LedgerFilesTest {};

TEST_F(AccessTest, AGetEqualThatFindsNothingMarksTheNameFields) {
  AccountFile accounts;
  DepartmentFile departments;
  OfficeFile offices;
  FileDictionary dictionary;
  // The list's type is spelled out because the four pointers have different types, from which the
  // loop could not deduce a common one.
  for (DataFileBase* file :
       std::initializer_list<DataFileBase*>{&accounts, &departments, &offices, &dictionary}) {
    create(*file);
  }
  // No record has been inserted, so whatever key is set here the lookup finds nothing.
  accounts.record.set(AccountRecord::Account, "9999.99");
  departments.record.set(DepartmentRecord::DepartmentCode, "ZZZ");
  offices.record.set(OfficeRecord::OfficeCode, "ZZZZ");
  // Filled in beforehand so that the last check can tell a name left alone from one overwritten.
  offices.record.set(OfficeRecord::OfficeName, "Head office");
  dictionary.record.set(FileDefinitionRecord::DefinitionName, "GLNONE");

  EXPECT_NE(request(accounts, platform::OP_GET_EQUAL), 0);
  // The slice is compared with its padding: the marker's 19 characters are followed by blanks to
  // the field's full 30, so nothing of an earlier description shows behind it.
  EXPECT_EQ(field_slice(accounts.record.text, AccountRecord::Description),
            "*** Not in file ***           ");
  EXPECT_NE(request(departments, platform::OP_GET_EQUAL), 0);
  EXPECT_EQ(field_slice(departments.record.text, DepartmentRecord::DepartmentName),
            "*** Not in file ***      ");
  EXPECT_NE(request(dictionary, platform::OP_GET_EQUAL), 0);
  // Here the marked field is also the key that was searched for. It holds eight characters, so the
  // marker is cut to "*** Not " and GLNONE is gone from the record; a caller that looks up again
  // must set the name first.
  EXPECT_EQ(field_slice(dictionary.record.text, FileDefinitionRecord::DefinitionName), "*** Not ");
  // The office lookup is the exception: it fails like the others but leaves the name as the caller
  // set it.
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
    // A nonzero status to start from, so that the 0 expected next cannot be one left over from the
    // turn before.
    frame.request.Status = 99;
    EXPECT_EQ(request(accounts, operation), 0) << operation;
    EXPECT_EQ(accounts.record.text, before) << operation;
  }
  // The open answered 0 and yet the file is not open: without the ledger, a status of 0 does not
  // show that a file can be read.
  EXPECT_FALSE(accounts.is_open());
  EXPECT_EQ(error_number_of([&] { require_ledger_module(frame); }),
            frame::ERROR_LEDGER_NOT_INSTALLED);
  // A job that needs the file says the ledger is missing, not that the open failed with success.
  EXPECT_EQ(error_number_of([&] { open_required_file(frame, accounts); }),
            frame::ERROR_LEDGER_NOT_INSTALLED);

  OfficeFile offices;  // a file of every module still makes its request: it does not exist
  EXPECT_NE(request(offices, platform::OP_OPEN), 0);
}

TEST_F(AccessTest, TheErrorScreenNamesTheFileOrTheReportOutput) {
  AccountFile accounts;
  create(accounts);
  frame.request.Operation = platform::OP_GET_FIRST;
  // The file is empty, so the read comes back with a nonzero status but raises nothing, and the
  // routine still puts the report output's name back afterwards.
  access_chart_account(frame, accounts);
  EXPECT_NE(frame.request.Status, 0);
  EXPECT_EQ(frame.request.FileName, frame.report_output_name);

  // From here on a get-first fails in the file manager itself, which is raised as an error instead
  // of being returned as a status.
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
  // The error left the routine before the report output's name was put back, so the error screen
  // shows the file that failed.
  EXPECT_EQ(frame.request.FileName, "GLACCTNN");
}

// Each key-number routine reads by its own key, and those used while printing leave the report
// output's name for the error screen. The files are not open: every request answers "not open".
TEST_F(AccessTest, KeyNumberRoutinesSetTheirKeyAndNameTheReportOutputWhereTheyShould) {
  AccountFile accounts;
  ControlFile control;
  LayoutFile layouts;
  ActivityFile activity;
  BudgetFile budgets;
  OfficeFile offices;
  DepartmentFile departments;
  WorkHeaderFile work_headers;
  WorkLineFile work_lines;
  PostedHeaderFile posted_headers;
  PostedLineFile posted_lines;
  TempHeaderFile temp_headers;
  TempLineFile temp_lines;
  const auto& report = frame.report_output_name;
  struct Case {
    const char* routine;
    std::function<void()> call;
    int key;
    std::string name_after;
  };
  // The key column matters where two routines share a file: GLRANGE is read by key 1 in order and
  // by key 0 by code, and GLPSTAMT by key 1 by account and by key 0 otherwise.
  const std::vector<Case> cases = {
      {"access_chart_account", [&] { access_chart_account(frame, accounts); }, 0, report},
      {"access_account_file", [&] { access_account_file(frame, accounts); }, 0, "GLACCTNN"},
      {"run_op_on_account_file", [&] { run_op_on_account_file(frame, accounts); }, 0, "GLACCTNN"},
      {"access_control_record", [&] { access_control_record(frame, control); }, 0, "GLCTL"},
      {"run_op_on_control_file", [&] { run_op_on_control_file(frame, control); }, 0, "GLCTL"},
      {"access_control_record_and_reset_name",
       [&] { access_control_record_and_reset_name(frame, control); }, 0, report},
      {"access_layout_in_order", [&] { access_layout_in_order(frame, layouts); }, 1, "GLRANGE"},
      {"access_layout_by_code", [&] { access_layout_by_code(frame, layouts); }, 0, "GLRANGE"},
      {"access_account_activity", [&] { access_account_activity(frame, activity); }, 0, "GLACTVTY"},
      {"run_op_on_activity_file", [&] { run_op_on_activity_file(frame, activity); }, 0, "GLACTVTY"},
      {"access_budget", [&] { access_budget(frame, budgets); }, 0, "GLBUDGET"},
      {"run_op_on_budget_file", [&] { run_op_on_budget_file(frame, budgets); }, 0, "GLBUDGET"},
      {"access_office", [&] { access_office(frame, offices); }, 0, "ZNOFFICE"},
      {"access_department", [&] { access_department(frame, departments); }, 0, "ZNDEPT"},
      {"access_work_headers", [&] { access_work_headers(frame, work_headers); }, 0, report},
      {"access_work_lines", [&] { access_work_lines(frame, work_lines); }, 0, "GLWRKAMT"},
      {"run_op_on_work_lines", [&] { run_op_on_work_lines(frame, work_lines); }, 0, "GLWRKAMT"},
      {"access_posted_headers", [&] { access_posted_headers(frame, posted_headers); }, 0,
       "GLPSTJE"},
      {"access_posted_lines", [&] { access_posted_lines(frame, posted_lines); }, 0, "GLPSTAMT"},
      {"access_posted_lines_by_account",
       [&] { access_posted_lines_by_account(frame, posted_lines); }, 1, "GLPSTAMT"},
      {"access_temp_headers", [&] { access_temp_headers(frame, temp_headers); }, 0, report},
      {"access_temp_lines", [&] { access_temp_lines(frame, temp_lines); }, 0, "GLTAM001"},
  };
  for (const auto& c : cases) {
    // The routines take their operation from the shared request block and not as an argument, so
    // it is set anew for each.
    frame.request.Operation = platform::OP_GET_FIRST;
    // Neither 7 nor "before" is expected by any case, so a routine that forgot to set its key or
    // its file name would fail here.
    frame.request.KeyNumber = 7;
    frame.request.FileName = "before";
    c.call();
    EXPECT_EQ(frame.request.Status, platform::STATUS_NOT_OPEN) << c.routine;
    EXPECT_EQ(frame.request.KeyNumber, c.key) << c.routine;
    EXPECT_EQ(frame.request.FileName, c.name_after) << c.routine;
  }
}

TEST_F(AccessTest, AFileThatCannotBeOpenedOrAnEmptyControlFileIsAnErrorScreen) {
  BudgetFile budgets;  // never created
  try {
    open_required_file(frame, budgets);
    FAIL() << "no error raised";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), frame::ERROR_FILE_NOT_OPENED);
    // Only the file's name is looked for, which leaves the wording of the message free to change.
    EXPECT_NE(error.detail().find("GLBUDGET"), std::string::npos);
  }
  ControlFile control;
  create(control);
  // The control file is open but holds no record, which has an error number of its own, apart from
  // that of a file that could not be opened.
  EXPECT_EQ(error_number_of([&] { read_control_record(frame, control); }),
            frame::ERROR_CONTROL_RECORD_MISSING);

  control.record.set(ControlRecord::CurrentPeriod, "2612");
  ASSERT_EQ(request(control, platform::OP_INSERT), 0);
  // Empties the buffer the insert was made from, so that the 2612 checked below must have been
  // read from the file.
  control.record.clear();
  read_control_record(frame, control);
  EXPECT_EQ(control.record.get(ControlRecord::CurrentPeriod), "2612");
}

TEST_F(AccessTest, AStationCodeThatIsNoPlainNameNeverBecomesAFileName) {
  ReportOptionsFile options;
  // The first two codes are three characters long, as 001 is, and fail by their characters; the
  // empty one and 0011 contain nothing odd and fail by their length.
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
  // The routine is called with the open already set in the request block, the second time as well.
  frame.request.Operation = platform::OP_OPEN;
  open_or_create_report_options(frame, dictionary, options);
  ASSERT_EQ(frame.request.Status, 0);
  // This record is the proof for the second open: had the file been made again, it would be empty
  // and the get-first below would find nothing.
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

TEST_F(AccessTest, ACreateBlockComesFromTheDictionaryOrNotAtAll) {
  FileDictionary dictionary;
  create(dictionary);
  dictionary.record = definition_record_for(data_file("GLTJE"));
  ASSERT_EQ(request(dictionary, platform::OP_INSERT), 0);

  // The only definition in the dictionary is the one made from GLTJE, and it is found under the
  // name GLTMPJE.
  build_create_block(frame, dictionary, "GLTMPJE");
  const auto made = frame.common().CreateBlock;
  EXPECT_EQ(made, platform::write_create_block(file_definition(data_file("GLTJE"))));

  EXPECT_EQ(error_number_of([&] { build_create_block(frame, dictionary, "GLTMPXX"); }),
            frame::ERROR_FILE_DEFINITION);
  // A name without a definition raises the error and leaves the block built before it as it was.
  EXPECT_EQ(frame.common().CreateBlock, made);
}

}  // namespace
}  // namespace kelto::ledger_files
