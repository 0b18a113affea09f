/*
 * Runs a character's behaviour as a set of states, each of which starts a clip on entry and
 * decides in its step what comes next. The steps first let CheckSpecialStates impose stun or
 * terror; those that accept commands midway then call CheckWishedState, which turns the current
 * command into a state change. Changes are ordered through StateOrders, and an FX travels with the
 * order as a number from GetFxArgument that Enter turns back into a pointer. The clips come from
 * one table indexed by state and kind of character.
 */
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/CharacterSounds.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterStateOrders.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <array>
#include <cmath>
#include <vector>

namespace Thalk
{
using namespace StateOrders;

namespace
{
// Within this distance of its command's point a character has reached it.
constexpr float TARGET_REACHED = 0.35f;
constexpr float RADIANS_TO_DEGREES = 57.29578f;
// Beyond this turn (degrees) a walking character plays its turning start.
constexpr float TURN_DEGREES = 20.0f;
// The travel speed at which a moving clip plays at its normal rate: a GetVD of 5 gives a clip
// speed of 5 / 2.5 = 2.
constexpr float MOVE_CLIP_SPEED = 2.5f;
constexpr float IDLE_DELAY_MIN = 10.0f;
constexpr float IDLE_DELAY_MAX = 20.0f;
constexpr std::int32_t DEATH_SHOWN_MS = 1000;
constexpr std::uint32_t HIDDEN_ONLY = STATE_HIDDEN;

// The columns of the clip table.
enum EKindColumn : std::size_t
{
    // ByKind fills its rows by position, so this order must match its initialiser lists.
    COLUMN_HERO,
    COLUMN_MONSTER,
    COLUMN_PATROL,
    COLUMN_BOSS,
    COLUMN_OTHER,
    COLUMN_COUNT,
};

// The flag sets a kind that plays nothing apart from one whose clip is merely empty; GetStateClip
// returns null for the first.
struct CClipRow
{
    std::array<AnimationClip, COLUMN_COUNT> m_akClips;
    // Kinds that play nothing for the state.
    std::array<bool, COLUMN_COUNT> m_abNone;
};

CClipRow Every(std::vector<std::int32_t> viSequences, std::int32_t iDuration)
{
    CClipRow kRow;
    kRow.m_akClips.fill(AnimationClip{std::move(viSequences), iDuration});
    kRow.m_abNone.fill(false);
    return kRow;
}

CClipRow ByKind(AnimationClip kHero, AnimationClip kMonster, AnimationClip kPatrol, AnimationClip kBoss,
                const AnimationClip* pOther)
{
    CClipRow kRow;
    kRow.m_akClips = {kHero, kMonster, kPatrol, kBoss, pOther ? *pOther : AnimationClip{}};
    kRow.m_abNone = {false, false, false, false, pOther == nullptr};
    return kRow;
}

// Built on first use and then kept for the whole run, so pointers into it stay valid. A new
// EStateClip value needs its row here, because m_abNone has no defined value until a row is
// assigned.
const std::array<CClipRow, CLIP_COUNT>& ClipTable()
{
    static const std::array<CClipRow, CLIP_COUNT> s_akTable = []
    {
        std::array<CClipRow, CLIP_COUNT> akTable;
        const AnimationClip kWalkMonster{{1}, 833};
        const AnimationClip kWalkPatrol{{1}, 1166};
        const AnimationClip kIncantation{{12}, 1666};
        akTable[CLIP_IDLE] = Every({0}, 1666);
        akTable[CLIP_WALK] = ByKind({{2}, 833}, kWalkMonster, kWalkPatrol, kWalkMonster, nullptr);
        akTable[CLIP_TOWARDS_TARGET] = ByKind({{1}, 833}, kWalkMonster, kWalkPatrol, kWalkMonster, nullptr);
        akTable[CLIP_SILENT_MOVE] = ByKind({{9}, 500}, kWalkMonster, kWalkPatrol, kWalkMonster, nullptr);
        const AnimationClip kHitMonster{{2, 3}, 1000};
        akTable[CLIP_HIT] = ByKind({{3, 4}, 1000}, kHitMonster, kHitMonster, kHitMonster, nullptr);
        akTable[CLIP_DEATH] = ByKind({{7}, 3083}, {{4}, 1666}, {{4}, 1666}, {{4}, 2500}, nullptr);
        const AnimationClip kConcentration{{8}, 1000};
        akTable[CLIP_CONCENTRATION] = ByKind({{14}, 1000}, kConcentration, kConcentration, kConcentration, nullptr);
        akTable[CLIP_INCANTATION] = ByKind(kIncantation, kIncantation, kIncantation, {{9}, 1666}, &kIncantation);
        akTable[CLIP_JINX] = ByKind({{13}, 500}, {{7}, 500}, kWalkPatrol, kWalkMonster, nullptr);
        akTable[CLIP_SPECIAL] = Every({6}, 1500);
        akTable[CLIP_MECANISM] = Every({11}, 1000);
        akTable[CLIP_THROW] = Every({17}, 500);
        akTable[CLIP_CARRY] = Every({16}, 833);
        akTable[CLIP_BREATHING_CARRY] = Every({15}, 1666);
        akTable[CLIP_SCAN] = Every({0}, 1666);
        akTable[CLIP_STUN] = Every({8}, 166);
        akTable[CLIP_VICTORY] = Every({19}, 2500);
        akTable[CLIP_DEFEAT] = Every({18}, 2500);
        akTable[CLIP_WAIT] = Every({20}, 4000);
        return akTable;
    }();
    return s_akTable;
}

// Unlisted kinds fall into the last column, so the result is a valid index for whatever number
// comes in.
EKindColumn ColumnOf(std::int32_t iKind)
{
    switch (iKind)
    {
    case KIND_HERO:
        return COLUMN_HERO;
    case KIND_MONSTER:
        return COLUMN_MONSTER;
    case KIND_MONSTER_PATROL:
        return COLUMN_PATROL;
    case KIND_MIDDLE_BOSS:
    case KIND_BOSS:
        return COLUMN_BOSS;
    default:
        return COLUMN_OTHER;
    }
}

// Height is ignored. Offsets of 0.2 and 0.25 give a distance of about 0.32 and count as reached;
// 0.3 and 0.3 give about 0.42 and do not.
bool IsTargetReached(const CCharacter& kCharacter)
{
    const NiPoint3 kTarget = kCharacter.GetTargetPosition();
    const NiPoint3 kPosition = kCharacter.GetPosition();
    return std::hypot(kTarget.x - kPosition.x, kTarget.y - kPosition.y) <= TARGET_REACHED;
}

const char* NameOf(const CCharacter& kCharacter)
{
    return kCharacter.GetName().c_str();
}

bool IsRoundOver()
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch && pMatch->IsRoundOver();
}

// Every FX given to a state, by its argument (position + 1).
std::vector<const FX*>& FxArguments()
{
    // The list only grows, so a number once given out keeps meaning the same FX. It holds plain
    // pointers and does not own them.
    static std::vector<const FX*> s_vpFx;
    return s_vpFx;
}

// Whether the match's mechanism manager still holds the mecanism: a state
// that ends while the match is released forgets it.
bool IsLiveMecanism(const CMecanism* pMecanism)
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (!pManager || !pMecanism)
        return false;
    // Compares addresses and does not read through pMecanism, so it can be asked about a mecanism
    // that may already be destroyed.
    for (const auto& spMecanism : pManager->GetMecanisms())
    {
        if (spMecanism.get() == pMecanism)
            return true;
    }
    return false;
}

