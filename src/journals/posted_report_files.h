// The files of the posted entries report, all read only, and its report output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Where each account stands in the chart, the accounts as lines hold them, with a value of the
// caller's beside each: looked up for every line read, in no order the processor could learn, so
// by a table of their bytes taken as numbers (an account is a few bytes) rather than by halving,
// and with the value in the same slot, so that a line meets both in one piece of memory.
template <typename Value>
class ChartTable {
 public:
  struct Slot {
    std::uint64_t number = 0;
    std::uint32_t place = EMPTY;  // EMPTY in a slot no account takes
    [[no_unique_address]] Value value{};
  };
  void assign(const std::vector<std::string>& chart) {
    std::size_t slots = 16;
    shift_ = 60;
    while (slots < chart.size() * 2) {
      slots *= 2;
      --shift_;
    }
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
    for (std::size_t place = 0; place < chart.size(); ++place) {
      const auto number = as_number(chart[place]);
      auto slot = first_slot(number);
      while (slots_[slot].place != EMPTY && slots_[slot].number != number)
        slot = (slot + 1) & mask_;
      slots_[slot].number = number;
      slots_[slot].place = static_cast<std::uint32_t>(place);
    }
  }
  void clear() { slots_.clear(); }
  std::vector<Slot>& slots() { return slots_; }
  bool empty() const { return slots_.empty(); }
  // The account's slot; null for an account not in the chart.
  const Slot* find(std::string_view account) const {
    if (slots_.empty() || account.size() > sizeof(std::uint64_t)) return nullptr;
    const auto number = as_number(account);
    for (auto slot = first_slot(number); slots_[slot].place != EMPTY; slot = (slot + 1) & mask_) {
      if (slots_[slot].number == number) return &slots_[slot];
    }
    return nullptr;
  }
  Slot* find(std::string_view account) {
    return const_cast<Slot*>(static_cast<const ChartTable&>(*this).find(account));
  }

 private:
  static constexpr std::uint32_t EMPTY = UINT32_MAX;
  // Up to eight bytes as one number, in no order: texts of one length looked up, not sorted. An
  // account as a line holds it is seven bytes, copied as such.
  static std::uint64_t as_number(std::string_view bytes) {
    std::uint64_t number = 0;
    if (bytes.size() == 7) {
      std::memcpy(&number, bytes.data(), 7);
    } else {
      std::memcpy(&number, bytes.data(), bytes.size());
    }
    return number;
  }
  // The number's bits mixed by a multiplication, whose top bits, the ones every bit of the
  // number reaches, give the first slot.
  std::size_t first_slot(std::uint64_t number) const {
    return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ULL) >> shift_);
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 60;  // what is left of a number's 64 bits for the slots
};

// Nothing kept beside an account: only its place.
struct NoValue {};

// What an account's lines of a range add up to, for a summary.
struct AccountTotals {
  long long debit_cents = 0;
  long long credit_cents = 0;
  int lines = 0;
  bool walk = false;  // its lines are to be walked through the account key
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
  using AccountTotals = journals::AccountTotals;
  void total_lines(frame::Frame& frame, std::string_view from, std::string_view through,
                   LineWalk walk = LineWalk::cheaper);
  // Reads every activity record in one pass, for a listing of the whole chart, which then finds
  // each account's records here instead of by two look-ups.
  void keep_activity(frame::Frame& frame);
  // The kept activity record whose key is the one in `wanted`; null when there is none.
  const std::string* kept_activity(const ledger_files::ActivityRecord& wanted) const;
  bool activity_kept() const { return activity_kept_; }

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
  struct EntryName {
    std::string serial, suffix;
  };
  std::optional<std::vector<EntryName>> year_to_date_entries(frame::Frame& frame,
                                                             std::string_view first,
                                                             std::uint64_t last);
  std::optional<double> share_of_lines(frame::Frame& frame, std::string_view from,
                                       std::string_view through);
  bool account_walk_is_cheaper(frame::Frame& frame, std::string_view from,
                               std::string_view through);
  struct PartPlan {
    std::size_t before_last;  // the parts planned before the last one
    std::size_t part_bytes;   // the bound of each of them
    std::size_t last_bytes;   // the bound of the last and of any after it
  };
  PartPlan plan_parts(frame::Frame& frame, std::string_view from, std::string_view through,
                      std::size_t most_bytes);
  template <typename Take>
  bool walk_range_by_account(frame::Frame& frame, std::int16_t operation, std::string_view from,
                             std::string_view through, Take take);

  // The chart's accounts as a line holds them, in order; walking them, the account reached.
  std::vector<std::string> chart_;
  ChartTable<NoValue> chart_places_;
  std::size_t walked_account_ = 0;
  bool by_account_ = false;

  // The activity records by key, when kept.
  std::vector<std::pair<std::string, std::string>> activity_;
  bool activity_kept_ = false;

  std::unique_ptr<GatheredLines> gathered_;
  std::unique_ptr<MergedParts> merged_;
  ChartTable<AccountTotals> totals_;
};

}  // namespace kelto::journals
