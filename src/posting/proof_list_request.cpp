// Reading the proof list's request.
#include "posting/proof_list_request.h"

#include <algorithm>

#include "ledger_files/period.h"
#include "posting/number_value.h"
#include "posting/posting_options.h"

namespace kelto::posting {
namespace {

// The current period plus one year, as four digits, and never past the last period the ledger
// holds: a year carried past 99 would wrap to 00 and put every month of year 99 beyond the limit.
std::string period_limit(std::string_view current) {
  const auto last_period = static_cast<long long>(leading_number_value(
      ledger_files::Period::from_month_index(ledger_files::LAST_MONTH_INDEX).yymm()));
  const auto value =
      std::min(static_cast<long long>(leading_number_value(current)) + 100, last_period);
  auto text = std::to_string(value);
  return std::string(4 - text.size(), '0') + text;
}

}  // namespace

ProofListRequest read_proof_list_request(std::string_view options, std::string_view first_open,
                                         std::string_view current) {
  ProofListRequest request;
  if (!options.empty() && options.front() == REQUEST_MARK) {
    request.from_posting = true;
    options.remove_prefix(1);
  }
  request.options = std::string(options);
  ProofListOptionsText text;
  text.text = request.options;
  text.text.resize(std::max(text.text.size(), ProofListOptionsText::Length), ' ');
  using T = ProofListOptionsText;
  request.from_period = std::string(field_slice(text.text, T::FromYear)) +
                        std::string(field_slice(text.text, T::FromMonth));
  request.to_period = std::string(field_slice(text.text, T::ToYear)) +
                      std::string(field_slice(text.text, T::ToMonth));
  if (leading_number_value(request.from_period) == 0) {
    request.from_period = std::string(first_open);
    if (leading_number_value(request.to_period) == 0) {
      request.to_period = std::string(current);
      request.defaulted = true;
    }
  }
  if (leading_number_value(request.to_period) == 0) request.to_period = request.from_period;
  // A posting run's request has four characters before its output block, not nine: the block
  // begins where the memo option would stand, and a posting lists memo entries always.
  if (request.from_posting) {
    request.output_block = frame::read_output_block(text.text, T::MemoOption.position);
  } else {
    request.list_memo_entries = text.get(T::MemoOption) != "N";
    request.output_block = frame::read_output_block(text.text, T::OutputBlock.position);
  }
  const auto limit = period_limit(current);
  if (request.to_period < request.from_period) request.error = ProofListError::range_reversed;
  if (request.from_period < first_open) request.error = ProofListError::period_closed;
  if (request.from_period > limit || request.to_period > limit) {
    request.error = ProofListError::too_far_ahead;
  }
  return request;
}

std::string_view proof_list_error_text(ProofListError error) {
  switch (error) {
    case ProofListError::period_closed:
      return "The period you requested is closed, there can be no entries for this period.";
    case ProofListError::range_reversed:
      return "The last accounting period you requested is before the first one.";
    case ProofListError::too_far_ahead:
      return "The accounting period(s) you've requested go too far into the future.";
    case ProofListError::none:
      break;
  }
  return {};
}

}  // namespace kelto::posting
