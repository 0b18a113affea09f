// The start menus' players-group panel: its rows by user id (crown, new
// leader, expel), its collapse and expand, the invitations received (at most
// MAX_INVITATION_ROWS, expired through the data cache), the group notices of
// the game center and the leave button.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
using GroupPlayerData = GC::PlayersGroupManagement::GroupPlayerData;

// Row names are this prefix plus the user id, so user 42 gets "PlayersGroup_42", and the parts of
// the row add a suffix to that, as in "PlayersGroup_42_Expel". One row per user id keeps the names
// apart.
constexpr const char* ROW_PREFIX = "PlayersGroup_";
// Followed by a counter value and not by a user id. The text after the shared "PlayersGroup_" is a
// word here and a number in a player row, so the two kinds of name cannot meet.
constexpr const char* INVITATION_PREFIX = "PlayersGroup_JoinInvitation_";
// The window the panel's hints are recorded under.
constexpr const char* GROUP_HINT_OWNER = "PlayersGroup";
// These two windows of the layout are templates: they stay hidden, and their measurements and
// areas are copied onto the rows built at run time.
constexpr const char* DUMMY_ITEM = "PlayersGroup/blackdecor/PlayersList/DummyItem01";
constexpr const char* DUMMY_INVITATION = "PlayersGroup/blackdecor/InvitationsContainer/DummyInvitation";
// Child names of the template row, in the order of EColumn. OpenPlayersGroup measures them by
// index and AddGroupPlayer reads the results by enum value, so a change of order in one must be
// made in the other.
constexpr const char* COLUMNS[5] = {"Crown", "Checkbox", "PlayerName", "HeroClass", "ExpelCross"};
enum EColumn
{
    COLUMN_CROWN,
    COLUMN_CHECKBOX,
    COLUMN_NAME,
    COLUMN_CLASS,
    COLUMN_CROSS,
};
// Window ids of the two texts inside a row's button. UpdateGroupPlayerHero finds the class text
// again by CLASS_ID and uses NAME_ID to check that the row is whole.
constexpr unsigned NAME_ID = 101;
constexpr unsigned CLASS_ID = 102;
// Colours are alpha, red, green, blue in hex: opaque white for members, opaque grey for players
// who are invited and have not joined yet.
constexpr const char* MEMBER_COLOUR = "FFFFFFFF";
constexpr const char* INVITED_COLOUR = "FF808080";

// Kept for the whole run: the panel's state survives its closing.
bool g_bExpanded = true;
// Both heights are in pixels and are measured by OpenPlayersGroup on the freshly loaded layout.
// They stay 0 until a first opening, and ResizePlayersGroup refuses to scale with a height of 0.
float g_fFullHeight = 0.0f;
float g_fCollapsedHeight = 0.0f;
// Invitation ids are never reused.
std::uint32_t g_uiLastInvitationId = 0;

// The group data live in the data cache, which the rows are rebuilt from. The pointer can be null,
// so callers test it before use.
PlayersGroupInfo* GroupInfo()
{
    return DataInfoManager::GetInstance()->GetPlayersGroupInfo();
}

// The pointer starts as null and is set only by a creation that finishes, so a null result is how
// callers learn of a failure. The new window has no parent yet and belongs to the caller.
CEGUI::Window* CreateWindow(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a players group window",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

// A null window or a look without the property is passed over, so callers can set the same
// properties on different widget types without testing first.
void SetProperty(CEGUI::Window* pWindow, const char* szName, const std::string& strValue)
{
    if (pWindow != nullptr && pWindow->isPropertyPresent(szName))
        Sdk::GuiGuard("setting a players group property", [&] { pWindow->setProperty(szName, strValue); });
}

// An image that is not loaded leaves the window as it was, where setting the property with an
// unknown name would raise a CEGUI error.
void SetImage(CEGUI::Window* pWindow, const char* szImage)
{
    if (CEGUI::ImageManager::getSingleton().isDefined(szImage))
        SetProperty(pWindow, "Image", szImage);
}

// Wraps a CEGUI window in the record type that events and hints are subscribed on. A null window
// or a failed attach gives null, which GroupItemWindows accepts both as its main record and in
// Add.
std::unique_ptr<Sdk::CGuiWindow> MakeRecord(CEGUI::Window* pWindow)
{
    auto pRecord = std::make_unique<Sdk::CGuiWindow>();
    if (pWindow == nullptr || !pRecord->Attach(pWindow, Sdk::GuiToStdString(pWindow->getNamePath(), 2)))
        return nullptr;
    return pRecord;
}

// The name the right-click menu knows a window by: from the GUI's root.
std::string RightClickName(const CEGUI::Window* pWindow)
{
    // The walk goes from the window up to the root and puts each parent's name in front, leaving
    // out the root itself. A window C in B in A, with A directly under the root, gives "A/B/C"; a
    // null window gives an empty name.
    std::string strName;
    const CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    for (const CEGUI::Window* p = pWindow; p != nullptr && p != pRoot; p = p->getParent())
        strName = Sdk::GuiToStdString(p->getName(), 2) + (strName.empty() ? "" : "/" + strName);
    return strName;
}

// Null when the panel's layout is not loaded or the window is not an item list, so this also tells
// whether rows can be shown at all.
CEGUI::ItemListBase* PlayersList()
{
    return dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(CStateGuiStart::PLAYERS_LIST));
}

// Rows carry the user id as their window id. A null list counts as an empty one, so callers can
// pass PlayersList() straight in.
CEGUI::ItemEntry* FindRow(CEGUI::ItemListBase* pList, std::uint32_t uiUserId)
{
    for (std::size_t i = 0; pList != nullptr && i < pList->getItemCount(); ++i)
        if (CEGUI::ItemEntry* pItem = pList->getItemFromIndex(i); pItem->getID() == uiUserId)
            return pItem;
    return nullptr;
}

// Looks at direct children only and returns the first match. Going deeper takes one call per
// level, as UpdateGroupPlayerHero does from the row to its button and from there to the text.
CEGUI::Window* FindChildById(CEGUI::Window* pParent, unsigned uiId)
{
    for (std::size_t i = 0; pParent != nullptr && i < pParent->getChildCount(); ++i)
        if (pParent->getChildAtIdx(i)->getID() == uiId)
            return pParent->getChildAtIdx(i);
    return nullptr;
}

// afColumn holds the left edge and the width as fractions of the parent, as measured from the
// template row. {0.2, 0.5} puts the window from 20% to 70% of its parent, whatever the size in
// pixels.
void Place(CEGUI::Window* pWindow, const float afColumn[2], bool bFullHeight)
{
    pWindow->setXPosition(CEGUI::UDim(afColumn[0], 0.0f));
    pWindow->setWidth(CEGUI::UDim(afColumn[1], 0.0f));
    pWindow->setYPosition(CEGUI::UDim(0.0f, 0.0f));
    if (bFullHeight)
        pWindow->setHeight(CEGUI::UDim(1.0f, 0.0f));
}

// Takes over just the relative parts of the template's area and sets the pixel offsets to zero. A
// template from 0.1 to 0.9 across gives a position of 0.1 and a width of 0.8. The copy must
// therefore get a parent of the same proportions as the template's.
void CopyArea(CEGUI::Window* pWindow, const CEGUI::Window* pTemplate)
{
    const CEGUI::URect& kArea = pTemplate->getArea();
    pWindow->setArea(CEGUI::UDim(kArea.d_min.d_x.d_scale, 0.0f), CEGUI::UDim(kArea.d_min.d_y.d_scale, 0.0f),
                     CEGUI::UDim(kArea.getWidth().d_scale, 0.0f), CEGUI::UDim(kArea.getHeight().d_scale, 0.0f));
}

// The notice's message; null for an event that carries an error.
template <class TEvent> const typename TEvent::Payload* NoticeOf(const Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const TEvent*>(pMessage);
    return pEvent->HasError() ? nullptr : &pEvent->GetData();
}

std::string Localised(const std::string& strKey)
{
    return GuiData::ToStdString(GuiData::GetLocalizedText(strKey));
}

// Takes a window out of the tree without destroying it, so that destruction can wait for a later
// Release. Null is accepted, which lets callers pass a failed search straight in.
void DetachWindow(CEGUI::Window* pWindow)
{
    if (pWindow == nullptr)
        return;
    pWindow->hide();
    // A list entry has to leave through its list, which keeps its own array of items; taking it
    // from its parent alone would bypass that. Other windows, such as invitation rows, are plain
    // children.
    if (auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(pWindow); pItem != nullptr && pItem->getOwnerList() != nullptr)
        pItem->getOwnerList()->removeItem(pItem);
    else if (CEGUI::Window* pParent = pWindow->getParent())
        pParent->removeChild(pWindow);
}
} // namespace

