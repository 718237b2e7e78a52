// The clock of a program run: the system's, or a fixed one for reproducible reports.
#include <charconv>
#include <ctime>

#include "platform/process.h"

namespace kelto::platform {
namespace {

// Checks no bounds itself, so the caller must ensure that at + digits lies within the text. The
// parse must end exactly at the field's end: "1x" gives nullopt, not 1.
std::optional<int> number_at(std::string_view text, std::size_t at, std::size_t digits) {
  int value = 0;
  const auto* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, begin + digits, value);
  if (error != std::errc() || end != begin + digits) return std::nullopt;
  return value;
}

// The month must be 1 to 12, as it indexes DAYS. February 1900 has 28 days, February 2000 has 29.
int days_in_month(int year, int month) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : DAYS[month - 1];
}

}  // namespace

std::optional<LocalTime> parse_local_time(std::string_view text) {
  // The length is tested first, which keeps every fixed position below inside the text.
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
    return std::nullopt;
  }
  const auto year = number_at(text, 0, 4), month = number_at(text, 5, 2),
             day = number_at(text, 8, 2), hour = number_at(text, 11, 2),
             minute = number_at(text, 14, 2);
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  // The month's range is tested before days_in_month uses it as an index.
  if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month)) {
    return std::nullopt;
  }
  if (*hour > 23 || *minute > 59) return std::nullopt;
  return LocalTime{*year, *month, *day, *hour, *minute};
}

// A fixed clock that does not parse, an empty one included, falls back to the system's time.
LocalTime local_time(std::string_view fixed_clock) {
  if (const auto fixed = parse_local_time(fixed_clock)) return *fixed;
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

}  // namespace kelto::platform
