/*
 * Helpers that the game's screens use on CEGUI windows: finding them by name, setting text and
 * state, scrolling, emptying lists, cloning and destroying. A name is looked up through the
 * current GUI system, which yields a window record, and the record yields the CEGUI window; a
 * missing manager, record or window ends as null, which the setters then report or ignore. Work in
 * which CEGUI may throw, such as clearing lists, cloning and destroying, runs inside
 * Sdk::GuiGuard. Cloning builds a whole tree first and registers its full names afterwards.
 * Destruction is shared between DestroyWindow, ReleaseWindowTree and the outermost live
 * CWindowTeardown, which gathers windows without records and destroys them together when it ends.
 */
#include "Thalk/Gui/GuiData.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Common/TextLines.h"
#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/ListboxItemEx.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiWindowExtensions.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
// The assertion of a helper whose window is missing, one site per helper.
#define GUI_DATA_REPORT_MISSING(pWindow)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        SDK_ASSERT_TEXT((pWindow) != nullptr, "NULL", "No CEGUI Window");                                              \
        if ((pWindow) == nullptr)                                                                                      \
            return;                                                                                                    \
    } while (0)

// Takes the text that was to be shown, not a window name, because SetTextOfRecord has only a null
// or released record to go by.
void WarnNotFound(const std::string& strText)
{
    SDK_WARNING("Window has not been found within the system (text=%s)", strText.c_str());
}

// The four kinds of list, found by their CEGUI type, in this order.
enum class EListKind
{
    ItemListbox,
    Listbox,
    MultiColumnList,
    Combobox,
    Other,
};

