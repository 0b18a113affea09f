// The pop-up list on the game's GUI: built under its box, opened and closed
// by scripted mouse clicks, choosing an entry.
#include "GameGuiFixture.h"
#include "ScreenGuiGameHost.h"

#include "Sdk/Common/AssertCapture.h"
#include "Thalk/Gui/GuiPopUpList.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

namespace
{
using Thalk::MarrakBlueList;

// The screen of the list: its box with the text and the open indicator, and
// two of the start menus' permanent panels. The text covers the box but its
// edges, as the screens' layouts have it.
const char* const LIST_SCREEN = R"(    <Window type="DefaultWindow" name="ListScreen">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
        <Window type="DefaultWindow" name="Filter">
            <Property name="Area" value="{{0.3,0},{0.2,0},{0.6,0},{0.26,0}}" />
            <Window type="ThalkLook/Panel" name="Box">
                <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
                <Window type="ThalkLook/StaticText" name="Text">
                    <Property name="Area" value="{{0.05,0},{0,0},{0.85,0},{1,0}}" />
                </Window>
                <Window type="ThalkLook/Button" name="Open">
                    <Property name="Area" value="{{0.85,0},{0,0},{1,0},{1,0}}" />
                    <Property name="MousePassThroughEnabled" value="True" />
                </Window>
            </Window>
        </Window>
    </Window>
)";
// Left edge strip, x 0 to 0.1 over the full height. The closing test clicks it at (0.05, 0.5).
const char* const LEFT_PANEL = R"(    <Window type="ThalkLook/Panel" name="LeftFixMenu">
        <Property name="Area" value="{{0,0},{0,0},{0.1,0},{1,0}}" />
    </Window>
)";
// Starts where the left panel ends, x 0.1 to 1, and is 0.05 high, so it stays clear of the box,
// whose top is at 0.2. The closing test clicks it at (0.5, 0.02).
const char* const TOP_PANEL = R"(    <Window type="ThalkLook/Panel" name="TopMenu">
        <Property name="Area" value="{{0.1,0},{0,0},{1,0},{0.05,0}}" />
    </Window>
)";

