// Opening a period: its limits and refusals, the roll of the activity window and the control
// record, the removal of old budgets and posted entries, and the ways it stops with nothing
// changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ledger_files/ledger_records.h"
#include "platform/durable_note.h"
#include "platform/file_lock.h"
#include "platform/terminal.h"
#include "posting/period_limits.h"
#include "posting/period_screens.h"
#include "posting/period_window.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;
using ledger_files::JournalHeaderRecord;

TEST(PeriodLimitsTest, ThePeriodToOpenAndWhatLeavesWithIt) {
  struct Case {
    std::string first, current, kept;
    OpeningRefusal refusal;
    std::string to_open;
    std::optional<std::string> drop, purge;
  };
  const Case cases[] = {
      {"9001", "9012", "12", OpeningRefusal::too_few_months_kept, "9101", "8901", "9001"},
      {"9001", "9012", "13", OpeningRefusal::none, "9101", "8901", "8912"},
      {"9001", "9012", " 3", OpeningRefusal::too_few_months_kept, "9101", "8901", "9010"},
      {"9001", "9012", "  ", OpeningRefusal::too_few_months_kept, "9101", "8901", "9101"},
      // 24 months open: the first of them would leave the window.
      {"2501", "2612", "30", OpeningRefusal::window_full, "2701", "2501", "2407"},
      {"2502", "2612", "30", OpeningRefusal::none, "2701", "2501", "2407"},
      {"9901", "9912", "24", OpeningRefusal::last_period, "0001", "9801", "9801"},
      // Months before "0001" remove nothing.
      {"0101", "0105", "24", OpeningRefusal::none, "0106", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto limits = compute_period_limits(c.first, c.current, c.kept);
    EXPECT_EQ(opening_refusal(limits), c.refusal) << c.first << "-" << c.current;
    EXPECT_EQ(limits.period_to_open, c.to_open) << c.current;
    EXPECT_EQ(limits.drop_period, c.drop) << c.current;
    EXPECT_EQ(limits.purge_period, c.purge) << c.current << " " << c.kept;
  }
}

// The plan names the months that leave; in the first months of year 00 none does, and the
// plan says so rather than naming a month 00-00.
TEST(PeriodLimitsTest, ThePlanNamesOnlyMonthsThatLeave) {
  struct Case {
    std::string first, current;
    std::string dropped, removed_1, removed_2;
  };
  const Case cases[] = {
      {"2609", "2612", "   Accounting period 01-25 will be completely dropped from all data files.",
       "   You have chosen to save 06 months of journal entries so posted journal",
       "   entry data for accounting period 07-26 will be removed."},
      {"0001", "0006", "   No accounting period is old enough to be dropped from the data files.",
       "   You have chosen to save 06 months of journal entries so posted journal",
       "   entry data for accounting period 01-00 will be removed."},
      {"0001", "0003", "   No accounting period is old enough to be dropped from the data files.",
       "   You have chosen to save 06 months of journal entries: no posted journal",
       "   entry data is that old, so none is removed."},
  };
  for (const auto& c : cases) {
    ControlRecord control;
    control.set(ControlRecord::PostedMonthsKept, "06");
    const auto lines = opening_plan_lines(control, compute_period_limits(c.first, c.current, "06"));
    ASSERT_EQ(lines.size(), 6u) << c.current;
    EXPECT_EQ(lines[2], c.dropped) << c.current;
    EXPECT_EQ(lines[4], c.removed_1) << c.current;
    EXPECT_EQ(lines[5], c.removed_2) << c.current;
  }
}

TEST(PeriodLimitsTest, TheCarriedBalanceTakesTheMonthThatLeavesTheWindow) {
  // A balance-sheet account adds it; one of the other side restarts with it when that month
  // begins a fiscal year.
  EXPECT_EQ(rolled_carried_balance("1100.00", "2999.99", '1', 100.0, 50.0), 150.0);
  EXPECT_EQ(rolled_carried_balance("4000.00", "2999.99", '1', 100.0, 50.0), 50.0);
  EXPECT_EQ(rolled_carried_balance("4000.00", "2999.99", '0', 100.0, 50.0), 150.0);
  // Added in whole cents: the sum is the double nearest its cents, as a load would store it.
  EXPECT_EQ(rolled_carried_balance("1100.00", "2999.99", '0', 0.1, 0.2), 0.3);
  EXPECT_EQ(rolled_carried_balance("1100.00", "2999.99", '0', 1e13 + 0.05, 0.07), 1e13 + 0.12);
  // At 2 to the 46th a cent could no longer be told from the next: none, on either side.
  EXPECT_EQ(rolled_carried_balance("1100.00", "2999.99", '0', 7e13, 368'744'177'663.99),
            70'368'744'177'663.99);
  EXPECT_EQ(rolled_carried_balance("1100.00", "2999.99", '0', 7e13, 368'744'177'664.00),
            std::nullopt);
  EXPECT_EQ(rolled_carried_balance("1100.00", "2999.99", '0', -7e13, -368'744'177'664.00),
            std::nullopt);
  EXPECT_EQ(rolled_carried_balance("4000.00", "2999.99", '1', 7e13, 70'368'744'177'664.00),
            std::nullopt);
}

// The month opened carries the year-start flag when it begins a fiscal year; the others move on.
TEST(PeriodLimitsTest, TheMonthOpenedIsMarkedWhenItBeginsAFiscalYear) {
  struct Case {
    std::string flags, to_open, year_end, rolled;
  };
  const std::string old = "000001000000000001000000";
  const Case cases[] = {
      {old, "2607", "06", "100000100000000000100000"},
      {old, "2608", "06", "000000100000000000100000"},
      {old, "2701", "12", "100000100000000000100000"},
      {old, "2612", "12", "000000100000000000100000"},
      {old, "2601", "12", "100000100000000000100000"},
      // A blank year-end month marks nothing; blank flags stay blank after the new one.
      {old, "2607", "  ", "000000100000000000100000"},
      {"", "2607", "06", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rolled_year_start_flags(c.flags, c.to_open, c.year_end), c.rolled)
        << c.to_open << " " << c.year_end;
  }
}

// Books posted through December, with a current period of 2612 and 13 months kept.
struct OpeningBooks : PostingBooks {
  OpeningBooks() {
    Control control;
    control.first_open = "2611";
    control.current = "2612";
    control.months_kept = "13";
    control.year_start_flags = std::string(11, '0') + "1" + std::string(11, '0') + "1";
    write_control(control);
    add_standard_chart();
    add_entry({"000001", "2612", {{"1100.00", "10.00", ""}, {"4000.00", "", "10.00"}}});
    add_entry({"000002", "2611", {{"1100.00", "5.00", ""}, {"4000.00", "", "5.00"}}});
    fixture.terminal.keys = {platform::function_key(9)};
    run("LDUAPPLY", "1226L");
    posted_ = balances();
  }
  void add_budget(const std::string& period) {
    ledger_files::BudgetFile budgets;
    budgets.record.set(ledger_files::BudgetRecord::Account, "4000.00");
    budgets.record.set(ledger_files::BudgetRecord::BudgetPeriod, period);
    budgets.record.set(ledger_files::BudgetRecord::BudgetAmount, "1.00");
    insert_record(budgets);
  }
  void add_posted(const std::string& serial, char suffix, const std::string& period) {
    ledger_files::PostedHeaderFile headers;
    headers.record.set(JournalHeaderRecord::SerialNumber, serial);
    headers.record.set(JournalHeaderRecord::SerialSuffix, std::string(1, suffix));
    headers.record.set(JournalHeaderRecord::EntryPeriod, period);
    insert_record(headers);
    for (const char* number : {"001", "002"}) {
      ledger_files::PostedLineFile lines;
      lines.record.set(ledger_files::JournalLineRecord::SerialNumber, serial);
      lines.record.set(ledger_files::JournalLineRecord::SerialSuffix, std::string(1, suffix));
      lines.record.set(ledger_files::JournalLineRecord::LineNumber, number);
      lines.record.set(ledger_files::JournalLineRecord::Account, "1100.00");
      insert_record(lines);
    }
  }
  std::vector<std::string> posted_keys() {
    std::vector<std::string> keys;
    for (const auto& entry : posted_entries()) {
      keys.push_back(entry.header.text.substr(0, 7) + "/" + std::to_string(entry.lines.size()));
    }
    return keys;
  }
  // Every amount one month further back than after the posting.
  Balances rolled_once() {
    auto expected = posted_;
    for (auto& [account, amounts] : expected) {
      std::map<int, long long> months;
      for (const auto& [slot, amount] : amounts.months) months[slot + 1] = amount;
      amounts.months = months;
    }
    return expected;
  }
  std::vector<std::string> budget_periods() {
    std::vector<std::string> periods;
    ledger_files::BudgetFile file;
    for (const auto& budget : records(file)) {
      periods.push_back(budget.get(ledger_files::BudgetRecord::BudgetPeriod));
    }
    return periods;
  }
  // Budgets up to the month leaving the window at the opening of 2701 (2501), and posted
  // entries up to 2512 that it removes, each suffix with its own lines; 2502 and 2601 stay.
  void add_old_records() {
    for (const char* period : {"2412", "2501", "2502"}) add_budget(period);
    add_posted("000050", '0', "2512");
    add_posted("000050", '1', "2512");
    add_posted("000051", '0', "2601");
  }
  void expect_old_records_removed() {
    EXPECT_EQ(budget_periods(), (std::vector<std::string>{"2502"}));
    const auto keys = posted_keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "0000500/2"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "0000501/2"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "0000510/2"), 1);
  }
  // The note of the removals an opening owes, kept in the data directory until they are done.
  std::filesystem::path removal_note() const { return fixture.directory / "REMOVAL.DUE"; }
  void write_removal_note(const std::string& line) {
    std::ofstream(removal_note()) << line << '\n';
  }
  bool noticed(const std::string& line) const {
    const auto& notices = fixture.terminal.notices;
    return std::find(notices.begin(), notices.end(), line) != notices.end();
  }
  void set_months_kept(const std::string& months_kept) {
    ledger_files::ControlFile control;
    rewrite_record(control, platform::OP_GET_FIRST,
                   [&] { control.record.set(ControlRecord::PostedMonthsKept, months_kept); });
  }
  Balances posted_;
};

class PeriodOpeningTest : public ::testing::Test, public OpeningBooks {};

TEST_F(PeriodOpeningTest, OpeningRollsTheWindowAndRemovesWhatIsNoLongerKept) {
  add_old_records();

  fixture.terminal.keys = {platform::function_key(9)};
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");

  const auto control = control_record();
  EXPECT_EQ(control.get(ControlRecord::CurrentPeriod), "2701");
  EXPECT_EQ(control.get(ControlRecord::FirstOpenPeriod), "2611");
  EXPECT_EQ(control.get(ControlRecord::YearStartFlags),
            std::string(12, '0') + "1" + std::string(11, '0'));
  EXPECT_EQ(balances(), rolled_once());
  expect_old_records_removed();
  expect_books_sound();
  EXPECT_FALSE(std::filesystem::exists(removal_note()));
}

// An opening that fails anywhere after its roll leaves the new period open with some old
// records; the next run removes them before anything else, also when it opens nothing: Esc at
// the plan, or a refusal (13 months open then, with 13 kept).
TEST(PeriodOpeningCutOffTest, TheNextRunFinishesTheRemovalsOfAnOpeningCutOffAfterItsRoll) {
  int cut_after_roll = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("request " + std::to_string(n));
    OpeningBooks books;
    books.add_old_records();
    int requests = 0;
    books.prepare_files = [&](platform::KeyedFileManager& files) {
      files.inject_failure([&, n](const platform::FileRequest&) { return ++requests == n; });
    };
    books.fixture.terminal.keys = {platform::function_key(9)};
    books.run("LDUNEWPD");
    books.prepare_files = nullptr;
    const bool failed = requests >= n;
    if (failed && books.control_record().get(ControlRecord::CurrentPeriod) == "2701") {
      ++cut_after_roll;
      const bool refused = n % 2 == 0;
      if (refused) {
        ledger_files::ControlFile control;
        books.rewrite_record(control, platform::OP_GET_FIRST,
                             [&] { control.record.set(ControlRecord::FirstOpenPeriod, "2601"); });
      }
      books.fixture.terminal.keys = {platform::KEY_ESC};
      EXPECT_EQ(books.run("LDUNEWPD"), "GLMENU");
      EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2701")
          << (refused ? "refused" : "stopped at the plan");
      books.expect_old_records_removed();
      EXPECT_EQ(books.balances(), books.rolled_once());
      EXPECT_FALSE(std::filesystem::exists(books.removal_note()));
    }
    if (!failed) break;
    ASSERT_LT(n, 1000);
  }
  EXPECT_GT(cut_after_roll, 4) << "the removals were never cut off";
}

// Removals stopped with Esc are finished at the next start of the opening, which says so, while
// the months kept are those they were owed by. Kept 24 since, the note is refused and left:
// removing by 13 would take the entries of 2512 and 2601 that the ledger now keeps.
TEST_F(PeriodOpeningTest, RemovalsStoppedWithEscAreFinishedAtTheNextStartWhileTheirMonthsHold) {
  add_old_records();
  ledger_files::ActivityFile activity;
  fixture.terminal.keys = {platform::function_key(9)};
  fixture.terminal.polled_keys.assign(records(activity).size(), "x");
  fixture.terminal.polled_keys.push_back(platform::KEY_ESC);
  run("LDUNEWPD");
  ASSERT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2701");
  ASSERT_EQ(budget_periods().size(), 3u) << "the removals were not stopped";
  EXPECT_TRUE(noticed("   Removing old budgets and posted entries was stopped."));
  EXPECT_TRUE(
      noticed("   Open Accounting Period is started (menu choice C), before its plan is "
              "shown,"));
  ASSERT_EQ(platform::read_durable_note(removal_note()), "2701 13");

  set_months_kept("24");
  fixture.terminal.keys = {platform::KEY_ESC};
  fixture.terminal.notices.clear();
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_EQ(budget_periods().size(), 3u);
  EXPECT_EQ(platform::read_durable_note(removal_note()), "2701 13");
  EXPECT_TRUE(
      noticed("   REMOVAL.DUE, the note of removals owed, gives \"13\" months kept, not the"));
  EXPECT_TRUE(
      noticed("   control record's 24: nothing was removed, and the note is left in place until"));

  set_months_kept("13");
  fixture.terminal.keys = {platform::KEY_ESC};
  fixture.terminal.notices.clear();
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  expect_old_records_removed();
  EXPECT_FALSE(std::filesystem::exists(removal_note()));
  EXPECT_TRUE(
      noticed("   Old budgets and posted entries left by the opening of 01-27 were removed."));
}

// A note planted in the data directory removes nothing past what the control record's months
// kept give, before the plan or after Esc: one whose months kept are not two digits, or not the
// control record's 13, is refused and left; one that holds them takes only what the opening of
// the current period 2612 removed: the budget of 2412 that left the window then.
TEST(PeriodOpeningStartTest, APlantedNoteRemovesNothingPastTheMonthsKept) {
  struct Case {
    std::string note;
    bool refused;
    std::string misshapen{};  // the line that says the note is not a period, a blank and digits
  };
  const auto misshapen = [](const std::string& shown) {
    return "   REMOVAL.DUE, the note of removals owed, reads \"" + shown + "\", not a period,";
  };
  for (const auto& c :
       {Case{"2612 00", true}, Case{"2612 ab", true, misshapen("2612 ab")}, Case{"2612 24", true},
        Case{"2612 13 ", true, misshapen("2612 13 ")}, Case{"2612  3", true, misshapen("2612  3")},
        Case{"2612\t13", true, misshapen("2612?13")}, Case{"261213", true, misshapen("261213")},
        Case{"2612", true, misshapen("2612")},
        // A note is UTF-8 text; the screen shows it in the code page, "?" for what that lacks.
        Case{"2612 \u00e9\u20ac", true, misshapen("2612 \x82?")}, Case{"2612 13", false}}) {
    SCOPED_TRACE("\"" + c.note + "\"");
    OpeningBooks books;
    books.add_old_records();
    books.write_removal_note(c.note);
    const auto budgets = books.budget_periods();
    const auto posted = books.posted_keys();
    books.fixture.terminal.keys = {platform::KEY_ESC};
    EXPECT_EQ(books.run("LDUNEWPD"), "GLMENU");
    const std::vector<std::string> left{"2501", "2502"};
    EXPECT_EQ(books.budget_periods(), c.refused ? budgets : left);
    EXPECT_EQ(books.posted_keys(), posted);
    EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2612");
    EXPECT_TRUE(books.noticed("   Accounting Period 01-27 will be opened and added to GL."));
    if (c.refused) {
      EXPECT_EQ(platform::read_durable_note(books.removal_note()), c.note);
      EXPECT_TRUE(c.misshapen.empty()
                      ? books.noticed("   control record's 13: nothing was removed, and the note "
                                      "is left in place until")
                      : books.noticed(c.misshapen) &&
                            books.noticed("   a blank and the two digits of months kept: nothing "
                                          "was removed, and the note"));
    } else {
      EXPECT_FALSE(std::filesystem::exists(books.removal_note()));
      EXPECT_TRUE(books.noticed(
          "   Old budgets and posted entries left by the opening of 12-26 were removed."));
    }
  }
}

// Months kept loaded as "9" stand in the control record as "9 ", and the opening notes them so:
// the next start takes that note as its own, not as one misshapen and left for good.
TEST(PeriodOpeningStartTest, ANoteOfOneDigitMonthsKeptAsTheControlRecordHoldsThemIsTaken) {
  OpeningBooks books;
  books.add_old_records();
  books.set_months_kept("9");
  ASSERT_EQ(books.control_record().get(ControlRecord::PostedMonthsKept), "9");
  books.write_removal_note("2612 9 ");
  books.fixture.terminal.keys = {platform::KEY_ESC};
  EXPECT_EQ(books.run("LDUNEWPD"), "GLMENU");
  EXPECT_FALSE(std::filesystem::exists(books.removal_note()));
  EXPECT_TRUE(books.noticed(
      "   Old budgets and posted entries left by the opening of 12-26 were removed."));
  const auto keys = books.posted_keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "0000500/2"), 0);
}

