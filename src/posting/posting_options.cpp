// Reading and building the options texts of a posting run.
#include "posting/posting_options.h"

#include "posting/number_value.h"

namespace kelto::posting {
namespace {

// Cuts or fills the text to exactly the length asked, so that a field sliced at its fixed position
// lies within the text however short the options came in. With length 27, "0326" becomes those
// four characters and 23 blanks.
std::string padded(std::string_view text, std::size_t length) {
  std::string result(text.substr(0, length));
  result.resize(length, ' ');
  return result;
}

constexpr std::size_t POSTING_OPTIONS_LENGTH = PostingOptionsText::Length;

}  // namespace

// Tells the passes apart by the first character: C or A marks a proof list's reply, and anything
// else, empty options included, is read as the operator's own options, which begin with the month.
PostingRequest read_posting_request(std::string_view options) {
  PostingRequest request;
  const char mark = options.empty() ? ' ' : options.front();
  if (mark == REPLY_COMPLETED || mark == REPLY_ABORTED) {
    ProofExchangeText reply;
    reply.text = padded(options, ProofExchangeText::Length);
    request.pass = mark == REPLY_COMPLETED ? PostingRequest::Pass::list_completed
                                           : PostingRequest::Pass::list_aborted;
    request.errors_in_list = whole_value(ledger_files::field_slice(reply.text, reply.ErrorCount));
    // The text holds the month before the year, the request the year before the month: "0326"
    // becomes "2603".
    request.post_through = std::string(field_slice(reply.text, reply.PostThroughYear)) +
                           std::string(field_slice(reply.text, reply.PostThroughMonth));
    // Skips the mark and the count, 32 - 27 = 5 characters. What remains has the layout of
    // PostingOptionsText.
    request.posting_options = reply.text.substr(ProofExchangeText::Length - POSTING_OPTIONS_LENGTH);
    return request;
  }
  PostingOptionsText first;
  first.text = padded(options, PostingOptionsText::Length);
  request.post_through = std::string(field_slice(first.text, first.PostThroughYear)) +
                         std::string(field_slice(first.text, first.PostThroughMonth));
  request.output_block = frame::read_output_block(first.text, first.OutputBlock.position);
  request.posting_options = first.text;
  return request;
}

// One mark, four blanks and 27 characters make the 32 of ProofExchangeText.
std::string make_proof_request(std::string_view posting_options) {
  return std::string(1, REQUEST_MARK) + "    " + padded(posting_options, POSTING_OPTIONS_LENGTH);
}

std::string make_completed_reply(std::string_view request_rest, long long errors_in_list) {
  ProofExchangeText reply;
  reply.text = padded(std::string(1, REPLY_COMPLETED) + std::string(request_rest),
                      ProofExchangeText::Length);
  // The count is written from the second position over the blanks, the rest left as it was.
  const auto count = signed_number_text(errors_in_list);
  // Field positions count from 1, string offsets from 0. Replacing as many characters as are
  // written, four at most, keeps the length at 32 and leaves the month at position 6 untouched.
  reply.text.replace(static_cast<std::size_t>(reply.ErrorCount.position - 1),
                     std::min<std::size_t>(count.size(), 4), count.substr(0, 4));
  return reply.text;
}

std::string make_aborted_reply(std::string_view request_rest) {
  return padded(std::string(1, REPLY_ABORTED) + std::string(request_rest),
                ProofExchangeText::Length);
}

}  // namespace kelto::posting
