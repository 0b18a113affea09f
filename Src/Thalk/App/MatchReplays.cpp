// The game's replays: the recording of every networked match, the launch
// of the replays screen and the playback that stands in for a match.
#include "Thalk/App/MatchReplays.h"

#include "Sdk/App/Version.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Sdk/Math/Random.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/Product.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Net/NetCommandManager.h"

#include <algorithm>
#include <optional>

namespace Thalk
{
namespace
{
constexpr const char* LEVEL_FOLDER = "Data/3d/Level/";
constexpr std::size_t MAX_LEVEL_FILE_BYTES = 16u * 1024u * 1024u;

std::string GetVersionText(const CGame& kGame)
{
    const CProduct* pProduct = kGame.GetProduct();
    const Sdk::CVersion* pVersion = pProduct ? pProduct->GetVersion() : nullptr;
    return pVersion ? Sdk::Format("%u.%u.%u.%u", unsigned(pVersion->GetNumber(0)), unsigned(pVersion->GetNumber(1)),
                                  unsigned(pVersion->GetNumber(2)), unsigned(pVersion->GetNumber(3)))
                    : std::string("0.0.0.0");
}

CReplayPlayer ToReplayPlayer(const NetPlayerInfo& kInfo)
{
    CReplayPlayer kPlayer;
    kPlayer.m_iId = static_cast<std::int32_t>(kInfo.m_uiId);
    kPlayer.m_iTeam = static_cast<std::int32_t>(kInfo.m_uiTeam);
    kPlayer.m_strPlayerName = kInfo.m_sPlayerName;
    kPlayer.m_strCharacterName = kInfo.m_sCharacterName;
    kPlayer.m_strHeroType = kInfo.m_sHeroType;
    kPlayer.m_strCustom = kInfo.m_sHeroCustom;
    kPlayer.m_iHeroId = static_cast<std::int32_t>(kInfo.m_uiHeroId);
    kPlayer.m_strHeroReward = kInfo.m_sHeroReward;
    kPlayer.m_kInventory = kInfo.m_Inventory;
    return kPlayer;
}

NetPlayerInfo ToNetPlayer(const CReplayPlayer& kPlayer)
{
    NetPlayerInfo kInfo;
    kInfo.m_uiId = static_cast<std::uint32_t>(kPlayer.m_iId);
    kInfo.m_uiTeam = static_cast<std::uint32_t>(kPlayer.m_iTeam);
    kInfo.m_sPlayerName = kPlayer.m_strPlayerName;
    kInfo.m_sCharacterName = kPlayer.m_strCharacterName;
    kInfo.m_sHeroType = kPlayer.m_strHeroType;
    kInfo.m_sHeroCustom = kPlayer.m_strCustom;
    kInfo.m_uiHeroId = static_cast<std::uint32_t>(kPlayer.m_iHeroId);
    kInfo.m_sHeroReward = kPlayer.m_strHeroReward;
    kInfo.m_Inventory = kPlayer.m_kInventory;
    return kInfo;
}

// The live turns of a playback reach nothing: only the replay's commands run.
class CNoCommands final : public INetCommandReceiver
{
public:
    bool GetPlayerHeroId(std::uint8_t, std::int32_t&) const override { return false; }
    bool ReceiveCharacterCommand(const CNetCommand&) override { return true; }
    bool ReceiveRandSync(std::uint32_t) override { return true; }
};
CNoCommands s_kNoCommands;

} // namespace

void CMatchReplays::FillRecordHeader(CGame& kGame, CNetCommandManager& kNet)
{
    CReplayHeader& kHeader = CReplayManager::GetInstance().GetHeader();
    const CGameScript* pScript = kGame.GetGameScript();
    kHeader.m_strLevelName = pScript ? pScript->GetVariableString("Level", "") : std::string();
    kHeader.m_uiLevelChecksum = ComputeLevelChecksum(kGame, kHeader.m_strLevelName);
    kHeader.m_strVersion = GetVersionText(kGame);
    // The generator was just seeded and has not drawn: its seed is the match's.
    const Sdk::CRandomMT* pRandom = kGame.GetSyncRandom();
    kHeader.m_iRandomSeed = pRandom ? static_cast<std::int32_t>(pRandom->GetSeed()) : 0;
    const CGameActorsHost* pHost = GetGameActorsHost();
    const CMatchRules kRules = pHost ? pHost->GetMatchRules() : CMatchRules();
    kHeader.m_iRoundNumber = kRules.m_iRoundsNumber;
    // The briefing its rounds have: none on a level given at start.
    kHeader.m_fBriefingTime = pHost && pHost->IsDirectLevelLaunch() ? 0.0f : kRules.m_fBriefingTime;
    kHeader.m_iGameMode = kRules.m_iGameMode;
    kHeader.m_fFirstTeamRespawnTime = pHost ? pHost->GetRespawnTime(1) : 0.0f;
    kHeader.m_fSecondTeamRespawnTime = pHost ? pHost->GetRespawnTime(2) : 0.0f;
    // Every recorded header carries the normal monster level.
    kHeader.m_strMonsterLevel = "Normal";
    kHeader.m_vkPlayers.clear();
    for (const auto& [uiId, kInfo] : kNet.GetPlayers())
        kHeader.m_vkPlayers.push_back(ToReplayPlayer(kInfo));
}

namespace
{
// The game's own settings while a replay's stand in for them.
std::optional<CGamePlayParameters::CSettings> s_okSettingsBeforePlayback;

// The recorded match's settings become the game's, which the match played
// back reads (respawn delays, rounds, briefings, game mode): with the
// viewer's own settings it would be another match.
void ApplyRecordedSettings(CGame& kGame, const CReplayHeader& kHeader)
{
    CGamePlayParameters* pParameters = kGame.GetGamePlayParameters();
    if (!pParameters)
        return;
    CGamePlayParameters::CSettings& kSettings = pParameters->GetCurrent();
    if (!s_okSettingsBeforePlayback)
        s_okSettingsBeforePlayback = kSettings;
    kSettings.m_fFirstTeamRespawnTime = kHeader.m_fFirstTeamRespawnTime;
    kSettings.m_fSecondRespawnTime = kHeader.m_fSecondTeamRespawnTime;
    kSettings.m_bHeroesCanRest = kHeader.m_bHeroesCanRest;
    kSettings.m_iRoundsNumber = kHeader.m_iRoundNumber;
    kSettings.m_bRandomEventEnable = kHeader.m_bRandomEventsEnabled;
    kSettings.m_iGameMode = kHeader.m_iGameMode;
    kSettings.m_fBriefingTime = kHeader.m_fBriefingTime;
    // Only a level the game offers: the text comes from the file.
    const std::vector<std::string>& vstrLevels = pParameters->GetMonsterLevels();
    if (std::find(vstrLevels.begin(), vstrLevels.end(), kHeader.m_strMonsterLevel) != vstrLevels.end())
        kSettings.m_strMonsterLevel = kHeader.m_strMonsterLevel;
}
} // namespace

std::uint32_t ComputeLevelChecksum(CGame& kGame, const std::string& strLevel)
{
    Sdk::CFileSystem* pFiles = kGame.GetFileSystem();
    if (!pFiles || !ReplayFormat::IsValidName(strLevel))
        return 0;
    // Through the file system, as the level's load reads it.
    std::string strBytes;
    if (!pFiles->ReadWholeFile(Sdk::CPath(LEVEL_FOLDER + strLevel + "/" + strLevel + ".xmd"), strBytes,
                               MAX_LEVEL_FILE_BYTES))
        return 0;
    CSyncChecksum kChecksum(0xFFFFFFFFu);
    kChecksum.Add(strBytes.data(), strBytes.size());
    return kChecksum.GetValue();
}

void CMatchReplays::StartPlayback(CGame& kGame, CNetCommandManager& kNet, const std::string& strName)
{
    CReplayManager& kReplays = CReplayManager::GetInstance();
    if (Sdk::CRandomMT* pRandom = kGame.GetSyncRandom())
        pRandom->Seed(static_cast<std::uint32_t>(kReplays.GetHeader().m_iRandomSeed));
    ApplyRecordedSettings(kGame, kReplays.GetHeader());
    NetPlayerMap mapPlayers;
    for (const CReplayPlayer& kPlayer : kReplays.GetHeader().m_vkPlayers)
        mapPlayers[static_cast<std::uint32_t>(kPlayer.m_iId)] = ToNetPlayer(kPlayer);
    kNet.SetPlayers(mapPlayers);
    kNet.SetCommandReceiver(&s_kNoCommands);
    kReplays.StartPlayback();
    // The match of the load took the rules before the replay was read; a level given at start
    // takes the recorded delays only once the playback runs.
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->ReloadRules();
    Sdk::CLog::Printf(kGame.GetLog(), "Replay %s plays back: %zu players, %zu orders", strName.c_str(),
                      mapPlayers.size(), kReplays.GetPendingOrderCount());
}

void CMatchReplays::EndPlayback(CGame& kGame)
{
    CReplayManager& kReplays = CReplayManager::GetInstance();
    if (kReplays.IsPlaying())
    {
        kReplays.Reset();
        if (auto* pNet = dynamic_cast<CNetCommandManager*>(kGame.GetNetManager()))
            pNet->SetCommandReceiver(nullptr);
    }
    CGamePlayParameters* pParameters = kGame.GetGamePlayParameters();
    if (pParameters && s_okSettingsBeforePlayback)
        pParameters->GetCurrent() = *s_okSettingsBeforePlayback;
    s_okSettingsBeforePlayback.reset();
}

bool CMatchReplays::LaunchFromMenus(CGame& kGame, CNetCommandManager& kNet, const std::string& strName)
{
    CReplayManager& kReplays = CReplayManager::GetInstance();
    kReplays.Reset();
    const ReplayFormat::EResult eResult = kReplays.ReadReplay(strName);
    if (eResult != ReplayFormat::EResult::OK || kReplays.GetHeader().m_vkPlayers.empty())
    {
        Sdk::CLog::Printf(kGame.GetLog(), "Replay %s is %s", strName.c_str(), ReplayFormat::GetResultName(eResult));
        kReplays.Reset();
        kReplays.SetRecording(false);
        return false;
    }
    const CReplayHeader& kHeader = kReplays.GetHeader();
    if (CGameScript* pScript = kGame.GetGameScript())
    {
        Sdk::CAny level;
        level.SetFromString(kHeader.m_strLevelName);
        pScript->SetVariable("Level", level);
    }
    if (DataInfoManager* pCache = DataInfoManager::GetInstance())
        pCache->ResetMatchStats();
    // This machine hosts a session of its own as the first recorded player;
    // the others join it as the lobby's players, and only this machine makes
    // turns, so the lockstep steps alone.
    const CReplayPlayer& kFirst = kHeader.m_vkPlayers.front();
    kNet.InitDataHost(kFirst.m_strPlayerName, kFirst.m_strCharacterName, 1, kFirst.m_strHeroType, kFirst.m_strCustom,
                      kFirst.m_kInventory, kGame.MakeSessionName(), "Replay", kHeader.m_strLevelName, 0,
                      kFirst.m_strHeroReward);
    if (!kNet.IsHost())
    {
        Sdk::CLog::Printf(kGame.GetLog(), "Replay %s: the local session could not be hosted", strName.c_str());
        kReplays.Reset();
        return false;
    }
    for (std::size_t i = 1; i < kHeader.m_vkPlayers.size(); ++i)
    {
        const CReplayPlayer& kPlayer = kHeader.m_vkPlayers[i];
        kNet.InitNewPlayer(static_cast<std::uint32_t>(kPlayer.m_iId), kPlayer.m_strPlayerName,
                           static_cast<std::uint32_t>(kPlayer.m_iHeroId), kPlayer.m_strHeroType,
                           kPlayer.m_strCharacterName, kPlayer.m_strCustom, kPlayer.m_kInventory,
                           kHeader.m_uiLevelChecksum, kPlayer.m_strHeroReward);
    }
    Sdk::CLog::Printf(kGame.GetLog(), "LaunchGame...");
    kNet.SetLocalPlayerInfoValue(1);
    // Playing from here on: the load takes the recorded players, seed and
    // orders (OnNetworkMatchLoading).
    kReplays.StartPlayback();
    if (kNet.SendGotoLoading())
        return true;
    Sdk::CLog::Printf(kGame.GetLog(), "Replay %s: the order to load was not sent", strName.c_str());
    kReplays.Reset();
    return false;
}

void CMatchReplays::OnNetworkMatchLoading(CGame& kGame, CNetCommandManager& kNet)
{
    CReplayManager& kReplays = CReplayManager::GetInstance();
    // A replay launched from the menus plays from its match's load on.
    if (kReplays.IsPlaying())
    {
        StartPlayback(kGame, kNet, kReplays.GetRecordName());
        return;
    }
    if (kReplays.IsRecording())
        FillRecordHeader(kGame, kNet);
}

} // namespace Thalk
