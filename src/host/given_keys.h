// Every key a load gives, with the place it was given, kept so that the load's memory does not
// follow the size of its CSV files: the keys are gathered into runs of bounded size, each full
// run sorted and written to a scratch file, and a walk reads them all back merged in order.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scratch_file.h"

namespace kelto::host {

// Where a key was given: the source's place among the load's files, and the line in it.
struct KeyPlace {
  std::uint32_t source = 0;
  std::int64_t line = 0;
  auto operator<=>(const KeyPlace&) const = default;
};

struct GivenKey {
  std::string key;
  std::uint16_t file = 0;  // the caller's number for the data file the key belongs to
  KeyPlace place;
};

class GivenKeys {
 public:
  // A run in memory of about this many bytes (a key takes its length and 15 bytes more).
  static constexpr std::size_t RUN_BYTES = 8 << 20;
  explicit GivenKeys(std::size_t run_bytes = RUN_BYTES);
  GivenKeys(const GivenKeys&) = delete;
  GivenKeys& operator=(const GivenKeys&) = delete;
  ~GivenKeys();

  // A key of at most 255 bytes. Throws platform::ScratchFailure when a full run cannot be
  // written.
  void add(std::uint16_t file, std::string_view key, KeyPlace place);

  // Every key added so far, in order of key (bytes compared, the shorter first when one begins
  // the other), then file, then place. No key may be added while a walk is open.
  class Walk {
   public:
    explicit Walk(GivenKeys& keys);
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk();
    // The next key; false after the last. Throws platform::ScratchFailure on a failed read.
    bool next(GivenKey& given);

   private:
    class Cursor;
    std::vector<std::unique_ptr<Cursor>> heap_;
  };

 private:
  friend class Walk;
  struct Run {
    std::uint64_t offset = 0, length = 0;
  };
  void sort_memory_run();
  void write_memory_run();

  std::size_t run_bytes_;
  std::string memory_;                    // the records of the run in memory, one after another
  std::vector<std::uint32_t> positions_;  // where each of them begins
  bool memory_sorted_ = true;
  std::unique_ptr<platform::ScratchFile> scratch_;
  std::vector<Run> runs_;
};

}  // namespace kelto::host
