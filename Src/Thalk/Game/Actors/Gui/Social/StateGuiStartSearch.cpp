// The search screen: users or heroes by name, only the connected ones if
// asked, heroes of one class; the answers as at most 100 rows, speak to and
// befriend the selected one, and the connected count asked when it opens.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

namespace Thalk
{
namespace
{
// One key for both the subscriptions by name and the entries of the right-click menu, so each
// group can be removed as a whole.
constexpr const char* SEARCH_OWNER = "search";
constexpr const char* SEARCH_TEMPLATE = "search/Window/backList/searchlsit/Item";
constexpr const char* SEARCH_BOX = "search/Window/searchbox";
constexpr const char* ONLY_CONNECTED = "search/Window/OnlyConnect";
constexpr const char* CLASS_FILTER = "search/Window/Filter2";
// The names are those of the layout's cells and do not tell what is shown: the five hold first
// name, second name, class, status and guild, in that order. They also end the names of the
// created cells.
constexpr const char* CELL_SUFFIXES[5] = {"Guild", "Members", "Rang", "Creation", "Game"};
// The two sets differ in the first two columns, which swap user name and hero name. Row texts are
// filled in the same order, so heads and rows have to change together.
constexpr const char* USER_HEADS[5] = {"USERNAME", "PERSO", "CLASS", "STATUS", "GUILD"};
constexpr const char* HERO_HEADS[5] = {"PERSO", "USERNAME", "CLASS", "STATUS", "GUILD"};
constexpr const char* HIDDEN_BUTTONS[4] = {"search/InviterGroupePerso", "search/SpeakLeadGuild", "search/SendLeadGuild",
                                           "search/InviterPartiePerso"};
// The two filters' entries, by entry number from 1.
constexpr const char* KIND_ENTRIES[2] = {"PERSO", "USER"};
// The position is the stored filter value: 0 to 2 name a class and 3 means no class filter.
constexpr const char* CLASS_ENTRIES[4] = {"Wizard", "Thief", "Executioner", "NOSEARCHCLASSFILTER"};

CEGUI::String Label(const char* szKey)
{
    return GuiData::GetLocalizedText(szKey);
}

// For text that came from the game center: markup is escaped first, so names are shown letter by
// letter.
CEGUI::String Shown(const std::string& strText)
{
    return Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(strText));
}

void SetLabel(const std::string& strWindow, const char* szKey)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strWindow))
        pWindow->setText(Label(szKey));
}

void Show(const std::string& strWindow, bool bVisible)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strWindow))
        pWindow->setVisible(bVisible);
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

// The argument is the state's right-click switch. The menu is not created just to remove entries
// from it.
void RemoveSearchMenuItems(bool bEnabled)
{
    if (!bEnabled)
        return;
    if (CGuiRightClickManager* pMenu = CGuiRightClickManager::GetExistingInstance())
        pMenu->RemoveItems(SEARCH_OWNER);
}

// Used for a failed request as well as for an empty answer, so both look the same to the player.
void ShowNoResult()
{
    MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, "TITLE_SEARCHNORESULT",
                                                                       "TEXT_SEARCHNORESULT", true, true, nullptr);
}

// The filter's entries as the layout holds them: "<filter>/List/Entry<n>".
std::string EntryName(const char* szFilter, int iEntry)
{
    // EntryName(CLASS_FILTER, 2) gives "search/Window/Filter2/List/Entry2", the entry of the
    // thief.
    return std::string(szFilter) + "/List/Entry" + std::to_string(iEntry);
}
} // namespace

bool CStateGuiStart::OnSearchTabClicked(const CEGUI::EventArgs&)
{
    GotoSearch();
    return true;
}

bool CStateGuiStart::OnFriendsTabClicked(const CEGUI::EventArgs&)
{
    GotoFriends();
    return true;
}

