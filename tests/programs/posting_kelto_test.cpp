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
using ledger_files::JournalHeaderRecord;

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

// Books whose balance sheet runs to 3999.99, so that the current earnings account (3900.00) is on
// it, as the load requires.
void open_with_earnings_on_the_balance_sheet(PostingBooks& books) {
  Control control;
  control.last_balance_sheet = "3999.99";
  books.write_control(control);
  books.add_standard_chart();
}

// Each line of an entry is added to its account's activity as it is posted, and a summary is
// written after the entries of its month: an account must stay below 2 to the 46th at every step,
// not only at the end, for a double past it keeps no odd cent (70,368,744,177,664.01 is stored as
// .015625 and reads back as .02). Each account below holds 70,367,744,177,664.02 or its negative
// where the entry's lines go (December, or the forward balance for a year-to-date entry), and the
// entry takes it 0.01 past that size before bringing it back: the entry waits, named with its
// account, and the books stay to the cent. Lines the other way round never pass it and post.
TEST(PostingKeltoTest, AnEntryThatWouldTakeAnAccountPastWhatIsKeptOnTheWayWaits) {
  constexpr double HELD = 70'367'744'177'664.02;
  const std::string most = "999999999.99";
  const std::vector<Line> up_and_down{{"1100.00", most, ""}, {"1100.00", "", most}};
  const std::vector<Line> down_and_up{{"1100.00", "", most}, {"1100.00", most, ""}};
  const struct {
    const char* name;
    const char* account;  // the one held near the limit and named
    double held;
    char kind;
    std::vector<Line> lines;
    bool posts;
  } cases[] = {
      {"up and down", "1100.00", HELD, ' ', up_and_down, false},
      {"down and up", "1100.00", -HELD, ' ', down_and_up, false},
      {"never past", "1100.00", HELD, ' ', down_and_up, true},
      {"extraordinary", "1100.00", HELD, 'E', up_and_down, false},
      {"year to date", "1100.00", HELD, 'Y', up_and_down, false},
      // The earnings account's own line takes it past; the summary owed would bring it back.
      {"before its summary",
       "3900.00",
       -HELD,
       ' ',
       {{"3900.00", "", most}, {"5000.00", most, ""}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PostingBooks books;
    open_with_earnings_on_the_balance_sheet(books);
    books.add_activity(
        c.account,
        [&](ledger_files::ActivityRecord& record) {
          if (c.kind == 'Y') {
            record.set_number(ledger_files::ActivityRecord::ForwardBalance, c.held);
            record.set_number(ledger_files::ActivityRecord::YearToDateEntries, c.held);
          } else {
            record.set_monthly_amount(*ledger_files::ActivitySlot::of(1), c.held);
          }
        },
        c.kind == 'E' ? '1' : '0');
    books.add_entry({"000001", "2612", c.lines, c.kind});
    books.add_entry({"000002", "2611", {{"1200.00", "5.00", ""}, {"4000.00", "", "5.00"}}});

    std::string messages;
    EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages),
              c.posts ? 0 : 1)
        << messages;
    const auto balances = books.balances();
    const auto& held = balances.at(std::string(c.account) + (c.kind == 'E' ? "/1" : "/0"));
    const long long cents = c.held < 0 ? -7'036'774'417'766'402 : 7'036'774'417'766'402;
    EXPECT_EQ(c.kind == 'Y' ? held.forward : held.months.at(1), cents);
    EXPECT_EQ(books.waiting_headers().size(), c.posts ? 0u : 1u);
    if (!c.posts) {
      EXPECT_NE(messages.find("000001/0  0001  account " + std::string(c.account) +
                              " would pass what the ledger can keep"),
                std::string::npos)
          << messages;
    }
  }
}

