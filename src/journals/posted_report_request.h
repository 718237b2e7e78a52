// The request of the posted entries report: its options text, the periods it asks for, checked
// against the control record, and the activity slots those periods fall in.
#pragma once

#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"
#include "ledger_files/ledger_records.h"

namespace kelto::journals {

using ledger_files::Field;

// The options text as the output-options program hands it over.
struct PostedReportOptions {
  static constexpr Field FromMonth{"FromMonth", 1, 2};
  static constexpr Field FromYear{"FromYear", 3, 2};
  static constexpr Field ThroughMonth{"ThroughMonth", 5, 2};
  static constexpr Field ThroughYear{"ThroughYear", 7, 2};
  static constexpr Field LayoutSwitch{"LayoutSwitch", 9, 1};           // "D" detail, else summary
  static constexpr Field OneAccountSwitch{"OneAccountSwitch", 10, 1};  // "O" one account only
  static constexpr Field Account{"Account", 11, 7};
  static constexpr Field MemoSwitch{"MemoSwitch", 18, 1};        // "N" leaves memo accounts out
  static constexpr Field HistorySwitch{"HistorySwitch", 19, 1};  // "N" prints the warning
  static constexpr Field Title{"Title", 20, 64};
  static constexpr int OUTPUT_BLOCK_BASE = 85;
};

// Why a request is refused; the number is the message's in the program's table.
enum class PostedReportError {
  none = 0,
  range_reversed = 1,
  from_purged = 2,
  from_in_future = 3,
  through_in_future = 4,
  range_purged = 5,
  no_such_account = 6,
  crosses_fiscal_year = 7,
  memo_account_left_out = 8,
  group_account = 9,
};
std::string_view posted_report_message(PostedReportError error);

// Activity slots of the request's months: slot 1 is the current period. A month after the
// current period has a slot below 1, one older than the window a slot above 24.
struct RequestSlots {
  int first_open = 1;
  int from = 1;
  int through = 1;
  int fiscal_year_start = 1;      // the first month of the fiscal year holding the current period
  int from_year_start = 1;        // the first month of the fiscal year holding the from period
  int first_open_year_start = 1;  // of the fiscal year holding the first open period
};

struct PostedReportRequest {
  std::string from;     // YYMM
  std::string through;  // YYMM
  std::string first_open;
  std::string first_available;    // the oldest month the posted files still hold
  std::string fiscal_year_start;  // of the fiscal year holding the current period
  bool defaulted = false;         // both periods were blank and filled from the control record
  bool detail = false;
  bool one_account = false;
  std::string account;  // the one account asked for, as given
  bool leave_out_memo_accounts = false;
  bool history_warning = false;
  std::string title;  // printed when it sorts above 65 blanks
  frame::OutputBlock output;
  RequestSlots slots;
  PostedReportError error = PostedReportError::none;

  bool from_is_first_open() const { return slots.from == slots.first_open; }
  bool from_before_first_open() const { return slots.from > slots.first_open; }
  // The from month's fiscal year is closed: a year end has been closed since.
  bool from_year_closed() const {
    return from_before_first_open() && slots.from_year_start != slots.first_open_year_start;
  }
  bool one_period() const { return from == through; }
};

// Reads and checks the request against the control record. The one account's existence is the
// caller's to check (error 6), as it needs the chart.
PostedReportRequest read_posted_report_request(std::string_view options,
                                               const ledger_files::ControlRecord& control);

// The first month (YYMM) of the fiscal year that holds `period`, for a fiscal year ending in
// month `fiscal_year_end_month`.
std::string fiscal_year_start_of(std::string_view period, int fiscal_year_end_month);

// Why the report lists none of an account of type `type` ("G", "M" or "N"): a group account
// has no lines of its own, and memo accounts may be left out. None when it is listed.
PostedReportError account_left_out(std::string_view type, const PostedReportRequest& request);

}  // namespace kelto::journals
