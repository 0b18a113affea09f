/*
 * Starts one game for each gamma setting and reads the display's gamma ramp while the game is up
 * and again after its release. The ramp belongs to the display and outlives the game, so every
 * case has to leave the identity behind for the next one.
 */
#include "GameTestSupport.h"

#include "Platform/Win32/Display.h"

#include <gtest/gtest.h>

#include <array>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

namespace
{
using CRamp = std::array<Platform::Win32::WORD, 3 * 256>;

CRamp CurrentRamp()
{
    CRamp ramp{};
    Platform::Win32::GetDeviceGammaRamp(ramp.data());
    return ramp;
}

// Each of the three channels climbs from 0 to 65535 in steps of 257: entry 255 is 255 * 257 =
// 65535, and entry 256 starts the next channel at 0.
bool IsIdentity(const CRamp& ramp)
{
    for (std::size_t i = 0; i < ramp.size(); ++i)
    {
        if (ramp[i] != (i % 256) * 257)
            return false;
    }
    return true;
}
} // namespace

// The configuration's gamma, or the command line's when it gives one; the
// identity comes back at the end of the run, also after a failed start-up.
TEST(GameGamma, TheGammaOfTheRunIsPutBackAtItsEnd)
{
    // A gamma of "0" leaves the ramp alone, and the last case makes the start-up fail in "Sound".
    const struct
    {
        const char* szGamma;
        const char* szCommandLine;
        bool bChanged;
        const char* szFailing;
    } CASES[] = {
        {"0.8", "", true, ""},
        {"0.8", "-debug 0.2", true, ""},
        {"0", "", false, ""},
        {"0.3", "", true, "Sound"},
    };
    for (const auto& kCase : CASES)
    {
        const std::string strConfig =
            ConfigWith(std::string("<WindowProperties><Gamma>") + kCase.szGamma + "</Gamma></WindowProperties>");
        CWorkFolder folder(&strConfig);
        CTestGame game(kCase.szCommandLine);
        game.m_strFailingSystem = kCase.szFailing;
        const bool bStarted = game.Init();
        EXPECT_EQ(bStarted, std::string(kCase.szFailing).empty());
        if (bStarted)
        {
            EXPECT_EQ(!IsIdentity(CurrentRamp()), kCase.bChanged) << kCase.szGamma << " " << kCase.szCommandLine;
        }
        // Copied before the release, which puts the identity back.
        const CRamp during = CurrentRamp();
        game.Release();
        EXPECT_TRUE(IsIdentity(CurrentRamp())) << kCase.szGamma;
        if (std::string(kCase.szCommandLine) == "-debug 0.2")
        {
            // The identity has 32896 at entry 128; a lower value there is darker.
            EXPECT_LT(during[128], 128 * 257) << "the command line's darker gamma wins";
        }
    }
}