// The totals owed to a summary are added to its two accounts when the summary is written. Books
// loaded owing 1,000,000,000,000.01 of balance-sheet debits while the current earnings account
// holds -70,000,000,000,000.00 where the summary goes (December, or the forward balance for the
// year-to-date summary) would carry it to -71,000,000,000,000.01, past what is kept to the cent:
// the summary stays owed and is named before anything is posted, the entry that would add to it
// waits, and November's entry posts with its own summary.
TEST(PostingKeltoTest, ASummaryOwedThatWouldCarryItsAccountPastWhatIsKeptStaysOwed) {
  constexpr double HELD = -70'000'000'000'000.00;
  const struct {
    const char* key;
    const char* named;
    char kind;  // of the entry that would add to it
    bool forward;
  } cases[] = {{"N2612", "The summary owed for 12-26", ' ', false},
               {"Y", "The year-to-date summary owed", 'Y', true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PostingBooks books;
    open_with_earnings_on_the_balance_sheet(books);
    books.add_activity("3900.00", [&](ledger_files::ActivityRecord& record) {
      if (c.forward) {
        record.set_number(ledger_files::ActivityRecord::ForwardBalance, HELD);
      } else {
        record.set_monthly_amount(*ledger_files::ActivitySlot::of(1), HELD);
      }
    });
    books.owe(c.key, "1000000000000.01", "1000000000000.01");
    books.add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}, c.kind});
    books.add_entry({"000002", "2611", {{"1100.00", "2.00", ""}, {"4000.00", "", "2.00"}}});
    const auto owed = books.summaries_due();

    std::string messages;
    EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 1)
        << messages;
    EXPECT_NE(messages.find("   " + std::string(c.named) +
                            " cannot be written: it would take account\n"
                            "   3900.00 to -71000000000000.01, past the 70368744177663.99 kept to "
                            "the cent.\n"
                            "   It stays owed; the statements of its month leave it out."),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("000001/0  0001  account 3900.00 would pass what the ledger can keep"),
              std::string::npos)
        << messages;
    EXPECT_EQ(books.summaries_due(), owed);
    const auto balances = books.balances();
    const auto& earnings = balances.at("3900.00/0");
    EXPECT_EQ(c.forward ? earnings.forward : earnings.months.at(1), -7'000'000'000'000'000);
    EXPECT_EQ(earnings.months.at(2), -200);
    EXPECT_EQ(balances.at("9999.00/0").months, (std::map<int, long long>{{2, 200}}));
    ASSERT_EQ(books.waiting_headers().size(), 1u);
    EXPECT_EQ(books.waiting_headers().front().get(JournalHeaderRecord::SerialNumber), "000001");
  }
}

// Totals owed are judged as the summary's lines will hold them, to the cent: 67,832,942,546,190.87
// less 67,832,662,546,190.59 is 280,000,000.28, which the two totals read as doubles make .27.
// With the current earnings account held that much and 0.01 short of 2 to the 46th, the summary
// alone keeps it a cent below and is written; the entry whose 0.01 of balance-sheet credits would
// take it to the limit waits, named.
TEST(PostingKeltoTest, TotalsOwedAreJudgedToTheCentAsTheirSummaryWillHoldThem) {
  PostingBooks books;
  open_with_earnings_on_the_balance_sheet(books);
  books.add_activity("3900.00", [](ledger_files::ActivityRecord& record) {
    record.set_monthly_amount(*ledger_files::ActivitySlot::of(1), 70'368'464'177'663.71);
  });
  books.owe("N2612", "67832662546190.59", "0.00", "67832942546190.87", "280000000.28");
  books.add_entry({"000001", "2612", {{"4000.00", "0.01", ""}, {"1100.00", "", "0.01"}}});

  std::string messages;
  EXPECT_EQ(kelto(books, "run LDUAPPLY --options 1226 --to printer --keys F9", &messages), 1)
      << messages;
  EXPECT_NE(messages.find("000001/0  0001  account 3900.00 would pass what the ledger can keep"),
            std::string::npos)
      << messages;
  EXPECT_EQ(books.waiting_headers().size(), 1u);
  EXPECT_EQ(books.summaries_due(), "");
  EXPECT_EQ(books.balances().at("3900.00/0").months.at(1), 7'036'874'417'766'399);
}

}  // namespace
}  // namespace kelto::posting::testing
