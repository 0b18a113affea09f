#include "GameGuiFixture.h"
#include "LabelGuiHost.h"
#include "ScreenGuiGameHost.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace
{
using Thalk::CGuiHintToolTip;
using Thalk::CGuiToolTip;
using CLabelHost = Test::CLabelGuiHost;

// A tool tip over a target that covers the right half of a 640x480 screen,
// on the GUI's null renderer.
class ToolTip : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        m_pHost = std::make_unique<CLabelHost>(&m_gui, int(WIDTH), int(HEIGHT));
        m_pTarget = CreateWindow("DefaultWindow", "Target");
        m_pTarget->setArea(CEGUI::URect(CEGUI::UDim(0.5f, 0.0f), CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f),
                                        CEGUI::UDim(1.0f, 0.0f)));
        m_pOther = CreateWindow("DefaultWindow", "Other");
    }
    void TearDown() override
    {
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    // The cursor at a pixel of the screen.
    static void MoveCursor(float fX, float fY)
    {
        CEGUI::System::getSingleton().getDefaultGUIContext().injectMousePosition(fX, fY);
    }

    // Updates until the tool-tip window shows; the number of the update that
    // showed it, 0 when none of the given number did.
    static int UpdatesUntilShown(CGuiToolTip& kToolTip, std::uint32_t uiElapsed, int iMost)
    {
        for (int i = 1; i <= iMost; ++i)
        {
            kToolTip.Update(uiElapsed);
            if (kToolTip.GetWindow()->isEffectiveVisible())
                return i;
        }
        return 0;
    }

    static const CEGUI::Font& HintFont() { return CEGUI::FontManager::getSingleton().get(CGuiHintToolTip::FONT); }

    std::unique_ptr<CLabelHost> m_pHost;
    CEGUI::Window* m_pTarget = nullptr;
    CEGUI::Window* m_pOther = nullptr;
    int m_iOwner = 0;
    int m_iOtherOwner = 0;
};

struct CDelayCase
{
    std::uint32_t uiElapsed;
    int iShownOn; // 0: not within 100 updates
};

