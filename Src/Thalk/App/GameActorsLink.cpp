/*
 * Carries requests from the actors and their states to the running game: its network manager,
 * script, inputs, user data, renderer and replays. Subsystems are looked up at the time of the
 * call, and where one can be absent the call does nothing or answers with false, an empty value or
 * a default. The object keeps little itself: the test run, the video key binding with its
 * callback, and a flag for a failed direct launch. Around a test match the loading call seeds it,
 * the loaded call attaches the test run, frame updates drive it, and entering the menus chooses
 * between another match, staying and quitting.
 */
#include "Thalk/App/GameActorsLink.h"

#include "Gfx/AppToolkit.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Thalk/App/ActionKeys.h"
#include "Thalk/App/GameRenderer.h"
#include "Thalk/Gfx/Renderer.h"
#include <cstdio>

#include "Sdk/Common/Log.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Math/Random.h"
#include "Sdk/Utility/Profiler.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/GameInputs.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/App/MatchReplays.h"
#include "Thalk/App/MatchTestRun.h"
#include "Thalk/App/Product.h"
#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"
#include "Thalk/Net/NetManager.h"
#include "Thalk/Net/NetMatchChat.h"
#include "Thalk/UserData/UserData.h"

namespace Thalk
{
namespace
{
// SetVideoInput activates the context and binds the command by these texts, so they must agree
// with the names the input system knows.
constexpr const char* VIDEO_CONTEXT = "Video";
constexpr const char* EXIT_VIDEO = "ExitVideo";
// The teams are 1 and 2; the first team's respawn time serves any other.
constexpr std::int32_t SECOND_TEAM = 2;
} // namespace

CGameActorsLink::CGameActorsLink(CGame& game) : m_game(game) {}

// The exit command is bound to this object's address, so it has to be unbound before the object
// goes.
CGameActorsLink::~CGameActorsLink()
{
    m_kVideoCommands.RemoveAll();
    m_kVideoCommands.Release();
}

const Sdk::CDataTree* CGameActorsLink::GetGameConfig() const
{
    return m_game.GetGameConfig();
}

// Without a script the caller's default is the answer, so a default of true stays true.
bool CGameActorsLink::GetScriptBool(const std::string& strName, bool bDefault) const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript ? pScript->GetBool(strName, bDefault) : bDefault;
}

bool CGameActorsLink::IsExitRequested() const
{
    return m_game.IsExitRequested();
}

void CGameActorsLink::ClearExitRequest()
{
    m_game.ClearExitRequest();
}

void CGameActorsLink::EndRun()
{
    m_game.EndRun();
}

// Unlike EndRun, this goes through the game's error exit, which keeps a failed run distinct from a
// normal end.
void CGameActorsLink::EndRunOnFailure()
{
    m_game.RequestExitOnError();
}

void CGameActorsLink::ChangeSync(bool bOn)
{
    if (CNetManager* pNet = m_game.GetNetManager())
        pNet->ChangeSync(bOn);
}

// A solo match is its own host: its turn carries the seed.
bool CGameActorsLink::IsHost() const
{
    const CNetManager* pNet = m_game.GetNetManager();
    return pNet && (pNet->IsHost() || pNet->IsSoloMode());
}

void CGameActorsLink::ShowMatchAlert(const std::string& strLabel)
{
    // The match's HUD shows the localised alert; without a HUD it is dropped.
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->ShowAlert(strLabel);
}

// True means the network manager accepted the pause; without a manager the answer is false and
// nothing is sent.
bool CGameActorsLink::SendPause()
{
    CNetManager* pNet = m_game.GetNetManager();
    return pNet != nullptr && pNet->SendPause();
}

// The network side calls a ping a blaze, so the sending code is found under SendBlaze.
bool CGameActorsLink::SendPing(float fX, float fY, std::uint8_t uiKind)
{
    CNetManager* pNet = m_game.GetNetManager();
    return pNet != nullptr && pNet->SendBlaze(fX, fY, uiKind);
}

