// The join-game screen: the game center's games found by the filters, or the
// hosts that answered on the local network, one row each; joining the
// selected one.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Lobby/LobbyNames.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace Thalk
{
namespace
{
using LobbyNames::ADVISED;
using LobbyNames::GAME_MODES;
using LobbyNames::GAME_TYPES;
using LobbyNames::SKINS;
// The entry at position i stands for 2 * (i + 1) players, and OnJoinPlayersSelected relies on this
// step of two when it turns an entry's ID back into a number.
constexpr const char* PLAYERS[] = {"2", "4", "6", "8", "10"};
// Even rows take the first look and odd rows the second. CreateJoinListRow casts the windows it
// makes from these to CEGUI::ItemEntry, so each look must be an item entry type.
constexpr const char* ROW_LOOKS[] = {"ThalkLook/SmallListboxItem", "ThalkLook/SmallListboxItemRed10"};
constexpr const char* ROW_FONT = "Qlassik_TB-7";
constexpr const char* PADLOCK_CLOSED = "TEXTURE_GUI/CadenasClose";
constexpr const char* PADLOCK_OPEN = "TEXTURE_GUI/CadenasOpen";
constexpr const char* JOIN_ROOT = "Join";
// The game list's column heads' hover hints.
constexpr std::pair<const char*, const char*> HEAD_HINTS[] = {
    {"Join/Window/listtitle/Name", "MAPUSERNAME"},  {"Join/Window/listtitle/carte", "MAPNAME"},
    {"Join/Window/listtitle/mode", "MAPMODE"},      {"Join/Window/listtitle/skin", "MAPSKIN"},
    {"Join/Window/listtitle/type", "MAPTYPE"},      {"Join/Window/listtitle/Full", "MAPFULL"},
    {"Join/Window/listtitle/Private", "MAPROUNDS"}, {"Join/Window/listtitle/Difficulty", "MAPDIFFICULTY"},
    {"Join/Window/listtitle/Advise", "MAPADVISE"},
};
constexpr const char* PADLOCK_WINDOW = "Padlock";
// The row height as a share of the screen's height: on a surface 1080 pixels high a row is 1080 *
// 0.021 = 22.68 pixels.
constexpr float ROW_HEIGHT_SHARE = 0.021f;

// The row cells, in the column order of the template row, with their alignment.
struct SJoinCell
{
    // Ends the cell's window name, as in "ItemListHost_0MapName", and is the key by which
    // GetJoinCellText finds a column.
    const char* m_szSuffix;
    // The name of the child of the template row "/Item" that ReadJoinColumns measures for this
    // column.
    const char* m_szTemplate;
    // Null leaves the cell's HorzFormatting as its look sets it.
    const char* m_szAlign;
};
// The position here is the column's index everywhere: in EJoinColumn, in m_aJoinColumns and in a
// row's m_akCells. A column added or moved here must be added or moved in the enum too, and an
// entry left out would leave null names that the string building cannot take.
constexpr SJoinCell CELLS[CStateGuiStart::JOIN_COLUMNS] = {
    {"PartyName", "Name", nullptr},          {"MapName", "Map", "LeftAligned"},
    {"Mode", "Mode", "LeftAligned"},         {"Skin", "Skin", "LeftAligned"},
    {"Type", "Type", "LeftAligned"},         {"Full", "Full", "CentreAligned"},
    {"Private", "Private", "CentreAligned"}, {"Difficulty", "Difficulty", "CentreAligned"},
    {"Advise", "Advise", "CentreAligned"},
};
// Their places in CELLS.
enum EJoinColumn
{
    COLUMN_NAME,
    COLUMN_MAP,
    COLUMN_MODE,
    COLUMN_SKIN,
    COLUMN_TYPE,
    COLUMN_FULL,
    COLUMN_PRIVATE,
    COLUMN_DIFFICULTY,
    COLUMN_ADVISE
};

// Window text of the screen: label keys, localised.
constexpr std::pair<const char*, const char*> TEXTS[] = {
    {"Join/Window/Bando/Titre", "FINDGAME"},
    {"Join/Window/TitleSearch", "SEARCH"},
    {"Join/Window/listtitle/Name", "MAPNAME"},
    {"Join/Window/listtitle/carte", "MAP"},
    {"Join/Window/listtitle/mode", "GAMEMODE"},
    {"Join/Window/listtitle/skin", "SKIN"},
    {"Join/Window/listtitle/type", "GAMETYPE"},
    {"Join/Window/listtitle/Full", "FULL"},
    {"Join/Window/listtitle/Private", "ROUNDS"},
    {"Join/Window/listtitle/Difficulty", "DIFFICULTY"},
    {"Join/Window/listtitle/Advise", "ADVISE"},
    {"Join/Window/Game", "GAMEMODE"},
    {"Join/Window/NbrPlayer", "MAXPLAYERs"},
    {"Join/Window/Skin", "SKIN"},
    {"Join/Window/Type", "GAMETYPE"},
    {"Join/Window/Full", "SHOWFULL"},
    {"Join/Window/Private", "PRIVATE"},
    {"Join/LaunchButton/Button", "JOINGAME"},
};

// The format must use %lld for its arguments, as both are passed as long long. A format with one
// placeholder ignores the second argument, and a result longer than 63 characters is cut.
std::string Format(const char* szFormat, long long iFirst, long long iSecond = 0)
{
    char szText[64];
    std::snprintf(szText, sizeof(szText), szFormat, iFirst, iSecond);
    return szText;
}

std::string Localized(const std::string& strLabel)
{
    return GuiData::ToStdString(GuiData::GetLocalizedText(strLabel));
}

CEGUI::ItemListBase* JoinList()
{
    return dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(CStateGuiStart::JOIN_LIST));
}

// Gives -1 when the event carries no window. The filter handlers take IDs from 1 and the row click
// takes them from 0, so -1 falls outside both ranges.
int EventWindowId(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr && pArgs->window != nullptr ? static_cast<int>(pArgs->window->getID()) : -1;
}

// The level record's difficulty and advised size as the rows show them.
std::pair<std::string, std::string> LevelColumns(const std::string& strLevel)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // Both branches give an iterator to compare with the end of GetLevels, so a name refused by
    // IsSafeLevelName takes the same path as an unknown level and is never looked up.
    const auto it = IsSafeLevelName(strLevel) ? pData->GetLevelInfo(strLevel, false) : pData->GetLevels().end();
    if (it == pData->GetLevels().end())
        return {"?", LobbyNames::At(ADVISED, 4)};
    const LevelRecord& kLevel = it->second.second;
    // Stored difficulties count from 0 and are shown from 1: 0 gives "1 / 3" and 2 gives "3 / 3".
    // A value outside 0 to 2 shows "?".
    const std::string strDifficulty =
        kLevel.iDifficulty >= 0 && kLevel.iDifficulty <= 2 ? Format("%lld / 3", kLevel.iDifficulty + 1) : "?";
    return {strDifficulty, LobbyNames::At(ADVISED, kLevel.iAdvisedPlayers)};
}
} // namespace

