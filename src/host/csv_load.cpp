// Loading CSV files into the data files. The load runs in two passes over the files: the first
// checks every row and every key without touching the data files, keeping the keys in sorted
// runs so that its memory does not follow the size of the files; the second writes them all
// inside one lock set, so that a refused load changes nothing. What the load gives is checked
// against the journal files and the chart on file before any file is made, and again inside
// that lock set.
#include "host/csv_load.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <system_error>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "frame/hand_over.h"
#include "host/csv_table.h"
#include "host/data_files.h"
#include "host/given_keys.h"
#include "host/ledger_summary.h"
#include "host/load_sources.h"
#include "host/messages.h"
#include "host/option_values.h"
#include "ledger_files/account_number.h"
#include "ledger_files/dictionary_record.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_records.h"
#include "ledger_files/line_protection.h"
#include "ledger_files/period.h"
#include "ledger_files/summary_records.h"
#include "platform/code_page.h"
#include "platform/file_lock.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;
using ledger_files::CatalogueEntry;

constexpr std::string_view WORK_HEADERS = "GLWRKJE";
constexpr std::string_view POSTED_HEADERS = "GLPSTJE";
constexpr std::string_view CONTROL = "GLCTL";
constexpr std::string_view CHART = "GLACCTNN";
constexpr std::string_view ACTIVITY = "GLACTVTY";
constexpr std::string_view BUDGETS = "GLBUDGET";
constexpr std::string_view POSTED_LINES = "GLPSTAMT";
constexpr std::string_view REPORT_OPTIONS = "GLRPO";
// The other modules' files belong to them: a load makes one only when it is given.
constexpr std::string_view OTHER_MODULE_FILES[] = {"AR2GL",    "CB2GL",    "PA2GL",
                                                   "APACCTCN", "PBCONTRL", "MBCTL"};

