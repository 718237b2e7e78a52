// The Tideway Traders books and the statement runs over them.
#include "statements_books.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "frame/common_block.h"
#include "ledger_files/catalogue.h"
#include "ledger_files/data_file.h"
#include "ledger_files/dictionary_record.h"
#include "ledger_files/file_dictionary.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/period.h"

namespace kelto::testing {
namespace {

using namespace ledger_files;

AccountRecord account(std::string number, std::string description, char type = 'N',
                      std::string office = "0001", std::string department = "PRD") {
  AccountRecord record;
  record.set(AccountRecord::Account, number);
  record.set(AccountRecord::Description, description);
  record.set(AccountRecord::AccountType, std::string(1, type));
  record.set(AccountRecord::OfficeCode, office);
  record.set(AccountRecord::DepartmentCode, department);
  return record;
}

struct Sub {
  std::string heading, caption, first, last;
};
StatementLayoutRecord section(std::string code, std::string first, std::string last,
                              std::string credit, std::string title, std::vector<Sub> subs,
                              std::string total, std::string running = "") {
  StatementLayoutRecord record;
  using L = StatementLayoutRecord;
  record.set(L::LayoutCode, code);
  record.set(L::FirstMainAccount, first);
  record.set(L::LastMainAccount, last);
  record.set(L::CreditSection, credit);
  record.set(L::SectionTitle, title);
  // The layout numbers its subsections from 1. A section given none, such as the liabilities,
  // leaves these fields as a new record has them.
  for (std::size_t i = 0; i < subs.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    record.set(L::SubsectionHeadings, subs[i].heading, n);
    record.set(L::SubtotalCaptions, subs[i].caption, n);
    record.set(L::SubsectionFirstAccounts, subs[i].first, n);
    record.set(L::SubsectionLastAccounts, subs[i].last, n);
  }
  record.set(L::SectionTotalCaption, total);
  record.set(L::RunningTotalCaption, running);
  return record;
}

std::string amount_text(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

std::string yymm(int month_index) { return Period::from_month_index(month_index).yymm(); }

// Every month from the first to the last, both as YYMM.
void each_month(const std::string& first, const std::string& last,
                const std::function<void(const std::string&)>& action) {
  // Counting by month index carries the run over a year's end, from 2512 to 2601. Both ends are
  // included, and a last month before the first gives no call.
  for (int m = month_index(first); m <= month_index(last); ++m) action(yymm(m));
}

// A file of the catalogue as the tests write it: any record text.
class RawFile : public DataFileBase {
 public:
  explicit RawFile(const CatalogueEntry& entry) : DataFileBase(entry) {}
  std::string text;

 protected:
  std::string& buffer() override { return text; }
};

// Sends one operation through the frame's request block and returns the status left there, 0 for
// success. create() and insert() throw on another status, so a test stops rather than run over
// half-written books.
int request(frame::Frame& frame, DataFileBase& file, std::int16_t operation) {
  frame.request.Operation = operation;
  access_with_key(frame, file, 0);
  return frame.request.Status;
}

void create(frame::Frame& frame, RawFile& file) {
  frame.common().CreateBlock = platform::write_create_block(file_definition(file.entry()));
  if (request(frame, file, platform::OP_CREATE) != 0) {
    throw std::runtime_error("could not create " + file.name(frame));
  }
}

void insert(frame::Frame& frame, RawFile& file, const std::string& text) {
  file.text = text;
  if (request(frame, file, platform::OP_INSERT) != 0) {
    throw std::runtime_error("could not insert into " + file.name(frame) + ": " + text);
  }
}

// The 24 slots, the carried and the forward balance of one activity record for the books'
// current period.
ActivityRecord activity_record(const Books& books, const BookActivity& activity) {
  ActivityRecord record;
  record.clear_to_zero_bytes();
  record.set(ActivityRecord::Account, activity.account);
  record.set(ActivityRecord::ActivityKind, std::string(1, activity.kind));
  const auto amount = [&](int m) {
    const auto found = activity.months.find(yymm(m));
    return found == activity.months.end() ? 0.0 : found->second;
  };
  const int current = month_index(books.current);
  const int first_open = month_index(books.first_open);
  // The window is 24 months ending with the current one: 2501 to 2612, or 2502 to 2701 once
  // January is open.
  const int oldest = current - 23;
  const bool balance = books.is_balance_sheet(activity.account);
  // True for the month after the year end: January for a year end of 12 (12 % 12 + 1 = 1), July
  // for 6.
  const auto year_start = [&](int m) { return (m - 1) % 12 + 1 == books.year_end_month % 12 + 1; };
  // What has left the window: all of it for a balance, the oldest year's part for the rest.
  double carried = activity.take_on;
  // The first key is taken as the earliest month. Without entries the loop below does nothing and
  // the take-on amount is carried as it is.
  const int earliest =
      activity.months.empty() ? oldest : month_index(activity.months.begin()->first);
  for (int m = earliest; m < oldest; ++m) {
    // At a year start an income or expense account begins again with that month's amount. With the
    // window from 2502, the bank carries 2,250.00 + 225.00 = 2,475.00 and Shop sales carries
    // January 2025's -900.00 alone.
    carried = !balance && year_start(m) ? amount(m) : carried + amount(m);
  }
  // The forward balance is what stood before the first open period: for a balance account the
  // carried amount and the window's months up to it, for the rest the fiscal year up to it. If
  // 2611 is the first open period of a year ending in December, Shop sales brings forward 10 x
  // -1,000.00 = -10,000.00; if that period starts a year, the sum is 0.
  double forward = 0;
  if (balance) {
    forward = carried;
    for (int m = oldest; m < first_open; ++m) forward += amount(m);
  } else {
    int start = first_open;
    while (!year_start(start)) --start;
    for (int m = start; m < first_open; ++m) forward += amount(m);
  }
  record.set_number(ActivityRecord::CarriedBalance, carried);
  record.set_number(ActivityRecord::ForwardBalance, forward);
  for (int slot = 1; slot <= ACTIVITY_SLOT_COUNT; ++slot) {
    record.set_monthly_amount(*ActivitySlot::of(slot), amount(current - slot + 1));
  }
  return record;
}

ControlRecord control_record(const Books& books) {
  ControlRecord record;
  using C = ControlRecord;
  record.set(C::CompanyName, books.company);
  record.set(C::FiscalYearEndMonth, books.year_end_month < 10
                                        ? "0" + std::to_string(books.year_end_month)
                                        : std::to_string(books.year_end_month));
  record.set(C::CurrentEarningsAccount, books.current_earnings);
  record.set(C::FirstOpenPeriod, books.first_open);
  record.set(C::CurrentPeriod, books.current);
  // One character a slot, from slot 1, the current month, back to the oldest, with "1" where a
  // fiscal year begins. For a December year end and 2612 current these are slot 12 (2601) and slot
  // 24 (2501); with 2701 current they are slots 1 and 13.
  std::string flags;
  const int current = month_index(books.current);
  for (int slot = 1; slot <= ACTIVITY_SLOT_COUNT; ++slot) {
    const int m = current - slot + 1;
    flags += (m - 1) % 12 + 1 == books.year_end_month % 12 + 1 ? '1' : '0';
  }
  record.set(C::YearStartFlags, flags);
  record.set(C::LedgerSetupStep, "99");
  record.set(C::LastBalanceSheetAccount, books.last_balance_sheet);
  record.set(C::RetainedEarningsAccount, books.retained_earnings);
  record.set(C::FooterLine1, books.footer1);
  record.set(C::FooterLine2, books.footer2);
  record.set(C::StatementSubtitle, books.subtitle);
  record.set(C::NegativeStyle, books.negative_style);
  return record;
}

}  // namespace

// Finds the record of an account and kind, or adds an empty one, so an account can have two
// records, as Materials does for kinds 0 and 1. The result refers into the activity list, and a
// later call that adds a record can invalidate it: use it at once.
BookActivity& Books::activity_of(const std::string& number, char kind) {
  for (auto& record : activity) {
    if (record.account == number && record.kind == kind) return record;
  }
  activity.push_back({number, kind, 0, {}});
  return activity.back();
}

Books tideway_books() {
  Books books;
  books.chart = {
      account("1010.00", "Bank"),
      account("1100.00", "Debtors", 'G'),
      account("1100.10", "Debtors - shop", 'N', "0002", "SAL"),
      account("1100.20", "Debtors - trade"),
      account("1600.00", "Equipment"),
      account("1950.00", "Order book", 'M'),
      account("2100.00", "Creditors"),
      account("3000.00", "Share capital"),
      account("3800.00", "Retained earnings"),
      account("3900.00", "Current earnings"),
      account("4010.00", "Shop sales", 'N', "0002", "SAL"),
      account("4150.00", "Sundry sales"),
      account("4210.00", "Repairs"),
      account("5010.00", "Materials"),
      account("5100.00", "Wages"),
      account("5500.00", "Office costs", 'G'),
      account("5500.10", "Telephone", 'N', "0002", "SAL"),
      account("5500.20", "Stationery", 'M'),
      account("9999.00", "Summary clearing"),
  };
  // The sections' ranges follow one another from 1000 to 5999. Sundry sales, 4150.00, is inside
  // SALES but in neither of its subsections (4000 to 4099 and 4200 to 4299), which gives the
  // statements an account that no subsection covers.
  books.layout = {
      section("1", "1000", "1999", "", "ASSETS",
              {{"CURRENT ASSETS", "Total current assets", "1000", "1499"},
               {"FIXED ASSETS", "Net fixed assets", "1500", "1999"}},
              "TOTAL ASSETS"),
      section("3", "2000", "2999", "C", "LIABILITIES", {}, "TOTAL LIABILITIES"),
      section("2", "3000", "3999", "C", "EQUITY", {}, "TOTAL EQUITY",
              "TOTAL LIABILITIES AND EQUITY"),
      section("4", "4000", "4999", "C", "SALES",
              {{"PRODUCT SALES", "Total product sales", "4000", "4099"},
               {"SERVICE SALES", "Total service sales", "4200", "4299"}},
              "NET SALES"),
      section("5", "5000", "5999", "", "EXPENSES", {}, "TOTAL EXPENSES", "NET INCOME"),
  };
  // Income and expense by month, debit positive.
  const auto book = [&](const std::string& number, const std::string& first,
                        const std::string& last, double amount, char kind = '0') {
    each_month(first, last,
               [&](const std::string& m) { books.activity_of(number, kind).months[m] += amount; });
  };
  // Income is credit and so negative. Shop sales come to 11 x 1,000.00 + 1,500.00 = 12,500.00 for
  // 2026, and the year's result without the memo account to 16,750.00 - 12,840.00 = 3,910.00.
  book("4010.00", "2501", "2512", -900);
  book("4010.00", "2601", "2611", -1000);
  book("4010.00", "2612", "2612", -1500);
  book("4150.00", "2505", "2505", -150);
  book("4150.00", "2608", "2608", -200);
  book("4150.00", "2612", "2612", -50);
  book("4210.00", "2501", "2512", -250);
  book("4210.00", "2601", "2610", -300);
  book("4210.00", "2611", "2611", -400);
  book("4210.00", "2612", "2612", -600);
  book("5010.00", "2501", "2512", 350);
  book("5010.00", "2601", "2610", 400);
  book("5010.00", "2611", "2611", 500);
  book("5010.00", "2612", "2612", 700);
  book("5010.00", "2612", "2612", 100, '1');  // an extraordinary item
  book("5100.00", "2501", "2512", 550);
  book("5100.00", "2601", "2612", 600);
  book("5500.10", "2501", "2512", 25);
  book("5500.10", "2601", "2610", 30);
  book("5500.10", "2612", "2612", 40);
  book("5500.20", "2601", "2610", 10);
  book("5500.20", "2612", "2612", 10);
  // The balance sheet: take-on balances at the end of 2024.
  books.activity_of("1010.00").take_on = 2250;
  // Without the memo Order book the take-on balances cancel out: 2,250 + 1,200 + 800 + 6,000 =
  // 10,250 of debits against 2,400 + 5,000 + 2,850 of credits. A changed amount needs its
  // counterpart.
  books.activity_of("1100.10").take_on = 1200;
  books.activity_of("1100.20").take_on = 800;
  books.activity_of("1600.00").take_on = 6000;
  books.activity_of("1950.00").take_on = 5000;
  books.activity_of("2100.00").take_on = -2400;
  books.activity_of("3000.00").take_on = -5000;
  books.activity_of("3800.00").take_on = -2850;
  books.activity_of("3900.00");
  books.activity_of("9999.00");
  // Each month's result reaches the bank, and the period summary takes it to current
  // earnings; 2025's result is closed into retained earnings in January 2026.
  each_month("2501", "2610", [&](const std::string& m) {
    // The net is read from what is already booked, so the income and expense entries have to come
    // first. The memo Stationery and the clearing account are left out. For January 2025 it is
    // -900 - 250 + 350 + 550 + 25 = -225.
    double net = 0;
    for (const auto& record : books.activity) {
      if (!books.is_balance_sheet(record.account) && record.account != "5500.20" &&
          record.account != "9999.00") {
        const auto found = record.months.find(m);
        if (found != record.months.end()) net += found->second;
      }
    }
    // These calls wait until the loop over books.activity has ended, because activity_of may add a
    // record and move the list. A profit is a negative net: January 2025 puts 225 on the bank and
    // -225 on current earnings.
    books.activity_of("1010.00").months[m] += -net;
    books.activity_of("3900.00").months[m] += net;
    books.activity_of("9999.00").months[m] += -net;
  });
  // 2025 earned 12 x 225 plus May's 150 of sundry sales, 2,850 in all. Moving it leaves current
  // earnings with 2026 alone and takes retained earnings from 2,850 to 5,700.
  books.activity_of("3900.00").months["2601"] += 2850;
  books.activity_of("3800.00").months["2601"] += -2850;
  // November and December 2026.
  books.activity_of("1010.00").months["2611"] += 500;
  // November cancels out: the bank's 500 is 300 of profit, 100 collected from debtors and 100 more
  // owed to creditors. December does too: bank 800 and debtors 300 against 390 more owed and 710
  // of profit.
  books.activity_of("1100.20").months["2611"] += -100;
  books.activity_of("2100.00").months["2611"] += -100;
  books.activity_of("3900.00").months["2611"] += -300;
  books.activity_of("9999.00").months["2611"] += 300;
  books.activity_of("1010.00").months["2612"] += 800;
  books.activity_of("1100.10").months["2612"] += 300;
  books.activity_of("2100.00").months["2612"] += -290;
  books.activity_of("2100.00", '1').months["2612"] += -100;  // the extraordinary item owed
  books.activity_of("3900.00").months["2612"] += -710;
  books.activity_of("9999.00").months["2612"] += 710;
  books.activity_of("1950.00").months["2612"] += 250;
  // Budgets for 2025 to 2027.
  const auto budget = [&](const std::string& number, double amount, const std::string& first,
                          const std::string& last) {
    // One record for each month. Unlike book, a second call for the same account and month would
    // add a second record and not raise the first.
    each_month(first, last, [&](const std::string& m) {
      BudgetRecord record;
      record.set(BudgetRecord::Account, number);
      record.set(BudgetRecord::BudgetPeriod, m);
      record.set(BudgetRecord::BudgetAmount, amount_text(amount));
      books.budgets.push_back(record);
    });
  };
  budget("4010.00", -1000, "2501", "2712");
  budget("4210.00", -300, "2501", "2712");
  budget("5010.00", 450, "2501", "2712");
  budget("5100.00", 600, "2501", "2712");
  budget("5500.10", 35, "2601", "2612");
  budget("5500.00", 100, "2601", "2612");  // a group account: never listed
  budget("5500.20", 10, "2601", "2612");   // a memo account: never listed
  return books;
}

// Posts January 2027, 1,100 of sales less 1,050 of expense and so 50 of profit, and moves the
// current period on. first_open is not touched, so 2026 stays unclosed. A second call would post
// the month twice.
void Books::open_january() {
  const auto add = [&](const std::string& number, double amount) {
    activity_of(number).months["2701"] += amount;
  };
  add("4010.00", -1100);
  add("5010.00", 450);
  add("5100.00", 600);
  add("1010.00", 50);
  add("3900.00", -50);
  add("9999.00", 50);
  current = "2701";
}

void write_books(frame::Frame& frame, const Books& books) {
  // The station has to agree with the 001 that options_text writes and with the REPORT.001 that
  // report_lines reads.
  frame.StationCode = "001";
  std::map<std::string, std::vector<std::string>> records;
  records["GLCTL"] = {control_record(books).text};
  for (const auto& r : books.chart) records["GLACCTNN"].push_back(r.text);
  for (const auto& r : books.layout) records["GLRANGE"].push_back(r.text);
  for (const auto& a : books.activity)
    records["GLACTVTY"].push_back(activity_record(books, a).text);
  for (const auto& r : books.budgets) records["GLBUDGET"].push_back(r.text);
  for (const auto& [code, name] : books.offices) {
    OfficeRecord r;
    r.set(OfficeRecord::OfficeCode, code);
    r.set(OfficeRecord::OfficeName, name);
    records["ZNOFFICE"].push_back(r.text);
  }
  for (const auto& [code, name] : books.departments) {
    DepartmentRecord r;
    r.set(DepartmentRecord::DepartmentCode, code);
    r.set(DepartmentRecord::DepartmentName, name);
    records["ZNDEPT"].push_back(r.text);
  }
  records["GLRPO"] = {ReportOptionsRecord{}.text};
  // Added behind the standard records of the same file. The loop below walks the catalogue, so
  // records under a name it does not hold, or for a file it skips, are not written.
  for (const auto& [name, texts] : books.more_records) {
    records[name].insert(records[name].end(), texts.begin(), texts.end());
  }
  // Every file is made and filled in one unit of work, as a loader would.
  std::vector<std::unique_ptr<RawFile>> files;
  frame.request.LockState = 1;
  for (const auto& entry : data_file_catalogue()) {
    // Files kept per station are not made here, except GLRPO when the books ask for station
    // options.
    if (entry.per_station && entry.name != "GLRPO") continue;
    if (entry.name == "GLRPO" && !books.station_options) continue;
    // The list owns each file by pointer, so this reference holds while the list grows, and the
    // files live until the unit of work is ended.
    auto& file = *files.emplace_back(std::make_unique<RawFile>(entry));
    create(frame, file);
    if (entry.name == "ZNIDX") {
      for (const auto& defined : data_file_catalogue()) {
        // The dictionary also describes the catalogue files that are skipped here, as long as they
        // have a dictionary name.
        if (!defined.dictionary_name.empty())
          insert(frame, file, definition_record_for(defined).text);
      }
    }
    for (const auto& text : records[std::string(entry.name)]) insert(frame, file, text);
  }
  // The end request goes once, through the first file, and comes before the closes.
  request(frame, *files.front(), platform::OP_END_LOCK);
  frame.request.LockState = 0;
  for (auto& file : files) close_data_file(frame, *file);
}

std::string options_text(std::string options, int output_block_base, char destination) {
  // Pads or cuts the options so that the output block starts at column output_block_base, counted
  // from 1. With 69, eight letters of options grow to 68 columns; the destination is column 69 and
  // the station columns 70 to 72.
  options.resize(static_cast<std::size_t>(output_block_base - 1), ' ');
  std::string block(40, ' ');
  block[0] = destination;
  block.replace(1, 3, "001");
  return options + block;
}

void StatementRun::start(const frame::ProgramDefinition& definition, const frame::ProgramMain& main,
                         const std::string& options, std::string setup_step, std::string stack) {
  auto& block = frame().common();
  block.HandOverCode = hand_over_code;
  block.OptionsString = options;
  block.CurrentProgramName = definition.name;
  // Readable marks, so that a test can compare where they fall in the report's lines.
  block.PrintEjectString = "<EJECT>";
  block.PrintSetupString = "<SETUP>";
  block.PrintEndString = "<END>";
  frame::write_parameter(block, frame::parameter::SETUP_STEP, setup_step);
  stack.resize(5, ' ');
  frame::write_parameter(block, frame::parameter::STACK_MIRROR, stack);
  next = frame::run_program(frame(), definition, main);
}

Line& Line::at(int column, std::string_view text) {
  // Columns count from 1. The line grows with blanks when needed and text already there is
  // overwritten, so at(5, "Bank") on an empty line gives four blanks and the word.
  const auto start = static_cast<std::size_t>(column - 1);
  if (text_.size() < start + text.size()) text_.resize(start + text.size(), ' ');
  text_.replace(start, text.size(), text);
  return *this;
}

Line::operator std::string() const {
  // Trims a copy, as report_lines trims what it reads, so that trailing blanks never decide a
  // comparison.
  auto text = text_;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> blank_lines(int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), "");
}

std::string waiting_header(const std::string& serial, const std::string& period) {
  ledger_files::JournalHeaderRecord entry;
  entry.set(ledger_files::JournalHeaderRecord::SerialNumber, serial);
  entry.set(ledger_files::JournalHeaderRecord::SerialSuffix, "0");
  entry.set(ledger_files::JournalHeaderRecord::EntryPeriod, period);
  return entry.text;
}

void StatementRun::restart() {
  // The hand-over is copied out before the frame is replaced; terminal, files and printer are the
  // fixture's own and carry on, so the written books remain. References to the old frame are void
  // afterwards.
  auto hand_over = fixture.frame->hand_over;
  fixture.frame = std::make_unique<frame::Frame>(std::move(hand_over), fixture.terminal,
                                                 *fixture.files, *fixture.printer);
}

void expect_lines(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  // A different count ends this function at once, which keeps the index below within both lists;
  // the calling test goes on.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

std::vector<std::string> StatementRun::report_lines() const {
  // A report that was not written reads as no lines at all. Binary mode keeps the characters as
  // they are, and only blanks at the end of a line are removed.
  std::ifstream file(fixture.directory / "REPORT.001", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kelto::testing
