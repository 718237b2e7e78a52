// A backup by dump comes back by load with every record as it was, byte for byte, and loads run
// at once into one new data directory each land whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "frame/decimal_text.h"
#include "host/csv_dump.h"
#include "host/csv_load.h"
#include "host/csv_table.h"
#include "host/data_files.h"
#include "host/kelto_command.h"
#include "ledger_files/catalogue.h"
#include "ledger_files/columns.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_records.h"
#include "ledger_files/line_protection.h"
#include "ledger_files/period.h"
#include "ledger_files/summary_records.h"
#include "platform/terminal.h"
#include "posting/support/books.h"

namespace kelto::host {
namespace {

namespace fs = std::filesystem;
using ledger_files::CatalogueEntry;
using ledger_files::Kind;

using testing::SAMPLE;

// Every record of every data file in the directory, in key order; a journal line without its
// protection key byte, which is drawn anew whenever the line is written.
using Books = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> data_file_names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const auto name = entry.path().stem().string();
    if (entry.path().extension() == ".IDX" && ledger_files::find_data_file(name)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

Books records_of(const fs::path& directory) {
  Books books;
  platform::KeyedFileManager manager({directory});
  DataFiles files(manager);
  for (const auto& name : data_file_names(directory)) {
    const auto* catalogue_entry = ledger_files::find_data_file(name);
    EXPECT_EQ(files.open(name), platform::STATUS_OK) << name;
    auto& records = books[name];
    std::string record;
    auto operation = platform::OP_GET_FIRST;
    while (files.request(name, operation, record) == platform::STATUS_OK) {
      if (catalogue_entry->protected_lines) {
        ledger_files::unscramble_and_verify_line_record(operation, record);
        record[0] = ' ';
      }
      records.push_back(record);
      operation = platform::OP_GET_NEXT;
    }
    files.close(name);
  }
  return books;
}

class RoundTripTest : public ::testing::Test {
 protected:
  RoundTripTest() { root = testing::make_scratch_directory("round-trip"); }
  ~RoundTripTest() override { fs::remove_all(root); }

  // Dumps every file of `from`, as a backup does, and loads the dumps into a new directory.
  fs::path dump_and_load(const fs::path& from) {
    const auto backup = root / "backup";
    fs::create_directories(backup);
    for (const auto& name : data_file_names(from)) {
      std::ofstream out(backup / (name + ".csv"), std::ios::binary);
      const auto problem = dump_data_file(from, name, out);
      EXPECT_FALSE(problem) << *problem;
    }
    const auto restored = root / "restored";
    const auto refusal = load_data_files(restored, {backup}, false);
    EXPECT_FALSE(refusal) << *refusal;
    return restored;
  }

  int kelto(const fs::path& data, const std::string& arguments) {
    const auto bin = std::getenv("KELTO_BIN");
    const std::string command = std::string("'") + (bin ? bin : "") + "/kelto' --data '" +
                                data.string() + "' --now 2026-12-30T09:15 " + arguments +
                                " >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static void expect_same_records(const Books& original, const Books& restored) {
    ASSERT_EQ(restored.size(), original.size());
    for (const auto& [name, records] : original) {
      const auto& again = restored.at(name);
      ASSERT_EQ(again.size(), records.size()) << name;
      for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(again[i], records[i]) << name << " record " << i + 1;
      }
    }
  }

  fs::path root;
};

TEST_F(RoundTripTest, ThePostedSampleCompanyComesBackRecordForRecord) {
  const auto data = root / "data";
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  // An extraordinary entry on accounts that have no extraordinary activity yet: posting makes
  // their activity records.
  const auto entry = root / "entry";
  fs::create_directories(entry);
  std::ofstream(entry / "GLWRKJE.csv")
      << "SerialNumber,SerialSuffix,EntryPeriod,EntryDate,EntryKind,EntryText1\n"
      << "000238,0,2612,261231,E,Flood damage written off\n";
  std::ofstream(entry / "GLWRKAMT.csv")
      << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n"
      << "000238,0,001,1030.00,2612,12.50,0\n000238,0,002,1010.00,2612,0,12.50\n";
  // An amount that is not whole cents, as books added up in binary fractions hold one; posting
  // adds in whole cents and does not touch October's.
  std::ofstream(entry / "GLACTVTY.csv") << "Account,ActivityKind,MonthlyAmounts3\n"
                                        << "1020.00,0,-6230.410000000005\n";
  ASSERT_EQ(load_data_files(data, {entry}, false), std::nullopt);
  ASSERT_EQ(kelto(data, "run LDUAPPLY --options 1226 --to printer --keys F9"), 0);
  const auto books = records_of(data);

  // A new activity record is zero bytes beyond its fields, as posting made it.
  const auto& activity = books.at("GLACTVTY");
  const auto made = std::find_if(activity.begin(), activity.end(), [](const std::string& record) {
    return record.starts_with("1030.001");
  });
  ASSERT_NE(made, activity.end());
  EXPECT_EQ(made->substr(224), std::string(26, '\0'));

  // The books hold what a careless dump loses: an amount that is not whole cents, and the proof
  // list's flag in the posted headers.
  bool inexact = false;
  for (const auto& record : books.at("GLACTVTY")) {
    for (int slot = 1; slot <= ledger_files::ACTIVITY_SLOT_COUNT; ++slot) {
      const auto value =
          ledger_files::read_double(record, ledger_files::ActivityRecord::MonthlyAmounts, slot);
      inexact = inexact || std::round(value * 100) / 100 != value;
    }
  }
  EXPECT_TRUE(inexact);
  const auto& posted = books.at("GLPSTJE");
  EXPECT_TRUE(std::any_of(posted.begin(), posted.end(),
                          [](const std::string& header) { return header[85] == '0'; }));

  expect_same_records(books, records_of(dump_and_load(data)));
}

// Random books that fill every column with what its kind may hold: texts with leading blanks,
// commas, quotes and letters beyond ASCII, and binary amounts that sums of cents leave a hair
// off the cent, as posting does.
class RandomBooks {
 public:
  explicit RandomBooks(unsigned seed) : random_(seed) {}

