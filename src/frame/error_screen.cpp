// The error screen: what failed in plain words, the error's number and the last file request,
// on a screen of its own that gives the program's screen back afterwards.
#include "frame/error_screen.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frame/errors.h"
#include "frame/screen.h"
#include "platform/code_page.h"
#include "platform/keyed_files.h"

namespace kelto::frame {
namespace {

constexpr int STATUS_ROW = 24;
constexpr int LAST_ROW = platform::SCREEN_ROWS;
constexpr int WIDTH = platform::SCREEN_COLUMNS;
constexpr int ERROR_FOREGROUND = 15;  // white on red
constexpr int ERROR_BACKGROUND = 4;
constexpr int ERROR_MARGIN = 3;
constexpr std::size_t ERROR_TEXT_WIDTH = WIDTH - 2 * (ERROR_MARGIN - 1);

void write_at(Frame& frame, int row, int column, std::string_view text) {
  frame.terminal.move_cursor(row, column);
  frame.terminal.write(text);
}

struct Words {
  int code;
  std::string_view words;
};

constexpr Words OPERATION_WORDS[] = {
    {platform::OP_OPEN, "open"},
    {platform::OP_CLOSE, "close"},
    {platform::OP_INSERT, "insert"},
    {platform::OP_UPDATE, "update"},
    {platform::OP_DELETE, "delete"},
    {platform::OP_GET_EQUAL, "get equal"},
    {platform::OP_GET_NEXT, "get next"},
    {platform::OP_GET_PREVIOUS, "get previous"},
    {platform::OP_GET_GREATER_OR_EQUAL, "get greater or equal"},
    {platform::OP_GET_FIRST, "get first"},
    {platform::OP_GET_LAST, "get last"},
    {platform::OP_CREATE, "create"},
    {platform::OP_BEGIN_LOCK, "begin lock"},
    {platform::OP_END_LOCK, "end lock"},
};

// Status 0 has no words: a failure that did not come as a status (a full disk, a report output
// that cannot be written) must not read as a request that was done.
constexpr Words STATUS_WORDS[] = {
    {platform::STATUS_NO_RECORD, "no such record"},
    {platform::STATUS_NOT_FOUND, "not found"},
    {platform::STATUS_END_OF_FILE, "end of file"},
    {platform::STATUS_DUPLICATE_KEY, "the key is on file already"},
    {platform::STATUS_NOT_OPEN, "the file is not open"},
    {platform::STATUS_NO_CURRENT_RECORD, "no record read before"},
    {platform::STATUS_FILE_MISSING, "the file is missing"},
    {platform::STATUS_BAD_RECORD_LENGTH, "wrong record length"},
    {platform::STATUS_CONFLICT, "changed by another station"},
};

// "get equal (operation 5)", or "status 0" for a code without words
template <std::size_t N>
std::string named(const Words (&table)[N], int code, std::string_view kind) {
  const auto found = std::find_if(std::begin(table), std::end(table),
                                  [code](const Words& entry) { return entry.code == code; });
  const std::string number = std::string(kind) + " " + std::to_string(code);
  return found != std::end(table) ? std::string(found->words) + " (" + number + ")" : number;
}

// The lines of the error screen: what failed, the occurrence's own words, the last request.
std::vector<std::string> error_lines(const Frame& frame, const ErrorScreenContext& context) {
  const std::string program = frame.program.name.empty() ? "The program" : frame.program.name;
  std::vector<std::string> lines{
      program + " has stopped: error " + std::to_string(context.error_number) + ".",
      describe_error(context.error_number)};
  if (!context.detail.empty()) lines.push_back(context.detail);
  lines.insert(lines.end(), context.work_done.begin(), context.work_done.end());
  if (!context.file_name.empty()) {
    lines.push_back((context.in_printer ? "Printer: " : "File: ") + context.file_name);
  }
  if (!context.file_name.empty() && context.from_request) {
    lines.push_back("Last request: " + named(OPERATION_WORDS, context.operation, "operation") +
                    ", " + named(STATUS_WORDS, context.status, "status") + ", detail code " +
                    std::to_string(context.detail_code));
  }
  lines.push_back("Station: " + frame.StationCode);
  return lines;
}

}  // namespace

ErrorScreenContext error_screen_context(const Frame& frame, const RunTimeError& error,
                                        std::string detail) {
  const auto& request = frame.request;
  ErrorScreenContext context;
  context.error_number = error.number();
  context.detail = std::move(detail);
  context.status = request.Status;
  context.detail_code = request.DetailCode;
  context.operation = request.Operation;
  const auto& failed_in = error.failed_in();
  context.from_request = failed_in.kind == FailedIn::Kind::last_request;
  context.in_printer = failed_in.kind == FailedIn::Kind::printer;
  // A path is UTF-8, as the system gives it; the screen is in the code page.
  context.file_name =
      context.from_request ? request.FileName : platform::shown_in_code_page(failed_in.name);
  context.work_done = frame.work_done;
  return context;
}

void show_error_screen(Frame& frame, const ErrorScreenContext& context) {
  auto& terminal = frame.terminal;
  terminal.save_screen();
  terminal.set_colours(ERROR_FOREGROUND, ERROR_BACKGROUND);
  terminal.clear();
  terminal.show_cursor(false);
  // The heading stands on row 3 with a blank row under it; the rest follows, as much as fits.
  int row = 3;
  for (const auto& line : error_lines(frame, context)) {
    for (const auto& part : wrap_words(line, ERROR_TEXT_WIDTH)) {
      if (row < STATUS_ROW - 1) write_at(frame, row, ERROR_MARGIN, part);
      row = row == 3 ? 5 : row + 1;
    }
    terminal.notice(line);
  }
  write_at(frame, LAST_ROW, ERROR_MARGIN, PRESS_ANY_KEY);
  terminal.beep();
  // The error stays on the screen until it has been seen.
  (void)terminal.read_key(true);
  terminal.restore_screen();
}

std::string read_error_key(Frame& frame) {
  wait_for_any_key(frame);
  return frame.LastKey;
}

}  // namespace kelto::frame
