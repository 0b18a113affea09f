// The create-game screen (a filtered map list, the chosen map's facts and
// thumbnail, the game's options) and the creation request with its answer:
// a normal level opens the host's waiting room, a tutorial starts at once.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Lobby/LobbyNames.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Thalk
{
namespace
{
constexpr const char* CREATE_ROOT = "CreateGame";
// The map list's column heads' hover hints.
constexpr std::pair<const char*, const char*> HEAD_HINTS[] = {
    {"CreateGame/Window/MapListBG/MapListH/MapName", "MAPNAME"},
    {"CreateGame/Window/MapListBG/MapListH/MapMode", "MAPMODE"},
    {"CreateGame/Window/MapListBG/MapListH/MapType", "MAPTYPE"},
    {"CreateGame/Window/MapListBG/MapListH/MapSkin", "MAPSKIN"},
    {"CreateGame/Window/MapListBG/MapListH/MapAdvise", "MAPADVISE"},
    {"CreateGame/Window/MapListBG/MapListH/MapDifficulty", "MAPDIFFICULTY"},
};
constexpr const char* MAP_IMAGE = "CreateGame/Window/MapImageBG/MapImage";
constexpr const char* MAP_IMAGE_SET = "MiniMapCreateGameHost";
constexpr const char* ROW_LOOKS[] = {"ThalkLook/SmallListboxItem", "ThalkLook/SmallListboxItemRed10"};
constexpr const char* ROW_FONT = "Qlassik_TB-7";
// Multiplied by the height of the GUI surface when the screen opens: a surface 1000 pixels high
// gives rows of 21 pixels.
constexpr float ROW_HEIGHT_SHARE = 0.021f;

// The map list's cells in template order: template child, name suffix.
constexpr std::pair<const char*, const char*> MAP_CELLS[CStateGuiStart::MAP_COLUMNS] = {
    {"Name", ""},      {"Skin", "_Skin"},     {"Type", "_Type"},
    {"Mode", "_Mode"}, {"Advise", "_Advise"}, {"Difficulty", "_Difficulty"},
};

constexpr std::pair<const char*, const char*> TEXTS[] = {
    {"CreateGame/Window/Bando/Titre", "CREATEGAME"},
    {"CreateGame/Window/MapListBG/MapListH/MapName", "MAPNAME"},
    {"CreateGame/Window/MapListBG/MapListH/MapSkin", "SKIN"},
    {"CreateGame/Window/MapListBG/MapListH/MapMode", "GAMEMODE"},
    {"CreateGame/Window/MapListBG/MapListH/MapType", "TYPEMAP"},
    {"CreateGame/Window/MapListBG/MapListH/MapDifficulty", "DIFFICULTY"},
    {"CreateGame/Window/MapListBG/MapListH/MapAdvise", "ADVISE"},
    {"CreateGame/Window/MapListBG/MapListH/MapAwards", "AWARDS"},
    {"CreateGame/Window/GameMode", "GAMEMODE"},
    {"CreateGame/Window/MapSkin", "SKIN"},
    {"CreateGame/Window/TypeParty", "TYPEMAP"},
    {"CreateGame/Window/MapAwards", "AWARDS"},
    {"CreateGame/Window/NameAutor", "CREATOR"},
    {"CreateGame/Window/Date", "DATE"},
    {"CreateGame/Window/FilterBG/NbrJoueursMax", "MAXPLAYERs"},
    {"CreateGame/Window/FilterBG/TypeParty", "GAMETYPE"},
    {"CreateGame/Window/FilterBG/DureeManche", "DUREEMANCHE"},
    {"CreateGame/Window/FilterBG/NbrManche", "NBRMANCHE"},
    {"CreateGame/Crea/Button", "CREATE"},
};
constexpr const char* HIDDEN[] = {"CreateGame/Window/MapListBG/MapListH/MapAwards", "CreateGame/Window/TypeParty",
                                  "CreateGame/Window/MapAwards"};

std::string Localized(const std::string& strLabel)
{
    return GuiData::ToStdString(GuiData::GetLocalizedText(strLabel));
}

std::string Number(const char* szFormat, double dValue)
{
    char szText[64];
    std::snprintf(szText, sizeof(szText), szFormat, dValue);
    return szText;
}

std::string Integer(long long iValue)
{
    return std::to_string(iValue);
}

// Looked up by name at each call rather than stored. The result is null while the layout is not
// loaded or when the window is of another type, so each user has to test it.
CEGUI::ItemListbox* MapList()
{
    return dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(CStateGuiStart::CREATE_GAME_LIST));
}

// The meaning of the ID depends on the sender: a map row's button carries its 0-based row, a
// drop-down entry its 1-based place. An event without a window gives -1, which falls outside both
// ranges.
int EventWindowId(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr && pArgs->window != nullptr ? static_cast<int>(pArgs->window->getID()) : -1;
}

// The k-th (1-based) value of a parameter list; false out of range.
template <class T> bool ValueAt(const std::vector<T>& vValues, int iEntry, T& value)
{
    // The lower bound is tested first, so a negative entry never reaches the unsigned cast. With
    // the values 4, 6 and 8, entry 2 gives 6, while entries -1, 0 and 4 leave the output
    // untouched.
    if (iEntry < 1 || static_cast<std::size_t>(iEntry) > vValues.size())
        return false;
    value = vValues[static_cast<std::size_t>(iEntry) - 1];
    return true;
}

// A map filter's entry: a mode or a look, "Unknown" the filter that keeps
// every map, named as the join screen's filters name it ("Any").
std::string FilterEntryText(const std::string& strName)
{
    return Localized((strName == "Unknown" ? "JOINGAME_" : "CREATEGAME_") + strName);
}

std::string DifficultyText(std::int32_t iDifficulty)
{
    // The record counts from 0 and the screen from 1: 0 reads "1 / 3", 2 reads "3 / 3" and 3 reads
    // "?".
    return iDifficulty >= 0 && iDifficulty <= 2 ? Integer(iDifficulty + 1) + " / 3" : std::string("?");
}

std::string LevelDescription(const std::string& strName, const LevelRecord& kLevel)
{
    // A level with bFlag3 set, the same flag that makes its row say "Official", takes its
    // description from the localized texts under its own name. The others show the comment stored
    // in their record.
    return kLevel.bFlag3 ? Localized(strName + "_MapDescription") : kLevel.strComment;
}
} // namespace

