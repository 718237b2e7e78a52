// Paging a report file.
#include "host/report_viewer.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <utility>

#include "host/keys.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

constexpr int FIRST_TEXT_ROW = 2;
constexpr int TEXT_ROWS = 22;  // rows 2 to 23
constexpr int SIDEWAYS_STEP = 40;
constexpr std::string_view PAGER_KEYS =
    "Up/Down a line  PgUp/PgDn a page  Left/Right sideways  Home/End  Esc leaves";

std::string utf8_line(std::string_view line) {
  std::string text;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] != '\f') continue;
    text += platform::cp437_to_utf8(line.substr(start, i - start));
    if (i < line.size()) text += '\f';
    start = i + 1;
  }
  return text;
}

class Pager {
 public:
  Pager(frame::Frame& frame, ReportText report, std::string_view title)
      : frame_(frame), report_(std::move(report)), title_(title) {}
  void run();

 private:
  void draw();
  bool handle(const std::string& key);
  std::size_t page_of(std::size_t line) const;
  void move_to(long line);

  frame::Frame& frame_;
  ReportText report_;
  std::string title_;
  std::size_t top_ = 0;
  std::size_t column_ = 0;
};

std::size_t Pager::page_of(std::size_t line) const {
  const auto& starts = report_.page_starts;
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), line) -
                                  starts.begin());
}

void Pager::move_to(long line) {
  const long last = std::max(0L, static_cast<long>(report_.lines.size()) - TEXT_ROWS);
  top_ = static_cast<std::size_t>(std::clamp(line, 0L, last));
}

void Pager::draw() {
  auto& screen = frame_.terminal;
  const auto& common = frame_.common();
  screen.set_colours(common.TextColours.foreground, common.TextColours.background);
  screen.clear();
  for (int row = 0; row < TEXT_ROWS; ++row) {
    const auto at = top_ + static_cast<std::size_t>(row);
    if (at >= report_.lines.size()) break;
    const auto& line = report_.lines[at];
    screen.move_cursor(FIRST_TEXT_ROW + row, 1);
    if (column_ < line.size()) screen.write(std::string_view(line).substr(column_, 80));
  }
  // The keys and the position stand in the status area, which a 24-row terminal also shows.
  screen.set_colours(frame_.MessageColours.foreground, frame_.MessageColours.background);
  screen.move_cursor(24, 1);
  screen.write(PAGER_KEYS);
  screen.move_cursor(25, 1);
  screen.write(title_ + "  page " + std::to_string(page_of(top_)) + " of " +
               std::to_string(report_.page_starts.size()) + ", line " + std::to_string(top_ + 1) +
               " of " + std::to_string(report_.lines.size()) + ", from column " +
               std::to_string(column_ + 1));
  screen.refresh();
}

bool Pager::handle(const std::string& key) {
  const long top = static_cast<long>(top_);
  if (key == platform::KEY_ESC) return false;
  if (key == keys::DOWN || key == platform::KEY_ENTER) move_to(top + 1);
  if (key == keys::UP) move_to(top - 1);
  if (key == keys::PAGE_DOWN || key == " ") {
    const auto page = page_of(top_);
    move_to(page < report_.page_starts.size() ? static_cast<long>(report_.page_starts[page])
                                              : top + TEXT_ROWS);
  }
  if (key == keys::PAGE_UP) {
    const auto page = page_of(top_);  // from 1
    const auto start = report_.page_starts[page - 1];
    move_to(start < top_ || page < 2 ? static_cast<long>(start)
                                     : static_cast<long>(report_.page_starts[page - 2]));
  }
  if (key == keys::HOME) move_to(0);
  if (key == keys::END) move_to(static_cast<long>(report_.lines.size()));
  if (key == keys::RIGHT && column_ + 80 < report_.widest) column_ += SIDEWAYS_STEP;
  if (key == keys::LEFT) column_ -= std::min(column_, static_cast<std::size_t>(SIDEWAYS_STEP));
  return true;
}

void Pager::run() {
  for (;;) {
    draw();
    const auto key = frame_.terminal.read_key(true);
    if (!key || !handle(*key)) return;
  }
}

}  // namespace

ReportText read_report(const std::filesystem::path& path) {
  ReportText report;
  std::ifstream input(path, std::ios::binary);
  std::string line;
  while (std::getline(input, line)) {
    if (line.ends_with('\r')) line.pop_back();
    const auto eject = line.find('\f');
    if (eject != std::string::npos) {
      line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
      if (!report.lines.empty()) report.page_starts.push_back(report.lines.size());
      if (line.empty()) continue;
    }
    report.widest = std::max(report.widest, line.size());
    report.lines.push_back(std::move(line));
  }
  if (report.page_starts.size() > 1 && report.page_starts.back() == report.lines.size()) {
    report.page_starts.pop_back();
  }
  return report;
}

void write_report_utf8(const std::filesystem::path& path, std::ostream& output) {
  std::ifstream input(path, std::ios::binary);
  std::string line;
  while (std::getline(input, line)) {
    if (line.ends_with('\r')) line.pop_back();
    output << utf8_line(line) << '\n';
  }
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
    write_report_utf8(path, std::cout);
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