// Missing user data or missing options read as a map that does not rotate.
bool CGameActorsLink::IsMiniMapRotating() const
{
    CUserData* pUserData = m_game.GetUserData();
    return pUserData && pUserData->GetOptions() && pUserData->GetOptions()->GetOptionBool("Game/RotateMiniMap");
}

// Empty when the game has no product or the product has no version, so callers can show the result
// without a null test.
std::string CGameActorsLink::GetVersionText() const
{
    const CProduct* pProduct = m_game.GetProduct();
    const Sdk::CVersion* pVersion = pProduct ? pProduct->GetVersion() : nullptr;
    return pVersion ? pVersion->ToString() : std::string();
}

// MakeCommand returns a reference to the new command, and the first parameter is written into it
// in place. Just that one word is set here; the other parameters stay as MakeCommand left them.
void CGameActorsLink::SendNetCommand(std::uint32_t uiType, std::uint32_t uiFirstWord)
{
    if (CNetManager* pNet = m_game.GetNetManager())
        pNet->MakeCommand(uiType).m_auiParams[0] = uiFirstWord;
}

// A dynamic_cast of a null pointer gives null, so the single test covers both a game without a
// network manager and one whose manager is of another type. The other casts to CNetCommandManager
// here rely on the same rule.
void CGameActorsLink::AlertHostResponse(const CNetGameData& kAnswer, const Sdk::CGameUrl& kFrom)
{
    if (auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager()))
        pNet->AlertHostResponse(&kAnswer, kFrom);
}

// Chooses where a chat line appears. A match whose HUD has a chat takes it and the method returns;
// otherwise the line goes to the start menu's chat, provided that is the GUI's current state. If
// neither is there, the line is dropped.
void CGameActorsLink::ShowNetChat(const CNetEventChat& kEvent)
{
    CActorMatch* pMatch = GetActorMatch();
    if (pMatch != nullptr && pMatch->GetHud() != nullptr && pMatch->GetHud()->GetChat() != nullptr)
    {
        const CCharacter* pLocal = pMatch->GetLocalHero();
        // Without a local hero the team passed is 0, which is neither of the two teams (1 and 2).
        CNetMatchChat::Show(kEvent, pMatch->GetHeroes(), pLocal ? pLocal->GetTeam() : 0, *pMatch->GetHud()->GetChat());
        return;
    }
    CActorGame* pRoot = GetActorGame();
    Sdk::CActor* pGui = pRoot ? pRoot->GetGui() : nullptr;
    // The cast succeeds only when the GUI actor's current state is a CStateGuiStart; in any other
    // state pStart is null.
    auto* pStart = pGui ? Sdk::DynamicCast<CStateGuiStart>(pGui->GetState()) : nullptr;
    if (pStart != nullptr && pStart->GetGuiChat() != nullptr)
        pStart->GetGuiChat()->AddText(CGuiChat::ShownText(kEvent.m_strText), 2);
}

// Returns null without a network manager, so the caller must test the result. The host is live
// only if the caller asks for it and HasNetworkSession agrees: a level launched directly gets
// false even when bLive is true.
std::unique_ptr<CGuiChatHost> CGameActorsLink::MakeMatchChatHost(std::function<void(const std::string&)> fnHistory,
                                                                 bool bLive)
{
    CNetManager* pNet = m_game.GetNetManager();
    if (pNet == nullptr)
        return nullptr;
    auto pHost = std::make_unique<CNetMatchChatHost>(*pNet, std::move(fnHistory), bLive && HasNetworkSession());
    return pHost;
}

