// One run of a statement program, shared by the six: the main routine with its run modes, the
// print driver that reads the chart in account order beside the layout walk, and the report
// output. Each statement is a subclass that supplies its period check, its amounts, its lines
// and its page heading and footer.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "statements/account_gathering.h"
#include "statements/amount_columns.h"
#include "statements/layout_walk.h"
#include "statements/period_window.h"
#include "statements/statement_files.h"
#include "statements/statement_options.h"

namespace kelto::statements {

inline constexpr int SETUP_COMPLETE_STEP = 99;
inline constexpr int CLOSING_PROGRAM_NUMBER = 2;
inline constexpr std::string_view STATEMENT_OPTIONS_PROGRAM = "LDUSETRP";

// What tells one statement program from another where the difference is plain data.
struct StatementIdentity {
  std::string_view name;
  int number = 0;
  std::string_view title;
  std::string_view report;  // what it prints, as the operator names it
  const OptionsLayout* options = nullptr;
  std::string_view banner;
  std::array<std::string_view, 3> messages{};  // by message number, from 1
  frame::MessageWaitEnd message_end = frame::MessageWaitEnd::cancel;
  AmountFile amounts = AmountFile::activity;
  LayoutStart layout_start = LayoutStart::first_income_section;
  StatementSpan span = StatementSpan::income_and_expense;  // the accounts it lists
  WalkStyle walk_style{};
  std::string_view title_prefix;  // in front of section titles and sub-section headings
  SectionControl control = SectionControl::account;
  bool has_closing_run = false;           // the income statement and the balance sheet
  bool rewrites_refused_options = false;  // the income statement remembers a refused request
  // What a closing run that stops at this statement leaves unprinted, for the operator.
  std::string_view closing_run_rest = {};
};

class Statement : public WalkHooks {
 public:
  Statement(Frame& frame, const StatementIdentity& identity);
  ~Statement() override;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The main routine; that of the five statements that keep the station's options here.
  virtual frame::NextProgram run();
  // The close list: the report output, the data files, the open-file table.
  void close_files();
  // The next program after the report (also run by the recovery's first stage).
  virtual void end_of_report_step(Frame& frame);

  // The walk's hooks that print the same in every statement: the title or heading after the
  // statement's prefix, and an empty line.
  void print_section_title(const StatementLayoutRecord& section) override;
  void print_subsection_heading(const LayoutWalkState& state) override;
  void print_empty_line() override;

 protected:
  // The period step: the window of the request on the control record's periods, the heading
  // texts; returns the refusal's message number, 0 when the request is accepted.
  virtual int check_period(const ledger_files::ControlRecord& control) = 0;
  // Page length, footers, pictures: once, before the first page heading.
  virtual void set_up_report() = 0;
  virtual void print_page_heading() = 0;
  virtual void print_page_footer() = 0;
  // The chart is read from this key on.
  virtual std::string chart_start_key() const;
  // The account that ends the listing (it only closes the statement).
  virtual bool ends_listing(std::string_view account) const;
  virtual SelectionRules selection_rules() const = 0;
  // The amounts of the admitted account in the chart buffer; false when it is not listed.
  virtual bool gather_account() = 0;
  // Adds the account into the totals and prints its line.
  virtual void list_account() = 0;
  virtual void before_listing() {}
  // The balances this statement shows, as slot ranges of the period accepted; none for a
  // statement of income and expense alone.
  virtual std::vector<SlotRange> balance_ranges() const { return {}; }
  // What the books hold that the accepted period would print short, as warning lines: the
  // summaries owed that change its balances, and what a statement adds of its own.
  virtual std::vector<std::string> books_warnings();
  // Shows the books' warnings again when those of the books as the report reads them differ
  // from the ones shown before its first read, and waits for the operator's key.
  void warn_of_books_as_read();

  // The print driver: files, report output, headings, the listing, the end of the report.
  virtual void print_report();
  // The period step with the control record read, the message shown on a refusal and the
  // output settings taken when accepted.
  int run_period_step();
  // Why the statement cannot print on the books' layout; empty when it can.
  std::string layout_refusal();

  // The 80-column statements' pages: 60 lines, one less for each footer line they end with
  // (line 1 when the options ask for it, line 2 in a closing run).
  void set_up_footer_lines();
  // The page's remaining lines blank, the footer lines, "Printed ... GL Page nn" and the note of
  // a stopped report. The balance sheet prints footer line 2 even when it is empty.
  void print_footer_lines(bool second_line_when_empty);

  // Whether the listing holds an account for which `counts` is true (`counts` reads the account
  // in the chart buffer): the chart read as the listing reads it, up to the first such account.
  // The listing reads the chart and the amount files again afterwards.
  bool lists_account_where(const std::function<bool()>& counts);
  // A line that says what the figures below leave unsaid, and an empty line, under the heading.
  void print_note_above_figures(std::string_view note);

  // Book `count` lines through the page rule, then print a line.
  void reserve_lines(int count);
  void print_line(std::string_view text);
  const ledger_files::ControlRecord& control() const { return files_.control.record; }
  const ledger_files::AccountRecord& account() const { return files_.chart.record; }
  std::string control_text(const Field& field) const;
  NegativeStyle negative_style() const;
  // The sign rule of the section in hand.
  SignRule sign_rule(bool running_total = false) const;
  bool credit_section() const;
  const StatementLayoutRecord* section() const { return walk_ ? walk_->current_record() : nullptr; }
  std::string section_text(const Field& field) const;

  Frame& frame_;
  const StatementIdentity& identity_;
  StatementFiles files_;
  std::optional<frame::ReportOutput> report_;
  std::optional<LayoutFileSource> layout_source_;
  std::optional<LayoutWalk> walk_;
  frame::Navigation navigation_;
  StatementRequest request_;
  ledger_files::ReportOptionsFile options_file_;
  ledger_files::ReportOptionsRecord options_record_;
  LedgerPeriods ledger_;             // the control record's periods, as last read
  std::vector<std::string> warned_;  // the books' warnings shown so far
  bool closing_run_ = false;
  bool end_of_listing_ = false;
  std::string footer_line1_;
  std::string footer_line2_;
  std::string date_text_;  // "30DEC26 "
  std::string time_text_;  // "HH:MM"

 private:
  // The run modes' ways to the options: saved from the options text into the station's record,
  // or, in a closing run, rebuilt from it. Both end in the period step; its message number.
  int save_options();
  int rebuild_options();
  void list_accounts();
  // Reads the chart from the listing's first key and calls `each` with every account up to the
  // one that ends the listing; true when the listing reached its end, false when `each` stopped it.
  bool read_listed_chart(const std::function<bool(std::string_view number)>& each);
  bool select_account(AccountSelection& selection);
  frame::NextProgram hand_back();
  frame::NextProgram to_menu();
};

// Runs a statement inside the frame: the hooks of the recovery hold the statement, so that its
// close list and end-of-report step can run after an error has left the main routine.
template <typename S>
frame::NextProgram run_statement(Frame& frame, const StatementIdentity& identity) {
  auto statement = std::make_shared<S>(frame, identity);
  frame.close_list = [statement](Frame&) { statement->close_files(); };
  frame.end_of_report_step = [statement](Frame& f) { statement->end_of_report_step(f); };
  return statement->run();
}

// The five statements' recovery form and printer step.
frame::ProgramDefinition statement_definition(const StatementIdentity& identity);

// VAL of the parameter string's set-up step.
int setup_step(const Frame& frame);

}  // namespace kelto::statements
