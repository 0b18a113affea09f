/*
 * Gives GUI windows a right-click menu about a player, a hero or a game. Each registered window
 * has an item that listens to its mouse events; on a right click the item copies its target into
 * the shared context, then fills, places and shows the one menu layout that all items use. The
 * manager owns the items and handles the menu's entries, which read the context and not the item.
 * The manager also remembers which item opened the menu, and that pointer has to be cleared by
 * CloseMenu before the item is destroyed.
 */
#include "Thalk/Gui/GuiRightClickManager.h"

#include "FriendsManagementDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiRightClickMark.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// Shown while the pointer is over a registered window; leaving the window sets cursor 0 again.
constexpr int RIGHT_CLICK_CURSOR = 11;
constexpr float ROW_SCALE = 1.5f;
constexpr float HEIGHT_PADDING = 10.0f;
constexpr float WIDTH_PADDING = 25.0f;
// Row counts include the name line at the top: seven player entries plus one here, one game entry
// plus one below.
constexpr int PLAYER_ROWS = 8;
constexpr int GAME_ROWS = 2;

// The host is not owned. It may be null, and the code that uses it tests for that.
CRightClickHost*& Host()
{
    static CRightClickHost* s_pHost = nullptr;
    return s_pHost;
}

// Held by pointer so that the manager can be ended and built again within a run, while the context
// object stays for the whole run.
std::unique_ptr<CGuiRightClickManager>& Instance()
{
    static std::unique_ptr<CGuiRightClickManager> s_pInstance;
    return s_pInstance;
}

std::string Entry(const char* szName)
{
    return std::string(CGuiRightClickManager::MENU) + "/" + szName;
}

void SetCursor(int iCursor)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(iCursor);
}

// The window's full name from the screen's root, as layouts name windows.
std::string FullName(const CEGUI::Window* pWindow)
{
    // Built from the window upwards, leaving the root out: a window "Row" in "List" directly under
    // the root gives "List/Row".
    std::string strName;
    Sdk::GuiGuard("naming a right-clickable window",
                  [&]
                  {
                      const CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
                      for (const CEGUI::Window* p = pWindow; p != nullptr && p != pRoot; p = p->getParent())
                          strName = std::string(p->getName().c_str()) + (strName.empty() ? "" : "/" + strName);
                  });
    return strName;
}

bool IsPlayerKind(int32_t eKind)
{
    return eKind == RIGHTCLICK_HERO || eKind == RIGHTCLICK_USER;
}
} // namespace

CRightClickHost* GetRightClickHost()
{
    return Host();
}

void SetRightClickHost(CRightClickHost* pHost)
{
    Host() = pHost;
}

CRightClickContext& CRightClickContext::GetInstance()
{
    // One object for the whole run, so references to it stay valid; DeleteInstance resets its
    // content by assignment.
    static CRightClickContext s_kContext;
    return s_kContext;
}

// The record is either one kept elsewhere or the very object passed as the owned record. Moving
// the owning pointer does not move the object, so the plain pointer stays valid. The owned record
// is null when the item must not release anything.
CRightClickItem::CRightClickItem(const std::string& strKey, int32_t eKind, Sdk::CGuiWindow* pRecord, uint32_t uiUserId,
                                 int32_t iHeroId, const std::string& strUserName, const std::string& strSecondName,
                                 std::unique_ptr<Sdk::CGuiWindow> pOwnedRecord)
    : m_eKind(eKind), m_pWindowRecord(pRecord), m_uiUserId(uiUserId), m_iHeroId(iHeroId), m_strUserName(strUserName),
      m_strSecondName(strSecondName), m_strKey(strKey), m_pOwnedRecord(std::move(pOwnedRecord))
{
    // An item without a record stays inert: nothing is marked and nothing is subscribed.
    if (m_pWindowRecord == nullptr)
        return;
    m_pWindow = m_pWindowRecord->GetCeguiWindow();
    if (m_pWindow != nullptr)
    {
        Sdk::GuiGuard("making a window right-clickable",
                      [&]
                      {
                          // Reached by the right button and the pointer even
                          // when pass-through or under its row's button.
                          Sdk::SetRightClickMark(m_pWindow, true);
                          if (CEGUI::Window* pParent = m_pWindow->getParent())
                              pParent->setDistributesCapturedInputs(true);
                          // The window tells its item when it goes, so the item
                          // never reaches for it again.
                          m_kDestroyed = m_pWindow->subscribeEvent(
                              CEGUI::Window::EventDestructionStarted,
                              CEGUI::Event::Subscriber(&CRightClickItem::OnWindowDestroyed, this));
                      });
    }
    Subscribe<&CRightClickItem::OnMouseUp>(m_pWindowRecord, "MouseButtonUp");
    Subscribe<&CRightClickItem::OnMouseEnter>(m_pWindowRecord, "MouseEnter");
    Subscribe<&CRightClickItem::OnMouseLeave>(m_pWindowRecord, "MouseLeave");
}