long serial_value(std::string_view serial) {
  long value = 0;
  for (const char c : serial) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// What the first pass learnt: every key loaded, by file, and where it was given.
struct Plan {
  GivenKeys keys;
  std::vector<std::string> files;  // the file of a key by its number
  std::vector<bool> one_record;    // by file number: a control record's file
  long highest_serial = 0;
  std::optional<KeyPlace> control_row;  // where the control record was given
  bool forward_balances_given = false;  // GLACTVTY's ForwardBalance is among the columns
  GivenKeys line_accounts;              // the account of each posted line given, as its key
  // The period of each period summary owed given, and where: a key holds one period, so they
  // are few.
  std::vector<std::pair<std::string, KeyPlace>> owed_periods;

  std::uint16_t number_for(const Source& source) {
    if (const auto known = number_of(source.file_name)) return *known;
    files.push_back(source.file_name);
    const auto& catalogue_entry = *source.catalogue_entry;
    // A control record's key lies over characters that no column sets.
    one_record.push_back(
        !catalogue_entry.keys.empty() &&
        ledger_files::key_fields(catalogue_entry.fields, catalogue_entry.keys[0]).empty());
    return static_cast<std::uint16_t>(files.size() - 1);
  }
  std::optional<std::uint16_t> number_of(std::string_view name) const {
    const auto found = std::find(files.begin(), files.end(), name);
    if (found == files.end()) return std::nullopt;
    return static_cast<std::uint16_t>(found - files.begin());
  }
};

// The data directory as the load finds it. Its files are there when its database is: the
// definitions that a database removed leaves behind define nothing, and the load then makes the
// files afresh, as a first load does.
class Target {
 public:
  explicit Target(fs::path directory)
      : directory_(std::move(directory)), fresh_(!platform::holds_database(directory_)) {}
  const fs::path& directory() const { return directory_; }
  // No database stood there when the load began, and none has been made since.
  bool fresh() const { return fresh_; }
  void found_database() { fresh_ = false; }
  bool holds(std::string_view name) const { return !fresh_ && data_file_exists(directory_, name); }

 private:
  fs::path directory_;
  bool fresh_;
};

std::string where_of(const Sources& sources, const KeyPlace& place) {
  return sources.tables[place.source].path.string() + ":" + std::to_string(place.line);
}

// The fault that comes first in the load's order, of those a walk meets in another order.
class FirstFault {
 public:
  void note(const KeyPlace& place, const std::function<std::string()>& what) {
    if (fault_ && !(place < place_)) return;
    place_ = place;
    fault_ = what();
  }
  void raise(const Sources& sources) const {
    if (fault_) throw LoadFault{where_of(sources, place_), *fault_};
  }

 private:
  KeyPlace place_;
  std::optional<std::string> fault_;
};

// A key given twice: the walk meets its places together, the first given first.
void refuse_repeated_keys(Plan& plan, const Sources& sources) {
  FirstFault first;
  GivenKeys::Walk walk(plan.keys);
  GivenKey given, earliest;
  bool any = false;
  while (walk.next(given)) {
    if (!any || given.file != earliest.file || given.key != earliest.key) {
      std::swap(given, earliest);
      any = true;
      continue;
    }
    first.note(given.place, [&] {
      const auto before = where_of(sources, earliest.place);
      if (plan.one_record[given.file]) {
        return plan.files[given.file] + " holds one record, which was given before, at " + before;
      }
      return "the key \"" + platform::cp437_to_utf8(given.key) + "\" was given before, at " +
             before;
    });
  }
  first.raise(sources);
}

// The statements hand the saved output block back to the options form and read it again in a
// closing run: a value the form refuses there would stop every statement.
void check_output_block(const CsvTable& table, std::string_view record) {
  const auto& field = ledger_files::ReportOptionsRecord::SavedOutputBlock;
  if (auto problem = check_saved_output_block(ledger_files::field_slice(record, field))) {
    throw LoadFault{table.where(),
                    std::string(field.name) + ": the options form refuses its " + *problem};
  }
}

constexpr std::string_view SUMMARIES_OWED = "GLSUMDUE";

// The largest total owed, in cents: the summary entry written from a total puts the whole of it
// on one account in one month, the balance-sheet side's on the current earnings account.
constexpr long long LARGEST_TOTAL_OWED_CENTS = 7'036'874'417'766'399;
static_assert(LARGEST_TOTAL_OWED_CENTS / 100 ==
              static_cast<long long>(ledger_files::ACTIVITY_AMOUNT_LIMIT) - 1);

// Cents as an amount text, of any size two totals owed add up to.
std::string cents_text(long long cents) {
  const auto whole = std::to_string((cents < 0 ? -cents : cents) / 100);
  const auto hundredths = (cents < 0 ? -cents : cents) % 100;
  return (cents < 0 ? "-" : "") + whole + (hundredths < 10 ? ".0" : ".") +
         std::to_string(hundredths);
}

// The totals a summary owes are those of balanced entries, so that their debits, of both sides,
// come to their credits: the summary entry written from them reverses the balance-sheet side on
// the current earnings account and the other side on 9999.00, and totals that did not balance
// would post it out of balance, the balance sheet with it. A total past what an account's
// activity keeps to the cent would carry its account past it, or could not be read at all and
// would stay owed for good, every posting ending on it.
void check_owed_totals_balance(std::string_view record, const std::string& where) {
  using ledger_files::SummaryDueRecord;
  const auto cents_of = [&](const ledger_files::Field& field) {
    const auto total = ledger_files::read_text(record, field);
    const auto cents = frame::plain_amount_cents(total);
    if (cents && *cents <= LARGEST_TOTAL_OWED_CENTS && *cents >= -LARGEST_TOTAL_OWED_CENTS) {
      return *cents;
    }
    const std::string largest(ledger_files::LARGEST_ACTIVITY_AMOUNT);
    throw LoadFault{where, std::string(field.name) + ": " + total + " is outside -" + largest +
                               " to " + largest +
                               ", what an account's activity keeps to the cent: the summary "
                               "entry written from it would carry its account past that"};
  };
  const auto balance_credits = cents_of(SummaryDueRecord::BalanceSheetCredits);
  const auto balance_debits = cents_of(SummaryDueRecord::BalanceSheetDebits);
  const auto other_credits = cents_of(SummaryDueRecord::OtherCredits);
  const auto other_debits = cents_of(SummaryDueRecord::OtherDebits);
  const auto debits = balance_debits + other_debits, credits = balance_credits + other_credits;
  if (debits == credits) return;
  throw LoadFault{where,
                  "the totals owed do not balance: the debits (BalanceSheetDebits and "
                  "OtherDebits) come to " +
                      cents_text(debits) +
                      " and the credits (BalanceSheetCredits and OtherCredits) to " +
                      cents_text(credits) +
                      ", so the summary entry posted from them would be out of balance, "
                      "and the balance sheet with it"};
}

constexpr std::string_view DICTIONARY = "ZNIDX";

// The programs make each station's files (its report options, the entries other modules hand it)
// by the ledger's own definitions in the file dictionary: one that would make a file other than
// the ledger's records need stops every program of a new station that makes it (the first
// statement stopped on error 201). The create blocks are compared, so that a definition written
// otherwise that makes the same file passes.
void check_ledger_definition(std::string_view record, const std::string& where) {
  using ledger_files::FileDefinitionRecord;
  FileDefinitionRecord loaded;
  loaded.text = std::string(record);
  const auto name = loaded.get(FileDefinitionRecord::DefinitionName);
  const auto* made = ledger_files::find_by_dictionary_name(name);
  if (!made) return;  // another module's definition
  const auto ledger = ledger_files::definition_record_for(*made);
  try {
    if (ledger_files::create_block_from(loaded) == ledger_files::create_block_from(ledger)) return;
  } catch (const frame::RunTimeError&) {
    // A definition that makes no file at all is refused as one that makes another.
  }
  throw LoadFault{where, "DefinitionName: " + name + " is the definition each station's " +
                             std::string(made->name) +
                             " file is made by, and as this load leaves it, it would not make "
                             "the file the ledger's records need (record length " +
                             ledger.get(FileDefinitionRecord::DefinitionRecordLength) +
                             ", flag Y, its keys as a dump writes them): a new station's file made "
                             "by it could not hold them; leave it out, as the load writes it "
                             "itself"};
}

// The checks of a record that hold whatever the row leaves out: made of the row alone when the
// record is new, else as the row leaves the record on file.
void check_record_left(std::string_view file_name, std::string_view record,
                       const std::string& where) {
  if (file_name == SUMMARIES_OWED) check_owed_totals_balance(record, where);
  if (file_name == DICTIONARY) check_ledger_definition(record, where);
}

// Every row of every file read and checked, its key kept.
void read_rows(Plan& plan, const Sources& sources, const Target& target, bool replace) {
  for (std::size_t i = 0; i < sources.tables.size(); ++i) {
    const auto& source = sources.tables[i];
    const bool all_new = replace || !target.holds(source.file_name);
    CsvTable table(source.path, *source.catalogue_entry);
    const auto file = plan.number_for(source);
    if (source.file_name == ACTIVITY && table.gives("ForwardBalance")) {
      plan.forward_balances_given = true;
    }
    const bool output_block_given =
        source.catalogue_entry->name == REPORT_OPTIONS &&
        table.gives(ledger_files::ReportOptionsRecord::SavedOutputBlock.name);
    const bool line_accounts_given = source.file_name == POSTED_LINES &&
                                     table.gives(ledger_files::JournalLineRecord::Account.name);
    while (table.next_row()) {
      auto record = blank_record(*source.catalogue_entry);
      table.apply_to(record);
      if (all_new) table.check_filled(record);
      if (output_block_given) check_output_block(table, record);
      // A row that a record on file completes is checked as the writes leave it.
      if (all_new) check_record_left(source.file_name, record, table.where());
      // A row that leaves the account out keeps the one on file, or is refused as blank there.
      if (line_accounts_given) {
        plan.line_accounts.add(
            0, ledger_files::read_text(record, ledger_files::JournalLineRecord::Account),
            KeyPlace{static_cast<std::uint32_t>(i), table.line()});
      }
      plan.keys.add(file, key_text(*source.catalogue_entry, record),
                    KeyPlace{static_cast<std::uint32_t>(i), table.line()});
      if (source.file_name == CONTROL) {
        plan.control_row = KeyPlace{static_cast<std::uint32_t>(i), table.line()};
      }
      if (source.file_name == SUMMARIES_OWED &&
          ledger_files::read_text(record, ledger_files::SummaryDueRecord::SummaryKind) ==
              std::string_view(&ledger_files::PERIOD_SUMMARY, 1)) {
        plan.owed_periods.emplace_back(
            ledger_files::read_text(record, ledger_files::SummaryDueRecord::SummaryPeriod),
            KeyPlace{static_cast<std::uint32_t>(i), table.line()});
      }
      if (source.file_name == WORK_HEADERS) {
        const auto serial =
            ledger_files::read_text(record, ledger_files::JournalHeaderRecord::SerialNumber);
        plan.highest_serial = std::max(plan.highest_serial, serial_value(serial));
      }
    }
  }
}

// The first pass: every row checked, every key given once. A row of a file that is not there
// yet, or that the load empties first, is a new record, whole as the row makes it. A key given
// twice before a row that is refused is the load's first fault.
void check_rows(Plan& plan, const Sources& sources, const Target& target, bool replace) {
  try {
    read_rows(plan, sources, target, replace);
  } catch (const LoadFault&) {
    refuse_repeated_keys(plan, sources);
    throw;
  }
  refuse_repeated_keys(plan, sources);
}

bool named(const Sources& sources, std::string_view file_name) {
  return std::any_of(sources.tables.begin(), sources.tables.end(),
                     [&](const Source& source) { return source.file_name == file_name; });
}

// The path of the CSV file that gives a data file the load names.
std::string path_of(const Sources& sources, std::string_view file_name) {
  const auto source =
      std::find_if(sources.tables.begin(), sources.tables.end(),
                   [&](const Source& given) { return given.file_name == file_name; });
  return source->path.string();
}

constexpr std::string_view WORK_LINES = "GLWRKAMT";
constexpr std::size_t ENTRY_KEY_LENGTH = 7;  // serial and suffix, the start of every journal key
constexpr std::size_t LINE_NUMBER_LENGTH = 3;

// Whether an open file holds any record, asked of the file itself: what the load writes follows
// from it, so it rests on the records, not on the count kept beside them.
bool holds_records(DataFiles& files, const std::string& name) {
  std::string record;
  return files.request(name, platform::OP_GET_FIRST, record) == platform::STATUS_OK;
}

// An entry's serial and suffix as the operator reads them: 000173/0.
std::string entry_name(std::string_view entry_key) {
  return std::string(entry_key.substr(0, 6)) + "/" + std::string(entry_key.substr(6, 1));
}

// The entry headers on file in GLWRKJE and GLPSTJE, as the load finds them. A file the load
// replaces holds only what the load gives; a file not made yet holds nothing.
class HeadersOnFile {
 public:
  HeadersOnFile(DataFiles& files, const Target& target, const Sources& sources, bool replace)
      : files_(files), target_(target), sources_(sources), replace_(replace) {}

  bool hold(std::string_view file_name, std::string_view entry_key) {
    if (!any_in(std::string(file_name))) return false;
    auto probe = blank_record(*ledger_files::find_data_file(file_name));
    probe.replace(0, entry_key.size(), entry_key);
    return files_.request(std::string(file_name), platform::OP_GET_EQUAL, probe) ==
           platform::STATUS_OK;
  }

 private:
  // Opened at the first look and kept open: closing a file would end the lock set.
  bool any_in(const std::string& name) {
    const auto [known, added] = any_.try_emplace(name, false);
    if (added && !(replace_ && named(sources_, name)) && target_.holds(name)) {
      if (files_.open(name) != platform::STATUS_OK) {
        throw StorageFailure{name + " cannot be opened"};
      }
      known->second = holds_records(files_, name);
    }
    return known->second;
  }

  DataFiles& files_;
  const Target& target_;
  const Sources& sources_;
  bool replace_;
  std::map<std::string, bool> any_;
};

// The headers and lines of the waiting entries, or of the posted ones, and the word for them.
struct JournalPair {
  std::string_view headers, lines, state;
};
constexpr JournalPair WAITING{WORK_HEADERS, WORK_LINES, "waiting"};
constexpr JournalPair POSTED{POSTED_HEADERS, POSTED_LINES, "posted"};

// Headers replaced keep the lines on file, unless those are replaced too: each must find its
// header among the headers loaded. Both come in key order, so one walk of each meets them.
void check_lines_kept(DataFiles& files, const Target& target, const Sources& sources, Plan& plan,
                      bool replace, const JournalPair& journal) {
  const std::string lines(journal.lines);
  if (!replace || !named(sources, journal.headers) || named(sources, lines) ||
      !target.holds(lines)) {
    return;
  }
  if (files.open(lines) != platform::STATUS_OK) throw StorageFailure{lines + " cannot be opened"};
  const auto headers = plan.number_of(journal.headers);
  GivenKeys::Walk walk(plan.keys);
  GivenKey header;
  bool more = true;
  const auto next_header = [&] {
    do {
      more = walk.next(header);
    } while (more && header.file != headers);
  };
  next_header();
  const auto& layout = *ledger_files::find_data_file(lines);
  auto record = blank_record(layout);
  for (auto status = files.request(lines, platform::OP_GET_FIRST, record);
       status == platform::STATUS_OK;
       status = files.request(lines, platform::OP_GET_NEXT, record)) {
    const auto entry = key_text(layout, record).substr(0, ENTRY_KEY_LENGTH);
    while (more && header.key < entry) next_header();
    if (more && header.key == entry) continue;
    const std::string state(journal.state);
    throw LoadFault{path_of(sources, journal.headers) + ":1",
                    "entry " + entry_name(entry) + " has " + state + " lines on file and no " +
                        state + " header in this load: give its header, or replace " + lines +
                        " too"};
  }
}

// What the load gives beside what the journal files hold: no serial and suffix both waiting and
// posted (given in both, the waiting header is refused), and no line without its header, waiting
// or posted (the opening removes a month's posted lines with their headers, so a posted line
// without one would stay for good). The first fault in the load's order is refused. The walk
// meets an entry's headers before its lines: their keys are its serial and suffix alone.
void check_against_journal(DataFiles& files, const Target& target, const Sources& sources,
                           Plan& plan, bool replace) {
  check_lines_kept(files, target, sources, plan, replace, WAITING);
  check_lines_kept(files, target, sources, plan, replace, POSTED);
  const auto waiting = plan.number_of(WORK_HEADERS), posted = plan.number_of(POSTED_HEADERS),
             lines = plan.number_of(WORK_LINES), posted_lines = plan.number_of(POSTED_LINES);
  if (!waiting && !posted && !lines && !posted_lines) return;
  HeadersOnFile on_file(files, target, sources, replace);
  FirstFault first;
  // The entry the walk is in: its headers given, and what the files hold, looked up once.
  struct Entry {
    std::string key;
    std::optional<KeyPlace> waiting, posted;
    std::optional<bool> waiting_on_file, posted_on_file;
  } entry;
  const auto on_file_once = [&](std::optional<bool>& known, std::string_view file) {
    if (!known) known = on_file.hold(file, entry.key);
    return *known;
  };
  const auto name = [&] { return "entry " + entry_name(entry.key); };
  const auto held_posted = [&] {
    return entry.posted || on_file_once(entry.posted_on_file, POSTED_HEADERS);
  };
  const auto finish_headers = [&] {
    if (entry.waiting && held_posted()) {
      first.note(*entry.waiting, [&] { return name() + " is already posted"; });
    }
    if (entry.posted && on_file_once(entry.waiting_on_file, WORK_HEADERS)) {
      first.note(*entry.posted, [&] { return name() + " is still waiting to be posted"; });
    }
  };
  GivenKeys::Walk walk(plan.keys);
  GivenKey given;
  bool headers_done = true;
  while (walk.next(given)) {
    if (given.file != waiting && given.file != posted && given.file != lines &&
        given.file != posted_lines) {
      continue;
    }
    const auto key = std::string_view(given.key).substr(0, ENTRY_KEY_LENGTH);
    if (key != entry.key) {
      if (!headers_done) finish_headers();
      entry = Entry{};
      entry.key = key;
      headers_done = false;
    }
    if (given.file == waiting) {
      entry.waiting = given.place;
      continue;
    }
    if (given.file == posted) {
      entry.posted = given.place;
      continue;
    }
    if (!headers_done) {
      finish_headers();
      headers_done = true;
    }
    const auto line = [&] {
      return "line " +
             std::string(std::string_view(given.key).substr(ENTRY_KEY_LENGTH, LINE_NUMBER_LENGTH));
    };
    if (given.file == posted_lines) {
      if (held_posted()) continue;
      first.note(given.place, [&] {
        return name() + " has no posted header for its " + line() + ", on file or in this load";
      });
      continue;
    }
    if (entry.waiting || on_file_once(entry.waiting_on_file, WORK_HEADERS)) continue;
    first.note(given.place, [&] {
      return held_posted()
                 ? name() + " is already posted: its " + line() + " cannot wait to be posted"
                 : name() + " has no waiting header for its " + line() +
                       ", on file or in this load";
    });
  }
  if (!headers_done) finish_headers();
  first.raise(sources);
}

using ledger_files::ControlRecord;

// The first record of a file on file; none when the file is not there or holds none.
std::optional<std::string> first_record_on_file(DataFiles& files, const Target& target,
                                                std::string_view name) {
  const std::string file(name);
  if (!target.holds(file) || files.open(file) != platform::STATUS_OK) return std::nullopt;
  std::string record;
  if (files.request(file, platform::OP_GET_FIRST, record) != platform::STATUS_OK) {
    return std::nullopt;
  }
  return record;
}

bool chart_on_file_holds(DataFiles& files, const Target& target, std::string_view account) {
  const std::string chart(CHART);
  if (!target.holds(chart) || files.open(chart) != platform::STATUS_OK) return false;
  auto probe = blank_record(*ledger_files::find_data_file(chart));
  ledger_files::write_text(probe, ledger_files::AccountRecord::Account, account);
  return files.request(chart, platform::OP_GET_EQUAL, probe) == platform::STATUS_OK;
}

// The control record as the load will leave it: the record on file, unless the load empties
// the file, with the columns the load gives.
std::optional<std::string> control_as_loaded(DataFiles& files, const Target& target,
                                             const Sources& sources, bool replace) {
  const bool given = named(sources, CONTROL);
  std::optional<std::string> record;
  if (!(given && replace)) record = first_record_on_file(files, target, CONTROL);
  // A damaged record on file is refused where the load would write into it.
  if (record && record->size() != ledger_files::find_data_file(CONTROL)->record_length) {
    return std::nullopt;
  }
  for (const auto& source : sources.tables) {
    if (source.file_name != CONTROL) continue;
    CsvTable table(source.path, *source.catalogue_entry);
    while (table.next_row()) {
      if (!record) record = blank_record(*source.catalogue_entry);
      table.apply_to(*record);
    }
  }
  return record;
}

// The accounts of the control record that the ledger posts to or moves a result to: the period
// summaries' current earnings, the prior year's result on the balance sheet, and the other
// modules' lines that find no account of their own. (The last balance-sheet account only
// divides the chart: it need not be an account.)
constexpr const ledger_files::Field* CONTROL_ACCOUNTS[] = {&ControlRecord::CurrentEarningsAccount,
                                                           &ControlRecord::RetainedEarningsAccount,
                                                           &ControlRecord::PostDumpAccount};

// The accounts the year's earnings are moved to: the balance sheet totals them.
constexpr const ledger_files::Field* EARNINGS_ACCOUNTS[] = {
    &ControlRecord::CurrentEarningsAccount, &ControlRecord::RetainedEarningsAccount};

// Why the balance sheet would not balance with the year's earnings moved onto an account of
// each type but a normal one: a memo account is added into no total, and a group account's own
// amounts are left out whenever its members are listed one by one.
std::optional<std::string> earnings_refusal(std::string_view account_type) {
  if (account_type == "M") {
    return "is a memo account, which the statements add into no total: the balance sheet would "
           "not balance";
  }
  if (account_type == "G") {
    return "is a group account, whose own amounts the statements leave out when they list its "
           "members: the balance sheet would not balance";
  }
  return std::nullopt;
}

std::string_view type_word(char type) { return type == 'G' ? "a group" : "a memo"; }

// The other modules' lines that find no account of their own, and the balancing lines of their
// entries out of balance, go to the post dump account: on a group or memo account the proof list
// would find every such entry in error, and it could never be posted.
std::optional<std::string> post_dump_refusal(std::string_view account_type) {
  if (account_type != "M" && account_type != "G") return std::nullopt;
  return "is " + std::string(type_word(account_type.front())) +
         " account: the proof list would find every entry with a line sent to it in error";
}

// The earnings accounts and the post dump account are normal accounts. Asked once the load is
// written, of the chart and the control record on file, so that a chart row given alone that
// changes the account's type is met as well.
void check_earnings_account_types(DataFiles& files, const Target& target, const Sources& sources,
                                  const Plan& plan) {
  if (!plan.control_row && !named(sources, CHART)) return;
  const auto control = first_record_on_file(files, target, CONTROL);
  if (!control || control->size() != ControlRecord::Length) return;
  const std::string chart(CHART);
  if (files.open(chart) != platform::STATUS_OK) return;
  for (const auto* field : CONTROL_ACCOUNTS) {
    const auto account = ledger_files::read_text(*control, *field);
    if (account.empty()) continue;
    ledger_files::AccountRecord record;
    record.set(ledger_files::AccountRecord::Account, account);
    if (files.request(chart, platform::OP_GET_EQUAL, record.text) != platform::STATUS_OK ||
        record.text.size() != ledger_files::AccountRecord::Length) {
      continue;
    }
    const auto type = record.get(ledger_files::AccountRecord::AccountType);
    const auto refusal =
        field == &ControlRecord::PostDumpAccount ? post_dump_refusal(type) : earnings_refusal(type);
    if (!refusal) continue;
    const std::string name(field->name);
    if (plan.control_row) {
      throw LoadFault{where_of(sources, *plan.control_row), name + ": " + account + " " + *refusal};
    }
    throw LoadFault{path_of(sources, CHART),
                    "the control record's " + name + " " + account + " " + *refusal};
  }
}

// Every account of the control record is in the chart as the load leaves it, whichever of the
// two the load gives and in whatever order. Before anything is written the load's own chart rows
// count beside the chart on file; once it is written the files alone tell.
void check_control_accounts(DataFiles& files, const Target& target, const Sources& sources,
                            Plan& plan, bool replace, bool written) {
  // Only a control record given, or a chart emptied first, can leave an account out.
  const bool chart_replaced = replace && named(sources, CHART);
  if (!plan.control_row && !chart_replaced) return;
  const auto control = written ? first_record_on_file(files, target, CONTROL)
                               : control_as_loaded(files, target, sources, replace);
  if (!control) return;
  std::vector<std::pair<const ledger_files::Field*, std::string>> accounts;
  for (const auto* field : CONTROL_ACCOUNTS) {
    if (ledger_files::read_text(*control, *field).empty()) continue;
    accounts.emplace_back(field, std::string(ledger_files::field_slice(*control, *field)));
  }
  std::vector<bool> loaded(accounts.size(), false);
  if (const auto chart = plan.number_of(CHART); chart && !written) {
    GivenKeys::Walk walk(plan.keys);
    GivenKey given;
    while (walk.next(given)) {
      if (given.file != *chart) continue;
      for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (accounts[i].second == given.key) loaded[i] = true;
      }
    }
  }
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const auto& [field, account] = accounts[i];
    if (loaded[i] ||
        ((written || !chart_replaced) && chart_on_file_holds(files, target, account))) {
      continue;
    }
    const std::string name(field->name);
    if (plan.control_row) {
      throw LoadFault{where_of(sources, *plan.control_row),
                      name + ": " + account + " is not in the chart of accounts (" +
                          std::string(CHART) + ") as this load leaves it"};
    }
    throw LoadFault{path_of(sources, CHART),
                    "the control record's " + name + " " + account +
                        " would no longer be in the chart of accounts: keep it in the chart, or "
                        "load GLCTL with another"};
  }
}

