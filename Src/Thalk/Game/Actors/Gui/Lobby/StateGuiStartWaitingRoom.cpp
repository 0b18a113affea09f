// The waiting room: its host and joined forms of one layout, the return to a
// hidden room, the options panel, the wiring of its buttons, its per-frame
// and per-step work and its two close functions (hidden while the player is
// in a game, torn down when the game ends or loads).
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/PlayersGroupInfo.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// Borrowed pointer: nothing here deletes it, and it stays null until SetWaitingRoomHost is called,
// so every reader in the room tests it before use. Whoever registers a host should register null
// before destroying it, or the room would go on using a dead object.
CWaitingRoomHost* g_pWaitingRoomHost = nullptr;

constexpr const char* ROOT = "TeamMenu";
constexpr const char* LAUNCH_PANEL = "TeamMenu/BackLaunch";
constexpr const char* LAUNCH_BUTTON = "TeamMenu/BackLaunch/Launch";
constexpr const char* QUIT_PANEL = "TeamMenu/BackQuit";
constexpr const char* QUIT_BUTTON = "TeamMenu/BackQuit/QuitImg/Butt";
constexpr const char* OPTIONS_TITLE = "TeamMenu/fond/OptionFond/Bando/Title";
// Ends with a slash because FillWaitingRoomOptions appends row names straight onto it, as in
// "duration/text".
constexpr const char* OPTIONS_LIST = "TeamMenu/fond/OptionFond/OptionsList/";
constexpr const char* LEVEL_TITLE = "TeamMenu/fond/BorderMapPlaying/Head/title";
constexpr const char* LEVEL_PICTURE = "TeamMenu/fond/BorderMapPlaying/MapImg";
constexpr const char* LEVEL_COMMENT = "TeamMenu/fond/BorderMapPlaying/Comment";
constexpr const char* LEVEL_IMAGE_SET = "MiniMapCreateGameJoin";
constexpr const char* BACK_TAB = "TopMenu/backtowaitingroom";

// The captions the layout gives the room's buttons, set again in a new language.
constexpr std::pair<const char*, const char*> BUTTON_CAPTIONS[] = {
    {LAUNCH_BUTTON, "LAUNCH"},
    {QUIT_BUTTON, "QUITGAME"},
};

// Indexed by the game-center game type.
constexpr const char* GAME_TYPE_NAMES[] = {"Free", "Contest", "TeamFree", "TeamContest", "Unknown"};

void SetLocalizedText(const std::string& strWindow, const std::string& strLabel)
{
    GuiData::SetTextByName(strWindow, GuiData::GetLocalizedText(strLabel));
}

bool IsInGame()
{
    return DataInfoManager::GetInstance()->IsInGame();
}

// With no host registered this answers false, so the close functions then decide on IsInGame
// alone.
bool IsLoadingGame()
{
    const CWaitingRoomHost* pHost = GetWaitingRoomHost();
    return pHost != nullptr && pHost->IsLoadingGame();
}

// The slots' hero pictures go with the room's layout.
constexpr const char* SLOT_HERO_PATTERN = "TeamMenu/fond/Team%dBorder/P%d/Hero";

// The viewers were created on windows of this layout, so they are released before the layout that
// holds those windows goes. A null pGui is accepted because callers pass the result of their cast
// directly.
void UnloadTeamsLayout(CActorGui* pGui)
{
    if (pGui == nullptr)
        return;
    pGui->ReleaseTeamViewers();
    pGui->UnloadLayout(CStateGuiStart::TEAMS_LAYOUT, false);
}

} // namespace

CWaitingRoomHost* GetWaitingRoomHost()
{
    return g_pWaitingRoomHost;
}

void SetWaitingRoomHost(CWaitingRoomHost* pHost)
{
    g_pWaitingRoomHost = pHost;
}

