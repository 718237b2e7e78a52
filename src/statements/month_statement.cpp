// Month lines of the twelve-month statements.
#include "statements/month_statement.h"

#include <string>
#include <vector>

#include "frame/decimal_text.h"
#include "statements/heading_texts.h"

namespace kelto::statements {
namespace {

using Layout = StatementLayoutRecord;

constexpr std::size_t LINE_WIDTH = 132;
constexpr int FIRST_COLUMN = 32;
constexpr int COLUMN_WIDTH = 8;

void place(std::string& line, int column, std::string_view text) {
  const auto start = static_cast<std::size_t>(std::max(column, 1) - 1);
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  line.replace(start, text.size(), text);
}

}  // namespace

std::string whole_dollars(std::string_view cell) {
  using frame::DecimalOp;
  const auto cents = cents_of(cell);
  const bool negative = cents && *cents < 0;
  auto text = frame::decimal_text_arithmetic(DecimalOp::DEC_ADD, cell, negative ? "-0.50" : "0.50");
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.replace(point + 1, std::string::npos, "00");
  }
  return frame::decimal_text_arithmetic(DecimalOp::DEC_ADD, text, "0");
}

void MonthStatement::list_account() {
  // A memo account shows its months with the cents dropped and adds to no total.
  if (account_type(account()) != ACCOUNT_TYPE_MEMO) {
    for (int cell = 1; cell <= MONTHS_SHOWN; ++cell) {
      cells_.set(LineLevel::account, cell, whole_dollars(cells_.at(LineLevel::account, cell)));
    }
    cells_.carry_account();
  }
  print_month_line(LineLevel::account);
}

void MonthStatement::print_section_totals() {
  auto& caption = walk_->state().subtotal_caption;
  if (above_blanks(caption)) {
    print_month_line(LineLevel::subtotal);
    caption = std::string(30, ' ');
  }
  print_month_line(LineLevel::section);
  cells_.clear(LineLevel::section);
  if (above_blanks(section_text(Layout::RunningTotalCaption))) print_month_line(LineLevel::running);
}

void MonthStatement::print_month_line(LineLevel level) {
  std::string line(LINE_WIDTH, ' ');
  switch (level) {
    case LineLevel::section:
      place(line, 1, section_text(Layout::SectionTotalCaption));
      break;
    case LineLevel::running:
      place(line, 1, section_text(Layout::RunningTotalCaption));
      break;
    case LineLevel::subtotal:
      place(line, 1, walk_->state().subtotal_caption);
      break;
    case LineLevel::account:
      place(line, 1, " " + std::string(field_slice(account().text, AccountRecord::Description)));
      break;
  }
  // A figure too wide for its column, or filling it up to the sign or figure before it, ends the
  // line so far, and ends where its column ends on a new one, with the columns to its right.
  // Every line the figures take counts on the page, and they stay on one page together.
  std::vector<std::string> lines;
  for (int column = 0; column < MONTHS_SHOWN; ++column) {
    const auto text =
        format_whole_dollar_column(cells_.at(level, cell_in_column(column)),
                                   sign_rule(level == LineLevel::running), negative_style());
    const int start = column * COLUMN_WIDTH + FIRST_COLUMN;
    const bool meets_the_last =
        text.front() != ' ' && line[static_cast<std::size_t>(start - 2)] != ' ';
    if (text.size() > COLUMN_WIDTH || meets_the_last) {
      lines.push_back(std::move(line));
      line.assign(LINE_WIDTH, ' ');
      place(line, start + COLUMN_WIDTH - static_cast<int>(text.size()), text);
    } else {
      place(line, start, text);
    }
  }
  lines.push_back(std::move(line));
  reserve_lines(static_cast<int>(lines.size()));
  for (const auto& piece : lines) print_line(piece);
  if (level != LineLevel::account) {
    reserve_lines(1);
    print_line("");
  }
}

std::string MonthStatement::column_titles(int first_month) {
  std::string line = " ACCOUNT" + std::string(123, ' ');
  for (int i = 0; i < MONTHS_SHOWN; ++i) {
    const int month = first_month < 1 || first_month > 12 ? 0 : (first_month + i - 1) % 12 + 1;
    place(line, 36 + i * COLUMN_WIDTH, frame::month_abbreviation(month));
  }
  return line;
}

}  // namespace kelto::statements
