/*
 * Drives the computer-controlled fighters of a match, from loading their data to the rewards of
 * their death. StepSelf leads through StepHook to StepAI, where the mode machine runs Normal,
 * Aggro or GoBack; these choose a command and may ask for another mode. Blows take a separate
 * path: CacheScaledStat arms one, and OnActionFrame counts it down and lands it through
 * LaunchSpell. The two paths meet in the current command, which names the target, and in the leash
 * timer, which casts and blows both refill. Bosses inherit this and add a special competence and a
 * love bonus at death.
 */
#include "Thalk/Game/Actors/Character/Monster.h"

#include "Gfx/Object.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/CharacterMarkup.h"
#include "Thalk/Game/Actors/Character/CharacterSounds.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gfx/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Thalk
{
namespace
{
constexpr const char* SHADOW_FILE = "Data/Cursors/Shadow.nif";
constexpr const char* SHADOW_TEXTURES = "Data/Cursors/Textures";
// The Death clip of monsters and patrols, and of bosses, in ms; the removal waits a second more.
constexpr std::int32_t DEATH_CLIP_MS = 1666;
constexpr std::int32_t BOSS_DEATH_CLIP_MS = 2500;
constexpr std::int32_t DEATH_EXTRA_MS = 1000;
constexpr float DEBUG_CIRCLE_HEIGHT = 0.3f;
// DrawDebug adds 1 to the action range, so with this value the action circle gets a radius of 0.
constexpr float ACTION_RANGE_NONE = -1.0f;

// Height is left out, so the leash, the arrival at home and the sharing of XP depend on the ground
// distance alone.
float Distance2D(const NiPoint3& kA, const NiPoint3& kB)
{
    return std::hypot(kA.x - kB.x, kA.y - kB.y);
}

std::string Who(const CCharacter& kCharacter)
{
    return Sdk::Format("Name : %s (%d)", kCharacter.GetName().c_str(), kCharacter.GetCharacterId());
}
} // namespace

// The mode tables belong to the class and not to one monster, so a later construction just writes
// the same entries again. Derived constructors run after this one and replace the kind set here.
CMonster::CMonster()
{
    SetKind(KIND_MONSTER);
    FillModeTables();
}

CMonster::~CMonster() = default;

// The entries are member pointers, so for the virtual operations (StepAI_Normal and Enter_Aggro) a
// derived class's override is what runs, without a table of its own.
void CMonster::FillModeTables()
{
    CModeMachine::SetEntries(MONSTER_MODE_NORMAL, nullptr, &CMonster::StepAI_Normal, nullptr);
    CModeMachine::SetEntries(MONSTER_MODE_AGGRO, &CMonster::Enter_Aggro, &CMonster::StepAI_Aggro, nullptr);
    CModeMachine::SetEntries(MONSTER_MODE_GO_BACK, &CMonster::Enter_GoBack, &CMonster::StepAI_GoBack, nullptr);
}

// An init that is not a CCharacterInit still succeeds, but then neither the home position nor the
// shadow is set up here.
bool CMonster::Init(const Sdk::CActorInit* pInit)
{
    m_kModes.ResetMode(MONSTER_MODE_NORMAL);
    if (!CCharacter::Init(pInit))
        return false;
    const auto* pCharacterInit = Sdk::DynamicCast<const CCharacterInit>(pInit);
    if (!pCharacterInit)
        return true;
    SetHome(pCharacterInit->m_kPosition);
    if (Gfx::CObject* pObject = GetObject())
    {
        Gfx::CObjectInit kShadow(Sdk::CPath(SHADOW_FILE), pCharacterInit->m_kPosition, pObject->GetRenderer(), 0);
        kShadow.AddTextureFolder(Sdk::CPath(SHADOW_TEXTURES));
        pObject->AttachNif(kShadow, Sdk::CPath(SHADOW_FILE), pObject->GetRoot());
        pObject->Refresh();
    }
    return true;
}

// Readies the monster for another life. With the tick count back at 0 the AI thinks on its first
// allowed step, and with no blow pending a hit armed before the reset cannot land after it. The
// death action handle is not touched here; Release clears it.
bool CMonster::Reset(const Sdk::CActorInit* pInit)
{
    m_kModes.ResetMode(MONSTER_MODE_NORMAL);
    m_fLeashTimer = 0.0f;
    m_fCompetenceTimer = 0.0f;
    m_bBlowPending = false;
    m_iTakeTime = 0;
    m_uiAiTicks = 0;
    if (!CCharacter::Reset(pInit))
        return false;
    if (Gfx::CObject* pObject = GetObject())
        pObject->Refresh();
    SetKeptVisibleWhenDead(true);
    if (Sdk::DynamicCast<const CCharacterInit>(pInit))
    {
        SetHome(static_cast<const CCharacterInit*>(pInit)->m_kPosition);
        SetCurrentCommand(CCommandInfos());
    }
    return true;
}

// The handle is dropped so that a later use of this object does not run the death actions of its
// former life.
void CMonster::Release()
{
    m_iDeathActions = 0;
    CCharacter::Release();
}

bool CMonster::LoadData(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    // The result is kept for the end instead of returned at once, so the monster's own keys are
    // read even when the base part failed.
    const bool bCharacter = CCharacter::LoadData(pNode, strFile);
    if (!pNode)
        return false;
    // These keys are reported when missing but do not fail the load.
    int iMissing = 0;
    m_fXP = ReadMarkup<float>(&iMissing, strFile, pNode, "XP", 0.0f);
    m_fZXP = ReadMarkup<float>(&iMissing, strFile, pNode, "ZXP", 0.0f);
    m_fZA = ReadMarkup<float>(&iMissing, strFile, pNode, "ZA", 0.0f);
    m_fZM = ReadMarkup<float>(&iMissing, strFile, pNode, "ZM", 0.0f);
    for (const char* szKey :
         {"TimerNoChangeTargetMin", "TimerNoChangeTargetMax", "PercentChangeTargetNoRange", "PercentChangeTargetRange"})
        ReadMarkup<float>(nullptr, strFile, pNode, szKey, 0.0f);

    // The lists and the total are emptied before they are filled, so loading twice does not double
    // the entries or their weights.
    m_vstrAttackFx.clear();
    const FXManager& kFx = FXManager::GetInstance();
    const int iAttackFx = pNode->CountChildren("AttackFX");
    for (int i = 0; i < iAttackFx; ++i)
    {
        const std::string strFx = pNode->GetChild("AttackFX", i)->GetString();
        // An unknown name is left out and the names after it move down one place. LaunchSpell
        // indexes the kept names, not the positions in the data.
        if (kFx.GetFx(strFx))
            m_vstrAttackFx.push_back(strFx);
        else
            SDK_ASSERT_TEXT(false, "pkFx!=NULL", Sdk::Format("could not load monster attack FX '%s'", strFx.c_str()));
    }

    m_vkCompetences.clear();
    m_iTotalProbability = 0;
    m_fCompetenceTimerMin = m_fCompetenceTimerMax = 0.0f;
    if (const Sdk::CDataTree* pList = pNode->GetChild("CompetenceList"))
    {
        m_fCompetenceTimerMin = ReadMarkup<float>(&iMissing, strFile, pList, "TimerMin", 0.0f);
        m_fCompetenceTimerMax = ReadMarkup<float>(&iMissing, strFile, pList, "TimerMax", 0.0f);
        const int iCount = pList->CountChildren("Competence");
        for (int i = 0; i < iCount; ++i)
        {
            const Sdk::CDataTree* pCompetence = pList->GetChild("Competence", i);
            if (!pCompetence)
            {
                SDK_ASSERT_TEXT(false, "false", "Competence missing ");
                // Leaving here keeps the competences read so far and skips the loading of the
                // sound slots.
                return false;
            }
            const std::int32_t iProbability =
                ReadMarkup<std::int32_t>(&iMissing, strFile, pCompetence, "Probability", 0);
            // A weight of 0 skips the entry; so does a negative one, which
            // would let the walk over the weights run past its bounds.
            if (iProbability <= 0)
                continue;
            const Sdk::CDataTree* pName = pCompetence->GetChild("Name");
            if (!pName)
            {
                SDK_ASSERT_TEXT(false, "false", "Missing Name markup in " + strFile);
                return false;
            }
            m_vkCompetences.push_back({iProbability, pName->GetString()});
            // The total stays a whole number of 32 bits however large the weights.
            m_iTotalProbability = static_cast<std::int32_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(m_iTotalProbability) + iProbability, INT32_MAX));
        }
    }
    LoadSoundSlots(GetName());
    return bCharacter;
}

