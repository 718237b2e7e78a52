// A report's lines and pages, and the part of it that the viewer shows: which line stands at the
// top, how far it is turned sideways, and what a search found. Moving about is kept apart from
// drawing, so that the rules can be tried without a screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::host {

// How a report file holds its text: the station's report for the screen in the code page, as
// every text inside the system; a printed job in UTF-8, as the printer was given it.
enum class TextCoding { code_page, utf8 };

// A report's lines: held in memory, or read from the report's file as they are asked for, where
// only where each line begins is kept, so that a report of any size takes little memory.
class ReportLines {
 public:
  ReportLines() = default;
  ReportLines(std::vector<std::string> lines) : held_(std::move(lines)) {}
  ReportLines(std::initializer_list<std::string> lines) : held_(lines) {}
  // Reads up to `size` bytes of the report from `at`; fewer only at its end.
  using Reader = std::function<std::size_t(std::uint64_t at, char* into, std::size_t size)>;
  // The lines of the report that begin at `starts`: each runs to its line end, without a
  // carriage return before it and without form feeds, and is given in the code page.
  ReportLines(Reader read, std::vector<std::uint64_t> starts,
              TextCoding coding = TextCoding::code_page)
      : read_(std::move(read)), starts_(std::move(starts)), coding_(coding) {}

  std::size_t size() const { return read_ ? starts_.size() : held_.size(); }
  // A line, valid until the next line is asked for.
  std::string_view operator[](std::size_t line) const;
  std::vector<std::string> all() const;

 private:
  std::vector<std::string> held_;
  Reader read_;
  std::vector<std::uint64_t> starts_;
  TextCoding coding_ = TextCoding::code_page;
  // A block of the file around the lines asked for last, and the line as it is given.
  mutable std::string block_;
  mutable std::uint64_t block_start_ = 0;
  mutable bool block_at_end_ = false;
  mutable std::string given_;
};

// A report's lines, and where each page begins (a form feed starts a new one).
struct ReportText {
  ReportLines lines;
  std::vector<std::size_t> page_starts{0};
  std::size_t widest = 0;  // of the lines without their trailing blanks
};

// How far a line reaches without its trailing blanks.
std::size_t printed_width(std::string_view line);
// A line of a file in `coding` as the screen shows it, in the code page. A UTF-8 line that does
// not convert (bytes some other program put in a printer file) is kept as its bytes.
void to_code_page(std::string& line, TextCoding coding);

class ReportView {
 public:
  static constexpr std::size_t ROWS = 22;     // lines on the screen at once
  static constexpr std::size_t COLUMNS = 80;  // columns on the screen at once
  static constexpr std::size_t SIDEWAYS_STEP = 40;

  struct Match {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t length = 0;
  };

  explicit ReportView(const ReportText& report) : report_(&report) {}

  std::size_t top() const { return top_; }
  std::size_t column() const { return column_; }
  // The report's page (from 1) that the top line belongs to.
  std::size_t page() const;
  std::size_t pages() const { return report_->page_starts.size(); }

  // By lines or screens, forwards when positive. The last screen stays full.
  void move_lines(long count);
  void move_screens(long count) { move_lines(count * static_cast<long>(ROWS)); }
  // To the start of the next page; back to the start of this page, or of the one before when
  // the top line starts it already.
  void next_page();
  void previous_page();
  // False when the report has no such page.
  bool go_to_page(std::size_t number);
  // Line 1, column 1; the last screen.
  void home();
  void end();
  void sideways(long steps);

  // Finds the text, in capitals or not, from the top line on; `again` goes on after the last
  // match while it is on the screen. The line found comes to the top, and the view turns
  // sideways to show it. False when it is not there.
  bool find(std::string_view text, bool again);
  // Whether the text is above the screen's last line, in capitals or not: what a find from here
  // on that failed had passed over (it looked through every line after it).
  bool holds_up_to_the_screen_end(std::string_view text) const;
  const std::optional<Match>& found() const { return found_; }

  // Whether the line goes on past the right edge of the screen.
  bool goes_on(std::size_t line) const;
  // "columns 1-80 of 132"; empty when every line fits on the screen.
  std::string columns_shown() const;

 private:
  std::size_t last_top() const;
  std::size_t last_column() const;
  void show_column(std::size_t from, std::size_t length);

  const ReportText* report_;
  std::size_t top_ = 0;
  std::size_t column_ = 0;
  std::optional<Match> found_;
};

}  // namespace kelto::host
