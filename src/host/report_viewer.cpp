// Paging a report file.
#include "host/report_viewer.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include "frame/errors.h"
#include "host/keys.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

constexpr int FIRST_TEXT_ROW = 2;  // rows 2 to 23 hold the report
constexpr int KEY_ROW = 24;
constexpr int STATUS_ROW = 25;
constexpr std::string_view PAGER_KEYS =
    "PgDn/Space PgUp screen  +/- page  g go to page  / n find  Left/Right  q leaves";
const std::string NEXT_PAGE = "+";
const std::string PREVIOUS_PAGE = "-";
const std::string GO_TO_PAGE = "g";
const std::string FIND = "/";
const std::string FIND_AGAIN = "n";

// True when no byte of the text is above 127: such a text reads the same in UTF-8.
bool plain_ascii(std::string_view text) {
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & HIGH_BITS) != 0) return false;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) > 127) return false;
  }
  return true;
}

// One report line in UTF-8 and its line end, without the carriage return before it. Nearly every
// line is plain ASCII and is copied as it stands.
void append_utf8_line(std::string& out, std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (plain_ascii(line)) {
    out.append(line);
  } else {
    out += platform::cp437_to_utf8(line);
  }
  out += '\n';
}

bool is_digit(std::string_view key) { return key.size() == 1 && key[0] >= '0' && key[0] <= '9'; }

class Pager {
 public:
  Pager(frame::Frame& frame, ReportText report, std::string_view title)
      : frame_(frame), report_(std::move(report)), view_(report_), title_(title) {}
  void run();

 private:
  void draw(std::string_view key_line, bool prompting);
  void draw_line(int row, std::size_t line);
  bool handle(const std::string& key);
  // What the operator types after a prompt on the key line, ended by Enter; none after Esc.
  std::optional<std::string> ask(std::string_view prompt, std::string typed, bool digits_only);
  void find(bool again);
  void go_to_page(std::string first_digit);
  void use(const frame::ColourPairValue& colours) {
    frame_.terminal.set_colours(colours.foreground, colours.background);
  }
  void use_reversed(const frame::ColourPairValue& colours) {
    frame_.terminal.set_colours(colours.background, colours.foreground);
  }

  frame::Frame& frame_;
  ReportText report_;
  ReportView view_;
  std::string title_;
  std::string sought_;
  std::string message_;  // in place of the keys until the next key
};

// A line that goes on past the right edge shows a mark in the last column.
void Pager::draw_line(int row, std::size_t line) {
  auto& screen = frame_.terminal;
  const std::string text(report_.lines[line]);
  const auto column = view_.column();
  const auto width = ReportView::COLUMNS - (view_.goes_on(line) ? 1 : 0);
  const auto shown = column < text.size() ? std::string_view(text).substr(column, width) : "";
  screen.move_cursor(row, 1);
  screen.write(shown);
  const auto& found = view_.found();
  if (found && found->line == line && found->column >= column) {
    const auto from = found->column - column;
    if (from < shown.size()) {
      use_reversed(frame_.common().TextColours);
      screen.move_cursor(row, 1 + static_cast<int>(from));
      screen.write(shown.substr(from, found->length));
      use(frame_.common().TextColours);
    }
  }
  if (view_.goes_on(line)) {
    use(frame_.MessageColours);
    screen.move_cursor(row, static_cast<int>(ReportView::COLUMNS));
    screen.write(">");
    use(frame_.common().TextColours);
  }
}

void Pager::draw(std::string_view key_line, bool prompting) {
  auto& screen = frame_.terminal;
  use(frame_.common().TextColours);
  screen.clear();
  for (int row = 0; row < static_cast<int>(ReportView::ROWS); ++row) {
    const auto at = view_.top() + static_cast<std::size_t>(row);
    if (at >= report_.lines.size()) break;
    draw_line(FIRST_TEXT_ROW + row, at);
  }
  // The keys and the position stand in the status area, which a 24-row terminal also shows.
  use(frame_.MessageColours);
  auto position = title_ + "  page " + std::to_string(view_.page()) + " of " +
                  std::to_string(view_.pages()) + ", line " + std::to_string(view_.top() + 1) +
                  " of " + std::to_string(report_.lines.size());
  if (const auto columns = view_.columns_shown(); !columns.empty()) position += ", " + columns;
  position.resize(std::min(position.size(), ReportView::COLUMNS));
  screen.move_cursor(STATUS_ROW, 1);
  screen.write(position);
  screen.move_cursor(KEY_ROW, 1);
  screen.write(key_line);
  screen.show_cursor(prompting);
  screen.refresh();
}

std::optional<std::string> Pager::ask(std::string_view prompt, std::string typed,
                                      bool digits_only) {
  for (;;) {
    draw(std::string(prompt) + typed, true);
    const auto key = frame_.terminal.read_key(true);
    if (!key || *key == platform::KEY_ESC) return std::nullopt;
    if (*key == platform::KEY_ENTER) return typed;
    if (keys::is_backspace(*key)) {
      if (!typed.empty()) typed.pop_back();
    } else if (digits_only ? is_digit(*key) : keys::is_printable(*key)) {
      if (prompt.size() + typed.size() + 1 < ReportView::COLUMNS) typed += *key;
    }
  }
}

// An empty answer looks again for the text looked for last, as `n` does.
void Pager::find(bool again) {
  if (!again) {
    const auto text = ask("Find: ", {}, false);
    if (!text) return;
    if (text->empty()) again = true;
    if (!text->empty()) sought_ = *text;
  }
  if (sought_.empty()) {
    message_ = "Nothing to find yet: / asks for a text.";
  } else if (!view_.find(sought_, again)) {
    message_ = "Not found: " + sought_;
  }
}