  // A record begins as the ledger begins a new one: activity as posting makes it, zero bytes
  // beyond its fields, every other file's in blanks.
  std::string record(const CatalogueEntry& catalogue_entry) {
    ledger_files::ActivityRecord posted;
    posted.clear_to_zero_bytes();
    auto record = catalogue_entry.name == "GLACTVTY"
                      ? posted.text
                      : std::string(catalogue_entry.record_length, ' ');
    const auto of_key = ledger_files::key_fields(catalogue_entry.fields, catalogue_entry.keys[0]);
    for (const auto& column : ledger_files::columns_of(catalogue_entry.fields)) {
      const auto& field = *column.field;
      if (field.kind == Kind::Binary) {
        ledger_files::write_double(record, field, amount(), column.index);
      } else if (!(field.may_be_blank && below(3)) && !blank_wanted(record, field)) {
        auto value = text(field);
        if (value.empty() && std::find(of_key.begin(), of_key.end(), &field) != of_key.end()) {
          value = "K";
        }
        ledger_files::write_text(record, field, value, column.index);
      }
    }
    return record;
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  // The period of a year-to-date summary owed is blank.
  static bool blank_wanted(std::string_view record, const ledger_files::Field& field) {
    const auto& when = field.blank_when;
    return when.position > 0 && record.substr(when.position - 1, when.value.size()) == when.value;
  }
  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
    return text;
  }
  double amount() {
    switch (below(6)) {
      case 0:
        return 0.0;
      case 1:
        return -0.0;
      case 2:  // a sum of cents, as posting keeps it
        return (below(2000000) - 1000000) / 100.0 + (below(2000000) - 1000000) / 100.0 +
               below(1000) / 100.0;
      case 3: {  // amounts of cents added one after another in binary, a hair off the cent
        double sum = 0.0;
        for (int n = below(400); n >= 0; --n) sum += (below(2000000) - 1000000) / 100.0;
        return std::ldexp(sum, below(8));
      }
      default:
        return (static_cast<double>(below(1 << 30)) * 4000 - 2e12) / 100.0;
    }
  }
  std::string text(const ledger_files::Field& field) {
    switch (field.kind) {
      case Kind::Period: {
        const auto month = 1 + below(12);
        return digits(2) + (month < 10 ? "0" : "") + std::to_string(month);
      }
      case Kind::Account:
        return digits(4) + "." + digits(2);
      case Kind::Digits:
        return digits(field.width);
      case Kind::Month: {
        const auto month = 1 + below(12);
        return (month < 10 ? "0" : "") + std::to_string(month);
      }
      case Kind::Count:
        return digits(1 + below(field.width));
      case Kind::RightCount:  // as the ledger writes them, without leading zeros
        return std::to_string(below(static_cast<int>(std::pow(10, field.width))));
      case Kind::Date: {
        const auto month = 1 + below(12), day = 1 + below(28);
        return digits(2) + (month < 10 ? "0" : "") + std::to_string(month) + (day < 10 ? "0" : "") +
               std::to_string(day);
      }
      case Kind::Flag: {
        std::string flags(field.width == 1 ? 1 : below(field.width + 1), ' ');
        for (auto& c : flags) c = field.values[below(static_cast<int>(field.values.size()))];
        return flags;
      }
      case Kind::Amount:
      case Kind::RightAmount:
        return (below(2) ? "-" : "") + std::to_string(below(10000000)) + "." + digits(2);
      case Kind::RightText:
        return digits(1 + below(field.width));
      default: {
        static constexpr std::string_view LETTERS = "Ab z,\"\x82\x9C\xE1-9";
        std::string text(below(field.width + 1), ' ');
        for (auto& c : text) c = LETTERS[below(static_cast<int>(LETTERS.size()))];
        const auto last = text.find_last_not_of(' ');
        text.erase(last == std::string::npos ? 0 : last + 1);
        return text;
      }
    }
  }
  std::minstd_rand random_;
};

TEST_F(RoundTripTest, LargeRandomBooksComeBackRecordForRecord) {
  const auto data = root / "data";
  // The first load makes every file; the station files are named by their CSV files.
  const auto empty = root / "empty";
  fs::create_directories(empty);
  for (const auto* name : {"GLTJE001", "GLTAM001", "GLRPO001", "AR2GL", "CB2GL", "PA2GL",
                           "APACCTCN", "PBCONTRL", "MBCTL"}) {
    const auto& catalogue_entry = *ledger_files::find_data_file(name);
    std::ofstream(empty / (std::string(name) + ".csv")) << catalogue_entry.fields[0].name << "\n";
  }
  ASSERT_EQ(load_data_files(data, {empty}, false), std::nullopt);

  RandomBooks random(20261230);
  {
    platform::KeyedFileManager manager({data});
    DataFiles files(manager);
    files.begin_lock_set();
    std::minstd_rand line_keys(7);
    std::vector<std::pair<std::string, std::string>> waiting_lines, posted_lines;
    std::vector<std::string> chart_accounts;
    std::vector<std::string> earnings_accounts;
    std::map<std::string, std::string> not_of_type;   // the account types each account may not take
    std::pair<std::string, std::string> open_months;  // the control record's, drawn before GLSUMDUE
    for (const auto& name : data_file_names(data)) {
      if (name == "ZNIDX") continue;  // the definitions the load made
      const auto& catalogue_entry = *ledger_files::find_data_file(name);
      ASSERT_EQ(files.open(name), platform::STATUS_OK);
      const bool one_record =
          ledger_files::key_fields(catalogue_entry.fields, catalogue_entry.keys[0]).empty();
      const int count = one_record ? 1 : 2000;
      for (int i = 0; i < count; ++i) {
        auto record = random.record(catalogue_entry);
        if (name == "GLCTL") {
          // Above every serial, as the control record is in sound books.
          ledger_files::write_text(record, ledger_files::ControlRecord::LastSerialNumber, "999999");
          // Its first open period is neither after its current one nor more months before it
          // than an activity record holds, as in books the ledger keeps.
          auto first =
              ledger_files::read_text(record, ledger_files::ControlRecord::FirstOpenPeriod);
          auto current =
              ledger_files::read_text(record, ledger_files::ControlRecord::CurrentPeriod);
          if (ledger_files::month_index(first) > ledger_files::month_index(current)) {
            std::swap(first, current);
          }
          if (ledger_files::month_index(current) - ledger_files::month_index(first) >=
              ledger_files::ACTIVITY_SLOT_COUNT) {
            first = ledger_files::Period::from_yymm(current)
                        ->plus_months(1 - ledger_files::ACTIVITY_SLOT_COUNT)
                        .yymm();
          }
          ledger_files::write_text(record, ledger_files::ControlRecord::FirstOpenPeriod, first);
          ledger_files::write_text(record, ledger_files::ControlRecord::CurrentPeriod, current);
          open_months = {first, current};
          // Its accounts are in the chart, as they are in sound books.
          using ledger_files::ControlRecord;
          for (const auto* field :
               {&ControlRecord::CurrentEarningsAccount, &ControlRecord::RetainedEarningsAccount,
                &ControlRecord::PostDumpAccount}) {
            chart_accounts.push_back(ledger_files::read_text(record, *field));
          }
          // Its earnings accounts lie on the balance sheet and are no memo accounts.
          auto last = ledger_files::read_text(record, ControlRecord::LastBalanceSheetAccount);
          for (const auto* field :
               {&ControlRecord::CurrentEarningsAccount, &ControlRecord::RetainedEarningsAccount}) {
            earnings_accounts.push_back(ledger_files::read_text(record, *field));
            last = std::max(last, earnings_accounts.back());
          }
          ledger_files::write_text(record, ControlRecord::LastBalanceSheetAccount, last);
          // Its post dump account takes postings: no group or memo account.
          not_of_type[ledger_files::read_text(record, ControlRecord::PostDumpAccount)] += "GM";
          // Its oldest month of posted entries is not after its current one.
          if (ledger_files::read_text(record, ControlRecord::PostedDataStart) > current) {
            ledger_files::write_text(record, ControlRecord::PostedDataStart, first);
          }
          // It keeps posted entries for a month at least.
          if (ledger_files::read_text(record, ControlRecord::PostedMonthsKept)
                  .find_first_not_of('0') == std::string::npos) {
            ledger_files::write_text(record, ControlRecord::PostedMonthsKept, "12");
          }
        }
        // Activity, budgets and posted lines are for accounts of the chart; the posting run's
        // summaries clear into 9999.00, which the chart need not hold.
        if (name == "GLACTVTY" || name == "GLBUDGET" || name == "GLPSTAMT") {
          const auto& account = name == "GLACTVTY"   ? ledger_files::ActivityRecord::Account
                                : name == "GLBUDGET" ? ledger_files::BudgetRecord::Account
                                                     : ledger_files::JournalLineRecord::Account;
          const auto number = ledger_files::read_text(record, account);
          if (number < "9999.00") chart_accounts.push_back(number);
          // A group account holds none of these records, nor a memo account a budget.
          not_of_type[number] += name == "GLBUDGET" ? "GM" : "G";
        }
        // A period's totals are owed for an open month, and are those of balanced entries of
        // amounts an account keeps to the cent: their debits come to their credits.
        if (name == "GLSUMDUE") {
          using ledger_files::SummaryDueRecord;
          if (ledger_files::read_text(record, SummaryDueRecord::SummaryKind) == "N") {
            ASSERT_FALSE(open_months.first.empty());
            const auto& [first, current] = open_months;
            const auto open = ledger_files::month_index(current) - ledger_files::month_index(first);
            ledger_files::write_text(
                record, SummaryDueRecord::SummaryPeriod,
                ledger_files::Period::from_yymm(first)->plus_months(random.below(open + 1)).yymm());
          }
          for (const auto* field :
               {&SummaryDueRecord::BalanceSheetCredits, &SummaryDueRecord::BalanceSheetDebits,
                &SummaryDueRecord::OtherCredits}) {
            const long long cents = random.below(1'000'000'000) - 500'000'000;
            ledger_files::write_text(record, *field, frame::cents_amount_text(cents));
          }
          const auto amount = [&](const ledger_files::Field& field) {
            return ledger_files::read_text(record, field);
          };
          ledger_files::write_text(
              record, SummaryDueRecord::OtherDebits,
              frame::decimal_text_arithmetic(
                  frame::DecimalOp::DEC_SUBTRACT,
                  frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD,
                                                 amount(SummaryDueRecord::BalanceSheetCredits),
                                                 amount(SummaryDueRecord::OtherCredits)),
                  amount(SummaryDueRecord::BalanceSheetDebits)));
        }
        // The statements save the output block as the options form leaves it.
        if (name == "GLRPO001") {
          ledger_files::write_text(
              record, ledger_files::ReportOptionsRecord::SavedOutputBlock,
              random.below(2) ? "S  1               N  0" : "3 12               Y255");
        }
        if (name == "GLWRKJE" || name == "GLPSTJE") {
          // Waiting and posted entries never share a serial: posted ones begin with 0.
          record[0] = name == "GLPSTJE" ? '0' : static_cast<char>('1' + random.below(9));
        }
        if (name == "GLWRKAMT") {
          // A waiting line belongs to a waiting entry: it takes the serial of one made below.
          using ledger_files::JournalLineRecord;
          auto serial = ledger_files::read_text(record, JournalLineRecord::SerialNumber);
          serial[0] = static_cast<char>('1' + random.below(9));
          ledger_files::write_text(record, JournalLineRecord::SerialNumber, serial);
          waiting_lines.emplace_back(
              serial, ledger_files::read_text(record, JournalLineRecord::SerialSuffix));
        }
        if (name == "GLPSTAMT") {
          // A posted line belongs to a posted entry, whose serial begins with 0.
          using ledger_files::JournalLineRecord;
          auto serial = ledger_files::read_text(record, JournalLineRecord::SerialNumber);
          serial[0] = '0';
          ledger_files::write_text(record, JournalLineRecord::SerialNumber, serial);
          posted_lines.emplace_back(
              serial, ledger_files::read_text(record, JournalLineRecord::SerialSuffix));
        }
        if (catalogue_entry.protected_lines) {
          ledger_files::scramble_line_record(platform::OP_INSERT, record,
                                             ledger_files::draw_line_key(line_keys));
        }
        const auto status = files.request(name, platform::OP_INSERT, record);
        ASSERT_TRUE(status == platform::STATUS_OK || status == platform::STATUS_DUPLICATE_KEY);
      }
    }
    // Each line's entry gets a header, unless one was drawn with its serial already.
    for (const auto& [file, entries] :
         {std::pair{"GLWRKJE", &waiting_lines}, std::pair{"GLPSTJE", &posted_lines}}) {
      const auto& headers = *ledger_files::find_data_file(file);
      for (const auto& [serial, suffix] : *entries) {
        auto record = random.record(headers);
        using ledger_files::JournalHeaderRecord;
        ledger_files::write_text(record, JournalHeaderRecord::SerialNumber, serial);
        ledger_files::write_text(record, JournalHeaderRecord::SerialSuffix, suffix);
        const auto status = files.request(file, platform::OP_INSERT, record);
        ASSERT_TRUE(status == platform::STATUS_OK || status == platform::STATUS_DUPLICATE_KEY);
      }
    }
    const auto& chart = *ledger_files::find_data_file("GLACCTNN");
    for (const auto& account : chart_accounts) {
      if (account.empty()) continue;
      auto record = random.record(chart);
      ledger_files::write_text(record, ledger_files::AccountRecord::Account, account);
      // The account drawn for the chart before, or this one.
      auto operation = platform::OP_INSERT;
      if (files.request("GLACCTNN", platform::OP_GET_EQUAL, record) == platform::STATUS_OK) {
        operation = platform::OP_UPDATE;
      }
      auto refused = not_of_type[account];
      if (std::find(earnings_accounts.begin(), earnings_accounts.end(), account) !=
          earnings_accounts.end()) {
        refused += "GM";
      }
      const auto type = ledger_files::read_text(record, ledger_files::AccountRecord::AccountType);
      if (!type.empty() && refused.find(type) != std::string::npos) {
        ledger_files::write_text(record, ledger_files::AccountRecord::AccountType, "N");
      }
      ASSERT_EQ(files.request("GLACCTNN", operation, record), platform::STATUS_OK);
    }
    files.commit("GLCTL");
  }
  const auto books = records_of(data);
  ASSERT_GT(books.at("GLACTVTY").size(), 1900u);

  expect_same_records(books, records_of(dump_and_load(data)));
}

// A posting run cut short leaves the totals it owes in GLSUMDUE, the year-to-date summary's with
// a blank period: a backup taken then comes back too.
TEST_F(RoundTripTest, BooksLeftByAPostingCutShortComeBackRecordForRecord) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("the posting cut short at request " + std::to_string(n));
    ASSERT_LT(n, 1000) << "no request left a year-to-date summary owed";
    posting::testing::PostingBooks books;
    // Current earnings on the balance sheet; posted entries kept from the first open month.
    books.write_control({.last_balance_sheet = "3900.00", .posted_data_start = "2601"});
    ledger_files::ControlFile control;
    books.rewrite_record(control, platform::OP_GET_FIRST, [&] {
      control.record.set(ledger_files::ControlRecord::FiscalYearEndMonth, "12");
    });
    books.add_standard_chart();
    books.add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
    books.add_entry({"000002", "2601", {{"1200.00", "9.00", ""}, {"5000.00", "", "9.00"}}, 'Y'});
    books.add_entry({"000003", "2611", {{"1100.00", "25.50", ""}, {"4000.00", "", "25.50"}}});
    // The year-to-date summary is written with the last such entry: a run cut short between the
    // two leaves it owed.
    books.add_entry({"000004", "2602", {{"1200.00", "3.00", ""}, {"5000.00", "", "3.00"}}, 'Y'});
    int requests = 0;
    books.prepare_files = [&](platform::KeyedFileManager& files) {
      // Only the posting pass, after the proof list has passed the entries.
      const auto& options = books.hand_over.common.OptionsString;
      if (options.empty() || options[0] != 'C') return;
      files.inject_failure(
          [&requests, n](const platform::FileRequest&) { return ++requests == n; });
    };
    books.fixture.terminal.keys = {platform::function_key(9)};
    books.fixture.terminal.polled_keys = {"x"};
    books.run("LDUAPPLY", "1226L");
    books.prepare_files = nullptr;
    const auto owed = books.summaries_due();
    if (!owed.starts_with("Y") && owed.find("\nY") == std::string::npos) continue;
    EXPECT_NE(owed.find("Y    "), std::string::npos) << owed;
    const auto directory = books.fixture.directory;
    auto original = records_of(directory);
    auto restored = records_of(dump_and_load(directory));
    // These books were made without the file dictionary, which the load writes.
    original.erase("ZNIDX");
    restored.erase("ZNIDX");
    expect_same_records(original, restored);
    break;
  }
}

