/*
 * Keeps a set of pop-ups, each tied to a tab in a shared bar, with one window per pop-up type that
 * its pop-ups take turns to fill. The tabs are made once, hidden, as copies of a template: a
 * hidden tab is free, a visible one is taken, and the template at index 0 leads back to no pop-up.
 * AddPopUp() displays a matching pop-up again or creates one and passes it to ShowPopUp(), which
 * sends its requests; the answers go to m_pCurrentPopUp. The current type, tab and pop-up have to
 * change together with the windows shown, since later switches start from them.
 */
#include "Thalk/Gui/GuiPopUpManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// Owns the single manager; empty until GetInstance() is first called and again after
// DeleteInstance().
std::unique_ptr<CGuiPopUpManager> s_pInstance;

// Radio buttons of one group exclude each other, so selecting a tab clears the one selected
// before.
constexpr unsigned long TAB_GROUP = 1;

// "PopUpTab/Tab<i>": a tab copy as the bar holds it.
std::string TabName(int i)
{
    return std::string(CGuiPopUpManager::TAB_BAR) + "/Tab" + std::to_string(i);
}

// Null when there is no game host; the constructor then skips loading the layouts.
CGuiManager* HostGuiManager()
{
    CGuiGameHost* pHost = GetGuiGameHost();
    return pHost ? pHost->GetGuiManager() : nullptr;
}

Sdk::CGuiSystem* HostGuiSystem()
{
    CGuiManager* pManager = HostGuiManager();
    return pManager ? pManager->GetGuiSystem() : nullptr;
}

// Null for a missing bar or an index outside its children. The sign is tested before the cast, as
// a negative index would turn into a huge one.
CEGUI::Window* ChildAt(CEGUI::Window* pBar, std::int32_t iIndex)
{
    if (pBar == nullptr || iIndex < 0 || static_cast<std::size_t>(iIndex) >= pBar->getChildCount())
        return nullptr;
    return pBar->getChildAtIdx(static_cast<std::size_t>(iIndex));
}

// A null tab, or one that is not a radio button, fails the cast and is ignored, so results of
// ChildAt() can be passed straight in.
void Select(CEGUI::Window* pTab)
{
    if (auto* pRadio = dynamic_cast<CEGUI::RadioButton*>(pTab))
        Sdk::GuiGuard("selecting a pop-up tab", [&] { pRadio->setSelected(true); });
}

// In front of its siblings, the focus left where it is: a tab being pressed
// keeps it, and with it the pointer's capture that makes its click.
void Raise(CEGUI::Window* pWindow)
{
    CEGUI::Window* pParent = pWindow->getParent();
    if (pParent == nullptr)
        return;
    const CEGUI::Window* pFront = nullptr;
    for (std::size_t i = 0; i < pParent->getChildCount(); ++i)
    {
        const CEGUI::Window* pSibling = pParent->getChildAtIdx(i);
        // Compared only with siblings of the same always-on-top state, because CEGUI keeps the two
        // groups apart in depth.
        if (pSibling != pWindow && pSibling->isAlwaysOnTop() == pWindow->isAlwaysOnTop() &&
            (pFront == nullptr || pSibling->getZIndex() > pFront->getZIndex()))
            pFront = pSibling;
    }
    // With siblings at depths 3 and 7, a window at 5 moves in front of the one at 7; a window at 8
    // stays where it is.
    if (pFront != nullptr && pFront->getZIndex() > pWindow->getZIndex())
        pWindow->moveInFront(pFront);
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pEvent = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pEvent ? pEvent->window : nullptr;
}
} // namespace

// Creates the manager on first use. Callers that must not create one use GetExistingInstance().
CGuiPopUpManager* CGuiPopUpManager::GetInstance()
{
    if (!s_pInstance)
        s_pInstance.reset(new CGuiPopUpManager());
    return s_pInstance.get();
}

CGuiPopUpManager* CGuiPopUpManager::GetExistingInstance()
{
    return s_pInstance.get();
}