// Fixture that puts the three layouts on the screen, drives the list with injected mouse and key
// input and records each choice through OnChoice. Tests build the list themselves with MakeList,
// then register OnChoice before the first click.
class PopUpList : public ::Test::CGameGuiTest
{
public:
    // Expects arguments of an event fired for a window, as the static cast has no check. The
    // chosen entry is known by its window ID, which counts from 1.
    bool OnChoice(const CEGUI::EventArgs& args)
    {
        m_uiChosen = static_cast<const CEGUI::WindowEventArgs&>(args).window->getID();
        ++m_iCalls;
        return true;
    }

protected:
    // The GL context comes first, then the host, then the current GUI system, and only then the
    // layouts. A failed ASSERT here keeps the test body from running, so tests can rely on the
    // windows being there.
    void SetUp() override
    {
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, int(WIDTH), int(HEIGHT));
        // The current GUI system is static state shared by all tests, while m_gui belongs to this
        // fixture. TearDown therefore has to clear it.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        ASSERT_TRUE(LoadTestLayout("ListScreen", LIST_SCREEN, false));
        ASSERT_TRUE(LoadTestLayout("LeftFixMenu", LEFT_PANEL, false));
        ASSERT_TRUE(LoadTestLayout("TopMenu", TOP_PANEL, false));
    }
    // Undoes SetUp in reverse. The list goes first, while its box, the host and the current GUI
    // system still exist; the base fixture is torn down last.
    void TearDown() override
    {
        m_pList.reset();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    // Finds its windows by path, so the layouts must be loaded. Reset m_pList before building
    // another list: in an assignment the new list is constructed before the old one is destroyed,
    // and both would use the same box.
    std::unique_ptr<MarrakBlueList> MakeList(const std::vector<std::string>& vstrEntries, bool bCentred = true)
    {
        return std::make_unique<MarrakBlueList>("ListScreen", "ListScreen/Filter/Box", "ListScreen/Filter/Box/Open",
                                                "ListScreen/Filter/Box/Text", vstrEntries, true, bCentred, 0);
    }

    // Takes fractions of the screen, not pixels: (0.4, 0.23) falls on the box, which spans x 0.3
    // to 0.6 and y 0.2 to 0.26. The position is injected first because CEGUI sends a button event
    // to the window under the pointer, and a click needs both the press and the release.
    static void Click(float fX, float fY)
    {
        CEGUI::GUIContext& kContext = CEGUI::System::getSingleton().getDefaultGUIContext();
        kContext.injectMousePosition(fX * WIDTH, fY * HEIGHT);
        kContext.injectMouseButtonDown(CEGUI::LeftButton);
        kContext.injectMouseButtonUp(CEGUI::LeftButton);
    }

    // The pixels of the region that are not of the colour.
    std::size_t CountPixelsUnlike(const CEGUI::Rectf& kRect, const Rgba& vColour)
    {
        // Clamped to the screen before the cast, since converting a negative float to unsigned is
        // undefined. The fractions are cut off, so edges snap to whole pixels.
        const auto uiLeft = static_cast<unsigned int>(std::max(0.0f, kRect.left()));
        const auto uiTop = static_cast<unsigned int>(std::max(0.0f, kRect.top()));
        const auto uiRight = static_cast<unsigned int>(std::min(float(WIDTH), kRect.right()));
        const auto uiBottom = static_cast<unsigned int>(std::min(float(HEIGHT), kRect.bottom()));
        // The differences below are unsigned and would wrap to huge sizes for an empty region. A
        // region wholly off the screen thus counts 0.
        if (uiRight <= uiLeft || uiBottom <= uiTop)
            return 0;
        Rgba vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiLeft, uiTop, uiRight - uiLeft, uiBottom - uiTop, vPixels));
        std::size_t uiUnlike = 0;
        // Four bytes a pixel. The i + 3 bound keeps the comparison inside the buffer, also when
        // the read returned nothing.
        for (std::size_t i = 0; i + 3 < vPixels.size(); i += 4)
            uiUnlike += std::equal(vColour.begin(), vColour.end(), vPixels.begin() + std::ptrdiff_t(i)) ? 0 : 1;
        return uiUnlike;
    }

    // Path from the root window, without the root's own name. CEGUI's getChild throws on an
    // unknown path, so isChild is asked first and a missing window gives nullptr, which tests use
    // to check that a list is gone.
    static CEGUI::Window* Window(const std::string& strPath)
    {
        CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
        return pRoot->isChild(strPath) ? pRoot->getChild(strPath) : nullptr;
    }

    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
    std::unique_ptr<MarrakBlueList> m_pList;
    // Entry IDs start at 1, so 0 means nothing has been chosen yet.
    CEGUI::uint m_uiChosen = 0;
    int m_iCalls = 0;
};
} // namespace

// Checks the layout for none, three and one entry. With three, the list is 3.3 box heights plus 6
// pixels, and each row takes 1 / 3.3 = 0.303 of it, starting at 0, 0.303 and 0.606. The rows end
// at 0.909, which leaves a margin under the last one.
TEST_F(PopUpList, TheRowsShareTheListsHeightUnderTheBox)
{
    struct SCase
    {
        std::size_t uiEntries;
        float fScale;
    };
    // The box fills its parent's height: the list is 1.1 box heights a row.
    for (const SCase& kCase : {SCase{0, 0.0f}, SCase{3, 3.3f}, SCase{1, 1.1f}})
    {
        std::vector<std::string> vstrEntries;
        for (std::size_t i = 0; i < kCase.uiEntries; ++i)
            vstrEntries.push_back("Entry " + std::to_string(i + 1));
        m_pList = MakeList(vstrEntries);
        m_pList->SetCallBack(this, &PopUpList::OnChoice, false);
        CEGUI::Window* pList = m_pList->GetList();
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(m_pList->GetListName(), "ListScreen/Filter/Box/DynaList");
        EXPECT_NEAR(pList->getHeight().d_scale, kCase.fScale, 1e-5f) << kCase.uiEntries;
        EXPECT_FLOAT_EQ(pList->getHeight().d_offset, 6.0f);
        EXPECT_FALSE(pList->isVisible());
        // With no entries the list window still exists, 6 pixels high and without children; the
        // loop below then never divides by the zero count.
        EXPECT_EQ(pList->getChildCount(), kCase.uiEntries);
        for (std::size_t i = 0; i < kCase.uiEntries; ++i)
        {
            CEGUI::Window* pText = pList->getChild("Text" + std::to_string(i + 1));
            EXPECT_NEAR(pText->getYPosition().d_scale, float(i) / (1.1f * float(kCase.uiEntries)), 1e-5f);
            EXPECT_NEAR(pText->getHeight().d_scale, 1.0f / (1.1f * float(kCase.uiEntries)), 1e-5f);
            EXPECT_EQ(pText->getID(), i + 1);
        }
        // Destroying the object must also remove its window from the box, or the next case would
        // find a list already there.
        m_pList.reset();
        EXPECT_EQ(Window("ListScreen/Filter/Box/DynaList"), nullptr);
    }
}