// One object stands for one row. It owns the records and, through Release, also the CEGUI window
// pRoot, which is destroyed there along with its children.
CStateGuiStart::GroupItemWindows::GroupItemWindows(CStateGuiStart* pOwner, std::unique_ptr<Sdk::CGuiWindow> pMain,
                                                   CEGUI::Window* pRoot)
    : m_pOwner(pOwner), m_pRoot(pRoot), m_pMain(std::move(pMain))
{
}

CStateGuiStart::GroupItemWindows::~GroupItemWindows()
{
    Release();
}

// The caller has to subscribe on the record before handing it over, since the move leaves its
// pointer null. Null records are dropped here, so m_vpOthers holds attached ones.
void CStateGuiStart::GroupItemWindows::Add(std::unique_ptr<Sdk::CGuiWindow> pRecord)
{
    if (pRecord)
        m_vpOthers.push_back(std::move(pRecord));
}

// Can be called more than once: the members are emptied at the end, so the destructor's call after
// an explicit Release finds nothing to do.
void CStateGuiStart::GroupItemWindows::Release()
{
    // With the CEGUI system gone the window pointers are dead, so they must not be touched through
    // the records or the window manager.
    const bool bGuiUp = CEGUI::System::getSingletonPtr() != nullptr;
    if (m_pOwner != nullptr && bGuiUp)
    {
        // Subscriptions go before the windows. A record still subscribed when its window is
        // destroyed would leave the owner with a handler or a hint on a dead window.
        for (auto& pRecord : m_vpOthers)
        {
            // A hint of the record's (an invitation's accept or decline) goes with it.
            m_pOwner->RemoveSubscription(pRecord.get());
            m_pOwner->Unsubscribe(pRecord.get());
            pRecord->Release();
        }
        if (m_pMain)
        {
            m_pOwner->Unsubscribe(m_pMain.get());
            m_pMain->Release();
        }
        if (m_pRoot != nullptr)
        {
            if (CGuiRightClickManager* pMenus = CGuiRightClickManager::GetExistingInstance())
                pMenus->RemoveItemsOfWindow(RightClickName(m_pRoot));
            GuiData::DestroyWindow(m_pRoot);
        }
    }
    else
    {
        // The GUI went first: its windows went with it.
        for (auto& pRecord : m_vpOthers)
            (void)pRecord.release();
        (void)m_pMain.release();
    }
    m_pOwner = nullptr;
    m_pRoot = nullptr;
    m_vpOthers.clear();
    m_pMain.reset();
}

// The name is escaped before the colour tags go round it, so markup typed into a player name shows
// as text and cannot close the tag early. The name Bob becomes "#color#FFFF8000Bob#/color#" and a
// line break.
std::string CStateGuiStart::MakeInvitationSenderText(const std::string& strSenderName)
{
    return "#color#FFFF8000" + Sdk::EscapeGuiMarkup(strSenderName) + "#/color#\n";
}

bool CStateGuiStart::IsPlayersGroupExpanded()
{
    return g_bExpanded;
}

// Class values run from 1 to the size of HERO_CLASS_NAMES minus 1. A missing value, 0, a negative
// or one past the table gives "---"; the test for 0 and below comes first, so the cast to an
// unsigned size never sees a negative.
std::string CStateGuiStart::GetGroupClassLabel(const GroupPlayerData& data)
{
    if (!data.has_hero_class() || data.hero_class() <= 0 ||
        static_cast<std::size_t>(data.hero_class()) >= std::size(HERO_CLASS_NAMES))
        return "---";
    return Localised(HERO_CLASS_NAMES[data.hero_class()]);
}

// Loads the layout, measures its templates and then fills the list. The measuring has to come
// before FillGroupPlayers, because the rows are built from the measured height and columns.
// Returns false when there is no GUI actor or the layout fails to load.
bool CStateGuiStart::OpenPlayersGroup()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(PLAYERS_GROUP_LAYOUT, true))
        return false;
    CEGUI::Window* pPanel = GuiData::GetWindow("PlayersGroup");
    if (pPanel != nullptr)
        pPanel->setAlwaysOnTop(true);
    const std::pair<const char*, const char*> TEXTS[] = {{"PlayersGroup/Title", "PLAYERSGROUP_PANELTITLE"},
                                                         {"PlayersGroup/ButtonCreateGame", "PLAYERSGROUP_CREATEGAME"},
                                                         {"PlayersGroup/ButtonLeaveGroup", "PLAYERSGROUP_LEAVE"}};
    for (const auto& [szWindow, szKey] : TEXTS)
        GuiData::SetTextByName(szWindow, GuiData::GetLocalizedText(szKey));
    SetProperty(GuiData::GetWindow("PlayersGroup/Title"), "Font", "Qlassik_TB-10");
    SetProperty(GuiData::GetWindow("PlayersGroup/ButtonCreateGame"), "Font", "Qlassik_TB-8");
    SetProperty(GuiData::GetWindow("PlayersGroup/ButtonLeaveGroup"), "Font", "Qlassik_TB-8");
    // The panel opens expanded even if it was collapsed when last closed. The heights used here
    // are those of the earlier opening, as this one is measured further down.
    if (!g_bExpanded)
        ResizePlayersGroup(true);
    SetVisibleIfPresent("PlayersGroup/Title/UpButton", true);
    SetVisibleIfPresent("PlayersGroup/Title/DownButton", false);
    ShowGroupInvitations(false);
    ShowGroupPlayersList(true);
    SetVisibleIfPresent(DUMMY_ITEM, false);
    SetVisibleIfPresent(DUMMY_INVITATION, false);
    SetVisibleIfPresent("PlayersGroup/ButtonCreateGame", true);
    SetVisibleIfPresent("PlayersGroup/ButtonLeaveGroup", true);
    EnableCreateGameButton(false);
    EnableLeaveGroupButton(false);
    if (pPanel != nullptr)
    {
        // The collapsed height is what lies above the body, that is the title bar. With the
        // panel's top at 360 and the body's at 396, it is 36 pixels.
        const CEGUI::Rectf kPanel = pPanel->getUnclippedOuterRect().get();
        g_fFullHeight = kPanel.getHeight();
        if (CEGUI::Window* pBody = GuiData::GetWindow("PlayersGroup/blackdecor"))
            g_fCollapsedHeight = pBody->getUnclippedOuterRect().get().top() - kPanel.top();
    }
    // The template row gives the height of a row in pixels and the left edge and width of each
    // column as fractions. It is hidden by now, but its rectangle can still be read.
    if (CEGUI::Window* pDummy = GuiData::GetWindow(DUMMY_ITEM))
    {
        m_fGroupItemHeight = pDummy->getUnclippedOuterRect().get().getHeight();
        for (std::size_t i = 0; i < 5; ++i)
        {
            if (CEGUI::Window* pColumn = pDummy->getChild(COLUMNS[i]))
            {
                m_afGroupColumns[i][0] = pColumn->getXPosition().d_scale;
                m_afGroupColumns[i][1] = pColumn->getWidth().d_scale;
            }
        }
    }
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    m_bGroupPanelOpen = true;
    SubscribePlayersGroup();
    // The clear resets the buttons and the top menu to the state of having no group, and the fill
    // then narrows them to the group's real state. FillGroupPlayers returns early without group
    // data, so the reset must not depend on it.
    ClearGroupPlayers();
    FillGroupPlayers();
    PlaceChat();
    return true;
}

