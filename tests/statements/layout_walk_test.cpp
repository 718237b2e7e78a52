// The layout walk on small layouts held in memory: what it prints for each account, where it
// closes sub-sections and sections, and that it ends on layouts and charts of any shape.
#include "statements/layout_walk.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace kelto::statements {
namespace {

using Layout = StatementLayoutRecord;

// One sub-section for layout(). The tests fill it by position, as heading, sub-total caption,
// first and last main account; all four are strings, so a wrong order compiles without complaint.
struct Sub {
  std::string heading, caption, first, last;
};

// Builds a section record with its sub-sections. Codes are written with a leading blank, as in "
// 1", and a section without sub-sections simply leaves the last argument out.
Layout layout(std::string code, std::string first, std::string last, std::string title,
              std::vector<Sub> subs = {}) {
  Layout record;
  record.set(Layout::LayoutCode, code);
  record.set(Layout::FirstMainAccount, first);
  record.set(Layout::LastMainAccount, last);
  record.set(Layout::SectionTitle, title);
  for (std::size_t i = 0; i < subs.size(); ++i) {
    // The record numbers its repeated fields from 1, the vector from 0.
    const int n = static_cast<int>(i) + 1;
    record.set(Layout::SubsectionHeadings, subs[i].heading, n);
    record.set(Layout::SubtotalCaptions, subs[i].caption, n);
    record.set(Layout::SubsectionFirstAccounts, subs[i].first, n);
    record.set(Layout::SubsectionLastAccounts, subs[i].last, n);
  }
  return record;
}

// Hands the walk its records one by one from memory. Each record is given out once and there is no
// way back to the start, so every run needs a fresh source.
class Records : public LayoutSource {
 public:
  explicit Records(std::deque<Layout> records) : records_(std::move(records)) {}
  std::optional<Layout> next_record() override {
    // An empty queue keeps answering nullopt, however often the walk asks.
    if (records_.empty()) return std::nullopt;
    // Copied out first, because pop_front destroys the element that front() refers to.
    auto record = records_.front();
    records_.pop_front();
    return record;
  }

 private:
  std::deque<Layout> records_;
};

// Drops the blanks at the end of a field's text so that the expected lines can be written without
// padding; a text of blanks alone becomes empty, as in the line "T " for a blank title.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Writes what the walk asks for as short lines: T title, H heading, S caption (sub-total), E
// (empty line), Z (sub-totals cleared), TOTAL title-of-the-section-closed.
class Recorder : public WalkHooks {
 public:
  std::vector<std::string> lines;
  // Null until Walked's constructor body sets it. The sub-total and section-total hooks read the
  // walk's state through it without a check, so it must be set before the first account is passed
  // in.
  const LayoutWalk* walk = nullptr;
  void print_section_title(const Layout& section) override {
    lines.push_back("T " + trimmed(section.get(Layout::SectionTitle)));
  }
  void print_subsection_heading(const LayoutWalkState& state) override {
    lines.push_back("H " + trimmed(state.subsection_heading));
  }
  void print_empty_line() override { lines.push_back("E"); }
  void clear_subtotals() override { lines.push_back("Z"); }
  // The hook is told only the moment, so the caption comes from the walk's state, which must still
  // hold the sub-section being ended. A capital S marks a sub-total that closes, a small s one
  // that is passed over without an account.
  void print_subtotal_line(SubtotalMoment moment) override {
    lines.push_back((moment == SubtotalMoment::closing ? "S " : "s ") +
                    trimmed(walk->state().subtotal_caption));
  }
  // The pending sub-total goes first, since it belongs above the section's total. The title is
  // read from the walk's current record, so the walk must not move on to the next section before
  // this call.
  void print_section_totals() override {
    close_pending();
    lines.push_back("TOTAL " + trimmed(walk->current_record()->get(Layout::SectionTitle)));
  }
  // The walk may report a boundary without a record; nothing is written then.
  void at_section_boundary(const Layout* record) override {
    if (record) lines.push_back("B" + trimmed(record->get(Layout::LayoutCode)));
  }