// Shown on the update after the one that reaches 300 ms, whatever the tick.
TEST_F(ToolTip, ShowsOnTheUpdateAfterTheDelayIsReached)
{
    const CDelayCase cases[] = {
        {16, 20}, {400, 2}, {200, 3}, {300, 2},
        {299, 3}, {1, 0},   {0, 0},   {std::numeric_limits<std::uint32_t>::max(), 2},
    };
    for (const CDelayCase& c : cases)
    {
        CGuiHintToolTip kToolTip;
        kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
        EXPECT_FALSE(kToolTip.GetWindow()->isVisible());
        EXPECT_EQ(UpdatesUntilShown(kToolTip, c.uiElapsed, 100), c.iShownOn) << c.uiElapsed << " ms a tick";
    }
    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 16, 19), 0);
    EXPECT_EQ(kToolTip.GetElapsed(), 304u) << "the 19th tick reaches the delay without showing";
    // A count past the delay saturates instead of wrapping under it.
    CGuiHintToolTip kHuge;
    kHuge.Show(m_pTarget, &m_iOwner, "Title", "", false);
    kHuge.Update(299);
    kHuge.Update(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(kHuge.GetElapsed(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(UpdatesUntilShown(kHuge, 0, 1), 1);
}

TEST_F(ToolTip, ArmingAttachesTheHiddenWindowToTheTargetOnTop)
{
    CGuiHintToolTip kToolTip;
    CEGUI::Window* pWindow = kToolTip.GetWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->getParent(), nullptr);
    EXPECT_TRUE(pWindow->isDisabled()) << "it never takes the mouse";
    EXPECT_FALSE(pWindow->isClippedByParent());
    ASSERT_EQ(pWindow->getChildCount(), 3u);
    EXPECT_EQ(pWindow->getChildAtIdx(0), kToolTip.GetTitleWindow());
    EXPECT_EQ(pWindow->getChildAtIdx(1), kToolTip.GetBodyWindow());
    EXPECT_EQ(pWindow->getChildAtIdx(2), kToolTip.GetFrameWindow());
    EXPECT_TRUE(kToolTip.GetTitleWindow()->isAlwaysOnTop());
    EXPECT_TRUE(kToolTip.GetBodyWindow()->isAlwaysOnTop());

    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    EXPECT_TRUE(kToolTip.IsArmed());
    EXPECT_EQ(pWindow->getParent(), m_pTarget);
    EXPECT_TRUE(pWindow->isAlwaysOnTop());
    EXPECT_FALSE(pWindow->isVisible());
    // Armed again for another window: moved there, the delay starts again.
    kToolTip.Update(200);
    kToolTip.Show(m_pOther, &m_iOtherOwner, "Title", "Text", false);
    EXPECT_EQ(pWindow->getParent(), m_pOther);
    EXPECT_EQ(m_pTarget->getChildCount(), 0u);
    EXPECT_EQ(kToolTip.GetElapsed(), 0u);
    EXPECT_EQ(kToolTip.GetOwner(), &m_iOtherOwner);
}

TEST_F(ToolTip, UpdateDoesNothingUnlessArmed)
{
    CGuiHintToolTip kToolTip;
    EXPECT_EQ(UpdatesUntilShown(kToolTip, 400, 5), 0);
    EXPECT_EQ(kToolTip.GetElapsed(), 0u);
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    kToolTip.Hide();
    EXPECT_FALSE(kToolTip.IsArmed());
    EXPECT_FALSE(kToolTip.GetWindow()->isVisible());
    EXPECT_EQ(kToolTip.GetWindow()->getParent(), nullptr);
    EXPECT_EQ(kToolTip.GetOwner(), nullptr);
    EXPECT_EQ(UpdatesUntilShown(kToolTip, 400, 5), 0);
    EXPECT_EQ(kToolTip.GetElapsed(), 0u);
}

TEST_F(ToolTip, HideForOnlyHidesForTheRecordedOwner)
{
    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    kToolTip.HideFor(&m_iOtherOwner);
    EXPECT_TRUE(kToolTip.IsArmed());
    EXPECT_TRUE(kToolTip.GetWindow()->isVisible());
    EXPECT_EQ(kToolTip.GetWindow()->getParent(), m_pTarget);

    kToolTip.HideFor(&m_iOwner);
    EXPECT_FALSE(kToolTip.IsArmed());
    EXPECT_FALSE(kToolTip.GetWindow()->isVisible());
    EXPECT_EQ(kToolTip.GetWindow()->getParent(), nullptr);
    EXPECT_EQ(kToolTip.GetElapsed(), 0u);
    EXPECT_EQ(kToolTip.GetOwner(), &m_iOwner) << "owner and target stay recorded";
    EXPECT_EQ(kToolTip.GetTarget(), m_pTarget);

    // After Hide the owner is forgotten: hiding for it again changes nothing.
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    kToolTip.Hide();
    kToolTip.Show(m_pOther, &m_iOtherOwner, "Title", "Text", false);
    kToolTip.Hide();
    kToolTip.HideFor(&m_iOtherOwner);
    EXPECT_EQ(kToolTip.GetOwner(), nullptr);
    EXPECT_EQ(kToolTip.GetTarget(), m_pOther);
}

struct CPlacementCase
{
    float fMouseX;
    float fMouseY;
    float fX; // scale of the target
    float fXOffset;
    float fY;
};

// The target covers the right half; the tool tip is 0.2 x 0.1 of it.
TEST_F(ToolTip, OpensAwayFromTheNearestCornerOfTheScreen)
{
    const CEGUI::Rectf kTarget(0.5f, 0.0f, 1.0f, 1.0f);
    const float fShift = 0.035f * 640.0f;
    const auto rx = [](float mx) { return (0.5f * mx + 0.5f - 0.5f) / 0.5f; };
    const auto ry = [](float my) { return 0.5f - 0.5f * my; };
    const CPlacementCase cases[] = {
        // lower right: above and left
        {0.5f, -0.5f, rx(0.5f) - 0.2f, 0.0f, ry(-0.5f) - 0.1f},
        // lower left: above and right
        {-0.5f, -0.5f, rx(-0.5f), 0.0f, ry(-0.5f) - 0.1f},
        // upper left: below and right, shifted right
        {-0.5f, 0.5f, rx(-0.5f), fShift, ry(0.5f)},
        // every other case: below and left
        {0.5f, 0.5f, rx(0.5f) - 0.2f, 0.0f, ry(0.5f)},
        {0.5f, 0.0f, rx(0.5f) - 0.2f, 0.0f, ry(0.0f)},
        {0.0f, -0.5f, rx(0.0f) - 0.2f, 0.0f, ry(-0.5f)},
        {0.0f, 0.5f, rx(0.0f) - 0.2f, 0.0f, ry(0.5f)},
        {-0.5f, 0.0f, rx(-0.5f) - 0.2f, 0.0f, ry(0.0f)},
    };
    for (const CPlacementCase& c : cases)
    {
        CEGUI::UVector2 kPosition;
        ASSERT_TRUE(
            CGuiToolTip::GetPlacement(CEGUI::Vector2f(c.fMouseX, c.fMouseY), kTarget, 0.2f, 0.1f, 640, kPosition));
        EXPECT_FLOAT_EQ(kPosition.d_x.d_scale, c.fX) << c.fMouseX << ", " << c.fMouseY;
        EXPECT_FLOAT_EQ(kPosition.d_x.d_offset, c.fXOffset) << c.fMouseX << ", " << c.fMouseY;
        EXPECT_FLOAT_EQ(kPosition.d_y.d_scale, c.fY) << c.fMouseX << ", " << c.fMouseY;
        EXPECT_FLOAT_EQ(kPosition.d_y.d_offset, 0.0f);
    }
    CEGUI::UVector2 kUntouched(CEGUI::UDim(0.25f, 3.0f), CEGUI::UDim(0.5f, 0.0f));
    EXPECT_FALSE(CGuiToolTip::GetPlacement(CEGUI::Vector2f(0.5f, 0.5f), CEGUI::Rectf(0.5f, 0.0f, 0.5f, 1.0f), 0.2f,
                                           0.1f, 640, kUntouched));
    EXPECT_EQ(kUntouched, CEGUI::UVector2(CEGUI::UDim(0.25f, 3.0f), CEGUI::UDim(0.5f, 0.0f)));
}

TEST_F(ToolTip, FollowsTheCursorOnceShown)
{
    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    MoveCursor(480.0f, 360.0f);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    const CEGUI::Vector2f vCursor = CGuiToolTip::GetCursorPosition();
    EXPECT_FLOAT_EQ(vCursor.d_x, 0.5f);
    EXPECT_FLOAT_EQ(vCursor.d_y, -0.5f);
    // Lower right: the tool tip ends at the cursor.
    CEGUI::Rectf kRect = kToolTip.GetWindow()->getUnclippedOuterRect().get();
    EXPECT_NEAR(kRect.right(), 480.0f, 0.5f);
    EXPECT_NEAR(kRect.bottom(), 360.0f, 0.5f);
    MoveCursor(400.0f, 100.0f);
    kToolTip.Update(16);
    kRect = kToolTip.GetWindow()->getUnclippedOuterRect().get();
    EXPECT_NEAR(kRect.right(), 400.0f, 0.5f);
    EXPECT_NEAR(kRect.top(), 100.0f, 0.5f);
}

// Sizes in pixels of the 320x480 target: the text width is capped at 0.133 of
// the screen's, the tool tip is the widest text plus 0.0225 of the target's
// width plus 10, and as high as its texts plus 10.
TEST_F(ToolTip, IsAsLargeAsItsTextsUpToAWrappingWidth)
{
    const CEGUI::Font& font = HintFont();
    const float fCap = 0.133f * 640.0f;
    const float fLineHeight = font.getFontHeight();
    const float fSpacing = font.getLineSpacing();

    CGuiHintToolTip kShort;
    kShort.Show(m_pTarget, &m_iOwner, "Hi", "", false);
    ASSERT_EQ(UpdatesUntilShown(kShort, 400, 2), 2);
    EXPECT_EQ(kShort.GetTextHeight(), 0.0f) << "no text, no body";
    EXPECT_FLOAT_EQ(kShort.GetTitleHeight(), fLineHeight + fSpacing);
    const float fInner = font.getTextExtent("Hi") + 0.0225f * 320.0f;
    EXPECT_FLOAT_EQ(kShort.GetWidth() * 320.0f, fInner + 10.0f);
    EXPECT_FLOAT_EQ(kShort.GetHeight() * 480.0f, kShort.GetTitleHeight() + 10.0f);
    // CEGUI draws at whole pixels.
    const CEGUI::Rectf kWindow = kShort.GetWindow()->getUnclippedOuterRect().get();
    EXPECT_NEAR(kWindow.getWidth(), fInner + 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(kShort.GetTitleWindow()->getXPosition().d_offset, (fInner - font.getTextExtent("Hi")) / 2.0f);
    // The frame covers it, its shadow outside.
    EXPECT_EQ(kShort.GetFrameWindow()->getArea(), CEGUI::URect(CEGUI::UDim(0.0f, -6.0f), CEGUI::UDim(0.0f, -6.0f),
                                                               CEGUI::UDim(1.0f, 6.0f), CEGUI::UDim(1.0f, 6.0f)));

    const std::string strLong = "A title much longer than a tool tip is wide";
    const std::string strBody = "The body text of the hint, long enough to wrap on a few lines";
    CGuiHintToolTip kLong;
    kLong.Show(m_pTarget, &m_iOwner, strLong, strBody, false);
    ASSERT_EQ(UpdatesUntilShown(kLong, 400, 2), 2);
    const size_t uiTitleLines = Sdk::GetGuiFormattedLineCount(font, strLong, fCap, Sdk::EGuiWrap::Centred);
    const size_t uiBodyLines = Sdk::GetGuiFormattedLineCount(font, strBody, fCap, Sdk::EGuiWrap::LeftAligned);
    EXPECT_GE(uiTitleLines, 3u);
    EXPECT_GE(uiBodyLines, 3u);
    EXPECT_FLOAT_EQ(kLong.GetTitleHeight(), float(uiTitleLines) * fLineHeight + fSpacing);
    EXPECT_FLOAT_EQ(kLong.GetTextHeight(), float(uiBodyLines) * fLineHeight + fSpacing);
    EXPECT_FLOAT_EQ(kLong.GetTotalHeight(), kLong.GetTitleHeight() + kLong.GetTextHeight());
    EXPECT_FLOAT_EQ(kLong.GetWidth() * 320.0f, fCap + 0.0225f * 320.0f + 10.0f);
    CEGUI::Window* pBody = kLong.GetBodyWindow();
    EXPECT_FLOAT_EQ(pBody->getXPosition().d_offset, 0.008f * 320.0f);
    EXPECT_FLOAT_EQ(pBody->getYPosition().d_offset, kLong.GetTitleHeight() - 0.006f * 480.0f);
    EXPECT_FLOAT_EQ(pBody->getWidth().d_offset, fCap + 10.0f);
    EXPECT_FLOAT_EQ(pBody->getHeight().d_offset, kLong.GetTextHeight() + 10.0f);
}

TEST_F(ToolTip, ArmedForAnotherWindowWhileShownItKeepsItsContentUntilHidden)
{
    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pTarget, &m_iOwner, "First", "", false);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    kToolTip.Show(m_pTarget, &m_iOtherOwner, "Second", "", false);
    kToolTip.Update(400);
    kToolTip.Update(400);
    EXPECT_EQ(kToolTip.GetTitleWindow()->getText(), "First");
    kToolTip.Hide();
    kToolTip.Show(m_pTarget, &m_iOtherOwner, "Second", "", false);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    EXPECT_EQ(kToolTip.GetTitleWindow()->getText(), "Second");
}

struct CLocalisedCase
{
    const char* szLabel;
    const char* szText; // the localisation's bytes; "\x01" for the wide text
    const char* szShown;
};

// Localised texts stay UTF-8 whole: a character past 8 bits keeps its code point.
TEST_F(ToolTip, LocalisedTextsAreUtf8)
{
    m_pHost->m_wstrWide = L"smile \x263A done";
    const CLocalisedCase cases[] = {
        {"Plain", "Plain text", "Plain text"},
        {"Accent", "D\xC3\xA9g\xC3\xA2ts", "D\xC3\xA9g\xC3\xA2ts"},
        {"Wide", "\x01", "smile \xE2\x98\xBA done"},
        {"Broken", "bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"Missing", nullptr, "_Missing"},
    };
    for (const CLocalisedCase& c : cases)
    {
        if (c.szText != nullptr)
            m_pHost->m_texts[c.szLabel] = c.szText;
        EXPECT_EQ(CGuiToolTip::GetLocalizedText(c.szLabel), c.szShown) << c.szLabel;
    }
    EXPECT_EQ(CGuiToolTip::GetFormattedLocalizedText("Accent", {{"VALUE", "3"}}), "D\xC3\xA9g\xC3\xA2ts VALUE=3");

    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pTarget, &m_iOwner, "Accent", "Wide", true);
    EXPECT_EQ(kToolTip.GetTitle(), "D\xC3\xA9g\xC3\xA2ts");
    EXPECT_EQ(kToolTip.GetText(), "smile \xE2\x98\xBA done");
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    EXPECT_EQ(GuiData::GetText(kToolTip.GetTitleWindow()), "D\xC3\xA9g\xC3\xA2ts");
    // Empty ones stay empty, not localised.
    kToolTip.Show(m_pTarget, &m_iOwner, "", "", true);
    EXPECT_EQ(kToolTip.GetTitle(), "");
    EXPECT_EQ(kToolTip.GetText(), "");
    Thalk::SetGuiGameHost(nullptr);
    EXPECT_EQ(CGuiToolTip::GetLocalizedText("Plain"), "_Plain");
}

struct CHostileCase
{
    const char* szText;
    bool bLocalise;
    const char* szMeasured; // the text as it takes room
    bool bMarkup;
};

// A label's text is the game's own and draws its markup; a text given as it
// is (a name, a server's text) is shown and measured exactly as typed, and
// CEGUI's own tags are never read.
TEST_F(ToolTip, TextsFromOutsideAreShownAsTheyAre)
{
    m_pHost->m_texts["Red"] = "#color#FF0000FFRed#/color# alert";
    const CHostileCase cases[] = {
        {"#color#FF0000FFfake#/color# admin", false, "#color#FF0000FFfake#/color# admin", false},
        {"#user_id#7#Bob#/user_id#", false, "#user_id#7#Bob#/user_id#", false},
        {"[colour='FFFF0000'][font='Qlassik_TB-10']big", false, "[colour='FFFF0000'][font='Qlassik_TB-10']big", false},
        {"Red", true, "Red alert", true},
    };
    const CEGUI::Font& font = HintFont();
    for (const CHostileCase& c : cases)
    {
        CGuiHintToolTip kToolTip;
        kToolTip.Show(m_pTarget, &m_iOwner, c.szText, c.szText, c.bLocalise);
        ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
        for (CEGUI::Window* pText : {kToolTip.GetTitleWindow(), kToolTip.GetBodyWindow()})
        {
            EXPECT_EQ(pText->isTextParsingEnabled(), c.bMarkup) << c.szText;
            const CEGUI::RenderedString& rendered = pText->getRenderedString();
            ASSERT_GE(rendered.getLineCount(), 1u);
            float fWidth = 0.0f;
            for (size_t i = 0; i < rendered.getLineCount(); ++i)
                fWidth += rendered.getPixelSize(pText, i).d_width;
            EXPECT_NEAR(fWidth, font.getTextExtent(Sdk::GuiUtf8ToCegui(c.szMeasured)), 1.0f) << c.szText;
        }
        const float fExtent = std::min(0.133f * 640.0f, font.getTextExtent(Sdk::GuiUtf8ToCegui(c.szMeasured)));
        EXPECT_FLOAT_EQ(kToolTip.GetWidth() * 320.0f, fExtent + 0.0225f * 320.0f + 10.0f) << c.szText;
    }
}

// A screen closed under an armed tool tip takes its window along; the tool
// tip is left idle and can be shown again on another target.
TEST_F(ToolTip, SurvivesItsTargetBeingDestroyed)
{
    auto pToolTip = std::make_unique<CGuiHintToolTip>();
    pToolTip->Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    ASSERT_EQ(UpdatesUntilShown(*pToolTip, 400, 2), 2);
    CEGUI::WindowManager::getSingleton().destroyWindow(m_pTarget);
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    EXPECT_EQ(pToolTip->GetWindow(), nullptr);
    EXPECT_FALSE(pToolTip->IsArmed());
    pToolTip->Update(400);
    pToolTip->Show(m_pOther, &m_iOwner, "Title", "Text", false);
    pToolTip->Update(400);
    pToolTip->HideFor(&m_iOwner);
    pToolTip->Hide();
    pToolTip.reset();
    EXPECT_EQ(m_pOther->getChildCount(), 0u);
}

// Without a target it is armed but shown nowhere; one that outlives the GUI
// has lost its windows with it.
TEST_F(ToolTip, WithoutTargetOrGuiItShowsNothingAndFreesNothingTwice)
{
    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    kToolTip.Show(nullptr, &m_iOwner, "Title", "Text", false);
    EXPECT_EQ(m_pTarget->getChildCount(), 0u) << "taken off the last target";
    kToolTip.Update(400);
    kToolTip.Update(400);
    EXPECT_EQ(kToolTip.GetWindow()->getParent(), nullptr);
    EXPECT_EQ(kToolTip.GetWidth(), 0.0f);

    auto pOutliving = std::make_unique<CGuiHintToolTip>();
    pOutliving->Show(m_pTarget, &m_iOwner, "Title", "Text", false);
    m_pHost.reset();
    m_gui.Release();
    EXPECT_EQ(pOutliving->GetWindow(), nullptr);
    EXPECT_FALSE(pOutliving->IsArmed());
    pOutliving->Update(400);
    pOutliving.reset();
}

// The tool tips' fonts come back from the GUI data when they are missing.
TEST_F(ToolTip, LoadsItsFontsWhenTheyAreMissing)
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    for (const char* szFont : CGuiToolTip::FONT_NAMES)
    {
        ASSERT_TRUE(fonts.isDefined(szFont)) << szFont;
        fonts.destroy(szFont);
    }
    CGuiHintToolTip kToolTip;
    for (const char* szFont : CGuiToolTip::FONT_NAMES)
        EXPECT_TRUE(fonts.isDefined(szFont)) << szFont;
    kToolTip.Show(m_pTarget, &m_iOwner, "Title", "", false);
    ASSERT_EQ(UpdatesUntilShown(kToolTip, 400, 2), 2);
    EXPECT_EQ(kToolTip.GetTitleWindow()->getFont()->getName(), CGuiHintToolTip::FONT);
}
} // namespace