bool CStateGuiStart::GotoCreateGame(const CEGUI::EventArgs&)
{
    if (!OpenScreen(CREATEGAME, true))
        return false;
    // Has to be set before FillMapList, which gives this height to each row it makes. It is not
    // worked out again while the screen stays open.
    m_fJoinRowHeight =
        CEGUI::System::getSingleton().getDefaultGUIContext().getSurfaceSize().d_height * ROW_HEIGHT_SHARE;
    GuiData::SetVisibleByName("CreateGame/Window/Bando/Titre/Quick", false);
    GuiData::SetVisibleByName("CreateGame/Window/Bando/Titre/GoButton", false);
    for (const auto& kText : TEXTS)
        GuiData::SetTextByName(kText.first, GuiData::GetLocalizedText(kText.second));
    for (const char* szHidden : HIDDEN)
        GuiData::SetVisibleByName(szHidden, false);
    // The template item's cell positions are read before the first row is built, since
    // CreateMapListRow copies them from m_aMapColumns.
    ReadMapColumns();
    GuiData::SetVisibleByName(std::string(CREATE_GAME_LIST) + "/Item", false);
    if (CEGUI::ItemListbox* pList = MapList())
        pList->setMultiSelectEnabled(false);
    // Runs before FillMapList for two reasons: the filter it resets decides which maps are listed,
    // and the default player count it shows is then replaced by the advised size of the first map.
    ResetCreateGameFilters();
    // The defaults first, so the first map's advised size is the one sent.
    if (CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters())
        pParameters->ResetToDefaults();
    FillMapList();
    Subscribe<&CStateGuiStart::AskMustSelectMap>(Record("CreateGame/Crea/Button"), "Clicked");
    SubscribeHints(CREATE_ROOT, HEAD_HINTS);
    BuildCreateGameLists();
    return true;
}

void CStateGuiStart::ReadMapColumns()
{
    for (int i = 0; i < MAP_COLUMNS; ++i)
    {
        CEGUI::Window* pCell = GuiData::GetWindow(std::string(CREATE_GAME_LIST) + "/Item/" + MAP_CELLS[i].first);
        // A template child that is missing leaves its column's position and width as they were.
        if (pCell == nullptr)
            continue;
        m_aMapColumns[i].m_fX = pCell->getXPosition().d_scale;
        m_aMapColumns[i].m_fWidth = pCell->getWidth().d_scale;
    }
}

