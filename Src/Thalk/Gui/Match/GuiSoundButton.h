#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <string>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Thalk
{
// One pooled screen-edge marker of a character the mini-map lists but the
// player cannot see: its mini-map icon on an ellipse near the screen edge,
// turned toward the character, and for a treasure a small chest animation.
// The HUD's pool keeps the markers from frame to frame.
class CGuiSoundButton : public CStateGuiEventsReceiver<CGuiSoundButton>
{
public:
    static constexpr std::uint32_t CHEST_FRAME_MS = 75;
    static constexpr std::int32_t CHEST_FRAMES = 6;

    // The windows "<prefix><n>", its "/AnimChest" and "/Identity" under the parent.
    CGuiSoundButton(CEGUI::Window* pParent, const std::string& strName);
    ~CGuiSoundButton() override;

    // Shows the marker at the ellipse point of the direction (radians) with
    // that relative width; shown only when the character is off screen.
    bool Show(float fAngle, float fSize, bool bOnScreen, const std::string& strIcon);
    void SetChestShown(bool bShown);
    void AdvanceChest(std::uint32_t uiElapsedMs);
    void Hide();

    // x = 0.5 + cos A 0.47, y = 0.5 - sin A 0.425.
    static void GetEllipsePoint(float fAngle, float& fX, float& fY);

    CEGUI::Window* GetRootWindow() const { return m_pRoot; }
    CEGUI::Window* GetIconWindow() const { return m_pIcon; }
    CEGUI::Window* GetChestWindow() const { return m_pChest; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    std::int32_t GetChestFrame() const { return m_iChestFrame; }

private:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    CEGUI::Window* m_pRoot = nullptr;
    CEGUI::Window* m_pChest = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    std::int32_t m_iChestFrame = 1;
    std::uint32_t m_uiChestMs = 0;
};
} // namespace Thalk
