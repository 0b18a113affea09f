/*
 * Runs one match on two clocks. Step advances the simulation (commands, child actors, mechanisms,
 * countdown, respawns, removals), while Update moves the display clock after it, refreshes the
 * scene and picks what the mouse hovers. Characters sit in one list per kind, a list of active
 * actors, an id map and a queue of delayed removals; these hold plain pointers, so ForgetCharacter
 * must strike a leaving character from all of them. Queued and replayed commands go through the
 * same receiver. Init sets the state up and Release takes it down in a strict order.
 */
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/FXRest.h"
#include "Thalk/Game/Actors/Match/ActorSelection.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Mecanisms/MecaSpawnZone.h"
#include "Thalk/Game/Mecanisms/MecaWPManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include "Gfx/AppToolkit.h"
#include "Gfx/ColorHelpers.h"
#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroController.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Actors/Match/MatchPathGrid.h"
#include "Thalk/Game/Actors/Match/MatchPresentation.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/InterpolatedObject.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"
#include "Thalk/Net/Command/NetCommandExecution.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Thalk
{
namespace
{
bool IsStepping()
{
    const Sdk::CGame* pGame = Sdk::GetGame();
    return pGame && pGame->IsStepping();
}

float ReadRadius(const Sdk::CDataTree* pNode, const char* szKey, const char* szMessage)
{
    // A null settings tree and a missing key end the same way: a report, then the default radius.
    const Sdk::CDataTree* pChild = pNode ? pNode->GetChild(szKey) : nullptr;
    SDK_ASSERT_TEXT(pChild != nullptr, "false", szMessage);
    return pChild ? pChild->m_Value.ToFloat() : CActorMatchInit::DEFAULT_RADIUS;
}

// Cuts toward zero to a multiple of 0.1: 1.27 becomes 1.2 and -1.27 becomes -1.2.
float Tenth(float fValue)
{
    return 0.1f * std::trunc(fValue / 0.1f);
}

// The match's side of the execution: the players' heroes (each registered
// under its player's id), their receivers and the synchronised generator.
class CMatchCommandReceiver : public INetCommandReceiver
{
public:
    // Keeps references to the match, to its seeded flag and to its recorder function. It therefore
    // sees a recorder set later, and must not outlive the match.
    CMatchCommandReceiver(CActorMatch& kMatch, bool& bSeeded,
                          const std::function<void(std::uint32_t, const CNetCommand&)>& fnRecorder)
        : m_kMatch(kMatch), m_bSeeded(bSeeded), m_fnRecorder(fnRecorder)
    {
    }

    void RecordCommand(const CNetCommand& kCommand) override
    {
        // StepMatch raises the step count before it executes the queue, so a queued command is
        // recorded under the number of the step that runs it.
        CReplayManager::GetInstance().RecordOrder(m_kMatch.GetStepCount(), kCommand);
        if (m_fnRecorder)
            m_fnRecorder(m_kMatch.GetStepCount(), kCommand);
    }

    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        // A hero registered under another player's id is not that player's.
        const CHero* pHero = Sdk::DynamicCast<CHero>(m_kMatch.FindCharacterById(uiPlayer));
        // On failure iHeroId is left untouched; the caller has to test the result first.
        if (!pHero || pHero->GetCharacterId() != uiPlayer)
            return false;
        iHeroId = uiPlayer;
        return true;
    }

    bool ReceiveCharacterCommand(const CNetCommand& kCommand) override
    {
        // The hero's receivers check every word; a dead hero takes only a purchase.
        if (CHero* pHero = Sdk::DynamicCast<CHero>(m_kMatch.FindCharacterById(kCommand.m_idActor)))
            pHero->ReceiveOrder(kCommand);
        // True even when the actor is unknown or is not a hero: the command then simply has no
        // effect.
        return true;
    }

    bool ReceiveRandSync(std::uint32_t uiSeed) override
    {
        const CGameActorsHost* pHost = GetGameActorsHost();
        Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
        if (!pRandom)
            return false;
        // Only the first seed of a match counts; later ones are accepted and ignored. Without a
        // generator the flag stays false, so a later command can still seed the match.
        if (!m_bSeeded)
        {
            pRandom->Seed(uiSeed);
            AppendTurnLogF("RandSync seeds the match with %u", uiSeed);
        }
        m_bSeeded = true;
        return true;
    }

    bool ReceiveRepairPositions(bool bHeroes, bool bMonsters) override
    {
        // Live or replayed, the positions snap at the command's turn.
        if (bHeroes)
            m_kMatch.QuantizeCharacterPositions(0);
        if (bMonsters)
            m_kMatch.QuantizeMonsterPositions(0);
        return true;
    }

private:
    CActorMatch& m_kMatch;
    bool& m_bSeeded;
    const std::function<void(std::uint32_t, const CNetCommand&)>& m_fnRecorder;
};

template <class TList, class TValue> bool Contains(const TList& kList, const TValue& kValue)
{
    return std::find(kList.begin(), kList.end(), kValue) != kList.end();
}

// The fade given to an invisible character; SetInvisibleFade restores 1.
constexpr float INVISIBLE_FADE = 0.45f;
constexpr std::int32_t THROWABLE_REMOVAL_MS = 1000;

NiNode* ModelRoot(const CSceneActor& kActor)
{
    return kActor.GetObject() ? kActor.GetObject()->GetRoot() : nullptr;
}

// A character in the scene plays its clips: its model's actor manager is
// advanced by the renderer's animation manager from its entry into the scene
// to its removal (once, however often it enters).
void SetAnimated(const CSceneActor& kActor, bool bAnimated)
{
    NiActorManager* pActor = kActor.GetObject() ? kActor.GetObject()->GetActorManager() : nullptr;
    CAnimManager* pAnim = GetGameAnimManager();
    if (!pActor || !pAnim)
        return;
    if (!bAnimated)
        pAnim->RemoveActor(pActor);
    else if (!pAnim->FindAnimator(pActor))
    {
        Anim::CActorRecord kRecord;
        kRecord.m_pActorManager = pActor;
        pAnim->AddActor(kRecord);
    }
}
} // namespace

CActorMatchInit::CActorMatchInit(const Sdk::CDataTree* pSettings) : CActorSettingsInit(pSettings)
{
    // The same text serves the classic and the medium key.
    m_fClassicSizePicking = ReadRadius(pSettings, "ClassicSizePicking", "Missing <ClassicSizePicking> in match.xml");
    m_fMediumSizePicking = ReadRadius(pSettings, "MediumSizePicking", "Missing <ClassicSizePicking> in match.xml");
    m_fBigSizePicking = ReadRadius(pSettings, "BigSizePicking", "Missing <BigSizePicking> in match.xml");
}

CActorMatch::CActorMatch()
    : m_pCommandReceiver(std::make_unique<CMatchCommandReceiver>(*this, m_bSeeded, m_fnCommandRecorder)),
      m_pFxActors(std::make_unique<CMatchFxActors>(*this))
{
}

CActorMatch::~CActorMatch() = default;

// Run at both ends of a match. The registry is emptied in either case, and the assertion reports
// how many references were still in it.
void CActorMatch::ResetCharacterRefs()
{
    const std::size_t uiLeft = CharacterPtrBase::ResetRegistry();
    SDK_ASSERT_TEXT(uiLeft == 0, "CharacterPtrBase::GetRegistrySize() == 0",
                    "character references left between matches");
}

bool CActorMatch::Init(const Sdk::CActorInit* pInit)
{
    // Comes before the hover and selection references are created, so that these start on an
    // emptied registry.
    ResetCharacterRefs();
    m_okHoveredCharacter.emplace();
    m_pHoveredMecanism = nullptr;
    m_okSelection.emplace();
    m_bSelectionAttack = false;
    if (!CActor::Init(pInit))
        return false;
    CreateCursorEffects();
    CreateGotoEffects();
    CreateZoneEffect();
    m_bHighlightOn = true;
    m_iFrameCount = 0;
    const auto* pMatchInit = Sdk::DynamicCast<const CActorMatchInit>(pInit);
    if (!pMatchInit)
        return false;
    m_fDisplayTime = 0.0f;
    m_fMatchTime = 0.0f;
    m_fPreviousStepTime = 0.0f;
    m_fRespawnWaveTimer = 0.0f;
    m_bSeeded = false;
    // A networked match the replay manager records is played live (keys,
    // reports to the game center); one it plays back is a playback. A level
    // launched directly keeps its own kind, even when a test records it.
    const CGameActorsHost* pHost = GetGameActorsHost();
    const CReplayManager& kReplays = CReplayManager::GetInstance();
    const bool bDirect = pHost && pHost->IsDirectLevelLaunch();
    // The order decides the kind: a game-events level wins over a direct launch, and a direct
    // launch over the replay state. In the last case only a match that is recorded and not played
    // back counts as live.
    if (GameEventsManager::GetInstance().IsGameEventsLevel())
        m_iMatchKind = MATCH_GAME_EVENTS;
    else if (bDirect)
        m_iMatchKind = MATCH_DIRECT;
    else
        m_iMatchKind = kReplays.IsRecording() && !kReplays.IsPlaying() ? MATCH_RECORDED : MATCH_PLAYBACK;
    InitRounds(pHost);
    // The first round opens on its briefing, as every restarted round does; a
    // match started without a session ends it at its start.
    m_fPreparationTimeLeft = GetRoundBriefingTime();
    // The state FX names are queued before PreloadPendingAssets runs, so that the preload finds
    // them.
    for (const auto& [strName, pStateFx] : StateFXManager::GetInstance().GetStateFXMap())
        AddPendingStateFx(strName);
    PreloadPendingAssets();
    PreloadStockModels();
    // Experience needed for levels 1 to 6, in rising order. GetLevelForXP counts the thresholds
    // reached, so the maximum level below has to stay equal to their number.
    m_vfXpThresholds = {0.0f, 2000.0f, 5000.0f, 10000.0f, 15000.0f, 20000.0f};
    m_iMaxLevel = 6;
    // Index 0 is classic, 1 medium and 2 big, as GetPickingRadius expects.
    m_afPickingRadii[0] = pMatchInit->m_fClassicSizePicking;
    m_afPickingRadii[1] = pMatchInit->m_fMediumSizePicking;
    m_afPickingRadii[2] = pMatchInit->m_fBigSizePicking;
    GetMatchOutlineColors().Read(pMatchInit->m_pSettings);
    m_bLookedRight = false;
    m_bLookedLeft = false;
    m_bBothSidesLookFired = false;
    m_bShowAll = false;
    m_bOutlinesShown = false;
    m_bOutlinesHidden = false;
    m_pFxActors->Bind();
    // Until the in-match interface owns it, the match makes the local hero's controller.
    if (!HasMatchInterface())
    {
        m_pHeroController = std::make_unique<CHeroController>(*this);
        m_pHeroController->BindInputActions();
    }
    CreateHud();
    return true;
}

