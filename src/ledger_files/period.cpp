// Periods, month numbers and activity slots.
#include "ledger_files/period.h"

#include <algorithm>

namespace kelto::ledger_files {
namespace {

// Turns YYMM texts into checked periods, month numbers and closing dates, and back again. Month
// arithmetic runs on one number, YY * 12 + MM: a period is converted to it, shifted or subtracted,
// and then rebuilt as a period or turned into a slot number. Periods and slots come only from
// factories that check or wrap their input, while the plain text functions also accept short or
// blank texts.
constexpr int MONTHS = 12;
constexpr int CENTURY_MONTHS = 100 * MONTHS;

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// The characters of a fixed-width text from `start`, blank where the text is short.
std::string piece(std::string_view text, std::size_t start, std::size_t width) {
  std::string result(start < text.size() ? text.substr(start, width) : std::string_view{});
  result.resize(width, ' ');
  return result;
}

// Characters other than digits are skipped and do not end the number, so " 7" gives 7 and a blank
// text gives 0.
int digits_value(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string period_ending_date(std::string_view yymm) {
  const auto year = piece(yymm, 0, 2);
  const auto month = piece(yymm, 2, 2);
  const int month_number = digits_value(month);
  // Months alternate 31 and 30 days from January to July and again from August.
  int days = 30;
  // Taking 7 from August to December makes an odd m mean 31 days throughout: month 8 becomes 1 and
  // month 12 becomes 5.
  int m = month_number > 7 ? month_number - 7 : month_number;
  if (month_number == 2) {
    days = 28;
    // For "2402" m becomes 1, so 28 + 1 gives 29 days; for "2302" m stays 2 and adds nothing.
    if (digits_value(year) % 4 == 0) m = 1;
  }
  days += m % 2;
  const std::string day{static_cast<char>('0' + days / 10), static_cast<char>('0' + days % 10)};
  return month + "/" + day + "/" + year;
}

int month_index(std::string_view yymm) {
  std::size_t i = 0;
  while (i < yymm.size() && yymm[i] == ' ') ++i;
  int value = 0;
  for (; i < yymm.size() && yymm[i] >= '0' && yymm[i] <= '9'; ++i) {
    value = value * 10 + (yymm[i] - '0');
    // Stopping once the value passes four digits keeps a long run of digits from overflowing the
    // int.
    if (value > 9999) break;
  }
  return (value / 100) * MONTHS + value % 100;
}

std::optional<Period> Period::from_yymm(std::string_view text) {
  if (text.size() != 4 || !all_digits(text)) return std::nullopt;
  const int year = (text[0] - '0') * 10 + (text[1] - '0');
  const int month = (text[2] - '0') * 10 + (text[3] - '0');
  if (month < 1 || month > MONTHS) return std::nullopt;
  return Period(year, month);
}

// Adding a century before the second remainder keeps the result in 0 to 1199 even when plus_months
// goes back past the start: index 1201 gives 01-00, and index 0 gives 12-99.
Period Period::from_month_index(int index) {
  // Index YY * 12 + MM with MM from 1: month m of the zero-based count index - 1.
  const int zero_based = ((index - 1) % CENTURY_MONTHS + CENTURY_MONTHS) % CENTURY_MONTHS;
  return Period(zero_based / MONTHS, zero_based % MONTHS + 1);
}

std::string Period::yymm() const {
  std::string text(4, '0');
  text[0] = static_cast<char>('0' + year_ / 10);
  text[1] = static_cast<char>('0' + year_ % 10);
  text[2] = static_cast<char>('0' + month_ / 10);
  text[3] = static_cast<char>('0' + month_ % 10);
  return text;
}

Period Period::plus_months(int months) const { return from_month_index(month_index() + months); }

int days_in_calendar_month(int month, int year) {
  constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && leap) return 29;
  return DAYS[month - 1];
}

// Every fourth two-digit year, 00 among them, is a leap year, as from 1904 to 2096.
int days_in_month(int month, int yy) { return days_in_calendar_month(month, 2000 + yy); }

std::string period_display(std::string_view yymm) {
  const auto at = [&](std::size_t i) { return i < yymm.size() ? yymm[i] : ' '; };
  return {at(2), at(3), '-', at(0), at(1)};
}

std::optional<ActivitySlot> ActivitySlot::of(int number) {
  if (number < 1 || number > ACTIVITY_SLOT_COUNT) return std::nullopt;
  return ActivitySlot(number);
}

// With current "2403" (291) and period "2401" (289) the slot is 3. A later period gives 0 or less,
// which of() refuses.
std::optional<ActivitySlot> ActivitySlot::of_period(const Period& current, const Period& period) {
  return of(current.month_index() - period.month_index() + 1);
}

}  // namespace kelto::ledger_files