// One full pass: open, look, hover, choose. The click at (0.4, 0.23) lands on the box's text, not
// on the indicator, which starts at x 0.3 + 0.85 * 0.3 = 0.555.
TEST_F(PopUpList, AClickOpensItUnderItsBoxAndEntryTwoIsChosen)
{
    m_pList = MakeList({"All games", "Free slots", "Friends"});
    m_pList->SetCallBack(this, &PopUpList::OnChoice, false);
    CEGUI::Window* pOpen = Window("ListScreen/Filter/Box/Open");
    Click(0.4f, 0.23f);
    ASSERT_TRUE(m_pList->IsOpen());
    EXPECT_TRUE(m_pList->GetList()->isVisible());
    // The indicator is disabled for as long as the list is open and enabled again once it closes.
    EXPECT_TRUE(pOpen->isDisabled());
    DrawFrame();
    SaveScreenshot("PopUpListOpen");
    // Under the box, the list's dark field in the gold edge.
    const CEGUI::Rectf kList = m_pList->GetList()->getUnclippedOuterRect().get();
    // The box is 0.06 of the screen high and the list starts at 0.971 of that, so at 0.2583 of the
    // screen height, just above the box's lower edge at 0.26.
    EXPECT_NEAR(kList.top(), 0.2f * HEIGHT + 0.9714270f * 0.06f * HEIGHT, 1.0f);
    // Three entries give 3 * 1.1 = 3.3 box heights, or 0.198 of the screen height, plus the fixed
    // 6 pixels.
    EXPECT_NEAR(kList.getHeight(), 3.3f * 0.06f * HEIGHT + 6.0f, 1.0f);
    // The list's gold edge and its dark field in the margin under the rows.
    const auto uiBottom = static_cast<unsigned int>(kList.bottom() - 3.0f);
    EXPECT_EQ(Pixel(static_cast<unsigned int>(kList.left()), uiBottom), (Rgba{0xC8, 0xA0, 0x50, 0xFF}));
    EXPECT_EQ(Pixel(static_cast<unsigned int>((kList.left() + kList.right()) * 0.5f), uiBottom),
              (Rgba{0x17, 0x12, 0x0F, 0xFF}));

    // Entry 2's row, lit while the pointer is over it.
    CEGUI::Window* pRow = m_pList->GetList()->getChild("Text2");
    const CEGUI::Rectf kRow = pRow->getUnclippedOuterRect().get();
    CEGUI::GUIContext& kContext = CEGUI::System::getSingleton().getDefaultGUIContext();
    // Moving the pointer alone must light the row; no button is pressed yet.
    kContext.injectMousePosition(kRow.left() + 5.0f, (kRow.top() + kRow.bottom()) * 0.5f);
    // The light is the opacity of the button inside the row: 0.2 under the pointer, 0 on the other
    // rows. Properties are read as text, so the comparison is exact.
    EXPECT_EQ(pRow->getChild("Button2")->getProperty("Alpha"), "0.2");
    EXPECT_EQ(m_pList->GetList()->getChild("Text1/Button1")->getProperty("Alpha"), "0");
    EXPECT_EQ(pRow->getProperty("HorzFormatting"), "CentreAligned");
    // Click multiplies by the screen size, so the row's pixel position is divided by it first.
    Click(kRow.getPosition().d_x / WIDTH + 0.05f, (kRow.top() + kRow.bottom()) * 0.5f / HEIGHT);
    EXPECT_FALSE(m_pList->IsOpen());
    EXPECT_FALSE(m_pList->GetList()->isVisible());
    EXPECT_FALSE(pOpen->isDisabled());
    EXPECT_EQ(m_iCalls, 1);
    EXPECT_EQ(m_uiChosen, 2u);
    // The choice is also written into the box's text window, besides being reported to the
    // callback.
    EXPECT_EQ(Window("ListScreen/Filter/Box/Text")->getText(), "Free slots");
}

