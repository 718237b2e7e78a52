// The listings' confirmation.
#include "journals/journal_screen.h"

#include "frame/report_output.h"
#include "frame/screen.h"

namespace kelto::journals {
namespace {

constexpr int QUESTION_COLUMN = 22;
// The question starts in column 22 and its wording takes 31 characters, up to column 52. Column 54
// is the middle one of the three blanks before (Y/N), so a change of the wording moves this too.
constexpr int ANSWER_COLUMN = 54;
constexpr std::string_view QUESTION = "Did the report print correctly?   (Y/N)";
constexpr std::string_view YES_OR_NO = "YyNn";
constexpr std::string_view PRINTED = "Printed: ";
constexpr std::string_view STOPPED = "Printing stopped: ";
constexpr std::string_view UNFINISHED = "The printing did not finish: no whole job was printed.";

// The key with a lower-case letter folded, and whether it is one that takes the shown place.
bool printable(std::string& key) {
  if (key.size() != 1) return false;
  const auto code = static_cast<unsigned char>(key[0]);
  // Codes 32 to 122 pass, so control keys and codes above z are refused. Letters 97 to 122 drop by
  // 32: y, 121, becomes Y, 89. A refused key is left untouched.
  if (code < 32 || code > 122) return false;
  if (code >= 97) key[0] = static_cast<char>(code - 32);
  return true;
}

}  // namespace

std::string read_one_key(frame::Frame& frame, int row, int column, std::string_view allowed,
                         char shown) {
  frame::show_blinking_text(frame, row, column, std::string(1, shown));
  for (bool first = true;; first = false) {
    if (!first) frame.terminal.beep();
    frame::flush_keyboard(frame);
    frame::wait_for_any_key(frame);
    std::string key = frame.LastKey;
    if (printable(key)) {
      shown = key[0];
      frame::show_blinking_text(frame, row, column, key);
    }
    if (key == platform::KEY_ESC) return key;
    // An allowed character returns as soon as it is typed, so Enter counts only while the caller's
    // own `shown` is allowed and no other character has replaced it. With the block character and
    // YyNn, Enter beeps and the wait goes on.
    const bool allowed_shown = allowed.find(shown) != std::string_view::npos;
    if (allowed_shown && (key == std::string(1, shown) || key == platform::KEY_ENTER)) return key;
  }
}

EndedJob printed_job(const frame::Frame& frame) {
  const auto& job = frame.printer.last_printed_job();
  // With no place there is nothing to name: the empty job returned makes the question show
  // UNFINISHED, and its `stopped` is false.
  if (job.place.empty()) return {};
  return {frame::job_place(frame, job.place), job.stopped};
}

PrintedAnswer ask_report_printed_correctly(frame::Frame& frame, int clear_width,
                                           const PrintedQuestion& question) {
  frame::show_text_at(frame, frame::MESSAGE_ROW, 1,
                      std::string(static_cast<std::size_t>(clear_width), ' '));
  frame::show_text_at(frame, frame::MESSAGE_ROW, QUESTION_COLUMN, QUESTION);
  // The job's place is centred on one row with a blank left at either edge.
  const auto said = question.job.stopped ? STOPPED : PRINTED;
  // The heading and the place share 78 columns: "Printed: " takes 9 and leaves 69 for the place,
  // "Printing stopped: " takes 18 and leaves 60.
  const auto job =
      question.job.place.empty()
          ? std::string(UNFINISHED)
          : std::string(said) + frame::place_within(question.job.place, 78 - said.size());
  frame::show_text_at(frame, frame::MESSAGE_ROW + 2, frame::centred_column(job.size()), job);
  frame::show_text_at(frame, frame::MESSAGE_ROW + 3,
                      frame::centred_column(question.what_yes_does.size()), question.what_yes_does);
  const auto& leaves = question.what_yes_leaves;
  if (!leaves.empty()) {
    frame::show_text_at(frame, frame::MESSAGE_ROW + 4, frame::centred_column(leaves.size()),
                        leaves);
  }
  frame::clear_status_lines(frame);
  frame::show_status_message(frame, question.answers);
  frame.terminal.notice(job);
  frame.terminal.notice(question.what_yes_does);
  if (!leaves.empty()) frame.terminal.notice(leaves);
  frame.terminal.notice(QUESTION);
  const auto key =
      read_one_key(frame, frame::MESSAGE_ROW, ANSWER_COLUMN, YES_OR_NO, BLOCK_CHARACTER);
  // Keys come back folded, so y arrives as Y. The block character is not an allowed answer, which
  // rules Enter out and leaves Esc for the last return.
  if (key == "Y") return PrintedAnswer::yes;
  if (key == "N") return PrintedAnswer::no;
  return PrintedAnswer::escape;
}

}  // namespace kelto::journals