void CStateGuiStart::SubscribePlayersGroup()
{
    // Old handlers are taken off first, so that a second opening does not leave two on one button
    // and run a click twice.
    for (const char* szName : {"PlayersGroup/Title/UpButton", "PlayersGroup/Title/DownButton",
                               "PlayersGroup/ButtonLeaveGroup", "PlayersGroup/ButtonCreateGame"})
        UnsubscribeByName(szName);
    Subscribe<&CStateGuiStart::OnPlayersGroupUp>(Record("PlayersGroup/Title/UpButton"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnPlayersGroupDown>(Record("PlayersGroup/Title/DownButton"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnLeaveGroup>(Record("PlayersGroup/ButtonLeaveGroup"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnGroupCreateGame>(Record("PlayersGroup/ButtonCreateGame"), Sdk::GuiEvent::Clicked());
    for (const char* szName : {"PlayersGroup/Title/UpButton", "PlayersGroup/Title/DownButton",
                               "PlayersGroup/ButtonLeaveGroup", "PlayersGroup/ButtonCreateGame"})
        SubscribeSocialHoverCursor(szName);
}

void CStateGuiStart::CloseSocialPanels()
{
    CloseChat();
    ClosePlayersGroup();
}

void CStateGuiStart::ClosePlayersGroup()
{
    // The missing window means that the panel is already closed, so a repeated call does nothing.
    if (GuiData::GetWindow("PlayersGroup") == nullptr)
        return;
    m_bGroupPanelOpen = false;
    UnsubscribeByName("PlayersGroup");
    ClearGroupPlayers();
    // The rows hang in the layout's windows but are owned here, so they are detached and destroyed
    // before the layout is unloaded. After the unload their parents would be gone.
    DropGroupWindows();
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(PLAYERS_GROUP_LAYOUT, true);
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
}

// Empties both row maps and destroys the windows at once. The invitations shown are forgotten
// without an answer, unlike in DeclineAllGroupInvitations. When called from ClosePlayersGroup the
// player map is already empty.
void CStateGuiStart::DropGroupWindows()
{
    m_mapGroupInvitationsIdentifiers.clear();
    for (auto& [uiId, pRow] : m_mapGroupInvitationWindows)
    {
        DetachWindow(pRow->GetRoot());
        m_vpRemovedInvitationWindows.push_back(std::move(pRow));
    }
    m_mapGroupInvitationWindows.clear();
    for (auto& [uiId, pRow] : m_mapGroupPlayerWindows)
    {
        DetachWindow(pRow->GetRoot());
        m_vpRemovedGroupPlayerWindows.push_back(std::move(pRow));
    }
    m_mapGroupPlayerWindows.clear();
    ReleaseRemovedInvitationWindows();
    ReleaseRemovedPlayerWindows();
}

// Sets the panel to its full or its title-only height and keeps the title at the same size in
// pixels. The flag is stored before the windows are looked up, so the choice is kept even if the
// panel is not loaded.
void CStateGuiStart::ResizePlayersGroup(bool bExpanded)
{
    g_bExpanded = bExpanded;
    CEGUI::Window* pWindow = GuiData::GetWindow("PlayersGroup");
    CEGUI::Window* pWindowTitle = GuiData::GetWindow("PlayersGroup/Title");
    SDK_ASSERT_TEXT(pWindow && pWindowTitle, "pWindow && pWindowTitle",
                    "Failed to retrieve windows used when resizing panel \"group of players\".");
    if (pWindow == nullptr || pWindowTitle == nullptr)
        return;
    const float fFinalHeight = bExpanded ? g_fFullHeight : g_fCollapsedHeight;
    SDK_ASSERT_TEXT(fFinalHeight > 0.0f, "fFinalHeight > 0.0f",
                    "Final height of \"group of players\" panel is 0 o_O ?");
    const float fPixelTop = pWindow->getUnclippedOuterRect().get().top();
    // A panel at the very top or a height not measured keeps its size.
    if (fFinalHeight > 0.0f && fPixelTop > 0.0f)
    {
        const float fOld = pWindow->getHeight().d_scale;
        // Turns pixels into a fraction of the parent, using the panel's own top as the measure.
        // With the top at 0.5 and 360 pixels, 36 pixels give 0.5 * 36 / 360 = 0.05, which is 36 of
        // a parent 720 high. A top of 0 would divide by zero, hence the test above.
        const float fNew = pWindow->getPosition().d_y.d_scale * fFinalHeight / fPixelTop;
        pWindow->setHeight(CEGUI::UDim(fNew, 0.0f));
        // The height is read back because CEGUI may have limited it to the window's minimum or
        // maximum. The title has to be scaled by the height that was really set.
        const float fRead = pWindow->getHeight().d_scale;
        if (fRead > 0.0f)
        {
            // The title's height and position are fractions of the panel, so they grow as the
            // panel shrinks. Going from 0.25 to 0.05 gives a ratio of 5, and a title of 0.2
            // becomes 1.0: 36 pixels of 180 before, 36 of 36 after.
            const float fRatio = fOld / fRead;
            pWindowTitle->setHeight(CEGUI::UDim(pWindowTitle->getHeight().d_scale * fRatio, 0.0f));
            pWindowTitle->setYPosition(CEGUI::UDim(pWindowTitle->getPosition().d_y.d_scale * fRatio, 0.0f));
        }
    }
    // The body and the two buttons are hidden when collapsed, as there is no room for them below
    // the title.
    for (const char* szName :
         {"PlayersGroup/blackdecor", "PlayersGroup/ButtonCreateGame", "PlayersGroup/ButtonLeaveGroup"})
        SetVisibleIfPresent(szName, bExpanded);
    PlaceChat();
}

// Collapses the panel. The two title buttons take turns, so the one shown is the one that undoes
// the last click.
bool CStateGuiStart::OnPlayersGroupUp(const CEGUI::EventArgs&)
{
    SetVisibleIfPresent("PlayersGroup/Title/DownButton", true);
    SetVisibleIfPresent("PlayersGroup/Title/UpButton", false);
    ResizePlayersGroup(false);
    return true;
}

bool CStateGuiStart::OnPlayersGroupDown(const CEGUI::EventArgs&)
{
    SetVisibleIfPresent("PlayersGroup/Title/UpButton", true);
    SetVisibleIfPresent("PlayersGroup/Title/DownButton", false);
    ResizePlayersGroup(true);
    return true;
}

void CStateGuiStart::EnableLeaveGroupButton(bool bEnabled)
{
    GuiData::TrySetEnabledByName("PlayersGroup/ButtonLeaveGroup", bEnabled);
}

void CStateGuiStart::EnableCreateGameButton(bool bEnabled)
{
    GuiData::TrySetEnabledByName("PlayersGroup/ButtonCreateGame", bEnabled);
}

// Creating a game is open to the group's leader, and not while a game is running. Missing group
// data counts as not being the leader.
void CStateGuiStart::UpdateCreateGameButton()
{
    const PlayersGroupInfo* pGroup = GroupInfo();
    EnableCreateGameButton(!DataInfoManager::GetInstance()->IsInGame() && pGroup != nullptr &&
                           pGroup->IsPlayerGroupLeader());
}

void CStateGuiStart::ShowGroupInvitations(bool bShow)
{
    SetVisibleIfPresent(INVITATIONS_CONTAINER, bShow);
}

void CStateGuiStart::ShowGroupPlayersList(bool bShow)
{
    SetVisibleIfPresent(PLAYERS_LIST, bShow);
}

// Builds one row: a list entry, a button that fills it, and on the button the icons and texts. The
// three flags choose the icons: a crown for the leader, a checkbox and an expel cross for members
// when the local player leads, a help icon for invited players. The finished row goes into
// m_mapGroupPlayerWindows under the user id.
void CStateGuiStart::AddGroupPlayer(const GroupPlayerData& data, bool bIsLeader, bool bLocalIsLeader, bool bInvited)
{
    CEGUI::ItemListBase* pList = PlayersList();
    SDK_ASSERT_TEXT(pList != nullptr, "false", "Failed to retrieve group of players players' list gui component.");
    if (pList == nullptr)
        return;
    // A second row for a shown user replaces the first: the names stay unique.
    if (FindRow(pList, data.user_id()) != nullptr)
        RemoveGroupRow(data.user_id());
    const PlayersGroupInfo* pGroup = GroupInfo();
    // The group's own limit counts when there is group data, otherwise the fixed one. With a limit
    // of 4, the list takes a row at 3 items and refuses it at 4.
    const std::size_t uiCapacity = pGroup != nullptr ? static_cast<std::size_t>(pGroup->GetMaxPlayers())
                                                     : static_cast<std::size_t>(PlayersGroupInfo::MAX_PLAYERS);
    if (pList->getItemCount() >= uiCapacity)
    {
        SDK_ASSERT_TEXT(false, "false",
                        "Cannot add player in group of players players' list : maximum capacity reached.");
        return;
    }
    if (auto* pListbox = dynamic_cast<CEGUI::ItemListbox*>(pList))
        pListbox->setMultiSelectEnabled(false);
    const std::string strName = ROW_PREFIX + std::to_string(data.user_id());
    auto* pCeguiItemEntry = dynamic_cast<CEGUI::ItemEntry*>(CreateWindow("ThalkLook/SmallListboxItem", strName));
    SDK_ASSERT_TEXT(pCeguiItemEntry != nullptr, "pCeguiItemEntry", "Failed to create list item entry window.");
    if (pCeguiItemEntry == nullptr)
        return;
    // The entry is owned by its GroupItemWindows. Without this, CEGUI would destroy it when it
    // leaves the list or the list goes, and the later Release would work on a dead window.
    pCeguiItemEntry->setDestroyedByParent(false);
    // The height is in pixels, from the template row, while the width is relative. The rows thus
    // keep their height however many the list holds.
    pCeguiItemEntry->setHeight(CEGUI::UDim(0.0f, m_fGroupItemHeight));
    pCeguiItemEntry->setWidth(CEGUI::UDim(1.0f, 0.0f));
    // The entry, its button and its icons all carry the user id. The click handlers read the id of
    // the window clicked, and FindRow and UpdateGroupPlayerHero search by it.
    pCeguiItemEntry->setID(data.user_id());
    pCeguiItemEntry->setAlwaysOnTop(true);
    CEGUI::Window* pCeguiButton = CreateWindow("ThalkLook/ListButton", strName + "_Button");
    SDK_ASSERT_TEXT(pCeguiButton != nullptr, "pCeguiButton", "Failed to create button window for list item entry.");
    if (pCeguiButton == nullptr)
    {
        // The entry has no parent and no GroupItemWindows yet, so nothing else would destroy it.
        GuiData::DestroyWindow(pCeguiItemEntry);
        return;
    }
    pCeguiButton->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    pCeguiButton->setID(data.user_id());
    pCeguiButton->setAlwaysOnTop(true);
    pCeguiItemEntry->addChild(pCeguiButton);
    pList->addItem(pCeguiItemEntry);
    auto pRow = std::make_unique<GroupItemWindows>(this, MakeRecord(pCeguiItemEntry), pCeguiItemEntry);
    // Makes an icon in one of the measured columns and hangs it on the button. A failure returns
    // null, which MakeRecord turns into a null record.
    const auto addIcon = [&](const char* szType, const char* szSuffix, EColumn eColumn)
    {
        CEGUI::Window* pIcon = CreateWindow(szType, strName + szSuffix);
        if (pIcon == nullptr)
            return pIcon;
        Place(pIcon, m_afGroupColumns[eColumn], true);
        pIcon->setID(data.user_id());
        pIcon->setVisible(true);
        pIcon->setEnabled(true);
        pIcon->setAlwaysOnTop(true);
        pCeguiButton->addChild(pIcon);
        return pIcon;
    };
    // The leader test comes first, so the leader's row gets the crown and neither checkbox nor
    // cross, whatever the other two flags say.
    if (bIsLeader)
    {
        if (CEGUI::Window* pCrown = addIcon("ThalkLook/StaticImage", "_Leader", COLUMN_CROWN))
        {
            SetProperty(pCrown, "FrameEnabled", "false");
            SetProperty(pCrown, "BackgroundEnabled", "false");
            SetImage(pCrown, "TEXTURE_GUI/Lead");
            // The crown takes the pointer for its hint; its clicks still
            // reach the row (the player menu on the right button).
            pCrown->setMouseInputPropagationEnabled(true);
            std::unique_ptr<Sdk::CGuiWindow> pRecord = MakeRecord(pCrown);
            if (pRecord)
                Subscribe(GROUP_HINT_OWNER, pRecord.get(), "PLAYERSGROUP_LEADER_ICON_HINT", "", true);
            pRow->Add(std::move(pRecord));
        }
        // A leader's row means that there is a group to leave, so this turns on the button that
        // ClearGroupPlayers turned off, also for players who do not lead.
        EnableLeaveGroupButton(true);
    }
    else if (!bInvited && bLocalIsLeader)
    {
        CEGUI::Window* pCheck = addIcon("ThalkLook/MarrakCheckbox", "_NewLeader", COLUMN_CHECKBOX);
        // ClearGroupPlayers disabled the button, and in a refill it comes back here, with the row
        // of a member other than the leader. A leader alone, or with nothing but invited players,
        // does not reach this line.
        UpdateCreateGameButton();
        EnableLeaveGroupButton(true);
        std::unique_ptr<Sdk::CGuiWindow> pRecord = MakeRecord(pCheck);
        SDK_ASSERT_TEXT(pRecord != nullptr, "pGuiWindow", "Cannot retrieve designate new leader window.");
        if (pRecord)
        {
            Subscribe<&CStateGuiStart::OnDesignateNewGroupLeader>(pRecord.get(), Sdk::GuiEvent::CheckStateChanged());
            Subscribe(GROUP_HINT_OWNER, pRecord.get(), "PLAYERSGROUP_NEW_LEADER_ICON_HINT", "", true);
        }
        pRow->Add(std::move(pRecord));
    }
    else if (bInvited)
    {
        if (CEGUI::Window* pIcon = addIcon("ThalkLook/StaticImage", "_Invited", COLUMN_CHECKBOX))
        {
            SetProperty(pIcon, "FrameEnabled", "false");
            SetProperty(pIcon, "BackgroundEnabled", "false");
            SetImage(pIcon, "TEXTURE_GUI/Help");
            // The help icon has no hint or handler, so the pointer passes through it to the row's
            // button.
            pIcon->setMousePassThroughEnabled(true);
        }
    }
    // The colour is written to all four corners of the text, since CEGUI takes a colour rectangle:
    // "tl:FF808080 tr:FF808080" and so on.
    const char* szColour = bInvited ? INVITED_COLOUR : MEMBER_COLOUR;
    const std::pair<const char*, EColumn> TEXTS[] = {{"_UserName", COLUMN_NAME}, {"_HeroClass", COLUMN_CLASS}};
    for (const auto& [szSuffix, eColumn] : TEXTS)
    {
        CEGUI::Window* pText = CreateWindow("ThalkLook/StaticText", strName + szSuffix);
        if (pText == nullptr)
            continue;
        Place(pText, m_afGroupColumns[eColumn], true);
        SetProperty(pText, "Font", "Qlassik_TB-7");
        SetProperty(pText, "InheritsAlpha", "False");
        SetProperty(pText, "FrameEnabled", "false");
        SetProperty(pText, "BackgroundEnabled", "false");
        SetProperty(pText, "TextColours",
                    std::string("tl:") + szColour + " tr:" + szColour + " bl:" + szColour + " br:" + szColour);
        pText->setVisible(true);
        pText->setMousePassThroughEnabled(true);
        // The texts carry fixed ids in place of the user id, so that they can be told apart within
        // one button.
        pText->setID(eColumn == COLUMN_NAME ? NAME_ID : CLASS_ID);
        // Names come from other players: shown exactly as they are.
        Sdk::SetGuiOutsideText(*pText, eColumn == COLUMN_NAME ? data.user_name() : GetGroupClassLabel(data));
        pCeguiButton->addChild(pText);
    }
    // The cross goes to the same rows as the checkbox: joined members other than the leader, when
    // the local player leads.
    if (bLocalIsLeader && !bInvited && !bIsLeader)
    {
        CEGUI::Window* pCross = addIcon("ThalkLook/CrossDeleteButton", "_Expel", COLUMN_CROSS);
        std::unique_ptr<Sdk::CGuiWindow> pRecord = MakeRecord(pCross);
        SDK_ASSERT_TEXT(pRecord != nullptr, "pGuiWindow", "Cannot retrieve expel player window.");
        if (pRecord)
        {
            Subscribe<&CStateGuiStart::OnExpelGroupPlayer>(pRecord.get(), Sdk::GuiEvent::Clicked());
            Subscribe(GROUP_HINT_OWNER, pRecord.get(), "PLAYERSGROUP_EXPEL_ICON_HINT", "", true);
        }
        pRow->Add(std::move(pRecord));
    }
    if (CGuiRightClickManager* pMenus = CGuiRightClickManager::GetInstance())
    {
        pMenus->RegisterWindow("PlayersGroup", 0, pCeguiItemEntry, data.user_id(), static_cast<int32_t>(data.hero_id()),
                               data.user_name(), data.hero_name());
        // The people in this list are members or already invited, so the invite flag of their menu
        // item is turned off. The lookup name includes the parents, so it is made after the entry
        // has been added to the list.
        if (CRightClickItem* pItem = pMenus->FindItem(RightClickName(pCeguiItemEntry)))
            pItem->m_bCanInvite = false;
    }
    // An older row of the same user was moved out by RemoveGroupRow above. Overwriting a live one
    // here would destroy its windows at once, even in the middle of their own event.
    m_mapGroupPlayerWindows[data.user_id()] = std::move(pRow);
}

// Adds members first and invited players after them, then sets the top menu. A user found in both
// lists ends up with the invited row, since the later call replaces the earlier one. The leader is
// recognised by name, not by id.
void CStateGuiStart::FillGroupPlayers()
{
    const PlayersGroupInfo* pGroup = GroupInfo();
    if (pGroup == nullptr)
        return;
    const std::string& strLeader = pGroup->GetLeaderName();
    const bool bLocalIsLeader = pGroup->IsPlayerGroupLeader();
    for (const GroupPlayerData& kMember : pGroup->GetMembers())
        AddGroupPlayer(kMember, kMember.user_name() == strLeader, bLocalIsLeader, false);
    for (const auto& [uiId, kInvited] : pGroup->GetInvitedPlayers())
        AddGroupPlayer(kInvited, kInvited.user_name() == strLeader, bLocalIsLeader, true);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Players group: %d player(s) listed",
                      static_cast<int>(m_mapGroupPlayerWindows.size()));
    if (m_bLoggingOut || m_eCurrentScreen == ENDSTAT)
    {
        SetVisibleIfPresent("TopMenu/Go", false);
        SetVisibleIfPresent("TopMenu/SearchButton", false);
        return;
    }
    const bool bInGroup = pGroup->IsPlayerInGroup();
    // A player without a group can start a game, and so can a leader who is not in one. An
    // ordinary member cannot, and a leader loses the button during a game.
    SetVisibleIfPresent("TopMenu/Go", !bInGroup || (bLocalIsLeader && !DataInfoManager::GetInstance()->IsInGame()));
    // One pending invitation sent out is enough to hide the search, even before anyone has joined.
    SetVisibleIfPresent("TopMenu/SearchButton", !bInGroup && pGroup->GetInvitedPlayers().empty());
}

// Takes off all player rows and puts the menu in the state of having no group. Handlers for a
// group that ended call this alone; the others follow it with FillGroupPlayers.
void CStateGuiStart::ClearGroupPlayers()
{
    for (auto& [uiId, pRow] : m_mapGroupPlayerWindows)
    {
        DetachWindow(pRow->GetRoot());
        m_vpRemovedGroupPlayerWindows.push_back(std::move(pRow));
    }
    m_mapGroupPlayerWindows.clear();
    SDK_ASSERT_TEXT(PlayersList() != nullptr, "pCeguiWindowList",
                    "Failed to retrieve group of players players' list gui component.");
    if (m_bLoggingOut)
    {
        SetVisibleIfPresent("TopMenu/Go", false);
        SetVisibleIfPresent("TopMenu/SearchButton", false);
    }
    else
    {
        // Both buttons come back except on the end statistics and hero creation screens.
        // FillGroupPlayers may hide them again for a member of a group.
        const bool bShow = m_eCurrentScreen != ENDSTAT && m_eCurrentScreen != CREATEHERO;
        SetVisibleIfPresent("TopMenu/Go", bShow);
        SetVisibleIfPresent("TopMenu/SearchButton", bShow);
        EnableCreateGameButton(false);
        EnableLeaveGroupButton(false);
    }
    // Destroys the rows at once, where RemoveGroupRow leaves them for the next update. This must
    // not run inside an event of one of the rows, whose window would go while CEGUI still uses it.
    ReleaseRemovedPlayerWindows();
}

// Detaches the row now and leaves its destruction to ReleaseRemovedPlayerWindows. A row that is in
// the list but not in the map is just detached.
void CStateGuiStart::RemoveGroupRow(std::uint32_t uiUserId)
{
    const auto iter = m_mapGroupPlayerWindows.find(uiUserId);
    SDK_ASSERT_TEXT(m_mapGroupPlayerWindows.end() != iter, "m_mapGroupPlayerWindows.end() != iter",
                    "Failed to retrieve group player window.");
    if (iter == m_mapGroupPlayerWindows.end())
    {
        DetachWindow(FindRow(PlayersList(), uiUserId));
        return;
    }
    DetachWindow(iter->second->GetRoot());
    m_vpRemovedGroupPlayerWindows.push_back(std::move(iter->second));
    m_mapGroupPlayerWindows.erase(iter);
}

void CStateGuiStart::RemoveGroupPlayer(std::uint32_t uiUserId)
{
    const PlayersGroupInfo* pGroup = GroupInfo();
    // The local player's own row stays as long as the cache still has them in a group. On really
    // leaving, the whole list is cleared and this method is not used.
    if (pGroup != nullptr && uiUserId == DataInfoManager::GetInstance()->GetAccount().id() && pGroup->IsPlayerInGroup())
        return;
    CEGUI::ItemListBase* pList = PlayersList();
    SDK_ASSERT_TEXT(pList != nullptr, "false", "Failed to retrieve group of players players' list gui component.");
    if (pList == nullptr || FindRow(pList, uiUserId) == nullptr)
        return;
    // The row was found in the list just above. A notice about a user who is not shown ends there
    // quietly, without the assert in RemoveGroupRow.
    RemoveGroupRow(uiUserId);
}

// Changes the class text in place, so the row keeps its icons, handlers and position. The path is
// entry, then button by user id, then text by CLASS_ID.
void CStateGuiStart::UpdateGroupPlayerHero(const GroupPlayerData& data)
{
    CEGUI::ItemListBase* pList = PlayersList();
    SDK_ASSERT_TEXT(pList != nullptr, "false", "Failed to retrieve group of players players' list gui component.");
    CEGUI::ItemEntry* pItem = FindRow(pList, data.user_id());
    if (pItem == nullptr)
        return;
    CEGUI::Window* pButton = FindChildById(pItem, data.user_id());
    CEGUI::Window* pClass = FindChildById(pButton, CLASS_ID);
    const bool bHasElements = pButton != nullptr && FindChildById(pButton, NAME_ID) != nullptr && pClass != nullptr;
    SDK_ASSERT_TEXT(bHasElements, "bHasElements",
                    "Cannot update players group's member's component, as some elements are missing.");
    if (bHasElements)
        Sdk::SetGuiOutsideText(*pClass, GetGroupClassLabel(data));
}

// The list is swapped into a local one first. A row that gets removed while these are being
// released lands in the empty member and waits for the next call, so the loop does not run over a
// changing vector.
void CStateGuiStart::ReleaseRemovedPlayerWindows()
{
    std::vector<std::unique_ptr<GroupItemWindows>> vpRows;
    vpRows.swap(m_vpRemovedGroupPlayerWindows);
    for (auto& pRow : vpRows)
        pRow->Release();
}

void CStateGuiStart::ReleaseRemovedInvitationWindows()
{
    std::vector<std::unique_ptr<GroupItemWindows>> vpRows;
    vpRows.swap(m_vpRemovedInvitationWindows);
    for (auto& pRow : vpRows)
        pRow->Release();
}

bool CStateGuiStart::OnDesignateNewGroupLeader(const CEGUI::EventArgs& args)
{
    auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(static_cast<const CEGUI::WindowEventArgs&>(args).window);
    // Unticking the box below changes its state and so calls this handler again. That second call
    // finds the box unselected and ends here, which stops the recursion.
    if (pBox == nullptr || !pBox->isSelected())
        return true;
    const std::uint32_t uiUserId = pBox->getID();
    if (m_eCurrentScreen == CREATEGAME)
        GotoHome();
    // The tick acts as a button press and is taken back. The new leader shows when
    // OnGroupNewLeaderEvent rebuilds the rows.
    pBox->setSelected(false);
    if (PlayersGroupInfo* pGroup = GroupInfo())
        pGroup->DesignateNewLeaderById(uiUserId);
    return true;
}

// Sends the request and leaves the row alone. It goes when OnGroupExpelledPlayerEvent reports the
// expulsion, so a refused request changes nothing on screen.
bool CStateGuiStart::OnExpelGroupPlayer(const CEGUI::EventArgs& args)
{
    const CEGUI::Window* pWindow = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (PlayersGroupInfo* pGroup = GroupInfo(); pGroup != nullptr && pWindow != nullptr)
        pGroup->ExpelPlayerById(pWindow->getID());
    return true;
}

// The per-frame work of the panels. The animations run on the screens listed, while the invitation
// timing and the release of removed rows below run on any screen.
void CStateGuiStart::UpdateSocialPanels(std::int32_t iDt)
{
    switch (m_eCurrentScreen)
    {
    case FRIEND:
    case CREATEGAME:
    case HOST:
    case JOIN:
    case TEAM:
    case STAT:
    case HOME:
    case MAIL:
    case CREATEGUILD:
    case ENDSTAT:
    case REPLAY:
    case OPTION:
    case SEARCH:
    case MYGUILD:
    case LEARNTOPLAY:
    case MYGUILDMODIF:
        UpdateGuiAnimations(iDt);
        break;
    default:
        break;
    }
    if (PlayersGroupInfo* pGroup = GroupInfo())
    {
        pGroup->UpdateInvitations(iDt);
        // Without a GUI actor to tell, the expired invitations are taken off here.
        CInvitationsManager* pInvitations = pGroup->GetInvitationsManager();
        if (pInvitations != nullptr && !pInvitations->GetExpiredInvitations().empty())
            OnGroupInvitationsExpired(nullptr);
    }
    // Rows taken off by a click or by the expiry just above are destroyed here, outside any event
    // of their own windows.
    ReleaseRemovedInvitationWindows();
    ReleaseRemovedPlayerWindows();
}

// ---- Invitations ----

bool CStateGuiStart::OnGroupInvitationNotification(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupInvitationToJoin>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& kNotification = *pNotice;
    // All three fields must be present. An incomplete notice is dropped after the assert, without
    // an answer to the sender.
    const bool bComplete =
        kNotification.has_sender_user_id() && kNotification.has_sender_user_name() && kNotification.has_group_label();
    SDK_ASSERT_TEXT(bComplete, "false", "Received notification contains some unspecified elements.");
    if (bComplete)
        AddGroupInvitation(INVITATION_GROUP_JOIN, kNotification.sender_user_name(), kNotification.group_label());
    return true;
}

// Builds an invitation row from the hidden template: a box, a text and two icons that share the
// new id. The id leads the click back to the group label in m_mapGroupInvitationsIdentifiers. All
// template parts must exist, or nothing is shown.
void CStateGuiStart::AddGroupInvitation(std::int32_t iKind, const std::string& strSenderName,
                                        const std::string& strGroupLabel)
{
    if (iKind != INVITATION_GROUP_JOIN)
    {
        SDK_ASSERT_TEXT(false, "false", "Trying to create an invitation but we do not handle the specified type.");
        return;
    }
    CEGUI::Window* pCeguiWindowDummyInvitation = GuiData::GetWindow(DUMMY_INVITATION);
    CEGUI::Window* pCeguiWindowDummyInvitationText =
        GuiData::GetWindow(std::string(DUMMY_INVITATION) + "/InvitationText");
    CEGUI::Window* pCeguiWindowDummyInvitationIconDecline =
        GuiData::GetWindow(std::string(DUMMY_INVITATION) + "/IconDecline");
    CEGUI::Window* pCeguiWindowDummyInvitationIconAccept =
        GuiData::GetWindow(std::string(DUMMY_INVITATION) + "/IconAccept");
    SDK_ASSERT_TEXT(pCeguiWindowDummyInvitation, "pCeguiWindowDummyInvitation",
                    "Failed to retrieve group of players invitation gui component.");
    SDK_ASSERT_TEXT(pCeguiWindowDummyInvitationText, "pCeguiWindowDummyInvitationText",
                    "Failed to retrieve group of players invitation text gui component.");
    SDK_ASSERT_TEXT(pCeguiWindowDummyInvitationIconDecline, "pCeguiWindowDummyInvitationIconDecline",
                    "Failed to retrieve group of players invitation decline icon gui component.");
    SDK_ASSERT_TEXT(pCeguiWindowDummyInvitationIconAccept, "pCeguiWindowDummyInvitationIconAccept",
                    "Failed to retrieve group of players invitation accept icon gui component.");
    CEGUI::Window* pContainer = GuiData::GetWindow(INVITATIONS_CONTAINER);
    SDK_ASSERT_TEXT(pContainer != nullptr, "false",
                    "Failed to retrieve group of players players' invitations container gui component.");
    if (pCeguiWindowDummyInvitation == nullptr || pCeguiWindowDummyInvitationText == nullptr ||
        pCeguiWindowDummyInvitationIconDecline == nullptr || pCeguiWindowDummyInvitationIconAccept == nullptr ||
        pContainer == nullptr)
        return;
    // The area holds MAX_INVITATION_ROWS rows: a further one is declined at once.
    if (m_mapGroupInvitationsIdentifiers.size() >= MAX_INVITATION_ROWS)
    {
        if (PlayersGroupInfo* pGroup = GroupInfo())
            pGroup->AnswerGroupInvitation(strGroupLabel, false);
        return;
    }
    // Counted up before use, so the first id is 1. The counter outlives the panel, and a late
    // event from an old row cannot match a new one.
    const std::uint32_t uiId = ++g_uiLastInvitationId;
    const std::string strName = INVITATION_PREFIX + std::to_string(uiId);
    CEGUI::Window* pRowWindow = CreateWindow("ThalkLook/SoftDialBox", strName);
    if (pRowWindow == nullptr)
        return;
    // Entered once the box exists, so that a failed creation does not take up one of the places.
    m_mapGroupInvitationsIdentifiers[uiId] = strGroupLabel;
    CopyArea(pRowWindow, pCeguiWindowDummyInvitation);
    pRowWindow->setID(uiId);
    pRowWindow->setVisible(true);
    pContainer->addChild(pRowWindow);
    auto pRow = std::make_unique<GroupItemWindows>(this, MakeRecord(pRowWindow), pRowWindow);
    if (CEGUI::Window* pText = CreateWindow("ThalkLook/StaticText", strName + "_Text"))
    {
        CopyArea(pText, pCeguiWindowDummyInvitationText);
        SetProperty(pText, "Font", "Qlassik_TB-7");
        SetProperty(pText, "InheritsAlpha", "False");
        SetProperty(pText, "FrameEnabled", "false");
        SetProperty(pText, "BackgroundEnabled", "false");
        SetProperty(pText, "HorzFormatting", "WordWrapCentreAligned");
        SetProperty(pText, "HorizontalAlignment", "Centre");
        // The sender's name is another player's: only the colour around it acts.
        const std::string strText = CGuiToolTip::GetFormattedLocalizedText(
            "PLAYERSGROUP_GROUP_JOIN_INVITATION_TEXT", {{"PLAYERNAME", MakeInvitationSenderText(strSenderName)}});
        Sdk::SetGuiText(*pText, strText);
        pText->setEnabled(false);
        pText->setVisible(true);
        pRowWindow->addChild(pText);
    }
    const std::pair<const char*, CEGUI::Window*> ICONS[] = {
        {"ThalkLook/CrossDeleteButton", pCeguiWindowDummyInvitationIconDecline},
        {"ThalkLook/OpenSlot", pCeguiWindowDummyInvitationIconAccept}};
    for (const auto& [szType, pTemplate] : ICONS)
    {
        // The template pointer tells the two icons apart: it decides the name, the hint and the
        // handler.
        const bool bDecline = pTemplate == pCeguiWindowDummyInvitationIconDecline;
        CEGUI::Window* pIcon = CreateWindow(szType, strName + (bDecline ? "_DeclineIcon" : "_AcceptIcon"));
        if (pIcon == nullptr)
            continue;
        CopyArea(pIcon, pTemplate);
        SetProperty(pIcon, "InheritsAlpha", "False");
        pIcon->setEnabled(true);
        pIcon->setVisible(true);
        // The icon has the same id as its row. RemoveGroupInvitation searches the container's
        // direct children, so it finds the row and not the icon.
        pIcon->setID(uiId);
        pRowWindow->addChild(pIcon);
        std::unique_ptr<Sdk::CGuiWindow> pRecord = MakeRecord(pIcon);
        // Each button says what it answers while the pointer is on it.
        if (pRecord)
            Subscribe(GROUP_HINT_OWNER, pRecord.get(),
                      bDecline ? "PLAYERSGROUP_DECLINE_INVITATION_HINT" : "PLAYERSGROUP_ACCEPT_INVITATION_HINT", "",
                      true);
        if (bDecline)
        {
            SDK_ASSERT_TEXT(pRecord != nullptr, "pGuiWindow", "Cannot retrieve decline group join invitation window.");
            if (pRecord)
                Subscribe<&CStateGuiStart::OnDeclineGroupInvitation>(pRecord.get(), Sdk::GuiEvent::Clicked());
        }
        else
        {
            SDK_ASSERT_TEXT(pRecord != nullptr, "pGuiWindow", "Cannot retrieve accept group join invitation window.");
            if (pRecord)
                Subscribe<&CStateGuiStart::OnAcceptGroupInvitation>(pRecord.get(), Sdk::GuiEvent::Clicked());
        }
        pRow->Add(std::move(pRecord));
    }
    m_mapGroupInvitationWindows[uiId] = std::move(pRow);
    // Invitations take the place of the players list while they are shown. A collapsed panel is
    // expanded as well, or the invitation would arrive unseen under the title bar.
    ShowGroupInvitations(true);
    ShowGroupPlayersList(false);
    if (!g_bExpanded)
    {
        SetVisibleIfPresent("PlayersGroup/Title/UpButton", true);
        SetVisibleIfPresent("PlayersGroup/Title/DownButton", false);
        ResizePlayersGroup(true);
    }
}

bool CStateGuiStart::OnAcceptGroupInvitation(const CEGUI::EventArgs& args)
{
    if (const CEGUI::Window* pWindow = static_cast<const CEGUI::WindowEventArgs&>(args).window)
        AnswerInvitation(pWindow->getID(), INVITATION_GROUP_JOIN, false);
    return true;
}

bool CStateGuiStart::OnDeclineGroupInvitation(const CEGUI::EventArgs& args)
{
    if (const CEGUI::Window* pWindow = static_cast<const CEGUI::WindowEventArgs&>(args).window)
        AnswerInvitation(pWindow->getID(), INVITATION_GROUP_JOIN, true);
    return true;
}

// Looks up the group label by row id, sends the answer and takes the row off. An id without a
// label, as from a second click on a row already answered, sends nothing.
void CStateGuiStart::AnswerInvitation(std::uint32_t uiId, std::int32_t iKind, bool bDecline)
{
    const bool bIsTypeHandled = iKind == INVITATION_GROUP_JOIN;
    SDK_ASSERT_TEXT(bIsTypeHandled, "bIsTypeHandled",
                    "Trying to answer to an invitation but we do not handle the specified type.");
    if (!bIsTypeHandled)
        return;
    const auto iter = m_mapGroupInvitationsIdentifiers.find(uiId);
    SDK_ASSERT_TEXT(m_mapGroupInvitationsIdentifiers.end() != iter, "m_mapGroupInvitationsIdentifiers.end() != iter",
                    "Cannot retrieve group identifier of declined invitation.");
    if (iter == m_mapGroupInvitationsIdentifiers.end())
        return;
    if (PlayersGroupInfo* pGroup = GroupInfo())
        pGroup->AnswerGroupInvitation(iter->second, !bDecline);
    // Accepting a group's invitation leaves the screens for creating or joining a game of one's
    // own. A decline stays where it is.
    if (!bDecline && (m_eCurrentScreen == CREATEGAME || m_eCurrentScreen == JOIN))
        GotoHome();
    RemoveGroupInvitation(uiId);
}

// The id is taken by value on purpose: OnGroupInvitationsExpired passes a key of the very map that
// is erased from here.
void CStateGuiStart::RemoveGroupInvitation(std::uint32_t uiId)
{
    CEGUI::Window* pContainer = GuiData::GetWindow(INVITATIONS_CONTAINER);
    CEGUI::Window* pChild = FindChildById(pContainer, uiId);
    const bool bIsChild = pChild != nullptr;
    SDK_ASSERT_TEXT(bIsChild, "bIsChild",
                    "Trying to remove invitation from gui, but invitations container does not have an invitation "
                    "with this id.");
    // Destroyed on the next update: the click that answered may come from this row.
    DetachWindow(pChild);
    m_mapGroupInvitationsIdentifiers.erase(uiId);
    const auto iter = m_mapGroupInvitationWindows.find(uiId);
    SDK_ASSERT_TEXT(m_mapGroupInvitationWindows.end() != iter, "m_mapGroupInvitationWindows.end() != iter",
                    "Failed to retrieve group invitation window.");
    if (iter == m_mapGroupInvitationWindows.end())
        return;
    m_vpRemovedInvitationWindows.push_back(std::move(iter->second));
    m_mapGroupInvitationWindows.erase(iter);
}

// Matches expired invitations to rows by group label, as the data cache does not know the row ids.
// The message is not read, so UpdateSocialPanels can call this with null.
bool CStateGuiStart::OnGroupInvitationsExpired(Sdk::CStateMsg*)
{
    PlayersGroupInfo* pPlayersGroupInfo = GroupInfo();
    SDK_ASSERT_TEXT(pPlayersGroupInfo != nullptr, "pPlayersGroupInfo", "Failed to retrieve players' group info.");
    if (pPlayersGroupInfo == nullptr)
        return true;
    CInvitationsManager* pInvitationsManager = pPlayersGroupInfo->GetInvitationsManager();
    SDK_ASSERT_TEXT(pInvitationsManager != nullptr, "pInvitationsManager",
                    "Failed to retrieve players' group invitations manager.");
    if (pInvitationsManager == nullptr)
        return true;
    for (const auto& pInvitation : pInvitationsManager->GetExpiredInvitations())
    {
        bool bFound = false;
        for (const auto& [uiId, strLabel] : m_mapGroupInvitationsIdentifiers)
        {
            if (strLabel == pInvitation->m_strGroupLabel)
            {
                bFound = true;
                RemoveGroupInvitation(uiId);
                // RemoveGroupInvitation has just erased the entry the loop stands on, so going on
                // with the loop would use an invalid iterator.
                break;
            }
        }
        SDK_ASSERT_TEXT(bFound, "bFound", "Failed to find window ID of expired received invitation.");
    }
    // UpdateSocialPanels calls in here while the expired list is not empty. Without the clear,
    // each update would look for the same rows again and assert.
    pInvitationsManager->ClearExpiredInvitations();
    return true;
}

// Declines and takes off the invitations shown. The rows are destroyed before it returns, so it
// must not be called from a click on one of them.
void CStateGuiStart::DeclineAllGroupInvitations()
{
    CEGUI::Window* pCeguiWindowInvitationsContainer = GuiData::GetWindow(INVITATIONS_CONTAINER);
    SDK_ASSERT_TEXT(pCeguiWindowInvitationsContainer != nullptr, "pCeguiWindowInvitationsContainer",
                    "Failed to retrieve group of players players' invitations container gui component.");
    if (pCeguiWindowInvitationsContainer == nullptr)
        return;
    PlayersGroupInfo* pGroup = GroupInfo();
    if (!m_mapGroupInvitationsIdentifiers.empty())
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Players group: %zu invitation(s) declined",
                          m_mapGroupInvitationsIdentifiers.size());
    for (const auto& [uiId, strLabel] : m_mapGroupInvitationsIdentifiers)
    {
        if (pGroup != nullptr)
            pGroup->AnswerGroupInvitation(strLabel, false);
        DetachWindow(FindChildById(pCeguiWindowInvitationsContainer, uiId));
        const auto iterWindow = m_mapGroupInvitationWindows.find(uiId);
        SDK_ASSERT_TEXT(m_mapGroupInvitationWindows.end() != iterWindow,
                        "m_mapGroupInvitationWindows.end() != iterWindow",
                        "Failed to retrieve group invitation window.");
        // The labels map is left whole during the loop and cleared after it, while the windows map
        // can be erased from here because the loop does not run over it.
        if (iterWindow == m_mapGroupInvitationWindows.end())
            continue;
        m_vpRemovedInvitationWindows.push_back(std::move(iterWindow->second));
        m_mapGroupInvitationWindows.erase(iterWindow);
    }
    m_mapGroupInvitationsIdentifiers.clear();
    ReleaseRemovedInvitationWindows();
}

// ---- Group notices and leaving ----

void CStateGuiStart::RebuildGroupPlayers()
{
    ClearGroupPlayers();
    FillGroupPlayers();
}

// Changes no screen: on the home screen it lifts the blocks over the character list and the
// inventory rack, and elsewhere it does nothing.
void CStateGuiStart::GoBackHomeAfterGroup()
{
    if (m_eCurrentScreen == HOME)
    {
        SetVisibleIfPresent("home/Window/CharSelect/CharList/BlockCharList", false);
        SetVisibleIfPresent("home/Window/Inventory/Rack/Block", false);
    }
}

// Reads just the error flag of the event, so it suits any event of the game center. What is shown
// comes from the data cache, which has to be up to date before this runs.
bool CStateGuiStart::OnGroupDataEvent(Sdk::CStateMsg* pMessage)
{
    if (static_cast<const GC::CGameCenterEvent*>(pMessage)->HasError())
        return true;
    RebuildGroupPlayers();
    ShowGroupInvitations(false);
    ShowGroupPlayersList(true);
    return true;
}

bool CStateGuiStart::OnGroupEndedEvent(Sdk::CStateMsg* pMessage)
{
    if (static_cast<const GC::CGameCenterEvent*>(pMessage)->HasError())
        return true;
    ClearGroupPlayers();
    GoBackHomeAfterGroup();
    return true;
}

// An acceptance changes the group, so the list is rebuilt and brought to the front. Any other
// answer, or none given, takes off the row of the invited player.
bool CStateGuiStart::OnGroupInvitationAnswerEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupInvitationToJoinAnswer>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    if (notification.has_answer() && notification.answer() == GC::PlayersGroupManagement::ACCEPT)
    {
        RebuildGroupPlayers();
        ShowGroupInvitations(false);
        ShowGroupPlayersList(true);
        return true;
    }
    SDK_ASSERT_TEXT(notification.has_invited_user_id(), "notification.has_invited_user_id()",
                    "Received answer to an invitation but id of invited user is missing.");
    if (!notification.has_invited_user_id())
        return true;
    GroupPlayerData kMember;
    const PlayersGroupInfo* pGroup = GroupInfo();
    // A user who is a member by now keeps the row. Without this test, a refusal that comes in late
    // would remove someone who has joined in the meantime.
    if (pGroup == nullptr || !pGroup->FindMember(notification.invited_user_id(), kMember))
        RemoveGroupPlayer(notification.invited_user_id());
    return true;
}

bool CStateGuiStart::OnGroupPlayerInvitedEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupPlayerInvited>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    SDK_ASSERT_TEXT(notification.has_invited_user_id(), "notification.has_invited_user_id()",
                    "Received notification of an invited player, but user id is missing.");
    const PlayersGroupInfo* pGroup = GroupInfo();
    GroupPlayerData kInvited;
    // The row is built from the cache's entry and not from the notice, which is asked for the user
    // id alone. A user the cache does not list as invited gets no row.
    if (!notification.has_invited_user_id() || pGroup == nullptr ||
        !pGroup->FindInvitedPlayer(notification.invited_user_id(), kInvited))
        return true;
    AddGroupPlayer(kInvited, kInvited.user_name() == pGroup->GetLeaderName(), pGroup->IsPlayerGroupLeader(), true);
    return true;
}

bool CStateGuiStart::OnGroupNewPlayerJoinedEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupNewPlayerJoined>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    SDK_ASSERT_TEXT(notification.has_data(), "notification.has_data()",
                    "Received notification that a player joined the group, but data are missing.");
    if (!notification.has_data())
        return true;
    const PlayersGroupInfo* pGroup = GroupInfo();
    GroupPlayerData kMember;
    const bool bFound = pGroup != nullptr && pGroup->FindMember(notification.data().user_id(), kMember);
    SDK_ASSERT_TEXT(bFound, "false", "Failed to retrieve player's information in container.");
    if (!bFound)
        return true;
    // The player usually has a grey invited row by now. It goes first, and the member's row with
    // its checkbox and cross, if the local player leads, takes its place.
    if (FindRow(PlayersList(), kMember.user_id()) != nullptr)
        RemoveGroupRow(kMember.user_id());
    AddGroupPlayer(kMember, kMember.user_name() == pGroup->GetLeaderName(), pGroup->IsPlayerGroupLeader(), false);
    return true;
}

bool CStateGuiStart::OnGroupPlayerLeftEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupPlayerLeft>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    const bool bComplete = notification.has_group_label() && notification.has_user_id();
    SDK_ASSERT_TEXT(bComplete, "false", "Received notification contains some unspecified elements.");
    if (!bComplete)
        return true;
    // When the one who left is the local player, there is no group left to show, so the whole list
    // goes and not just one row.
    if (notification.user_id() == DataInfoManager::GetInstance()->GetAccount().id())
    {
        ClearGroupPlayers();
        GoBackHomeAfterGroup();
        return true;
    }
    const CStartMenuHost* pHost = GetStartMenuHost();
    // Once the menu host reports that a game is starting, the row of a player who leaves stays.
    // Without a host the row is removed.
    if (pHost == nullptr || !pHost->IsGameStarting())
        RemoveGroupPlayer(notification.user_id());
    return true;
}

