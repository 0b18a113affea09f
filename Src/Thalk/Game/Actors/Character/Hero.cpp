/*
 * Runs a player's hero through a match: blows, throws, resting, death and return, cooldowns,
 * experience and the purchase of spells. StepSelf drives the timed parts once the preparation is
 * over, while the attack timer is armed by CacheScaledStat and counted down by OnActionFrame. The
 * current command ties these together: the attack and throw code reads its target or point, and an
 * empty command ends what the hero was doing. Death only notes the fact and resets a timer;
 * StepDead later leads to ComeBack, which rebuilds the hero at its spawn point. Random draws and
 * path grid cells are shared with the rest of the match, so the order of those calls matters.
 */
#include "Thalk/Game/Actors/Character/Hero.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Math/Random.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"
#include "Thalk/Game/Actors/Character/CharacterMarkup.h"
#include "Thalk/Game/Actors/Character/CharacterSounds.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/Mecanisms/MecaBreakable.h"
#include "Thalk/Game/Mecanisms/MecaBreakableDoor.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace Thalk
{
namespace
{
// The position in the table is the statistic's number, so the order must follow EHeroStatistic. A
// text left out at the end would leave a null entry, which ParseHeroStatistic would then compare
// with a string.
constexpr const char* const STATISTIC_NAMES[STAT_COUNT] = {
    "distcarried",     "distwalk",      "firsttreasure",     "cratedestroy",  "critic",
    "fumble",          "cowreceive",    "herokilled",        "death",         "durationcarried",
    "dooropen",        "doorclosed",    "KillWthToDie",      "DeadWthToKill", "consecutivekill",
    "consecutivedead", "LoveGain",      "LoveLose",          "sleep",         "BossKill",
    "MiniBossKill",    "PatrolKill",    "SimpleMonsterKill", "healgiven",     "damagegiven",
    "taketreasure",    "throwtreasure", "specific1",         "specific2",     "specific3",
    "Unknown"};
// Indexed by EHeroClass; ParseHeroClass stops before the last entry, so the text "Unknown" gets
// its value from the fall-through and not from a match.
constexpr const char* const HERO_CLASS_NAMES[] = {"Wizard", "Thief", "Executioner", "Unknown"};
constexpr const char* SCRIPT_TEST = "Test";
constexpr const char* ALERT_FX_ALREADY_CHOSEN = "FxAlreadyChoosen";
constexpr const char* ALERT_NO_THROW = "NoThrow";
constexpr const char* ALERT_NO_WAY = "NoWay";
constexpr float GODMODE_COOLDOWN_SPEED = 10.0f;
constexpr float NEAR_RANGE = 0.2f;
constexpr float THROW_RANGE = 5.0f;
constexpr float NO_RANGE = -1.0f;

bool IsSlotLaunchType(std::int32_t iLaunchType)
{
    // "Passive", "Activable" and "ActivableOnOff".
    return iLaunchType >= 2 && iLaunchType <= 4;
}

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}
} // namespace

EHeroStatistic ParseHeroStatistic(const std::string& strName)
{
    for (std::int32_t i = 0; i < STAT_UNKNOWN; ++i)
    {
        if (strName == STATISTIC_NAMES[i])
            return static_cast<EHeroStatistic>(i);
    }
    return STAT_UNKNOWN;
}

const char* GetHeroStatisticName(std::int32_t iStatistic)
{
    return iStatistic >= 0 && iStatistic < STAT_COUNT ? STATISTIC_NAMES[iStatistic] : STATISTIC_NAMES[STAT_UNKNOWN];
}

std::int32_t ParseHeroClass(const char* szName)
{
    if (!szName)
        return HERO_UNKNOWN;
    for (std::int32_t i = 0; i < HERO_UNKNOWN; ++i)
    {
        if (strcasecmp(szName, HERO_CLASS_NAMES[i]) == 0)
            return i;
    }
    return HERO_UNKNOWN;
}

bool CHero::Init(const Sdk::CActorInit* pInit)
{
    SetKind(KIND_HERO);
    // The base class receives the address of the hero's own node list; ComeBack reaches the list
    // again through GetFadeProperty to undo a fade.
    SetFadeProperty(&m_kFadeNodes);
    if (!CCharacter::Init(pInit))
        return false;
    const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit);
    if (!pCharacterInit)
        return false;
    // Kept for the whole life of the hero: MoveToSpawnPoint returns here after a death. The height
    // is dropped.
    m_kSpawnPosition = NiPoint2(pCharacterInit->m_kPosition.x, pCharacterInit->m_kPosition.y);
    SetLife(GetMaxLife());
    SetMana(GetMaxMana());
    m_iLevelPoints = 1;
    return true;
}

void CHero::Release()
{
    CCharacter::Release();
    m_kCompetences.Clear();
}

