// Reading the posted entries report's request and checking its periods.
#include "journals/posted_report_request.h"

#include <algorithm>
#include <array>

#include "ledger_files/period.h"
#include "posting/number_value.h"

namespace kelto::journals {
namespace {

using ledger_files::ControlRecord;
using ledger_files::month_index;

constexpr std::array<std::string_view, 10> MESSAGES{
    "",
    "The last accounting period you requested is before the first one.",
    "The posted file no longer has data for the first period you requested.",
    "You are requesting future periods that this report cannot recognize.",
    "The second period you request is a future period and cannot be recognized.",
    "The posted file no longer has data for the periods you are requesting.",
    "The account number you requested does not exist.",
    "This report cannot jump fiscal year boundries.",
    "The account you requested is a memo account, which these options leave out.",
    "The account you requested is a group account: its members hold its lines.",
};

constexpr std::string_view HISTORICAL_NOTE =
    "Year to Date amounts are based on historical balances";
constexpr std::size_t TITLE_KEPT = 2;  // the title's first two characters always stay
constexpr std::size_t BLANK_TITLE_WIDTH = 65;

// The field's characters as they stand, blank where the options text is short.
std::string option_text(std::string_view options, const Field& field) {
  std::string text(ledger_files::field_slice(options, field));
  text.resize(static_cast<std::size_t>(field.width), ' ');
  return text;
}

// The number value of a small numeric text (a month, a count of months, a period).
int whole_number(std::string_view text) { return static_cast<int>(posting::whole_value(text)); }

// The period of a month number; one before 01-00, the first period the ledger holds, is 01-00
// (counted on back it would wrap into year 99, after every month of year 00).
std::string period_of_month(int index) {
  return ledger_files::Period::from_month_index(std::max(index, ledger_files::FIRST_MONTH_INDEX))
      .yymm();
}

// The slot of a month: 1 for the current period, counting back.
int slot_of(int current_index, std::string_view period) {
  return current_index - month_index(period) + 1;
}

// The title without its trailing blanks and control characters, its first two kept; with the
// note on historical balances when the range starts in a closed month.
std::string request_title(std::string_view options, bool from_closed) {
  std::string title = option_text(options, PostedReportOptions::Title);
  while (title.size() > TITLE_KEPT && static_cast<unsigned char>(title.back()) <= ' ') {
    title.pop_back();
  }
  if (!from_closed) return title;
  title = title > std::string(BLANK_TITLE_WIDTH, ' ') ? title + " - " : std::string();
  return title + std::string(HISTORICAL_NOTE);
}

// Both periods blank ask for the year to date, as far back as the posted months still reach:
// the months kept can end short of the oldest posted month until an opening removes those below.
void fill_periods(PostedReportRequest& request, std::string_view options,
                  const ControlRecord& control) {
  const auto current = control.get(ControlRecord::CurrentPeriod);
  request.from = option_text(options, PostedReportOptions::FromYear) +
                 option_text(options, PostedReportOptions::FromMonth);
  request.through = option_text(options, PostedReportOptions::ThroughYear) +
                    option_text(options, PostedReportOptions::ThroughMonth);
  if (month_index(request.from) == 0) {
    request.from = request.through;
    if (month_index(request.through) == 0) {
      request.from = std::max(request.fiscal_year_start, request.first_available);
      request.through = current;
      request.defaulted = true;
    }
  }
  if (month_index(request.through) == 0) request.through = request.from;
}

// The slots of the periods, and the check that no month of the range after its first begins a
// fiscal year.
void compute_period_offsets(PostedReportRequest& request, const ControlRecord& control) {
  const int current = month_index(control.get(ControlRecord::CurrentPeriod));
  auto& slots = request.slots;
  slots.first_open = slot_of(current, request.first_open);
  slots.from = slot_of(current, request.from);
  slots.through = slot_of(current, request.through);
  if (slots.from > 1 && slots.from < 25 && slots.through >= 1 && slots.through < 25) {
    const auto flags = option_text(control.text, ControlRecord::YearStartFlags);
    for (int k = slots.from - 1; k >= slots.through; --k) {
      if (flags[static_cast<std::size_t>(k - 1)] == '1') {
        request.error = PostedReportError::crosses_fiscal_year;
        break;
      }
    }
  }
  slots.fiscal_year_start = slot_of(current, request.fiscal_year_start);
  const int year_end = whole_number(control.get(ControlRecord::FiscalYearEndMonth));
  slots.from_year_start = slot_of(current, fiscal_year_start_of(request.from, year_end));
  slots.first_open_year_start =
      slot_of(current, fiscal_year_start_of(request.first_open, year_end));
}

void check_periods(PostedReportRequest& request, const ControlRecord& control) {
  using enum PostedReportError;
  if (request.through < request.from) {
    request.error = range_reversed;
    return;
  }
  compute_period_offsets(request, control);
  const auto current = control.get(ControlRecord::CurrentPeriod);
  if (request.through > current) request.error = through_in_future;
  if (request.through < request.first_available) request.error = range_purged;
  if (request.from > current) request.error = from_in_future;
  if (request.from < request.first_available) request.error = from_purged;
}

}  // namespace

PostedReportError account_left_out(std::string_view type, const PostedReportRequest& request) {
  if (type == "G") return PostedReportError::group_account;
  if (type == "M" && request.leave_out_memo_accounts) {
    return PostedReportError::memo_account_left_out;
  }
  return PostedReportError::none;
}

std::string_view posted_report_message(PostedReportError error) {
  return MESSAGES[static_cast<std::size_t>(error)];
}

std::string fiscal_year_start_of(std::string_view period, int fiscal_year_end_month) {
  int start = whole_number(period) / 100 * 12 + fiscal_year_end_month + 1;
  if (month_index(period) < start) start -= 12;
  return period_of_month(start);
}

PostedReportRequest read_posted_report_request(std::string_view options,
                                               const ControlRecord& control) {
  PostedReportRequest request;
  const auto current = control.get(ControlRecord::CurrentPeriod);
  const int months_kept = whole_number(control.get(ControlRecord::PostedMonthsKept));
  request.first_open = control.get(ControlRecord::FirstOpenPeriod);
  request.first_available = period_of_month(month_index(current) - (months_kept - 1));
  const auto oldest_posted = option_text(control.text, ControlRecord::PostedDataStart);
  if (request.first_available < oldest_posted) request.first_available = oldest_posted;
  request.fiscal_year_start =
      fiscal_year_start_of(current, whole_number(control.get(ControlRecord::FiscalYearEndMonth)));

  fill_periods(request, options, control);
  request.detail = option_text(options, PostedReportOptions::LayoutSwitch) == "D";
  request.one_account = option_text(options, PostedReportOptions::OneAccountSwitch) == "O";
  request.account = option_text(options, PostedReportOptions::Account);
  request.leave_out_memo_accounts = option_text(options, PostedReportOptions::MemoSwitch) == "N";
  request.history_warning = option_text(options, PostedReportOptions::HistorySwitch) == "N";
  request.title = request_title(options, request.from < request.first_open);
  request.output = frame::read_output_block(options, PostedReportOptions::OUTPUT_BLOCK_BASE);
  check_periods(request, control);
  return request;
}

}  // namespace kelto::journals
