#include "Platform/Win32/Display.h"

#include "Support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// Every listed mode has a size and a depth, whatever the video driver; a
// driver without a mode list (SDL's "offscreen") gives its desktop mode.
class DisplayModes : public ::testing::TestWithParam<const char*>
{
};

TEST_P(DisplayModes, EveryListedModeHasASizeAndADepth)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "the video driver is already chosen in this process";
    ::Test::CScopedEnv kDriver("SDL_VIDEODRIVER", GetParam());
    namespace W = Platform::Win32;
    W::DEVMODEA kMode{};
    ASSERT_NE(W::EnumDisplaySettingsA(nullptr, 0, &kMode), 0);
    W::DWORD uiIndex = 0;
    while (W::EnumDisplaySettingsA(nullptr, uiIndex, &kMode) != 0)
    {
        EXPECT_GT(kMode.dmPelsWidth, 0u) << uiIndex;
        EXPECT_GT(kMode.dmPelsHeight, 0u) << uiIndex;
        EXPECT_GT(kMode.dmBitsPerPel, 0u) << uiIndex;
        ++uiIndex;
    }
    EXPECT_GE(uiIndex, 1u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DisplayModes, ::testing::Values("offscreen", "dummy"));
} // namespace
