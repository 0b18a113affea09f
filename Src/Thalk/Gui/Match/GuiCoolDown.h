#pragma once

#include <cstdint>
#include <string>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Thalk
{
// Shows over one HUD window how long an action must still wait: a
// half-transparent black shade over the share of the window that matches the
// share of the cool-down left, and the whole seconds left in its middle.
class CGuiCoolDown
{
public:
    static constexpr const char* TIMER_SUFFIX = "Cooldown_Timer";
    static constexpr const char* SHADE_SUFFIX = "Cooldown_Shade";
    static constexpr const char* SHADE_COLOURS = "tl:80000000 tr:80000000 bl:80000000 br:80000000";

    // The timer text is made without a parent: the HUD's root takes it while
    // a number shows. The shade is a child of the watched window.
    CGuiCoolDown(CEGUI::Window* pWatched, CEGUI::Window* pHudRoot);
    ~CGuiCoolDown();
    CGuiCoolDown(const CGuiCoolDown&) = delete;
    CGuiCoolDown& operator=(const CGuiCoolDown&) = delete;

    // Seconds: whole seconds left; fraction: 0 ready to 1 just started.
    void Update(std::int32_t iSeconds, float fFraction);
    void ShowFull();
    void Clear();
    // Destroys the timer text and the shade (the destructor does it too).
    void Release();

    // The text of the seconds left: empty for 0 and below.
    static std::string FormatSeconds(std::int32_t iSeconds);
    // The fraction clamped to 0 to 1; 0 for a value that is not a number.
    static float ClampFraction(float fFraction);

    CEGUI::Window* GetTimerText() const { return m_pTimerText; }
    CEGUI::Window* GetShade() const { return m_pShade; }
    float GetFraction() const { return m_fFraction; }

private:
    void SetShade(float fFraction);
    void AttachTimer();
    void DetachTimer();

    CEGUI::Window* m_pWindow = nullptr;
    CEGUI::Window* m_pHudRoot = nullptr;
    CEGUI::Window* m_pTimerText = nullptr;
    CEGUI::Window* m_pShade = nullptr;
    float m_fFraction = -1.0f;
    std::int32_t m_iShownSeconds = 0;
};
} // namespace Thalk
