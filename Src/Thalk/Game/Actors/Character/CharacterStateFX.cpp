/*
 * Keeps the timed states a character carries and turns them into state bits and attribute sums.
 * AddStateFX puts an instance into m_kStateFxMap, StepStateFX runs down the clocks and applies
 * damage, and the removal methods go through RemoveStateFXIf, which starts cooldowns and hands the
 * record over. These changes raise m_bRefresh instead of recomputing, so bits and sums lag behind
 * the map until RefreshStateFXAlterations runs. A map key is the state's name, or the name plus a
 * counter for a stacked copy, and the key order sets the order of the passes over the map.
 */
#include "Thalk/Game/Actors/Character/Character.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <algorithm>

namespace Thalk
{
namespace
{
constexpr float TERROR_PERIOD = 2.0f;
constexpr float TERROR_RANGE = 5.0f;
constexpr float ENDING_TIME = 0.5f;
constexpr float SHORT_STACK_TIME = 0.5f;
constexpr std::int32_t STACK_MODE_STACK = 2;
constexpr std::int32_t ALTERATION_CODES = ATTRIBUTE_TRAP_NUMBER_BONUS + 1;

double D(float f)
{
    return static_cast<double>(f);
}

// A negative duration means no time limit: a state added with -1 does not expire here, while one
// with a duration of 3 and -0.01 left does. A duration of 0 counts as expired at once.
bool IsExpired(const StateFX& kFx)
{
    return !kFx.m_bPermanent && kFx.m_fDuration >= 0.0f && kFx.m_fCurrentDuration <= 0.0f;
}

CCharacter* HeroOrNull(CCharacter* pCharacter)
{
    return pCharacter && pCharacter->GetKind() == KIND_HERO ? pCharacter : nullptr;
}
} // namespace

// Returns false only when the name has no definition. A dead character, or a treasure carrier for
// whom the state is disabled, gives true with nothing added, so true does not prove that the state
// is held.
bool CCharacter::AddStateFX(const std::string& strName, float fDuration, bool bPermanent, bool bKeepAfterExpiry,
                            std::int32_t iStackMode, CCharacter* pLauncher, std::int32_t iStackLimit)
{
    if (HasNoLife())
        return true;
    const StateFX* pDefinition = StateFXManager::GetInstance().GetStateFX(strName);
    if (!pDefinition)
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Unable to locate the StateFX (%s:%d)", __FILE__, __LINE__);
        return false;
    }
    if (IsCarryingTreasure() && pDefinition->m_bIsDisableWithTreasure)
        return true;

    StateFX* pInstance = nullptr;
    const auto it = m_kStateFxMap.find(strName);
    // A passive renews its permanent state every step: it is told once, when it comes.
    const bool bRenewed =
        it != m_kStateFxMap.end() && iStackMode < STACK_MODE_STACK && bPermanent && it->second->m_bPermanent;
    if (it == m_kStateFxMap.end())
    {
        auto pNew = std::make_unique<StateFX>(*pDefinition);
        pNew->m_fDuration = fDuration;
        pNew->m_iStackLimit = iStackLimit;
        if (!pNew->m_strAttackFXFile.empty())
            m_kAttackFxTable[pNew->m_strAttackFXFile] = {pNew->m_strAttackFXFile, pNew->m_strAttackFXPosition};
        pInstance = pNew.get();
        m_kStateFxMap.emplace(strName, std::move(pNew));
        // Renewals and stacked copies create no visual of their own; the instance under the bare
        // name shows for them.
        AttachStateFXVisual(*pInstance);
    }
    else if (iStackMode < STACK_MODE_STACK)
    {
        pInstance = it->second.get();
        // The stored duration only grows, but the clock set below restarts at fDuration even when
        // that is shorter: a state of 5 s renewed for 2 s keeps 5 as its duration and has 2 s
        // left.
        if (fDuration > pInstance->m_fDuration)
            pInstance->m_fDuration = fDuration;
    }
    else
    {
        auto pNew = std::make_unique<StateFX>(*pDefinition);
        pNew->m_fDuration = fDuration;
        pNew->m_iStackLimit = iStackLimit;
        pInstance = pNew.get();
        // The counter makes the key distinct: another "Burn" added with the counter at 3 is stored
        // as "Burn3".
        m_kStateFxMap.emplace(strName + Sdk::Format("%d", static_cast<int>(m_uiStateFxStackCounter)), std::move(pNew));
        ++m_uiStateFxStackCounter;
    }
    pInstance->m_fCurrentDuration = fDuration;
    pInstance->m_kLauncher = pLauncher;
    pInstance->m_bPermanent = bPermanent;
    pInstance->m_iStackMode = iStackMode;
    pInstance->m_bKeepAfterExpiry = bKeepAfterExpiry;
    m_bRefresh = true;
    if (!bRenewed)
        Sdk::CLog::Printf(GetFxLog(), "State FX %s on %s (%d) for %.3f s", strName.c_str(), m_strName.c_str(),
                          GetCharacterId(), static_cast<double>(fDuration));
    return true;
}