// Acts on the session's host alone; on other machines the event changes nothing here. The address
// and the full mark are set in the local player info before the newcomer is initialised.
void CGameActorsLink::OnSessionPlayerCreated(const CNetEventCreatePlayer& kEvent)
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    if (pNet == nullptr || !pNet->IsHost())
        return;
    pNet->SetLocalPlayerInfoAddress(pNet->GetUrl());
    // The mark is set as soon as the count reaches MAX_PLAYERS, not once it is exceeded.
    if (pNet->GetSessionPlayers().size() >= CNetManager::MAX_PLAYERS)
        pNet->SetLocalPlayerInfoValue(CNetGameData::STATE_FULL);
    pNet->InitNewPlayer(kEvent.m_uiPlayerId, kEvent.m_strName, kEvent.m_uiHeroId, kEvent.m_strHeroType,
                        kEvent.m_strCharacterName, kEvent.m_strHeroCustom, kEvent.m_kInventory, kEvent.m_uiLevelCrc,
                        kEvent.m_strHeroReward);
}

// Host-only, like the creation of a player: the other machines leave the removal to the host.
void CGameActorsLink::OnSessionPlayerDestroyed(std::uint32_t uiPlayer, const std::string& strName)
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    if (pNet != nullptr && pNet->IsHost())
        pNet->DestroyPlayer(uiPlayer, strName);
}

// A game without its interface has no fade to wait for.
bool CGameActorsLink::IsGuiTransitionRunning() const
{
    const CGuiManager* pGui = m_game.GetGuiManager();
    const Sdk::CGuiWindowTransitionManager* pTransitions = pGui ? pGui->GetTransitionManager() : nullptr;
    return pTransitions != nullptr && pTransitions->IsBusy();
}

bool CGameActorsLink::IsDesynchronized() const
{
    const CNetManager* pNet = m_game.GetNetManager();
    return pNet != nullptr && pNet->IsDesynchronized();
}

bool CGameActorsLink::IsGameStarting() const
{
    return m_game.IsGameStarting();
}

void CGameActorsLink::SetTimeChannelPaused(bool bPaused, std::size_t uiChannel)
{
    m_game.SetTimeChannelPaused(bPaused, uiChannel);
}

void CGameActorsLink::ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey)
{
    m_game.ShowOkDialBox(strTitleKey, strTextKey);
}

// The request is logged before the box manager is looked up, so it leaves a trace even when no box
// can be shown. GetExistingInstance is tested for null, as the game may have no box manager.
void CGame::ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey)
{
    Sdk::CLog::Printf(GetLog(), "OkDialBox %s / %s", strTitleKey.c_str(), strTextKey.c_str());
    // The modal OK box: a player answers it (a wait box has no button and would stay).
    if (MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetExistingInstance())
        pBoxes->ShowOkDialBox<CStateGuiStart>(nullptr, nullptr, strTitleKey, strTextKey, true, true, nullptr);
}

void CGameActorsLink::OnHostMigrate(std::uint32_t uiOldId, std::uint32_t uiNewId)
{
    if (auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager()))
        pNet->HostMigrate(uiOldId, uiNewId);
}

// The caller's command is assigned over the one MakeCommand returned, so its fields must be filled
// in before the call. Its own m_iCommand supplies the type.
void CGameActorsLink::SendCharacterCommand(const CNetCommand& kCommand)
{
    if (CNetManager* pNet = m_game.GetNetManager())
        pNet->MakeCommand(static_cast<std::uint32_t>(kCommand.m_iCommand)) = kCommand;
}

bool CGameActorsLink::IsDirectLevelLaunch() const
{
    return m_game.IsDirectLevelLaunch();
}

// Reads the same "Level" variable that CreateRootActor tests. IsDirectLevelLaunch can hold while
// this is empty, since the two come from different places.
std::string CGameActorsLink::GetDirectLevel() const
{
    const CGameScript* pScript = m_game.GetGameScript();
    return pScript ? pScript->GetVariableString("Level", "") : std::string();
}

