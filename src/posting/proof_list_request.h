// The proof list's request: its options (from a posting run, or from the options form), the
// period range it lists and the errors that refuse it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"

namespace kelto::posting {

struct ProofListOptionsText : ledger_files::Record<32> {
  using Field = ledger_files::Field;
  static constexpr Field FromMonth{"FromMonth", 1, 2};
  static constexpr Field FromYear{"FromYear", 3, 2};
  static constexpr Field ToMonth{"ToMonth", 5, 2};
  static constexpr Field ToYear{"ToYear", 7, 2};
  static constexpr Field MemoOption{"MemoOption", 9, 1};  // "N" leaves memo entries out
  static constexpr Field OutputBlock{"OutputBlock", 10, 23};
  static constexpr std::array Fields{FromMonth, FromYear, ToMonth, ToYear, MemoOption, OutputBlock};
};
static_assert(ledger_files::layout_fits(ProofListOptionsText::Fields,
                                        ProofListOptionsText::Length));

enum class ProofListError { none = 0, period_closed = 1, range_reversed = 2, too_far_ahead = 3 };

struct ProofListRequest {
  bool from_posting = false;
  std::string options;                 // the options as read, a posting run's "P" removed
  std::string from_period, to_period;  // YYMM
  bool defaulted = false;              // both periods were blank
  bool list_memo_entries = true;
  frame::OutputBlock output_block;
  ProofListError error = ProofListError::none;
};

// `first_open` and `current` are the control record's periods (YYMM).
ProofListRequest read_proof_list_request(std::string_view options, std::string_view first_open,
                                         std::string_view current);

std::string_view proof_list_error_text(ProofListError error);

}  // namespace kelto::posting