// Returns false only when there is no GUI actor or the layout does not load. A session that fails
// to open still returns true, because the room was built and CancelUnhostedGame then deals with
// it.
bool CStateGuiStart::OpenHostWaitingRoom()
{
    LeaveCurrentScreen(UNDEFINED, false);
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(TEAMS_LAYOUT, true))
        return false;
    // Needs the layout loaded just above: each viewer is attached to a window found by name, and a
    // missing window gets no viewer.
    pGui->CreateTeamViewers(SLOT_HERO_PATTERN);
    SwitchScreenType(HOST);
    m_bHostRoom = true;
    m_bGameHost = true;
    m_uiHeldGameId = DataInfoManager::GetInstance()->GetCurrentGame().id();
    m_sSelectedMapName = m_strCurrentLevelName;
    UpdateTopMenuTabs();
    SetVisibleIfPresent("TopMenu/Go", false);
    SetVisibleIfPresent("TopMenu/SearchButton", false);
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    // Set before the session is opened below. The joined form of the room reads this variable back
    // to choose its level picture.
    if (pHost != nullptr)
        pHost->SetLevelVariable(m_strCurrentLevelName);
    DataInfoManager::GetInstance()->ResetGameEndResults();
    // The result is only kept here and acted on at the end, so that a failed session is cancelled
    // from a fully built room, and a group is told only about a game that is really hosted.
    const bool bHosted = OpenHostedGameSession(m_strCurrentLevelName);
    SetLocalizedText(OPTIONS_TITLE, "OPTIONS");
    // The level name is shown as plain text: without the escaping, markup characters in it would
    // be read as formatting.
    GuiData::SetTextByName(LEVEL_TITLE, Sdk::EscapeGuiMarkup(m_strCurrentLevelName));
    // Hidden at first: UpdateHostWaitingRoom shows the panel once the launch delay has run out.
    SetVisibleIfPresent(LAUNCH_PANEL, false);
    FillWaitingRoomOptions();
    // The host is taken to be in team 1 until DrawTeamSlot finds the local player's slot. Being
    // non-zero, it also keeps RefreshTeamList from logging the moment when a joined player's team
    // becomes known.
    m_iLocalTeam = 1;
    SetVisibleIfPresent(QUIT_PANEL, true);
    RefreshTeamList();
    ShowLevelThumbnail(GuiData::GetWindow(LEVEL_PICTURE), LEVEL_IMAGE_SET, m_strCurrentLevelName);
    ShowLevelDescription(m_strCurrentLevelName, LEVEL_COMMENT);
    SubscribeHostWaitingRoom();
    if (!bHosted)
    {
        CancelUnhostedGame();
        return true;
    }
    // A group's leader takes its members along: the game center tells them.
    if (PlayersGroupInfo* pGroup = DataInfoManager::GetInstance()->GetPlayersGroupInfo();
        pGroup != nullptr && pGroup->IsPlayerInGroup())
        pGroup->NotifyGroupGameCreated();
    return true;
}

// Same layout as the host's room, but it opens no session, wires neither Launch nor Kick, and
// takes its level picture from the network session instead of the local level name.
bool CStateGuiStart::OpenJoinedWaitingRoom()
{
    LeaveCurrentScreen(UNDEFINED, false);
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(TEAMS_LAYOUT, true))
        return false;
    pGui->CreateTeamViewers(SLOT_HERO_PATTERN);
    SwitchScreenType(TEAM);
    m_bGameHost = false;
    m_uiHeldGameId = DataInfoManager::GetInstance()->GetCurrentGame().id();
    m_sSelectedMapName = m_strCurrentLevelName;
    UpdateTopMenuTabs();
    SetVisibleIfPresent("TopMenu/Go", false);
    SetVisibleIfPresent("TopMenu/SearchButton", false);
    SetVisibleIfPresent(QUIT_PANEL, true);
    SetLocalizedText(OPTIONS_TITLE, "OPTIONS");
    FillWaitingRoomOptions();
    SetVisibleIfPresent(LAUNCH_PANEL, false);
    // Zero means that the local player's team is not known yet. DrawTeamSlot fills it in when the
    // session's player list holds the local name, so it must be reset before the refresh below.
    m_iLocalTeam = 0;
    // Allows one high-ping warning for this room. It is set before RefreshTeamList because that
    // call may already draw the local slot and use the warning up.
    m_bPingWarningPending = true;
    RefreshTeamList();
    GuiData::SetTextByName(LEVEL_TITLE, Sdk::EscapeGuiMarkup(m_strCurrentLevelName));
    // The picture of the level the network session plays.
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    ShowLevelThumbnail(GuiData::GetWindow(LEVEL_PICTURE), LEVEL_IMAGE_SET,
                       pHost != nullptr ? pHost->GetLevelVariable() : std::string());
    ShowLevelDescription(m_strCurrentLevelName, LEVEL_COMMENT);
    SubscribeWaitingRoom();
    return true;
}

