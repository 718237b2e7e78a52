// The posting road in-process: the first pass, the proof list, the confirmation and the posting,
// with each kind of entry's effect on the activity records and the period summary entries.
#include <gtest/gtest.h>

#include "ledger_files/ledger_records.h"
#include "platform/terminal.h"
#include "posting/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::ControlRecord;
using ledger_files::JournalHeaderRecord;
using ledger_files::JournalLineRecord;

class PostingRoadTest : public PostingBooks {
 protected:
  PostingRoadTest() {
    write_control({});
    add_standard_chart();
  }
  std::string post_through_december(std::deque<std::string> keys = {platform::function_key(9)}) {
    fixture.terminal.keys = std::move(keys);
    return run("LDUAPPLY", "1226L");
  }
  // One posted summary: its period, kind, and each line's account, credit and debit.
  static std::string summary_of(const PostedEntry& entry) {
    std::string text = entry.header.get(JournalHeaderRecord::EntryPeriod) + " " +
                       entry.header.get(JournalHeaderRecord::EntryKind);
    for (const auto& line : entry.lines) {
      text += " | " + line.get(JournalLineRecord::Account) + " C" +
              line.get(JournalLineRecord::CreditAmount) + " D" +
              line.get(JournalLineRecord::DebitAmount);
    }
    return text;
  }
  std::vector<std::string> summaries() {
    std::vector<std::string> result;
    for (const auto& entry : posted_entries()) {
      if (entry.header.get(JournalHeaderRecord::EntryText1) == "Entry for JOURNAL ENTRY PROOF") {
        result.push_back(entry.header.get(JournalHeaderRecord::SerialNumber) + " " +
                         summary_of(entry));
      }
    }
    return result;
  }
};

TEST_F(PostingRoadTest, TwoPeriodsPostWithASummaryEachInTheOrderTheyAreMet) {
  add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  add_entry({"000002", "2612", {{"5000.00", "40.00", ""}, {"1200.00", "", "40.00"}}});
  add_entry({"000003", "2611", {{"1100.00", "25.50", ""}, {"4000.00", "", "25.50"}}});

  EXPECT_EQ(post_through_december(), "GLMENU");

  EXPECT_TRUE(waiting_headers().empty());
  // 2612: balance-sheet credits 40.00, debits 100.00; other side credits 100.00, debits 40.00.
  EXPECT_EQ(summaries(), (std::vector<std::string>{
                             "000101 2612 N | 3900.00 C100.00 D40.00 | 9999.00 C40.00 D100.00",
                             "000102 2611 N | 3900.00 C25.50 D0.00 | 9999.00 C0.00 D25.50"}));
  const Balances expected{
      {"1100.00/0", {{{1, 10000}, {2, 2550}}}},  {"1200.00/0", {{{1, -4000}}}},
      {"3900.00/0", {{{1, -6000}, {2, -2550}}}}, {"4000.00/0", {{{1, -10000}, {2, -2550}}}},
      {"5000.00/0", {{{1, 4000}}}},              {"9999.00/0", {{{1, 6000}, {2, 2550}}}}};
  EXPECT_EQ(balances(), expected);
  const auto control = control_record();
  EXPECT_EQ(control.get(ControlRecord::LastSerialNumber), "102");
  EXPECT_EQ(control.get(ControlRecord::LedgerSetupStep), "5");
  EXPECT_TRUE(summaries_due().empty());
  expect_books_sound();
}

}  // namespace
}  // namespace kelto::posting::testing
