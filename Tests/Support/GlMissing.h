#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Test
{
// A test that draws needs an OpenGL 3.3 context. On a developer's machine
// without one it is skipped; under CI (CI=true) or when SKARVEL_REQUIRE_GL=1
// asks for it, it fails, so that a machine whose driver is missing cannot
// report its picture tests as passed.
inline bool GlRequired()
{
    const auto IsSet = [](const char* szName, const char* szValue)
    {
        const char* szSet = std::getenv(szName);
        return szSet != nullptr && std::strcmp(szSet, szValue) == 0;
    };
    return IsSet("CI", "true") || IsSet("SKARVEL_REQUIRE_GL", "1");
}

inline ::testing::TestPartResult::Type GlMissingResult()
{
    return GlRequired() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}
} // namespace Test

// Leaves the current test (or its SetUp) where no GL context could be made:
// skipped, or failed where GL is required. Streams a reason like GTEST_SKIP().
#define GL_MISSING() return GTEST_MESSAGE_AT_(__FILE__, __LINE__, "", ::Test::GlMissingResult())