float MoveClipSpeed(const CCharacter& kCharacter)
{
    return kCharacter.GetVD() / MOVE_CLIP_SPEED;
}
} // namespace

// Null means the clip is out of range or the kind plays nothing. Several states dereference the
// result without a test; they use rows built by Every, which fill all columns. Turning such a row
// into a ByKind row without a last clip would require tests there.
const AnimationClip* GetStateClip(EStateClip eClip, std::int32_t iKind)
{
    if (eClip < 0 || eClip >= CLIP_COUNT)
        return nullptr;
    const CClipRow& kRow = ClipTable()[eClip];
    const EKindColumn eColumn = ColumnOf(iKind);
    return kRow.m_abNone[eColumn] ? nullptr : &kRow.m_akClips[eColumn];
}

// For a hero, silent movement comes before the approach clip, and that before plain walking. An
// attack command counts as an approach only while its target still resolves; an FX target is
// enough without one.
const AnimationClip* GetMoveClip(const CCharacter& kCharacter)
{
    const std::int32_t iKind = kCharacter.GetKind();
    if (iKind != KIND_HERO)
        return GetStateClip(CLIP_WALK, iKind);
    if ((kCharacter.GetStateBits() & STATE_SILENT_MOVE) != 0)
        return GetStateClip(CLIP_SILENT_MOVE, iKind);
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    const bool bAttack = kCommand.m_iKind == COMMAND_ATTACKING && kCommand.m_kTarget.Get();
    if (bAttack || kCharacter.GetFxTarget())
        return GetStateClip(CLIP_TOWARDS_TARGET, iKind);
    return GetStateClip(CLIP_WALK, iKind);
}

// Lets an FX pass through a state's integer argument. Null gives 0, the first FX registered gives
// 1, the next new one 2, and asking again for the first gives 1. GetFxOfArgument reverses this and
// returns null for numbers outside the list.
int GetFxArgument(const FX* pFx)
{
    if (!pFx)
        return 0;
    std::vector<const FX*>& vpFx = FxArguments();
    for (std::size_t i = 0; i < vpFx.size(); ++i)
    {
        if (vpFx[i] == pFx)
            return static_cast<int>(i + 1);
    }
    vpFx.push_back(pFx);
    return static_cast<int>(vpFx.size());
}

const FX* GetFxOfArgument(int iArgument)
{
    const std::vector<const FX*>& vpFx = FxArguments();
    return iArgument > 0 && static_cast<std::size_t>(iArgument) <= vpFx.size() ? vpFx[iArgument - 1] : nullptr;
}

// Stun takes precedence over terror. A terrorised character is put into a moving state, with or
// without its burden, so that it walks to the points StepStateFX picks. Calling this in each step
// costs no repeated order, since CheckChangedState does nothing when the state is already right.
void CheckSpecialStates(CCharacter& kCharacter)
{
    if (kCharacter.HasNoLife())
        return;
    const std::uint32_t uiBits = kCharacter.GetStateBits();
    if ((uiBits & STATE_STUN) != 0)
        CheckChangedState<CCharacterStateStun>(kCharacter);
    else if ((uiBits & STATE_TERRORIZED) != 0)
    {
        if (kCharacter.GetCarriedObject())
            CheckChangedState<CCharacterStateCarry>(kCharacter);
        else
            CheckChangedState<CCharacterStateMove>(kCharacter);
    }
}

// Triggers the penalty about once a second of penalised time. The surplus is dropped: steps of 60
// ms trigger it at the 17th, at 1.02 s, and counting restarts from 0. While there is no penalty
// the timer keeps its value.
void StepPenaltyTimer(CCharacter& kCharacter, float& fTimer, float fDtMs)
{
    if (!kCharacter.IsPenalized())
        return;
    fTimer += fDtMs / 1000.0f;
    if (fTimer < 1.0f)
        return;
    kCharacter.StepRedLightPenalty();
    fTimer = 0.0f;
}