CRightClickItem::~CRightClickItem()
{
    // Handlers are cut first, while the record they were made through still exists; an owned
    // record is released last.
    UnsubscribeAll();
    // A window pointer still set means the window is alive, because OnWindowDestroyed clears it.
    if (m_pWindow != nullptr)
    {
        // This connection is held apart from the others and calls back into the item through a
        // plain pointer, so it has to be ended here on its own.
        m_kDestroyed->disconnect();
        Sdk::GuiGuard("ending a right-clickable window",
                      [&]
                      {
                          Sdk::SetRightClickMark(m_pWindow, false);
                          if (CEGUI::Window* pParent = m_pWindow->getParent())
                              pParent->setDistributesCapturedInputs(false);
                      });
    }
    if (m_pOwnedRecord)
        m_pOwnedRecord->Release();
}

bool CRightClickItem::OnWindowDestroyed(const CEGUI::EventArgs&)
{
    // The window and, with it, its records are going: the item keeps no
    // reference to either and the manager drops it at its next call.
    UnsubscribeAll();
    if (m_pOwnedRecord)
        m_pOwnedRecord->Release();
    m_pWindow = nullptr;
    m_pWindowRecord = nullptr;
    // This works although the pointers are already cleared, because closing touches the menu's
    // window and not the item's. The item is left in the manager's list: erasing it here would
    // destroy it inside its own handler.
    if (CGuiRightClickManager* pManager = CGuiRightClickManager::GetExistingInstance())
        if (pManager->m_pOpenItem == this)
            pManager->CloseMenu();
    return false;
}

std::string CRightClickItem::GetWindowName() const
{
    return m_pWindowRecord ? m_pWindowRecord->GetName() : std::string();
}

void CRightClickItem::SetKind(int32_t eKind)
{
    CGuiRightClickManager* pManager = CGuiRightClickManager::GetExistingInstance();
    // RIGHTCLICK_NONE makes the item ignore right clicks, so a menu it has open is closed too. A
    // change between other kinds leaves an open menu as it is, since that menu works from the
    // context copied when it opened.
    if (m_eKind != RIGHTCLICK_NONE && eKind == RIGHTCLICK_NONE && pManager && pManager->m_pOpenItem == this)
        pManager->CloseMenu();
    m_eKind = eKind;
}

bool CRightClickItem::OnMouseUp(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Returning false leaves the event unhandled for clicks that are not this item's concern.
    if (pMouse == nullptr || pMouse->button != CEGUI::RightButton || m_eKind == RIGHTCLICK_NONE || m_pWindow == nullptr)
        return false;
    CGuiRightClickManager* pManager = CGuiRightClickManager::GetInstance();
    // The former menu is closed before anything is rebuilt: the item that opened it holds the
    // "Deactivated" subscription, and that has to end before this item adds its own.
    pManager->CloseMenu();
    CEGUI::Window* pMenu = GuiData::GetWindow(CGuiRightClickManager::MENU);
    if (pMenu == nullptr)
        return false;
    // The context is filled before BuildMenu and ShowEntries, which both take the kind from it.
    // The entries act on this copy later, whatever happens to the item's own fields in between.
    CRightClickContext& kContext = CRightClickContext::GetInstance();
    kContext.m_uiUserId = m_uiUserId;
    kContext.m_iHeroId = m_iHeroId;
    kContext.m_eKind = m_eKind;
    kContext.m_strUserName = m_strUserName;
    kContext.m_strSecondName = m_strSecondName;
    BuildMenu();
    ShowEntries();
    Sdk::GuiGuard("opening the right-click menu",
                  [&]
                  {
                      pMenu->setVisible(true);
                      pMenu->activate();
                  });
    // From here on the manager can close the menu through this item. Loss of activation is watched
    // only once the menu is shown and activated, so that the steps of opening are over before it
    // can close the menu.
    pManager->m_pOpenItem = this;
    Subscribe<&CRightClickItem::OnMenuDeactivated>(GetWindow(CGuiRightClickManager::MENU), "Deactivated");
    return true;
}

