#pragma once

#include <CEGUI/Size.h>
#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Thalk
{
// A window's own images turned by an angle (radians, clockwise on the screen)
// about a pivot (fractions of the window's width and height, (0.5, 0.5) its
// centre) through the renderer's turned quads. Its children turn with their
// own angles; its area and its hit test stay those of the unturned window.
// Neither setter asks for a redraw: the turn shows when the window is drawn.
void SetWindowRotation(CEGUI::Window& window, float fAngle);
void SetWindowPivot(CEGUI::Window& window, float fX, float fY);
float GetWindowRotation(const CEGUI::Window& window);
CEGUI::Vector2f GetWindowPivot(const CEGUI::Window& window);

// CEGUI's area setters with a flag: limited, the size stays within the
// window's minimum and maximum sizes as CEGUI keeps it; unlimited, the
// window's limits are widened as far as the size asks, so that it keeps that
// size through later layouts too.
void SetWindowArea(CEGUI::Window& window, const CEGUI::UVector2& kPosition, const CEGUI::USize& kSize, bool bLimited);
void SetWindowSize(CEGUI::Window& window, const CEGUI::USize& kSize, bool bLimited);
void SetWindowWidth(CEGUI::Window& window, const CEGUI::UDim& kWidth, bool bLimited);
void SetWindowHeight(CEGUI::Window& window, const CEGUI::UDim& kHeight, bool bLimited);

// One bulk update of a list box or a multi-column list, for as long as the
// object lives: sorting is suspended, per-item notifications are held back,
// and its end sends one list-contents-changed notification and sorts again.
// Nothing for a window of another kind.
class CGuiListUpdate
{
public:
    explicit CGuiListUpdate(CEGUI::Window* pWindow);
    CGuiListUpdate(const CGuiListUpdate&) = delete;
    CGuiListUpdate& operator=(const CGuiListUpdate&) = delete;
    ~CGuiListUpdate();

private:
    CEGUI::Window* m_pWindow = nullptr;
    bool m_bListbox = false;
    bool m_bWasMuted = false;
    bool m_bWasSorted = false;
    int m_iSortDirection = 0;
};
} // namespace Thalk
