// The posting tests' books.
#include "posting/support/books.h"

#include <cmath>
#include <fstream>
#include <set>

#include "ledger_files/catalogue.h"
#include "ledger_files/period.h"
#include "ledger_files/summary_records.h"
#include "platform/keyed_files.h"
#include "posting/journal_posting.h"
#include "posting/number_value.h"
#include "posting/period_opening.h"
#include "posting/proof_list.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ActivityRecord;
using ledger_files::ControlRecord;
using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

// Pairs a program's definition with its entry function, the two things run_once needs to start it
// in-process through frame::run_program.
struct ProgramEntry {
  const frame::ProgramDefinition* definition;
  frame::NextProgram (*main)(frame::Frame&);
};

// The table also decides where a chain stops: run goes on while the next program's name is found
// here and returns the first name that isn't.
const std::map<std::string, ProgramEntry>& posting_programs() {
  static const std::map<std::string, ProgramEntry> programs{
      {"LDUAPPLY", {&JOURNAL_POSTING_PROGRAM, run_journal_posting}},
      {"LDRCHECK", {&PROOF_LIST_PROGRAM, run_journal_entry_proof_list}},
      {"LDUNEWPD", {&PERIOD_OPENING_PROGRAM, run_period_opening}}};
  return programs;
}

// Account 1200.00 with kind '0' gives "1200.00/0". balances() and expect_books_sound both build
// their keys here, so the two maps can be compared entry by entry.
std::string activity_key(std::string_view account, char kind) {
  return std::string(account) + "/" + kind;
}

}  // namespace

int PostingBooks::request(ledger_files::DataFileBase& file, std::int16_t operation) {
  auto& frame = *fixture.frame;
  // Each look at the books is taken as a program of its own would take it: as they stand now.
  if (operation == platform::OP_OPEN) frame.files.end_shared_read();
  // The operation travels to the access routine in the frame's one request and the status comes
  // back in it, so a caller has to keep the status before making another request.
  frame.request.Operation = operation;
  ledger_files::access_with_key(frame, file, 0);
  return frame.request.Status;
}

// The status returned is the insert's; one from the open or the close is not passed on.
int PostingBooks::insert_record(ledger_files::DataFileBase& file) {
  request(file, platform::OP_OPEN);
  const int status = request(file, platform::OP_INSERT);
  ledger_files::close_data_file(*fixture.frame, file);
  return status;
}

// The caller puts the key in the file's record first. A failed read returns from the ASSERT, so
// change never works on a record that was not read.
void PostingBooks::rewrite_record(ledger_files::DataFileBase& file, std::int16_t read,
                                  const std::function<void()>& change) {
  request(file, platform::OP_OPEN);
  ASSERT_EQ(request(file, read), 0) << file.entry().name;
  change();
  // EXPECT rather than ASSERT, so that the file is still closed after a failed update.
  EXPECT_EQ(request(file, platform::OP_UPDATE), 0) << file.entry().name;
  ledger_files::close_data_file(*fixture.frame, file);
}

// Rounds instead of cutting off, because a binary fraction times 100 can fall just short: 0.29 *
// 100 comes to slightly under 29, which truncation would turn into 28 cents.
long long cents(std::string_view amount) {
  return std::llround(leading_number_value(amount) * 100);
}

// hand_over is a copy taken from the fixture's frame, which works because fixture is declared
// before it. From then on the two are separate: run_once carries the copy from program to program,
// while the tests' own file access keeps using the fixture's frame.
PostingBooks::PostingBooks() : hand_over(fixture.frame->hand_over) {
  auto& frame = *fixture.frame;
  frame.StationCode = "001";
  for (const auto& entry : ledger_files::data_file_catalogue()) {
    if (entry.per_station) continue;
    // The create block describes the file to be made, so it has to be written for each catalogue
    // entry before that entry's create request.
    frame.common().CreateBlock = platform::write_create_block(ledger_files::file_definition(entry));
    platform::FileRequest request;
    request.FileName = std::string(entry.name);
    request.Operation = platform::OP_CREATE;
    std::string record(entry.record_length, ' ');
    frame.files.perform_file_request(request, record, frame.common().CreateBlock);
    // The same request goes on from the create to the close, so setup closes each file before
    // making the next.
    request.Operation = platform::OP_CLOSE;
    frame.files.perform_file_request(request, record, frame.common().CreateBlock);
  }
  hand_over.common.OptionsString.clear();
}