// Returns how many keys were missing, with 1 standing for the whole missing markup. The love bonus
// is read from the monster's node, not from inside SpecialCompetence.
int CMonster::LoadSpecialCompetence(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    const Sdk::CDataTree* pSpecial = pNode ? pNode->GetChild("SpecialCompetence") : nullptr;
    if (!pSpecial)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing SpecialCompetence markup in " + strFile);
        return 1;
    }
    int iMissing = 0;
    m_strSpecial = ReadMarkup<std::string>(&iMissing, strFile, pSpecial, "Name", std::string());
    m_fSpecialTimerMin = ReadMarkup<float>(&iMissing, strFile, pSpecial, "TimerMin", 0.0f);
    m_fSpecialTimerMax = ReadMarkup<float>(&iMissing, strFile, pSpecial, "TimerMax", 0.0f);
    m_fLoveBonus = ReadMarkup<float>(&iMissing, strFile, pNode, "LoveBonus", 0.0f);
    return iMissing;
}

void CMonster::SetHome(const NiPoint3& kPosition)
{
    m_kSpawnPosition = m_kHomePosition = kPosition;
}

float CMonster::DistanceFromHome() const
{
    return Distance2D(GetPosition(), m_kHomePosition);
}

bool CMonster::StepSelf(const unsigned& uiDt)
{
    if (!CCharacter::StepSelf(uiDt))
        return false;
    StepHook(static_cast<float>(uiDt));
    return true;
}

