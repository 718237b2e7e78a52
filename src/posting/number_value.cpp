// Number values of texts.
#include "posting/number_value.h"

#include <cmath>

namespace kelto::posting {

double leading_number_value(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  double sign = 1;
  if (text[i] == '-' || text[i] == '+') {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
    }
  }
  return sign * value;
}

long long whole_value(std::string_view text) { return std::llround(leading_number_value(text)); }

std::string signed_number_text(long long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

long long whole_cents(double amount) {
  // Times 100 in a wider type: near the largest amounts the activity keeps, the product rounded
  // to a double can fall nearer the next cent than its own.
  return std::llroundl(static_cast<long double>(amount) * 100);
}

double amount_of_cents(long long cents) { return static_cast<double>(cents) / 100; }

}  // namespace kelto::posting