void PostingBooks::write_control(const Control& control) {
  ledger_files::ControlFile file;
  auto& record = file.record;
  record.set(ControlRecord::CompanyName, "Harbour Lane Joinery");
  record.set(ControlRecord::PostedMonthsKept, control.months_kept);
  record.set(ControlRecord::CurrentEarningsAccount, control.earnings);
  record.set(ControlRecord::FirstOpenPeriod, control.first_open);
  record.set(ControlRecord::CurrentPeriod, control.current);
  record.set(ControlRecord::LastSerialNumber, control.last_serial);
  record.set(ControlRecord::YearStartFlags, control.year_start_flags);
  record.set(ControlRecord::LedgerSetupStep, control.setup_step);
  record.set(ControlRecord::PostedDataStart, control.posted_data_start);
  record.set(ControlRecord::LastBalanceSheetAccount, control.last_balance_sheet);
  ASSERT_EQ(insert_record(file), 0);
  // The setup step is held twice, in the control record and as a parameter in the hand-over that
  // programs start with. Both are set from the same value here so that they agree.
  frame::write_parameter(hand_over.common, frame::parameter::SETUP_STEP, control.setup_step);
}

void PostingBooks::add_account(const std::string& account, const std::string& description,
                               const std::string& type) {
  ledger_files::AccountFile file;
  file.record.set(ledger_files::AccountRecord::Account, account);
  file.record.set(ledger_files::AccountRecord::Description, description);
  file.record.set(ledger_files::AccountRecord::AccountType, type);
  ASSERT_EQ(insert_record(file), 0);
}

void PostingBooks::add_standard_chart() {
  // Against the default control record, whose last balance-sheet account is 2999.99, the first
  // three accounts fall on the balance sheet's side by number and the rest after it.
  for (const char* account :
       {"1100.00", "1200.00", "2100.00", "3900.00", "4000.00", "5000.00", "9999.00"}) {
    add_account(account);
  }
}

void PostingBooks::add_activity(const std::string& account,
                                const std::function<void(ledger_files::ActivityRecord&)>& set,
                                char kind) {
  ledger_files::ActivityFile activity;
  // Clearing comes first because it would wipe the key fields set below. The caller's function
  // runs last, so it can also change those.
  activity.record.clear_to_zero_bytes();
  activity.record.set(ActivityRecord::Account, account);
  activity.record.set(ActivityRecord::ActivityKind, std::string(1, kind));
  set(activity.record);
  ASSERT_EQ(insert_record(activity), 0);
}

// The first character of the key is the summary's kind and the rest its period, so "X2612" splits
// into "X" and "2612"; an empty key makes substr throw. Mind the order of the amounts: a call with
// only two gives balance-sheet debits and the other accounts' credits that offset them.
void PostingBooks::owe(const std::string& key, const std::string& balance_debits,
                       const std::string& other_credits, const std::string& balance_credits,
                       const std::string& other_debits) {
  using ledger_files::SummaryDueRecord;
  ledger_files::CatalogueFile<SummaryDueRecord, "GLSUMDUE"> due;
  due.record.set(SummaryDueRecord::SummaryKind, key.substr(0, 1));
  due.record.set(SummaryDueRecord::SummaryPeriod, key.substr(1));
  due.record.set(SummaryDueRecord::BalanceSheetCredits, balance_credits);
  due.record.set(SummaryDueRecord::BalanceSheetDebits, balance_debits);
  due.record.set(SummaryDueRecord::OtherCredits, other_credits);
  due.record.set(SummaryDueRecord::OtherDebits, other_debits);
  ASSERT_EQ(insert_record(due), 0);
}

void PostingBooks::add_entry(const Entry& entry) {
  ledger_files::WorkHeaderFile headers;
  auto& header = headers.record;
  header.set(JournalHeaderRecord::SerialNumber, entry.serial);
  header.set(JournalHeaderRecord::SerialSuffix, std::string(1, entry.suffix));
  header.set(JournalHeaderRecord::EntryNumber, entry.entry_number);
  header.set(JournalHeaderRecord::EntryPeriod, entry.period);
  header.set(JournalHeaderRecord::EntryDate, "261215");
  header.set(JournalHeaderRecord::EntryKind, std::string(1, entry.kind));
  header.set(JournalHeaderRecord::EntryText1, "Entry " + entry.serial);
  header.set(JournalHeaderRecord::EnteredBy, "ABC");
  header.set(JournalHeaderRecord::EntryErrorFlag, std::string(1, entry.flag));
  ASSERT_EQ(insert_record(headers), 0);
  int number = 0;
  for (const auto& line : entry.lines) {
    // A fresh file object for each line, so that no field carries over from the line before.
    ledger_files::WorkLineFile lines;
    auto& record = lines.record;
    record.set(JournalLineRecord::SerialNumber, entry.serial);
    record.set(JournalLineRecord::SerialSuffix, std::string(1, entry.suffix));
    auto text = std::to_string(++number);
    // Pads to three digits, 7 to "007" and 12 to "012", which limits an entry to 999 lines.
    record.set(JournalLineRecord::LineNumber, std::string(3 - text.size(), '0') + text);
    record.set(JournalLineRecord::Account, line.account);
    record.set(JournalLineRecord::LinePeriod, entry.period);
    record.set(JournalLineRecord::CreditAmount, line.credit);
    record.set(JournalLineRecord::DebitAmount, line.debit);
    ASSERT_EQ(insert_record(lines), 0);
  }
  // Reached only when the header and all the lines went in, since a failed ASSERT returns earlier.
  // expect_books_sound therefore looks only for entries that were written whole.
  entries_added.push_back(entry);
}

