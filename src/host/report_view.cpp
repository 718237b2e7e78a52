// Moving about in a report.
#include "host/report_view.h"

#include <algorithm>

#include "platform/code_page.h"

namespace kelto::host {
namespace {

// Reads a report's lines and keeps the viewer's place in it. ReportLines gives one line at a time,
// from memory or from a block of the file, converted for the screen; ReportView moves its top line
// and left column over them and remembers the last match. Searches ignore case and ask for line
// after line, so a line read from the file has to be used before the next is asked for.
std::size_t find_in(std::string_view line, std::string_view text, std::size_t from) {
  if (text.empty() || line.size() < text.size()) return std::string_view::npos;
  for (std::size_t at = from; at + text.size() <= line.size(); ++at) {
    std::size_t i = 0;
    while (i < text.size() &&
           platform::cp437_capital(line[at + i]) == platform::cp437_capital(text[i]))
      ++i;
    if (i == text.size()) return at;
  }
  return std::string_view::npos;
}

}  // namespace

// A line from the file is returned as a view of given_, which the next call overwrites. The method
// is const but changes the cached block, so calls must not overlap.
std::string_view ReportLines::operator[](std::size_t line) const {
  if (!read_) return held_[line];
  // A block at a time, from the line asked for: the viewer asks for the lines of a screen, and
  // a search for one line after another.
  constexpr std::size_t BLOCK = 64 * 1024;
  const auto start = starts_[line];
  auto in_block = [&]() -> std::optional<std::string_view> {
    if (start < block_start_ || start >= block_start_ + block_.size()) return std::nullopt;
    const auto rest = std::string_view(block_).substr(start - block_start_);
    const auto end = rest.find('\n');
    // The line runs past the block, so more must be read, unless the file ends here and the rest
    // is the last line.
    if (end == std::string_view::npos && !block_at_end_) return std::nullopt;
    return rest.substr(0, end);
  };
  auto text = in_block();
  // Each retry starts at the same place with twice the room, so a line longer than 64 KB is found
  // whole at 128 KB or more.
  for (std::size_t size = BLOCK; !text; size *= 2) {
    block_.resize(size);
    block_.resize(read_(start, block_.data(), size));
    block_start_ = start;
    block_at_end_ = block_.size() < size;
    text = in_block();
    // A file cut short since it was read: what is there now.
    if (!text && block_at_end_) text = std::string_view();
  }
  // Cleaned in a copy, because the block must keep its raw bytes for the offsets to hold.
  given_.assign(*text);
  if (given_.ends_with('\r')) given_.pop_back();
  given_.erase(std::remove(given_.begin(), given_.end(), '\f'), given_.end());
  to_code_page(given_, coding_);
  return given_;
}

std::vector<std::string> ReportLines::all() const {
  std::vector<std::string> lines;
  for (std::size_t line = 0; line < size(); ++line) lines.emplace_back((*this)[line]);
  return lines;
}

std::size_t printed_width(std::string_view line) {
  const auto last = line.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

// Text that does not convert is left as it was.
void to_code_page(std::string& line, TextCoding coding) {
  if (coding == TextCoding::code_page || platform::is_plain_ascii(line)) return;
  if (auto converted = platform::utf8_to_cp437(line)) line = std::move(*converted);
}

std::size_t ReportView::page() const {
  const auto& starts = report_->page_starts;
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), top_) -
                                  starts.begin());
}

std::size_t ReportView::last_top() const {
  const auto count = report_->lines.size();
  return count > ROWS ? count - ROWS : 0;
}

std::size_t ReportView::last_column() const {
  const auto widest = report_->widest;
  if (widest <= COLUMNS) return 0;
  // Rounded up to a whole step so that the last columns can be reached: 52 columns too many, with
  // a step of 20, would give 60.
  return (widest - COLUMNS + SIDEWAYS_STEP - 1) / SIDEWAYS_STEP * SIDEWAYS_STEP;
}

// A page's start may stand below the last full screen; from there a move never goes forwards.
void ReportView::move_lines(long count) {
  const long highest = static_cast<long>(std::max(last_top(), top_));
  top_ = static_cast<std::size_t>(std::clamp(static_cast<long>(top_) + count, 0L, highest));
}

void ReportView::next_page() {
  // The page number counts from 1, so used as an index it names the page after.
  const auto page = this->page();
  if (page < pages()) top_ = report_->page_starts[page];
}

void ReportView::previous_page() {
  const auto page = this->page();
  const auto start = report_->page_starts[page - 1];
  top_ = start < top_ || page < 2 ? start : report_->page_starts[page - 2];
}

bool ReportView::go_to_page(std::size_t number) {
  if (number < 1 || number > pages()) return false;
  top_ = report_->page_starts[number - 1];
  return true;
}

void ReportView::home() {
  top_ = 0;
  column_ = 0;
}

void ReportView::end() { top_ = last_top(); }

void ReportView::sideways(long steps) {
  const long step = static_cast<long>(SIDEWAYS_STEP);
  const long to =
      std::clamp(static_cast<long>(column_) + steps * step, 0L, static_cast<long>(last_column()));
  column_ = static_cast<std::size_t>(to);
}

void ReportView::show_column(std::size_t from, std::size_t length) {
  if (from >= column_ && from + length <= column_ + COLUMNS) return;
  column_ = std::min(from / SIDEWAYS_STEP * SIDEWAYS_STEP, last_column());
}

bool ReportView::find(std::string_view text, bool again) {
  std::size_t line = top_;
  std::size_t from = 0;
  // Goes on one column past the last match, but only while that match is on the screen; otherwise
  // the search starts at the top line.
  if (again && found_ && found_->line >= top_ && found_->line < top_ + ROWS) {
    line = found_->line;
    from = found_->column + 1;
  }
  const auto& lines = report_->lines;
  for (; line < lines.size(); ++line, from = 0) {
    const auto at = find_in(lines[line], text, from);
    if (at == std::string_view::npos) continue;
    found_ = Match{line, at, text.size()};
    // Near the report's end the top stays at the last full screen, and the match shows further
    // down.
    top_ = std::min(line, std::max(last_top(), top_));
    show_column(at, text.size());
    return true;
  }
  return false;
}

// Looks from the report's first line, not from the top of the screen.
bool ReportView::holds_up_to_the_screen_end(std::string_view text) const {
  const auto& lines = report_->lines;
  const auto end = std::min(lines.size(), top_ + ROWS);
  for (std::size_t line = 0; line < end; ++line) {
    if (find_in(lines[line], text, 0) != std::string_view::npos) return true;
  }
  return false;
}

// Trailing blanks do not count as more to see.
bool ReportView::goes_on(std::size_t line) const {
  return line < report_->lines.size() && printed_width(report_->lines[line]) > column_ + COLUMNS;
}

std::string ReportView::columns_shown() const {
  const auto widest = report_->widest;
  if (widest <= COLUMNS) return {};
  return "columns " + std::to_string(column_ + 1) + "-" +
         std::to_string(std::min(column_ + COLUMNS, widest)) + " of " + std::to_string(widest);
}

}  // namespace kelto::host