void CStateGuiStart::ResetCreateGameFilters()
{
    const std::string strAny = FilterEntryText("Unknown");
    GuiData::SetTextByName("CreateGame/Window/Filter1/CurrentFilter/Text", strAny);
    GuiData::SetTextByName("CreateGame/Window/Filter2/CurrentFilter/Text", strAny);
    GuiData::SetVisibleByName("CreateGame/Window/Filter3", false);
    GuiData::SetVisibleByName("CreateGame/Window/Filter4", false);
    if (const CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters())
    {
        const CGamePlayParameters::CSettings& kDefault = pParameters->GetDefault();
        GuiData::SetTextByName("CreateGame/Window/FilterBG/Filter1/CurrentFilter/Text",
                               Integer(kDefault.m_iPlayersNumberMax));
        GuiData::SetTextByName(
            "CreateGame/Window/FilterBG/Filter2/CurrentFilter/Text",
            Localized(std::string("CREATEGAME_") + LobbyNames::At(LobbyNames::GAME_TYPES, kDefault.m_iCreateGameType)));
        GuiData::SetTextByName("CreateGame/Window/FilterBG/Filter4/CurrentFilter/Text",
                               Integer(kDefault.m_iRoundsNumber));
    }
    GuiData::SetTextByName("CreateGame/Window/FilterBG/Filter3/CurrentFilter/Text",
                           Localized("ROUNDDURATION_INFINITE"));
    // FillMapList reads this object and not the texts, so both are reset together; otherwise the
    // screen would say "Any" while an earlier filter was still applied.
    m_mapFilter = SMapFilter();
}

void CStateGuiStart::BuildCreateGameLists()
{
    // The entries must keep the order of the tables and parameter lists they come from. The
    // handlers get only the 1-based place of the chosen entry and use it to index the same source
    // again.
    std::vector<std::string> vModes, vSkins, vPlayers, vTypes, vDurations, vRounds;
    for (const char* szMode : LobbyNames::GAME_MODES)
        vModes.push_back(FilterEntryText(szMode));
    for (const char* szSkin : LobbyNames::SKINS)
        vSkins.push_back(FilterEntryText(szSkin));
    if (const CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters())
    {
        for (std::int32_t iPlayers : pParameters->GetPlayersNumbersMax())
            vPlayers.push_back(Integer(iPlayers));
        for (std::int32_t iType : pParameters->GetCreateGameTypes())
            vTypes.push_back(Localized(std::string("CREATEGAME_") + LobbyNames::At(LobbyNames::GAME_TYPES, iType)));
        // A duration of exactly 0 stands for a round without a time limit, so it gets a text in
        // place of a number.
        for (float fDuration : pParameters->GetRoundsMaxDurations())
            vDurations.push_back(fDuration == 0.0f ? Localized("ROUNDDURATION_INFINITE") : Number("%0.3f", fDuration));
        for (std::int32_t iRounds : pParameters->GetRoundsNumbers())
            vRounds.push_back(Integer(iRounds));
    }
    // The round duration keeps its default: its choice is hidden.
    GuiData::SetVisibleByName("CreateGame/Window/FilterBG/Filter3", false);
    GuiData::SetVisibleByName("CreateGame/Window/FilterBG/DureeManche", false);
    struct SList
    {
        const char* m_szBase;
        const std::vector<std::string>* m_pEntries;
        bool (CStateGuiStart::*m_pfnHandler)(const CEGUI::EventArgs&);
    };
    // The entries point to the local vectors above, so this table is only valid within this call.
    const SList LISTS[] = {
        {"CreateGame/Window/Filter1", &vModes, &CStateGuiStart::OnMapModeFilterChosen},
        {"CreateGame/Window/Filter2", &vSkins, &CStateGuiStart::OnMapSkinFilterChosen},
        {"CreateGame/Window/FilterBG/Filter1", &vPlayers, &CStateGuiStart::OnMaxPlayersChosen},
        {"CreateGame/Window/FilterBG/Filter2", &vTypes, &CStateGuiStart::OnGameTypeChosen},
        {"CreateGame/Window/FilterBG/Filter3", &vDurations, &CStateGuiStart::OnRoundDurationChosen},
        {"CreateGame/Window/FilterBG/Filter4", &vRounds, &CStateGuiStart::OnRoundCountChosen},
    };
    m_vpCreateGameLists.clear();
    for (const SList& kList : LISTS)
    {
        const std::string strBase = kList.m_szBase;
        // The last argument is the vector's size before the push, which is the list's own index: 0
        // for the mode filter up to 5 for the round count.
        auto pList = std::make_shared<MarrakBlueList>(CREATE_ROOT, strBase + "/CurrentFilter", strBase + "/Open",
                                                      strBase + "/CurrentFilter/Text", *kList.m_pEntries, true, false,
                                                      static_cast<std::uint32_t>(m_vpCreateGameLists.size()));
        pList->SetCallBack(this, kList.m_pfnHandler, false);
        m_vpCreateGameLists.push_back(std::move(pList));
    }
}

