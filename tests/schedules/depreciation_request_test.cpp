// The depreciation request: its fields, and the rules that refuse it.
#include "schedules/depreciation_request.h"

#include <gtest/gtest.h>

namespace kelto::schedules {
namespace {

// Year ended 12/31/89, "Delivery van", acquired 06/87, credit year 1987, new, straight line,
// 5 years, cost 10000, salvage 1000, 6 months; then the output block at 63.
constexpr std::string_view VAN_OPTIONS =
    "123189Delivery van        06871987N1 5   10000.00    1000.00 6S";

std::string with(std::string_view options, std::size_t position, std::string_view text) {
  std::string changed(options);
  changed.replace(position - 1, text.size(), text);
  return changed;
}

TEST(DepreciationRequestTest, ReadsEveryField) {
  const auto request = read_depreciation_request(VAN_OPTIONS);
  EXPECT_EQ(request.asset.method, METHOD_STRAIGHT_LINE);
  EXPECT_EQ(request.asset.life, 5);
  EXPECT_EQ(request.asset.cost, 10000);
  EXPECT_EQ(request.asset.salvage, 1000);
  EXPECT_EQ(request.asset.first_year_months, 6);
  EXPECT_EQ(request.asset.acquisition_year, 87);
  EXPECT_EQ(request.year_ended, 89);
  EXPECT_EQ(request.kind_of_property, "Delivery van        ");
  EXPECT_EQ(request.investment_credit_year, "1987");
  EXPECT_EQ(request.new_or_used, "NEW");
  EXPECT_TRUE(request.output.to_screen());
  EXPECT_EQ(year_ended_text(request, 1), "12/31/89");
  EXPECT_EQ(year_ended_text(request, 0), "31/12/89");
  EXPECT_EQ(acquisition_text(request), "06/87");
  EXPECT_EQ(check_depreciation_request(request), std::nullopt);
  EXPECT_EQ(read_depreciation_request(with(VAN_OPTIONS, 35, "U")).new_or_used, "USED");
}

TEST(DepreciationRequestTest, RefusalsInTheirOrder) {
  const struct {
    std::size_t position;
    std::string_view text;
    std::optional<int> code;
  } cases[] = {
      {36, "5 7", DEPR_ERR_ACRS_LIFE},                   // recovery needs a class life
      {36, "515", std::nullopt},                         // 15 years is a class
      {36, "5 5", std::nullopt},                         // months not read: " 6" or anything
      {61, " 0", DEPR_ERR_FIRST_YEAR_MONTHS},            //
      {61, "13", DEPR_ERR_FIRST_YEAR_MONTHS},            //
      {61, "12", std::nullopt},                          //
      {37, " 0", DEPR_ERR_USEFUL_LIFE},                  // would divide by zero
      {37, "41", DEPR_ERR_USEFUL_LIFE},                  // would run past the rows
      {37, "40", std::nullopt},                          //
      {36, "0", std::nullopt},                           // an unknown method prints no rows
      {36, "9 0", DEPR_ERR_USEFUL_LIFE},                 //
      {50, "99999999.00", DEPR_ERR_SALVAGE_ABOVE_COST},  // would depreciate below zero
      {50, "   10000.00", std::nullopt},                 // the whole cost is no more
  };
  for (const auto& c : cases) {
    const auto request = read_depreciation_request(with(VAN_OPTIONS, c.position, c.text));
    EXPECT_EQ(check_depreciation_request(request), c.code) << c.position << " " << c.text;
  }
  const auto recovery = read_depreciation_request(with(VAN_OPTIONS, 36, "5 5"));
  EXPECT_EQ(recovery.asset.first_year_months, 0);
  // Months refused before the life.
  const auto both = read_depreciation_request(with(with(VAN_OPTIONS, 37, " 0"), 61, "13"));
  EXPECT_EQ(check_depreciation_request(both), DEPR_ERR_FIRST_YEAR_MONTHS);
}

TEST(DepreciationRequestTest, EachCodeShowsTwoLines) {
  EXPECT_EQ(depreciation_error_text(DEPR_ERR_ACRS_LIFE),
            (std::vector<std::string_view>{"When using Accelerated Cost Recovery method (5),",
                                           "Estimated Useful Life value must be 3,5,10 or 15."}));
  EXPECT_EQ(depreciation_error_text(DEPR_ERR_FIRST_YEAR_MONTHS)[1],
            "the value of No. Months Claimed 1st Year, MUST be between 1 and 12.");
  EXPECT_EQ(depreciation_error_text(DEPR_ERR_USEFUL_LIFE)[1],
            "the Estimated Useful Life MUST be between 1 and 40 years.");
  EXPECT_EQ(depreciation_error_text(DEPR_ERR_SALVAGE_ABOVE_COST)[1],
            "the Salvage Value MUST NOT be more than the Cost of Property.");
}

}  // namespace
}  // namespace kelto::schedules