// Creates one actor for each distinct node reached through the attach points and the named
// dummies, or a single one on the root when none is found. Without a match, a scene root or an FX
// file it does nothing.
void CCharacter::AttachStateFXVisual(const StateFX& kInstance)
{
    CActorMatch* pMatch = GetMatch();
    NiNode* pRoot = GetObject() ? GetObject()->GetRoot() : nullptr;
    if (!pMatch || !pRoot || !kInstance.m_bHasFXFile)
        return;
    std::vector<NiNode*> vpNodes;
    const auto Use = [&](NiNode* pNode)
    {
        if (pNode && pNode != pRoot && std::find(vpNodes.begin(), vpNodes.end(), pNode) == vpNodes.end())
            vpNodes.push_back(pNode);
    };
    for (const std::int32_t iPoint : kInstance.m_kPositions)
    {
        if (iPoint >= 0 && static_cast<std::size_t>(iPoint) < m_apAttachPoints.size())
            Use(m_apAttachPoints[static_cast<std::size_t>(iPoint)]);
    }
    for (const std::string& strNode : kInstance.m_kDummyPositions)
        Use(NiDynamicCast<NiNode>(pRoot->GetObjectByName(strNode)));
    if (vpNodes.empty())
        vpNodes.push_back(pRoot);
    for (NiNode* pNode : vpNodes)
        pMatch->GetFxActors().CreateStateFXActor(kInstance, this, this, pNode);
}

