// The top menu's ticker, the animated background, the loading screen's bar
// and a language change, on the generated layouts with a real CEGUI.
#include "StartMenuFixture.h"

#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"
#include "Thalk/Game/Actors/Gui/Core/PreGameAnimation.h"
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using Thalk::CStateGuiStart;
using Ticker = Thalk::CStateGuiStart::ScrollingText;

namespace
{
class StartMenuTicker : public StartMenuTest::CStartMenuTest
{
protected:
    CEGUI::Window* Box() const { return Cegui("TopMenu/ScrollingText"); }
    static CEGUI::Window* Child(CEGUI::Window* pParent, const std::string& strName)
    {
        return pParent != nullptr && pParent->isChild(strName) ? pParent->getChild(strName) : nullptr;
    }
    static float X(CEGUI::Window* pWindow) { return pWindow->getXPosition().d_offset; }
};

// Each line a text box, the first once more at the end; a link button only
// where the marker splits a label from an address.
TEST_F(StartMenuTicker, EveryLineHasItsTextBoxAndALinkOnlyWhereTheMarkerSplitsIt)
{
    Start();
    ASSERT_TRUE(m_pState->BuildTopMenu());
    struct CCase
    {
        std::vector<CEGUI::String> vLines;
        std::vector<std::string> vAddresses;
        std::vector<std::string> vTexts;
    };
    const CCase aCases[] = {
        {{"Site_htmlhref_https://a.example/x"}, {"https://a.example/x", "https://a.example/x"}, {"Site", "Site"}},
        {{"_htmlhref_https://a.example"}, {"", ""}, {"_htmlhref_https://a.example", "_htmlhref_https://a.example"}},
        {{"Label_htmlhref_"}, {"", ""}, {"Label", "Label"}},
        {{"A", "B_htmlhref_u", "C"}, {"", "u", "", ""}, {"A", "B", "C", "A"}},
    };
    int iId = 1;
    for (const CCase& kCase : aCases)
    {
        Ticker kText(iId, "TopMenu/ScrollingText", 90.0f, 300.0f, 6.0f, kCase.vLines, "Qlassik_TB-8");
        EXPECT_EQ(kText.m_vstrAddresses, kCase.vAddresses) << iId;
        ASSERT_EQ(kText.m_vpTextBoxes.size(), kCase.vTexts.size()) << iId;
        float fX = 0.0f;
        for (std::size_t i = 0; i < kCase.vTexts.size(); ++i)
        {
            const std::string strName = "TextBox_" + std::to_string(i) + "." + std::to_string(iId);
            CEGUI::Window* pText = Child(Box(), strName);
            ASSERT_EQ(pText, kText.m_vpTextBoxes[i]) << strName;
            EXPECT_EQ(GuiData::GetText(pText), kCase.vTexts[i]);
            EXPECT_FLOAT_EQ(X(pText), fX) << strName;
            EXPECT_FLOAT_EQ(pText->getWidth().d_offset,
                            pText->getFont()->getTextExtent(pText->getText(), 1.0f) + 90.0f);
            fX += pText->getWidth().d_offset + 300.0f;
            EXPECT_EQ(Child(pText, "LinkButton_" + std::to_string(i) + "." + std::to_string(iId)) != nullptr,
                      !kCase.vAddresses[i].empty())
                << strName;
        }
        m_pState->DestroyScrollingText(kText);
        EXPECT_EQ(Child(Box(), "TextBox_0." + std::to_string(iId)), nullptr);
        ++iId;
    }
}

// A line comes in at the normal speed, rests at the left edge for the pause
// from the tick its x first lies in [step, 2 step), then leaves five times as
// fast; after the strip's length the strip wraps.
TEST_F(StartMenuTicker, ALineRestsAtTheEdgeLeavesFiveTimesAsFastAndTheStripWraps)
{
    Start();
    ASSERT_TRUE(m_pState->BuildTopMenu());
    Ticker kText(1, "TopMenu/ScrollingText", 90.0f, 100.0f, 6.0f, {"A", "B"}, "Qlassik_TB-8");
    ASSERT_EQ(kText.m_vpTextBoxes.size(), 3u);
    CEGUI::Window* pA = kText.m_vpTextBoxes[0];
    CEGUI::Window* pB = kText.m_vpTextBoxes[1];
    const float fBStart = X(pB);
    const float fStep = 9.0f; // 90 px/s over 100 ms
    // The first line is the current one: it leaves at once, five times as fast.
    m_pState->UpdateScrollingText(kText, 100);
    EXPECT_FLOAT_EQ(X(pA), -5.0f * fStep);
    EXPECT_FLOAT_EQ(X(pB), fBStart - fStep);
    EXPECT_FLOAT_EQ(kText.m_fCurrentOffset, -fStep);
    int iTicks = 1;
    while (kText.m_fPauseTimer < 0.0f && iTicks < 1000)
    {
        const float fBefore = X(pB);
        m_pState->UpdateScrollingText(kText, 100);
        ++iTicks;
        if (kText.m_fPauseTimer >= 0.0f)
        {
            EXPECT_GE(fBefore, fStep);
            EXPECT_LT(fBefore, 2.0f * fStep);
        }
        else
            EXPECT_FALSE(fBefore >= fStep && fBefore < 2.0f * fStep) << fBefore;
    }
    ASSERT_LT(iTicks, 1000);
    EXPECT_EQ(kText.m_iCurrentIndex, 1);
    EXPECT_FLOAT_EQ(kText.m_fPauseTimer, 6.0f);
    // Six seconds of rest: nothing moves.
    const float fRest = X(pB);
    for (int i = 0; i < 60; ++i)
        m_pState->UpdateScrollingText(kText, 100);
    EXPECT_FLOAT_EQ(X(pB), fRest);
    // The strip's whole length scrolled: every line back by the strip, less a step.
    while (kText.m_fScrolled < kText.m_fStripLength && iTicks < 5000)
    {
        m_pState->UpdateScrollingText(kText, 100);
        ++iTicks;
    }
    ASSERT_LT(iTicks, 5000);
    // The resting or leaving line first goes back to its place in the strip.
    std::vector<float> vExpected;
    for (std::size_t i = 0; i < kText.m_vpTextBoxes.size(); ++i)
        vExpected.push_back(
            (static_cast<int>(i) == kText.m_iCurrentIndex ? kText.m_fCurrentOffset : X(kText.m_vpTextBoxes[i])) +
            kText.m_fStripLength - fStep);
    m_pState->UpdateScrollingText(kText, 100);
    EXPECT_EQ(kText.m_iCurrentIndex, 0);
    EXPECT_FLOAT_EQ(kText.m_fScrolled, 0.0f);
    for (std::size_t i = 0; i < kText.m_vpTextBoxes.size(); ++i)
        EXPECT_FLOAT_EQ(X(kText.m_vpTextBoxes[i]), vExpected[i]) << i;
    m_pState->DestroyScrollingText(kText);
    // No box, no lines: nothing happens.
    Ticker kEmpty;
    EXPECT_TRUE(m_pState->UpdateScrollingText(kEmpty, 100));
}

TEST(StartMenuTickerLinks, TheLineNumberIsTheDigitsAfterTheFirstUnderscoreUpToTheFirstDot)
{
    struct CCase
    {
        const char* szName;
        int iLine;
    };
    const CCase aCases[] = {
        {"TopMenu/ScrollingText/TextBox_2.0/LinkButton_2.0", 2},
        {"TopMenu/ScrollingText/TextBox_12.0", 12},
        {"NoUnderscore.0", -1},
        {"Box_.0", -1},
        {"Box_-1.0", -1},
        {"Box_1x.0", -1},
        {"Box_99999999999.0", -1},
    };
    for (const CCase& kCase : aCases)
        EXPECT_EQ(CStateGuiStart::GetLinkLine(kCase.szName), kCase.iLine) << kCase.szName;
}

// The top menu's ticker: the three pages, each with its link; a base that is
// not https leaves its lines without one.
TEST_F(StartMenuTicker, TheTopMenuTickerLinksTheSiteTheForumAndTheSupport)
{
    StopGuiActor();
    m_pActorSettings->GetOrCreateChild(Thalk::WebPages::BASE_SETTING)->m_Value.SetFromString("https://a.example");
    m_pActorSettings->GetOrCreateChild(Thalk::WebPages::SUPPORT_SETTING)
        ->m_Value.SetFromString("https://help.example/");
    StartGuiActor();
    Start();
    ASSERT_TRUE(m_pState->BuildTopMenu());
    const Ticker& kTicker = m_pState->GetTicker();
    EXPECT_EQ(kTicker.m_vstrAddresses,
              (std::vector<std::string>{"https://a.example/sk_redirect.php?redirect=website",
                                        "https://a.example/sk_redirect.php?redirect=forum",
                                        "https://help.example/index.php?rub=support",
                                        "https://a.example/sk_redirect.php?redirect=website"}));
    EXPECT_EQ(GuiData::GetText(kTicker.m_vpTextBoxes[1]), "SKARVEL_FORUM");
    EXPECT_FLOAT_EQ(kTicker.m_fBoxWidth, Box()->getPixelSize().d_width);
    EXPECT_FLOAT_EQ(kTicker.m_fSpeed, 90.0f);
    EXPECT_FLOAT_EQ(kTicker.m_fPause, 6.0f);
    // The menus' frames run it.
    const float fX = X(kTicker.m_vpTextBoxes[1]);
    m_pState->Update(50u);
    EXPECT_LT(X(m_pState->GetTicker().m_vpTextBoxes[1]), fX);
    // Closing the top menu takes its lines; building it again makes them anew.
    m_pState->CloseTopMenu();
    EXPECT_EQ(m_pState->GetTicker().m_pBoxWindow, nullptr);
    EXPECT_EQ(Child(Box(), "TextBox_0.0"), nullptr);

    // The actor reads its settings at each build.
    m_pActorSettings->GetOrCreateChild(Thalk::WebPages::BASE_SETTING)->m_Value.SetFromString("http://a.example");
    ASSERT_TRUE(m_pState->BuildTopMenu());
    EXPECT_EQ(m_pState->GetTicker().m_vstrAddresses,
              (std::vector<std::string>{"", "", "https://help.example/index.php?rub=support", ""}));
}

// The scene's two motions.
TEST(PreGameMotions, TheLayersKeepTheirBandAndACloudLeavingOnTheLeftComesBackOnTheRight)
{
    const Thalk::Linear kLayer({-0.5762f, 0.0f, 1.7291f, 1.0f}, -0.04f, 0.0f, 1.7291f, 0.0f, true);
    struct CCase
    {
        float fX;
        int iDt;
        float fExpectedX;
        bool bLeft;
    };
    const CCase aCases[] = {
        {0.5f, 1000, 0.46f, false},
        {0.0f, 16, -0.00064f, false},
        {-0.57f, 1000, -0.61f, true}, // kept: the chain puts it behind its last
        {1.8f, 0, 1.8f, true},
    };
    for (const CCase& kCase : aCases)
    {
        float fX = kCase.fX;
        float fY = 0.0f;
        EXPECT_EQ(kLayer.Move(kCase.iDt, &fX, &fY), kCase.bLeft) << kCase.fX;
        EXPECT_NEAR(fX, kCase.fExpectedX, 1e-6f) << kCase.fX;
    }
    const Thalk::WaveMotion kCloud({0.36f, -0.068f, 0.8f, 0.0f}, {-0.3f, -0.5f, 1.3f, 0.5f}, -0.05f, 0.0f, 1.3f, 0.0f);
    float fX = 1.3f;
    float fY = 0.0f;
    float fLow = 1.0f;
    float fHigh = -1.0f;
    bool bBack = false;
    for (int i = 0; i < 40000 && !bBack; ++i)
    {
        bBack = kCloud.Move(1000 / 60, &fX, &fY);
        if (!bBack)
        {
            fLow = std::min(fLow, fY);
            fHigh = std::max(fHigh, fY);
        }
    }
    ASSERT_TRUE(bBack);
    EXPECT_FLOAT_EQ(fX, 1.3f);
    EXPECT_FLOAT_EQ(fY, 0.0f);
    EXPECT_NEAR(fLow, -0.068f, 0.001f);
    EXPECT_NEAR(fHigh, 0.0f, 0.001f);
}

// The state's scene: it runs from Enter, a layer-1 window moves 0.04 of the
// width in a second, the door shows its second picture after 2000 ms and its
// first again 2000 ms later; stopped, nothing moves.
TEST_F(StartMenuTicker, TheBackgroundRunsFromEnterAndItsDoorTurnsEveryTwoSeconds)
{
    Start();
    Thalk::CPreGameAnimation* pScene = m_pState->GetPreGameAnimation();
    ASSERT_NE(pScene, nullptr);
    EXPECT_TRUE(pScene->IsBuilt());
    EXPECT_EQ(pScene->GetState(), 0);
    EXPECT_EQ(pScene->GetAnimationCount(), 11u);
    ASSERT_TRUE(IsShown("Anim"));
    CEGUI::Window* pLead = Cegui("Anim/plan_1a");
    CEGUI::Window* pDoor = Cegui("Anim/plan_1b/door");
    ASSERT_NE(pLead, nullptr);
    ASSERT_NE(pDoor, nullptr);
    const std::string strFirst = pDoor->getProperty("Image").c_str();
    const float fX = pLead->getXPosition().d_scale;
    pScene->Update(1000);
    EXPECT_NEAR(pLead->getXPosition().d_scale, fX - 0.04f, 1e-5f);
    EXPECT_EQ(std::string(pDoor->getProperty("Image").c_str()), strFirst);
    pScene->Update(999);
    EXPECT_EQ(std::string(pDoor->getProperty("Image").c_str()), strFirst);
    pScene->Update(1);
    EXPECT_EQ(std::string(pDoor->getProperty("Image").c_str()), "Anime_objets/menup_door_2");
    pScene->Update(2000);
    EXPECT_EQ(std::string(pDoor->getProperty("Image").c_str()), "Anime_objets/menup_door_1");
    m_pState->SetPreGameAnimationState(2, true);
    const float fStopped = pLead->getXPosition().d_scale;
    pScene->Update(1000);
    EXPECT_FLOAT_EQ(pLead->getXPosition().d_scale, fStopped);
    // Leaving the menus hides the scene; entering them again shows it.
    m_pState->SetPreGameAnimationState(2, false);
    EXPECT_FALSE(IsShown("Anim"));
    m_pState->SetPreGameAnimationState(0, true);
    EXPECT_TRUE(IsShown("Anim"));
}

// The bar: 1.0 and 100.0 are both full, a number out of range or not a
// number is clamped; the stage's text under it.
TEST_F(StartMenuTicker, TheLoadingBarIsFullAtOneAndAtAHundredWithItsStageUnderIt)
{
    Start();
    ASSERT_TRUE(m_pState->GotoLoading());
    EXPECT_FALSE(IsShown("Anim"));
    auto* pBar = dynamic_cast<CEGUI::ProgressBar*>(Cegui("Loading/ProgressBar"));
    ASSERT_NE(pBar, nullptr);
    struct CCase
    {
        float fValue;
        const char* szStage;
        float fShown;
    };
    const CCase aCases[] = {
        {1.0f, "GameInitialisation", 1.0f},
        {0.25f, "MapLoading", 0.25f},
        {100.0f, "WaitingOtherPlayers", 1.0f},
        {-3.0f, "MapLoading", 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), "MapLoading", 0.0f},
    };
    for (const CCase& kCase : aCases)
    {
        m_pState->SetLoadingProgress(kCase.fValue, kCase.szStage);
        EXPECT_FLOAT_EQ(pBar->getProgress(), kCase.fShown) << kCase.fValue;
        EXPECT_EQ(WindowText("Loading/ProgressBar/ProgressBarText"), kCase.szStage);
    }
    // Each frame the loading screen stays in front.
    Cegui("Loading")->moveToBack();
    m_pState->Update(50u);
    EXPECT_TRUE(Cegui("Loading")->isInFront(*Cegui("Anim")));
}
} // namespace