bool CStateGuiStart::GotoWaitingRoom(const CEGUI::EventArgs&)
{
    // The leader's game the member follows: its room is built first, then
    // shown as a room coming back is.
    if (m_bGroupGamePending)
    {
        // Cleared before the room is opened, so a later click on the tab shows the existing room
        // instead of building it again.
        m_bGroupGamePending = false;
        OpenJoinedWaitingRoom();
    }
    // The form to show is asked of the network session, not taken from the flags an earlier screen
    // left behind.
    const CWaitingRoomHost* pHost = GetWaitingRoomHost();
    const bool bHost = pHost != nullptr && pHost->IsSessionHost();
    // If the current screen cannot be left, the click still counts as handled and nothing else
    // changes.
    if (!LeaveCurrentScreen(bHost ? HOST : TEAM, false))
        return true;
    // Enabled again by the next refresh that finds every other player ready.
    if (CEGUI::Window* pLaunch = GuiData::GetWindow(LAUNCH_BUTTON))
        pLaunch->setEnabled(false);
    SwitchScreenType(bHost ? HOST : TEAM);
    if (bHost)
        m_bHostRoom = true;
    UpdateTopMenuTabs();
    SetVisibleIfPresent("TopMenu/Go", false);
    SetVisibleIfPresent("TopMenu/SearchButton", false);
    SetVisibleIfPresent(BACK_TAB, false);
    // A room hidden during a game kept its layout, slots and subscriptions, so showing the root is
    // enough. RefreshTeamList also starts working again from here, as it skips a root that is not
    // visible.
    SetVisibleIfPresent(ROOT, true);
    return true;
}

// Writes both the captions and the values, so it serves the opening of the room and a change of
// language alike. Without a host it shows the values of a default SGameOptions.
void CStateGuiStart::FillWaitingRoomOptions()
{
    const std::string strList = OPTIONS_LIST;
    // The duration row is hidden, yet its texts are still filled in below.
    SetVisibleIfPresent(strList + "duration", false);
    SetLocalizedText(strList + "duration/text", "MATCHDURATION");
    SetLocalizedText(strList + "Maxplayer/text", "PLAYERS");
    SetLocalizedText(strList + "Round/text", "NBRMANCHE");
    SetLocalizedText(strList + "MatchType/text", "GAMETYPE");
    const CWaitingRoomHost* pHost = GetWaitingRoomHost();
    const CWaitingRoomHost::SGameOptions kOptions = pHost ? pHost->GetGameOptions() : CWaitingRoomHost::SGameOptions();
    // Exactly zero stands for a round without a time limit. Other values are shown with two
    // decimals, so 5 gives "5.00".
    if (kOptions.m_fRoundDuration == 0.0f)
        SetLocalizedText(strList + "duration/fond/txt", "ROUNDDURATION_INFINITE");
    else
        GuiData::SetTextByName(strList + "duration/fond/txt", Sdk::Format("%.2f", kOptions.m_fRoundDuration));
    GuiData::SetTextByName(strList + "Maxplayer/fond/Txt", Sdk::Format("%d", kOptions.m_iPlayers));
    GuiData::SetTextByName(strList + "Round/fond/Txt", Sdk::Format("%d", kOptions.m_iRounds));
    // The last name is the fallback. With five names iLast is 4: types 0 to 3 take their own name,
    // while -1, 4 or 9 all give "Unknown", so the index never leaves the table.
    const int iLast = static_cast<int>(std::size(GAME_TYPE_NAMES)) - 1;
    const int iType = kOptions.m_iGameType >= 0 && kOptions.m_iGameType < iLast ? kOptions.m_iGameType : iLast;
    SetLocalizedText(strList + "MatchType/fond/Txt", GAME_TYPE_NAMES[iType]);
}