// Prepares the players before a match loads. A test run is seeded first, ahead of the network
// test, so the seeding does not depend on the manager's type. Then a networked match is handed to
// the replay recorder and the method returns, while a direct launch gets its players made here,
// possibly replaced by those of a replay, and then declared as solo players.
void CGameActorsLink::OnMatchLoading()
{
    const CCmdLine* pCmdLine = m_game.GetGameCmdLine();
    if (pCmdLine && CMatchTestRun::IsAsked(m_game, *pCmdLine))
        CMatchTestRun::SeedMatch(m_game, *pCmdLine);
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    if (!pNet)
        return;
    // A networked match is recorded from its lobby's players.
    if (!m_game.IsDirectLevelLaunch())
    {
        CMatchReplays::OnNetworkMatchLoading(m_game, *pNet);
        return;
    }
    // Without a command line the players are made from an empty list of test players.
    pNet->SetPlayers(pCmdLine ? CMatchTestRun::MakeDirectLaunchPlayers(*pCmdLine)
                              : CMatchTestRun::MakeDirectLaunchPlayers(std::vector<CMatchScript::CTestPlayer>()));
    // A level given at start is recorded only when the test run asks; a
    // replay brings its own players (one that cannot be read fails the load).
    if (pCmdLine)
        CMatchTestRun::PrepareReplay(m_game, *pCmdLine, *pNet);
    // This process makes the turns of every player of the launch.
    std::vector<std::uint8_t> vuiPlayers;
    // The list is read back from the manager rather than kept from the SetPlayers call, because
    // PrepareReplay may have brought other players. Moving this loop above it would collect the
    // wrong ids.
    for (const auto& kPlayer : pNet->GetPlayers())
    {
        // Solo players are held as single bytes. An id of 255 is kept; 256 is left out, as the
        // cast would turn it into 0 and name another player.
        if (kPlayer.second.m_uiId <= 0xFFu)
            vuiPlayers.push_back(static_cast<std::uint8_t>(kPlayer.second.m_uiId));
    }
    pNet->SetSoloPlayers(vuiPlayers);
}

// Fills the caller's session from the network manager, and leaves it untouched when there is none.
void CGameActorsLink::GetLaunchSession(CLaunchSession& kSession) const
{
    const CNetManager* pNet = m_game.GetNetManager();
    if (!pNet)
        return;
    // No replay plays back yet: the lobby players are the launch's.
    kSession.m_bReplayPlaying = false;
    // Ids are appended, so the caller should pass a session whose list is empty or they add to
    // what it holds.
    for (const Sdk::CNetManager::CSessionPlayer& kPlayer : pNet->GetSessionPlayers())
        kSession.m_vuiSessionPlayers.push_back(kPlayer.uiIndex);
    // The detailed player map exists only in a CNetCommandManager; with another manager the
    // session has its player ids but no map from here.
    if (const auto* pCommands = dynamic_cast<const CNetCommandManager*>(pNet))
        kSession.m_mapPlayers = pCommands->GetPlayers();
    kSession.m_uiLocalPlayer = pNet->GetLocalPlayerId();
    // A playback's machine hosts its session as the replay's first player:
    // the watcher views that player's hero until it picks another.
    const CReplayManager& kReplays = CReplayManager::GetInstance();
    // Replaces the local player set just above, so it must come after it. The test for an empty
    // list is needed because calling front() on an empty vector is undefined.
    if (kReplays.IsPlaying() && !kReplays.GetHeader().m_vkPlayers.empty())
        kSession.m_uiLocalPlayer = static_cast<std::uint32_t>(kReplays.GetHeader().m_vkPlayers.front().m_iId);
}

void CGameActorsLink::RunLevelCommand(const std::vector<std::string>& vstrWords)
{
    m_game.RunLevelCommand(vstrWords);
}

// -1 stands for an action that has no entry in the shortcut table.
std::int32_t CGameActorsLink::GetShortcutKey(std::int32_t iAction) const
{
    const CActionKeyTable& kTable = *ActionKeyShortcuts::GetInstance();
    const auto it = kTable.find(iAction);
    return it != kTable.end() ? it->second : -1;
}

// An empty path tells the caller that there is no log to write: either the attack log is off or
// the game has no user file system.
std::string CGameActorsLink::GetAttackLogPath() const
{
    if (!m_game.IsAttackLogEnabled() || !m_game.GetUserFS())
        return std::string();
    return m_game.GetUserFS()->GetFullPath(Sdk::CPath("LogAttack.txt")).ToString();
}