void CStateGuiStart::ReleaseMapRows()
{
    // Handlers are removed while their records still exist, then the records go, and last the list
    // items that hold the buttons. Clearing the list first would leave records attached to
    // destroyed windows.
    for (const auto& pRecord : m_vpMapListRows)
        Unsubscribe(pRecord.get());
    m_vpMapListRows.clear();
    if (CEGUI::ItemListbox* pList = MapList())
        GuiData::ClearList(pList);
}

void CStateGuiStart::ClearMapInfo()
{
    // An empty name is the mark for "no map chosen" that the double click and the create button
    // test. The -1 goes with it, and SendCreateGameRequest sends it as 0.
    m_sSelectedMapName.clear();
    m_iSelectedMapId = -1;
    for (const char* szText :
         {"CreateGame/Window/DateValue", "CreateGame/Window/NameAutorValue", "CreateGame/Window/MapImageH/Titre"})
        GuiData::SetTextByName(szText, "");
    GuiData::SetVisibleByName(MAP_IMAGE, false);
}

// A row carries two numbers: its item has the level's key as ID, its button the row number. A
// click reports the button, so OnMapListClick goes from row number to item and from item to key.
// This works only while iRow equals the item's place in the list. A null result tells FillMapList
// to stop.
CEGUI::Window* CStateGuiStart::CreateMapListRow(int iRow, std::int32_t iKey, const LevelRecord& kLevel)
{
    CEGUI::ItemListbox* pList = MapList();
    if (pList == nullptr)
        return nullptr;
    const std::string strKey = Integer(iKey);
    // Same order as MAP_CELLS and m_aMapColumns, because the loop below uses one index for all
    // three. A skin, mode or advised size outside its table shows as that table's "Unknown" entry.
    const std::string strCells[MAP_COLUMNS] = {
        kLevel.strName,
        Localized(std::string("CREATEGAME_") + LobbyNames::At(LobbyNames::SKINS, kLevel.iSkin)),
        Localized(std::string("CREATEGAME_") + (kLevel.bFlag3 ? "Official" : "NonOfficial")),
        Localized(std::string("CREATEGAME_") + LobbyNames::At(LobbyNames::GAME_MODES, kLevel.iGameMode)),
        LobbyNames::At(LobbyNames::ADVISED, kLevel.iAdvisedPlayers),
        DifficultyText(kLevel.iDifficulty),
    };
    CEGUI::Window* pButton = nullptr;
    Sdk::GuiGuard(
        "making a map list row",
        [&]
        {
            CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
            // The row number's parity picks the look, so neighbouring rows alternate. The level
            // key in the window names keeps the names of different rows apart.
            auto* pRow =
                static_cast<CEGUI::ItemEntry*>(kWindows.createWindow(ROW_LOOKS[iRow % 2], "ListMap_" + strKey));
            pRow->setProperty("InheritsAlpha", "False");
            pRow->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(0.0f, m_fJoinRowHeight)));
            pRow->setID(static_cast<CEGUI::uint>(iKey));
            pRow->setSelectable(true);
            pButton = kWindows.createWindow("ThalkLook/ListButton", "ListMap_button" + strKey);
            pButton->setProperty("InheritsAlpha", "False");
            pButton->setID(static_cast<CEGUI::uint>(iRow));
            // The button fills the whole row, so the column fractions read from the template item
            // are still right for cells placed inside the button.
            pButton->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
            for (int i = 0; i < MAP_COLUMNS; ++i)
            {
                CEGUI::Window* pCell =
                    kWindows.createWindow("ThalkLook/StaticText", "ListMap_text" + strKey + MAP_CELLS[i].second);
                if (CEGUI::FontManager::getSingleton().isDefined(ROW_FONT))
                    pCell->setFont(ROW_FONT);
                pCell->setProperty("FrameEnabled", "false");
                pCell->setProperty("BackgroundEnabled", "false");
                pCell->setXPosition(CEGUI::UDim(m_aMapColumns[i].m_fX, 0.0f));
                pCell->setSize(CEGUI::USize(CEGUI::UDim(m_aMapColumns[i].m_fWidth, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
                // The cells lie on top of the button that has the handlers. Disabled and
                // transparent to the mouse, they let clicks and hovering through to it.
                pCell->setDisabled(true);
                pCell->setMousePassThroughEnabled(true);
                // The level's name is file data: shown exactly as it is.
                if (i == 0)
                    Sdk::SetGuiOutsideText(*pCell, strCells[i]);
                else
                    Sdk::SetGuiText(*pCell, strCells[i]);
                pButton->addChild(pCell);
            }
            pRow->addChild(pButton);
            pList->addItem(pRow);
        });
    // Still null when the button could not be created; there is then nothing to subscribe to.
    if (pButton == nullptr)
        return nullptr;
    auto pRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pRecord->Attach(pButton))
    {
        Subscribe<&CStateGuiStart::OnMapListDoubleClick>(pRecord.get(), "MouseDoubleClick");
        Subscribe<&CStateGuiStart::OnMapListClick>(pRecord.get(), "MouseClick");
        if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        {
            pGui->RegisterWindowInputs(pRecord.get());
            pGui->RegisterRollOverSound(pRecord.get());
        }
        Sdk::SetGuiOutsideTooltipText(*pButton, LevelDescription(kLevel.strName, kLevel));
        // The record has to outlive this call: ReleaseMapRows needs it to remove the two mouse
        // handlers before the row is destroyed.
        m_vpMapListRows.push_back(std::move(pRecord));
    }
    return pButton->getParent();
}