void CGuiPopUpManager::DeleteInstance()
{
    // Taken out of s_pInstance first, so GetExistingInstance() gives null while the pop-ups and
    // the manager are going.
    std::unique_ptr<CGuiPopUpManager> pGoing = std::move(s_pInstance);
    if (pGoing)
    {
        // The pop-ups are destroyed while the manager is still whole; its destructor runs at the
        // end of this function.
        pGoing->m_pCurrentPopUp = nullptr;
        pGoing->m_vpPopUps.clear();
    }
}

CGuiPopUpManager::CGuiPopUpManager()
{
    if (CGuiManager* pGui = HostGuiManager())
    {
        for (const char* szLayout : {TAB_LAYOUT, USER_LAYOUT, HERO_LAYOUT})
            pGui->LoadLayout(szLayout, false);
    }
    GuiData::SetVisibleByName(TAB_BAR, false);
    if (CEGUI::Window* pTab = GuiData::GetWindow(TEMPLATE_TAB))
    {
        // ID 0 marks the template: OnTabMouseDown() takes it as the way back to no pop-up.
        GuiData::SetID(pTab, 0);
        if (auto* pRadio = dynamic_cast<CEGUI::RadioButton*>(pTab))
            pRadio->setGroupID(TAB_GROUP);
        // Read before LayOutTabs() can narrow the template; it is the widest a tab gets.
        m_fTabWidth = pTab->getWidth().d_scale;
    }
    if (CEGUI::Window* pCross = GuiData::GetWindow(std::string(TEMPLATE_TAB) + "/CloseCross"))
    {
        // The template cannot be closed, so its cross stays hidden; CreateTabs() shows the cross
        // on the copies.
        GuiData::SetID(pCross, 0);
        GuiData::SetVisible(pCross, false);
    }
    GuiData::SetVisibleByName(CGuiPopUp_User::WINDOW, false);
    GuiData::SetVisibleByName(CGuiPopUp_Hero::WINDOW, false);
    Subscribe<&CGuiPopUpManager::OnTabMouseDown>(GetWindow(TEMPLATE_TAB), "MouseButtonDown");
    // After the template has its radio group, since the copies are made from it.
    CreateTabs();
    CreateStatisticLines();
    CreateRewardItems();
    SubscribeFrame();
    InitCharacteristicLines();
    m_pSortToolTip = std::make_unique<CGuiSortToolTip>();
    m_pHintToolTip = std::make_unique<CGuiHintToolTip>();
    SelectGoTo(0);
}

// The tabs go first, then the tooltips and the pop-ups. The hint lines are unsubscribed by name
// before their windows are destroyed, and UnsubscribeAll() drops what is left.
CGuiPopUpManager::~CGuiPopUpManager()
{
    DestroyTabs();
    m_pHintToolTip.reset();
    m_pSortToolTip.reset();
    m_pCurrentPopUp = nullptr;
    m_vpPopUps.clear();
    // The lines were made for this manager: the next one makes its own.
    for (const SHint& kHint : m_vHints)
    {
        UnsubscribeByName(kHint.m_strWindow);
        GuiData::DestroyWindow(GuiData::GetWindow(kHint.m_strWindow));
    }
    m_vHints.clear();
    UnsubscribeAll();
}

