// What the previous-year comparison and the budget comparison share on their 132-column pages:
// four amounts a line with their variances and percentages, the sub-total, section-total and
// running-total lines, and the page heading with the report header lines, the basis and the
// period, and the footer that marks a report made from closed periods.
#pragma once

#include <array>
#include <string>

#include "frame/report_output.h"
#include "statements/statement_run.h"
#include "statements/statement_totals.h"

namespace kelto::statements {

class ComparisonStatement : public Statement {
 public:
  using Statement::Statement;

 protected:
  // The eight column texts of a line of `level`, in the order the pictures take them.
  virtual std::array<std::string, 8> column_texts(LineLevel level) const = 0;
  struct Pictures {
    std::string_view account;
    std::string_view total;
    std::string_view report_title;
  };
  virtual Pictures pictures() const = 0;
  virtual std::array<std::string, 2> column_titles() const = 0;
  virtual bool period_is_open() const = 0;

  // The heading texts, set by the period step.
  void set_heading_texts();

  void set_up_report() override;
  void list_account() override;
  void clear_subtotals() override { totals_.clear(LineLevel::subtotal); }
  void print_subtotal_line(SubtotalMoment) override;
  void print_section_totals() override;
  void print_page_heading() override;
  void print_page_footer() override;

  // A column of `width` with the sign rule of the section in hand, and on running totals.
  std::string amount_column(LineLevel level, int column, int width) const;
  std::string difference(LineLevel level, int first, int second) const;

  StatementTotals totals_{4};
  std::string basis_heading_;
  std::string period_ending_date_;
  std::string office_department_line_;

 private:
  std::string line(std::string_view picture, std::string_view caption, LineLevel level) const;
  void print_total(std::string_view caption, LineLevel level);
  frame::ReportHeaderLines header_;
};

}  // namespace kelto::statements
