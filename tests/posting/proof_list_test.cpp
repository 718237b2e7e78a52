// The journal entry proof list: its page, an entry's lines and totals, the error blocks, the
// flags it writes, and the answer it gives.
#include <gtest/gtest.h>

#include "frame/navigation.h"
#include "ledger_files/journal_records.h"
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

}  // namespace
}  // namespace kelto::posting::testing