// Makes the hidden tabs AddPopUp() hands out later. A copy that cannot be made or placed is
// skipped, and the loop goes on with the next number.
void CGuiPopUpManager::CreateTabs()
{
    CEGUI::Window* pBar = GuiData::GetWindow(TAB_BAR);
    CEGUI::Window* pTemplate = GuiData::GetWindow(TEMPLATE_TAB);
    Sdk::CGuiSystem* pSystem = HostGuiSystem();
    if (pBar == nullptr || pTemplate == nullptr || pSystem == nullptr)
        return;
    for (int i = 1; i <= static_cast<int>(MAX_POPUPS); ++i)
    {
        CEGUI::Window* pCopy = GuiData::CloneWindow(pTemplate, std::to_string(i));
        if (pCopy == nullptr)
            continue;
        // The copy's children carry its number as well: copy 3 holds "CloseCross3". With the plain
        // name back, the path becomes "PopUpTab/Tab3/CloseCross".
        const std::string strCrossLeaf = "CloseCross" + std::to_string(i);
        CEGUI::Window* pCross = pCopy->isChild(strCrossLeaf) ? pCopy->getChild(strCrossLeaf) : nullptr;
        const bool bPlaced = Sdk::GuiGuard("placing a pop-up tab",
                                           [&]
                                           {
                                               if (pCross != nullptr)
                                                   pCross->setName("CloseCross");
                                               pBar->addChild(pCopy);
                                           });
        // Found again under the bar: "PopUpTab/Tab<i>" and its "/CloseCross".
        if (!bPlaced || !pSystem->RenameWindowTree(pCopy, TabName(i)))
        {
            GuiData::DestroyWindow(pCopy);
            continue;
        }
        // OnTabMouseDown() and OnTabCloseClicked() compare this ID with m_iTabIndex, which
        // AddPopUp() takes from the tab's place in the bar, so both numberings have to agree.
        GuiData::SetID(pCopy, static_cast<unsigned int>(i));
        GuiData::SetVisible(pCopy, false);
        // Subscribed after the renaming, as the record is looked up under the new name.
        Subscribe<&CGuiPopUpManager::OnTabMouseDown>(GetWindow(TabName(i)), "MouseButtonDown");
        if (pCross != nullptr)
        {
            GuiData::SetVisible(pCross, true);
            Subscribe<&CGuiPopUpManager::OnTabCloseClicked>(GetWindow(TabName(i) + "/CloseCross"), "MouseClick");
        }
    }
}

void CGuiPopUpManager::DestroyTabs()
{
    CEGUI::Window* pBar = GuiData::GetWindow(TAB_BAR);
    Sdk::CGuiSystem* pSystem = HostGuiSystem();
    if (pBar == nullptr)
        return;
    // Index 0, the template, is kept. The next copy moves to index 1 each time one is destroyed,
    // so the index never advances.
    while (pBar->getChildCount() > 1)
    {
        CEGUI::Window* pTab = pBar->getChildAtIdx(1);
        // Built before the tab is destroyed, because the name is needed again afterwards to
        // release the entries.
        const std::string strName = std::string(TAB_BAR) + "/" + pTab->getName().c_str();
        UnsubscribeByName(strName);
        UnsubscribeByName(strName + "/CloseCross");
        GuiData::DestroyWindow(pTab);
        if (pSystem != nullptr)
        {
            pSystem->ReleaseWindowEntry(strName);
            pSystem->ReleaseWindowEntry(strName + "/CloseCross");
        }
    }
}

// Pages count from 1. Called when the pop-up on display may change, so that a new one does not
// start on the page of the last.
void CGuiPopUpManager::ResetPages()
{
    m_uiStatsPage = 1;
    m_uiRewardsPage = 1;
}

void CGuiPopUpManager::SelectTab(std::int32_t iTabIndex)
{
    Select(ChildAt(GuiData::GetWindow(TAB_BAR), iTabIndex));
}