// Books whose last opening finished its removals keep every record at start, whatever the months
// kept say now: lowered to 04 (the plan stopped with Esc) or to 02 (the opening refused), or with
// a note left by a roll that never committed.
TEST(PeriodOpeningStartTest, NothingIsRemovedAtStartWithoutRemovalsOwed) {
  struct Case {
    std::string months_kept, note;
  };
  for (const auto& c : {Case{"04", ""}, Case{"02", ""}, Case{"13", "2701 13"}}) {
    SCOPED_TRACE(c.months_kept + " " + c.note);
    OpeningBooks books;
    books.add_old_records();
    books.set_months_kept(c.months_kept);
    if (!c.note.empty()) books.write_removal_note(c.note);
    const auto budgets = books.budget_periods();
    const auto posted = books.posted_keys();
    books.fixture.terminal.keys = {platform::KEY_ESC};
    EXPECT_EQ(books.run("LDUNEWPD"), "GLMENU");
    EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2612");
    EXPECT_EQ(books.budget_periods(), budgets);
    EXPECT_EQ(books.posted_keys(), posted);
    EXPECT_FALSE(std::filesystem::exists(books.removal_note()));
  }
}

TEST_F(PeriodOpeningTest, NothingChangesWhenTheOpeningIsRefusedOrStopped) {
  // Refused: 13 months kept is not more than 13 open months; F9 does nothing there.
  ledger_files::ControlFile control;
  rewrite_record(control, platform::OP_GET_FIRST,
                 [&] { control.record.set(ControlRecord::FirstOpenPeriod, "2512"); });
  fixture.terminal.keys = {platform::function_key(9), platform::KEY_ESC, platform::function_key(9)};
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_EQ(fixture.terminal.keys.size(), 1u) << "F9 was not taken as a yes";
  EXPECT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2612");
}