bool CRightClickItem::OnMouseEnter(const CEGUI::EventArgs&)
{
    SetCursor(RIGHT_CLICK_CURSOR);
    return true;
}

bool CRightClickItem::OnMouseLeave(const CEGUI::EventArgs&)
{
    SetCursor(0);
    return true;
}

bool CRightClickItem::OnMenuDeactivated(const CEGUI::EventArgs&)
{
    // Closing goes through the manager and not straight to HideMenu, so that its pointer to the
    // open item is cleared as well.
    if (CGuiRightClickManager* pManager = CGuiRightClickManager::GetExistingInstance())
        pManager->CloseMenu();
    return true;
}

void CRightClickItem::HideMenu()
{
    // The subscription ends before the menu is hidden: hiding an active window deactivates it, and
    // the handler would then call CloseMenu again in the middle of closing.
    UnsubscribeEvent(GetWindow(CGuiRightClickManager::MENU), "Deactivated");
    GuiData::SetVisibleByName(CGuiRightClickManager::MENU, false);
}

void CRightClickItem::BuildMenu()
{
    // Sizes and positions are written as fractions of the screen, which presumes that the menu's
    // parent covers the whole screen.
    CEGUI::Window* pMenu = GuiData::GetWindow(CGuiRightClickManager::MENU);
    CEGUI::Window* pSpeak = GuiData::GetWindow(Entry("Speak"));
    int iWidth = 0;
    int iHeight = 0;
    GetGuiScreenSize(iWidth, iHeight);
    // A screen size of zero is turned away here because the code below divides by it.
    if (pMenu == nullptr || iWidth <= 0 || iHeight <= 0)
        return;
    Sdk::GuiGuard(
        "building the right-click menu",
        [&]
        {
            // The font of the "Speak" entry stands for the whole menu. Without it the labels and
            // the size stay as they were, but the name and the position are still set.
            const CEGUI::Font* pFont = pSpeak ? pSpeak->getFont(true) : nullptr;
            if (pFont != nullptr)
            {
                // A kind with no entries keeps a single row, which the name line then fills.
                int iRows = 1;
                CEGUI::String strLongest;
                // Writes an entry's label and remembers the longest one so far, from which the
                // menu's width is measured once the labels are set.
                auto Label = [&](const char* szEntry, const char* szLabel)
                {
                    const CEGUI::String strText = GuiData::GetLocalizedText(szLabel);
                    GuiData::SetText(GuiData::GetWindow(Entry(szEntry)), strText);
                    if (strText.length() > strLongest.length())
                        strLongest = strText;
                };
                const int32_t eKind = CRightClickContext::GetInstance().m_eKind;
                if (IsPlayerKind(eKind))
                {
                    for (std::size_t i = 0; i < std::size(CGuiRightClickManager::PLAYER_ENTRIES); ++i)
                        Label(CGuiRightClickManager::PLAYER_ENTRIES[i], CGuiRightClickManager::PLAYER_LABELS[i]);
                    iRows = PLAYER_ROWS;
                }
                else if (eKind == RIGHTCLICK_JOIN_GAME)
                {
                    Label("JoinGame", "RIGHTCLICK_JOINGAME");
                    iRows = GAME_ROWS;
                }
                else if (eKind == RIGHTCLICK_CREATE_GAME)
                {
                    Label("CreateGames", "RIGHTCLICK_CREATEMAP");
                    iRows = GAME_ROWS;
                }
                const float fFontHeight = pFont->getFontHeight();
                pMenu->setHeight(CEGUI::UDim(
                    CGuiRightClickManager::MenuHeight(fFontHeight, iRows) / static_cast<float>(iHeight), 0.0f));
                pMenu->setWidth(CEGUI::UDim(CGuiRightClickManager::MenuWidth(pFont->getTextExtent(strLongest)) /
                                                static_cast<float>(iWidth),
                                            0.0f));
                // The entries stand in rows under the name line.
                CEGUI::Window* pName = GuiData::GetWindow(CGuiRightClickManager::NAME_LINE);
                if (pName != nullptr)
                {
                    pName->setYPosition(CEGUI::UDim(0.0f, 0.0f));
                    pName->setHeight(CEGUI::UDim(1.0f / static_cast<float>(iRows), 0.0f));
                }
            }
            // The registered name, shown as typed, never a window's text.
            GuiData::SetTextByName(CGuiRightClickManager::NAME_LINE, Sdk::EscapeGuiMarkup(m_strUserName));
            // Pixels become coordinates from -1 to 1 with y pointing up. On a 1920 by 1080 screen
            // a pointer at (1440, 270) gives x = 2 * 1440 / 1920 - 1 = 0.5 and y = 1 - 2 * 270 /
            // 1080 = 0.5.
            const CEGUI::Vector2f& kPointer =
                CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
            const float fMouseX = 2.0f * kPointer.d_x / static_cast<float>(iWidth) - 1.0f;
            const float fMouseY = 1.0f - 2.0f * kPointer.d_y / static_cast<float>(iHeight);
            float fX = 0.0f;
            float fY = 0.0f;
            // The position depends on the menu's size, so this has to follow the setting of width
            // and height above.
            CGuiRightClickManager::MenuPosition(fMouseX, fMouseY, pMenu->getWidth().d_scale, pMenu->getHeight().d_scale,
                                                fX, fY);
            pMenu->setPosition(CEGUI::UVector2(CEGUI::UDim(fX, 0.0f), CEGUI::UDim(fY, 0.0f)));
        });
}

