// The posting program's screens.
#include "posting/posting_screens.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "frame/report_output.h"
#include "frame/screen.h"
#include "ledger_files/period.h"
#include "platform/terminal.h"
#include "posting/number_value.h"
#include "posting/period_limits.h"

namespace kelto::posting {
namespace {

constexpr int TEXT_ROW = 12;
constexpr int STATUS_ROW = 24;
constexpr int LAST_ROW = 25;
// With POLL_PAUSE between them, 20000 polls of 100 microseconds take at least two seconds.
constexpr int NO_ENTRIES_POLLS = 20000;
constexpr auto POLL_PAUSE = std::chrono::microseconds(100);

constexpr int COMPLETE_ROW = 11;
// The pages after the first hold entries alone: their heading stands just below the frame.
constexpr int LATER_COMPLETE_ROW = 4;
constexpr int LAST_TEXT_ROW = 22;  // the rule above the status lines is row 23
// Entry numbers are padded or cut to this width so that the reasons after them line up.
constexpr std::size_t ENTRY_NUMBER_WIDTH = 4;
constexpr std::string_view COMPLETE_TEXT = "POSTING IS COMPLETE.";
constexpr std::string_view STOPPED_TEXT =
    "POSTING WAS STOPPED: Esc was pressed between two entries.";
constexpr std::string_view NEXT_PAGE_TEXT = "Press any key for the next page, <Esc> for the last.";
constexpr std::string_view STOP_KEY_TEXT =
    "Press <Esc> to stop posting after the entry being posted.";

// Both completion_page_rows and show_posting_complete take the heading's row from here, so the
// rows counted for a page and the rows drawn on it agree. Pages count from 0.
int completion_heading_row(std::size_t page) {
  return page == 0 ? COMPLETE_ROW : LATER_COMPLETE_ROW;
}

// Words a reason for the completion screen. The switch has no default, so a new EntryVerdict needs
// its own case here or it falls through to the empty text, as sound does. completion_screen words
// account_too_large itself, to name the account.
std::string_view reason_text(EntryVerdict reason) {
  switch (reason) {
    case EntryVerdict::not_listed:
      return "not on the proof list";
    case EntryVerdict::changed:
      return "changed since the proof list printed it";
    case EntryVerdict::too_large:
      return "its amounts would pass what the ledger can keep";
    case EntryVerdict::account_too_large:
      return "an account's amounts would pass what the ledger can keep";
    case EntryVerdict::flagged:
      return "in error on the proof list";
    case EntryVerdict::flagged_since:
      return "found in error by a proof list run since";
    case EntryVerdict::already_posted:
      return "its serial and suffix are already posted";
    case EntryVerdict::outside_window:
      return "its period is not an open period";
    case EntryVerdict::unbalanced:
      return "its debits and credits differ";
    case EntryVerdict::unknown_account:
      return "a line names an account not in the chart";
    case EntryVerdict::group_account:
      return "a line names a group account";
    case EntryVerdict::memo_account:
      return "a line names a memo account";
    case EntryVerdict::not_memo_account:
      return "a memo entry's line names a non-memo account";
    case EntryVerdict::summary_account:
      return "a line names 9999.00 or after, the summaries' own";
    case EntryVerdict::damaged:
      return "its record is damaged (cut short or too long)";
    case EntryVerdict::sound:
      break;
  }
  return "";
}

// Keys until F9, Esc, or V when it is offered; every other key is ignored.
ConfirmAnswer wait_for_answer(frame::Frame& frame, bool view_offered) {
  for (;;) {
    frame::wait_for_any_key(frame);
    if (frame.LastKey == platform::function_key(9)) return ConfirmAnswer::post;
    if (frame.LastKey == platform::KEY_ESC) return ConfirmAnswer::back_to_menu;
    // V counts only when there is a proof list to read back; otherwise it is ignored like the
    // other keys, and the caller is not sent to view a list without a place.
    if (view_offered && (frame.LastKey == "V" || frame.LastKey == "v")) {
      return ConfirmAnswer::view_proof_list;
    }
  }
}

}  // namespace

// Writes each line on the row below the one before, with no check against the bottom of the
// screen. Callers must pass no more lines than fit: confirm_posting and completion_pages count
// theirs against LAST_TEXT_ROW for this.
void show_lines(frame::Frame& frame, int row, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    frame::show_text_at(frame, row++, 1, line);
    frame.terminal.notice(line);
  }
}

// The row is set by moving the cursor first, as the message call is given no position. The colours
// are those the caller chose before.
void show_on_row(frame::Frame& frame, int row, std::string_view text) {
  frame.terminal.move_cursor(row, 1);
  frame::show_status_message(frame, text);
}

