/*
 * Builds and runs a drop-down list hung under a box window in CEGUI. Open() creates the list
 * hidden, with a text window and a transparent button over it per entry, and then subscribes the
 * handlers; from there on events drive it. A click on the box or its arrow toggles the list in
 * OnBoxClicked(), while an entry click, Escape, loss of activation or a click on the root or a
 * panel ends in CloseList(). These paths share m_bOpen, which DestroyList() resets along with
 * subscriptions, records and windows before a rebuild.
 */
#include "Thalk/Gui/GuiPopUpList.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdio>

namespace Thalk
{
namespace
{
// The list hangs from just above the box's bottom edge, a little narrower.
constexpr float LIST_WIDTH = 0.8584436f;
constexpr float LIST_LEFT = 0.0506010f;
constexpr float LIST_TOP = 0.9714270f;
// Added in pixels to the scaled height, so it does not shrink with the box.
constexpr float LIST_EXTRA_PIXELS = 6.0f;
// List height per entry, in box heights; the surplus over 1 ends up as free space under the last
// row.
constexpr float ROW_SPACING = 1.1f;
// A share of the box's pixel width: a box 200 pixels wide gives 14 pixels on either side of a
// text.
constexpr float INDENT = 0.07f;

// Null for an empty name, and also when the lookup fails inside the guard, as pWindow then keeps
// its first value.
CEGUI::Window* FindWindow(const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    if (!strName.empty())
        Sdk::GuiGuard("finding a pop-up list window", [&] { pWindow = GuiData::GetWindow(strName); });
    return pWindow;
}

// Null for an event that carries no window, so callers test the result before using it.
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs ? pArgs->window : nullptr;
}

// The pixels an entry's look leaves around its text, across.
float TextInset(const CEGUI::Window& kText)
{
    float fInset = 0.0f;
    const CEGUI::WidgetLookFeel& kLook = CEGUI::WidgetLookManager::getSingleton().getWidgetLook(kText.getLookNFeel());
    for (const char* szArea : {"WithFrameTextRenderArea", "NoFrameTextRenderArea"})
    {
        // getNamedArea() throws for an area the look does not define. Catching that inside the
        // loop lets the other name still be tried; a look with neither area gives 0.
        try
        {
            // A window 100 pixels wide with a 94-pixel text area has an inset of 6. The larger
            // inset of the two areas wins, so the width worked out from it suits either.
            const float fArea = kLook.getNamedArea(szArea).getArea().getPixelRect(kText).getWidth();
            fInset = std::max(fInset, kText.getPixelSize().d_width - fArea);
        }
        catch (const CEGUI::UnknownObjectException&)
        {
        }
    }
    return fInset;
}

std::string Numbered(const char* szFormat, int i)
{
    char szText[64];
    // The number is passed twice so that one helper serves both "Text%d" and "Text%d/Button%d";
    // printf ignores an argument the format does not use. Entry 3 gives "Text3" or
    // "Text3/Button3".
    std::snprintf(szText, sizeof(szText), szFormat, i, i);
    return szText;
}
} // namespace

MarrakBlueList::MarrakBlueList(const std::string& strRoot, const std::string& strBox, const std::string& strOpen,
                               const std::string& strText, const std::vector<std::string>& vstrEntries,
                               bool bOpenOnSetCallBack, bool bCentred, uint32_t uiListId)
    : m_strBoxName(strBox), m_uiListId(uiListId), m_strRootName(strRoot), m_vstrEntries(vstrEntries),
      m_bOpenOnSetCallBack(bOpenOnSetCallBack), m_bCentred(bCentred)
{
    m_pRoot = FindWindow(strRoot);
    m_pBox = FindWindow(strBox);
    m_pOpenButton = FindWindow(strOpen);
    m_pText = FindWindow(strText);
    if (m_pBox == nullptr || m_pOpenButton == nullptr || m_pText == nullptr)
        SDK_ASSERT_TEXT(false, "NULL", "MarrakBlueList : Base object invalid");
    // The choice shown over the box: a click on it is the box's.
    if (m_pBox != nullptr && m_pText != nullptr && m_pText->isAncestor(m_pBox))
        m_pText->setMousePassThroughEnabled(true);
}

MarrakBlueList::~MarrakBlueList()
{
    // Must come first, while the box that holds the list window is still alive for this object.
    DestroyList();
    m_pOpenButton = nullptr;
    m_pText = nullptr;
    m_pBox = nullptr;
    m_vstrEntries.clear();
    m_pCallBack.reset();
}

