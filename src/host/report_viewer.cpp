// Paging a report file.
#include "host/report_viewer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "frame/errors.h"
#include "frame/report_output.h"
#include "frame/screen.h"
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

// One report line in UTF-8 and its line end, without the carriage return before it. Nearly every
// line is plain ASCII and is copied as it stands, and so is every line already in UTF-8.
void append_utf8_line(std::string& out, std::string_view line, TextCoding coding) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (coding == TextCoding::utf8 || platform::is_plain_ascii(line)) {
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
    // Searches go down from the top line: one that passed the text by says so, and how back.
    message_ = view_.holds_up_to_the_screen_end(sought_)
                   ? "No more of " + sought_ + " below: Home goes to line 1."
                   : "Not found: " + sought_;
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

namespace {

constexpr std::size_t READ_BLOCK = 64 * 1024;

// Hands the part's bytes to `take` a block at a time; false when the file could not be read.
template <typename Take>
bool read_part(platform::DataFile& file, const ReportPart& part, Take take) {
  std::vector<char> block(READ_BLOCK);
  std::uint64_t at = part.from;
  for (;;) {
    if (part.to && at >= *part.to) return true;
    std::size_t wanted = block.size();
    if (part.to) wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *part.to - at));
    const auto got = file.read_at(at, block.data(), wanted);
    if (!got) return false;
    if (*got == 0) return true;
    take(std::string_view(block.data(), *got));
    at += *got;
  }
}

// The lines of the bytes, each handed to `line` without its end; the last one may lack its end.
template <typename Line>
bool read_part_lines(platform::DataFile& file, const ReportPart& part, Line line) {
  std::string pending;
  const bool read = read_part(file, part, [&](std::string_view bytes) {
    pending.append(bytes);
    std::size_t start = 0;
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
      line(std::string_view(pending).substr(start, end - start));
      start = end + 1;
    }
    pending.erase(0, start);
  });
  if (!pending.empty()) line(std::string_view(pending));
  return read;
}

