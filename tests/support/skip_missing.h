#pragma once

#include <gtest/gtest.h>

// How a test ends when a server or tool that scripts/install-deps provides
// cannot be had: a skip on a machine that may simply lack it, a fatal failure
// where MDK_SKIPS_FAIL is set (CI), because there everything is installed
// and a skip would hide a broken install step.
::testing::TestPartResult::Type MissingOutcome();
// What the result says before the test's own message.
const char* MissingPreface();

// Used as GTEST_SKIP() is, with a message streamed into it, and like it ends
// the test or the fixture step it runs in. A skip that tells about the
// machine rather than the install (the user it runs as, its file system)
// stays a GTEST_SKIP().
#define MDK_SKIP_MISSING() return GTEST_MESSAGE_(::MissingPreface(), ::MissingOutcome())
