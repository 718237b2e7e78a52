// The options texts of a posting run: the operator's posting options, the request with which the
// posting run starts the proof list, and the proof list's reply that starts the posting again.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frame/output_block.h"
#include "ledger_files/layout.h"

namespace kelto::posting {

using ledger_files::Field;
using ledger_files::Kind;
using ledger_files::Record;

inline constexpr int POSTING_OUTPUT_BLOCK_WIDTH = 23;

// What the operator chose: the post-through month and year, and where the proof list goes.
struct PostingOptionsText : Record<27> {
  static constexpr Field PostThroughMonth{"PostThroughMonth", 1, 2};
  static constexpr Field PostThroughYear{"PostThroughYear", 3, 2};
  static constexpr Field OutputBlock{"OutputBlock", 5, POSTING_OUTPUT_BLOCK_WIDTH};
  static constexpr std::array Fields{PostThroughMonth, PostThroughYear, OutputBlock};
};

// The request to the proof list ("P", a blank from period, the post-through period as MMYY, the
// output block) and the reply to it, which keeps the request's last 31 characters but for the
// count of entries in error written over the from period.
struct ProofExchangeText : Record<32> {
  static constexpr Field Mark{"Mark", 1, 1};
  static constexpr Field ErrorCount{"ErrorCount", 2, 4};
  static constexpr Field PostThroughMonth{"PostThroughMonth", 6, 2};
  static constexpr Field PostThroughYear{"PostThroughYear", 8, 2};
  static constexpr Field OutputBlock{"OutputBlock", 10, POSTING_OUTPUT_BLOCK_WIDTH};
  static constexpr std::array Fields{Mark, ErrorCount, PostThroughMonth, PostThroughYear,
                                     OutputBlock};
};

static_assert(ledger_files::layout_fits(PostingOptionsText::Fields, PostingOptionsText::Length));
static_assert(ledger_files::layout_fits(ProofExchangeText::Fields, ProofExchangeText::Length));

inline constexpr char REQUEST_MARK = 'P';
inline constexpr char REPLY_COMPLETED = 'C';
inline constexpr char REPLY_ABORTED = 'A';

// One start of the posting program, read from its options.
struct PostingRequest {
  enum class Pass { first, list_completed, list_aborted } pass = Pass::first;
  std::string post_through;  // YYMM
  long long errors_in_list = 0;
  frame::OutputBlock output_block;  // first pass only
  std::string posting_options;      // the 27 characters handed back after a refusal
};

PostingRequest read_posting_request(std::string_view options);
// "P", four blanks and the posting options: what starts the proof list.
std::string make_proof_request(std::string_view posting_options);
// The reply of a proof list to a posting run, from the request without its "P".
std::string make_completed_reply(std::string_view request_rest, long long errors_in_list);
std::string make_aborted_reply(std::string_view request_rest);

}  // namespace kelto::posting