 private:
  // The statements' section-end hooks print the pending sub-total first.
  void close_pending() {
    // The pointer is const for the hooks that only read; this one has to change the state. The
    // cast is valid because the walk inside Walked is not itself a const object.
    auto& state = const_cast<LayoutWalk*>(walk)->state();
    // A blank caption means that no sub-total is waiting: a section without sub-sections goes
    // straight to its TOTAL line.
    if (above_blanks(state.subtotal_caption)) {
      lines.push_back("S " + trimmed(state.subtotal_caption));
      // Blanking the caption marks the sub-total as printed. Without it the same caption would
      // still be pending at the next section's totals and print a second time.
      state.subtotal_caption = std::string(30, ' ');
    }
  }
};

// Holds a walk together with the source and hooks it works on. The order of the members matters:
// rest and hooks are built before walk, whose constructor takes them. hooks.walk points into the
// same object, so a copy's hooks would still look at the first object's walk.
struct Walked {
  Records rest;
  Recorder hooks;
  LayoutWalk walk;
  Walked(std::deque<Layout> records, WalkStyle style = {})
      : rest(tail(records)), walk(head(records), rest, hooks, style) {
    hooks.walk = &walk;
  }
  // The walk receives its first record directly and the others through the source, so the list is
  // split in two here; with no records the walk starts with nullopt.
  static std::optional<Layout> head(const std::deque<Layout>& records) {
    if (records.empty()) return std::nullopt;
    return records.front();
  }
  // Takes the list by value, so dropping the first record leaves the caller's list whole for
  // head().
  static std::deque<Layout> tail(std::deque<Layout> records) {
    if (!records.empty()) records.pop_front();
    return records;
  }
  // Each account's lines, the account itself as "> account". The listing closes at the first
  // account at or above `end`, or after the last account when `chart_ends`.
  std::vector<std::string> list(const std::vector<std::string>& accounts, SectionControl form,
                                bool chart_ends = false,
                                std::string_view end = STATEMENT_END_ACCOUNT) {
    for (const auto& account : accounts) {
      // Compares as text. The first account at or above the end closes the listing, is not listed
      // itself, and hides any accounts after it.
      if (account >= end) {
        chart_ends = true;
        break;
      }
      // The walk goes first, so that titles, headings and the totals of whatever the account
      // leaves behind stand above the account's own line.
      walk.control_sections(account, form);
      hooks.lines.push_back("> " + account);
    }
    // With neither an end account nor chart_ends the statement stays open. Several tests rely on
    // this to look at the walk's state in the middle of a section.
    if (chart_ends) walk.close_statement(form);
    return hooks.lines;
  }
};

// Two sections with a hole from 2000 to 3999 between them, where other tests insert liabilities or
// equity. The sub-sections of ASSETS cover its range without a gap.
std::deque<Layout> assets_and_sales() {
  return {layout(" 1", "1000", "1999", "ASSETS",
                 {{"CURRENT", "Total current", "1000", "1499"},
                  {"FIXED", "Net fixed", "1500", "1899"},
                  {"OTHER", "Total other", "1900", "1999"}}),
          layout(" 4", "4000", "4999", "SALES")};
}

// Each account here lies in the next sub-section or section: 1510.00 is beyond 1499, so it first
// closes CURRENT and then opens FIXED. SALES has no sub-sections and gets only a title and a
// total, and 9999.00 ends the run.
TEST(LayoutWalkTest, SubsectionsOpenWithTheirAccountsAndCloseWithTheirCaptions) {
  Walked run(assets_and_sales());
  const std::vector<std::string> expected{"T ASSETS",        "H CURRENT",    "Z",       "> 1010.00",
                                          "S Total current", "H FIXED",      "Z",       "> 1510.00",
                                          "S Net fixed",     "H OTHER",      "Z",       "> 1910.00",
                                          "S Total other",   "TOTAL ASSETS", "T SALES", "> 4100.00",
                                          "TOTAL SALES"};
  EXPECT_EQ(
      run.list({"1010.00", "1510.00", "1910.00", "4100.00", "9999.00"}, SectionControl::account),
      expected);
}

// 1950.00 jumps from CURRENT over FIXED into OTHER. CURRENT had an account and closes with S,
// while FIXED opens and is passed over with s. The section's total is missing because nothing
// closes the statement.
TEST(LayoutWalkTest, SkippedSubsectionsPrintTheirHeadingsAndZeroSubtotals) {
  Walked run(assets_and_sales());
  // Fixed assets has no account: its heading and its sub-total line (passed over) still print.
  const std::vector<std::string> expected{"T ASSETS",        "H CURRENT", "Z",        "> 1010.00",
                                          "S Total current", "H FIXED",   "Z",        "s Net fixed",
                                          "H OTHER",         "Z",         "> 1950.00"};
  EXPECT_EQ(run.list({"1010.00", "1950.00"}, SectionControl::account), expected);
}

TEST(LayoutWalkTest, AccountsInGapsStayInTheSubsectionBefore) {
  Walked run({layout(
      " 1", "1000", "1999", "ASSETS",
      {{"CURRENT", "Total current", "1100", "1499"}, {"FIXED", "Net fixed", "1600", "1899"}})});
  // 1000 lies before the first sub-section, 1550 in the gap after the first, 1950 after the
  // last: none of them gets a heading; 1550 follows the sub-total it comes after.
  const std::vector<std::string> expected{
      "T ASSETS",  "> 1000.00", "H CURRENT", "Z",         "> 1200.00",   "S Total current",
      "> 1550.00", "H FIXED",   "Z",         "> 1610.00", "S Net fixed", "> 1950.00"};
  EXPECT_EQ(
      run.list({"1000.00", "1200.00", "1550.00", "1610.00", "1950.00"}, SectionControl::account),
      expected);
  // With no sub-section left, the end stands at the end mark, which no main number counts as
  // beyond, so later accounts of the section cannot set off another sub-total.
  EXPECT_EQ(run.walk.state().subsection_end_main, SUBSECTION_END_MARK);
}

// 1300.00 falls between FIXED, which ends at 1199, and OTHER, which starts at 1500. CURRENT is
// passed over with its sub-total, while FIXED is opened and stays open, so its own sub-total is
// not printed yet.
TEST(LayoutWalkTest, PassingIntoAGapPrintsTheHeadingsThenAnEmptyLine) {
  Walked run({layout(" 1", "1000", "1999", "ASSETS",
                     {{"CURRENT", "Total current", "1000", "1099"},
                      {"FIXED", "Net fixed", "1100", "1199"},
                      {"OTHER", "Total other", "1500", "1999"}})});
  const std::vector<std::string> expected{"T ASSETS", "H CURRENT", "Z", "s Total current",
                                          "H FIXED",  "Z",         "E", "> 1300.00"};
  EXPECT_EQ(run.list({"1300.00"}, SectionControl::account), expected);
  // The open sub-section now reaches to one below OTHER's start, 1500 - 1 = 1499, instead of its
  // own last account 1199; further accounts in the gap therefore stay in it.
  EXPECT_EQ(run.walk.state().subsection_end_main, "1499");
}

TEST(LayoutWalkTest, EmptySectionsPrintTitleHeadingsAndTotals) {
  auto records = assets_and_sales();
  // Inserted at position 1 because the walk takes the records in the order given, and equity's
  // accounts lie between those of assets and sales.
  records.insert(records.begin() + 1, layout(" 2", "3000", "3999", "EQUITY",
                                             {{"CAPITAL", "Total capital", "3000", "3999"}}));
  Walked run(records);
  // Going from 1010.00 to 4100.00 passes the whole of EQUITY. Its sub-total shows as a capital S
  // because the section-total hook prints it as pending, not the walk as passed over.
  const std::vector<std::string> expected{
      "T ASSETS",        "H CURRENT",    "Z",         "> 1010.00", "S Total current",
      "TOTAL ASSETS",    "T EQUITY",     "H CAPITAL", "Z",         "E",
      "S Total capital", "TOTAL EQUITY", "T SALES",   "> 4100.00"};
  EXPECT_EQ(run.list({"1010.00", "4100.00"}, SectionControl::account), expected);
}

// Sections after the last account listed still print, each with its title, zero totals and
// running total, so that the line ending the report is never left out: the statements of income
// and expense (and the previous-year comparison) to the layout's end, with sub-section headings;
// the balance sheet up to its section coded 2, with titles and totals alone.
TEST(LayoutWalkTest, TheEndPrintsEverySectionLeftOfTheStatementsPart) {
  auto records = assets_and_sales();
  records.insert(records.begin() + 1, layout(" 2", "3000", "3999", "EQUITY",
                                             {{"CAPITAL", "Total capital", "3000", "3999"}}));
  records.push_back(
      layout(" 5", "5000", "5999", "COSTS", {{"WAGES", "Total wages", "5000", "5499"}}));
  struct Case {
    SectionControl form;
    std::vector<std::string> tail;
    std::string_view end_main;  // where the walk stands after the end
  };
  // Only the ends of the listings are compared, as the forms differ in how they begin.
  for (const auto& c : std::vector<Case>{
           {SectionControl::account,
            {"S Total current", "TOTAL ASSETS", "T EQUITY", "H CAPITAL", "Z", "E",
             "S Total capital", "TOTAL EQUITY", "T SALES", "TOTAL SALES", "T COSTS", "H WAGES", "Z",
             "E", "S Total wages", "TOTAL COSTS"},
            SUBSECTION_END_MARK},
           {SectionControl::prior_year,
            {"S Total current",
             "TOTAL ASSETS",
             "B1",
             "T EQUITY",
             "H CAPITAL",
             "Z",
             "E",
             "S Total capital",
             "TOTAL EQUITY",
             "B2",
             "T SALES",
             "TOTAL SALES",
             "B4",
             "T COSTS",
             "H WAGES",
             "Z",
             "E",
             "S Total wages",
             "TOTAL COSTS",
             "B5"},
            SUBSECTION_END_MARK},
           {SectionControl::balance_sheet,
            {"> 1010.00", "S Total current", "TOTAL ASSETS", "T EQUITY", "TOTAL EQUITY"},
            "3999"}}) {
    // Captions stay untrimmed for the previous-year form alone; the recorder trims them itself, so
    // the expected lines are the same either way.
    Walked run(records, {.trim_captions = c.form != SectionControl::prior_year});
    const auto lines = run.list({"1010.00", "9999.00"}, c.form);
    // Stops the test if the listing is shorter than the expected tail; otherwise the iterator
    // computed next would lie before the start of the vector.
    ASSERT_GE(lines.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()),
              c.tail)
        << static_cast<int>(c.form);
    // Shows how far the walk went: the forms that run to the layout's end stand at the end mark,
    // the balance sheet at 3999, the last account of the section coded 2, with SALES and COSTS
    // untouched.
    EXPECT_EQ(run.walk.state().section_end_main, c.end_main) << static_cast<int>(c.form);
  }
}