// Opens the screen and brings its state to the defaults before anything can read it: filters, row
// height and column places first, then the widgets, their subscriptions, and last the first
// request for games. Returns false, with the join state untouched, when the screen cannot be
// opened.
bool CStateGuiStart::GotoJoin()
{
    if (!OpenScreen(JOIN, true))
        return false;
    // For the mode and the skin 3 means no restriction: RequestGameSearch leaves the field out of
    // the search. These defaults must agree with the initial texts BuildJoinFilters shows.
    m_iJoinModeFilter = 3;
    m_iJoinTypeFilter = 4;
    m_uiJoinMaxPlayers = 10;
    m_iJoinSkinFilter = 3;
    m_bJoinRestricted = false;
    m_bJoinShowFull = true;
    m_strJoinSearchText.clear();
    m_fJoinListTimer = 0.0f;
    // No list has -1 rows, so the first LogJoinRows after opening writes a line even when the list
    // is empty.
    m_iJoinRowsLogged = -1;
    // Needed before the first row is made, since CreateJoinListRow and SetJoinPadlock both size by
    // it.
    m_fJoinRowHeight =
        CEGUI::System::getSingleton().getDefaultGUIContext().getSurfaceSize().d_height * ROW_HEIGHT_SHARE;
    GuiData::SetVisibleByName("Join/Window/Bando/Titre/Quick", false);
    GuiData::SetVisibleByName("Join/Window/Bando/Titre/GoButton", false);
    for (const char* szShown : {"Filter1", "Filter3", "Filter5", "Game", "NbrPlayer", "Skin", "Full"})
        GuiData::SetVisibleByName(std::string("Join/Window/") + szShown, true);
    for (const char* szHidden : {"Filter2", "Type", "Private"})
        GuiData::SetVisibleByName(std::string("Join/Window/") + szHidden, false);
    if (auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(JOIN_LIST)))
        pList->setMultiSelectEnabled(false);
    // The template row only lends its cells' places to ReadJoinColumns and is not shown as a game.
    GuiData::SetVisibleByName(std::string(JOIN_LIST) + "/Item", false);
    // Must come before the first request: rows copy these places when they are made and are not
    // laid out again afterwards.
    ReadJoinColumns();
    for (const auto& kText : TEXTS)
        GuiData::SetTextByName(kText.first, GuiData::GetLocalizedText(kText.second));
    BuildJoinFilters();
    // Ticked to agree with m_bJoinShowFull, and before SubscribeJoinWindows hooks the box, so that
    // setting the start state cannot run a search of its own.
    if (auto* pFull = dynamic_cast<CEGUI::ToggleButton*>(GuiData::GetWindow("Join/Window/CheckBoxFull")))
        pFull->setSelected(true);
    GuiData::SetVisibleByName("Join/Window/CheckPrivate", false);
    SubscribeJoinWindows();
    // The answers come later: an online search ends in OnSearchGameEvent, and LAN hosts are read
    // in OnLanGameRefresh.
    if (IsOnline())
    {
        RequestGameSearch();
    }
    else
    {
        AskLanJoinList();
    }
    return true;
}

// Starts the LAN list afresh. The known hosts are forgotten and the list brought in line with that
// before the network is asked, so a host that no longer answers does not keep its row. A failed
// request is only logged, and the list stays as it was after the clearing.
void CStateGuiStart::AskLanJoinList()
{
    CStartMenuHost* pHost = GetStartMenuHost();
    if (pHost == nullptr)
        return;
    pHost->ClearLanHosts();
    UpdateLanJoinList(pHost->GetLanHosts());
    if (!pHost->AskLanForHosts())
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Join: the LAN could not be asked for its hosts");
}

// Keeps only the relative part of each template cell's position and width, which lets the columns
// follow the list's width. A cell the layout lacks leaves its column's previous values in place.
void CStateGuiStart::ReadJoinColumns()
{
    for (int i = 0; i < JOIN_COLUMNS; ++i)
    {
        CEGUI::Window* pCell = GuiData::GetWindow(std::string(JOIN_LIST) + "/Item/" + CELLS[i].m_szTemplate);
        if (pCell == nullptr)
            continue;
        m_aJoinColumns[i].m_fX = pCell->getXPosition().d_scale;
        m_aJoinColumns[i].m_fWidth = pCell->getWidth().d_scale;
    }
}

