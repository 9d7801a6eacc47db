#include "support/skip_missing.h"

#include <cstdlib>
#include <string_view>

namespace {

// Read at every use, so that a test of this helper can set it.
bool SkipsFail() {
  const char* value = std::getenv("MDK_SKIPS_FAIL");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

} // namespace

::testing::TestPartResult::Type MissingOutcome() {
  return SkipsFail() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

const char* MissingPreface() {
  return SkipsFail() ? "MDK_SKIPS_FAIL is set, so what cannot be had fails the test" : "";
}
