// What the two twelve-month statements share: twelve month cells a line in whole dollars, the
// month line that carries a figure too wide for its column onto a line of its own, the total
// lines and the column titles of month abbreviations.
#pragma once

#include <string>

#include "statements/statement_run.h"
#include "statements/statement_totals.h"

namespace kelto::statements {

inline constexpr int MONTHS_SHOWN = 12;

class MonthStatement : public Statement {
 public:
  using Statement::Statement;

 protected:
  // The cell shown in the 0-based `column` from the left.
  virtual int cell_in_column(int column) const = 0;

  void set_up_report() override { report_->LinesPerPage = 60; }
  void list_account() override;
  void clear_subtotals() override { cells_.clear(LineLevel::subtotal); }
  void print_subtotal_line(SubtotalMoment) override { print_month_line(LineLevel::subtotal); }
  void print_section_totals() override;
  void print_page_footer() override { report_->print_terminated_note(true); }

  // " ACCOUNT" and the three letters of twelve months from `first_month` on.
  static std::string column_titles(int first_month);
  void print_month_line(LineLevel level);

  StatementTotals cells_{MONTHS_SHOWN};
};

// A cell rounded to whole dollars, halves away from zero (123.50 gives 124.00).
std::string whole_dollars(std::string_view cell);

}  // namespace kelto::statements
