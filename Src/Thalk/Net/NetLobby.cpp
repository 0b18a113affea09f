// The lobby players and their teams: the host gives each arriving player a
// team and sends the whole list; team requests are resolved by every peer
// with the same rules on the same data, so every copy stays equal.
#include "Thalk/Net/NetCommandManager.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "MessagingDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/StateGameCenter.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Net/Command/NetGameData.h"
#include "Thalk/Net/NetEvents.h"

#include <cstring>

namespace Thalk
{
namespace
{
// Message 4, as it travels.
struct NetCreatePlayerMessage
{
    // Field size in bytes, terminator included. ReceiveCreatePlayer reads at most TEXT - 1, so 127
    // characters of a name travel at best.
    static constexpr std::size_t TEXT = 128;
    static constexpr std::size_t LOOK = 512;

    std::uint32_t m_uiSignature = NetMessage_CreatePlayer;
    std::uint32_t m_uiPlayer = 0;
    std::uint32_t m_uiHeroId = 0;
    std::uint32_t m_uiTeam = 0;
    // One byte on the wire, followed by three explicit zero bytes so that the waiting position
    // starts at offset 20 and no indeterminate padding is sent.
    std::uint8_t m_bWaiting = 0;
    std::uint8_t m_abPadding[3] = {};
    std::int32_t m_iWaitingPosition = 0;
    char m_szPlayerName[TEXT] = {};
    char m_szCharacterName[TEXT] = {};
    char m_szHeroType[TEXT] = {};
    char m_szHeroReward[TEXT] = {};
    char m_szHeroCustom[LOOK] = {};
    NetInventoryInfo m_kInventory;
    std::uint32_t m_uiLevelCrc = 0;
};
// The record is copied to and from the wire as raw memory, so its size and offsets are the
// protocol. The fixed words end at 24, four texts of 128 bytes end at 536 and the 512-byte look
// ends at 1048, which leaves 76 bytes for the inventory and the level checksum. A change in
// NetInventoryInfo that alters the total stops the build here.
static_assert(sizeof(NetCreatePlayerMessage) == 1124, "message 4 is 1124 bytes");
static_assert(offsetof(NetCreatePlayerMessage, m_szPlayerName) == 24 &&
                  offsetof(NetCreatePlayerMessage, m_szHeroCustom) == 536 &&
                  offsetof(NetCreatePlayerMessage, m_kInventory) == 1048,
              "message 4 layout");

// Packs a lobby record for the wire; both the host's own copy and the messages to the peers are
// built here, so they cannot differ in layout. The level checksum is passed separately, and the
// waiting flag is reduced to 0 or 1.
NetCreatePlayerMessage MakeCreatePlayerMessage(const NetPlayerInfo& kInfo, std::uint32_t uiLevelCrc)
{
    NetCreatePlayerMessage kMessage;
    kMessage.m_uiPlayer = kInfo.m_uiId;
    kMessage.m_uiHeroId = kInfo.m_uiHeroId;
    kMessage.m_uiTeam = kInfo.m_uiTeam;
    kMessage.m_bWaiting = kInfo.m_bWaitingTeamChange != 0 ? 1 : 0;
    kMessage.m_iWaitingPosition = kInfo.m_iWaitingPosition;
    FillTextField(kMessage.m_szPlayerName, NetCreatePlayerMessage::TEXT, kInfo.m_sPlayerName);
    FillTextField(kMessage.m_szCharacterName, NetCreatePlayerMessage::TEXT, kInfo.m_sCharacterName);
    FillTextField(kMessage.m_szHeroType, NetCreatePlayerMessage::TEXT, kInfo.m_sHeroType);
    FillTextField(kMessage.m_szHeroReward, NetCreatePlayerMessage::TEXT, kInfo.m_sHeroReward);
    FillTextField(kMessage.m_szHeroCustom, NetCreatePlayerMessage::LOOK, kInfo.m_sHeroCustom);
    kMessage.m_kInventory = kInfo.m_Inventory;
    kMessage.m_uiLevelCrc = uiLevelCrc;
    return kMessage;
}

// The hero look of message 9 starts after the two names.
constexpr std::size_t CHOOSE_HERO_LOOK = 264;
// One less than the look field of message 4, so a look chosen through message 9 still fits, with
// its terminator, when the host sends the record again.
constexpr std::size_t HERO_LOOK_CHARS = 511;
// The lobby's line for a player gone mid-match is red.
constexpr const char* DISCONNECTED_COLOUR = "#color#FF0000FF";

// A class the match can make a hero of, by the parser the hero creation uses.
bool IsHeroClass(const std::string& strType)
{
    return ParseHeroClass(strType.c_str()) != HERO_UNKNOWN;
}

// Arrivals alternate between the teams while the match is recorded (every
// game but a watched replay or a level launched alone) or the level plays
// game events.
bool TeamsAlternate()
{
    // Without a game actors host the game counts as recorded, so the teams alternate.
    const CGameActorsHost* pHost = GetGameActorsHost();
    const bool bRecording = pHost == nullptr || !pHost->IsDirectLevelLaunch();
    return bRecording || GameEventsManager::GetInstance().IsGameEventsLevel();
}

// The level of the current game as the level information holds it.
const LevelRecord* FindCurrentLevel()
{
    // Null when there is no data manager, when the current game names no level or when the level
    // is not listed; callers must test for it. Otherwise the pointer refers to the manager's own
    // entry, not to a copy.
    DataInfoManager* pInfos = DataInfoManager::GetInstance();
    if (pInfos == nullptr)
        return nullptr;
    const std::string strLevel = pInfos->GetCurrentGame().levelname();
    if (strLevel.empty())
        return nullptr;
    const auto it = pInfos->GetLevelInfo(strLevel, false);
    return it != pInfos->GetLevels().end() ? &it->second.second : nullptr;
}
// The game center removes a player whose level differs; the group is told why.
void KickPlayerWithOtherLevel(const std::string& strPlayerName, std::uint32_t uiHeroId)
{
    // Does nothing unless the game center is in its connected state, so on a game without it the
    // player with the other level stays in the lobby. The chat request goes out before the kick
    // request.
    CActorGameCenter* pGameCenter = GetActorGameCenter();
    const DataInfoManager* pInfos = DataInfoManager::GetInstance();
    if (pGameCenter == nullptr || pInfos == nullptr ||
        !Sdk::IsKindOf<CStateGameCenterConnected>(pGameCenter->GetState()))
        return;
    GC::Messaging::RequestSendChatToUsersGroup kChat;
    kChat.set_recipient(GC::Messaging::GROUP);
    kChat.set_messagetext(GetFormattedLocalisedText("KICK_BAD_LEVEL_INFOS", {{"PLAYERNAME", strPlayerName}}));
    pGameCenter->SendRequest(kChat);
    GC::Matchmaking::RequestGameKickParticipant kKick;
    kKick.set_idgame(pInfos->GetCurrentGame().id());
    kKick.set_idhero(uiHeroId);
    pGameCenter->SendRequest(kKick);
}
} // namespace

std::uint32_t CNetCommandManager::GetTeamCapacity() const
{
    const DataInfoManager* pInfos = DataInfoManager::GetInstance();
    // Half of the game's player limit, rounded down: 6 gives 3 and 7 also gives 3. A limit of 0 or
    // 1 gives 0, which counts as no record and takes the default below.
    const std::uint32_t uiMax = pInfos != nullptr ? pInfos->GetCurrentGame().maxplayers() / 2 : 0;
    // A LAN or direct game has no game-center record: its teams hold five.
    if (uiMax == 0)
        return MAX_TEAM_PLAYERS;
    // A record may lower the team size but not raise it above MAX_TEAM_PLAYERS.
    return std::min(uiMax, MAX_TEAM_PLAYERS);
}

// The message carries no data: it only tells the lobby screens that the player records may have
// changed, so it is posted after the records are updated.
void CNetCommandManager::RefreshTeams()
{
    CStateMsgGuiRefreshTeam kRefresh;
    PostGuiMessage(kRefresh);
}

bool CNetCommandManager::InitNewPlayer(std::uint32_t uiPlayer, const std::string& strPlayerName, std::uint32_t uiHeroId,
                                       const std::string& strHeroType, const std::string& strCharacterName,
                                       const std::string& strHeroCustom, const NetInventoryInfo& kInventory,
                                       std::uint32_t uiLevelCrc, const std::string& strHeroReward)
{
    // Only the host may pick a team. A second peer doing so would count its own copy of the list
    // and could hand out a different team.
    if (!IsHost())
    {
        SDK_ASSERT_TEXT(false, "IsHost()", "only host can InitNewPlayer");
        return false;
    }
    Trace(2, "CNetCommandManager::InitNewPlayer for PlayerId=%d Name=%s", int(uiPlayer), strPlayerName.c_str());
    int iCount1 = 0;
    int iCount2 = 0;
    for (const auto& [uiId, kInfo] : m_mapPlayers)
    {
        // Players waiting to change sides still count in the team they are in, since they hold a
        // place there until they move.
        iCount1 += kInfo.m_uiTeam == 1 ? 1 : 0;
        iCount2 += kInfo.m_uiTeam == 2 ? 1 : 0;
    }
    Sdk::CLog::Printf(GetLog(), "inumPlayerTeam1=%d inumPlayerTeam2=%d", iCount1, iCount2);
    std::uint32_t uiTeam = 0;
    if (TeamsAlternate())
    {
        // The smaller team gets the newcomer and a tie goes to team 1: counts 0 and 0 give team 1,
        // 1 and 0 give team 2, 1 and 1 give team 1 again.
        uiTeam = iCount2 < iCount1 ? 2 : 1;
    }
    else
    {
        // A watched replay gives each player the team it had when recorded;
        // the recorded teams are not kept by this lobby.
        SDK_ASSERT_TEXT(false, "false", "Player Not Found in Vec PlayersInfo,no team has been set for this player");
    }
    Sdk::CLog::Printf(GetLog(), "iDefaultTeam=%d", int(uiTeam));

    NetPlayerInfo kNew;
    kNew.m_uiId = uiPlayer;
    kNew.m_uiHeroId = uiHeroId;
    kNew.m_uiTeam = uiTeam;
    kNew.m_sPlayerName = strPlayerName;
    kNew.m_sCharacterName = strCharacterName;
    kNew.m_sHeroType = strHeroType;
    kNew.m_sHeroReward = strHeroReward;
    kNew.m_sHeroCustom = strHeroCustom;
    kNew.m_Inventory = kInventory;
    // The record goes through the wire form even for the host itself, so the host's copy passes
    // the same checks and the same text limits as the copies of the peers.
    const NetCreatePlayerMessage kMessage = MakeCreatePlayerMessage(kNew, uiLevelCrc);
    Trace(2, "InitNewPlayer '%s @ %s'", strCharacterName.c_str(), strPlayerName.c_str());
    Trace(2, "%s", kInventory.ToDumpText().c_str());
    // The host's own copy first, without sending.
    ReceiveCreatePlayer(reinterpret_cast<const std::uint8_t*>(&kMessage), sizeof(kMessage));

    for (const auto& [uiId, kInfo] : m_mapPlayers)
    {
        // The whole list is sent, not just the newcomer, because the newcomer needs the records of
        // those who came before. Teams and waiting positions are sent as they stand now. The first
        // failed send ends the loop with false, and the records already sent are not taken back.
        if (!SendCreatePlayerMessageToAll(uiId, kInfo.m_uiTeam, kInfo.m_sPlayerName, kInfo.m_uiHeroId,
                                          kInfo.m_sHeroType, kInfo.m_sCharacterName, kInfo.m_sHeroCustom,
                                          kInfo.m_Inventory, uiLevelCrc, kInfo.m_bWaitingTeamChange != 0,
                                          kInfo.m_iWaitingPosition, kInfo.m_sHeroReward))
            return false;
    }
    return true;
}

bool CNetCommandManager::SendCreatePlayerMessageToAll(
    std::uint32_t uiPlayer, std::uint32_t uiTeam, const std::string& strPlayerName, std::uint32_t uiHeroId,
    const std::string& strHeroType, const std::string& strCharacterName, const std::string& strHeroCustom,
    const NetInventoryInfo& kInventory, std::uint32_t uiLevelCrc, bool bWaiting, std::int32_t iWaitingPosition,
    const std::string& strHeroReward)
{
    // A temporary record, filled only so that MakeCreatePlayerMessage does the packing; the
    // lobby's own map is not touched.
    NetPlayerInfo kInfo;
    kInfo.m_uiId = uiPlayer;
    kInfo.m_uiHeroId = uiHeroId;
    kInfo.m_uiTeam = uiTeam;
    kInfo.m_bWaitingTeamChange = bWaiting ? 1 : 0;
    kInfo.m_iWaitingPosition = iWaitingPosition;
    kInfo.m_sPlayerName = strPlayerName;
    kInfo.m_sCharacterName = strCharacterName;
    kInfo.m_sHeroType = strHeroType;
    kInfo.m_sHeroReward = strHeroReward;
    kInfo.m_sHeroCustom = strHeroCustom;
    kInfo.m_Inventory = kInventory;
    const NetCreatePlayerMessage kMessage = MakeCreatePlayerMessage(kInfo, uiLevelCrc);
    return SendToAll(&kMessage, sizeof(kMessage));
}

// Adds a player to this peer's lobby, on the host through InitNewPlayer and on the others from the
// message. False means only a missing or wrongly sized buffer; a well-formed record that is
// refused or already known returns true.
bool CNetCommandManager::ReceiveCreatePlayer(const std::uint8_t* pData, std::uint32_t uiSize)
{
    NetCreatePlayerMessage kMessage;
    if (pData == nullptr || uiSize != sizeof(kMessage))
        return false;
    // Copied rather than cast, because the receive buffer need not be aligned for the structure.
    std::memcpy(&kMessage, pData, sizeof(kMessage));
    NetPlayerInfo kInfo;
    kInfo.m_uiId = kMessage.m_uiPlayer;
    kInfo.m_uiTeam = kMessage.m_uiTeam;
    kInfo.m_uiHeroId = kMessage.m_uiHeroId;
    // The limits leave out the last byte of each field, so the text read stays inside its field
    // even when the sender filled it to the end.
    kInfo.m_sPlayerName = ReadTextField(kMessage.m_szPlayerName, NetCreatePlayerMessage::TEXT - 1);
    kInfo.m_sCharacterName = ReadTextField(kMessage.m_szCharacterName, NetCreatePlayerMessage::TEXT - 1);
    kInfo.m_sHeroType = ReadTextField(kMessage.m_szHeroType, NetCreatePlayerMessage::TEXT - 1);
    kInfo.m_sHeroReward = ReadTextField(kMessage.m_szHeroReward, NetCreatePlayerMessage::TEXT - 1);
    kInfo.m_sHeroCustom = ReadTextField(kMessage.m_szHeroCustom, NetCreatePlayerMessage::LOOK - 1);
    kInfo.m_bWaitingTeamChange = kMessage.m_bWaiting != 0 ? 1 : 0;
    kInfo.m_iWaitingPosition = kMessage.m_iWaitingPosition;
    kInfo.m_Inventory = kMessage.m_kInventory;
    Trace(2, "CNetManager::ReceiveCreatePlayer ID=%d Team=%d player=%s type=%s name=%s Reward =%s", int(kInfo.m_uiId),
          int(kInfo.m_uiTeam), kInfo.m_sPlayerName.c_str(), kInfo.m_sHeroType.c_str(), kInfo.m_sCharacterName.c_str(),
          kInfo.m_sHeroReward.c_str());

    // What every peer builds its match from: a session player, a team and a
    // hero class; a waiting position inside the team's bound.
    bool bSessionPlayer = false;
    // The session has to know the id already: a record that arrives before its player is in the
    // session list is refused, not kept for later.
    for (const auto& kPlayer : GetSessionPlayers())
        bSessionPlayer = bSessionPlayer || kPlayer.uiIndex == kInfo.m_uiId;
    if (!bSessionPlayer || (kInfo.m_uiTeam != 1 && kInfo.m_uiTeam != 2) || !IsHeroClass(kInfo.m_sHeroType) ||
        kInfo.m_iWaitingPosition < 0 || kInfo.m_iWaitingPosition >= std::int32_t(MAX_PLAYERS))
    {
        Sdk::CLog::Printf(GetLog(), "Net: CreatePlayer for player %u (team %u, hero '%s') refused", kInfo.m_uiId,
                          kInfo.m_uiTeam, kInfo.m_sHeroType.c_str());
        // The record was understood and turned down, so this is reported as handled, unlike the
        // size failure above.
        return true;
    }

    // Null when the level is unknown; the checksum comparison is then skipped and the level does
    // not count as a tutorial.
    const LevelRecord* pLevel = FindCurrentLevel();
    // Only the first record of an id is stored. The host sends the full list at each arrival, so
    // known players come again, and their local record with its team, waiting place and ready
    // state is left as it is.
    if (m_mapPlayers.count(kInfo.m_uiId) == 0)
    {
        Sdk::CLog::Printf(GetLog(),
                          "CNetManager::ReceiveCreatePlayer NEW PLAYER : ID=%d Team=%d player=%s type=%s name=%s Hero "
                          "Id =%d Reward =%s",
                          int(kInfo.m_uiId), int(kInfo.m_uiTeam), kInfo.m_sPlayerName.c_str(),
                          kInfo.m_sHeroType.c_str(), kInfo.m_sCharacterName.c_str(), int(kInfo.m_uiHeroId),
                          kInfo.m_sHeroReward.c_str());
        // Checked by the host alone and only for a new id, so one arrival leads to at most one
        // kick request.
        if (IsHost() && pLevel != nullptr && kMessage.m_uiLevelCrc != pLevel->uiChecksum)
        {
            // Another version of the level: the game center removes the
            // player; the lobby keeps the record until then.
            Sdk::CLog::Printf(GetLog(), "Net: player %s has another version of the level (CRC %08X, ours %08X)",
                              kInfo.m_sPlayerName.c_str(), kMessage.m_uiLevelCrc, pLevel->uiChecksum);
            KickPlayerWithOtherLevel(kInfo.m_sPlayerName, kInfo.m_uiHeroId);
        }
        Trace(2, "ReceiveCreatePlayer '%s @ %s'", kInfo.m_sCharacterName.c_str(), kInfo.m_sPlayerName.c_str());
        Trace(2, "%s", kInfo.m_Inventory.ToDumpText().c_str());
        const std::uint32_t uiId = kInfo.m_uiId;
        const std::string strName = kInfo.m_sPlayerName;
        m_mapPlayers[uiId] = kInfo;
        // Indexing creates an empty entry for the player in each command map, so the entries exist
        // before the first command arrives. RemoveLobbyPlayer erases the same set; a map added
        // here must be erased there too.
        m_mapCommandsReceived[uiId];
        m_mapCommandsMade[uiId];
        m_mapBuySpellMade[uiId];
        m_mapBuySpellReceived[uiId];
        m_mapPlayerNames[uiId] = strName;
        int iIndex = 0;
        for (const auto& [uiOther, kOther] : m_mapPlayers)
            Trace(2,
                  "Player %d PlayerID=%u m_uiTeam=%u m_sPlayerName=%s m_sHeroType=%s m_sCharacterName=%s "
                  "m_sHeroReward=%s",
                  iIndex++, uiOther, kOther.m_uiTeam, kOther.m_sPlayerName.c_str(), kOther.m_sHeroType.c_str(),
                  kOther.m_sCharacterName.c_str(), kOther.m_sHeroReward.c_str());
        // Records with an id below the local one are stored without an event. A client with id 3
        // that receives the list 1, 2, 3 announces only itself, and later announces 4 when that
        // player arrives.
        if (GetActorMatch() == nullptr && uiId >= GetLocalPlayerId())
        {
            CStateMsgNetPlayerCreated kCreated(strName);
            PostEvent(kCreated);
        }
    }
    // Runs for known players as well, so a repeated list also redraws the teams. Tutorial levels
    // are left out.
    if (TeamsAlternate() && !(pLevel != nullptr && pLevel->bTutorial))
        RefreshTeams();
    return true;
}

// Asks for the removal but changes no record here; the lobby entry goes when the message or the
// command is carried out. The name is used for the trace only.
bool CNetCommandManager::DestroyPlayer(std::uint32_t uiPlayer, const std::string& strName)
{
    if (!IsHost())
    {
        SDK_ASSERT_TEXT(false, "IsHost()", "only host can DestroyPlayer");
        return false;
    }
    Trace(2, "CNetCommandManager::DestroyPlayer for PlayerId=%d Name=%s", int(uiPlayer), strName.c_str());
    return SendDestroyPlayerMessageToAll(uiPlayer);
}

bool CNetCommandManager::SendDestroyPlayerMessageToAll(std::uint32_t uiPlayer)
{
    // While the lockstep runs the removal must be a command, because a plain message would reach
    // the peers at different turns. The command parameter keeps the low eight bits of the id.
    if (IsLockstepRunning())
    {
        // Every peer removes the player at the same turn.
        MakeCommand(21).m_auiParams[0] = uiPlayer & 0xFFu;
        Sdk::CLog::Printf(GetLog(), "SendDestroyPlayerCommand %u", uiPlayer);
        return true;
    }
    std::uint32_t auiMessage[2] = {NetMessage_DestroyPlayer, uiPlayer};
    Sdk::CLog::Printf(GetLog(), "SendDestroyPlayerMessageToAll %u", uiPlayer);
    return SendToAll(auiMessage, sizeof(auiMessage));
}

// Sends the removals that ReceiveDestroyPlayer put off while the match was being set up. On any
// peer but the host it does nothing.
void CNetCommandManager::FlushDeferredPlayerDestructions()
{
    if (!IsHost())
        return;
    // The list is taken out of the member before anything is sent, so an id that
    // ReceiveDestroyPlayer puts off meanwhile goes into the emptied member and not into the vector
    // being walked.
    const std::vector<std::uint32_t> vecDeferred = std::move(m_vecDeferredDestroyedPlayers);
    m_vecDeferredDestroyedPlayers.clear();
    for (std::uint32_t uiPlayer : vecDeferred)
        SendDestroyPlayerMessageToAll(uiPlayer);
}

bool CNetCommandManager::ReceiveDestroyPlayer(std::uint32_t uiPlayer)
{
    Trace(2, "CNetCommandManager::ReceiveDestroyPlayer ID=%d", int(uiPlayer));
    CActorMatch* pMatch = GetActorMatch();
    const CGameActorsHost* pHost = GetGameActorsHost();
    // Set-up covers two spans: a match that exists but has not started, and a game that is
    // starting before its match exists. In both of them the player stays in the lobby list, and
    // clients simply wait for the host's later removal.
    const bool bSettingUp = pMatch != nullptr ? !pMatch->IsStarted() : (pHost != nullptr && pHost->IsGameStarting());
    if (bSettingUp)
    {
        // The host removes the player once every peer has loaded (command 21).
        if (IsHost())
            m_vecDeferredDestroyedPlayers.push_back(uiPlayer);
        return true;
    }
    if (pMatch != nullptr)
    {
        // The hero itself stays in the match, marked as a leaver and disconnected; only the
        // player's lobby record is removed below.
        if (CCharacter* pHero = pMatch->FindCharacterById(std::int32_t(uiPlayer)))
        {
            pHero->SetLeaver(true);
            pHero->SetDisconnected(true);
        }
    }
    // The flag chooses the notice: a line in the match's messages during a match, an event for the
    // waiting room otherwise.
    RemoveLobbyPlayer(uiPlayer, pMatch != nullptr);
    RefreshTeams();
    return true;
}

// Removes the player's record and command entries, then gives the freed place to the first player
// waiting for that team. The notices come before the erase because they read the names from the
// record.
void CNetCommandManager::RemoveLobbyPlayer(std::uint32_t uiPlayer, bool bInMatch)
{
    const auto it = m_mapPlayers.find(uiPlayer);
    if (it != m_mapPlayers.end())
    {
        const NetPlayerInfo& kInfo = it->second;
        if (bInMatch)
        {
            if (CGameActorsHost* pHost = GetGameActorsHost())
                pHost->AddMatchMessage("INGAME_PLAYER_DISCONNECTED",
                                       {{"PLAYERNAME", Sdk::EscapeGuiMarkup(kInfo.m_sPlayerName)},
                                        {"HERONAME", Sdk::EscapeGuiMarkup(kInfo.m_sCharacterName)}},
                                       DISCONNECTED_COLOUR);
        }
        else
        {
            CStateMsgNetPlayerDestroyed kDestroyed(kInfo.m_sPlayerName);
            PostEvent(kDestroyed);
        }
        Trace(2, "CNetManager::ReceiveDestroyPlayer REMOVE PLAYER ID=%d", int(uiPlayer));
        // Copied now because kInfo refers into the map entry that the next line destroys.
        const std::uint32_t uiFreedTeam = kInfo.m_uiTeam;
        m_mapPlayers.erase(it);
        m_mapCommandsReceived.erase(uiPlayer);
        m_mapCommandsMade.erase(uiPlayer);
        m_mapBuySpellMade.erase(uiPlayer);
        m_mapBuySpellReceived.erase(uiPlayer);
        for (const auto& [uiId, kOther] : m_mapPlayers)
        {
            // Position 0 marks the head of the queue. If a member of team 1 leaves, this finds the
            // member of team 2 who waits first for team 1. One place came free, so one player
            // moves and the loop ends, before the records changed by the move are looked at again.
            if (kOther.m_uiTeam != uiFreedTeam && kOther.m_bWaitingTeamChange != 0 && kOther.m_iWaitingPosition == 0)
            {
                ReceiveTeamSelect(uiId, uiFreedTeam);
                break;
            }
        }
    }
    // Outside the test above, so the name is dropped even when the player had no lobby record.
    m_mapPlayerNames.erase(uiPlayer);
}

// Resolves a request to change sides: swap with the first player waiting the other way, move
// directly if there is room, or join the waiting list. A waiting player keeps its present team,
// and its position counts from 0 among the waiting players of that team. Nothing but the lobby
// records and the team capacity may decide the outcome, or the peers' lists drift apart.
bool CNetCommandManager::ReceiveTeamSelect(std::uint32_t uiPlayer, std::uint32_t uiTeam)
{
    Trace(2, "CNetManager::ReceiveTeamSelect ID=%d want to go to Team=%d", int(uiPlayer), int(uiTeam));
    const auto itPlayer = m_mapPlayers.find(uiPlayer);
    if (itPlayer == m_mapPlayers.end() || (uiTeam != 1 && uiTeam != 2))
    {
        SDK_ASSERT_TEXT(false, "false", "ReceiveTeamSelect on unknown player");
        Sdk::CLog::Printf(GetLog(), "Net: TeamSelect of unknown player %u (team %u) ignored", uiPlayer, uiTeam);
        RefreshTeams();
        return true;
    }
    NetPlayerInfo& kPlayer = itPlayer->second;
    if (kPlayer.m_uiTeam == uiTeam && kPlayer.m_bWaitingTeamChange == 0)
    {
        // Already there: queuing it for its own team would renumber the
        // other team's waiting list below its first place.
        Sdk::CLog::Printf(GetLog(), "Net: TeamSelect of player %u for its own team %u changes nothing", uiPlayer,
                          uiTeam);
        RefreshTeams();
        return true;
    }
    Sdk::CLog::Printf(GetLog(), "CNetManager::ReceiveTeamSelect ComputeData");
    // The waiting counts are indexed by the team the players are in now, not the one they want:
    // uiWaiting1 counts members of team 1 who wait for a place in team 2.
    std::uint32_t uiInWanted = 0;
    std::uint32_t uiWaiting1 = 0;
    std::uint32_t uiWaiting2 = 0;
    std::uint32_t uiFirst1 = 0;
    std::uint32_t uiFirst2 = 0;
    bool bFirst1 = false;
    bool bFirst2 = false;
    for (const auto& [uiId, kInfo] : m_mapPlayers)
    {
        // Waiting members of the wanted team are included, as they still occupy a place there.
        uiInWanted += kInfo.m_uiTeam == uiTeam ? 1 : 0;
        if (kInfo.m_bWaitingTeamChange == 0)
            continue;
        if (kInfo.m_uiTeam == 1)
        {
            ++uiWaiting1;
            if (kInfo.m_iWaitingPosition == 0)
            {
                uiFirst1 = uiId;
                bFirst1 = true;
            }
        }
        else if (kInfo.m_uiTeam == 2)
        {
            ++uiWaiting2;
            if (kInfo.m_iWaitingPosition == 0)
            {
                uiFirst2 = uiId;
                bFirst2 = true;
            }
        }
    }
    const std::uint32_t uiCapacity = GetTeamCapacity();
    // The team is full and the player was already queued, so asking again means giving up the
    // wait. SendReadyState relies on this to take a waiting player out of the list.
    if (uiInWanted == uiCapacity && kPlayer.m_bWaitingTeamChange != 0)
    {
        Sdk::CLog::Printf(GetLog(), "CNetManager::ReceiveTeamSelect Cancel ID=%d Team=%d", int(uiPlayer), int(uiTeam));
        kPlayer.m_bWaitingTeamChange = 0;
        // Those behind the leaving player move up: with positions 0, 1 and 2, when 1 leaves, 2
        // becomes 1 and 0 stays. Players who are not waiting hold position 0 and so are never
        // above it. The player's own position is the yardstick and must not be cleared until the
        // loop is done.
        for (auto& [uiId, kInfo] : m_mapPlayers)
            if (kInfo.m_uiTeam != uiTeam && kInfo.m_iWaitingPosition > kPlayer.m_iWaitingPosition)
                --kInfo.m_iWaitingPosition;
        kPlayer.m_iWaitingPosition = 0;
        // Returning here keeps the branches below from putting the player straight back on the
        // list.
        return false;
    }
    enum class EOutcome
    {
        NONE,
        SWAP,
        DIRECT
    } eOutcome = EOutcome::NONE;
    // True when somebody in the wanted team waits to leave it. A swap is tried before a direct
    // move and needs no capacity test, because both teams keep their size.
    const bool bSwap = (uiTeam == 2 && uiWaiting2 > 0) || (uiTeam == 1 && uiWaiting1 > 0);
    if (bSwap)
    {
        // The partner is the one at position 0, so the player who has waited longest goes first.
        const bool bFound = uiTeam == 2 ? bFirst2 : bFirst1;
        const auto itOther = bFound ? m_mapPlayers.find(uiTeam == 2 ? uiFirst2 : uiFirst1) : m_mapPlayers.end();
        if (itOther == m_mapPlayers.end())
        {
            SDK_ASSERT_TEXT(false, "false", "ReceiveTeamSelect on unkown player");
        }
        else
        {
            NetPlayerInfo& kOther = itOther->second;
            // The partner takes the side opposite to the wanted one. Clearing both players'
            // waiting flags also keeps them out of the renumbering at the end.
            kOther.m_uiTeam = uiTeam == 2 ? 1 : 2;
            kOther.m_bWaitingTeamChange = 0;
            kOther.m_iWaitingPosition = 0;
            Sdk::CLog::Printf(GetLog(), "ReceiveTeamSelect swap PlayerID=%d Team=%d", int(kOther.m_uiId),
                              int(kOther.m_uiTeam));
            kPlayer.m_uiTeam = uiTeam;
            kPlayer.m_bWaitingTeamChange = 0;
            kPlayer.m_iWaitingPosition = 0;
            Sdk::CLog::Printf(GetLog(), "ReceiveTeamSelect With PlayerID=%d Team=%d", int(uiPlayer), int(uiTeam));
            eOutcome = EOutcome::SWAP;
        }
    }
    else if (uiInWanted < uiCapacity)
    {
        kPlayer.m_uiTeam = uiTeam;
        kPlayer.m_bWaitingTeamChange = 0;
        kPlayer.m_iWaitingPosition = 0;
        Sdk::CLog::Printf(GetLog(), "ReceiveTeamSelect Direct Change PlayerID=%d Team=%d", int(uiPlayer), int(uiTeam));
        eOutcome = EOutcome::DIRECT;
    }
    else
    {
        kPlayer.m_bWaitingTeamChange = 1;
        // The new position is the number of players already waiting in the player's own team, so
        // the first gets 0 and, with two ahead, the next gets 2. The count was taken before the
        // flag was set and does not include this player.
        kPlayer.m_iWaitingPosition = std::int32_t(uiTeam == 2 ? uiWaiting1 : uiWaiting2);
        Sdk::CLog::Printf(GetLog(), "ReceiveTeamSelect put player to waitingList PlayerID=%d Team=%d", int(uiPlayer),
                          int(kPlayer.m_uiTeam));
    }
    for (auto& [uiId, kInfo] : m_mapPlayers)
    {
        if (kInfo.m_bWaitingTeamChange == 0)
            continue;
        // The head of a queue has left, so the rest move up one place. After a swap that is the
        // queue inside the wanted team, where positions 1 and 2 become 0 and 1; after a direct
        // move it is the queue of those wanting to enter it. A player just queued leaves the
        // outcome at NONE and changes nobody's place.
        if ((kInfo.m_uiTeam == uiTeam && eOutcome == EOutcome::SWAP) ||
            (kInfo.m_uiTeam != uiTeam && eOutcome == EOutcome::DIRECT))
            --kInfo.m_iWaitingPosition;
    }
    RefreshTeams();
    return true;
}

// Only sends the request; the local record changes when ReceiveTeamSelect handles it, by the same
// rules as on the other peers.
bool CNetCommandManager::LocalPlayerChooseTeam(std::uint32_t uiTeam)
{
    Trace(2, "CNetCommandManager::LocalPlayerChooseTeam %d", int(uiTeam));
    return SendTeamMessageToAll(GetLocalPlayerId(), uiTeam);
}

bool CNetCommandManager::SendTeamMessageToAll(std::uint32_t uiPlayer, std::uint32_t uiTeam)
{
    Sdk::CLog::Printf(GetLog(), "SendTeamMessageToAll %u %u", uiPlayer, uiTeam);
    const std::uint32_t auiMessage[3] = {NetMessage_TeamSelect, uiPlayer, uiTeam};
    return SendToAll(auiMessage, sizeof(auiMessage));
}

bool CNetCommandManager::ReceiveChooseHero(const std::uint8_t* pData, std::uint32_t uiSize)
{
    // The look must have at least one byte: a message of exactly 264 bytes is rejected.
    if (pData == nullptr || uiSize <= CHOOSE_HERO_LOOK)
        return false;
    std::uint32_t uiPlayer = 0;
    std::memcpy(&uiPlayer, pData + 4, 4);
    // After the signature and the player id, the character name takes 128 bytes from offset 8 and
    // the class 128 bytes from 136, which ends at 264 where the look begins.
    const std::string strCharacter = ReadTextField(reinterpret_cast<const char*>(pData + 8), 127);
    const std::string strType = ReadTextField(reinterpret_cast<const char*>(pData + 136), 127);
    // The look has no fixed length, so its limit comes from the message: 300 bytes leave 36
    // characters, and anything longer than 511 is cut.
    const std::string strLook = ReadTextField(reinterpret_cast<const char*>(pData + CHOOSE_HERO_LOOK),
                                              std::min<std::size_t>(uiSize - CHOOSE_HERO_LOOK, HERO_LOOK_CHARS));
    Trace(2, "CNetCommandManager::ReceiveChooseHero ID=%d Character=%s Type=%s", int(uiPlayer), strCharacter.c_str(),
          strType.c_str());
    const auto it = m_mapPlayers.find(uiPlayer);
    if (it == m_mapPlayers.end())
    {
        SDK_ASSERT_TEXT(false, "false", "ReceiveChooseHero on unkown player");
        Sdk::CLog::Printf(GetLog(), "Net: ChooseHero of unknown player %u ignored", uiPlayer);
    }
    else if (!IsHeroClass(strType))
    {
        Sdk::CLog::Printf(GetLog(), "Net: ChooseHero of player %u with class '%s' refused", uiPlayer, strType.c_str());
    }
    else
    {
        // The three fields change together and only after the class was accepted, so a refused
        // choice leaves the previous hero whole.
        it->second.m_sHeroCustom = strLook;
        it->second.m_sCharacterName = strCharacter;
        it->second.m_sHeroType = strType;
    }
    RefreshTeams();
    return true;
}
bool CNetCommandManager::IsOutsideMatch()
{
    // False also when there is no root actor, so callers do not post lobby events or start a match
    // without one.
    const CActorGame* pRoot = GetActorGame();
    return pRoot != nullptr && pRoot->GetMatch() == nullptr;
}

bool CNetCommandManager::SendReadyState(bool bReady)
{
    // A player waiting for the other team asks again first: it moves there
    // when a place is free and leaves the waiting list otherwise.
    const auto it = m_mapPlayers.find(GetLocalPlayerId());
    // The team request goes out before the ready message, so the change of sides is asked for
    // first. The team named is the one opposite to the present team, which is what the player
    // waits for.
    if (it != m_mapPlayers.end() && it->second.m_bWaitingTeamChange != 0)
        LocalPlayerChooseTeam(it->second.m_uiTeam == 1 ? 2 : 1);
    // Eight bytes: the signature, the ready byte at offset 4 and three zeros. The sender's id is
    // not in the message; ReceiveReadyState gets it as a separate argument.
    std::uint8_t abMessage[8] = {};
    const std::uint32_t uiSignature = NetMessage_ReadyState;
    std::memcpy(abMessage, &uiSignature, 4);
    abMessage[4] = bReady ? 1 : 0;
    return SendToAll(abMessage, sizeof(abMessage));
}

bool CNetCommandManager::LaunchSolo()
{
    // Goes straight to the loading state with no countdown and no message to peers. Fails if there
    // is no root actor or a match already exists.
    CActorGame* pRoot = GetActorGame();
    if (pRoot == nullptr || !IsOutsideMatch())
        return false;
    ChangeState<CStateGameMatchLoad>(pRoot);
    return true;
}

bool CNetCommandManager::SetHostForwardMode(bool bOn)
{
    // Outside the lockstep the base class makes the switch. During it the change has to travel as
    // a command, so that it belongs to a turn like the other commands.
    if (!IsLockstepRunning())
        return CNetManager::SetHostForwardMode(bOn);
    MakeCommand(NETCMD_HOST_FORWARD_MODE).m_auiParams[0] = bOn ? 1u : 0u;
    return true;
}

bool CNetCommandManager::ReceiveReadyState(std::uint32_t uiPlayer, bool bReady)
{
    // An unknown player changes no record, yet the event below is still posted with its id.
    const auto it = m_mapPlayers.find(uiPlayer);
    if (it != m_mapPlayers.end())
        it->second.m_bReady = bReady ? 1 : 0;
    if (IsOutsideMatch())
    {
        CStateMsgPlayerReadyStateChanged kChanged;
        kChanged.m_uiPlayerId = uiPlayer;
        kChanged.m_uiReadyState = bReady ? 1 : 0;
        PostEvent(kChanged);
    }
    return true;
}

void CNetCommandManager::SendAllReadyStates()
{
    // Four signature bytes and ten pairs of id and ready state make 24. Pairs that are not filled
    // stay zero, and the receiver skips id 0.
    std::uint8_t abMessage[24] = {};
    const std::uint32_t uiSignature = NetMessage_AllReadyStates;
    std::memcpy(abMessage, &uiSignature, 4);
    std::size_t uiOffset = 4;
    for (const auto& [uiId, kInfo] : m_mapPlayers)
    {
        // Stops after ten players; an eleventh would be written past the end of the buffer.
        if (uiOffset >= sizeof(abMessage))
            break;
        abMessage[uiOffset] = std::uint8_t(uiId);
        abMessage[uiOffset + 1] = kInfo.m_bReady;
        uiOffset += 2;
    }
    SendToAll(abMessage, sizeof(abMessage));
}

bool CNetCommandManager::ReceiveAllReadyStates(const std::uint8_t* pData, std::uint32_t uiSize)
{
    // A longer message is accepted, but only its first 24 bytes are read.
    if (pData == nullptr || uiSize < 24)
        return false;
    std::string strStates;
    for (std::size_t uiOffset = 4; uiOffset < 24; uiOffset += 2)
    {
        const std::uint32_t uiId = pData[uiOffset];
        // Id 0 marks an unused pair. Ids this peer does not know are passed over in the same way.
        const auto it = uiId != 0 ? m_mapPlayers.find(uiId) : m_mapPlayers.end();
        if (it == m_mapPlayers.end())
            continue;
        it->second.m_bReady = pData[uiOffset + 1] != 0 ? 1 : 0;
        // The text grows through the loop, so each trace line repeats the players before it.
        strStates += "(Player :" + std::to_string(uiId) + " State :" + std::to_string(int(pData[uiOffset + 1])) + ")";
        Trace(2, "%s", strStates.c_str());
    }
    if (IsOutsideMatch())
    {
        CStateMsgAllPlayerReadyStateUpdated kUpdated;
        PostEvent(kUpdated);
    }
    return true;
}

bool CNetCommandManager::SendAvgPingWithHost()
{
    if (!IsHost())
    {
        SDK_ASSERT_TEXT(false, "IsHost()", "Must be host to send AvgPingWithHost message");
        return false;
    }
    // Ten words: the signature, then the pings of players 2 to 10 at index id - 1, so player 2 is
    // at index 1 and player 10 at index 9. Player 1 has no slot.
    std::int32_t aiMessage[10] = {std::int32_t(NetMessage_AvgPingWithHost)};
    for (std::uint32_t uiId = 2; uiId <= 10; ++uiId)
        aiMessage[uiId - 1] = GetAveragePing(uiId);
    return SendToAll(aiMessage, sizeof(aiMessage));
}

bool CNetCommandManager::ReceiveAveragePings(const std::uint8_t* pData, std::uint32_t uiSize)
{
    if (pData == nullptr || uiSize < 40)
        return false;
    // Mirrors SendAvgPingWithHost in bytes: player 2 is read at offset 4 and player 10 at offset
    // 36, which ends at the 40 bytes required above.
    for (std::uint32_t uiId = 2; uiId <= 10; ++uiId)
    {
        const auto it = m_mapPlayers.find(uiId);
        if (it != m_mapPlayers.end())
            std::memcpy(&it->second.m_iAvgPingWithHost, pData + 4 * (uiId - 1), 4);
    }
    return true;
}

bool CNetCommandManager::ReceiveStartCountdown()
{
    CStateMsgGuiStartGameCountdown kCountdown;
    PostGuiMessage(kCountdown);
    return true;
}

bool CNetCommandManager::ReceiveGotoLoading(bool bHPMode, std::uint32_t uiTurnDuration)
{
    // Set before the change of state at the end, so the mode and turn duration are in place when
    // the loading state is entered.
    SetHPModeAndTurnDuration(bHPMode, uiTurnDuration);
    m_bLoadingGame = true;
    CStateMsgGuiGotoLoadingGame kLoading;
    PostGuiMessage(kLoading);
    // The checksum results of an earlier match are cleared here, or the new match would begin with
    // its mismatches and its desynchronised mark.
    SetDesynchronized(false);
    ResetMismatches();
    // A report belongs to its match: a later declaration without one sends none.
    m_strLastSyncFailureReport.clear();
    if (CActorGame* pRoot = GetActorGame())
        ChangeState<CStateGameMatchLoad>(pRoot);
    return true;
}

bool CNetCommandManager::ReceivePause(const std::uint8_t* pData, std::uint32_t uiSize)
{
    if (pData == nullptr || uiSize < 8)
        return false;
    // The message carries no on or off value as read here: each one flips the state. A peer that
    // handled one message more or less than the others would be paused while they run.
    m_bPaused = !m_bPaused;
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->SetTimeChannelPaused(m_bPaused, 0);
    std::uint32_t uiPlayer = 0;
    std::memcpy(&uiPlayer, pData + 4, 4);
    const CActorMatch* pMatch = GetActorMatch();
    // Null without a match or when the id has no hero; the chat event then goes out with an empty
    // sender name.
    const CCharacter* pHero = pMatch != nullptr ? pMatch->FindCharacterById(std::int32_t(uiPlayer)) : nullptr;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Net: player %u %s the match at step %u", uiPlayer,
                      m_bPaused ? "pauses" : "resumes", pMatch != nullptr ? unsigned(pMatch->GetStepCount()) : 0u);
    CNetEventChat kChat;
    kChat.m_strSenderName = pHero != nullptr ? pHero->GetName() : std::string();
    // The chat shows the line under the hero of the player who paused.
    kChat.m_uiSenderId = uiPlayer;
    kChat.m_strText = "PAUSE";
    PostEvent(kChat);
    return true;
}

