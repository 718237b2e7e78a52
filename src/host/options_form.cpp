// The options form: its values, its screen, and the hand-on to the program.
#include "host/options_form.h"

#include <algorithm>
#include <filesystem>

#include "frame/errors.h"
#include "frame/hand_over.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "host/command_line.h"
#include "host/field_edit.h"
#include "host/key_lines.h"
#include "host/keys.h"
#include "host/report_viewer.h"
#include "host/road.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

// Lets an operator, or the command line, settle a program's options and hands them on as one
// fixed-length text. Control enters at run_options_form, which finds the layout and fills an
// OptionsForm from the text handed back. With an operator there, FormScreen loops over drawing and
// reading keys and writes each accepted edit straight into the form's items; without one, the
// pending options go in once. Both ways meet where options_text is stored in the common area,
// which must happen before the program is started. The station remembers the field and the count
// of printed jobs for the next arrival at the same form.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Field positions count from 1 after the mark, so a mark left in place would shift every field by
// one. Only one leading mark goes; a text without it passes unchanged.
std::string with_mark_removed(std::string_view options) {
  if (!options.empty() && options.front() == frame::OPTIONS_RETURN_MARK) options.remove_prefix(1);
  return std::string(options);
}

}  // namespace

OptionsForm::OptionsForm(const OptionsLayout& layout, std::string_view handed_back,
                         const OptionContext& context)
    : layout_(&layout), context_(context) {
  // A field counts as handed back when its first position lies within the text: position 5 with
  // base 1 needs at least 5 characters. A blank that is allowed is kept, since it may be the
  // answer given last time; any other blank takes the starting value.
  const auto add = [&](const OptionField& field, int base, bool in_block) {
    auto value = option_slice(handed_back, field, base);
    const bool handed = static_cast<std::size_t>(base - 1 + field.position) <= handed_back.size();
    if (!handed || (blank(value) && !may_be_blank(field, handed_back))) {
      value = starting_value(field, context_);
    }
    // The first field of the block is the destination. With nothing handed back it starts from the
    // layout, so a posting run begins at L although the field's own start value is S.
    if (!handed && in_block && field.position == 1) {
      value = std::string(1, layout.default_destination);
    }
    // The item keeps a pointer to the field, so the layout's tables must outlive the form.
    items_.push_back({&field, base, value, in_block});
  };
  // The program's fields go in before the block's. The screen's row layout and the order in which
  // problems are found both follow this order.
  for (const auto& field : layout.fields) add(field, 1, false);
  for (const auto& field : output_block_fields(layout)) add(field, layout.block_position, true);
}

// Of the block only the destination changes; copies, banner and form number keep what they had. No
// default is put in for a field the text leaves blank.
void OptionsForm::fill_in(std::string_view fields_text, char destination) {
  for (auto& item : items_) {
    if (!item.in_block) item.value = option_slice(fields_text, *item.field);
    if (item.in_block && item.field->position == 1) item.value = std::string(1, destination);
  }
}

// The options text is built anew for each check, so a value is judged against what the other
// fields hold now.
std::optional<std::string> OptionsForm::problem_of(std::size_t item) const {
  return check_option(*items_[item].field, items_[item].value, options_text());
}

// Stops at the first refusal in item order, so a bad program field is reported before a bad block
// field.
std::optional<FormProblem> OptionsForm::first_problem() const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (auto what = problem_of(i)) return FormProblem{i, *what};
  }
  return std::nullopt;
}

// Starts from blanks, so positions that belong to no field, such as 5 to 19 of the output block,
// stay blank.
std::string OptionsForm::options_text() const {
  std::string text(static_cast<std::size_t>(layout_->length()), ' ');
  for (const auto& item : items_) place_option(text, *item.field, item.value, item.base);
  // Holds the length exact, whatever placing the values did to the text.
  text.resize(static_cast<std::size_t>(layout_->length()), ' ');
  return text;
}

