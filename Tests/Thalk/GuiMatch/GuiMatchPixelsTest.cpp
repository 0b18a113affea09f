// The HUD's floating damage marker, round pop-up digits and chest gauge as
// the engine's renderer draws them on the generated layouts (offscreen GL).
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/Match/GuiChestGauge.h"
#include "Thalk/Gui/Match/GuiDamage.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiTitlePopUp.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Thalk::CGuiDamage;
using Thalk::CGuiMatch;
using Thalk::CGuiMatchTitlePopUp;

class GuiMatchHudPixels : public ::Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        m_bGl = InitGl();
        if (m_bGl)
            Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    }
    void TearDown() override
    {
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        ::Test::CGameGuiTest::TearDown();
    }

    // Steps the GUI and the HUD in 10 ms frames, then draws one frame.
    void Run(CGuiMatch& kHud, std::uint32_t uiMs)
    {
        for (std::uint32_t uiDone = 0; uiDone < uiMs; uiDone += 10)
        {
            m_gui.Update(10);
            kHud.Update(10);
        }
        DrawFrame();
    }

    // The whole frame, read once; a pixel is taken from the top row down.
    struct CFrame
    {
        Rgba m_vPixels;
        const std::uint8_t* At(int iX, int iY) const { return m_vPixels.data() + (std::size_t(iY) * WIDTH + iX) * 4; }
    };
    CFrame Read()
    {
        CFrame kFrame;
        EXPECT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, kFrame.m_vPixels));
        return kFrame;
    }

    // The pixels of a rectangle that pass a test: their count, the mean row
    // and the first and last columns.
    struct CArea
    {
        int m_iCount = 0;
        float m_fMeanY = 0.0f;
        int m_iFirstX = -1;
        int m_iLastX = -1;
    };
    using CTest = std::function<bool(const std::uint8_t*)>;
    static CArea Find(const CFrame& kFrame, int iLeft, int iTop, int iRight, int iBottom, const CTest& fnTest)
    {
        CArea kArea;
        double dSumY = 0.0;
        for (int iY = std::max(iTop, 0); iY < std::min(iBottom, int(HEIGHT)); ++iY)
            for (int iX = std::max(iLeft, 0); iX < std::min(iRight, int(WIDTH)); ++iX)
                if (fnTest(kFrame.At(iX, iY)))
                {
                    ++kArea.m_iCount;
                    dSumY += iY;
                    kArea.m_iFirstX = kArea.m_iFirstX < 0 ? iX : std::min(kArea.m_iFirstX, iX);
                    kArea.m_iLastX = std::max(kArea.m_iLastX, iX);
                }
        kArea.m_fMeanY = kArea.m_iCount > 0 ? float(dSumY / kArea.m_iCount) : 0.0f;
        return kArea;
    }
    static CArea Find(const CFrame& kFrame, const CEGUI::Window* pWindow, const CTest& fnTest)
    {
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        return Find(kFrame, int(kRect.left()), int(kRect.top()), int(kRect.right() + 0.5f), int(kRect.bottom() + 0.5f),
                    fnTest);
    }
    // Within a few units of a colour.
    static CTest Near(int iR, int iG, int iB, int iTolerance)
    {
        return [=](const std::uint8_t* pPixel)
        {
            return std::abs(pPixel[0] - iR) <= iTolerance && std::abs(pPixel[1] - iG) <= iTolerance &&
                   std::abs(pPixel[2] - iB) <= iTolerance;
        };
    }

    bool m_bGl = false;
};