// Only forgets the pointers; no actor is released here. Release therefore calls it after the
// children have gone.
void CActorMatch::ClearLists()
{
    for (CCharacterList* pList :
         {&m_kHeroes, &m_kMonsters, &m_kThrowables, &m_kTraps, &m_kFx, &m_kStateFx, &m_kRestSpots, &m_kActiveActors})
        pList->clear();
    m_vpHiddenActors.clear();
    m_vkDelayedRemovals.clear();
    m_kCharactersById.clear();
    m_pLocalHero = nullptr;
}

NiNode* CActorMatch::AddRoomObject(std::shared_ptr<Gfx::CObject> spRoom)
{
    // A room without a root is refused and not kept. An accepted one is owned here until
    // ReleaseLevel, while the caller gets its root to place in the scene.
    if (!spRoom || !spRoom->GetRoot())
        return nullptr;
    m_vspRoomObjects.push_back(spRoom);
    return spRoom->GetRoot();
}

void CActorMatch::Release()
{
    // Stays true until the whole teardown is over, so that code called from it can tell a release
    // from play.
    m_bReleasing = true;
    ReleaseHud();
    m_fDisplayTime = 0.0f;
    m_fMatchTime = 0.0f;
    m_fPreviousStepTime = 0.0f;
    m_iFrameCount = 0;
    m_pHeroController.reset();
    ClearCommands();
    PopAllStates();
    // The mechanisms refer to the grid and the scene: they go first.
    if (GetMecanisms())
    {
        // The patrol groups walk the waypoints the mechanisms own.
        MonsterGroupManager::Destroy();
        CMecanismManager::DestroyInstance();
    }
    m_pPathFind.reset();
    // The rings hang under the characters' models: they leave first.
    ReleaseSelections();
    // The characters are released with the children, before the check.
    CActor::Release();
    m_pFxActors->Clear();
    m_pFxActors->Unbind();
    ClearLists();
    m_spDynamicRoot = nullptr;
    ReleaseLevel();
    m_vkCommands.clear();
    m_vkScriptedOrders.clear();
    m_uiNextScriptedOrder = 0;
    m_fnStepObserver = nullptr;
    m_okHoveredCharacter.reset();
    m_pHoveredMecanism = nullptr;
    m_okSelection.reset();
    ReleaseSoundTickets();
    ReleaseLoveSideTicket();
    m_kGaugeTable.Clear();
    m_fnCommandRecorder = nullptr;
    m_bSeeded = false;
    // Comes last, once the children, the lists, the hover and the selection have been let go, so
    // that what the check counts is truly left over.
    ResetCharacterRefs();
    m_bReleasing = false;
}

namespace
{
::CAppToolkit* GetRendererToolkit()
{
    CRendererGame* pRendererGame = GetRendererGame();
    CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    return pRenderer ? pRenderer->GetAppToolkit() : nullptr;
}
} // namespace

void CActorMatch::DrawCharactersDebug() const
{
    CRendererGame* pRendererGame = GetRendererGame();
    CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    if (!pRenderer)
        return;
    for (const CCharacter* pCharacter : m_kMonsters)
    {
        if (const auto* pMonster = Sdk::DynamicCast<CMonster>(pCharacter))
            pMonster->DrawDebug(*pRenderer);
    }
    for (const CCharacter* pCharacter : m_kTraps)
    {
        if (const auto* pTrap = Sdk::DynamicCast<CTrapActor>(pCharacter))
            pTrap->DrawDebug(*pRenderer);
    }
}

// Shares ownership of the light and hangs its root in the renderer's scene. ReleaseLevel undoes
// both.
void CActorMatch::SetLightObject(std::shared_ptr<Gfx::CObject> spLight)
{
    m_spLightObject = std::move(spLight);
    ::CAppToolkit* pToolkit = GetRendererToolkit();
    if (pToolkit && m_spLightObject && m_spLightObject->GetRoot())
        pToolkit->AttachObject(m_spLightObject->GetRoot());
}

void CActorMatch::ReleaseLevel()
{
    m_spGround = nullptr;
    m_spGroundHolder = nullptr;
    // Read first, since the level object that owns this root is released further down and the
    // light still has to be detached from it.
    NiNode* pLevelRoot = m_spLevelObject ? m_spLevelObject->GetRoot() : nullptr;
    if (m_spLightObject)
    {
        // The renderer forgets the light before it is freed.
        if (::CAppToolkit* pToolkit = GetRendererToolkit(); pToolkit && m_spLightObject->GetRoot())
            pToolkit->DetachObject(m_spLightObject->GetRoot());
        if (pLevelRoot && m_spLightObject->GetRoot())
            pLevelRoot->DetachChild(m_spLightObject->GetRoot());
        m_spLightObject->Release();
        m_spLightObject.reset();
    }
    // Out of the renderer's scene, where the load hung it.
    if (pLevelRoot && pLevelRoot->GetParent())
        pLevelRoot->GetParent()->DetachChild(pLevelRoot);
    for (NiNodePtr* pspWorld : {&m_spStaticWorld, &m_spMovingWorld})
    {
        // Each world is unhooked from its parent before the pointer is dropped; otherwise the
        // parent would keep it alive through its own reference.
        if (*pspWorld && (*pspWorld)->GetParent())
            (*pspWorld)->GetParent()->DetachChild(*pspWorld);
        *pspWorld = nullptr;
    }
    if (m_spLevelObject)
        m_spLevelObject->Release();
    m_spLevelObject.reset();
    for (const auto& spRoom : m_vspRoomObjects)
        spRoom->Release();
    m_vspRoomObjects.clear();
}

// Releases the characters and effects but leaves the level itself in place. Both child counts, and
// any child still left afterwards, go to the log.
void CActorMatch::ReleaseSceneObjects()
{
    const std::size_t uiBefore = GetNbChildren();
    // The rings hang under the characters' models: they go first.
    ReleaseSelections();
    // Dropped before the heroes go; GetLocalHero looks the hero up again when it is next asked.
    m_pLocalHero = nullptr;
    RemoveAllDelayed(m_vkDelayedRemovals, true);
    ClearList(m_kFx, true, true);
    ClearList(m_kStateFx, true, true);
    ClearList(m_kMonsters, true, true);
    ClearList(m_kThrowables, true, true);
    // The list being emptied is the active list itself, already swapped out by ClearList, so
    // members need not be removed from it one by one.
    ClearList(m_kActiveActors, true, false);
    ClearList(m_kHeroes, true, true);
    std::vector<CSceneActor*> vpHidden;
    // Swapped into a local list because releasing a character can erase it from m_vpHiddenActors
    // through ForgetCharacter, which would break the loop.
    vpHidden.swap(m_vpHiddenActors);
    for (CSceneActor* pHidden : vpHidden)
        RemoveCharacter(Sdk::DynamicCast<CCharacter>(pHidden), true, nullptr, true);
    ClearList(m_kActiveActors, true, false);
    Sdk::CLog::Printf(GetLog(), "from %i children to %i children!", static_cast<int>(uiBefore),
                      static_cast<int>(GetNbChildren()));
    Sdk::CGame* pGame = Sdk::GetGame();
    for (const Sdk::CID& kId : GetChildren())
    {
        const Sdk::CActor* pChild = pGame ? pGame->FindActor(kId) : nullptr;
        Sdk::CLog::Printf(GetLog(), "\t%s", pChild ? pChild->GetClassDesc()->GetName().c_str() : "noname");
    }
    m_spDynamicRoot = nullptr;
}

void CStateMatchGameplayRT::Enter(Sdk::CState* pPrevious)
{
    CState::Enter(pPrevious);
    CActorGame* pRoot = GetActorGame();
    if (pRoot && pRoot->GetGui())
        Thalk::ChangeState<CStateGuiMatchPlay>(pRoot->GetGui());
}

void CActorMatch::ReleaseSoundTickets()
{
    CSoundGame* pSoundGame = GetSoundGame();
    CSoundManager* pManager = pSoundGame ? pSoundGame->GetSoundManager() : nullptr;
    // The map is emptied even without a sound manager; the tickets are then just forgotten.
    for (const auto& [strName, pTicket] : m_mSoundTickets)
    {
        if (pManager && pTicket)
            pManager->ReleaseTicket(pTicket);
    }
    m_mSoundTickets.clear();
}