// A record that holds a control character (put there by no load, which refuses them) is dumped
// with a blank in its place, as every report prints it, and each value so changed is named: the
// dump loads back, and the books come back as the reports showed them.
TEST_F(RoundTripTest, AControlCharacterARecordHoldsIsDumpedAsABlankAndNamed) {
  const auto data = root / "data";
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  const auto damage = [&](const std::string& name, const ledger_files::Field& field,
                          std::string_view raw) {
    platform::KeyedFileManager manager({data});
    DataFiles files(manager);
    files.begin_lock_set();
    std::string record;
    ASSERT_EQ(files.open(name), platform::STATUS_OK);
    ASSERT_EQ(files.request(name, platform::OP_GET_FIRST, record), platform::STATUS_OK);
    record.replace(static_cast<std::size_t>(field.position - 1), raw.size(), raw);
    ASSERT_EQ(files.request(name, platform::OP_UPDATE, record), platform::STATUS_OK);
    files.commit(name);
  };
  // An escape sequence, a line feed and a bell inside a text, and a text padded with code 0.
  damage("GLACCTNN", ledger_files::AccountRecord::Description, "Ca\x1b[2Jsh\non\x07hand");
  damage("GLWRKJE", ledger_files::JournalHeaderRecord::EntryText1,
         std::string("Credit\x7f", 7) + std::string(23, '\0'));
  auto expected = records_of(data);
  expected["GLACCTNN"][0].replace(7, 17, "Ca [2Jsh on hand ");
  expected["GLWRKJE"][0].replace(22, 30, "Credit" + std::string(24, ' '));

  const auto scratch = root / "run";
  fs::create_directories(scratch);
  struct Dumped {
    const char* file;
    const char* said;
    const char* row;
  };
  for (const auto& [file, said, row] :
       {Dumped{"GLACCTNN", "Description: a control character (code 27)",
               "\r\n1010.00,Ca [2Jsh on hand,N,"},
        Dumped{"GLWRKJE", "EntryText1: a control character (code 127)", ",N,Credit,"}}) {
    const auto dump = testing::run_kelto(data, scratch, std::string("dump ") + file);
    EXPECT_EQ(dump.status, 1) << file;
    EXPECT_EQ(dump.err,
              std::string("kelto: ") + file + " line 2: " + said + " is written as a blank\n");
    EXPECT_NE(dump.out.find(row), std::string::npos) << file;
  }

  auto restored = records_of(dump_and_load(data));
  expected.erase("ZNIDX");
  restored.erase("ZNIDX");
  expect_same_records(expected, restored);
}