bool CHero::LoadData(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    if (!CCharacter::LoadData(pNode, strFile) || !pNode)
        return false;
    m_iHeroClass = ParseHeroClass(GetName().c_str());
    if (m_iHeroClass == HERO_UNKNOWN)
        m_iHeroClass = ParseHeroClass(pNode->GetChildString("WeaponType", std::string()).c_str());
    m_kCompetences.Clear();
    const Sdk::CDataTree* pList = pNode->GetChild("CompetenceList");
    if (!pList)
    {
        LogDataFault("CompetenceList missing in " + strFile + ", the hero has no competence");
        SDK_ASSERT_TEXT(false, "false", "CompetenceList missing");
        return false;
    }
    // A list read in part fails the load before the ratios are computed and the sound slots are
    // filled, but the competences already read are not cleared here.
    if (!m_kCompetences.Load(pList))
    {
        LogDataFault("the CompetenceList of " + strFile + " is read only in part");
        return false;
    }
    m_kCompetences.ComputeSpecificRatios(FXManager::GetInstance());
    LoadSoundSlots(GetName());
    return true;
}

// Resets more than the command: the carried object loses its carrier, and experience, level, level
// points and the multi-kill count go back to their starting values. The level is written directly,
// since SetLevel never takes points back. Cooldowns and statistics are not touched here.
bool CHero::ClearCommand()
{
    if (auto* pCarried = Sdk::DynamicCast<ThrowableActor>(GetCarriedObject()))
        pCarried->SetCarrier(nullptr);
    CCharacter::ClearCommand();
    ClearFxSet();
    m_bMoveHeld = false;
    m_viUsedItems.clear();
    m_fExperience = 0.0f;
    m_iLevel = 1;
    m_iLevelPoints = 1;
    m_fMultiKillTimer = 0.0f;
    m_iMultiKillCount = 0;
    return true;
}

float CHero::GetActionRange() const
{
    const CCommandInfos& kCommand = GetCurrentCommand();
    switch (kCommand.m_iKind)
    {
    case COMMAND_ATTACKING:
        return GetBaseActionRange();
    case COMMAND_USING:
    case COMMAND_TAKING:
        return NEAR_RANGE;
    case COMMAND_USING_FX:
    case COMMAND_USING_ITEM:
        // An item order also carries its FX in m_pFx, so both kinds read the range from the same
        // place.
        return kCommand.m_pFx ? kCommand.m_pFx->m_fRange : NO_RANGE;
    case COMMAND_THROWING:
        return THROW_RANGE;
    default:
        // A walk has no range: it goes to the point itself, however near it is.
        return NO_RANGE;
    }
}

// Starts a swing: the timer holds the full attack duration in milliseconds and the attack methods
// count it down. The flag lets one blow land per swing, since they clear it after the blow.
void CHero::CacheScaledStat()
{
    m_bHitArmed = true;
    m_iHitTimer = GetScaledStat();
}

// The blow is due once the time left has fallen to half the duration. With a duration of 1000, a
// timer of 550 is not due and one of 500 is. The small margin absorbs float rounding, and a timer
// at or below zero is never due. The duration is read anew at each call, so a change of attack
// speed during the swing moves the midpoint.
bool CHero::IsBlowDue(std::int32_t iTimer) const
{
    const float fHalf = static_cast<float>(GetScaledStat()) * 0.5f;
    return iTimer > 0 && m_bHitArmed && static_cast<float>(iTimer) - fHalf <= 0.001f;
}

// A terrorized hero, or one whose command is not an attack, leaves the timer where it stands, so
// the swing is paused and not lost. A character target goes before a mecanism. The command
// reference must not be used after AttackMonster, which can replace the command.
bool CHero::OnActionFrame(float fDtMs)
{
    const CCommandInfos& kCommand = GetCurrentCommand();
    if ((GetStateBits() & STATE_TERRORIZED) || kCommand.m_iKind != COMMAND_ATTACKING)
        return true;
    const std::int32_t iDtMs = static_cast<std::int32_t>(fDtMs);
    if (kCommand.m_kTarget.Get())
        AttackMonster(iDtMs);
    else if (kCommand.m_pMecanism)
        AttackMecanism(iDtMs);
    return true;
}

// Tests the timer before taking the step off it, as AttackMonster does, so both kinds of target
// are hit at the same moment of the swing. Nothing here ends the command when the mecanism gives
// way.
void CHero::AttackMecanism(std::int32_t iDtMs)
{
    if (IsBlowDue(m_iHitTimer))
    {
        UseMecanism(GetCurrentCommand().m_pMecanism);
        m_bHitArmed = false;
    }
    m_iHitTimer -= iDtMs;
}

