// The debug log keeps a bounded history for tests and the script driver.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "platform/core/Debug.h"

namespace {

using engine::Log;

TEST(Log, KeepsOnlyTheNewestLinesAndErrorsAndReadsSinceTheLastLook) {
  Log log;
  log.write("seen");
  ASSERT_EQ(log.takeNew().size(), 1u);
  for (std::size_t i = 0; i < Log::kCapacity + 2; ++i) log.write(fmt::format("L{}", i));
  auto fresh = log.takeNew();
  ASSERT_EQ(fresh.size(), Log::kCapacity);
  EXPECT_EQ(fresh.front(), "L2");
  EXPECT_EQ(log.lines().size(), Log::kCapacity);
  EXPECT_TRUE(log.takeNew().empty());

  testing::internal::CaptureStderr();  // every error also goes to stderr
  for (std::size_t i = 0; i < Log::kErrorCapacity + 2; ++i) log.error(fmt::format("E{}", i));
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(log.errors().size(), Log::kErrorCapacity);
  EXPECT_EQ(log.errors().front(), "E2");
  EXPECT_EQ(log.errors().back(), fmt::format("E{}", Log::kErrorCapacity + 1));
}

}  // namespace