// Makes one drop-down for each filter from a local table. The entries are in the order of the name
// tables, and the handlers turn the chosen entry's ID, counted from 1, back into an index of those
// tables.
void CStateGuiStart::BuildJoinFilters()
{
    struct SFilter
    {
        const char* m_szBase;
        std::vector<std::string> m_vEntries;
        std::string m_strInitial;
        // Called on this object when an entry is chosen; SetCallBack binds it below.
        bool (CStateGuiStart::*m_pfnHandler)(const CEGUI::EventArgs&);
    };
    const auto Localize = [](const char* const* pBegin, const char* const* pEnd)
    {
        std::vector<std::string> vEntries;
        for (const char* const* p = pBegin; p != pEnd; ++p)
            vEntries.push_back(Localized(std::string("JOINGAME_") + *p));
        return vEntries;
    };
    // The mode, type and skin filters open on this text, which fits the "any" values GotoJoin
    // sets.
    const std::string strAny = Localized("JOINGAME_Unknown");
    const SFilter FILTERS[] = {
        {"Join/Window/Filter1", Localize(std::begin(GAME_MODES), std::end(GAME_MODES)), strAny,
         &CStateGuiStart::OnJoinModeSelected},
        {"Join/Window/Filter2", Localize(std::begin(GAME_TYPES), std::end(GAME_TYPES)), strAny,
         &CStateGuiStart::OnJoinTypeSelected},
        {"Join/Window/Filter3", std::vector<std::string>(std::begin(PLAYERS), std::end(PLAYERS)), "10",
         &CStateGuiStart::OnJoinPlayersSelected},
        {"Join/Window/Filter5", Localize(std::begin(SKINS), std::end(SKINS)), strAny,
         &CStateGuiStart::OnJoinSkinSelected},
    };
    m_vpJoinFilters.clear();
    for (const SFilter& kFilter : FILTERS)
    {
        const std::string strBase = kFilter.m_szBase;
        GuiData::SetTextByName(strBase + "/CurrentFilter/Text", kFilter.m_strInitial);
        // The last argument is the list's own position, 0 for Filter1 up to 3 for Filter5, as it
        // is taken before the push_back.
        auto pList = std::make_shared<MarrakBlueList>(JOIN_ROOT, strBase + "/CurrentFilter", strBase + "/Open",
                                                      strBase + "/CurrentFilter/Text", kFilter.m_vEntries, true, false,
                                                      static_cast<std::uint32_t>(m_vpJoinFilters.size()));
        pList->SetCallBack(this, kFilter.m_pfnHandler, false);
        m_vpJoinFilters.push_back(std::move(pList));
    }
}