bool CStateGuiStart::OnGroupExpelledPlayerEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupExpelledPlayer>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    const bool bComplete = notification.has_group_label() && notification.has_user_id();
    SDK_ASSERT_TEXT(bComplete, "notification.has_group_label() && notification.has_user_id()",
                    "Received notification of expelled player is missing information.");
    if (!bComplete)
        return true;
    if (notification.user_id() == DataInfoManager::GetInstance()->GetAccount().id())
    {
        ClearGroupPlayers();
        GoBackHomeAfterGroup();
        return true;
    }
    // Unlike a departure, an expulsion removes the row even while a game is starting.
    RemoveGroupPlayer(notification.user_id());
    return true;
}

bool CStateGuiStart::OnGroupNewLeaderEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupNewLeader>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    SDK_ASSERT_TEXT(notification.has_user_id(), "notification.has_user_id()",
                    "Received notification there is a new group leader, but leader's id is missing.");
    SDK_ASSERT_TEXT(notification.has_previous_leader_id(), "notification.has_previous_leader_id()",
                    "Received notification there is a new group leader, but previous leader's id is missing.");
    // A new leader changes more than two rows: the crown moves, and the checkboxes and crosses
    // depend on whether the local player leads. So all rows are built again.
    if (notification.has_user_id() && notification.has_previous_leader_id())
        RebuildGroupPlayers();
    return true;
}

