// Moving about in a report as the viewer shows it: by lines and screens, by the report's own
// pages, by a search, and sideways on a wide report.
#include "host/report_view.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelto::host {
namespace {

// Three pages of 30, 30 and 10 lines. Line 41 (index 40) holds "Needle" twice, from column 101
// and column 121, which only a wide report reaches; line 66 (index 65) holds it once more.
ReportText three_pages() {
  std::vector<std::string> lines;
  for (int i = 0; i < 70; ++i) lines.push_back("line " + std::to_string(i + 1));
  lines[40] = std::string(100, '.') + "Needle" + std::string(14, '.') + "needle";
  lines[65] = "a NEEDLE near the end";
  ReportText report;
  report.lines = std::move(lines);
  report.page_starts = {0, 30, 60};
  report.widest = 126;
  return report;
}

TEST(ReportViewTest, ScreensMoveByTheLinesShownAndPagesByTheReportsOwn) {
  const auto report = three_pages();
  using Moves = std::function<void(ReportView&)>;
  struct Case {
    std::string_view what;
    Moves moves;
    std::size_t top, page;
  };
  const Case cases[] = {
      {"a screen down", [](ReportView& v) { v.move_screens(1); }, 22, 1},
      {"two screens down", [](ReportView& v) { v.move_screens(2); }, 44, 2},
      {"the last screen stays full", [](ReportView& v) { v.move_screens(5); }, 48, 2},
      {"a screen up from the end", [](ReportView& v) { v.end(), v.move_screens(-1); }, 26, 1},
      {"a line up from the top", [](ReportView& v) { v.move_lines(-1); }, 0, 1},
      {"the next page", [](ReportView& v) { v.next_page(); }, 30, 2},
      {"the last page, though it fills no screen",
       [](ReportView& v) { v.next_page(), v.next_page(), v.next_page(); }, 60, 3},
      {"a line down there goes no further", [](ReportView& v) { v.go_to_page(3), v.move_lines(1); },
       60, 3},
      {"a line up from there", [](ReportView& v) { v.go_to_page(3), v.move_lines(-1); }, 59, 2},
      {"back to the start of this page", [](ReportView& v) { v.move_lines(35), v.previous_page(); },
       30, 2},
      {"back from a page's start to the page before",
       [](ReportView& v) { v.go_to_page(2), v.previous_page(); }, 0, 1},
      {"no page 4 and no page 0",
       [](ReportView& v) {
         v.move_lines(5);
         EXPECT_FALSE(v.go_to_page(4));
         EXPECT_FALSE(v.go_to_page(0));
       },
       5, 1},
      {"Home from a page turned sideways",
       [](ReportView& v) {
         v.go_to_page(2), v.sideways(1), v.home();
         EXPECT_EQ(v.column(), 0u);
       },
       0, 1},
  };
  for (const auto& c : cases) {
    ReportView view(report);
    c.moves(view);
    EXPECT_EQ(view.top(), c.top) << c.what;
    EXPECT_EQ(view.page(), c.page) << c.what;
  }
}

TEST(ReportViewTest, AWideReportTurnsSidewaysAndItsLinesAreMarkedWhereTheyGoOn) {
  ReportText report;
  report.lines = {std::string(80, 'x') + "-", std::string(80, 'x') + "     ", "short"};
  report.widest = 81;
  ReportView view(report);
  EXPECT_TRUE(view.goes_on(0));
  EXPECT_FALSE(view.goes_on(1));  // trailing blanks are not more of the line
  EXPECT_EQ(view.columns_shown(), "columns 1-80 of 81");
  view.sideways(1);
  EXPECT_EQ(view.columns_shown(), "columns 41-81 of 81");
  EXPECT_FALSE(view.goes_on(0));
  view.sideways(1);  // no further: the widest line is in full
  EXPECT_EQ(view.column(), 40u);
  view.sideways(-3);
  EXPECT_EQ(view.column(), 0u);

  const ReportText narrow{{"short"}, {0}, 5};
  EXPECT_EQ(ReportView(narrow).columns_shown(), "");
  EXPECT_EQ(printed_width("ab  "), 2u);
}

TEST(ReportViewTest, ASearchBringsTheLineUpTurnsToItAndGoesOnFromThere) {
  const auto report = three_pages();
  ReportView view(report);
  ASSERT_TRUE(view.find("needle", false));
  EXPECT_EQ(view.top(), 40u);
  EXPECT_EQ(view.column(), 80u);  // columns 81-160 show it
  ASSERT_TRUE(view.found());
  EXPECT_EQ(view.found()->column, 100u);
  EXPECT_EQ(view.found()->length, 6u);

  ASSERT_TRUE(view.find("needle", true));  // the second on the same line
  EXPECT_EQ(view.found()->column, 120u);
  ASSERT_TRUE(view.find("needle", true));  // near the end: the last screen stays full
  EXPECT_EQ(view.found()->line, 65u);
  EXPECT_EQ(view.top(), 48u);
  EXPECT_EQ(view.column(), 0u);
  EXPECT_FALSE(view.find("needle", true));
  EXPECT_EQ(view.top(), 48u);

  // A fresh search starts at the top line, even after a match further on was scrolled away.
  view.home();
  ASSERT_TRUE(view.find("Needle", true));
  EXPECT_EQ(view.found()->line, 40u);
  EXPECT_FALSE(view.find("haystack", false));
}

// The letters beyond ASCII whose capitals the code page holds are found in capitals or not, as
// a heading prints them in capitals: "café" finds CAFÉ, and "AÑO" finds año.
TEST(ReportViewTest, ASearchTakesAccentedLettersInCapitalsOrNot) {
  ReportText report;
  report.lines = std::vector<std::string>{"nothing here", " CAF\x90 AND B\x8ER SALES", "el a\xA4o",
                                          " \x85 la carte"};
  report.widest = 25;
  ReportView view(report);
  ASSERT_TRUE(view.find("caf\x82 and b\x84r", false));
  EXPECT_EQ(view.found()->line, 1u);
  EXPECT_EQ(view.found()->column, 1u);
  ASSERT_TRUE(view.find("A\xA5O", false));
  EXPECT_EQ(view.found()->line, 2u);
  // A letter without its capital in the code page (à) matches itself only.
  ASSERT_TRUE(view.find("\x85 LA", false));
  EXPECT_EQ(view.found()->line, 3u);
  view.home();
  EXPECT_FALSE(view.find("a la", false));
}

}  // namespace
}  // namespace kelto::host
