// The friends screen: the friends and ignored users of the game center's
// cache in two sortable lists, the add box, the speak button, the count
// line, the relationship requests and the answers and notices that redraw them.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "FriendsManagementDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/ChatCommandParser.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/ActorGuiInputs.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <cctype>
#include <cstdio>

namespace Thalk
{
namespace
{
namespace FM = GC::FriendsManagement;

// The one key under which the right-click items and the by-name subscriptions of this screen are
// filed. CloseFriends removes them all by it, so a new registration here must use the same key.
constexpr const char* FRIENDS_OWNER = "friends";
// This row is never shown: GotoFriends hides it and reads from its cells the position and width of
// each column.
constexpr const char* FRIENDS_TEMPLATE = "friends/Window/backList/List/Item";
constexpr const char* FRIENDS_COUNT = "friends/Window/Count";
constexpr const char* ROW_LOOK = "ThalkLook/SmallListboxItem";
constexpr const char* ROW_LOOK_TINTED = "ThalkLook/SmallListboxItemRed10";
// A text without scroll bars: a row is 8 windows, not 40.
constexpr const char* TEXT_LOOK = "ThalkLook/RowText";
constexpr const char* ROW_FONT = "Qlassik_TB-7";
// The template row's cells, in the order of the column geometry.
constexpr const char* COLUMN_TEMPLATES[5] = {"UserName", "Perso", "Guild", "Status", "Cross"};
// The sort buttons: window, column, ascending.
struct SSortButton
{
    const char* szWindow;
    unsigned uiColumn;
    bool bAscending;
};
// SubscribeFriends addresses these entries by number, so their order is fixed: an entry's index is
// twice its column, plus one when ascending. Entry 5 is column 2 ascending, the "GuildUp" button.
constexpr SSortButton SORT_BUTTONS[8] = {
    {"friends/Window/header/UserDown", 0, false},   {"friends/Window/header/UserUp", 0, true},
    {"friends/Window/header/PersoDown", 1, false},  {"friends/Window/header/PersoUp", 1, true},
    {"friends/Window/header/GuildDown", 2, false},  {"friends/Window/header/GuildUp", 2, true},
    {"friends/Window/header/StatusDown", 3, false}, {"friends/Window/header/StatusUp", 3, true},
};
// The windows named Guild belong to the class column: their caption is the class, and column 2
// sorts by the class text.
constexpr std::pair<const char*, const char*> CAPTIONS[] = {
    {"friends/Window/header/Name", "USERNAME"},   {"friends/Window/header/Hero", "CHARAC"},
    {"friends/Window/header/Guild", "CHARCLASS"}, {"friends/Window/header/Status", "STATUS"},
    {"friends/Window/header/Supp", "DELETE"},
};

FriendsInfo* Friends()
{
    return DataInfoManager::GetInstance()->GetFriendsInfo();
}

// A value that is neither of the two lists gives null, and FindList accepts null, so the two can
// be chained for any relationship value.
const char* ListOf(int iRelationship)
{
    if (iRelationship == FM::FRIENDSHIP)
        return CStateGuiStart::FRIENDS_LIST;
    if (iRelationship == FM::BLACKLIST)
        return CStateGuiStart::IGNORED_LIST;
    return nullptr;
}

CEGUI::ItemListbox* FindList(const char* szName)
{
    return szName != nullptr ? dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(szName)) : nullptr;
}

CEGUI::String Label(const char* szKey)
{
    return GuiData::GetLocalizedText(szKey);
}

// Data shown as itself: the game's markup cannot start inside it.
CEGUI::String Shown(const std::string& strText)
{
    return Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(strText));
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

// A row has one button under it and the cells are children of that button, so the search takes two
// steps by id. isChild is asked before getChild because getChild throws in CEGUI when the id is
// not there.
CEGUI::Window* CellOf(const CEGUI::ItemEntry* pRow, unsigned uiCell)
{
    if (pRow == nullptr || !pRow->isChild(CStateGuiStart::CELL_ROW_BUTTON))
        return nullptr;
    CEGUI::Window* pButton = pRow->getChild(CStateGuiStart::CELL_ROW_BUTTON);
    return pButton->isChild(uiCell) ? pButton->getChild(uiCell) : nullptr;
}

// A row without the cell sorts first: the order stays strict for any rows.
template <unsigned Cell, bool Ascending> bool CompareRows(const CEGUI::ItemEntry* pA, const CEGUI::ItemEntry* pB)
{
    const CEGUI::Window* pCellA = CellOf(pA, Cell);
    const CEGUI::Window* pCellB = CellOf(pB, Cell);
    // Two rows that both lack the cell compare false in both directions, which counts as equal.
    if (pCellA == nullptr || pCellB == nullptr)
        return Ascending ? (pCellA == nullptr && pCellB != nullptr) : (pCellA != nullptr && pCellB == nullptr);
    // The cells hold escaped text. It is unescaped here so that the order follows the name itself
    // and not the escape characters.
    const std::string strA = Sdk::UnescapeGuiMarkup(GuiData::ToStdString(pCellA->getText()));
    const std::string strB = Sdk::UnescapeGuiMarkup(GuiData::ToStdString(pCellB->getText()));
    // Descending swaps the two arguments rather than negating the result. Negation would call
    // equal texts "before" each other both ways and break the strict order a sort needs.
    return Ascending ? SocialRows::IsBeforeIgnoringCase(strA, strB) : SocialRows::IsBeforeIgnoringCase(strB, strA);
}

// CEGUI takes a plain function pointer with no room for state, so the column and the direction are
// compiled into eight functions. The first index is the column, the second is 1 for ascending.
constexpr CEGUI::ItemListBase::SortCallback SORTERS[4][2] = {
    {&CompareRows<CStateGuiStart::CELL_USER_NAME, false>, &CompareRows<CStateGuiStart::CELL_USER_NAME, true>},
    {&CompareRows<CStateGuiStart::CELL_HERO_NAME, false>, &CompareRows<CStateGuiStart::CELL_HERO_NAME, true>},
    {&CompareRows<CStateGuiStart::CELL_CLASS, false>, &CompareRows<CStateGuiStart::CELL_CLASS, true>},
    {&CompareRows<CStateGuiStart::CELL_STATUS, false>, &CompareRows<CStateGuiStart::CELL_STATUS, true>},
};

void SetStatusCell(CEGUI::Window* pCell, const std::string& strStatus)
{
    const SocialRows::SStatusLook kLook = SocialRows::GetRelationshipStatusLook(ParseUserStatus(strStatus.c_str()));
    pCell->setProperty("TextColours", kLook.m_szColours);
    pCell->setText(Label(kLook.m_szKey));
}

// The placeholder for "no class" is shown as it is; other values are keys and go through the
// localized texts.
CEGUI::String ClassText(const char* szKey)
{
    return std::string(szKey) == SocialRows::NO_VALUE ? CEGUI::String(szKey) : Label(szKey);
}

// The text a row's sortable cell shows for a record (0 user, 1 hero, 2
// class, 3 status), as the row is made.
CEGUI::String ShownCellText(unsigned uiColumn, const FM::RelationshipData& kData)
{
    // Used both to fill cells and, in OrderRelationships, to sort records that have no row.
    // Keeping one source for both makes the order agree with what the player reads.
    switch (uiColumn)
    {
    case 0:
        return Shown(kData.userstatus().name());
    case 1:
        return Shown(SocialRows::GetRelationshipHeroText(kData));
    case 2:
    {
        const char* szClass = SocialRows::GetRelationshipClassKey(kData);
        return ClassText(szClass != nullptr ? szClass : SocialRows::NO_VALUE);
    }
    default:
        return Label(
            SocialRows::GetRelationshipStatusLook(ParseUserStatus(kData.userstatus().mainstatus().c_str())).m_szKey);
    }
}

// The row of a user, by the rows' ids.
CEGUI::ItemEntry* FindRelationshipRow(const CEGUI::ItemListbox* pList, std::uint32_t uiUserId)
{
    // A linear search over the rows now in the list. Null may also mean that the user is on
    // another page. The list pointer is used unchecked, so callers test it first.
    for (std::size_t i = 0; i < pList->getItemCount(); ++i)
        if (pList->getItemFromIndex(i)->getID() == uiUserId)
            return pList->getItemFromIndex(i);
    return nullptr;
}

CEGUI::Window* CrossOf(const CEGUI::ItemEntry* pRow)
{
    if (pRow == nullptr || !pRow->isChild(CStateGuiStart::CELL_ROW_BUTTON))
        return nullptr;
    const CEGUI::Window* pButton = pRow->getChild(CStateGuiStart::CELL_ROW_BUTTON);
    // The cross is searched by type because its id is not a fixed cell number: it carries the
    // user's id for OnRemoveCrossClicked.
    for (std::size_t i = 0; i < pButton->getChildCount(); ++i)
        if (pButton->getChildAtIdx(i)->getType() == "ThalkLook/CrossDeleteButton")
            return pButton->getChildAtIdx(i);
    return nullptr;
}

// What a sort button's comparator reads of that cell.
std::string SortedText(const CEGUI::String& strShown)
{
    // This must stay the same conversion as in CompareRows, or a list would change its order when
    // it grows past one page.
    return Sdk::UnescapeGuiMarkup(GuiData::ToStdString(strShown));
}

// Logged by their title's key, as the start menus' other boxes.
void LogBox(const std::string& strTitle)
{
    // At most 64 bytes of the title reach the log.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: box %.64s", strTitle.c_str());
}

void ShowFormattedBox(const std::string& strTitle, const std::string& strText, const std::string& strUser)
{
    LogBox(strTitle);
    const MarrakDialBoxManager::CTextParameters kParameters = {{"user", strUser}};
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, strTitle, strText, true, true,
                                                                       &kParameters);
}