bool CStateGuiStart::OnGroupHeroChangedEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupHeroChanged>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    SDK_ASSERT_TEXT(notification.has_group_player_data(), "notification.has_group_player_data()",
                    "Received notification of a hero change but there is no data.");
    if (notification.has_group_player_data())
        UpdateGroupPlayerHero(notification.group_player_data());
    return true;
}

// Follows the leader into a game just created. The notice must be complete, be for the local
// player's group and carry the session name this client would make itself; then the game is
// entered, at once or after the hero is saved.
bool CStateGuiStart::OnGroupGameCreationEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pNotice = NoticeOf<GC::EventNotificationGroupGameCreation>(pMessage);
    if (pNotice == nullptr)
        return true;
    const auto& notification = *pNotice;
    SDK_ASSERT_TEXT(notification.has_group_label(), "notification.has_group_label()",
                    "Received notification of a game creation by the group leader, but group label is missing.");
    SDK_ASSERT_TEXT(notification.has_game_data(), "notification.has_game_data()",
                    "Received notification of a game creation by the group leader, but game data are missing.");
    if (!notification.has_group_label() || !notification.has_game_data())
        return true;
    const PlayersGroupInfo* pGroup = GroupInfo();
    const bool bSameGroupLabel = pGroup != nullptr && notification.group_label() == pGroup->GetGroupLabel();
    SDK_ASSERT_TEXT(bSameGroupLabel, "bSameGroupLabel", "Received a notification for a group we are not in.");
    if (!bSameGroupLabel)
        return true;
    const auto& kGame = notification.game_data();
    SDK_ASSERT_TEXT(kGame.has_id(), "notification.game_data().has_id()",
                    "Received notification of a game creation by the group leader, but game id is missing.");
    SDK_ASSERT_TEXT(kGame.has_gamename(), "notification.game_data().has_gamename()",
                    "Received notification of a game creation by the group leader, but game name is missing.");
    if (!kGame.has_id() || !kGame.has_gamename())
        return true;
    const CStartMenuHost* pHost = GetStartMenuHost();
    const std::string strOwnName = pHost != nullptr ? pHost->MakeSessionName() : std::string();
    // A different session name is handled as a different version of the game, as the dialog's
    // texts say. The game center is told that the player will not take part, so no place is held
    // for them.
    if (kGame.gamename() != strOwnName)
    {
        GC::Matchmaking::GameCancelParticipationRequest kCancel;
        kCancel.set_idgame(kGame.id());
        kCancel.set_reason(GC::Matchmaking::GameNamesDiffer);
        SendGameCenterRequest(kCancel);
        // The cache took the leader's game as the current one: it is not ours.
        DataInfoManager::GetInstance()->ClearCurrentGame();
        MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(this, nullptr, "TITLE_WrongVersion",
                                                                           "TEXT_WrongVersion", false, true, nullptr);
        return true;
    }
    // On the home screen the hero is saved first: its save's end follows the leader.
    if (m_eCurrentScreen == HOME)
    {
        SaveStoryAndInventory();
        m_bGroupGameDeferred = true;
        return true;
    }
    OnGroupGameCreated();
    return true;
}

