// The depreciation methods. Each gives a year's amount to one row after another; the row keeps
// the book value after it and the depreciation accumulated up to it.
#include "schedules/depreciation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

#include "frame/errors.h"
#include "ledger_files/options_layouts.h"
#include "schedules/schedule_numbers.h"

namespace kelto::schedules {
namespace {

constexpr std::array<std::string_view, 6> METHOD_NAMES{"",
                                                       "Straight Line",
                                                       "Declining Balance",
                                                       "Double Declining Balance",
                                                       "Sum of the Years Digits",
                                                       "Accelerated Cost Recovery"};

// The yearly recovery percentages of 3, 5 and 10-year property and 15-year public utility
// property; the class of a life is life / 5 + 1.
constexpr std::array<std::array<int, 15>, 4> RECOVERY_PERCENTAGES{{
    {25, 38, 37},
    {15, 22, 21, 21, 21},
    {8, 14, 12, 10, 10, 10, 9, 9, 9, 9},
    {5, 10, 9, 8, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6},
}};

// Writes the rows of one method in order.
class RowWriter {
 public:
  explicit RowWriter(const Asset& asset)
      : first_year_(first_schedule_year(asset.acquisition_year)), book_value_(asset.cost) {}

  double book_value() const { return book_value_; }

  // Lowers the book value by part of the row being written.
  void lower(double amount) {
    book_value_ -= amount;
    row_amount_ += amount;
  }
  // The same, but never below zero: a declining balance cannot write off more than is left.
  void lower_within_book_value(double amount) {
    if (amount > 0 && amount > book_value_) amount = std::max(book_value_, 0.0);
    lower(amount);
  }
  void end_row() {
    accumulated_ += row_amount_;
    rows_.push_back(
        {first_year_ + static_cast<int>(rows_.size()), row_amount_, book_value_, accumulated_});
    row_amount_ = 0;
  }
  void give(double amount) {
    lower(amount);
    end_row();
  }
  std::vector<DepreciationRow> rows() && { return std::move(rows_); }

