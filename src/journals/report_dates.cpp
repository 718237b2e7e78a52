// Dates and periods into the listings' texts.
#include "journals/report_dates.h"

namespace kelto::journals {
namespace {

// The characters of a fixed-width text from `start`, blank where the text is short.
std::string piece(std::string_view text, std::size_t start, std::size_t width) {
  std::string result(start < text.size() ? text.substr(start, width) : std::string_view{});
  result.resize(width, ' ');
  return result;
}

int two_digit_value(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string date_as_month_day_year(std::string_view yymmdd) {
  return piece(yymmdd, 2, 2) + "/" + piece(yymmdd, 4, 2) + "/" + piece(yymmdd, 0, 2);
}

std::string period_ending_date(std::string_view yymm) {
  const int month = two_digit_value(piece(yymm, 2, 2));
  const int year = two_digit_value(piece(yymm, 0, 2));
  // Months alternate 31 and 30 days from January to July and again from August.
  int days = 30;
  int m = month > 7 ? month - 7 : month;
  if (month == 2) {
    days = 28;
    if (year % 4 == 0) m = 1;
  }
  days += m % 2;
  const std::string day{static_cast<char>('0' + days / 10), static_cast<char>('0' + days % 10)};
  return piece(yymm, 2, 2) + "/" + day + "/" + piece(yymm, 0, 2);
}

}  // namespace kelto::journals