void sound_tone(frame::Frame& frame) { frame.terminal.beep(); }

// Builds the text without touching the screen. Only period_not_open uses the two periods.
// list_aborted leaves the switch for the return at the end, which also serves a value outside the
// enumeration.
std::vector<std::string> posting_refusal_lines(RefusalCode code, const std::string& first_open,
                                               const std::string& current) {
  switch (code) {
    case RefusalCode::screen_output:
      return {"   You cannot send the report to the screen.  The journal entry proof",
              "   list that prints with this selection is a log of the entries that",
              "   will be posted by this process.  This report also shows you what",
              "   journal entries will not be posted because of missing account numbers",
              "   or unbalanced amounts.  Since it is such an important part of posting,",
              "   it must be printed."};
    case RefusalCode::period_not_open:
      return {"   Accounting period requested is not an open period.  You have either",
              "   asked for a period that is closed or a future period that cannot be",
              "   recognized by the posting process.  Periods currently identified by",
              "   General Ledger as being open are:   " + ledger_files::period_display(first_open) +
                  " through " + ledger_files::period_display(current) + "."};
    case RefusalCode::no_entries:
      return {"   There are no journal entries to post for the period(s) you selected"};
    case RefusalCode::list_aborted:
      break;
  }
  return {"Journal Entry Proof List Aborted.  The posting process uses this report",
          "to determine what entries are going to be posted.  To post entries to ",
          "General Ledger, the Journal Entry Proof List called from this process",
          "must print completely."};
}

// Shows the refusal and then ends in one of two ways: no_entries returns by itself after a short
// pause, the other refusals sound the bell and wait for a key.
void show_posting_refusal(frame::Frame& frame, RefusalCode code, const std::string& first_open,
                          const std::string& current) {
  frame::clear_screen_with_frame(frame);
  show_lines(frame, TEXT_ROW, posting_refusal_lines(code, first_open, current));
  if (code == RefusalCode::no_entries) {
    // A short pause to read it, ended early by a key pressed once it is shown.
    frame::flush_keyboard(frame);
    for (int poll = 0; poll < NO_ENTRIES_POLLS; ++poll) {
      // The keyboard was flushed before the loop, so a key typed ahead of the message does not cut
      // the pause short.
      if (frame.terminal.read_key(false)) break;
      std::this_thread::sleep_for(POLL_PAUSE);
    }
    return;
  }
  frame::clear_status_lines(frame);
  frame::use_text_colours(frame);
  frame::show_status_message(frame, frame::PRESS_ANY_KEY);
  frame.terminal.beep();
  frame::wait_for_any_key(frame);
}

// Words the notice for none, one or several entries in error; a count below zero reads as none.
// Each wording is three lines, which confirm_posting relies on when it works out the room left for
// warnings. With a count of 1 the verbs and pronouns turn singular: "contains errors that will
// keep it from posting".
std::vector<std::string> confirmation_lines(long long errors_in_list) {
  if (errors_in_list <= 0) {
    return {"   The posting process is going to post the journal entries that were just",
            "   printed on the Journal Entry Proof list.  Please review this report and",
            "   decide whether the posting process should continue."};
  }
  const bool one = errors_in_list == 1;
  return {signed_number_text(errors_in_list) + " " +
              (one ? " journal entry that is " : " journal entries that are ") +
              "within the accounting periods you've requested",
          std::string(" contain") + (one ? "s " : " ") + "errors that will keep " +
              (one ? "it " : "them ") + "from posting.  Please review the Journal",
          " Entry Proof list and decide whether the posting process should continue."};
}