namespace StateOrders
{
void ToIdleOrScan(CCharacter& kCharacter, const std::string& strLine)
{
    if (kCharacter.GetKind() == KIND_MONSTER_PATROL)
    {
        Order<CCharacterStateScan>(kCharacter);
        return;
    }
    AppendTurnLog(strLine);
    Order<CCharacterStateIdle>(kCharacter);
}

void AlertLocalHero(const CCharacter& kCharacter, const char* szLabel)
{
    CActorMatch* pMatch = GetActorMatch();
    CGameActorsHost* pHost = GetGameActorsHost();
    if (pMatch && pHost && pMatch->GetLocalHero() == &kCharacter)
        pHost->ShowMatchAlert(szLabel);
}
} // namespace StateOrders

// The base.

bool CCharacterState::Init()
{
    return CState::Init() && GetActor() != nullptr;
}

// The argument becomes an FX before OnEnter, so OnEnter can already use it; 0 leaves the FX alone.
// OnEnter runs only when the actor is a CCharacter, which is why the overrides dereference
// GetCharacter without a test.
void CCharacterState::Enter(Sdk::CState* pPrevious)
{
    CState::Enter(pPrevious);
    if (GetParam() != 0)
        SetFx(GetFxOfArgument(GetParam()));
    if (GetCharacter())
        OnEnter();
}

CCharacter* CCharacterState::GetCharacter() const
{
    return Sdk::DynamicCast<CCharacter>(GetActor());
}

void CCharacterState::StepPenalty(float fDtMs)
{
    if (CCharacter* pCharacter = GetCharacter())
        StepPenaltyTimer(*pCharacter, m_fPenaltyTimer, fDtMs);
}

// Returns true when a change was ordered, and the caller then usually ends its step. A command
// that cannot act yet breaks out of the switch and becomes movement: an attack on a distant target
// orders Move, and once in Move the same check gives false, so the walk goes on until the target
// is in range and Hit is ordered. bIdleWhenReached tells whether standing at the target should end
// the calling state.
bool CCharacterState::CheckWishedState(bool bIdleWhenReached)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return false;
    CCharacter& kCharacter = *pCharacter;
    const char* szName = NameOf(kCharacter);
    const std::int32_t iId = kCharacter.GetCharacterId();
    if (kCharacter.HasNoLife())
    {
        AppendTurnLogF("HasNoLife (CCharacterState::CheckWishedState) - Name : %s (%d)", szName, iId);
        return false;
    }
    // CheckSpecialStates governs these characters. Returning false lets the calling step continue,
    // which is how a terrorised one keeps walking while its own commands are not looked at.
    if ((kCharacter.GetStateBits() & (STATE_STUN | STATE_TERRORIZED)) != 0)
    {
        AppendTurnLogF(
            "SpecificState_Stun - SpecificState_Terrorized(CCharacterState::CheckWishedState) - Name : %s (%d)", szName,
            iId);
        return false;
    }
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    const FX* pFx = kCommand.m_pFx;
    switch (kCommand.m_iKind)
    {
    case COMMAND_ATTACKING:
        if (kCharacter.IsTargetInAttackRange())
        {
            AppendTurnLogF("CheckChangedState<CCharacterStateHit> (CCharacterState::CheckWishedState) - Name : %s (%d)",
                           szName, iId);
            return CheckChangedState<CCharacterStateHit>(kCharacter);
        }
        break;
    case COMMAND_USING_FX:
    case COMMAND_USING_ITEM:
        // Without an FX, or while it cannot be launched, the character heads for its target point
        // instead.
        if (!kCharacter.CanLaunchFx() || !pFx)
            break;
        if (pFx->m_fIncantation > 0.0f)
        {
            AppendTurnLogF("ChangeStateAndSetFx<CCharacterStateIncantation> "
                           "(CCharacterState::CheckWishedState) - Name : %s %d",
                           szName, iId);
            // An incantation in progress starts again. The change is reported
            // like the others, so the calling state ends its own step: a walk
            // that went on would carry the caster out of the sight it was
            // given the incantation for.
            Order<CCharacterStateIncantation>(kCharacter, pFx);
            return true;
        }
        if (pFx->m_iJinxUsed == JINX_SPECIAL)
        {
            AppendTurnLogF("ChangeCharacterStateAndSetFx<CCharacterStateSpecial> "
                           "(CCharacterState::CheckWishedState) - Name : %s %d",
                           szName, iId);
            return ChangeStateAndSetFx<CCharacterStateSpecial>(kCharacter, pFx);
        }
        // An item whose FX has no incantation and is not special is launched on the spot. No state
        // changes, so false lets the current step continue.
        if (kCommand.m_iKind == COMMAND_USING_ITEM)
        {
            kCharacter.LaunchFxConcentration(pFx, kCharacter.GetFxTarget(), nullptr);
            return false;
        }
        AppendTurnLogF(
            "ChangeCharacterStateAndSetFx<CCharacterStateJinx> (CCharacterState::CheckWishedState) - Name : %s %d",
            szName, iId);
        return ChangeStateAndSetFx<CCharacterStateJinx>(kCharacter, pFx);
    case COMMAND_THROWING:
        if (kCharacter.IsTargetInThrowRange())
        {
            AppendTurnLogF("CheckChangedState<CCharacterStateThrow> (CCharacterState::CheckWishedState) - Name : %s %d",
                           szName, iId);
            return CheckChangedState<CCharacterStateThrow>(kCharacter);
        }
        break;
    case COMMAND_USING:
        if (kCharacter.IsNearMecanism(kCommand.m_pMecanism) && !kCharacter.GetCarriedObject())
        {
            AppendTurnLogF(
                "CheckChangedState<CCharacterStateMecanism> (CCharacterState::CheckWishedState) - Name : %s %d", szName,
                iId);
            return CheckChangedState<CCharacterStateMecanism>(kCharacter);
        }
        break;
    case COMMAND_TAKING:
        if (kCharacter.IsTakeTargetReached())
        {
            // The object decides: carried already, or hands full, the taker stands still.
            auto* pObject = Sdk::DynamicCast<ThrowableActor>(kCharacter.GetTakeTarget());
            // TakeBy does the taking as well as the test, so it must succeed before the carrying
            // state is ordered.
            if (pObject && pObject->TakeBy(&kCharacter))
            {
                AppendTurnLogF("CheckChangedState<CCharacterStateBreathingCarry> "
                               "(CCharacterState::CheckWishedState) - Name : %s %d",
                               szName, iId);
                // Called without an FX for its second effect: taking an object also ends
                // invisibility and hiding, which CheckChangedState would not do.
                return ChangeStateAndSetFx<CCharacterStateBreathingCarry>(kCharacter, nullptr);
            }
            AppendTurnLogF(
                "CheckChangedState<CCharacterStateIdle> (CCharacterState::CheckWishedState-3) - Name : %s %d", szName,
                iId);
            // Dropping the command keeps a refused take from being tried again in the next step.
            kCharacter.SetCurrentCommand(CCommandInfos());
            return CheckChangedState<CCharacterStateIdle>(kCharacter);
        }
        break;
    default:
        break;
    }
    // Commands that did not return above end here, plain movement included. A carried object
    // selects the carrying version of standing or walking.
    if (IsTargetReached(kCharacter))
    {
        if (!bIdleWhenReached)
            return false;
        if (kCharacter.GetCarriedObject())
        {
            AppendTurnLogF("CheckChangedState<CCharacterStateBreathingCarry> GetActor()->GetCarried() "
                           "(CCharacterState::CheckWishedState) - Name : %s %d",
                           szName, iId);
            return CheckChangedState<CCharacterStateBreathingCarry>(kCharacter);
        }
        AppendTurnLogF("CheckChangedState<CCharacterStateIdle> (CCharacterState::CheckWishedState-2) - Name : %s %d",
                       szName, iId);
        return CheckChangedState<CCharacterStateIdle>(kCharacter);
    }
    if (kCharacter.GetCarriedObject())
    {
        AppendTurnLogF("CheckChangedState<CCharacterStateCarry> !GetActor()->IsTargetReached() - "
                       "GetActor()->GetCarried() (CCharacterState::CheckWishedState) - Name : %s %d",
                       szName, iId);
        return CheckChangedState<CCharacterStateCarry>(kCharacter);
    }
    AppendTurnLogF("CheckChangedState<CCharacterStateMove> !GetActor()->IsTargetReached() - "
                   "!GetActor()->GetCarried() (CCharacterState::CheckWishedState) - Name : %s %d",
                   szName, iId);
    return CheckChangedState<CCharacterStateMove>(kCharacter);
}

