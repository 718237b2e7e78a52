// The depreciation schedule report's pictures and header.
#include "schedules/depreciation_report.h"

#include "frame/picture.h"
#include "schedules/report_lines.h"

namespace kelto::schedules {
namespace {

using frame::PrintItem;

// Fills fixed-width text pictures with the values of a heading or a schedule row and hands the
// lines back as strings, leaving page breaks and output to the caller. The page header comes back
// as one vector in print order, the row line as an optional, so a year can take no line at all.
// Values fill a picture's fields by position, so a picture, its column headings and its argument
// list have to change together.
constexpr int PAGE_COLUMN = 70;
constexpr std::string_view SCHEDULE_TITLE =
    "                             DEPRECIATION SCHEDULE                          ";
constexpr std::string_view YEAR_ENDED_PICTURE =
    "                              YEAR ENDED &                                  ";
constexpr std::string_view PROPERTY_PICTURE =
    "Kind of Property: \\                   \\   Acquired:  \\    \\       \\   \\     ";
constexpr std::string_view LIFE_PICTURE =
    "Estimated Useful Life:  ## Years          Investment Credit Year: \\  \\      ";
constexpr std::string_view METHOD_PICTURE =
    "Method of Depreciation: &                                                   ";
constexpr std::string_view FIGURES_HEADING_1 =
    "     Cost of        Salvage      +-------------- Depreciation -------------+";
constexpr std::string_view FIGURES_HEADING_2 =
    "    Property         Value        Prior Years    Current Year     Reserve   ";
constexpr std::string_view FIGURES_RULE =
    "  -------------   -------------  -------------  -------------  -------------";
// Each amount field has eight places before the point, so 99,999,999.99 is the largest amount it
// is laid out for.
constexpr std::string_view FIGURES_PICTURE =
    "  ##,###,###.##   ##,###,###.##  ##,###,###.##  ##,###,###.##  ##,###,###.##";
constexpr std::string_view ROWS_HEADING_1 = "                    +-------- Depreciation ------+";
constexpr std::string_view ROWS_HEADING_2 =
    "            Year     Current Year     Accumulated      Book  Value  ";
constexpr std::string_view ROWS_RULE =
    "            ----    -------------    -------------    ------------- ";
constexpr std::string_view ROW_PICTURE =
    "            ####    ##,###,###.##    ##,###,###.##    ##,###,###.## ";

PrintItem text(std::string_view value) { return PrintItem::text_item(value); }

}  // namespace

std::vector<std::string> depreciation_page_header(const DepreciationHeading& heading, int page) {
  using frame::print_using;
  const auto& figures = heading.figures;
  // Centring goes by the full length, so trailing blanks in the company would count and pull the
  // name off centre.
  const std::string company =
      place_at_column({}, centred_print_column(heading.company.size()), heading.company);
  // These are 15 lines, blank ones included, the count DEPRECIATION_HEADER_LINES gives; adding or
  // dropping one here means changing that constant too.
  return {
      place_at_column(company, PAGE_COLUMN, "PAGE " + printed_page_number(page)),
      std::string(SCHEDULE_TITLE),
      print_using(YEAR_ENDED_PICTURE, {text(heading.year_ended)}),
      print_using(PROPERTY_PICTURE, {text(heading.kind_of_property), text(heading.acquired),
                                     text(heading.new_or_used)}),
      print_using(LIFE_PICTURE,
                  {PrintItem::number_item(heading.life), text(heading.investment_credit_year)}),
      print_using(METHOD_PICTURE, {text(heading.method_name)}),
      " ",
      std::string(FIGURES_HEADING_1),
      std::string(FIGURES_HEADING_2),
      std::string(FIGURES_RULE),
      print_using(FIGURES_PICTURE,
                  {figure_item(heading.cost), figure_item(heading.salvage),
                   figure_item(figures.prior_years), figure_item(figures.current_year),
                   figure_item(figures.reserve)}),
      " ",
      std::string(ROWS_HEADING_1),
      std::string(ROWS_HEADING_2),
      std::string(ROWS_RULE),
  };
}

std::optional<std::string> depreciation_row_line(const DepreciationRow& row) {
  // Rows no method filled are all zero and end here, so every row of the schedule can be offered.
  // A filled row whose depreciation came to 0.00 is dropped too, whatever its book value.
  if (row.depreciation == 0) return std::nullopt;
  // Accumulated goes before book value, as the headings have it and unlike the field order of
  // DepreciationRow.
  return frame::print_using(ROW_PICTURE,
                            {PrintItem::number_item(row.year), figure_item(row.depreciation),
                             figure_item(row.accumulated), figure_item(row.book_value)});
}

}  // namespace kelto::schedules