namespace
{
// The hint tool tip drawn by the engine's renderer on an off-screen GL device,
// over a button the cursor rests on; each picture is kept as a PNG.
class ToolTipPixels : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pHost = std::make_unique<CLabelHost>(&m_gui, int(WIDTH), int(HEIGHT));
        m_pHost->m_texts["HINT_TITLE"] = "Fire ball";
        m_pHost->m_texts["HINT_TEXT"] = "Throws a ball of fire that burns every enemy it meets.";
        m_pScreen = CreateWindow("DefaultWindow", "Screen");
        m_pScreen->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f),
                                        CEGUI::UDim(1.0f, 0.0f)));
        m_pButton = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/Button", "Spell");
        m_pButton->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 400.0f), CEGUI::UDim(0.0f, 320.0f), CEGUI::UDim(0.0f, 520.0f),
                                        CEGUI::UDim(0.0f, 360.0f)));
        m_pScreen->addChild(m_pButton);
    }
    void TearDown() override
    {
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    // Pixels brighter than the colour at the rectangle's inner corner by far:
    // the glyphs drawn over a plain face.
    size_t LightPixels(CEGUI::Rectf kRect)
    {
        Rgba vPixels;
        const auto uiWidth = static_cast<unsigned int>(kRect.getWidth());
        EXPECT_TRUE(m_spEngine->ReadPixels(static_cast<unsigned int>(kRect.left()),
                                           static_cast<unsigned int>(kRect.top()), uiWidth,
                                           static_cast<unsigned int>(kRect.getHeight()), vPixels));
        const int iFace = vPixels.size() < 4 ? 0 : vPixels[0] + vPixels[1] + vPixels[2];
        size_t uiLight = 0;
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
            if (vPixels[i] + vPixels[i + 1] + vPixels[i + 2] > iFace + 240)
                ++uiLight;
        return uiLight;
    }

    std::unique_ptr<CLabelHost> m_pHost;
    CEGUI::Window* m_pScreen = nullptr;
    CEGUI::Window* m_pButton = nullptr;
};

