// Failures at every request of a small posting and of a roll of the activity window: whatever
// fails, no entry is lost, doubled or half posted, and a second run ends with the balances of a
// run that nothing disturbed.
#include <gtest/gtest.h>

#include "ledger_files/ledger_records.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;

struct SmallBooks : PostingBooks {
  void add_small_books() {
    write_control({});
    add_standard_chart();
    add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
    add_entry({"000002", "2612", {{"5000.00", "40.00", ""}, {"1200.00", "", "40.00"}}});
    add_entry({"000003", "2611", {{"1100.00", "25.50", ""}, {"4000.00", "", "25.50"}}});
    add_entry({"000004", "2601", {{"1200.00", "9.00", ""}, {"5000.00", "", "9.00"}}, 'Y'});
  }
  std::string post() {
    fixture.terminal.keys = {platform::function_key(9)};
    // A key ends the pause of the refusal when nothing is left to post.
    fixture.terminal.polled_keys = {"x"};
    return run("LDUAPPLY", "1226L");
  }
  // Makes the n-th request of the program starts that `when` picks fail.
  void fail_request(int n, std::function<bool()> when) {
    requests_ = 0;
    prepare_files = [this, n, when](platform::KeyedFileManager& files) {
      if (!when()) return;
      files.inject_failure([this, n](const platform::FileRequest&) { return ++requests_ == n; });
    };
  }
  bool second_pass() const {
    return !hand_over.common.OptionsString.empty() && hand_over.common.OptionsString[0] == 'C';
  }
  int requests_ = 0;
};

// The balances and summaries of the small books posted once, undisturbed.
const Balances& undisturbed_balances() {
  static const Balances balances{{"1100.00/0", {{{1, 10000}, {2, 2550}}}},
                                 {"1200.00/0", {{{1, -4000}}, 900, 900}},
                                 {"3900.00/0", {{{1, -6000}, {2, -2550}}, -900, -900}},
                                 {"4000.00/0", {{{1, -10000}, {2, -2550}}}},
                                 {"5000.00/0", {{{1, 4000}}, -900, -900}},
                                 {"9999.00/0", {{{1, 6000}, {2, 2550}}, 900, 900}}};
  return balances;
}

TEST(FailureTest, AFailureAtAnyRequestOfAPostingIsMadeGoodByTheNextRun) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("request " + std::to_string(n));
    SmallBooks books;
    books.add_small_books();
    books.fail_request(n, [&books] { return books.second_pass(); });
    books.post();
    const bool failed = books.requests_ >= n;
    books.expect_books_sound();
    books.prepare_files = nullptr;
    books.post();
    EXPECT_TRUE(books.waiting_headers().empty());
    EXPECT_EQ(books.balances(), undisturbed_balances());
    EXPECT_TRUE(books.summaries_due().empty());
    books.expect_books_sound();
    if (!failed) break;
    ASSERT_LT(n, 1000);
  }
}

TEST(FailureTest, AFailureAtAnyRequestOfARollLeavesThePeriodUnopenedOrWhollyOpened) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("request " + std::to_string(n));
    SmallBooks books;
    books.add_small_books();
    books.post();
    const auto posted = books.balances();
    books.fail_request(n, [] { return true; });
    books.fixture.terminal.keys = {platform::function_key(9)};
    books.run("LDUNEWPD");
    const bool failed = books.requests_ >= n;
    const auto current = books.control_record().get(ControlRecord::CurrentPeriod);
    const auto balances = books.balances();
    if (current == "2612") {
      EXPECT_EQ(balances, posted) << "rolled in part";
      books.prepare_files = nullptr;
      books.fixture.terminal.keys = {platform::function_key(9)};
      books.run("LDUNEWPD");
    }
    EXPECT_EQ(books.control_record().get(ControlRecord::CurrentPeriod), "2701");
    for (const auto& [account, amounts] : books.balances()) {
      // Every month moved one slot on.
      std::map<int, long long> before;
      for (const auto& [slot, amount] : posted.at(account).months) before[slot + 1] = amount;
      EXPECT_EQ(amounts.months, before) << account;
    }
    if (!failed) break;
    ASSERT_LT(n, 1000);
  }
}

}  // namespace
}  // namespace kelto::posting::testing