// Wraps a window in a record this list owns. The pointer stays valid while m_vpRecords grows,
// because the vector holds unique_ptrs, and dies when DestroyList() clears it. Null means the
// window could not be attached.
Sdk::CGuiWindow* MarrakBlueList::MakeRecord(CEGUI::Window* pWindow)
{
    auto pRecord = std::make_unique<Sdk::CGuiWindow>();
    if (!pRecord->Attach(pWindow))
        return nullptr;
    m_vpRecords.push_back(std::move(pRecord));
    return m_vpRecords.back().get();
}

// Looks up a record through the base class. It is not added to m_vpRecords, so DestroyList() does
// not free it.
Sdk::CGuiWindow* MarrakBlueList::FindRecord(const std::string& strName)
{
    return strName.empty() ? nullptr : GetWindow(strName);
}

void MarrakBlueList::Open(bool bOwnBoxRecord)
{
    if (m_pBox == nullptr)
        return;
    DestroyList();
    const bool bBuilt = Sdk::GuiGuard(
        "building a pop-up list",
        [&]
        {
            m_strListName = m_strBoxName + "/DynaList";
            const float fBoxHeight = m_pBox->getHeight().d_scale;
            const float fBoxPixels = m_pBox->getPixelSize().d_width;
            const float fCount = static_cast<float>(m_vstrEntries.size());
            // With 4 entries a row is 1 / (4 * 1.1) = 0.227 of the list high; rows start at 0,
            // 0.227, 0.455 and 0.682 and end at 0.909. Without entries the height is 0, hence the
            // test before the division.
            const float fListHeight = fCount * fBoxHeight * ROW_SPACING;
            const float fRow = fListHeight > 0.0f ? fBoxHeight / fListHeight : 0.0f;
            CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
            m_pList = kWindows.createWindow(LIST_LOOK, "DynaList");
            m_pList->setWidth(CEGUI::UDim(LIST_WIDTH, 0.0f));
            m_pList->setPosition(CEGUI::UVector2(CEGUI::UDim(LIST_LEFT, 0.0f), CEGUI::UDim(LIST_TOP, 0.0f)));
            m_pList->setHeight(CEGUI::UDim(fListHeight, LIST_EXTRA_PIXELS));
            m_pList->setID(m_uiListId);
            // The texts keep a margin of the indent on both sides of the frame.
            const float fIndent = INDENT * fBoxPixels;
            float fWidest = 0.0f;
            for (std::size_t i = 0; i < m_vstrEntries.size(); ++i)
            {
                const int iNumber = static_cast<int>(i) + 1;
                CEGUI::Window* pText = kWindows.createWindow(ENTRY_LOOK, Numbered("Text%d", iNumber));
                GuiData::SetText(pText, m_vstrEntries[i]);
                pText->setYPosition(CEGUI::UDim(static_cast<float>(i) * fRow, 0.0f));
                // Text and button share one 1-based ID, which lets SetEntryAlpha() find both from
                // the button alone. 0 is CEGUI's default ID and so stands for no entry.
                pText->setID(static_cast<CEGUI::uint>(iNumber));
                if (CEGUI::FontManager::getSingleton().isDefined(ENTRY_FONT))
                    pText->setFont(ENTRY_FONT);
                pText->setHeight(CEGUI::UDim(fRow, 0.0f));
                pText->setAlwaysOnTop(true);
                pText->setVisible(true);
                pText->setClippedByParent(false);
                CEGUI::Window* pButton = kWindows.createWindow(BUTTON_LOOK, Numbered("Button%d", iNumber));
                pButton->setClippedByParent(false);
                pButton->setAlwaysOnTop(true);
                pButton->setID(static_cast<CEGUI::uint>(iNumber));
                // Covers the whole text window, so the button gets the pointer wherever it is on
                // the row.
                pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
                pButton->setPosition(CEGUI::UVector2(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 0.0f)));
                // Unlit until the pointer is over it: the entry's text shows.
                pButton->setProperty("Alpha", "0.0");
                if (m_bCentred)
                {
                    pText->setProperty("HorzFormatting", "CentreAligned");
                    pText->setWidth(CEGUI::UDim(1.0f, 0.0f));
                }
                else
                {
                    pText->setXPosition(CEGUI::UDim(0.0f, fIndent));
                    // The list's width less one indent on the left and one on the right.
                    pText->setWidth(CEGUI::UDim(1.0f, -2.0f * fIndent));
                }
                if (const CEGUI::Font* pFont = pText->getFont(true))
                    fWidest = std::max(fWidest, Sdk::GetGuiTextExtent(*pFont, m_vstrEntries[i]));
                pText->addChild(pButton);
                m_pList->addChild(pText);
            }
            m_pList->setAlwaysOnTop(true);
            m_pList->setVisible(false);
            // The list starts at 97% of the box's height, so clipping it to the box would cut
            // nearly all of it away.
            m_pList->setClippedByParent(false);
            // Attached before TextInset() runs: the entries' pixel sizes depend on those of the
            // list and the box above them.
            m_pBox->addChild(m_pList);
            // An entry longer than the list widens it, so that none runs past its frame.
            if (m_pList->getChildCount() > 0)
            {
                const float fNeeded = fWidest + TextInset(*m_pList->getChildAtIdx(0)) + 2.0f * fIndent;
                // In a 200-pixel box the scaled part is 171.7 pixels. A need of 212 adds 40.3 to
                // it; a need of 150 adds nothing and the list keeps its usual width.
                m_pList->setWidth(CEGUI::UDim(LIST_WIDTH, std::max(0.0f, fNeeded - LIST_WIDTH * fBoxPixels)));
            }
        });
    if (!bBuilt)
    {
        // What was made of a list CEGUI refused is not shown half built.
        if (m_pList != nullptr && m_pList->getParent() == nullptr)
            Sdk::GuiGuard("dropping a half-built pop-up list",
                          [&] { CEGUI::WindowManager::getSingleton().destroyWindow(m_pList); });
        else
            GuiData::DestroyWindow(m_pList);
        // With no list, OnBoxClicked() and SetEntryAlpha() do nothing. The return also skips the
        // subscriptions, which need the finished windows.
        m_pList = nullptr;
        return;
    }
    for (std::size_t i = 0; i < m_vstrEntries.size(); ++i)
    {
        const int iNumber = static_cast<int>(i) + 1;
        CEGUI::Window* pButton = nullptr;
        Sdk::GuiGuard("finding a pop-up list entry",
                      [&] { pButton = m_pList->getChild(Numbered("Text%d/Button%d", iNumber)); });
        Sdk::CGuiWindow* pRecord = MakeRecord(pButton);
        // Entering and leaving have two handlers each: one for the entry's light, one for the
        // cursor.
        Subscribe<&MarrakBlueList::OnEntryMouseEnter>(pRecord, "MouseEnter");
        Subscribe<&MarrakBlueList::OnEntryMouseLeave>(pRecord, "MouseLeave");
        Subscribe<&MarrakBlueList::OnEntryClicked>(pRecord, "MouseClick");
        Subscribe<&MarrakBlueList::OnMouseEnterCursor>(pRecord, "MouseEnter");
        Subscribe<&MarrakBlueList::OnMouseLeaveCursor>(pRecord, "MouseLeave");
    }
    // Either the list wraps the box itself, or it relies on a record already known under the box's
    // name.
    Sdk::CGuiWindow* pBoxRecord = bOwnBoxRecord ? MakeRecord(m_pBox) : FindRecord(m_strBoxName);
    Subscribe<&MarrakBlueList::OnMouseEnterCursor>(pBoxRecord, "MouseEnter");
    Subscribe<&MarrakBlueList::OnMouseLeaveCursor>(pBoxRecord, "MouseLeave");
    // This handler toggles, which is why an arrow that is the box itself is skipped below:
    // subscribed twice, one click would open the list and close it again.
    Subscribe<&MarrakBlueList::OnBoxClicked>(pBoxRecord, "MouseClick");
    // The arrow beside the box opens the list as the box does.
    if (m_pOpenButton != nullptr && m_pOpenButton != m_pBox)
        Subscribe<&MarrakBlueList::OnBoxClicked>(MakeRecord(m_pOpenButton), "MouseClick");
    // Clicks elsewhere close the list; while it is closed they stop at the first test in
    // CloseList().
    Subscribe<&MarrakBlueList::Close>(FindRecord(m_strRootName), "MouseClick");
    for (const char* szPanel : PANELS)
        Subscribe<&MarrakBlueList::Close>(FindRecord(szPanel), "MouseClick");
    Sdk::CGuiWindow* pListRecord = MakeRecord(m_pList);
    Subscribe<&MarrakBlueList::Close>(pListRecord, "Deactivated");
    Subscribe<&MarrakBlueList::OnListKeyDown>(pListRecord, "KeyDown");
}