// Stricter than CCharacterState::Init, which accepts an actor that is not a CCharacter: here such
// an actor makes Init fail.
bool CCharacterBlockingState::Init()
{
    return CState::Init() && GetCharacter() != nullptr;
}

void CCharacterBlockingState::Exit(Sdk::CState* pNext)
{
    // Undoes what Death and Hit set on entry, so the exception does not outlast the state.
    if (CCharacter* pCharacter = GetCharacter())
        pCharacter->SetKeptVisibleWhenDead(false);
    CState::Exit(pNext);
}

CCharacter* CCharacterBlockingState::GetCharacter() const
{
    return Sdk::DynamicCast<CCharacter>(GetActor());
}

// Idle.

bool CCharacterStateIdle::Init()
{
    m_fIdleDelay = 0.0f;
    return CCharacterState::Init();
}

void CCharacterStateIdle::Release()
{
    m_fIdleDelay = 0.0f;
    CCharacterState::Release();
}

// The delay is drawn for every kind, although only heroes use it in Step. Skipping the draw for
// others would shift the values later callers get from the synchronised generator. Without a host
// or generator the delay is the minimum, 10 s.
void CCharacterStateIdle::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    CGameActorsHost* pHost = GetGameActorsHost();
    Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    m_fIdleDelay = pRandom ? pRandom->RandomFloat(IDLE_DELAY_MIN, IDLE_DELAY_MAX) : IDLE_DELAY_MIN;
    AppendTurnLogF("GetRandSync (CCharacterStateIdle::Enter) - Min : %3.6f Max : %3.6f - Value :%3.6f Name : %s",
                   static_cast<double>(IDLE_DELAY_MIN), static_cast<double>(IDLE_DELAY_MAX),
                   static_cast<double>(m_fIdleDelay), NameOf(kCharacter));
    kCharacter.PlayAnimationOnce(*GetStateClip(CLIP_IDLE, kCharacter.GetKind()), 1.0f);
    kCharacter.SetIdleTimer(0.0f);
    kCharacter.SetTravelSpeed(0.0f);
}

bool CCharacterStateIdle::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    // An ordered change ends the step, so neither the animation nor the idle timer advances.
    if (CheckWishedState(true))
        return true;
    if (IsRoundOver() || pCharacter->GetJumpFlag() == 1)
        return true;
    const float fDt = static_cast<float>(uiDt);
    pCharacter->StepAnimationTimer(fDt);
    if (pCharacter->GetKind() != KIND_HERO)
        return true;
    pCharacter->SetIdleTimer(pCharacter->GetIdleTimer() + fDt / 1000.0f);
    // A delay of 12.5 brings Wait after 12.5 s of idling. Time spent with the round over or the
    // jump flag set does not count, since the step returns before the timer.
    if (m_fIdleDelay <= pCharacter->GetIdleTimer())
    {
        pCharacter->SetIdleTimer(0.0f);
        Order<CCharacterStateWait>(*pCharacter);
    }
    return true;
}

