// The load's kept keys: whatever the size of a run, a walk gives back every key added, in order
// of key, file and place, and gives them again on a second walk.
#include "host/given_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace kelto::host {
namespace {

using Expected = std::tuple<std::string, std::uint16_t, std::uint32_t, std::int64_t>;

TEST(GivenKeysTest, AWalkGivesEveryKeyInOrderWhateverTheRunsHold) {
  std::mt19937 random(20270104);
  // Keys that begin one another, repeat, hold every byte, and arrive sorted for a stretch.
  std::vector<Expected> added;
  for (int i = 0; i < 3000; ++i) {
    std::string key;
    if (i < 1000) {
      key = std::to_string(100000 + i);
    } else {
      const auto length = std::uniform_int_distribution<int>(0, 12)(random);
      for (int c = 0; c < length; ++c) {
        key += static_cast<char>(std::uniform_int_distribution<int>(0, 3)(random) == 0
                                     ? std::uniform_int_distribution<int>(0, 255)(random)
                                     : '0' + std::uniform_int_distribution<int>(0, 2)(random));
      }
    }
    added.emplace_back(key, static_cast<std::uint16_t>(random() % 3),
                       static_cast<std::uint32_t>(random() % 4),
                       static_cast<std::int64_t>(random() % 5000000000LL));
  }
  auto expected = added;
  std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    const auto& [key_a, file_a, source_a, line_a] = a;
    const auto& [key_b, file_b, source_b, line_b] = b;
    // Bytes compare unsigned, as the data files' keys do.
    if (const auto order = std::string_view(key_a).compare(key_b); order != 0) return order < 0;
    return std::tie(file_a, source_a, line_a) < std::tie(file_b, source_b, line_b);
  });
  for (const std::size_t run_bytes : {std::size_t{1}, std::size_t{700}, GivenKeys::RUN_BYTES}) {
    GivenKeys keys(run_bytes);
    for (const auto& [key, file, source, line] : added) keys.add(file, key, {source, line});
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<Expected> walked;
      GivenKeys::Walk walk(keys);
      GivenKey given;
      while (walk.next(given)) {
        walked.emplace_back(given.key, given.file, given.place.source, given.place.line);
      }
      EXPECT_EQ(walked, expected) << "runs of " << run_bytes << " bytes, pass " << pass;
    }
  }
  GivenKeys none;
  GivenKeys::Walk walk(none);
  GivenKey given;
  EXPECT_FALSE(walk.next(given));
}

}  // namespace
}  // namespace kelto::host