// Adds the host's own controls, Launch and Kick, then the wiring both forms share.
// OpenHostWaitingRoom therefore calls only this one, and calling SubscribeWaitingRoom as well
// would wire the shared buttons twice.
void CStateGuiStart::SubscribeHostWaitingRoom()
{
    Subscribe<&CStateGuiStart::LaunchGame>(Record(LAUNCH_BUTTON), Sdk::GuiEvent::Clicked());
    // Every slot's Kick is wired; the slots beyond the game's places hide theirs.
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
        for (int iSlot = 1; iSlot <= TEAM_SLOTS; ++iSlot)
        {
            const std::string strKick = Sdk::Format("TeamMenu/fond/T%dP%dControl/Kick", iTeam, iSlot);
            Subscribe<&CStateGuiStart::OnKickClicked>(Record(strKick), Sdk::GuiEvent::Clicked());
            SubscribeByName(ROOT, strKick, "KICKPLAYER", "", true);
        }
    SubscribeWaitingRoom();
}

void CStateGuiStart::SubscribeWaitingRoom()
{
    Subscribe<&CStateGuiStart::OnLeaveGameClicked>(Record(QUIT_BUTTON), Sdk::GuiEvent::Clicked());
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
        for (int iSlot = 1; iSlot <= TEAM_SLOTS; ++iSlot)
        {
            const std::string strChange = Sdk::Format("TeamMenu/fond/T%dP%dControl/ChangeTeam", iTeam, iSlot);
            const std::string strReady = Sdk::Format("TeamMenu/fond/CheckTeam%dP%d", iTeam, iSlot);
            Subscribe<&CStateGuiStart::OnChangeTeamClicked>(Record(strChange), Sdk::GuiEvent::Clicked());
            // The ready box reacts to the mouse button's release, and OnReadyClicked reads the new
            // state from the box itself.
            Subscribe<&CStateGuiStart::OnReadyClicked>(Record(strReady), Sdk::GuiEvent::MouseButtonUp());
            SubscribeByName(ROOT, strChange, "CHANGETEAM", "", true);
            SubscribeByName(ROOT, strReady, "READY", "", true);
        }
    if (Sdk::CGuiWindow* pBack = Record(BACK_TAB))
    {
        // The tab belongs to the top menu and outlives the room's layout, so it may still carry
        // the wiring of an earlier room. Dropping that first keeps one click from running
        // GotoWaitingRoom twice.
        UnsubscribeEvent(pBack, Sdk::GuiEvent::Clicked());
        Subscribe<&CStateGuiStart::GotoWaitingRoom>(pBack, Sdk::GuiEvent::Clicked());
    }
}