// Each start gets its own file manager and frame over the same directory, so a program finds only
// what earlier ones left in the files and in the hand-over. The name must be in
// posting_programs(), or at() throws.
frame::NextProgram PostingBooks::run_once(const std::string& program) {
  const auto& entry = posting_programs().at(program);
  platform::KeyedFileManager files(
      platform::FileManagerSettings{fixture.directory, std::chrono::milliseconds(2000)});
  if (prepare_files) prepare_files(files);
  auto started = hand_over;
  started.common.CurrentProgramName = program;
  frame::Frame frame(std::move(started), fixture.terminal, files, *fixture.printer);
  auto next = frame::run_program(frame, *entry.definition, entry.main);
  // Open work is given up before the files are closed, so nothing a program left unfinished is
  // carried into the close.
  files.abandon_open_work();
  files.close_all_files();
  // Keeps what the program left in the hand-over, so the next one in the chain starts from it.
  hand_over = frame.hand_over;
  return next;
}

// The options are set once, for the first program; later ones see whatever the hand-over then
// holds. If LDUAPPLY names LDRCHECK and that names KVXOUTPT, two programs run and KVXOUTPT is
// returned. A name outside the table comes back without a run.
std::string PostingBooks::run(const std::string& program, const std::string& options) {
  hand_over.common.OptionsString = options;
  std::string name = program;
  // Ten hops at most, so programs that keep naming each other cannot hang a test; the name
  // returned is then still one of the table's.
  for (int hop = 0; hop < 10 && posting_programs().contains(name); ++hop) {
    name = run_once(name).name;
  }
  return name;
}

std::vector<JournalHeaderRecord> PostingBooks::waiting_headers() {
  ledger_files::WorkHeaderFile file;
  return records(file);
}

std::vector<JournalLineRecord> PostingBooks::waiting_lines() {
  ledger_files::WorkLineFile file;
  return records(file);
}

// Joins lines to headers on the seven characters of serial number and suffix, which start a
// header's text and stand at offset 9 in a line's. Lines keep their file order, and a line without
// a header is left out.
std::vector<PostedEntry> PostingBooks::posted_entries() {
  ledger_files::PostedHeaderFile headers;
  ledger_files::PostedLineFile lines;
  std::vector<PostedEntry> entries;
  for (const auto& header : records(headers)) entries.push_back({header, {}});
  for (const auto& line : records(lines)) {
    for (auto& entry : entries) {
      if (entry.header.text.substr(0, 7) == line.text.substr(9, 7)) entry.lines.push_back(line);
    }
  }
  return entries;
}

// An empty control file gives a default-constructed record instead of a failure.
ledger_files::ControlRecord PostingBooks::control_record() {
  ledger_files::ControlFile file;
  const auto all = records(file);
  return all.empty() ? ledger_files::ControlRecord{} : all.front();
}

Balances PostingBooks::balances() {
  ledger_files::ActivityFile file;
  Balances result;
  for (const auto& record : records(file)) {
    auto& amounts = result[activity_key(record.get(ActivityRecord::Account),
                                        record.get(ActivityRecord::ActivityKind)[0])];
    for (int slot = 1; slot <= ledger_files::ACTIVITY_SLOT_COUNT; ++slot) {
      const auto value = whole_cents(record.monthly_amount(*ledger_files::ActivitySlot::of(slot)));
      // Zero months are left out because the maps are compared whole: a stored zero would differ
      // from a missing slot.
      if (value != 0) amounts.months[slot] = value;
    }
    amounts.forward = whole_cents(record.number(ActivityRecord::ForwardBalance));
    amounts.year_to_date = whole_cents(record.number(ActivityRecord::YearToDateEntries));
    amounts.carried = whole_cents(record.number(ActivityRecord::CarriedBalance));
  }
  return result;
}