// A "-25" of life lost, in e50100, rises above the hit hero's head and is
// gone once its 0.7 s are over.
TEST_F(GuiMatchHudPixels, ADamageMarkerRisesAboveTheHitHeroAndIsGoneAfterItsTime)
{
    if (!m_bGl)
        GL_MISSING() << "no GL device";
    CGuiMatch kHud;
    kHud.Init(CGuiMatch::CSettings());
    Thalk::CCharacter kHero;
    kHud.SetViewedHeroGetter([&] { return &kHero; });
    // The hero's head at the middle of the screen; one world unit up is a
    // fifth of the screen up.
    NiPoint3 kFeet;
    kHero.GetScenePosition(kFeet);
    const float fHead = kHero.GetHeight();
    kHud.SetProjector(
        [&](const NiPoint3& kWorld, float& fX, float& fY)
        {
            fX = 0.5f + (kWorld.x - kFeet.x) * 0.01f;
            fY = 0.5f - (kWorld.z - fHead) * 0.2f;
            return true;
        },
        [](const NiPoint3&, float) { return true; });
    kHud.AddDamageMarker(&kHero, CGuiDamage::COLOUR_LIFE, 25.0f, CGuiDamage::KIND_NORMAL, CGuiDamage::SOURCE_NONE);
    ASSERT_EQ(kHud.GetDamageMarkers().size(), 1u);
    EXPECT_EQ(kHud.GetDamageMarkers()[0]->GetLook().m_strText, "-25");

    const CTest fnMarker = Near(0xe5, 0x01, 0x00, 40);
    // The upper half of the screen, where the marker climbs from the head.
    const auto fnShot = [&](std::uint32_t uiMs, const char* szName)
    {
        Run(kHud, uiMs);
        SaveScreenshot(szName);
        return Find(Read(), int(WIDTH) / 4, 0, int(WIDTH) * 3 / 4, int(HEIGHT) * 6 / 10, fnMarker);
    };
    const CArea kFirst = fnShot(100, "GuiMatchDamageMarker1");
    ASSERT_GT(kFirst.m_iCount, 20) << "the marker's red digits";
    // The whole number: its red spans the text's width in the marker's font.
    const CEGUI::Window* pMarker = kHud.GetDamageMarkers()[0]->GetMainWindow();
    ASSERT_NE(pMarker->getFont(), nullptr);
    const float fTextWidth = pMarker->getFont()->getTextExtent("-25");
    EXPECT_GT(float(kFirst.m_iLastX - kFirst.m_iFirstX + 1), fTextWidth * 0.8f) << "no digit cut off";
    // Centred on the hero: the text's middle within a few pixels of x = 320.
    EXPECT_NEAR((kFirst.m_iFirstX + kFirst.m_iLastX) / 2.0f, WIDTH / 2.0f, 8.0f);
    // 0.1 s up: 0.07 world units, 1.4 % of the screen above the head.
    EXPECT_NEAR(kFirst.m_fMeanY, HEIGHT * (0.5f - 0.07f * 0.2f), 6.0f);
    const CArea kSecond = fnShot(400, "GuiMatchDamageMarker2");
    ASSERT_GT(kSecond.m_iCount, 20);
    // 0.4 s later: 0.28 world units more, 27 pixels higher.
    EXPECT_NEAR(kFirst.m_fMeanY - kSecond.m_fMeanY, 0.28f * 0.2f * HEIGHT, 4.0f);
    const CArea kGone = fnShot(220, "GuiMatchDamageMarker3");
    EXPECT_EQ(kGone.m_iCount, 0) << "gone after 0.7 s";
    EXPECT_TRUE(kHud.GetDamageMarkers().empty());
}