TEST_F(ToolTipPixels, AHintShowsBesideTheCursorAfter300Milliseconds)
{
    const float fCursorX = 460.0f;
    const float fCursorY = 340.0f;
    CEGUI::System::getSingleton().getDefaultGUIContext().injectMousePosition(fCursorX, fCursorY);
    CGuiHintToolTip kToolTip;
    kToolTip.Show(m_pScreen, m_pButton, "HINT_TITLE", "HINT_TEXT", true);
    for (int i = 0; i < 19; ++i)
        kToolTip.Update(16);
    DrawFrame();
    SaveScreenshot("HintToolTipWaiting");
    Rgba vWaiting;
    ASSERT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vWaiting));

    kToolTip.Update(16);
    DrawFrame();
    SaveScreenshot("HintToolTip");
    const CEGUI::Rectf kRect = kToolTip.GetWindow()->getUnclippedOuterRect().get();
    // Lower right of the screen: above and left of the cursor, ending at it.
    EXPECT_NEAR(kRect.right(), fCursorX, 1.0f);
    EXPECT_NEAR(kRect.bottom(), fCursorY, 1.0f);
    ASSERT_GT(kRect.getWidth(), 60.0f);
    ASSERT_GT(kRect.getHeight(), 30.0f);
    // Across the frame's left edge from outside in, beside the centred
    // title: black screen, the frame's shadow, its gold border along the tool
    // tip's edge, the stone inside; none of it before the delay was over.
    const CEGUI::Rectf kTitle = kToolTip.GetTitleWindow()->getUnclippedOuterRect().get();
    const CEGUI::Rectf kBody = kToolTip.GetBodyWindow()->getUnclippedOuterRect().get();
    const auto uiTitleY = static_cast<unsigned int>(kTitle.top() + kTitle.getHeight() / 2);
    const auto uiLeft = static_cast<unsigned int>(kRect.left());
    struct CEdgePixel
    {
        int iInset;
        std::array<int, 3> aiColour;
    };
    const CEdgePixel edge[] = {{-8, {0, 0, 0}}, {0, {200, 160, 80}}, {1, {200, 160, 80}}, {4, {38, 32, 28}}};
    for (const CEdgePixel& kPixel : edge)
    {
        const unsigned int uiX = static_cast<unsigned int>(static_cast<int>(uiLeft) + kPixel.iInset);
        const Rgba vPixel = Pixel(uiX, uiTitleY);
        ASSERT_EQ(vPixel.size(), 4u);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(vPixel[i], kPixel.aiColour[i], 24) << "inset " << kPixel.iInset;
            EXPECT_EQ(vWaiting[(size_t(uiTitleY) * WIDTH + uiX) * 4 + i], 0) << "inset " << kPixel.iInset;
        }
    }
    // The title's and the body's glyphs inside the frame.
    EXPECT_GT(LightPixels(CEGUI::Rectf(kTitle.left() + 4, kTitle.top() + 4, kTitle.right() - 4, kTitle.bottom() - 2)),
              15u);
    EXPECT_GT(LightPixels(CEGUI::Rectf(kBody.left() + 4, kBody.top() + 6, kBody.right() - 4, kBody.bottom() - 4)), 40u);
    EXPECT_LT(kTitle.bottom(), kBody.bottom());
}
} // namespace
