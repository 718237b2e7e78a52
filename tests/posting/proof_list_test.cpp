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
  add_entry({"000002", "2611", {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}, 'M'});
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
  // Memo amounts enter no total, so an uneven memo entry is clean.
  add_entry({"000003", "2612", {{"1100.00", "5.00", ""}, {"4000.00", "", "2.40"}}, 'M', ' ', '1'});
  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const auto start = std::find(lines.begin(), lines.end(), "0001  000003   12/15/26       12-26");
  ASSERT_NE(start, lines.end());
  const std::vector<std::string> entry{
      "0001  000003   12/15/26       12-26",
      " ",
      "      1100.00  " + padded("An account", 30) + "              5               0",
      "      4000.00  " + padded("An account", 30) + "              0               2",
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

TEST_F(ProofListTest, AnEntryThatWouldNotFitThePageStartsTheNextOne) {
  // A page holds its 7 heading lines and six entries of 9 lines.
  for (int serial = 1; serial <= 7; ++serial) {
    add_entry({"00000" + std::to_string(serial),
               "2612",
               {{"1100.00", "1.00", ""}, {"4000.00", "", "1.00"}}});
  }
  EXPECT_EQ(run("LDRCHECK", "12261226 L"), "KVXOUTPT");

  const auto lines = printed_lines();
  const auto heading =
      std::find(lines.begin(), lines.end(),
                "  30DEC26   09:15          Journal Entry Proof List                   Page  2");
  ASSERT_NE(heading, lines.end());
  const auto index = heading - lines.begin();
  EXPECT_EQ(index, 61 + 2);  // the first page's 61 lines, then the eject and page-start strings
  EXPECT_EQ(lines[static_cast<std::size_t>(index) - 3], std::string(80, '-'));
  EXPECT_EQ(lines[static_cast<std::size_t>(index) + 6], "0001  000007   12/15/26       12-26");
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
