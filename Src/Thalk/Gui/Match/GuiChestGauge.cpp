/*
 * Turns a stored love value into the progress of two team bars and runs a small particle effect of
 * rising hearts. Refresh sets the bars and remembers the carrier's team; UpdateHearts reads that
 * team to decide whether new hearts start, then moves the hearts already in the air whether or not
 * anyone still carries. Hearts are never erased from their vector: one that ends is hidden and
 * marked not live, and TakeHeart hands it out again.
 */
#include "Thalk/Gui/Match/GuiChestGauge.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <algorithm>
#include <cmath>

namespace Thalk
{
CGuiMatchChestGauge::CGuiMatchChestGauge(float fMaxLove) : m_fMaxLove(fMaxLove)
{
    // A window that is missing or not a progress bar gives null here, and the later code skips a
    // null bar. The starting values, 1 and 0, match what GetProgress gives for no love.
    m_pBar1 = dynamic_cast<CEGUI::ProgressBar*>(GuiData::GetWindow("Match/ChestData/BarChestTeam1"));
    m_pBar2 = dynamic_cast<CEGUI::ProgressBar*>(GuiData::GetWindow("Match/ChestData/BarChestTeam2"));
    m_pHeartParent = GuiData::GetWindow("Match/ChestData/AnimLove");
    if (m_pBar1 != nullptr)
        m_pBar1->setProgress(1.0f);
    if (m_pBar2 != nullptr)
        m_pBar2->setProgress(0.0f);
}

CGuiMatchChestGauge::~CGuiMatchChestGauge()
{
    for (CHeart& kHeart : m_vkHearts)
        if (kHeart.m_pWindow != nullptr)
            GuiData::DestroyWindow(kHeart.m_pWindow);
}

// Bar 1 loses what team 1 has gained while bar 2 fills with what team 2 has gained, so one of them
// always rests at its end. With a maximum of 1000, a love of 250 gives 0.75 and 0, and -250 gives
// 1 and 0.25.
void CGuiMatchChestGauge::GetProgress(float fLove, float fMaxLove, float& fBar1, float& fBar2)
{
    float fA = 0.0f;
    float fB = 0.0f;
    // A zero maximum or a value that is not finite leaves both shares at 0, so the bars show the
    // resting state instead of a NaN.
    if (fMaxLove != 0.0f && std::isfinite(fLove) && std::isfinite(fMaxLove))
    {
        fA = std::clamp(fLove / fMaxLove, 0.0f, 1.0f);
        fB = std::clamp(fLove / -fMaxLove, 0.0f, 1.0f);
    }
    fBar1 = 1.0f - fA;
    fBar2 = fB;
}

void CGuiMatchChestGauge::Refresh(float fLove, std::int32_t iCarrierTeam)
{
    float fBar1 = 1.0f;
    float fBar2 = 0.0f;
    GetProgress(fLove, m_fMaxLove, fBar1, fBar2);
    if (m_pBar1 != nullptr)
        m_pBar1->setProgress(fBar1);
    if (m_pBar2 != nullptr)
        m_pBar2->setProgress(fBar2);
    m_iCarrierTeam = iCarrierTeam;
    if (m_iCarrierTeam != 0)
        m_fHeartInterval = HEART_INTERVAL_MS;
}

// The reference points into the vector, so it holds only until the next call that adds a heart.
CGuiMatchChestGauge::CHeart& CGuiMatchChestGauge::TakeHeart()
{
    for (CHeart& kHeart : m_vkHearts)
        if (!kHeart.m_bLive)
            return kHeart;
    CHeart& kHeart = m_vkHearts.emplace_back();
    if (m_pHeartParent != nullptr)
        Sdk::GuiGuard("creating a heart",
                      [&]
                      {
                          // The heart is already in the vector, so the first one is named Heart_0.
                          // As the vector never shrinks, no name comes twice from one gauge.
                          kHeart.m_pWindow = CEGUI::WindowManager::getSingleton().createWindow(
                              "ThalkLook/StaticImage", "Heart_" + std::to_string(m_vkHearts.size() - 1));
                          kHeart.m_pWindow->setProperty("FrameEnabled", "false");
                          kHeart.m_pWindow->setProperty("BackgroundEnabled", "false");
                          kHeart.m_pWindow->setMousePassThroughEnabled(true);
                          m_pHeartParent->addChild(kHeart.m_pWindow);
                      });
    return kHeart;
}

std::size_t CGuiMatchChestGauge::GetLiveHeartCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_vkHearts.begin(), m_vkHearts.end(), [](const CHeart& kHeart) { return kHeart.m_bLive; }));
}

