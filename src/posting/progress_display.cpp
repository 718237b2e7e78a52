// The progress display.
#include "posting/progress_display.h"

#include <chrono>

#include "frame/screen.h"
#include "platform/process.h"
#include "posting/number_value.h"

namespace kelto::posting {
namespace {

constexpr int FIRST_ROW = 7;
constexpr int LABEL_COLUMN = 25;
constexpr std::string_view TOTAL_LABEL = "Total transactions to process: ";
constexpr std::string_view WORKING_LABEL = "Working on transaction number: ";
constexpr std::string_view STARTED_LABEL = " Time started:         ";
constexpr std::string_view NOW_LABEL = " Current time:         ";
constexpr std::string_view ESTIMATE_LABEL = " Estimated completion: ";
constexpr std::string_view STATUS_TEXT = "Press <Esc> to terminate posting and return to the menu.";
// The rows below are named because count_record returns to them; the labels around them are drawn
// once.
constexpr int WORKING_ROW = FIRST_ROW + 2;
constexpr int NOW_ROW = FIRST_ROW + 5;
constexpr int ESTIMATE_ROW = FIRST_ROW + 6;

// Keeps the last two digits of a value that is not negative: 7 gives "07", 123 gives "23".
std::string two_digits(int value) {
  return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Writes the value straight after the label, where the cursor is left, in the message colours.
void show_value(frame::Frame& frame, int row, std::string_view label, std::string_view value) {
  frame::show_text_at(frame, row, LABEL_COLUMN, label);
  frame::use_message_colours(frame);
  frame.terminal.write(value);
}

// Finds the column where show_value put a value, so that it can be overwritten without redrawing
// its label: the 31 characters of WORKING_LABEL from column 25 put the count at column 56.
int column_after(std::string_view label) { return LABEL_COLUMN + static_cast<int>(label.size()); }

}  // namespace

std::string ClockTime::text() const {
  return two_digits(hour) + ":" + two_digits(minute) + ":" + two_digits(second);
}

// Takes the hour and minute from the station's local time and the second from the system clock.
// With a fixed clock the second stays 0, so repeated readings agree.
ClockTime clock_now(const frame::Frame& frame) {
  const auto& fixed = frame.hand_over.station.fixed_clock;
  const auto now = platform::local_time(fixed);
  int second = 0;
  if (fixed.empty()) {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    second = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(since).count() % 60);
  }
  return {now.hour, now.minute, second};
}

// Multiplies the records left by the average time of those done. At 23:50:00, with 100 of 300 done
// in 600 seconds, 200 times 6 gives 1200 seconds; the hour wraps past midnight and the result is
// 00:10:00. The count must not be zero, which count_record ensures by counting first.
ClockTime estimated_completion(const ClockTime& now, long long elapsed_seconds, long long total,
                               long long count) {
  const auto remaining =
      static_cast<long long>(static_cast<double>(total - count) *
                             (static_cast<double>(elapsed_seconds) / static_cast<double>(count)));
  const long long completion = now.seconds_of_day() + remaining;
  return {static_cast<int>(completion / 3600 % 24), static_cast<int>(completion / 60 % 60),
          static_cast<int>(completion % 60)};
}

ProgressDisplay::ProgressDisplay(frame::Frame& frame, long long total)
    : frame_(frame),
      total_(total),
      interval_(total > 100 ? 20 : 10),
      start_(clock_now(frame)),
      steady_start_(std::chrono::steady_clock::now()) {
  show_value(frame_, FIRST_ROW, TOTAL_LABEL, signed_number_text(total_));
  show_value(frame_, WORKING_ROW, WORKING_LABEL, signed_number_text(count_));
  show_value(frame_, FIRST_ROW + 4, STARTED_LABEL, start_.text());
  show_value(frame_, NOW_ROW, NOW_LABEL, start_.text());
  // The estimate stays blank until the first interval is full, so a run of fewer than 10 records
  // shows none.
  show_value(frame_, ESTIMATE_ROW, ESTIMATE_LABEL, "");
  frame::clear_and_show_status_message(frame_, STATUS_TEXT);
}

// Called once for each record; it rewrites only the values, in place, and so relies on the labels
// the constructor drew still being on the screen.
void ProgressDisplay::count_record() {
  ++count_;
  frame::use_message_colours(frame_);
  frame_.terminal.move_cursor(WORKING_ROW, column_after(WORKING_LABEL));
  frame_.terminal.write(signed_number_text(count_));
  const auto now = clock_now(frame_);
  frame_.terminal.move_cursor(NOW_ROW, column_after(NOW_LABEL));
  frame_.terminal.write(now.text());
  if (count_ % interval_ == 0) {
    frame_.terminal.move_cursor(ESTIMATE_ROW, column_after(ESTIMATE_LABEL));
    // The time taken so far is measured on a clock that a change of the time of day leaves
    // alone; a fixed clock stands still.
    const auto elapsed = frame_.hand_over.station.fixed_clock.empty()
                             ? std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::steady_clock::now() - steady_start_)
                                   .count()
                             : 0;
    // Under a fixed clock the elapsed time is 0, so nothing is added and the estimate equals the
    // current time shown.
    frame_.terminal.write(estimated_completion(now, elapsed, total_, count_).text());
  }
}

}  // namespace kelto::posting