// An ID of 0 is refused. A pop-up that already matches type, ID and name is displayed again
// instead of getting a second tab.
void CGuiPopUpManager::AddPopUp(CGuiPopUp::EType eType, std::int32_t iId, const std::string& strName,
                                const std::string& strExtra)
{
    if (iId == 0)
        return;
    for (const std::unique_ptr<CGuiPopUp>& pPopUp : m_vpPopUps)
    {
        if (!pPopUp->IsFor(eType, iId, strName))
            continue;
        // Asked for again: displayed at once, whatever was displayed before.
        SelectTab(pPopUp->m_iTabIndex);
        // Does nothing when both pop-ups have the same type: they share the window, and Refresh()
        // puts the right content in it.
        SwitchTypeWindow(m_eCurrentType, pPopUp->m_eType);
        BringForward(pPopUp->m_eType);
        pPopUp->Refresh();
        m_eCurrentType = pPopUp->m_eType;
        m_iCurrentTab = pPopUp->m_iTabIndex;
        m_pCurrentPopUp = pPopUp.get();
        return;
    }
    if (m_vpPopUps.size() >= MAX_POPUPS)
    {
        MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CGuiPopUpManager>(
            this, nullptr, "TITLE_POPUP_NOMOREPOPUP", "TEXT_POPUP_NOMOREPOPUP", false, true, nullptr);
        return;
    }
    CEGUI::Window* pBar = GuiData::GetWindow(TAB_BAR);
    if (pBar == nullptr)
        return;
    if (!pBar->isVisible())
        GuiData::SetVisible(pBar, true);
    // 0 can mean "none found" because index 0 is the template. With tabs 1 and 3 taken, the new
    // pop-up gets tab 2, yet it is last in m_vpPopUps and so is laid out to the right of tab 3.
    std::int32_t iTab = 0;
    for (std::size_t i = 1; i < pBar->getChildCount() && iTab == 0; ++i)
    {
        if (!pBar->getChildAtIdx(i)->isVisible())
            iTab = static_cast<std::int32_t>(i);
    }
    if (iTab == 0)
        return;
    switch (eType)
    {
    case CGuiPopUp::TYPE_USER:
        m_vpPopUps.push_back(std::make_unique<CGuiPopUp_User>(iTab, iId, strName));
        break;
    case CGuiPopUp::TYPE_HERO:
        m_vpPopUps.push_back(std::make_unique<CGuiPopUp_Hero>(iTab, iId, strName, strExtra));
        break;
    default:
        // Returns before a tab is made visible, so an unknown type takes none.
        SDK_ASSERT_TEXT(false, "false", "Try to add unknown type of popup");
        return;
    }
    GuiData::SetVisible(pBar->getChildAtIdx(static_cast<std::size_t>(iTab)), true);
    ShowPopUp(iTab, strName, eType);
}

// Works on the last element of m_vpPopUps, so it has to be called right after the new pop-up is
// added.
void CGuiPopUpManager::ShowPopUp(std::int32_t iTabIndex, const std::string& strCaption, CGuiPopUp::EType eType)
{
    ResetPages();
    CEGUI::Window* pBar = GuiData::GetWindow(TAB_BAR);
    CEGUI::Window* pTab = ChildAt(pBar, iTabIndex);
    if (pTab == nullptr || m_vpPopUps.empty())
        return;
    CGuiPopUp* pPopUp = m_vpPopUps.back().get();
    // A name from outside: shown exactly as it was typed.
    Sdk::SetGuiOutsideText(*pTab, strCaption);
    Select(pTab);
    SwitchTypeWindow(m_eCurrentType, eType);
    // Before its requests, whose boxes come over it.
    BringForward(eType);
    // The waiting flags belong to the requests a pop-up sends, never to its
    // opening: a pop-up that asks nothing leaves the answers to the screens.
    pPopUp->RequestInfo();
    // From here on the handlers for received answers pass them to this pop-up.
    m_pCurrentPopUp = pPopUp;
    m_eCurrentType = eType;
    m_iCurrentTab = iTabIndex;
    // Last, when the new tab is visible and its pop-up is in the list, as both count in the
    // layout.
    LayOutTabs();
}

void CGuiPopUpManager::LayOutTabs()
{
    CEGUI::Window* pBar = GuiData::GetWindow(TAB_BAR);
    if (pBar == nullptr || pBar->getChildCount() <= 1)
        return;
    // One more than the pop-ups, for the template. At a tab width of 0.2, 3 pop-ups need 0.8 and
    // keep it; 6 would need 1.4, so the width drops to 1/7, about 0.143.
    const float fCount = static_cast<float>(m_vpPopUps.size() + 1);
    float fWidth = m_fTabWidth;
    if (fCount * fWidth > 1.0f)
        fWidth = 1.0f / fCount;
    Sdk::GuiGuard("laying out the pop-up tabs",
                  [&]
                  {
                      pBar->getChildAtIdx(0)->setWidth(CEGUI::UDim(fWidth, 0.0f));
                      // Starts behind the template. The order is that of m_vpPopUps, not of the
                      // tab indices, and a hidden tab leaves no gap.
                      float fX = fWidth;
                      for (const std::unique_ptr<CGuiPopUp>& pPopUp : m_vpPopUps)
                      {
                          CEGUI::Window* pTab = ChildAt(pBar, pPopUp->m_iTabIndex);
                          if (pTab == nullptr || !pTab->isEffectiveVisible())
                              continue;
                          pTab->setXPosition(CEGUI::UDim(fX, 0.0f));
                          pTab->setWidth(CEGUI::UDim(fWidth, 0.0f));
                          fX += fWidth;
                      }
                  });
}