void CHero::UseMecanism(CMecanism* pMecanism)
{
    PlaySoundSlot(SOUND_HIT);
    // With no mecanism the sound has played but no draw is made.
    if (!pMecanism)
        return;
    // The draws are made for every mecanism, as every peer makes them; only a
    // breakable door or a breakable takes the damage.
    std::int32_t iHitKind = HIT_NORMAL;
    float fDamage = 0.0f;
    GetDamage(nullptr, iHitKind, fDamage, SIDE_UNKNOWN);
    PlaySoundSlot(iHitKind == HIT_FUMBLE ? SOUND_FUMBLE : SOUND_HIT);
    if (auto* pDoor = dynamic_cast<MecaBreakableDoor*>(pMecanism))
        pDoor->TakeDamage(fDamage, this);
    else if (auto* pBreakable = dynamic_cast<MecaBreakable*>(pMecanism))
        pBreakable->TakeDamage(fDamage, this);
}

// Lands the blow when it is due, counts the timer down, then drops the command if there is nothing
// left to attack.
void CHero::AttackMonster(std::int32_t iDtMs)
{
    const double dHalf = static_cast<double>(GetScaledStat()) * 0.5;
    if (IsBlowDue(m_iHitTimer))
    {
        AppendTurnLogF("GiveDamage (Hero-AttackMonster) - Character Index : %2u CharacterName: %s "
                       "m_iTimerSpeedAttackHero: %d, HitDuration/2 = %f",
                       static_cast<unsigned>(GetCharacterId()), GetName().c_str(), m_iHitTimer, dHalf);
        CCharacter* pTarget = GetCurrentCommand().m_kTarget.Get();
        AttackCharacter(pTarget);
        // A blow wakes a resting hero; other kinds of character are not woken here.
        if (pTarget && pTarget->GetKind() == KIND_HERO)
            pTarget->SetResting(false);
        m_bHitArmed = false;
    }
    else if (IsBlowDue(m_iHitTimer - iDtMs))
    {
        AppendTurnLogF("GiveDamage Prochain - Step (Hero-AttackMonster) - Character Index : %2u "
                       "CharacterName: %s m_iTimerSpeedAttackHero: %d, HitDuration/2 = %f",
                       static_cast<unsigned>(GetCharacterId()), GetName().c_str(), m_iHitTimer, dHalf);
    }
    m_iHitTimer -= iDtMs;
    // The command is read again because the blow above may have changed it or taken the target's
    // last life. The target is a weak reference, so a released character shows up here as null.
    const CCommandInfos& kCommand = GetCurrentCommand();
    const CCharacter* pTarget = kCommand.m_kTarget.Get();
    if (kCommand.m_iKind != COMMAND_ATTACKING || !pTarget || pTarget->HasNoLife())
    {
        AppendTurnLogF("SetCurrentCommand (CHero::AttackMonster) Name : %s (%d)", GetName().c_str(), GetCharacterId());
        SetCurrentCommand(CCommandInfos());
    }
}

// The side is worked out only for a hero whose state makes it count; otherwise the damage is
// computed with an unknown side. The damage draws come before the null test, so a blow whose
// target has vanished uses the same draws as one that lands.
void CHero::AttackCharacter(CCharacter* pTarget)
{
    std::int32_t iSide = SIDE_UNKNOWN;
    if (pTarget && (GetStateBits() & STATE_SIDE_EFFECT))
        iSide = GetTargetSide(*pTarget);
    std::int32_t iHitKind = HIT_NORMAL;
    float fDamage = 0.0f;
    GetDamage(pTarget, iHitKind, fDamage, iSide);
    if (!pTarget)
        return;
    PlaySoundSlot(iHitKind == HIT_FUMBLE ? SOUND_FUMBLE : SOUND_HIT);
    pTarget->TakeDamage(fDamage, DAMAGE_PHYSIC, iHitKind, this, nullptr, false, false);
    // Striking reveals the hero, even when the blow was a fumble.
    RemoveStateFXByFlags(STATE_INVISIBLE | STATE_HIDDEN);
}

// The object is let go first, whichever way it leaves. A plain drop, or empty hands, then just
// ends the walk. A bomb with a character target goes to ThrowBombAt; anything else, including a
// bomb aimed at the ground, flies to the command's point.
bool CHero::ThrowOrLeaveObject(bool bThrow)
{
    auto* pCarried = Sdk::DynamicCast<ThrowableActor>(GetCarriedObject());
    const NiPoint3 kOwn = GetPosition();
    if (pCarried)
        pCarried->Drop(kOwn.x, kOwn.y, GetHeight(), bThrow, true);
    if (!bThrow || !pCarried)
    {
        ClearPath();
        return pCarried != nullptr;
    }
    const CCommandInfos& kCommand = GetCurrentCommand();
    CCharacter* pTarget = kCommand.m_kTarget.Get();
    if (pCarried->IsBomb() && pTarget)
    {
        ThrowBombAt(*pCarried, *pTarget);
        return true;
    }
    if (pCarried->IsTreasure())
        AddStatistic(STAT_THROWTREASURE, 1.0f);
    NiPoint3 kLanding = kCommand.m_kPoint;
    const CActorMatch* pMatch = GetActorMatch();
    CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    // Without a built grid the object lands on the ordered point itself.
    if (pPathFind && pPathFind->IsBuilt())
        kLanding = pPathFind->FindFreeCellNear(kLanding);
    pCarried->Throw(kLanding.x, kLanding.y, kOwn.x, kOwn.y);
    return true;
}