// Wait.

void CCharacterStateWait::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.PlaySoundSlot(SOUND_WAIT);
    m_iRemaining = kCharacter.PlayAnimation(*GetStateClip(CLIP_WAIT, kCharacter.GetKind()), 1.0f);
}

bool CCharacterStateWait::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    m_iRemaining -= static_cast<std::int32_t>(uiDt);
    if (m_iRemaining <= 0)
    {
        AppendTurnLogF("CCharacterStateIdle (CCharacterStateWait::Step) - Name : %s", NameOf(*pCharacter));
        Order<CCharacterStateIdle>(*pCharacter);
    }
    AppendTurnLogF("CheckWishedState (CCharacterStateWait::Step) - Name : %s", NameOf(*pCharacter));
    // A waiting hero normally stands on its target point, so passing true would order Idle at once
    // and cut the clip short. With false only a command that needs another state interrupts the
    // wait.
    CheckWishedState(false);
    return true;
}

// Scan.

void CCharacterStateScan::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.PlayAnimationOnce(*GetStateClip(CLIP_SCAN, kCharacter.GetKind()), 1.0f);
    kCharacter.SetTravelSpeed(0.0f);
}

bool CCharacterStateScan::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    if (CheckWishedState(true))
        return true;
    if (!IsRoundOver())
        pCharacter->StepAnimationTimer(static_cast<float>(uiDt));
    return true;
}

// Move.

bool CCharacterStateMove::Init()
{
    m_bRunning = false;
    m_bTurning = false;
    return CCharacterState::Init();
}

void CCharacterStateMove::Release()
{
    m_bRunning = false;
    m_bTurning = false;
    CCharacterState::Release();
}

void CCharacterStateMove::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    if (const AnimationClip* pClip = GetMoveClip(kCharacter))
        kCharacter.PlayAnimationOnce(*pClip, MoveClipSpeed(kCharacter));
    m_bRunning = true;
    m_fSpeed = kCharacter.GetVD();
    m_bSilentMove = (kCharacter.GetStateBits() & STATE_SILENT_MOVE) != 0;
    // The standing states set the travel speed to 0, so a character starting from rest gets its
    // full speed here, while one already moving keeps the speed it has.
    if (kCharacter.GetTravelSpeed() == 0.0f)
        kCharacter.SetTravelSpeed(kCharacter.GetVD());
}

void CCharacterStateMove::RestartClip(bool bOnce)
{
    CCharacter& kCharacter = *GetCharacter();
    const AnimationClip* pClip = GetMoveClip(kCharacter);
    if (!pClip)
        return;
    if (bOnce)
        kCharacter.PlayAnimationOnce(*pClip, MoveClipSpeed(kCharacter));
    else
        kCharacter.PlayAnimation(*pClip, MoveClipSpeed(kCharacter));
}

// Does nothing until the current clip has ended, so new speeds, silent movement and turns show at
// the next clip boundary and do not break a stride.
void CCharacterStateMove::StepAnimation(float fDtMs)
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.StepAnimationTimer(fDtMs);
    if (!kCharacter.IsAnimationEnded())
        return;
    const float fSpeed = kCharacter.GetVD();
    const bool bSilent = (kCharacter.GetStateBits() & STATE_SILENT_MOVE) != 0;
    if (fSpeed != m_fSpeed || bSilent != m_bSilentMove)
    {
        // Remembers the speed and silence the clip was started with, so it restarts only when one
        // of them differs.
        RestartClip(true);
        m_fSpeed = fSpeed;
        m_bSilentMove = bSilent;
    }
    // A hero's walking clips and a monster's restart with PlayAnimation.
    const std::int32_t iKind = kCharacter.GetKind();
    // The result is true for a silent hero and for kinds other than hero and monster, such as a
    // patrol or a boss.
    const bool bOnce = iKind == KIND_HERO ? bSilent : iKind != KIND_MONSTER;
    // A delta of 0.4 radians is about 22.9 degrees and counts as a turn; 0.3 is about 17.2 and
    // does not. The two flags make the clip restart once when a turn begins and once when it ends.
    const float fTurn = std::fabs(kCharacter.GetOrientationDelta()) * RADIANS_TO_DEGREES;
    if (fTurn > TURN_DEGREES)
    {
        if (!m_bTurning)
            RestartClip(bOnce);
        m_bTurning = true;
        m_bRunning = false;
    }
    else if (!m_bRunning)
    {
        RestartClip(bOnce);
        m_bRunning = true;
        m_bTurning = false;
    }
}

bool CCharacterStateMove::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    if (CheckWishedState(true))
        return true;
    const float fDt = static_cast<float>(uiDt);
    StepPenalty(fDt);
    // Walking ends hiding but not invisibility; throwing and working a mecanism end both.
    pCharacter->RemoveStateFXByFlags(HIDDEN_ONLY);
    StepAnimation(fDt);
    return pCharacter->FollowPath(fDt);
}

// Carry.

bool CCharacterStateCarry::Init()
{
    m_bRunning = false;
    m_bTurning = false;
    return CCharacterState::Init();
}

void CCharacterStateCarry::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    // Paired with Exit, which shows the weapon again whatever state follows.
    kCharacter.SetWeaponShown(false);
    kCharacter.PlayAnimationOnce(*GetStateClip(CLIP_CARRY, kCharacter.GetKind()), MoveClipSpeed(kCharacter));
    m_bRunning = true;
    m_fSpeed = kCharacter.GetVD();
    if (kCharacter.GetTravelSpeed() == 0.0f)
        kCharacter.SetTravelSpeed(kCharacter.GetVD());
}