// Opens the screen in users mode. Measuring comes early because the rows are placed by those
// numbers later, and the request for the connected count goes out before any search of the player.
bool CStateGuiStart::GotoSearch()
{
    if (!OpenScreen(SEARCH, true))
        return false;
    MeasureListItemHeight();
    Show("search/Window/Bando/Titre/Quick", false);
    Show("search/Window/Bando/Titre/GoButton", false);
    SetLabel("search/Window/Bando/Titre", "SEARCH");
    SetLabel("search/Window/searchtitle1", "YOULOOKFOR");
    SetLabel("search/SpeakPerso", "SPEAK");
    SetLabel("search/InviterPerso", "ADD_FRIEND");
    SetLabel("search/Window/OnlyConnectedText", "ONLYCONNECTED");
    Show(SEARCH_TEMPLATE, false);
    for (int i = 0; i < 5; ++i)
        if (CEGUI::Window* pCell = GuiData::GetWindow(std::string(SEARCH_TEMPLATE) + "/" + CELL_SUFFIXES[i]))
        {
            // Slots 2i and 2i + 1 hold left edge and width of column i as fractions of the row:
            // the status, column 3, is in 6 and 7. Pixel offsets are not kept.
            m_afSearchColumns[2 * i] = pCell->getXPosition().d_scale;
            m_afSearchColumns[2 * i + 1] = pCell->getWidth().d_scale;
        }
    Show(std::string(SEARCH_TEMPLATE) + "/Members", false);
    // Entry 1 stands for heroes and entry 2 for users, the numbers OnSearchKindChosen tests for.
    for (int i = 0; i < 2; ++i)
        SetLabel(EntryName("search/Window/Filter1", i + 1), KIND_ENTRIES[i]);
    for (int i = 0; i < 4; ++i)
        SetLabel(EntryName(CLASS_FILTER, i + 1), CLASS_ENTRIES[i]);
    SetLabel("search/Window/Filter1/CurrentFilter/Text", "USER");
    SetLabel("search/Window/Filter2/CurrentFilter/Text", "NOSEARCHCLASSFILTER");
    Show("search/Window/Filter1/List", false);
    Show("search/Window/Filter2/List", false);
    // The class filter concerns heroes alone, so it stays hidden until SetSearchHeroMode shows it.
    Show(CLASS_FILTER, false);
    for (const char* szHidden : HIDDEN_BUTTONS)
        Show(szHidden, false);
    SubscribeSearch();
    // Has to be down before the request below is answered: that answer brings no users, and the
    // flag is what tells it from a search without result.
    m_bSearchCountReceived = false;
    GC::AccountManagement::RequestSearchUsers kCount;
    // Zero results are asked for, as just the number of connected users in the answer is of
    // interest here.
    kCount.set_nbresults(0);
    kCount.set_searchoffset(0);
    SendGameCenterRequest(kCount);
    SetSearchUserMode();
    return true;
}