// The statements walk the chart and read the activity and budgets of each account they list, and
// the posted entries report walks it for the posted lines: a record of an account the chart lacks
// is in none of them. Accounts from 9999.00 on are never listed, so they need not be in the
// chart: the posting run clears the period summaries into 9999.00 whether it is there or not.
constexpr std::string_view UNLISTED_FROM = "9999.00";

// A file whose records each belong to an account, with the key that reads it in account order.
struct AccountFile {
  std::string_view name;
  std::int16_t account_order_key;
  const ledger_files::Field* account;
  std::string_view shown_by;  // what would show its records, and shows only the chart's accounts
};
constexpr AccountFile ACCOUNT_FILES[] = {
    {ACTIVITY, 0, &ledger_files::ActivityRecord::Account, "no statement would show"},
    {BUDGETS, 0, &ledger_files::BudgetRecord::Account, "no statement would show"},
    {POSTED_LINES, 1, &ledger_files::JournalLineRecord::Account,
     "the posted entries report would not show"},
};

// The activity and the budgets: their key begins with the account.
bool keyed_by_account(const Plan& plan, std::uint16_t file) {
  return plan.number_of(ACTIVITY) == file || plan.number_of(BUDGETS) == file;
}

// Whether the chart as the load leaves it holds an account, asked in account order: a chart row
// given, met by a walk of the given keys (a chart key comes before every key that begins with
// it), or the chart on file when the load keeps it.
class ChartAsLoaded {
 public:
  ChartAsLoaded(DataFiles& files, Plan& plan, bool chart_kept)
      : files_(files),
        chart_(plan.number_of(CHART)),
        walk_(plan.keys),
        chart_kept_(chart_kept),
        probe_(blank_record(*ledger_files::find_data_file(std::string(CHART)))) {}

