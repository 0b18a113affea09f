/*
 * Loads a trap's definition, runs its timers and launches its effect when characters come within
 * range. Each step ages the trap, then counts down the hide timer, and only then runs the trigger
 * test, so a trap whose life ends in a step does not fire in it. Launch sets the triggered flag,
 * which stops later tests; an ordinary trap dies after firing, while a totem stays until something
 * else ends it. MatchesTargetFilter, which decides who counts as a target, judges candidates
 * relative to the trap's owner.
 */
#include "Thalk/Game/Actors/Character/TrapActor.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/EnumNames.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gfx/Renderer.h"

#include <cmath>
#include <type_traits>

namespace Thalk
{
namespace
{
// The state bit of "ImmuneToMagic" (the eleventh "SpecificState" name).
constexpr std::uint32_t STATE_IMMUNE_TO_MAGIC = 0x400;

Sdk::CLog* GameLog()
{
    Sdk::CGame* pGame = Sdk::GetGame();
    return pGame ? pGame->GetLog() : nullptr;
}

bool IsHero(const CCharacter& kCharacter)
{
    return kCharacter.GetKind() == KIND_HERO;
}

// Heroes are friends within a team, and a hero counts as its own friend. Other characters are
// friends only when both are KIND_MONSTER or both are KIND_MONSTER_PATROL; one of each kind are
// neither friends nor enemies.
bool AreFriends(const CCharacter& kCandidate, const CCharacter& kReference)
{
    if (IsHero(kCandidate) && IsHero(kReference))
        return kCandidate.GetTeam() == kReference.GetTeam();
    const std::int32_t iKind = kCandidate.GetKind();
    return iKind == kReference.GetKind() && (iKind == KIND_MONSTER || iKind == KIND_MONSTER_PATROL);
}

// A hero and a non-hero are enemies whatever their teams; two non-heroes never are.
bool AreEnemies(const CCharacter& kCandidate, const CCharacter& kReference)
{
    if (IsHero(kCandidate) != IsHero(kReference))
        return true;
    return IsHero(kCandidate) && kCandidate.GetTeam() != kReference.GetTeam();
}

NiPoint2 Planar(const NiPoint3& k)
{
    return NiPoint2(k.x, k.y);
}

// The value of the key, reported and defaulted when it is missing; a number
// that is not finite is taken as the default too (no timer or range of a
// trap may compare false both ways).
template <class T> T Read(const Sdk::CDataTree& kNode, const char* szKey, const T& kDefault, const std::string& strFile)
{
    const Sdk::CDataTree* pChild = kNode.GetChild(szKey);
    if (!pChild)
    {
        // A missing key does not stop the load: the caller gets the default and carries on with
        // the next key.
        SDK_ASSERT_TEXT(false, "false", "Missing " + std::string(szKey) + " markup in " + strFile);
        return kDefault;
    }
    const T kValue = pChild->m_Value.template To<T>();
    if constexpr (std::is_floating_point_v<T>)
    {
        if (!std::isfinite(kValue))
            return kDefault;
    }
    return kValue;
}
} // namespace

bool MatchesTargetFilter(const CCharacter* pCandidate, const CCharacter* pReference, std::int32_t iFilter)
{
    // Comes before the candidate checks, so without a reference neither the filter nor the
    // candidate's life is looked at.
    if (!pReference)
        return true;
    if (!pCandidate || pCandidate->HasNoLife() || pCandidate->IsDisconnected())
        return false;
    const bool bSelf = pCandidate == pReference;
    // Immunity shields a character from others, not from itself: an immune owner can still match
    // FILTER_ME.
    if (!bSelf && (pCandidate->GetStateBits() & STATE_IMMUNE_TO_MAGIC) != 0)
        return false;
    if (pCandidate->GetKind() == KIND_TREASURE || pCandidate->GetKind() == KIND_CASE)
        return false;
    switch (iFilter)
    {
    case FILTER_FRIENDS:
        return AreFriends(*pCandidate, *pReference);
    case FILTER_FRIENDS_NOT_ME:
        return !bSelf && AreFriends(*pCandidate, *pReference);
    case FILTER_ENNEMIES:
        return AreEnemies(*pCandidate, *pReference);
    case FILTER_ALL:
        return true;
    case FILTER_ALL_NOT_ME:
        return !bSelf;
    case FILTER_ME:
        return bSelf;
    // The two filters with traps and FILTER_UNKNOWN have no case of their own, so they end here
    // and match nobody.
    default:
        return false;
    }
}

CTrapActor::CTrapActor()
{
    SetKind(KIND_TRAP);
    SetFadeProperty(&m_kFadeNodes);
}

bool CTrapActor::LoadData(const Sdk::CDataTree* pNode, const std::string& strFile)
{
    if (!pNode)
        return false;
    SetName(Read<std::string>(*pNode, "Name", std::string(), strFile));
    const std::string strFilter = Read<std::string>(*pNode, "TriggerTarget", std::string(), strFile);
    m_iTriggerFilter = ParseTargetFilter(strFilter.c_str());
    SetBaseValue(ATTRIBUTE_PV_MAX, Read<float>(*pNode, "PV", 0.0f, strFile));
    SetBaseValue(ATTRIBUTE_AR, Read<float>(*pNode, "Ar", 0.0f, strFile));
    SetBaseValue(ATTRIBUTE_RE, Read<float>(*pNode, "Re", 0.0f, strFile));
    m_fTriggerRadius = Read<float>(*pNode, "TriggerRay", 0.0f, strFile);
    m_fHideTimer = Read<float>(*pNode, "TimerBeforeHide", 0.0f, strFile);
    m_fLifeTime = Read<float>(*pNode, "LifeTime", 0.0f, strFile);
    m_iMaxNumber = Read<std::int32_t>(*pNode, "TrapMaxNumber", 1, strFile);
    m_bTotem = Read<bool>(*pNode, "TotemType", false, strFile);
    SetLife(GetMaxLife());
    // Covers a missing or non-finite key as well as a written 0. StepSelf still subtracts from
    // this value, but floats near 10,000,000 are 1 apart, so a step shorter than half a second
    // rounds back to the same number and the timer does not move.
    if (m_fHideTimer == 0.0f)
        m_fHideTimer = NEVER_HIDES;
    return true;
}

void CTrapActor::OnDeath(CCharacter* pKiller)
{
    CActorMatch* pMatch = GetActorMatch();
    // The match lets go of the hovered trap before the trap is removed from it, so that no pointer
    // to a removed trap stays behind.
    if (pMatch && pMatch->GetHoveredCharacter() == this)
        pMatch->SetHoveredCharacter(nullptr);
    CCharacter::OnDeath(pKiller);
    if (pMatch)
        pMatch->RemoveTrap(this);
}

// The triggering character appears only in the log. The effect is launched at the trap's own
// position, lowered to z 0, with the owner passed along; only a totem also passes itself.
void CTrapActor::Launch(const CCharacter* pTrigger)
{
    const CActorMatch* pMatch = GetActorMatch();
    Sdk::CLog::Printf(GameLog(), "Trap %s (%d) fires %s at %s (%d) at step %u", GetName().c_str(), GetInstanceId(),
                      m_strFxName.c_str(), pTrigger ? pTrigger->GetName().c_str() : "its place",
                      pTrigger ? pTrigger->GetCharacterId() : -1, pMatch ? pMatch->GetStepCount() : 0u);
    const NiPoint3 kPosition = GetPosition();
    const NiPoint3 kAt(kPosition.x, kPosition.y, 0.0f);
    FXManager& kManager = FXManager::GetInstance();
    kManager.LaunchOnArea(1, GetOwner(), kManager.GetFx(m_strFxName), kAt, kAt, m_bTotem ? this : nullptr);
    ++m_iLaunches;
    m_bTriggered = true;
}

bool CTrapActor::TestTrigger()
{
    // Tested ahead of the hide timer, so a trap with a negative radius fires once on its first
    // trigger test, without waiting to arm and without looking for a target.
    if (m_fTriggerRadius < 0.0f)
    {
        Sdk::CLog::Printf(GameLog(), "TriggerRay < 0");
        Launch(nullptr);
        return true;
    }
    CActorMatch* pMatch = GetActorMatch();
    const CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    // The trap is armed once the timer is no longer above 0. A negative TimerBeforeHide in the
    // definition therefore arms it from the start, and StepSelf then skips the hiding effect.
    if (m_fHideTimer > 0.0f || !pGrid)
        return false;
    const NiPoint2 kOwn = Planar(GetPosition());
    const CCharacter* pOwner = GetOwner();
    // The sizes of both the trap and the candidate go into the range test, along with the trigger
    // radius.
    const auto InRange = [&](const CCharacter& kCandidate)
    {
        return pGrid->IsInRangeAndInSight(kOwn, Planar(kCandidate.GetPosition()), m_fTriggerRadius, GetSize(),
                                          kCandidate.GetSize());
    };
    // Every character in range launches the effect once.
    for (const CCharacter* pHero : pMatch->GetHeroes())
    {
        if (MatchesTargetFilter(pHero, pOwner, m_iTriggerFilter) && InRange(*pHero))
            Launch(pHero);
    }
    // These three filters can only mean the owner or its friends, so monsters are left out. For
    // the others, monsters are tested by life and range alone, without MatchesTargetFilter.
    if (m_iTriggerFilter != FILTER_FRIENDS && m_iTriggerFilter != FILTER_FRIENDS_NOT_ME &&
        m_iTriggerFilter != FILTER_ME)
    {
        for (const CCharacter* pMonster : pMatch->GetMonsters())
        {
            if (!pMonster->HasNoLife() && InRange(*pMonster))
                Launch(pMonster);
        }
    }
    // StepSelf calls this only while the flag is false, so true here means that a launch happened
    // during this call.
    return m_bTriggered;
}

bool CTrapActor::StepSelf(const unsigned& uiDt)
{
    if (!CCharacter::StepSelf(uiDt))
        return false;
    if (HasNoLife())
        return true;
    // The step length arrives in milliseconds, while the timers are in seconds: 50 becomes 0.05.
    const float fDt = static_cast<float>(uiDt) * 0.001f;
    // A LifeTime of 0 means no limit, so such a trap does not age.
    if (m_fLifeTime != 0.0f)
    {
        m_fLifeElapsed += fDt;
        if (m_fLifeTime <= m_fLifeElapsed)
        {
            Die(nullptr);
            return true;
        }
    }
    // The crossing below zero happens once, because a negative timer no longer enters this block.
    // With 1 s and steps of 400 ms it goes 0.6, 0.2, -0.2: the trap hides on the third step and
    // can already fire in it.
    if (m_fHideTimer >= 0.0f)
    {
        m_fHideTimer -= fDt;
        if (m_fHideTimer < 0.0f)
        {
            Sdk::CLog::Printf(GameLog(), "Trap %s (%d) hides and arms", GetName().c_str(), GetInstanceId());
            AddStateFX(INVISIBLE_STATE, 1.0f, true, true, 1, this);
        }
    }
    // The order of the conditions matters: a triggered trap is not tested again, so a totem
    // launches in one step only, and the totem check comes last so that a totem still gets its
    // test.
    if (!m_bTriggered && TestTrigger() && !m_bTotem)
        Die(nullptr);
    return true;
}
void CTrapActor::DrawDebug(CRenderer& kRenderer) const
{
    if (!GetInterpolatedObject())
        return;
    static const NiColorA s_kCircle(0.0f, 1.0f, 1.0f, 1.0f);
    static const NiColorA s_kAxes[] = {NiColorA(1.0f, 0.0f, 0.0f, 1.0f), NiColorA(0.0f, 1.0f, 0.0f, 1.0f),
                                       NiColorA(0.0f, 0.0f, 1.0f, 1.0f)};
    // The ends are offsets from the trap's position, while the lines start 1 above it. The x and y
    // axes therefore run level at height 1 and the z axis goes from 1 to 3, which makes all three
    // 2 long.
    static const NiPoint3 s_kAxisEnds[] = {NiPoint3(2.0f, 0.0f, 1.0f), NiPoint3(0.0f, 2.0f, 1.0f),
                                           NiPoint3(0.0f, 0.0f, 3.0f)};
    static constexpr float CIRCLE_HEIGHT = 0.3f;
    const NiPoint3 kAt = GetPosition();
    // This is a fixed radius, so the circle does not show the range at which the trap triggers.
    const float fRadius = DEBUG_RADIUS;
    kRenderer.DrawDebugCircle(kAt.x, kAt.y, CIRCLE_HEIGHT, fRadius, s_kCircle);
    const NiPoint3 kOrigin = kAt + NiPoint3(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        kRenderer.DrawDebugLine(kOrigin, kAt + s_kAxisEnds[i], s_kAxes[i]);
}
} // namespace Thalk