namespace {

constexpr int FIRST_ROW = 6;
constexpr int LABEL_COLUMN = 3;
constexpr int VALUE_COLUMN = 32;
constexpr int WIDE_VALUE_COLUMN = 5;
// A value of 44 characters from column 32 ends in column 75. Anything wider goes on a row of its
// own under its label, from column 5.
constexpr int WIDE = 44;
// The depreciation form only just clears this row: ten fields on rows 6 to 15, the block's heading
// on 17 and four block fields on 18 to 21. Another field there would run into the hint.
constexpr int HINT_ROW = 22;
// The hint or message row, from the labels' column to the screen's edge.
constexpr auto MESSAGE_ROOM = static_cast<std::size_t>(platform::SCREEN_COLUMNS - LABEL_COLUMN + 1);
constexpr std::string_view MOVE_KEYS =
    "Tab, Enter or the arrows move between fields.  Ctrl-U clears one.  F9 starts.";
constexpr std::string_view LEAVE_KEYS = "Esc goes back to the menu.";

// Where a value begins. The label's row is worked out from it when the item is drawn.
struct Place {
  int row = 0;
  int column = 0;
};

// The screen side of the form. It holds references, so the frame and the form must outlive it;
// edit_ is a working copy of the current item's value, copied back after each key it accepts.
class FormScreen {
 public:
  // The cursor starts on `field`, with `message` on the message line (or the field's hint).
  FormScreen(frame::Frame& frame, OptionsForm& form, std::size_t field, std::string message)
      : frame_(frame), form_(form), edit_(std::string{}) {
    lay_out();
    // A remembered field is held to the last item. This needs at least one item, which the output
    // block provides.
    enter(std::min(field, form_.items().size() - 1));
    // Comes after enter, which puts the field's hint on the same row and would wipe the message.
    if (!message.empty()) say(Note::message, std::move(message));
  }
  // True when the operator starts the job, false when he goes back to the menu.
  bool run();
  // The field the cursor is on.
  std::size_t field() const { return current_; }

 private:
  // A message says where a job went; a refusal, why the value in hand is refused, and so lasts
  // only until that value is changed.
  enum class Note { hint, message, refusal };

  void lay_out();
  void draw();
  void draw_item(std::size_t index);
  void say(Note kind, std::string text);
  void enter(std::size_t index);
  void align_if_sound();  // the value in hand
  void refuse(std::size_t index, const std::string& what);
  void move_forwards();
  void move_back();
  bool start();
  void edit(const std::string& key);

