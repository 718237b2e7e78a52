// The financial report options program. It shows nothing of its own and never updates the
// options record; the statements do.
#include "statements/report_options_program.h"

#include <array>

#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/required_files.h"
#include "statements/statement_files.h"
#include "statements/statement_options.h"
#include "statements/station_options.h"

namespace kelto::statements {
namespace {

using ledger_files::ReportOptionsRecord;
using R = ReportOptionsRecord;

// The same number goes into the program definition and into CurrentProgramNumber before each
// chain, so the two agree.
constexpr int OWN_NUMBER = 9;
constexpr int FUNDS_CHOICE = 6;

// Pairs the number of the program to queue with the layout that says where its options stand. The
// position in CHOICES is the menu choice less one, so the order of the entries matters.
struct Choice {
  int program_number;
  const OptionsLayout* options;
};
// The statements by the menu's choice, 1 to 6.
const std::array<Choice, 6> CHOICES{{{10, &BALANCE_SHEET_OPTIONS},
                                     {11, &INCOME_STATEMENT_OPTIONS},
                                     {12, &BUDGET_COMPARISON_OPTIONS},
                                     {13, &PRIOR_YEAR_OPTIONS},
                                     {14, &TWELVE_MONTH_OPTIONS},
                                     {15, &FUNDS_REPORT_OPTIONS}}};

// Defaults for the options left blank, in the record as read; they are not written back.
void apply_defaults(ReportOptionsRecord& record) {
  using ledger_files::ReportOption;
  // Only these six options get defaults. Others that the record may keep, such as the office, the
  // department or the period, stay as read, so a blank there reaches the statement as a blank.
  for (const auto option :
       {ReportOption::basis, ReportOption::group_accounts, ReportOption::memo_accounts,
        ReportOption::all_kinds, ReportOption::new_page, ReportOption::footer}) {
    // The result is used without a test, so an option added to the list above must have a record
    // field that keeps it.
    const auto kept = ledger_files::kept_option(option);
    if (!above_blanks(field_slice(record.text, kept->field))) {
      record.set(kept->field, kept->default_value);
    }
  }
}

// Leading blanks are skipped and reading ends at the first character that is not a digit: " 3"
// gives 3, "12x" gives 12. Blank text gives 0, which chooses no statement. The min turns "nothing
// found" into the text's length, because substr throws on a start past the end.
int choice_of(std::string_view hand_over_code) {
  int value = 0;
  for (const char c : hand_over_code.substr(
           std::min(hand_over_code.find_first_not_of(' '), hand_over_code.size()))) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The funds statement lies outside the ledger; the line stands in for its report.
void print_funds_placeholder(frame::Frame& frame) {
  frame::OutputBlock printer;
  printer.destination = 'L';
  frame::ReportOutput output(frame, printer);
  output.write_line("Source and Uses would print now.");
  output.close();
}

// A statement came back through the stack: control goes on to the program under it.
frame::NextProgram pass_on(frame::Frame& frame, frame::Navigation& navigation) {
  const auto entries = frame::stack_entries(frame.common());
  navigation.CurrentProgramNumber = OWN_NUMBER;
  // The last entry is the statement that came back, so the one before it is the target. With fewer
  // than two entries the target is 0. The cast to unsigned char keeps entries above 127 from
  // turning negative.
  navigation.TargetProgramNumber =
      entries.size() >= 2 ? static_cast<unsigned char>(entries[entries.size() - 2]) : 0;
  return frame::chain_to_next_program(frame, navigation);
}

}  // namespace

frame::ProgramDefinition report_options_definition() {
  return {"LDUSETRP", OWN_NUMBER, frame::RecoveryForm::stack_reset, frame::PrinterErrorStep::none};
}

frame::NextProgram run_statement_options(frame::Frame& frame) {
  auto& block = frame.common();
  block.ReturnProgramName = block.MenuProgramName;
  // The stack is rebuilt before the pop, which leaves the number of the program that started this
  // one in CurrentProgramNumber.
  frame::rebuild_stack_from_mirror(block);
  frame::Navigation navigation;
  navigation.CurrentProgramNumber = OWN_NUMBER;
  frame::pop_program_stack(frame, navigation);
  // The statements are numbered from 10 up, so such a number means a finished statement has come
  // back, and no options are built.
  if (navigation.CurrentProgramNumber >= 10) return pass_on(frame, navigation);

  ledger_files::require_ledger_module(frame);
  ledger_files::FileDictionary dictionary;
  ledger_files::ReportOptionsFile options_file;
  read_file(frame, dictionary, platform::OP_OPEN);
  frame.request.Operation = platform::OP_OPEN;
  ledger_files::open_or_create_report_options(frame, dictionary, options_file);
  // The outcome is taken before the dictionary is closed, as a later request may replace the
  // status.
  const bool opened = frame.request.Status == platform::STATUS_OK && options_file.is_open();
  ledger_files::close_data_file(frame, dictionary);
  if (!opened) {
    throw frame::RunTimeError(frame::ERROR_FILE_NOT_OPENED,
                              options_file.name(frame) + " could not be opened or made");
  }
  read_station_options(frame, options_file);
  // The defaults go into a copy, so the record in the file's own buffer stays as it was read.
  auto record = options_file.record;
  apply_defaults(record);

  const int choice = choice_of(block.HandOverCode);
  // A choice outside 1 to 6 leaves the target at 0 and OptionsString as it came in; the output
  // block is still added below.
  navigation.TargetProgramNumber = 0;
  if (choice >= 1 && choice <= FUNDS_CHOICE) {
    const auto& chosen = CHOICES[static_cast<std::size_t>(choice - 1)];
    navigation.TargetProgramNumber = chosen.program_number;
    block.OptionsString = options_from_record(record, *chosen.options);
    if (choice == FUNDS_CHOICE) print_funds_placeholder(frame);
  }
  const auto saved_block = std::string(field_slice(record.text, R::SavedOutputBlock));
  block.HandOverCode = saved_block.front() == 'L' || saved_block.front() == 'S' ? "2" : "0";
  // The text is the return mark, the statement's options, then the saved output block.
  // Statement::hand_back builds the same order, so both must change together.
  block.OptionsString =
      std::string(1, frame::OPTIONS_RETURN_MARK) + block.OptionsString + saved_block;
  ledger_files::close_data_file(frame, options_file);
  navigation.CurrentProgramNumber = OWN_NUMBER;
  return frame::chain_to_next_program(frame, navigation);
}

}  // namespace kelto::statements