// Goes by the type name and not the C++ class, so a looked type such as "ThalkLook/ItemListbox" is
// recognised by the part it contains, in any letter case. The callers cast the window according to
// the answer.
EListKind KindOf(const CEGUI::Window& window)
{
    std::string strType = window.getType().c_str();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(strType.begin(), strType.end(), strType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The order matters: "itemlistbox" contains "listbox", so with the two swapped an item listbox
    // would be taken for a Listbox and cast to the wrong class.
    const std::pair<const char*, EListKind> kKinds[] = {{"itemlistbox", EListKind::ItemListbox},
                                                        {"listbox", EListKind::Listbox},
                                                        {"multicolumnlist", EListKind::MultiColumnList},
                                                        {"combobox", EListKind::Combobox}};
    for (const auto& [szName, eKind] : kKinds)
    {
        if (strType.find(szName) != std::string::npos)
        {
            return eKind;
        }
    }
    return EListKind::Other;
}

void WarnUnknownList(const CEGUI::Window& window)
{
    SDK_WARNING("ClearListWindowItem : the list window type \"%s\" could not be interpreted", window.getType().c_str());
}

// A list item leaves its list: CEGUI deletes the one it owns, this the others.
template <class TRemove> void RemoveAndDestroy(CEGUI::ListboxItem* pItem, TRemove remove)
{
    // Read before the removal: an item that its list owns is deleted by remove, and pItem may not
    // be touched after that.
    const bool bOwned = pItem->isAutoDeleted();
    remove(pItem);
    if (!bOwned)
    {
        delete pItem;
    }
}

void RemoveItemEntry(CEGUI::ItemListBase& list, CEGUI::ItemEntry* pItem)
{
    // The same rule as for listbox items: ownership is asked first, since removeItem destroys an
    // entry marked as destroyed by its parent.
    const bool bOwned = pItem->isDestroyedByParent();
    list.removeItem(pItem);
    if (!bOwned)
    {
        // An entry is a window, so it goes back through the window manager and is never deleted
        // directly.
        CEGUI::WindowManager::getSingleton().destroyWindow(pItem);
    }
}

// Empties the grid cell by cell, so that items the list does not own are deleted too, and leaves
// the rest of the reset to resetList.
void ClearMultiColumnList(CEGUI::MultiColumnList& list)
{
    // Sorting goes off before any cell is touched, so that the row and column indexes of the loops
    // keep naming the same cells while items leave.
    list.setSortDirection(CEGUI::ListHeaderSegment::None);
    {
        Thalk::CGuiListUpdate kUpdate(&list);
        for (CEGUI::uint uiRow = 0; uiRow < list.getRowCount(); ++uiRow)
        {
            for (CEGUI::uint uiColumn = 0; uiColumn < list.getColumnCount(); ++uiColumn)
            {
                const CEGUI::MCLGridRef kCell(uiRow, uiColumn);
                if (CEGUI::ListboxItem* pItem = list.getItemAtGridReference(kCell))
                {
                    // Putting null in the cell is how an item is taken out here: the row stays, so
                    // the row count that the outer loop tests does not change.
                    RemoveAndDestroy(pItem, [&](CEGUI::ListboxItem*) { list.setItem(nullptr, kCell); });
                }
            }
        }
    }
    list.resetList();
}

// Empties a list according to its kind. The casts are unchecked, so eKind must be what KindOf gave
// for this same window.
void ClearListOfKind(CEGUI::Window& window, EListKind eKind)
{
    switch (eKind)
    {
    case EListKind::ItemListbox:
    {
        auto& list = static_cast<CEGUI::ItemListBase&>(window);
        // From the last: the items left keep their places, so CEGUI moves
        // none of them on each removal; laid out once at the end, not after
        // each removal (a list of hundreds took seconds): the end of the
        // initialisation updates the list.
        list.beginInitialisation();
        while (list.getItemCount() > 0)
        {
            // The count is read again for each removal, so the index is that of the entry now
            // last: with three entries the indexes are 2, 1, 0.
            RemoveItemEntry(list, list.getItemFromIndex(list.getItemCount() - 1));
        }
        list.endInitialisation();
        return;
    }
    case EListKind::Listbox:
    {
        auto& list = static_cast<CEGUI::Listbox&>(window);
        {
            Thalk::CGuiListUpdate kUpdate(&list);
            while (list.getItemCount() > 0)
            {
                // Index 0 is right each time, because the items behind a removed one move up; the
                // loop ends when the count reaches zero.
                RemoveAndDestroy(list.getListboxItemFromIndex(0), [&](CEGUI::ListboxItem* p) { list.removeItem(p); });
            }
        }
        list.resetList();
        return;
    }
    case EListKind::MultiColumnList:
        ClearMultiColumnList(static_cast<CEGUI::MultiColumnList&>(window));
        return;
    case EListKind::Combobox:
    {
        auto& list = static_cast<CEGUI::Combobox&>(window);
        while (list.getItemCount() > 0)
        {
            RemoveAndDestroy(list.getListboxItemFromIndex(0), [&](CEGUI::ListboxItem* p) { list.removeItem(p); });
        }
        // Removing the items of the drop-down list does not touch the edit box, which would go on
        // showing the last choice.
        GuiData::SetText(&window, "");
        list.resetList();
        return;
    }
    case EListKind::Other:
        WarnUnknownList(window);
        return;
    }
}

bool RemoveFromMultiColumnList(CEGUI::MultiColumnList& list, unsigned int uiID)
{
    CEGUI::uint uiRow = 0;
    bool bFound = false;
    // CEGUI answers an unknown row ID with an exception and not with a special index. It is caught
    // here so that it becomes an assertion and a false result instead of ending the caller's work.
    try
    {
        uiRow = list.getRowWithID(uiID);
        bFound = true;
    }
    catch (const CEGUI::Exception&)
    {
    }
    if (!bFound)
    {
        SDK_ASSERT_TEXT(false, "false", "No row with the specified id");
        return false;
    }
    for (CEGUI::uint uiColumn = 0; uiColumn < list.getColumnCount(); ++uiColumn)
    {
        const CEGUI::MCLGridRef kCell(uiRow, uiColumn);
        if (CEGUI::ListboxItem* pItem = list.getItemAtGridReference(kCell))
        {
            RemoveAndDestroy(pItem, [&](CEGUI::ListboxItem*) { list.setItem(nullptr, kCell); });
            return true;
        }
    }
    list.removeRow(uiRow);
    return false;
}

// Serves Listbox and Combobox alike, which share these item calls without sharing a base for them.
// Only the first item with the ID goes; a duplicate further on stays.
template <class TList> bool RemoveListboxItemWithID(TList& list, unsigned int uiID)
{
    for (size_t i = 0; i < list.getItemCount(); ++i)
    {
        CEGUI::ListboxItem* pItem = list.getListboxItemFromIndex(i);
        if (pItem->getID() == uiID)
        {
            // The function returns right after the removal, so the loop never goes on with indexes
            // that have shifted, nor with pItem, which may be deleted.
            RemoveAndDestroy(pItem, [&](CEGUI::ListboxItem* p) { list.removeItem(p); });
            return true;
        }
    }
    return false;
}

// Chooses the removal that fits the kind; as in ClearListOfKind, eKind must belong to this window.
// An unknown kind gives a warning and false.
bool RemoveOfKind(CEGUI::Window& window, EListKind eKind, unsigned int uiID)
{
    switch (eKind)
    {
    case EListKind::ItemListbox:
    {
        auto& list = static_cast<CEGUI::ItemListBase&>(window);
        for (size_t i = 0; i < list.getItemCount(); ++i)
        {
            if (list.getItemFromIndex(i)->getID() == uiID)
            {
                // Fetched by index once more and followed by a return, since the entry is gone
                // after this call and those behind it have moved.
                RemoveItemEntry(list, list.getItemFromIndex(i));
                return true;
            }
        }
        return false;
    }
    case EListKind::Listbox:
    {
        Thalk::CGuiListUpdate kUpdate(&window);
        return RemoveListboxItemWithID(static_cast<CEGUI::Listbox&>(window), uiID);
    }
    case EListKind::MultiColumnList:
        return RemoveFromMultiColumnList(static_cast<CEGUI::MultiColumnList&>(window), uiID);
    case EListKind::Combobox:
        return RemoveListboxItemWithID(static_cast<CEGUI::Combobox&>(window), uiID);
    case EListKind::Other:
        WarnUnknownList(window);
        return false;
    }
    return false;
}

// Null while there is no current GUI manager, for example before the interface is built or after
// it is gone. Each caller in these helpers tests for that.
Sdk::CGuiSystem* CurrentGuiSystem()
{
    Thalk::CGuiManager* pManager = Thalk::CGuiManager::GetCurrent();
    return pManager != nullptr ? pManager->GetGuiSystem() : nullptr;
}

// The name the game knows a window by: its full name when registered.
std::string FullNameOf(const CEGUI::Window& window)
{
    if (Sdk::CGuiSystem* pSystem = CurrentGuiSystem())
    {
        const std::string strFull = pSystem->GetFullNames().GetFullName(&window);
        if (!strFull.empty())
        {
            return strFull;
        }
    }
    return window.getName().c_str();
}
} // namespace

