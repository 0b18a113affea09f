#pragma once

#include "Platform/FmodEx/FmodEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Test
{
// Records the sound library's system calls for one test and clears the
// faults it injected afterwards.
class CRecordedSoundCalls : public testing::Test
{
protected:
    using CCalls = std::vector<std::string>;

    void SetUp() override { FMOD::System::RecordCalls(true); }
    void TearDown() override
    {
        FMOD::System::RecordCalls(false);
        FMOD::System::ClearFaults();
    }
};
} // namespace Test
