// The journal entry proof list: its page, an entry's lines and totals, the error blocks, the
// flags it writes, and the answer it gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/navigation.h"
#include "ledger_files/journal_records.h"
#include "platform/terminal.h"
#include "posting/proof_listing.h"
#include "posting/support/books.h"

namespace kelto::posting::testing {
namespace {

using ledger_files::JournalHeaderRecord;

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Six blanks, the account, two blanks, the description in 30, three blanks, the debit as stored
// (12), four blanks, the credit as stored (12).
std::string line(const std::string& account, const std::string& description,
                 const std::string& debit, const std::string& credit) {
  return "      " + account + "  " + padded(description, 30) + "   " + debit + "    " + credit;
}

class ProofListTest : public PostingTest {
 protected:
  ProofListTest() {
    write_control({});
    add_standard_chart();
    add_account("1950.00", "Orders on hand", "M");
    add_account("1960.00", "Orders - contra", "M");
  }
  std::string flags() {
    std::string text;
    for (const auto& header : waiting_headers())
      text += header.get(JournalHeaderRecord::EntryErrorFlag);
    return text;
  }
};

TEST_F(ProofListTest, AnEntryPrintsWithItsLinesTotalsAndDescriptions) {
  add_entry({"000001", "2612", {{"1100.00", "100.00", ""}, {"4000.00", "", "100.00"}}});
  add_entry({"000002", "2612", {{"1100.00", "100.00", ""}, {"4100.00", "", "100.10"}}});

  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const std::vector<std::string> first_page{
      "",
      "  30DEC26   09:15          Journal Entry Proof List                   Page  1",
      "  GL                          Harbour Lane Joinery     ",
      "",
      "JE #  Serial#  Date           Acctng",
      "      Account  Description    Period                   Debit          Credit",
      "----  -------  -----------    ------            ------------    ------------",
      "0001  000001   12/15/26       12-26",
      " ",
      line("1100.00", "An account", "      100.00", "            "),
      line("4000.00", "An account", "            ", "      100.00"),
      "                                                ------------    ------------",
      padded("NORMAL ENTRY BY ABC", 45) + "   " + "      100.00" + "    " + "      100.00",
      "Entry 000001                  ",
      "                              ",
      std::string(80, '-'),
      "0001  000002   12/15/26       12-26",
      " ",
      line("1100.00", "An account", "      100.00", "            "),
      line("4100.00", "**ERROR** NO SUCH ACCOUNT", "            ", "      100.10"),
      "                                                ------------    ------------",
      padded("NORMAL ENTRY BY ABC", 45) + "   " + "      100.00" + "    " + "      100.10",
      "Entry 000002                  ",
      "                              ",
      " ",
      "                                 *** ERROR ***",
      " ",
      " This journal entry is out of balance.  This entry cannot be posted until",
      " the balance is corrected.",
      " ",
      "                                 *** ERROR ***",
      " ",
      " This journal entry contains references to accounts that do not exist.  This",
      " entry cannot be posted until you either add the account(s) in question to",
      " your chart of accounts, or change the account number in the entry.",
      std::string(80, '-'),
      "",
  };
  ASSERT_GE(lines.size(), first_page.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + first_page.size()), first_page);
  EXPECT_EQ(flags(), "01");
  EXPECT_EQ(hand_over.common.ProofListStamp, "30DEC26 09:15");
  EXPECT_EQ(hand_over.common.OptionsString,
            std::string(1, frame::OPTIONS_RETURN_MARK) + "12261226 L");
}

TEST_F(ProofListTest, APostingRunHearsTheCountOfEntriesInErrorOrThatTheListWasRefused) {
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "2.00"}}});
  add_entry({"000002", "2611", {{"1950.00", "1.00", ""}, {"1960.00", "", "1.00"}}, 'M'});
  // No options: both periods default, and a printed list of the defaults returns to the menu.
  EXPECT_EQ(run_once("LDRCHECK").name, "GLMENU");

  hand_over.common.OptionsString = "P    1226L";
  EXPECT_EQ(run_once("LDRCHECK").name, "LDUAPPLY");
  EXPECT_EQ(hand_over.common.OptionsString.substr(0, 10), "C 1  1226L");
  EXPECT_EQ(flags(), "10");

  // A post-through period before the first open period is refused: the posting hears "A".
  hand_over.common.OptionsString = "P    1225L";
  EXPECT_EQ(run_once("LDRCHECK").name, "LDUAPPLY");
  EXPECT_EQ(hand_over.common.OptionsString.substr(0, 10), "A    1225L");
  EXPECT_EQ(fixture.terminal.notices.back(),
            "The last accounting period you requested is before the first one.");

  // A refused request for the screen goes back to the form, not to the viewer.
  hand_over.common.OptionsString = "1225    NS";
  EXPECT_EQ(run_once("LDRCHECK").name, "KVXOUTPT");
}