void CHero::ThrowBombAt(ThrowableActor& kBomb, CCharacter& kTarget)
{
    CHero* pTargetHero = kTarget.GetKind() == KIND_HERO ? Sdk::DynamicCast<CHero>(&kTarget) : nullptr;
    if (pTargetHero && pTargetHero->GetCarriedObject())
    {
        // The bomb stays with its carrier.
        CGameActorsHost* pHost = GetGameActorsHost();
        if (pHost && IsLocalPlayerHero())
            pHost->ShowMatchAlert(ALERT_NO_THROW);
        return;
    }
    if (pTargetHero)
        pTargetHero->SetIncomingBomb(true);
    kTarget.SetBombFlag(true);
    AppendTurnLogF("SetCurrentCommand (CHero::ThrowOrLeaveObject) Name : %s (%d)", kTarget.GetName().c_str(),
                   kTarget.GetCharacterId());
    // The target's own order is cancelled before the bomb flies at it, so it does not walk on
    // under its old command.
    kTarget.SetCurrentCommand(CCommandInfos());
    const NiPoint3 kOwn = GetPosition();
    kBomb.ThrowAt(&kTarget, kOwn.x, kOwn.y);
}

void CHero::SignalCaseTaken(const CCharacter* pObject)
{
    // The null test matters: a command without a character target also yields null, so a null
    // object would otherwise match it and cancel a plain walk.
    if (!pObject || GetCurrentCommand().m_kTarget.Get() != pObject)
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::SignalCaseTaken) Name : %s (%d)", GetName().c_str(), GetCharacterId());
    SetCurrentCommand(CCommandInfos());
}

void CHero::SetResting(bool bResting)
{
    // Repeating the current state does nothing, so a second order to rest neither restarts the
    // cooldown nor makes a second rest spot.
    if (bResting == IsResting())
        return;
    if (bResting)
    {
        PlaySoundSlot(SOUND_SNORE);
        AppendTurnLogF("SetCurrentCommand (CHero::ChangeStateRest) Name : %s (%d)", GetName().c_str(),
                       GetCharacterId());
        // Before the flag: a command change ends a rest, and this one begins it.
        SetCurrentCommand(CCommandInfos());
    }
    CCharacter::SetResting(bResting);
    CActorMatch* pMatch = GetActorMatch();
    if (!bResting)
    {
        if (pMatch)
            pMatch->RemoveRestSpotOf(this);
        return;
    }
    if (pMatch)
        pMatch->CreateFXRest(this);
    // Counted from the start of the rest, not from its end: a hero that rests for 20 seconds has
    // about 40 left when it gets up.
    SetCooldown(REST_COOLDOWN_KEY, REST_COOLDOWN_SECONDS);
}

void CHero::SetSlot(std::int32_t iSlot, const FX* pFx)
{
    // The player's record of spells taken lives in the game-center data
    // cache's match records, which a match does not keep yet.
    CSpellCaster::SetSlot(iSlot, pFx);
}

// The order of the tests decides what still runs. Cooldowns and the multi-kill window go on for a
// dead or disconnected hero, but rest, experience, held movement and the test attack do not. The
// disconnected test comes before the dead one, so a hero whose player has left is not brought back
// from here. False is returned only when the base step fails.
bool CHero::StepSelf(const unsigned& uiDt)
{
    if (!CCharacter::StepSelf(uiDt))
        return false;
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || !pMatch->IsPreparationOver() || pMatch->IsRoundOver())
        return true;
    const float fDtMs = static_cast<float>(uiDt);
    // Every enemy hero killed sets the window back to five seconds. Kills at 0 and 4 seconds count
    // as two; the window then closes at 9 seconds, so a kill at 10 seconds starts again at one.
    m_fMultiKillTimer -= fDtMs;
    if (m_fMultiKillTimer <= 0.0f)
        m_iMultiKillCount = 0;
    StepCooldowns(fDtMs);
    if (IsDisconnected())
    {
        SetShown(false);
        // The hidden hero must not block the way, so its cells are freed, again at each step while
        // it stays disconnected.
        if (CPathFind* pPathFind = pMatch->GetPathFind(); pPathFind && pPathFind->IsBuilt())
            pPathFind->SetCellAtPosition(GetFootprintPosition().x, GetFootprintPosition().y, CPathFind::CELL_FREE,
                                         GetSize());
        return true;
    }
    if (HasNoLife())
    {
        StepDead(static_cast<std::int32_t>(uiDt));
        return true;
    }
    if (IsResting())
        StepRest(fDtMs * 0.001f);
    StepExperience(fDtMs);
    StepMoveHeld();
    StepTestAttack();
    return true;
}