bool CNetCommandManager::AllAcknowledgedHostDeparture() const
{
    // An empty list counts as acknowledged, since no record is left to wait for.
    for (const auto& [uiId, kInfo] : m_mapPlayers)
        if (kInfo.m_bHostDisconnectOK == 0)
            return false;
    return true;
}

bool CNetCommandManager::SendHostDiscconnectMessageToAll()
{
    // The old answers must be cleared before the send, because the host's own answer is recorded
    // while the send runs and a later reset would wipe it.
    for (auto& [uiId, kInfo] : m_mapPlayers)
        kInfo.m_bHostDisconnectOK = 0;
    const std::uint32_t auiMessage[2] = {NetMessage_HostDisconnect, GetLocalPlayerId()};
    Trace(2, "SendHostDiscconnectMessageToAll ");
    // Both flags start at false, so a failed send leaves the departure neither acknowledged nor
    // waited for.
    m_bHostDepartureAcknowledged = false;
    m_bHostDepartureWaiting = false;
    if (!SendBuffer(auiMessage, sizeof(auiMessage), std::uint32_t(-1), 10))
        return false;
    // The host answers itself during the send; a host alone is done at once.
    if (AllAcknowledgedHostDeparture())
    {
        m_bHostDepartureAcknowledged = true;
        return true;
    }
    // The clients' answers arrive through the frames' updates.
    m_bHostDepartureWaiting = true;
    m_uiHostDepartureElapsed = 0;
    return true;
}

