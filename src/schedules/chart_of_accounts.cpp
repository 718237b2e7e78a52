// The chart of accounts list: files, filters, the walk of the layout beside the accounts, pages.
#include "schedules/chart_of_accounts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "frame/page_heading.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/required_files.h"
#include "schedules/chart_listing.h"
#include "schedules/options_text.h"
#include "schedules/schedule_numbers.h"
#include "schedules/schedule_program.h"
#include "statements/heading_texts.h"
#include "statements/layout_walk.h"
#include "statements/statement_files.h"

namespace kelto::schedules {
namespace {

using ledger_files::StatementLayoutRecord;
using platform::OP_GET_EQUAL;
using platform::OP_GET_FIRST;
using platform::OP_GET_GREATER_OR_EQUAL;
using platform::OP_GET_NEXT;
using statements::read_chart;
using statements::read_file;

constexpr int REFUSAL_ROW = 13;
constexpr std::string_view PRINTING_BANNER = " PRINTING CHART OF ACCOUNTS ";
constexpr std::string_view OFFICE_NOT_FOUND = "* The office you requested cannot be found *";
constexpr std::string_view DEPARTMENT_NOT_FOUND =
    "* The department you requested cannot be found *";
// Main numbers from here on stand apart from the layout: a blank line each, no headings.
constexpr std::string_view BEYOND_LAYOUT_MAIN = "9999";
// Beneath an account that lies in no section of the layout, under its description.
constexpr std::string_view NO_SECTION_NOTE =
    "                        (in no section of the statement layout)";

// What a run holds; the recovery's close list reaches it after the main routine has left.
struct ChartRun {
  ChartRequest request;
  Navigation navigation;
  ledger_files::AccountFile accounts;
  ledger_files::ControlFile control;
  ledger_files::LayoutFile layouts;
  ledger_files::OfficeFile offices;
  ledger_files::DepartmentFile departments;
  std::optional<StatementLayoutRecord> first_section;
  // The main-number ranges of every record of the layout, the walked ones or not.
  std::vector<std::pair<std::string, std::string>> section_ranges;
  std::unique_ptr<frame::ReportOutput> output;
  ChartHeading heading;
  std::string_view column_heading;
};

void close_chart_files(Frame& frame, ChartRun& run) {
  ledger_files::close_data_file(frame, run.accounts);
  if (run.output) {
    const auto output = std::move(run.output);
    output->close();
  }
  ledger_files::close_data_file(frame, run.control);
  ledger_files::close_data_file(frame, run.layouts);
  ledger_files::close_data_file(frame, run.offices);
  ledger_files::close_data_file(frame, run.departments);
}

void open_chart_files(Frame& frame, ChartRun& run) {
  ledger_files::open_required_file(frame, run.accounts);
  ledger_files::open_required_file(frame, run.control);
  ledger_files::open_required_file(frame, run.layouts);
  ledger_files::read_control_record(frame, run.control, ledger_files::NameAfter::report_output);
  run.heading.company =
      raw_field(run.control.record.text, ledger_files::ControlRecord::CompanyName);
  using Layout = StatementLayoutRecord;
  const int key = ledger_files::LAYOUT_ORDER_KEY;
  run.layouts.record.clear();
  for (bool found = read_file(frame, run.layouts, OP_GET_FIRST, key); found;
       found = read_file(frame, run.layouts, OP_GET_NEXT, key)) {
    run.section_ranges.emplace_back(raw_field(run.layouts.record.text, Layout::FirstMainAccount),
                                    raw_field(run.layouts.record.text, Layout::LastMainAccount));
  }
  // A filtered list walks the whole layout too: an office's or a department's balance-sheet
  // accounts stand under the headings that hold them, as in the list of every account.
  run.first_section =
      statements::position_layout(frame, run.layouts, statements::LayoutStart::first_with_title);
  ledger_files::open_required_file(frame, run.offices);
  ledger_files::open_required_file(frame, run.departments);
}

// The text of the refusal, none when both filters are on file. Both lookups run, so the
// department's text stands when both fail.
std::optional<std::string_view> validate_office_and_department(Frame& frame, ChartRun& run) {
  using ledger_files::DepartmentRecord;
  using ledger_files::OfficeRecord;
  std::optional<std::string_view> refusal;
  if (run.request.office_given()) {
    run.offices.record.set(OfficeRecord::OfficeCode, run.request.office);
    if (read_file(frame, run.offices, OP_GET_EQUAL)) {
      run.heading.office_name = raw_field(run.offices.record.text, OfficeRecord::OfficeName);
    } else {
      refusal = OFFICE_NOT_FOUND;
    }
  }
  if (run.request.department_given()) {
    run.departments.record.set(DepartmentRecord::DepartmentCode, run.request.department);
    if (read_file(frame, run.departments, OP_GET_EQUAL)) {
      run.heading.department_name =
          raw_field(run.departments.record.text, DepartmentRecord::DepartmentName);
    } else {
      refusal = DEPARTMENT_NOT_FOUND;
    }
  }
  return refusal;
}

// Pages and lines of the list.
class ChartReport : public statements::WalkHooks {
 public:
  ChartReport(Frame& frame, ChartRun& run) : frame_(frame), run_(run), output_(*run.output) {}