  bool holds(const std::string& account) {
    while (more_ && (row_.file != chart_ || row_.key < account)) more_ = walk_.next(row_);
    if (more_ && row_.key == account) return true;
    if (!chart_kept_) return false;
    // The accounts are many and come in runs: each is looked up on file once.
    if (account != looked_up_) {
      looked_up_ = account;
      ledger_files::write_text(probe_, ledger_files::AccountRecord::Account, account);
      on_file_ =
          files_.request(std::string(CHART), platform::OP_GET_EQUAL, probe_) == platform::STATUS_OK;
    }
    return on_file_;
  }

 private:
  DataFiles& files_;
  std::optional<std::uint16_t> chart_;
  GivenKeys::Walk walk_;
  GivenKey row_;
  bool more_ = true;
  bool chart_kept_;
  std::string probe_;
  std::string looked_up_;
  bool on_file_ = false;
};

// Every account of an activity, budget or posted line row is in the chart as the load leaves it:
// among the chart rows given, or on file when the chart is not replaced.
void check_accounts_given(DataFiles& files, const Target& target, const Sources& sources,
                          Plan& plan, bool chart_replaced) {
  const bool chart_kept = !chart_replaced && target.holds(CHART);
  if (chart_kept && files.open(std::string(CHART)) != platform::STATUS_OK) {
    throw StorageFailure{std::string(CHART) + " cannot be opened"};
  }
  FirstFault first;
  const auto check = [&](const std::string& account, const KeyPlace& place, ChartAsLoaded& chart) {
    if (account >= UNLISTED_FROM || chart.holds(account)) return;
    first.note(place, [&] {
      const auto& file = sources.tables[place.source].file_name;
      const auto& shown_by =
          std::find_if(std::begin(ACCOUNT_FILES), std::end(ACCOUNT_FILES),
                       [&](const AccountFile& account_file) { return account_file.name == file; })
              ->shown_by;
      return "Account: " + account + " is not in the chart of accounts (" + std::string(CHART) +
             ") as this load leaves it, so " + std::string(shown_by) + " this record";
    });
  };
  if (plan.number_of(ACTIVITY) || plan.number_of(BUDGETS)) {
    ChartAsLoaded chart(files, plan, chart_kept);
    GivenKeys::Walk walk(plan.keys);
    GivenKey given;
    while (walk.next(given)) {
      if (keyed_by_account(plan, given.file)) {
        check(given.key.substr(0, static_cast<std::size_t>(ledger_files::ACCOUNT_WIDTH)),
              given.place, chart);
      }
    }
  }
  if (plan.number_of(POSTED_LINES)) {
    ChartAsLoaded chart(files, plan, chart_kept);
    GivenKeys::Walk walk(plan.line_accounts);
    GivenKey given;
    while (walk.next(given)) check(given.key, given.place, chart);
  }
  first.raise(sources);
}

// A chart that replaces the old one keeps every account of the activity, budgets and posted lines
// that stay on file: each file read in account order meets the chart rows in theirs, one record
// of each account read.
void check_accounts_kept(DataFiles& files, const Target& target, const Sources& sources,
                         Plan& plan) {
  for (const auto& account_file : ACCOUNT_FILES) {
    const std::string file(account_file.name);
    if (named(sources, file) || !target.holds(file)) continue;
    if (files.open(file) != platform::STATUS_OK) throw StorageFailure{file + " cannot be opened"};
    ChartAsLoaded chart(files, plan, false);
    const auto key = account_file.account_order_key;
    std::string record;
    for (auto status = files.request(file, platform::OP_GET_FIRST, record, key);
         status == platform::STATUS_OK;
         status = files.request(file, platform::OP_GET_GREATER_OR_EQUAL, record, key)) {
      const auto account = ledger_files::read_text(record, *account_file.account);
      if (account >= UNLISTED_FROM) break;  // and so is every account after it
      if (!chart.holds(account)) {
        throw LoadFault{path_of(sources, CHART),
                        "account " + platform::cp437_to_utf8(account) + " has records in " + file +
                            " and would no longer be in the chart of accounts, so " +
                            std::string(account_file.shown_by) +
                            " them: keep it in the chart, or replace " + file + " too"};
      }
      // The next account's first record: the highest bytes after the account pass every key
      // that begins with it.
      record.assign(record.size(), '\xff');
      ledger_files::write_text(record, *account_file.account, account);
    }
  }
}

void check_chart_accounts(DataFiles& files, const Target& target, const Sources& sources,
                          Plan& plan, bool replace) {
  const bool chart_replaced = replace && named(sources, CHART);
  check_accounts_given(files, target, sources, plan, chart_replaced);
  if (chart_replaced) check_accounts_kept(files, target, sources, plan);
}

// The accounts whose own records of a file no statement or report would use: a group account's
// amounts are those of the accounts under it, so the statements that list those leave its own
// out (the balance sheet no longer balanced), the posted entries report lists no group account,
// and the budget statements list neither a group nor a memo account.
struct OwnRecordsRule {
  std::string_view file;
  std::string_view types;  // the account types refused
  std::string_view why;
};
constexpr OwnRecordsRule OWN_RECORDS_RULES[] = {
    {ACTIVITY, "G",
     "whose amounts are those of the accounts under it: the statements that list those leave its "
     "own out"},
    {BUDGETS, "GM", "and the budget statements list no group or memo account"},
    {POSTED_LINES, "G", "and the posted entries report lists no group account"},
};

// An activity record of zeros, as an account never posted to holds, is no amount of its own.
bool holds_an_amount(std::string_view activity) {
  using ledger_files::ActivityRecord;
  if (activity.size() != ActivityRecord::Length) return true;
  for (const auto* field : {&ActivityRecord::ForwardBalance, &ActivityRecord::CarriedBalance,
                            &ActivityRecord::MonthlyAmounts, &ActivityRecord::YearToDateEntries}) {
    for (int index = 1; index <= field->count; ++index) {
      if (ledger_files::read_double(activity, *field, index) != 0.0) return true;
    }
  }
  return false;
}

const AccountFile& account_file_named(std::string_view name) {
  return *std::find_if(std::begin(ACCOUNT_FILES), std::end(ACCOUNT_FILES),
                       [&](const AccountFile& candidate) { return candidate.name == name; });
}