void CStateGuiStart::SubscribeJoinWindows()
{
    // The button shares the check box's handler, which reads the box again and then sends a
    // search, so a click on it is a plain new search.
    Subscribe<&CStateGuiStart::OnJoinFullChanged>(Record("Join/Window/GoButton"), "Clicked");
    Subscribe<&CStateGuiStart::OnJoinFullChanged>(Record("Join/Window/CheckBoxFull"), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnJoinPrivateChanged>(Record("Join/Window/CheckPrivate"), "CheckStateChanged");
    Subscribe<&CStateGuiStart::OnJoinLaunchClicked>(Record(JOIN_LAUNCH), "Clicked");
    Subscribe<&CStateGuiStart::OnJoinSearchTextChanged>(Record("Join/Window/Search"),
                                                        CEGUI::Window::EventTextChanged.c_str());
    SubscribeHints(JOIN_ROOT, HEAD_HINTS);
}

// Takes the screen down in the reverse sense of GotoJoin. Subscriptions and rows go before the
// layout is unloaded, because ReleaseJoinRows finds the list by its name in that layout and the
// row records hold plain pointers to windows inside it.
bool CStateGuiStart::CloseJoin()
{
    m_vpJoinFilters.clear();
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/SearchButton"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    UnsubscribeByName(JOIN_ROOT);
    RemoveSubscriptions(JOIN_ROOT);
    ReleaseJoinRows();
    // These entries point at the row windows just cleared from the list, so they must not outlive
    // them.
    m_vLanRows.clear();
    UnloadScreenLayout(GetScreenLayout(JOIN));
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}

// Builds the search from the current filters, leaving out each one that does not restrict. With
// GotoJoin's defaults it carries a maximum of 10 players, restricted false and show full true, but
// no mode, skin or name. The result only tells how the sending went; the games arrive in
// OnSearchGameEvent.
bool CStateGuiStart::RequestGameSearch()
{
    GC::Matchmaking::RequestSearchGame kSearch;
    // The message counts modes from 1 and the filter from 0: the second entry in the list has ID
    // 2, is stored as 1 and sent as 2.
    if (m_iJoinModeFilter != 3)
        kSearch.set_gamemode(static_cast<GC::Matchmaking::GameMode>(m_iJoinModeFilter + 1));
    if (m_iJoinSkinFilter != 3)
        kSearch.set_levelskin(LobbyNames::At(SKINS, m_iJoinSkinFilter));
    if (m_uiJoinMaxPlayers >= 2 && m_uiJoinMaxPlayers <= 10)
        kSearch.set_maxplayers(m_uiJoinMaxPlayers);
    kSearch.set_restricted(m_bJoinRestricted);
    kSearch.set_showfull(m_bJoinShowFull);
    if (!m_strJoinSearchText.empty())
        kSearch.set_gamename(m_strJoinSearchText);
    return SendGameCenterRequest(kSearch);
}

// The entry's ID counts from 1, so the fourth entry gives 3, the "any" value. An ID out of range
// keeps the old filter, and the search is sent all the same.
bool CStateGuiStart::OnJoinModeSelected(const CEGUI::EventArgs& args)
{
    const int iEntry = EventWindowId(args);
    if (iEntry >= 1 && iEntry <= 4)
        m_iJoinModeFilter = iEntry - 1;
    return RequestGameSearch();
}

bool CStateGuiStart::OnJoinTypeSelected(const CEGUI::EventArgs& args)
{
    const int iEntry = EventWindowId(args);
    if (iEntry >= 1 && iEntry <= 5)
        m_iJoinTypeFilter = iEntry - 1;
    return RequestGameSearch();
}

bool CStateGuiStart::OnJoinPlayersSelected(const CEGUI::EventArgs& args)
{
    const int iEntry = EventWindowId(args);
    // The entry's ID is half the number it shows: entry 3 reads "6" and gives 2 * 3 = 6.
    if (iEntry >= 1 && iEntry <= 5)
        m_uiJoinMaxPlayers = static_cast<std::uint32_t>(2 * iEntry);
    return RequestGameSearch();
}

bool CStateGuiStart::OnJoinSkinSelected(const CEGUI::EventArgs& args)
{
    const int iEntry = EventWindowId(args);
    if (iEntry >= 1 && iEntry <= 4)
        m_iJoinSkinFilter = iEntry - 1;
    return RequestGameSearch();
}

// Reads the box's state from the window instead of the event, so it also serves the go button. A
// box that is not found keeps the last value.
bool CStateGuiStart::OnJoinFullChanged(const CEGUI::EventArgs&)
{
    if (auto* pFull = dynamic_cast<CEGUI::ToggleButton*>(GuiData::GetWindow("Join/Window/CheckBoxFull")))
        m_bJoinShowFull = pFull->isSelected();
    RequestGameSearch();
    return true;
}

bool CStateGuiStart::OnJoinPrivateChanged(const CEGUI::EventArgs&)
{
    if (auto* pPrivate = dynamic_cast<CEGUI::ToggleButton*>(GuiData::GetWindow("Join/Window/CheckPrivate")))
        m_bJoinRestricted = pPrivate->isSelected();
    RequestGameSearch();
    return true;
}

// Builds a row as a tree, the list entry holding one button that fills it and the button holding
// the cells, then records it in m_vkJoinRows. The cells are left empty for the caller to fill.
// Null means no usable row, and then no record is kept. The record is appended to the vector, so
// SJoinRow pointers taken earlier may dangle after this call.
CEGUI::Window* CStateGuiStart::CreateJoinListRow()
{
    CEGUI::ItemListBase* pList = JoinList();
    if (pList == nullptr)
        return nullptr;
    // The count before adding becomes the row's index, its name and its button's ID. Names stay
    // distinct only while the existing rows are numbered 0 to count - 1 without gaps, which
    // NumberJoinRows restores after a row is dropped from the middle.
    const int iRow = static_cast<int>(pList->getItemCount());
    CEGUI::Window* pRow = nullptr;
    SJoinRow kRow;
    Sdk::GuiGuard(
        "making a join list row",
        [&]
        {
            CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
            pRow = kWindows.createWindow(ROW_LOOKS[iRow % 2], Format("ItemListHost_%lld", iRow));
            pRow->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(0.0f, m_fJoinRowHeight)));
            CEGUI::Window* pButton =
                kWindows.createWindow("ThalkLook/ListButton", Format("ItemListHost_%lldButton", iRow));
            // The button is faint at 0.4, and the cells below refuse inherited alpha as well, so
            // their text is not faded along with it.
            pButton->setProperty("InheritsAlpha", "False");
            pButton->setProperty("Alpha", "0.4");
            // This is the row's index, which OnJoinRowClick reads back. It is not the game's ID;
            // FillJoinRows puts that on the row window.
            pButton->setID(static_cast<CEGUI::uint>(iRow));
            pButton->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
            for (int i = 0; i < JOIN_COLUMNS; ++i)
            {
                CEGUI::Window* pCell = kWindows.createWindow("ThalkLook/StaticText",
                                                             Format("ItemListHost_%lld", iRow) + CELLS[i].m_szSuffix);
                if (CEGUI::FontManager::getSingleton().isDefined(ROW_FONT))
                    pCell->setFont(ROW_FONT);
                pCell->setProperty("InheritsAlpha", "False");
                pCell->setProperty("FrameEnabled", "false");
                pCell->setProperty("BackgroundEnabled", "false");
                if (CELLS[i].m_szAlign != nullptr)
                    pCell->setProperty("HorzFormatting", CELLS[i].m_szAlign);
                pCell->setXPosition(CEGUI::UDim(m_aJoinColumns[i].m_fX, 0.0f));
                pCell->setSize(CEGUI::USize(CEGUI::UDim(m_aJoinColumns[i].m_fWidth, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
                // The cells cover the button, so they are disabled and let the mouse through;
                // clicks and double clicks then reach the button, where the handlers are.
                pCell->setDisabled(true);
                pCell->setMousePassThroughEnabled(true);
                pButton->addChild(pCell);
                kRow.m_akCells[i].m_pWindow = pCell;
            }
            pRow->addChild(pButton);
            static_cast<CEGUI::ItemEntry*>(pRow)->setSelectable(true);
            pList->addItem(static_cast<CEGUI::ItemEntry*>(pRow));
        });
    // pRow lives outside the guarded block, so it may be set although the block did not finish. A
    // row without its button would have nothing to click and no cells to show.
    if (pRow == nullptr || pRow->getChildCount() == 0)
        return nullptr;
    kRow.m_pRow = pRow;
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pRecord->Attach(pRow->getChildAtIdx(0)))
    {
        Subscribe<&CStateGuiStart::OnJoinRowDoubleClick>(pRecord.get(), "MouseDoubleClick");
        Subscribe<&CStateGuiStart::OnJoinRowClick>(pRecord.get(), "MouseClick");
        if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        {
            pGui->RegisterWindowInputs(pRecord.get());
            pGui->RegisterRollOverSound(pRecord.get());
        }
        // Kept so that ReleaseJoinRows and DropJoinRow can unsubscribe the button. If attaching
        // failed it stays null, and both of them check for that.
        kRow.m_pButton = std::move(pRecord);
    }
    m_vkJoinRows.push_back(std::move(kRow));
    return pRow;
}

// Gives the record of a row window, or null if there is none. The index shortcut spares a search
// through all records for each row of a fill. The pointer goes into m_vkJoinRows and holds only
// until a row is added or erased.
CStateGuiStart::SJoinRow* CStateGuiStart::FindJoinRow(const CEGUI::Window* pRow)
{
    // Rows are kept in the list's order: the row at its own index first.
    if (const CEGUI::ItemListBase* pList = JoinList(); pList != nullptr && pRow != nullptr)
    {
        const std::size_t uiIndex = pList->getItemIndex(static_cast<const CEGUI::ItemEntry*>(pRow));
        if (uiIndex < m_vkJoinRows.size() && m_vkJoinRows[uiIndex].m_pRow == pRow)
            return &m_vkJoinRows[uiIndex];
    }
    const auto it = std::find_if(m_vkJoinRows.begin(), m_vkJoinRows.end(),
                                 [pRow](const SJoinRow& kRow) { return kRow.m_pRow == pRow; });
    return it != m_vkJoinRows.end() ? &*it : nullptr;
}

// Writes a cell only when its text or the way it is set has changed, so refreshing an unchanged
// list costs no measuring or redrawing of text. bOutside chooses SetGuiOutsideText, used for texts
// that come from other players such as owner, server and level names. iColumn must be an
// EJoinColumn value.
void CStateGuiStart::SetJoinCell(SJoinRow& kRow, int iColumn, const std::string& strText, bool bOutside)
{
    SJoinCellWindow& kCell = kRow.m_akCells[iColumn];
    if (kCell.m_pWindow == nullptr || (kCell.m_bWritten && kCell.m_bOutside == bOutside && kCell.m_strText == strText))
        return;
    // A text wider than its column ends with "..." inside it, as a plate's
    // does, where the column's edge cut it.
    const CEGUI::Font* pFont = kCell.m_pWindow->getFont();
    const std::string strShown =
        pFont != nullptr
            ? GuiData::FitTextToWidth(*pFont, strText, kCell.m_pWindow->getUnclippedInnerRect().get().getWidth())
            : strText;
    const bool bSet =
        bOutside ? Sdk::SetGuiOutsideText(*kCell.m_pWindow, strShown) : Sdk::SetGuiText(*kCell.m_pWindow, strShown);
    // A text that could not be set leaves the cell marked as unwritten, so the next call tries
    // again even with the same text.
    kCell.m_bWritten = bSet;
    kCell.m_bOutside = bOutside;
    // The full text is remembered, not the shortened one. The comparison above is made with full
    // texts, and GetJoinCellText returns them uncut.
    kCell.m_strText = strText;
}

// Shows, changes or hides the padlock in the private column. The lock window is made the first
// time it is needed, then reused and only hidden for NONE. m_ePadlock is set as the last step
// inside the guarded block, so an exception on the way leaves the old state and the next call
// tries again.
void CStateGuiStart::SetJoinPadlock(SJoinRow& kRow, EJoinPadlock ePadlock)
{
    CEGUI::Window* pCell = kRow.m_akCells[COLUMN_PRIVATE].m_pWindow;
    if (pCell == nullptr || kRow.m_ePadlock == ePadlock)
        return;
    Sdk::GuiGuard("showing a padlock",
                  [&]
                  {
                      if (ePadlock == EJoinPadlock::NONE)
                      {
                          if (pCell->isChild(PADLOCK_WINDOW))
                              pCell->getChild(PADLOCK_WINDOW)->setVisible(false);
                          kRow.m_ePadlock = ePadlock;
                          return;
                      }
                      CEGUI::Window* pLock = pCell->isChild(PADLOCK_WINDOW)
                                                 ? pCell->getChild(PADLOCK_WINDOW)
                                                 : CEGUI::WindowManager::getSingleton().createWindow(
                                                       "ThalkLook/StaticImage", PADLOCK_WINDOW);
                      const float fSide = m_fJoinRowHeight;
                      // A box as wide as the row is high, centred in the column: with a row of 22
                      // pixels it runs from 11 pixels left of the middle to 11 right of it, over
                      // the cell's full height.
                      pLock->setArea(CEGUI::URect(CEGUI::UDim(0.5f, -fSide / 2.0f), CEGUI::UDim(0.0f, 0.0f),
                                                  CEGUI::UDim(0.5f, fSide / 2.0f), CEGUI::UDim(1.0f, 0.0f)));
                      pLock->setProperty("FrameEnabled", "false");
                      pLock->setProperty("BackgroundEnabled", "false");
                      pLock->setProperty("Image", ePadlock == EJoinPadlock::CLOSED ? PADLOCK_CLOSED : PADLOCK_OPEN);
                      pLock->setMousePassThroughEnabled(true);
                      pLock->setVisible(true);
                      // Only a lock just created still needs a parent; a reused one is already a
                      // child of the cell.
                      if (!pCell->isChild(PADLOCK_WINDOW))
                          pCell->addChild(pLock);
                      kRow.m_ePadlock = ePadlock;
                  });
}

// Makes names and button IDs match the rows' positions again after some were dropped. With rows 0,
// 1 and 2 and row 1 gone, the old row 2 becomes 1. Without this its click would point past the end
// of the list, and the next new row, named after the count of 2, would take a name already in use.
void CStateGuiStart::NumberJoinRows()
{
    for (std::size_t i = 0; i < m_vkJoinRows.size(); ++i)
    {
        SJoinRow& kRow = m_vkJoinRows[i];
        const std::string strName = Format("ItemListHost_%lld", static_cast<long long>(i));
        // A row that already has the right name is skipped; its button and cells were numbered
        // together with it.
        if (kRow.m_pRow == nullptr || kRow.m_pRow->getName() == strName.c_str())
            continue;
        // Ascending: every later row still has a higher number than this one's new one.
        Sdk::GuiGuard("numbering a join list row",
                      [&]
                      {
                          kRow.m_pRow->setName(strName);
                          if (kRow.m_pRow->getChildCount() == 0)
                              return;
                          CEGUI::Window* pButton = kRow.m_pRow->getChildAtIdx(0);
                          pButton->setName(strName + "Button");
                          pButton->setID(static_cast<CEGUI::uint>(i));
                          for (int iColumn = 0; iColumn < JOIN_COLUMNS; ++iColumn)
                              if (CEGUI::Window* pCell = kRow.m_akCells[iColumn].m_pWindow)
                                  pCell->setName(strName + CELLS[iColumn].m_szSuffix);
                      });
    }
}

// Empties the list and its records. The buttons are unsubscribed first, while their windows still
// exist.
void CStateGuiStart::ReleaseJoinRows()
{
    for (const SJoinRow& kRow : m_vkJoinRows)
        if (kRow.m_pButton != nullptr)
            Unsubscribe(kRow.m_pButton.get());
    m_vkJoinRows.clear();
    if (CEGUI::Window* pList = GuiData::GetWindow(JOIN_LIST))
    {
        // Hidden meanwhile: CEGUI looks for the window under the mouse after
        // each window it destroys, and skips hidden trees.
        const bool bVisible = pList->isVisible();
        pList->setVisible(false);
        GuiData::ClearList(pList);
        pList->setVisible(bVisible);
    }
}

// Removes one row, its record before its window, because FindJoinRow asks the list for the row's
// index. The remaining rows are not renumbered: FillJoinRows drops only from the end, where no gap
// arises, and UpdateLanJoinList calls NumberJoinRows after its drops.
void CStateGuiStart::DropJoinRow(CEGUI::Window* pRow)
{
    // The row goes with its button's record and subscriptions.
    if (SJoinRow* pRecord = FindJoinRow(pRow))
    {
        if (pRecord->m_pButton != nullptr)
            Unsubscribe(pRecord->m_pButton.get());
        // The distance from the start of the vector turns the pointer into an iterator; pRecord is
        // not valid after the erase.
        m_vkJoinRows.erase(m_vkJoinRows.begin() + (pRecord - m_vkJoinRows.data()));
    }
    CEGUI::ItemListBase* pList = JoinList();
    if (pList != nullptr && pRow != nullptr)
    {
        // Hidden first for the reason given in ReleaseJoinRows: CEGUI skips hidden windows when it
        // looks for the one under the mouse.
        pRow->setVisible(false);
        pList->removeItem(static_cast<CEGUI::ItemEntry*>(pRow));
    }
}

void CStateGuiStart::FillJoinList()
{
    // The rows of an online answer are filled again in place; the LAN's
    // rows follow their hosts, so an online answer starts from none.
    if (!m_vLanRows.empty())
        ReleaseJoinRows();
    // Laid out once at the end, not at each row.
    CEGUI::ItemListBase* pList = JoinList();
    if (pList != nullptr)
        pList->beginInitialisation();
    FillJoinRows();
    if (pList != nullptr)
    {
        pList->endInitialisation();
        pList->handleUpdatedItemData();
    }
    LogJoinRows();
}

// Each change of the list's length, not each refresh: a player (and a test)
// reads in the log what the screen lists.
void CStateGuiStart::LogJoinRows()
{
    const int iRows = GetJoinRowCount();
    if (iRows == m_iJoinRowsLogged)
        return;
    m_iJoinRowsLogged = iRows;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Join: %d game(s) listed", iRows);
}

// Writes the found games over the existing rows from the top, makes rows when they run out, and
// drops those left over. Rows have no fixed tie to a game, so everything that depends on the game,
// its selection included, is set again for each row.
void CStateGuiStart::FillJoinRows()
{
    CEGUI::ItemListBase* pList = JoinList();
    if (pList == nullptr)
        return;
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // A level's columns, read once a fill: its skin comes from its file.
    struct CLevelCells
    {
        std::string m_strDifficulty;
        std::string m_strAdvised;
        std::string m_strSkin;
    };
    std::map<std::string, CLevelCells> mapLevels;
    // The keys are compared as addresses, not as text. That suits names handed out from fixed
    // tables; the same word at another address would only be localised once more.
    std::map<const char*, std::string> mapNames;
    // The selection stays with its game, wherever the answer lists it.
    const CEGUI::ItemEntry* pSelected = nullptr;
    for (std::size_t i = 0; i < pList->getItemCount() && pSelected == nullptr; ++i)
        if (pList->getItemFromIndex(i)->isSelected())
            pSelected = pList->getItemFromIndex(i);
    // Kept apart from the ID so that with nothing selected a game whose ID is 0 is not taken for
    // the selected one. The ID is read now because the loop overwrites the rows' IDs.
    const bool bSelected = pSelected != nullptr;
    const CEGUI::uint uiSelected = bSelected ? pSelected->getID() : 0;
    std::size_t uiRows = 0;
    for (const DataInfoManager::GameData& kGame : pData->GetFoundGames())
    {
        // Games already started, and games on levels this player does not have, get no row. The
        // list can therefore be shorter than the number of games the server reports.
        if (kGame.status() == GC::Matchmaking::Started || !pData->HasLevel(kGame.levelname()))
            continue;
        CEGUI::Window* pRow = uiRows < pList->getItemCount() ? pList->getItemFromIndex(uiRows) : CreateJoinListRow();
        if (pRow == nullptr)
            break;
        SJoinRow* pRecord = FindJoinRow(pRow);
        if (pRecord == nullptr)
            break;
        SJoinRow& kRow = *pRecord;
        ++uiRows;
        pRow->setID(kGame.id());
        // Also clears the mark on a row that now shows another game. If game 42 was selected in
        // row 3 and the new answer lists it first, row 0 becomes selected and row 3 does not.
        static_cast<CEGUI::ItemEntry*>(pRow)->setSelected(bSelected && kGame.id() == uiSelected);
        pRow->setVisible(true);
        auto itLevel = mapLevels.find(kGame.levelname());
        if (itLevel == mapLevels.end())
        {
            auto [strDifficulty, strAdvised] = LevelColumns(kGame.levelname());
            itLevel =
                mapLevels
                    .emplace(kGame.levelname(), CLevelCells{std::move(strDifficulty), std::move(strAdvised),
                                                            Localized("CREATEGAME_" + GetLevelSkin(kGame.levelname()))})
                    .first;
        }
        const CLevelCells& kLevel = itLevel->second;
        // The mode's and type's names, looked up once a fill.
        const auto Named = [&mapNames](const char* szName) -> const std::string&
        {
            auto itName = mapNames.find(szName);
            if (itName == mapNames.end())
                itName = mapNames.emplace(szName, Localized(std::string("CREATEGAME_") + szName)).first;
            return itName->second;
        };
        SetJoinCell(kRow, COLUMN_NAME, kGame.ownername(), true);
        SetJoinCell(kRow, COLUMN_MAP, kGame.levelname(), true);
        // The message's mode counts from 1, so 1 is taken off for the table, the reverse of what
        // RequestGameSearch does. The type is used as an index as it stands.
        SetJoinCell(kRow, COLUMN_MODE, Named(LobbyNames::At(GAME_MODES, kGame.gamemode() - 1)));
        SetJoinCell(kRow, COLUMN_SKIN, kLevel.m_strSkin);
        SetJoinCell(kRow, COLUMN_TYPE, Named(LobbyNames::At(GAME_TYPES, kGame.gametype())));
        SetJoinCell(kRow, COLUMN_FULL, Format("%lld/%lld", kGame.nbplayers(), kGame.maxplayers()));
        SetJoinCell(kRow, COLUMN_ADVISE, kLevel.m_strAdvised);
        SetJoinCell(kRow, COLUMN_DIFFICULTY, kLevel.m_strDifficulty);
        // Rounds and padlock share this column: a restricted game shows an empty text under a
        // closed padlock, any other its number of rounds and no padlock.
        SetJoinCell(kRow, COLUMN_PRIVATE, kGame.restricted() ? std::string() : Format("%lld", kGame.nbrounds()));
        SetJoinPadlock(kRow, kGame.restricted() ? EJoinPadlock::CLOSED : EJoinPadlock::NONE);
    }
    // Taken from the end, so the rows that stay keep their index, name and button ID.
    while (pList->getItemCount() > uiRows)
        DropJoinRow(pList->getItemFromIndex(pList->getItemCount() - 1));
}

// Refreshes the screen after a search. An answer that comes when another screen is open, or one
// with an error, changes nothing, so the last good list stays. The event is only used for the
// count; the rows come from the games held by DataInfoManager.
bool CStateGuiStart::OnSearchGameEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventSearchGame*>(pMessage);
    if (m_eCurrentScreen != JOIN || pEvent->HasError())
        return true;
    CEGUI::Window* pCount = GuiData::GetWindow("Join/Window/NbGame");
    const CGameCenterHost* pTexts = GetGameCenterHost();
    if (pCount != nullptr && pCount->isEffectiveVisible() && pTexts != nullptr)
        Sdk::SetGuiOutsideText(*pCount,
                               pTexts->GetFormattedText(pEvent->GetData().nbgames() == 1 ? "NB_GAME" : "NB_GAMES",
                                                        {{"NbGames", std::to_string(pEvent->GetData().nbgames())}}));
    FillJoinList();
    return true;
}