namespace GuiData
{
// The record is the game's own entry for a window, found by full path. Null means either no GUI
// system or no window of that name; the two are not told apart.
Sdk::CGuiWindow* GetWindowRecord(const std::string& strName)
{
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    return pSystem != nullptr ? pSystem->GetWindow(Sdk::CPath(strName)) : nullptr;
}

void JoinLines(const std::vector<std::string>& vstrLines, std::string* pstrOut)
{
    if (pstrOut)
        *pstrOut = Sdk::JoinTextLines(vstrLines);
}

// Null for an unknown name and also for a record that has no CEGUI window any more, so callers
// need only one test.
CEGUI::Window* GetWindow(const std::string& strName)
{
    Sdk::CGuiWindow* pRecord = GetWindowRecord(strName);
    return pRecord != nullptr ? pRecord->GetCeguiWindow() : nullptr;
}

CEGUI::Window* GetWindowOfRecord(const std::string& strName)
{
    return GetWindow(strName);
}

// Follows the active window's record to its CEGUI window; null when nothing is active or there is
// no GUI system.
CEGUI::Window* GetActiveGuiWindow()
{
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    Sdk::CGuiWindow* pRecord = pSystem != nullptr ? pSystem->GetActiveWindow() : nullptr;
    return pRecord != nullptr ? pRecord->GetCeguiWindow() : nullptr;
}

// Like the other setters built on GUI_DATA_REPORT_MISSING, it asserts on a null window and then
// returns, so a wrong window is noticed but does not crash. The variants by name do the same when
// the lookup finds nothing.
void SetVisible(CEGUI::Window* pWindow, bool bVisible)
{
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setVisible(bVisible);
}

void SetVisibleByName(const std::string& strName, bool bVisible)
{
    CEGUI::Window* pWindow = GetWindow(strName);
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setVisible(bVisible);
}

void SetEnabled(CEGUI::Window* pWindow, bool bEnabled)
{
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setEnabled(bEnabled);
}

void SetEnabledByName(const std::string& strName, bool bEnabled)
{
    CEGUI::Window* pWindow = GetWindow(strName);
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setEnabled(bEnabled);
}

// The quiet counterpart of SetEnabled, for windows that may rightly be absent: null is passed over
// without an assertion.
void TrySetEnabled(CEGUI::Window* pWindow, bool bEnabled)
{
    if (pWindow != nullptr)
    {
        pWindow->setEnabled(bEnabled);
    }
}

void TrySetEnabledByName(const std::string& strName, bool bEnabled)
{
    TrySetEnabled(GetWindow(strName), bEnabled);
}

void SetID(CEGUI::Window* pWindow, unsigned int uiID)
{
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setID(uiID);
}

void SetIDByName(const std::string& strName, unsigned int uiID)
{
    CEGUI::Window* pWindow = GetWindow(strName);
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setID(uiID);
}

void SetAlwaysOnTop(CEGUI::Window* pWindow, bool bOnTop)
{
    GUI_DATA_REPORT_MISSING(pWindow);
    pWindow->setAlwaysOnTop(bOnTop);
}

// Goes through the game's window extension, not a CEGUI setter; fAngle is handed on unchanged, in
// the unit that SetWindowRotation expects.
void SetRotation(CEGUI::Window* pWindow, float fAngle)
{
    GUI_DATA_REPORT_MISSING(pWindow);
    Thalk::SetWindowRotation(*pWindow, fAngle);
}

// The other text setters all end here, so every text they set passes through GuiValidUtf8 before
// CEGUI reads it. A null window is only warned about, not asserted on.
void SetText(CEGUI::Window* pWindow, const std::string& strText)
{
    if (pWindow == nullptr)
    {
        SDK_WARNING("Invalid CEGUI object");
        return;
    }
    Sdk::SetGuiText(*pWindow, Sdk::GuiValidUtf8(strText));
}

// A null pointer counts as empty text, since building a std::string from null is undefined.
void SetText(CEGUI::Window* pWindow, const char* szText)
{
    SetText(pWindow, std::string(szText != nullptr ? szText : ""));
}

void SetText(CEGUI::Window* pWindow, const CEGUI::String& strText)
{
    SetText(pWindow, std::string(strText.c_str()));
}

// A record can outlive its CEGUI window, so both are tested. The warning quotes the text, which
// helps to find the caller when the name was wrong.
void SetTextOfRecord(Sdk::CGuiWindow* pRecord, const std::string& strText)
{
    if (pRecord == nullptr || pRecord->GetCeguiWindow() == nullptr)
    {
        WarnNotFound(strText);
        return;
    }
    SetText(pRecord->GetCeguiWindow(), strText);
}

void SetTextOfRecord(Sdk::CGuiWindow* pRecord, const char* szText)
{
    SetTextOfRecord(pRecord, std::string(szText != nullptr ? szText : ""));
}

void SetTextOfRecord(Sdk::CGuiWindow* pRecord, const CEGUI::String& strText)
{
    SetTextOfRecord(pRecord, std::string(strText.c_str()));
}

void SetTextByName(const std::string& strName, const std::string& strText)
{
    SetTextOfRecord(GetWindowRecord(strName), strText);
}

void SetTextByName(const std::string& strName, const char* szText)
{
    SetTextOfRecord(GetWindowRecord(strName), szText);
}

void SetTextByName(const std::string& strName, const CEGUI::String& strText)
{
    SetTextOfRecord(GetWindowRecord(strName), strText);
}

// Null gives an empty string, so the result alone does not tell a missing window from an empty
// one.
std::string GetText(const CEGUI::Window* pWindow)
{
    return pWindow != nullptr ? ToStdString(pWindow->getText()) : std::string();
}

std::string ToStdString(const CEGUI::String& strText)
{
    return strText.c_str();
}

// Without a manager or its label texts the answer is "_" and the label, for instance "_Gold" for
// "Gold". IsTextOfMissingLabel knows this form, so GetLocalizedTextOr shows its fallback in that
// case as well.
CEGUI::String GetLocalizedText(const std::string& strLabel)
{
    Thalk::CGuiManager* pManager = Thalk::CGuiManager::GetCurrent();
    if (pManager == nullptr || !pManager->GetLabelTexts())
    {
        return Sdk::GuiUtf8ToCegui("_" + strLabel);
    }
    return Sdk::GuiWideToCegui(pManager->GetLabelTexts()(strLabel));
}

// Tells whether a text is only the mark of a missing label. For the label "Gold" the texts
// "_Gold", "_Gold_ToBeFormated" and the latter with one space at its end are marks; "_Golden"
// leaves the rest "en" and counts as a real text.
bool IsTextOfMissingLabel(const std::string& strText, const std::string& strLabel)
{
    // The texts answer "_" + label for a plain text they lack, and "_" + label
    // + "_ToBeFormated" for a text with parameters they lack, which the
    // formatting ends with a space as it ends every formatted text.
    static const std::string FORMATTED_MARK = "_ToBeFormated";
    // The size test comes first: past it the text has at least one character more than the label,
    // so reading strText[0] and comparing from 1 stay within the text, even for an empty label.
    if (strText.size() <= strLabel.size() || strText[0] != '_' || strText.compare(1, strLabel.size(), strLabel) != 0)
        return false;
    const std::string strRest = strText.substr(1 + strLabel.size());
    return strRest.empty() || strRest == FORMATTED_MARK || strRest == FORMATTED_MARK + " ";
}

// The fallback is treated as plain text, so its markup characters are escaped; a text that was
// found is returned as it is and keeps its markup.
std::string TextOrFallback(const std::string& strText, const std::string& strLabel, const std::string& strFallback)
{
    return IsTextOfMissingLabel(strText, strLabel) ? Sdk::EscapeGuiMarkup(Sdk::GuiValidUtf8(strFallback)) : strText;
}

// Shortens a text until it fits with "..." at its end. Takes and returns plain text: the escaping
// serves only the measuring, so that markup characters count as drawn, and the caller must still
// escape the result. If not even one character fits, the result is "..." alone, whatever its
// width.
std::string FitTextToWidth(const CEGUI::Font& kFont, const std::string& strPlain, float fMaxPixels)
{
    auto width = [&kFont](const std::string& strText)
    { return Sdk::GetGuiTextExtent(kFont, Sdk::EscapeGuiMarkup(strText)); };
    if (width(strPlain) <= fMaxPixels)
        return strPlain;
    static constexpr const char* CUT_MARK = "...";
    // Where each character starts: the longest start that fits with the mark
    // is found by halves, so that a name of any length from outside is cut
    // in a few measures.
    std::vector<std::size_t> vStarts;
    // In UTF-8 the bytes from 0x80 to 0xBF continue a character. For "é", bytes C3 A9, only C3 is
    // noted as a start, so a cut never splits a character.
    for (std::size_t i = 0; i < strPlain.size(); ++i)
        if ((static_cast<unsigned char>(strPlain[i]) & 0xC0u) != 0x80u)
            vStarts.push_back(i);
    // Gives the first uiCharacters characters; a count past the last start means the whole text.
    // Spaces at the cut are dropped, so four characters of "Sir Gawain" give "Sir" and the mark
    // follows the word directly.
    const auto cut = [&](std::size_t uiCharacters)
    {
        std::string strCut =
            strPlain.substr(0, uiCharacters < vStarts.size() ? vStarts[uiCharacters] : strPlain.size());
        while (!strCut.empty() && strCut.back() == ' ')
            strCut.pop_back();
        return strCut;
    };
    // uiFits is the largest count known to fit, or 0 untested; uiTooLong is known not to fit,
    // beginning with the whole text, which failed above. With ten characters of which four fit,
    // the pair goes from 0,10 to 0,5, 2,5, 3,5 and 4,5, where they are neighbours and the search
    // ends.
    std::size_t uiFits = 0;
    std::size_t uiTooLong = vStarts.size();
    while (uiFits + 1 < uiTooLong)
    {
        const std::size_t uiMiddle = uiFits + (uiTooLong - uiFits) / 2;
        if (width(cut(uiMiddle) + CUT_MARK) <= fMaxPixels)
            uiFits = uiMiddle;
        else
            uiTooLong = uiMiddle;
    }
    return cut(uiFits) + CUT_MARK;
}

// The lookup and the test for a missing label in one step; the text goes to UTF-8 and back because
// the test works on std::string.
CEGUI::String GetLocalizedTextOr(const std::string& strLabel, const std::string& strFallback)
{
    return Sdk::GuiUtf8ToCegui(TextOrFallback(ToStdString(GetLocalizedText(strLabel)), strLabel, strFallback));
}

// Writes an opaque colour for all four corners of a window. Components are held within 0 to 1 and
// cut, not rounded: 0.5 gives 127.5, then 127, then 7F, so (1, 0.5, 0) becomes FFFF7F00 at each
// corner.
std::string ColourToProperty(float fRed, float fGreen, float fBlue)
{
    const auto component = [](float f) { return static_cast<unsigned int>(std::clamp(f, 0.0f, 1.0f) * 255.0f); };
    const std::string strColour = Sdk::Format("FF%02X%02X%02X", component(fRed), component(fGreen), component(fBlue));
    return Sdk::Format("tl:%s tr:%s bl:%s br:%s", strColour.c_str(), strColour.c_str(), strColour.c_str(),
                       strColour.c_str());
}

namespace
{
// How far the bar can travel: a document of 300 with a page of 100 gives 200. A document shorter
// than its page gives 0 and not a negative range.
float ScrollRange(const CEGUI::Scrollbar& scrollbar)
{
    return std::max(scrollbar.getDocumentSize() - scrollbar.getPageSize(), 0.0f);
}
} // namespace

// The position as a share of the range, so 50 of 200 gives 0.25. A list with nothing to scroll
// gives 0, which also avoids a division by zero.
float GetScrollRatio(const CEGUI::Scrollbar* pScrollbar)
{
    if (pScrollbar == nullptr)
    {
        return 0.0f;
    }
    const float fRange = ScrollRange(*pScrollbar);
    return fRange == 0.0f ? 0.0f : pScrollbar->getScrollPosition() / fRange;
}

// The inverse of GetScrollRatio: a kept ratio of 0.25 puts a range of 200 at 50. Since the range
// is taken anew, a ratio read before a list was refilled suits its new length.
void SetScrollRatio(CEGUI::Scrollbar* pScrollbar, float fRatio)
{
    if (pScrollbar != nullptr)
    {
        pScrollbar->setScrollPosition(ScrollRange(*pScrollbar) * fRatio);
    }
}

// Climbs from the window under the pointer to the nearest scrolled item list, starting with the
// window itself. Returns false when there is none, so the caller can use the wheel for something
// else.
bool ScrollListByWheel(CEGUI::Window* pInside, float fWheelChange)
{
    CEGUI::ScrolledItemListBase* pList = nullptr;
    for (CEGUI::Window* pWindow = pInside; pWindow != nullptr && pList == nullptr; pWindow = pWindow->getParent())
    {
        pList = dynamic_cast<CEGUI::ScrolledItemListBase*>(pWindow);
    }
    if (pList == nullptr)
    {
        return false;
    }
    CEGUI::Scrollbar* pBar = pList->getVertScrollbar();
    // One call moves a tenth of the range, whatever the size of the wheel change; only its sign
    // counts. With a range of 200 a positive change takes 20 off the position, towards the top.
    // CEGUI holds the position within the bar's limits.
    const float fStep = ScrollRange(*pBar) / 10.0f;
    pBar->setScrollPosition(pBar->getScrollPosition() + (fWheelChange > 0.0f ? -fStep : fStep));
    return true;
}

// Lets wheel input reach a list by itself, where ScrollListByWheel moves the bar directly. CEGUI's
// propagation setting covers all mouse input, so clicks on these windows are passed upwards too.
bool PassWheelToList(CEGUI::Window* pInside)
{
    std::vector<CEGUI::Window*> vpWay;
    for (CEGUI::Window* pWindow = pInside; pWindow != nullptr; pWindow = pWindow->getParent())
    {
        if (dynamic_cast<CEGUI::ScrolledItemListBase*>(pWindow) != nullptr)
        {
            // The windows are changed only once a list is found above them; without one, nothing
            // is altered. The list itself is not in vpWay and keeps its setting.
            for (CEGUI::Window* pOnTheWay : vpWay)
                pOnTheWay->setMouseInputPropagationEnabled(true);
            return true;
        }
        vpWay.push_back(pWindow);
    }
    return false;
}

// Null is passed over. The guard keeps a CEGUI exception from reaching the caller; a list may then
// be left partly emptied.
void ClearList(CEGUI::Window* pWindow)
{
    if (pWindow != nullptr)
    {
        Sdk::GuiGuard("emptying a list", [&] { ClearListOfKind(*pWindow, KindOf(*pWindow)); });
    }
}

void ClearListByName(const std::string& strName)
{
    ClearList(GetWindow(strName));
}

// bRemoved stays false when the window is null or when the guard stops the removal before it has
// answered.
bool RemoveListItem(CEGUI::Window* pWindow, unsigned int uiID)
{
    bool bRemoved = false;
    if (pWindow != nullptr)
    {
        Sdk::GuiGuard("removing a list item", [&] { bRemoved = RemoveOfKind(*pWindow, KindOf(*pWindow), uiID); });
    }
    return bRemoved;
}

// Puts the suffix on each level of the path and not only on the last. With "_1",
// "Root/Panel/Button" becomes "Root_1/Panel_1/Button_1", provided each parent's full name begins
// its child's. Where it does not, the chain stops and the name just gets the suffix. Clones of a
// parent and its child thus have names that match.
std::string MakeCloneName(const CEGUI::Window* pWindow, const std::string& strSuffix)
{
    if (pWindow == nullptr)
    {
        return std::string();
    }
    const std::string strName = FullNameOf(*pWindow);
    const CEGUI::Window* pParent = pWindow->getParent();
    if (pParent != nullptr)
    {
        const std::string strParent = FullNameOf(*pParent);
        if (!strParent.empty() && strName.size() > strParent.size() &&
            strName.compare(0, strParent.size(), strParent) == 0)
        {
            return MakeCloneName(pParent, strSuffix) + strName.substr(strParent.size()) + strSuffix;
        }
    }
    return strName + strSuffix;
}

namespace
{
// Declared ahead because the recursion is mutual: CloneTree calls CopyListItems and CloneChildren,
// and both call it again.
CEGUI::Window* CloneTree(CEGUI::Window* pSource, const std::string& strSuffix);

// The part after the last '/', or the whole name without one. CEGUI 0.8 takes '/' as a path
// separator, so a window may be created only with its leaf name.
std::string LeafOf(const std::string& strFullName)
{
    const size_t uiSlash = strFullName.rfind('/');
    return uiSlash == std::string::npos ? strFullName : strFullName.substr(uiSlash + 1);
}

// Fills a cloned listbox with new items. An item that hosts a window gets a clone of that window;
// when there is none to be had, for instance because its name is taken, the item becomes a plain
// text item.
void CopyListItems(const CEGUI::Listbox& source, CEGUI::Listbox& clone, const std::string& strSuffix)
{
    for (size_t i = 0; i < source.getItemCount(); ++i)
    {
        const CEGUI::ListboxItem* pItem = source.getListboxItemFromIndex(i);
        CEGUI::ListboxItem* pCopy = nullptr;
        const auto* pHosting = dynamic_cast<const CEGUI::ListboxItemEx*>(pItem);
        CEGUI::Window* pHostedClone = pHosting != nullptr ? CloneTree(pHosting->GetSubWindow(), strSuffix) : nullptr;
        if (pHostedClone != nullptr)
        {
            pCopy = new CEGUI::ListboxItemEx(pHostedClone, false);
        }
        else
        {
            pCopy = new CEGUI::ListboxTextItem(pItem->getText());
        }
        // The copy starts without the source's ID, user data and disabled state, so code that
        // finds items by ID or reads their data must set these on the clone itself.
        pCopy->setID(0);
        pCopy->setUserData(nullptr);
        pCopy->setDisabled(false);
        // The clone's list owns the copies and deletes them, so nothing else may delete them;
        // RemoveAndDestroy sees the same flag.
        pCopy->setAutoDeleted(true);
        pCopy->setSelectionBrushImage(pItem->getSelectionBrushImage());
        clone.addItem(pCopy);
    }
}

// Reads all properties worth copying first and sets them afterwards, so that setting one on the
// clone cannot disturb the walk over the source.
void CopyProperties(CEGUI::Window& source, CEGUI::Window& clone)
{
    std::vector<std::pair<CEGUI::String, CEGUI::String>> vPairs;
    for (CEGUI::PropertySet::PropertyIterator it = source.getPropertyIterator(); !it.isAtEnd(); ++it)
    {
        const CEGUI::String& strName = it.getCurrentKey();
        // The clone keeps its own name.
        if (strName == "Name" || strName == "NamePath" || !source.isPropertyPresent(strName))
        {
            continue;
        }
        CEGUI::String strValue;
        // A property whose value cannot be read is left out, and the others are still copied.
        if (!Sdk::GuiGuard("reading a property", [&] { strValue = source.getProperty(strName); }))
        {
            continue;
        }
        const std::string strKey = strName.c_str();
        // An empty image value names no image, so it is not passed on to the clone.
        if (strKey.find("Image") != std::string::npos && strValue.empty())
            continue;
        // A window made from a looked type has its renderer and look from creation. They are kept,
        // since assigning them again would rebuild what the clone already has; only a clone
        // without them takes the source's.
        if (strKey.find("WindowRenderer") != std::string::npos && !clone.getWindowRendererName().empty())
            continue;
        if (strKey.find("LookNFeel") != std::string::npos && !clone.getLookNFeel().empty())
            continue;
        vPairs.emplace_back(strName, strValue);
    }
    for (auto it = vPairs.rbegin(); it != vPairs.rend(); ++it)
    {
        if (clone.isPropertyPresent(it->first))
        {
            Sdk::GuiGuard("copying a property", [&] { clone.setProperty(it->first, it->second); });
        }
    }
}

// Clones the children the clone does not have yet. Returns false only if a finished child clone
// cannot be added.
bool CloneChildren(CEGUI::Window& source, CEGUI::Window& clone, const std::string& strSuffix)
{
    // Creating the clone may already have given it children through its look. With as many as the
    // source it counts as complete.
    if (clone.getChildCount() >= source.getChildCount())
    {
        return true;
    }
    for (size_t i = 0; i < source.getChildCount(); ++i)
    {
        CEGUI::Window* pChild = source.getChildAtIdx(i);
        // Auto windows belong to a widget's look, which makes them for the clone as well; cloning
        // them would double them.
        if (pChild->isAutoWindow())
        {
            continue;
        }
        CEGUI::Window* pChildClone = CloneTree(pChild, strSuffix);
        // Null means that the child could not be cloned, often because its name is taken; its
        // siblings are still cloned. A child already under the clone is not added twice.
        if (pChildClone == nullptr || pChildClone->getParent() == &clone)
        {
            continue;
        }
        if (!Sdk::GuiGuard("adding a cloned child", [&] { clone.addChild(pChildClone); }))
        {
            return false;
        }
        // Set here because listboxes and comboboxes are cloned without their properties, so a
        // hidden one would otherwise appear.
        pChildClone->setVisible(pChild->isVisible());
    }
    return true;
}
} // namespace

namespace
{
// Clones one window with what it holds, unattached and without registering names. Null for a null
// source, for a name already registered, which a second clone with the same suffix meets, or when
// CEGUI cannot create or fill the window.
CEGUI::Window* CloneTree(CEGUI::Window* pSource, const std::string& strSuffix)
{
    if (pSource == nullptr)
    {
        return nullptr;
    }
    const std::string strName = MakeCloneName(pSource, strSuffix);
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    if (pSystem != nullptr && pSystem->GetFullNames().Find(strName) != nullptr)
    {
        return nullptr;
    }
    CEGUI::Window* pClone = nullptr;
    if (!Sdk::GuiGuard(
            "creating a clone",
            [&] { pClone = CEGUI::WindowManager::getSingleton().createWindow(pSource->getType(), LeafOf(strName)); }))
    {
        return nullptr;
    }
    // Lists and comboboxes hold items, not ordinary children, so their contents are copied item by
    // item in place of properties and children. The cast of the clone relies on both windows
    // having been created from the same type.
    if (auto* pList = dynamic_cast<CEGUI::Listbox*>(pSource))
    {
        CopyListItems(*pList, static_cast<CEGUI::Listbox&>(*pClone), strSuffix);
    }
    else if (auto* pCombo = dynamic_cast<CEGUI::Combobox*>(pSource))
    {
        auto& kComboClone = static_cast<CEGUI::Combobox&>(*pClone);
        kComboClone.setReadOnly(pCombo->isReadOnly());
        for (size_t i = 0; i < pCombo->getItemCount(); ++i)
        {
            kComboClone.addItem(new CEGUI::ListboxTextItem(pCombo->getListboxItemFromIndex(i)->getText()));
        }
    }
    else
    {
        CopyProperties(*pSource, *pClone);
        if (!CloneChildren(*pSource, *pClone, strSuffix))
        {
            return nullptr;
        }
    }
    // Needed for the list branches, which copy no properties and would otherwise leave the clone
    // with its default area.
    pClone->setArea(pSource->getArea());
    // The clone is usable from the start, even when its source is a disabled template.
    pClone->setEnabled(true);
    return pClone;
}
} // namespace

// The entry point for cloning. The result has no parent yet; the caller adds it where it belongs.
// If the names cannot be registered, there is a warning and the clone is still returned, but it
// may not be found by name.
CEGUI::Window* CloneWindow(CEGUI::Window* pSource, const std::string& strSuffix)
{
    CEGUI::Window* pClone = CloneTree(pSource, strSuffix);
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    // The clone's names are taken while it lives, the whole tree at once.
    if (pClone != nullptr && pSystem != nullptr &&
        !pSystem->RegisterWindowTree(pClone, MakeCloneName(pSource, strSuffix)))
    {
        SDK_WARNING("GUI: the clone \"%s\" cannot be named", MakeCloneName(pSource, strSuffix).c_str());
    }
    return pClone;
}

namespace
{
// The windows of the teardown under way; null when none is.
std::vector<CEGUI::Window*>* s_pTeardown = nullptr;
} // namespace

// Only the outermost teardown becomes the owner and collects; one made while it lives does nothing
// at its own end, so windows given up in nested scopes wait for the outer one.
CWindowTeardown::CWindowTeardown()
{
    if (s_pTeardown == nullptr)
    {
        s_pTeardown = &m_vpWindows;
        m_bOwner = true;
    }
}

// Destroys what was collected. The gathered pointers are only compared with the living windows and
// never followed, because some may have been freed in the meantime.
CWindowTeardown::~CWindowTeardown()
{
    if (!m_bOwner)
    {
        return;
    }
    // Cleared before the work begins, so that a DestroyWindow called by a handler during the
    // destruction acts at once and does not add to a list that is already being worked off.
    s_pTeardown = nullptr;
    if (m_vpWindows.empty())
    {
        return;
    }
    Sdk::GuiGuard("destroying windows",
                  [&]
                  {
                      CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
                      const std::unordered_set<const CEGUI::Window*> setPending(m_vpWindows.begin(), m_vpWindows.end());
                      // The registry is in the order of making; a window gone
                      // already (with a parent the teardown did not know) is
                      // not in it.
                      std::vector<CEGUI::Window*> vpOrdered;
                      vpOrdered.reserve(m_vpWindows.size());
                      for (auto it = windows.getIterator(); !it.isAtEnd(); ++it)
                      {
                          if (setPending.count(*it) == 0)
                          {
                              continue;
                          }
                          // One under a pending window goes with it.
                          const CEGUI::Window* pAbove = (*it)->getParent();
                          // Climbs past parents that are not pending, since a pending window
                          // further up takes everything below with it. Only windows that reach the
                          // top without meeting one are destroyed by themselves, which avoids
                          // destroying one twice.
                          while (pAbove != nullptr && setPending.count(pAbove) == 0)
                          {
                              pAbove = pAbove->getParent();
                          }
                          if (pAbove == nullptr)
                          {
                              vpOrdered.push_back(*it);
                          }
                      }
                      // CEGUI frees its dead windows newest first: freed at
                      // once, or, inside a handler, put to death newest first.
                      const bool bFreeNow = !Sdk::IsDeliveringGuiEvent();
                      if (!bFreeNow)
                      {
                          std::reverse(vpOrdered.begin(), vpOrdered.end());
                      }
                      for (CEGUI::Window* pWindow : vpOrdered)
                      {
                          windows.destroyWindow(pWindow);
                          if (bFreeNow)
                          {
                              windows.cleanDeadPool();
                          }
                      }
                  });
}

// Takes the window from its parent and destroys it by one of three ways: with its record if it has
// one, later if a teardown is collecting, otherwise now. The caller must not use the pointer
// afterwards in any of these cases. Null is ignored.
void DestroyWindow(CEGUI::Window* pWindow)
{
    if (pWindow == nullptr)
    {
        return;
    }
    Sdk::GuiGuard("destroying a window",
                  [&]
                  {
                      if (CEGUI::Window* pParent = pWindow->getParent())
                      {
                          // Detached first, so that a window that has to wait for the teardown
                          // disappears from the screen at once and does not depend on its parent's
                          // life.
                          pParent->removeChild(pWindow);
                      }
                      // A window of the kit goes with its records.
                      if (Sdk::CGuiWindow* pRecord = Sdk::GetGuiWindow(pWindow))
                      {
                          ReleaseWindowTree(pRecord);
                      }
                      else if (s_pTeardown != nullptr)
                      {
                          s_pTeardown->push_back(pWindow);
                      }
                      else
                      {
                          CEGUI::WindowManager::getSingleton().destroyWindow(pWindow);
                      }
                      // Inside a handler CEGUI's code may still use the window:
                      // the next frame frees it.
                      if (!Sdk::IsDeliveringGuiEvent())
                      {
                          CEGUI::WindowManager::getSingleton().cleanDeadPool();
                      }
                  });
}

// Releases the records of a whole tree and then destroys its CEGUI windows. A second call for the
// same record does nothing.
void ReleaseWindowTree(Sdk::CGuiWindow* pRecord)
{
    Sdk::CGuiSystem* pSystem = CurrentGuiSystem();
    // Null, or released already.
    if (pRecord == nullptr || pSystem == nullptr || pRecord->GetCeguiWindow() == nullptr)
    {
        return;
    }
    Sdk::CGuiSystem::WindowList vWindows;
    pSystem->ListTree(pRecord, &vWindows);
    // Descendants first, from the deepest.
    for (auto it = vWindows.rbegin(); it != vWindows.rend(); ++it)
    {
        // The root is left for last, after the list has been worked through; descendants without a
        // CEGUI window have been released before.
        if (*it == pRecord || (*it)->GetCeguiWindow() == nullptr)
        {
            continue;
        }
        (*it)->Release();
    }
    // Taken before Release, because a released record no longer gives its window. Destroying this
    // one window is enough for CEGUI, which takes its children along.
    CEGUI::Window* pCegui = pRecord->GetCeguiWindow();
    pRecord->Release();
    Sdk::GuiGuard("destroying a window tree", [&] { CEGUI::WindowManager::getSingleton().destroyWindow(pCegui); });
}
} // namespace GuiData