void CActorMatch::PlaySoundAt(const std::string& strSoundFile, const NiPoint3& kPosition)
{
    CSoundGame* pSoundGame = GetSoundGame();
    CSoundManager* pManager = pSoundGame ? pSoundGame->GetSoundManager() : nullptr;
    if (!pManager)
        return;
    // Tickets are cached under the path's stem, so two files with the same stem in different
    // folders share one ticket. A null ticket is cached as well: that sound stays silent, and is
    // not asked for again, until the tickets are released.
    const std::string strName = Sdk::CPath(strSoundFile).GetStem();
    auto it = m_mSoundTickets.find(strName);
    if (it == m_mSoundTickets.end())
        it = m_mSoundTickets.emplace(strName, pManager->CreateTicket(strName)).first;
    if (it->second)
        pManager->PlayAt(it->second, Sdk::Math::CVector3{kPosition.x, kPosition.y, kPosition.z}, nullptr);
}

// At most one model asked for earlier is loaded a frame, so loading never
// stalls a frame for long.
void CActorMatch::LoadOnePendingObject()
{
    std::list<Gfx::CPendingObject>& kPending = Gfx::GetPendingObjects();
    if (kPending.empty())
        return;
    // Copied and popped before the load. A reference to the front entry would dangle after
    // pop_front, and the list is already consistent if loading adds to it.
    const Gfx::CPendingObject kEntry = kPending.front();
    kPending.pop_front();
    Gfx::AttachModel(kEntry.m_init, kEntry.m_pOwner);
}

// Pending models load even before the start and after the end of the match; everything below waits
// for a match that is started and not ended.
bool CActorMatch::Update(const unsigned& uiDt)
{
    LoadOnePendingObject();
    if (m_bEnded)
        return true;
    if (!CActor::Update(uiDt))
        return false;
    if (!m_bStarted)
        return true;
    RunStartEventOnce();
    const CGameActorsHost* pHost = GetGameActorsHost();
    float fAngle = 0.0f;
    if (!m_bBothSidesLookFired && pHost && pHost->GetCameraControllerAngle(fAngle))
        CheckCameraLook(fAngle);
    PublishShaderValues(pHost ? pHost->GetMainLight() : nullptr);
    // The display clock trails the simulation and only moves while it is behind. It may pass the
    // match time by a fraction of one increment, and then waits for the next step.
    if (m_fDisplayTime < m_fMatchTime)
    {
        // Runs at nine tenths of real time and at most 49 ms a frame: a 16 ms frame adds 14.4 ms,
        // a 100 ms frame adds 49 ms. The max below then pulls a clock that lags too far up to the
        // previous step's time.
        const float fStep = std::min(0.9f * static_cast<float>(uiDt) * 0.001f, 0.049f);
        m_fDisplayTime = std::max(m_fDisplayTime + fStep, m_fPreviousStepTime);
    }
    ++m_iFrameCount;
    UpdateLevelScene();
    UpdateDynamicScene();
    UpdateEffects(static_cast<std::int32_t>(uiDt));
    UpdateHud(uiDt);
    if (CMecanismManager* pMecanisms = GetMecanisms())
    {
        pMecanisms->UpdateAll(m_fDisplayTime);
        MecaWPManager::GetInstance().UpdateAll(m_fDisplayTime);
    }
    if (m_pPathFind && m_pPathFind->IsTiming())
        DrawPathGridDebug(*m_pPathFind, GetLocalHero());
    if (m_bDebugDisplay)
        DrawCharactersDebug();
    CPickRay kRay;
    if (pHost && pHost->GetMousePickRay(kRay))
    {
        // Picking has to come first, because the highlights below read the character and the
        // mechanism it has just chosen.
        PickHovered(kRay, GetPickableMecanisms());
        // A mechanism's ring only when no character is hovered (null hides them all).
        if (CCharacter* pHovered = GetHoveredCharacter())
            HighlightCharacter(pHovered);
        else
            HighlightMecanism(m_pHoveredMecanism);
        // Showing is repeated each frame, since characters move in and out of view. Hiding runs
        // once, until a new showing clears m_bOutlinesHidden.
        if (m_bShowAll)
            ShowAllOutlines();
        else if (!m_bOutlinesHidden)
            HideAllOutlines();
    }
    return true;
}

void CActorMatch::UpdateDynamicScene()
{
    if (!m_spDynamicRoot)
        return;
    for (unsigned int i = 0; i < m_spDynamicRoot->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = m_spDynamicRoot->GetAt(i);
        // Hidden models are skipped. InsertCharacter updates a root as it shows it again, so the
        // model does not appear with stale transforms.
        if (pChild && !pChild->GetAppCulled())
            pChild->Update(m_fDisplayTime);
    }
}

// Updates the level's direct children in view each frame and the others once in 60 frames.
void CActorMatch::UpdateLevelScene()
{
    constexpr std::int32_t OUT_OF_VIEW_PERIOD = 60;
    NiNode* pLevelRoot = m_spLevelObject ? m_spLevelObject->GetRoot() : nullptr;
    for (NiNode* pParent : {pLevelRoot, static_cast<NiNode*>(m_spStaticWorld)})
    {
        if (!pParent)
            continue;
        for (unsigned int i = 0; i < pParent->GetArrayCount(); ++i)
        {
            NiAVObject* pChild = pParent->GetAt(i);
            // The characters' root and the worlds have updates of their own.
            if (!pChild || pChild == m_spDynamicRoot || pChild == m_spStaticWorld || pChild == m_spMovingWorld)
                continue;
            const NiBound& kBound = pChild->GetWorldBound();
            // Adding the index spreads the slow updates over the frames instead of doing them
            // together: at frame 58 it is the turn of child 2, at frame 59 of child 1.
            if (IsInCameraFrustum(kBound.GetCenter(), kBound.GetRadius()) ||
                (m_iFrameCount + static_cast<std::int32_t>(i)) % OUT_OF_VIEW_PERIOD == 0)
                pChild->Update(m_fDisplayTime);
        }
    }
}

// One simulation step. Replayed orders go in before the step that follows their turn, scripted
// orders are queued after it, and the observer sees the finished state.
bool CActorMatch::Step(const unsigned& uiDt)
{
    if (m_bEnded || !m_bStarted)
        return true;
    // A late peer runs several steps before its first frame's update: the
    // start event's actions must still be queued before the first step, as
    // on every other peer and in a playback.
    RunStartEventOnce();
    FeedReplayOrders(uiDt);
    const bool bResult = StepMatch(uiDt);
    // The count has already been raised by StepMatch, so an order for turn 5 is queued once step 5
    // is over and runs in step 6 at the earliest. The single index relies on the list being sorted
    // by turn.
    while (m_uiNextScriptedOrder < m_vkScriptedOrders.size() &&
           m_vkScriptedOrders[m_uiNextScriptedOrder].m_uiTurn <= m_uiStepCount)
    {
        const CQueuedCommand& kQueued = m_vkScriptedOrders[m_uiNextScriptedOrder++].m_kCommand;
        QueueCommand(kQueued.m_uiPlayer, kQueued.m_kCommand);
    }
    if (m_fnStepObserver)
        m_fnStepObserver(*this);
    return bResult;
}

void CActorMatch::RunStartEventOnce()
{
    // Called from both Update and Step, whichever comes first. The flag is cleared before the
    // event runs, so that a nested call cannot start it twice.
    if (!m_bFirstUpdatePending)
        return;
    m_bFirstUpdatePending = false;
    ShowLevelComment();
    RunGameEvent(MECA_EVENT_ON_START);
}

bool CActorMatch::StepMatch(const unsigned& uiDt)
{
    // Raised before anything else, so that the commands executed next are logged and recorded
    // under this step's number.
    ++m_uiStepCount;
    ExecuteCommands();
    // Finished FX actors retire here rather than in the object step: what
    // finished in a step stays readable until the next one.
    m_pFxActors->StepObjects(static_cast<std::int32_t>(uiDt));
    if (m_pPathFind)
    {
        m_pPathFind->ResetSearchesThisStep();
        // The cells are rebuilt from the current positions before the child actors step, so that
        // path searches in this step do not meet last step's occupants.
        m_pPathFind->ClearCharacterCells();
        InsertCharactersInCells(*m_pPathFind, m_kMonsters);
        InsertCharactersInCells(*m_pPathFind, m_kHeroes);
    }
    if (!CActor::Step(uiDt))
        return false;
    if (CMecanismManager* pMecanisms = GetMecanisms())
    {
        pMecanisms->Step(static_cast<std::int32_t>(uiDt));
        MecaWPManager::GetInstance().StepAll(static_cast<std::int32_t>(uiDt));
    }
    const float fDt = static_cast<float>(uiDt) * 0.001f;
    // Update uses this as the lower limit of the display clock, which must therefore be saved
    // before the match time moves on.
    m_fPreviousStepTime = m_fMatchTime;
    m_fMatchTime += fDt;

    // Exactly 0 still counts as preparation; it ends when the countdown drops below 0. Comparing
    // the value before and after StepPreparation makes the block below run once per countdown.
    const bool bWasPreparing = m_fPreparationTimeLeft >= 0.0f;
    StepPreparation(fDt);
    if (m_fPreparationTimeLeft >= 0.0f)
    {
        // While preparing, only the object lists are purged: random events, respawn waves, the
        // round's end and visibility all wait.
        PurgeObjectLists(static_cast<std::int32_t>(uiDt));
        return true;
    }
    if (bWasPreparing)
    {
        ++m_iPreparationEnds;
        // The first round's restore point; the next rounds' are set as they restart.
        if (m_uiRoundIndex == 0)
        {
            MarkRoundStart();
            MarkRoundRandomIndex();
        }
        Sdk::CLog::Printf(GetLog(), "TIME_TO_GO");
        ShowAlert("TIME_TO_GO");
        RandomEventsManager::GetInstance().InitRandomEventsManager();
    }
    RandomEventsManager::GetInstance().Step(static_cast<std::int32_t>(uiDt));
    StepRespawnWave(fDt);
    if (m_bRoundOver)
    {
        // Once a round is over only its countdown goes on here; the purge and the visibility
        // update are skipped until the round is finished.
        m_fRoundEndCountdown -= fDt;
        if (m_fRoundEndCountdown <= 0.0f)
            FinishRoundOver();
        return true;
    }
    PurgeObjectLists(static_cast<std::int32_t>(uiDt));
    UpdateVisibility();
    return true;
}

