#include "support/skip_missing.h"

#include <QByteArray>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

void NeedsXdotool() {
  MDK_SKIP_MISSING() << "xdotool is not installed";
}

// CI sets MDK_SKIPS_FAIL for the whole run, so each case sets its own value
// and the run's comes back afterwards.
class SkipMissing : public ::testing::Test {
protected:
  void TearDown() override {
    if (saved_)
      qputenv("MDK_SKIPS_FAIL", *saved_);
    else
      qunsetenv("MDK_SKIPS_FAIL");
  }

  // The one result that ending for want of a tool reports under the value
  // given (null: unset).
  std::optional<::testing::TestPartResult> EndUnder(const char* value) {
    if (value)
      qputenv("MDK_SKIPS_FAIL", value);
    else
      qunsetenv("MDK_SKIPS_FAIL");
    ::testing::TestPartResultArray results;
    {
      const ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      NeedsXdotool();
    }
    if (results.size() != 1)
      return std::nullopt;
    return results.GetTestPartResult(0);
  }

private:
  std::optional<QByteArray> saved_ = qEnvironmentVariableIsSet("MDK_SKIPS_FAIL")
                                         ? std::optional(qgetenv("MDK_SKIPS_FAIL"))
                                         : std::nullopt;
};

// A broken install step in CI must show as a failure that still names what is
// missing, while a machine that merely lacks a tool skips.
TEST_F(SkipMissing, FailsOnlyWhereSkipsAreSetToFail) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
    SCOPED_TRACE(value ? value : "unset");
    const auto result = EndUnder(value);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->type(), ::testing::TestPartResult::kSkip);
    EXPECT_THAT(result->message(), ::testing::StartsWith("xdotool is not installed"));
  }
  const auto result = EndUnder("1");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->type(), ::testing::TestPartResult::kFatalFailure);
  EXPECT_THAT(result->message(), ::testing::HasSubstr("xdotool is not installed"));
}

} // namespace