bool CCharacter::StepStateFX(float fDtMs)
{
    m_vpRemovedStateFx.clear();
    const float fStep = fDtMs * 0.001f;
    for (auto it = m_kStateFxMap.begin(); it != m_kStateFxMap.end();)
    {
        StateFX& kFx = *it->second;
        // Permanent, unlimited and spent states get no clock, damage or terror step. Spent ones
        // stay in the map until RemoveExpiredStateFX, or longer when they are kept after expiry.
        if (kFx.m_bPermanent || kFx.m_fDuration < 0.0f || !(kFx.m_fCurrentDuration > 0.0f))
        {
            ++it;
            continue;
        }
        AppendTurnLogF("StepStateFX - ChacterIndex %2u - ChacterName: %s - FxName : %s New Current Duration : %3.6f",
                       static_cast<unsigned>(GetCharacterId()), m_strName.c_str(), kFx.GetName().c_str(),
                       D(kFx.m_fCurrentDuration - fStep));
        kFx.m_fCurrentDuration -= fStep;
        // The key is copied because ApplyDamage may remove this very entry, which would make the
        // iterator invalid.
        const std::string strKey = it->first;
        kFx.ApplyDamage(*this);
        // Death ends the step here, so cooldowns and expiry are left untouched in this step.
        if (HasNoLife())
            return true;
        // A negative timer means the state causes no terror. Otherwise, once more than 2 s have
        // built up, the character is sent to a point up to 5 units away on each axis and the timer
        // restarts.
        if (kFx.m_fTerrorTimer >= 0.0f)
        {
            kFx.m_fTerrorTimer += fStep;
            if (kFx.m_fTerrorTimer > TERROR_PERIOD)
            {
                float afOffsets[2] = {0.0f, 0.0f};
                // The loop fixes the order of the draws, x before y. As two constructor arguments
                // the calls could be evaluated in either order, which would swap the synchronised
                // values.
                for (float& fOffset : afOffsets)
                    fOffset = GetRandSync("CCharacter::StepStateFX", -TERROR_RANGE, TERROR_RANGE);
                AppendTurnLogF("SetCurrentCommand (CCharacter::StepStateFX) %s (%d)", LogName().c_str(),
                               GetCharacterId());
                const NiPoint3 kPosition = GetPosition();
                SetCurrentCommand(CCommandInfos(
                    COMMAND_MOVING, NiPoint3(kPosition.x + afOffsets[0], kPosition.y + afOffsets[1], 0.0f)));
                kFx.m_fTerrorTimer = 0.0f;
            }
        }
        // Damage may have changed the map: go on after the key just stepped.
        it = m_kStateFxMap.upper_bound(strKey);
    }
    // Lowered before the removal below, so a cooldown that starts in this step keeps its full time
    // until the next one.
    for (auto& [strName, fTime] : m_kStateFxCooldowns)
        fTime -= fStep;
    RemoveExpiredStateFX();
    return true;
}

// The predicate receives the map key as well as the record, because the key of a stacked copy
// differs from the name it was added with.
template <class F> void CCharacter::RemoveStateFXIf(F&& fnRemove)
{
    bool bRemoved = false;
    for (auto it = m_kStateFxMap.begin(); it != m_kStateFxMap.end();)
    {
        if (!fnRemove(it->first, *it->second))
        {
            ++it;
            continue;
        }
        std::unique_ptr<StateFX> pFx = std::move(it->second);
        Sdk::CLog::Printf(GetFxLog(), "State FX %s of %s (%d) ends", it->first.c_str(), m_strName.c_str(),
                          GetCharacterId());
        it = m_kStateFxMap.erase(it);
        pFx->m_fCurrentDuration = 0.0f;
        AddStateFXCooldown(*pFx);
        const std::string& strAttack = pFx->m_strAttackFXFile;
        // Several states may share one attack FX file, so the table entry goes only with the last
        // carrier; the record is already out of the map and does not find itself. strAttack refers
        // into pFx, so this must come before the handover.
        const bool bAttackStillCarried =
            std::any_of(m_kStateFxMap.begin(), m_kStateFxMap.end(),
                        [&](const auto& kEntry) { return kEntry.second->m_strAttackFXFile == strAttack; });
        if (!strAttack.empty() && !bAttackStillCarried)
            m_kAttackFxTable.erase(strAttack);
        // The match frees removed records at its next object step; without
        // a running match the character keeps them to its next state-FX step.
        CActorMatch* pMatch = GetMatch();
        const Sdk::CGame* pGame = Sdk::GetGame();
        if (pMatch && pGame && pGame->IsStepping())
            pMatch->GetFxActors().DeleteStateFX(std::move(pFx), this);
        else
            m_vpRemovedStateFx.push_back(std::move(pFx));
        bRemoved = true;
    }
    if (bRemoved)
        m_bRefresh = true;
}

