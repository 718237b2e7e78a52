// A benchmark, not a timed test: large books posted and a period opened, with the time each
// took. Run with --gtest_also_run_disabled_tests; KELTO_BENCH_ENTRIES sets the size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "ledger_files/lock_set.h"
#include "ledger_files/station_registry.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

// Fills large books directly through the file layer, then runs the posting and the period opening
// over them and prints how long each took. The test calls load first, since both runs work on its
// records, and posts before it opens, so the opening is timed on books already posted. Elapsed
// times are printed, not checked against a limit.
class PostingBenchmark : public PostingTest {
 protected:
  // Writes the books in one unit of work, as a loader would.
  void load(int entries, int accounts, int later_entries) {
    Control control;
    control.last_serial = "0";
    write_control(control);
    auto& frame = *fixture.frame;
    ledger_files::AccountFile chart;
    ledger_files::WorkHeaderFile headers;
    ledger_files::WorkLineFile lines;
    ledger_files::StationRegistry registry;
    for (ledger_files::DataFileBase* file :
         std::initializer_list<ledger_files::DataFileBase*>{&chart, &headers, &lines}) {
      frame.request.Operation = platform::OP_OPEN;
      ledger_files::access_with_key(frame, *file, 0);
    }
    // Set before the first insert, so that the inserts belong to the unit of work that OP_END_LOCK
    // closes below.
    frame.request.LockState = 1;
    const auto put = [&](ledger_files::DataFileBase& file) {
      frame.request.Operation = platform::OP_INSERT;
      ledger_files::access_with_key(frame, file, 0);
      ASSERT_EQ(frame.request.Status, 0);
    };
    // Even numbers give accounts from 1000.00 and odd ones from 4000.00: 0, 1, 2 become 1000.00,
    // 4000.00, 1001.00. Numbers repeat from 2000 on, so 2000 is the largest chart without
    // duplicates.
    const auto account_of = [&](int n) {
      const int main = n % 2 == 0 ? 1000 + n / 2 % 1000 : 4000 + n / 2 % 1000;
      return std::to_string(main) + ".00";
    };
    for (int a = 0; a < accounts; ++a) {
      chart.record.clear();
      chart.record.set(ledger_files::AccountRecord::Account, account_of(a));
      put(chart);
    }
    for (int e = 0; e < entries + later_entries; ++e) {
      // The first later_entries serials get header period 2701 while their lines keep 2612; in the
      // others header and lines agree, running from 2601 to 2612 and round again.
      const bool later = e < later_entries;
      char serial[16];
      std::snprintf(serial, sizeof serial, "%06d", e + 1);
      char period[16];
      std::snprintf(period, sizeof period, "26%02d", later ? 12 : e % 12 + 1);
      headers.record.clear();
      headers.record.set(JournalHeaderRecord::SerialNumber, serial);
      headers.record.set(JournalHeaderRecord::SerialSuffix, "0");
      headers.record.set(JournalHeaderRecord::EntryPeriod, later ? "2701" : period);
      headers.record.set(JournalHeaderRecord::EntryKind, " ");
      put(headers);
      for (int l = 0; l < 4; ++l) {
        lines.record.clear();
        lines.record.set(JournalLineRecord::SerialNumber, serial);
        lines.record.set(JournalLineRecord::SerialSuffix, "0");
        lines.record.set(JournalLineRecord::LineNumber, "00" + std::to_string(l + 1));
        // Four consecutive accounts per entry, wrapping at the chart's end: with 2000 accounts,
        // entry 499 uses 1996 to 1999 and entry 500 starts again at 0.
        lines.record.set(JournalLineRecord::Account, account_of((e * 4 + l) % accounts));
        lines.record.set(JournalLineRecord::LinePeriod, period);
        // Debit and credit alternate with one amount, so each entry balances: entry 0 has two
        // debits and two credits of 1.25.
        lines.record.set(l % 2 ? JournalLineRecord::CreditAmount : JournalLineRecord::DebitAmount,
                         std::to_string(e % 500 + 1) + ".25");
        put(lines);
      }
    }
    frame.request.LockState = 1;
    frame.request.Operation = platform::OP_END_LOCK;
    ledger_files::access_with_key(frame, headers, 0);
    frame.request.LockState = 0;
    for (ledger_files::DataFileBase* file :
         std::initializer_list<ledger_files::DataFileBase*>{&chart, &headers, &lines}) {
      ledger_files::close_data_file(frame, *file);
    }
  }
};

// Unset gives 50000 entries; text that does not start with a number gives 0.
int size_from_environment() {
  const char* text = std::getenv("KELTO_BENCH_ENTRIES");
  return text ? std::atoi(text) : 50000;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(PostingBenchmark, DISABLED_PostAndOpenAPeriod) {
  const int entries = size_from_environment();
  const char* later = std::getenv("KELTO_BENCH_LATER");
  // Later entries come on top of the size: 50000 and 1000 load 51000.
  load(entries, 2000, later ? std::atoi(later) : 0);
  hand_over.station.unattended = true;
  auto start = std::chrono::steady_clock::now();
  fixture.terminal.keys = {platform::function_key(9)};
  hand_over.common.OptionsString = "1226L";
  // Follows the hand-over between the two programs, timing each step, until another name comes
  // back.
  for (std::string name = "LDUAPPLY"; name == "LDUAPPLY" || name == "LDRCHECK";) {
    const auto step = std::chrono::steady_clock::now();
    const auto next = run_once(name).name;
    std::cout << name << ": " << seconds_since(step) << " s\n";
    name = next;
  }
  std::cout << "posting " << entries << " entries: " << seconds_since(start) << " s\n";
  // Restarted so that the opening's time leaves out the posting.
  start = std::chrono::steady_clock::now();
  fixture.terminal.keys = {platform::function_key(9)};
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  std::cout << "opening a period: " << seconds_since(start) << " s\n";
}

}  // namespace
}  // namespace kelto::posting::testing
