// The depreciation schedule's options text, the request read from it, and the request's checks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/output_block.h"
#include "ledger_files/layout.h"
#include "schedules/depreciation.h"

namespace kelto::schedules {

struct DepreciationOptions : ledger_files::Record<62> {
  using Field = ledger_files::Field;
  static constexpr Field YearEndedMonth{"YearEndedMonth", 1, 2};
  static constexpr Field YearEndedDay{"YearEndedDay", 3, 2};
  static constexpr Field YearEndedYear{"YearEndedYear", 5, 2};
  static constexpr Field KindOfProperty{"KindOfProperty", 7, 20};
  static constexpr Field AcquisitionMonth{"AcquisitionMonth", 27, 2};
  static constexpr Field AcquisitionYear{"AcquisitionYear", 29, 2};
  static constexpr Field InvestmentCreditYear{"InvestmentCreditYear", 31, 4};
  static constexpr Field NewOrUsed{"NewOrUsed", 35, 1};  // "N" new
  static constexpr Field Method{"Method", 36, 1};
  static constexpr Field UsefulLife{"UsefulLife", 37, 2};
  static constexpr Field Cost{"Cost", 39, 11};
  static constexpr Field SalvageValue{"SalvageValue", 50, 11};
  static constexpr Field FirstYearMonths{"FirstYearMonths", 61, 2};
  static constexpr int OUTPUT_BLOCK_BASE = 63;
};

inline constexpr int DEPR_ERR_ACRS_LIFE = 90;
inline constexpr int DEPR_ERR_FIRST_YEAR_MONTHS = 92;
inline constexpr int DEPR_ERR_USEFUL_LIFE = 94;
// An asset is not depreciated to more than it cost: a salvage value above the cost would print
// every year's depreciation below zero and a book value growing towards it.
inline constexpr int DEPR_ERR_SALVAGE_ABOVE_COST = 96;

struct DepreciationRequest {
  Asset asset;
  std::string year_ended_month, year_ended_day, year_ended_year;  // two characters each
  int year_ended = 0;                                             // the year's two digits
  std::string kind_of_property;
  std::string acquisition_month, acquisition_year;  // two characters each
  std::string investment_credit_year;
  std::string new_or_used;  // "NEW" or "USED"
  frame::OutputBlock output;
};

// Cuts the request out of the options; the recovery method reads no months.
DepreciationRequest read_depreciation_request(std::string_view options);

// The first rule the request breaks, as its error code: the recovery method needs a class life;
// every other method months from 1 to 12 and a life from 1 to 40 years.
std::optional<int> check_depreciation_request(const DepreciationRequest& request);
// The two lines shown for an error code.
std::vector<std::string_view> depreciation_error_text(int code);

// "12/31/89" (month first when the date order is 1, else day first), and "06/87".
std::string year_ended_text(const DepreciationRequest& request, int date_order);
std::string acquisition_text(const DepreciationRequest& request);

}  // namespace kelto::schedules