void CHero::StepMoveHeld()
{
    // Only the local machine holds the move key, so only it sends the orders.
    if (!m_bMoveHeld || (GetStateBits() & STATE_TERRORIZED) != 0)
        return;
    if (OrderGoTo() || !IsLocalPlayerHero())
        return;
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->ShowMatchAlert(ALERT_NO_WAY);
}

// Death has two phases. First the body lies for DEATH_DURATION_MS: with steps of 50 it is hidden
// on the 62nd, at 3100. Then the return is pending, and each step asks the host for the team's
// remaining delay. The hero comes back when that is exactly zero, when there is no host, or when
// the level's events switch the delay off. Both phases can pass in one step.
void CHero::StepDead(std::int32_t iDtMs)
{
    m_iRespawnTimer += iDtMs;
    if (m_iRespawnTimer >= DEATH_DURATION_MS && !m_bRespawnPending && !IsDisconnected())
    {
        m_iRespawnTimer = 0;
        m_bRespawnPending = true;
        SetShown(false);
    }
    if (!m_bRespawnPending)
        return;
    const CGameActorsHost* pHost = GetGameActorsHost();
    const float fDelay = pHost ? pHost->GetRespawnTime(GetTeam()) : 0.0f;
    const GameEventsManager& kEvents = GameEventsManager::GetInstance();
    if (fDelay == 0.0f || (kEvents.IsGameEventsLevel() && kEvents.GetFlag(GAME_EVENT_DISABLE_RESPAWN_TIMER)))
        ComeBack();
}

// Does nothing unless a return is pending, so a call from the match and one from StepDead cannot
// revive the hero twice. The order counts: the file is read before life and mana are filled, and
// the hero is placed before it is shown, so it does not appear where it died.
void CHero::ComeBack()
{
    if (!m_bRespawnPending)
        return;
    m_bRespawnPending = false;
    m_iRespawnTimer = 0;
    SetCommandChanged(true);
    m_bMoveHeld = false;
    // The character is read again from its data file and placed on its spawn point.
    LoadAttributeFile(GetAttributeFile());
    // Whatever the file gives, the hero comes back with full life and mana.
    SetLife(GetMaxLife());
    SetMana(GetMaxMana());
    SetStateBits(0);
    ClearPreviousStateBits();
    // A hero that died invisible comes back plainly drawn.
    if (GetFadeProperty() && !IsRemovalScheduled())
        SetFadeOnNodes(*GetFadeProperty(), 1.0f);
    MoveToSpawnPoint();
    Sdk::CLog::Printf(GameLog(), "ReloadCharacter (%s:%d)", __FILE__, __LINE__);
    AppendTurnLogF("CCharacterStateIdle (CCharacter::ReloadCharacter) - Name : %s", GetName().c_str());
    ChangeActorState<CCharacterStateIdle>(this);
    SetShown(true);
    AppendTurnLogF("SetCurrentCommand (CHero::Step) Name : %s (%d)", GetName().c_str(), GetCharacterId());
    SetCurrentCommand(CCommandInfos());
}

// Moves the hero and its mark on the path grid together. Without a built grid it stands on the raw
// spawn point and no cell is touched.
void CHero::MoveToSpawnPoint()
{
    const CActorMatch* pMatch = GetActorMatch();
    CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    NiPoint3 kSpawn(m_kSpawnPosition.x, m_kSpawnPosition.y, 0.0f);
    const bool bGrid = pPathFind && pPathFind->IsBuilt();
    if (bGrid)
    {
        // The old cells are freed before the search; otherwise a hero standing near its spawn
        // point would find its own place taken and be pushed aside.
        pPathFind->SetCellAtPosition(GetFootprintPosition().x, GetFootprintPosition().y, CPathFind::CELL_FREE,
                                     GetSize());
        kSpawn = pPathFind->FindFreeCellNear(kSpawn);
    }
    PlaceAt(kSpawn.x, kSpawn.y);
    SetOrientation(0.0f);
    SetWishedOrientation(0.0f);
    SetPhysicDirection(0.0f);
    // The destination becomes the new position, so no walk from before the move goes on.
    SetDestination(GetPosition());
    // The footprint must follow the cell taken below, because later moves and a disconnection free
    // the cells found at the footprint.
    SetFootprintPosition(NiPoint2(kSpawn.x, kSpawn.y));
    if (bGrid)
        pPathFind->SetCellAtPosition(kSpawn.x, kSpawn.y, CPathFind::CELL_TAKEN, GetSize());
}