TEST_F(ProofListTest, AMemoEntryPrintsWholeAmountsAndItsCaptionAlone) {
  // Memo amounts enter no total, and no total adds memo accounts: an uneven memo entry on them
  // is clean.
  add_entry({"000003", "2612", {{"1950.00", "5.00", ""}, {"1960.00", "", "2.40"}}, 'M', ' ', '1'});
  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const auto start = std::find(lines.begin(), lines.end(), "0001  000003   12/15/26       12-26");
  ASSERT_NE(start, lines.end());
  const std::vector<std::string> entry{
      "0001  000003   12/15/26       12-26",
      " ",
      "      1950.00  " + padded("Orders on hand", 30) + "              5               0",
      "      1960.00  " + padded("Orders - contra", 30) + "              0               2",
      " ",
      "UNPOSTED MEMO ENTRY BY ABC",
      padded("Entry 000003", 30),
      std::string(30, ' '),
      std::string(80, '-'),
  };
  ASSERT_GE(lines.end() - start, static_cast<long>(entry.size()));
  EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(entry.size())), entry);
  EXPECT_EQ(flags(), "0");
}

// A memo entry enters no total and no total adds a memo account, so the two belong together: a
// memo entry's uneven amounts on normal accounts, or another entry's amount on a memo account,
// left the balance sheet out of balance. A group account or 9999.00 in a memo entry has a
// block of its own and no second one.
TEST_F(ProofListTest, AMemoEntryBelongsOnMemoAccountsAndNoOtherEntryDoes) {
  add_account("6500.00", "A group", "G");
  const std::vector<std::string> memo_block{
      " This memo entry posts to an account that is not a memo account.  A memo",
      " entry enters no total, so its amounts would leave the statements out of",
      " balance.  This entry cannot be posted until you change the account number",
      " in the entry."};
  const std::vector<std::string> memo_account_block{
      " This journal entry posts to a memo account.  A memo account is never added",
      " into the statements' totals, and only a memo entry, which enters none, may",
      " post to one.  This entry cannot be posted until you change the account",
      " number in the entry."};
  const std::string group_head =
      " This journal entry posts to a group account.  A group account's amounts are";
  const std::string summary_head =
      " This journal entry posts to account 9999.00 or after.  Those accounts hold";
  struct Case {
    const char* serial;
    char kind;
    std::vector<Line> lines;
    std::vector<std::string> heads;  // the first line of each error block, in order
  };
  const std::vector<Case> cases{
      {"000001", 'M', {{"1950.00", "5.00", ""}, {"4000.00", "", "2.00"}}, {memo_block[0]}},
      {"000002", 'M', {{"1100.00", "5.00", ""}, {"4000.00", "", "5.00"}}, {memo_block[0]}},
      {"000003", ' ', {{"1950.00", "5.00", ""}, {"1100.00", "", "5.00"}}, {memo_account_block[0]}},
      {"000004", 'E', {{"1960.00", "5.00", ""}, {"4000.00", "", "5.00"}}, {memo_account_block[0]}},
      {"000005", 'Y', {{"1100.00", "5.00", ""}, {"1950.00", "", "5.00"}}, {memo_account_block[0]}},
      {"000006", 'M', {{"6500.00", "5.00", ""}, {"1960.00", "", "5.00"}}, {group_head}},
      {"000007", 'M', {{"1950.00", "5.00", ""}, {"9999.00", "", "5.00"}}, {summary_head}},
      {"000008", ' ', {{"1100.00", "5.00", ""}, {"4000.00", "", "5.00"}}, {}},
  };
  for (const auto& c : cases) add_entry({c.serial, "2612", c.lines, c.kind});
  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const auto entry_start = [&](const char* serial) {
    return std::find(lines.begin(), lines.end(),
                     std::string("0001  ") + serial + "   12/15/26       12-26");
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto start = entry_start(c.serial);
    ASSERT_NE(start, lines.end()) << c.serial;
    const auto end = i + 1 < cases.size() ? entry_start(cases[i + 1].serial) : lines.end();
    std::vector<std::string> heads;
    for (auto at = start; at != end; ++at) {
      if (*at != "                                 *** ERROR ***") continue;
      ASSERT_LT(at + 2, end);
      heads.push_back(*(at + 2));
      const auto& whole = heads.back() == memo_block[0]           ? memo_block
                          : heads.back() == memo_account_block[0] ? memo_account_block
                                                                  : std::vector<std::string>{};
      if (whole.empty()) continue;
      ASSERT_GE(end - (at + 2), static_cast<long>(whole.size())) << c.serial;
      EXPECT_EQ(std::vector<std::string>(at + 2, at + 2 + static_cast<long>(whole.size())), whole)
          << c.serial;
    }
    EXPECT_EQ(heads, c.heads) << c.serial;
  }
  EXPECT_EQ(flags(), "11111110");
}

