// The question the journal listings ask after printing, whether the report printed correctly,
// and its one-key answer.
#pragma once

#include <string>
#include <string_view>

#include "frame/frame.h"

namespace kelto::journals {

// One key for a confirmation: `shown` stands at the row and column, blinking, and every
// printable key takes its place (a lower-case letter as upper case). Ends on Esc, or on a key
// among `allowed` (or Enter while one is shown); any other key beeps at the next wait. Returns
// the key as folded: a letter, Esc or Enter.
std::string read_one_key(frame::Frame& frame, int row, int column, std::string_view allowed,
                         char shown);

inline constexpr char BLOCK_CHARACTER = static_cast<char>(219);

enum class PrintedAnswer { yes, no, escape };

// The job a printing ended with, as the question names it: its place (empty when the printing did
// not finish), and whether the operator stopped it before the report's end.
struct EndedJob {
  std::string place;
  bool stopped = false;
};

// What the question is about: the job it printed, what "Y" does, the answers for the status line,
// and what "Y" leaves (none when there is nothing to say).
struct PrintedQuestion {
  EndedJob job;
  std::string what_yes_does;
  std::string_view answers;
  std::string_view what_yes_leaves = {};
};

// "Did the report print correctly?" on row 13 (cleared first, `clear_width` blanks), with the job,
// what "Y" does and what it leaves below it, answered with Y, N or Esc.
PrintedAnswer ask_report_printed_correctly(frame::Frame& frame, int clear_width,
                                           const PrintedQuestion& question);

// The job the report output just closed, as the question names it.
EndedJob printed_job(const frame::Frame& frame);

}  // namespace kelto::journals