  void print_page_header() {
    output_.begin_page(frame_.common().PrintEndString);
    ++output_.PageNumber;
    const auto lines = chart_header_lines(run_.heading, output_.PageNumber);
    for (const auto& line : lines) output_.write_line(line);
    output_.LinesUsed = CHART_HEADER_LINES + static_cast<int>(lines.size()) - 2;
    output_.write_line(run_.column_heading);
  }
  // True when the line begins a new page.
  bool reserve_line() {
    const bool new_page = output_.LinesUsed + 1 > CHART_LINES_PER_PAGE;
    if (new_page) {
      output_.print_terminated_note(false);
      print_page_header();
    }
    ++output_.LinesUsed;
    return new_page;
  }
  void print_line(std::string_view text) {
    reserve_line();
    output_.write_line(text);
  }
  void print_code_list_headings() {
    output_.write_line("");
    for (const auto heading : CODE_LIST_HEADINGS) output_.write_line(heading);
    output_.LinesUsed += 4;
  }
  void print_code_list_line(std::string_view text) {
    if (reserve_line()) print_code_list_headings();
    output_.write_line(text);
  }

  void print_section_title(const StatementLayoutRecord& section) override {
    using Layout = StatementLayoutRecord;
    print_line(chart_section_line(raw_field(section.text, Layout::FirstMainAccount),
                                  raw_field(section.text, Layout::LastMainAccount),
                                  section.get(Layout::SectionTitle)));
  }
  void print_subsection_heading(const statements::LayoutWalkState& state) override {
    print_line(chart_section_line(state.subsection_first_main, state.subsection_last_main,
                                  state.subsection_heading));
  }
  void print_empty_line() override { print_line(""); }

 private:
  Frame& frame_;
  ChartRun& run_;
  frame::ReportOutput& output_;
};

// The walk of the layout beside the accounts: sections and sub-sections without totals, each
// finished section listing the sub-section headings that no account reached.
class ChartSections {
 public:
  ChartSections(ChartRun& run, statements::LayoutFileSource& source, ChartReport& report)
      : walk_(run.first_section, source, report,
              {.trim_captions = true,
               .skip_blank_titles = false,
               .empty_line_before_subsections = true}),
        report_(report) {}

  void print_headings_for(std::string_view account) {
    walk_.set_account(account);
    if (walk_.state().account_main >= BEYOND_LAYOUT_MAIN) {
      finish_layout();
      report_.print_line("");
      return;
    }
    while (walk_.beyond_section()) next_chart_section();
    if (walk_.beyond_subsection()) walk_.walk_subsections();
  }
  // After the last account walked, the layout's sections that no account reached print as those
  // between two accounts do, so that a list of a few accounts still shows the whole layout. A
  // list that walked no account (an empty chart) shows no layout.
  void finish_layout() {
    if (!statements::above_blanks(walk_.state().section_end_main)) return;
    walk_.set_account(statements::BEYOND_EVERY_MAIN);
    while (walk_.beyond_section()) next_chart_section();
  }

 private:
  void next_chart_section() {
    if (statements::above_blanks(walk_.state().section_end_main)) finish_chart_section();
    walk_.next_section();
  }
  void finish_chart_section() {
    auto& state = walk_.state();
    report_.print_line("");
    for (; state.subsection_index <= statements::SUBSECTIONS_PER_SECTION;
         ++state.subsection_index) {
      walk_.load_subsection(state.subsection_index);
      if (!statements::above_blanks(state.subsection_heading)) break;
      report_.print_subsection_heading(state);
    }
    report_.print_line("");
  }

