/*
 * Checks the cursor registry, the animation timing and the device handling of the hardware mouse,
 * on the null device so no window or GPU is needed. Each fixture test runs in a temporary folder
 * with small cursor images, because cursor names are relative to the current directory. Init binds
 * the mouse to a renderer and a first cursor; after that ids are registered and selected, and
 * Update moves the animation on. The last test loads the real cursor files from the project's data
 * instead.
 */
#include "Gfx/Win32/HardwareMouse.h"

#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/TgaFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using Gfx::Win32::CHardwareMouse;

namespace
{
// A 2x2 true-colour image of one colour.
std::string Tga(uint8_t ucRed)
{
    // Alpha is full and red sits in bits 16 to 23, so Tga(128) is filled with 0xFF800000.
    return Test::MakeTga(2, 2, 0xFF000000u | (std::uint32_t{ucRed} << 16));
}

// Runs in a folder of its own, as the program runs in its data's root.
class HardwareMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kOld = std::filesystem::current_path();
        std::filesystem::current_path(m_kDir.Path());
        m_kDir.WriteFile("Data/Cursors/Normal.tga", Tga(255));
        m_kDir.WriteFile("Data/Cursors/Other.tga", Tga(128));
        for (int i = 1; i <= 4; ++i)
            m_kDir.WriteFile("Data/Cursors/Spin" + std::to_string(i) + ".tga", Tga(static_cast<uint8_t>(i * 40)));
        // The list names its images without a folder; they lie beside the .ac file.
        m_kDir.WriteFile("Data/Cursors/Spin.ac", "<Cursor><File>Spin1.tga</File><File>Spin2.tga</File>"
                                                 "<File>Spin3.tga</File><File>Spin4.tga</File></Cursor>");
        // The null device is already chosen here, because m_kDevice is set when the fixture is
        // constructed, before SetUp runs.
        m_spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
        ASSERT_NE(m_spRenderer, nullptr);
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current
    // directory when m_kDir goes.
    void TearDown() override { std::filesystem::current_path(m_kOld); }

    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
    ::Test::CTempDir m_kDir;
    std::filesystem::path m_kOld;
    NiDX9RendererPtr m_spRenderer;
    // Declared after the renderer and so destroyed before it.
    CHardwareMouse m_kMouse;
};
} // namespace

TEST_F(HardwareMouse, UnknownIdKeepsTheCurrentCursorAndIdsKeepTheirFirstFile)
{
    ASSERT_TRUE(m_kMouse.Init(m_spRenderer, 0, "Data\\Cursors\\Normal.tga", 0, 0));
    EXPECT_EQ(m_kMouse.GetCurrentName(), "Data\\Cursors\\Normal.tga");
    EXPECT_FALSE(m_kMouse.SetCursor(42));
    EXPECT_EQ(m_kMouse.GetCurrentName(), "Data\\Cursors\\Normal.tga");
    ASSERT_TRUE(m_kMouse.RegisterCursor(3, "Data\\Cursors\\Other.tga", 1, 1));
    // Registering a known id again succeeds but changes nothing: id 3 still shows Other.tga.
    ASSERT_TRUE(m_kMouse.RegisterCursor(3, "Data\\Cursors\\Normal.tga", 0, 0));
    ASSERT_TRUE(m_kMouse.SetCursor(3));
    EXPECT_EQ(m_kMouse.GetCurrentName(), "Data\\Cursors\\Other.tga");
    // A file that cannot be loaded leaves its id unregistered, so selecting it fails as well.
    EXPECT_FALSE(m_kMouse.RegisterCursor(4, "Data\\Cursors\\Missing.tga", 0, 0));
    EXPECT_FALSE(m_kMouse.SetCursor(4));
}

TEST_F(HardwareMouse, AnimationShowsAnImageForATenthOfASecondAndAtMostOnePerFrame)
{
    ASSERT_TRUE(m_kMouse.Init(m_spRenderer, 10, "Data\\Cursors\\Spin.ac", 0, 0));
    ASSERT_EQ(m_kMouse.GetFrameCount("Data\\Cursors\\Spin.ac"), 4u);
    // Each step adds 0.05 s and an image lasts 0.1 s: after 0.05 s it is still image 0, after 0.1
    // s image 1, and after 0.4 s the four images wrap round to 0.
    const unsigned int auiHalfTenth[] = {0, 1, 1, 2, 2, 3, 3, 0};
    for (unsigned int uiExpected : auiHalfTenth)
    {
        m_kMouse.Update(0.05f);
        EXPECT_EQ(m_kMouse.GetFrameIndex(), uiExpected);
    }
    // 0.3 s covers three images, yet each call moves on by one only, from 0 to 1 and then to 2.
    m_kMouse.Update(0.3f);
    EXPECT_EQ(m_kMouse.GetFrameIndex(), 1u);
    m_kMouse.Update(0.3f);
    EXPECT_EQ(m_kMouse.GetFrameIndex(), 2u);
}