TEST_F(PeriodOpeningTest, EscDuringTheRollAbandonsItWithNothingChanged) {
  fixture.terminal.keys = {platform::function_key(9)};
  fixture.terminal.polled_keys = {"x", platform::KEY_ESC};
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2612");
  EXPECT_EQ(balances(), posted_);
  EXPECT_EQ(fixture.terminal.notices.back(),
            "Opening the period was stopped; nothing was changed.");
}

TEST_F(PeriodOpeningTest, APeriodOpenedByAnotherStationAfterThePlanIsNotOpenedAgain) {
  // Both stations confirm; the other one rolls first.
  fixture.terminal.keys = {platform::function_key(9)};
  fixture.terminal.on_wait = [this] {
    fixture.terminal.on_wait = nullptr;
    auto saved = hand_over;
    const auto keys = fixture.terminal.keys;
    fixture.terminal.keys = {platform::function_key(9)};
    run("LDUNEWPD");
    fixture.terminal.keys = keys;
    hand_over = saved;
  };
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2701");
  EXPECT_EQ(balances(), rolled_once());
  EXPECT_EQ(fixture.terminal.notices.back(),
            "Another station opened a period meanwhile; nothing was changed.");
}

// Months kept lowered by another station after the plan was shown would remove more than the
// plan said: nothing is opened and nothing removed.
TEST_F(PeriodOpeningTest, MonthsKeptChangedAfterThePlanOpenNothing) {
  add_old_records();
  fixture.terminal.keys = {platform::function_key(9)};
  fixture.terminal.on_wait = [this] {
    fixture.terminal.on_wait = nullptr;
    set_months_kept("03");
  };
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2612");
  EXPECT_EQ(balances(), posted_);
  EXPECT_EQ(budget_periods().size(), 3u);
  EXPECT_EQ(fixture.terminal.notices.back(),
            "The control record's open periods or months kept changed meanwhile; nothing was "
            "changed.");
}

