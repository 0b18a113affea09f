// A program that uses nothing of the engine but the stream: which block types
// it reads must not depend on which of the engine's objects the linker kept.

#include "Platform/Gamebryo/NiStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

TEST(NiStreamAlone, ReadsAnimationFilesWithoutTheAnimationCode)
{
    for (const char* pcName : {"Slide.kf", "Scene.nif"})
    {
        std::ifstream kFile(std::string(SKARVEL_GAMEBRYO_TEST_DATA) + "/" + pcName, std::ios::binary);
        ASSERT_TRUE(kFile) << pcName;
        const std::vector<uint8_t> vucBytes{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        NiStream kStream;
        EXPECT_TRUE(kStream.Load(vucBytes.data(), vucBytes.size())) << pcName << ": " << kStream.GetLastError();
        EXPECT_EQ(kStream.GetObjectCount(), 1u) << pcName;
    }
}