  statements::LayoutWalk walk_;
  ChartReport& report_;
};

// Whether the account lies in no section of the layout: one before the first, in a gap between
// two or after the last is listed where the walk stands, under a heading that does not hold it,
// and a statement refuses the layout for it. From 9999 on the statements list nothing; without
// a layout there is nothing to lie outside.
bool in_no_section(const ChartRun& run, std::string_view account) {
  const auto main = statements::main_number_of(account);
  if (run.section_ranges.empty() || main >= BEYOND_LAYOUT_MAIN) return false;
  return std::none_of(run.section_ranges.begin(), run.section_ranges.end(), [&](const auto& range) {
    return main >= range.first && main <= range.second;
  });
}

bool skip_filtered_account(ChartRun& run) {
  run.output->poll_print_keys();
  return run.output->stopped() || !chart_lists_account(run.request, run.accounts.record);
}

void print_accounts(Frame& frame, ChartRun& run, ChartReport& report) {
  statements::LayoutFileSource source(frame, run.layouts, run.first_section.has_value());
  ChartSections sections(run, source, report);
  run.accounts.record.clear();
  bool found = read_chart(frame, run.accounts, OP_GET_GREATER_OR_EQUAL);
  bool skip = found && skip_filtered_account(run);
  while (found && !run.output->stopped()) {
    if (!skip) {
      const auto account =
          raw_field(run.accounts.record.text, ledger_files::AccountRecord::Account);
      sections.print_headings_for(account);
      report.print_line(chart_account_line(run.request, run.accounts.record));
      if (in_no_section(run, account)) report.print_line(NO_SECTION_NOTE);
    }
    found = read_chart(frame, run.accounts, OP_GET_NEXT);
    skip = found && skip_filtered_account(run);
  }
  // Esc leaves the list where it stands.
  if (!run.output->stopped()) sections.finish_layout();
}

// The codes of both lists side by side in code order; the shorter list goes on blank.
void print_office_and_department_codes(Frame& frame, ChartRun& run, ChartReport& report) {
  auto& output = *run.output;
  run.column_heading = " ";
  bool office = read_file(frame, run.offices, OP_GET_FIRST);
  bool department = read_file(frame, run.departments, OP_GET_FIRST);
  if (!office && !department) return;
  output.print_terminated_note(false);
  report.print_page_header();
  report.print_code_list_headings();
  while ((office || department) && !output.stopped()) {
    output.poll_print_keys();
    if (!output.stopped()) {
      if (!office) run.offices.record.clear();
      if (!department) run.departments.record.clear();
      report.print_code_list_line(code_list_line(run.offices.record, run.departments.record));
    }
    if (office) office = read_file(frame, run.offices, OP_GET_NEXT);
    if (department) department = read_file(frame, run.departments, OP_GET_NEXT);
  }
}

void print_chart(Frame& frame, ChartRun& run) {
  run.output = std::make_unique<frame::ReportOutput>(frame, run.request.output);
  show_blinking_status(frame, PRINTING_BANNER);
  run.heading.date_text = frame::print_date_text(frame);
  run.heading.time_text = frame.TimeText;
  run.heading.office_given = run.request.office_given();
  run.heading.department_given = run.request.department_given();
  run.column_heading =
      chart_column_heading(run.request.office_given(), run.request.department_given());
  ChartReport report(frame, run);
  report.print_page_header();
  run.output->show_print_control_line();
  print_accounts(frame, run, report);
  print_office_and_department_codes(frame, run, report);
  run.output->print_terminated_note(false);
  run.output->finish_report_output();
  run.navigation.PrintingStopped = run.output->stopped();
}

}  // namespace

frame::ProgramDefinition chart_of_accounts_program() {
  return schedule_program_definition("LDRCHART", "the chart of accounts list");
}

frame::NextProgram run_chart_of_accounts_list(Frame& frame) {
  start_schedule_program(frame, "Print Chart of Accounts List", "");
  const auto run = begin_run<ChartRun>(frame, read_chart_request, close_chart_files);
  // The list reads the chart as it stood at its first read, whatever other stations write.
  const auto snapshot = frame.files.hold_snapshot();

  open_chart_files(frame, *run);
  if (const auto refusal = validate_office_and_department(frame, *run)) {
    show_refusal(frame, {*refusal}, REFUSAL_ROW);
    close_chart_files(frame, *run);
    return return_refused_request(frame, run->navigation, true);
  }
  print_chart(frame, *run);
  close_chart_files(frame, *run);
  return next_after_report(frame, run->navigation);
}

}  // namespace kelto::schedules