// While the script variable is set, a hero without a character target is ordered to attack a
// monster drawn at random. It draws from the synchronized generator, hence the refusal in a
// networked match.
void CHero::StepTestAttack()
{
    CGameActorsHost* pHost = GetGameActorsHost();
    CActorMatch* pMatch = GetActorMatch();
    if (!pHost || !pMatch || !pHost->GetScriptBool(SCRIPT_TEST, false) || GetCurrentCommand().m_kTarget.Get())
        return;
    // A variable of one peer must not make draws the other peers do not make.
    if (pHost->HasNetworkSession())
    {
        if (!m_bTestIgnoredLogged && IsLocalPlayerHero())
            Sdk::CLog::Printf(GameLog(), "The script variable \"Test\" is ignored in a networked match");
        // Set for remote heroes as well, which print nothing; the notice comes at most once for a
        // hero.
        m_bTestIgnoredLogged = true;
        return;
    }
    const CActorMatch::CCharacterList& kMonsters = pMatch->GetMonsters();
    Sdk::CRandomMT* pRandom = pHost->GetSyncRandom();
    if (kMonsters.empty() || !pRandom)
        return;
    // The upper bound is inclusive: five monsters give draws from 0 to 4. The empty list was
    // turned away above, so it cannot be -1.
    const int iMax = static_cast<int>(kMonsters.size()) - 1;
    const int iIndex = pRandom->RandomInt(0, iMax);
    AppendTurnLogF("GetRandSync (CHero::Step) - Min : %d Max : %d - Value :%d", 0, iMax, iIndex);
    const CCharacter* pMonster = *std::next(kMonsters.begin(), iIndex);
    if (pMonster)
        ReceiveCommandHit(pMonster->GetCharacterId(), 1);
}

// The killer is credited only when it is another hero of another team; the victim's death counts
// whatever the cause. Two statistics hold running streaks and two the best ones: after three
// kills, a death and two more kills, the kill streak is 2 and the best stays 3. A kill ends the
// killer's streak of deaths, and a death ends the victim's streak of kills.
void CHero::OnDeath(CCharacter* pKiller)
{
    CHero* pKillerHero = Sdk::DynamicCast<CHero>(pKiller);
    if (pKillerHero && pKillerHero != this && pKillerHero->GetKind() == KIND_HERO &&
        pKillerHero->GetTeam() != GetTeam())
    {
        pKillerHero->m_fMultiKillTimer = MULTI_KILL_WINDOW_MS;
        ++pKillerHero->m_iMultiKillCount;
        std::array<float, STAT_COUNT>& afKiller = pKillerHero->m_afStatistics;
        afKiller[STAT_HEROKILLED] += 1.0f;
        afKiller[STAT_KILL_WITHOUT_DYING] += 1.0f;
        afKiller[STAT_DEATHS_WITHOUT_KILL] = 0.0f;
        afKiller[STAT_CONSECUTIVEKILL] = std::max(afKiller[STAT_CONSECUTIVEKILL], afKiller[STAT_KILL_WITHOUT_DYING]);
    }
    m_afStatistics[STAT_DEATH] += 1.0f;
    m_afStatistics[STAT_DEATHS_WITHOUT_KILL] += 1.0f;
    m_afStatistics[STAT_CONSECUTIVEDEAD] =
        std::max(m_afStatistics[STAT_CONSECUTIVEDEAD], m_afStatistics[STAT_DEATHS_WITHOUT_KILL]);
    m_afStatistics[STAT_KILL_WITHOUT_DYING] = 0.0f;
    CActorMatch* pMatch = GetActorMatch();
    if (CCharacter* pCarried = GetCarriedObject(); pCarried && pCarried->IsBomb() && pMatch)
        pMatch->RemoveThrowable(pCarried);
    // Restarted so that the body lies for its full time, whatever an earlier death left in the
    // timer.
    m_iRespawnTimer = 0;
    m_bRespawnPending = false;
    CCharacter::OnDeath(pKiller);
}

void CHero::SetCooldown(std::int32_t iKey, float fSeconds)
{
    // The upper limit keeps the conversion within 32 bits, and a value that is not finite becomes
    // 0. So 1.5 seconds gives 1500, and a negative time gives 0. Even a zero makes an entry, which
    // lasts until StepCooldowns removes it. An existing entry is replaced, not extended.
    const float fMs = std::isfinite(fSeconds) ? std::clamp(fSeconds * 1000.0f, 0.0f, 2.0e9f) : 0.0f;
    const std::int32_t iMs = static_cast<std::int32_t>(fMs);
    m_kCooldowns[iKey] = CCooldown{iMs, iMs};
}

void CHero::GetCooldown(std::int32_t iKey, std::int32_t& iSecondsLeft, float& fRatio) const
{
    iSecondsLeft = 0;
    fRatio = 0.0f;
    const auto it = m_kCooldowns.find(iKey);
    if (it == m_kCooldowns.end())
        return;
    // Whole seconds, rounded down: 1500 left of 6000 gives 1 and a share of 0.25. Under one second
    // this is 0 although the cooldown still runs, so use IsFxInCooldown to tell whether it is
    // over.
    iSecondsLeft = it->second.m_iRemainingMs / 1000;
    if (it->second.m_iTotalMs > 0)
        fRatio = static_cast<float>(it->second.m_iRemainingMs) / static_cast<float>(it->second.m_iTotalMs);
}

void CHero::StartFxCooldown(const FX& kFx)
{
    SetCooldown(kFx.GetIndex(), kFx.m_fCoolDown);
}