void CCharacterStateCarry::Exit(Sdk::CState* pNext)
{
    if (CCharacter* pCharacter = GetCharacter())
        pCharacter->SetWeaponShown(true);
    CCharacterState::Exit(pNext);
}

// Works like the walking version with a single clip, so silence and kind play no part. It returns
// true in every case, so in Step the result of FollowPath decides, and a false there also skips
// the animation.
bool CCharacterStateCarry::StepAnimation(float fDtMs)
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.StepAnimationTimer(fDtMs);
    if (!kCharacter.IsAnimationEnded())
        return true;
    const AnimationClip& kClip = *GetStateClip(CLIP_CARRY, kCharacter.GetKind());
    const float fSpeed = kCharacter.GetVD();
    if (fSpeed != m_fSpeed)
    {
        kCharacter.PlayAnimationOnce(kClip, MoveClipSpeed(kCharacter));
        m_fSpeed = fSpeed;
    }
    const float fTurn = std::fabs(kCharacter.GetOrientationDelta()) * RADIANS_TO_DEGREES;
    if (fTurn > TURN_DEGREES)
    {
        if (!m_bTurning)
            kCharacter.PlayAnimationOnce(kClip, MoveClipSpeed(kCharacter));
        m_bTurning = true;
        m_bRunning = false;
    }
    else if (!m_bRunning)
    {
        kCharacter.PlayAnimationOnce(kClip, MoveClipSpeed(kCharacter));
        m_bRunning = true;
        m_bTurning = false;
    }
    return true;
}

bool CCharacterStateCarry::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    if (CheckWishedState(true))
        return true;
    const float fDt = static_cast<float>(uiDt);
    StepPenalty(fDt);
    pCharacter->SetStateBits(pCharacter->GetStateBits() & ~static_cast<std::uint32_t>(STATE_HIDDEN));
    return pCharacter->FollowPath(fDt) && StepAnimation(fDt);
}

// BreathingCarry.

void CCharacterStateBreathingCarry::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.SetWeaponShown(false);
    kCharacter.PlayAnimationOnce(*GetStateClip(CLIP_BREATHING_CARRY, kCharacter.GetKind()), 1.0f);
    kCharacter.SetTravelSpeed(0.0f);
}

void CCharacterStateBreathingCarry::Exit(Sdk::CState* pNext)
{
    if (CCharacter* pCharacter = GetCharacter())
        pCharacter->SetWeaponShown(true);
    CCharacterState::Exit(pNext);
}

bool CCharacterStateBreathingCarry::Step(const unsigned&)
{
    if (CCharacter* pCharacter = GetCharacter())
    {
        CheckSpecialStates(*pCharacter);
        CheckWishedState(true);
    }
    return true;
}

// Stun.

void CCharacterStateStun::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.PlayAnimationOnce(*GetStateClip(CLIP_STUN, kCharacter.GetKind()), 1.0f);
}

bool CCharacterStateStun::Step(const unsigned&)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    // The bit comes from RefreshStateBits, so the stun lasts until its state FX is gone and the
    // bits have been rebuilt. After that the current command chooses the next state.
    if ((pCharacter->GetStateBits() & STATE_STUN) != 0)
        return true;
    AppendTurnLogF("CheckWishedState (CCharacterStateStun::Step) - Name : %s", NameOf(*pCharacter));
    CheckWishedState(true);
    return true;
}

// Victory and Defeat: the round's end clip, then Idle.

namespace
{
std::int32_t PlayRoundEndClip(CCharacter& kCharacter, EStateClip eClip)
{
    return kCharacter.PlayAnimation(*GetStateClip(eClip, kCharacter.GetKind()), 1.0f);
}

// Counts down the caller's own counter, so Victory and Defeat share the logic but not the time.
// Commands are not looked at and cannot cut the clip. A count of 2500 with steps of 40 orders Idle
// at the 63rd step.
void StepRoundEndClip(CCharacter* pCharacter, std::int32_t& iRemaining, unsigned uiDt, const char* szState)
{
    if (!pCharacter)
        return;
    CheckSpecialStates(*pCharacter);
    iRemaining -= static_cast<std::int32_t>(uiDt);
    if (iRemaining < 1)
    {
        AppendTurnLogF("CCharacterStateIdle (%s::Step) - Name : %s", szState, NameOf(*pCharacter));
        Order<CCharacterStateIdle>(*pCharacter);
    }
}
} // namespace

void CCharacterStateVictory::OnEnter()
{
    m_iRemaining = PlayRoundEndClip(*GetCharacter(), CLIP_VICTORY);
}

bool CCharacterStateVictory::Step(const unsigned& uiDt)
{
    StepRoundEndClip(GetCharacter(), m_iRemaining, uiDt, "CCharacterStateVictory");
    return true;
}

void CCharacterStateDefeat::OnEnter()
{
    m_iRemaining = PlayRoundEndClip(*GetCharacter(), CLIP_DEFEAT);
}

bool CCharacterStateDefeat::Step(const unsigned& uiDt)
{
    StepRoundEndClip(GetCharacter(), m_iRemaining, uiDt, "CCharacterStateDefeat");
    return true;
}

// Throw.

void CCharacterStateThrow::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    kCharacter.ClearPath();
    m_iLength = kCharacter.PlayAnimation(*GetStateClip(CLIP_THROW, kCharacter.GetKind()), 1.0f);
    m_iElapsed = 0;
}