// A journal line changed outside the ledger stops its dump, which names the line and its entry.
TEST_F(RoundTripTest, ALineChangedOutsideTheLedgerIsNamedByTheDump) {
  const auto data = root / "data";
  ASSERT_EQ(load_data_files(data, {SAMPLE}, false), std::nullopt);
  {
    platform::KeyedFileManager manager({data});
    DataFiles files(manager);
    files.begin_lock_set();
    std::string record;
    ASSERT_EQ(files.open("GLWRKAMT"), platform::STATUS_OK);
    ASSERT_EQ(files.request("GLWRKAMT", platform::OP_GET_FIRST, record), platform::STATUS_OK);
    record[30] = static_cast<char>(record[30] ^ 1);
    ASSERT_EQ(files.request("GLWRKAMT", platform::OP_UPDATE, record), platform::STATUS_OK);
    files.commit("GLWRKAMT");
  }
  const auto scratch = root / "run";
  fs::create_directories(scratch);
  const auto dump = testing::run_kelto(data, scratch, "dump GLWRKAMT");
  EXPECT_EQ(dump.status, 2);
  EXPECT_EQ(dump.err,
            "kelto: GLWRKAMT holds a line changed outside the ledger: line 001 of entry 000227 "
            "fails its checksum\n");
}

TEST_F(RoundTripTest, LoadsAtOnceIntoOneNewDirectoryAllLand) {
  const auto data = root / "data";
  const auto offices = root / "offices";
  fs::create_directories(offices);
  std::ofstream(offices / "ZNOFFICE.csv") << "OfficeCode,OfficeName\n0009,Harbour office\n";
  const auto bin = std::getenv("KELTO_BIN");
  // Four loads of the sample and four of one office, started together; each notes its status.
  std::string script;
  for (int i = 0; i < 8; ++i) {
    const auto& what = i % 2 ? offices : SAMPLE;
    script += "('" + std::string(bin ? bin : "") + "/kelto' --data '" + data.string() + "' load '" +
              what.string() + "' 2>'" + (root / ("err" + std::to_string(i))).string() +
              "'; echo $? >'" + (root / ("status" + std::to_string(i))).string() + "') & ";
  }
  ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  for (int i = 0; i < 8; ++i) {
    std::ifstream status(root / ("status" + std::to_string(i)));
    std::ifstream err(root / ("err" + std::to_string(i)));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(status), {}), "0\n") << i;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), "") << i;
  }

  // Every load's records are there, none emptied by a file made again, and no staged copy left.
  const auto books = records_of(data);
  EXPECT_EQ(books.at("GLACCTNN").size(), 56u);
  EXPECT_EQ(books.at("ZNOFFICE").size(), 3u);
  EXPECT_EQ(books.at("GLPSTJE").size(), 54u);
  for (const auto& entry : fs::directory_iterator(data)) {
    EXPECT_NE(entry.path().extension(), ".loading") << entry.path();
  }
  EXPECT_TRUE(fs::exists(data / "UNPST001.RPT"));
}

}  // namespace
}  // namespace kelto::host