bool CGameActorsLink::IsLockstepRunning() const
{
    const CNetManager* pNet = m_game.GetNetManager();
    return pNet && pNet->IsLockstepRunning();
}

// Both the game's flag and the network manager's own flag can mark a direct launch, and either one
// rules out a network session. MakeMatchChatHost depends on this answer.
bool CGameActorsLink::HasNetworkSession() const
{
    return m_game.GetNetManager() && !m_game.IsDirectLevelLaunch() && !m_game.GetNetManager()->IsDirectLaunch();
}

float CGameActorsLink::GetRespawnTime(std::int32_t iTeam) const
{
    // A level launched directly has no respawn waves: its heroes come back
    // as soon as their body is gone. A replay played back there keeps the
    // delays of the match it recorded (they are the game settings by then).
    const CGamePlayParameters* pParameters = m_game.GetGamePlayParameters();
    // Missing parameters also give 0. In a direct launch without playback the bracket is true and
    // the delay is 0; with a replay playing it is false, and the settings below decide.
    if (!pParameters || (m_game.IsDirectLevelLaunch() && !CReplayManager::GetInstance().IsPlaying()))
        return 0.0f;
    const CGamePlayParameters::CSettings& kSettings = pParameters->GetCurrent();
    return iTeam == SECOND_TEAM ? kSettings.m_fSecondRespawnTime : kSettings.m_fFirstTeamRespawnTime;
}

// Without parameters the rules keep the defaults of CMatchRules. Otherwise they mix two sources:
// the current settings, and values read from the parameters object through its getters. A new rule
// has to be copied here to reach the match.
CMatchRules CGameActorsLink::GetMatchRules() const
{
    CMatchRules kRules;
    const CGamePlayParameters* pParameters = m_game.GetGamePlayParameters();
    if (!pParameters)
        return kRules;
    const CGamePlayParameters::CSettings& kSettings = pParameters->GetCurrent();
    kRules.m_iRoundsNumber = kSettings.m_iRoundsNumber;
    kRules.m_fBriefingTime = kSettings.m_fBriefingTime;
    kRules.m_iGameMode = kSettings.m_iGameMode;
    kRules.m_fMaxStockableLove = pParameters->GetMaxStockableLove();
    kRules.m_fLoveCoeffGain = pParameters->GetLoveCoeffGain();
    kRules.m_bRandomEventEnable = kSettings.m_bRandomEventEnable;
    kRules.m_bCaseRespawn = kSettings.m_bCaseRespawn;
    kRules.m_fLowLifeIndicator = pParameters->GetLowLifeIndicator();
    kRules.m_fTreasureSpeedReduction = pParameters->GetTreasureSpeedReduction();
    return kRules;
}

void CGameActorsLink::SetShowEndGameStats(bool bShow)
{
    m_game.SetShowEndGameStats(bShow);
}

void CGameActorsLink::SetReturnToLearnToPlay(bool bReturn)
{
    m_game.SetReturnToLearnToPlay(bReturn);
}

// The colour is put in front of the localised text unchanged, so the caller passes it in the form
// the HUD reads. The line is logged before the match is looked up, and so is recorded even when no
// match can show it.
void CGameActorsLink::AddMatchMessage(const std::string& strLabel,
                                      const std::map<std::string, std::string>& mapParameters,
                                      const std::string& strColour)
{
    const std::string strText = strColour + CLocalisationManager::GetFormattedTextNarrow(strLabel, mapParameters);
    Sdk::CLog::Printf(m_game.GetLog(), "Match message : %s", strText.c_str());
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->AddHudMessage(strText);
}

bool CGameActorsLink::ActivateInputContext(const std::string& strName)
{
    return m_game.ActivateInputContext(strName);
}

bool CGameActorsLink::DeactivateInputContext(const std::string& strName)
{
    return m_game.DeactivateInputContext(strName);
}

std::uint32_t CGameActorsLink::GetFrameDurationMs() const
{
    return m_game.GetFrameDurationMs();
}