// TYPE_NONE matches neither branch, so switching from or to it hides or shows just the other
// side's window.
void CGuiPopUpManager::HideTypeWindow(CGuiPopUp::EType eType)
{
    if (eType == CGuiPopUp::TYPE_HERO)
        GuiData::SetVisibleByName(CGuiPopUp_Hero::WINDOW, false);
    else if (eType == CGuiPopUp::TYPE_USER)
        GuiData::SetVisibleByName(CGuiPopUp_User::WINDOW, false);
}

void CGuiPopUpManager::ShowTypeWindow(CGuiPopUp::EType eType)
{
    if (eType == CGuiPopUp::TYPE_HERO)
        GuiData::SetVisibleByName(CGuiPopUp_Hero::WINDOW, true);
    else if (eType == CGuiPopUp::TYPE_USER)
        GuiData::SetVisibleByName(CGuiPopUp_User::WINDOW, true);
}

void CGuiPopUpManager::SwitchTypeWindow(CGuiPopUp::EType eOld, CGuiPopUp::EType eNew)
{
    if (eOld == eNew)
        return;
    HideTypeWindow(eOld);
    ShowTypeWindow(eNew);
}

void CGuiPopUpManager::BringForward(CGuiPopUp::EType eType)
{
    // The screens opened after the pop-ups were loaded lie over them.
    const char* szType = eType == CGuiPopUp::TYPE_HERO   ? CGuiPopUp_Hero::WINDOW
                         : eType == CGuiPopUp::TYPE_USER ? CGuiPopUp_User::WINDOW
                                                         : nullptr;
    // The bar is raised first and the type's window second, so the window ends up above the bar if
    // they are siblings. TYPE_NONE gives a null name and raises the bar alone.
    for (const char* szWindow : {TAB_BAR, szType})
        if (CEGUI::Window* pWindow = szWindow ? GuiData::GetWindow(szWindow) : nullptr)
            Sdk::GuiGuard("bringing a pop-up to the front", [&] { Raise(pWindow); });
}

bool CGuiPopUpManager::OnTabMouseDown(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pTab = EventWindow(args);
    if (pTab == nullptr)
        return true;
    const std::int32_t iId = static_cast<std::int32_t>(pTab->getID());
    const CGuiPopUp::EType eOld = m_eCurrentType;
    ResetPages();
    if (iId == 0)
    {
        // Only the window is hidden: the pop-ups keep their tabs, and m_pCurrentPopUp still points
        // to the last one displayed and goes on receiving answers.
        HideTypeWindow(eOld);
        m_eCurrentType = CGuiPopUp::TYPE_NONE;
        m_iCurrentTab = 0;
    }
    else
    {
        for (const std::unique_ptr<CGuiPopUp>& pPopUp : m_vpPopUps)
        {
            if (pPopUp->m_iTabIndex != iId)
                continue;
            pPopUp->Refresh();
            m_eCurrentType = pPopUp->m_eType;
            m_iCurrentTab = iId;
            m_pCurrentPopUp = pPopUp.get();
        }
        // If no pop-up had this ID, the type is unchanged and nothing is switched.
        SwitchTypeWindow(eOld, m_eCurrentType);
        BringForward(m_eCurrentType);
    }
    return true;
}

