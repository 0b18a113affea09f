/*
 * Checks how a video mode gets its values and how the display list is reduced to usable modes. A
 * mode starts from defaults, takes the init record's values and then lets a settings tree override
 * single keys; Save writes a tree that Init can read back. The system description is fed a
 * hand-made engine list first, so its filtering can be tested without a display, and then the
 * machine's own list.
 */
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/3d/Gb/3DSystemDesc.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}

// Compares member by member, so a failure names the value that differs.
void ExpectMode(const Sdk::C3DVideoMode& kMode, bool bFullScreen, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiDepth,
                uint32_t uiFrequency, uint32_t uiAdapter)
{
    EXPECT_EQ(kMode.m_bFullScreen, bFullScreen);
    EXPECT_EQ(kMode.m_uiWidth, uiWidth);
    EXPECT_EQ(kMode.m_uiHeight, uiHeight);
    EXPECT_EQ(kMode.m_uiDepth, uiDepth);
    EXPECT_EQ(kMode.m_uiFrequency, uiFrequency);
    EXPECT_EQ(kMode.m_uiAdapter, uiAdapter);
}
} // namespace

TEST(VideoMode, NewAndReleasedModesAreWindowed640x480At85Hz)
{
    Sdk::C3DVideoMode kMode;
    ExpectMode(kMode, false, 640, 480, 32, 85, 0);
    ASSERT_TRUE(kMode.Init(Sdk::C3DVideoModeInit(nullptr, 1, 1024, 768, 16, 60, 1)));
    ExpectMode(kMode, true, 1024, 768, 16, 60, 1);
    // Release restores the defaults and does not merely mark the mode as unused.
    kMode.Release();
    ExpectMode(kMode, false, 640, 480, 32, 85, 0);
}

TEST(VideoMode, TextFormPadsEveryNumber)
{
    Sdk::C3DVideoMode kMode;
    kMode.Init(Sdk::C3DVideoModeInit(nullptr, 1, 1024, 768, 32, 60, 0));
    // Width and height are padded to four digits and the rate to three, so 768 reads 0768 and a
    // rate of 0 reads 000. The letter tells fullscreen from windowed.
    EXPECT_EQ(kMode.GetDescription(), "F (1024x0768x32) 060Hz");
    kMode.Init(Sdk::C3DVideoModeInit(nullptr, 0, 800, 600, 16, 0, 0));
    EXPECT_EQ(kMode.GetDescription(), "W (0800x0600x16) 000Hz");
}

TEST(VideoMode, SettingsOverrideOnlyTheKeysTheyHold)
{
    std::unique_ptr<Sdk::CDataTree> pSettings = Settings("<Video><Fullscreen>1</Fullscreen></Video>");
    ASSERT_NE(pSettings, nullptr);
    Sdk::C3DVideoMode kMode;
    // The record asks for a window and the tree for fullscreen: the tree wins, while the keys it
    // lacks keep the record's values.
    ASSERT_TRUE(kMode.Init(Sdk::C3DVideoModeInit(pSettings.get(), 0, 1280, 720, 32, 75, 2)));
    ExpectMode(kMode, true, 1280, 720, 32, 75, 2);

    pSettings = Settings("<Video><Resolution>(1600,900)</Resolution><Depth>16</Depth><Frequency>50</Frequency>"
                         "<Adapter>1</Adapter></Video>");
    ASSERT_TRUE(kMode.Init(Sdk::C3DVideoModeInit(pSettings.get(), 1, 640, 480, 32, 85, 0)));
    ExpectMode(kMode, true, 1600, 900, 16, 50, 1);

    // A resolution that is no size keeps the record's.
    pSettings = Settings("<Video><Resolution>(-5,99999999)</Resolution></Video>");
    ASSERT_TRUE(kMode.Init(Sdk::C3DVideoModeInit(pSettings.get(), 0, 800, 600, 32, 85, 0)));
    EXPECT_EQ(kMode.m_uiWidth, 800u);
    EXPECT_EQ(kMode.m_uiHeight, 600u);
}

TEST(VideoMode, SaveThenInitRestoresEveryMember)
{
    Sdk::C3DVideoMode kSaved;
    kSaved.Init(Sdk::C3DVideoModeInit(nullptr, 1, 1920, 1080, 16, 144, 3));
    Sdk::CDataTree kNode;
    kSaved.Save(&kNode);
    kSaved.Save(nullptr);
    Sdk::C3DVideoMode kRead;
    // The record differs from the saved mode in every member, so a value that Save failed to write
    // would show up as the record's.
    ASSERT_TRUE(kRead.Init(Sdk::C3DVideoModeInit(&kNode, 0, 640, 480, 32, 85, 0)));
    ExpectMode(kRead, true, 1920, 1080, 16, 144, 3);
}

TEST(SystemDesc, KeepsModesShownBothWaysWithOneEntryPerRefreshRate)
{
    // The engine list is built by hand. The 24-bit entries come out as 32-bit modes, and those
    // differing only in refresh rate stay separate, in list order: 60, 75, 85.
    NiDX9SystemDesc kEngine({
        {"Main", 32, {{1024, 768, 24, 60}, {1024, 768, 24, 75}, {1024, 768, 24, 85}, {800, 600, 16, 60}}},
        {"Second", 32, {{640, 480, 32, 60}}},
    });
    Sdk::Gb::C3DSystemDesc kDesc;
    ASSERT_TRUE(kDesc.Enumerate(&kEngine));
    ASSERT_EQ(kDesc.GetAdapterCount(), 2u);
    const Sdk::C3DAdapterDesc* pMain = kDesc.GetAdapter(0);
    EXPECT_EQ(pMain->GetDescription(), "Main");
    // The 16-bit mode cannot be shown in a 32-bit desktop's window.
    ASSERT_EQ(pMain->GetModes().size(), 3u);
    for (unsigned int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pMain->GetModes()[i]->m_uiWidth, 1024u);
        EXPECT_EQ(pMain->GetModes()[i]->m_uiHeight, 768u);
        EXPECT_EQ(pMain->GetModes()[i]->m_uiBitsPerPixel, 32u);
    }
    EXPECT_EQ(pMain->GetModes()[2]->m_uiRefreshRate, 85u);
    EXPECT_TRUE(Sdk::IsKindOf<Sdk::C3DModeDesc>(pMain->GetModes()[0]));
    // An index past the last adapter gives null, so callers can probe without asking for the
    // count.
    EXPECT_EQ(kDesc.GetAdapter(2), nullptr);
    // Drops the adapters, so pMain must not be used from here on.
    kDesc.Release();
    EXPECT_EQ(kDesc.GetAdapterCount(), 0u);
    EXPECT_FALSE(kDesc.Enumerate(nullptr));
}

TEST(SystemDesc, EnumeratesTheDisplaysOfTheVideoSystem)
{
    Sdk::Gb::C3DSystemDesc kDesc;
    if (!kDesc.Enumerate())
        GTEST_SKIP() << "no video system here";
    const NiDX9SystemDesc* pEngine = NiDX9SystemDesc::GetSystemDesc();
    ASSERT_NE(pEngine, nullptr);
    // The result depends on the machine, so only the agreement with the engine's own count is
    // tested.
    EXPECT_EQ(kDesc.GetAdapterCount(), pEngine->GetAdapterCount());
    kDesc.Release();
}