// Subscriptions go before the records they were made on, and the window goes last, so its
// destruction raises no event in a handler here.
void MarrakBlueList::DestroyList()
{
    m_bOpen = false;
    UnsubscribeAll();
    m_vpRecords.clear();
    if (m_pList != nullptr)
        GuiData::DestroyWindow(m_pList);
    m_pList = nullptr;
}

// m_bOpen turns true only in OnBoxClicked(), after the box and the list were checked, so both are
// used here without a test.
void MarrakBlueList::CloseList()
{
    if (!m_bOpen)
        return;
    Sdk::GuiGuard("closing a pop-up list",
                  [&]
                  {
                      m_pBox->moveToFront();
                      if (m_pOpenButton != nullptr)
                          GuiData::SetEnabled(m_pOpenButton, true);
                      m_pList->setVisible(false);
                  });
    // Outside the guard, so the list counts as closed even if a CEGUI call above failed.
    m_bOpen = false;
}

bool MarrakBlueList::SetEntryAlpha(const CEGUI::EventArgs& args, const char* szAlpha)
{
    CEGUI::Window* pWindow = EventWindow(args);
    if (m_pList == nullptr || pWindow == nullptr)
        return false;
    Sdk::GuiGuard("lighting a pop-up list entry",
                  [&]
                  {
                      const CEGUI::uint uiId = pWindow->getID();
                      // getChild() throws for an ID it does not find, so the ID is checked first.
                      if (uiId == 0 || uiId > m_pList->getChildCount() || !m_pList->isChild(uiId))
                          return;
                      CEGUI::Window* pText = m_pList->getChild(uiId);
                      if (pText->isChild(uiId))
                          pText->getChild(uiId)->setProperty("Alpha", szAlpha);
                  });
    return true;
}

