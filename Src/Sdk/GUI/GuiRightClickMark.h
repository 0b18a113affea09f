#pragma once

namespace CEGUI
{
class GUIContext;
class Window;
} // namespace CEGUI

namespace Sdk
{
// The right-click mark of a window that stands for something a right click
// acts on, a player's name in a list. Such windows are mouse pass-through, or
// lie under the row's button that takes the left clicks, so that CEGUI never
// sends them the mouse: while marked, a window still gets the right button's
// release and its own "MouseEntersSurface" and "MouseLeavesSurface" as the
// pointer comes onto it and goes, and every other input goes where CEGUI
// sends it (the row keeps its clicks and its hover). Marks count: a window
// stays marked until each of its marks is cleared, and loses them all when
// it is destroyed. Game thread only.
void SetRightClickMark(CEGUI::Window* pWindow, bool bMarked);
bool HasRightClickMark(const CEGUI::Window* pWindow);

// The window CEGUI sends the mouse to at the pointer: the capture, the
// window hit, or the root; never outside the modal window.
CEGUI::Window* FindMouseTarget(const CEGUI::GUIContext& kContext);
// The marked window a right click at the pointer belongs to: the window hit
// there, marked windows counting as mouse targets whatever their
// pass-through, or its nearest marked ancestor; null when there is none or
// it lies outside the modal window.
CEGUI::Window* FindRightClickTarget(const CEGUI::GUIContext& kContext);

// Gives the marked window the right button's release that CEGUI gave another
// window: its "MouseButtonUp" fires.
void GiveRightClickRelease(const CEGUI::GUIContext& kContext, CEGUI::Window* pMarked);
// After the pointer moved: the marked window it entered, when CEGUI does not
// tell that window itself, gets "MouseEntersSurface", and the one it left
// "MouseLeavesSurface".
void UpdateRightClickHover(const CEGUI::GUIContext& kContext);
} // namespace Sdk
