// Texts of the reports' page headings.
#include "frame/page_heading.h"

#include <algorithm>
#include <array>

namespace kelto::frame {
namespace {

constexpr std::array<std::string_view, 12> MONTH_NAMES{
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

int number_of(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return digits.empty() ? -1 : value;
}

}  // namespace

std::string print_date_text(std::string_view day, int month, std::string_view year) {
  return std::string(day) + month_abbreviation(month) + std::string(year) + " ";
}

std::string print_date_text(const Frame& frame) {
  return print_date_text(frame.TodayDay, number_of(frame.TodayMonth), frame.TodayYear);
}

std::string month_abbreviation(int month) { return month_name(month).substr(0, 3); }

std::string month_name(int month) {
  if (month < 1 || month > 12) return "???";
  return std::string(MONTH_NAMES[static_cast<std::size_t>(month - 1)]);
}

int month_of(std::string_view yymm) {
  return number_of(yymm.substr(std::min<std::size_t>(2, yymm.size()), 2));
}

int last_printing_position(std::string_view text) {
  int last = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) > ' ') last = static_cast<int>(i) + 1;
  }
  return last;
}

std::string centred_name(std::string_view name, int width) {
  const int lead = (width - last_printing_position(name)) / 2;
  return std::string(static_cast<std::size_t>(std::max(lead, 0)), ' ') + std::string(name);
}

std::string centred_company_name(std::string_view name) { return centred_name(name, 31); }

std::string page_heading_picture(std::string_view picture, int page) {
  const auto field = picture.find_last_not_of('#') + 1;
  const auto figures = std::to_string(page).size();
  const auto word = picture.rfind("Page", field);
  if (figures <= picture.size() - field || word == std::string_view::npos || word == 0) {
    return std::string(picture);
  }
  const auto wanted = figures - (picture.size() - field);
  const auto text_before = picture.find_last_not_of(' ', word - 1);
  const auto blanks = text_before == std::string_view::npos ? word : word - 1 - text_before;
  if (blanks <= wanted) return std::string(picture);
  std::string widened(picture);
  widened.erase(word - wanted, wanted);
  widened.append(wanted, '#');
  return widened;
}

}  // namespace kelto::frame