void CRightClickItem::ShowEntries()
{
    // The layout is shared by all kinds and keeps the state of its last opening, so every entry is
    // set each time, including those to be hidden.
    const int32_t eKind = CRightClickContext::GetInstance().m_eKind;
    CRightClickHost* pHost = GetRightClickHost();
    // No host counts as not being in a game, which leaves the game entries enabled.
    const bool bFree = pHost == nullptr || !pHost->IsInGame();
    // Row 0 belongs to the name line, so entries start at row 1. Row 3 of 8 stands at 3 / 8 =
    // 0.375 of the menu's height and is 0.125 high. A hidden entry keeps its old place.
    auto Show = [](const char* szEntry, bool bVisible, bool bEnabled, int iRow, int iRows)
    {
        CEGUI::Window* pEntry = GuiData::GetWindow(Entry(szEntry));
        if (pEntry == nullptr)
            return;
        GuiData::SetVisible(pEntry, bVisible);
        GuiData::SetEnabled(pEntry, bEnabled);
        if (bVisible)
            Sdk::GuiGuard("placing a right-click entry",
                          [&]
                          {
                              pEntry->setYPosition(CEGUI::UDim(float(iRow) / float(iRows), 0.0f));
                              pEntry->setHeight(CEGUI::UDim(1.0f / float(iRows), 0.0f));
                          });
    };
    Show("JoinGame", eKind == RIGHTCLICK_JOIN_GAME, bFree, 1, GAME_ROWS);
    Show("CreateGames", eKind == RIGHTCLICK_CREATE_GAME, bFree, 1, GAME_ROWS);
    const bool bPlayer = IsPlayerKind(eKind);
    // Without a host the player counts as neither friend nor ignored.
    const bool bFriend = bPlayer && pHost && pHost->IsFriend(m_strUserName);
    const bool bIgnored = bPlayer && pHost && pHost->IsIgnored(m_strUserName);
    // Matched by index with PLAYER_ENTRIES, so the two must keep the same order. The second is off
    // for an ignored player and the third for a friend; the fourth needs a friend, the fifth an
    // ignored player and the last a hero.
    const bool abEnabled[7] = {true, !bIgnored, !bFriend, bFriend, bIgnored, m_bCanInvite, eKind == RIGHTCLICK_HERO};
    for (int i = 0; i < 7; ++i)
        Show(CGuiRightClickManager::PLAYER_ENTRIES[i], bPlayer, abEnabled[i], i + 1, PLAYER_ROWS);
}

