// The unposted-activity warnings. Every waiting journal entry is looked at until one counts;
// only the first module found behind is named.
#include "statements/unposted_warnings.h"

#include <functional>
#include <vector>

#include "frame/screen.h"
#include "frame/services.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/other_module_access.h"
#include "ledger_files/period.h"
#include "statements/layout_walk.h"
#include "statements/statement_files.h"

namespace kelto::statements {
namespace {

using namespace ledger_files;

constexpr int JOURNAL_WARNING_ROW = 5;
constexpr int BOOKS_WARNING_ROW = 10;  // between the entries' four lines and the modules' six
constexpr int MODULE_WARNING_ROW = 15;
constexpr std::string_view INDENT = "      ";
constexpr std::string_view MENU_OR_REPORT =
    "Press any key to go on with the report, Esc to return to the menu.";
constexpr int FILE_NOT_FOUND = 2;

void show_lines(frame::Frame& frame, int row, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    frame::show_text_at(frame, row++, 1, line);
    if (above_blanks(line)) {
      const auto first = line.find_first_not_of(' ');
      frame.terminal.notice(line.substr(first, line.find_last_not_of(' ') + 1 - first));
    }
  }
}

// Opens the file, reads its first record and closes it again; the period the record shows, or
// nothing when the file did not open or holds no record.
template <typename File>
std::optional<std::string> first_record_period(frame::Frame& frame, File& file,
                                               const std::function<std::string()>& period) {
  if (!read_file(frame, file, platform::OP_OPEN)) return std::nullopt;
  const bool found = read_file(frame, file, platform::OP_GET_FIRST);
  auto shown = found ? std::optional<std::string>(period()) : std::nullopt;
  close_data_file(frame, file);
  return shown;
}

// True when a waiting entry belongs to the period or an earlier one. The work file is kept in
// serial order, not by period, so an entry for a later month may stand before one that counts.
bool entry_waiting_up_to(frame::Frame& frame, std::string_view period) {
  WorkHeaderFile headers;
  if (!read_file(frame, headers, platform::OP_OPEN)) return false;
  bool waiting = false;
  for (bool found = read_file(frame, headers, platform::OP_GET_FIRST); found && !waiting;
       found = read_file(frame, headers, platform::OP_GET_NEXT)) {
    waiting = field_slice(headers.record.text, JournalHeaderRecord::EntryPeriod) <= period;
  }
  close_data_file(frame, headers);
  return waiting;
}

bool warn_unposted_journal_entries(frame::Frame& frame, std::string_view period) {
  if (!entry_waiting_up_to(frame, period)) return false;
  show_lines(frame, JOURNAL_WARNING_ROW,
             {"      Journal Entries for accounting periods up to and including",
              "      " + ledger_files::period_display(period) +
                  " have been detected in the Journal Entry Work file.",
              "      Entries that are not posted will not be reflected on this", "      report."});
  return true;
}

struct ModulePeriod {
  std::string name;
  std::optional<std::string> period;
};

// Module `number` (1 to 6, in the order they are looked at) and the first open period its file
// shows.
ModulePeriod read_module_first_open_period(frame::Frame& frame, int number) {
  switch (number) {
    case 1: {
      BillingControlFile file;
      return {"PRODUCTION BILLING",
              first_record_period(frame, file, [&] { return first_open_period(file.record); })};
    }
    case 2: {
      MediaControlFile file;
      return {"MEDIA BILLING",
              first_record_period(frame, file, [&] { return first_open_period(file.record); })};
    }
    case 3: {
      ReceivablesTransferFile file;
      return {"ACCOUNTS RECIEVABLE",
              first_record_period(frame, file, [&] { return transfer_period(file.record); })};
    }
    case 4: {
      PayablesControlFile file;
      return {"ACCOUNTS PAYABLE",
              first_record_period(frame, file, [&] { return first_open_period(file.record); })};
    }
    case 5: {
      CheckbookTransferFile file;
      return {"CHECKBOOK MANAGER",
              first_record_period(frame, file, [&] { return transfer_period(file.record); })};
    }
    case 6: {
      // Payroll's file is opened only when its index is there.
      if (frame::test_file_exists(frame, "PA2GL.IDX") == FILE_NOT_FOUND) return {"BWQ PAYROLL", {}};
      PayrollTransferFile file;
      return {"BWQ PAYROLL",
              first_record_period(frame, file, [&] { return transfer_period(file.record); })};
    }
    default:
      return {};
  }
}

bool warn_unposted_module_activity(frame::Frame& frame, std::string_view period) {
  for (int number = 1; number <= 6; ++number) {
    const auto module = read_module_first_open_period(frame, number);
    if (!module.period || !above_blanks(*module.period) || *module.period > period) continue;
    show_lines(frame, MODULE_WARNING_ROW,
               {"      Activity for accounting periods up to and including " +
                    ledger_files::period_display(period),
                "      has been detected in other modules of the KELTO system.",
                "      Activity that is not posted from other modules will not be",
                "      reflected on this report." + std::string(29, ' '), " ",
                "      FIRST ACTIVE MODULE : " + module.name + "  " +
                    ledger_files::period_display(*module.period)});
    return true;
  }
  return false;
}

}  // namespace

bool check_unposted_activity(frame::Frame& frame, std::string_view period) {
  const bool entries = warn_unposted_journal_entries(frame, period);
  return warn_unposted_module_activity(frame, period) || entries;
}

bool show_books_warnings(frame::Frame& frame, const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  for (const auto& line : lines) shown.push_back(std::string(INDENT) + line);
  show_lines(frame, BOOKS_WARNING_ROW, shown);
  return !lines.empty();
}

bool wait_after_warnings(frame::Frame& frame, WarningsEnd end) {
  if (!frame.terminal.attended()) return false;
  frame::clear_status_lines(frame);
  frame::use_text_colours(frame);
  frame::show_status_message(
      frame, end == WarningsEnd::any_key_or_menu ? MENU_OR_REPORT : frame::PRESS_ANY_KEY);
  frame.terminal.show_cursor(false);
  frame::wait_for_any_key(frame);
  const bool menu = end == WarningsEnd::any_key_or_menu && frame.LastKey == platform::KEY_ESC;
  frame::clear_status_lines(frame);
  return menu;
}

}  // namespace kelto::statements
