#pragma once

#include <CEGUI/Event.h>

#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Font;
class Scrollbar;
class String;
class Window;
} // namespace CEGUI

namespace Sdk
{
class CGuiWindow;
} // namespace Sdk

// How every screen reaches the CEGUI windows of the loaded layouts: by their
// full '/'-separated names ("OkDialBox/Choix/Ok"), through the running GUI
// manager. A missing window is reported as each helper says, never thrown.
// Narrow texts are UTF-8; a byte that is no part of UTF-8 shows as U+FFFD.
namespace GuiData
{
// The lines with one line feed between two of them and none after the last;
// nothing without an output.
void JoinLines(const std::vector<std::string>& vstrLines, std::string* pstrOut);

// The window, its record, or null (also while no GUI system is up).
CEGUI::Window* GetWindow(const std::string& strName);
Sdk::CGuiWindow* GetWindowRecord(const std::string& strName);
CEGUI::Window* GetWindowOfRecord(const std::string& strName);
// The window that holds the keys (the GUI sheet's active child), or null.
CEGUI::Window* GetActiveGuiWindow();

// Reported once per helper through the assertion "No CEGUI Window" when the
// window is missing.
void SetVisible(CEGUI::Window* pWindow, bool bVisible);
void SetVisibleByName(const std::string& strName, bool bVisible);
void SetEnabled(CEGUI::Window* pWindow, bool bEnabled);
void SetEnabledByName(const std::string& strName, bool bEnabled);
void SetID(CEGUI::Window* pWindow, unsigned int uiID);
void SetIDByName(const std::string& strName, unsigned int uiID);
void SetAlwaysOnTop(CEGUI::Window* pWindow, bool bOnTop);
void SetRotation(CEGUI::Window* pWindow, float fAngle);
// Silent when the window is missing.
void TrySetEnabled(CEGUI::Window* pWindow, bool bEnabled);
void TrySetEnabledByName(const std::string& strName, bool bEnabled);

// The game's own texts (their markup is drawn). A missing window warns
// "Invalid CEGUI object"; by record or name, "Window has not been found
// within the system (text=...)".
void SetText(CEGUI::Window* pWindow, const char* szText);
void SetText(CEGUI::Window* pWindow, const std::string& strText);
void SetText(CEGUI::Window* pWindow, const CEGUI::String& strText);
void SetTextOfRecord(Sdk::CGuiWindow* pRecord, const char* szText);
void SetTextOfRecord(Sdk::CGuiWindow* pRecord, const std::string& strText);
void SetTextOfRecord(Sdk::CGuiWindow* pRecord, const CEGUI::String& strText);
void SetTextByName(const std::string& strName, const char* szText);
void SetTextByName(const std::string& strName, const std::string& strText);
void SetTextByName(const std::string& strName, const CEGUI::String& strText);
// The window's text as UTF-8; empty for a missing window.
std::string GetText(const CEGUI::Window* pWindow);
std::string ToStdString(const CEGUI::String& strText);

// The label's display text; "_" + label for a label the texts lack.
CEGUI::String GetLocalizedText(const std::string& strLabel);
// Whether the text is what the texts give a label they lack (a plain or a
// formatted text's answer).
bool IsTextOfMissingLabel(const std::string& strText, const std::string& strLabel);
// The text a lookup of the label gave (UTF-8), or, when the texts lack the
// label, the fallback shown as it is (its markup drawn as text): an item
// the game center names that the game's texts do not know shows its own name.
std::string TextOrFallback(const std::string& strText, const std::string& strLabel, const std::string& strFallback);
// The same over the label's display text.
CEGUI::String GetLocalizedTextOr(const std::string& strLabel, const std::string& strFallback);
// A plain text (no markup) as it fits the width in the font: whole, or cut
// on a character and ended with "...".
std::string FitTextToWidth(const CEGUI::Font& kFont, const std::string& strPlain, float fMaxPixels);

// A uniform CEGUI colour rectangle of an opaque colour (components 0 to 1).
std::string ColourToProperty(float fRed, float fGreen, float fBlue);

// Scroll positions as shares of the scrollable range; 0 for an empty range.
float GetScrollRatio(const CEGUI::Scrollbar* pScrollbar);
void SetScrollRatio(CEGUI::Scrollbar* pScrollbar, float fRatio);
// One turn of the mouse wheel over a list or any window inside it: the
// nearest scrolled item list holding the window moves a tenth of its range,
// up for a positive change; false when no such list holds the window.
bool ScrollListByWheel(CEGUI::Window* pInside, float fWheelChange);
// The mouse input a row's window leaves unhandled (the wheel) goes on to the
// nearest scrolled item list holding it, which scrolls: every window from
// the row's up to the list passes it on. False when no list holds it.
bool PassWheelToList(CEGUI::Window* pInside);

// Empties a list of the four kinds (item list box, list box, multi-column
// list, combo box), destroying its items; warns for any other window.
void ClearList(CEGUI::Window* pWindow);
void ClearListByName(const std::string& strName);
// Removes and destroys the list's first item of that ID; false when none.
bool RemoveListItem(CEGUI::Window* pWindow, unsigned int uiID);

// The full name of the window's clone: each name along its path takes the
// suffix ("PopUpTab/Tab" with "1" gives "PopUpTab1/Tab1").
std::string MakeCloneName(const CEGUI::Window* pWindow, const std::string& strSuffix);
// A copy of the window tree under the clone names, with the source's
// properties, list items and area; null when a clone name is taken or CEGUI
// refuses a window.
CEGUI::Window* CloneWindow(CEGUI::Window* pSource, const std::string& strSuffix);

// Destroys a window the game made, with its records.
void DestroyWindow(CEGUI::Window* pWindow);

// While one lives, the windows DestroyWindow is given leave their parents at
// once and are destroyed when it goes, in the order they were made. CEGUI
// looks a dying window's font subscription up from the oldest window alive
// and searches the window under the mouse through every attached one: torn
// down one by one, newest first, a HUD of thousands of windows takes seconds.
class CWindowTeardown
{
public:
    CWindowTeardown();
    ~CWindowTeardown();
    CWindowTeardown(const CWindowTeardown&) = delete;
    CWindowTeardown& operator=(const CWindowTeardown&) = delete;

private:
    std::vector<CEGUI::Window*> m_vpWindows;
    bool m_bOwner = false;
};
// Releases the record and its descendants' records, destroying their windows.
void ReleaseWindowTree(Sdk::CGuiWindow* pRecord);
} // namespace GuiData

// One picture over the whole of its parent window (a spell's or an item's
// icon), named after its parent: "PictoSup/<number>_<parent's name>". It
// destroys its window when it goes, unless the parent took it along first.
class CGuiPicto
{
public:
    CGuiPicto(CEGUI::Window* pParent, int iNumber);
    CGuiPicto(const CGuiPicto&) = delete;
    CGuiPicto& operator=(const CGuiPicto&) = delete;
    ~CGuiPicto();

    // "imageset/image", or empty for none.
    void SetImage(const std::string& strImage);
    CEGUI::Window* GetWindow() const { return m_pWindow; }

private:
    bool OnWindowDestroyed(const CEGUI::EventArgs& args);

    CEGUI::Window* m_pWindow = nullptr;
    CEGUI::Event::Connection m_destroyed;
};