bool CHero::IsFxInCooldown(const FX& kFx) const
{
    // The entry itself means the cooldown runs, not its time left, so finished entries must be
    // erased.
    return m_kCooldowns.count(kFx.GetIndex()) != 0;
}

void CHero::StepCooldowns(float fDtMs)
{
    const std::int32_t iStep = static_cast<std::int32_t>(IsGodmode() ? fDtMs * GODMODE_COOLDOWN_SPEED : fDtMs);
    for (auto it = m_kCooldowns.begin(); it != m_kCooldowns.end();)
    {
        it->second.m_iRemainingMs -= iStep;
        // Erased only below zero: an entry that reaches exactly 0 lasts one more step. The
        // iterator is advanced here because erasing invalidates the current one.
        it = it->second.m_iRemainingMs < 0 ? m_kCooldowns.erase(it) : std::next(it);
    }
}

void CHero::StepExperience(float fDtMs)
{
    const CActorMatch* pMatch = GetActorMatch();
    const std::int32_t iMaxLevel = pMatch ? std::min(pMatch->GetMaxLevel(), MAX_LEVEL) : MAX_LEVEL;
    if (m_iLevel >= iMaxLevel)
        return;
    m_fExperienceClock += fDtMs / 1000.0f;
    if (m_fExperienceClock >= 1.0f)
    {
        // The part beyond a full second is dropped, not carried into the next one.
        m_fExperienceClock = 0.0f;
        AddExperience(EXPERIENCE_PER_SECOND);
    }
}

// The level follows from the total experience through the match's table, so without a match points
// add up but the level stays. A locked bar stops the points but not the level check. Values that
// are not finite are refused, since one would spoil the total for good.
void CHero::AddExperience(float fPoints)
{
    const CActorMatch* pMatch = GetActorMatch();
    const std::int32_t iMaxLevel = pMatch ? std::min(pMatch->GetMaxLevel(), MAX_LEVEL) : MAX_LEVEL;
    if (m_iLevel >= iMaxLevel || !std::isfinite(fPoints))
        return;
    const GameEventsManager& kEvents = GameEventsManager::GetInstance();
    if (!(kEvents.IsGameEventsLevel() && kEvents.GetFlag(GAME_EVENT_LOCK_XP_BAR)))
        m_fExperience += fPoints;
    if (pMatch)
        SetLevel(pMatch->GetLevelForXP(m_fExperience), true);
}

// Each level gained brings one point, up to the maximum: from level 2 with 1 point to level 4
// gives 3. Going down takes no points back. The announcement affects the log only.
void CHero::SetLevel(std::int32_t iLevel, bool bAnnounce)
{
    iLevel = std::min(iLevel, MAX_LEVEL);
    if (iLevel > m_iLevel)
    {
        m_iLevelPoints = std::min(m_iLevelPoints + iLevel - m_iLevel, MAX_LEVEL_POINTS);
        if (bAnnounce)
            Sdk::CLog::Printf(GameLog(), "LevelUp %s (%d) : level %d", GetName().c_str(), GetCharacterId(), iLevel);
    }
    m_iLevel = iLevel;
}

void CHero::ResetLevelAndSlots(std::int32_t iLevel, std::int32_t iPoints)
{
    SetLevel(iLevel, false);
    // After SetLevel, which may have granted points of its own; the given number replaces them.
    m_iLevelPoints = std::min(iPoints, MAX_LEVEL_POINTS);
    for (std::int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        const FX* pFx = GetSlot(i);
        if (!pFx || !IsSlotLaunchType(pFx->m_iLaunchType))
            continue;
        // The state effects of the slotted spells are removed by name while the slots can still be
        // read; clearing the slots first would leave them on the hero.
        for (const auto& pEntry : pFx->m_vpStateFXEntries)
            RemoveStateFXNamed(pEntry->m_strName);
    }
    ClearSlots();
    SetSlotsChanged(true);
}