bool inside_data_directory(const frame::Frame& frame, const std::filesystem::path& path) {
  const auto inside = path.lexically_normal().lexically_relative(
      std::filesystem::path(frame.hand_over.common.DataDirectory).lexically_normal());
  return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

platform::OpenedFile open_report_file(const frame::Frame& frame,
                                      const std::filesystem::path& path) {
  return inside_data_directory(frame, path) ? platform::open_for_reading(path)
                                            : platform::open_named_for_reading(path);
}

// One pass through the part a block at a time, keeping where each line begins and where each
// page does; the lines themselves are read again from the file as they are shown.
ReportText read_report(platform::DataFile file, const ReportPart& part, TextCoding coding) {
  ReportText report;
  std::vector<std::uint64_t> starts;
  std::string line;
  std::uint64_t at = part.from, line_start = part.from;
  const auto end_line = [&] {
    if (line.ends_with('\r')) line.pop_back();
    const auto eject = line.find('\f');
    if (eject != std::string::npos) {
      line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
      if (!starts.empty()) report.page_starts.push_back(starts.size());
    }
    if (eject == std::string::npos || !line.empty()) {
      // As wide as the screen shows it: a character of several UTF-8 bytes takes one column.
      to_code_page(line, coding);
      report.widest = std::max(report.widest, printed_width(line));
      starts.push_back(line_start);
    }
    line.clear();
  };
  (void)read_part(file, part, [&](std::string_view bytes) {
    for (std::size_t from = 0; from < bytes.size();) {
      const auto end = bytes.find('\n', from);
      const auto upto = end == std::string_view::npos ? bytes.size() : end;
      line.append(bytes.substr(from, upto - from));
      at += upto - from;
      if (end == std::string_view::npos) break;
      end_line();
      from = upto + 1;
      line_start = ++at;
    }
  });
  if (!line.empty()) end_line();
  if (report.page_starts.size() > 1 && report.page_starts.back() == starts.size()) {
    report.page_starts.pop_back();
  }
  auto open = std::make_shared<platform::DataFile>(std::move(file));
  const auto to = part.to;
  report.lines = ReportLines(
      [open, to](std::uint64_t offset, char* into, std::size_t size) -> std::size_t {
        if (to)
          size =
              static_cast<std::size_t>(std::min<std::uint64_t>(size, *to - std::min(*to, offset)));
        return size == 0 ? 0 : open->read_at(offset, into, size).value_or(0);
      },
      std::move(starts), coding);
  return report;
}

ReportText read_report(const std::filesystem::path& path) {
  auto opened = platform::open_for_reading(path);
  if (!opened) return {};
  return read_report(std::move(opened.file));
}

// Written a block at a time, whatever the report's size.
bool write_report_utf8(platform::DataFile& file, std::ostream& output, const ReportPart& part,
                       TextCoding coding) {
  std::string out;
  const bool read = read_part_lines(file, part, [&](std::string_view line) {
    append_utf8_line(out, line, coding);
    if (out.size() >= READ_BLOCK) {
      output.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  });
  output.write(out.data(), static_cast<std::streamsize>(out.size()));
  output.flush();
  return read;
}

bool write_report_utf8(const std::filesystem::path& path, std::ostream& output) {
  auto opened = platform::open_for_reading(path);
  return opened && write_report_utf8(opened.file, output);
}

ReportPart printed_part(const frame::StationSettings& station, const std::filesystem::path& path) {
  const auto job = frame::last_printed_job(station);
  if (job.kind != platform::PrintedJob::Kind::appended_file || job.place != path) return {};
  return {job.from, job.to};
}

std::filesystem::path station_report_path(const frame::Frame& frame) {
  return std::filesystem::path(frame.hand_over.common.DataDirectory) /
         ("REPORT." + frame.StationCode);
}

std::string show_report(frame::Frame& frame, const std::filesystem::path& path,
                        std::string_view title, const ReportPart& part, TextCoding coding) {
  auto opened = open_report_file(frame, path);
  if (!opened) {
    const auto why =
        opened.problem->missing()
            ? "There is no report to show: " +
                  platform::shown_in_code_page(path.filename().string()) + " is not there."
            : "The report cannot be shown: " + opened.problem->text(frame::job_place(frame, path)) +
                  ".";
    frame.terminal.notice(why);
    return why;
  }
  if (!frame.terminal.attended()) {
    // A reader that has gone is a report not shown, said as such, not an end by a signal; the
    // programs started after this one get the signal as it was.
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    const bool read = write_report_utf8(opened.file, std::cout, part, coding);
    std::cout.flush();
    std::signal(SIGPIPE, before);
    // A report that did not reach standard output in full was not shown.
    if (!std::cout) {
      throw frame::error_in_nothing(frame::ERROR_REPORT_FILE,
                                    "the report could not be written to standard output");
    }
    if (read) return {};
    const auto why =
        "The report could not be read: " + platform::shown_in_code_page(path.string()) + ": " +
        std::strerror(errno);
    frame.terminal.notice(why);
    return why;
  }
  Pager(frame, read_report(std::move(opened.file), part, coding), title).run();
  return {};
}

std::string show_printed_job(frame::Frame& frame, const std::filesystem::path& path,
                             std::string_view title) {
  return show_report(frame, path, title, printed_part(frame.station(), path), TextCoding::utf8);
}

frame::NextProgram run_report_viewer(frame::Frame& frame) {
  auto& station = frame.station();
  std::string why;
  if (station.view_report.empty()) {
    why = show_report(frame, station_report_path(frame), "Report");
  } else {
    const std::filesystem::path job = std::exchange(station.view_report, {});
    why = show_printed_job(frame, job, platform::shown_in_code_page(job.filename().string()));
  }
  // On the screen the reason waits for a key, so that the operator reads it.
  if (!why.empty() && frame.terminal.attended()) frame::show_status_message_and_confirm(frame, why);
  const auto& common = frame.common();
  return {common.ReturnProgramName.empty() ? common.MenuProgramName : common.ReturnProgramName};
}

}  // namespace kelto::host
