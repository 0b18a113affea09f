#include "GameTestSupport.h"

#include "Sdk/Common/Memory/Heap.h"
#include "Sdk/Common/Memory/MemFacade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

namespace
{
int CountHeapsNamed(const char* pszName)
{
    const std::vector<Sdk::Mem::CHeap*> vpHeaps = Sdk::Mem::GetHeaps();
    return static_cast<int>(std::count_if(vpHeaps.begin(), vpHeaps.end(),
                                          [pszName](const Sdk::Mem::CHeap* pHeap)
                                          { return std::strcmp(pHeap->GetName(), pszName) == 0; }));
}
} // namespace

// The game heap serves the run, "Any" is there for shared blocks without
// becoming current, the reports go to the game's log, and a second start-up
// in the same process adds no heap.
TEST(GameMemory, TheGameHeapServesTheRunAndARestartAddsNone)
{
    const std::string strConfig = ConfigWith("");
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        CWorkFolder folder(&strConfig);
        CTestGame game;
        ASSERT_TRUE(game.Init()) << iRun;
        Sdk::Mem::CHeap* pCurrent = Sdk::Mem::GetCurrentHeap();
        ASSERT_NE(pCurrent, nullptr);
        EXPECT_STREQ(pCurrent->GetName(), "Skarvel");
        ASSERT_NE(Sdk::Mem::GetAnyHeap(), nullptr);
        EXPECT_STREQ(Sdk::Mem::GetAnyHeap()->GetName(), "Any");
        EXPECT_EQ(Sdk::Mem::GetReportLog(), game.GetLog());
        EXPECT_EQ(CountHeapsNamed("Skarvel"), 1);
        EXPECT_EQ(CountHeapsNamed("Any"), 1);

        void* pBlock = pCurrent->Malloc(64);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_GE(pCurrent->GetUsedMemory(), 64);
        pCurrent->Free(pBlock);
        EXPECT_TRUE(game.CompactMemory());
        game.Release();
    }
}