// Whether the file on file holds a record of the account, read through its account order; of
// the activity, one that holds an amount of the account's own, of either kind.
bool holds_records_of(DataFiles& files, const AccountFile& account_file,
                      const std::string& account) {
  const std::string file(account_file.name);
  auto record = blank_record(*ledger_files::find_data_file(file));
  ledger_files::write_text(record, *account_file.account, account);
  const auto key = account_file.account_order_key;
  for (auto status = files.request(file, platform::OP_GET_GREATER_OR_EQUAL, record, key);
       status == platform::STATUS_OK &&
       ledger_files::read_text(record, *account_file.account) == account;
       status = files.request(file, platform::OP_GET_NEXT, record, key)) {
    if (account_file.name != ACTIVITY || holds_an_amount(record)) return true;
  }
  return false;
}

// The statements add a normal account's amounts into their totals and a memo account's into
// none: a chart row that makes an account with amounts on file a memo account, or a memo account
// a normal one, moves those amounts out of the totals or into them, and the balance sheet no
// longer balances. Asked of the chart on file before the load writes it, and raised once the
// load's other checks of the chart's types have spoken; a load that replaces the activity gives
// the amounts anew.
std::optional<LoadFault> memo_retyping_fault(DataFiles& files, const Target& target,
                                             const Sources& sources, bool replace) {
  if (!named(sources, CHART) || !target.holds(CHART) || !target.holds(ACTIVITY) ||
      (replace && named(sources, ACTIVITY))) {
    return std::nullopt;
  }
  const std::string chart(CHART);
  if (files.open(chart) != platform::STATUS_OK ||
      files.open(std::string(ACTIVITY)) != platform::STATUS_OK) {
    throw StorageFailure{chart + " or " + std::string(ACTIVITY) + " cannot be opened"};
  }
  using ledger_files::AccountRecord;
  for (std::size_t i = 0; i < sources.tables.size(); ++i) {
    const auto& source = sources.tables[i];
    if (source.file_name != CHART) continue;
    CsvTable table(source.path, *source.catalogue_entry);
    if (!table.gives(AccountRecord::AccountType.name)) continue;
    while (table.next_row()) {
      auto given = blank_record(*source.catalogue_entry);
      table.apply_to(given);
      const auto account = ledger_files::read_text(given, AccountRecord::Account);
      const auto type = ledger_files::read_text(given, AccountRecord::AccountType);
      auto on_file = given;
      if (account >= UNLISTED_FROM ||
          files.request(chart, platform::OP_GET_EQUAL, on_file) != platform::STATUS_OK ||
          on_file.size() != AccountRecord::Length) {
        continue;
      }
      const auto was = ledger_files::read_text(on_file, AccountRecord::AccountType);
      if ((was == "M") == (type == "M") || was == "G" || type == "G" ||
          !holds_records_of(files, account_file_named(ACTIVITY), account)) {
        continue;
      }
      const std::string how = type == "M" ? "would leave them out of every total as a memo account"
                                          : "would add them into their totals as a normal account";
      return LoadFault{sources.tables[i].path.string() + ":" + std::to_string(table.line()),
                       "AccountType: " + type + ": account " + platform::cp437_to_utf8(account) +
                           " holds amounts in " + std::string(ACTIVITY) + ", and the statements " +
                           how + ": the balance sheet would no longer balance; keep its type and " +
                           "open another account, or replace " + std::string(ACTIVITY) + " too"};
    }
  }
  return std::nullopt;
}

// No record of those files for such an account, asked once the load is written, of the files as
// it leaves them, so that a chart row that gives the type to an account with records on file is
// met as well. The row of the load that made the fault is named: the record's, or the chart's.
// Records that were on file and that the load neither gives nor retypes are not its doing.
void check_own_records(DataFiles& files, const Target& target, const Sources& sources, Plan& plan) {
  if (!named(sources, CHART) &&
      std::none_of(std::begin(OWN_RECORDS_RULES), std::end(OWN_RECORDS_RULES),
                   [&](const OwnRecordsRule& rule) { return named(sources, rule.file); })) {
    return;
  }
  const std::string chart(CHART);
  if (!target.holds(chart) || files.open(chart) != platform::STATUS_OK) return;
  // The accounts of the types refused somewhere, from the chart as it stands.
  std::map<std::string, char> typed;
  std::string record;
  for (auto status = files.request(chart, platform::OP_GET_FIRST, record);
       status == platform::STATUS_OK;
       status = files.request(chart, platform::OP_GET_NEXT, record)) {
    if (record.size() != ledger_files::AccountRecord::Length) continue;
    const auto account = ledger_files::read_text(record, ledger_files::AccountRecord::Account);
    if (account >= UNLISTED_FROM) break;
    const auto type = ledger_files::read_text(record, ledger_files::AccountRecord::AccountType);
    if (type == "G" || type == "M") typed.emplace(account, type.front());
  }
  // Each file's refused accounts that hold a record in it, by the file's number in the load, and
  // the first such file of each account.
  std::map<std::pair<std::uint16_t, std::string>, const OwnRecordsRule*> held;
  std::map<std::string, const OwnRecordsRule*> holding;
  for (const auto& rule : OWN_RECORDS_RULES) {
    const std::string file(rule.file);
    if (!target.holds(file) || files.open(file) != platform::STATUS_OK) continue;
    const auto& account_file = account_file_named(rule.file);
    for (const auto& [account, type] : typed) {
      if (rule.types.find(type) == std::string_view::npos) continue;
      if (!holds_records_of(files, account_file, account)) continue;
      if (const auto number = plan.number_of(rule.file)) {
        held.emplace(std::pair{*number, account}, &rule);
      }
      holding.emplace(account, &rule);
    }
  }
  if (holding.empty()) return;
  const auto refusal = [&](const std::string& account, const OwnRecordsRule& rule) {
    return "Account: " + platform::cp437_to_utf8(account) + " is " +
           std::string(type_word(typed.at(account))) + " account, " + std::string(rule.why) +
           ", so " + std::string(rule.file) + " may hold no record of it";
  };
  FirstFault first;
  const auto posted_lines = plan.number_of(POSTED_LINES);
  {
    GivenKeys::Walk walk(plan.keys);
    GivenKey given;
    const auto chart_file = plan.number_of(CHART);
    while (walk.next(given)) {
      const auto account =
          given.key.substr(0, static_cast<std::size_t>(ledger_files::ACCOUNT_WIDTH));
      if (given.file != posted_lines) {
        if (const auto found = held.find({given.file, account}); found != held.end()) {
          first.note(given.place, [&] { return refusal(account, *found->second); });
        }
      }
      if (chart_file && given.file == *chart_file) {
        if (const auto found = holding.find(given.key); found != holding.end()) {
          const auto& rule = *found->second;
          first.note(given.place, [&] {
            return "AccountType: " + std::string(1, typed.at(given.key)) + ": account " +
                   platform::cp437_to_utf8(given.key) + " has records in " +
                   std::string(rule.file) + " and would be " +
                   std::string(type_word(typed.at(given.key))) + " account, " +
                   std::string(rule.why) + ": keep its type, or remove those records";
          });
        }
      }
    }
  }
  if (posted_lines) {
    GivenKeys::Walk walk(plan.line_accounts);
    GivenKey given;
    while (walk.next(given)) {
      if (const auto found = held.find({*posted_lines, given.key}); found != held.end()) {
        first.note(given.place, [&] { return refusal(given.key, *found->second); });
      }
    }
  }
  first.raise(sources);
}