// A carried treasure ends even permanent states that are disabled with it. States kept after
// expiry stay with a spent clock and go on counting in the bits and sums.
void CCharacter::RemoveExpiredStateFX()
{
    const bool bTreasure = IsCarryingTreasure();
    RemoveStateFXIf(
        [&](const std::string&, const StateFX& kFx)
        { return (bTreasure && kFx.m_bIsDisableWithTreasure) || (IsExpired(kFx) && !kFx.m_bKeepAfterExpiry); });
    for (auto it = m_kStateFxCooldowns.begin(); it != m_kStateFxCooldowns.end();)
    {
        if (it->second <= 0.0f)
        {
            // RefreshStateBits ignores states whose name is cooling down, so the end of a cooldown
            // can bring bits back and needs a refresh.
            it = m_kStateFxCooldowns.erase(it);
            m_bRefresh = true;
        }
        else
        {
            ++it;
        }
    }
}

void CCharacter::RemoveStateFX(bool bAll)
{
    RemoveStateFXIf([&](const std::string&, const StateFX& kFx) { return bAll || !kFx.m_bPermanent; });
}

// One shared bit is enough, permanent states are not spared, and the whole state goes with its
// other bits and alterations.
void CCharacter::RemoveStateFXByFlags(std::uint32_t uiMask)
{
    RemoveStateFXIf([&](const std::string&, const StateFX& kFx)
                    { return (kFx.m_eSpecificStateBitField & uiMask) != 0; });
}

void CCharacter::RemoveStateFXByFamilies(std::uint32_t uiFamilyMask)
{
    RemoveStateFXIf(
        [&](const std::string&, const StateFX& kFx)
        {
            // The range test keeps the shift within a 32-bit mask. Family 3, for example, matches
            // a mask that contains 8.
            const bool bInMask = kFx.m_eStateFamily >= 0 && kFx.m_eStateFamily < 32 &&
                                 (uiFamilyMask & (1u << static_cast<std::uint32_t>(kFx.m_eStateFamily))) != 0;
            return !kFx.m_bPermanent && bInMask;
        });
}

void CCharacter::RemoveEndingStateFX(const std::string& strName)
{
    RemoveStateFXIf([&](const std::string& strKey, const StateFX& kFx)
                    { return strKey == strName && kFx.m_fCurrentDuration <= ENDING_TIME; });
}

void CCharacter::RemoveStateFXNamed(const std::string& strName)
{
    RemoveStateFXIf([&](const std::string& strKey, const StateFX&) { return strKey == strName; });
}

// Uses the state's own name instead of the map key, so stacked copies share one cooldown and each
// removal restarts it at full length.
void CCharacter::AddStateFXCooldown(const StateFX& kStateFx)
{
    if (kStateFx.m_fCoolDown > 0.0f)
        m_kStateFxCooldowns[kStateFx.GetName()] = kStateFx.m_fCoolDown;
}

void CCharacter::RefreshStateBits()
{
    m_uiStateBits = 0;
    for (const auto& [strKey, pFx] : m_kStateFxMap)
    {
        // Immunity is tested against the bits gathered so far, so key order matters here;
        // RefreshAttributeSum tests against the finished bits.
        if (pFx->IsFamilyImmune(m_uiStateBits))
            continue;
        const auto itCooldown = m_kStateFxCooldowns.find(pFx->GetName());
        if (itCooldown != m_kStateFxCooldowns.end() && itCooldown->second > 0.0f)
            continue;
        m_uiStateBits |= pFx->m_eSpecificStateBitField;
    }
}

