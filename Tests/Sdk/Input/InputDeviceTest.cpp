/*
 * Checks the mouse and pad devices: position, edges, movement, filtering and wheel, and which
 * settings the device manager accepts. CreateMouse() builds the device from a piece of XML for a
 * screen of 800 by 600, the test moves the cursor directly or through the script, and Frame()
 * brings the device up to date before its values are read. The cursor is kept by the platform
 * layer and not by the manager, so SetUp puts it back to 0,0 before each test.
 */
#include "InputTestSupport.h"

#include "Platform/Win32/Cursor.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <memory>

namespace
{
class InputDevices : public ::Test::CInputTest
{
protected:
    void SetUp() override
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        Platform::Win32::SetCursorPos(0, 0);
        m_output.Clear();
    }

    // A mouse device from settings written as the game's "Devices/Mouse" node.
    bool CreateMouse(const char* szSettings)
    {
        m_pSettings.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, szSettings, Sdk::FORMAT_XML, false, false));
        // If the XML does not load, the node is null, the device manager refuses the record and
        // CreateMouse() returns false.
        const Sdk::CDataTree* pNode = m_pSettings ? m_pSettings.get() : nullptr;
        const Sdk::CInputDeviceInitMouse kInit(pNode, 800, 600);
        m_pMouse.reset(m_manager.GetDeviceManager()->CreateMouse(&kInit));
        return m_pMouse != nullptr;
    }

    void CursorFrame(int iX, int iY)
    {
        // The script counts frames from the start of the test, so the next one is the current
        // number plus one.
        Script().CursorTo(Script().GetFrame() + 1, iX, iY);
        Frame();
    }

    std::unique_ptr<Sdk::CDataTree> m_pSettings;
};

constexpr const char* PLAIN_MOUSE = "<Mouse><Sensibility>2.5</Sensibility></Mouse>";

TEST_F(InputDevices, MouseNormalisesThePositionAndFlagsTheEdges)
{
    ASSERT_TRUE(CreateMouse(PLAIN_MOUSE));
    EXPECT_FLOAT_EQ(m_pMouse->GetSensibility(), 2.5f);
    EXPECT_FALSE(m_pMouse->IsFiltering());
    CursorFrame(400, 300);
    Frame();
    // 400 of 800 is the middle: 400 / 800 * 2 - 1 = 0. The vertical axis is turned round, so the
    // top of the screen is 1 and not -1.
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().y, 0.0f);
    EXPECT_FALSE(m_pMouse->IsOnEdge());
    CursorFrame(0, 0);
    Frame();
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().x, -1.0f);
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().y, 1.0f);
    EXPECT_TRUE(m_pMouse->IsOnLeft());
    EXPECT_TRUE(m_pMouse->IsOnTop());
    CursorFrame(799, 599);
    Frame();
    // The last pixel counts as the edge, although 799 / 800 * 2 - 1 gives 0.9975 and not 1.
    EXPECT_TRUE(m_pMouse->IsOnRight());
    EXPECT_TRUE(m_pMouse->IsOnBottom());
    EXPECT_FALSE(m_pMouse->IsOnLeft());
}

TEST_F(InputDevices, FirstUpdateCountsTheWholePositionAndOffScreenIsClamped)
{
    ASSERT_TRUE(CreateMouse(PLAIN_MOUSE));
    Platform::Win32::SetCursorPos(300, 200);
    Frame();
    EXPECT_FLOAT_EQ(m_pMouse->GetMovement().x, 300.0f);
    EXPECT_FLOAT_EQ(m_pMouse->GetMovement().y, 200.0f);
    // The movement as a share of the screen width.
    EXPECT_FLOAT_EQ(m_pMouse->GetVector(0).x, 300.0f / 800.0f);
    CursorFrame(-20, 200);
    EXPECT_FLOAT_EQ(m_pMouse->GetPosition().x, 0.0f);
    EXPECT_TRUE(m_pMouse->IsOnLeft());
    // Measured to the raw position: -20 - 300 = -320, although the position itself stops at 0.
    EXPECT_FLOAT_EQ(m_pMouse->GetMovement().x, -320.0f);
    // The next movement counts from the clamped position.
    CursorFrame(10, 200);
    EXPECT_FLOAT_EQ(m_pMouse->GetMovement().x, 10.0f);
}

TEST_F(InputDevices, FilteringWeighsTheLastSamples)
{
    ASSERT_TRUE(CreateMouse("<Mouse><Filtering><Size>3</Size><Smooth>2.0</Smooth></Filtering></Mouse>"));
    EXPECT_TRUE(m_pMouse->IsFiltering()) << "Enable defaults to true inside Filtering";
    // Normalised x of 0, 400 and 800 are -1, 0 and 1; weights 1, 2, 4 oldest first.
    for (int iX : {0, 0, 400, 800})
    {
        Platform::Win32::SetCursorPos(iX, 300);
        Frame();
    }
    // Four samples are taken and three kept, so the first 0 drops out. That leaves (-1 + 0 + 4) /
    // 7, about 0.43.
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().x, (-1.0f * 1 + 0.0f * 2 + 1.0f * 4) / 7.0f);
}