// While another station holds the removals, this one waits for them (Esc stops the wait), and
// leaves them owed; at its next start it finishes them once the other station is done.
TEST_F(PeriodOpeningTest, RemovalsHeldByAnotherStationAreWaitedForOrLeftOwed) {
  add_old_records();
  auto held = platform::FileLock::try_take(fixture.directory / "removal.lock");
  ASSERT_TRUE(held);
  ledger_files::ActivityFile activity;
  fixture.terminal.keys = {platform::function_key(9)};
  fixture.terminal.polled_keys.assign(records(activity).size(), "x");
  fixture.terminal.polled_keys.push_back(platform::KEY_ESC);
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_EQ(control_record().get(ControlRecord::CurrentPeriod), "2701");
  EXPECT_EQ(budget_periods().size(), 3u);
  EXPECT_TRUE(
      noticed("   Another station was removing old records; this one did not wait for it."));
  EXPECT_EQ(platform::read_durable_note(removal_note()), "2701 13");

  fixture.terminal.keys = {platform::KEY_ESC};
  fixture.terminal.notices.clear();
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  EXPECT_TRUE(noticed("   Another station is removing the old budgets and posted entries owed."));
  EXPECT_EQ(budget_periods().size(), 3u);

  held.reset();
  fixture.terminal.keys = {platform::KEY_ESC};
  EXPECT_EQ(run("LDUNEWPD"), "GLMENU");
  expect_old_records_removed();
  EXPECT_FALSE(std::filesystem::exists(removal_note()));
}

}  // namespace
}  // namespace kelto::posting::testing
