// Opening and closing the posted entries report's files, and the lines it gathers in memory.
#include "journals/posted_report_files.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "ledger_files/required_files.h"
#include "platform/scratch_file.h"

namespace kelto::journals {

using namespace ledger_files;

namespace {

// How two records compare by a key: its segments' bytes in order, as the file manager sorts them.
// The segments are a few bytes long: compared in place, byte by byte.
int compare_by_key(const char* a, const char* b, const KeySegments& key) {
  for (const auto& segment : key) {
    const auto* left = reinterpret_cast<const unsigned char*>(a + segment.position - 1);
    const auto* right = reinterpret_cast<const unsigned char*>(b + segment.position - 1);
    for (int i = 0; i < segment.length; ++i) {
      if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
  }
  return 0;
}

// A record's key: its segments' bytes one after the other, into `bytes`.
void take_key(std::string& bytes, std::string_view record, const KeySegments& key) {
  bytes.clear();
  for (const auto& segment : key) {
    bytes.append(record.substr(static_cast<std::size_t>(segment.position - 1),
                               static_cast<std::size_t>(segment.length)));
  }
}

std::string key_bytes(std::string_view record, const KeySegments& key) {
  std::string bytes;
  take_key(bytes, record, key);
  return bytes;
}

// The bytes of a key, as key_bytes gives them, put back into a record's fields.
void put_key(std::string& record, std::string_view bytes, const KeySegments& key) {
  for (const auto& segment : key) {
    const auto length = static_cast<std::size_t>(segment.length);
    record.replace(static_cast<std::size_t>(segment.position - 1), length, bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
}

// Up to eight bytes as one number that sorts as the bytes do, for texts of one length.
std::uint64_t packed(std::string_view bytes) {
  std::uint64_t number = 0;
  for (const char c : bytes) number = number << 8 | static_cast<unsigned char>(c);
  return number;
}

// The months from `from` through `through`, as comparing the texts of periods says: periods of
// four characters, as the fields hold them, compare as numbers of their bytes, without a call
// for each line.
class PeriodRange {
 public:
  PeriodRange(std::string_view from, std::string_view through)
      : from_(from),
        through_(through),
        as_numbers_(from.size() == PERIOD_WIDTH && through.size() == PERIOD_WIDTH),
        first_(packed(from)),
        last_(packed(through)) {}
  bool holds(std::string_view period) const {
    if (as_numbers_ && period.size() == PERIOD_WIDTH) {
      const auto number = packed(period);
      return number >= first_ && number <= last_;
    }
    return period >= from_ && period <= through_;
  }

 private:
  static constexpr std::size_t PERIOD_WIDTH = 4;
  std::string_view from_, through_;
  bool as_numbers_;
  std::uint64_t first_, last_;
};

bool found(const frame::Frame& frame) { return frame.request.Status == platform::STATUS_OK; }

// The records of a file in the order of key `key`, each handed to `take` as its access routine
// gives it, until `take` answers false: the first through the routine itself with `operation` (from
// the first record, or from the key in the record's buffer), the rest read on from there in one
// go, each checked as the routine checks a record it reads (its length; a line's scramble and
// checksum). OP_GET_NEXT goes on after the record a walk before stopped at. False once the file
// has no more records.
template <typename File, typename Take>
bool read_file_on(frame::Frame& frame, File& file, std::int16_t operation, Take take, int key = 0) {
  auto& request = frame.request;
  if (operation != platform::OP_GET_NEXT) {
    if (operation == platform::OP_GET_FIRST) file.record.clear();
    request.Operation = operation;
    access_with_key(frame, file, key);
    if (!found(frame)) return false;
    if (!take(file.record)) return true;
  }
  request.FileName = file.name(frame);
  request.KeyNumber = static_cast<std::int16_t>(key);
  request.StateWord1 = file.state().word1;
  request.StateWord2 = file.state().word2;
  bool stopped = false;
  frame.files.read_onward(request, file.record.text, [&](std::string&) {
    file.check_record_read(frame, platform::OP_GET_NEXT);
    stopped = !take(file.record);
    return !stopped;
  });
  if (request.ErrorNumber != 0) {
    throw frame::RunTimeError(request.ErrorNumber, frame::file_failure(frame));
  }
  return stopped;
}

template <typename File, typename Take>
void for_each_record(frame::Frame& frame, File& file, Take take) {
  read_file_on(frame, file, platform::OP_GET_FIRST, [&](const auto& record) {
    take(record);
    return true;
  });
}

}  // namespace

// Records of one length, kept in pieces so that growing never copies them.
class RecordStore {
 public:
  explicit RecordStore(std::size_t length) : length_(length) {}
  void add(std::string_view record) {
    const auto piece = count_ / PER_PIECE;
    if (piece == pieces_.size()) {
      pieces_.push_back(std::make_unique_for_overwrite<char[]>(PER_PIECE * length_));
    }
    record.copy(pieces_[piece].get() + count_ % PER_PIECE * length_, length_);
    ++count_;
  }
  // Empty again, its pieces kept for the records that come next.
  void clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  // The memory the records take: a piece's pages are given it as records first reach them.
  std::size_t bytes() const { return count_ * length_; }
  std::size_t length() const { return length_; }
  const char* at(std::size_t i) const {
    return pieces_[i / PER_PIECE].get() + i % PER_PIECE * length_;
  }

 private:
  static constexpr std::size_t PER_PIECE = 4096;
  std::size_t length_;
  std::size_t count_ = 0;
  std::vector<std::unique_ptr<char[]>> pieces_;
};

struct GatheredLines {
  GatheredLines(std::size_t line_length, std::size_t header_length)
      : lines(line_length), headers(header_length) {}
  RecordStore lines;                 // the plain lines, in entry order
  std::vector<std::uint32_t> order;  // the lines by account key, then by entry key
  std::size_t next = 0;              // where in `order` a get-next goes on
  RecordStore headers;               // in their key's order
  // Each line's header in `headers`, or NO_HEADER; and the line last given.
  std::vector<std::uint32_t> header_of;
  std::uint32_t last_line = NO_HEADER;
  static constexpr std::uint32_t NO_HEADER = UINT32_MAX;

  // Empty again, keeping its memory: the next part fills the pages this one was given.
  void clear() {
    lines.clear();
    order.clear();
    next = 0;
    headers.clear();
    header_of.clear();
    last_line = NO_HEADER;
  }
};

namespace {

// A gathered header by its key, found by halving: the headers are kept in their key's order.
const char* find_header(const GatheredLines& gathered, KeySegments key, const char* wanted) {
  const auto& all = gathered.headers;
  std::size_t low = 0;
  std::size_t high = all.size();
  while (low < high) {
    const auto middle = low + (high - low) / 2;
    const int order = compare_by_key(all.at(middle), wanted, key);
    if (order == 0) return all.at(middle);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

// A scattered record a loop will take a few turns later, asked of memory now.
constexpr std::size_t FETCHED_AHEAD = 8;
void fetch_soon(const char* record, std::size_t length) {
  __builtin_prefetch(record);
  __builtin_prefetch(record + length - 1);
}

// Counting sorts take at most this many places.
constexpr std::size_t MOST_COUNTED_PLACES = 4 * 1024 * 1024;

// The lines by account, then by the values of one segment of theirs, each counted into place:
// within one value they keep the entry order. False, and nothing done, for a segment of more
// than eight bytes or more values than are worth counting.
bool count_by_account_and_segment(GatheredLines& gathered,
                                  const std::vector<std::uint32_t>& account_of,
                                  std::size_t accounts, const platform::KeySegment& segment) {
  constexpr std::size_t MOST_VALUES = 64;  // a report's months, as a rule
  const auto& stored = gathered.lines;
  const auto start = static_cast<std::size_t>(segment.position - 1);
  const auto length = static_cast<std::size_t>(segment.length);
  if (segment.position < 1 || length > 8 || start + length > stored.length()) return false;
  // Each line's value as its place among the values met, the last one met looked at first.
  std::vector<std::uint64_t> values;
  std::vector<std::uint32_t> place_of(stored.size());
  std::uint32_t last = 0;
  for (std::size_t line = 0; line < stored.size(); ++line) {
    const auto value = packed(std::string_view(stored.at(line) + start, length));
    if (values.empty() || values[last] != value) {
      last = static_cast<std::uint32_t>(std::find(values.begin(), values.end(), value) -
                                        values.begin());
      if (last == values.size()) {
        if (values.size() == MOST_VALUES) return false;
        values.push_back(value);
      }
    }
    place_of[line] = last;
  }
  if (accounts > MOST_COUNTED_PLACES / std::max<std::size_t>(values.size(), 1)) return false;
  std::vector<std::uint32_t> rank_of(values.size());
  {
    auto sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < values.size(); ++i) {
      rank_of[i] = static_cast<std::uint32_t>(
          std::lower_bound(sorted.begin(), sorted.end(), values[i]) - sorted.begin());
    }
  }
  std::vector<std::uint32_t> starts(accounts * values.size() + 1, 0);
  for (std::size_t line = 0; line < stored.size(); ++line) {
    place_of[line] =
        static_cast<std::uint32_t>(account_of[line] * values.size() + rank_of[place_of[line]]);
    ++starts[place_of[line] + 1];
  }
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  gathered.order.resize(stored.size());
  for (std::size_t line = 0; line < stored.size(); ++line) {
    gathered.order[starts[place_of[line]]++] = static_cast<std::uint32_t>(line);
  }
  return true;
}

// The lines by account, counted into place keeping the entry order, then each account's lines
// sorted by the rest of the account key.
void sort_by_account_key(GatheredLines& gathered, const std::vector<std::uint32_t>& account_of,
                         std::size_t accounts, const KeySegments& rest) {
  std::vector<std::uint32_t> starts(accounts + 1, 0);
  for (const auto account : account_of) ++starts[account + 1];
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  gathered.order.resize(account_of.size());
  auto placed = starts;
  for (std::size_t i = 0; i < account_of.size(); ++i) {
    gathered.order[placed[account_of[i]]++] = static_cast<std::uint32_t>(i);
  }
  const auto& stored = gathered.lines;
  for (std::size_t account = 0; account < accounts; ++account) {
    std::stable_sort(gathered.order.begin() + starts[account],
                     gathered.order.begin() + starts[account + 1],
                     [&](std::uint32_t a, std::uint32_t b) {
                       return compare_by_key(stored.at(a), stored.at(b), rest) < 0;
                     });
  }
}

}  // namespace

PostedReportFiles::PostedReportFiles() = default;
PostedReportFiles::~PostedReportFiles() = default;

void PostedReportFiles::open(frame::Frame& frame) {
  open_required_file(frame, accounts);
  open_required_file(frame, activity);
  open_required_file(frame, headers);
  open_required_file(frame, lines);
  open_required_file(frame, control);
  read_control_record(frame, control, NameAfter::report_output);
}

void PostedReportFiles::close(frame::Frame& frame) {
  close_data_file(frame, accounts);
  if (output) {
    auto closing = std::move(output);
    closing->close();
  }
  close_data_file(frame, activity);
  close_data_file(frame, headers);
  close_data_file(frame, lines);
  close_data_file(frame, control);
}

// The lines of one part of GLPSTAMT gathered with their headers, and what sorting them needs.
struct GatheredPart {
  std::unique_ptr<GatheredLines> gathering;
  std::vector<std::uint32_t> account_of;  // each kept line's place in the chart
  bool last = false;                      // the lines file has no more after this part
};

// Sorted parts of the range's lines read back merged in the lines' account order, so that a range
// larger than memory is read once, each file in its own order, and listed in the account key's
// order. Every part but the last is written out to a file of its own with each line's header
// beside it; the last stays in memory, sorted where it was gathered, and is read from there.
class MergedParts {
 public:
  using HeaderOf = std::function<const char*(std::uint32_t)>;

  MergedParts(KeySegments account_key, std::size_t line_length, std::size_t header_length)
      : runs_(platform::joined_segments(account_key)),
        line_length_(line_length),
        header_length_(header_length),
        record_length_(line_length + 1 + header_length) {}
  MergedParts(const MergedParts&) = delete;
  MergedParts& operator=(const MergedParts&) = delete;

  // Writes one part's lines in their order; false when its file could not be made or written.
  bool write_part(const GatheredLines& gathered, const HeaderOf& header_of) {
    std::unique_ptr<platform::ScratchFile> file;
    try {
      file = std::make_unique<platform::ScratchFile>();
    } catch (const platform::ScratchFailure&) {
      return false;
    }
    // Written and read back in large pieces: a part is tens of megabytes.
    std::string pending;
    pending.reserve(PART_BUFFER_BYTES + record_length_);
    const std::string no_header(header_length_, '\0');
    const auto& order = gathered.order;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // The lines are taken in a scattered order: those a few places on are fetched meanwhile.
      if (i + FETCHED_AHEAD < order.size())
        fetch_line_soon(gathered, header_of, order[i + FETCHED_AHEAD]);
      const auto line = order[i];
      const char* header = header_of(line);
      pending.append(gathered.lines.at(line), line_length_);
      pending += header ? 'H' : '-';
      pending.append(header ? header : no_header.data(), header_length_);
      if (pending.size() >= PART_BUFFER_BYTES && !append(*file, pending, PART_BUFFER_BYTES)) {
        return false;
      }
    }
    if (!append(*file, pending, pending.size())) return false;
    sources_.emplace_back().file = std::move(file);
    return true;
  }
  // Takes the last part as it stands, sorted, to be read from memory.
  void keep_part(std::unique_ptr<GatheredLines> gathered, HeaderOf header_of) {
    kept_ = std::move(gathered);
    kept_header_of_ = std::move(header_of);
    sources_.emplace_back();
  }

  // Begins the merge from the first line of every part.
  void start() {
    heap_.clear();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      auto& source = sources_[i];
      source.blocks[source.block].clear();
      source.read_to = source.at = 0;
      if (read_next(i)) heap_.push_back(i);
    }
    std::make_heap(heap_.begin(), heap_.end(), later_);
    given_ = {};
    before_given_ = nullptr;
    give_again_ = passed_over_ = false;
  }
  // Goes on to the first line at or after the one whose key is in `wanted`. The line last given
  // is given again when it is that line, as after a walk read one line past an account's last;
  // a key before the lines given, or before those passed over since, starts the merge again.
  void seek(const char* wanted) {
    if (given_.line && compare_lines(given_.line, wanted) >= 0) {
      if (!before_given_ || compare_lines(before_given_, wanted) < 0) {
        give_again_ = true;
        return;
      }
      start();
    }
    const char* passed = nullptr;
    while (!heap_.empty() && compare_lines(sources_[heap_.front()].at_line.line, wanted) < 0) {
      passed = sources_[heap_.front()].at_line.line;
      pop();
    }
    // The last line passed over comes just before the next one given, not the line given before
    // the seek: it is copied, as its block may be read over before a seek looks back at it.
    if (passed) {
      passed_.assign(passed, line_length_);
      passed_over_ = true;
    }
  }
  // The next line, or null at the end. It stays where it is until the line after the next is
  // given, so that a seek can look back at it.
  const char* next() {
    if (std::exchange(give_again_, false)) return given_.line;
    if (heap_.empty()) return nullptr;
    before_given_ = std::exchange(passed_over_, false) ? passed_.data() : given_.line;
    given_ = sources_[heap_.front()].at_line;
    pop();
    return given_.line;
  }
  // The header of the line last given, or null when it had none.
  const char* given_header() const { return given_.header; }

 private:
  static constexpr std::size_t PART_BUFFER_BYTES = 256 * 1024;
  struct Line {
    const char* line = nullptr;
    const char* header = nullptr;  // null when the line's entry has no header
  };
  // A part written out is read back a block at a time, into two blocks in turn: the lines given
  // from one stay where they are while the next is read into the other. The part kept in memory
  // has no file.
  struct Source {
    Line at_line;  // the part's line the merge stands at
    std::unique_ptr<platform::ScratchFile> file;
    std::string blocks[2];      // whole lines only
    int block = 0;              // the block being read
    std::uint64_t read_to = 0;  // where in the file the next block starts
    std::size_t at = 0;         // the next line in the block, or in the kept part's order
  };
  // A block of whole lines, about PART_BUFFER_BYTES, and at least two of them, so that the two
  // lines a seek looks at are never both in a block being read again.
  std::size_t block_bytes() const {
    return std::max<std::size_t>(2, PART_BUFFER_BYTES / record_length_) * record_length_;
  }
  static void fetch_line_soon(const GatheredLines& gathered, const HeaderOf& header_of,
                              std::uint32_t line) {
    fetch_soon(gathered.lines.at(line), gathered.lines.length());
    if (const char* header = header_of(line)) fetch_soon(header, gathered.headers.length());
  }
  // Writes the first `count` bytes pending, and keeps the rest for the next write: a part is
  // written in blocks of PART_BUFFER_BYTES, each of whole pages of the file, which cost less to
  // write than pieces that begin and end inside pages.
  static bool append(platform::ScratchFile& file, std::string& pending, std::size_t count) {
    try {
      file.append(std::string_view(pending).substr(0, count));
    } catch (const platform::ScratchFailure&) {
      return false;
    }
    pending.erase(0, count);
    return true;
  }
  bool read_next(std::size_t i) {
    auto& source = sources_[i];
    if (!source.file) return read_next_kept(source);
    if (source.at + record_length_ > source.blocks[source.block].size()) {
      // At the end, the block that was read last is left as it is: a seek may look back into it.
      if (source.read_to >= source.file->size()) return false;
      source.block ^= 1;
      auto& block = source.blocks[source.block];
      try {
        source.file->read_at(source.read_to, block_bytes(), block);
      } catch (const platform::ScratchFailure&) {
        throw frame::error_in_nothing(frame::ERR_FILE_ACCESS,
                                      "a sorted part of the posted lines could not be read back");
      }
      source.read_to += block.size();
      source.at = 0;
      if (block.size() < record_length_) return false;
    }
    const char* record = source.blocks[source.block].data() + source.at;
    source.at += record_length_;
    source.at_line = {record, record[line_length_] == 'H' ? record + line_length_ + 1 : nullptr};
    return true;
  }
  bool read_next_kept(Source& source) {
    const auto& order = kept_->order;
    if (source.at >= order.size()) return false;
    // The lines are taken in a scattered order: those a few places on are fetched meanwhile.
    if (source.at + FETCHED_AHEAD < order.size()) {
      fetch_line_soon(*kept_, kept_header_of_, order[source.at + FETCHED_AHEAD]);
    }
    const auto line = order[source.at++];
    source.at_line = {kept_->lines.at(line), kept_header_of_(line)};
    return true;
  }
  // The top part goes on to its next line and sinks to its place among the others; a part at
  // its end leaves them.
  void pop() {
    if (!read_next(heap_.front())) {
      std::pop_heap(heap_.begin(), heap_.end(), later_);
      heap_.pop_back();
      return;
    }
    for (std::size_t at = 0;;) {
      auto child = 2 * at + 1;
      if (child >= heap_.size()) return;
      if (child + 1 < heap_.size() && later_(heap_[child], heap_[child + 1])) ++child;
      if (!later_(heap_[at], heap_[child])) return;
      std::swap(heap_[at], heap_[child]);
      at = child;
    }
  }
  // Two lines by the account key: its segments that follow one another in a line compared as
  // one run of bytes.
  int compare_lines(const char* a, const char* b) const {
    for (const auto& run : runs_) {
      const auto start = static_cast<std::size_t>(run.position - 1);
      if (const int order =
              std::memcmp(a + start, b + start, static_cast<std::size_t>(run.length))) {
        return order;
      }
    }
    return 0;
  }

  std::vector<platform::KeySegment> runs_;  // the account key's runs of bytes
  std::size_t line_length_, header_length_, record_length_;
  std::vector<Source> sources_;  // in the parts' order, the one kept in memory last
  std::unique_ptr<GatheredLines> kept_;
  HeaderOf kept_header_of_;
  // The parts by their current lines, the smallest key on top; of two lines the same in the
  // whole key, the one of the earlier part (entry order) first.
  struct Later {
    const MergedParts* merged;
    bool operator()(std::size_t a, std::size_t b) const {
      const auto& sources = merged->sources_;
      const int order = merged->compare_lines(sources[a].at_line.line, sources[b].at_line.line);
      return order != 0 ? order > 0 : a > b;
    }
  };
  Later later_{this};
  std::vector<std::size_t> heap_;
  Line given_;
  const char* before_given_ = nullptr;  // the line that comes before the one given
  std::string passed_;                  // the last line a seek passed over
  bool give_again_ = false, passed_over_ = false;
};

namespace {

// Walked account by account only where the account key begins with the account and the month,
// so that an account's lines of the range follow one another in it.
bool begins_with_account_and_month(ledger_files::KeySegments account_key) {
  return account_key.size() >= 2 &&
         account_key[0] == platform::KeySegment{JournalLineRecord::Account.position,
                                                JournalLineRecord::Account.width} &&
         account_key[1] == platform::KeySegment{JournalLineRecord::LinePeriod.position,
                                                JournalLineRecord::LinePeriod.width};
}

}  // namespace

void PostedReportFiles::gather_lines(frame::Frame& frame, std::string_view from,
                                     std::string_view through, std::size_t most_bytes,
                                     LineWalk walk) {
  if (start_reading(frame, from, through, walk)) gather(frame, from, through, most_bytes);
}

bool PostedReportFiles::start_reading(frame::Frame& frame, std::string_view from,
                                      std::string_view through, LineWalk walk) {
  if (!read_chart(frame)) return false;
  by_account_ = begins_with_account_and_month(lines.entry().keys[ACCOUNT_ORDER_KEY]) &&
                (walk == LineWalk::by_account ||
                 (walk == LineWalk::cheaper && account_walk_is_cheaper(frame, from, through)));
  return true;
}

void PostedReportFiles::gather(frame::Frame& frame, std::string_view from, std::string_view through,
                               std::size_t most_bytes) {
  const auto line_length = lines.record.text.size();
  const auto header_length = headers.record.text.size();
  // Part by part, each as large as memory allows: alone, it answers from memory; else each but
  // the last is written out sorted, and the parts are merged as the lines are asked for.
  std::unique_ptr<MergedParts> merged;
  std::int16_t operation = platform::OP_GET_FIRST;
  GatheredPart spare;  // a part written out, whose memory the next one takes over
  const auto plan = plan_parts(frame, from, through, most_bytes);
  for (std::size_t made = 0;; ++made) {
    const auto bound = made < plan.before_last ? plan.part_bytes : plan.last_bytes;
    auto part = gather_part(frame, operation, from, through, bound, std::move(spare));
    operation = platform::OP_GET_NEXT;
    sort_part(*part.gathering, part.account_of, chart_.size());
    if (part.last && !merged) {
      gathered_ = std::move(part.gathering);
      return;
    }
    if (!merged) {
      merged = std::make_unique<MergedParts>(lines.entry().keys[ACCOUNT_ORDER_KEY], line_length,
                                             header_length);
    }
    const auto* gathered = part.gathering.get();
    auto header_of = [this, gathered](std::uint32_t line) { return header_for(*gathered, line); };
    if (part.last) {
      merged->keep_part(std::move(part.gathering), header_of);
      break;
    }
    // Without a place for the parts, every line is read through the account key instead.
    if (!merged->write_part(*gathered, header_of)) return;
    spare = std::move(part);
  }
  merged->start();
  merged_ = std::move(merged);
}

bool PostedReportFiles::read_chart(frame::Frame& frame) {
  gathered_.reset();
  merged_.reset();
  totals_.clear();
  activity_.clear();
  activity_kept_ = false;
  chart_.clear();
  if (!accounts.is_open() || !lines.is_open() || !headers.is_open()) return false;
  if (lines.record.text.empty() || headers.record.text.empty()) return false;
  // A line is looked for by its account as the chart gives it; a line of an account not in the
  // chart, or of a month before `from` (it sorts before where its account's lines are looked
  // for), or after `through` (it ends its account's lines), is never listed.
  JournalLineRecord wanted;
  for_each_record(frame, accounts, [&](const AccountRecord& account) {
    wanted.set(JournalLineRecord::Account, account.get(AccountRecord::Account));
    chart_.emplace_back(field_slice(wanted.text, JournalLineRecord::Account));
  });
  std::sort(chart_.begin(), chart_.end());
  chart_.erase(std::unique(chart_.begin(), chart_.end()), chart_.end());
  // The accounts are a few bytes each: looked for as numbers.
  static_assert(JournalLineRecord::Account.width <= 8);
  chart_places_.assign(chart_);
  return true;
}

namespace {

// An entry's header key as a number that sorts as the key does (packed), from the fields of one
// of its lines, for a header key of at most eight bytes; the key's bytes stand in bytes().
int key_length(KeySegments key) {
  int length = 0;
  for (const auto& segment : key) length += segment.length;
  return length;
}

// How many of a key's first bytes are a record's own bytes from `position` on, one after the
// other: the segments taken while each begins where the one before it ended.
int bytes_in_a_run(KeySegments key, int position) {
  int bytes = 0;
  for (const auto& segment : key) {
    if (segment.position != position + bytes) break;
    bytes += segment.length;
  }
  return bytes;
}

class EntryKeyOfLine {
 public:
  // The header key of the serial number and suffix, side by side, and nothing else.
  explicit EntryKeyOfLine(KeySegments key)
      : key_(key),
        direct_(key_length(key) == WIDTH &&
                bytes_in_a_run(key, PostedHeaderRecord::SerialNumber.position) == WIDTH) {}
  static bool fits(KeySegments key) { return key_length(key) <= int{sizeof(std::uint64_t)}; }
  std::uint64_t operator()(const JournalLineRecord& line) {
    // An entry's lines follow one another: its key is worked out once, when the serial number
    // and suffix (side by side in a line, read as one number) change.
    field_slice(line.text, JournalLineRecord::SerialSuffix);  // a line cut short before it throws
    std::uint64_t serial = 0;
    std::memcpy(&serial, line.text.data() + START, WIDTH);
    if (known_ && serial == serial_) return number_;
    serial_ = serial;
    known_ = true;
    const std::string_view raw(line.text.data() + START, WIDTH);
    // A header key of the serial number and suffix as they stand holds the line's own bytes,
    // where they hold no blank that setting the fields would move.
    if (direct_ && raw.find(' ') == std::string_view::npos) {
      bytes_.assign(raw);
    } else {
      entry_.clear();
      entry_.set(PostedHeaderRecord::SerialNumber, line.get(JournalLineRecord::SerialNumber));
      entry_.set(PostedHeaderRecord::SerialSuffix, line.get(JournalLineRecord::SerialSuffix));
      take_key(bytes_, entry_.text, key_);
    }
    number_ = packed(bytes_);
    return number_;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  static_assert(JournalLineRecord::SerialSuffix.position ==
                    JournalLineRecord::SerialNumber.position +
                        JournalLineRecord::SerialNumber.width &&
                PostedHeaderRecord::SerialSuffix.position ==
                    PostedHeaderRecord::SerialNumber.position +
                        PostedHeaderRecord::SerialNumber.width &&
                JournalLineRecord::SerialNumber.width == PostedHeaderRecord::SerialNumber.width &&
                JournalLineRecord::SerialSuffix.width == PostedHeaderRecord::SerialSuffix.width);
  static constexpr auto START =
      static_cast<std::size_t>(JournalLineRecord::SerialNumber.position - 1);
  static constexpr int WIDTH =
      JournalLineRecord::SerialNumber.width + JournalLineRecord::SerialSuffix.width;
  static_assert(WIDTH <= int{sizeof(std::uint64_t)});

  KeySegments key_;
  bool direct_;
  PostedHeaderRecord entry_;
  std::string bytes_;
  bool known_ = false;
  std::uint64_t serial_ = 0;
  std::uint64_t number_ = 0;
};

// An amount's cents where adding it in any order gives what adding it in the account key's order
// gives: written as the ledger writes it, and not negative.
std::optional<long long> orderless_cents(std::string_view amount) {
  if (const auto cents = frame::right_aligned_cents(amount)) return cents;
  const auto cents = frame::plain_amount_cents(amount);
  if (!cents || *cents < 0) return std::nullopt;
  return cents;
}

}  // namespace

// The year-to-date entries from the entry whose header key is `first` through the one numbered
// `last` (as packed gives it), each by its serial number and suffix; nullopt when there are more
// than are worth keeping.
std::optional<std::vector<PostedReportFiles::EntryName>> PostedReportFiles::year_to_date_entries(
    frame::Frame& frame, std::string_view first, std::uint64_t last) {
  constexpr std::size_t MOST_KEPT = 1024 * 1024;
  const auto& header_key = headers.entry().keys[0];
  std::vector<EntryName> entries;
  bool kept = true;
  std::string key;
  headers.record.clear();
  put_key(headers.record.text, first, header_key);
  read_file_on(
      frame, headers, platform::OP_GET_GREATER_OR_EQUAL, [&](const PostedHeaderRecord& header) {
        take_key(key, header.text, header_key);
        if (packed(key) > last) return false;
        const auto kind = field_slice(header.text, PostedHeaderRecord::EntryKind);
        if (entry_kind_of(kind.empty() ? ' ' : kind.front()) == EntryKindValue::year_to_date) {
          kept = entries.size() < MOST_KEPT;
          if (kept) {
            entries.push_back({header.get(PostedHeaderRecord::SerialNumber),
                               header.get(PostedHeaderRecord::SerialSuffix)});
          }
        }
        return kept;
      });
  if (!kept) return std::nullopt;
  return entries;
}

namespace {

// Whether a key begins with the fields that name a line's entry, its serial number and suffix
// side by side, so that an entry's lines follow one another in it.
bool begins_with_the_entry(ledger_files::KeySegments key) {
  static_assert(JournalLineRecord::SerialSuffix.position ==
                JournalLineRecord::SerialNumber.position + JournalLineRecord::SerialNumber.width);
  return bytes_in_a_run(key, JournalLineRecord::SerialNumber.position) >=
         JournalLineRecord::SerialNumber.width + JournalLineRecord::SerialSuffix.width;
}

}  // namespace

void PostedReportFiles::total_lines(frame::Frame& frame, std::string_view from,
                                    std::string_view through, LineWalk walk) {
  if (!start_reading(frame, from, through, walk)) return;
  const auto& header_key = headers.entry().keys[0];
  if (by_account_ || !EntryKeyOfLine::fits(header_key) ||
      !begins_with_the_entry(lines.entry().keys[0])) {
    return gather(frame, from, through, MOST_GATHERED_BYTES);
  }
  totals_.assign(chart_);
  EntryKeyOfLine entry_key(header_key);
  std::string first_bytes;  // the first entry of the lines totalled, and the last
  std::uint64_t first = UINT64_MAX, last = 0;
  const PeriodRange range(from, through);
  for_each_record(frame, lines, [&](const JournalLineRecord& line) {
    if (!range.holds(field_slice(line.text, JournalLineRecord::LinePeriod))) return;
    auto* slot = totals_.find(field_slice(line.text, JournalLineRecord::Account));
    if (!slot) return;
    const auto entry = entry_key(line);
    if (entry < first) {
      first = entry;
      first_bytes = entry_key.bytes();
    }
    last = std::max(last, entry);
    auto& totals = slot->value;
    ++totals.lines;
    if (totals.walk) return;
    const auto debit = orderless_cents(field_slice(line.text, JournalLineRecord::DebitAmount));
    const auto credit = orderless_cents(field_slice(line.text, JournalLineRecord::CreditAmount));
    // Below the limit, a total of amounts none of them negative was below it all along.
    totals.walk = !debit || !credit ||
                  totals.debit_cents + *debit >= frame::DECIMAL_OVERFLOW_LIMIT ||
                  totals.credit_cents + *credit >= frame::DECIMAL_OVERFLOW_LIMIT;
    if (totals.walk) return;
    totals.debit_cents += *debit;
    totals.credit_cents += *credit;
  });
  if (first > last) return;
  // A line of a year-to-date entry adds up apart: the accounts of such lines are walked. The
  // headers are read from the first entry of the lines totalled to the last, as the detail reads
  // them, and each year-to-date entry's lines are read again to find its accounts.
  const auto year_to_date = year_to_date_entries(frame, first_bytes, last);
  if (!year_to_date) {
    for (auto& slot : totals_.slots()) slot.value.walk = true;
    return;
  }
  auto& wanted = lines.record;
  for (const auto& [serial, suffix] : *year_to_date) {
    wanted.clear();
    wanted.set(JournalLineRecord::SerialNumber, serial);
    wanted.set(JournalLineRecord::SerialSuffix, suffix);
    read_file_on(frame, lines, platform::OP_GET_GREATER_OR_EQUAL,
                 [&](const JournalLineRecord& line) {
                   if (line.get(JournalLineRecord::SerialNumber) != serial ||
                       line.get(JournalLineRecord::SerialSuffix) != suffix) {
                     return false;
                   }
                   if (range.holds(field_slice(line.text, JournalLineRecord::LinePeriod))) {
                     auto* slot = totals_.find(field_slice(line.text, JournalLineRecord::Account));
                     if (slot) slot->value.walk = true;
                   }
                   return true;
                 });
  }
}

void PostedReportFiles::keep_activity(frame::Frame& frame) {
  const auto& key = activity.entry().keys[0];
  activity_.clear();
  for_each_record(frame, activity, [&](const ActivityRecord& record) {
    activity_.emplace_back(key_bytes(record.text, key), record.text);
  });
  std::sort(activity_.begin(), activity_.end());
  activity_kept_ = true;
}

const std::string* PostedReportFiles::kept_activity(const ActivityRecord& wanted) const {
  if (!activity_kept_) return nullptr;
  const auto key = key_bytes(wanted.text, activity.entry().keys[0]);
  const auto found =
      std::lower_bound(activity_.begin(), activity_.end(), key,
                       [](const std::pair<std::string, std::string>& kept,
                          const std::string& looked_for) { return kept.first < looked_for; });
  return found != activity_.end() && found->first == key ? &found->second : nullptr;
}

const PostedReportFiles::AccountTotals* PostedReportFiles::totals_of(
    std::string_view account) const {
  const auto* slot = totals_.find(account);
  if (!slot || chart_[slot->place] != account || slot->value.walk) return nullptr;
  return &slot->value;
}

namespace {

// The headers of a part's entries, whose keys `entries` holds in order, from the first to the
// last; each line of `entry_of` (its entry's place in `entries`) is given its entry's header.
void gather_headers(frame::Frame& frame, ledger_files::PostedHeaderFile& headers,
                    const std::vector<std::string>& entries,
                    const std::vector<std::uint32_t>& entry_of, GatheredLines& gathering) {
  const auto& header_key = headers.entry().keys[0];
  std::vector<std::uint32_t> header_of_entry(entries.size(), GatheredLines::NO_HEADER);
  headers.record.clear();
  put_key(headers.record.text, entries.front(), header_key);
  // The headers come in their key's order, as the entries stand: the two are walked side by side.
  std::size_t next_entry = 0;
  std::string key;
  read_file_on(frame, headers, platform::OP_GET_GREATER_OR_EQUAL,
               [&](const PostedHeaderRecord& header) {
                 take_key(key, header.text, header_key);
                 while (next_entry < entries.size() && entries[next_entry] < key) ++next_entry;
                 if (next_entry == entries.size()) return false;
                 if (entries[next_entry] != key) return true;
                 header_of_entry[next_entry] = static_cast<std::uint32_t>(gathering.headers.size());
                 gathering.headers.add(header.text);
                 return true;
               });
  gathering.header_of.reserve(entry_of.size());
  for (const auto entry_number : entry_of) {
    gathering.header_of.push_back(header_of_entry[entry_number]);
  }
}

}  // namespace

// The lines of the range from where the walk through GLPSTAMT stands, until they fill
// `most_bytes` or the file ends, with the headers of their entries.
GatheredPart PostedReportFiles::gather_part(frame::Frame& frame, std::int16_t operation,
                                            std::string_view from, std::string_view through,
                                            std::size_t most_bytes, GatheredPart spare) {
  GatheredPart part = std::move(spare);
  if (part.gathering) {
    part.gathering->clear();
  } else {
    part.gathering =
        std::make_unique<GatheredLines>(lines.record.text.size(), headers.record.text.size());
  }
  part.account_of.clear();
  part.last = false;
  auto& gathering = *part.gathering;
  std::vector<std::string> entries;     // the header keys of the lines kept
  std::vector<std::uint32_t> entry_of;  // each kept line's place in `entries`
  const auto& header_key = headers.entry().keys[0];
  PostedHeaderRecord entry;
  std::string last_serial, last_suffix;
  const auto full = [&] {
    return gathering.lines.bytes() + entries.size() * headers.record.text.size() > most_bytes;
  };
  const PeriodRange range(from, through);
  const auto keep = [&](const JournalLineRecord& line) {
    if (!range.holds(field_slice(line.text, JournalLineRecord::LinePeriod))) return true;
    const auto* account = chart_places_.find(field_slice(line.text, JournalLineRecord::Account));
    if (!account) return true;
    gathering.lines.add(line.text);
    part.account_of.push_back(account->place);
    // The lines come in entry order: an entry's lines follow one another.
    const auto serial = field_slice(line.text, JournalLineRecord::SerialNumber);
    const auto suffix = field_slice(line.text, JournalLineRecord::SerialSuffix);
    if (entries.empty() || serial != last_serial || suffix != last_suffix) {
      last_serial.assign(serial);
      last_suffix.assign(suffix);
      entry.clear();
      entry.set(PostedHeaderRecord::SerialNumber, line.get(JournalLineRecord::SerialNumber));
      entry.set(PostedHeaderRecord::SerialSuffix, line.get(JournalLineRecord::SerialSuffix));
      entries.push_back(key_bytes(entry.text, header_key));
    }
    entry_of.push_back(static_cast<std::uint32_t>(entries.size() - 1));
    return !full();
  };
  part.last = by_account_ ? !walk_range_by_account(frame, operation, from, through, keep)
                          : !read_file_on(frame, lines, operation, keep);
  if (entries.empty()) return part;
  // Read in the file's order, the lines come in their entries' order; walked account by
  // account, they meet their entries out of order, and each entry is met again and again: the
  // entries are put in their key's order, once each, and each line told where its entry went.
  if (!std::is_sorted(entries.begin(), entries.end())) {
    std::vector<std::uint32_t> by_key(entries.size());
    std::iota(by_key.begin(), by_key.end(), 0);
    std::sort(by_key.begin(), by_key.end(),
              [&](std::uint32_t a, std::uint32_t b) { return entries[a] < entries[b]; });
    std::vector<std::string> in_order;
    std::vector<std::uint32_t> place_of(entries.size());
    for (const auto met : by_key) {
      if (in_order.empty() || in_order.back() != entries[met]) {
        in_order.push_back(std::move(entries[met]));
      }
      place_of[met] = static_cast<std::uint32_t>(in_order.size() - 1);
    }
    for (auto& line_entry : entry_of) line_entry = place_of[line_entry];
    entries = std::move(in_order);
  }
  gather_headers(frame, headers, entries, entry_of, gathering);
  return part;
}

// The lines of the range account by account through the account key: a seek to each account's
// first month of the range, then its lines on to its last. True when `take` stopped the walk (a
// part is full); OP_GET_NEXT goes on from there.
template <typename Take>
bool PostedReportFiles::walk_range_by_account(frame::Frame& frame, std::int16_t operation,
                                              std::string_view from, std::string_view through,
                                              Take take) {
  bool stopped = false;
  const auto within = [&](const JournalLineRecord& line) {
    if (field_slice(line.text, JournalLineRecord::Account) != chart_[walked_account_] ||
        field_slice(line.text, JournalLineRecord::LinePeriod) > through) {
      return false;
    }
    stopped = !take(line);
    return !stopped;
  };
  if (operation == platform::OP_GET_NEXT) {
    if (walked_account_ >= chart_.size()) return false;
    read_file_on(frame, lines, platform::OP_GET_NEXT, within, ACCOUNT_ORDER_KEY);
    if (stopped) return true;
    ++walked_account_;
  } else {
    walked_account_ = 0;
  }
  auto& line = lines.record;
  for (; walked_account_ < chart_.size(); ++walked_account_) {
    // Where the listing looks for the account's lines.
    line.clear();
    line.text.replace(static_cast<std::size_t>(JournalLineRecord::Account.position - 1),
                      chart_[walked_account_].size(), chart_[walked_account_]);
    line.set(JournalLineRecord::LinePeriod, from);
    line.set(JournalLineRecord::SerialNumber, std::string(6, '\0'));
    read_file_on(frame, lines, platform::OP_GET_GREATER_OR_EQUAL, within, ACCOUNT_ORDER_KEY);
    if (stopped) return true;
  }
  return false;
}

namespace {

// A period's months from the start of its century; none for one that is not a period.
std::optional<int> month_number(std::string_view period) {
  if (period.size() != 4 ||
      !std::all_of(period.begin(), period.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const auto digits = [&](std::size_t at) {
    return (period[at] - '0') * 10 + period[at + 1] - '0';
  };
  return digits(0) * 12 + digits(2);
}

}  // namespace

// The share of the file's lines that fall in the months `from` to `through`, as the months of the
// range against those the file spans; the file's span is taken from its first and last lines,
// which the posting writes in the order of the months, as a rule. None where a period is not one.
std::optional<double> PostedReportFiles::share_of_lines(frame::Frame& frame, std::string_view from,
                                                        std::string_view through) {
  const auto period_at = [&](std::int16_t operation) -> std::optional<int> {
    lines.record.clear();
    frame.request.Operation = operation;
    access_with_key(frame, lines, 0);
    if (!found(frame)) return std::nullopt;
    return month_number(lines.record.get(JournalLineRecord::LinePeriod));
  };
  const auto first = period_at(platform::OP_GET_FIRST);
  const auto last = period_at(platform::OP_GET_LAST);
  const auto range_from = month_number(from);
  const auto range_through = month_number(through);
  if (!first || !last || !range_from || !range_through) return std::nullopt;
  const int span =
      std::max({*first, *last, *range_through}) - std::min({*first, *last, *range_from}) + 1;
  const int months = *range_through - *range_from + 1;
  return static_cast<double>(months) / span;
}

// A seek costs about as much as reading a few dozen lines on, and a line read through the
// account key (its record looked up by its place) several lines read in the file's own order:
// the range's lines are walked account by account when the months it takes of those the file
// spans are few enough to pay for that.
bool PostedReportFiles::account_walk_is_cheaper(frame::Frame& frame, std::string_view from,
                                                std::string_view through) {
  constexpr double SEEK_IN_LINES = 24;
  constexpr double LOOKED_UP_LINE_IN_LINES = 4;
  const auto share = share_of_lines(frame, from, through);
  if (!share) return false;
  const auto file_lines = static_cast<double>(lines.record_count());
  const double by_account = SEEK_IN_LINES * 2 * static_cast<double>(chart_.size()) +
                            LOOKED_UP_LINE_IN_LINES * file_lines * *share;
  return by_account < file_lines;
}

// The parts a range's lines are gathered in. Every part but the last is written out and read
// back, the last merged from memory: the last is planned nearly as large as `most_bytes`, room
// left for an estimate a little short, and the lines thought to come before it shared evenly
// among as few parts as hold them. The range's bytes are estimated from the files' record counts
// and the range's share of the months; a wrong estimate costs only a part more or a last part
// less full.
PostedReportFiles::PartPlan PostedReportFiles::plan_parts(frame::Frame& frame,
                                                          std::string_view from,
                                                          std::string_view through,
                                                          std::size_t most_bytes) {
  const PartPlan whole{0, most_bytes, most_bytes};
  const auto share = share_of_lines(frame, from, through);
  if (!share) return whole;
  const double file_bytes =
      static_cast<double>(lines.record_count()) * static_cast<double>(lines.record.text.size()) +
      static_cast<double>(headers.record_count()) * static_cast<double>(headers.record.text.size());
  const auto range_bytes = static_cast<std::size_t>(file_bytes * std::clamp(*share, 0.0, 1.0));
  const auto last_bytes = most_bytes - most_bytes / 8;
  if (range_bytes <= most_bytes) return whole;
  const auto before_last = range_bytes - last_bytes;
  const auto parts = (before_last + most_bytes - 1) / most_bytes;
  return {parts, std::min(most_bytes, (before_last + parts - 1) / parts), most_bytes};
}

void PostedReportFiles::sort_part(GatheredLines& gathering,
                                  const std::vector<std::uint32_t>& account_of,
                                  std::size_t chart_size) {
  // Within one account, a key that begins with the account goes on with the rest of it.
  KeySegments account_key = lines.entry().keys[ACCOUNT_ORDER_KEY];
  const platform::KeySegment account_segment{JournalLineRecord::Account.position,
                                             JournalLineRecord::Account.width};
  if (!account_key.empty() && account_key.front() == account_segment) {
    account_key = account_key.subspan(1);
  }
  // A rest of one segment and then the start of key 0 (the order the lines came in) is counted;
  // any other is sorted. Lines the same in the whole account key stay in entry order.
  const auto& line_key = lines.entry().keys[0];
  const bool then_entry_order = account_key.size() == 2 && !line_key.empty() &&
                                account_key[1].position == line_key[0].position &&
                                account_key[1].length <= line_key[0].length;
  if (!then_entry_order ||
      !count_by_account_and_segment(gathering, account_of, chart_size, account_key[0])) {
    sort_by_account_key(gathering, account_of, chart_size, account_key);
  }
}

// The header of a gathered line: mostly known by the line's place, else looked for among the
// gathered headers by the line's serial number and suffix; null when it is not there.
const char* PostedReportFiles::header_for(const GatheredLines& gathered, std::uint32_t line) const {
  const auto& header_of = gathered.header_of;
  if (line < header_of.size() && header_of[line] != GatheredLines::NO_HEADER) {
    return gathered.headers.at(header_of[line]);
  }
  PostedHeaderRecord wanted;
  const std::string_view text(gathered.lines.at(line), gathered.lines.length());
  wanted.set(PostedHeaderRecord::SerialNumber, read_text(text, JournalLineRecord::SerialNumber));
  wanted.set(PostedHeaderRecord::SerialSuffix, read_text(text, JournalLineRecord::SerialSuffix));
  return find_header(gathered, headers.entry().keys[0], wanted.text.data());
}

void PostedReportFiles::read_line_by_account(frame::Frame& frame) {
  if (merged_) {
    if (frame.request.Operation == platform::OP_GET_GREATER_OR_EQUAL) {
      merged_->seek(lines.record.text.data());
    }
    const char* line = merged_->next();
    if (line == nullptr) {
      frame.request.Status = platform::STATUS_END_OF_FILE;
      return;
    }
    lines.record.text.assign(line, lines.record.text.size());
    frame.request.Status = platform::STATUS_OK;
    return;
  }
  if (!gathered_) return access_posted_lines_by_account(frame, lines);
  auto& gathered = *gathered_;
  const auto& stored = gathered.lines;
  if (frame.request.Operation == platform::OP_GET_GREATER_OR_EQUAL) {
    const auto& key = lines.entry().keys[ACCOUNT_ORDER_KEY];
    const char* wanted = lines.record.text.data();
    const auto at = std::partition_point(
        gathered.order.begin(), gathered.order.end(),
        [&](std::uint32_t i) { return compare_by_key(stored.at(i), wanted, key) < 0; });
    gathered.next = static_cast<std::size_t>(at - gathered.order.begin());
  }
  if (gathered.next >= gathered.order.size()) {
    frame.request.Status = platform::STATUS_END_OF_FILE;
    return;
  }
  // The lines are given in a scattered order: those a few places on are fetched meanwhile.
  if (gathered.next + FETCHED_AHEAD < gathered.order.size()) {
    const auto ahead = gathered.order[gathered.next + FETCHED_AHEAD];
    fetch_soon(stored.at(ahead), stored.length());
    if (ahead < gathered.header_of.size() &&
        gathered.header_of[ahead] != GatheredLines::NO_HEADER) {
      fetch_soon(gathered.headers.at(gathered.header_of[ahead]), gathered.headers.length());
    }
  }
  gathered.last_line = gathered.order[gathered.next++];
  lines.record.text.assign(stored.at(gathered.last_line), stored.length());
  frame.request.Status = platform::STATUS_OK;
}

void PostedReportFiles::read_header(frame::Frame& frame) {
  frame.request.Operation = platform::OP_GET_EQUAL;
  const auto& key = headers.entry().keys[0];
  const char* wanted = headers.record.text.data();
  const char* header = nullptr;
  if (merged_) {
    // The header of the line just given; another entry's is read from the file.
    header = merged_->given_header();
    if (header == nullptr || compare_by_key(header, wanted, key) != 0) {
      return access_posted_headers(frame, headers);
    }
  } else if (gathered_) {
    // Mostly the header of the line just given.
    const auto line = gathered_->last_line;
    header = line == GatheredLines::NO_HEADER ? nullptr : header_for(*gathered_, line);
    if (header == nullptr || compare_by_key(header, wanted, key) != 0) {
      header = find_header(*gathered_, key, wanted);
    }
  } else {
    return access_posted_headers(frame, headers);
  }
  if (header == nullptr) {
    frame.request.Status = platform::STATUS_NOT_FOUND;
    return;
  }
  headers.record.text.assign(header, headers.record.text.size());
  frame.request.Status = platform::STATUS_OK;
}

}  // namespace kelto::journals