void CStateGuiStart::SubscribeSearch()
{
    Subscribe<&CStateGuiStart::OnSearchSpeak>(Record("search/SpeakPerso"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSearchGo>(Record("search/Window/GoBut"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnLoginTextChanged>(Record(SEARCH_BOX), CEGUI::Window::EventTextChanged.c_str());
    Subscribe<&CStateGuiStart::OnInviterPersoClicked>(Record("search/InviterPerso"), Sdk::GuiEvent::Clicked());
    // Both filters share one handler, which finds its filter through the parent of the clicked
    // window.
    Subscribe<&CStateGuiStart::OnSearchFilterOpen>(Record("search/Window/Filter1/Open"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnSearchFilterOpen>(Record("search/Window/Filter2/Open"), Sdk::GuiEvent::Clicked());
    for (int i = 1; i <= 2; ++i)
        Subscribe<&CStateGuiStart::OnSearchKindChosen>(Record(EntryName("search/Window/Filter1", i)),
                                                       Sdk::GuiEvent::Clicked());
    for (int i = 1; i <= 4; ++i)
        Subscribe<&CStateGuiStart::OnSearchClassChosen>(Record(EntryName(CLASS_FILTER, i)), Sdk::GuiEvent::Clicked());
    for (const char* szButton :
         {"search/SpeakPerso", "search/InviterPerso", "search/InviterGroupePerso", "search/SpeakLeadGuild",
          "search/InviterPartiePerso", "search/SendLeadGuild", "search/Window/GoBut"})
        SubscribeHandCursor(Record(szButton));
}

// Opens the list of the filter, or closes it if it is open.
bool CStateGuiStart::OnSearchFilterOpen(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pOpen = EventWindow(args);
    CEGUI::Window* pFilter = pOpen != nullptr ? pOpen->getParent() : nullptr;
    // getChild throws on a name it does not find, so the child is tested for first.
    if (pFilter != nullptr && pFilter->isChild("List"))
    {
        CEGUI::Window* pList = pFilter->getChild("List");
        pList->setVisible(!pList->isVisible());
        // An opened list is raised so that its neighbours do not cover it.
        if (pList->isVisible())
            pList->moveToFront();
    }
    return true;
}

// The chosen entry's text goes to the filter's current text, the list closes.
static int ChooseFilterEntry(const CEGUI::EventArgs& args)
{
    // Climbs from the entry to its list and on to the filter, so one function serves both filters.
    // The result is the entry's window ID, or 0 when the climb fails; the callers ignore numbers
    // outside their range, so the mode or class then stays unchanged.
    CEGUI::Window* pEntry = EventWindow(args);
    CEGUI::Window* pList = pEntry != nullptr ? pEntry->getParent() : nullptr;
    CEGUI::Window* pFilter = pList != nullptr ? pList->getParent() : nullptr;
    if (pFilter == nullptr)
        return 0;
    pList->setVisible(false);
    if (pFilter->isChild("CurrentFilter/Text"))
        pFilter->getChild("CurrentFilter/Text")->setText(pEntry->getText());
    return static_cast<int>(pEntry->getID());
}

bool CStateGuiStart::OnSearchKindChosen(const CEGUI::EventArgs& args)
{
    const int iEntry = ChooseFilterEntry(args);
    if (iEntry == 1)
        SetSearchHeroMode();
    else if (iEntry == 2)
        SetSearchUserMode();
    return true;
}

bool CStateGuiStart::OnSearchClassChosen(const CEGUI::EventArgs& args)
{
    const int iEntry = ChooseFilterEntry(args);
    // Turns the entry number into a position in CLASS_ENTRIES: entry 2, the thief, is stored as 1,
    // and entry 4 as 3, which switches the class filter off.
    if (iEntry >= 1 && iEntry <= 4)
        m_iSearchClassFilter = iEntry - 1;
    return true;
}

// Expects five keys. The old rows go because their first two columns would no longer fit the new
// heads, and their menu entries are removed first, while the cells they were registered with still
// exist.
void CStateGuiStart::SetSearchHeads(const char* const* pszKeys)
{
    RemoveSearchMenuItems(m_bRightClickEnabled);
    ClearSearchResults();
    Show("search/SpeakPerso", true);
    Show("search/InviterPerso", true);
    for (int i = 0; i < 5; ++i)
    {
        // The heads are numbered from 1 in the layout, so key 0 goes to "head1".
        const std::string strHead = "search/Window/searchtitle/head" + std::to_string(i + 1);
        SetLabel(strHead, pszKeys[i]);
        SubscribeByName(SEARCH_OWNER, strHead, pszKeys[i], "", true);
    }
}

void CStateGuiStart::SetSearchHeroMode()
{
    m_eSearchKind = SEARCH_HEROES;
    // Switching to heroes forgets an earlier class choice. Value and shown text are set together,
    // so the filter cannot display one class and send another.
    m_iSearchClassFilter = 3;
    SetLabel("search/Window/Filter2/CurrentFilter/Text", "NOSEARCHCLASSFILTER");
    Show(CLASS_FILTER, true);
    SetSearchHeads(HERO_HEADS);
}

// The class filter keeps its value, but the users request does not read it.
void CStateGuiStart::SetSearchUserMode()
{
    m_eSearchKind = SEARCH_USERS;
    Show(CLASS_FILTER, false);
    SetSearchHeads(USER_HEADS);
}

// Sends the request for the current kind. The rows on show stay until the answer arrives, but
// their right-click entries are removed at once.
bool CStateGuiStart::OnSearchGo(const CEGUI::EventArgs&)
{
    const CEGUI::Window* pBox = GuiData::GetWindow(SEARCH_BOX);
    // A missing box counts as an empty name, and the search is sent all the same.
    const std::string strText = pBox != nullptr ? GuiData::ToStdString(pBox->getText()) : std::string();
    const auto* pOnly = dynamic_cast<const CEGUI::ToggleButton*>(GuiData::GetWindow(ONLY_CONNECTED));
    const bool bOnlyConnected = pOnly != nullptr && pOnly->isSelected();
    RemoveSearchMenuItems(m_bRightClickEnabled);
    if (m_eSearchKind == SEARCH_HEROES)
    {
        GC::Hero::RequestSearchHeroes kRequest;
        kRequest.set_nbresults(SocialRows::MAX_SEARCH_ROWS);
        kRequest.set_heronamefilter(strText);
        // The request counts classes from 1: the thief, stored as 1, is sent as 2. With 3 the
        // field is left unset.
        if (m_iSearchClassFilter != 3)
            kRequest.set_classfilter(static_cast<GC::Hero::HeroClass>(m_iSearchClassFilter + 1));
        // Connected covers two states, so both are added. Without the tick no status is sent and
        // the answer is not narrowed by it.
        if (bOnlyConnected)
            for (const char* szStatus : {"Online", "Playing"})
                kRequest.add_statusfilter(szStatus);
        kRequest.set_searchoffset(0);
        SendGameCenterRequest(kRequest);
    }
    else
    {
        GC::AccountManagement::RequestSearchUsers kRequest;
        kRequest.set_nbresults(SocialRows::MAX_SEARCH_ROWS);
        kRequest.set_namefilter(strText);
        if (bOnlyConnected)
            for (const char* szStatus : {"Online", "Playing"})
                kRequest.add_statusfilter(szStatus);
        kRequest.set_searchoffset(0);
        SendGameCenterRequest(kRequest);
    }
    // Stays up until one of the two answer handlers closes it under the same BOX_SEARCH.
    ShowWaitBox("TITLE_SEARCHINPROGRESS", "TEXT_SEARCHINPROGRESS", BOX_SEARCH);
    return true;
}

// The kept rows and the list's windows are emptied together, because a window's ID is the index of
// its kept row. Pointers from GetSelectedSearchRow are void after this.
void CStateGuiStart::ClearSearchResults()
{
    m_vSearchRows.clear();
    if (CEGUI::Window* pList = GuiData::GetWindow(SEARCH_LIST))
        GuiData::ClearList(pList);
}

// Serves two requests: the count asked at opening and the player's search. The cast is unchecked,
// so it must be registered for EventUserSearch alone.
bool CStateGuiStart::OnUserSearchEvent(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventUserSearch*>(pMessage);
    // Done before any early return, so neither an error nor a change of screen leaves the wait box
    // standing.
    CloseWaitBox(BOX_SEARCH);
    if (kEvent.HasError())
    {
        ShowNoResult();
        return true;
    }
    const auto& kAnswer = kEvent.GetData();
    // The player may have left the screen before the answer came; its rows then have no place to
    // go.
    if (m_eCurrentScreen != SEARCH)
        return true;
    // Refreshed by each answer that gets this far, so a search updates the number too. An answer
    // without the field shows 0.
    if (CEGUI::Window* pCount = GuiData::GetWindow("search/Window/ConnectedCount"))
        pCount->setText(Sdk::GuiUtf8ToCegui(CGuiToolTip::GetFormattedLocalizedText(
            "CONNECTED_COUNT", {{"USER", std::to_string(kAnswer.has_nbusersonline() ? kAnswer.nbusersonline() : 0)}})));
    if (kAnswer.lstusers_size() == 0)
    {
        // The first empty answer after the opening is taken as the one to the count request and
        // passes silently. From the second on, an empty answer clears the rows and shows the box,
        // until GotoSearch resets the flag.
        if (!m_bSearchCountReceived)
        {
            m_bSearchCountReceived = true;
            return true;
        }
        ClearSearchResults();
        ShowNoResult();
        return true;
    }
    ClearSearchResults();
    CEGUI::Window* pList = GuiData::GetWindow(SEARCH_LIST);
    int iRows = 0;
    // The cap is applied here again, so a longer answer than asked for is cut. The counter lives
    // outside the loop because the log reports it.
    for (; iRows < kAnswer.lstusers_size() && iRows < SocialRows::MAX_SEARCH_ROWS; ++iRows)
        AddSearchResultRow(SocialRows::MakeSearchRow(kAnswer.lstusers(iRows)), pList, iRows, true);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Search: %d player(s) listed", iRows);
    return true;
}

bool CStateGuiStart::OnHeroSearchEvent(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventHeroSearch*>(pMessage);
    CloseWaitBox(BOX_SEARCH);
    if (kEvent.HasError())
    {
        ShowNoResult();
        return true;
    }
    if (m_eCurrentScreen != SEARCH)
        return true;
    const auto& kAnswer = kEvent.GetData();
    // Cleared before the empty test, so old results do not remain behind the no-result box. No
    // flag is needed as for users, since the count request is not a hero search.
    ClearSearchResults();
    if (kAnswer.lstheroes_size() == 0)
    {
        ShowNoResult();
        return true;
    }
    CEGUI::Window* pList = GuiData::GetWindow(SEARCH_LIST);
    int iRows = 0;
    for (; iRows < kAnswer.lstheroes_size() && iRows < SocialRows::MAX_SEARCH_ROWS; ++iRows)
        AddSearchResultRow(SocialRows::MakeSearchRow(kAnswer.lstheroes(iRows)), pList, iRows, false);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Search: %d hero(es) listed", iRows);
    return true;
}

// Makes the windows of one result and keeps its data. bUsers tells which of the first two columns
// holds the user name. The caller clears the old results first and counts iIndex up from 0.
void CStateGuiStart::AddSearchResultRow(const SocialRows::SSearchResultRow& kRow, CEGUI::Window* pList, int iIndex,
                                        bool bUsers)
{
    auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(pList);
    if (pItems == nullptr)
        return;
    // Ten characters of prefix, at most 11 for the int and the closing zero make 22 of 32.
    char szName[32];
    std::snprintf(szName, sizeof(szName), "SearchRow_%d", iIndex);
    auto* pRow = dynamic_cast<CEGUI::ItemEntry*>(
        CreateMenuWindow(iIndex % 2 == 1 ? "ThalkLook/SmallListboxItemRed10" : "ThalkLook/SmallListboxItem", szName));
    if (pRow == nullptr)
        return;
    // GetSelectedSearchRow takes this ID as the position in m_vSearchRows.
    pRow->setID(static_cast<CEGUI::uint>(iIndex));
    pRow->setSelectable(true);
    pRow->setHeight(CEGUI::UDim(0.0f, m_fListItemHeight));
    pRow->setWidth(CEGUI::UDim(1.0f, 0.0f));
    // In the order of the heads. A class key equal to NO_VALUE is shown as it stands, because it
    // is not a key to look up; the status comes with its own markup and so is not escaped.
    const CEGUI::String astrTexts[5] = {
        Shown(kRow.m_strFirst), Shown(kRow.m_strSecond),
        kRow.m_strClassKey == SocialRows::NO_VALUE ? CEGUI::String(SocialRows::NO_VALUE)
                                                   : Label(kRow.m_strClassKey.c_str()),
        Sdk::GuiUtf8ToCegui(SocialRows::GetSearchStatusMarkup(
            kRow.m_iStatus, [](const char* szKey) { return GuiData::ToStdString(GuiData::GetLocalizedText(szKey)); })),
        Shown(kRow.m_strGuild)};
    // With right clicks off the pointer stays null and the cells register nothing.
    CGuiRightClickManager* pMenu = m_bRightClickEnabled ? CGuiRightClickManager::GetInstance() : nullptr;
    for (int i = 0; i < 5; ++i)
    {
        CEGUI::Window* pCell = CreateMenuWindow("ThalkLook/StaticText", std::string(szName) + CELL_SUFFIXES[i]);
        if (pCell == nullptr)
            continue;
        pCell->setProperty("Font", "Qlassik_TB-7");
        pCell->setProperty("InheritsAlpha", "False");
        pCell->setXPosition(CEGUI::UDim(m_afSearchColumns[2 * i], 0.0f));
        pCell->setWidth(CEGUI::UDim(m_afSearchColumns[2 * i + 1], 0.0f));
        pCell->setHeight(CEGUI::UDim(1.0f, 0.0f));
        // The status is the game's own coloured text; the rest is shown as it came.
        if (i == 3)
            Sdk::SetGuiText(*pCell, GuiData::ToStdString(astrTexts[i]));
        else
            pCell->setText(astrTexts[i]);
        pRow->addChild(pCell);
        if (i < 2)
        {
            // The two name cells stay enabled for the right-click menu, yet let the mouse through,
            // so a click on a name still selects the row. The other three cells are disabled and
            // do not stand in the way either.
            pCell->setMousePassThroughEnabled(true);
            // The cell that shows the user name is of kind 1, the hero's of kind 0.
            const bool bUserCell = (i == 0) == bUsers;
            // With users, cell 0 registers as 1 and cell 1 as 0; with heroes it is the other way
            // round. Both cells carry the IDs and names of the same row, so the menu knows user
            // and hero from either.
            if (pMenu != nullptr)
                pMenu->RegisterWindow(SEARCH_OWNER, bUserCell ? 1 : 0, pCell, kRow.m_uiUserId,
                                      static_cast<std::int32_t>(kRow.m_uiHeroId), kRow.m_strUserName,
                                      kRow.m_strHeroName);
        }
        else
        {
            pCell->setEnabled(false);
        }
    }
    pItems->addItem(pRow);
    GuiData::PassWheelToList(pRow);
    // Keeps a copy, since the callers pass a temporary that is gone after the call.
    m_vSearchRows.push_back(kRow);
}

// Null when nothing is selected or the ID lies beyond the kept rows. The pointer leads into
// m_vSearchRows, so it should be used at once and not stored.
const SocialRows::SSearchResultRow* CStateGuiStart::GetSelectedSearchRow() const
{
    const auto* pList = dynamic_cast<const CEGUI::ItemListbox*>(GuiData::GetWindow(SEARCH_LIST));
    const CEGUI::ItemEntry* pRow = pList != nullptr ? pList->getLastSelectedItem() : nullptr;
    if (pRow == nullptr || pRow->getID() >= m_vSearchRows.size())
        return nullptr;
    return &m_vSearchRows[pRow->getID()];
}

bool CStateGuiStart::OnSearchSpeak(const CEGUI::EventArgs&)
{
    const SocialRows::SSearchResultRow* pRow = GetSelectedSearchRow();
    // Without a selection SpeakTo gets an empty name.
    SpeakTo(pRow != nullptr ? pRow->m_strUserName : std::string());
    return true;
}

// Rows, menu entries and subscriptions go before the layout is unloaded, while the windows they
// belong to can still be found.
bool CStateGuiStart::CloseSearch()
{
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Search"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    ClearSearchResults();
    RemoveSearchMenuItems(m_bRightClickEnabled);
    RemoveSubscriptions(SEARCH_OWNER);
    UnsubscribeByName(SEARCH_OWNER);
    UnloadScreenLayout("search.layout");
    // The cursor is reset because the screen may close with the pointer over a button that had set
    // the hand cursor.
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}
} // namespace Thalk