// Sorts the matching bonuses into three groups: those applied without condition are summed,
// stackable ones are summed up to a limit, and of the rest only the largest gain and the deepest
// loss count. Both extremes start at 0, so a lone loss does not become the largest value.
void CCharacter::RefreshAttributeSum(std::int32_t iAttribute)
{
    float fAdditive = 0.0f;
    float fStacked = 0.0f;
    float fLargest = 0.0f;
    float fSmallest = 0.0f;
    std::int32_t iStackedCount = 0;
    CCharacter* pLargestGiver = nullptr;
    CCharacter* pStackGiver = nullptr;
    std::vector<Alteration*> vpOnce;
    std::vector<CRegenGiver> vkGivers;
    for (auto& [strKey, pFx] : m_kStateFxMap)
    {
        if (pFx->IsFamilyImmune(m_uiStateBits))
            continue;
        CCharacter* pHeroLauncher = HeroOrNull(pFx->m_kLauncher.Get());
        for (Alteration& kAlteration : pFx->GetAlterations())
        {
            if (kAlteration.m_eKind != Alteration::KIND_BONUS || kAlteration.m_iAttribute != iAttribute)
                continue;
            const float fValue = kAlteration.m_fValue;
            if (kAlteration.m_bModifiesMaximum)
                vpOnce.push_back(&kAlteration);
            if (kAlteration.m_bAlwaysApplied)
            {
                fAdditive += fValue;
                if (iAttribute == ATTRIBUTE_REGEN_V && pHeroLauncher)
                    vkGivers.push_back({pHeroLauncher, fValue});
            }
            else if (kAlteration.m_bStackable)
            {
                // Short stacks count half but may be twice as many: with a limit of 3 and a value
                // of 4, six entries of 2 reach the same 12 as three entries of 4.
                const bool bShort = pFx->m_fDuration < SHORT_STACK_TIME;
                const float fStackValue = bShort ? fValue * 0.5f : fValue;
                const std::int32_t iLimit = bShort ? pFx->m_iStackLimit * 2 : pFx->m_iStackLimit;
                if (iStackedCount < iLimit)
                {
                    fStacked += fStackValue;
                    ++iStackedCount;
                    if (!pStackGiver)
                        pStackGiver = pHeroLauncher;
                }
            }
            else
            {
                if (fValue > fLargest)
                {
                    fLargest = fValue;
                    pLargestGiver = pHeroLauncher;
                }
                fSmallest = std::min(fSmallest, fValue);
            }
        }
    }
    // The larger of the best single gain and the stack is used, not both. With largest 10,
    // smallest -4, stack 6 and additive 1 the result is 10 - 4 + 1 = 7; with a stack of 15 it is
    // 15 - 4 + 1 = 12. A negative stack competes with the smallest value instead.
    const bool bLargestWins = fLargest >= fStacked;
    const float fFinal =
        bLargestWins ? fLargest + std::min(fSmallest, fStacked) + fAdditive : fStacked + fSmallest + fAdditive;
    if (iAttribute == ATTRIBUTE_REGEN_V)
    {
        m_kAttributes.m_kLargestGiver = {bLargestWins ? pLargestGiver : pStackGiver,
                                         bLargestWins ? fLargest : fStacked};
        m_kAttributes.m_vkOtherGivers = std::move(vkGivers);
    }
    if (iAttribute == ATTRIBUTE_TRAP_NUMBER_BONUS)
        m_kAttributes.m_iStateFxTrapNumberBonus += static_cast<std::int32_t>(fFinal);
    else
        m_kAttributes.m_afStateFx[static_cast<std::size_t>(iAttribute)] += fFinal;
    if (!vpOnce.empty())
    {
        // Clearing the flag makes the raise of life or mana happen once for an alteration; later
        // refreshes still count it in the sum.
        for (Alteration* pOnce : vpOnce)
            pOnce->m_bModifiesMaximum = false;
        if (iAttribute == ATTRIBUTE_PV_MAX)
            SetLife(m_fLife + fFinal);
        else
            SetMana(m_fMana + fFinal);
    }
}

