#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace CEGUI
{
class ProgressBar;
class Window;
} // namespace CEGUI

namespace Thalk
{
// The chest's love as two team bars ("OneChestForAll"), and hearts in the
// carrier's team colour floating up while a hero carries the treasure.
class CGuiMatchChestGauge
{
public:
    static constexpr float HEART_INTERVAL_MS = 400.0f;

    struct CHeart
    {
        CEGUI::Window* m_pWindow = nullptr;
        float m_fAge = 0.0f;
        float m_fLife = 0.0f;
        float m_fStartX = 0.0f;
        float m_fStartScale = 0.5f;
        float m_fEndScale = 1.0f;
        float m_fStartAlpha = 1.0f;
        float m_fPeriod = 0.5f;
        float m_fAmplitude = 0.0f;
        bool m_bLive = false;
    };

    explicit CGuiMatchChestGauge(float fMaxLove);
    ~CGuiMatchChestGauge();
    CGuiMatchChestGauge(const CGuiMatchChestGauge&) = delete;
    CGuiMatchChestGauge& operator=(const CGuiMatchChestGauge&) = delete;

    // The love stored (positive: team 1's side empties) and the carrier's
    // team (0: nobody carries the treasure).
    void Refresh(float fLove, std::int32_t iCarrierTeam);
    void UpdateHearts(std::uint32_t uiElapsedMs);

    // The two bars' progress of a love value.
    static void GetProgress(float fLove, float fMaxLove, float& fBar1, float& fBar2);
    std::size_t GetLiveHeartCount() const;
    std::size_t GetHeartCount() const { return m_vkHearts.size(); }
    CEGUI::ProgressBar* GetBar(int iTeam) const { return iTeam == 1 ? m_pBar1 : m_pBar2; }

private:
    CHeart& TakeHeart();

    CEGUI::ProgressBar* m_pBar1 = nullptr;
    CEGUI::ProgressBar* m_pBar2 = nullptr;
    CEGUI::Window* m_pHeartParent = nullptr;
    float m_fHeartInterval = 0.0f;
    float m_fHeartClock = 0.0f;
    std::int32_t m_iCarrierTeam = 0;
    float m_fMaxLove = 0.0f;
    std::vector<CHeart> m_vkHearts;
    // The hearts' own draws: the synchronised generator is the step's alone.
    std::mt19937 m_kRandom{1234u};
};
} // namespace Thalk