// Draws the notice, the warnings that fit and the place of the proof list, then waits for the
// operator's answer. It posts nothing itself: the answer is returned, and a caller that gets
// view_proof_list must call again to ask once more, since each call draws the whole screen and
// takes one answer.
ConfirmAnswer confirm_posting(frame::Frame& frame, long long errors_in_list,
                              const ProofListJob& proof_list_job,
                              const std::vector<std::string>& warnings) {
  frame::clear_screen_with_frame(frame);
  auto lines = confirmation_lines(errors_in_list);
  const bool view_offered = !proof_list_job.place.empty();
  if (!warnings.empty()) {
    // What does not fit above the rule is named on the last screen, which pages.
    const auto rows = static_cast<std::size_t>(LAST_TEXT_ROW - TEXT_ROW + 1);
    // Rows 12 to 22 give 11. Less three lines of notice, one blank and the two rows kept for the
    // proof list's place, five warnings fit; without a place, seven. The subtraction is unsigned,
    // so a notice made much longer would wrap round instead of going below zero.
    const auto room = rows - lines.size() - 1 - (view_offered ? 2 : 0);
    lines.push_back("");
    if (warnings.size() <= room) {
      lines.insert(lines.end(), warnings.begin(), warnings.end());
    } else {
      // One row of the room goes to the line that says there are more. Six warnings with room for
      // five show the first four and that line.
      lines.insert(lines.end(), warnings.begin(), warnings.begin() + (room - 1));
      lines.push_back("   More summaries owed cannot be written; the last screen names each.");
    }
  }
  if (view_offered) {
    // This blank and the line after it are the two rows set aside when the room for warnings was
    // counted.
    lines.push_back("");
    // One row: a long path is named by its end.
    const std::string printed_to = std::string("   The proof list was printed to ") +
                                   (proof_list_job.end_of_file ? "the end of " : "");
    // The 1 is the full stop added after the place, so the line ends within the screen's width.
    const auto room = static_cast<std::size_t>(platform::SCREEN_COLUMNS) - printed_to.size() - 1;
    lines.push_back(printed_to + frame::place_within(proof_list_job.place, room) + ".");
  }
  show_lines(frame, TEXT_ROW, lines);
  frame::clear_status_lines(frame);
  show_on_row(frame, STATUS_ROW,
              view_offered ? "Press <F9> to begin posting.  Press <V> to view the proof list."
                           : "Press <F9> to begin posting.  ");
  frame::use_message_colours(frame);
  show_on_row(frame, LAST_ROW, "Press <Esc> to return to Menu.");
  sound_tone(frame);
  return wait_for_answer(frame, view_offered);
}

// Draws the counter at zero before any entry is posted. The 23 blanks put the text at column 24,
// so its six digits stand in columns 46 to 51 of row 12; moving the text or changing its wording
// moves them.
void show_posting_counter(frame::Frame& frame) {
  frame::clear_screen_with_frame(frame);
  frame::show_text_at(frame, TEXT_ROW, 1, std::string(23, ' ') + "Posting journal entry 000000");
  frame::clear_and_show_status_message(frame, STOP_KEY_TEXT);
}

// Turns the outcome into lines without drawing them or splitting them into pages; completion_pages
// does the splitting. The summary opens with the counts, and the other lines join it only when the
// outcome has something to say about them.
CompletionScreen completion_screen(const PostingOutcome& outcome) {
  // Only 1 takes the singular: 1 gives "1 journal entry was posted", 0 gives "0 journal entries
  // were posted".
  const auto count = [](int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
  };
  CompletionScreen screen;
  screen.summary.push_back(
      "   " + count(outcome.posted, "journal entry was posted", "journal entries were posted") +
      ", " + count(outcome.bad, "was passed over.", "were passed over."));
  if (outcome.gone > 0) {
    screen.summary.push_back(
        "   " +
        count(outcome.gone, "entry of the proof list was", "entries of the proof list were") +
        " no longer waiting:");
    screen.summary.push_back("   posted by another station or removed by a load meanwhile.");
  }
  if (outcome.stopped) {
    screen.summary.push_back("   The entries still waiting are posted by the next posting run.");
  }
  for (const auto& line : outcome.unplaced_summaries) screen.summary.push_back(line);
  // Entries not listed and entries changed since share one explanation, added once however many
  // there are.
  const bool unlisted = std::any_of(
      outcome.passed_over.begin(), outcome.passed_over.end(), [](const PassedOver& entry) {
        return entry.reason == EntryVerdict::not_listed || entry.reason == EntryVerdict::changed;
      });
  if (unlisted) {
    screen.summary.push_back(
        "   An entry the proof list did not show as it stands now is not posted;");
    screen.summary.push_back("   the next posting lists it again if its month is open.");
  }
  // The outcome is const and keeps the order met, so a copy is rearranged. The partition must be
  // stable to keep that order within both groups: flagged A, changed B, flagged C, unbalanced D
  // come out as B, D, A, C.
  auto passed_over = outcome.passed_over;
  std::stable_partition(passed_over.begin(), passed_over.end(), [](const PassedOver& entry) {
    return entry.reason != EntryVerdict::flagged;
  });
  for (const auto& entry : passed_over) {
    auto number = entry.entry_number;
    // Shorter numbers are filled with blanks and longer ones lose what is past the fourth
    // character.
    number.resize(ENTRY_NUMBER_WIDTH, ' ');
    const auto reason = entry.reason == EntryVerdict::account_too_large
                            ? "account " + entry.account + " would pass what the ledger can keep"
                            : std::string(reason_text(entry.reason));
    screen.passed_over.push_back("     " + entry.entry + "  " + number + "  " + reason);
  }
  return screen;
}