// Gives the mouse's vector 0 and its wheel, not the pointer position that GetMousePickRay uses. On
// false the three outputs are left as they were, so the caller must test the result before using
// them.
bool CGameActorsLink::GetMouse(float& fX, float& fY, float& fWheel) const
{
    const CGameInputs* pInputs = m_game.GetInputs();
    Sdk::CInputDeviceMouse* pMouse = pInputs ? pInputs->GetMouse() : nullptr;
    if (!pMouse)
        return false;
    const Sdk::Math::CVector2& vMove = pMouse->GetVector(0);
    fX = vMove.x;
    fY = vMove.y;
    fWheel = pMouse->GetWheel();
    return true;
}

// Turns the pointer position into a ray through the current camera. False can mean that there is
// no mouse or that GetCameraRay gave none.
bool CGameActorsLink::GetMousePickRay(CPickRay& kRay) const
{
    const CGameInputs* pInputs = m_game.GetInputs();
    const Sdk::CInputDeviceMouse* pMouse = pInputs ? pInputs->GetMouse() : nullptr;
    if (!pMouse)
        return false;
    const Sdk::Math::CVector2& vAt = pMouse->GetPosition();
    // The casts drop the fraction: a position of 412.7 becomes pixel 412. The screen size comes
    // from the mouse too, so position and size are measured on the same scale.
    return GetCameraRay(static_cast<long>(vAt.x), static_cast<long>(vAt.y), pMouse->GetScreenWidth(),
                        pMouse->GetScreenHeight(), kRay);
}

bool CGameActorsLink::GetCameraControllerAngle(float& fAngle) const
{
    // The menus' camera state has no controller: only a match camera turns.
    const CStateCameraInputs* pInputs = GetCurrentCameraInputs();
    if (!pInputs)
        return false;
    // Written only on success: a false return leaves the caller's angle unchanged.
    fAngle = pInputs->GetRotationAngle();
    return true;
}

// An empty string means there is no user data.
std::string CGameActorsLink::GetUserFolder() const
{
    const CUserData* pUserData = m_game.GetUserData();
    return pUserData ? pUserData->GetUserFolder().ToNativeString() : std::string();
}

// Only a command line that asks for test matches scripts and records them.
bool CGameActorsLink::OnMatchLoaded(CActorMatch& kMatch)
{
    const CCmdLine* pCmdLine = m_game.GetGameCmdLine();
    // True lets an ordinary match go ahead with no test run attached.
    if (!pCmdLine || !CMatchTestRun::IsAsked(m_game, *pCmdLine))
        return true;
    // Made at the first test match and reused for the next ones, since OnMenusEntered asks the
    // same object whether another match is wanted.
    if (!m_pMatchTestRun)
        m_pMatchTestRun = std::make_unique<CMatchTestRun>(m_game);
    // The answer of Attach becomes the result of the load, so a test run that cannot attach is
    // reported to the caller.
    return m_pMatchTestRun->Attach(kMatch, *pCmdLine);
}

// CGame::UpdateActors calls this after the root's update. It does nothing until OnMatchLoaded has
// made a test run.
void CGameActorsLink::OnFrameUpdated()
{
    if (m_pMatchTestRun)
        m_pMatchTestRun->OnFrameUpdated();
}

// A recorded live match's lobby players. A level given at start makes its
// players during the load and a replay brings its recorded seed, so
// neither has any here.
std::vector<CMatchSeedPlayer> CGameActorsLink::GetMatchPlayers() const
{
    const CReplayManager& kReplays = CReplayManager::GetInstance();
    const auto* pNet = dynamic_cast<const CNetCommandManager*>(m_game.GetNetManager());
    // A single failing condition is enough for an empty list: no command manager, a direct launch,
    // nothing being recorded, or a playback.
    if (!pNet || m_game.IsDirectLevelLaunch() || !kReplays.IsRecording() || kReplays.IsPlaying())
        return {};
    std::vector<CMatchSeedPlayer> vkPlayers;
    for (const auto& [uiId, kInfo] : pNet->GetPlayers())
        vkPlayers.push_back(
            {kInfo.m_sPlayerName, static_cast<std::int32_t>(kInfo.m_uiTeam), kInfo.m_sHeroType, kInfo.m_sHeroCustom});
    return vkPlayers;
}