// The AI waits while the preparation time left is 0 or more, and the tick count stands still
// meanwhile. The first step after that has tick 0, so the monster thinks at once; later thoughts
// are spread by id. With id 5 they fall on ticks 0, 3, 7 and 11, since 3 + 5 = 8 is a multiple of
// 4. The mask works because AI_TICK_PERIOD is a power of two.
void CMonster::StepHook(float fDtMs)
{
    if (HasNoLife())
        return;
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || pMatch->GetPreparationTimeLeft() >= 0.0f)
        return;
    const std::uint32_t uiId = static_cast<std::uint32_t>(GetInstanceId());
    if (m_uiAiTicks == 0 || ((m_uiAiTicks + uiId) & (AI_TICK_PERIOD - 1)) == 0)
        StepAI(fDtMs);
    ++m_uiAiTicks;
}

bool CMonster::StepAI(float fDtMs)
{
    // A terrorized monster skips the whole thought, so its leash and spell timers stand still too.
    if (HasNoLife() || (GetStateBits() & STATE_TERRORIZED) != 0)
        return true;
    m_kModes.Dispatch(*this, fDtMs);
    return true;
}

bool CMonster::StepAI_Normal(float /*fDtMs*/)
{
    // The old command is cleared before the search, so a monster that finds nobody stands idle.
    SetCurrentCommand(CCommandInfos());
    StepAI_Normal_SearchTarget();
    return true;
}

CCharacter* CMonster::FindTarget() const
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch ? FindNearestVisibleCharacter(pMatch->GetHeroes(), m_fZA, true) : nullptr;
}

void CMonster::StepAI_Normal_SearchTarget()
{
    CCharacter* pHero = FindTarget();
    if (!pHero)
        return;
    // The sound is played by the hero who was spotted, not by the monster.
    pHero->PlaySoundSlot(SOUND_SPOTTED);
    AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::StepAI_Normal_SearchTarget) " + Who(*this); });
    SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pHero));
    SetWishedMode(MONSTER_MODE_AGGRO);
}

// A new chase starts with a full leash and fresh draws, whatever an earlier chase left in the
// timers.
void CMonster::Enter_Aggro()
{
    m_fLeashTimer = LEASH_TIME;
    ReloadSpellTimers(&m_fSpecialTimer, &m_fCompetenceTimer);
}

void CMonster::ReloadSpellTimers(float* pfSpecial, float* pfCompetence)
{
    if (pfSpecial)
        *pfSpecial = GetRandSync("CMonster::ReloadSpellTimers", m_fSpecialTimerMin, m_fSpecialTimerMax);
    if (pfCompetence)
        *pfCompetence = GetRandSync("CMonster::ReloadSpellTimers", m_fCompetenceTimerMin, m_fCompetenceTimerMax);
}