bool is_period(std::string_view text) {
  return text.size() == 4 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The statements add the open months to each account's forward balance. Months closed by a
// later first open period drop out of them unless the forward balances carry them; months opened
// again by an earlier one are added to forward balances that a closing made to carry them, and so
// are counted twice, unless they only undo a move made without the forward balances.
std::optional<std::string> closed_months_warning(const std::optional<std::string>& before,
                                                 const std::optional<std::string>& after,
                                                 const Plan& plan) {
  if (!before || !after || plan.forward_balances_given) return std::nullopt;
  // A record damaged before the load (which --replace put right) gives no period to compare.
  if (before->size() != ControlRecord::Length || after->size() != ControlRecord::Length) {
    return std::nullopt;
  }
  const auto from = ledger_files::read_text(*before, ControlRecord::FirstOpenPeriod);
  const auto to = ledger_files::read_text(*after, ControlRecord::FirstOpenPeriod);
  const auto was = ledger_files::Period::from_yymm(from);
  const auto now = ledger_files::Period::from_yymm(to);
  if (!was || !now || *was == *now) return std::nullopt;
  const bool back = *now < *was;
  const auto first = back ? *now : *was;
  const auto last = (back ? *was : *now).plus_months(-1);
  const auto months = first == last ? "the month " + ledger_files::period_display(first.yymm())
                                    : "the months " + ledger_files::period_display(first.yymm()) +
                                          " to " + ledger_files::period_display(last.yymm());
  const auto moved = "kelto: FirstOpenPeriod moved " + std::string(back ? "back " : "") + "from " +
                     from + " to " + to + " without GLACTVTY's ForwardBalance: the statements ";
  if (back) {
    return moved + "now add what " + months +
           " brought to each account's ForwardBalance, and so count it twice where the "
           "ForwardBalance carries it already, as a closing leaves it (the README tells how "
           "months are closed)";
  }
  return moved + "leave out what " + months +
         " brought until each account's ForwardBalance carries it (the README tells how months "
         "are closed)";
}

// The months open run from the first open period to the current one: a control record left with
// its first open period after its current period opens no month, and every job refuses the
// books. Nor may more months be open than an activity record holds: the oldest would have no
// amounts, and the statements, the proof list and the posting would each read the books in a
// way of their own (opening a period refuses to go past it too). (The ledger never moves the
// current period back, so the check before the writes holds.)
void check_open_months(const std::string& control, const std::string& where) {
  const auto first = ledger_files::read_text(control, ControlRecord::FirstOpenPeriod);
  const auto current = ledger_files::read_text(control, ControlRecord::CurrentPeriod);
  if (!is_period(first) || !is_period(current)) return;
  const auto open = ledger_files::month_index(current) - ledger_files::month_index(first) + 1;
  if (open < 1) {
    throw LoadFault{where, "FirstOpenPeriod: " + first + " is after the CurrentPeriod " + current +
                               ", so no month would be open"};
  }
  if (open > ledger_files::ACTIVITY_SLOT_COUNT) {
    throw LoadFault{
        where, "FirstOpenPeriod: " + first + " would open " + std::to_string(open) +
                   " months to the CurrentPeriod " + current + "; an activity record holds " +
                   std::to_string(ledger_files::ACTIVITY_SLOT_COUNT) + ", so no more may be open"};
  }
}

// Posted entries are kept for the months from the current period back: none kept would have the
// posted entries report refuse every period as gone while its entries are on file, and no period
// could ever be opened.
void check_months_kept(const std::string& control, const std::string& where) {
  const auto kept = ledger_files::read_text(control, ControlRecord::PostedMonthsKept);
  if (kept.empty() || kept.find_first_not_of('0') != std::string::npos) return;
  throw LoadFault{where, "PostedMonthsKept: \"" + kept +
                             "\" keeps no month of posted entries: the posted entries report "
                             "would refuse every period, and no period could be opened; give 1 "
                             "or more"};
}

// The posted entries report offers no period before the oldest month of posted entries: one after
// the current period would have it refuse every period while its entries are on file.
void check_posted_data_start(const std::string& control, const std::string& where) {
  const auto oldest = ledger_files::read_text(control, ControlRecord::PostedDataStart);
  const auto current = ledger_files::read_text(control, ControlRecord::CurrentPeriod);
  if (!is_period(oldest) || !is_period(current) ||
      ledger_files::month_index(oldest) <= ledger_files::month_index(current)) {
    return;
  }
  throw LoadFault{where, "PostedDataStart: " + oldest + " is after the CurrentPeriod " + current +
                             ": the posted entries report would refuse every period; give the "
                             "oldest month of posted entries, or leave it blank"};
}

// The posting's summaries move the year's income and expense onto the current earnings account,
// and the balance sheet moves a closed year's onto the retained earnings account: each must be
// an account the balance sheet lists, up to the accounts of its last account's main number, or it
// would not balance.
void check_earnings_on_balance_sheet(const std::string& control, const std::string& where) {
  const auto last = ledger_files::AccountNumber::parse(
      ledger_files::field_slice(control, ControlRecord::LastBalanceSheetAccount));
  if (!last) return;
  for (const auto* field : EARNINGS_ACCOUNTS) {
    const auto account =
        ledger_files::AccountNumber::parse(ledger_files::field_slice(control, *field));
    if (!account || ledger_files::on_balance_sheet(account->text(), last->text())) continue;
    throw LoadFault{where, std::string(field->name) + ": " + account->text() +
                               " is after the LastBalanceSheetAccount " + last->text() +
                               " and the accounts of its main number: the balance sheet would "
                               "leave it out and would not balance"};
  }
}

// The balance sheet moves a year not yet closed off the current earnings account onto the
// retained earnings account, and a closing moves it so in the files: on one account nothing ever
// moves, and the past years' results stand under the current year's name. A ledger that keeps
// them there leaves the retained earnings account blank.
void check_earnings_accounts_apart(const std::string& control, const std::string& where) {
  const auto current = ledger_files::read_text(control, ControlRecord::CurrentEarningsAccount);
  const auto retained = ledger_files::read_text(control, ControlRecord::RetainedEarningsAccount);
  if (retained.empty() || retained != current) return;
  throw LoadFault{where, "RetainedEarningsAccount: " + retained +
                             " is the CurrentEarningsAccount: a past year's result would never "
                             "move off it, and would stand there as the current year's; give "
                             "another account, or leave it blank to keep every year's result on "
                             "the current earnings account"};
}

// The other modules' lines that find no account of their own go to the post dump account: one
// from 9999.00 on, where the period summaries clear, is an account the proof list finds every
// line on in error, so that none of those entries could be posted.
void check_post_dump_account(const std::string& control, const std::string& where) {
  const auto account = ledger_files::read_text(control, ControlRecord::PostDumpAccount);
  if (account.empty() || account < UNLISTED_FROM) return;
  throw LoadFault{where,
                  "PostDumpAccount: " + account + " is one of the accounts from " +
                      std::string(UNLISTED_FROM) +
                      " on, where the period summaries clear: the proof list would find "
                      "every entry with a line sent to it in error; give an account before " +
                      std::string(UNLISTED_FROM)};
}

// The posting writes a period's summary into the month of the activity it belongs to, and the
// statements count it there while the month is open. Owed for a month after the current period,
// or older than the activity holds, it could never be written, and every posting would end with
// it still owed; owed for a month closed, it would be written where no statement counts it (they
// take the closed months from the forward balances, which lack it), and the balance sheet would
// not balance. Judged of the summaries as the load leaves them against the control record as it
// leaves it; one on file that a control row given puts outside is that row's fault.
void check_owed_summaries_open(DataFiles& files, const Target& target, const Sources& sources,
                               const Plan& plan, bool replace) {
  if (!plan.control_row && plan.owed_periods.empty()) return;
  const auto control = control_as_loaded(files, target, sources, replace);
  if (!control) return;
  const auto first_text = ledger_files::read_text(*control, ControlRecord::FirstOpenPeriod);
  const auto current_text = ledger_files::read_text(*control, ControlRecord::CurrentPeriod);
  const auto first = ledger_files::Period::from_yymm(first_text);
  const auto current = ledger_files::Period::from_yymm(current_text);
  if (!first || !current) return;
  // Why a summary of the period cannot stay owed; none when it may.
  const auto refusal = [&](std::string_view period) -> std::optional<std::string> {
    const auto month = ledger_files::Period::from_yymm(period);
    if (month && !(*month < *first) && !(*current < *month)) return std::nullopt;
    const auto open = "outside the open months, " + ledger_files::period_display(first_text) +
                      " to " + ledger_files::period_display(current_text);
    if (month && ledger_files::ActivitySlot::of_period(*current, *month)) {
      return open +
             ": the posting would write its summary into a closed month, which the statements "
             "take from the forward balances, so the balance sheet would not balance; post "
             "journal entries before the month is closed, which writes it";
    }
    return open +
           ": the posting could never write its summary, and every posting would end with it "
           "still owed";
  };
  FirstFault first_fault;
  std::set<std::string> given;
  for (const auto& [period, place] : plan.owed_periods) {
    given.insert(period);
    if (const auto why = refusal(period)) {
      first_fault.note(place, [&] {
        return "SummaryPeriod: " + period + " (" + ledger_files::period_display(period) + ") is " +
               *why;
      });
    }
  }
  first_fault.raise(sources);
  const std::string owed(SUMMARIES_OWED);
  if (!plan.control_row || (replace && named(sources, owed)) || !target.holds(owed) ||
      files.open(owed) != platform::STATUS_OK) {
    return;
  }
  ledger_files::SummaryDueRecord record;
  for (auto status = files.request(owed, platform::OP_GET_FIRST, record.text);
       status == platform::STATUS_OK;
       status = files.request(owed, platform::OP_GET_NEXT, record.text)) {
    if (record.text.size() != ledger_files::SummaryDueRecord::Length ||
        record.get(ledger_files::SummaryDueRecord::SummaryKind) !=
            std::string_view(&ledger_files::PERIOD_SUMMARY, 1)) {
      continue;
    }
    const auto period = record.get(ledger_files::SummaryDueRecord::SummaryPeriod);
    const auto why = given.contains(period) ? std::nullopt : refusal(period);
    if (!why) continue;
    // The first open period moved past its month, or the current period away from it.
    const auto month = ledger_files::Period::from_yymm(period);
    const bool closed = month && *month < *first &&
                        ledger_files::ActivitySlot::of_period(*current, *month).has_value();
    throw LoadFault{where_of(sources, *plan.control_row),
                    (closed ? "FirstOpenPeriod: " + first_text : "CurrentPeriod: " + current_text) +
                        " leaves the summary owed for " + ledger_files::period_display(period) +
                        " in " + owed + " " + *why};
  }
}

// The control record as the load leaves it holds values the programs can work with.
void check_control_values(DataFiles& files, const Target& target, const Sources& sources,
                          const Plan& plan, bool replace) {
  if (!plan.control_row) return;
  const auto control = control_as_loaded(files, target, sources, replace);
  if (!control) return;
  const auto where = where_of(sources, *plan.control_row);
  check_months_kept(*control, where);
  check_posted_data_start(*control, where);
  check_open_months(*control, where);
  check_earnings_on_balance_sheet(*control, where);
  check_earnings_accounts_apart(*control, where);
  check_post_dump_account(*control, where);
}

// Whether GLACTVTY holds records that this load leaves in place, asked before it writes.
bool activity_kept(DataFiles& files, const Target& target, const Sources& sources, bool replace) {
  const std::string activity(ACTIVITY);
  if ((replace && named(sources, activity)) || !target.holds(activity)) return false;
  if (files.open(activity) != platform::STATUS_OK) {
    throw StorageFailure{activity + " cannot be opened"};
  }
  return holds_records(files, activity);
}

// The control record before the load wrote and after, and whether GLACTVTY held records the
// load left in place: a value the control row moves while they stay may leave them standing
// where they no longer belong.
struct ControlBeforeAndAfter {
  std::optional<std::string> before, after;
  bool activity_on_file = false;

  // The field's value before and after, when a control row given changed it over the activity.
  std::optional<std::pair<std::string, std::string>> moved(const ledger_files::Field& field,
                                                           const Plan& plan) const {
    if (!activity_on_file || !plan.control_row || !before || !after ||
        before->size() != ControlRecord::Length || after->size() != ControlRecord::Length) {
      return std::nullopt;
    }
    auto was = ledger_files::read_text(*before, field);
    auto now = ledger_files::read_text(*after, field);
    if (was == now) return std::nullopt;
    return std::pair{std::move(was), std::move(now)};
  }
};

// An activity record's monthly amounts are counted back from the current period, slot 1 its
// month: a current period the load moves while the activity on file stays puts every amount a
// month or more away from its own, in every statement. Only opening a period moves it, rolling
// the slots with it; a load that moves it gives the activity anew.
void check_current_period_kept(const ControlBeforeAndAfter& control, const Sources& sources,
                               const Plan& plan) {
  const auto moved = control.moved(ControlRecord::CurrentPeriod, plan);
  if (!moved || !is_period(moved->first)) return;
  const auto& [was, now] = *moved;
  throw LoadFault{where_of(sources, *plan.control_row),
                  "CurrentPeriod: " + now + " moves the current period from " + was +
                      ", but the monthly amounts of GLACTVTY on file are counted back from it, "
                      "so every one would stand in another month: opening a period moves it "
                      "with them; else replace GLACTVTY too, its months counted back from " +
                      now};
}

// The posting's summaries move the activity of every account after the last balance-sheet
// account onto the current earnings account, month by month: a last balance-sheet account the
// load moves over an account with amounts on file puts that account on the other side of the
// line, while the summaries already posted have moved its past amounts as it was (on the sample,
// 4100.00 put on the balance sheet gave 697,342.70 of liabilities and equity against 328,307.33
// of assets). A load that moves it gives the activity anew. Asked before the writes, of the
// activity on file then.
void check_balance_sheet_end_kept(DataFiles& files, const ControlBeforeAndAfter& control,
                                  const Sources& sources, const Plan& plan) {
  const auto moved = control.moved(ControlRecord::LastBalanceSheetAccount, plan);
  if (!moved || moved->first.empty()) return;
  const auto& [was, now] = *moved;
  // The accounts that change sides lie after the lower of the two, up to the accounts of the
  // higher's main number.
  const auto& lower = std::min(was, now);
  const auto& higher = std::max(was, now);
  const std::string activity(ACTIVITY);
  const auto& account_file = account_file_named(ACTIVITY);
  std::string record(ledger_files::ActivityRecord::Length, '\xff');
  ledger_files::write_text(record, *account_file.account, lower);
  for (auto status = files.request(activity, platform::OP_GET_GREATER_OR_EQUAL, record);
       status == platform::STATUS_OK;
       status = files.request(activity, platform::OP_GET_NEXT, record)) {
    const auto account = ledger_files::read_text(record, *account_file.account);
    if (!ledger_files::on_balance_sheet(account, higher)) return;
    const bool onto_sheet = ledger_files::on_balance_sheet(account, now);
    if (onto_sheet == ledger_files::on_balance_sheet(account, was) || !holds_an_amount(record)) {
      continue;
    }
    throw LoadFault{
        where_of(sources, *plan.control_row),
        "LastBalanceSheetAccount: " + now + " moves account " + platform::cp437_to_utf8(account) +
            ", which holds amounts in GLACTVTY, " +
            (onto_sheet ? "onto the balance sheet, but the period summaries posted so far have "
                          "moved them onto the current earnings account, where the balance sheet "
                          "would count them again"
                        : "off the balance sheet, but the period summaries posted so far have "
                          "left them off the current earnings account, so that the balance sheet "
                          "would leave them out altogether") +
            ": it would no longer balance; keep it at " + was + ", or replace GLACTVTY too"};
  }
}

bool is_other_module_file(std::string_view name) {
  return std::find(std::begin(OTHER_MODULE_FILES), std::end(OTHER_MODULE_FILES), name) !=
         std::end(OTHER_MODULE_FILES);
}

void create_file(DataFiles& files, const Target& target, const CatalogueEntry& catalogue_entry,
                 const std::string& name) {
  if (target.holds(name)) return;
  if (files.create(name, ledger_files::file_definition(catalogue_entry)) != platform::STATUS_OK) {
    throw StorageFailure{name + " cannot be created"};
  }
  files.close(name);
}

// Loads make the files one at a time: making a file empties it, so two loads that both found it
// missing would have the second empty what the first had written.
constexpr std::string_view CREATION_LOCK = "load.lock";
constexpr auto CREATION_WAIT = std::chrono::seconds(60);

// The definitions a database that is gone left behind: the files they define went with it.
void remove_definitions_left(const fs::path& directory, std::vector<std::string>& warnings) {
  std::vector<fs::path> left;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    const auto& path = entry.path();
    if (path.extension() == ".IDX" && ledger_files::find_data_file(path.stem().string())) {
      left.push_back(path);
    }
  }
  if (error) throw StorageFailure{"the directory cannot be read: " + error.message()};
  for (const auto& path : left) {
    if (!fs::remove(path, error) && error) {
      throw StorageFailure{path.filename().string() + " cannot be removed: " + error.message()};
    }
  }
  if (!left.empty()) {
    warnings.push_back("kelto: " + directory.string() + " held no database (" +
                       std::string(platform::DATABASE_FILE_NAME) + ") beside the definitions of " +
                       std::to_string(left.size()) +
                       " data files: the data files were made afresh, as a first load makes "
                       "them, and hold what this load gave");
  }
}