void CStateGuiStart::FillMapList()
{
    // The old rows and the old choice go first. If the filter then matches no map, the name stays
    // empty and the create button asks the player to select one instead of sending the previous
    // map.
    ReleaseMapRows();
    ClearMapInfo();
    LevelFilterCriteria kCriteria;
    kCriteria.iGameMode = m_mapFilter.m_eMode;
    kCriteria.iSkin = m_mapFilter.m_eSkin;
    // Kept as a member because later clicks look the level up here by its key. It also holds the
    // tutorials, which get no row.
    m_mapListLevels = DataInfoManager::GetInstance()->FilterLevels(kCriteria);
    int iRow = 0;
    std::int32_t iFirstKey = -1;
    for (const auto& kEntry : m_mapListLevels)
    {
        const LevelRecord& kLevel = kEntry.second.second;
        // Tutorials start from the learn-to-play screen, never from here.
        if (kLevel.bTutorial)
            continue;
        // The first row that fails ends the filling; the rows made before it stay listed and can
        // be chosen.
        if (CreateMapListRow(iRow, kEntry.first, kLevel) == nullptr)
            break;
        // Remembers the first level that really got a row. If the first two entries are tutorials,
        // row 0 is the third entry, and taking the key of the first entry would show facts of
        // another level than the selected row.
        if (iFirstKey < 0)
            iFirstKey = kEntry.first;
        // Counts the rows made, not the levels visited, so the number given to the next button
        // matches its place in the list.
        ++iRow;
    }
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Create game: %d map(s) listed", iRow);
    CEGUI::ItemListbox* pList = MapList();
    if (iFirstKey < 0 || pList == nullptr || pList->getItemCount() == 0)
        return;
    pList->getItemFromIndex(0)->setSelected(true);
    ShowMapInfo(iFirstKey);
}

// Does more than display: it also sets the map name and ID that the creation request sends, and
// the number of places in the current settings. The list's selection is left to the caller.
void CStateGuiStart::ShowMapInfo(std::int32_t iLevelKey)
{
    const auto it = m_mapListLevels.find(iLevelKey);
    if (it == m_mapListLevels.end())
    {
        SDK_ASSERT_TEXT(false, "false", "Unable to find the level data");
        return;
    }
    const LevelRecord& kLevel = it->second.second;
    m_sSelectedMapName = kLevel.strName;
    // The map's key finds the level in the list, while this first half of the entry is the number
    // sent as the level's ID; the two must not be swapped.
    m_iSelectedMapId = it->second.first;
    const CGameCenterHost* pTexts = GetGameCenterHost();
    if (pTexts != nullptr)
        GuiData::SetTextByName("CreateGame/Window/DateValue",
                               pTexts->GetFormattedText("MAPCREATIONDATE", {{"Day", Integer(kLevel.iDay)},
                                                                            {"Month", Integer(kLevel.iMonth)},
                                                                            {"Year", Integer(kLevel.iYear)}}));
    if (CEGUI::Window* pCreator = GuiData::GetWindow("CreateGame/Window/NameAutorValue"))
        Sdk::SetGuiOutsideText(*pCreator, kLevel.strCreator);
    if (CEGUI::Window* pTitle = GuiData::GetWindow("CreateGame/Window/MapImageH/Titre"))
        Sdk::SetGuiOutsideText(*pTitle, kLevel.strName);
    CEGUI::Window* pImage = GuiData::GetWindow(MAP_IMAGE);
    if (pImage != nullptr)
        Sdk::SetGuiOutsideTooltipText(*pImage, LevelDescription(kLevel.strName, kLevel));
    ShowLevelThumbnail(pImage, MAP_IMAGE_SET, kLevel.strName);
    // The advised size sets the places: 2v2 4, 3v3 6, 4v4 8, any other 10.
    const int iPlayers =
        kLevel.iAdvisedPlayers >= 0 && kLevel.iAdvisedPlayers <= 2 ? 4 + 2 * kLevel.iAdvisedPlayers : 10;
    GuiData::SetTextByName("CreateGame/Window/FilterBG/Filter1/CurrentFilter/Text", Integer(iPlayers));
    // Showing a map replaces a player count chosen earlier. With 8 chosen, a click on a 2v2 map
    // sets 4, both on screen and in the request; a count chosen after the map is kept.
    if (CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters())
        pParameters->GetCurrent().m_iPlayersNumberMax = iPlayers;
}

