// A benchmark, not a timed test: the detail report of large posted books, with the time it took
// and the process's peak memory. Run with --gtest_also_run_disabled_tests;
// KELTO_BENCH_ENTRIES sets the number of four-line entries (50,000: 200,000 lines).
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "journal_books.h"
#include "journals/posted_entries_report.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::journals {
namespace {

using namespace ledger_files;

// At 2,000, account_of runs from 1000.00 to 2999.00, the last balance sheet account set in load; a
// chart of more than 9,000 would need a fifth digit.
constexpr int ACCOUNTS = 2000;

// Pads with zeros on the left: digits(7, 3) gives "007". The value must not be negative or have
// more digits than the width, since the unsigned subtraction would wrap and the string constructor
// throw.
std::string digits(int value, int width) {
  auto text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

std::string account_of(int n) { return digits(1000 + n, 4) + ".00"; }

// The process's peak resident memory in KiB, from the kernel's status file.
long peak_memory_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The label is six characters long; atol skips the blanks after it and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

class PostedReportBenchmark : public JournalBooks {
 protected:
  // The books in one unit of work, as a loader writes them.
  void load(int entries) {
    ControlRecord control;
    control.set(ControlRecord::CompanyName, "Benchmark Books");
    control.set(ControlRecord::FiscalYearEndMonth, "12");
    control.set(ControlRecord::PostedMonthsKept, "12");
    control.set(ControlRecord::FirstOpenPeriod, "2601");
    control.set(ControlRecord::CurrentPeriod, "2612");
    control.set(ControlRecord::PostedDataStart, "2601");
    control.set(ControlRecord::LastBalanceSheetAccount, "2999.00");
    set_control(control);
    auto& f = frame();
    AccountFile chart;
    ActivityFile activity;
    PostedHeaderFile headers;
    PostedLineFile lines;
    const std::initializer_list<DataFileBase*> files{&chart, &activity, &headers, &lines};
    for (auto* file : files) put(*file, platform::OP_OPEN);
    // Set once the files are open and kept until after OP_END_LOCK, so that all the inserts fall
    // in the one unit.
    f.request.LockState = 1;
    for (int a = 0; a < ACCOUNTS; ++a) {
      chart.record.clear();
      chart.record.set(AccountRecord::Account, account_of(a));
      chart.record.set(AccountRecord::Description, "Account " + std::to_string(a));
      chart.record.set(AccountRecord::AccountType, "N");
      put(chart, platform::OP_INSERT);
      activity.record.clear_to_zero_bytes();
      activity.record.set(ActivityRecord::Account, account_of(a));
      activity.record.set(ActivityRecord::ActivityKind, "0");
      put(activity, platform::OP_INSERT);
    }
    for (int e = 0; e < entries; ++e) {
      const auto serial = digits(e + 1, 6);
      // The months go round with the entries: entry 0 falls in 2601, entry 11 in 2612 and entry 12
      // in 2601 again, all within the periods of the control record.
      const auto period = "26" + digits(e % 12 + 1, 2);
      headers.record.clear();
      headers.record.set(PostedHeaderRecord::SerialNumber, serial);
      headers.record.set(PostedHeaderRecord::SerialSuffix, "0");
      headers.record.set(PostedHeaderRecord::EntryNumber, "BK" + period.substr(2));
      headers.record.set(PostedHeaderRecord::EntryPeriod, period);
      headers.record.set(PostedHeaderRecord::EntryText1, "Entry " + serial);
      put(headers, platform::OP_INSERT);
      for (int l = 0; l < 4; ++l) {
        lines.record.clear();
        lines.record.set(JournalLineRecord::SerialNumber, serial);
        lines.record.set(JournalLineRecord::SerialSuffix, "0");
        lines.record.set(JournalLineRecord::LineNumber, digits(l + 1, 3));
        // Four neighbouring accounts to an entry, so 500 entries go once round the chart: entry
        // 499 takes accounts 1996 to 1999 and entry 500 starts at 0 again. With 50,000 entries
        // each account gets 100 lines.
        lines.record.set(JournalLineRecord::Account, account_of((e * 4 + l) % ACCOUNTS));
        lines.record.set(JournalLineRecord::LinePeriod, period);
        lines.record.set(l % 2 ? JournalLineRecord::CreditAmount : JournalLineRecord::DebitAmount,
                         std::to_string(e % 500 + 1) + ".25");
        put(lines, platform::OP_INSERT);
      }
    }
    f.request.Operation = platform::OP_END_LOCK;
    access_with_key(f, headers, 0);
    f.request.LockState = 0;
    for (auto* file : files) close_data_file(f, *file);
  }

  // Sends one request for the file with the record as the caller filled it. ASSERT_EQ returns from
  // put alone: a failed request fails the test, but load goes on.
  void put(DataFileBase& file, std::int16_t operation) {
    frame().request.Operation = operation;
    access_with_key(frame(), file, 0);
    ASSERT_EQ(frame().request.Status, 0) << file.entry().name;
  }
};

TEST_F(PostedReportBenchmark, DISABLED_DetailReportOfLargeBooks) {
  const char* size = std::getenv("KELTO_BENCH_ENTRIES");
  // Text that isn't a number gives 0 and so no entries; the six-digit serial allows 999,999 at
  // most.
  const int entries = size ? std::atoi(size) : 50'000;
  load(entries);
  // The peak never falls, so the later figure includes loading the books; only a rise above this
  // one is due to the report.
  const long memory_before = peak_memory_kib();
  std::string options(107, ' ');
  options.replace(0, 9, "01261226D");
  options[84] = 'S';
  const auto start = std::chrono::steady_clock::now();
  const auto next = run(posted_entries_report_program(), run_posted_entries_report, options);
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  // An EXPECT, so the figures are printed even when another program comes next.
  EXPECT_EQ(next.name, "KVXSHOWR");
  std::cout << "LDRAPPLD detail, " << entries * 4 << " posted lines: " << taken.count()
            << " s, peak memory " << peak_memory_kib() / 1024 << " MiB (" << memory_before / 1024
            << " MiB before the report), report of "
            << std::filesystem::file_size(fixture.directory / "REPORT.001") / 1024 << " KiB\n";
}

}  // namespace
}  // namespace kelto::journals