 private:
  int first_year_;
  double book_value_;
  double accumulated_ = 0;
  double row_amount_ = 0;
  std::vector<DepreciationRow> rows_;
};

double first_year_fraction(const Asset& asset) { return asset.first_year_months / 12.0; }
double last_year_fraction(const Asset& asset) { return (12 - asset.first_year_months) / 12.0; }

std::vector<DepreciationRow> depreciate_at_rate(const Asset& asset, double rate) {
  const double f1 = first_year_fraction(asset);
  const double f2 = last_year_fraction(asset);
  RowWriter writer(asset);
  writer.lower_within_book_value(rate * f1 * asset.cost);
  writer.end_row();
  for (int i = 2; i <= asset.life; ++i) {
    // The rest of the year before, then the part of this year, each on the lowered value.
    writer.lower_within_book_value(rate * f2 * writer.book_value());
    writer.lower_within_book_value(rate * f1 * writer.book_value());
    writer.end_row();
  }
  writer.lower_within_book_value(rate * f2 * writer.book_value());
  writer.end_row();
  return std::move(writer).rows();
}

// The methods that write off the cost less the salvage value and so end on the salvage value;
// a declining balance ignores it and never writes off the whole cost.
bool ends_on_salvage(int method) {
  return method == METHOD_STRAIGHT_LINE || method == METHOD_SUM_OF_YEARS_DIGITS ||
         method == METHOD_ACCELERATED_COST_RECOVERY;
}

// Read from its first fifteen significant digits, as the loans' cents are, so that a total of
// exactly half a cent held a hair below it in binary (-100.02 / 12 is -8.334999999999999) rounds
// as the half cent it is.
long long cents_of(double value) {
  const auto cents = printed_cents(keep_whole_cents(value));
  if (!cents) throw frame::error_in_nothing(frame::ERR_OVERFLOW);
  return *cents;
}

// The running totals of a method that writes off a fixed share of the cost less the salvage value
// each year, as numerators over one denominator: such a total is exact in whole numbers, so that
// one lying on a half cent rounds away from zero as the model of the method does, where the
// doubles' sum may fall a hair either side of it. None for a declining balance, whose totals are
// powers no whole number holds.
struct RunningShares {
  std::vector<long long> numerators;
  long long denominator = 1;
};

std::optional<RunningShares> running_shares(const Asset& asset) {
  const long long life = asset.life;
  const long long m = asset.first_year_months;
  std::vector<long long> shares;
  long long denominator = 0;
  if (asset.method == METHOD_STRAIGHT_LINE) {
    // In months of the life: the part first year, whole years, the rest of the part year.
    denominator = 12 * life;
    shares.push_back(m);
    for (long long i = 2; i <= life; ++i) shares.push_back(12);
    if (m < 12) shares.push_back(12 - m);
  } else if (asset.method == METHOD_SUM_OF_YEARS_DIGITS) {
    // In twelfths of the digits' sum: each year the rest of one digit and the part of the next.
    denominator = 12 * (life * (life + 1) / 2);
    shares.push_back(m * life);
    for (long long i = 2; i <= life; ++i)
      shares.push_back((12 - m) * (life - i + 2) + m * (life - i + 1));
    if (m < 12) shares.push_back(12 - m);
  } else if (asset.method == METHOD_ACCELERATED_COST_RECOVERY) {
    denominator = 100;
    const auto& percentages = RECOVERY_PERCENTAGES[static_cast<std::size_t>(asset.life / 5)];
    for (long long i = 0; i < life; ++i) shares.push_back(percentages[static_cast<std::size_t>(i)]);
  } else {
    return std::nullopt;
  }
  RunningShares running{{}, denominator};
  long long total = 0;
  for (const auto share : shares) running.numerators.push_back(total += share);
  return running;
}

// amount * numerator / denominator rounded half away from zero; none when the product would not
// fit in a long long.
std::optional<long long> share_in_cents(long long amount, long long numerator,
                                        long long denominator) {
  const long long magnitude = std::llabs(amount);
  if (numerator != 0 && magnitude > std::numeric_limits<long long>::max() / numerator) {
    return std::nullopt;
  }
  const long long product = magnitude * numerator;
  long long cents = product / denominator;
  if (2 * (product % denominator) >= denominator) ++cents;
  return amount < 0 ? -cents : cents;
}

// The whole cents of an amount the options gave exactly in cents; none for one with finer digits.
std::optional<long long> exact_cents(double value) {
  const auto cents = printed_cents(keep_whole_cents(value));
  if (!cents || static_cast<double>(*cents) / 100 != value) return std::nullopt;
  return cents;
}

// The method's running totals in whole cents, worked out exactly where the method allows it; none
// where the doubles' totals must serve.
std::optional<std::vector<long long>> exact_running_cents(const Asset& asset, std::size_t rows) {
  const auto shares = running_shares(asset);
  const auto cost = exact_cents(asset.cost);
  const auto salvage = exact_cents(asset.salvage);
  if (!shares || !cost || !salvage || shares->numerators.size() != rows) return std::nullopt;
  std::vector<long long> totals;
  for (const auto numerator : shares->numerators) {
    const auto cents = share_in_cents(*cost - *salvage, numerator, shares->denominator);
    if (!cents) return std::nullopt;
    totals.push_back(*cents);
  }
  return totals;
}

// The rows in the whole cents they print, so that every row foots: the accumulated depreciation
// is the method's running total rounded to the cent, the year's depreciation is that less the
// year before's (the printed years add up to the printed total), and the book value is the
// printed cost less the printed total. Rounded one by one, a row could print a book value a cent
// off its own cost less accumulated. The total never passes what the method writes off: the
// cost less the salvage value, or the whole cost for a declining balance. A method that ends on
// the salvage value ends on it to the cent: its last year takes what is left above the printed
// salvage value, and an earlier year whose rounded total would already pass it takes nothing.
void settle_to_cents(std::vector<DepreciationRow>& rows, const Asset& asset) {
  const long long cost = cents_of(asset.cost);
  const bool to_salvage = ends_on_salvage(asset.method);
  const long long written_off = cost - (to_salvage ? cents_of(asset.salvage) : 0);
  const auto exact = exact_running_cents(asset, rows.size());
  long long before = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    long long accumulated = exact ? (*exact)[i] : cents_of(rows[i].accumulated);
    accumulated =
        written_off >= 0 ? std::min(accumulated, written_off) : std::max(accumulated, written_off);
    if (to_salvage && i + 1 == rows.size()) accumulated = written_off;
    rows[i].depreciation = static_cast<double>(accumulated - before) / 100;
    rows[i].accumulated = static_cast<double>(accumulated) / 100;
    rows[i].book_value = static_cast<double>(cost - accumulated) / 100;
    before = accumulated;
  }
}

}  // namespace

