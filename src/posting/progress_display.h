// The progress display of a pass over a whole data file: how many records there are, which one
// is being worked on, the start time, the time now and an estimated completion time.
#pragma once

#include <chrono>
#include <string>

#include "frame/frame.h"

namespace kelto::posting {

struct ClockTime {
  int hour = 0, minute = 0, second = 0;
  int seconds_of_day() const { return second + minute * 60 + hour * 3600; }
  std::string text() const;  // HH:MM:SS
};

// The estimated completion: the time now plus the time per record so far, `elapsed_seconds`
// for `count` records, for every record still to come; past midnight when the run passes it.
// Counted from now, it stays true when the time of day was put back or forward meanwhile.
ClockTime estimated_completion(const ClockTime& now, long long elapsed_seconds, long long total,
                               long long count);

class ProgressDisplay {
 public:
  // Draws the block from row 7 for `total` records.
  ProgressDisplay(frame::Frame& frame, long long total);
  // Called once per record, before the record is worked on.
  void count_record();

 private:
  frame::Frame& frame_;
  long long total_;
  long long count_ = 0;
  int interval_;
  ClockTime start_;  // the time of day shown as the start
  // The start again on a clock that a change of the time of day leaves alone, for the estimate.
  std::chrono::steady_clock::time_point steady_start_;
};

ClockTime clock_now(const frame::Frame& frame);

}  // namespace kelto::posting