void CStateGuiStart::RelocalizeWaitingRoom()
{
    // Texts are looked up once and stored in the windows as plain strings, so each has to be
    // written again when the language changes. The level's title is left out because it is a name
    // and not a label key.
    FillWaitingRoomOptions();
    ShowLevelDescription(m_strCurrentLevelName, LEVEL_COMMENT);
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
        for (int iSlot = 1; iSlot <= TEAM_SLOTS; ++iSlot)
        {
            const std::string strControl = Sdk::Format("TeamMenu/fond/T%dP%dControl/", iTeam, iSlot);
            FindSubscription(strControl + "Kick", "KICKPLAYER", "");
            FindSubscription(strControl + "ChangeTeam", "CHANGETEAM", "");
            // The layout's captions were put in the language of its loading.
            SetLocalizedText(strControl + "Kick", "KICK");
            SetLocalizedText(strControl + "ChangeTeam", "CHANGETEAM_SHORT");
        }
    for (const auto& [szButton, szLabel] : BUTTON_CAPTIONS)
        SetLocalizedText(szButton, szLabel);
    SetLocalizedText(OPTIONS_TITLE, "OPTIONS");
    // A hidden room draws no slot: the titles its slots show turn now.
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
    {
        // The stored slots from the last rebuild are used, not fresh session data. Vector index 0
        // is window P1, hence the +1 in the name.
        const std::vector<TeamSlot>& vTeam = iTeam == 1 ? m_vTeam1Slots : m_vTeam2Slots;
        for (std::size_t i = 0; i < vTeam.size(); ++i)
            if (vTeam[i].m_bOccupied)
                SetLocalizedText(Sdk::Format("TeamMenu/fond/Team%dBorder/P%d/Reward", iTeam, static_cast<int>(i) + 1),
                                 vTeam[i].m_strTitleKey);
    }
    // Returns at once for a hidden room, which is why the titles were set directly above.
    RefreshTeamList();
}

// Order matters: subscriptions go first, then the stored slots and window pointers, and the layout
// last, since the earlier steps refer to its windows. bHostForm adds the resets that concern only
// a hosted room.
void CStateGuiStart::TearDownWaitingRoom(bool bHostForm)
{
    UnsubscribeByName(ROOT);
    RemoveSubscriptions(ROOT);
    if (Sdk::CGuiWindow* pBack = Record(BACK_TAB))
        UnsubscribeEvent(pBack, Sdk::GuiEvent::Clicked());
    if (bHostForm)
        m_bHostRoom = false;
    // Gives back the two top menu buttons that opening the room had hidden, as far as the player's
    // group role allows.
    ShowGoAndSearchForGroup();
    SetVisibleIfPresent(BACK_TAB, false);
    if (bHostForm)
        if (CEGUI::Window* pPicture = GuiData::GetWindow(LEVEL_PICTURE))
            pPicture->setProperty("Image", "");
    m_vTeam1Slots.clear();
    m_vTeam2Slots.clear();
    // These entries hold raw pointers to windows of the layout, so they must be dropped before it
    // is unloaded or they would dangle.
    m_vBouncingWindows.clear();
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
    {
        UnloadTeamsLayout(pGui);
        pGui->UnloadLayout(KEY_REGISTER_LAYOUT, false);
    }
    if (bHostForm)
    {
        // Without this reset the next hosted room would show its Launch panel at once instead of
        // waiting out the delay.
        m_fLaunchDelay = 0.0f;
        m_bLaunchShown = false;
    }
}

// In a running game the room is only hidden and the tab offers the way back through
// GotoWaitingRoom. While a game loads, or outside one, everything is torn down.
bool CStateGuiStart::CloseHostWaitingRoom()
{
    if (IsInGame() && !IsLoadingGame())
    {
        SetVisibleIfPresent(ROOT, false);
        SetVisibleIfPresent(BACK_TAB, true);
        return true;
    }
    TearDownWaitingRoom(true);
    return true;
}

bool CStateGuiStart::CloseTeamWaitingRoom()
{
    if (IsInGame() && !IsLoadingGame())
    {
        SetVisibleIfPresent(ROOT, false);
        SetVisibleIfPresent(BACK_TAB, true);
        return true;
    }
    TearDownWaitingRoom(false);
    return true;
}

// The layout and the slots are tested separately because they can go at different times: when a
// game loads, the update and step functions unload the layout but leave the slots filled, and the
// rest still has to be torn down.
void CStateGuiStart::ReleaseWaitingRoom()
{
    if (GuiData::GetWindow(ROOT) == nullptr && m_vTeam1Slots.empty())
        return;
    TearDownWaitingRoom(m_bHostRoom);
}

