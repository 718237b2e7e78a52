// The files of the posted entries report, all read only, and its report output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/report_output.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"

namespace kelto::journals {

// The posted lines of the report's months and their entries, gathered in memory, and sorted
// parts of them merged where they are too many for it.
struct GatheredLines;
struct GatheredPart;
class MergedParts;

// The gathered lines and headers of one part take at most this much memory.
inline constexpr std::size_t MOST_GATHERED_BYTES = 32 * 1024 * 1024;

// Where each account stands in the chart, the accounts as lines hold them: looked up for every
// line read, in no order the processor could learn, so by a table of their bytes taken as
// numbers (an account is a few bytes) rather than by halving.
class ChartPlaces {
 public:
  void assign(const std::vector<std::string>& chart);
  std::optional<std::uint32_t> place_of(std::string_view account) const;

 private:
  static constexpr std::uint32_t EMPTY = UINT32_MAX;
  std::size_t slot_of(std::uint64_t number) const;
  // An account's number beside its place, so that a look-up meets both in one piece of memory.
  struct Slot {
    std::uint64_t number = 0;
    std::uint32_t place = EMPTY;  // EMPTY in a slot no account takes
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 60;  // what is left of a number's 64 bits for the slots
};

struct PostedReportFiles {
  ledger_files::AccountFile accounts;
  ledger_files::ActivityFile activity;
  ledger_files::PostedHeaderFile headers;
  ledger_files::PostedLineFile lines;
  ledger_files::ControlFile control;
  std::unique_ptr<frame::ReportOutput> output;

  PostedReportFiles();
  ~PostedReportFiles();

  // Opens the data files and reads the control record.
  void open(frame::Frame& frame);
  // The program's close list: the chart, the report output, then the other files.
  void close(frame::Frame& frame);

  // Reads the lines of the months `from` to `through` and their headers, each file once in its
  // own order, so that the two reads below are answered from them in the account key's order.
  // Lines that fit in `most_bytes` are sorted in memory; more are sorted part by part into
  // temporary files and merged as they are read, so memory stays bounded whatever the books.
  // Where no temporary file can be made, the reads go to the files through the account key.
  // A short range of a large file is read account by account through the account key instead,
  // each account's lines from its first month of the range; `walk` chooses one way or the other.
  enum class LineWalk { cheaper, whole_file, by_account };
  void gather_lines(frame::Frame& frame, std::string_view from, std::string_view through,
                    std::size_t most_bytes = MOST_GATHERED_BYTES,
                    LineWalk walk = LineWalk::cheaper);
  // A get on the lines' account key (a get-greater-or-equal from the key in lines.record, or a
  // get-next), and a get-equal of the header whose key is in headers.record: answered as their
  // access routines answer them, the record found in the buffer and the status in frame.request.
  void read_line_by_account(frame::Frame& frame);
  void read_header(frame::Frame& frame);

  // What the lines of the months `from` to `through` add up to, account by account, for a
  // summary, which lists no line: each file read once in its own order, nothing sorted. Where
  // the sum of an account's lines could depend on their order (a line of a year-to-date entry,
  // an amount not written as the ledger writes it, a negative one, a total at the limit), the
  // account is left to be walked in the account key's order. A short range of a large file is
  // gathered as gather_lines gathers it instead, and no account has totals.
  struct AccountTotals {
    long long debit_cents = 0;
    long long credit_cents = 0;
    int lines = 0;
    bool walk = false;  // its lines are to be walked through the account key
  };
  void total_lines(frame::Frame& frame, std::string_view from, std::string_view through,
                   LineWalk walk = LineWalk::cheaper);
  // An account's totals, the account as a line holds it; null where its lines are to be walked.
  const AccountTotals* totals_of(std::string_view account) const;

 private:
  // Reads the chart and chooses the walk through the lines; false when the files cannot be read.
  bool start_reading(frame::Frame& frame, std::string_view from, std::string_view through,
                     LineWalk walk);
  void gather(frame::Frame& frame, std::string_view from, std::string_view through,
              std::size_t most_bytes);
  GatheredPart gather_part(frame::Frame& frame, std::int16_t operation, std::string_view from,
                           std::string_view through, std::size_t most_bytes, GatheredPart spare);
  void sort_part(GatheredLines& gathering, const std::vector<std::uint32_t>& account_of,
                 std::size_t chart_size);
  const char* header_for(const GatheredLines& gathered, std::uint32_t line) const;
  // The chart's accounts, in chart_ and chart_places_; false when a file the report reads is
  // not open or its records have no length.
  bool read_chart(frame::Frame& frame);
  std::optional<std::vector<std::uint64_t>> year_to_date_entries(frame::Frame& frame);
  bool account_walk_is_cheaper(frame::Frame& frame, std::string_view from,
                               std::string_view through);
  template <typename Take>
  bool walk_range_by_account(frame::Frame& frame, std::int16_t operation, std::string_view from,
                             std::string_view through, Take take);

  // The chart's accounts as a line holds them, in order; walking them, the account reached.
  std::vector<std::string> chart_;
  ChartPlaces chart_places_;
  std::size_t walked_account_ = 0;
  bool by_account_ = false;

  std::unique_ptr<GatheredLines> gathered_;
  std::unique_ptr<MergedParts> merged_;
  std::vector<AccountTotals> totals_;  // by place in the chart
};

}  // namespace kelto::journals