TEST_F(HardwareMouse, SingleImageIsNeverSentAgain)
{
    ASSERT_TRUE(m_kMouse.Init(m_spRenderer, 0, "Data\\Cursors\\Normal.tga", 0, 0));
    // Read after Init, so whatever Init sent is not counted. The updates then add up to 1 s,
    // enough for an animation to change several times.
    const unsigned int uiSent = m_spRenderer->GetCursorChangeCount();
    for (int i = 0; i < 5; ++i)
        m_kMouse.Update(0.2f);
    EXPECT_EQ(m_spRenderer->GetCursorChangeCount(), uiSent);
}

TEST_F(HardwareMouse, ShowWithoutADeviceFails)
{
    CHardwareMouse kMouse;
    EXPECT_FALSE(kMouse.Show(true));
    EXPECT_FALSE(kMouse.Init(nullptr, 0, "Data\\Cursors\\Normal.tga", 0, 0));
}

TEST_F(HardwareMouse, AfterAResetTheNormalCursorIsCurrent)
{
    ASSERT_TRUE(m_kMouse.Init(m_spRenderer, 0, "Data\\Cursors\\Normal.tga", 0, 0));
    ASSERT_TRUE(m_kMouse.RegisterCursor(10, "Data\\Cursors\\Spin.ac", 0, 0));
    ASSERT_TRUE(m_kMouse.SetCursor(10));
    // With true the selected cursor stays; with false the mouse goes back to the cursor of id 0.
    // The animation's images remain loaded either way, as the frame count shows.
    m_kMouse.OnDeviceReset(true);
    EXPECT_EQ(m_kMouse.GetCurrentName(), "Data\\Cursors\\Spin.ac");
    m_kMouse.OnDeviceReset(false);
    EXPECT_EQ(m_kMouse.GetCurrentName(), "Data\\Cursors\\Normal.tga");
    EXPECT_EQ(m_kMouse.GetFrameCount("Data\\Cursors\\Spin.ac"), 4u);
}

TEST(CommittedCursors, EveryCursorOfTheGameLoads)
{
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    const std::filesystem::path kOld = std::filesystem::current_path();
    // The cursor names start at Data, so the folder three levels above the shader data has to be
    // current before anything is loaded.
    std::filesystem::current_path(std::filesystem::path(SKARVEL_SHADER_DATA) / ".." / ".." / "..");
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
    CHardwareMouse kMouse;
    struct CCursor
    {
        int m_iId;
        const char* m_pcFile;
        int m_iHot;
        unsigned int m_uiFrames;
    };
    const CCursor akCursors[] = {
        {0, "Data\\Cursors\\Normal.tga", 0, 1},  {1, "Data\\Cursors\\Normal.ac", 0, 2},
        {10, "Data\\Cursors\\Loading.ac", 0, 4}, {7, "Data\\Cursors\\Cible.tga", 15, 1},
        {3, "Data\\Cursors\\Drag.tga", 0, 1},    {4, "Data\\Cursors\\Fight.tga", 0, 1},
        {5, "Data\\Cursors\\Fight2.tga", 0, 1},  {8, "Data\\Cursors\\Grab.tga", 0, 1},
        {6, "Data\\Cursors\\Work.tga", 0, 1},    {9, "Data\\Cursors\\Listen.tga", 0, 1},
        {2, "Data\\Cursors\\No.tga", 0, 1},      {11, "Data\\Cursors\\RightClick.ac", 0, 2},
    };
    for (const CCursor& k : akCursors)
    {
        // Init is called again for each entry on the same mouse, with one value for both hot spot
        // coordinates. EXPECT rather than ASSERT lets the loop go on after a failure and reach the
        // line that restores the directory.
        EXPECT_TRUE(kMouse.Init(spRenderer, k.m_iId, k.m_pcFile, k.m_iHot, k.m_iHot)) << k.m_pcFile;
        EXPECT_EQ(kMouse.GetFrameCount(k.m_pcFile), k.m_uiFrames) << k.m_pcFile;
    }
    std::filesystem::current_path(kOld);
}