void Pager::go_to_page(std::string first_digit) {
  const auto number = ask("Go to page: ", std::move(first_digit), true);
  if (!number || number->empty()) return;
  const auto page = number->size() > 6 ? 0 : std::stoul(*number);
  if (!view_.go_to_page(page)) {
    message_ =
        "There is no page " + *number + ": pages 1 to " + std::to_string(view_.pages()) + ".";
  }
}

bool Pager::handle(const std::string& key) {
  if (key == platform::KEY_ESC || key == "q" || key == "Q" || key == platform::function_key(10)) {
    return false;
  }
  if (key == keys::DOWN || key == platform::KEY_ENTER) view_.move_lines(1);
  if (key == keys::UP) view_.move_lines(-1);
  if (key == keys::PAGE_DOWN || key == " ") view_.move_screens(1);
  if (key == keys::PAGE_UP) view_.move_screens(-1);
  if (key == NEXT_PAGE) view_.next_page();
  if (key == PREVIOUS_PAGE) view_.previous_page();
  if (key == keys::HOME) view_.home();
  if (key == keys::END) view_.end();
  if (key == keys::RIGHT) view_.sideways(1);
  if (key == keys::LEFT) view_.sideways(-1);
  if (key == FIND || key == FIND_AGAIN) find(key == FIND_AGAIN);
  if (key == GO_TO_PAGE) go_to_page({});
  if (is_digit(key)) go_to_page(key);
  return true;
}

void Pager::run() {
  for (;;) {
    draw(message_.empty() ? PAGER_KEYS : std::string_view(message_), false);
    const auto key = frame_.terminal.read_key(true);
    message_.clear();
    if (!key || !handle(*key)) return;
  }
}

}  // namespace

// One pass through the file a block at a time, keeping where each line begins and where each
// page does; the lines themselves are read again as they are shown.
ReportText read_report(const std::filesystem::path& path) {
  constexpr std::size_t BLOCK = 64 * 1024;
  auto input = std::make_shared<std::ifstream>(path, std::ios::binary);
  ReportText report;
  std::vector<std::uint64_t> starts;
  std::string line, block(BLOCK, '\0');
  std::uint64_t line_start = 0, at = 0;
  const auto end_line = [&] {
    if (line.ends_with('\r')) line.pop_back();
    const auto eject = line.find('\f');
    if (eject != std::string::npos) {
      line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
      if (!starts.empty()) report.page_starts.push_back(starts.size());
    }
    if (eject == std::string::npos || !line.empty()) {
      report.widest = std::max(report.widest, printed_width(line));
      starts.push_back(line_start);
    }
    line.clear();
  };
  while (*input) {
    input->read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(input->gcount());
    for (std::size_t from = 0; from < got;) {
      const auto end = std::string_view(block.data(), got).find('\n', from);
      const auto upto = end == std::string_view::npos ? got : end;
      line.append(block.data() + from, upto - from);
      at += upto - from;
      from = upto;
      if (end == std::string_view::npos) break;
      end_line();
      ++from;
      line_start = ++at;
    }
  }
  if (!line.empty()) end_line();
  if (report.page_starts.size() > 1 && report.page_starts.back() == starts.size()) {
    report.page_starts.pop_back();
  }
  input->clear();
  report.lines = ReportLines(std::move(input), std::move(starts));
  return report;
}

// Read and written a block at a time, whatever the report's size.
void write_report_utf8(const std::filesystem::path& path, std::ostream& output) {
  constexpr std::size_t BLOCK = 64 * 1024;
  std::ifstream input(path, std::ios::binary);
  std::string pending, out;
  std::vector<char> block(BLOCK);
  while (input) {
    input.read(block.data(), static_cast<std::streamsize>(block.size()));
    pending.append(block.data(), static_cast<std::size_t>(input.gcount()));
    std::size_t start = 0;
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
      append_utf8_line(out, std::string_view(pending).substr(start, end - start));
      start = end + 1;
    }
    pending.erase(0, start);
    if (out.size() >= BLOCK) {
      output.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  if (!pending.empty()) append_utf8_line(out, pending);
  output.write(out.data(), static_cast<std::streamsize>(out.size()));
  output.flush();
}

std::filesystem::path station_report_path(const frame::Frame& frame) {
  return std::filesystem::path(frame.hand_over.common.DataDirectory) /
         ("REPORT." + frame.StationCode);
}

void show_report(frame::Frame& frame, const std::filesystem::path& path, std::string_view title) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    frame.terminal.notice("There is no report to show: " + path.filename().string() +
                          " is not there.");
    return;
  }
  if (!frame.terminal.attended()) {
    // A reader that has gone is a report not shown, said as such, not an end by a signal; the
    // programs started after this one get the signal as it was.
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    write_report_utf8(path, std::cout);
    std::cout.flush();
    std::signal(SIGPIPE, before);
    // A report that did not reach standard output in full was not shown.
    if (!std::cout) {
      throw frame::RunTimeError(frame::ERROR_REPORT_FILE,
                                "the report could not be written to standard output");
    }
    return;
  }
  Pager(frame, read_report(path), title).run();
}

frame::NextProgram run_report_viewer(frame::Frame& frame) {
  auto& station = frame.station();
  if (station.view_report.empty()) {
    show_report(frame, station_report_path(frame), "Report");
  } else {
    const std::filesystem::path job = std::exchange(station.view_report, {});
    show_report(frame, job, job.filename().string());
  }
  const auto& common = frame.common();
  return {common.ReturnProgramName.empty() ? common.MenuProgramName : common.ReturnProgramName};
}

}  // namespace kelto::host