bool CNetCommandManager::Update(unsigned int uiFrameMs)
{
    // The base class runs first so that answers arriving in this frame are already recorded when
    // the wait is checked.
    const bool bResult = CNetManager::Update(uiFrameMs);
    if (m_bHostDepartureWaiting)
    {
        m_uiHostDepartureElapsed += uiFrameMs;
        // Tested before the time limit, so a last answer in the very frame where the time runs out
        // still counts. After a time-out the acknowledged flag stays false, which is how the two
        // endings differ.
        if (AllAcknowledgedHostDeparture())
        {
            m_bHostDepartureWaiting = false;
            m_bHostDepartureAcknowledged = true;
        }
        else if (m_uiHostDepartureElapsed >= HOST_DEPARTURE_WAIT_MS)
        {
            m_bHostDepartureWaiting = false;
            Trace(2, "SendHostDiscconnectMessageToAll time out");
        }
    }
    return bResult;
}

bool CNetCommandManager::ReceiveHostDisconnect(std::uint32_t uiHost)
{
    Trace(2, "CNetManager::ReceiveHostDisconnect");
    Trace(2, "NetMessage_HostDisconnectOK ");
    // Only answers the host with this peer's own id; no player is removed and no state changes
    // here.
    const std::uint32_t auiMessage[2] = {NetMessage_HostDisconnectOK, GetLocalPlayerId()};
    SendBuffer(auiMessage, sizeof(auiMessage), uiHost, 10);
    return true;
}