// Brings the rows in line with the given hosts while keeping the rows of those still there, so
// their selection survives a refresh. With A, B and C listed and A, C and D given, B's row is
// dropped, A and C become rows 0 and 1, and D gets a new row 2. After that every row's cells are
// filled again, old or new.
void CStateGuiStart::UpdateLanJoinList(const std::vector<CStartMenuLanHost>& vHosts)
{
    std::vector<CStartMenuLanHost> vNew = vHosts;
    std::vector<std::pair<CStartMenuLanHost, CEGUI::Window*>> vOld;
    vOld.swap(m_vLanRows);
    for (auto& kOld : vOld)
    {
        const auto it = std::find_if(vNew.begin(), vNew.end(),
                                     [&](const CStartMenuLanHost& kHost) {
                                         // A host is the same one only if address and server name
                                         // both match, so a renamed server loses its row and gets
                                         // a new one.
                                         return kHost.m_strAddress == kOld.first.m_strAddress &&
                                                kHost.m_strServerName == kOld.first.m_strServerName;
                                     });
        if (it != vNew.end())
        {
            // Pairs the old row with the fresh host data, so player counts and level follow the
            // latest answer.
            m_vLanRows.emplace_back(*it, kOld.second);
            // A matched host is used up: two equal entries cannot claim the same one, and what is
            // left in vNew are the hosts that need a new row.
            vNew.erase(it);
            continue;
        }
        DropJoinRow(kOld.second);
    }
    // Must come after the drops and before the new rows, which take their number from the list's
    // count.
    NumberJoinRows();
    for (const CStartMenuLanHost& kHost : vNew)
        if (CEGUI::Window* pRow = CreateJoinListRow())
            m_vLanRows.emplace_back(kHost, pRow);
    const CStartMenuHost* pHost = GetStartMenuHost();
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Game Unique Name : %s",
                      pHost != nullptr ? pHost->MakeSessionName().c_str() : "");
    for (const auto& kLanRow : m_vLanRows)
    {
        SJoinRow* pRecord = FindJoinRow(kLanRow.second);
        if (pRecord == nullptr)
            continue;
        SJoinRow& kRow = *pRecord;
        const CStartMenuLanHost& kHost = kLanRow.first;
        const auto [strDifficulty, strAdvised] = LevelColumns(kHost.m_strLevelName);
        SetJoinCell(kRow, COLUMN_NAME, kHost.m_strServerName, true);
        SetJoinCell(kRow, COLUMN_MAP, kHost.m_strLevelName, true);
        // The level's own mode is used as an index directly, without the shift that an online
        // game's mode needs.
        SetJoinCell(kRow, COLUMN_MODE, LobbyNames::At(GAME_MODES, GetLevelGameMode(kHost.m_strLevelName)));
        SetJoinCell(kRow, COLUMN_SKIN, GetLevelSkin(kHost.m_strLevelName), true);
        SetJoinCell(kRow, COLUMN_ADVISE, strAdvised);
        SetJoinCell(kRow, COLUMN_DIFFICULTY, strDifficulty);
        SetJoinCell(kRow, COLUMN_TYPE, "?");
        // From the host's own answer; a host that told no places shows "?".
        const bool bKnown =
            kHost.m_iPlayerCapacity > 0 && kHost.m_iPlayerCount >= 0 && kHost.m_iPlayerCount <= kHost.m_iPlayerCapacity;
        SetJoinCell(kRow, COLUMN_FULL,
                    bKnown ? Format("%lld/%lld", kHost.m_iPlayerCount, kHost.m_iPlayerCapacity) : std::string("?"));
        SetJoinCell(kRow, COLUMN_PRIVATE, bKnown ? std::string() : std::string("?"));
        // An unknown host shows the "?" written above and no padlock. A known one has no text here
        // but always a padlock, open or closed, unlike an online game that shows rounds when it is
        // open.
        SetJoinPadlock(kRow, !bKnown            ? EJoinPadlock::NONE
                             : kHost.m_bPrivate ? EJoinPadlock::CLOSED
                                                : EJoinPadlock::OPEN);
    }
    LogJoinRows();
}

