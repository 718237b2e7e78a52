// The layout walk. Every pass of a section control either enters a layout record or leaves the
// account inside its sub-section, so the walk ends on any chart and any layout, however their
// main numbers are written.
#include "statements/layout_walk.h"

#include <algorithm>

namespace kelto::statements {
namespace {

using Layout = StatementLayoutRecord;

constexpr std::size_t CAPTION_WIDTH = 30;

bool is_end_mark(std::string_view main) { return main == SUBSECTION_END_MARK; }

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// Trailing blanks and characters below the blank go; the first character always stays.
std::string trimmed_caption(std::string caption) {
  while (caption.size() > 1 && static_cast<unsigned char>(caption.back()) <= ' ') {
    caption.pop_back();
  }
  return caption;
}

// The leading digits of a text as a number, as a main number is read for arithmetic.
int leading_number(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  int value = 0;
  for (std::size_t i = start == std::string_view::npos ? text.size() : start; i < text.size();
       ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool above_blanks(std::string_view text) { return text > std::string_view(blanks(text.size())); }

bool main_beyond(std::string_view main, std::string_view end) {
  return !is_end_mark(end) && main > end;
}

bool main_reached(std::string_view main, std::string_view start) {
  return !is_end_mark(start) && main >= start;
}

std::string main_number_before(std::string_view main) {
  auto text = std::to_string(std::max(leading_number(main) - 1, 0));
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return text;
}

std::string main_number_of(std::string_view account) {
  return std::string(account.substr(0, std::min<std::size_t>(account.size(), 4)));
}

int layout_code_value(const Layout* record) {
  return record ? leading_number(field_slice(record->text, Layout::LayoutCode)) : 0;
}

Subsection subsection_of(const Layout& record, int n, bool trim_caption) {
  Subsection loaded;
  // Sub-section 9 lies past the fields and reads blank, but carries the eighth caption.
  loaded.caption = n >= 2 && n <= SUBSECTIONS_PER_SECTION + 1
                       ? std::string(field_slice(record.text, Layout::SubtotalCaptions, n - 1))
                       : blanks(CAPTION_WIDTH);
  if (trim_caption) loaded.caption = trimmed_caption(std::move(loaded.caption));
  if (n < 1 || n > SUBSECTIONS_PER_SECTION) return loaded;
  loaded.heading = std::string(field_slice(record.text, Layout::SubsectionHeadings, n));
  loaded.first_main = std::string(field_slice(record.text, Layout::SubsectionFirstAccounts, n));
  loaded.last_main = std::string(field_slice(record.text, Layout::SubsectionLastAccounts, n));
  return loaded;
}

LayoutWalk::LayoutWalk(std::optional<Layout> first, LayoutSource& rest, WalkHooks& hooks,
                       WalkStyle style)
    : current_(std::move(first)), rest_(rest), hooks_(hooks), style_(style) {}

bool LayoutWalk::beyond_section() const {
  return main_beyond(state_.account_main, state_.section_end_main);
}

bool LayoutWalk::beyond_subsection() const {
  return main_beyond(state_.account_main, state_.subsection_end_main);
}

std::optional<Layout> next_section_record(LayoutSource& rest, const WalkStyle& style,
                                          std::optional<Layout>& last_read) {
  std::optional<Layout> entered;
  do {
    entered = rest.next_record();
    if (entered) last_read = entered;  // a failed read leaves the last record in hand
  } while (entered && style.skip_blank_titles &&
           !above_blanks(field_slice(entered->text, Layout::SectionTitle)));
  return entered;
}

std::vector<Layout> sections_entered(std::optional<Layout> first, LayoutSource& rest,
                                     const WalkStyle& style) {
  std::vector<Layout> sections;
  std::optional<Layout> last_read;
  for (auto entered = std::move(first); entered;
       entered = next_section_record(rest, style, last_read)) {
    sections.push_back(*entered);
  }
  return sections;
}

bool LayoutWalk::next_section() {
  std::optional<Layout> entered;
  if (!first_taken_) {
    // The first section is the record the open routine positioned on.
    first_taken_ = true;
    entered = current_;
  } else {
    entered = next_section_record(rest_, style_, current_);
  }
  if (!entered) {
    state_.section_end_main = state_.subsection_end_main = std::string(SUBSECTION_END_MARK);
  } else {
    state_.subsection_index = 1;
    state_.section_end_main = std::string(field_slice(entered->text, Layout::LastMainAccount));
    hooks_.print_section_title(*entered);
    state_.subsection_end_main = blanks(4);
  }
  const std::string first_start =
      current_ ? std::string(field_slice(current_->text, Layout::SubsectionFirstAccounts, 1))
               : blanks(4);
  state_.section_has_subsections = above_blanks(first_start);
  state_.next_subsection_main =
      state_.section_has_subsections ? first_start : std::string(SUBSECTION_END_MARK);
  return entered.has_value();
}

void LayoutWalk::load_subsection(int n) {
  const auto loaded = current_ ? subsection_of(*current_, n, style_.trim_captions) : Subsection{};
  state_.subsection_heading = loaded.heading;
  state_.subtotal_caption = loaded.caption;
  state_.subsection_first_main = loaded.first_main;
  state_.subsection_last_main = loaded.last_main;
}

bool LayoutWalk::extend_subsection_end() {
  if (is_end_mark(state_.next_subsection_main)) {
    state_.subsection_end_main = std::string(SUBSECTION_END_MARK);
    return true;
  }
  if (state_.account_main < state_.next_subsection_main) {
    state_.subsection_end_main = main_number_before(state_.next_subsection_main);
    // A main number that is not four digits still stays in the sub-section it falls in.
    if (beyond_subsection()) state_.subsection_end_main = state_.account_main;
    return true;
  }
  return false;
}

void LayoutWalk::walk_subsections() {
  if (style_.empty_line_before_subsections) hooks_.print_empty_line();
  if (extend_subsection_end()) return;
  int entered = 0;
  while (main_reached(state_.account_main, state_.next_subsection_main)) {
    // Every sub-section passed over closes with its sub-total line, whatever its caption.
    if (entered > 0) {
      hooks_.print_subtotal_line(SubtotalMoment::passed_over);
      state_.subtotal_caption = blanks(CAPTION_WIDTH);
    }
    ++entered;
    load_subsection(state_.subsection_index);
    if (above_blanks(state_.subsection_heading)) {
      hooks_.print_subsection_heading(state_);
      hooks_.clear_subtotals();
    }
    state_.subsection_end_main = state_.subsection_last_main;
    ++state_.subsection_index;
    load_subsection(state_.subsection_index);
    state_.next_subsection_main = above_blanks(state_.subsection_first_main)
                                      ? state_.subsection_first_main
                                      : std::string(SUBSECTION_END_MARK);
  }
  if (beyond_subsection()) {
    // The account lies in a gap after the sub-section entered last.
    extend_subsection_end();
    hooks_.print_empty_line();
  }
}

void LayoutWalk::close_section_if_started() {
  if (!state_.first_section_pending) hooks_.print_section_totals();
  state_.first_section_pending = false;
}

void LayoutWalk::close_pending_subtotal() {
  if (above_blanks(state_.subtotal_caption)) {
    hooks_.print_subtotal_line(SubtotalMoment::closing);
    state_.subtotal_caption = blanks(CAPTION_WIDTH);
  }
}

bool LayoutWalk::pass_section_end(SectionControl form, bool ends_statement) {
  close_section_if_started();
  switch (form) {
    case SectionControl::prior_year:
      hooks_.at_section_boundary(current_record());
      [[fallthrough]];
    case SectionControl::account:
      // At the end the statement goes on through every remaining section, so that the
      // sections after the last account listed still print their totals and the running
      // totals that end the report.
      return next_section() || !ends_statement;
    case SectionControl::balance_sheet:
      // The balance sheet's part of the layout ends with the section coded 2: at the end it
      // goes on up to that section, so that equity and the running total that ends the report
      // print even when the last account listed lies before them.
      if (ends_statement && first_taken_ && layout_code_value(current_record()) == 2) {
        return false;
      }
      return next_section() || !ends_statement;
  }
  return false;
}

void LayoutWalk::control_sections(std::string_view account, SectionControl form) {
  control(main_number_of(account), form, false);
}

void LayoutWalk::close_statement(SectionControl form) { control(BEYOND_EVERY_MAIN, form, true); }

void LayoutWalk::control(std::string_view main, SectionControl form, bool ends_statement) {
  state_.account_main = std::string(main);
  bool ran = false;
  do {
    ran = beyond_section() && pass_section_end(form, ends_statement);
    const bool in_section = form != SectionControl::balance_sheet || !beyond_section();
    if (in_section && beyond_subsection()) {
      ran = true;
      close_pending_subtotal();
      walk_subsections();
    }
    // The previous-year comparison passes sections until the account's own is reached, and at
    // the end until the layout is exhausted.
    if (form == SectionControl::prior_year) ran = beyond_section();
  } while (ran);
}

}  // namespace kelto::statements