void ShowBox(const std::string& strTitle, const std::string& strText)
{
    LogBox(strTitle);
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, strTitle, strText, true, true,
                                                                       nullptr);
}
} // namespace

// User 42 gives "friends_friends_42" in the friends' list and "friends_ignored_42" in the other,
// so a user with a row in both has two different names. A value other than BLACKLIST is named as a
// friend.
std::string CStateGuiStart::GetRelationshipRowName(int iRelationship, std::uint32_t uiUserId)
{
    char szName[48];
    // The longest name, 16 characters and 10 digits with the terminator, takes 27 of the 48 bytes.
    std::snprintf(szName, sizeof(szName), "friends_%s_%u", iRelationship == FM::BLACKLIST ? "ignored" : "friends",
                  uiUserId);
    return szName;
}

// Gives a row height in pixels, not a share of the parent: 0.021 of the screen height, or 22.68 at
// 1080. It is measured again whenever the friends screen or the file browser opens, so it follows
// a changed resolution.
void CStateGuiStart::MeasureListItemHeight()
{
    int iWidth = 0;
    int iHeight = 0;
    GetGuiScreenSize(iWidth, iHeight);
    m_fListItemHeight = 0.021f * static_cast<float>(iHeight);
}

// Opens the screen and prepares it in a fixed order: row height and column geometry first, since
// making a row reads both, then empty lists and fresh views, then the shown tab, the rows, the
// count and at last the bindings. If the screen does not open, nothing else is done.
bool CStateGuiStart::GotoFriends()
{
    if (!OpenScreen(FRIEND, true))
        return false;
    MeasureListItemHeight();
    for (const char* szHidden :
         {FRIENDS_TEMPLATE, "friends/Window/Bando/Titre/Quick", "friends/Window/Bando/Titre/GoButton"})
        if (CEGUI::Window* pWindow = GuiData::GetWindow(szHidden))
            pWindow->setVisible(false);
    // Cell i fills the pair at 2 * i and 2 * i + 1 with its position and width. The cross is cell
    // 4, so its values land in 8 and 9, where AddRelationshipRow reads them. A cell missing from
    // the layout leaves its pair as it was.
    for (int i = 0; i < 5; ++i)
        if (CEGUI::Window* pCell = GuiData::GetWindow(std::string(FRIENDS_TEMPLATE) + "/" + COLUMN_TEMPLATES[i]))
        {
            m_afRelationshipColumns[2 * i] = pCell->getXPosition().d_scale;
            m_afRelationshipColumns[2 * i + 1] = pCell->getWidth().d_scale;
        }
    const std::pair<const char*, const char*> TEXTS[] = {
        {"friends/Window/Bando/Titre", "FRIEND"}, {"friends/Speak", "SPEAK"}, {"friends/Add", "FRIEND_ADD"}};
    for (const auto& kText : TEXTS)
        if (CEGUI::Window* pWindow = GuiData::GetWindow(kText.first))
            pWindow->setText(Label(kText.second));
    for (const auto& kCaption : CAPTIONS)
        if (CEGUI::Window* pWindow = GuiData::GetWindow(kCaption.first))
        {
            pWindow->setText(Label(kCaption.second));
            // With z-ordering off, a click does not bring the caption in front of its siblings, so
            // the stacking the layout gave stays.
            pWindow->setZOrderingEnabled(false);
        }
    for (const SSortButton& kSort : SORT_BUTTONS)
        if (CEGUI::Window* pWindow = GuiData::GetWindow(kSort.szWindow))
        {
            pWindow->setVisible(true);
            pWindow->setZOrderingEnabled(false);
        }
    if (CEGUI::Window* pHeader = GuiData::GetWindow("friends/Window/header"))
        pHeader->setZOrderingEnabled(false);
    // The friends' rows are made first below, so the ignored users' list is the later one and is
    // emptied first.
    ClearIgnoredList();
    ClearFriendsList();
    // A new visit starts on the first page, in user id order.
    for (SRelationshipView& kView : m_aRelationshipViews)
        kView = SRelationshipView();
    for (const char* szPager : {FRIENDS_PAGE_BACK, FRIENDS_PAGE_ON})
        if (CEGUI::Window* pWindow = GuiData::GetWindow(szPager))
            pWindow->setZOrderingEnabled(false);
    // Called directly with empty arguments, which the handler ignores. The tab must be set before
    // the count, because the count and the pager go by which list is visible.
    OnGoodFriendClicked(CEGUI::EventArgs());
    FillFriendsList();
    FillIgnoredList();
    // The counts come from the cache, but the pager also needs the page numbers that the two fills
    // have just stored.
    UpdateRelationshipCount();
    SubscribeFriends();
    return true;
}

