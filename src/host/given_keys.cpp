// The given keys as records of bytes: the key's length, the key, then the file and the place as
// big-endian numbers, so that records with the same key sort by one comparison of their tails.
#include "host/given_keys.h"

#include <algorithm>
#include <cstring>

namespace kelto::host {
namespace {

// Packs keys into records in memory, sorts each full run through a list of offsets, appends it to
// one scratch file, and later merges those runs with the one still in memory. Adding, sorting and
// writing share memory_, positions_ and memory_sorted_, which must change together. A Walk holds
// one Cursor per run on a heap and takes the least record each time. Cursors look straight into
// the GivenKeys, so it must outlive the walk. Equal keys come out one after the other and none is
// dropped.
constexpr std::size_t TAIL = 2 + 4 + 8;
// Far more than the longest record, 1 + 255 + 14 = 270 bytes, so one more block always completes a
// record cut at a block's end.
constexpr std::size_t READ_BLOCK = 64 * 1024;

void put_big_endian(std::string& out, std::uint64_t value, int bytes) {
  // Two bytes take the shifts 8 and 0, so 0x0102 goes out as 01, 02.
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

std::uint64_t get_big_endian(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Without the unsigned cast a byte of 0x80 or more could spread its sign over the higher bits.
    value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::size_t record_length(std::string_view at) {
  // Only the first byte is read, so the view may run on past the record but must not be empty. A
  // key of 10 bytes gives 1 + 10 + 14 = 25.
  return 1 + static_cast<unsigned char>(at[0]) + TAIL;
}

std::string_view key_of(std::string_view record) {
  return record.substr(1, static_cast<unsigned char>(record[0]));
}

bool record_less(std::string_view a, std::string_view b) {
  const auto key_a = key_of(a), key_b = key_of(b);
  if (const auto order = key_a.compare(key_b); order != 0) return order < 0;
  return std::memcmp(a.data() + 1 + key_a.size(), b.data() + 1 + key_b.size(), TAIL) < 0;
}

void decode(std::string_view record, GivenKey& given) {
  const auto key = key_of(record);
  given.key.assign(key);
  const auto tail = 1 + key.size();
  given.file = static_cast<std::uint16_t>(get_big_endian(record, tail, 2));
  given.place.source = static_cast<std::uint32_t>(get_big_endian(record, tail + 2, 4));
  given.place.line = static_cast<std::int64_t>(get_big_endian(record, tail + 6, 8));
}

}  // namespace

GivenKeys::GivenKeys(std::size_t run_bytes) : run_bytes_(run_bytes) {}

GivenKeys::~GivenKeys() = default;

void GivenKeys::add(std::uint16_t file, std::string_view key, KeyPlace place) {
  // Room for a whole run at once: grown by doubling, the run's text would take twice its bound.
  if (memory_.empty()) memory_.reserve(run_bytes_ + 1 + 255 + TAIL);
  const auto at = static_cast<std::uint32_t>(memory_.size());
  memory_.push_back(static_cast<char>(key.size()));
  memory_.append(key.substr(0, 255));
  put_big_endian(memory_, file, 2);
  put_big_endian(memory_, place.source, 4);
  put_big_endian(memory_, static_cast<std::uint64_t>(place.line), 8);
  if (memory_sorted_ && !positions_.empty()) {
    const std::string_view all(memory_);
    // While the run is sorted its last position holds the greatest record, so one comparison is
    // enough, and an equal record keeps the order. Once false, the flag stays so until the run is
    // sorted.
    memory_sorted_ = !record_less(all.substr(at), all.substr(positions_.back()));
  }
  positions_.push_back(at);
  if (memory_.size() >= run_bytes_) write_memory_run();
}

// Books dumped in key order arrive sorted, file by file: those runs need no sort.
void GivenKeys::sort_memory_run() {
  if (memory_sorted_) return;
  const std::string_view all(memory_);
  // Only the offsets move; the records stay where add put them.
  std::sort(positions_.begin(), positions_.end(), [all](std::uint32_t a, std::uint32_t b) {
    return record_less(all.substr(a), all.substr(b));
  });
  memory_sorted_ = true;
}

void GivenKeys::write_memory_run() {
  sort_memory_run();
  if (!scratch_) scratch_ = std::make_unique<platform::ScratchFile>();
  Run run{scratch_->size(), 0};
  std::string block;
  const std::string_view all(memory_);
  for (const auto position : positions_) {
    block.append(all.substr(position, record_length(all.substr(position))));
    if (block.size() >= READ_BLOCK) {
      scratch_->append(block);
      block.clear();
    }
  }
  scratch_->append(block);
  run.length = scratch_->size() - run.offset;
  // The run is listed and the memory cleared only after the last append: if a write throws, the
  // records are still in memory.
  runs_.push_back(run);
  memory_.clear();
  positions_.clear();
  memory_sorted_ = true;
}

// One sorted run being read: the run in memory, or one on the scratch file read a block at a
// time.
class GivenKeys::Walk::Cursor {
 public:
  Cursor(const GivenKeys& keys) : memory_(&keys) { at_end_ = keys.positions_.empty(); }
  Cursor(const platform::ScratchFile& file, Run run)
      : file_(&file), next_offset_(run.offset), end_(run.offset + run.length) {
    at_end_ = !fill();
  }

  bool at_end() const { return at_end_; }
  // The view points into memory_ or buffer_ and holds only until the next advance, which may shift
  // the buffer.
  std::string_view head() const {
    if (memory_) {
      const std::string_view all(memory_->memory_);
      const auto position = memory_->positions_[index_];
      return all.substr(position, record_length(all.substr(position)));
    }
    const std::string_view buffered(buffer_);
    return buffered.substr(used_, record_length(buffered.substr(used_)));
  }
  void advance() {
    if (memory_) {
      at_end_ = ++index_ >= memory_->positions_.size();
      return;
    }
    used_ += record_length(std::string_view(buffer_).substr(used_));
    at_end_ = !fill();
  }

 private:
  // Makes the next record whole in the buffer; false at the end of the run.
  bool fill() {
    const auto whole = [this] {
      const auto left = buffer_.size() - used_;
      // The test for an empty rest comes first because record_length reads the length byte.
      return left > 0 && left >= record_length(std::string_view(buffer_).substr(used_));
    };
    if (whole()) return true;
    if (next_offset_ >= end_ && used_ >= buffer_.size()) return false;
    // The start of a cut record is kept and moved to the front: 10 bytes of a 25-byte record are
    // then followed by the other 15 from the next block.
    buffer_.erase(0, used_);
    used_ = 0;
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(READ_BLOCK, end_ - next_offset_));
    std::string block;
    file_->read_at(next_offset_, wanted, block);
    if (block.size() != wanted) throw platform::ScratchFailure{"the scratch file is cut short"};
    next_offset_ += wanted;
    buffer_ += block;
    if (!whole()) throw platform::ScratchFailure{"the scratch file is cut short"};
    return true;
  }

  const GivenKeys* memory_ = nullptr;
  std::size_t index_ = 0;
  const platform::ScratchFile* file_ = nullptr;
  std::uint64_t next_offset_ = 0, end_ = 0;
  std::string buffer_;
  std::size_t used_ = 0;
  bool at_end_ = true;
};

namespace {

// The heap keeps the cursor with the least head on top.
template <typename Cursors>
auto head_greater() {
  return [](const typename Cursors::value_type& a, const typename Cursors::value_type& b) {
    // Standard heaps put the greatest element on top, so the arguments are swapped to bring the
    // least there.
    return record_less(b->head(), a->head());
  };
}

}  // namespace

GivenKeys::Walk::Walk(GivenKeys& keys) {
  keys.sort_memory_run();
  // A listed run means that scratch_ exists, since write_memory_run makes it first.
  for (const auto& run : keys.runs_) heap_.push_back(std::make_unique<Cursor>(*keys.scratch_, run));
  heap_.push_back(std::make_unique<Cursor>(keys));
  // Ended cursors go before the heap is built, because comparing reads a head from each. The
  // memory run is empty when the last add filled it.
  std::erase_if(heap_, [](const auto& cursor) { return cursor->at_end(); });
  std::make_heap(heap_.begin(), heap_.end(), head_greater<decltype(heap_)>());
}

GivenKeys::Walk::~Walk() = default;

bool GivenKeys::Walk::next(GivenKey& given) {
  if (heap_.empty()) return false;
  const auto greater = head_greater<decltype(heap_)>();
  // The least cursor moves to the back, outside the heap, where its head can change without
  // upsetting the order. With runs A, D and B, C, the first cursor gives A and goes back in with
  // D, so B is next.
  std::pop_heap(heap_.begin(), heap_.end(), greater);
  auto& least = *heap_.back();
  decode(least.head(), given);
  least.advance();
  if (least.at_end()) {
    heap_.pop_back();
  } else {
    std::push_heap(heap_.begin(), heap_.end(), greater);
  }
  return true;
}

}  // namespace kelto::host