// Every ledger file that is missing is made empty, and every file the load names. A directory
// without its database is loaded as a first load is; one whose database went while this load
// ran is refused, so that no empty database stands in for it.
void create_missing_files(DataFiles& files, Target& target, const Sources& sources,
                          std::vector<std::string>& warnings) {
  // A load that holds the creation lock may checkpoint, which waits for every reader.
  files.end_shared_read();
  std::optional<platform::FileLock> creating;
  try {
    creating = platform::FileLock::take_before(target.directory() / CREATION_LOCK,
                                               std::chrono::steady_clock::now() + CREATION_WAIT);
  } catch (const std::system_error& error) {
    throw StorageFailure{std::string(CREATION_LOCK) + " cannot be made: " + error.what()};
  }
  if (!creating) {
    throw StorageFailure{"another load has been making the ledger files for a minute"};
  }
  // Under the lock, where no other load makes or finds the database meanwhile.
  const bool fresh = !platform::holds_database(target.directory());
  if (fresh && !target.fresh()) {
    throw StorageFailure{"the data directory holds no database (" +
                         std::string(platform::DATABASE_FILE_NAME) +
                         "): it was removed while the load ran"};
  }
  if (!fresh) target.found_database();
  if (target.fresh()) remove_definitions_left(target.directory(), warnings);
  for (const auto& catalogue_entry : ledger_files::data_file_catalogue()) {
    if (catalogue_entry.per_station || is_other_module_file(catalogue_entry.name)) continue;
    create_file(files, target, catalogue_entry, std::string(catalogue_entry.name));
  }
  for (const auto& source : sources.tables) {
    create_file(files, target, *source.catalogue_entry, source.file_name);
  }
  target.found_database();
}

// The definitions of the files the programs make themselves, where the dictionary lacks them.
// The dictionary stays open: the lock set ends on it.
void complete_dictionary(DataFiles& files) {
  const std::string dictionary(DICTIONARY);
  files.open(dictionary);
  for (const auto& catalogue_entry : ledger_files::data_file_catalogue()) {
    if (catalogue_entry.dictionary_name.empty()) continue;
    auto definition = ledger_files::definition_record_for(catalogue_entry);
    auto probe = definition.text;
    if (files.request(dictionary, platform::OP_GET_EQUAL, probe) == platform::STATUS_OK) continue;
    if (files.request(dictionary, platform::OP_INSERT, definition.text) != platform::STATUS_OK) {
      throw StorageFailure{"the definition " + std::string(catalogue_entry.dictionary_name) +
                           " cannot be written"};
    }
  }
}

