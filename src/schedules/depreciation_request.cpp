// Reading and checking the depreciation schedule's request.
#include "schedules/depreciation_request.h"

#include <array>

#include "schedules/options_text.h"

namespace kelto::schedules {
namespace {

// Turns the options text into a request and judges it in a separate step: reading cuts the fields
// out and refuses none, and the check returns the code of the first rule broken, or nothing. The
// code then selects two neighbouring entries of this table, so the order of the texts and the
// numbering of the codes must stay in step. The two date functions join the field texts that the
// request keeps beside the numbers.
constexpr std::array<std::string_view, 8> ERROR_TEXTS{
    "When using Accelerated Cost Recovery method (5),",
    "Estimated Useful Life value must be 3,5,10 or 15.",
    "For ALL methods of depreciation except Accelerated Cost Recovery,",
    "the value of No. Months Claimed 1st Year, MUST be between 1 and 12.",
    "For ALL methods of depreciation except Accelerated Cost Recovery,",
    "the Estimated Useful Life MUST be between 1 and 40 years.",
    "For ALL methods of depreciation,",
    "the Salvage Value MUST NOT be more than the Cost of Property.",
};

}  // namespace

DepreciationRequest read_depreciation_request(std::string_view options_text) {
  const auto options = options_record<DepreciationOptions>(options_text).text;
  using O = DepreciationOptions;
  const auto raw = [&](const ledger_files::Field& field) { return raw_field(options, field); };
  const auto whole = [&](const ledger_files::Field& field) {
    return whole_number_field(options, field);
  };
  DepreciationRequest request;
  auto& asset = request.asset;
  asset.method = whole(O::Method);
  asset.life = whole(O::UsefulLife);
  asset.cost = number_field(options, O::Cost);
  asset.salvage = number_field(options, O::SalvageValue);
  // The method must be read before this test. For the recovery method the months stay at 0, which
  // the check accepts because it tests months only for the other methods.
  if (asset.method != METHOD_ACCELERATED_COST_RECOVERY) {
    asset.first_year_months = whole(O::FirstYearMonths);
  }
  request.acquisition_month = raw(O::AcquisitionMonth);
  request.acquisition_year = raw(O::AcquisitionYear);
  // The year is kept twice: as text for the printed date, and as a number for the schedule.
  asset.acquisition_year = whole(O::AcquisitionYear);
  request.year_ended_month = raw(O::YearEndedMonth);
  request.year_ended_day = raw(O::YearEndedDay);
  request.year_ended_year = raw(O::YearEndedYear);
  request.year_ended = whole(O::YearEndedYear);
  request.kind_of_property = raw(O::KindOfProperty);
  request.investment_credit_year = raw(O::InvestmentCreditYear);
  // Anything but "N" counts as used, a blank included.
  request.new_or_used = raw(O::NewOrUsed) == "N" ? "NEW" : "USED";
  // The block starts at 63, just past the record's 62 positions, so it is read from the full text
  // and not from the record.
  request.output = frame::read_output_block(options_text, O::OUTPUT_BLOCK_BASE);
  return request;
}

std::optional<int> check_depreciation_request(const DepreciationRequest& request) {
  const auto& asset = request.asset;
  if (asset.method == METHOD_ACCELERATED_COST_RECOVERY) {
    if (!is_recovery_class_life(asset.life)) return DEPR_ERR_ACRS_LIFE;
  } else {
    if (asset.first_year_months < 1 || asset.first_year_months > 12) {
      return DEPR_ERR_FIRST_YEAR_MONTHS;
    }
    // The limit is 40, one less than the 41 schedule rows, because a part first year spreads the
    // life over one row more: 40 years from a 6-month start fill all 41.
    if (asset.life < 1 || asset.life > LONGEST_LIFE) return DEPR_ERR_USEFUL_LIFE;
  }
  // Tested last and for every method; a salvage value equal to the cost passes.
  if (asset.salvage > asset.cost) return DEPR_ERR_SALVAGE_ABOVE_COST;
  return std::nullopt;
}

std::vector<std::string_view> depreciation_error_text(int code) {
  // Codes go up in twos, one per pair of texts: 94 gives 4, so entries 4 and 5. A code outside the
  // table makes at() throw.
  const auto first = static_cast<std::size_t>(code - DEPR_ERR_ACRS_LIFE);
  return {ERROR_TEXTS.at(first), ERROR_TEXTS.at(first + 1)};
}

std::string year_ended_text(const DepreciationRequest& request, int date_order) {
  const auto& month = request.year_ended_month;
  const auto& day = request.year_ended_day;
  // The parentheses keep the year on both orders; without them only the day-first branch would get
  // it.
  return (date_order == 1 ? month + "/" + day : day + "/" + month) + "/" + request.year_ended_year;
}

std::string acquisition_text(const DepreciationRequest& request) {
  return request.acquisition_month + "/" + request.acquisition_year;
}

}  // namespace kelto::schedules