bool CCharacterStateThrow::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    StepPenalty(static_cast<float>(uiDt));
    pCharacter->RemoveStateFXByFlags(INVISIBLE_OR_HIDDEN);
    // The object leaves the hands in the first step, before any time is counted. Clearing the
    // command then keeps a finished throw from being started again from Idle.
    if (m_iElapsed == 0)
    {
        pCharacter->ThrowOrLeaveObject(true);
        AppendTurnLogF("SetCurrentCommand (CCharacterStateThrow::Step) Name : %s (%d)", NameOf(*pCharacter),
                       pCharacter->GetCharacterId());
        pCharacter->SetCurrentCommand(CCommandInfos());
    }
    m_iElapsed += static_cast<std::int32_t>(uiDt);
    // The state lasts a fifth of its clip: a length of 500 gives 100, which steps of 40 pass at
    // the third one, at 120.
    const float fFifth = static_cast<float>(m_iLength) / 5.0f;
    if (m_iElapsed >= static_cast<std::int32_t>(fFifth))
    {
        AppendTurnLogF("CCharacterStateIdle (CCharacterStateThrow::Step) - Name : %s - CurrentTime : %d "
                       "Value : %3.6f (int)Value : %d",
                       NameOf(*pCharacter), m_iElapsed, static_cast<double>(fFifth), static_cast<int>(fFifth));
        Order<CCharacterStateIdle>(*pCharacter);
    }
    return true;
}

// Mecanism: the character works the mecanism for its use time, then the
// mecanism manager operates it with the default request of its kind.

bool CCharacterStateMecanism::IsInUse(const CMecanism* pMecanism)
{
    return pMecanism && pMecanism->IsInUse();
}

bool CCharacterStateMecanism::Init()
{
    if (!CCharacterState::Init())
        return false;
    m_bRefused = false;
    CCharacter& kCharacter = *GetCharacter();
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    m_iTimeLeft = 0;
    if (kCommand.m_iKind == COMMAND_USING && kCommand.m_pMecanism)
    {
        m_iTimeLeft = kCommand.m_pMecanism->GetUseDuration();
        return true;
    }
    // Arriving without a mecanism to use still counts as a successful Init. The order for Idle
    // leads out again, and OnEnter finds no mecanism and claims nothing.
    SDK_ASSERT_TEXT(false, "false", "We shouldn't be in the MecanismState");
    AppendTurnLogF("CCharacterStateIdle (CCharacterStateMecanism::Init) - Name : %s", NameOf(kCharacter));
    Order<CCharacterStateIdle>(kCharacter);
    return true;
}

void CCharacterStateMecanism::OnEnter()
{
    CCharacter& kCharacter = *GetCharacter();
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    // Kept apart from the command, because the command may be replaced or cleared before Exit has
    // to release the mecanism.
    m_pMecanism = kCommand.m_iKind == COMMAND_USING ? kCommand.m_pMecanism : nullptr;
    if (!m_pMecanism)
        return;
    if (IsInUse(m_pMecanism))
    {
        // Tells Exit that the claim belongs to someone else; releasing it there would free a
        // mecanism another character is still using.
        m_bRefused = true;
        AlertLocalHero(kCharacter, "MecaAlreadyInUse");
        const std::int32_t iId = kCharacter.GetCharacterId();
        AppendTurnLogF("SetCurrentCommand (CCharacterStateMecanism::Enter) Name : %s (%d)", NameOf(kCharacter), iId);
        kCharacter.SetCurrentCommand(CCommandInfos());
        AppendTurnLogF("CCharacterStateIdle (CCharacterStateMecanism::Enter) - Name : %s (%d)", NameOf(kCharacter),
                       iId);
        Order<CCharacterStateIdle>(kCharacter);
        return;
    }
    m_pMecanism->SetInUse(true);
    kCharacter.SetWeaponShown(false);
    kCharacter.PlayAnimation(*GetStateClip(CLIP_MECANISM, kCharacter.GetKind()), 1.0f);
}

bool CCharacterStateMecanism::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    // While the command still names a mecanism within reach and the hands are free, the wished
    // state is this one and the result is false, so the work goes on. Moving away or a new command
    // orders another state and abandons it.
    if (CheckWishedState(true))
        return true;
    StepPenalty(static_cast<float>(uiDt));
    pCharacter->RemoveStateFXByFlags(INVISIBLE_OR_HIDDEN);
    const CCommandInfos& kCommand = pCharacter->GetCurrentCommand();
    if (kCommand.m_iKind != COMMAND_USING || !kCommand.m_pMecanism)
    {
        AppendTurnLogF("CCharacterStateIdle (CCharacterStateMecanism::Step-1) - Name : %s", NameOf(*pCharacter));
        Order<CCharacterStateIdle>(*pCharacter);
    }
    else if (pCharacter->IsNearMecanism(kCommand.m_pMecanism) && m_iTimeLeft <= 0)
    {
        // The mecanism is read from the command, so the manager must be called before the command
        // is cleared below.
        if (CMecanismManager* pManager = CMecanismManager::GetExisting())
            pManager->SetMecaState(kCommand.m_pMecanism->GetNameRef(), kCommand.m_pMecanism->GetUseRequest(),
                                   pCharacter);
        const std::int32_t iId = pCharacter->GetCharacterId();
        AppendTurnLogF("SetCurrentCommand (CCharacterStateMecanism::Step) Name : %s (%d)", NameOf(*pCharacter), iId);
        pCharacter->SetCurrentCommand(CCommandInfos());
        AppendTurnLogF("CCharacterStateIdle (CCharacterStateMecanism::Step-2) - Name : %s (%d)", NameOf(*pCharacter),
                       iId);
        Order<CCharacterStateIdle>(*pCharacter);
    }
    // Lowered after the test, so a use time of 1000 with steps of 40 reaches 0 in the 25th step
    // and the mecanism is operated in the 26th.
    m_iTimeLeft -= static_cast<std::int32_t>(uiDt);
    return true;
}