CGuiRightClickManager* CGuiRightClickManager::GetInstance()
{
    if (!Instance())
        Instance().reset(new CGuiRightClickManager());
    return Instance().get();
}

CGuiRightClickManager* CGuiRightClickManager::GetExistingInstance()
{
    return Instance().get();
}

void CGuiRightClickManager::DeleteInstance()
{
    // The pointer is moved out before the manager is destroyed, so GetExistingInstance already
    // returns null while the destructor runs and nothing calls back into a half-destroyed manager.
    std::unique_ptr<CGuiRightClickManager> pGoing = std::move(Instance());
    pGoing.reset();
    // Forgets the last target along with the manager.
    CRightClickContext::GetInstance() = CRightClickContext();
}

CGuiRightClickManager::CGuiRightClickManager()
{
    // Without a GUI manager or its layout the object still exists, but has no menu and no entry
    // handlers. The load is not tried again until DeleteInstance has been called and a new manager
    // is built.
    CGuiGameHost* pHost = GetGuiGameHost();
    CGuiManager* pGui = pHost ? pHost->GetGuiManager() : nullptr;
    // Loaded without a fade: it is hidden at once and shown by each opening.
    if (pGui == nullptr || pGui->LoadLayout(LAYOUT, false) == nullptr)
        return;
    GuiData::SetVisibleByName(MENU, false);
    // The entries are subscribed once for the manager's life and not at each opening; their
    // handlers learn the target from the context.
    Subscribe<&CGuiRightClickManager::OnSpeak>(GetWindow(Entry("Speak")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnAddBlackList>(GetWindow(Entry("AddBlackList")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnAddFriend>(GetWindow(Entry("AddFriend")), "Clicked");
    // Leaving the black list and ending a friendship share one handler, since both set the
    // relationship to NONE.
    Subscribe<&CGuiRightClickManager::OnRemoveRelationship>(GetWindow(Entry("DelBlackList")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnRemoveRelationship>(GetWindow(Entry("DelFriend")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnInviteToGroup>(GetWindow(Entry("InvitGrp")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnInfos>(GetWindow(Entry("Infos")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnJoinGame>(GetWindow(Entry("JoinGame")), "Clicked");
    Subscribe<&CGuiRightClickManager::OnCreateGames>(GetWindow(Entry("CreateGames")), "Clicked");
}

CGuiRightClickManager::~CGuiRightClickManager()
{
    // The order matters: closing the menu needs the open item and the menu's window, so both the
    // items and the layout go after it.
    CloseMenu();
    m_vpItems.clear();
    UnsubscribeAll();
    CGuiGameHost* pHost = GetGuiGameHost();
    if (CGuiManager* pGui = pHost ? pHost->GetGuiManager() : nullptr)
        pGui->DestroyLayout(LAYOUT);
}

void CGuiRightClickManager::RegisterWindow(const std::string& strKey, int32_t eKind, CEGUI::Window* pWindow,
                                           uint32_t uiUserId, int32_t iHeroId, const std::string& strUserName,
                                           const std::string& strSecondName)
{
    if (pWindow == nullptr)
        return;
    // Items whose window has gone are dropped here, so that lists which rebuild their rows do not
    // pile up dead items.
    PurgeGoneItems();
    CGuiGameHost* pHost = GetGuiGameHost();
    CGuiManager* pGui = pHost ? pHost->GetGuiManager() : nullptr;
    const std::string strName = FullName(pWindow);
    Sdk::CGuiWindow* pRecord = pGui ? pGui->GetWindowRecord(strName) : nullptr;
    std::unique_ptr<Sdk::CGuiWindow> pOwned;
    // A record found under the name may belong to another window of the same name, so the window
    // itself is compared. If it differs or no record exists, the item gets a record of its own,
    // and when that cannot be attached nothing is registered.
    if (pRecord == nullptr || pRecord->GetCeguiWindow() != pWindow)
    {
        pOwned = std::make_unique<Sdk::CGuiWindow>();
        if (!pOwned->Attach(pWindow, strName))
            return;
        pRecord = pOwned.get();
    }
    // There is no check for duplicates: registering a window again adds a second item.
    m_vpItems.push_back(std::make_unique<CRightClickItem>(strKey, eKind, pRecord, uiUserId, iHeroId, strUserName,
                                                          strSecondName, std::move(pOwned)));
}

void CGuiRightClickManager::RegisterWindowByName(const std::string& strKey, int32_t eKind, const std::string& strWindow,
                                                 uint32_t uiUserId, int32_t iHeroId, const std::string& strUserName,
                                                 const std::string& strSecondName)
{
    PurgeGoneItems();
    Sdk::CGuiWindow* pRecord = GetWindow(strWindow);
    if (pRecord == nullptr)
        return;
    // The record was found by name and is not the item's to release, hence the null owner.
    m_vpItems.push_back(std::make_unique<CRightClickItem>(strKey, eKind, pRecord, uiUserId, iHeroId, strUserName,
                                                          strSecondName, nullptr));
}

CRightClickItem* CGuiRightClickManager::FindItem(const std::string& strWindow)
{
    // The first match in order of registration wins. Items whose window has gone are passed over.
    for (const auto& pItem : m_vpItems)
        if (pItem && !pItem->IsWindowGone() && pItem->GetWindowName() == strWindow)
            return pItem.get();
    return nullptr;
}

void CGuiRightClickManager::SetWindowTarget(const std::string& strKey, const std::string& strWindow, int32_t eKind,
                                            uint32_t uiUserId, int32_t iHeroId, const std::string& strUserName,
                                            const std::string& strSecondName)
{
    // An existing item is updated in place and keeps the key it was registered with; the key given
    // here is used only when a new item has to be made.
    CRightClickItem* pItem = FindItem(strWindow);
    if (pItem == nullptr)
    {
        RegisterWindowByName(strKey, eKind, strWindow, uiUserId, iHeroId, strUserName, strSecondName);
        return;
    }
    pItem->SetKind(eKind);
    pItem->SetTarget(uiUserId, iHeroId);
    pItem->SetUserName(strUserName);
    pItem->SetSecondName(strSecondName);
}

bool CGuiRightClickManager::SetTargetOfWindow(const CEGUI::Window* pWindow, uint32_t uiUserId, int32_t iHeroId,
                                              const std::string& strUserName, const std::string& strSecondName)
{
    bool bFound = false;
    // The search goes on after a match, since several items may stand on one window. Windows are
    // compared by address here and not by name, and a null window matches nothing.
    for (const auto& pItem : m_vpItems)
        if (pItem && pWindow != nullptr && pItem->m_pWindow == pWindow)
        {
            pItem->SetTarget(uiUserId, iHeroId);
            pItem->SetUserName(strUserName);
            pItem->SetSecondName(strSecondName);
            bFound = true;
        }
    // A menu open on the row would act on its former user.
    if (bFound && m_pOpenItem != nullptr && m_pOpenItem->m_pWindow == pWindow)
        CloseMenu();
    return bFound;
}

template <class TMatch> void CGuiRightClickManager::RemoveIf(TMatch&& match)
{
    // The menu is closed whether or not its item is among those removed, so the pointer to the
    // open item cannot outlive the item. Items whose window has gone are swept out as well, before
    // the caller's test sees them.
    CloseMenu();
    m_vpItems.erase(std::remove_if(m_vpItems.begin(), m_vpItems.end(),
                                   [&](const std::unique_ptr<CRightClickItem>& pItem)
                                   { return !pItem || pItem->IsWindowGone() || match(*pItem); }),
                    m_vpItems.end());
}

void CGuiRightClickManager::RemoveItems(const std::string& strKey)
{
    // The information pop-ups are closed along with the items. Asking for the existing instance
    // avoids building the pop-up manager just to close nothing.
    if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
        pPopUps->CloseAll();
    RemoveIf([&](const CRightClickItem& kItem) { return kItem.GetKey() == strKey; });
}

void CGuiRightClickManager::RemoveItemsOfWindow(const std::string& strWindow)
{
    // The name is compared exactly; items on child windows stay.
    RemoveIf([&](const CRightClickItem& kItem) { return kItem.GetWindowName() == strWindow; });
}

void CGuiRightClickManager::RemoveItemsOfUser(const std::string& strUserName)
{
    // Takes the user's items under every key and on every window.
    RemoveIf([&](const CRightClickItem& kItem) { return kItem.GetUserName() == strUserName; });
}

void CGuiRightClickManager::PurgeGoneItems()
{
    // Unlike RemoveIf, this closes the menu only when its own window has gone, so registering
    // further windows does not shut a menu the player is using.
    if (m_pOpenItem != nullptr && m_pOpenItem->IsWindowGone())
        CloseMenu();
    m_vpItems.erase(std::remove_if(m_vpItems.begin(), m_vpItems.end(),
                                   [&](const std::unique_ptr<CRightClickItem>& pItem)
                                   { return !pItem || pItem->IsWindowGone(); }),
                    m_vpItems.end());
}

std::size_t CGuiRightClickManager::GetItemCount() const
{
    // Items of destroyed windows stay in the list until the next purge or removal, so the list's
    // size alone could be too high.
    return static_cast<std::size_t>(std::count_if(m_vpItems.begin(), m_vpItems.end(),
                                                  [](const auto& pItem) { return pItem && !pItem->IsWindowGone(); }));
}

void CGuiRightClickManager::CloseMenu()
{
    CEGUI::Window* pMenu = GuiData::GetWindow(MENU);
    // May be called at any time: with no menu, or with one already hidden, only the pointer is
    // cleared.
    if (pMenu == nullptr || !pMenu->isVisible())
    {
        m_pOpenItem = nullptr;
        return;
    }
    // The hiding goes through the item that opened the menu, because that item holds the
    // "Deactivated" subscription to be ended. A menu shown without an open item is hidden
    // directly.
    if (m_pOpenItem != nullptr)
        m_pOpenItem->HideMenu();
    else
        GuiData::SetVisible(pMenu, false);
    m_pOpenItem = nullptr;
}

// In pixels. With a font 16 high, eight rows give 16 * 1.5 * 8 + 10 = 202, and two rows give 58.
float CGuiRightClickManager::MenuHeight(float fFontHeight, int iRows)
{
    return fFontHeight * ROW_SCALE * static_cast<float>(iRows) + HEIGHT_PADDING;
}

// In pixels: a label 120 wide gives a menu 145 wide.
float CGuiRightClickManager::MenuWidth(float fLabelWidth)
{
    return fLabelWidth + WIDTH_PADDING;
}

void CGuiRightClickManager::MenuPosition(float fMouseX, float fMouseY, float fWidth, float fHeight, float& fX,
                                         float& fY)
{
    // The pointer goes back to fractions of the screen, and the menu opens towards the middle:
    // leftwards from the right half, otherwise rightwards with a gap. For a pointer at (0.5, 0.5)
    // and a width of 0.1, x is 0.5 + 0.25 - 0.1 = 0.65.
    fX = 0.5f + 0.5f * fMouseX - (fMouseX > 0.0f ? fWidth : -GAP);
    // A negative y is the lower half of the screen, where the menu opens upwards. For y = 0.5 the
    // result is 0.25, with the menu hanging below the pointer.
    fY = 0.5f - 0.5f * fMouseY - (fMouseY < 0.0f ? fHeight : 0.0f);
}

bool CGuiRightClickManager::OnSpeak(const CEGUI::EventArgs&)
{
    // The cast also gives null when the window exists but is no edit box.
    auto* pBox = dynamic_cast<CEGUI::Editbox*>(GuiData::GetWindow(CHAT_BOX));
    if (pBox == nullptr)
    {
        SDK_ASSERT_TEXT(false, "pChatWindow", "Failed to retrieve chat message box.");
    }
    else if (pBox->isEffectiveVisible())
    {
        CRightClickHost* pHost = GetRightClickHost();
        // With the command word "tell" and the user "Hero1" the box receives "/tell Hero1 ", the
        // last space letting the message follow directly. An unknown command word leaves the text
        // empty, and the box is then cleared without being activated.
        const std::string strCommand = pHost ? pHost->GetTellCommandWord() : std::string();
        std::string strText;
        if (strCommand.empty())
            SDK_ASSERT_TEXT(false, "!String::IsEmpty(strCommand)",
                            "Failed to retrieve representation of command TELL.");
        else
            strText = "/" + strCommand + " " + CRightClickContext::GetInstance().m_strUserName + " ";
        Sdk::GuiGuard("filling the chat box",
                      [&]
                      {
                          // The cast makes CEGUI decode the text as UTF-8 and not byte by byte.
                          pBox->setText(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strText.c_str())));
                          if (!strText.empty())
                          {
                              // The caret is placed by the length CEGUI reports, which counts
                              // characters; the byte length of the source string would be larger
                              // for accented names.
                              pBox->setCaretIndex(pBox->getText().length());
                              pBox->activate();
                          }
                      });
    }
    CloseMenu();
    return true;
}

void CGuiRightClickManager::SendRelationship(int iRelationship)
{
    // The other player is named by user name, not by id. Nothing is changed locally: the next
    // opening asks the host again who is a friend or ignored. Without a host nothing is sent, but
    // the menu still closes.
    GC::FriendsManagement::RequestUpdateRelationship kRequest;
    kRequest.set_user_name(CRightClickContext::GetInstance().m_strUserName);
    kRequest.set_relationship(static_cast<GC::FriendsManagement::Relationship>(iRelationship));
    if (CRightClickHost* pHost = GetRightClickHost())
        pHost->SendRequest(kRequest);
    CloseMenu();
}

bool CGuiRightClickManager::OnAddBlackList(const CEGUI::EventArgs&)
{
    SendRelationship(GC::FriendsManagement::BLACKLIST);
    return true;
}

bool CGuiRightClickManager::OnAddFriend(const CEGUI::EventArgs&)
{
    SendRelationship(GC::FriendsManagement::FRIENDSHIP);
    return true;
}

bool CGuiRightClickManager::OnRemoveRelationship(const CEGUI::EventArgs&)
{
    SendRelationship(GC::FriendsManagement::NONE);
    return true;
}

bool CGuiRightClickManager::OnInviteToGroup(const CEGUI::EventArgs&)
{
    // Closing first is possible because CloseMenu leaves the context untouched, so the user id can
    // still be read afterwards.
    CloseMenu();
    if (CRightClickHost* pHost = GetRightClickHost())
        pHost->InviteToGroup(CRightClickContext::GetInstance().m_uiUserId);
    return true;
}

bool CGuiRightClickManager::OnInfos(const CEGUI::EventArgs&)
{
    CloseMenu();
    const CRightClickContext& kContext = CRightClickContext::GetInstance();
    // A hero is opened by hero id under the second name, with the user name passed along as its
    // owner; a user is opened by user id under the user name. Other kinds open nothing.
    if (kContext.m_eKind == RIGHTCLICK_HERO)
        CGuiPopUpManager::GetInstance()->AddPopUp(CGuiPopUp::TYPE_HERO, kContext.m_iHeroId, kContext.m_strSecondName,
                                                  kContext.m_strUserName);
    else if (kContext.m_eKind == RIGHTCLICK_USER)
        CGuiPopUpManager::GetInstance()->AddPopUp(CGuiPopUp::TYPE_USER, static_cast<int32_t>(kContext.m_uiUserId),
                                                  kContext.m_strUserName, "");
    return true;
}

bool CGuiRightClickManager::OnJoinGame(const CEGUI::EventArgs&)
{
    CloseMenu();
    return true;
}

bool CGuiRightClickManager::OnCreateGames(const CEGUI::EventArgs&)
{
    CloseMenu();
    return true;
}
} // namespace Thalk