// The message only signals a change; the hosts are read whole from the start menu host, and only
// while this screen is open.
bool CStateGuiStart::OnLanGameRefresh(Sdk::CStateMsg*)
{
    if (m_eCurrentScreen != JOIN)
        return true;
    if (const CStartMenuHost* pHost = GetStartMenuHost())
        UpdateLanJoinList(pHost->GetLanHosts());
    return true;
}

int CStateGuiStart::GetJoinRowCount() const
{
    const CEGUI::ItemListBase* pList = JoinList();
    return pList != nullptr ? static_cast<int>(pList->getItemCount()) : 0;
}

// Gives the full text last passed to SetJoinCell for that cell, even where the screen shows it
// shortened. A row out of range, a row without a record or an unknown suffix gives an empty
// string.
std::string CStateGuiStart::GetJoinCellText(int iRow, const std::string& strSuffix) const
{
    const CEGUI::ItemListBase* pList = JoinList();
    if (pList == nullptr || iRow < 0 || static_cast<std::size_t>(iRow) >= pList->getItemCount())
        return std::string();
    const CEGUI::Window* pRow = pList->getItemFromIndex(static_cast<std::size_t>(iRow));
    // Searched here directly because FindJoinRow is not const and cannot be called from this
    // method.
    const auto itRow = std::find_if(m_vkJoinRows.begin(), m_vkJoinRows.end(),
                                    [pRow](const SJoinRow& kRow) { return kRow.m_pRow == pRow; });
    for (int i = 0; i < JOIN_COLUMNS && itRow != m_vkJoinRows.end(); ++i)
        if (strSuffix == CELLS[i].m_szSuffix)
            return itRow->m_akCells[i].m_strText;
    return std::string();
}

