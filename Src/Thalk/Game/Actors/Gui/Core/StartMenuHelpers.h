#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace CEGUI
{
class Window;
}

namespace Thalk
{
// Moves the in-window's relative position (x when horizontal, else y) up by
// speed x dt x 0.001 until it reaches the in-target, and the out-window's
// down to the out-target; each flag clears where its window stops, the pixel
// part becomes 0, missing windows are skipped.
void SlideWindow(bool& bIn, bool& bOut, CEGUI::Window* pIn, CEGUI::Window* pOut, float fInTarget, float fOutTarget,
                 int iDt, float fSpeed, bool bHorizontal);

// The shown top-level window that holds the keys now (a box, the console),
// unless it is one of the given layout roots; null for none.
CEGUI::Window* GetOtherActiveLayout(std::initializer_list<const char*> lOwnRoots);

// Whether one of the game's own message boxes ("MsgBox..." layouts: an
// error's question) is shown; its answer comes before the menus' boxes.
bool IsGameMessageBoxShown();

// An edit box's validation: the characters the test refuses are taken out of
// its text as it changes, the caret kept (CEGUI's validation strings need a
// matcher the library is built without). Nothing for null.
void KeepGuiCharacters(CEGUI::Window* pWindow, bool (*pfnKeep)(std::uint32_t));

// Cuts trailing spaces, then tabs, then line feeds, then the leading ones in
// the same order.
void TrimGuiString(std::string& strText);

// A button of a closing screen that opened the next one keeps the mouse
// captured while its layout hides, and would take the next screen's first
// click: the capture is let go when it is held within the root.
void ReleaseCaptureWithin(const char* szRoot);

// The pager under its path: "/Left" shown unless on page 1, "/Right" unless
// on the last page, "/Page" reads "page / count".
void UpdatePager(const std::string& strPath, int iPage, int iCount);

// Shows or hides the window of that name when there is one.
void SetVisibleIfPresent(const std::string& strName, bool bVisible);
// The window of that name, when there is one, shows the label's text.
void SetLocalizedTextIfPresent(const std::string& strName, const char* szLabel);
// The menus' plain mouse cursor.
void SetNormalCursor();
// A window made at run time by the window manager; null when CEGUI refuses it.
CEGUI::Window* CreateMenuWindow(const char* szType, const std::string& strName);
} // namespace Thalk