namespace
{
// The game's languages as the options see them: "Fra" shows every label
// with "fr:" before it; any other language does not load.
class CLanguageHost : public Thalk::COptionsScreenHost
{
public:
    explicit CLanguageHost(std::function<void(bool)> onFrench) : m_onFrench(std::move(onFrench))
    {
        Thalk::SetOptionsScreenHost(this);
    }
    ~CLanguageHost() override { Thalk::SetOptionsScreenHost(nullptr); }
    bool GetOptionBool(const std::string&, bool, bool bDefault) const override { return bDefault; }
    void SetOptionBool(const std::string&, bool) override {}
    int GetTexturesQuality() const override { return 0; }
    void SetTexturesQuality(int) override {}
    float GetGamma() const override { return 1.0f; }
    void SetGamma(float) override {}
    std::string GetLanguageOption() const override { return m_strLanguage; }
    void SetLanguageOption(const std::string& strLanguage) override { m_strLanguage = strLanguage; }
    std::string GetCurrentLanguage() const override { return m_strLanguage; }
    bool ReloadLanguage(const std::string& strLanguage) override
    {
        if (strLanguage != "Fra")
            return false;
        m_strLanguage = strLanguage;
        m_onFrench(true);
        return true;
    }
    std::vector<CResolution> GetVideoModes() const override { return {}; }
    CResolution GetVideoResolution() const override { return {}; }
    void SetVideoResolution(const CResolution&) override {}
    CResolution GetRunningVideoMode() const override { return {}; }
    bool IsFullscreen() const override { return false; }
    void SetFullscreen(bool) override {}
    float GetSoundVolume(int) const override { return 1.0f; }
    void SetSoundVolume(int, float) override {}
    bool SaveOptions() override { return true; }
    std::string GetInputsFolder() const override { return std::string(); }
    void ReloadInputContexts() override {}

private:
    std::function<void(bool)> m_onFrench;
    std::string m_strLanguage = "Eng";
};

// A language change builds the top menu (its ticker) and the current screen
// again in the new language and keeps the requested screen; on the login
// screen the side panels stay closed; a language that does not load changes nothing.
TEST_F(StartMenuTicker, ALanguageChangeRebuildsTheSidePanelsAndTheCurrentScreenInIt)
{
    CLanguageHost kHost(
        [this](bool)
        {
            m_gui.SetLabelTexts([](const std::string& strLabel)
                                { return L"fr:" + std::wstring(strLabel.begin(), strLabel.end()); });
        });
    Start();
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_FALSE(m_pState->ReloadLanguage("Klingon"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    ASSERT_TRUE(m_pState->ReloadLanguage("Fra"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_TRUE(IsShown("Login"));
    EXPECT_FALSE(IsShown("LeftFixMenu"));
    EXPECT_FALSE(IsShown("TopMenu/ScrollingText"));
    EXPECT_EQ(m_pState->GetPreviousScreen(), CStateGuiStart::OPTION);

    ASSERT_TRUE(m_pState->GotoLearnToPlay(CEGUI::EventArgs()));
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LEARNTOPLAY);
    m_gui.SetLabelTexts([](const std::string& strLabel) { return std::wstring(strLabel.begin(), strLabel.end()); });
    ASSERT_TRUE(m_pState->ReloadLanguage("Fra"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LEARNTOPLAY);
    EXPECT_EQ(m_pState->GetPreviousScreen(), CStateGuiStart::OPTION);
    EXPECT_EQ(m_pState->GetRequestedScreen(), CStateGuiStart::LEARNTOPLAY);
    EXPECT_TRUE(IsShown("TopMenu"));
    EXPECT_TRUE(IsShown("LeftFixMenu"));
    ASSERT_EQ(m_pState->GetTicker().m_vpTextBoxes.size(), 4u);
    EXPECT_EQ(GuiData::GetText(m_pState->GetTicker().m_vpTextBoxes[0]), "fr:SKARVEL_SITE");
}

// The layouts' own labels are translated again by a language change, those
// of the layouts loaded and hidden too: the top menu's tabs, the options'
// three tabs and the left menu's shop button read the new language.
TEST_F(StartMenuTicker, ALanguageChangeTranslatesTheLabelsOfTheLoadedLayouts)
{
    bool bFrench = false;
    CLanguageHost kHost([&bFrench](bool) { bFrench = true; });
    m_gui.GetLayoutPostProcess()->SetLabelLookup(
        [&bFrench](const std::string& strLabel, std::string* pstrText)
        {
            *pstrText = (bFrench ? "fr:" : "en:") + strLabel;
            return true;
        });
    Start();
    ASSERT_TRUE(m_pState->GotoOptions(CEGUI::EventArgs()));
    // The side panels, as home shows them.
    m_pState->ShowSidePanels();
    const std::pair<const char*, const char*> aLabels[] = {
        {"TopMenu/Home/button", "HOME"},
        {"TopMenu/Options/button", "OPTIONS"},
        {"PreGameOption/Window/ControlBut/button", "OPTIONS_TAB_CONTROLS"},
        {"PreGameOption/Window/AudioVideoBut/button", "OPTIONS_TAB_AUDIOVIDEO"},
        {"PreGameOption/Window/OtherBut/button", "OPTIONS_TAB_OTHER"},
        {"LeftFixMenu/Pub/ShopButt", "CH_GOTO_STORE"},
    };
    for (const auto& [szWindow, szLabel] : aLabels)
        EXPECT_EQ(WindowText(szWindow), std::string("en:") + szLabel) << szWindow;
    ASSERT_TRUE(m_pState->ReloadLanguage("Fra"));
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::OPTION);
    for (const auto& [szWindow, szLabel] : aLabels)
        EXPECT_EQ(WindowText(szWindow), std::string("fr:") + szLabel) << szWindow;
}
} // namespace