TEST_F(InputDevices, NegativeFilterSizeIsRefusedWithAWarning)
{
    ASSERT_TRUE(CreateMouse("<Mouse><Filtering><Size>-5</Size></Filtering></Mouse>"));
    ASSERT_EQ(m_output.Messages().size(), 1u);
    EXPECT_EQ(m_output.Messages()[0].iLevel, Sdk::OUTPUT_WARNING);
    // The refused size falls back to 1, so the position is that of the newest sample with no
    // smoothing.
    EXPECT_EQ(m_pMouse->GetFilterSize(), 1u);
    for (int iX : {0, 800, 800})
    {
        Platform::Win32::SetCursorPos(iX, 300);
        Frame();
    }
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().x, 1.0f) << "one sample kept";
}

// Powers of a large factor over many samples overflowed to a NaN position.
TEST_F(InputDevices, ALargeFilterIsCappedAndItsWeightsStayFinite)
{
    struct CCase
    {
        const char* szSize;
        // With 10 over 64 samples, weights growing from the oldest would reach 10^63, past the
        // float limit of about 3.4 * 10^38. Shrinking from the newest, they stay finite.
        const char* szSmooth;
        float fExpected;
    };
    // 62 samples at x = -1, then two at x = 1: with weights 1, 1/s, 1/s^2, ...
    // from the newest, 2 gives (1.5 - 0.5) / 2 and 10 gives (1.1 - 0.0111) / 1.1111.
    const CCase CASES[] = {{"1000", "2", 0.5f}, {"64", "10", 0.98f}};
    for (const CCase& kCase : CASES)
    {
        const std::string strSettings = std::string("<Mouse><Filtering><Size>") + kCase.szSize + "</Size><Smooth>" +
                                        kCase.szSmooth + "</Smooth></Filtering></Mouse>";
        ASSERT_TRUE(CreateMouse(strSettings.c_str()));
        EXPECT_EQ(m_pMouse->GetFilterSize(), static_cast<std::size_t>(Sdk::CInputDeviceMouse::MAX_FILTER_SIZE));
        // More frames than the 64 samples kept, so the whole window holds -1 before the last two
        // positions come in.
        for (int i = 0; i < 100; ++i)
        {
            Platform::Win32::SetCursorPos(0, 300);
            Frame();
        }
        for (int i = 0; i < 2; ++i)
        {
            Platform::Win32::SetCursorPos(800, 300);
            Frame();
        }
        EXPECT_NEAR(m_pMouse->GetNormalizedPosition().x, kCase.fExpected, 1e-4f)
            << kCase.szSize << " " << kCase.szSmooth;
    }
    // The output is not cleared between the two cases, so the warning of the first one is still
    // there.
    EXPECT_TRUE(m_output.Contains("Mouse filtering size 1000 is too large, 64 is used"));
}

TEST_F(InputDevices, WheelIsScaledAndScreenSizeFollowsTheWindow)
{
    ASSERT_TRUE(CreateMouse("<Mouse><ScrollSensibility>0.5</ScrollSensibility></Mouse>"));
    Script().MouseWheel(1, 120);
    Frame();
    Frame();
    // The step scripted for frame 1 is read after frame 2 and scaled: 120 * 0.5 = 60.
    EXPECT_FLOAT_EQ(m_pMouse->GetWheel(), 60.0f);
    m_pMouse->SetScreenSize(1600, 1200);
    Platform::Win32::SetCursorPos(800, 600);
    Frame();
    // On the new size, 800 of 1600 is the middle. On the old one it would be the right edge.
    EXPECT_FLOAT_EQ(m_pMouse->GetNormalizedPosition().x, 0.0f);
    EXPECT_FALSE(m_pMouse->IsOnEdge());
}

TEST_F(InputDevices, ManagerRefusesRecordsOfTheWrongKind)
{
    const Sdk::CDataTree kNode("Pad");
    const Sdk::CInputDeviceInitPad kPadInit(&kNode);
    const Sdk::CInputDeviceInitMouse kNoSettings(nullptr, 800, 600);
    Sdk::CInputDeviceManager& kDevices = *m_manager.GetDeviceManager();
    // A record of the other kind gives null, and so does a mouse record without a settings node.
    EXPECT_EQ(kDevices.CreateMouse(&kPadInit), nullptr);
    EXPECT_EQ(kDevices.CreateMouse(&kNoSettings), nullptr);
    EXPECT_EQ(kDevices.CreatePad(&kNoSettings), nullptr);
    std::unique_ptr<Sdk::CInputDevicePad> pPad(kDevices.CreatePad(&kPadInit));
    ASSERT_NE(pPad, nullptr);
    // The pad is created all the same. It can be updated and read, giving zero for each vector
    // asked for, index 7 included, and it refuses a force.
    EXPECT_FALSE(pPad->IsAvailable());
    pPad->Update(20);
    EXPECT_FLOAT_EQ(pPad->GetVector(0).x, 0.0f);
    EXPECT_FLOAT_EQ(pPad->GetVector(1).y, 0.0f);
    EXPECT_FLOAT_EQ(pPad->GetVector(7).x, 0.0f);
    EXPECT_FALSE(pPad->SetForce(0.5f));
    ASSERT_TRUE(CreateMouse(PLAIN_MOUSE));
    EXPECT_TRUE(m_pMouse->IsAvailable());
}
} // namespace