// Every test comes before the first change, so a refused purchase leaves slots and points as they
// were.
bool CHero::BuySlot(std::int32_t iFxIndex, std::int32_t iSlot)
{
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || pMatch->IsRoundOver() || iSlot < 0 || iSlot >= SLOT_COUNT)
        return false;
    if (GetSlot(iSlot))
    {
        SDK_ASSERT_TEXT(false, "false", "Slot already used");
        return false;
    }
    const FX* pFx = iFxIndex >= 0 ? FXManager::GetInstance().GetFxByIndex(iFxIndex) : nullptr;
    if (!pFx)
    {
        SDK_ASSERT_TEXT(false, "false", "Unable to find the FX");
        return false;
    }
    // The class file's competence entry, not the FX, says what the FX costs.
    const CCompetence* pCompetence = m_kCompetences.Find(pFx->GetName());
    if (!pCompetence)
        return false;
    if (FindSlot(pFx) >= 0)
    {
        if (IsLocalPlayerHero())
        {
            if (CGameActorsHost* pHost = GetGameActorsHost())
                pHost->ShowMatchAlert(ALERT_FX_ALREADY_CHOSEN);
        }
        return false;
    }
    const std::int32_t iCost = pCompetence->GetCost();
    if (m_iLevelPoints < iCost)
        return false;
    SetSlot(iSlot, pFx);
    // Paid only once the slot is filled: 3 points and a cost of 2 leave 1.
    m_iLevelPoints = std::min(m_iLevelPoints - iCost, MAX_LEVEL_POINTS);
    Sdk::CLog::Printf(GameLog(), "BuySlot %s (%d) : %s in slot %d, %d points left", GetName().c_str(), GetCharacterId(),
                      pFx->GetName().c_str(), iSlot, m_iLevelPoints);
    // The viewed hero's spell button shows the spell and its overlays whoever
    // ordered it: a purchase through the shop showed them already, one played
    // back from a replay or a match script had not. Drawing only: nothing
    // reads it back.
    if (CGuiMatch* pHud = pMatch->GetHud(); pHud && pHud->IsViewedHero(this) && pHud->GetButtonManager())
        pHud->GetButtonManager()->ShowSlotSpell(iSlot, pFx, pCompetence->m_bUltimate);
    if (pFx->m_iLaunchType != FX::LAUNCH_PASSIVE)
        return true;
    // A passive competence works from its purchase on.
    FXManager::GetInstance().Launch(*this, *pFx, 1, this);
    // Index 1 counts in STAT_SPECIFIC1 and index 3 in STAT_SPECIFIC3; other indices count nowhere.
    // Spells that are not passive have already returned above.
    if (pFx->m_iSpecificIndex >= 1 && pFx->m_iSpecificIndex <= 3)
        m_afStatistics[STAT_SPECIFIC1 + pFx->m_iSpecificIndex - 1] += 1.0f;
    return true;
}

// Thresholds must be in rising order. With 0, 100 and 300, a value of 150 gives 50 / 200 = 0.25,
// and 300 gives 1. The negated comparison also sends a value that is not a number to 0. The
// division cannot be by zero: the upper threshold is above the value and the lower one is not.
float CHero::GetThresholdProgress(const std::vector<float>& vfThresholds, float fValue)
{
    if (vfThresholds.empty() || !(fValue >= vfThresholds.front()))
        return 0.0f;
    for (std::size_t i = 1; i < vfThresholds.size(); ++i)
    {
        if (vfThresholds[i] > fValue)
        {
            const float fLower = vfThresholds[i - 1];
            return (fValue - fLower) / (vfThresholds[i] - fLower);
        }
    }
    return 1.0f;
}

float CHero::GetThresholdProgress() const
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? GetThresholdProgress(pMatch->GetXpThresholds(), m_fExperience) : 0.0f;
}

// Turns the direction from the target to this hero into the target's own frame and compares the
// two axes. For a target at (0, 0) with orientation 0, a hero at (0, -3) gives fP = 1 and fQ = 0,
// so front; at (0, 3) fP is -1, so back; at (3, 0) fQ is the larger, so side. An exact diagonal,
// or both on one spot, also counts as side.
std::int32_t CHero::GetTargetSide(const CCharacter& kTarget) const
{
    const NiPoint3 kOwn = GetPosition();
    const NiPoint3 kOther = kTarget.GetPosition();
    float fX = kOwn.x - kOther.x;
    float fY = kOwn.y - kOther.y;
    const float fLength = std::sqrt(fX * fX + fY * fY);
    if (fLength < 1e-6f)
        fX = fY = 0.0f;
    else
    {
        fX /= fLength;
        fY /= fLength;
    }
    const float fT = -kTarget.GetOrientation();
    const float fP = fX * std::sin(fT) - fY * std::cos(fT);
    const float fQ = -(fX * std::cos(fT) + fY * std::sin(fT));
    if (std::fabs(fQ) >= std::fabs(fP))
        return 2;
    return fP > 0.0f ? 0 : 1;
}
// The second flag is not cleared on release, so a catch that ends before the next penalty tick is
// still counted. Several catches before one tick count as one.
void CHero::SetCaught(bool bCaught)
{
    m_bCaught = bCaught;
    if (bCaught)
        m_bCaughtCounted = true;
}

void CHero::StepRedLightPenalty()
{
    if (m_bCaughtCounted)
    {
        ++m_iRedLightCatches;
        m_bCaughtCounted = false;
    }
    CCharacter::StepRedLightPenalty();
}
// Takes totals, not increments: both values are overwritten at each call. The match record is held
// by reference, so the assignments reach the record itself.
void CHero::PublishDistances(float fCarried, float fWalked)
{
    m_afStatistics[STAT_DISTCARRIED] = fCarried;
    m_afStatistics[STAT_DISTWALK] = fWalked;
    PlayerInfo& kRecord = CActorMatch::GetHeroRecord(*this);
    kRecord.fDistCarried = fCarried;
    kRecord.fDistWalk = fWalked;
}

} // namespace Thalk
