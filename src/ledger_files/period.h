// Accounting periods as the records hold them (YYMM text), their month numbers, and the 24
// monthly slots of an activity record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelto::ledger_files {

// YY * 12 + MM of the number value of a YYMM text (blanks before it ignored, no century), so
// "0012" gives 12 and "9901" gives 1189. A text without a number gives 0.
int month_index(std::string_view yymm);

// The month numbers of the first and last periods two-digit years hold, 01-00 and 12-99: none
// comes before the one or after the other.
inline constexpr int FIRST_MONTH_INDEX = 1;
inline constexpr int LAST_MONTH_INDEX = 99 * 12 + 12;

// A valid period: four digits, month 01 to 12.
class Period {
 public:
  static std::optional<Period> from_yymm(std::string_view text);
  static Period from_month_index(int index);  // index >= 1; months wrap within the century

  std::string yymm() const;
  int year() const { return year_; }  // YY
  int month() const { return month_; }
  int month_index() const { return year_ * 12 + month_; }
  Period plus_months(int months) const;

  auto operator<=>(const Period& other) const { return month_index() <=> other.month_index(); }
  bool operator==(const Period& other) const = default;

 private:
  Period(int year, int month) : year_(year), month_(month) {}
  int year_;
  int month_;
};

// A YYMM period as the operator reads it, MM-YY; a shorter text is taken with blanks after it,
// so that a blank period shows as "  -  ".
std::string period_display(std::string_view yymm);

// The days of month 1 to 12 of a two-digit year; with no century, every fourth year (00 too)
// is a leap year.
int days_in_month(int month, int yy);

// The days of month 1 to 12 of a calendar year written in full: a year that ends a century is
// a leap year only when it divides by 400 (2000, not 2100).
int days_in_calendar_month(int month, int year);

// The last day of a period YYMM as "MM/DD/YY"; February has 29 days in a year divisible by 4.
std::string period_ending_date(std::string_view yymm);

inline constexpr int ACTIVITY_SLOT_COUNT = 24;

// One of the 24 monthly slots: slot 1 holds the control record's current period, slot k the
// month k - 1 months earlier. Only a slot within 1..24 can be made, so none can read past the
// record's window.
class ActivitySlot {
 public:
  static std::optional<ActivitySlot> of(int number);
  // The slot of `period` when `current` is the last open period; none when the period is after
  // the current one or 24 or more months before it.
  static std::optional<ActivitySlot> of_period(const Period& current, const Period& period);

  int number() const { return number_; }
  auto operator<=>(const ActivitySlot&) const = default;

 private:
  explicit ActivitySlot(int number) : number_(number) {}
  int number_;
};

}  // namespace kelto::ledger_files