// Runs last in GotoFriends, when the layout's windows exist. Both tabs, the sort buttons, the add
// box and the page buttons are bound here; the crosses and row buttons are bound as their rows are
// made.
void CStateGuiStart::SubscribeFriends()
{
    Subscribe<&CStateGuiStart::OnFriendsSpeak>(Record("friends/Speak"), Sdk::GuiEvent::Clicked());
    // The column and direction are template arguments and must be constants, so these eight lines
    // cannot be a loop. Each pair of arguments has to match the entry of SORT_BUTTONS with the
    // same number.
    Subscribe<&CStateGuiStart::OnSortClicked<0, false>>(Record(SORT_BUTTONS[0].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<0, true>>(Record(SORT_BUTTONS[1].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<1, false>>(Record(SORT_BUTTONS[2].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<1, true>>(Record(SORT_BUTTONS[3].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<2, false>>(Record(SORT_BUTTONS[4].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<2, true>>(Record(SORT_BUTTONS[5].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<3, false>>(Record(SORT_BUTTONS[6].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSortClicked<3, true>>(Record(SORT_BUTTONS[7].szWindow), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnGoodFriendClicked>(Record(FRIENDS_TAB), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnBadFriendClicked>(Record(IGNORED_TAB), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnAddUserKeyUp>(Record(ADD_USER_BOX), "KeyUp");
    // Letters, digits, "_" and "-" only, as in the login boxes.
    Subscribe<&CStateGuiStart::OnLoginTextChanged>(Record(ADD_USER_BOX), CEGUI::Window::EventTextChanged.c_str());
    Subscribe<&CStateGuiStart::OnAddClicked>(Record("friends/Add"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnRelationshipPageBack>(Record(FRIENDS_PAGE_BACK), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnRelationshipPageOn>(Record(FRIENDS_PAGE_ON), Sdk::GuiEvent::Clicked());
    for (const char* szButton :
         {FRIENDS_TAB, IGNORED_TAB, "friends/Speak", "friends/Add", FRIENDS_PAGE_BACK, FRIENDS_PAGE_ON})
        SubscribeHandCursor(Record(szButton));
    for (const SSortButton& kSort : SORT_BUTTONS)
        SubscribeHandCursor(Record(kSort.szWindow));
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        for (const char* szTab : {FRIENDS_TAB, IGNORED_TAB})
            pGui->RegisterWindow(szTab);
    // Filed under FRIENDS_OWNER, the key CloseFriends hands to UnsubscribeByName.
    for (const auto& [szWindow, szKey] :
         {std::pair{"friends/Window/header/Name", "USERNAME"}, std::pair{"friends/Window/header/Hero", "CHARAC"},
          std::pair{"friends/Window/header/Guild", "CHARCLASS"}, std::pair{"friends/Window/header/Status", "STATUS"},
          std::pair{FRIENDS_TAB, "GOODFRIEND"}, std::pair{IGNORED_TAB, "BADFRIEND"}})
        SubscribeByName(FRIENDS_OWNER, szWindow, szKey, "", true);
}

template <unsigned Column, bool Ascending> bool CStateGuiStart::OnSortClicked(const CEGUI::EventArgs&)
{
    SortRelationshipList(Column, Ascending);
    return true;
}

// The two events are bound as a pair: entering changes the cursor and leaving puts the normal one
// back. CloseFriends also restores it, since a closing screen may take the window away before the
// mouse leaves it.
void CStateGuiStart::SubscribeHandCursor(Sdk::CGuiWindow* pWindow)
{
    Subscribe<&CStateGuiStart::OnSocialHoverEnter>(pWindow, Sdk::GuiEvent::MouseEnter());
    Subscribe<&CStateGuiStart::OnSocialHoverLeave>(pWindow, Sdk::GuiEvent::MouseLeave());
}

bool CStateGuiStart::OnSocialHoverEnter(const CEGUI::EventArgs&)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(1);
    return true;
}

bool CStateGuiStart::OnSocialHoverLeave(const CEGUI::EventArgs&)
{
    SetNormalCursor();
    return true;
}

// Takes the screen down from the outside in: wrappers and menu items first, then the rows out of
// their lists, then the remaining subscriptions and the layout. The row windows outlive the layout
// and are destroyed later by DestroyWindowsSetAside.
bool CStateGuiStart::CloseFriends()
{
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Market"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    // Null releases all the row wrappers in one pass, so the calls made for each list further down
    // find none left to release.
    ReleaseListItemWindows(nullptr);
    if (m_bRightClickEnabled)
        if (CGuiRightClickManager* pMenu = CGuiRightClickManager::GetExistingInstance())
            pMenu->RemoveItems(FRIENDS_OWNER);
    // The ignored users' rows, made after the friends', go first.
    for (const char* szList : {IGNORED_LIST, FRIENDS_LIST})
        if (CEGUI::Window* pList = GuiData::GetWindow(szList))
            SetRelationshipRowsAside(pList);
    RemoveSubscriptions(FRIENDS_OWNER);
    UnsubscribeByName(FRIENDS_OWNER);
    // The rows have left their lists by now, so unloading the layout does not destroy them along
    // with it.
    UnloadScreenLayout("friends.layout");
    SetNormalCursor();
    return true;
}

// There is no stored tab state; the disabled button is the state. Friends disabled and ignored
// enabled means the friends' tab. When both are in the same condition the result is false and
// *pbConsistent is false too, so a caller must read the flag before trusting the answer. The
// pointer must not be null.
bool CStateGuiStart::IsFriendsTabShown(bool* pbConsistent) const
{
    const CEGUI::Window* pGood = GuiData::GetWindow(FRIENDS_TAB);
    const CEGUI::Window* pBad = GuiData::GetWindow(IGNORED_TAB);
    // A button that is missing counts as enabled, so two missing buttons are reported as
    // inconsistent.
    const bool bGoodDisabled = pGood != nullptr && pGood->isEffectiveDisabled();
    const bool bBadDisabled = pBad != nullptr && pBad->isEffectiveDisabled();
    *pbConsistent = bGoodDisabled != bBadDisabled;
    return bGoodDisabled && !bBadDisabled;
}

// The tab shown is the one whose button is disabled; speak only on the friends'.
void CStateGuiStart::ShowRelationshipTab(bool bFriends)
{
    // The button of the tab being shown is disabled, which also keeps it from being clicked again.
    // IsFriendsTabShown reads the tab back from these two states.
    GuiData::TrySetEnabledByName(FRIENDS_TAB, !bFriends);
    GuiData::TrySetEnabledByName(IGNORED_TAB, bFriends);
    if (CEGUI::Window* pList = GuiData::GetWindow(FRIENDS_LIST))
        pList->setVisible(bFriends);
    if (CEGUI::Window* pList = GuiData::GetWindow(IGNORED_LIST))
        pList->setVisible(!bFriends);
    // Must follow the two visibility changes, since the count and the pager find the shown list by
    // its visibility.
    UpdateRelationshipCount();
    if (CGuiManager* pManager = CGuiManager::GetCurrent())
    {
        pManager->FadeInByName("friends/Window/header");
        if (bFriends)
            pManager->FadeInByName("friends/Speak");
        else
            pManager->FadeOutByName("friends/Speak");
    }
}

bool CStateGuiStart::OnGoodFriendClicked(const CEGUI::EventArgs&)
{
    ShowRelationshipTab(true);
    return true;
}

bool CStateGuiStart::OnBadFriendClicked(const CEGUI::EventArgs&)
{
    ShowRelationshipTab(false);
    return true;
}

// Writes how many users the shown list has in the cache, not how many rows are on the page, and
// then refreshes the pager. If the count window or the friends' list is absent it returns without
// touching either, which lets it be called on other screens.
void CStateGuiStart::UpdateRelationshipCount()
{
    CEGUI::Window* pCount = GuiData::GetWindow(FRIENDS_COUNT);
    CEGUI::Window* pList = GuiData::GetWindow(FRIENDS_LIST);
    const FriendsInfo* pFriends = Friends();
    if (pCount == nullptr || pList == nullptr)
        return;
    // The friends' list being visible stands for the friends' tab. Otherwise the ignored users are
    // counted.
    const bool bFriends = pList->isEffectiveVisible();
    const std::size_t uiCount =
        pFriends == nullptr ? 0 : (bFriends ? pFriends->GetFriends() : pFriends->GetIgnoredUsers()).size();
    const std::string strText = CGuiToolTip::GetFormattedLocalizedText(
        bFriends ? "NUMBEROFFRIEND" : "NUMBEROFBARFRIEND", {{"COUNT", std::to_string(uiCount)}});
    pCount->setText(Sdk::GuiUtf8ToCegui(strText));
    UpdateRelationshipPager();
}

// Puts a private-message command for the user into the chat input and leaves the player to type
// the rest. An empty name clears the input and does not give it the focus.
void CStateGuiStart::SpeakTo(const std::string& strUserName)
{
    auto* pInput = dynamic_cast<CEGUI::Editbox*>(GuiData::GetWindow(CHAT_INPUT));
    SDK_ASSERT(pInput != nullptr, "Failed to retrieve chat message box.");
    if (pInput == nullptr)
        return;
    std::string strLine;
    if (!strUserName.empty())
    {
        // The command's name is asked of the parser so that the line is one the chat understands.
        // For Bob the line is a slash, that name, a space, Bob and a last space.
        const std::string strCommand = CChatCommandParser().GetCommandName(CChatCommandParser::COMMAND_TELL);
        SDK_ASSERT(!strCommand.empty(), "Failed to retrieve representation of command TELL.");
        if (!strCommand.empty())
            strLine = "/" + strCommand + " " + strUserName + " ";
    }
    pInput->setText(Sdk::GuiUtf8ToCegui(strLine));
    if (!strLine.empty())
    {
        // The caret goes behind the last space, where the message starts. Setting the text alone
        // does not promise that position.
        pInput->setCaretIndex(pInput->getText().length());
        pInput->activate();
    }
}

// Starts a message to the selected friend. On the ignored users' tab, or with no selection or no
// cached record, the name stays empty and SpeakTo just clears the input.
bool CStateGuiStart::OnFriendsSpeak(const CEGUI::EventArgs&)
{
    const bool bButtons = GuiData::GetWindow(FRIENDS_TAB) != nullptr && GuiData::GetWindow(IGNORED_TAB) != nullptr;
    SDK_ASSERT(bButtons, "Failed to retrieve friend list button.");
    if (!bButtons || GuiData::GetWindow(CHAT_INPUT) == nullptr)
    {
        SpeakTo(std::string());
        return true;
    }
    bool bConsistent = false;
    const bool bFriendsTab = IsFriendsTabShown(&bConsistent);
    SDK_ASSERT(bConsistent, "Both buttons are either enabled or disabled.");
    std::string strName;
    const CEGUI::ItemListbox* pList = FindList(FRIENDS_LIST);
    const FriendsInfo* pFriends = Friends();
    const FriendsInfo::RelationshipData* pData = nullptr;
    // The name comes from the cache, by the row's user id.
    if (bConsistent && bFriendsTab && pList != nullptr && pList->getLastSelectedItem() != nullptr &&
        pFriends != nullptr && pFriends->FindFriend(pList->getLastSelectedItem()->getID(), &pData))
        strName = pData->userstatus().name();
    SpeakTo(strName);
    return true;
}

// The returned pointer is borrowed: m_vpListItemWindows owns the wrapper, and
// ReleaseListItemWindows ends its life. A null window gives null, so a window that could not be
// made may be passed straight in.
Sdk::CGuiWindow* CStateGuiStart::AddListItemWindow(CEGUI::Window* pWindow)
{
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pWindow == nullptr || !pRecord->Attach(pWindow, Sdk::GuiToStdString(pWindow->getNamePath(), 2)))
        return nullptr;
    m_vpListItemWindows.push_back(pRecord);
    return pRecord.get();
}

// The bindings of the wrappers released go in one pass over each receiver's
// bindings: one pass a wrapper took seconds for the rows of two lists.
void CStateGuiStart::ReleaseListItemWindows(const CEGUI::Window* pAncestor)
{
    std::set<const Sdk::CGuiWindow*> setReleased;
    std::vector<std::shared_ptr<Sdk::CGuiWindow>> vpKept;
    vpKept.reserve(m_vpListItemWindows.size());
    for (std::shared_ptr<Sdk::CGuiWindow>& pRecord : m_vpListItemWindows)
    {
        // A null ancestor selects all the wrappers for release. Otherwise the ones selected are
        // that of the ancestor itself and those of windows anywhere below it, so a row, a whole
        // list or the full screen can be given.
        const CEGUI::Window* pWindow = pRecord->GetCeguiWindow();
        if (pAncestor != nullptr && (pWindow == nullptr || (pWindow != pAncestor && !pWindow->isAncestor(pAncestor))))
            vpKept.push_back(std::move(pRecord));
        else
            setReleased.insert(pRecord.get());
    }
    if (setReleased.empty())
        return;
    // The row records hold only the sound bindings of the GUI's inputs (no
    // record of theirs has a record under it).
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()); pGui != nullptr && pGui->GetGuiInputs() != nullptr)
        pGui->GetGuiInputs()->Unsubscribe(setReleased);
    Unsubscribe(setReleased);
    // The released wrappers are held by the old vector up to this assignment. It has to stay
    // behind the two Unsubscribe calls, which still work with the raw pointers in the set.
    m_vpListItemWindows = std::move(vpKept);
}

// Chooses between three ways to show a user: redraw the row that exists, make the page again, or
// add one row. The cache should already hold the record when this is called, because the count and
// the refill read the cache and not pData.
void CStateGuiStart::AddRelationshipToList(const FM::RelationshipData* pData, int iRelationship)
{
    SDK_ASSERT(pData != nullptr, "Cannot add user to list of relationship, as there are no data available.");
    SDK_ASSERT(iRelationship == FM::FRIENDSHIP || iRelationship == FM::BLACKLIST,
               "Invalid relationship value for relationship gui add.");
    if (pData == nullptr || (iRelationship != FM::FRIENDSHIP && iRelationship != FM::BLACKLIST))
        return;
    CEGUI::ItemListbox* pList = FindList(ListOf(iRelationship));
    SDK_ASSERT(pList != nullptr, "Failed to retrieve list of relationships gui component.");
    if (pList == nullptr)
        return;
    // One row per user: a second add redraws the one shown.
    if (FindRelationshipRow(pList, pData->userstatus().id()) != nullptr)
    {
        UpdateRelationshipInList(pData, iRelationship);
        return;
    }
    // Past a page, the user's place among all the records decides the page's
    // rows: the page is made again.
    if (CountRelationships(iRelationship) > SocialRows::RELATIONSHIP_PAGE_ROWS)
    {
        // If a page holds P rows, P records still fit and the row is simply added; with P + 1 the
        // user may belong to another page, and this call may then show no new row at all.
        RefillRelationshipList(iRelationship);
        return;
    }
    // Under a sort button's rule the row goes to its place; before one, last.
    if (RelationshipView(iRelationship).m_iSortColumn >= 0)
        pList->setSortEnabled(true);
    AddRelationshipRow(pList, *pData, iRelationship);
}

// Builds one row as an item with a single button that fills it, and on that button four text cells
// and the cross. The list must not be null. It is called for a single new user and, in a batch, by
// FillRelationshipList.
void CStateGuiStart::AddRelationshipRow(CEGUI::ItemListbox* pList, const FM::RelationshipData& kData, int iRelationship)
{
    const FM::RelationshipData* pData = &kData;
    const std::uint32_t uiUserId = pData->userstatus().id();
    // A row kept by a page turned shows another user than its name's: a
    // new row of that name takes a number after it.
    std::string strRow = GetRelationshipRowName(iRelationship, uiUserId);
    // If "friends_friends_42" is taken, the next names tried are "friends_friends_42_2" and
    // "friends_friends_42_3". Nothing looks a row up by its name, so the suffix does no harm to
    // the search by id.
    for (unsigned uiNumber = 2; pList->getContentPane()->isChild(strRow); ++uiNumber)
        strRow = GetRelationshipRowName(iRelationship, uiUserId) + "_" + std::to_string(uiNumber);
    const std::string& strUser = pData->userstatus().name();
    const std::uint32_t uiHeroId = pData->has_herobasicinfo() ? pData->herobasicinfo().id() : 0;
    const std::string strHero = SocialRows::GetRelationshipHeroText(*pData);
    // The look goes by the number of rows before the new one is added: the first, at 0, is plain,
    // the second, at 1, is tinted, and so on in turn.
    const bool bTinted = pList->getItemCount() % 2 == 1;
    pList->setMultiSelectEnabled(false);
    auto* pRow = dynamic_cast<CEGUI::ItemEntry*>(CreateMenuWindow(bTinted ? ROW_LOOK_TINTED : ROW_LOOK, strRow));
    CEGUI::Window* pButton = CreateMenuWindow("ThalkLook/ListButton", strRow + "But");
    if (pRow == nullptr || pButton == nullptr)
        return;
    // The id is what ties the row to its user: FindRelationshipRow and the speak button both use
    // it.
    pRow->setID(uiUserId);
    pRow->setSelectable(true);
    // Half alpha applies to the row's own look. The button and its cells do not inherit it, so the
    // texts stay at full strength.
    pRow->setProperty("Alpha", "0.5");
    pRow->setHeight(CEGUI::UDim(0.0f, m_fListItemHeight));
    pRow->setWidth(CEGUI::UDim(1.0f, 0.0f));
    pButton->setProperty("InheritsAlpha", "False");
    // Here the id is a fixed number rather than the user's, as CellOf and CrossOf find the button
    // by it.
    pButton->setID(CELL_ROW_BUTTON);
    pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
    pButton->setXPosition(CEGUI::UDim(0.0f, 0.0f));
    // Makes one cell and places it by the template's geometry: column 2 takes its position from
    // entry 4 and its width from entry 5. It returns null if the window could not be made, and the
    // row then goes on without that cell.
    const auto addCell = [&](const char* szSuffix, unsigned uiId, int iColumn, const CEGUI::String& strText)
    {
        CEGUI::Window* pCell = CreateMenuWindow(TEXT_LOOK, strRow + szSuffix);
        if (pCell == nullptr)
            return pCell;
        pCell->setProperty("Font", ROW_FONT);
        pCell->setProperty("InheritsAlpha", "False");
        pCell->setXPosition(CEGUI::UDim(m_afRelationshipColumns[2 * iColumn], 0.0f));
        pCell->setWidth(CEGUI::UDim(m_afRelationshipColumns[2 * iColumn + 1], 0.0f));
        pCell->setHeight(CEGUI::UDim(1.0f, 0.0f));
        pCell->setID(uiId);
        pCell->setText(strText);
        pButton->addChild(pCell);
        return pCell;
    };
    CGuiRightClickManager* pMenu = m_bRightClickEnabled ? CGuiRightClickManager::GetInstance() : nullptr;
    if (CEGUI::Window* pCell = addCell("UserName", CELL_USER_NAME, 0, ShownCellText(0, kData)))
    {
        // Mouse events pass through the name to the button behind it, so a click on the text still
        // selects the row. The cell stays enabled, unlike the class and status cells, since it is
        // registered with the right-click menu.
        pCell->setMousePassThroughEnabled(true);
        if (pMenu != nullptr)
            pMenu->RegisterWindow(FRIENDS_OWNER, RIGHTCLICK_USER, pCell, uiUserId, static_cast<std::int32_t>(uiHeroId),
                                  strUser, SocialRows::NO_VALUE);
    }
    if (CEGUI::Window* pCell = addCell("HeroName", CELL_HERO_NAME, 1, ShownCellText(1, kData)))
    {
        pCell->setMousePassThroughEnabled(true);
        if (pMenu != nullptr)
            pMenu->RegisterWindow(FRIENDS_OWNER, RIGHTCLICK_HERO, pCell, uiUserId, static_cast<std::int32_t>(uiHeroId),
                                  strUser, strHero);
    }
    if (CEGUI::Window* pCell = addCell("Char", CELL_CLASS, 2, ShownCellText(2, kData)))
        pCell->setEnabled(false);
    // The cell starts empty because its text and its colours depend on the same status and are set
    // together by SetStatusCell.
    if (CEGUI::Window* pCell = addCell("Status", CELL_STATUS, 3, CEGUI::String()))
    {
        SetStatusCell(pCell, pData->userstatus().mainstatus());
        pCell->setEnabled(false);
    }
    // The end of this name is read again later: OnRemoveCrossClicked looks for "CrossFriend" in it
    // to know which list the cross belongs to.
    CEGUI::Window* pCross = CreateMenuWindow(
        "ThalkLook/CrossDeleteButton", strRow + (iRelationship == FM::FRIENDSHIP ? "CrossFriend" : "CrossBlacklist"));
    if (pCross != nullptr)
    {
        pCross->setXPosition(CEGUI::UDim(m_afRelationshipColumns[8], 0.0f));
        pCross->setWidth(CEGUI::UDim(m_afRelationshipColumns[9], 0.0f));
        pCross->setHeight(CEGUI::UDim(1.0f, 0.0f));
        pCross->setAlwaysOnTop(true);
        // The cross carries the user's id so that its click handler needs no search for the row.
        // ShowRecordOnRow has to change it along with the row's own id.
        pCross->setID(uiUserId);
        pButton->addChild(pCross);
    }
    // The row is put together and listed before the wrappers are made, because they store the
    // window's full name path, and that is complete only once all the parents are in place.
    pRow->addChild(pButton);
    pList->addItem(pRow);
    GuiData::PassWheelToList(pButton);
    if (Sdk::CGuiWindow* pCrossRecord = AddListItemWindow(pCross))
        Subscribe<&CStateGuiStart::OnRemoveCrossClicked>(pCrossRecord, Sdk::GuiEvent::Clicked());
    if (Sdk::CGuiWindow* pButtonRecord = AddListItemWindow(pButton))
    {
        // The handler finds the row from the button's parent, so the binding stays right when the
        // row later shows another user.
        Subscribe<&CStateGuiStart::OnRelationshipRowClicked>(pButtonRecord, "MouseClick");
        if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()); pGui != nullptr && pGui->GetGuiInputs() != nullptr)
            pGui->GetGuiInputs()->RegisterWindow(pButtonRecord);
    }
}

// Redraws the cells of a user already listed. Nothing is sorted or moved here, so a changed status
// leaves the row in its place even under a sort by status.
void CStateGuiStart::UpdateRelationshipInList(const FM::RelationshipData* pData, int iRelationship)
{
    SDK_ASSERT(pData != nullptr, "Cannot update user in list of relationships, as there are no data available.");
    SDK_ASSERT(iRelationship == FM::FRIENDSHIP || iRelationship == FM::BLACKLIST,
               "Invalid relationship value for relationship gui update.");
    if (pData == nullptr || (iRelationship != FM::FRIENDSHIP && iRelationship != FM::BLACKLIST))
        return;
    CEGUI::ItemListbox* pList = FindList(ListOf(iRelationship));
    SDK_ASSERT(pList != nullptr, "Failed to retrieve list of relationships gui component.");
    if (pList == nullptr)
        return;
    const CEGUI::ItemEntry* pRow = FindRelationshipRow(pList, pData->userstatus().id());
    // The user may be on another page or not listed at all; there is then nothing to redraw and it
    // is not an error.
    if (pRow == nullptr)
        return;
    CEGUI::Window* pHero = CellOf(pRow, CELL_HERO_NAME);
    CEGUI::Window* pClass = CellOf(pRow, CELL_CLASS);
    CEGUI::Window* pStatus = CellOf(pRow, CELL_STATUS);
    const bool bHasElements = pHero != nullptr && pClass != nullptr && pStatus != nullptr;
    SDK_ASSERT(bHasElements, "Cannot update relationship component, as some elements are missing.");
    if (!bHasElements)
        return;
    // The hero's text is replaced only if the record brings a hero name, and the class only if it
    // yields a key. A notice with just a status therefore leaves both cells as they were.
    if (pData->has_herobasicinfo() && pData->herobasicinfo().has_heroname())
        pHero->setText(Shown(SocialRows::GetRelationshipHeroText(*pData)));
    if (const char* szClass = SocialRows::GetRelationshipClassKey(*pData))
        pClass->setText(ClassText(szClass));
    SetStatusCell(pStatus, pData->userstatus().mainstatus());
}

// The screen is tested here because OnUpdateRelationshipEvent calls this whichever screen is open.
// A user without a row is passed over quietly, so it may be called for both lists without knowing
// which one holds the user.
void CStateGuiStart::RemoveRelationshipFromList(std::uint32_t uiUserId, int iRelationship)
{
    SDK_ASSERT(iRelationship == FM::FRIENDSHIP || iRelationship == FM::BLACKLIST,
               "Invalid relationship value for relationship removal.");
    if (m_eCurrentScreen != FRIEND || ListOf(iRelationship) == nullptr)
        return;
    CEGUI::ItemListbox* pList = FindList(ListOf(iRelationship));
    SDK_ASSERT(pList != nullptr, "Failed to retrieve list of relationship gui component.");
    if (pList == nullptr)
        return;
    // A list that filled more than a page before: the records after the
    // user's move up, the page is made again.
    if (CountRelationships(iRelationship) >= SocialRows::RELATIONSHIP_PAGE_ROWS)
    {
        // The add path refills above a full page, this one from a full page on: P records left
        // means there were P + 1 before, and a user from the second page has to move up. The
        // refill reads the cache, so the row goes once the cache no longer holds the user.
        RefillRelationshipList(iRelationship);
        return;
    }
    CEGUI::ItemEntry* pRow = FindRelationshipRow(pList, uiUserId);
    if (pRow == nullptr)
        return;
    // The wrappers and menu items are found through the row's windows, so they go while the row is
    // still whole and in its list.
    ReleaseRelationshipRows(pRow);
    pList->removeItem(pRow);
    GuiData::DestroyWindow(pRow);
}

// Selects the clicked row. The row buttons cover their items, so the list does not get the click
// itself and the selection is made by hand.
bool CStateGuiStart::OnRelationshipRowClicked(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // A right click is returned as not handled and leaves the selection alone.
    if (pMouse == nullptr || pMouse->button == CEGUI::RightButton)
        return false;
    CEGUI::Window* pRow = pMouse->window != nullptr ? pMouse->window->getParent() : nullptr;
    // The click may have come from a part CEGUI made inside the button. Its parent is then the
    // button, and one more step up reaches the row.
    if (pRow != nullptr && pMouse->window->isAutoWindow())
        pRow = pRow->getParent();
    // Both lists share this handler, so the visible one is taken. The later isItemInList test
    // rejects a row that is not in it.
    CEGUI::ItemListbox* pList = FindList(FRIENDS_LIST);
    if (pList == nullptr || !pList->isEffectiveVisible())
        pList = FindList(IGNORED_LIST);
    SDK_ASSERT(pList != nullptr && pList->isEffectiveVisible(),
               "Try to select user in list whereas list is not visible.");
    auto* pEntry = dynamic_cast<CEGUI::ItemEntry*>(pRow);
    if (pList != nullptr && pList->isEffectiveVisible() && pEntry != nullptr && pList->isItemInList(pEntry))
    {
        pList->clearAllSelections();
        const std::size_t uiIndex = pList->getItemIndex(pEntry);
        pList->selectRange(uiIndex, uiIndex);
    }
    return true;
}

// Handles both sizes of list. Up to one page the rows themselves are sorted by their cell texts;
// beyond that the cached records are ordered and the page is filled again. In both cases the rule
// is stored in the view, where later fills and adds find it.
void CStateGuiStart::SortRelationshipList(unsigned uiColumn, bool bAscending)
{
    CEGUI::ItemListbox* pFriends = FindList(FRIENDS_LIST);
    CEGUI::ItemListbox* pIgnored = FindList(IGNORED_LIST);
    SDK_ASSERT(pFriends != nullptr, "Failed to retrieve gui component of list of friends.");
    SDK_ASSERT(pIgnored != nullptr, "Failed to retrieve gui component of list of ignored users.");
    if (pFriends == nullptr || pIgnored == nullptr)
        return;
    CEGUI::ItemListbox* pList = nullptr;
    // Exactly one list must be visible. If both or neither are, there is no telling which is meant
    // and nothing is sorted.
    if (pFriends->isEffectiveVisible() && !pIgnored->isEffectiveVisible())
        pList = pFriends;
    else if (pIgnored->isEffectiveVisible() && !pFriends->isEffectiveVisible())
        pList = pIgnored;
    SDK_ASSERT(pList != nullptr, "Failed to retrieve the list of relationships to sort.");
    if (pList == nullptr)
        return;
    SDK_ASSERT(uiColumn < 4, "Invalid column index value.");
    const int iRelationship = pList == pFriends ? FM::FRIENDSHIP : FM::BLACKLIST;
    SRelationshipView& kView = RelationshipView(iRelationship);
    // -1 stands for "no column", which OrderRelationships reads as the cache's own order.
    kView.m_iSortColumn = uiColumn < 4 ? static_cast<int>(uiColumn) : -1;
    kView.m_bAscending = bAscending;
    // Past a page the rule orders all the records: the first page of them.
    if (CountRelationships(iRelationship) > SocialRows::RELATIONSHIP_PAGE_ROWS)
    {
        // After a new order the old page number would point at unrelated users, so the view
        // returns to the start.
        kView.m_uiPage = 0;
        RefillRelationshipList(iRelationship);
        return;
    }
    // FillRelationshipList leaves sorting switched off, so it is switched on again before a rule
    // is set.
    pList->setSortEnabled(true);
    if (uiColumn < 4)
    {
        pList->setSortCallback(SORTERS[uiColumn][bAscending ? 1 : 0]);
        pList->setSortMode(CEGUI::ItemListBase::UserSort);
    }
    else
    {
        pList->setSortMode(bAscending ? CEGUI::ItemListBase::Ascending : CEGUI::ItemListBase::Descending);
    }
    pList->sortList(true);
}

void CStateGuiStart::ClearFriendsList()
{
    CEGUI::Window* pList = GuiData::GetWindow(FRIENDS_LIST);
    SDK_ASSERT(pList != nullptr, "Failed to retrieve friends list gui component.");
    if (pList == nullptr)
        return;
    EmptyRelationshipList(pList);
}

void CStateGuiStart::ClearIgnoredList()
{
    CEGUI::Window* pList = GuiData::GetWindow(IGNORED_LIST);
    SDK_ASSERT(pList != nullptr, "Failed to retrieve the gui component of the list of ignored users.");
    if (pList == nullptr)
        return;
    EmptyRelationshipList(pList);
}

// CEGUI looks for the window under the mouse again after each window it
// destroys, through every window shown: the rows go while their list is
// hidden. It frees the windows at the frame's end, the last destroyed
// first, each after a look through every window made before it: the list
// made last goes first (see CloseFriends).
void CStateGuiStart::EmptyRelationshipList(CEGUI::Window* pList)
{
    // The visibility is saved and put back because it tells which tab is shown. Leaving the list
    // hidden would make the count and the pager switch to the other one.
    const bool bVisible = pList->isVisible();
    pList->setVisible(false);
    ReleaseRelationshipRows(pList);
    GuiData::ClearList(pList);
    pList->setVisible(bVisible);
}

// CEGUI's destruction of the windows of two lists' rows, each after a look
// through every window made before it, took the frame after the screen was
// left 100 to 300 ms: the rows leave the lists, their wrappers and menu
// items go, and the windows go a few a frame (DestroyWindowsSetAside).
void CStateGuiStart::SetRelationshipRowsAside(CEGUI::Window* pList)
{
    // Takes the list's rows without destroying them. They are collected from the last to the
    // first, and the ignored list comes before the friends' list. With friends A, B and ignored C,
    // D the vector becomes D, C, B, A, and since DestroyWindowsSetAside takes from the back, they
    // go in the order A, B, C, D.
    auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(pList);
    if (pItems == nullptr)
        return;
    const bool bVisible = pList->isVisible();
    pList->setVisible(false);
    ReleaseRelationshipRows(pList);
    Sdk::GuiGuard("setting rows aside",
                  [&]
                  {
                      pItems->beginInitialisation();
                      // Taking the last row each time means that no remaining row has to change
                      // its index. The list is in its initialising state meanwhile, so it does not
                      // lay itself out after each removal.
                      while (pItems->getItemCount() > 0)
                      {
                          CEGUI::ItemEntry* pRow = pItems->getItemFromIndex(pItems->getItemCount() - 1);
                          // Its list would destroy it at once.
                          pRow->setDestroyedByParent(false);
                          pItems->removeItem(pRow);
                          m_vpWindowsSetAside.push_back(pRow);
                      }
                      pItems->endInitialisation();
                  });
    pList->setVisible(bVisible);
}

// Expects the windows oldest first and without nulls. They are put in reversed at the front, since
// the back is destroyed first. With Y, X waiting and 1, 2, 3 given, the vector becomes 3, 2, 1, Y,
// X, and the order of destruction is X, Y, 1, 2, 3.
void CStateGuiStart::SetWindowsAside(const std::vector<CEGUI::Window*>& vpWindows)
{
    Sdk::GuiGuard("setting windows aside",
                  [&]
                  {
                      // A window without a parent has nothing to be detached from, but it is still
                      // set aside with the others.
                      for (CEGUI::Window* pWindow : vpWindows)
                          if (CEGUI::Window* pParent = pWindow->getParent())
                              pParent->removeChild(pWindow);
                  });
    // After the ones set aside before, the oldest of these first.
    m_vpWindowsSetAside.insert(m_vpWindowsSetAside.begin(), vpWindows.rbegin(), vpWindows.rend());
}

// The oldest windows first, each freed at once: its look through the
// windows made before it finds none of those made after it.
void CStateGuiStart::DestroyWindowsSetAside(std::size_t uiWindows)
{
    // This is null once CEGUI is gone. The loop then still empties the vector but destroys
    // nothing.
    CEGUI::WindowManager* pWindows = CEGUI::WindowManager::getSingletonPtr();
    for (std::size_t i = 0; i < uiWindows && !m_vpWindowsSetAside.empty(); ++i)
    {
        CEGUI::Window* pWindow = m_vpWindowsSetAside.back();
        // The pointer leaves the vector before the window is destroyed, so a later call cannot
        // meet it again.
        m_vpWindowsSetAside.pop_back();
        // A GUI torn down took its windows along.
        if (pWindows != nullptr && pWindows->isAlive(pWindow))
            GuiData::DestroyWindow(pWindow);
    }
}

// The wrappers and right-click items of a row, or of every row of a list,
// go before their windows.
void CStateGuiStart::ReleaseRelationshipRows(CEGUI::Window* pRowOrList)
{
    // With right clicks off, or no menu made yet, there are no items to remove and only the
    // wrappers are released.
    CGuiRightClickManager* pMenu = m_bRightClickEnabled ? CGuiRightClickManager::GetExistingInstance() : nullptr;
    const auto forget = [pMenu](const CEGUI::ItemEntry* pRow)
    {
        // These are the two cells AddRelationshipRow registers with the menu. A further registered
        // cell would have to be added here as well.
        for (unsigned uiCell : {CELL_USER_NAME, CELL_HERO_NAME})
            if (CEGUI::Window* pCell = CellOf(pRow, uiCell))
                pMenu->RemoveItemsOfWindow(Sdk::GuiToStdString(pCell->getNamePath(), 2));
    };
    if (pMenu != nullptr)
    {
        // The menu's items are found by the cells' name paths, which change once a row leaves its
        // list. Callers therefore run this before they remove the row.
        if (const auto* pRow = dynamic_cast<const CEGUI::ItemEntry*>(pRowOrList))
            forget(pRow);
        else if (const auto* pList = dynamic_cast<const CEGUI::ItemListBase*>(pRowOrList))
            for (std::size_t i = 0; i < pList->getItemCount(); ++i)
                forget(pList->getItemFromIndex(i));
    }
    ReleaseListItemWindows(pRowOrList);
}

// Two views are kept, one for each list, so each keeps its own page and sort rule when the tabs
// change. Index 1 is the ignored users; any other value falls to the friends at 0.
CStateGuiStart::SRelationshipView& CStateGuiStart::RelationshipView(int iRelationship)
{
    return m_aRelationshipViews[iRelationship == FM::BLACKLIST ? 1 : 0];
}

const CStateGuiStart::SRelationshipView& CStateGuiStart::RelationshipView(int iRelationship) const
{
    return m_aRelationshipViews[iRelationship == FM::BLACKLIST ? 1 : 0];
}

// The number of records in the cache, which can be larger than the number of rows. It decides
// whether a list is handled by rows or by pages.
std::size_t CStateGuiStart::CountRelationships(int iRelationship) const
{
    const FriendsInfo* pFriends = Friends();
    if (pFriends == nullptr)
        return 0;
    return (iRelationship == FM::BLACKLIST ? pFriends->GetIgnoredUsers() : pFriends->GetFriends()).size();
}

// Returns pointers into the cache's map, not copies. They hold only as long as the records stay
// there, so the result is for immediate use and must not be stored.
std::vector<const FM::RelationshipData*> CStateGuiStart::OrderRelationships(int iRelationship) const
{
    std::vector<const FM::RelationshipData*> vRecords;
    const FriendsInfo* pFriends = Friends();
    if (pFriends == nullptr)
        return vRecords;
    const FriendsInfo::RelationshipMap& kMap =
        iRelationship == FM::BLACKLIST ? pFriends->GetIgnoredUsers() : pFriends->GetFriends();
    vRecords.reserve(kMap.size());
    for (const auto& kEntry : kMap)
        vRecords.push_back(&kEntry.second);
    const SRelationshipView& kView = RelationshipView(iRelationship);
    if (kView.m_iSortColumn < 0)
        return vRecords;
    // The sort button's rule on the texts the cells show, ties in user id order.
    std::vector<std::pair<std::string, const FM::RelationshipData*>> vKeyed;
    vKeyed.reserve(vRecords.size());
    // Each text is made once and kept beside its record. Making it inside the comparison would
    // repeat the localization and unescaping many times for each record.
    for (const FM::RelationshipData* pData : vRecords)
        vKeyed.emplace_back(SortedText(ShownCellText(static_cast<unsigned>(kView.m_iSortColumn), *pData)), pData);
    const bool bAscending = kView.m_bAscending;
    // A stable sort is needed to keep equal texts in the order they had. With "Bob" under id 4 and
    // "bob" under id 9, id 4 comes first both ascending and descending.
    std::stable_sort(vKeyed.begin(), vKeyed.end(),
                     [bAscending](const auto& kA, const auto& kB)
                     {
                         return bAscending ? SocialRows::IsBeforeIgnoringCase(kA.first, kB.first)
                                           : SocialRows::IsBeforeIgnoringCase(kB.first, kA.first);
                     });
    for (std::size_t i = 0; i < vKeyed.size(); ++i)
        vRecords[i] = vKeyed[i].second;
    return vRecords;
}

// Unlike FillRelationshipList, this treats a missing list as normal and returns without an assert.
// The pager is refreshed after the fill, because the fill may change the page number or the
// records may now need another number of pages.
void CStateGuiStart::RefillRelationshipList(int iRelationship)
{
    if (FindList(ListOf(iRelationship)) == nullptr)
        return;
    FillRelationshipList(iRelationship);
    UpdateRelationshipPager();
}

// A page turned or sorted shows other records on the same rows: making and
// destroying the windows of hundreds of rows took CEGUI a few hundred ms, a
// frame the player saw; their texts and ids change in a few. The rows go in
// the records' order and the list is laid out once, at the end of the
// batch, not after each row (hundreds took seconds).
void CStateGuiStart::FillRelationshipList(int iRelationship)
{
    CEGUI::ItemListbox* pList = FindList(ListOf(iRelationship));
    SDK_ASSERT(pList != nullptr, "Failed to retrieve list of relationships gui component.");
    if (pList == nullptr)
        return;
    const std::vector<const FM::RelationshipData*> vRecords = OrderRelationships(iRelationship);
    SRelationshipView& kView = RelationshipView(iRelationship);
    // The slice returns the page it really covers, and that is written back to the view. The pager
    // and the next page turn then start from the page shown and not from the one asked for.
    const SocialRows::SPageSlice kSlice = SocialRows::GetRelationshipPageSlice(kView.m_uiPage, vRecords.size());
    kView.m_uiPage = kSlice.m_uiPage;
    const std::size_t uiRows = kSlice.m_uiEnd - kSlice.m_uiBegin;
    // The selection was a user's, who may be on no row now.
    pList->clearAllSelections();
    // Rows past the page's records go, hidden from CEGUI's pointer search.
    if (pList->getItemCount() > uiRows)
    {
        const bool bVisible = pList->isVisible();
        pList->setVisible(false);
        while (pList->getItemCount() > uiRows)
        {
            // Surplus rows go from the end, so the indexes of those kept do not shift. If 20 rows
            // are listed and the page needs 12, the last 8 are destroyed.
            CEGUI::ItemEntry* pRow = pList->getItemFromIndex(pList->getItemCount() - 1);
            ReleaseRelationshipRows(pRow);
            pList->removeItem(pRow);
            GuiData::DestroyWindow(pRow);
        }
        pList->setVisible(bVisible);
    }
    CGuiRightClickManager* pMenu = m_bRightClickEnabled ? CGuiRightClickManager::GetExistingInstance() : nullptr;
    // The records arrive already ordered. With the list's own sorting on, a row could move during
    // the fill, and row i would no longer belong to record i of the page.
    pList->setSortEnabled(false);
    pList->beginInitialisation();
    Sdk::GuiGuard("showing a page of relationships",
                  [&]
                  {
                      // Rows that exist are rewritten and only the shortfall is made new: with 20
                      // rows kept and 25 needed, 20 get new texts and 5 are added. After the loop
                      // above, uiKept cannot exceed uiRows.
                      const std::size_t uiKept = pList->getItemCount();
                      for (std::size_t i = 0; i < uiKept; ++i)
                          ShowRecordOnRow(pList->getItemFromIndex(i), *vRecords[kSlice.m_uiBegin + i], pMenu);
                      for (std::size_t i = uiKept; i < uiRows; ++i)
                          AddRelationshipRow(pList, *vRecords[kSlice.m_uiBegin + i], iRelationship);
                  });
    pList->endInitialisation();
    // Pages count from 0 in the code and from 1 in the log, as in the pager's text.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Friends: %s page %zu of %zu, %zu row(s)",
                      iRelationship == FM::BLACKLIST ? "ignored" : "friends", kSlice.m_uiPage + 1,
                      SocialRows::GetRelationshipPageCount(vRecords.size()), pList->getItemCount());
}

// A listed row shows another record: its cells' texts, its and its cross's
// id, its names' right-click targets. Its windows, their names and bindings
// stay; the rows are found by their ids.
void CStateGuiStart::ShowRecordOnRow(CEGUI::ItemEntry* pRow, const FM::RelationshipData& kData,
                                     CGuiRightClickManager* pMenu)
{
    // The row and its cross must change ids together. A cross left with the old id would ask to
    // remove the user shown there before.
    const std::uint32_t uiUserId = kData.userstatus().id();
    if (CEGUI::Window* pCross = CrossOf(pRow))
        pCross->setID(uiUserId);
    pRow->setID(uiUserId);
    CEGUI::Window* pUser = CellOf(pRow, CELL_USER_NAME);
    CEGUI::Window* pHero = CellOf(pRow, CELL_HERO_NAME);
    if (pUser != nullptr)
        pUser->setText(ShownCellText(0, kData));
    if (pHero != nullptr)
        pHero->setText(ShownCellText(1, kData));
    if (CEGUI::Window* pClass = CellOf(pRow, CELL_CLASS))
        pClass->setText(ShownCellText(2, kData));
    if (CEGUI::Window* pStatus = CellOf(pRow, CELL_STATUS))
        SetStatusCell(pStatus, kData.userstatus().mainstatus());
    // Without a menu the texts and ids are already complete, and there are no targets to change.
    if (pMenu == nullptr)
        return;
    const std::int32_t iHeroId = kData.has_herobasicinfo() ? static_cast<std::int32_t>(kData.herobasicinfo().id()) : 0;
    const std::string& strUser = kData.userstatus().name();
    // The same pairing as at registration: the user cell has the placeholder for a hero, the hero
    // cell the hero's text. The hero id is 0 when the record has no hero.
    pMenu->SetTargetOfWindow(pUser, uiUserId, iHeroId, strUser, SocialRows::NO_VALUE);
    pMenu->SetTargetOfWindow(pHero, uiUserId, iHeroId, strUser, SocialRows::GetRelationshipHeroText(kData));
}

void CStateGuiStart::FillFriendsList()
{
    FillRelationshipList(FM::FRIENDSHIP);
}

void CStateGuiStart::FillIgnoredList()
{
    FillRelationshipList(FM::BLACKLIST);
}

std::size_t CStateGuiStart::GetRelationshipPage(int iRelationship) const
{
    return RelationshipView(iRelationship).m_uiPage;
}

void CStateGuiStart::ShowRelationshipPage(int iRelationship, std::size_t uiPage)
{
    // Other values are turned away before the view is touched, because RelationshipView would take
    // them for the friends' list.
    if (ListOf(iRelationship) == nullptr)
        return;
    // The number is stored unchecked; the fill replaces it with the page of the slice it gets.
    RelationshipView(iRelationship).m_uiPage = uiPage;
    RefillRelationshipList(iRelationship);
}

namespace
{
// Tells the handlers which list the pager speaks for. If the friends' list is hidden or missing,
// the answer is the ignored users.
int ShownRelationship()
{
    const CEGUI::Window* pList = GuiData::GetWindow(CStateGuiStart::FRIENDS_LIST);
    return pList != nullptr && pList->isEffectiveVisible() ? FM::FRIENDSHIP : FM::BLACKLIST;
}
} // namespace

bool CStateGuiStart::OnRelationshipPageBack(const CEGUI::EventArgs&)
{
    const int iRelationship = ShownRelationship();
    // The page is unsigned, so on page 0 the subtraction would wrap to a huge number.
    if (GetRelationshipPage(iRelationship) > 0)
        ShowRelationshipPage(iRelationship, GetRelationshipPage(iRelationship) - 1);
    return true;
}

bool CStateGuiStart::OnRelationshipPageOn(const CEGUI::EventArgs&)
{
    const int iRelationship = ShownRelationship();
    // Compared as page + 1 to stay inside the list: with 3 pages the last is 2, and 3 < 3 stops
    // the turn there.
    if (GetRelationshipPage(iRelationship) + 1 <
        SocialRows::GetRelationshipPageCount(CountRelationships(iRelationship)))
        ShowRelationshipPage(iRelationship, GetRelationshipPage(iRelationship) + 1);
    return true;
}

// The pages of the list shown, only when it fills more than one.
void CStateGuiStart::UpdateRelationshipPager()
{
    const int iRelationship = ShownRelationship();
    const std::size_t uiPages = SocialRows::GetRelationshipPageCount(CountRelationships(iRelationship));
    // Keeps the text in range when the records have become fewer since the page was stored: a
    // stored page 4 with 3 pages left is shown as "3 / 3". The view itself is not changed here.
    const std::size_t uiPage = std::min(GetRelationshipPage(iRelationship), uiPages - 1);
    const bool bPaged = uiPages > 1;
    for (const char* szWindow : {FRIENDS_PAGE_BACK, FRIENDS_PAGE, FRIENDS_PAGE_ON})
        if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow))
            pWindow->setVisible(bPaged);
    if (!bPaged)
        return;
    if (CEGUI::Window* pText = GuiData::GetWindow(FRIENDS_PAGE))
        pText->setText(Sdk::GuiUtf8ToCegui(std::to_string(uiPage + 1) + " / " + std::to_string(uiPages)));
    // The buttons follow the same bounds as their handlers, so the first page has no way back and
    // the last no way on.
    GuiData::TrySetEnabledByName(FRIENDS_PAGE_BACK, uiPage > 0);
    GuiData::TrySetEnabledByName(FRIENDS_PAGE_ON, uiPage + 1 < uiPages);
}

// Sends the wish only. Neither the cache nor the lists are changed here; the rows follow when the
// answer reaches OnUpdateRelationshipEvent. A user is named either by id, as in a removal, or by
// name, as in an add, and NONE ends a relationship.
void CStateGuiStart::SendRelationshipRequest(int iRelationship, std::uint32_t uiUserId, const std::string& strUserName)
{
    FM::RequestUpdateRelationship kRequest;
    kRequest.set_relationship(static_cast<FM::Relationship>(iRelationship));
    // An id of 0 and an empty name mean "not given", and the field is then left unset rather than
    // sent with that value.
    if (uiUserId != 0)
        kRequest.set_user_id(uiUserId);
    if (!strUserName.empty())
        kRequest.set_user_name(strUserName);
    SendGameCenterRequest(kRequest);
}

// Shared by the add button and the Enter key. The visible tab decides whether the name becomes a
// friend or an ignored user.
void CStateGuiStart::AddUserRelationship()
{
    auto* pBox = GuiData::GetWindow(ADD_USER_BOX);
    SDK_ASSERT(pBox != nullptr, "Failed to retrieve window of user name to establish a relationship with.");
    if (pBox == nullptr)
        return;
    std::string strName = GuiData::ToStdString(pBox->getText());
    // Trimmed before the test for an empty name, so a name of blanks alone counts as empty.
    TrimGuiString(strName);
    const FriendsInfo* pFriends = Friends();
    if (strName.empty() || pFriends == nullptr)
    {
        ShowBox("ADD_RELATIONSHIP_TITLE", "ADD_RELATIONSHIP_USERNAME_REQUIRED");
        return;
    }
    bool bConsistent = false;
    const bool bFriendsTab = IsFriendsTabShown(&bConsistent);
    SDK_ASSERT(bConsistent, "Both buttons are either enabled or disabled.");
    if (bConsistent)
    {
        // The cache is asked first, so a name already listed or a full list is answered with a box
        // and no request is sent.
        switch (SocialRows::CheckAddUser(*pFriends, strName, bFriendsTab))
        {
        case SocialRows::EAddCheck::EMPTY_NAME:
            break;
        case SocialRows::EAddCheck::ALREADY_LISTED:
            // The name stays in the box.
            ShowFormattedBox(bFriendsTab ? "TITLE_ALREADY_FRIEND" : "TITLE_ALREADY_BLACKLIST",
                             bFriendsTab ? "TEXT_ALREADY_FRIEND" : "TEXT_ALREADY_BLACKLIST", strName);
            return;
        case SocialRows::EAddCheck::LIMIT_REACHED:
            ShowBox("ADD_RELATIONSHIP_TITLE", "FRIENDS_LIMIT_REACHED");
            break;
        case SocialRows::EAddCheck::SEND:
            SendRelationshipRequest(bFriendsTab ? FM::FRIENDSHIP : FM::BLACKLIST, 0, strName);
            break;
        }
    }
    // Reached after a request and also after the limit box. A name already listed has returned
    // above.
    pBox->setText(CEGUI::String());
}

bool CStateGuiStart::OnAddUserKeyUp(const CEGUI::EventArgs& args)
{
    const auto* pKey = dynamic_cast<const CEGUI::KeyEventArgs*>(&args);
    // The main Enter key and the one on the number pad have different scan codes, so both are
    // tested.
    if (pKey != nullptr && (pKey->scancode == CEGUI::Key::Return || pKey->scancode == CEGUI::Key::NumpadEnter))
        AddUserRelationship();
    return true;
}

bool CStateGuiStart::OnAddClicked(const CEGUI::EventArgs&)
{
    AddUserRelationship();
    return true;
}

// The removal takes two steps. The user's id is kept in m_uiPendingRemoval while the question is
// open, because the confirming handler gets no user with its event.
bool CStateGuiStart::OnRemoveCrossClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pCross = EventWindow(args);
    if (pCross == nullptr)
        return true;
    m_uiPendingRemoval = pCross->getID();
    // The name was given in AddRelationshipRow: "friends_friends_42CrossFriend" is a friend's
    // cross, "friends_ignored_42CrossBlacklist" is not. Changing either suffix there changes which
    // question is asked here.
    const bool bFriend = pCross->getName().find("CrossFriend") != CEGUI::String::npos;
    MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
        this, bFriend ? &CStateGuiStart::OnConfirmRemoveFriend : &CStateGuiStart::OnConfirmRemoveIgnored, nullptr,
        bFriend ? "TITLE_CONFIRM_REMOVE_FROM_FRIENDS" : "TITLE_CONFIRM_REMOVE_FROM_BLACKLIST",
        bFriend ? "CONFIRM_REMOVE_FROM_FRIENDS" : "CONFIRM_REMOVE_FROM_BLACKLIST", true);
    return true;
}

bool CStateGuiStart::OnConfirmRemoveFriend(const CEGUI::EventArgs&)
{
    const FriendsInfo* pFriends = Friends();
    // The cache is asked again because the relationship may have ended while the question was
    // open. In that case nothing is sent.
    if (pFriends != nullptr && pFriends->HasFriend(m_uiPendingRemoval))
        SendRelationshipRequest(FM::NONE, m_uiPendingRemoval, std::string());
    return true;
}

bool CStateGuiStart::OnConfirmRemoveIgnored(const CEGUI::EventArgs&)
{
    const FriendsInfo* pFriends = Friends();
    if (pFriends != nullptr && pFriends->HasIgnored(m_uiPendingRemoval))
        SendRelationshipRequest(FM::NONE, m_uiPendingRemoval, std::string());
    return true;
}

// Asks for a friendship with the user selected in the search results. No selection, no cache or an
// empty user name ends it without a message.
bool CStateGuiStart::OnInviterPersoClicked(const CEGUI::EventArgs&)
{
    const SocialRows::SSearchResultRow* pRow = GetSelectedSearchRow();
    const FriendsInfo* pFriends = Friends();
    if (pRow == nullptr || pFriends == nullptr || pRow->m_strUserName.empty())
        return true;
    // The limit is tested here because this path does not pass through CheckAddUser.
    if (pFriends->IsFriendsLimitReached())
        ShowBox("ADD_RELATIONSHIP_TITLE", "FRIENDS_LIMIT_REACHED");
    else
        SendRelationshipRequest(FM::FRIENDSHIP, 0, pRow->m_strUserName);
    return true;
}

// The list is changed only while the friends screen is open, but the box appears on any screen,
// since a request can also come from the search results.
void CStateGuiStart::AddRelationshipFromResponse(const FM::RelationshipData& kData, int iRelationship)
{
    if (m_eCurrentScreen == FRIEND)
        AddRelationshipToList(&kData, iRelationship);
    const bool bFriend = iRelationship == FM::FRIENDSHIP;
    ShowFormattedBox(bFriend ? "TITLE_ADD_FRIEND" : "TITLE_ADD_BLACKLIST",
                     bFriend ? "TEXT_ADD_FRIEND" : "TEXT_ADD_BLACKLIST", kData.userstatus().name());
}

// The answer to SendRelationshipRequest. An error is shown in a box and leaves the lists alone;
// otherwise the user is taken out of both lists and, unless the new relationship is NONE, put into
// the right one. The message is cast without a check, so this must be bound to that event alone.
bool CStateGuiStart::OnUpdateRelationshipEvent(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventUpdateRelationship*>(pMessage);
    if (kEvent.HasError())
    {
        const std::string& strLabel = kEvent.GetError().label;
        std::string strText;
        // These three labels have localized texts. Another label is shown as it came, with its
        // control bytes and markup escaped.
        if (strLabel == "RelationshipUnknownUser" || strLabel == "RelationshipUpdateRequiresData" ||
            strLabel == "RelationshipNotWithOneSelf")
        {
            std::string strKey = strLabel;
            // The cast to unsigned char is required: toupper is undefined for a negative char
            // other than EOF.
            for (char& c : strKey)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // "RelationshipUnknownUser" becomes the key
            // "GC_SERVER_EXCEPTION_RELATIONSHIPUNKNOWNUSER".
            strText = GuiData::ToStdString(GuiData::GetLocalizedText("GC_SERVER_EXCEPTION_" + strKey));
        }
        else
            strText = Sdk::EscapeGuiMarkup(Sdk::EscapeControlBytes(strLabel));
        MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(
            nullptr, nullptr, GuiData::ToStdString(GuiData::GetLocalizedText("GC_SERVER_EXCEPTION_TITLE")), strText,
            true, false, nullptr);
        return true;
    }
    const FM::ResponseUpdateRelationship& kResponse = kEvent.GetData();
    const std::uint32_t uiUserId = kResponse.relationship_data().userstatus().id();
    switch (kResponse.relationship())
    {
    case FM::NONE:
        RemoveRelationshipFromList(uiUserId, FM::FRIENDSHIP);
        RemoveRelationshipFromList(uiUserId, FM::BLACKLIST);
        break;
    case FM::FRIENDSHIP:
        // Both lists are cleared of the user first, so one who was ignored until now does not stay
        // in the old list. If the removal refills a long list from a cache that already has the
        // new friend, the add below finds that row and merely redraws it.
        RemoveRelationshipFromList(uiUserId, FM::FRIENDSHIP);
        RemoveRelationshipFromList(uiUserId, FM::BLACKLIST);
        AddRelationshipFromResponse(kResponse.relationship_data(), FM::FRIENDSHIP);
        break;
    case FM::BLACKLIST:
        RemoveRelationshipFromList(uiUserId, FM::BLACKLIST);
        RemoveRelationshipFromList(uiUserId, FM::FRIENDSHIP);
        AddRelationshipFromResponse(kResponse.relationship_data(), FM::BLACKLIST);
        break;
    default:
        SDK_ASSERT(false, "Unknown type of relationship.");
        break;
    }
    // After the rows, so the count line and the pager match them. On another screen it finds no
    // count window and returns.
    UpdateRelationshipCount();
    return true;
}

bool CStateGuiStart::OnRelationshipUserStatusChangedEvent(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventNotificationRelationshipUserStatusChanged*>(pMessage);
    // Nothing is lost by ignoring the notice on another screen: GotoFriends fills the lists from
    // the cache when it opens.
    if (kEvent.HasError() || m_eCurrentScreen != FRIEND)
        return true;
    const auto& kNotice = kEvent.GetData();
    const bool bEnough = kNotice.has_relationship_data() && kNotice.has_relationship();
    SDK_ASSERT(bEnough, "Cannot update relationship as there is not enough data.");
    if (bEnough)
        UpdateRelationshipInList(&kNotice.relationship_data(), kNotice.relationship());
    return true;
}

// This notice names the user but does not hold a whole relationship record, so the record to draw
// is looked up in the cache. The status notice above brings its own.
bool CStateGuiStart::OnRelationshipUserHeroChangedEvent(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventNotificationRelationshipUserHeroChanged*>(pMessage);
    if (kEvent.HasError() || m_eCurrentScreen != FRIEND)
        return true;
    const auto& kNotice = kEvent.GetData();
    const bool bEnough = kNotice.has_relationship_user_data() && kNotice.has_relationship();
    SDK_ASSERT(bEnough, "Cannot update relationship as there is not enough data.");
    const FriendsInfo* pFriends = Friends();
    if (!bEnough || pFriends == nullptr)
        return true;
    const FriendsInfo::RelationshipData* pData = nullptr;
    const std::uint32_t uiUserId = kNotice.relationship_user_data().user_id();
    // The lookup follows the relationship in the notice. A value that is neither of the two lists
    // makes the whole condition false, so pData is used only after a search has succeeded.
    if (kNotice.relationship() == FM::FRIENDSHIP
            ? pFriends->FindFriend(uiUserId, &pData)
            : kNotice.relationship() == FM::BLACKLIST && pFriends->FindIgnored(uiUserId, &pData))
        UpdateRelationshipInList(pData, kNotice.relationship());
    return true;
}
} // namespace Thalk
