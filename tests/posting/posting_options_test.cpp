// The posting protocol's texts: the request that starts the proof list and the replies that
// start the posting again.
#include "posting/posting_options.h"

#include <gtest/gtest.h>

#include "posting/proof_list_request.h"

namespace kelto::posting {
namespace {

TEST(PostingOptionsTest, TheRequestAndItsRepliesKeepThePeriodAndThePostingOptions) {
  const std::string options = "1226L002               N001";  // 27 characters
  const auto request = make_proof_request(options);
  EXPECT_EQ(request, "P    " + options);
  const auto rest = request.substr(1);
  EXPECT_EQ(make_completed_reply(rest, 12), "C 12 " + options);
  EXPECT_EQ(make_completed_reply(rest, 999), "C 999" + options);
  EXPECT_EQ(make_aborted_reply(rest), "A    " + options);

  const auto completed = read_posting_request(make_completed_reply(rest, 1));
  EXPECT_EQ(completed.pass, PostingRequest::Pass::list_completed);
  EXPECT_EQ(completed.errors_in_list, 1);
  EXPECT_EQ(completed.post_through, "2612");
  EXPECT_EQ(completed.posting_options, options);

  const auto first = read_posting_request(options);
  EXPECT_EQ(first.pass, PostingRequest::Pass::first);
  EXPECT_EQ(first.post_through, "2612");
  EXPECT_EQ(first.output_block.destination, 'L');
  EXPECT_EQ(first.output_block.copies, "002");
  EXPECT_EQ(first.output_block.form, "001");
}

TEST(PostingOptionsTest, AProofListRequestedByAPostingTakesItsBlockFromTheMemoPosition) {
  const auto request =
      read_proof_list_request(make_proof_request("1226L002               N001"), "2601", "2612");
  EXPECT_TRUE(request.from_posting);
  EXPECT_EQ(request.from_period, "2601");
  EXPECT_EQ(request.to_period, "2612");
  EXPECT_TRUE(request.list_memo_entries);
  EXPECT_EQ(request.output_block.destination, 'L');
  EXPECT_EQ(request.output_block.form, "001");
  EXPECT_EQ(request.error, ProofListError::none);
}

TEST(PostingOptionsTest, ProofListRequestsAndTheirErrors) {
  struct Case {
    std::string options, first_open, current;
    std::string from, to;
    ProofListError error;
  };
  const Case cases[] = {
      {"        NS", "2601", "2612", "2601", "2612", ProofListError::none},
      {"0326    NS", "2601", "2612", "2603", "2603", ProofListError::none},
      {"1225    NS", "2601", "2612", "2512", "2512", ProofListError::period_closed},
      // Both faults: the later test wins.
      {"12250126NS", "2601", "2612", "2512", "2601", ProofListError::period_closed},
      {"06260526NS", "2601", "2612", "2606", "2605", ProofListError::range_reversed},
      {"01270127NS", "2601", "2612", "2701", "2701", ProofListError::none},
      {"01280128NS", "2601", "2612", "2801", "2801", ProofListError::too_far_ahead},
      {"01060106NS", "0501", "0512", "0601", "0601", ProofListError::none},
      {"01070107NS", "0501", "0512", "0701", "0701", ProofListError::too_far_ahead},
      // The limit stops at 12-99, the last period: it does not wrap to year 00.
      {"        NS", "9901", "9911", "9901", "9911", ProofListError::none},
      {"11991299NS", "9901", "9911", "9911", "9912", ProofListError::none},
      {"        NS", "9812", "9812", "9812", "9812", ProofListError::none},
      {"01990100NS", "9901", "9901", "9901", "0001", ProofListError::range_reversed},
  };
  for (const auto& c : cases) {
    const auto request = read_proof_list_request(c.options, c.first_open, c.current);
    EXPECT_EQ(request.from_period, c.from) << c.options;
    EXPECT_EQ(request.to_period, c.to) << c.options;
    EXPECT_EQ(request.error, c.error) << c.options;
    EXPECT_FALSE(request.list_memo_entries) << c.options;
    EXPECT_TRUE(request.output_block.to_screen()) << c.options;
  }
}

}  // namespace
}  // namespace kelto::posting