// Where the second page's heading stands in a printed list; past its end when there is none.
std::size_t second_page(const std::vector<std::string>& lines) {
  const auto heading =
      std::find(lines.begin(), lines.end(),
                "  30DEC26   09:15          Journal Entry Proof List                   Page  2");
  return heading == lines.end() ? lines.size() : static_cast<std::size_t>(heading - lines.begin());
}

TEST_F(ProofListTest, AnEntryThatWouldNotFitThePageStartsTheNextOne) {
  // A page holds its 7 heading lines and six entries of 9 lines.
  for (int serial = 1; serial <= 7; ++serial) {
    add_entry({"00000" + std::to_string(serial),
               "2612",
               {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  }
  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const auto index = second_page(lines);
  ASSERT_LT(index + 6, lines.size());
  EXPECT_EQ(index, 61 + 2);  // the first page's 61 lines, then the eject and page-start strings
  EXPECT_EQ(lines[index - 3], std::string(80, '-'));
  EXPECT_EQ(lines[index + 6], "0001  000007   12/15/26       12-26");
}

TEST_F(ProofListTest, AnErrorBlockThatOpensAPageFollowsItsEntrysLineAgain) {
  // Five entries and the sixth's lines fill the page to line 60: its error block opens page 2,
  // under the entry's line again, marked continued, not under nothing but the headings.
  for (int serial = 1; serial <= 6; ++serial) {
    add_entry({"00000" + std::to_string(serial),
               "2612",
               {{"1100.00", "1.00", ""}, {"4000.00", "", serial == 6 ? "2.00" : "1.00"}}});
  }
  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const auto index = second_page(lines);
  ASSERT_LT(index + 12, lines.size());
  // The entry's totals end page 1; its end line follows the block.
  EXPECT_EQ(std::count(lines.begin() + static_cast<long>(index) - 6,
                       lines.begin() + static_cast<long>(index), std::string(80, '-')),
            0);
  EXPECT_EQ(lines[index + 6], "0001  000006   12/15/26       12-26  (continued)");
  EXPECT_EQ(lines[index + 8], "                                 *** ERROR ***");
  EXPECT_EQ(lines[index + 10],
            " This journal entry is out of balance.  This entry cannot be posted until");
  EXPECT_EQ(lines[index + 12], std::string(80, '-'));
}

TEST_F(ProofListTest, EscBeforeTheFirstEntryEndsTheListAndThePostingHearsItWasStopped) {
  // An entry the list does not reach keeps the flag it had.
  add_entry({"000001", "2612", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}, ' ', '1'});
  fixture.terminal.polled_keys = {platform::KEY_ESC};
  hand_over.common.OptionsString = "P    1226L";
  EXPECT_EQ(run_once("LDRCHECK").name, "LDUAPPLY");
  EXPECT_EQ(hand_over.common.OptionsString.substr(0, 10), "A    1226L");

  const auto lines = printed_lines();
  const std::vector<std::string> end{
      "    *** There are no journal entries waiting to be posted within this period ***",
      "*****  PRINTING TERMINATED BY THE OPERATOR *****"};
  ASSERT_GE(lines.size(), 7 + end.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 9), end);
  EXPECT_EQ(flags(), "1");
}

// The entries a list printed are kept in their key's order however they were given, a key given
// again takes the later entry, and the note gives them back as they were; a note naming one key
// twice keeps the first.
TEST(ListedEntriesTest, KeepTheirKeysOrderAndComeBackFromTheNoteAsTheyWere) {
  ProofListing listing{"2612", "29-Dec-26 17:20", {}};
  auto& entries = listing.entries;
  entries.set("0000030", {3, true, "2612", 'N'});
  entries.set("0000010", {1, false, "2611", 'Y'});
  entries.set("0000020", {2, true, "2612", 'M'});
  entries.set("0000010", {11, true, "2611", 'Y'});
  std::vector<std::string> keys;
  entries.for_each([&](std::string_view key, const ListedEntry&) { keys.emplace_back(key); });
  EXPECT_EQ(keys, (std::vector<std::string>{"0000010", "0000020", "0000030"}));
  EXPECT_EQ(entries.find("0000010"), (ListedEntry{11, true, "2611", 'Y'}));
  EXPECT_EQ(entries.place_of("0000020"), 1u);
  EXPECT_FALSE(entries.find("0000040"));

  const auto note = encode_proof_listing(listing);
  EXPECT_EQ(decode_proof_listing(note), listing);
  // Another entry under the first key written at the end, and the count raised to match.
  ProofListing other{"2612", "29-Dec-26 17:20", {}};
  other.entries.set("0000010", {99, false, "2611", 'Y'});
  const auto other_note = encode_proof_listing(other);
  auto twice = note;
  twice.replace(twice.find(" 3 "), 3, " 4 ");
  twice += other_note.substr(other_note.rfind(' '));
  const auto decoded = decode_proof_listing(twice);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->entries.size(), 3u);
  EXPECT_EQ(decoded->entries.find("0000010"), (ListedEntry{11, true, "2611", 'Y'}));
}

}  // namespace
}  // namespace kelto::posting::testing