void CGuiMatchChestGauge::UpdateHearts(std::uint32_t uiElapsedMs)
{
    if (m_iCarrierTeam != 0)
    {
        m_fHeartClock += static_cast<float>(uiElapsedMs);
        // At most one heart starts per call and the time beyond the interval is dropped: a step of
        // 1000 ms starts one heart, not two.
        if (m_fHeartClock >= m_fHeartInterval)
        {
            m_fHeartClock = 0.0f;
            CHeart& kHeart = TakeHeart();
            auto uniform = [this](float fLow, float fHigh)
            { return std::uniform_real_distribution<float>(fLow, fHigh)(m_kRandom); };
            // Every field is drawn anew, because a reused slot still holds the values of its last
            // flight.
            kHeart.m_bLive = true;
            kHeart.m_fAge = 0.0f;
            kHeart.m_fLife = uniform(2000.0f, 3000.0f);
            kHeart.m_fStartX = uniform(30.0f, 70.0f) / 100.0f;
            kHeart.m_fStartScale = 0.5f;
            kHeart.m_fEndScale = uniform(60.0f, 120.0f) / 100.0f;
            kHeart.m_fStartAlpha = uniform(50.0f, 100.0f) / 100.0f;
            kHeart.m_fPeriod = uniform(30.0f, 70.0f) / 100.0f;
            kHeart.m_fAmplitude = uniform(0.0f, 60.0f) / 1000.0f;
            if (kHeart.m_pWindow != nullptr)
                Sdk::GuiGuard("showing a heart",
                              [&]
                              {
                                  kHeart.m_pWindow->setProperty("Image", m_iCarrierTeam == 1 ? "Marrak/HeartTeam1"
                                                                                             : "Marrak/HeartTeam2");
                                  kHeart.m_pWindow->setVisible(true);
                              });
        }
    }
    // A heart started above is aged and placed in this same pass, so it does not show at its old
    // position first.
    for (CHeart& kHeart : m_vkHearts)
    {
        if (!kHeart.m_bLive)
            continue;
        kHeart.m_fAge += static_cast<float>(uiElapsedMs);
        if (kHeart.m_fLife <= kHeart.m_fAge)
        {
            kHeart.m_bLive = false;
            if (kHeart.m_pWindow != nullptr)
                kHeart.m_pWindow->setVisible(false);
            continue;
        }
        if (kHeart.m_pWindow == nullptr)
            continue;
        // The share of the life spent, from 0 to just under 1, drives everything below. At 0.5 the
        // heart is at height 0.55 of its parent, halfway between its two scales and at half its
        // starting alpha.
        const float fP = kHeart.m_fAge / kHeart.m_fLife;
        const float fY = 1.0f - 0.9f * fP;
        // The sway depends on the height, not on time: a period of 0.5 makes one full swing for
        // each half of the parent's height climbed.
        const float fX = kHeart.m_fStartX + kHeart.m_fAmplitude * std::sin(fY * 6.28f / kHeart.m_fPeriod);
        const float fS = kHeart.m_fStartScale + (kHeart.m_fEndScale - kHeart.m_fStartScale) * fP;
        Sdk::GuiGuard("moving a heart",
                      [&]
                      {
                          kHeart.m_pWindow->setSize(
                              CEGUI::USize(CEGUI::UDim(0.225f * fS, 0), CEGUI::UDim(0.17f * fS, 0)));
                          // The offsets are about half the width and height, so the heart grows
                          // around its centre.
                          kHeart.m_pWindow->setPosition(
                              CEGUI::UVector2(CEGUI::UDim(fX - 0.112f * fS, 0), CEGUI::UDim(fY - 0.085f * fS, 0)));
                          kHeart.m_pWindow->setAlpha(kHeart.m_fStartAlpha * (1.0f - fP));
                      });
    }
}
} // namespace Thalk