// One thought of the chase, its checks in order of priority: leash, lost target, running cast,
// special competence, ordinary competence, then the choice of a nearer hero. Most branches return
// at once, so a thought sets at most one command.
bool CMonster::StepAI_Aggro(float fDtMs)
{
    const float fSeconds = fDtMs * 0.001f;
    // A thought stands for four steps, so the current step's time is multiplied by 4: a step of 50
    // ms takes 0.2 s off the timers, and a full leash of 5 s lasts about 25 thoughts.
    const float fElapsed = static_cast<float>(AI_TICK_PERIOD) * fSeconds;
    m_fSpecialTimer -= fElapsed;
    m_fCompetenceTimer -= fElapsed;
    // Inside the radius the leash timer holds its value and is not refilled. Time spent outside
    // adds up over several trips until a cast, a blow or a new chase sets it back to LEASH_TIME.
    if (DistanceFromHome() > m_fZM)
    {
        m_fLeashTimer -= fElapsed;
        if (m_fLeashTimer < 0.0f)
        {
            AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::StepAI_Aggro-1) " + Who(*this); });
            SetCurrentCommand(CCommandInfos());
            SetWishedMode(MONSTER_MODE_GO_BACK);
            return true;
        }
    }
    const CCommandInfos& kCommand = GetCurrentCommand();
    CCharacter* pTarget = kCommand.m_kTarget.Get();
    if (!pTarget)
    {
        if (CCharacter* pHero = FindTarget())
        {
            AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::StepAI_Aggro-3) " + Who(*this); });
            SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pHero));
        }
        else
        {
            SetWishedMode(MONSTER_MODE_GO_BACK);
        }
        return true;
    }
    // A cast in progress is left alone, since a new command would replace it. The spell timers
    // have already been lowered above, so a competence may fall due meanwhile and start on a later
    // thought.
    if (kCommand.m_iKind == COMMAND_USING_FX)
        return true;
    // When both timers have run out the special goes first; the other stays below 0 and gets its
    // turn on a later thought. The leash and the timer are renewed whether or not the launch
    // succeeds, so a monster short of mana waits for a new draw before it tries again.
    if (m_fSpecialTimer < 0.0f && !m_strSpecial.empty())
    {
        m_fLeashTimer = LEASH_TIME;
        LaunchFXMonster(m_strSpecial, pTarget);
        ReloadSpellTimers(&m_fSpecialTimer, nullptr);
        return true;
    }
    if (m_fCompetenceTimer < 0.0f && !m_vkCompetences.empty())
    {
        m_fLeashTimer = LEASH_TIME;
        LaunchSpellMonster(pTarget);
        ReloadSpellTimers(nullptr, &m_fCompetenceTimer);
        return true;
    }
    // A target within reach is kept even if another hero is nearer; the search is repeated just
    // for one that has moved out of reach.
    if (IsTargetInAttackRange())
        return true;
    if (CCharacter* pHero = FindTarget())
    {
        AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::StepAI_Aggro-2) " + Who(*this); });
        SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pHero));
    }
    return true;
}

void CMonster::Enter_GoBack()
{
    AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::Enter_GoBack) " + Who(*this); });
    SetCurrentCommand(CCommandInfos(COMMAND_MOVING, m_kHomePosition));
    SetTravelSpeed(GO_BACK_SPEED);
    SetLimitSight(-1.0f);
}

bool CMonster::StepAI_GoBack(float /*fDtMs*/)
{
    // Arrival is a radius and not an exact point, so the monster need not stop precisely on its
    // home to become Normal again.
    if (DistanceFromHome() < HOME_REACHED)
    {
        SetWishedMode(MONSTER_MODE_NORMAL);
        return true;
    }
    AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::StepAI_GoBack) " + Who(*this); });
    // The walk is ordered again on each thought that finds the monster still away, which replaces
    // any other command set in between.
    SetCurrentCommand(CCommandInfos(COMMAND_MOVING, m_kHomePosition));
    return true;
}