void CActorMatch::UpdateVisibility()
{
    for (const CCharacterList* pList : {&m_kHeroes, &m_kTraps})
    {
        for (CCharacter* pCharacter : *pList)
            pCharacter->UpdateVisibility();
    }
}

// The mechanism manager is a singleton and may belong to another match, so it is returned only
// when it points back to this one. Callers must expect null.
CMecanismManager* CActorMatch::GetMecanisms() const
{
    CMecanismManager* pMecanisms = CMecanismManager::GetExisting();
    return pMecanisms && pMecanisms->GetMatch() == this ? pMecanisms : nullptr;
}

void CActorMatch::RunActionList(const MecaActionList* pList, std::uint32_t uiInstigator)
{
    if (CMecanismManager* pMecanisms = GetMecanisms())
        pMecanisms->RunActionList(pList, uiInstigator);
}

bool CActorMatch::IsWaitingForMessageBox() const
{
    const CMecanismManager* pMecanisms = GetMecanisms();
    return pMecanisms && pMecanisms->IsActionListSuspended();
}

void CActorMatch::RunGameEvent(int iEvent)
{
    // An event the level does not name has no list: nothing starts, and a
    // held-back list stays held.
    if (CMecanismManager* pMecanisms = GetMecanisms())
        pMecanisms->RunGameEvent(iEvent);
}

void CActorMatch::CheckCameraLook(float fControllerAngle)
{
    if (m_bBothSidesLookFired)
        return;
    // The two sides may be reached in either order and many frames apart. An angle exactly equal
    // to the limit does not count, and the event runs once until the next Init.
    if (fControllerAngle > LOOK_ANGLE)
        m_bLookedRight = true;
    else if (fControllerAngle < -LOOK_ANGLE)
        m_bLookedLeft = true;
    if (!m_bLookedRight || !m_bLookedLeft)
        return;
    m_bBothSidesLookFired = true;
    RunGameEvent(MECA_EVENT_ON_BOTH_SIDE_LOOK);
}

void CActorMatch::PublishShaderValues(const NiDirectionalLight* pMainLight)
{
    // With the fog off both radii are the same far distance, so its centre no longer matters in
    // practice.
    if (m_bFogOff)
        PublishMatchFog({NiPoint3(0.0f, 0.0f, 0.0f), FOG_OFF_DISTANCE, FOG_OFF_DISTANCE});
    else if (const CHero* pLocal = Sdk::DynamicCast<CHero>(GetLocalHero()))
    {
        // Cannot be null here: with a local hero, GetViewedCharacter returns that hero or a
        // teammate. The fog is centred on the viewed character but keeps the local hero's radii.
        const CCharacter* pViewed = GetViewedCharacter();
        PublishMatchFog({pViewed->GetPosition(), pLocal->GetFogMinRadius(), pLocal->GetFogMaxRadius()});
    }
    if (pMainLight)
        PublishMatchLight(*pMainLight);
}

// A game-events level may hold the countdown, or hold it at -1 (no preparation).
void CActorMatch::StepPreparation(float fDt)
{
    m_fPreparationTimeLeft = GameEventsManager::GetInstance().StepPreparationTime(m_fPreparationTimeLeft, fDt);
}

// Restarts the wave when its time is reached and shows what is left of it. A level that modifies
// the respawn time adds a second limit, its own period.
void CActorMatch::StepRespawnWave(float fDt)
{
    m_fRespawnWaveTimer += fDt;
    bool bWave = false;
    if (m_fRespawnWaveTimer >= m_fFirstTeamRespawnTime)
    {
        // Set to 0 rather than reduced by the period, so the small overshoot of the last step is
        // dropped.
        m_fRespawnWaveTimer = 0.0f;
        bWave = true;
    }
    const float fPeriod = GetRespawnDisplayPeriod();
    if (GameEventsManager::GetInstance().GetFlag(GAME_EVENT_MODIFY_RESPAWN_TIME) && m_fRespawnWaveTimer > fPeriod)
    {
        m_fRespawnWaveTimer = 0.0f;
        bWave = true;
    }
    GameEventsManager::SetWindowText("Match/BackgroundMenu/Respawn_Value",
                                     FormatRespawnValue(fPeriod, m_fRespawnWaveTimer));
    if (bWave)
        RespawnWaitingHeroes();
}

// The heroes a respawn delay holds come back together when the wave restarts; each peer steps
// the same wave, so they come back at the same step everywhere.
void CActorMatch::RespawnWaitingHeroes()
{
    for (CCharacter* pCharacter : m_kHeroes)
    {
        CHero* pHero = Sdk::DynamicCast<CHero>(pCharacter);
        // A disconnected hero stays pending through the waves, as long as it is disconnected.
        if (pHero && pHero->IsRespawnPending() && !pHero->IsDisconnected())
        {
            AppendTurnLogF("Respawn wave (CActorMatch::Step) - Name : %s", pHero->GetName().c_str());
            pHero->ComeBack();
        }
    }
}

float CActorMatch::GetRespawnDisplayPeriod() const
{
    const GameEventsManager& kEvents = GameEventsManager::GetInstance();
    return kEvents.GetFlag(GAME_EVENT_MODIFY_RESPAWN_TIME) ? static_cast<float>(kEvents.GetData("RESPAWN"))
                                                           : RESPAWN_DISPLAY_PERIOD;
}

std::string CActorMatch::FormatRespawnValue(float fPeriod, float fWaveTimer)
{
    // A level's period may be any integer: the difference is kept in range.
    const double dLeft = std::clamp(static_cast<double>(fPeriod) - static_cast<double>(fWaveTimer),
                                    static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    // The cast cuts the fraction: a period of 10 with 2.5 seconds elapsed gives 7'.
    return std::to_string(static_cast<int>(dLeft)) + "'";
}

void CActorMatch::SetScriptedOrders(std::vector<CScriptedOrder> vkOrders)
{
    // Step walks this list with one rising index, so it must be in order of turn. The stable sort
    // keeps orders of the same turn in the order they were given.
    std::stable_sort(vkOrders.begin(), vkOrders.end(),
                     [](const CScriptedOrder& a, const CScriptedOrder& b) { return a.m_uiTurn < b.m_uiTurn; });
    m_vkScriptedOrders = std::move(vkOrders);
    m_uiNextScriptedOrder = 0;
}

// Condenses the simulation state into one number, so that runs which should be identical can be
// compared. The order and the number of the added values are part of the result: adding, dropping
// or moving one changes it. Values that depend on the frame rate, such as the display time, must
// stay out.
std::uint32_t CActorMatch::ComputeChecksum() const
{
    CSyncChecksum kChecksum;
    // Each list is preceded by its size, so a missing character changes the result even if the
    // values that follow happen to match.
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kHeroes.size()));
    for (const CCharacter* pHero : m_kHeroes)
    {
        for (const float fValue : {pHero->GetLife(), pHero->GetMana(), pHero->GetMaxLife(), pHero->GetMaxMana(),
                                   pHero->GetMoveSpeed(), pHero->GetStateFXCRC()})
            kChecksum.AddFloat(fValue);
        const NiPoint3 kPosition = pHero->GetPosition();
        const NiPoint3& kDestination = pHero->GetDestination();
        for (const float fValue : {kPosition.x, kPosition.y, kDestination.x, kDestination.y, pHero->GetOrientation()})
            kChecksum.AddFloat(fValue);
        kChecksum.AddInt(pHero->GetCurrentCommand().m_iKind);
        kChecksum.AddUInt(static_cast<std::uint32_t>(pHero->GetPath().size()));
        for (const NiPoint2& kPoint : pHero->GetPath())
        {
            kChecksum.AddFloat(kPoint.x);
            kChecksum.AddFloat(kPoint.y);
        }
    }
    // The monsters: life, position, destination and command kind, in list order.
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kMonsters.size()));
    for (const CCharacter* pMonster : m_kMonsters)
    {
        const NiPoint3 kPosition = pMonster->GetPosition();
        const NiPoint3& kDestination = pMonster->GetDestination();
        for (const float fValue : {pMonster->GetLife(), kPosition.x, kPosition.y, kDestination.x, kDestination.y})
            kChecksum.AddFloat(fValue);
        kChecksum.AddInt(pMonster->GetCurrentCommand().m_iKind);
    }
    // The throwables (position, flight and carrier) and the traps (life,
    // hide timer, position and whether they fired), in list order.
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kThrowables.size()));
    for (const CCharacter* pObject : m_kThrowables)
    {
        const auto* pThrowable = Sdk::DynamicCast<ThrowableActor>(pObject);
        const NiPoint3 kPosition = pObject->GetPosition();
        kChecksum.AddFloat(kPosition.x);
        kChecksum.AddFloat(kPosition.y);
        // An object in this list that is not a throwable still adds the same number of values (0,
        // 0 and -1), which keeps the layout fixed. A throwable that nobody carries also adds -1.
        kChecksum.AddInt(pThrowable && pThrowable->IsFlying() ? 1 : 0);
        kChecksum.AddFloat(pThrowable ? pThrowable->GetFlightDuration() : 0.0f);
        const CCharacter* pCarrier = pThrowable ? pThrowable->GetCarrier() : nullptr;
        kChecksum.AddInt(pCarrier ? pCarrier->GetCharacterId() : -1);
    }
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kTraps.size()));
    for (const CCharacter* pCharacter : m_kTraps)
    {
        const auto* pTrap = Sdk::DynamicCast<CTrapActor>(pCharacter);
        const NiPoint3 kPosition = pCharacter->GetPosition();
        for (const float fValue :
             {pCharacter->GetLife(), pTrap ? pTrap->GetHideTimer() : 0.0f, kPosition.x, kPosition.y})
            kChecksum.AddFloat(fValue);
        kChecksum.AddInt(pTrap && pTrap->IsTriggered() ? 1 : 0);
    }
    // The mechanisms' float sum (0 without mechanisms of this match).
    CMecanismManager* pMecanisms = GetMecanisms();
    // The sum is only as fresh as the last ComputeCrc, so it is computed right before it is read;
    // the random events follow the same pattern.
    if (pMecanisms)
        pMecanisms->ComputeCrc();
    kChecksum.AddFloat(pMecanisms ? pMecanisms->GetCrc() : 0.0f);
    RandomEventsManager& kEvents = RandomEventsManager::GetInstance();
    kEvents.ComputeCrc();
    kChecksum.AddInt(kEvents.GetCrc());
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    // Seed and index together tell how many random numbers have been drawn. One draw too many
    // shows here at once, before it has changed any position.
    kChecksum.AddUInt(pRandom ? pRandom->GetSeed() : 0u);
    kChecksum.AddUInt(pRandom ? pRandom->GetIndex() : 0u);
    return kChecksum.GetValue();
}