int CStateGuiStart::GetMapRowCount() const
{
    const CEGUI::ItemListbox* pList = MapList();
    return pList != nullptr ? static_cast<int>(pList->getItemCount()) : 0;
}

bool CStateGuiStart::OnMapListClick(const CEGUI::EventArgs& args)
{
    CEGUI::ItemListbox* pList = MapList();
    const int iRow = EventWindowId(args);
    // The row number comes from the window and is checked against the list as it is now before it
    // is used as an index.
    if (pList == nullptr || iRow < 0 || static_cast<std::size_t>(iRow) >= pList->getItemCount())
        return true;
    // Cleared before the clicked row is selected, so that exactly one row stays marked.
    pList->clearAllSelections();
    CEGUI::ItemEntry* pItem = pList->getItemFromIndex(static_cast<std::size_t>(iRow));
    pItem->setSelected(true);
    const auto iKey = static_cast<std::int32_t>(pItem->getID());
    if (m_mapListLevels.count(iKey) != 0)
        ShowMapInfo(iKey);
    return true;
}

bool CStateGuiStart::OnMapListDoubleClick(const CEGUI::EventArgs& args)
{
    // Selects the row first, so the request is for the map under the cursor and not for the one
    // selected before. The name is tested afterwards because the click may have found no level.
    OnMapListClick(args);
    if (!m_sSelectedMapName.empty())
        SendCreateGameRequest(args);
    return true;
}

bool CStateGuiStart::AskMustSelectMap(const CEGUI::EventArgs& args)
{
    CEGUI::ItemListbox* pList = MapList();
    // The name and the list's selection are both required: the name is what gets sent, the
    // selected row is what the player sees as the choice.
    if (!m_sSelectedMapName.empty() && pList != nullptr && pList->getFirstSelectedItem() != nullptr)
        SendCreateGameRequest(args);
    else
        ShowOkBox("MUST_SELECT_MAP_TITLE", "MUST_SELECT_MAP_DESC");
    return true;
}

bool CStateGuiStart::OnMapModeFilterChosen(const CEGUI::EventArgs& args)
{
    const int iEntry = EventWindowId(args);
    // Entries 1 to 4 become the indexes 0 to 3 of GAME_MODES: entry 2 gives 1,
    // "CaptureTheTreasure", and entry 4 gives 3, the "Any" entry. Any other number keeps the
    // filter, and the list is rebuilt with it.
    if (iEntry >= 1 && iEntry <= 4)
        m_mapFilter.m_eMode = iEntry - 1;
    FillMapList();
    return true;
}

bool CStateGuiStart::OnMapSkinFilterChosen(const CEGUI::EventArgs& args)
{
    const int iEntry = EventWindowId(args);
    // The same shift for SKINS: entry 3 gives 2, "Egypt", and entry 4 gives the "Any" entry. The
    // mode filter stays in force, so the two filters combine.
    if (iEntry >= 1 && iEntry <= 4)
        m_mapFilter.m_eSkin = iEntry - 1;
    FillMapList();
    return true;
}

bool CStateGuiStart::OnMaxPlayersChosen(const CEGUI::EventArgs& args)
{
    CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters();
    std::int32_t iValue = 0;
    // Reads the same list that filled the drop-down, so the place of the entry finds its value.
    // Only the current settings change; the defaults stay for the next opening of the screen.
    if (pParameters != nullptr && ValueAt(pParameters->GetPlayersNumbersMax(), EventWindowId(args), iValue))
        pParameters->GetCurrent().m_iPlayersNumberMax = iValue;
    return true;
}