// Walks the weights, taking each from the draw. With weights 30 and 70, a draw of 30 leaves 0 and
// picks the first entry; a draw of 31 leaves 1, then -69, and picks the second. A draw of 0 also
// picks the first.
const CMonster::CCompetence* CMonster::PickCompetence(std::int32_t iDraw) const
{
    if (m_vkCompetences.empty())
        return nullptr;
    std::int32_t iLeft = iDraw;
    for (const CCompetence& kCompetence : m_vkCompetences)
    {
        iLeft -= kCompetence.m_iProbability;
        if (iLeft < 1)
            return &kCompetence;
    }
    return &m_vkCompetences.back();
}

bool CMonster::LaunchSpellMonster(CCharacter* pTarget)
{
    // Weights summing to 0 draw nothing: the monster keeps to its blows.
    if (!pTarget || m_iTotalProbability <= 0)
        return false;
    const std::int32_t iDraw = GetRandSyncInt("CMonster::LaunchSpellMonster", 0, m_iTotalProbability);
    const CCompetence* pCompetence = PickCompetence(iDraw);
    return LaunchFXMonster(pCompetence ? pCompetence->m_strFx : std::string(), pTarget);
}

// On failure the current command stays as it was, so the monster carries on with its attack. The
// mana is compared here but not deducted; having exactly the cost is enough.
bool CMonster::LaunchFXMonster(const std::string& strFx, CCharacter* pTarget)
{
    const FX* pFx = pTarget ? FXManager::GetInstance().GetFx(strFx) : nullptr;
    if (!pFx || GetMana() < pFx->m_fMana)
        return false;
    AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::LaunchFXMonster) " + Who(*this) + " FX : " + strFx; });
    SetCurrentCommand(CCommandInfos(COMMAND_USING_FX, pFx, pTarget));
    return true;
}

// Reacts to the hit itself instead of waiting for the next thought, and so also turns a monster
// that is walking home. The wished mode is tested, not the current one: once aggro has been asked
// for, further hits do not change the target.
void CMonster::TakeDamage(float fAmount, std::int32_t iDamageType, std::int32_t iHitKind, CCharacter* pAttacker,
                          const FXActor* pFxActor, bool bNoReturn, bool bNoSteal)
{
    CCharacter::TakeDamage(fAmount, iDamageType, iHitKind, pAttacker, pFxActor, bNoReturn, bNoSteal);
    if (!pAttacker || pAttacker->GetKind() != KIND_HERO || pAttacker->HasNoLife() ||
        GetWishedMode() == MONSTER_MODE_AGGRO)
        return;
    AppendTurnLogWith([&] { return "SetCurrentCommand (CMonster::TakeDamage) " + Who(*this); });
    SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pAttacker));
    SetWishedMode(MONSTER_MODE_AGGRO);
}

std::int32_t CMonster::GetScaledStat() const
{
    // The clip at 1 / VA lasts 1000 x VA ms, rounded up to 100 ms.
    const float fTenths = static_cast<float>(HIT_CLIP_MS) * GetVA() / 100.0f;
    return static_cast<std::int32_t>(std::ceil(fTenths)) * 100;
}

std::int32_t CMonster::GetDeathValue() const
{
    // This comes to 2666 ms for ordinary monsters and 3500 ms for bosses.
    return (IsBoss() ? BOSS_DEATH_CLIP_MS : DEATH_CLIP_MS) + DEATH_EXTRA_MS;
}

float CMonster::GetActionRange() const
{
    const CCommandInfos& kCommand = GetCurrentCommand();
    if (kCommand.m_iKind == COMMAND_ATTACKING)
        return CCharacter::GetActionRange();
    if (kCommand.m_iKind == COMMAND_USING_FX && kCommand.m_pFx)
        return kCommand.m_pFx->m_fRange;
    return ACTION_RANGE_NONE;
}

// Arms one blow. The timer counts down from the full duration, and the flag keeps the blow from
// landing again on the frames after the halfway point.
void CMonster::CacheScaledStat()
{
    m_iTakeTime = GetScaledStat();
    m_bBlowPending = true;
}

bool CMonster::IsHitDue(std::int32_t iTimer) const
{
    // The timer holds the time left, so for a blow of 1300 ms this becomes true at 650 and stays
    // true below it.
    return static_cast<float>(iTimer) - static_cast<float>(GetScaledStat()) * 0.5f <= 0.001f;
}

