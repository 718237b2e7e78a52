// The statement layout walk: the chart of accounts in account order beside the layout records
// (GLRANGE) in layout order. Each record is a section with up to eight sub-sections; the walk
// finds the section and sub-section of each account, prints their titles and headings through
// its hooks, and calls the hooks that close sub-sections and sections. The statements and the
// chart of accounts list share it; each gives its own hooks and style.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/ledger_records.h"

namespace kelto::statements {

using ledger_files::StatementLayoutRecord;

// Stands for "no further section or sub-section"; above every main number, whatever it holds.
inline constexpr std::string_view SUBSECTION_END_MARK = "999A";
// Beyond every main number a chart or a layout can hold (texts compare as unsigned bytes): an
// account that takes the walk through every section left.
inline constexpr std::string_view BEYOND_EVERY_MAIN = "\xff\xff\xff\xff";
inline constexpr int SUBSECTIONS_PER_SECTION = 8;
// The first account that is no longer part of a statement of income and expense.
inline constexpr std::string_view STATEMENT_END_ACCOUNT = "9999.00";
// The layout code of the last balance-sheet section.
inline constexpr std::string_view INCOME_LAYOUT_MARK = " 2";

// True when the text is greater than blanks of its own length (an empty text is not).
bool above_blanks(std::string_view text);
// `main` lies beyond `end`: above it as text, and never beyond the end mark.
bool main_beyond(std::string_view main, std::string_view end);
// `main` has reached `start`: not below it as text, and never the end mark.
bool main_reached(std::string_view main, std::string_view start);
// The main number one below `main` as four digits with leading zeros ("2100" gives "2099").
std::string main_number_before(std::string_view main);
// The first four characters of an account number.
std::string main_number_of(std::string_view account);

// The number value of a record's layout code (" 2" is 2), 0 for none.
int layout_code_value(const StatementLayoutRecord* record);

// One sub-section as the walk loads it: its heading, the sub-total caption of the sub-section
// before it (the one being left when this one is entered), and its range.
struct Subsection {
  std::string heading;
  std::string caption;
  std::string first_main;
  std::string last_main;
};
// Sub-section n (1 to 8) of a record; any other n reads blank, but for the caption of the eighth
// that sub-section 9 carries. With `trim_caption` the caption
// loses its trailing blanks and control characters, keeping at least its first character.
Subsection subsection_of(const StatementLayoutRecord& record, int n, bool trim_caption);

struct LayoutWalkState {
  std::string account_main;
  std::string section_end_main;  // blank before the first section, the end mark after the last
  int subsection_index = 1;      // the sub-section loaded last
  std::string subsection_end_main;
  std::string next_subsection_main;
  std::string subsection_heading = std::string(30, ' ');
  std::string subtotal_caption = std::string(30, ' ');
  std::string subsection_first_main;
  std::string subsection_last_main;
  bool section_has_subsections = false;
  bool first_section_pending = true;  // no section totals before the first section end
};

// Where the walk takes its records from: the next one in layout order, none at the end.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual std::optional<StatementLayoutRecord> next_record() = 0;
};

// When a sub-total line is printed: for a sub-section the walk passes over on its way to an
// account, or for the sub-section that an account or a section end closes.
enum class SubtotalMoment { passed_over, closing };

// What the walk prints, and the totals it closes. Listings without totals keep the defaults.
class WalkHooks {
 public:
  virtual ~WalkHooks() = default;
  virtual void print_section_title(const StatementLayoutRecord& section) = 0;
  // The heading of the sub-section just entered; the state holds its heading and range.
  virtual void print_subsection_heading(const LayoutWalkState& state) = 0;
  virtual void print_empty_line() = 0;
  virtual void clear_subtotals() {}
  virtual void print_subtotal_line(SubtotalMoment) {}
  virtual void print_section_totals() {}
  // The previous-year comparison's page and running-total rule at each section boundary.
  virtual void at_section_boundary(const StatementLayoutRecord*) {}
};

struct WalkStyle {
  bool trim_captions = true;
  // Sections whose title is blank are passed over (all but the balance sheet).
  bool skip_blank_titles = true;
  // An empty line opens every sub-section step (the balance sheet, the chart list).
  bool empty_line_before_subsections = false;
};

// How a statement drives the walk for each account.
enum class SectionControl {
  prior_year,     // the previous-year comparison
  account,        // the income statement, budget comparison and the two twelve-month statements
  balance_sheet,  // the balance sheet, whose sections end with the one coded 2
};

// The record the walk enters after the last one: the next in layout order, past blank titles
// where the style passes them over; none at the end. `last_read` keeps the last record read.
std::optional<StatementLayoutRecord> next_section_record(
    LayoutSource& rest, const WalkStyle& style, std::optional<StatementLayoutRecord>& last_read);
// Every record a walk from `first` enters as a section, in order.
std::vector<StatementLayoutRecord> sections_entered(std::optional<StatementLayoutRecord> first,
                                                    LayoutSource& rest, const WalkStyle& style);

class LayoutWalk {
 public:
  // `first` is the record the program's open routine positioned on, or none; `rest` gives the
  // records after it.
  LayoutWalk(std::optional<StatementLayoutRecord> first, LayoutSource& rest, WalkHooks& hooks,
             WalkStyle style);

  // The section control for one account, before its amounts are added and its line printed.
  void control_sections(std::string_view account, SectionControl form);
  // The end of the listing, whatever ends it (the account that ends the statement, or the end
  // of the chart): the open section closes with its pending sub-total, its total and its
  // running total, even when the account that ended the listing lies inside its range. The walk
  // then goes on through every remaining section of the statement's part of the layout, with its
  // title, zero totals and running totals, so that the report always ends on its last line: the
  // balance sheet up to the section coded 2 (titles and totals alone, as it passes empty
  // sections anywhere), the others to the layout's end (with sub-section headings).
  void close_statement(SectionControl form);

  // The steps the controls are made of, for listings that drive the walk their own way.
  // Enters the next section; false when the layout is exhausted.
  bool next_section();
  void load_subsection(int n);
  // Stretches the current sub-section up to the account; false when the account has reached
  // the next sub-section.
  bool extend_subsection_end();
  void walk_subsections();
  void set_account(std::string_view account) { state_.account_main = main_number_of(account); }

  LayoutWalkState& state() { return state_; }
  const LayoutWalkState& state() const { return state_; }
  // The layout record last read (the section in hand; after the end, the last one read).
  const StatementLayoutRecord* current_record() const { return current_ ? &*current_ : nullptr; }
  bool beyond_section() const;
  bool beyond_subsection() const;

 private:
  void control(std::string_view main, SectionControl form, bool ends_statement);
  // The account lies beyond its section: closes it and enters the next. True when the pass
  // counts as run.
  bool pass_section_end(SectionControl form, bool ends_statement);
  void close_section_if_started();
  void close_pending_subtotal();

  std::optional<StatementLayoutRecord> current_;
  bool first_taken_ = false;
  LayoutSource& rest_;
  WalkHooks& hooks_;
  WalkStyle style_;
  LayoutWalkState state_;
};

}  // namespace kelto::statements
