// The options form: its values, its screen, and the hand-on to the program.
#include "host/options_form.h"

#include "frame/errors.h"
#include "frame/hand_over.h"
#include "frame/navigation.h"
#include "frame/screen.h"
#include "host/command_line.h"
#include "host/key_lines.h"
#include "host/keys.h"
#include "host/road.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace kelto::host {
namespace {

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string with_mark_removed(std::string_view options) {
  if (!options.empty() && options.front() == frame::OPTIONS_RETURN_MARK) options.remove_prefix(1);
  return std::string(options);
}

}  // namespace

OptionsForm::OptionsForm(const OptionsLayout& layout, std::string_view handed_back,
                         const OptionContext& context)
    : layout_(&layout), context_(context) {
  const auto add = [&](const OptionField& field, int base, bool in_block) {
    auto value = option_slice(handed_back, field, base);
    const bool handed = static_cast<std::size_t>(base - 1 + field.position) <= handed_back.size();
    if (!handed || (blank(value) && !field.may_be_blank)) value = starting_value(field, context_);
    if (!handed && in_block && field.position == 1) {
      value = std::string(1, layout.default_destination);
    }
    items_.push_back({&field, base, value, in_block});
  };
  for (const auto& field : layout.fields) add(field, 1, false);
  for (const auto& field : output_block_fields(layout)) add(field, layout.block_position, true);
}

void OptionsForm::fill_in(std::string_view fields_text, char destination) {
  for (auto& item : items_) {
    if (!item.in_block) item.value = option_slice(fields_text, *item.field);
    if (item.in_block && item.field->position == 1) item.value = std::string(1, destination);
  }
}

std::optional<FormProblem> OptionsForm::first_problem() const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (auto what = check_option(*items_[i].field, items_[i].value)) return FormProblem{i, *what};
  }
  return std::nullopt;
}

std::string OptionsForm::options_text() const {
  std::string text(static_cast<std::size_t>(layout_->length()), ' ');
  for (const auto& item : items_) place_option(text, *item.field, item.value, item.base);
  text.resize(static_cast<std::size_t>(layout_->length()), ' ');
  return text;
}

namespace {

constexpr int FIRST_ROW = 6;
constexpr int LABEL_COLUMN = 3;
constexpr int VALUE_COLUMN = 32;
constexpr int WIDE_VALUE_COLUMN = 5;
constexpr int WIDE = 44;
constexpr int HINT_ROW = 22;
constexpr std::string_view MOVE_KEYS = "Tab, Enter or the arrows move between fields.  F9 starts.";
constexpr std::string_view LEAVE_KEYS = "Esc goes back to the menu.";

struct Place {
  int row = 0;
  int column = 0;
};

class FormScreen {
 public:
  FormScreen(frame::Frame& frame, OptionsForm& form) : frame_(frame), form_(form) { lay_out(); }
  // True when the operator starts the job, false when he goes back to the menu.
  bool run();

 private:
  void lay_out();
  void draw();
  void draw_item(std::size_t index);
  bool leave_item();  // false when the value in hand is refused (the reason is shown)
  void edit(const std::string& key);
  void move_by(int step);

  frame::Frame& frame_;
  OptionsForm& form_;
  std::vector<Place> places_;
  int block_heading_row_ = 0;
  std::size_t current_ = 0;
  std::size_t cursor_ = 0;  // within the value in hand
  std::string note_;        // the hint, or why the value is refused
  bool refused_ = false;
};

void FormScreen::lay_out() {
  int row = FIRST_ROW;
  for (const auto& item : form_.items()) {
    if (item.in_block && block_heading_row_ == 0) {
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
  if (refused_) {
    show_message_at(frame_, HINT_ROW, LABEL_COLUMN, note_);
  } else {
    frame::show_text_at(frame_, HINT_ROW, LABEL_COLUMN, note_);
  }
  show_key_lines(frame_, MOVE_KEYS, LEAVE_KEYS);
  const auto& place = places_[current_];
  frame_.terminal.move_cursor(place.row, place.column + static_cast<int>(cursor_));
  frame_.terminal.show_cursor(true);
  frame_.terminal.refresh();
}

bool FormScreen::leave_item() {
  auto& item = form_.items()[current_];
  if (auto what = check_option(*item.field, item.value)) {
    note_ = std::string(item.field->label) + ": " + *what + ".";
    refused_ = true;
    frame_.terminal.beep();
    return false;
  }
  item.value = aligned_option(*item.field, item.value);
  return true;
}

void FormScreen::move_by(int step) {
  if (!leave_item()) return;
  const auto count = static_cast<int>(form_.items().size());
  current_ = static_cast<std::size_t>((static_cast<int>(current_) + step + count) % count);
  cursor_ = 0;
  refused_ = false;
  note_ = std::string(form_.items()[current_].field->hint);
}

void FormScreen::edit(const std::string& key) {
  auto& value = form_.items()[current_].value;
  if (keys::is_printable(key)) {
    value[cursor_] = key[0];
    if (cursor_ + 1 < value.size()) ++cursor_;
  } else if (keys::is_backspace(key) && cursor_ > 0) {
    value.erase(--cursor_, 1);
    value += ' ';
  } else if (key == keys::DELETE) {
    value.erase(cursor_, 1);
    value += ' ';
  } else if (key == keys::LEFT && cursor_ > 0) {
    --cursor_;
  } else if (key == keys::RIGHT && cursor_ + 1 < value.size()) {
    ++cursor_;
  } else if (key == keys::HOME) {
    cursor_ = 0;
  } else if (key == keys::END) {
    cursor_ = value.size() - 1;
  }
}

bool FormScreen::run() {
  note_ = std::string(form_.items()[current_].field->hint);
  for (;;) {
    draw();
    const auto key = frame_.terminal.read_key(true);
    if (!key || *key == platform::KEY_ESC) return false;
    if (*key == keys::DOWN || *key == keys::TAB || *key == platform::KEY_ENTER) {
      move_by(1);
    } else if (*key == keys::UP || *key == keys::SHIFT_TAB) {
      move_by(-1);
    } else if (*key == platform::function_key(9)) {
      if (!leave_item()) continue;
      if (const auto problem = form_.first_problem()) {
        current_ = problem->item;
        cursor_ = 0;
        note_ = std::string(form_.items()[current_].field->label) + ": " + problem->what + ".";
        refused_ = true;
        continue;
      }
      return true;
    } else {
      edit(*key);
    }
  }
}

OptionContext form_context(frame::Frame& frame) {
  OptionContext context;
  const auto summary = refresh_ledger_summary(frame);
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

// Unattended: the options of `kelto run` go in once; the next arrival ends the run.
std::optional<frame::NextProgram> fill_in_unattended(frame::Frame& frame, OptionsForm& form) {
  auto& station = frame.station();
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
  if (!frame.terminal.attended()) {
    if (auto end = fill_in_unattended(frame, form)) return *end;
  } else if (!FormScreen(frame, form).run()) {
    return back_to_menu(frame);
  }
  common.OptionsString = form.options_text();
  if (!platform::program_installed(program)) {
    frame::show_message_and_wait(frame, program + " is not installed.",
                                 frame::MessageWaitEnd::keep_going);
    note_outcome(frame, frame::OUTCOME_ERROR);
    if (frame.terminal.attended()) return back_to_menu(frame);
    return frame::NextProgram::end(frame.station().outcome);
  }
  return {program};
}

}  // namespace kelto::host
