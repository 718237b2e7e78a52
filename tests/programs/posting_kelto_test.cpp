// The posting road through the real executables as an operator takes it: kelto runs the
// posting, which hands over to the proof list and back, and then opens the next period.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ledger_files/ledger_records.h"
#include "platform/process.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;

// Runs kelto over the books: its messages in `messages`, its standard output in `report`.
int kelto(const PostingBooks& books, const std::string& arguments, std::string* messages,
          std::string* report = nullptr) {
  const char* bin = std::getenv("KELTO_BIN");
  const auto directory =
      bin ? std::filesystem::path(bin) : platform::own_directory().parent_path() / "bin";
  const auto err = books.fixture.directory / "kelto.err";
  const auto out = books.fixture.directory / "kelto.out";
  const std::string command = "'" + (directory / "kelto").string() + "' --data '" +
                              books.fixture.directory.string() + "' " + arguments + " >'" +
                              out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  if (messages) *messages = {std::istreambuf_iterator<char>(in), {}};
  std::ifstream printed(out);
  if (report) *report = {std::istreambuf_iterator<char>(printed), {}};
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PostingKeltoTest, KeltoPostsThroughTheProofListAndOpensTheNextPeriod) {
  PostingBooks books;
  books.write_control({});
  books.add_standard_chart();
  books.add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  books.add_entry({"000002", "2611", {{"5000.00", "25.50", ""}, {"1200.00", "", "25.50"}}});
  books.add_entry({"000003", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "2.00"}}});

  std::string messages;
  // One entry is out of balance: it is passed over, and the run says so in its exit status.
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 1)
      << messages;
  EXPECT_NE(messages.find(" 1  journal entry that is within"), std::string::npos) << messages;
  EXPECT_EQ(books.waiting_headers().size(), 1u);
  const Balances posted{{"1100.00/0", {{{1, 10000}}}},
                        {"1200.00/0", {{{2, -2550}}}},
                        {"3900.00/0", {{{1, -10000}, {2, 2550}}}},
                        {"4000.00/0", {{{1, -10000}}}},
                        {"5000.00/0", {{{2, 2550}}}},
                        {"9999.00/0", {{{1, 10000}, {2, -2550}}}}};
  EXPECT_EQ(books.balances(), posted);
  books.expect_books_sound();

  EXPECT_EQ(kelto(books, "run LDUNEWPD --keys F9", &messages), 0) << messages;
  EXPECT_NE(messages.find("ACCOUNTING PERIOD 01-27 IS NOW OPEN"), std::string::npos) << messages;
  EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2701");
  books.expect_books_sound();
}

// An amount on an account that no statement totals: accounts from 9999.00 on hold the period
// summaries alone, so a line on one dropped out of the income statement while the summary
// carried it into current earnings (the sample's balance sheet showed 64,898.37 of earnings
// against a net income of 64,893.37); a group account's amounts are those of the accounts under
// it, so the balance sheet that lists those left a line on the group itself out (assets 5.00
// short of liabilities and equity), and the posted entries report listed it nowhere; a memo
// account is added into no total, so a normal entry's line on one, or a memo entry's uneven
// lines on normal accounts, left the balance sheet out of balance. The proof list finds each
// such entry in error, and it waits.
TEST(PostingKeltoTest, AnEntryOnAnAccountNoStatementTotalsWaits) {
  PostingBooks books;
  books.write_control({});
  books.add_standard_chart();  // 9999.00 among its accounts
  books.add_account("9999.99");
  ledger_files::AccountFile group;
  group.record.set(ledger_files::AccountRecord::Account, "1100.00");
  books.rewrite_record(group, platform::OP_GET_EQUAL,
                       [&] { group.record.set(ledger_files::AccountRecord::AccountType, "G"); });
  books.add_account("1100.10");
  books.add_entry({"000001", "2612", {{"1100.10", "100.00", ""}, {"4000.00", "", "100.00"}}});
  books.add_entry({"000002", "2612", {{"1100.10", "5.00", ""}, {"9999.00", "", "5.00"}}});
  books.add_entry({"000003", "2612", {{"1100.10", "7.00", ""}, {"9999.99", "", "7.00"}}});
  books.add_entry({"000004", "2612", {{"1100.00", "9.00", ""}, {"4000.00", "", "9.00"}}});
  books.add_account("1950.00", "Orders on hand", "M");
  books.add_entry({"000005", "2612", {{"1950.00", "5.00", ""}, {"1100.10", "", "5.00"}}});
  books.add_entry({"000006", "2612", {{"1100.10", "5", ""}, {"4000.00", "", "2"}}, 'M'});

  std::string messages;
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 1)
      << messages;
  EXPECT_NE(messages.find(" 5  journal entries that are within"), std::string::npos) << messages;
  EXPECT_EQ(books.waiting_headers().size(), 5u);
  const Balances posted{{"1100.10/0", {{{1, 10000}}}},
                        {"3900.00/0", {{{1, -10000}}}},
                        {"4000.00/0", {{{1, -10000}}}},
                        {"9999.00/0", {{{1, 10000}}}}};
  EXPECT_EQ(books.balances(), posted);
  const auto printed = books.printed_lines();
  const auto count = [&](const std::string& line) {
    return std::count(printed.begin(), printed.end(), line);
  };
  EXPECT_EQ(count(" This journal entry posts to account 9999.00 or after.  Those accounts hold"),
            2);
  EXPECT_EQ(count(" This journal entry posts to a group account.  A group account's amounts are"),
            1);
  EXPECT_EQ(count(" This journal entry posts to a memo account.  A memo account is never added"),
            1);
  EXPECT_EQ(count(" This memo entry posts to an account that is not a memo account.  A memo"), 1);
  books.expect_books_sound();
}

