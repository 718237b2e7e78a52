// The posting program's screens: its refusals, the confirmation before posting, the counter
// while it posts, and the completion notice.
#pragma once

#include <string>
#include <vector>

#include "frame/frame.h"
#include "posting/posting_loop.h"

namespace kelto::posting {

enum class RefusalCode { list_aborted = 0, screen_output = 1, period_not_open = 2, no_entries = 3 };

// The refusal's lines; the period refusal names the open periods (YYMM each).
std::vector<std::string> posting_refusal_lines(RefusalCode code, const std::string& first_open,
                                               const std::string& current);
void show_posting_refusal(frame::Frame& frame, RefusalCode code, const std::string& first_open,
                          const std::string& current);

// The lines of the notice before posting, by the count of entries in error.
std::vector<std::string> confirmation_lines(long long errors_in_list);
enum class ConfirmAnswer { post, back_to_menu, view_proof_list };
// Where the proof list can be read back: a job file, or the end of the file named as the
// printer; no place when it went to a FIFO or a device.
struct ProofListJob {
  std::string place;
  bool end_of_file = false;
};
// F9, Esc, or V when the proof list can be read back, its place named on the screen; the
// warnings stand under the notice.
ConfirmAnswer confirm_posting(frame::Frame& frame, long long errors_in_list,
                              const ProofListJob& proof_list_job,
                              const std::vector<std::string>& warnings);

void show_posting_counter(frame::Frame& frame);
// What the run did: how many entries were posted and how many passed over, the summaries owed
// that could not be written, and each entry passed over with its reason, those the proof list
// did not name in error first.
struct CompletionScreen {
  std::vector<std::string> summary;
  std::vector<std::string> passed_over;
};
CompletionScreen completion_screen(const PostingOutcome& outcome);
// The screen's pages: the summary, then the entries, which every page that holds some begins
// with their heading. The first page has the rows under the screen's heading on row 11; the
// later ones, which hold entries alone, begin just below the frame.
std::size_t completion_page_rows(std::size_t page);
std::vector<std::vector<std::string>> completion_pages(const CompletionScreen& screen);
// Pages through every entry passed over, a key for each page; unattended, every line is a
// notice at once.
void show_posting_complete(frame::Frame& frame, const PostingOutcome& outcome);

// Writes lines one under the other from the row, column 1, each also a notice.
void show_lines(frame::Frame& frame, int row, const std::vector<std::string>& lines);
// The text at column 1 of the row, in the colours set.
void show_on_row(frame::Frame& frame, int row, std::string_view text);
// The bell of the confirmation and completion screens.
void sound_tone(frame::Frame& frame);

}  // namespace kelto::posting