bool CStateGuiStart::OnGameTypeChosen(const CEGUI::EventArgs& args)
{
    // The choice reaches the request through the current settings.
    CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters();
    std::int32_t iValue = 0;
    if (pParameters != nullptr && ValueAt(pParameters->GetCreateGameTypes(), EventWindowId(args), iValue))
        pParameters->GetCurrent().m_iCreateGameType = iValue;
    // Rebuilding selects the first listed map again, and ShowMapInfo then takes the number of
    // places from that map's advised size.
    FillMapList();
    return true;
}

bool CStateGuiStart::OnRoundDurationChosen(const CEGUI::EventArgs& args)
{
    CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters();
    float fValue = 0.0f;
    // Belongs to the drop-down that BuildCreateGameLists hides. While it is hidden no choice
    // arrives, and the duration stays the one ResetToDefaults set.
    if (pParameters != nullptr && ValueAt(pParameters->GetRoundsMaxDurations(), EventWindowId(args), fValue))
        pParameters->GetCurrent().m_fRoundsMaxDuration = fValue;
    return true;
}

bool CStateGuiStart::OnRoundCountChosen(const CEGUI::EventArgs& args)
{
    CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters();
    std::int32_t iValue = 0;
    if (pParameters != nullptr && ValueAt(pParameters->GetRoundsNumbers(), EventWindowId(args), iValue))
        pParameters->GetCurrent().m_iRoundsNumber = iValue;
    return true;
}

bool CStateGuiStart::OnCreateGameTabClicked(const CEGUI::EventArgs& args)
{
    GotoCreateGame(args);
    return true;
}

bool CStateGuiStart::CloseCreateGame()
{
    // The drop-downs and the rows refer to windows of this layout, so they are released before
    // UnloadScreenLayout destroys those windows.
    m_vpCreateGameLists.clear();
    ReleaseMapRows();
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Go"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    UnsubscribeByName(CREATE_ROOT);
    RemoveSubscriptions(CREATE_ROOT);
    UnloadScreenLayout(GetScreenLayout(CREATEGAME));
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}

bool CStateGuiStart::SendCreateGameRequest(const CEGUI::EventArgs&)
{
    // Without a game center there is no request and no answer to wait for: the player becomes host
    // at once, and only the level's name is carried over to the waiting room.
    if (!IsOnline())
    {
        m_bGameHost = true;
        m_strCurrentLevelName = m_sSelectedMapName;
        OpenHostWaitingRoom();
        return true;
    }
    // The player hosts a game: the invitations received into a group are declined.
    DeclineAllGroupInvitations();
    CGamePlayParameters* pParameters = GetStartMenuGamePlayParameters();
    // A copy, so the limits applied below shape the request without altering the player's
    // settings. Without a parameters object the default-constructed settings are used.
    CGamePlayParameters::CSettings kSettings =
        pParameters != nullptr ? pParameters->GetCurrent() : CGamePlayParameters::CSettings();
    // The mode is a property of the chosen level, not of the mode filter, which may stand on
    // "Any". It is written back so that the current settings agree with the request.
    kSettings.m_iGameMode = GetLevelGameMode(m_sSelectedMapName);
    if (pParameters != nullptr)
        pParameters->GetCurrent().m_iGameMode = kSettings.m_iGameMode;
    GC::Matchmaking::CreateGameRequest kRequest;
    kRequest.set_idhero(DataInfoManager::GetInstance()->GetCurrentHero().info().id());
    kRequest.set_minplayers(2);
    // Limited to 2 to 10 before the unsigned cast, in line with the minimum of 2 set above: 1
    // becomes 2 and 12 becomes 10.
    kRequest.set_maxplayers(static_cast<std::uint32_t>(std::clamp(kSettings.m_iPlayersNumberMax, 2, 10)));
    kRequest.set_gametype(kSettings.m_iCreateGameType >= 0 && kSettings.m_iCreateGameType <= 3
                              ? static_cast<GC::Matchmaking::GameType>(kSettings.m_iCreateGameType)
                              : GC::Matchmaking::Free);
    // The message's modes are numbered one higher than the level's: 0 is sent as 1 and 2 as 3. A
    // 3, the "Unknown" place of GAME_MODES, or a negative number is sent as Unknown.
    kRequest.set_gamemode(kSettings.m_iGameMode >= 0 && kSettings.m_iGameMode <= 2
                              ? static_cast<GC::Matchmaking::GameMode>(kSettings.m_iGameMode + 1)
                              : GC::Matchmaking::Unknown);
    kRequest.set_restricted(kSettings.m_bRestricted);
    const CStartMenuHost* pHost = GetStartMenuHost();
    kRequest.set_gamename(pHost != nullptr ? pHost->MakeSessionName() : std::string());
    // The field is unsigned, so the -1 of a missing ID has to become 0; cast directly it would
    // turn into 4294967295.
    kRequest.set_idlevel(static_cast<std::uint32_t>(std::max(m_iSelectedMapId, 0)));
    kRequest.set_levelname(m_sSelectedMapName);
    kRequest.set_levelskin(GetLevelSkin(m_sSelectedMapName));
    kRequest.set_nbrounds(static_cast<std::uint32_t>(std::max(kSettings.m_iRoundsNumber, 1)));
    // A value that is not finite is replaced first, because clamp lets NaN through and casting NaN
    // to an integer is undefined. After that the fraction is cut off and the range limited: 2.75
    // is sent as 2 and a negative length as 0.
    const float fLength = std::isfinite(kSettings.m_fRoundsMaxDuration) ? kSettings.m_fRoundsMaxDuration : 0.0f;
    kRequest.set_roundlength(static_cast<std::uint32_t>(std::clamp(std::trunc(fLength), 0.0f, 1.0e6f)));
    SendGameCenterRequest(kRequest);
    ShowWaitBox("TITLE_CREATEMATCHLOADING", "TEXT_CREATEMATCHLOADING", BOX_CREATE_GAME);
    return true;
}

