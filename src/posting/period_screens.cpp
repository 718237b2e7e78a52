// The screens of opening a period.
#include "posting/period_screens.h"

#include "frame/screen.h"
#include "ledger_files/period.h"
#include "platform/code_page.h"
#include "platform/terminal.h"
#include "posting/posting_screens.h"

namespace kelto::posting {
namespace {

using ledger_files::ControlRecord;

// The longest text, the refusal for too few months kept, has 13 lines and so takes rows 6 to 18.
// One more line would run into REMOVALS_ROW.
constexpr int TEXT_ROW = 6;
// The lines about earlier removals number at most four, a stopped removal and where its rest goes,
// so they end at row 22, above the key prompts in rows 24 and 25.
constexpr int REMOVALS_ROW = 19;
// With this width for the months kept, and 6 more for a whole misshapen note, the first line of
// either message in refused_removal_note_lines is at most 78 characters long. Rewording those
// lines changes what fits.
constexpr std::size_t SHOWN_NOTE_WIDTH = 6;
// Words are wrapped to this width before the indent of three blanks is put in front, so a finished
// line has at most 77 characters.
constexpr std::size_t NOTE_WIDTH = 74;  // the screen's width less the text's indent

// Where the rest of a removal stopped or left to another station goes.
const std::vector<std::string> REMOVAL_LEFT_LINES{
    "   The old budgets and posted entries not yet removed are removed the next time",
    "   Open Accounting Period is started (menu choice C), before its plan is shown,",
    "   whether or not it opens a period then."};

std::string period_text(const ledger_files::ControlRecord& control,
                        const ledger_files::Field& field) {
  return ledger_files::period_display(field_slice(control.text, field));
}

}  // namespace

// The first three lines are the same for each refusal, and the reason is added under them. The
// third uses the singular when the first open period is also the current one.
std::vector<std::string> opening_refusal_lines(const ControlRecord& control,
                                               const PeriodLimits& limits, OpeningRefusal refusal) {
  const auto first = period_text(control, ControlRecord::FirstOpenPeriod);
  const auto current = period_text(control, ControlRecord::CurrentPeriod);
  // A count is kept as it was given, left-aligned: "6 " reads as 6.
  const auto kept = control.get(ControlRecord::PostedMonthsKept);
  std::vector<std::string> lines{
      "   Accounting period " + ledger_files::period_display(limits.period_to_open) +
          " CANNOT be opened.",
      " ",
      first == current
          ? "   Currently, Accounting Period " + first + " is open."
          : "   Currently, Accounting Periods " + first + " through " + current + " are open."};
  std::vector<std::string> reason;
  switch (refusal) {
    case OpeningRefusal::too_few_months_kept:
      reason = {"   The Number of months to save posted data is " + kept + ".",
                " ",
                "   The number of months to save posted data must be more than the",
                "   number of open months.  Adding a new accounting period to",
                "   GL would mean there would be more months open than we are saving",
                "   posted data.  Either raise the number of months to save posted",
                "   data (the control record's PostedMonthsKept, loaded with kelto load),",
                "   or close some periods.  Closing periods belongs to another module",
                "   of the product: the README's \"Closing periods\" says what a closing",
                "   changes and how to do it here with kelto dump and kelto load."};
      break;
    case OpeningRefusal::window_full:
      reason = {" ",
                "   The activity records hold 24 months.  Adding a new accounting period",
                "   to GL would push an open month out of them.  Close some periods",
                "   first.  Closing periods belongs to another module of the product:",
                "   the README's \"Closing periods\" says what a closing changes and",
                "   how to do it here with kelto dump and kelto load."};
      break;
    case OpeningRefusal::last_period:
      reason = {" ", "   The accounting periods of GL end with 12-99; no period can follow it."};
      break;
    // confirm_period_opening asks for these lines only when there is a refusal, so this case just
    // completes the switch and adds no reason.
    case OpeningRefusal::none:
      break;
  }
  lines.insert(lines.end(), reason.begin(), reason.end());
  return lines;
}

// The dropped period and the purged one are absent independently of each other. With 0106 current
// (month 18) and 12 months kept, the purge month is 7, shown as 07-00, while the drop month would
// be -5, so no period is dropped. The last two lines are halves of one sentence and both choose by
// purge_period; a change to one half must fit the other in both cases.
std::vector<std::string> opening_plan_lines(const ControlRecord& control,
                                            const PeriodLimits& limits) {
  // A count is kept as it was given, left-aligned: "6 " reads as 6.
  const auto kept = control.get(ControlRecord::PostedMonthsKept);
  // In the first months of year 00 the months that leave lie before 01-00: there are none.
  return {"   Accounting Period " + ledger_files::period_display(limits.period_to_open) +
              " will be opened and added to GL.",
          "",
          limits.drop_period
              ? "   Accounting period " + ledger_files::period_display(*limits.drop_period) +
                    " will be completely dropped from all data files."
              : "   No accounting period is old enough to be dropped from the data files.",
          "",
          "   You have chosen to save " + kept + " months of journal entries" +
              (limits.purge_period ? " so posted journal" : ": no posted journal"),
          limits.purge_period
              ? "   entry data for accounting period " +
                    ledger_files::period_display(*limits.purge_period) + " will be removed."
              : "   entry data is that old, so none is removed."};
}

// Serves both the completion screen, after the roll, and owed_removal_lines, before the plan, so
// the wording must hold whether or not a period has just been opened.
std::vector<std::string> removal_outcome_lines(const RemovalResult& removal) {
  std::vector<std::string> lines;
  if (removal.stopped) lines.push_back("   Removing old budgets and posted entries was stopped.");
  if (removal.left_to_another_station) {
    lines.push_back("   Another station was removing old records; this one did not wait for it.");
  }
  // Holds the detail of the error that kept remove_for_period_opened from claiming the removals.
  // Its length is not fixed, hence the wrapping.
  if (!removal.not_claimed.empty()) {
    for (const auto& line : frame::wrap_words(
             "Old budgets and posted entries were not removed: " + removal.not_claimed,
             NOTE_WIDTH)) {
      lines.push_back("   " + line);
    }
  }
  // A line so far means that some removal is still owed, so this test has to come after the cases
  // above. A removal done whole leaves the list empty and gets no promise about the next start.
  if (!lines.empty())
    lines.insert(lines.end(), REMOVAL_LEFT_LINES.begin(), REMOVAL_LEFT_LINES.end());
  return lines;
}

std::vector<std::string> owed_removal_lines(const PeriodLimits& limits,
                                            const RemovalResult& removal) {
  // Here a removal done whole does get a line, unlike in removal_outcome_lines, because the
  // operator did not ask for it and would otherwise not learn of it. The claim was already held
  // when it began, so only a stop is looked at.
  if (removal.stopped) return removal_outcome_lines(removal);
  return {"   Old budgets and posted entries left by the opening of " +
          ledger_files::period_display(limits.period_to_open) + " were removed."};
}

std::vector<std::string> refused_removal_note_lines(const OwedRemovalCheck& check) {
  // The note is anyone's text, in UTF-8 as an editor writes it: shown in the code page, short,
  // and without control characters.
  const auto shown = [](const std::string& text, std::size_t width) {
    // Converted first and cut afterwards, so that the width counts characters of the screen and
    // the cut cannot split a UTF-8 sequence.
    return platform::shown_in_code_page(text).substr(0, width);
  };
  // The shape is judged before the count: an empty misshapen_note means that the note could be
  // read, and then it is its months kept that differ from the control record's.
  if (!check.misshapen_note.empty()) {
    return {"   REMOVAL.DUE, the note of removals owed, reads \"" +
                shown(check.misshapen_note, SHOWN_NOTE_WIDTH + 6) + "\", not a period,",
            "   a blank and the two digits of months kept: nothing was removed, and the note",
            "   is left in place until the next period is opened."};
  }
  const auto given = shown(check.note_months_kept, SHOWN_NOTE_WIDTH);
  return {"   REMOVAL.DUE, the note of removals owed, gives \"" + given + "\" months kept, not the",
          "   control record's " + check.control_months_kept +
              ": nothing was removed, and the note is left in place until",
          "   the next period is opened."};
}

bool confirm_period_opening(frame::Frame& frame, const ControlRecord& control,
                            const PeriodLimits& limits, OpeningRefusal refusal,
                            const std::vector<std::string>& removals_at_start) {
  frame::clear_screen_with_frame(frame);
  // Shown with the plan and with the refusal alike, since earlier removals are dealt with before
  // it is known whether a period can be opened. An empty list is the usual case when nothing was
  // owed.
  show_lines(frame, REMOVALS_ROW, removals_at_start);
  const bool allowed = refusal == OpeningRefusal::none;
  if (allowed) {
    show_lines(frame, TEXT_ROW, opening_plan_lines(control, limits));
    frame::clear_status_lines(frame);
    show_on_row(frame, 24, "Press <F9> to open accounting period,");
    frame::use_message_colours(frame);
    // The trailing blanks bring this line to the 37 characters of the F9 line above it.
    show_on_row(frame, 25, "Press <Esc> to return to Menu.       ");
  } else {
    show_lines(frame, TEXT_ROW, opening_refusal_lines(control, limits, refusal));
    frame::clear_status_lines(frame);
    show_on_row(frame, 25, "Press <Esc> to return to Menu.");
  }
  sound_tone(frame);
  // Other keys are ignored and the wait starts again. On a refusal F9 is among them, so the answer
  // there can only be false.
  for (;;) {
    frame::wait_for_any_key(frame);
    if (frame.LastKey == platform::KEY_ESC) return false;
    if (allowed && frame.LastKey == platform::function_key(9)) return true;
  }
}

// Called for a result other than rolled. The first text stands for a stop, and the two other
// outcomes replace it; each text says that nothing was changed, which holds only while a roll that
// is not completed leaves no trace.
void show_roll_not_done(frame::Frame& frame, RollResult result) {
  std::string text = "Opening the period was stopped; nothing was changed.";
  if (result == RollResult::period_moved) {
    text = "Another station opened a period meanwhile; nothing was changed.";
  } else if (result == RollResult::control_changed) {
    text =
        "The control record's open periods or months kept changed meanwhile; nothing was "
        "changed.";
  }
  // Control has to come back from this wait, because run_period_opening still notes the refused
  // outcome and closes the files afterwards.
  frame::show_message_and_wait(frame, text, frame::MessageWaitEnd::keep_going);
}

}  // namespace kelto::posting