// Both generators restart from the same seed, so they give the same sequence at first and drift
// apart once one is drawn from more than the other. Either may be missing and is then skipped.
void CGameActorsLink::SeedGenerators(std::uint32_t uiSeed)
{
    for (Sdk::CRandomMT* pRandom : {m_game.GetSyncRandom(), m_game.GetLocalRandom()})
    {
        if (pRandom)
            pRandom->Seed(uiSeed);
    }
}

// A level given at start that cannot be played ends the run once the
// unload is over, and says so where the one who started it looks.
void CGameActorsLink::OnMatchLoadFailed(const std::string& strLevel)
{
    // A failed load outside a direct launch is ignored here, and the run goes on.
    if (!m_game.IsDirectLevelLaunch())
        return;
    Sdk::CLog::Printf(m_game.GetLog(), "The level %s cannot be played: the run ends", strLevel.c_str());
    std::fprintf(stderr, "Skarvel: the level \"%s\" cannot be played\n", strLevel.c_str());
    m_bEndRunAfterUnload = true;
}

// After a match the player is back in the menus. A test run plays its
// matches one after the other from there, then ends when its command line
// asked for it, unless asked to stay there until told to quit.
void CGameActorsLink::OnMenusEntered()
{
    // Playback is ended before anything else and for any match, with or without a test run.
    CMatchReplays::EndPlayback(m_game);
    // The match is counted before the questions below, since HasEndedAMatch and WantsAnotherMatch
    // should take it into account.
    if (m_pMatchTestRun)
        m_pMatchTestRun->NoteMatchEnded();
    if (!m_pMatchTestRun || !m_pMatchTestRun->HasEndedAMatch() || !m_pMatchTestRun->EndsAfterItsMatches())
        return;
    const CCmdLine* pCmdLine = m_game.GetGameCmdLine();
    // Staying in the menus applies once no match is left. With two matches asked for, the first
    // return loads the second match, and the second return stops here.
    if (pCmdLine && pCmdLine->m_matchStayInMenus.IsSet() && !m_pMatchTestRun->WantsAnotherMatch())
        return;
    CActorGame* pRoot = m_game.GetActor();
    // The change of state is requested on the root actor, so the next match loads from the same
    // machine as one started from the menus.
    if (m_pMatchTestRun->WantsAnotherMatch())
        ChangeState<CStateGameMatchLoad>(pRoot);
    else
        ChangeState<CStateGameQuit>(pRoot);
}

// Player removals that were held back are carried out once the match is synchronised, and the
// match timeout is set after them. A manager of another type has neither step.
void CGameActorsLink::OnMatchSynchronised()
{
    auto* pNet = dynamic_cast<CNetCommandManager*>(m_game.GetNetManager());
    if (pNet == nullptr)
        return;
    pNet->FlushDeferredPlayerDestructions();
    pNet->SetMatchTimeout();
}

void CGameActorsLink::CompactMemory()
{
    m_game.CompactMemory();
}

// Runs the game's systems one more time with the current frame's duration, not with a newly
// measured time, so their clocks advance by that amount again.
void CGameActorsLink::RunExtraUpdate()
{
    m_game.UpdateSystems(m_game.GetFrameDurationMs());
}

// Without a profiler no report is written.
void CGameActorsLink::WriteProfileReport(const std::string& strTitle)
{
    if (Sdk::CProfiler* pProfiler = m_game.GetProfiler())
        pProfiler->Report(m_game.GetLog(), strTitle.c_str());
}

Sdk::CRandomMT* CGameActorsLink::GetSyncRandom() const
{
    return m_game.GetSyncRandom();
}

void CGameActorsLink::AppendTurnLog(const std::string& strText)
{
    if (CNetManager* pNet = m_game.GetNetManager())
        pNet->AppendTurnLog(strText);
}