bool MarrakBlueList::OnEntryMouseEnter(const CEGUI::EventArgs& args)
{
    return SetEntryAlpha(args, "0.2");
}

bool MarrakBlueList::OnEntryMouseLeave(const CEGUI::EventArgs& args)
{
    return SetEntryAlpha(args, "0.0");
}

bool MarrakBlueList::OnBoxClicked(const CEGUI::EventArgs&)
{
    if (m_pBox == nullptr || m_pList == nullptr)
        return true;
    Sdk::GuiGuard("bringing a pop-up list's box to the front", [&] { m_pBox->moveToFront(); });
    if (m_bOpen)
    {
        CloseList();
        return true;
    }
    // The arrow stays disabled while the list is open; CloseList() enables it again.
    if (m_pOpenButton != nullptr)
        GuiData::SetEnabled(m_pOpenButton, false);
    Sdk::GuiGuard("opening a pop-up list",
                  [&]
                  {
                      m_pList->setVisible(true);
                      // Brought to the front, the list is the active window: the keys go to it.
                      m_pList->moveToFront();
                  });
    m_bOpen = true;
    return true;
}

bool MarrakBlueList::OnListKeyDown(const CEGUI::EventArgs& args)
{
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // Returning false leaves the other keys unhandled, and Escape too when the list is closed.
    if (pKey == nullptr || pKey->scancode != CEGUI::Key::Escape || !m_bOpen)
        return false;
    CloseList();
    return true;
}

bool MarrakBlueList::Close(const CEGUI::EventArgs&)
{
    CloseList();
    return true;
}

bool MarrakBlueList::OnEntryClicked(const CEGUI::EventArgs& args)
{
    // Closed before the callback, so the owner already sees IsOpen() as false.
    CloseList();
    CEGUI::Window* pWindow = EventWindow(args);
    // The click comes from the button, but the entry's text belongs to its parent.
    if (pWindow != nullptr && pWindow->getParent() != nullptr && m_pText != nullptr)
        Sdk::GuiGuard("showing a pop-up list's choice", [&] { m_pText->setText(pWindow->getParent()->getText()); });
    if (m_pCallBack)
        m_pCallBack->Call(args);
    return true;
}

bool MarrakBlueList::OnMouseEnterCursor(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(1);
    return true;
}

bool MarrakBlueList::OnMouseLeaveCursor(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}
} // namespace Thalk