bool CNetCommandManager::ReceiveHostDisconnectOK(std::uint32_t uiPlayer)
{
    if (!IsHost())
        return false;
    Trace(2, "ReceiveHostDisconnectOK on %d", int(uiPlayer));
    // An answer from an id without a record is accepted and ignored, as
    // AllAcknowledgedHostDeparture looks only at the records.
    const auto it = m_mapPlayers.find(uiPlayer);
    if (it != m_mapPlayers.end())
        it->second.m_bHostDisconnectOK = 1;
    return true;
}

bool CNetCommandManager::HostMigrate(std::uint32_t uiOldId, std::uint32_t uiNewId)
{
    Trace(2, "CNetCommandManager::HostMigrate Id=%d->%d", int(uiOldId), int(uiNewId));
    // The record under the new id has to go first, to free the key for the player who takes it
    // over. For a change from 3 to 1, the old record 1 is deleted and then record 3 becomes record
    // 1.
    if (m_mapPlayers.erase(uiNewId) > 0)
        Sdk::CLog::Printf(GetLog(), "CNetCommandManager::HostMigrate >> Deletion of the previous Host %d",
                          int(uiNewId));
    const auto it = m_mapPlayers.find(uiOldId);
    if (it != m_mapPlayers.end())
    {
        Sdk::CLog::Printf(GetLog(), "CNetCommandManager::HostMigrate >> Update of the new Host's ID %d->%d",
                          int(uiOldId), int(uiNewId));
        // A full copy, since erasing the entry destroys the original. The id inside the record is
        // changed along with the key, because the two must agree.
        NetPlayerInfo kInfo = it->second;
        m_mapPlayers.erase(it);
        kInfo.m_uiId = uiNewId;
        m_mapPlayers[uiNewId] = kInfo;
    }
    int iIndex = 0;
    for (const auto& [uiId, kInfo] : m_mapPlayers)
        Trace(2, "Player %d PlayerID=%u m_uiTeam=%u m_sPlayerName=%s m_sCharacterName=%s m_sHeroType=%s", iIndex++,
              uiId, kInfo.m_uiTeam, kInfo.m_sPlayerName.c_str(), kInfo.m_sCharacterName.c_str(),
              kInfo.m_sHeroType.c_str());
    RefreshTeams();
    return true;
}
} // namespace Thalk