bool CMonster::OnActionFrame(float fDtMs)
{
    if (!HasNoLife())
        AttackHero(fDtMs);
    return true;
}

void CMonster::AttackHero(float fDtMs)
{
    const CCommandInfos& kCommand = GetCurrentCommand();
    CCharacter* pTarget = kCommand.m_kTarget.Get();
    // Leaving here also stops the countdown, so the timer moves on just while the monster has a
    // living hero to attack and is not terrorized.
    if ((GetStateBits() & STATE_TERRORIZED) != 0 || kCommand.m_iKind != COMMAND_ATTACKING || !pTarget ||
        pTarget->HasNoLife() || pTarget->GetKind() != KIND_HERO)
        return;
    const std::int32_t iDt = static_cast<std::int32_t>(fDtMs);
    const double dHalf = static_cast<double>(GetScaledStat()) * 0.5;
    if (m_iTakeTime > 0 && IsHitDue(m_iTakeTime) && m_bBlowPending)
    {
        m_bBlowPending = false;
        pTarget->SetResting(false);
        AppendTurnLogF("GiveDamage (CMonster-AttackHero) - m_iTakeTime: %d, HitDuration/2 = %f", m_iTakeTime, dHalf);
        // The pending flag is cleared before this call, so the blow counts as spent by the time
        // its effects run.
        LaunchSpell(pTarget);
    }
    else if (m_iTakeTime - iDt > 0 && IsHitDue(m_iTakeTime - iDt) && m_bBlowPending)
    {
        AppendTurnLogF(
            "GiveDamage Prochain - Step (Monster-AttackHero) m_iTimerSpeedAttackHero: %d, HitDuration/2 = %f",
            m_iTakeTime - iDt, dHalf);
    }
    m_iTakeTime -= iDt;
}

void CMonster::LaunchSpell(CCharacter* pTarget)
{
    if (!pTarget)
        return;
    m_fLeashTimer = LEASH_TIME;
    if (!m_vstrAttackFx.empty())
    {
        // The variant of the Hit clip being played picks the FX.
        const std::int32_t iSequence = GetLastSequence();
        // A negative sequence counts as 0, and the remainder keeps the index inside the list: with
        // three names, sequence 4 takes index 1.
        const std::size_t uiIndex = static_cast<std::size_t>(iSequence < 0 ? 0 : iSequence) % m_vstrAttackFx.size();
        const FX* pFx = FXManager::GetInstance().GetFx(m_vstrAttackFx[uiIndex]);
        FXManager::GetInstance().LaunchOnCharacter(1, this, pFx, GetHeadPosition(), pTarget);
        // An attack FX replaces the melee hit, so neither the hit sound nor the physical damage
        // below is applied by this function.
        return;
    }
    PlaySoundSlot(SOUND_HIT);
    std::int32_t iHitKind = HIT_NORMAL;
    float fDamage = 0.0f;
    // The hit kind and the damage are filled in by this call and passed on to the target together.
    GetDamage(nullptr, iHitKind, fDamage, SIDE_UNKNOWN);
    pTarget->TakeDamage(fDamage, DAMAGE_PHYSIC, iHitKind, this, nullptr, false, false);
}

// Covers the three sources this class launches from: special, blows and competences. The set
// merges repeated names. Competence names were not checked at load, so one without an FX may be
// among them.
void CMonster::CollectFxNames(std::set<std::string>& kNames) const
{
    if (!m_strSpecial.empty())
        kNames.insert(m_strSpecial);
    kNames.insert(m_vstrAttackFx.begin(), m_vstrAttackFx.end());
    for (const CCompetence& kCompetence : m_vkCompetences)
        kNames.insert(kCompetence.m_strFx);
}