bool CActorMatch::WriteReplaySummaryOnError() const
{
    return CReplayManager::GetInstance().WriteReplaySummary(std::string(), m_uiStepCount);
}

// Runs before StepMatch raises the count, so the orders stored under the last finished step are
// executed ahead of the next one.
void CActorMatch::FeedReplayOrders(unsigned uiDt)
{
    CReplayManager& kReplays = CReplayManager::GetInstance();
    if (!kReplays.IsPlaying())
        return;
    // The commands recorded at a step count ran before the step that follows it.
    kReplays.FeedOrders(m_uiStepCount, uiDt,
                        [this](const CNetCommand& kCommand)
                        {
                            // Heroes are registered under their player's id, so a character
                            // command's actor also names its sender. Other commands are taken as
                            // coming from the host.
                            const std::uint8_t uiSender = IsCharacterNetCommand(kCommand.m_iCommand)
                                                              ? static_cast<std::uint8_t>(kCommand.m_idActor)
                                                              : SOLO_HOST_PLAYER;
                            ExecuteNetCommand(kCommand, uiSender, SOLO_HOST_PLAYER, *m_pCommandReceiver, GetLog(),
                                              m_uiStepCount);
                        });
    if (!kReplays.IsFinished())
        return;
    // When the orders have run out, the playback goes on until each hero has been idle long
    // enough, which lets the last actions finish. With no hero at all the condition holds at once.
    const bool bAllIdle =
        std::all_of(m_kHeroes.begin(), m_kHeroes.end(),
                    [](const CCharacter* pHero) { return pHero->GetIdleTimer() > CReplayManager::IDLE_END_SECONDS; });
    if (bAllIdle)
        OnMatchEnd();
}

void CActorMatch::ExecuteCommands()
{
    std::vector<CQueuedCommand> vkCommands;
    // The queue is swapped out first. A command queued while these run then waits for the next
    // step, and the vector being walked cannot change.
    vkCommands.swap(m_vkCommands);
    INetCommandReceiver& kReceiver = *m_pCommandReceiver;
    for (const CQueuedCommand& kQueued : vkCommands)
        ExecuteNetCommand(kQueued.m_kCommand, kQueued.m_uiPlayer, SOLO_HOST_PLAYER, kReceiver, GetLog(), m_uiStepCount);
}

// Shows the model under the given node, starts its animation and counts it in. It must be called
// within a game step, and does nothing without a character or a node.
void CActorMatch::InsertCharacter(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "insert character not in a step!");
    if (!pCharacter || !pSceneNode)
        return;
    if (NiNode* pRoot = pCharacter->GetObject() ? pCharacter->GetObject()->GetRoot() : nullptr)
    {
        pRoot->SetAppCulled(false);
        pSceneNode->AttachChild(pRoot);
        pRoot->Update(m_fDisplayTime);
    }
    SetAnimated(*pCharacter, true);
    pCharacter->SetShown(true);
    pCharacter->UpdateHeight();
    // RemoveCharacter takes this back, so each insertion needs exactly one removal for the count
    // to hold.
    ++m_iCharactersInScene;
    if (bAddToActive)
    {
        SDK_ASSERT_TEXT(!Contains(m_kActiveActors, pCharacter),
                        "std::find(m_kActiveActors.begin(),m_kActiveActors.end(),_pCharacter)==m_kActiveActors.end()",
                        "already in scene!");
        m_kActiveActors.push_back(pCharacter);
    }
}

// Takes a character out of the scene in one of two ways. With bDetach its model leaves its parent
// and the actor is released; otherwise the model is only culled and the actor is kept in
// m_vpHiddenActors. Both ways first clear its commands, states and animation.
void CActorMatch::RemoveCharacter(CCharacter* pCharacter, bool bDetach, bool* pbDetached, bool bRemoveFromActive)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "remove character not in a step!");
    if (!pCharacter)
        return;
    // The HUD, the FX actors and the random events are told first, while the character is still
    // whole.
    if (m_pHud)
        m_pHud->ForgetCharacter(pCharacter);
    m_pFxActors->OnActorRemoved(pCharacter);
    RandomEventsManager::GetInstance().OnCharacterRemoved(pCharacter);
    --m_iCharactersInScene;
    pCharacter->RemoveExpiredStateFX();
    pCharacter->ClearCommands();
    pCharacter->PopAllStates();
    SetAnimated(*pCharacter, false);
    NiNode* pRoot = pCharacter->GetObject() ? pCharacter->GetObject()->GetRoot() : nullptr;
    if (bDetach)
    {
        if (pRoot && pRoot->GetParent())
        {
            // Kept in a local because the root no longer leads to its old parent once it is
            // detached.
            NiNode* pParent = pRoot->GetParent();
            pParent->DetachChild(pRoot);
            pParent->Update(m_fDisplayTime);
        }
    }
    else
    {
        if (pRoot)
        {
            pRoot->SetAppCulled(true);
            // A model that is only hidden may be shown again, and must not come back with an old
            // outline.
            Gfx::RemoveExtraDataRecursive(pRoot, "g_vOutlineColor");
        }
        pCharacter->SetShown(false);
    }
    if (bRemoveFromActive)
        m_kActiveActors.remove(pCharacter);
    if (bDetach)
    {
        // Comes after all other use of the character, which may no longer exist afterwards. The
        // flag is written only on this path, so callers have to set it to false beforehand.
        ReleaseChild(pCharacter, true);
        if (pbDetached)
            *pbDetached = true;
    }
    else if (!Contains(m_vpHiddenActors, pCharacter))
        m_vpHiddenActors.push_back(pCharacter);
}

// Shared by all the Add methods: the character enters the scene first, and then the list of its
// kind.
void CActorMatch::AddToList(CCharacterList& kList, CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    InsertCharacter(pCharacter, pSceneNode, bAddToActive);
    SDK_ASSERT_TEXT(!Contains(kList, pCharacter), "std::find(_kList.begin(),_kList.end(),_pCharacter)==_kList.end()",
                    "already in list!");
    kList.push_back(pCharacter);
}

