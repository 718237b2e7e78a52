// The shared run of the statements: the print driver and the line helpers.
#include "statements/statement_run.h"

#include "frame/errors.h"
#include "ledger_files/required_files.h"
#include "statements/heading_texts.h"
#include "statements/owed_summaries.h"
#include "statements/unposted_warnings.h"

namespace kelto::statements {
namespace {

using platform::OP_GET_FIRST;
using platform::OP_GET_GREATER_OR_EQUAL;
using platform::OP_GET_NEXT;

}  // namespace

Statement::Statement(Frame& frame, const StatementIdentity& identity)
    : frame_(frame), identity_(identity) {}

Statement::~Statement() = default;

frame::ProgramDefinition statement_definition(const StatementIdentity& identity) {
  return {std::string(identity.name), identity.number, frame::RecoveryForm::stack_reset,
          frame::PrinterErrorStep::retry_or_give_up, std::string(identity.report)};
}

// Blank text gives 0 and " 7" gives 7; a character that is not a digit ends the number.
// Statement::run takes a value below SETUP_COMPLETE_STEP to mean that set-up is not finished.
int setup_step(const Frame& frame) {
  const auto text = frame::read_parameter(frame.hand_over.common, frame::parameter::SETUP_STEP, 2);
  int value = 0;
  for (const char c : text.substr(std::min(text.find_first_not_of(' '), text.size()))) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Each part is tested first, so this can follow a refusal, when no report was started, or an
// earlier close. The report is closed before the data files, and afterwards report_ is empty, so
// anything needed from it must be taken earlier.
void Statement::close_files() {
  if (report_) {
    report_->close();
    report_.reset();
  }
  if (options_file_.is_open()) ledger_files::close_data_file(frame_, options_file_);
  close_statement_files(frame_, files_);
}

void Statement::end_of_report_step(Frame& frame) {
  // After a normal print run report_ is already gone and PrintingStopped holds the answer. The
  // second test covers a report that is still open here.
  navigation_.PrintingStopped = navigation_.PrintingStopped || (report_ && report_->stopped());
  frame::choose_next_after_report(frame, navigation_);
}

// OptionsString must be complete before this call, since the request is read from it. The step
// also sets ledger_, which books_warnings uses before the print run. The result is an index into
// the identity's messages, with MESSAGE_NONE for an accepted period.
int Statement::run_period_step() {
  request_ = read_statement_request(frame_.common().OptionsString, *identity_.options);
  ledger_files::ControlFile control;
  ledger_files::open_required_file(frame_, control);
  ledger_files::read_control_record(frame_, control);
  ledger_ = LedgerPeriods::of(control.record);
  const int message = check_period(control.record);
  // The control file is closed before the operator is asked to answer a message; the print run
  // opens it again.
  ledger_files::close_data_file(frame_, control);
  if (message != MESSAGE_NONE) {
    frame::show_message_and_wait(frame_, identity_.messages.at(static_cast<std::size_t>(message)),
                                 identity_.message_end);
    frame::note_outcome(frame_, frame::OUTCOME_REFUSED);
    return message;
  }
  // The two flags are opposites here: an accepted request goes to either the screen or the
  // printer. A refused one returns above and leaves them untouched.
  navigation_.OutputToScreen = request_.output.to_screen();
  navigation_.OutputToPrinter = !request_.output.to_screen();
  return message;
}

void Statement::print_report() {
  // The statement reads the books as they stood at its first read, whatever another station
  // posts or opens meanwhile; the period is checked again on the control record of that moment.
  const auto snapshot = frame_.files.hold_snapshot();
  open_statement_files(frame_, files_, identity_.amounts);
  const int message = check_period(files_.control.record);
  const auto rules = selection_rules();
  // The checks run in order and the first refusal is the one shown: the period, then the office
  // and department, then the layout. Later checks are skipped once one has refused.
  auto refusal = message != MESSAGE_NONE
                     ? std::string(identity_.messages.at(static_cast<std::size_t>(message)))
                     : filter_refusal(frame_, files_.chart, rules.office, rules.department);
  if (refusal.empty()) refusal = layout_refusal();
  std::optional<StatementLayoutRecord> first;
  // The layout check has read the file to its end, so it is positioned afresh for the walk.
  if (refusal.empty()) first = position_layout(frame_, files_.layout, identity_.layout_start);
  // Covers both cases: a refusal above, which left the layout unread, and a layout without a
  // starting record.
  if (!first) {
    if (refusal.empty()) refusal = missing_layout_message(identity_.layout_start);
    close_files();
    frame::show_message_and_wait(frame_, refusal, identity_.message_end);
    frame::note_outcome(frame_, frame::OUTCOME_REFUSED);
    // With both flags off, end_of_report_step goes on with no output marked as made.
    navigation_.OutputToScreen = navigation_.OutputToPrinter = false;
    return;
  }
  warn_of_books_as_read();
  // The walk is built on this source, so the source comes first; both continue from the position
  // set above.
  layout_source_.emplace(frame_, files_.layout, first.has_value());
  walk_.emplace(std::move(first), *layout_source_, *this, identity_.walk_style);
  report_.emplace(frame_, request_.output);
  report_->page_footer = [this] { print_page_footer(); };
  report_->page_heading = [this] { print_page_heading(); };
  frame_.terminal.show_cursor(false);
  frame::show_printing_banner(frame_, identity_.banner);
  date_text_ = frame::print_date_text(frame_);
  time_text_ = frame_.TimeText;
  // The report takes the first seven characters of the date, while the page footer prints
  // date_text_ in full.
  report_->DateText = date_text_.substr(0, 7);
  report_->LinesNeeded = 1;
  // Set-up comes before the first heading, so that page limits and footer texts are settled before
  // a line is printed.
  set_up_report();
  print_page_heading();
  report_->show_print_control_line();
  before_listing();
  list_accounts();
  report_->finish_report_output();
  // Taken before close_files, which discards the report and its stopped state.
  navigation_.PrintingStopped = report_->stopped();
  if (navigation_.PrintingStopped) frame::note_outcome(frame_, frame::OUTCOME_REFUSED);
  close_files();
}

// An empty result means no objection. The check moves both the layout and the chart, so the caller
// must position them again before listing.
std::string Statement::layout_refusal() {
  // Without its first section the walk would list the whole chart under no layout; on a layout
  // that does not fit the chart it would list accounts under sections that do not hold them.
  const auto layout =
      read_layout_in_use(frame_, files_.layout, identity_.layout_start, identity_.walk_style);
  if (layout.sections.empty()) return std::string(missing_layout_message(identity_.layout_start));
  auto& chart = files_.chart;
  const auto rules = selection_rules();
  const LayoutFitQuestion question{
      .span = identity_.span,
      .last_balance_sheet_account =
          field_slice(control().text, ledger_files::ControlRecord::LastBalanceSheetAccount),
      .ends_listing = [this](std::string_view account) { return ends_listing(account); },
      // An account the options leave out by its type prints under no heading, wherever it lies.
      .first_account_from = [&](std::string_view key) -> std::optional<ChartAccount> {
        chart.record.clear();
        chart.record.set(ledger_files::AccountRecord::Account, key);
        // Finds the first account at or after the key whose type the options admit. If the first
        // two accounts from the key are of a type left out, the third is the answer; if none
        // remains, there is no answer.
        for (bool found = read_file(frame_, chart, OP_GET_GREATER_OR_EQUAL); found;
             found = read_file(frame_, chart, OP_GET_NEXT)) {
          if (leaves_out_type(rules, account_type(chart.record))) continue;
          return ChartAccount{chart.record.get(ledger_files::AccountRecord::Account),
                              chart.record.get(ledger_files::AccountRecord::Description)};
        }
        return std::nullopt;
      }};
  return layout_fault(layout, question);
}

void Statement::warn_of_books_as_read() {
  // What was said before the first read may not hold for the books as read: another station's
  // posting may have begun in between, or its chart lost an earnings account.
  ledger_ = LedgerPeriods::of(files_.control.record);
  const auto lines = books_warnings();
  // Warnings the operator has already seen are not repeated; a changed set is shown in full and
  // then remembered.
  if (lines.empty() || lines == warned_) return;
  frame::clear_screen_with_frame(frame_);
  show_books_warnings(frame_, lines);
  wait_after_warnings(frame_, WarningsEnd::any_key);
  warned_ = lines;
}

std::vector<std::string> Statement::books_warnings() {
  const auto ranges = balance_ranges();
  // A statement without balance ranges has nothing to warn of here, and the summaries are not
  // read.
  if (ranges.empty()) return {};
  return owed_summaries_warning(read_owed_summaries(frame_), ledger_, ranges);
}

// The key is the section's first main account and three blanks: "4000" gives "4000   ", which
// sorts before any "4000" account with a suffix of digits or letters. Without a section the key is
// seven blanks, which starts the reading ahead of every numbered account.
std::string Statement::chart_start_key() const {
  const auto* first = section();
  const auto main =
      first ? std::string(field_slice(first->text, StatementLayoutRecord::FirstMainAccount))
            : std::string(4, ' ');
  return main + "   ";
}

bool Statement::ends_listing(std::string_view account) const {
  return account >= STATEMENT_END_ACCOUNT;
}

// The print keys are polled for each account read, even one the options leave out, so Esc also
// works through a long stretch that prints nothing. Amounts are gathered only for accounts the
// selection admits.
bool Statement::select_account(AccountSelection& selection) {
  report_->poll_print_keys();
  if (report_->stopped()) {
    end_of_listing_ = true;
    return false;
  }
  return selection.admits(account()) && gather_account();
}

// Returns true when the listing ran to its end, which includes finding no account at all, and
// false only when the callback asked to stop. The reading uses the shared chart buffer.
bool Statement::read_listed_chart(const std::function<bool(std::string_view number)>& each) {
  auto& chart = files_.chart;
  chart.record.clear();
  chart.record.set(ledger_files::AccountRecord::Account, chart_start_key());
  for (bool found = read_chart(frame_, chart, OP_GET_GREATER_OR_EQUAL); found;
       found = read_chart(frame_, chart, OP_GET_NEXT)) {
    // A copy: gathering a group reads its members into the chart buffer before the line prints.
    const std::string number(field_slice(chart.record.text, ledger_files::AccountRecord::Account));
    // The end is tested before the callback, so the first account past the listing is never passed
    // on.
    if (ends_listing(number)) return true;
    if (!each(number)) return false;
  }
  return true;
}

void Statement::list_accounts() {
  AccountSelection selection(selection_rules());
  const bool ended = read_listed_chart([&](std::string_view number) {
    if (select_account(selection)) {
      // Sections are brought up to this account before its line prints. An account that was not
      // selected does not reach this point and so moves no section.
      walk_->control_sections(number, identity_.control);
      list_account();
    }
    return !end_of_listing_;
  });
  // Esc stops the listing where it stands: the open section gets no totals.
  if (!ended) return;
  // The flag is set before the closing work, so code that tests it there finds the listing ended.
  end_of_listing_ = true;
  walk_->close_statement(identity_.control);
}

// Stops at the first admitted account for which the condition holds. It moves the chart's
// position, so it belongs before a listing, not inside one; list_accounts starts again from its
// own key.
bool Statement::lists_account_where(const std::function<bool()>& counts) {
  AccountSelection selection(selection_rules());
  bool found = false;
  read_listed_chart([&](std::string_view) {
    found = selection.admits(account()) && counts();
    return !found;
  });
  return found;
}

void Statement::print_note_above_figures(std::string_view note) {
  // Both lines are reserved together, so the note and its empty line stay on one page.
  reserve_lines(2);
  print_line(note);
  print_line("");
}

void Statement::set_up_footer_lines() {
  using ledger_files::ControlRecord;
  // Each footer line in use takes one line from the page: 60 with neither, 59 with one, 58 with
  // both. The tests must match those in print_footer_lines.
  report_->LinesPerPage = 60;
  if (request_.footer == "Y") {
    --report_->LinesPerPage;
    footer_line1_ = centred_without_trailing_blanks(control_text(ControlRecord::FooterLine1), 80);
  }
  if (closing_run_) {
    --report_->LinesPerPage;
    footer_line2_ = centred_without_trailing_blanks(control_text(ControlRecord::FooterLine2), 80);
  }
}

void Statement::print_footer_lines(bool second_line_when_empty) {
  // Fills the page through LinesPerPage itself: with 55 lines used and a limit of 59, five lines
  // are printed. The count starts from a copy, so the lines printed here do not disturb it.
  for (int line = report_->LinesUsed; line <= report_->LinesPerPage; ++line) print_line(" ");
  if (request_.footer == "Y") print_line(footer_line1_);
  // In a closing run a blank second line prints only if the caller asks for it, which keeps the
  // line's place on the page.
  if (closing_run_ && (second_line_when_empty || above_blanks(footer_line2_))) {
    print_line(footer_line2_);
  }
  print_line(printed_footer_line(date_text_, time_text_, report_->PageNumber));
  if (report_->stopped()) print_line(frame::TERMINATED_TEXT);
}

void Statement::reserve_lines(int count) {
  // The count is set first, as reserve_page_lines takes none and works from the report's own
  // field.
  report_->LinesNeeded = count;
  report_->reserve_page_lines();
}

void Statement::print_line(std::string_view text) { report_->write_line(text); }

void Statement::print_section_title(const StatementLayoutRecord& record) {
  reserve_lines(1);
  print_line(std::string(identity_.title_prefix) +
             std::string(field_slice(record.text, StatementLayoutRecord::SectionTitle)));
}

void Statement::print_subsection_heading(const LayoutWalkState& state) {
  reserve_lines(1);
  print_line(std::string(identity_.title_prefix) + state.subsection_heading);
}

void Statement::print_empty_line() {
  reserve_lines(1);
  print_line("");
}

std::string Statement::control_text(const Field& field) const {
  return std::string(field_slice(control().text, field));
}

NegativeStyle Statement::negative_style() const {
  return {control_text(ledger_files::ControlRecord::NegativeStyle) == "B"};
}

// Without a current section the text is blank, so this is false and the signs follow the rule for
// sections that are not credit.
bool Statement::credit_section() const {
  return section_text(StatementLayoutRecord::CreditSection) == "C";
}

SignRule Statement::sign_rule(bool running_total) const {
  return {credit_section(), running_total};
}

// Blanks of the field's width stand in when there is no section, so callers can compare the text
// without testing for one.
std::string Statement::section_text(const Field& field) const {
  const auto* record = section();
  return record ? std::string(field_slice(record->text, field))
                : std::string(static_cast<std::size_t>(field.width), ' ');
}

}  // namespace kelto::statements