  frame::Frame& frame_;
  OptionsForm& form_;
  std::vector<Place> places_;
  // Stays 0 until the first block item is placed, which is how lay_out knows to make room for the
  // heading once.
  int block_heading_row_ = 0;
  std::size_t current_ = 0;
  FieldEdit edit_;  // the value in hand
  Note note_kind_ = Note::hint;
  std::string note_;
};

void FormScreen::lay_out() {
  int row = FIRST_ROW;
  for (const auto& item : form_.items()) {
    if (item.in_block && block_heading_row_ == 0) {
      // A blank row parts the block from the fields above it. A program without fields has its
      // heading on row 6; with one narrow field the heading stands on row 8 and the block starts
      // on row 9.
      row += form_.layout().fields.empty() ? 0 : 1;
      block_heading_row_ = row++;
    }
    if (item.field->width > WIDE) {
      places_.push_back({row + 1, WIDE_VALUE_COLUMN});
      row += 2;
    } else {
      places_.push_back({row++, VALUE_COLUMN});
    }
  }
}

// The current field is shown with foreground and background exchanged, and the usual colours are
// put back before the next item is drawn.
void FormScreen::draw_item(std::size_t index) {
  const auto& item = form_.items()[index];
  const auto& place = places_[index];
  const int label_row = item.field->width > WIDE ? place.row - 1 : place.row;
  frame::show_text_at(frame_, label_row, LABEL_COLUMN, std::string(item.field->label));
  const auto& colours = frame_.common().TextColours;
  if (index == current_) frame_.terminal.set_colours(colours.background, colours.foreground);
  frame_.terminal.move_cursor(place.row, place.column);
  frame_.terminal.write(item.value);
  frame::use_text_colours(frame_);
}

void FormScreen::draw() {
  frame::clear_screen_with_frame(frame_);
  const auto& layout = form_.layout();
  frame::show_text_at(frame_, 4, LABEL_COLUMN,
                      std::string(layout.job) + " (" + std::string(layout.program) + ")");
  if (block_heading_row_ > 0) {
    frame::show_text_at(frame_, block_heading_row_, LABEL_COLUMN, "Where the report goes");
  }
  for (std::size_t i = 0; i < places_.size(); ++i) draw_item(i);
  if (note_kind_ == Note::hint) {
    frame::show_text_at(frame_, HINT_ROW, LABEL_COLUMN, note_);
  } else {
    show_message_at(frame_, HINT_ROW, LABEL_COLUMN, note_);
  }
  show_key_lines(frame_, MOVE_KEYS, LEAVE_KEYS);
  const auto& place = places_[current_];
  // Placed last, because each piece of text drawn before it moves the cursor.
  frame_.terminal.move_cursor(place.row, place.column + static_cast<int>(edit_.cursor()));
  frame_.terminal.show_cursor(true);
  frame_.terminal.refresh();
}

void FormScreen::say(Note kind, std::string text) {
  note_kind_ = kind;
  note_ = std::move(text);
}

// Loads the working copy from the item and replaces whatever note was showing, so a caller with
// something to say must say it afterwards.
void FormScreen::enter(std::size_t index) {
  current_ = index;
  const auto& item = form_.items()[current_];
  edit_ = FieldEdit(item.value);
  say(Note::hint, std::string(item.field->hint));
}

// A refused value stays as typed. The working copy is not reloaded after aligning, so the caller
// must go on to enter a field or end the form.
void FormScreen::align_if_sound() {
  auto& item = form_.items()[current_];
  if (!form_.problem_of(current_)) item.value = aligned_option(*item.field, item.value);
}

void FormScreen::refuse(std::size_t index, const std::string& what) {
  // Entering resets the note to the hint, so it comes before the refusal is set. When the field is
  // already current it is skipped, and the cursor keeps its place within the value.
  if (index != current_) enter(index);
  say(Note::refusal, std::string(form_.items()[index].field->label) + ": " + what + ".");
  frame_.terminal.beep();
}

// Leaving a field forwards checks it: a refused value holds the cursor.
void FormScreen::move_forwards() {
  if (const auto what = form_.problem_of(current_)) return refuse(current_, *what);
  align_if_sound();
  enter((current_ + 1) % form_.items().size());
}

// Moving back is always free: the value stays as it is until the field is left forwards or the
// job starts.
void FormScreen::move_back() {
  align_if_sound();
  const auto count = form_.items().size();
  // The count is added first because the index is unsigned: from item 0 of 14, 0 + 14 - 1 gives
  // 13, the last.
  enter((current_ + count - 1) % count);
}

// F9 checks every field and goes to the first one refused.
bool FormScreen::start() {
  align_if_sound();
  if (const auto problem = form_.first_problem()) {
    refuse(problem->item, problem->what);
    return false;
  }
  return true;
}

void FormScreen::edit(const std::string& key) {
  const bool typed = keys::is_printable(key);
  // A key that is not taken beeps only when it is printable; other unused keys are ignored.
  if (!edit_.press(key)) {
    if (typed) frame_.terminal.beep();  // no room left in the field
    return;
  }
  auto& item = form_.items()[current_];
  // Compared before the item is updated, or the two would always be equal. Moving the cursor
  // within the value leaves the refusal standing.
  if (note_kind_ == Note::refusal && edit_.value() != item.value) {
    say(Note::hint, std::string(item.field->hint));
  }
  item.value = edit_.value();
}

bool FormScreen::run() {
  for (;;) {
    draw();
    const auto key = frame_.terminal.read_key(true);
    // A read that gives no key counts as going back, so the loop ends when input does.
    if (!key || *key == platform::KEY_ESC) return false;
    if (*key == keys::DOWN || *key == keys::TAB || *key == platform::KEY_ENTER) {
      move_forwards();
    } else if (*key == keys::UP || *key == keys::SHIFT_TAB) {
      move_back();
    } else if (*key == platform::function_key(9)) {
      if (start()) return true;
    } else {
      edit(*key);
    }
  }
}

OptionContext form_context(frame::Frame& frame) {
  OptionContext context;
  const auto summary = refresh_ledger_summary(frame);
  // The summary holds the period year first, the form month first: 2612 becomes 1226. A period of
  // another length leaves the context's own default.
  if (summary.current_period.size() == 4) {
    context.current_period_mmyy =
        summary.current_period.substr(2, 2) + summary.current_period.substr(0, 2);
  }
  const auto now = platform::local_time(frame.station().fixed_clock);
  context.year = now.year;
  context.month = now.month;
  context.day = now.day;
  return context;
}

// Where the job that the program printed went, when it printed one since the form started it:
// within the data directory, from there. A job to the same place as the one before is new all
// the same.
std::string printed_since(const frame::Frame& frame, const frame::FormPlace& place) {
  const auto& station = frame.hand_over.station;
  // An empty answer makes the screen show the field's hint instead. The count of jobs is compared,
  // not the place.
  if (station.last_report.empty() || station.jobs_printed == place.jobs_printed) return {};
  const auto job = frame::last_printed_job(station);
  std::string said = job.stopped ? "Printing stopped: " : "Printed: ";
  if (job.kind == platform::PrintedJob::Kind::appended_file) said += "the end of ";
  // The message has one row.
  return said + frame::place_within(frame::job_place(frame, job.place),
                                    MESSAGE_ROOM - std::min(said.size(), MESSAGE_ROOM));
}

// Unattended: the options of `kelto run` go in once; the next arrival ends the run.
std::optional<frame::NextProgram> fill_in_unattended(frame::Frame& frame, OptionsForm& form) {
  auto& station = frame.station();
  // The options are cleared on the first arrival, so finding none here means the program has had
  // its run.
  if (!station.pending_options) return frame::NextProgram::end(station.outcome);
  const auto given = *station.pending_options;
  station.pending_options.reset();
  // Without --to the report comes to standard output, or to the printer for a program that
  // only prints.
  const auto& layout = form.layout();
  const char destination = !station.pending_destination.empty()
                               ? destination_letter(station.pending_destination)
                           : layout.printer_only ? layout.default_destination
                                                 : 'S';
  // With no fields given, the form's own starting values go back in and only the destination
  // changes.
  form.fill_in(given.empty() ? form.options_text() : given, destination);
  if (const auto problem = form.first_problem()) {
    frame.terminal.notice(std::string(form.items()[problem->item].field->label) + ": " +
                          problem->what + ".");
    return frame::NextProgram::end(frame::OUTCOME_ERROR);
  }
  return std::nullopt;
}

}  // namespace