// A balance sheet that lists nothing still prints its sections through the one coded 2, and
// one whose only section is coded 2 prints that section.
TEST(LayoutWalkTest, ABalanceSheetWithNothingListedPrintsItsSectionsAndTheirTotals) {
  struct Case {
    std::deque<Layout> records;
    std::vector<std::string> expected;
  };
  auto assets_equity_sales = assets_and_sales();
  assets_equity_sales.insert(assets_equity_sales.begin() + 1,
                             layout(" 2", "3000", "3999", "EQUITY"));
  for (const auto& c : std::vector<Case>{
           {assets_equity_sales, {"T ASSETS", "TOTAL ASSETS", "T EQUITY", "TOTAL EQUITY"}},
           {{layout(" 2", "1000", "3999", "NET ASSETS"), layout(" 4", "4000", "4999", "SALES")},
            {"T NET ASSETS", "TOTAL NET ASSETS"}}}) {
    Walked run(c.records, {.skip_blank_titles = false, .empty_line_before_subsections = true});
    // No account is passed in, so close_statement is the first call the walk gets and must open
    // the first section by itself. ASSETS has three sub-sections, yet none of their headings
    // appear.
    EXPECT_EQ(run.list({}, SectionControl::balance_sheet, true), c.expected);
  }
}

// Whatever ends the listing closes the open section with its pending sub-total: an end account
// that falls inside the open section's range, or the end of the chart.
TEST(LayoutWalkTest, TheEndOfTheListingClosesTheOpenSection) {
  // COSTS runs to 9999, so the end account lies inside the open section's own range and leaving
  // the range cannot be what closes it.
  const std::deque<Layout> records{
      layout(" 4", "4000", "4999", "SALES"),
      layout(" 5", "5000", "9999", "COSTS", {{"WAGES", "Total wages", "5000", "5499"}})};
  struct Case {
    SectionControl form;
    std::vector<std::string> tail;
  };
  for (const auto& c : std::vector<Case>{
           {SectionControl::account, {"> 5100.00", "S Total wages", "TOTAL COSTS"}},
           {SectionControl::prior_year, {"> 5100.00", "S Total wages", "TOTAL COSTS", "B5"}},
           {SectionControl::balance_sheet, {"> 5100.00", "S Total wages", "TOTAL COSTS"}}}) {
    // Runs each form both ways: stopped by the account 9999.00, or by the chart running out after
    // 5100.00. The closing lines must be the same.
    for (const bool end_account : {true, false}) {
      Walked run(records);
      auto accounts = std::vector<std::string>{"4100.00", "5100.00"};
      if (end_account) accounts.push_back("9999.00");
      // chart_ends is the opposite of end_account, so exactly one of the two ends the listing.
      const auto lines = run.list(accounts, c.form, !end_account);
      ASSERT_GE(lines.size(), c.tail.size());
      EXPECT_EQ(
          std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()),
          c.tail)
          << static_cast<int>(c.form) << (end_account ? " at 9999.00" : " at the chart's end");
    }
  }
}