void CMonster::DrawDebug(CRenderer& kRenderer) const
{
    if (HasNoLife())
        return;
    static const NiColorA s_kLeash(1.0f, 0.5f, 0.0f, 1.0f);
    static const NiColorA s_kAggro(1.0f, 0.0f, 0.0f, 1.0f);
    static const NiColorA s_kAction(1.0f, 1.0f, 0.0f, 1.0f);
    const NiPoint3 kAt = GetPosition();
    kRenderer.DrawDebugCircle(m_kHomePosition.x, m_kHomePosition.y, DEBUG_CIRCLE_HEIGHT, m_fZM, s_kLeash);
    kRenderer.DrawDebugCircle(kAt.x, kAt.y, DEBUG_CIRCLE_HEIGHT, m_fZA, s_kAggro);
    kRenderer.DrawDebugCircle(kAt.x, kAt.y, DEBUG_CIRCLE_HEIGHT, GetActionRange() + 1.0f, s_kAction);
}

void CMonster::OnDeath(CCharacter* pKiller)
{
    // The match releases the id at the death; the lines name the monster by it.
    const std::int32_t iId = GetInstanceId();
    CCharacter::OnDeath(pKiller);
    CActorMatch* pMatch = GetActorMatch();
    if (pMatch)
    {
        // Every living hero within ZXP gets the whole XP.
        const NiPoint3 kAt = GetPosition();
        for (CCharacter* pCharacter : pMatch->GetHeroes())
        {
            auto* pHero = Sdk::DynamicCast<CHero>(pCharacter);
            // A hero exactly at ZXP still gets the XP. The amount is not divided: with an XP of
            // 100, three heroes in range get 100 each.
            if (!pHero || !pHero->GetInterpolatedObject() || pHero->HasNoLife() ||
                Distance2D(pHero->GetPosition(), kAt) > m_fZXP)
                continue;
            AppendTurnLogF("ShareExperience (CMonster::OnDeath) %s (%d) : %s (%d) gets %3.6f", GetName().c_str(), iId,
                           pHero->GetName().c_str(), pHero->GetCharacterId(), static_cast<double>(m_fXP));
            pHero->AddExperience(m_fXP);
        }
    }
    // A list the manager no longer holds is none: the call resumes a held list.
    const CMecanismManager* pMecanisms = CMecanismManager::GetExisting();
    const MecaActionList* pList = pMecanisms ? pMecanisms->GetActionListByHandle(m_iDeathActions) : nullptr;
    if (pMatch)
        pMatch->RunActionList(pList, 0);
}

CMonsterBoss::CMonsterBoss()
{
    SetKind(KIND_BOSS);
}

bool CMonsterBoss::LoadData(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    const bool bMonster = CMonster::LoadData(pNode, strFile);
    if (!pNode)
        return false;
    // The special competence comes first in the condition so that it is loaded even when the
    // monster part failed. Unlike the ordinary keys, one missing key here fails the boss's load.
    return LoadSpecialCompetence(pNode, strFile) == 0 && bMonster;
}

float CMonsterBoss::GetLoveDelta(std::int32_t iKillerTeam) const
{
    if (iKillerTeam == 1)
        return m_fLoveBonus;
    if (iKillerTeam == 2)
        return -m_fLoveBonus;
    return 0.0f;
}

// The XP and the death actions of the base come first and do not depend on the killer. The love
// moves just in game mode 0 and when a hero made the kill.
void CMonsterBoss::OnDeath(CCharacter* pKiller)
{
    CMonster::OnDeath(pKiller);
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || !pKiller || pKiller->GetKind() != KIND_HERO || pMatch->GetRules().m_iGameMode != 0)
        return;
    CLevelPointMap& kGauge = pMatch->GetGaugeTable();
    const std::int32_t iIndex = kGauge.IndexOf(CActorMatch::CHEST_LOVE);
    const CLevelPointMap::CEntry* pEntry = kGauge.GetEntry(iIndex);
    if (!pEntry)
        return;
    const float fDelta = GetLoveDelta(pKiller->GetTeam());
    kGauge.Add(iIndex, fDelta);
    AppendTurnLogF("LoveBonus (CMonsterBoss::OnDeath) %s (%d) : %3.6f", GetName().c_str(), GetInstanceId(),
                   static_cast<double>(fDelta));
    // The entry is read after Add, so the match is given the values as they stand once the bonus
    // has been applied.
    pMatch->AddLove(pEntry->m_fCurrent, pEntry->m_fPrevious, fDelta);
}

// The base constructors have already set KIND_MONSTER and then KIND_BOSS; the last call wins.
Franky::Franky()
{
    SetKind(KIND_MIDDLE_BOSS);
}
} // namespace Thalk