bool CStateGuiStart::OnGameCreateEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventGameCreate*>(pMessage);
    // Closes the box that SendCreateGameRequest opened, before the answer is examined, so no path
    // out of this method leaves it on screen.
    CloseWaitBox(BOX_CREATE_GAME);
    if (pEvent->HasError())
    {
        ShowErrorBox(pEvent->GetError().label);
        return true;
    }
    DataInfoManager* pData = DataInfoManager::GetInstance();
    // Stored before the later steps, since the start request below takes the game's ID from here
    // and OnUpdateGameStatusEvent compares its answer with it.
    pData->SetCurrentGame(pEvent->GetData().gamedata());
    const std::string& strLevel = pEvent->GetData().gamedata().levelname();
    if (strLevel.empty())
    {
        SDK_ASSERT_TEXT(false, "false", "There should be a map chosen.");
        return true;
    }
    // Set only once the answer has proved to be without error and to name a level; on the two
    // earlier exits the player does not become host.
    m_bGameHost = true;
    m_strCurrentLevelName = strLevel;
    // A name that IsSafeLevelName refuses is not looked up. It gets the end iterator and so takes
    // the same path as a level without a record.
    const auto it = IsSafeLevelName(strLevel) ? pData->GetLevelInfo(strLevel, false) : pData->GetLevels().end();
    // A level without a record is no tutorial: its waiting room opens.
    if (it == pData->GetLevels().end() || !it->second.second.bTutorial)
    {
        OpenHostWaitingRoom();
        return true;
    }
    CWaitingRoomHost* pRoom = GetWaitingRoomHost();
    // From here on the game is a tutorial, which skips the waiting room. The level is set and the
    // previous match's results are cleared before the session opens.
    if (pRoom != nullptr)
        pRoom->SetLevelVariable(strLevel);
    pData->ResetGameEndResults();
    // The game center has already created the game at this point, so a session that does not open
    // ends in CancelUnhostedGame and not in a plain return.
    if (!OpenHostedGameSession(strLevel))
    {
        CancelUnhostedGame();
        return true;
    }
    // The one-player game is launched at once: as a launch from the waiting
    // room does, its host stops waiting for other players, which lets its
    // registration with the NAT facilitator go before that could fail.
    if (pRoom != nullptr)
        pRoom->StopWaiting();
    m_bTutorialStarting = true;
    // This box has its own ID, BOX_START_GAME, distinct from the BOX_GAME_START that LaunchGame
    // opens and OnUpdateGameStatusEvent closes.
    ShowWaitBox("TITLE_START_GAME", "TEXT_START_GAME", BOX_START_GAME);
    GC::Matchmaking::UpdateGameStatusRequest kStart;
    kStart.set_idgame(pData->GetCurrentGame().id());
    kStart.set_gamestatus(GC::Matchmaking::Started);
    SendGameCenterRequest(kStart);
    return true;
}
} // namespace Thalk