void CCharacterStateMecanism::Exit(Sdk::CState* pNext)
{
    if (CCharacter* pCharacter = GetCharacter())
        pCharacter->SetWeaponShown(true);
    // Releases only a claim this state made itself, and only after checking that the mecanism
    // still exists.
    if (m_pMecanism && !m_bRefused && IsLiveMecanism(m_pMecanism))
        m_pMecanism->SetInUse(false);
    m_pMecanism = nullptr;
    CCharacterState::Exit(pNext);
}

// Death.

void CCharacterStateDeath::Enter(Sdk::CState* pPrevious)
{
    CCharacterBlockingState::Enter(pPrevious);
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return;
    pCharacter->SetKeptVisibleWhenDead(true);
    // Stays 0 for kinds without a death clip, which then leave after DEATH_SHOWN_MS alone. A
    // length of 3083 leads to a change after 4083 ms.
    m_iLength = 0;
    if (const AnimationClip* pClip = GetStateClip(CLIP_DEATH, pCharacter->GetKind()))
        m_iLength = pCharacter->PlayAnimation(*pClip, 1.0f);
    m_iElapsed = 0;
}

bool CCharacterStateDeath::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    m_iElapsed += static_cast<std::int32_t>(uiDt);
    if (m_iElapsed >= m_iLength + DEATH_SHOWN_MS)
        ToIdleOrScan(*pCharacter,
                     Sdk::Format("CCharacterStateIdle (CCharacterStateDeath::Step) - Name : %s", NameOf(*pCharacter)));
    return true;
}

// Hit.

void CCharacterStateHit::StartBlow()
{
    CCharacter& kCharacter = *GetCharacter();
    // The clip speed is the inverse of GetVA: a value of 0.5 plays the blow at double speed, 2 at
    // half. The returned length is what StepAttack measures the blow against.
    if (const AnimationClip* pClip = GetStateClip(CLIP_HIT, kCharacter.GetKind()))
        m_iLength = kCharacter.PlayAnimation(*pClip, 1.0f / kCharacter.GetVA());
    // Repeated for each blow, so a chain of blows does not go on with the value stored at the
    // first.
    kCharacter.CacheScaledStat();
    m_iElapsed = 0;
}

void CCharacterStateHit::Enter(Sdk::CState* pPrevious)
{
    m_iElapsed = 0;
    m_iLength = 0;
    CCharacterBlockingState::Enter(pPrevious);
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return;
    pCharacter->SetKeptVisibleWhenDead(true);
    if (pCharacter->GetName() != "DefaultText")
        AppendTurnLogF("CharacterStateHit - Character Index : %2u CharacterName: %s",
                       static_cast<unsigned>(pCharacter->GetCharacterId()), NameOf(*pCharacter));
    StartBlow();
}

// Returns false only when OnActionFrame does, and Step passes that on as its own result. Otherwise
// it handles cancelling, then the end of the blow.
bool CCharacterStateHit::StepAttack(float fDtMs)
{
    CCharacter& kCharacter = *GetCharacter();
    if (!kCharacter.OnActionFrame(fDtMs))
        return false;
    const char* szName = NameOf(kCharacter);
    const std::int32_t iId = kCharacter.GetCharacterId();
    const float fHalf = std::ceil(static_cast<float>(m_iLength) * 0.5f);
    if (static_cast<float>(m_iElapsed) <= fHalf)
    {
        AppendTurnLogF("Debug info (CCharacterStateHit::StepAttack-1) - Name : %s (%d)  %3.6f %3.6f", szName, iId,
                       static_cast<double>(fHalf), static_cast<double>(m_iElapsed));
        // Only heroes can cancel. A command given in the second half of a blow does not stop it;
        // the flag is next looked at in the first half of a following blow.
        if (kCharacter.GetKind() == KIND_HERO && kCharacter.IsCommandChanged())
        {
            // A new command before the middle of the blow cancels it.
            m_iElapsed = 0;
            kCharacter.SetCommandChanged(false);
            AppendTurnLogF("CCharacterStateIdle (CCharacterStateHit::StepAttack-1) - Name : %s (%d)", szName, iId);
            Order<CCharacterStateIdle>(kCharacter);
        }
    }
    else
    {
        AppendTurnLogF("Debug info (CCharacterStateHit::StepAttack-2) - Name : %s (%d) %3.6f %3.6f", szName, iId,
                       static_cast<double>(fHalf), static_cast<double>(m_iElapsed));
    }
    if (m_iElapsed < m_iLength)
        return true;
    // While the target stays in range the blows follow one another without leaving the state, so
    // no Enter or Exit runs between them.
    if (kCharacter.IsTargetInAttackRange())
        StartBlow();
    else if (kCharacter.GetKind() == KIND_MONSTER_PATROL)
        Order<CCharacterStateScan>(kCharacter);
    else
    {
        AppendTurnLogF("CCharacterStateIdle (CCharacterStateHit::StepAttack-3) - Name : %s", szName);
        Order<CCharacterStateIdle>(kCharacter);
    }
    return true;
}

bool CCharacterStateHit::Step(const unsigned& uiDt)
{
    CCharacter* pCharacter = GetCharacter();
    if (!pCharacter)
        return true;
    CheckSpecialStates(*pCharacter);
    const float fDt = static_cast<float>(uiDt);
    StepPenaltyTimer(*pCharacter, m_fPenaltyTimer, fDt);
    if (!StepAttack(fDt))
        return false;
    // Added after StepAttack, so the first step after Enter still sees an elapsed time of 0. A
    // blow restarted inside StepAttack begins with this step's time already counted.
    m_iElapsed += static_cast<std::int32_t>(uiDt);
    return true;
}
} // namespace Thalk