TEST(LayoutWalkTest, PriorYearFormMarksEachSectionBoundaryWithTheCodeClosed) {
  auto records = assets_and_sales();
  records.insert(records.begin() + 1, layout(" 2", "3000", "3999", "EQUITY"));
  Walked run(records, {.trim_captions = false});
  const auto lines = run.list({"1010.00", "4100.00", "9999.00"}, SectionControl::prior_year);
  // The first B1 comes before any title, when the walk opens on its first record. After that each
  // mark follows a TOTAL line and carries the code of the section just closed, B2 included, though
  // EQUITY lists no account.
  const std::vector<std::string> expected{
      "B1", "T ASSETS", "H CURRENT",    "Z",  "> 1010.00", "S Total current", "TOTAL ASSETS",
      "B1", "T EQUITY", "TOTAL EQUITY", "B2", "T SALES",   "> 4100.00",       "TOTAL SALES",
      "B4"};
  EXPECT_EQ(lines, expected);
}

TEST(LayoutWalkTest, BalanceSheetFormPassesSectionsWithoutHeadingsAndOpensWithEmptyLines) {
  auto records = assets_and_sales();
  records.insert(records.begin() + 1, layout(" 3", "2000", "2999", "LIABILITIES",
                                             {{"CURRENT", "Total current", "2000", "2999"}}));
  // Position 2 is right after the liabilities inserted above, which gives the order 1, 3, 2, 4 by
  // code and ascending order by account.
  records.insert(records.begin() + 2, layout(" 2", "3000", "3999", ""));
  Walked run(records, {.skip_blank_titles = false, .empty_line_before_subsections = true});
  std::vector<std::string> lines;
  for (const std::string account : {"1010.00", "3100.00"}) {
    // Calls the walk directly, in the same order as list(): sections first, then the account's
    // line.
    run.walk.control_sections(account, SectionControl::balance_sheet);
    run.hooks.lines.push_back("> " + account);
  }
  // The open section is the one coded 2, so closing prints its total and stops; SALES does not
  // appear among the expected lines.
  run.walk.close_statement(SectionControl::balance_sheet);
  // Liabilities has no account: its title and totals print, its heading does not. The
  // blank-titled equity section prints an empty title.
  const std::vector<std::string> expected{"T ASSETS",
                                          "E",
                                          "H CURRENT",
                                          "Z",
                                          "> 1010.00",
                                          "S Total current",
                                          "TOTAL ASSETS",
                                          "T LIABILITIES",
                                          "TOTAL LIABILITIES",
                                          "T ",
                                          "E",
                                          "> 3100.00",
                                          "TOTAL "};
  EXPECT_EQ(run.hooks.lines, expected);
}