// Year 99 is the ledger's last: its months post like any other, up to 12-99, after which no
// period can be opened.
TEST(PostingKeltoTest, TheLastYearPostsUpToItsLastPeriodAndNoPeriodFollowsIt) {
  PostingBooks books;
  books.write_control({.first_open = "9911", .current = "9911", .months_kept = "06"});
  books.add_standard_chart();
  books.add_entry({"000001", "9911", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  books.add_entry({"000002", "9912", {{"5000.00", "25.50", ""}, {"1200.00", "", "25.50"}}});

  std::string messages;
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1199 --to printer --keys F9", &messages), 0)
      << messages;
  EXPECT_EQ(books.waiting_headers().size(), 1u);
  EXPECT_EQ(kelto(books, "run LDUNEWPD --keys F9", &messages), 0) << messages;
  EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "9912");
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1299 --to printer --keys F9", &messages), 0)
      << messages;
  EXPECT_TRUE(books.waiting_headers().empty());
  const Balances posted{{"1100.00/0", {{{2, 10000}}}},
                        {"1200.00/0", {{{1, -2550}}}},
                        {"3900.00/0", {{{1, 2550}, {2, -10000}}}},
                        {"4000.00/0", {{{2, -10000}}}},
                        {"5000.00/0", {{{1, 2550}}}},
                        {"9999.00/0", {{{1, -2550}, {2, 10000}}}}};
  EXPECT_EQ(books.balances(), posted);
  books.expect_books_sound();

  EXPECT_EQ(kelto(books, "run LDUNEWPD --keys F9", &messages), 1) << messages;
  EXPECT_NE(messages.find("no period can follow it"), std::string::npos) << messages;
  EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "9912");
}