// For each curse the extremes of both signs are added: 0.3, 0.2 and -0.1 give 0.2. Side profiles
// are assigned, so the last state in key order wins a side.
void CCharacter::RefreshCursesAndSides()
{
    if ((m_uiStateBits & STATE_CURSE) != 0 && (m_uiStateBits & STATE_IMMUNE_TO_MALEDICTION) == 0)
    {
        for (std::size_t uiCurse = 0; uiCurse < CURSE_COUNT; ++uiCurse)
        {
            float fLargest = 0.0f;
            float fSmallest = 0.0f;
            for (const auto& [strKey, pFx] : m_kStateFxMap)
            {
                for (const Alteration& kAlteration : pFx->GetAlterations())
                {
                    if (kAlteration.m_eKind != Alteration::KIND_CURSE ||
                        kAlteration.m_iCurse != static_cast<std::int32_t>(uiCurse))
                        continue;
                    fLargest = std::max(fLargest, kAlteration.m_fValue);
                    fSmallest = std::min(fSmallest, kAlteration.m_fValue);
                }
            }
            m_kAttributes.m_afCurses[uiCurse] += fLargest + fSmallest;
        }
    }
    if ((m_uiStateBits & STATE_SIDE_EFFECT) != 0)
    {
        for (const auto& [strKey, pFx] : m_kStateFxMap)
        {
            for (const Alteration& kAlteration : pFx->GetAlterations())
            {
                if (kAlteration.m_eKind != Alteration::KIND_SIDE_ATTACK || kAlteration.m_iSideConcerned < 0 ||
                    kAlteration.m_iSideConcerned >= SIDE_UNKNOWN)
                    continue;
                m_kAttributes.m_akProfiles[static_cast<std::size_t>(kAlteration.m_iSideConcerned)] = {
                    kAlteration.m_fDgMinMultiplier, kAlteration.m_fDgMaxMultiplier, kAlteration.m_fDgMinAdder,
                    kAlteration.m_fDgMaxAdder, 0.0f};
            }
        }
    }
}

// Order matters: the sums are added with += and need the zeroing first, the immunity tests in them
// need the finished bits, and the treasure reduction must follow the sums it corrects.
void CCharacter::RefreshStateFXAlterations()
{
    if (!m_bRefresh)
        return;
    m_bRefresh = false;
    m_vpRemovedStateFx.clear();
    m_kAttributes.m_afStateFx.fill(0.0f);
    m_kAttributes.m_iStateFxTrapNumberBonus = 0;
    m_kAttributes.m_afCurses.fill(0.0f);
    m_kAttributes.m_kLargestGiver = CRegenGiver();
    m_kAttributes.m_vkOtherGivers.clear();
    const std::uint32_t uiOldBits = m_uiStateBits;
    RefreshStateBits();
    if (!m_kStateFxMap.empty())
    {
        for (std::int32_t iAttribute = 0; iAttribute < ALTERATION_CODES; ++iAttribute)
            RefreshAttributeSum(iAttribute);
    }
    RefreshCursesAndSides();
    if ((m_uiStateBits & STATE_STUN) != 0)
        m_bSpeedBoost = false;
    // Whoever aimed at a character that vanishes loses it; hiding only
    // shakes off the monsters.
    const std::uint32_t uiNewBits = m_uiStateBits & ~uiOldBits;
    if ((uiNewBits & STATE_INVISIBLE) != 0)
        LoseAggro(true, true, true);
    else if ((uiNewBits & STATE_HIDDEN) != 0)
        LoseAggro(true, false, false);
    CActorMatch* pMatch = GetMatch();
    if (pMatch && IsCarryingTreasure())
        m_kAttributes.m_afStateFx[ATTRIBUTE_VD] -= pMatch->GetRules().m_fTreasureSpeedReduction;
    if (pMatch && IsLocalHero())
        pMatch->RefreshHeroStatistics();
}

// Each partial sum is rounded to float and the additions follow key order. Float addition depends
// on both, so changing either can change the result for the same states. A null record counts in
// the size alone.
float CCharacter::GetStateFXCRC() const
{
    float fSum = static_cast<float>(static_cast<std::uint32_t>(m_kStateFxMap.size()));
    for (const auto& [strKey, pFx] : m_kStateFxMap)
    {
        if (pFx)
            fSum = static_cast<float>(fSum + pFx->GetCRC());
    }
    return fSum;
}
} // namespace Thalk