TEST(LayoutWalkTest, EightSubsectionsThenTheEndMark) {
  std::vector<Sub> subs;
  for (int n = 1; n <= 8; ++n) {
    // Sub-section n runs from 1000 + 100n to 99 above that, so the eighth covers 1800 to 1899 and
    // holds 1850.00.
    const auto main = std::to_string(1000 + n * 100);
    subs.push_back({"H" + std::to_string(n), "C" + std::to_string(n), main,
                    std::to_string(1000 + n * 100 + 99)});
  }
  Walked run({layout(" 1", "1000", "1999", "ALL", subs)});
  run.list({"1850.00"}, SectionControl::account);
  // The index names the sub-section to open next, one past the eighth. The walk must answer that
  // with the end mark as the next start, while C8 is still pending as the open sub-section's
  // caption.
  EXPECT_EQ(run.walk.state().subsection_index, 9);
  EXPECT_EQ(run.walk.state().next_subsection_main, SUBSECTION_END_MARK);
  EXPECT_EQ(run.walk.state().subtotal_caption, "C8");
}

// Layouts and charts that once made the walk go round for ever.
TEST(LayoutWalkTest, EndsOnEveryLayoutAndChart) {
  struct Case {
    const char* what;
    std::deque<Layout> records;
    std::vector<std::string> accounts;
  };
  const std::vector<Case> cases{
      {"no layout at all", {}, {"4100.00", "9999.00"}},
      {"main numbers above the end mark", assets_and_sales(), {"1010.00", "99B0.00", "A000.00"}},
      {"a blank last main account",
       {layout(" 4", "4000", "", "SALES"), layout(" 5", "5000", "", "COSTS")},
       {"4100.00", "5100.00", "9999.00"}},
      {"sub-section starts that are not numbers",
       {layout(" 4", "4000", "4999", "SALES",
               {{"A", "a", "41A0", "41Z9"}, {"B", "b", "4 00", ""}})},
       {"4150.00", "4160.00", "4500.00", "9999.00"}},
      {"ranges that run backwards",
       {layout(" 4", "4999", "4000", "SALES",
               {{"A", "a", "4900", "4100"}, {"B", "b", "4200", "4150"}})},
       {"4100.00", "4950.00", "9999.00"}},
  };
  for (const auto& c : cases) {
    for (const auto form :
         {SectionControl::account, SectionControl::prior_year, SectionControl::balance_sheet}) {
      // Built anew for each form, because a walk uses up its records.
      Walked run(c.records);
      run.list(c.accounts, form, true);
      // The lines are not compared: the test passes once every list() call has returned, and a
      // walk that goes round shows as a test that does not finish.
      SUCCEED() << c.what;
    }
  }
}

TEST(LayoutWalkTest, MainNumberBefore) {
  // The result keeps its four digits, 0100 giving 0099 and not 99, because main numbers are
  // compared as text.
  EXPECT_EQ(main_number_before("2100"), "2099");
  EXPECT_EQ(main_number_before("0100"), "0099");
  EXPECT_EQ(main_number_before("1000"), "0999");
  EXPECT_TRUE(main_beyond("1500", "1499"));
  // As text A000 sorts after a mark made of digits, but the end mark counts as never passed and
  // never reached; this is what stops the walk from looking for a section beyond the last.
  EXPECT_FALSE(main_beyond("A000", std::string(SUBSECTION_END_MARK)));
  EXPECT_FALSE(main_reached("A000", std::string(SUBSECTION_END_MARK)));
  // A blank end is the opposite case: an ordinary main number is beyond it, so a section without a
  // last account can be left.
  EXPECT_TRUE(main_beyond("1000", "    "));
}

}  // namespace
}  // namespace kelto::statements