// The index of the selected row, or -1 when nothing is selected or the list is not there.
int CStateGuiStart::GetSelectedJoinRow() const
{
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(JOIN_LIST));
    CEGUI::ItemEntry* pItem = pList != nullptr ? pList->getFirstSelectedItem() : nullptr;
    return pItem != nullptr ? static_cast<int>(pList->getItemIndex(pItem)) : -1;
}

// The event comes from the row's button, so the list does not select by itself: the button's ID is
// taken as the row index, and any other selection is cleared first.
bool CStateGuiStart::OnJoinRowClick(const CEGUI::EventArgs& args)
{
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(JOIN_LIST));
    const int iRow = EventWindowId(args);
    if (pList == nullptr || iRow < 0 || static_cast<std::size_t>(iRow) >= pList->getItemCount())
        return true;
    pList->clearAllSelections();
    pList->getItemFromIndex(static_cast<std::size_t>(iRow))->setSelected(true);
    return true;
}

// The row is selected first because joining works on the selected row, not on the one the event
// names.
bool CStateGuiStart::OnJoinRowDoubleClick(const CEGUI::EventArgs& args)
{
    OnJoinRowClick(args);
    return OnJoinLaunchClicked(args);
}

bool CStateGuiStart::OnJoinSearchTextChanged(const CEGUI::EventArgs& args)
{
    // "[a-zA-Z_-]*".
    KeepGuiCharacters(static_cast<const CEGUI::WindowEventArgs&>(args).window, [](std::uint32_t c)
                      { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-'; });
    return true;
}

bool CStateGuiStart::OnSearchGameTabClicked(const CEGUI::EventArgs&)
{
    GotoJoin();
    return true;
}

// The connection is asked for at the moment of the click, not remembered from when the screen was
// opened.
bool CStateGuiStart::OnJoinLaunchClicked(const CEGUI::EventArgs& args)
{
    return IsOnline() ? JoinSelectedGame(args) : JoinSelectedLanGame(args);
}
} // namespace Thalk