namespace {

struct Method {
  std::string_view name;
  std::vector<DepreciationRow> (*depreciate)(const Asset&);
};

// By method number, from 1.
const std::array<Method, 5> METHODS{{
    {"Straight Line", depreciate_straight_line},
    {"Declining Balance", depreciate_declining_balance},
    {"Double Declining Balance", depreciate_double_declining_balance},
    {"Sum of the Years Digits", depreciate_sum_of_years_digits},
    {"Accelerated Cost Recovery", depreciate_acrs},
}};

const Method* method_of(int number) {
  return number >= 1 && number <= static_cast<int>(METHODS.size())
             ? &METHODS[static_cast<std::size_t>(number - 1)]
             : nullptr;
}

}  // namespace

std::string_view depreciation_method_name(int method) {
  const auto* found = method_of(method);
  return found ? found->name : "";
}

bool is_recovery_class_life(int life) {
  const auto& lives = ledger_files::RECOVERY_CLASS_LIVES;
  return std::find(lives.begin(), lives.end(), life) != lives.end();
}

int first_schedule_year(int acquisition_year) { return calendar_year(acquisition_year); }

std::vector<DepreciationRow> depreciate_straight_line(const Asset& asset) {
  const double annual = (asset.cost - asset.salvage) / asset.life;
  RowWriter writer(asset);
  writer.give(first_year_fraction(asset) * annual);
  for (int i = 2; i <= asset.life; ++i) writer.give(annual);
  if (asset.first_year_months < 12) writer.give(last_year_fraction(asset) * annual);
  return std::move(writer).rows();
}

std::vector<DepreciationRow> depreciate_declining_balance(const Asset& asset) {
  return depreciate_at_rate(asset, 1.0 / asset.life);
}

std::vector<DepreciationRow> depreciate_double_declining_balance(const Asset& asset) {
  return depreciate_at_rate(asset, 2.0 / asset.life);
}

std::vector<DepreciationRow> depreciate_sum_of_years_digits(const Asset& asset) {
  const int life = asset.life;
  const double digits_sum = life * (life + 1) / 2;
  const double base = asset.cost - asset.salvage;
  const double f1 = first_year_fraction(asset);
  const double f2 = last_year_fraction(asset);
  RowWriter writer(asset);
  writer.give(f1 * (life / digits_sum) * base);
  for (int i = 2; i <= life; ++i) {
    writer.lower(f2 * (life - i + 2) / digits_sum * base);
    writer.lower(f1 * (life - i + 1) / digits_sum * base);
    writer.end_row();
  }
  if (asset.first_year_months < 12) writer.give(f2 * (1 / digits_sum) * base);
  return std::move(writer).rows();
}

std::vector<DepreciationRow> depreciate_acrs(const Asset& asset) {
  const auto& percentages = RECOVERY_PERCENTAGES[static_cast<std::size_t>(asset.life / 5)];
  RowWriter writer(asset);
  for (int i = 1; i <= asset.life; ++i) {
    writer.give((asset.cost - asset.salvage) * percentages[static_cast<std::size_t>(i - 1)] / 100);
  }
  return std::move(writer).rows();
}

DepreciationSchedule compute_depreciation_schedule(const Asset& asset) {
  // The request check refuses other lives; one that came through would divide by zero or run
  // past the rows.
  const bool recovery = asset.method == METHOD_ACCELERATED_COST_RECOVERY;
  if (recovery ? !is_recovery_class_life(asset.life)
               : asset.life < 1 || asset.life > LONGEST_LIFE) {
    throw std::invalid_argument("a useful life the schedule cannot hold");
  }
  const auto* method = method_of(asset.method);
  auto rows = method ? method->depreciate(asset) : std::vector<DepreciationRow>{};
  DepreciationSchedule schedule{};
  if (rows.size() > schedule.size()) throw std::logic_error("a life beyond the schedule's rows");
  for (const auto& row : rows) finite(row.depreciation + row.book_value + row.accumulated);
  settle_to_cents(rows, asset);
  std::copy(rows.begin(), rows.end(), schedule.begin());
  return schedule;
}

CurrentYearFigures find_current_year_figures(const DepreciationSchedule& schedule, int life,
                                             int year_ended) {
  const auto last =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(life + 1, 0)), schedule.size());
  for (std::size_t i = 0; i < last; ++i) {
    // A row no method filled holds year 0, which is no year of the schedule: a year ended in 00
    // must not find it.
    if (schedule[i].year == 0) break;
    if (schedule[i].year % 100 != year_ended) continue;
    CurrentYearFigures figures;
    figures.current_year = schedule[i].depreciation;
    figures.prior_years = i == 0 ? 0 : schedule[i - 1].accumulated;
    // The row's own total, which its cents make the prior years plus the year's depreciation.
    figures.reserve = schedule[i].accumulated;
    return figures;
  }
  return {};
}

}  // namespace kelto::schedules