// The round pop-up draws each team's score with its seven-segment digit
// picture: the segments of the digit are lit in the team's colour, the
// others are not.
TEST_F(GuiMatchHudPixels, TheRoundPopUpDrawsEachTeamsScoreDigit)
{
    if (!m_bGl)
        GL_MISSING() << "no GL device";
    // The digit pictures as the GUI data ships them: 45 x 36 pixels each, five
    // a row, the blue ones from the atlas's top, the red ones two rows lower,
    // a 32-bit TGA stored from its bottom row.
    constexpr int CELL_W = 45, CELL_H = 36;
    std::ifstream kFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui/Imagesets/Objet.tga", std::ios::binary);
    const std::vector<std::uint8_t> vTga((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
    ASSERT_GT(vTga.size(), 18u);
    const int iAtlasW = vTga[12] | (vTga[13] << 8), iAtlasH = vTga[14] | (vTga[15] << 8);
    ASSERT_EQ(vTga[16], 32);
    ASSERT_GE(vTga.size(), 18u + std::size_t(iAtlasW) * iAtlasH * 4);
    // Whether the picture of a digit is lit (opaque in its team's colour) at a cell of its grid.
    auto pictureLit = [&](bool bTeam1, int iDigit, int iX, int iY)
    {
        const int iRow = iAtlasH - 1 - ((bTeam1 ? 0 : 2 * CELL_H) + iDigit / 5 * CELL_H + iY);
        const std::uint8_t* pPixel = vTga.data() + 18 + (std::size_t(iRow) * iAtlasW + iDigit % 5 * CELL_W + iX) * 4;
        // BGRA: blue first.
        const int iTeam = bTeam1 ? pPixel[0] : pPixel[2];
        return pPixel[3] > 128 && iTeam > 150;
    };
    struct CCase
    {
        std::int32_t m_iTeam1;
        std::int32_t m_iTeam2;
        std::int32_t m_iWinner;
    };
    for (const CCase& kCase : {CCase{2, 0, 1}, CCase{1, 7, 2}, CCase{4, 3, 1}})
    {
        SCOPED_TRACE(std::to_string(kCase.m_iTeam1) + " - " + std::to_string(kCase.m_iTeam2));
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        kHud.ShowRoundScore(kCase.m_iTeam1, kCase.m_iTeam2, kCase.m_iWinner);
        // Past the zoom and both echoes; still shown.
        Run(kHud, 1600);
        ASSERT_TRUE(kHud.GetTitlePopUp()->IsPlaying());
        SaveScreenshot("GuiMatchRoundPopUp" + std::to_string(kCase.m_iTeam1) + std::to_string(kCase.m_iTeam2));
        const CFrame kFrame = Read();
        for (const bool bTeam1 : {true, false})
        {
            const CEGUI::Window* pDigit =
                kHud.GetTitlePopUp()->GetWindow(bTeam1 ? CGuiMatchTitlePopUp::SCORE1 : CGuiMatchTitlePopUp::SCORE2);
            const CEGUI::Rectf kRect = pDigit->getUnclippedOuterRect().get();
            ASSERT_GT(kRect.getWidth(), 20.0f);
            // The team-1 digit left of the centre, the team-2 one right of it.
            EXPECT_EQ(kRect.right() <= WIDTH / 2.0f, bTeam1);
            // The frame read on the picture's grid: lit where the team's colour stands out.
            std::vector<bool> vDrawn;
            for (int iY = 0; iY < CELL_H; ++iY)
                for (int iX = 0; iX < CELL_W; ++iX)
                {
                    const int iPx = int(kRect.left() + (iX + 0.5f) / CELL_W * kRect.getWidth());
                    const int iPy = int(kRect.top() + (iY + 0.5f) / CELL_H * kRect.getHeight());
                    const std::uint8_t* pPixel = kFrame.At(iPx, iPy);
                    const int iTeam = bTeam1 ? pPixel[2] : pPixel[0];
                    const int iOther = bTeam1 ? pPixel[0] : pPixel[2];
                    vDrawn.push_back(iTeam > 150 && iTeam > iOther + 80);
                }
            // The drawn digit is the picture of the team's wins, and no other digit's picture is as close.
            std::vector<int> vAgree(10, 0);
            for (int iDigit = 0; iDigit < 10; ++iDigit)
                for (int iY = 0; iY < CELL_H; ++iY)
                    for (int iX = 0; iX < CELL_W; ++iX)
                        vAgree[iDigit] += vDrawn[iY * CELL_W + iX] == pictureLit(bTeam1, iDigit, iX, iY);
            const int iWins = bTeam1 ? kCase.m_iTeam1 : kCase.m_iTeam2;
            EXPECT_GE(vAgree[iWins], CELL_W * CELL_H * 9 / 10) << (bTeam1 ? "blue " : "red ") << iWins;
            for (int iDigit = 0; iDigit < 10; ++iDigit)
            {
                EXPECT_TRUE(iDigit == iWins || vAgree[iDigit] < vAgree[iWins])
                    << (bTeam1 ? "blue " : "red ") << iWins << " reads as " << iDigit;
            }
        }
        // The gold dash between the digits (the pointer rests on the screen's centre).
        const CEGUI::Rectf kDash =
            kHud.GetTitlePopUp()->GetWindow(CGuiMatchTitlePopUp::DASH)->getUnclippedOuterRect().get();
        int iGold = 0;
        for (int iY = int(kDash.top()); iY < int(kDash.bottom()); ++iY)
            for (int iX = int(kDash.left()); iX < int(kDash.right()); ++iX)
            {
                const std::uint8_t* pPixel = kFrame.At(iX, iY);
                iGold += pPixel[0] > 150 && pPixel[1] > 110 && pPixel[2] < 120;
            }
        EXPECT_GT(iGold, int(kDash.getWidth() * kDash.getHeight() / 4)) << "dash";
    }
}

// The decided match's ribbon, green for a win and wine-red for a loss, with
// its word in pale letters in the middle.
TEST_F(GuiMatchHudPixels, TheMatchResultShowsItsWordOnItsRibbon)
{
    if (!m_bGl)
        GL_MISSING() << "no GL device";
    for (const bool bWon : {true, false})
    {
        SCOPED_TRACE(bWon ? "won" : "lost");
        CGuiMatch kHud;
        kHud.Init(CGuiMatch::CSettings());
        kHud.ShowMatchResult(bWon);
        Run(kHud, 1600);
        ASSERT_TRUE(kHud.GetTitlePopUp()->IsPlaying());
        ASSERT_NE(kHud.GetTitlePopUp()->GetTextWindow(), nullptr);
        EXPECT_FALSE(kHud.GetTitlePopUp()->GetTextWindow()->getText().empty());
        SaveScreenshot(bWon ? "GuiMatchResultWon" : "GuiMatchResultLost");
        const CFrame kFrame = Read();
        const CEGUI::Rectf kRect =
            kHud.GetTitlePopUp()->GetWindow(CGuiMatchTitlePopUp::IMAGE)->getUnclippedOuterRect().get();
        ASSERT_GT(kRect.getWidth(), 100.0f);
        // The ribbon a fifth in, above the word: green or red above the others.
        const std::uint8_t* pRibbon =
            kFrame.At(int(kRect.left() + kRect.getWidth() * 0.2f), int(kRect.top() + kRect.getHeight() * 0.22f));
        const int iMain = bWon ? pRibbon[1] : pRibbon[0];
        const int iOther = bWon ? pRibbon[0] : pRibbon[1];
        EXPECT_GT(iMain, iOther + 20) << int(pRibbon[0]) << " " << int(pRibbon[1]) << " " << int(pRibbon[2]);
        int iPale = 0;
        for (int iY = int(kRect.top() + kRect.getHeight() * 0.3f); iY < int(kRect.bottom() - kRect.getHeight() * 0.3f);
             ++iY)
            for (int iX = int(kRect.left() + kRect.getWidth() * 0.3f);
                 iX < int(kRect.right() - kRect.getWidth() * 0.3f); ++iX)
            {
                const std::uint8_t* pPixel = kFrame.At(iX, iY);
                iPale += pPixel[0] > 200 && pPixel[1] > 180 && pPixel[2] > 100 ? 1 : 0;
            }
        EXPECT_GT(iPale, 20) << "the word's letters";
    }
}

// With one chest for all, the blue bar holds team 1's share of the love and
// the red bar team 2's, each drawn to within 2 pixels of its ratio; hearts
// of the carrier's team float above the bars.
TEST_F(GuiMatchHudPixels, TheChestBarsShowTheLoveAndHeartsRiseInTheCarriersColour)
{
    if (!m_bGl)
        GL_MISSING() << "no GL device";
    CGuiMatch::CSettings kSettings;
    kSettings.m_iGameMode = 0;
    kSettings.m_fMaxStockableLove = 100.0f;
    CGuiMatch kHud;
    kHud.Init(kSettings);
    Thalk::CGuiMatchChestGauge* pGauge = kHud.GetChestGauge();
    ASSERT_NE(pGauge, nullptr);
    ASSERT_NE(pGauge->GetBar(1), nullptr);
    ASSERT_NE(pGauge->GetBar(2), nullptr);
    const CTest fnBlue = Near(0x33, 0x66, 0xFF, 50);
    const CTest fnRed = Near(0xFF, 0x20, 0x20, 50);
    // The filled columns of a bar along its middle row.
    const auto fnFill = [&](const CFrame& kFrame, int iTeam)
    {
        const CEGUI::Rectf kRect = pGauge->GetBar(iTeam)->getUnclippedOuterRect().get();
        const int iRow = int(kRect.top() + kRect.getHeight() / 2.0f);
        return Find(kFrame, int(kRect.left()), iRow, int(kRect.right() + 0.5f), iRow + 1, iTeam == 1 ? fnBlue : fnRed);
    };
    // Both bars full give the look's fill area inside the frame.
    pGauge->Refresh(-100.0f, 0);
    Run(kHud, 20);
    const CFrame kFull = Read();
    const CArea akFull[2] = {fnFill(kFull, 1), fnFill(kFull, 2)};
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
    {
        const CEGUI::Rectf kRect = pGauge->GetBar(iTeam)->getUnclippedOuterRect().get();
        ASSERT_GT(akFull[iTeam - 1].m_iCount, kRect.getWidth() * 0.7f) << "team " << iTeam << " full bar";
    }
    // The filled width against the ratio, from the fill area's left.
    const auto fnCheckBar = [&](const CFrame& kFrame, int iTeam, float fRatio)
    {
        const CArea& kWhole = akFull[iTeam - 1];
        const CArea kFill = fnFill(kFrame, iTeam);
        const float fWidth = kFill.m_iCount > 0 ? float(kFill.m_iLastX - kFill.m_iFirstX + 1) : 0.0f;
        EXPECT_NEAR(fWidth, fRatio * float(kWhole.m_iLastX - kWhole.m_iFirstX + 1), 2.0f)
            << "team " << iTeam << " bar at " << fRatio;
        if (kFill.m_iCount > 0)
        {
            EXPECT_EQ(kFill.m_iFirstX, kWhole.m_iFirstX) << "filled from the left";
        }
    };
    struct CCase
    {
        float m_fLove;
        float m_fBar1;
        float m_fBar2;
    };
    for (const CCase& kCase : {CCase{0.0f, 1.0f, 0.0f}, CCase{40.0f, 0.6f, 0.0f}, CCase{-30.0f, 1.0f, 0.3f},
                               CCase{-75.0f, 1.0f, 0.75f}, CCase{250.0f, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(kCase.m_fLove);
        pGauge->Refresh(kCase.m_fLove, 0);
        Run(kHud, 20);
        const CFrame kFrame = Read();
        fnCheckBar(kFrame, 1, kCase.m_fBar1);
        fnCheckBar(kFrame, 2, kCase.m_fBar2);
    }
    SaveScreenshot("GuiMatchChestBars");

    // The hearts: a carrier of team 1, then of team 2.
    const CEGUI::Window* pChest = GuiData::GetWindow("Match/ChestData");
    ASSERT_NE(pChest, nullptr);
    const CEGUI::Rectf kChest = pChest->getUnclippedOuterRect().get();
    const auto fnHearts = [&](const CTest& fnColour)
    {
        // Above the bars: the hearts' rising band, the chest panel's width.
        return Find(Read(), int(kChest.left()), 0, int(kChest.right() + 0.5f), int(kChest.top()), fnColour).m_iCount;
    };
    // A heart fades as it rises: its hue, not its brightness.
    const CTest fnHeart1 = [](const std::uint8_t* p) { return p[2] > 90 && p[2] > p[0] + 60; };
    const CTest fnHeart2 = [](const std::uint8_t* p) { return p[0] > 90 && p[0] > p[2] + 50 && p[0] > p[1] + 50; };
    EXPECT_EQ(fnHearts(fnHeart1) + fnHearts(fnHeart2), 0) << "no carrier, no heart";
    pGauge->Refresh(10.0f, 1);
    Run(kHud, 1500);
    SaveScreenshot("GuiMatchChestHeartsTeam1");
    EXPECT_GE(pGauge->GetLiveHeartCount(), 2u);
    EXPECT_GT(fnHearts(fnHeart1), 30) << "blue hearts of team 1";
    EXPECT_EQ(fnHearts(fnHeart2), 0);
    // Team 2 takes the treasure: once team 1's hearts have lived their 3 s, only red ones.
    pGauge->Refresh(10.0f, 2);
    Run(kHud, 3200);
    SaveScreenshot("GuiMatchChestHeartsTeam2");
    EXPECT_GT(fnHearts(fnHeart2), 30) << "red hearts of team 2";
    EXPECT_EQ(fnHearts(fnHeart1), 0);
    // Nobody carries: the last hearts end.
    pGauge->Refresh(10.0f, 0);
    Run(kHud, 3100);
    EXPECT_EQ(pGauge->GetLiveHeartCount(), 0u);
    EXPECT_EQ(fnHearts(fnHeart1) + fnHearts(fnHeart2), 0);
}
} // namespace