bool CGuiPopUpManager::OnTabCloseClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pCross = EventWindow(args);
    CEGUI::Window* pTab = pCross ? pCross->getParent() : nullptr;
    if (pTab == nullptr)
        return true;
    ResetPages();
    const std::int32_t iId = static_cast<std::int32_t>(pTab->getID());
    // Hiding the tab is what frees it for AddPopUp().
    GuiData::SetVisible(pTab, false);
    const CGuiPopUp::EType eOld = m_eCurrentType;
    const auto it = std::find_if(m_vpPopUps.begin(), m_vpPopUps.end(),
                                 [iId](const std::unique_ptr<CGuiPopUp>& p) { return p->m_iTabIndex == iId; });
    if (it != m_vpPopUps.end())
    {
        // Worked out before erase() makes the iterator invalid. The current pop-up need not be on
        // the current tab: after a press on the template the tab is 0 while the pointer remains.
        const bool bWasCurrent = it->get() == m_pCurrentPopUp;
        if (iId == m_iCurrentTab)
        {
            // The next pop-up takes over, or the last one if there is none after it: with tabs 1,
            // 2, 3 in that order, closing 2 displays 3, and closing 3 displays 2.
            auto itNext = m_vpPopUps.erase(it);
            if (itNext == m_vpPopUps.end() && !m_vpPopUps.empty())
                itNext = m_vpPopUps.end() - 1;
            // The pop-up it pointed to is gone, so it is cleared before Refresh() runs on the next
            // one.
            m_pCurrentPopUp = nullptr;
            if (itNext != m_vpPopUps.end())
            {
                CGuiPopUp* pNext = itNext->get();
                m_eCurrentType = pNext->m_eType;
                m_iCurrentTab = pNext->m_iTabIndex;
                pNext->Refresh();
                m_pCurrentPopUp = pNext;
                SelectTab(pNext->m_iTabIndex);
            }
        }
        else
        {
            m_vpPopUps.erase(it);
            // Reached when the template is selected and the pop-up displayed before it is closed;
            // without this the answer handlers would use a destroyed object.
            if (bWasCurrent)
                m_pCurrentPopUp = nullptr;
        }
    }
    SwitchTypeWindow(eOld, m_eCurrentType);
    if (!m_vpPopUps.empty())
    {
        BringForward(m_eCurrentType);
    }
    else
    {
        GuiData::SetVisibleByName(TAB_BAR, false);
        // With no pop-up left to take over, m_eCurrentType still names the closed one's type, so
        // its window is hidden here.
        HideTypeWindow(m_eCurrentType);
        m_eCurrentType = CGuiPopUp::TYPE_NONE;
        m_iCurrentTab = 0;
        m_pCurrentPopUp = nullptr;
    }
    // The remaining tabs move together and may widen again, up to m_fTabWidth.
    LayOutTabs();
    return true;
}

void CGuiPopUpManager::CloseAll()
{
    CEGUI::Window* pBar = GuiData::GetWindow(TAB_BAR);
    if (pBar == nullptr)
        return;
    // Starts at 1 to leave the template visible within the bar; the hidden tabs are free again.
    for (std::size_t i = 1; i < pBar->getChildCount(); ++i)
        GuiData::SetVisible(pBar->getChildAtIdx(i), false);
    GuiData::SetVisible(pBar, false);
    HideTypeWindow(m_eCurrentType);
    m_eCurrentType = CGuiPopUp::TYPE_NONE;
    m_iCurrentTab = 0;
    // Cleared before the pop-ups are destroyed, so it never points to a dead one.
    m_pCurrentPopUp = nullptr;
    m_vpPopUps.clear();
}

// Ends the wait and its timer even when no pop-up is current. The answer goes to the pop-up that
// is current when it arrives; the two handlers below work the same way with their own flags.
void CGuiPopUpManager::OnHeroListReceived(const GC::EventHeroList* pEvent)
{
    m_bWaitHeroList = false;
    m_auiWaitedMs[WAIT_HERO_LIST] = 0;
    if (m_pCurrentPopUp != nullptr)
        m_pCurrentPopUp->OnHeroList(pEvent);
}

void CGuiPopUpManager::OnHeroStatsReceived(const GC::EventHeroStatistics* pEvent)
{
    m_bWaitHeroStats = false;
    m_auiWaitedMs[WAIT_HERO_STATS] = 0;
    if (m_pCurrentPopUp != nullptr)
        m_pCurrentPopUp->OnHeroStats(pEvent);
}

void CGuiPopUpManager::OnHeroRewardsReceived(const GC::EventHeroRewards* pEvent)
{
    m_bWaitHeroRewards = false;
    m_auiWaitedMs[WAIT_HERO_REWARDS] = 0;
    if (m_pCurrentPopUp != nullptr)
        m_pCurrentPopUp->OnHeroRewards(pEvent);
}
} // namespace Thalk