// A click anywhere on the box opens the list, its text too; each entry,
// centred or indented, short or longer than the list, stays in its frame.
TEST_F(PopUpList, TheBoxOpensItFromItsTextAndItsEntriesStayInItsFrame)
{
    for (const bool bCentred : {true, false})
    {
        m_pList = MakeList({"Any", "Capture the treasure of the other team"}, bCentred);
        m_pList->SetCallBack(this, &PopUpList::OnChoice, false);
        const CEGUI::Rectf kText = Window("ListScreen/Filter/Box/Text")->getUnclippedOuterRect().get();
        // Aims at the middle of the text window, which covers x 0.05 to 0.85 of the box, so
        // neither the bare edge nor the indicator gets the click.
        Click((kText.left() + kText.getWidth() * 0.5f) / WIDTH, (kText.top() + kText.bottom()) * 0.5f / HEIGHT);
        ASSERT_TRUE(m_pList->IsOpen()) << "the box's text, centred " << bCentred;
        DrawFrame();
        SaveScreenshot(bCentred ? "PopUpListLongCentred" : "PopUpListLongIndented");
        const CEGUI::Rectf kList = m_pList->GetList()->getUnclippedOuterRect().get();
        for (const char* szEntry : {"Text1", "Text2"})
        {
            CEGUI::Window* pEntry = m_pList->GetList()->getChild(szEntry);
            const CEGUI::Rectf kEntry = pEntry->getUnclippedOuterRect().get();
            EXPECT_GE(kEntry.left(), kList.left()) << szEntry << " centred " << bCentred;
            EXPECT_LE(kEntry.right(), kList.right()) << szEntry << " centred " << bCentred;
            // The look's text area keeps 4 pixels on each side.
            EXPECT_LE(pEntry->getFont(true)->getTextExtent(pEntry->getText()) + 8.0f, kEntry.getWidth())
                << szEntry << " centred " << bCentred;
        }
        // No text drawn right of the frame.
        const CEGUI::Rectf kRight(kList.right() + 1.0f, kList.top() + 2.0f, kList.right() + 40.0f, kList.bottom());
        // A strip about 39 pixels wide, starting one pixel right of the frame, must be wholly
        // black. This catches glyphs that overflow even though the window rectangles fit.
        EXPECT_EQ(CountPixelsUnlike(kRight, Rgba{0, 0, 0, 255}), 0u) << "centred " << bCentred;
        // Frees the box before the next round builds its list there.
        m_pList.reset();
    }
}

// One list goes through all the cases, so each also shows that a closed list can be opened again.
TEST_F(PopUpList, ItClosesOnASecondClickAPanelTheRootOrLosingTheFocus)
{
    m_pList = MakeList({"Day", "Week", "Month"});
    m_pList->SetCallBack(this, &PopUpList::OnChoice, false);
    struct SCase
    {
        const char* szWhat;
        float fX;
        float fY;
    };
    // The last point, (0.8, 0.8), lies outside the box, the list and both panels.
    for (const SCase& kCase : {SCase{"the box again", 0.4f, 0.23f}, SCase{"the left panel", 0.05f, 0.5f},
                               SCase{"the top panel", 0.5f, 0.02f}, SCase{"the screen", 0.8f, 0.8f}})
    {
        Click(0.4f, 0.23f);
        ASSERT_TRUE(m_pList->IsOpen()) << kCase.szWhat;
        Click(kCase.fX, kCase.fY);
        EXPECT_FALSE(m_pList->IsOpen()) << kCase.szWhat;
        EXPECT_FALSE(m_pList->GetList()->isVisible()) << kCase.szWhat;
    }
    Click(0.4f, 0.23f);
    ASSERT_TRUE(m_pList->IsOpen());
    // Losing the focus is caused directly here, without a click: the box is activated, then the
    // list deactivated.
    Window("ListScreen/Filter/Box")->activate();
    m_pList->GetList()->deactivate();
    EXPECT_FALSE(m_pList->IsOpen());
    // No way of closing counts as a choice, so the callback was never called.
    EXPECT_EQ(m_iCalls, 0);
}