// False without a network manager, so a caller can skip building text that AppendTurnLog would
// drop.
bool CGameActorsLink::IsTurnLogWanted() const
{
    const CNetManager* pNet = m_game.GetNetManager();
    return pNet && pNet->IsTurnLogWanted();
}

void CGameActorsLink::SetTimeScale(float fScale, std::size_t uiChannel)
{
    m_game.SetTimeScale(fScale, uiChannel);
}

void CGameActorsLink::ResetTimeSources()
{
    m_game.ResetTimeSources();
}

// The options keep no video mode yet: the display keeps the size it has,
// so the clips never change it.
bool CGameActorsLink::GetVideoMode(int& iWidth, int& iHeight) const
{
    CUserData* pUserData = m_game.GetUserData();
    if (!pUserData || !pUserData->GetOptions())
        return false;
    GetScreenSize(iWidth, iHeight);
    return true;
}

void CGameActorsLink::GetScreenSize(int& iWidth, int& iHeight) const
{
    iWidth = 0;
    iHeight = 0;
}

void CGameActorsLink::SetRendererDrawing(bool bOn)
{
    // The renderer skips whole frames, so a playing clip keeps the window.
    if (CRenderer* pRenderer = m_game.GetRenderer())
        pRenderer->SetRenderingEnabled(bOn);
}

// Hands the picture to the device when both renderer and device exist. The size test comes before
// the casts: a width of -1 would otherwise become a huge unsigned number.
void CGameActorsLink::ShowVideoFrame(int iWidth, int iHeight, const std::uint8_t* pucRGBA)
{
    NiDX9Renderer* pRenderer = NiDX9Renderer::GetRenderer();
    if (pRenderer && pRenderer->GetDevice() && iWidth > 0 && iHeight > 0)
        pRenderer->GetDevice()->ShowPicture(static_cast<unsigned>(iWidth), static_cast<unsigned>(iHeight), pucRGBA);
}

void CGameActorsLink::ChangeResolution(int iWidth, int iHeight)
{
    CGameRenderer(m_game).ChangeResolution(iWidth, iHeight);
}

// Any earlier binding is removed first, whether the input is being switched on or off, so repeated
// calls never leave two bindings. The callback is replaced in both cases too; passing an empty one
// when switching off lets go of whatever the old one captured.
void CGameActorsLink::SetVideoInput(bool bActive, std::function<void()> fnExitVideo)
{
    m_fnExitVideo = std::move(fnExitVideo);
    m_kVideoCommands.RemoveAll();
    m_kVideoCommands.Release();
    CGameInputs* pInputs = m_game.GetInputs();
    if (!bActive || !pInputs || !pInputs->GetManager())
        return;
    // The context is activated before the command is bound, and the binding is added only if Init
    // accepts the command manager.
    pInputs->Activate(VIDEO_CONTEXT);
    if (m_kVideoCommands.Init(pInputs->GetManager()->GetCommandManager()))
        m_kVideoCommands.AddCommand<&CGameActorsLink::OnExitVideo>(EXIT_VIDEO, this);
}

void CGameActorsLink::OnExitVideo(Sdk::CInputKey*)
{
    // The stored function may be empty, and calling an empty std::function throws, hence the test.
    if (m_fnExitVideo)
        m_fnExitVideo();
}

// Null when there is no renderer, when its toolkit is not a ThalkAppToolkit, or when the toolkit
// has no main light, so the caller must test the result. The pointer is borrowed from the toolkit
// and is not the caller's to delete.
const NiDirectionalLight* CGameActorsLink::GetMainLight() const
{
    CRenderer* pRenderer = CGameRenderer(m_game).GetRenderer();
    const auto* pToolkit = pRenderer ? dynamic_cast<const ThalkAppToolkit*>(pRenderer->GetAppToolkit()) : nullptr;
    return pToolkit ? pToolkit->GetMainLight() : nullptr;
}
} // namespace Thalk