// A player outside a group gets both buttons, a group leader only Go, and an ordinary member
// neither. Missing group info counts as being outside a group.
void CStateGuiStart::ShowGoAndSearchForGroup()
{
    const PlayersGroupInfo* pGroup = DataInfoManager::GetInstance()->GetPlayersGroupInfo();
    const bool bInGroup = pGroup != nullptr && pGroup->IsPlayerInGroup();
    const bool bLeader = pGroup != nullptr && pGroup->IsPlayerGroupLeader();
    SetVisibleIfPresent("TopMenu/Go", !bInGroup || bLeader);
    SetVisibleIfPresent("TopMenu/SearchButton", !bInGroup);
}

bool CStateGuiStart::UpdateHostWaitingRoom(std::int32_t iDt)
{
    m_uiRoomRefreshMs += static_cast<std::uint32_t>(iDt);
    if (m_uiRoomRefreshMs > ROOM_REFRESH_MS)
    {
        // Subtracting the period instead of zeroing the counter carries the excess over, so
        // refreshes keep their average rate. A single long frame causes one refresh, and any
        // backlog is worked off in the following frames.
        m_uiRoomRefreshMs -= ROOM_REFRESH_MS;
        RefreshTeamList();
    }
    if (!m_bLaunchShown)
    {
        // Tested before this frame's time is added, so the panel appears on the frame after the
        // sum passes the limit. iDt is in milliseconds and the delay in seconds, hence the 0.001
        // factor.
        if (m_fLaunchDelay > LAUNCH_DELAY_S)
        {
            SetVisibleIfPresent(LAUNCH_PANEL, true);
            m_bLaunchShown = true;
            // The panel shows the state the last refresh found.
            RefreshTeamList();
        }
        else
            m_fLaunchDelay += static_cast<float>(iDt) * 0.001f;
    }
    return true;
}

bool CStateGuiStart::UpdateTeamWaitingRoom(std::int32_t iDt)
{
    // Returns before the refresh because the slot windows leave with the layout.
    if (IsLoadingGame())
    {
        UnloadTeamsLayout(Sdk::DynamicCast<CActorGui>(GetActor()));
        return true;
    }
    m_uiRoomRefreshMs += static_cast<std::uint32_t>(iDt);
    if (m_uiRoomRefreshMs > ROOM_REFRESH_MS)
    {
        m_uiRoomRefreshMs -= ROOM_REFRESH_MS;
        // The counter keeps running behind another screen, but the slots are redrawn only while
        // this one is current.
        if (m_eCurrentScreen == TEAM)
            RefreshTeamList();
    }
    return true;
}

// Returns true only when a loading game made it unload the layout. The chat is updated first, so
// it also gets that step's time.
bool CStateGuiStart::StepHostWaitingRoom(std::int32_t iDt)
{
    if (m_pGuiChat)
        m_pGuiChat->Update(static_cast<unsigned>(iDt));
    if (!IsLoadingGame())
        return false;
    UnloadTeamsLayout(Sdk::DynamicCast<CActorGui>(GetActor()));
    return true;
}

bool CStateGuiStart::StepTeamWaitingRoom(std::int32_t iDt)
{
    if (m_pGuiChat)
        m_pGuiChat->Update(static_cast<unsigned>(iDt));
    // Counts the seconds spent waiting for the connection to the host. Once past the limit, the
    // wait box is closed, the game is left, and the flag is cleared so that this happens only
    // once.
    if (m_bJoinConnectPending)
    {
        m_fJoinConnectTimer += static_cast<float>(iDt) * 0.001f;
        if (m_fJoinConnectTimer > JOIN_CONNECT_TIMEOUT_S)
        {
            CloseWaitBox(BOX_NET_ERROR);
            LeaveGame(CANCEL_CANNOT_JOIN_HOST);
            m_fJoinConnectTimer = 0.0f;
            m_bJoinConnectPending = false;
        }
    }
    if (!IsLoadingGame())
        return false;
    UnloadTeamsLayout(Sdk::DynamicCast<CActorGui>(GetActor()));
    return true;
}
} // namespace Thalk