std::string PostingBooks::summaries_due() {
  ledger_files::CatalogueFile<ledger_files::SummaryDueRecord, "GLSUMDUE"> file;
  std::string text;
  for (const auto& record : records(file)) text += record.text + "\n";
  return text;
}

std::vector<std::string> PostingBooks::printed_lines() {
  std::vector<std::string> lines;
  const auto folder = fixture.directory / "printed";
  if (!std::filesystem::exists(folder)) return lines;
  // A directory is listed in no set order, so the paths are sorted to give the same lines on every
  // run.
  std::set<std::filesystem::path> jobs;
  for (const auto& job : std::filesystem::directory_iterator(folder)) jobs.insert(job.path());
  for (const auto& job : jobs) {
    std::ifstream in(job, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

// Rebuilds the expected activity from the posted lines alone, so months, forward or year-to-date
// amounts put in by add_activity with no posted lines behind them make it fail.
void PostingBooks::expect_books_sound() {
  const auto waiting = waiting_headers();
  const auto lines = waiting_lines();
  const auto posted = posted_entries();
  for (const auto& entry : entries_added) {
    // Matches the seven-character slices below only when the serial has six characters, the suffix
    // being the seventh.
    const auto key = entry.serial + entry.suffix;
    int waiting_count = 0, waiting_line_count = 0;
    for (const auto& header : waiting) waiting_count += header.text.substr(0, 7) == key;
    for (const auto& line : lines) waiting_line_count += line.text.substr(9, 7) == key;
    const PostedEntry* found = nullptr;
    for (const auto& p : posted) {
      if (p.header.text.substr(0, 7) == key) found = &p;
    }
    const auto expected_lines = static_cast<int>(entry.lines.size());
    // A posted entry must have left no header or line waiting. One not posted must still have its
    // single header and all its lines, so a run that stopped halfway shows up in either branch.
    if (found) {
      EXPECT_EQ(waiting_count + waiting_line_count, 0) << key << " is posted and waiting";
      EXPECT_EQ(static_cast<int>(found->lines.size()), expected_lines) << key;
    } else {
      EXPECT_EQ(waiting_count, 1) << key << " is lost";
      EXPECT_EQ(waiting_line_count, expected_lines) << key << " is half posted";
    }
  }
  // The posted lines balance, and the activity holds exactly them.
  const auto control = control_record();
  // Needs a control record with a valid current period, since the month slots are worked out
  // relative to it.
  const auto current = *ledger_files::Period::from_yymm(
      std::string(field_slice(control.text, ControlRecord::CurrentPeriod)));
  long long debits = 0, credits = 0;
  Balances expected;
  for (const auto& entry : posted) {
    const char kind = entry.header.get(JournalHeaderRecord::EntryKind)[0];
    const auto period = *ledger_files::Period::from_yymm(
        std::string(field_slice(entry.header.text, JournalHeaderRecord::EntryPeriod)));
    for (const auto& line : entry.lines) {
      const auto debit = cents(line.get(JournalLineRecord::DebitAmount));
      const auto credit = cents(line.get(JournalLineRecord::CreditAmount));
      // Entries of kind 'M' need not balance, so they stay out of these sums, but their lines
      // still count towards the expected activity below.
      if (kind != 'M') debits += debit, credits += credit;
      auto& amounts =
          expected[activity_key(line.get(JournalLineRecord::Account), kind == 'E' ? '1' : '0')];
      // Kind 'Y' goes to the forward balance and the year-to-date entries, not to a month: a debit
      // of 100.00 adds 10000 to both. Amounts are debit less credit, so a credit of 25.00 counts
      // as -2500.
      if (kind == 'Y') {
        amounts.forward += debit - credit;
        amounts.year_to_date += debit - credit;
      } else {
        const int slot = ledger_files::ActivitySlot::of_period(current, period)->number();
        amounts.months[slot] += debit - credit;
        // Lines that cancel out would leave a zero here, where balances() has no slot at all.
        if (amounts.months[slot] == 0) amounts.months.erase(slot);
      }
    }
  }
  EXPECT_EQ(debits, credits) << "the posted lines do not balance";
  auto actual = balances();
  // The carried balance is not worked out from the posted lines, so it is taken out of the
  // comparison.
  for (auto& [key, amounts] : actual) amounts.carried = 0;
  // Gives both maps the same keys, so that an activity record with zero amounts equals having no
  // record. An account with a real amount on one side only still differs.
  for (auto& [key, amounts] : expected) actual.try_emplace(key);
  for (auto& [key, amounts] : actual) expected.try_emplace(key);
  EXPECT_EQ(actual, expected) << "the activity records differ from the posted lines";
}

}  // namespace kelto::posting::testing
