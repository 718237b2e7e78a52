// Statement totals as decimal text.
#include "statements/statement_totals.h"

#include <cmath>
#include <stdexcept>

#include "frame/amount.h"
#include "frame/decimal_text.h"

namespace kelto::statements {
namespace {

using frame::decimal_text_arithmetic;
using frame::DecimalOp;

// Levels count from 1 and the vectors from 0, so section (1) is at index 0 and account (4) at
// index 3.
std::size_t index_of(LineLevel level) { return static_cast<std::size_t>(level) - 1; }

}  // namespace

StatementTotals::StatementTotals(int columns) : columns_(columns) {
  for (auto& level : cells_)
    level.assign(static_cast<std::size_t>(columns), std::string(ZERO_TOTAL));
}

std::string& StatementTotals::cell(LineLevel level, int column) {
  // Columns count from 1. The check has to come before the subtraction: column 0 would turn into a
  // huge unsigned index, which operator[] does not check.
  if (column < 1 || column > columns_) throw std::out_of_range("no such amount column");
  return cells_[index_of(level)][static_cast<std::size_t>(column - 1)];
}

const std::string& StatementTotals::at(LineLevel level, int column) const {
  // The cast only borrows the range check of cell(), which itself changes nothing.
  return const_cast<StatementTotals*>(this)->cell(level, column);
}

void StatementTotals::set(LineLevel level, int column, std::string_view amount) {
  cell(level, column) = std::string(amount);
}

void StatementTotals::add(LineLevel level, int column, std::string_view amount) {
  auto& total = cell(level, column);
  total = decimal_text_arithmetic(DecimalOp::DEC_ADD, total, amount);
}

void StatementTotals::subtract(LineLevel level, int column, std::string_view amount) {
  auto& total = cell(level, column);
  total = decimal_text_arithmetic(DecimalOp::DEC_SUBTRACT, total, amount);
}

void StatementTotals::add_summed(int column, double value) {
  const double moved = frame::away_from_zero(value);
  const auto text = frame::format_amount(std::fabs(moved));
  // The text holds the magnitude alone, so the sign picks the operation: -12.34 gives the text
  // 12.34, which is subtracted.
  if (moved < -frame::AMOUNT_ROUNDING) {
    subtract(LineLevel::account, column, text);
  } else {
    add(LineLevel::account, column, text);
  }
}

void StatementTotals::clear(LineLevel level) {
  for (auto& total : cells_[index_of(level)]) total = std::string(ZERO_TOTAL);
}

void StatementTotals::carry_account() {
  for (int column = 1; column <= columns_; ++column) {
    // The account level keeps its amounts afterwards, so a second call for the same account would
    // count it twice.
    const auto amount = at(LineLevel::account, column);
    for (const auto level : {LineLevel::subtotal, LineLevel::section, LineLevel::running}) {
      add(level, column, amount);
    }
  }
}

std::optional<long long> cents_of(std::string_view amount) {
  // Adding 0 passes the text through the decimal arithmetic, so an overflow mark can be told by
  // comparing with OVERFLOW_TEXT. The loop then skips the decimal point: -12.34 collects 1234 and
  // returns -1234.
  const auto text = decimal_text_arithmetic(DecimalOp::DEC_ADD, amount, "0");
  if (text == frame::OVERFLOW_TEXT) return std::nullopt;
  long long cents = 0;
  bool negative = false;
  for (const char c : text) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
  }
  return negative ? -cents : cents;
}

bool is_zero_amount(std::string_view amount) {
  const auto cents = cents_of(amount);
  return cents && *cents == 0;
}

}  // namespace kelto::statements