class Writer {
 public:
  Writer(DataFiles& files, const Sources& sources) : files_(files), sources_(sources) {}
  void write_all(bool replace);
  void raise_last_serial(long highest);

 private:
  void empty_file(const std::string& name);
  void write_table(const Source& source);
  void write_row(const Source& source, CsvTable& table);
  std::int16_t store(const Source& source, std::int16_t operation, std::string record);

  DataFiles& files_;
  const Sources& sources_;
  std::map<std::string, bool> empty_at_start_;
  std::minstd_rand line_keys_{std::random_device{}()};
};

void Writer::empty_file(const std::string& name) {
  std::string record;
  while (files_.request(name, platform::OP_GET_FIRST, record) == platform::STATUS_OK) {
    if (files_.request(name, platform::OP_DELETE, record) != platform::STATUS_OK) {
      throw StorageFailure{name + " cannot be emptied"};
    }
  }
}

void Writer::write_all(bool replace) {
  for (const auto& source : sources_.tables) {
    if (empty_at_start_.contains(source.file_name)) continue;
    if (files_.open(source.file_name) != platform::STATUS_OK) {
      throw StorageFailure{source.file_name + " cannot be opened"};
    }
    const bool holds = holds_records(files_, source.file_name);
    if (replace && holds) empty_file(source.file_name);
    empty_at_start_[source.file_name] = replace || !holds;
  }
  for (const auto& source : sources_.tables) write_table(source);
}

void Writer::write_table(const Source& source) {
  CsvTable table(source.path, *source.catalogue_entry);
  while (table.next_row()) write_row(source, table);
}

std::int16_t Writer::store(const Source& source, std::int16_t operation, std::string record) {
  if (source.catalogue_entry->protected_lines) {
    ledger_files::scramble_line_record(operation, record, ledger_files::draw_line_key(line_keys_));
  }
  return files_.request(source.file_name, operation, record);
}

// A new key is inserted; a key on file takes the columns the row gives and keeps the rest.
void Writer::write_row(const Source& source, CsvTable& table) {
  auto record = blank_record(*source.catalogue_entry);
  table.apply_to(record);
  auto operation = platform::OP_INSERT;
  if (!empty_at_start_[source.file_name]) {
    auto stored = record;
    if (files_.request(source.file_name, platform::OP_GET_EQUAL, stored) == platform::STATUS_OK) {
      // A damaged record keeps no columns to merge with; --replace loads the file afresh.
      if (stored.size() != source.catalogue_entry->record_length) {
        throw LoadFault{table.where(), "the record on file with this key is damaged (" +
                                           std::to_string(stored.size()) + " characters where " +
                                           source.file_name + "'s records have " +
                                           std::to_string(source.catalogue_entry->record_length) +
                                           "); --replace loads the file afresh"};
      }
      if (source.catalogue_entry->protected_lines) {
        try {
          ledger_files::unscramble_and_verify_line_record(platform::OP_GET_EQUAL, stored);
        } catch (const frame::RunTimeError&) {
          throw LoadFault{table.where(), "the line on file with this key fails its checksum"};
        }
      }
      table.apply_to(stored);
      record = std::move(stored);
      operation = platform::OP_UPDATE;
    }
  }
  table.check_filled(record);
  check_record_left(source.file_name, record, table.where());
  if (store(source, operation, std::move(record)) != platform::STATUS_OK) {
    throw StorageFailure{table.where() + ": the record cannot be written"};
  }
}

// Waiting entries loaded above the control record's last serial number move it up to theirs.
void Writer::raise_last_serial(long highest) {
  if (highest == 0) return;
  const std::string name = "GLCTL";
  // Books without a control record have no serial number to move.
  const auto opened = files_.open(name);
  if (opened == platform::STATUS_FILE_MISSING) return;
  if (opened != platform::STATUS_OK) {
    throw StorageFailure{"the control record cannot be read (status " + std::to_string(opened) +
                         ")"};
  }
  ControlRecord control;
  const auto read = files_.request(name, platform::OP_GET_FIRST, control.text);
  if (read == platform::STATUS_END_OF_FILE) return;
  if (read != platform::STATUS_OK) {
    throw StorageFailure{"the control record cannot be read (status " + std::to_string(read) + ")"};
  }
  if (control.text.size() != ControlRecord::Length) {
    throw StorageFailure{
        ledger_files::damaged_record_text("GLCTL", control.text.size(), ControlRecord::Length)};
  }
  if (serial_value(control.get(ControlRecord::LastSerialNumber)) < highest) {
    control.set(ControlRecord::LastSerialNumber, std::to_string(highest));
    if (files_.request(name, platform::OP_UPDATE, control.text) != platform::STATUS_OK) {
      throw StorageFailure{"the control record's last serial number cannot be written"};
    }
  }
}

// Made only once the load is found sound, so that a refused first load leaves nothing.
void make_directory(const fs::path& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) {
    throw LoadFault{"kelto", "the data directory " + directory.string() +
                                 " cannot be made: " + error.message()};
  }
}

void write_sources(Target& target, const Sources& sources, Plan& plan, bool replace,
                   std::vector<std::string>& warnings) {
  // A load makes a database only where none stood when it began: one that goes while it runs
  // is not made again empty under the files it had.
  platform::KeyedFileManager manager(
      {.data_directory = target.directory(), .may_create_database = target.fresh()});
  DataFiles files(manager);
  std::vector<fs::path> staged;
  try {
    // Checked first so that a refused load makes no file, and again inside the lock set, where
    // the check and the writes are one unit: no posting run can post an entry or take a serial
    // between them.
    check_against_journal(files, target, sources, plan, replace);
    check_control_accounts(files, target, sources, plan, replace, false);
    check_chart_accounts(files, target, sources, plan, replace);
    check_control_values(files, target, sources, plan, replace);
    check_owed_summaries_open(files, target, sources, plan, replace);
    const auto reports = judge_reports(sources);
    make_directory(target.directory());
    staged = stage_reports(target.directory(), reports);
    create_missing_files(files, target, sources, warnings);
    files.begin_lock_set();
    check_against_journal(files, target, sources, plan, replace);
    check_chart_accounts(files, target, sources, plan, replace);
    const auto retyped = memo_retyping_fault(files, target, sources, replace);
    ControlBeforeAndAfter control{first_record_on_file(files, target, CONTROL),
                                  control_as_loaded(files, target, sources, replace),
                                  activity_kept(files, target, sources, replace)};
    // Judged on the activity as it stood: amounts this load gives were moved by no summary.
    check_balance_sheet_end_kept(files, control, sources, plan);
    Writer writer(files, sources);
    writer.write_all(replace);
    writer.raise_last_serial(plan.highest_serial);
    check_control_accounts(files, target, sources, plan, replace, true);
    check_earnings_account_types(files, target, sources, plan);
    check_own_records(files, target, sources, plan);
    if (retyped) throw *retyped;
    control.after = first_record_on_file(files, target, CONTROL);
    check_current_period_kept(control, sources, plan);
    if (auto warning = closed_months_warning(control.before, control.after, plan)) {
      warnings.push_back(std::move(*warning));
    }
    complete_dictionary(files);
    files.commit(DICTIONARY);
    manager.close_all_files();
    manager.sync_to_disk();
    place_reports(staged);
  } catch (...) {
    manager.abandon_open_work();
    remove_staged(staged);
    throw;
  }
}

}  // namespace

std::optional<std::string> load_data_files(const fs::path& data_directory,
                                           const std::vector<fs::path>& paths, bool replace,
                                           std::vector<std::string>* warnings) {
  std::vector<std::string> warned;
  try {
    const auto sources = collect_sources(paths);
    Target target(data_directory);
    Plan plan;
    check_rows(plan, sources, target, replace);
    write_sources(target, sources, plan, replace, warned);
    if (warnings) *warnings = std::move(warned);
  } catch (const LoadFault& fault) {
    return fault.line();
  } catch (const StorageFailure& failure) {
    return "kelto: the data files in " + data_directory.string() +
           " cannot be written, nothing was loaded: " + failure.what;
  } catch (const platform::ScratchFailure& failure) {
    return "kelto: the keys of the load cannot be kept for its checks, nothing was loaded: " +
           failure.what;
  } catch (const frame::RunTimeError& error) {
    // A record on file that the checks could not read: the work was given up, so say so rather
    // than end without a word.
    const auto detail = error.detail().empty() ? frame::describe_error(error.number())
                                               : platform::cp437_to_utf8(error.detail());
    return "kelto: the data files in " + data_directory.string() +
           " could not be read for the load, nothing was loaded: " + detail;
  }
  return std::nullopt;
}

int load_command(const Command& command) {
  const std::vector<fs::path> paths(command.paths.begin(), command.paths.end());
  std::vector<std::string> warnings;
  if (auto refusal = load_data_files(command.data, paths, command.replace, &warnings)) {
    tell(*refusal);
    return frame::OUTCOME_ERROR;
  }
  for (const auto& warning : warnings) tell(warning);
  return frame::OUTCOME_DONE;
}

}  // namespace kelto::host