// Year 00 is the ledger's first: months counted back from its first months stop at 01-00, so
// the posted entries report finds their entries still kept.
TEST(PostingKeltoTest, TheFirstYearsPostedEntriesAreReportedFromItsFirstMonth) {
  PostingBooks books;
  books.write_control({.first_open = "0001",
                       .current = "0001",
                       .months_kept = "06",
                       .year_start_flags = "1" + std::string(23, '0'),
                       .posted_data_start = "0001"});
  books.add_standard_chart();
  books.add_entry({"000001", "0001", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  books.add_entry({"000002", "0002", {{"5000.00", "25.50", ""}, {"1200.00", "", "25.50"}}});

  std::string messages, report;
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 0100 --to printer --keys F9", &messages), 0)
      << messages;
  EXPECT_EQ(kelto(books, "run LDUNEWPD --keys F9", &messages), 0) << messages;
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 0200 --to printer --keys F9", &messages), 0)
      << messages;
  for (const std::string options : {"        SA       NN", "01000200DA       NN"}) {
    EXPECT_EQ(
        kelto(books, "run LDRAPPLD --options '" + options + "' --to screen", &messages, &report), 0)
        << options << "\n"
        << messages;
    EXPECT_NE(report.find("FOR ACCOUNTING PERIODS 01-00 Through 02-00"), std::string::npos)
        << options << "\n"
        << report;
  }
  EXPECT_NE(report.find("000001"), std::string::npos) << report;
  EXPECT_NE(report.find("000002"), std::string::npos) << report;
}

TEST(PostingKeltoTest, AnUnattendedRunNamesEveryEntryPassedOverOnStandardError) {
  PostingBooks books;
  books.write_control({});
  books.add_standard_chart();
  books.add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  // Twenty entries out of balance, more than one screen holds.
  for (int e = 2; e <= 21; ++e) {
    char serial[8];
    std::snprintf(serial, sizeof serial, "%06d", e);
    books.add_entry({serial, "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "2.00"}}});
  }

  std::string messages;
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 1)
      << messages;
  EXPECT_NE(messages.find("1 journal entry was posted, 20 were passed over."), std::string::npos)
      << messages;
  for (int e = 2; e <= 21; ++e) {
    char named[64];
    std::snprintf(named, sizeof named, "%06d/0  0001  in error on the proof list", e);
    EXPECT_NE(messages.find(named), std::string::npos) << named << "\n" << messages;
  }
  EXPECT_EQ(books.waiting_headers().size(), 20u);
}

TEST(PostingKeltoTest, ManyLinesOfTheLargestAmountAddUpToTheCent) {
  // Five entries of 499 lines of 999,999,999.99 each side: every account the posting adds them
  // to holds 2,494,999,999,975.05 in December, to the cent, however many lines it took.
  PostingBooks books;
  books.write_control({});
  books.add_standard_chart();
  for (int e = 1; e <= 5; ++e) {
    Entry entry{"00000" + std::to_string(e), "2612", {}};
    for (int l = 0; l < 499; ++l) entry.lines.push_back({"1100.00", "999999999.99", ""});
    for (int l = 0; l < 499; ++l) entry.lines.push_back({"4000.00", "", "999999999.99"});
    books.add_entry(entry);
  }
  std::string messages;
  ASSERT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 0)
      << messages;
  constexpr long long held = 5LL * 499 * 99'999'999'999;
  const auto balances = books.balances();
  for (const auto& [account, cents] : std::vector<std::pair<std::string, long long>>{
           {"1100.00/0", held}, {"4000.00/0", -held}, {"3900.00/0", -held}, {"9999.00/0", held}}) {
    EXPECT_EQ(balances.at(account).months.at(1), cents) << account;
  }
  books.expect_books_sound();
}

TEST(PostingKeltoTest, AMonthNearTheLargestAmountTakesALineToTheCent) {
  // 41,700,935,977,810.88 is held as a double that, times 100 in a double, rounds to the next
  // cent; the month must still read .89 once 0.01 is added, and 9999.00 the same on its side.
  PostingBooks books;
  books.write_control({});
  books.add_standard_chart();
  for (const auto* account : {"1100.00", "9999.00"}) {
    ledger_files::ActivityFile activity;
    activity.record.clear_to_zero_bytes();
    activity.record.set(ledger_files::ActivityRecord::Account, account);
    activity.record.set(ledger_files::ActivityRecord::ActivityKind, "0");
    activity.record.set_monthly_amount(*ledger_files::ActivitySlot::of(1), 41'700'935'977'810.88);
    ASSERT_EQ(books.insert_record(activity), 0);
  }
  books.add_entry({"000001", "2612", {{"1100.00", "0.01", ""}, {"4000.00", "", "0.01"}}});
  std::string messages;
  ASSERT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 0)
      << messages;
  const auto balances = books.balances();
  EXPECT_EQ(balances.at("1100.00/0").months.at(1), 4'170'093'597'781'089);
  EXPECT_EQ(balances.at("9999.00/0").months.at(1), 4'170'093'597'781'089);
}

// The opening adds the month leaving the window into the carried balance. Past 2 to the 46th a
// sum can no longer be held to the cent (71,000,000,000,000.01 would be stored as .02): the
// opening stops on an error naming the account, and the books are as they were. A sum a cent
// below it opens, exact to the cent.
TEST(PostingKeltoTest, AnOpeningThatWouldCarryABalancePastWhatIsKeptToTheCentChangesNothing) {
  const struct {
    double month;
    int status;
    long long carried;  // cents, after the run
  } cases[] = {
      {1'000'000'000'000.01, 2, 7'000'000'000'000'000},
      {368'744'177'663.99, 0, 7'036'874'417'766'399},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month);
    PostingBooks books;
    books.write_control({});
    books.add_standard_chart();
    ledger_files::ActivityFile activity;
    activity.record.clear_to_zero_bytes();
    activity.record.set(ledger_files::ActivityRecord::Account, "1100.00");
    activity.record.set(ledger_files::ActivityRecord::ActivityKind, "0");
    activity.record.set_number(ledger_files::ActivityRecord::CarriedBalance, 70'000'000'000'000.00);
    activity.record.set_monthly_amount(*ledger_files::ActivitySlot::of(24), c.month);
    ASSERT_EQ(books.insert_record(activity), 0);
    const auto before = books.balances();
    std::string messages;
    EXPECT_EQ(kelto(books, "run LDUNEWPD --keys F9", &messages), c.status) << messages;
    const auto after = books.balances();
    EXPECT_EQ(after.at("1100.00/0").carried, c.carried);
    if (c.status != 0) {
      EXPECT_NE(messages.find("Account 1100.00: its balance carried forward would pass "
                              "70368744177663.99, the largest the ledger keeps to the cent."),
                std::string::npos)
          << messages;
      EXPECT_NE(messages.find("Nothing has been changed: accounting period 01-27 is not open."),
                std::string::npos)
          << messages;
      EXPECT_EQ(after, before);
      EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2612");
    } else {
      EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2701");
    }
  }
}

}  // namespace
}  // namespace kelto::posting::testing
