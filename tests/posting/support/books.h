// Small sets of books for the posting programs' tests: every ledger file made in a temporary
// data directory, a chart, a control record and waiting entries written through the access
// routines, the programs run in-process the way they chain, and the books read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "platform/keyed_files.h"
#include "support/frame_fixture.h"

namespace kelto::posting::testing {

struct Line {
  std::string account, debit, credit;
};

struct Entry {
  std::string serial;
  std::string period;
  std::vector<Line> lines;
  char kind = ' ';
  char flag = ' ';
  char suffix = '0';
  std::string entry_number = "0001";
};

struct Control {
  std::string first_open = "2601";
  std::string current = "2612";
  std::string last_balance_sheet = "2999.99";
  std::string earnings = "3900.00";
  std::string last_serial = "100";
  std::string months_kept = "24";
  std::string year_start_flags = std::string(24, '0');
  std::string setup_step = "4";
  std::string posted_data_start = "8801";
};

// Net amounts in cents by account and activity kind ("1200.00/0"): the months by slot, the
// forward balance and the year-to-date entries amount, and the carried balance.
struct AccountAmounts {
  std::map<int, long long> months;
  long long forward = 0, year_to_date = 0, carried = 0;
  bool operator==(const AccountAmounts&) const = default;
};
using Balances = std::map<std::string, AccountAmounts>;

struct PostedEntry {
  ledger_files::PostedHeaderRecord header;
  std::vector<ledger_files::JournalLineRecord> lines;
};

class PostingBooks {
 public:
  PostingBooks();
  virtual ~PostingBooks() = default;

  void write_control(const Control& control);
  // A normal account unless `type` says otherwise ("G" group, "M" memo).
  void add_account(const std::string& account, const std::string& description = "An account",
                   const std::string& type = "N");
  void add_entry(const Entry& entry);
  // A chart with the accounts the entries of the tests use.
  void add_standard_chart();
  // An activity record that `set` fills; its amounts are zero otherwise.
  void add_activity(const std::string& account,
                    const std::function<void(ledger_files::ActivityRecord&)>& set, char kind = '0');
  // Totals owed to the summary keyed `key` (its kind, then its period).
  void owe(const std::string& key, const std::string& balance_debits,
           const std::string& other_credits, const std::string& balance_credits = "0.00",
           const std::string& other_debits = "0.00");

  // Runs the program with the options and follows the chain through the posting programs; the
  // name of the program it ends with (the menu, KVXOUTPT or KVXSHOWR) comes back.
  std::string run(const std::string& program, const std::string& options = {});
  // Runs one program start with the hand-over as it stands.
  frame::NextProgram run_once(const std::string& program);
  // Called with each program's file manager before the program runs.
  std::function<void(platform::KeyedFileManager&)> prepare_files;

  // One record written through the file's access routine, the file opened for it and closed
  // after; the status comes back.
  int insert_record(ledger_files::DataFileBase& file);
  // Reads a record (`read` with the key in the file's record), lets `change` alter it, rewrites it.
  void rewrite_record(ledger_files::DataFileBase& file, std::int16_t read,
                      const std::function<void()>& change);
  // Every record of the file in key order.
  template <typename File>
  std::vector<decltype(File::record)> records(File& file) {
    std::vector<decltype(File::record)> all;
    for (bool more =
             request(file, platform::OP_OPEN) == 0 && request(file, platform::OP_GET_FIRST) == 0;
         more; more = request(file, platform::OP_GET_NEXT) == 0) {
      all.push_back(file.record);
    }
    ledger_files::close_data_file(*fixture.frame, file);
    return all;
  }

  std::vector<ledger_files::JournalHeaderRecord> waiting_headers();
  std::vector<PostedEntry> posted_entries();
  std::vector<ledger_files::JournalLineRecord> waiting_lines();
  ledger_files::ControlRecord control_record();
  Balances balances();
  std::string summaries_due();
  std::vector<std::string> printed_lines();

  // The invariants every run keeps: each entry added is wholly waiting or wholly posted, the
  // posted lines balance, and the activity records hold exactly the posted lines.
  void expect_books_sound();

  int request(ledger_files::DataFileBase& file, std::int16_t operation);

  ::kelto::testing::FrameFixture fixture;
  frame::HandOver hand_over;
  std::vector<Entry> entries_added;
};

class PostingTest : public ::testing::Test, public PostingBooks {};

// Cents of an amount text.
long long cents(std::string_view amount);

}  // namespace kelto::posting::testing
