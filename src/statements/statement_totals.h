// The amounts of a statement run: for each amount column, the section total, the running total,
// the sub-total and the current account, each an AmountText added exactly as decimal text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::statements {

enum class LineLevel { section = 1, running = 2, subtotal = 3, account = 4 };

inline constexpr std::string_view ZERO_TOTAL = "        0.00";

class StatementTotals {
 public:
  explicit StatementTotals(int columns);

  const std::string& at(LineLevel level, int column) const;
  void set(LineLevel level, int column, std::string_view amount);
  void add(LineLevel level, int column, std::string_view amount);
  void subtract(LineLevel level, int column, std::string_view amount);
  // An account's own amount, summed in floating point from its slots: moved half a cent away
  // from zero, cut to cents, and added to the account level.
  void add_summed(int column, double value);
  void clear(LineLevel level);
  // The account's amounts into the sub-total, the section total and the running total.
  void carry_account();
  int columns() const { return columns_; }

 private:
  std::string& cell(LineLevel level, int column);
  int columns_;
  std::array<std::vector<std::string>, 4> cells_;
};

// True when an amount text reads as zero; an overflow mark is not zero.
bool is_zero_amount(std::string_view amount);
// An amount text in cents, none for one that is not a decimal amount (an overflow mark).
std::optional<long long> cents_of(std::string_view amount);

}  // namespace kelto::statements