frame::NextProgram run_options_form(frame::Frame& frame) {
  auto& common = frame.common();
  const auto program = common.CurrentProgramName;
  const auto* layout = options_layout(program);
  if (!layout) {
    frame.terminal.notice(program + " takes no options on this form.");
    note_outcome(frame, frame::OUTCOME_ERROR);
    return back_to_menu(frame);
  }
  common.ProgramTitle = std::string(layout->job) + " - options";
  OptionsForm form(*layout, with_mark_removed(common.OptionsString), form_context(frame));
  auto& station = frame.station();
  if (!frame.terminal.attended()) {
    if (auto end = fill_in_unattended(frame, form)) return *end;
  } else {
    const auto& place = station.form_place;
    // The remembered field and the printed message apply only on a return to the same program;
    // another program starts at its first field.
    const bool back = place.program == program;
    FormScreen screen(frame, form, back ? static_cast<std::size_t>(place.field) : 0,
                      back ? printed_since(frame, place) : std::string{});
    // Going back to the menu leaves the stored options and the remembered place as they were.
    if (!screen.run()) return back_to_menu(frame);
    // The count is taken before the program runs. If it is 3 here and 4 on return, the form
    // reports the job.
    station.form_place = {program, static_cast<int>(screen.field()), station.last_report,
                          station.jobs_printed};
  }
  common.OptionsString = form.options_text();
  if (!platform::program_installed(program)) {
    frame::show_message_and_wait(frame, program + " is not installed.",
                                 frame::MessageWaitEnd::keep_going);
    note_outcome(frame, frame::OUTCOME_ERROR);
    // An operator can choose again from the menu; an unattended run ends with the error outcome
    // just noted.
    if (frame.terminal.attended()) return back_to_menu(frame);
    return frame::NextProgram::end(frame.station().outcome);
  }
  return {program};
}

}  // namespace kelto::host