// Counts the rows from two below the heading down to row 22. The first page has rows 13 to 22,
// which is 10; a later page has rows 6 to 22, which is 17.
std::size_t completion_page_rows(std::size_t page) {
  return static_cast<std::size_t>(LAST_TEXT_ROW - (completion_heading_row(page) + 2) + 1);
}

// Fills pages in one pass and words their headings in a second, when the number of pages is known.
// The result holds at least one page, even for an empty screen, so show_posting_complete can take
// the first and the last without a check.
std::vector<std::vector<std::string>> completion_pages(const CompletionScreen& screen) {
  // The lines run on from page to page; every page that holds entries begins them with the
  // heading, numbered once the pages are counted.
  struct Page {
    std::vector<std::string> lines;
    // Index within lines of the row kept for the heading; empty while the page holds no entries.
    std::optional<std::size_t> heading;
  };
  std::vector<Page> pages(1);
  // Rows left on the page being filled. The difference is unsigned, so a line may be added only
  // after a check that there is room; a page filled past its end would seem to have a huge room
  // left.
  const auto room = [&] {
    return completion_page_rows(pages.size() - 1) - pages.back().lines.size();
  };
  for (const auto& line : screen.summary) {
    if (room() == 0) pages.emplace_back();
    pages.back().lines.push_back(line);
  }
  // A blank line sets the entries off only if it, the heading and one entry still fit. With two
  // rows left the heading follows the summary directly.
  if (!screen.passed_over.empty() && room() >= 3) pages.back().lines.emplace_back();
  for (const auto& line : screen.passed_over) {
    // A page without a heading needs two rows, so that a heading is not left alone at the foot.
    // After a one-line summary the first page takes a blank, the heading and 7 entries, and a
    // later page the heading and 16; 24 entries therefore fill three pages, 7 + 16 + 1.
    if (room() == 0 || (!pages.back().heading && room() < 2)) pages.emplace_back();
    if (!pages.back().heading) {
      pages.back().heading = pages.back().lines.size();
      // Holds the heading's row, so that the entries are counted against the right room before its
      // words are known.
      pages.back().lines.emplace_back();
    }
    pages.back().lines.push_back(line);
  }
  std::vector<std::vector<std::string>> result;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    auto& lines = pages[page].lines;
    if (const auto at = pages[page].heading) {
      lines[*at] = "   Passed over and still waiting";
      // A single page goes unnumbered. Otherwise the number counts from 1 over all pages, those
      // with summary lines alone included.
      if (pages.size() > 1) {
        lines[*at] += ", page " + std::to_string(page + 1) + " of " + std::to_string(pages.size());
      }
      lines[*at] += ":";
    }
    result.push_back(std::move(lines));
  }
  return result;
}

// Lays out all pages first and then shows them by whether someone is at the terminal. Both ways
// end with the same prompt, bell and wait for a key.
void show_posting_complete(frame::Frame& frame, const PostingOutcome& outcome) {
  const std::string_view heading = outcome.stopped ? STOPPED_TEXT : COMPLETE_TEXT;
  const auto pages = completion_pages(completion_screen(outcome));
  const auto show_page = [&](std::size_t page) {
    frame::clear_screen(frame);
    frame::clear_screen_with_frame(frame);
    show_on_row(frame, completion_heading_row(page), heading);
    show_lines(frame, completion_heading_row(page) + 2, pages[page]);
  };
  // The heading is made a notice here, once, because show_on_row, which draws it on each page,
  // makes none.
  frame.terminal.notice(heading);
  if (frame.terminal.attended()) {
    // Hundreds of pages need not be turned one by one: Esc goes to the last.
    for (std::size_t page = 0; page + 1 < pages.size(); ++page) {
      show_page(page);
      frame::clear_and_show_status_message(frame, NEXT_PAGE_TEXT);
      frame::wait_for_any_key(frame);
      // Leaves only the loop: the last page is still drawn below, as it is when the keys run
      // through the pages or when there is just one.
      if (frame.LastKey == platform::KEY_ESC) break;
    }
    show_page(pages.size() - 1);
  } else {
    // Unattended, no one turns a page: the first is shown, and every line is a notice at once.
    show_page(0);
    // Starts at the second page, as show_page has already made the first page's lines notices
    // through show_lines.
    for (std::size_t page = 1; page < pages.size(); ++page) {
      for (const auto& line : pages[page]) frame.terminal.notice(line);
    }
  }
  frame::clear_and_show_status_message(frame, frame::PRESS_ANY_KEY);
  sound_tone(frame);
  frame::wait_for_any_key(frame);
}

}  // namespace kelto::posting