// The arrow beside the box opens the list as the box does, even where it
// takes the click itself; Escape closes the open list, choosing nothing.
TEST_F(PopUpList, TheArrowOpensItAndEscapeClosesIt)
{
    // Turns off the layout's pass-through, so a click on the arrow no longer reaches the box
    // behind it and the arrow has to open the list itself.
    Window("ListScreen/Filter/Box/Open")->setMousePassThroughEnabled(false);
    m_pList = MakeList({"Day", "Week", "Month"});
    m_pList->SetCallBack(this, &PopUpList::OnChoice, false);
    CEGUI::GUIContext& kContext = CEGUI::System::getSingleton().getDefaultGUIContext();
    // The second round shows that Escape leaves the list in a state where the arrow can open it
    // again.
    for (int i = 0; i < 2; ++i)
    {
        // The arrow covers x 0.555 to 0.6 of the screen, so 0.58 is on it.
        Click(0.58f, 0.23f);
        ASSERT_TRUE(m_pList->IsOpen()) << i;
        EXPECT_TRUE(m_pList->GetList()->isVisible()) << i;
        kContext.injectKeyDown(CEGUI::Key::Escape);
        kContext.injectKeyUp(CEGUI::Key::Escape);
        EXPECT_FALSE(m_pList->IsOpen()) << i;
        EXPECT_FALSE(m_pList->GetList()->isVisible()) << i;
    }
    // Another key leaves it open.
    Click(0.4f, 0.23f);
    kContext.injectKeyDown(CEGUI::Key::A);
    EXPECT_TRUE(m_pList->IsOpen());
    EXPECT_EQ(m_iCalls, 0);
}

TEST_F(PopUpList, ASecondOpenReplacesTheFirstListAndReleaseFreesItsRecords)
{
    m_pList = MakeList({"A", "B"});
    m_pList->SetCallBack(this, &PopUpList::OnChoice, false);
    // Two entries, the list window and the arrow; the box's record is the layout's.
    EXPECT_EQ(m_pList->GetRecordCount(), 4u);
    // Kept to compare after the second Open: an equal count shows that the replaced list's
    // subscriptions do not pile up.
    const std::size_t uiSubscriptions = m_pList->GetSubscriptionCount();
    m_pList->Open(true);
    EXPECT_EQ(m_pList->GetRecordCount(), 5u);
    EXPECT_EQ(m_pList->GetSubscriptionCount(), uiSubscriptions);
    // The box belongs to the layout, not to the list, so this pointer stays valid after m_pList is
    // reset below.
    CEGUI::Window* pBox = Window("ListScreen/Filter/Box");
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->getChildCount(), 3u) << "the text, the indicator and one list";
    // A callback without member keeps the one set before.
    m_pList->SetCallBack<PopUpList>(this, nullptr, false);
    Click(0.4f, 0.23f);
    const CEGUI::Rectf kRow = m_pList->GetList()->getChild("Text1")->getUnclippedOuterRect().get();
    Click((kRow.left() + 5.0f) / WIDTH, (kRow.top() + kRow.bottom()) * 0.5f / HEIGHT);
    // Still reported through OnChoice, although the last SetCallBack passed a null member.
    EXPECT_EQ(m_uiChosen, 1u);
    m_pList.reset();
    // Only the layout's own two children, the text and the indicator, remain.
    EXPECT_EQ(pBox->getChildCount(), 2u);
}

TEST_F(PopUpList, MissingWindowsAreReportedAndNothingIsBuilt)
{
    ::Test::CAssertCapture kAsserts;
    // Only the box's path is wrong; the other windows exist. The capture is declared before the
    // list because the constructor itself reports the missing box.
    MarrakBlueList kList("ListScreen", "ListScreen/NoBox", "ListScreen/Filter/Box/Open", "ListScreen/Filter/Box/Text",
                         {"A"}, true, false, 0);
    EXPECT_EQ(kAsserts.CountMessage("MarrakBlueList : Base object invalid"), 1u);
    // Opening without a box must do nothing rather than fail: no list window and no subscriptions.
    kList.Open(false);
    EXPECT_EQ(kList.GetList(), nullptr);
    EXPECT_EQ(kList.GetSubscriptionCount(), 0u);
    // The handlers are called directly with a real window, though there is no list. Entering an
    // entry is returned as not handled, closing as handled.
    CEGUI::WindowEventArgs kArgs(Window("ListScreen/Filter/Box"));
    EXPECT_FALSE(kList.OnEntryMouseEnter(kArgs));
    EXPECT_TRUE(kList.Close(kArgs));
}