void CActorMatch::AddHero(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kHeroes, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::AddMonster(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kMonsters, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::AddThrowable(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kThrowables, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::AddTrap(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kTraps, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::AddFx(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kFx, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::AddStateFx(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kStateFx, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::AddRestSpot(CCharacter* pCharacter, NiNode* pSceneNode, bool bAddToActive)
{
    AddToList(m_kRestSpots, pCharacter, pSceneNode, bAddToActive);
}

void CActorMatch::RemoveRestSpotOf(const CCharacter* pHero)
{
    for (CCharacter* pSpot : m_kRestSpots)
    {
        // A spot already leaving is skipped, so a second call neither restarts its removal nor
        // logs it again. The removal itself is carried out by StepDelayedRemovals.
        const auto* pRest = Sdk::DynamicCast<FXRest>(pSpot);
        if (!pRest || pRest->GetHero() != pHero || pSpot->IsRemovalScheduled())
            continue;
        pSpot->ScheduleRemoval(0);
        Sdk::CLog::Printf(GetLog(), "Match : the rest spot of %s (%d) leaves", pHero->GetName().c_str(),
                          pHero->GetCharacterId());
    }
}

// Returns how many members were released. Members that are only hidden do not count, so with
// bDetach false the result is 0.
int CActorMatch::ClearList(CCharacterList& kList, bool bDetach, bool bRemoveFromActive)
{
    // Released members forget themselves from the lists: walk a copy.
    CCharacterList kMembers;
    kMembers.swap(kList);
    int iDetached = 0;
    for (CCharacter* pCharacter : kMembers)
    {
        bool bDetached = false;
        RemoveCharacter(pCharacter, bDetach, &bDetached, bRemoveFromActive);
        iDetached += bDetached ? 1 : 0;
    }
    return iDetached;
}

// The actor stays in the scene until StepDelayedRemovals has counted its time down.
void CActorMatch::ScheduleRemoval(CSceneActor* pActor, std::int32_t iMs)
{
    m_vkDelayedRemovals.push_back({pActor, iMs});
}

void CActorMatch::RemoveAllDelayed(std::vector<CDelayedRemoval>& vkList, bool bDetach)
{
    std::vector<CDelayedRemoval> vkEntries;
    // Emptied before the walk, since removing a character can lead ForgetCharacter to erase
    // entries from the very same queue.
    vkEntries.swap(vkList);
    for (const CDelayedRemoval& kEntry : vkEntries)
    {
        auto* pCharacter = Sdk::DynamicCast<CCharacter>(kEntry.m_pActor);
        if (!pCharacter)
        {
            // What is not a character here is a stock effect, which has a removal of its own.
            RemoveStockFX(kEntry.m_pActor);
            continue;
        }
        bool bDetached = false;
        RemoveCharacter(pCharacter, bDetach, &bDetached, true);
    }
}

// Ages the queue, hides the monsters and crates that are due, releases the other entries that are
// overdue and finally takes in the characters whose removal was just asked for.
void CActorMatch::StepDelayedRemovals(std::int32_t iDtMs)
{
    for (CDelayedRemoval& kEntry : m_vkDelayedRemovals)
        kEntry.m_iRemainingMs -= iDtMs;
    const auto TakeEntries = [this](auto&& fnPredicate)
    {
        std::vector<CDelayedRemoval> vkTaken;
        // Entries to take go to the back, hence the negated test. The stable version keeps the
        // order in which they were queued, so removals happen in the same order on each run.
        auto it = std::stable_partition(m_vkDelayedRemovals.begin(), m_vkDelayedRemovals.end(),
                                        [&](const CDelayedRemoval& k) { return !fnPredicate(k); });
        vkTaken.assign(it, m_vkDelayedRemovals.end());
        m_vkDelayedRemovals.erase(it, m_vkDelayedRemovals.end());
        return vkTaken;
    };
    // Monsters and crates are taken at 0 or below and only hidden. The rest needs a time below 0:
    // with 50 ms steps, a 1000 ms entry for a crate is due at the 20th step, one for a bomb at the
    // 21st.
    std::vector<CDelayedRemoval> vkHidden = TakeEntries(
        [](const CDelayedRemoval& k)
        {
            const CCharacter* pCharacter = Sdk::DynamicCast<CCharacter>(k.m_pActor);
            return k.m_iRemainingMs <= 0 && pCharacter && (pCharacter->IsMonster() || pCharacter->IsCase());
        });
    RemoveAllDelayed(vkHidden, false);
    std::vector<CDelayedRemoval> vkEnded = TakeEntries([](const CDelayedRemoval& k) { return k.m_iRemainingMs < 0; });
    RemoveAllDelayed(vkEnded, true);
    // Done last, so a new delay starts counting in the next step. The character leaves the list of
    // its kind now, but stays among the active actors until its entry is due. Heroes are not
    // looked at here.
    for (CCharacterList* pList : {&m_kStateFx, &m_kRestSpots, &m_kMonsters, &m_kThrowables, &m_kTraps})
    {
        for (auto it = pList->begin(); it != pList->end();)
        {
            CCharacter* pCharacter = *it;
            if (!pCharacter->IsRemovalScheduled())
            {
                ++it;
                continue;
            }
            // The delay is read before the schedule is cleared. Clearing it keeps the same request
            // from being queued twice.
            ScheduleRemoval(pCharacter, pCharacter->GetRemovalDelay());
            pCharacter->ClearRemovalSchedule();
            it = pList->erase(it);
        }
    }
}

void CActorMatch::ClearMonsters()
{
    // The monsters are hidden, not released; they wait in m_vpHiddenActors, from which
    // ReleaseSceneObjects releases them.
    ClearList(m_kMonsters, false, true);
}

// Breaks a crate, a bomb or another throwable: credits the thrower, plays the effect, tells the
// spawn zone and drops the references to the object. The object itself lives on for
// THROWABLE_REMOVAL_MS.
void CActorMatch::RemoveThrowable(CCharacter* pObject)
{
    if (!pObject)
        return;
    if (auto* pThrowable = Sdk::DynamicCast<ThrowableActor>(pObject))
    {
        // An instance id of -1 means that the object was never registered or no longer is.
        if (pThrowable->GetInstanceId() != -1)
            pThrowable->UnregisterId();
        // A bomb does not count as a destroyed crate. The thrower may also be no hero, and the
        // cast then gives null.
        auto* pBreaker = pObject->IsBomb() ? nullptr : Sdk::DynamicCast<CHero>(pThrowable->GetThrower());
        if (pBreaker)
            pBreaker->AddStatistic("cratedestroy", 1.0f);
    }
    const NiPoint3 kAt = pObject->GetPosition();
    PlayStockFX(STOCK_FX_REMOVAL_MS, STOCK_FX_BREAK_CASE, kAt, nullptr);
    pObject->ScheduleRemoval(THROWABLE_REMOVAL_MS);
    const CGameActorsHost* pHost = GetGameActorsHost();
    // The zone is told only when crates do not come back under the match rules.
    if (auto* pCase = Sdk::DynamicCast<CaseActor>(pObject); pCase && pHost && !pHost->GetMatchRules().m_bCaseRespawn)
    {
        if (MecaSpawnZone* pZone = pCase->GetSpawnZone())
            pZone->OnCaseRemoved(pCase->GetCaseName());
    }
    DetachEffectsFrom(pObject);
    if (pObject->IsBomb())
    {
        // The bomb game ends with its bomb.
        RandomEventsManager& kEvents = RandomEventsManager::GetInstance();
        if (kEvents.GetBomb() == pObject)
            kEvents.EndTreasureGame();
        // A bomb vanishes at once, while other objects stay visible until their delayed removal.
        if (NiNode* pRoot = ModelRoot(*pObject))
            pRoot->SetAppCulled(true);
        pObject->SetShown(false);
    }
    // Done now rather than at the removal, so that nothing keeps pointing at a broken object
    // during the delay.
    CharacterPtrBase::ReleaseCharacterRefs(pObject);
}

void CActorMatch::SetInvisibleFade(CCharacter* pCharacter, bool bInvisible)
{
    // A character about to be removed keeps the fade it has, as does one without a fade property.
    if (!pCharacter || !pCharacter->GetFadeProperty() || pCharacter->IsRemovalScheduled())
        return;
    SetFadeOnNodes(*pCharacter->GetFadeProperty(), bInvisible ? INVISIBLE_FADE : 1.0f);
}

// Kinds 0 to 2 are the character's own attach points, 4 is the model's root and 5 a node found by
// name below it. Any other kind, 3 included, gives null.
NiAVObject* CActorMatch::GetAttachNode(const CCharacter* pCharacter, std::int32_t iKind, const std::string& strName)
{
    if (!pCharacter)
        return nullptr;
    if (iKind >= 0 && iKind <= 2)
        return pCharacter->GetAttachPoint(static_cast<std::size_t>(iKind));
    NiNode* pRoot = ModelRoot(*pCharacter);
    if (iKind == 4)
        return pRoot;
    if (iKind == 5 && pRoot)
        return pRoot->GetObjectByName(strName);
    return nullptr;
}

float CActorMatch::GetPickKey(const CPickRay& kRay, const NiPoint3& kPosition, float fRaise)
{
    // The squared length of direction x offset is the squared distance to the ray's line when the
    // direction has length 1. With direction (0, 1, 0) from the origin, no raise and a point at
    // (3, 10, 0), the cross product is (0, 0, -3) and the key 9.
    return kRay.m_kDirection.Cross(kPosition + NiPoint3(0.0f, 0.0f, fRaise) - kRay.m_kOrigin).SqrLength();
}

// Sizes are compared exactly, which works because 1.5 and 2 have exact float values. Any other
// size, even 1.6, gets the classic radius.
float CActorMatch::GetPickingRadius(const CCharacter& kCharacter) const
{
    if (kCharacter.GetSize() == 1.5f)
        return m_afPickingRadii[1];
    if (kCharacter.GetSize() == 2.0f)
        return m_afPickingRadii[2];
    return m_afPickingRadii[0];
}

// Shown: a model whose root is not hidden, and a treasure, a crate or alive.
bool CActorMatch::IsPickable(const CCharacter& kCharacter) const
{
    const NiNode* pRoot = ModelRoot(kCharacter);
    return pRoot && !pRoot->GetAppCulled() &&
           (kCharacter.IsTreasure() || kCharacter.IsCase() || !kCharacter.HasNoLife());
}

bool CActorMatch::IsHeldByHero(const CCharacter& kObject) const
{
    return std::any_of(m_kHeroes.begin(), m_kHeroes.end(),
                       [&](const CCharacter* pHero) { return pHero->GetCarriedObject() == &kObject; });
}

// An enemy's invisibility and a dead character (but a treasure or a crate)
// keep the hover off, except in a playback, which shows everything.
bool CActorMatch::AcceptsHovered(CCharacter& kCharacter)
{
    if (m_iMatchKind == MATCH_PLAYBACK)
        return true;
    const CCharacter* pLocal = GetLocalHero();
    // Without a local hero nobody counts as a teammate, so an invisible character cannot be
    // hovered.
    const bool bTeamMate = pLocal && pLocal->GetTeam() == kCharacter.GetTeam();
    if ((kCharacter.GetStateBits() & STATE_INVISIBLE) != 0 && !bTeamMate)
        return false;
    return kCharacter.IsTreasure() || kCharacter.IsCase() || kCharacter.GetLife() > 0.0f;
}

void CActorMatch::SetHoveredCharacter(CCharacter* pCharacter)
{
    CCharacter* pPrevious = GetHoveredCharacter();
    // The reference exists only between Init and Release, and an unchanged hover needs no new
    // outline.
    if (!m_okHoveredCharacter || pCharacter == pPrevious)
        return;
    // The whole-match pass keeps its outlines while it runs.
    if (pPrevious && !m_bShowAll)
        RemoveOutlineFromTree(ModelRoot(*pPrevious));
    *m_okHoveredCharacter = pCharacter;
    SetOutlineColour(pCharacter);
}

bool CActorMatch::IsInFlight(const CCharacter& kObject)
{
    const auto* pThrowable = Sdk::DynamicCast<const ThrowableActor>(&kObject);
    return pThrowable && pThrowable->IsFlying();
}

std::vector<CPickableMecanism> CActorMatch::GetPickableMecanisms() const
{
    std::vector<CPickableMecanism> vkMecanisms;
    const CMecanismManager* pManager = GetMecanisms();
    if (!pManager)
        return vkMecanisms;
    for (const auto& spMecanism : pManager->GetMecanisms())
    {
        // The hover ring hangs under the scene node: a mechanism without one cannot show it.
        if (spMecanism && spMecanism->IsPickable() && spMecanism->GetNode())
            vkMecanisms.push_back({spMecanism.get(), spMecanism->GetNode()->GetWorldTranslate()});
    }
    return vkMecanisms;
}

// Finds the nearest character and the nearest mechanism to the mouse ray, keeps those within their
// radius and lets the closer one win. At most one of the two ends up hovered.
void CActorMatch::PickHovered(const CPickRay& kRay, const std::vector<CPickableMecanism>& vkMecanisms)
{
    struct CCandidate
    {
        CCharacter* m_pCharacter;
        float m_fKey;
    };
    std::vector<CCandidate> vkCharacters;
    const auto AddCandidates = [&](const CCharacterList& kList, bool bThrowables)
    {
        for (CCharacter* pCharacter : kList)
        {
            // A throwable that is carried or in flight is left out. IsPickable also guarantees the
            // model root that the key needs below.
            if (!IsPickable(*pCharacter) || (bThrowables && (IsHeldByHero(*pCharacter) || IsInFlight(*pCharacter))))
                continue;
            const float fKey = GetPickKey(kRay, ModelRoot(*pCharacter)->GetTranslate(), CHARACTER_PICK_RAISE);
            vkCharacters.push_back({pCharacter, fKey});
        }
    };
    AddCandidates(m_kMonsters, false);
    AddCandidates(m_kHeroes, false);
    AddCandidates(m_kThrowables, true);
    AddCandidates(m_kTraps, false);
    const auto Nearer = [](const auto& a, const auto& b) { return a.m_fKey < b.m_fKey; };
    const auto itCharacter = std::min_element(vkCharacters.begin(), vkCharacters.end(), Nearer);
    CCharacter* pKept = nullptr;
    float fCharacterKey = 0.0f;
    if (itCharacter != vkCharacters.end())
    {
        const float fRadius = GetPickingRadius(*itCharacter->m_pCharacter);
        // The key is a squared distance, so the radius is squared too: a radius of 2 accepts keys
        // up to 4. Only the nearest character is tested, against the radius for its own size.
        if (itCharacter->m_fKey <= fRadius * fRadius)
        {
            pKept = itCharacter->m_pCharacter;
            fCharacterKey = itCharacter->m_fKey;
        }
    }

    CMecanism* pKeptMecanism = nullptr;
    float fMecanismKey = 0.0f;
    bool bFirst = true;
    for (const CPickableMecanism& kMecanism : vkMecanisms)
    {
        const float fKey = GetPickKey(kRay, kMecanism.m_kPosition, MECANISM_PICK_RAISE);
        // The first mechanism is taken whatever its key, so no artificial starting value is
        // needed. bFirst still being true after the loop means that there was none.
        if (bFirst || fKey < fMecanismKey)
        {
            fMecanismKey = fKey;
            pKeptMecanism = kMecanism.m_pMecanism;
            bFirst = false;
        }
    }
    // The classic radius itself, not squared, as the mechanisms were tuned.
    if (bFirst || !(fMecanismKey <= m_afPickingRadii[0]))
        pKeptMecanism = nullptr;
    if (pKept && pKeptMecanism)
    {
        // On equal keys the mechanism is kept.
        if (fCharacterKey < fMecanismKey)
            pKeptMecanism = nullptr;
        else
            pKept = nullptr;
    }

    // Tested after the comparison with the mechanism, so a refused character that was nearer
    // leaves nothing hovered.
    CCharacter* pHovered = pKept && AcceptsHovered(*pKept) ? pKept : nullptr;
    SetHoveredCharacter(pHovered);
    SetHoveredMecanism(pHovered ? nullptr : pKeptMecanism);
}

// Only teams 1 and 2 have a colour. For any other team the result is empty, and callers then set
// no outline.
std::optional<NiColor> CActorMatch::GetTeamOutline(std::int32_t iTeam)
{
    const CMatchOutlineColors& kColors = GetMatchOutlineColors();
    if (iTeam == 1)
        return kColors.m_kLeaver;
    if (iTeam == 2)
        return kColors.m_kLoser;
    return std::nullopt;
}

void CActorMatch::SetOutlineColour(CCharacter* pCharacter)
{
    NiNode* pRoot = pCharacter ? ModelRoot(*pCharacter) : nullptr;
    if (!pRoot)
        return;
    std::optional<NiColor> okColor;
    // Throwables are tested first, because the life test that follows would otherwise turn away
    // objects that have no life.
    if (Contains(m_kThrowables, pCharacter))
        okColor = GetMatchOutlineColors().m_kThrowable;
    else if (pCharacter->HasNoLife())
        return;
    else if (pCharacter->IsMonster())
        okColor = GetMatchOutlineColors().m_kMonster;
    else if (pCharacter->GetKind() == KIND_HERO || pCharacter->GetKind() == KIND_TRAP)
        okColor = GetTeamOutline(pCharacter->GetTeam());
    if (okColor)
        SetOutlineOnTree(pRoot, *okColor);
}

// Within the local hero's fog maximum, on the ground plane.
bool CActorMatch::IsWithinLocalView(const CCharacter& kCharacter)
{
    const CHero* pLocal = Sdk::DynamicCast<CHero>(GetLocalHero());
    if (!pLocal)
        return false;
    // Height is ignored, and squares are compared to avoid a square root.
    const NiPoint3 kOffset = kCharacter.GetPosition() - pLocal->GetPosition();
    const float fMax = pLocal->GetFogMaxRadius();
    return kOffset.x * kOffset.x + kOffset.y * kOffset.y <= fMax * fMax;
}

bool CActorMatch::GetMonsterOutline(const CCharacter& kMonster, std::optional<NiColor>& okColor)
{
    if (kMonster.HasNoLife() || !IsWithinLocalView(kMonster))
        return false;
    okColor = GetMatchOutlineColors().m_kMonster;
    return true;
}

bool CActorMatch::GetHeroOutline(const CCharacter& kHero, std::optional<NiColor>& okColor)
{
    // A living hero who is neither invisible nor hidden is outlined at any distance. A concealed
    // one needs to be the local hero or within the local hero's view.
    const bool bConcealed = kHero.HasNoLife() || (kHero.GetStateBits() & (STATE_INVISIBLE | STATE_HIDDEN)) != 0;
    if (bConcealed && &kHero != GetLocalHero() && !IsWithinLocalView(kHero))
        return false;
    okColor = GetTeamOutline(kHero.GetTeam());
    return true;
}

// Throwables and traps are coloured by the first pass only.
bool CActorMatch::GetThrowableOutline(const CCharacter& kObject, std::optional<NiColor>& okColor)
{
    // The flag is still false during the first pass after a hide, and true on the passes that
    // follow.
    if (m_bOutlinesShown || !IsWithinLocalView(kObject))
        return false;
    okColor = GetMatchOutlineColors().m_kThrowable;
    return true;
}

bool CActorMatch::GetTrapOutline(const CCharacter& kTrap, std::optional<NiColor>& okColor)
{
    if (m_bOutlinesShown || !IsWithinLocalView(kTrap))
        return false;
    okColor = GetTeamOutline(kTrap.GetTeam());
    return true;
}

void CActorMatch::ShowAllOutlines()
{
    using FTest = bool (CActorMatch::*)(const CCharacter&, std::optional<NiColor>&);
    // Pairs each list with the test that decides whether a member is outlined and in which colour.
    // A test may accept a character and still leave the colour empty, so both are checked.
    const std::pair<CCharacterList*, FTest> akLists[] = {{&m_kMonsters, &CActorMatch::GetMonsterOutline},
                                                         {&m_kHeroes, &CActorMatch::GetHeroOutline},
                                                         {&m_kThrowables, &CActorMatch::GetThrowableOutline},
                                                         {&m_kTraps, &CActorMatch::GetTrapOutline}};
    for (const auto& [pList, fnTest] : akLists)
    {
        for (CCharacter* pCharacter : *pList)
        {
            NiNode* pRoot = ModelRoot(*pCharacter);
            std::optional<NiColor> okColor;
            if (pCharacter->IsShown() && pRoot && (this->*fnTest)(*pCharacter, okColor) && okColor)
                SetOutlineOnTree(pRoot, *okColor);
        }
    }
    // Set only after all the lists are done: the tests for throwables and traps read it during the
    // pass and would refuse everything if it were already true.
    m_bOutlinesShown = true;
    m_bOutlinesHidden = false;
}

void CActorMatch::HideAllOutlines()
{
    const CCharacter* pHovered = GetHoveredCharacter();
    for (CCharacterList* pList : {&m_kMonsters, &m_kHeroes, &m_kThrowables, &m_kTraps})
    {
        for (CCharacter* pCharacter : *pList)
        {
            // The hovered character keeps its outline, which belongs to the hover and not to the
            // whole-match display.
            if (pCharacter->IsShown() && pCharacter != pHovered)
                RemoveOutlineFromTree(ModelRoot(*pCharacter));
        }
    }
    m_bOutlinesHidden = true;
    m_bOutlinesShown = false;
}

// Strikes the character from each place that holds a plain pointer to it. A new list or cache of
// characters in this class has to be cleared here too, or it keeps a dangling pointer.
void CActorMatch::ForgetCharacter(const CCharacter* pCharacter)
{
    if (pCharacter)
        SetAnimated(*pCharacter, false);
    if (m_pHud)
        m_pHud->ForgetCharacter(pCharacter);
    for (CCharacterList* pList :
         {&m_kHeroes, &m_kMonsters, &m_kThrowables, &m_kTraps, &m_kFx, &m_kStateFx, &m_kRestSpots, &m_kActiveActors})
        pList->remove(const_cast<CCharacter*>(pCharacter));
    m_vpHiddenActors.erase(std::remove(m_vpHiddenActors.begin(), m_vpHiddenActors.end(), pCharacter),
                           m_vpHiddenActors.end());
    m_vkDelayedRemovals.erase(std::remove_if(m_vkDelayedRemovals.begin(), m_vkDelayedRemovals.end(),
                                             [&](const CDelayedRemoval& k) { return k.m_pActor == pCharacter; }),
                              m_vkDelayedRemovals.end());
    // Does not stop at the first match, as a character may be registered under several ids.
    // Erasing returns the next iterator, so the loop never advances from an erased entry.
    for (auto it = m_kCharactersById.begin(); it != m_kCharactersById.end();)
        it = it->second == pCharacter ? m_kCharactersById.erase(it) : std::next(it);
    if (m_pLocalHero == pCharacter)
        m_pLocalHero = nullptr;
    if (m_pPathFind)
        m_pPathFind->RemoveCharacter(pCharacter);
}

void CActorMatch::RegisterCharacterId(std::int32_t iId, CCharacter* pCharacter)
{
    // An id already in use is taken over by the new character without a report.
    m_kCharactersById[iId] = pCharacter;
}

CCharacter* CActorMatch::FindCharacterById(std::int32_t iId) const
{
    const auto it = m_kCharactersById.find(iId);
    return it == m_kCharactersById.end() ? nullptr : it->second;
}

// Searches the id map backwards, from character to id. An unknown character is reported and gives
// 0, so the result alone does not prove that it was found.
std::int32_t CActorMatch::GetHeroIdOfPlayer(const CCharacter* pHero) const
{
    for (const auto& [iId, pCharacter] : m_kCharactersById)
    {
        if (pCharacter == pHero)
            return iId;
    }
    SDK_ASSERT_TEXT(false, "false", "Couldn't find the hero");
    return 0;
}

CCharacter* CActorMatch::GetLocalHero()
{
    // Looked up on first use and then cached. As long as no hero is found, each call searches
    // again.
    if (!m_pLocalHero)
        m_pLocalHero = FindLocalHero();
    return m_pLocalHero;
}

CCharacter* CActorMatch::FindLocalHero() const
{
    if (m_kHeroes.empty() || m_iLocalPlayerIndex == -1)
        return nullptr;
    const bool bDirect = m_iMatchKind == MATCH_DIRECT;
    Sdk::CLog::Printf(GetLog(), bDirect ? "NetManager -> From Editor" : "NetManager -> MULTI");
    // A directly launched level plays the first hero until SetLocalHeroIndex has chosen another;
    // any other match uses the player's index.
    const std::int32_t iIndex = bDirect && !m_bLocalHeroChosen ? 0 : m_iLocalPlayerIndex;
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_kHeroes.size())
        return nullptr;
    CCharacter* pHero = *std::next(m_kHeroes.begin(), iIndex);
    // A hero carries its player's id from the launch.
    Sdk::CLog::Printf(GetLog(), "FIRSTHERO=%s playerId=%d iIndex=%d", pHero->GetName().c_str(),
                      Sdk::DynamicCast<const CHero>(pHero) ? pHero->GetCharacterId() : 0, iIndex);
    return pHero;
}

void CActorMatch::SetLocalHeroIndex(std::int32_t iIndex)
{
    // An index outside the list is ignored and the current hero stays.
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_kHeroes.size())
        return;
    m_iLocalPlayerIndex = iIndex;
    m_bLocalHeroChosen = true;
    m_pLocalHero = FindLocalHero();
}

// The local hero, unless it is dead and no longer shown; then the living teammate at the spectated
// index, counted in list order without the local hero. When that index matches no teammate, the
// local hero is returned after all.
CCharacter* CActorMatch::GetViewedCharacter()
{
    CCharacter* pLocal = GetLocalHero();
    if (!pLocal || !pLocal->HasNoLife() || pLocal->IsShown())
        return pLocal;
    std::int32_t iCount = 0;
    for (CCharacter* pHero : m_kHeroes)
    {
        if (pHero == pLocal || pHero->HasNoLife() || pHero->GetTeam() != pLocal->GetTeam())
            continue;
        if (iCount++ == m_iSpectatedIndex)
            return pHero;
    }
    return pLocal;
}

// Moves the spectated index by iStep among the living teammates and wraps at both ends. With three
// of them, going from 2 by +1 gives index 0 and returns 1; from 0 by -1 it gives index 2 and
// returns -1. A move that stays inside the list returns 0.
std::int32_t CActorMatch::CycleSpectatedTeammate(std::int32_t iStep)
{
    const CCharacter* pLocal = GetLocalHero();
    std::int32_t iCount = 0;
    for (const CCharacter* pHero : m_kHeroes)
        iCount += pLocal && pHero != pLocal && !pHero->HasNoLife() && pHero->GetTeam() == pLocal->GetTeam() ? 1 : 0;
    const std::int32_t iSum = m_iSpectatedIndex + iStep;
    if (iSum < 0)
    {
        m_iSpectatedIndex = iCount - 1;
        return iSum;
    }
    if (iCount > 0)
    {
        m_iSpectatedIndex = iSum % iCount;
        return iSum / iCount;
    }
    m_iSpectatedIndex = 0;
    return iSum;
}

// Counts the thresholds reached: 2500 passes 0 and 2000 but not 5000, which gives level 2.
int CActorMatch::GetLevelForXP(float fXp) const
{
    int iLevel = 0;
    for (float fThreshold : m_vfXpThresholds)
    {
        // Written as a negation so that a NaN stops the loop as well, giving level 0.
        if (!(fXp >= fThreshold))
            break;
        ++iLevel;
    }
    return iLevel;
}

// Gives the thresholds around fXp: 2500 yields 5000 as next and 2000 as previous. From the last
// threshold on nothing is written, so the caller has to fill both values beforehand.
void CActorMatch::GetLevelBounds(float fXp, float& fNext, float& fPrevious) const
{
    for (std::size_t i = 0; i < m_vfXpThresholds.size(); ++i)
    {
        if (m_vfXpThresholds[i] > fXp)
        {
            fNext = m_vfXpThresholds[i];
            fPrevious = i > 0 ? m_vfXpThresholds[i - 1] : 0.0f;
            return;
        }
    }
}

float CActorMatch::GetThreshold(std::size_t uiIndex) const
{
    return uiIndex < m_vfXpThresholds.size() ? m_vfXpThresholds[uiIndex] : 0.0f;
}

// Returns 1 for a hero of the local hero's team, 0 for a monster or any other hero, and 3 for null
// or another kind of character. Without a local hero each hero gives 0.
std::int32_t CActorMatch::GetTeamRelation(const CCharacter* pCharacter)
{
    if (!pCharacter || (!pCharacter->IsMonster() && pCharacter->GetKind() != KIND_HERO))
        return 3;
    if (pCharacter->IsMonster())
        return 0;
    const CCharacter* pLocal = GetLocalHero();
    return pLocal && pLocal->GetTeam() == pCharacter->GetTeam() ? 1 : 0;
}

void CActorMatch::QuantizeList(CCharacterList& kList, std::int32_t iFlag)
{
    // Only the flag 0 lets the positions snap; any other value leaves the list alone.
    if (iFlag != 0)
        return;
    for (CCharacter* pCharacter : kList)
    {
        CInterpolatedObject* pInterpolated = pCharacter->GetInterpolatedObject();
        if (!pInterpolated)
            continue;
        const NiPoint3 kPosition = pCharacter->GetPosition();
        const float fAngle = pCharacter->GetOrientation();
        // Cutting to tenths brings slightly different copies together: 12.31 and 12.37 both become
        // 12.3. The facing is rebuilt from the angle as a direction, where angle 0 points to (0,
        // -1).
        pInterpolated->Teleport(Tenth(kPosition.x), Tenth(kPosition.y), -std::sin(fAngle), -std::cos(fAngle));
    }
}

void CActorMatch::QuantizeCharacterPositions(std::int32_t iFlag)
{
    QuantizeList(m_kHeroes, iFlag);
}

void CActorMatch::QuantizeMonsterPositions(std::int32_t iFlag)
{
    QuantizeList(m_kMonsters, iFlag);
}

bool CActorMatchRT::Init(const Sdk::CActorInit* pInit)
{
    return CActorMatch::Init(pInit) && Sdk::IsKindOf<CActorMatchInit>(pInit);
}
} // namespace Thalk
