// The dates and periods as the journal listings print them.
#pragma once

#include <string>
#include <string_view>

namespace kelto::journals {

// A date YYMMDD as "MM/DD/YY".
std::string date_as_month_day_year(std::string_view yymmdd);

// The last day of a period YYMM as "MM/DD/YY"; February has 29 days in a year divisible by 4.
std::string period_ending_date(std::string_view yymm);

}  // namespace kelto::journals