// Takes the game from the data cache and not from the notice, so the cache's current game must
// still be the leader's at this point, also when the call was deferred.
void CStateGuiStart::OnGroupGameCreated()
{
    m_bGroupGamePending = true;
    PrepareGameClient(DataInfoManager::GetInstance()->GetCurrentGame(), false);
    if (m_eCurrentScreen != ENDSTAT)
        SetVisibleIfPresent("TopMenu/backtowaitingroom", true);
    ShowOkBox("TITLE_PLAYERSGROUP_GAME_CREATION", "TEXT_PLAYERSGROUP_GAME_CREATION");
    // OnGroupGameCreationEvent defers on the home screen, so this applies to a call from
    // RunDeferredGroupGame. The hero just saved is the one that goes into the game and must not be
    // changed any more.
    if (m_eCurrentScreen == HOME)
        BlockHeroChange(true);
}

// The flag is cleared before the game is entered, so a further call does nothing until another
// game notice sets it again.
void CStateGuiStart::RunDeferredGroupGame()
{
    if (!m_bGroupGameDeferred)
        return;
    m_bGroupGameDeferred = false;
    OnGroupGameCreated();
}

// Asks to leave and changes nothing on screen. The rows go when the notice of the departure or of
// the group's end comes in.
bool CStateGuiStart::OnLeaveGroup(const CEGUI::EventArgs&)
{
    if (PlayersGroupInfo* pGroup = GroupInfo())
        pGroup->LeaveGroup();
    return true;
}
} // namespace Thalk
