// The writers' turns: a lock kept open between turns still shuts out every other holder while
// it is held, and lets the next one in once it is let go.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace kelto::platform::testing {
namespace {

TEST(ReusableFileLock, TakesTurnsWithOtherHolders) {
  TemporaryDirectory data;
  const auto path = data.path() / "turns.lock";
  ReusableFileLock first, second;
  ASSERT_TRUE(first.try_take(path));
  EXPECT_FALSE(second.try_take(path));
  EXPECT_FALSE(FileLock::try_take(path).has_value());
  const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  EXPECT_FALSE(second.take_before(path, soon));

  first.release();
  EXPECT_FALSE(first.held());
  ASSERT_TRUE(second.try_take(path));
  EXPECT_FALSE(first.try_take(path));

  second.release();
  EXPECT_TRUE(FileLock::try_take(path).has_value());
}

}  // namespace
}  // namespace kelto::platform::testing