// Lays a picture over the whole of its parent. With a null parent there is no window, and the
// other methods then do nothing.
CGuiPicto::CGuiPicto(CEGUI::Window* pParent, int iNumber)
{
    if (pParent == nullptr)
    {
        return;
    }
    char szName[64];
    std::snprintf(szName, sizeof(szName), "PictoSup/%d_", iNumber);
    // A '/' would make the name a path under CEGUI 0.8: the picture is a
    // direct child, so its leaf name keeps no separator.
    std::string strName = szName;
    // Only the prefix is changed here, before the parent's name is added: number 3 under a parent
    // "Hero" gives "PictoSup_3_Hero".
    std::replace(strName.begin(), strName.end(), '/', '_');
    strName += pParent->getName().c_str();
    Sdk::GuiGuard("creating a picture",
                  [&]
                  {
                      m_pWindow = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", strName);
                      m_pWindow->setArea(
                          CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
                      m_pWindow->setVisible(true);
                      // Disabled so that the picture, which covers its parent completely, takes no
                      // input of its own.
                      m_pWindow->setEnabled(false);
                      pParent->addChild(m_pWindow);
                      // The parent may be destroyed before this object and takes the picture with
                      // it. The event then clears m_pWindow, so that neither the destructor nor
                      // SetImage touches a dead window.
                      m_destroyed =
                          m_pWindow->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                                                    CEGUI::Event::Subscriber(&CGuiPicto::OnWindowDestroyed, this));
                  });
}

CGuiPicto::~CGuiPicto()
{
    if (m_pWindow == nullptr)
    {
        return;
    }
    // The handler is cut off first, because the destruction below would otherwise call back into
    // an object that is itself being destroyed.
    m_destroyed->disconnect();
    CEGUI::Window* pWindow = m_pWindow;
    m_pWindow = nullptr;
    Sdk::GuiGuard("destroying a picture",
                  [&]
                  {
                      if (CEGUI::Window* pParent = pWindow->getParent())
                      {
                          pParent->removeChild(pWindow);
                      }
                      CEGUI::WindowManager::getSingleton().destroyWindow(pWindow);
                  });
}

// Does nothing once the window is gone. An image name that CEGUI refuses is caught by the guard
// and does not reach the caller.
void CGuiPicto::SetImage(const std::string& strImage)
{
    if (m_pWindow != nullptr)
    {
        Sdk::GuiGuard("setting a picture", [&] { m_pWindow->setProperty("Image", Sdk::GuiValidUtf8(strImage)); });
    }
}

bool CGuiPicto::OnWindowDestroyed(const CEGUI::EventArgs&)
{
    m_pWindow = nullptr;
    // False leaves the event unhandled, as this handler only takes note of it.
    return false;
}
