/*
 * Turns received orders into the hero's current command and decides whether the hero may use an
 * FX, an item or an action. ReceiveOrder unpacks the words of an order and passes them to a
 * receiver, which checks the hero's state, resolves the target and then replaces the current
 * command. CanUseSlot is the check made before an order is sent, CanUseFx the one made when it
 * arrives. Both collect reasons through CheckUse as bits of one mask, where zero means allowed.
 */
#include "Thalk/Game/Actors/Character/HeroOrders.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/CharacterSpellStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Thalk
{
namespace
{
constexpr std::uint32_t STATE_SILENCE = 0x1;

struct CReasonText
{
    std::uint32_t m_uiBit;
    const char* m_szText;
};
// The order of the rows is the priority: the first row whose bit is set gives the alert. USE_DEAD,
// USE_NOT_NOW and USE_PASSIVE_AS_FX have no row, so a use refused for these alone shows nothing.
constexpr CReasonText REASON_TEXTS[] = {
    {USE_IN_COOLDOWN, "InCooldown"},
    {USE_NOT_ENOUGH_MANA, "NotEnoughMana"},
    {USE_SILENT, "Silent"},
    {USE_TERRORIZED, "Terrorized"},
    {USE_REST_WITH_DOT, "NoSleepCauseDoT"},
    {USE_HANDS_FULL, "HandsAreFull"},
    {USE_ELIXIR_ALREADY_USED, "ElixirAlreadyUsed"},
    {USE_CANT_USE_ELIXIR, "CantUseElixir"},
    {USE_ROOTED, "FXNotLaunchedEntraveState"},
};

// The FX of an order's FX word: an index the FX manager holds, else null.
const FX* FxOfWord(std::int32_t iIndex)
{
    const FXManager& kManager = FXManager::GetInstance();
    // The negative test comes before the cast to an unsigned type. The upper limit excludes the
    // count itself, so with 10 FX the last index is 9.
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= kManager.GetCount())
        return nullptr;
    return kManager.GetFxByIndex(iIndex);
}

// Kinds run from 0 to TARGET_KIND_COUNT - 1; ReceiveOrder drops the hit, FX and item orders that
// carry another kind before a target is looked up.
bool IsTargetKind(std::int32_t iKind)
{
    return iKind >= 0 && iKind < TARGET_KIND_COUNT;
}

constexpr const char* TELEPORT_FX = "Teleport";

// The FX that STATE_ENTRAVE bars in a slot: CanUseSlot adds USE_ROOTED for these two names, and
// rooting does not hold back the other slot FX.
bool IsRootedOnlyFx(const FX& kFx)
{
    return kFx.GetName() == "Jsuisplusla_Jsuisla" || kFx.GetName() == "Sautdansletas";
}
} // namespace

// With USE_SILENT and USE_TERRORIZED both set the result is "Silent", whose row comes first. Null
// when no set bit has a row.
const char* GetUseReasonText(std::uint32_t uiReasons)
{
    for (const CReasonText& kText : REASON_TEXTS)
    {
        if ((uiReasons & kText.m_uiBit) != 0)
            return kText.m_szText;
    }
    return nullptr;
}

namespace
{
// The words of every reason set in a refused use, for the log.
std::string DescribeUseReasons(std::uint32_t uiReasons)
{
    // Unlike the alert table, this one also has rows for a passive, a wrong moment and death, so
    // the log names those too.
    static constexpr CReasonText WORDS[] = {
        {USE_IN_COOLDOWN, "in cooldown"},
        {USE_NOT_ENOUGH_MANA, "not enough mana"},
        {USE_SILENT, "silenced"},
        {USE_PASSIVE_AS_FX, "a passive"},
        {USE_TERRORIZED, "terrorized"},
        {USE_REST_WITH_DOT, "hurt over time"},
        {USE_HANDS_FULL, "hands full"},
        {USE_NOT_NOW, "not now"},
        {USE_DEAD, "dead"},
        {USE_ELIXIR_ALREADY_USED, "elixir already used"},
        {USE_CANT_USE_ELIXIR, "no elixir now"},
        {USE_ROOTED, "rooted"},
    };
    std::string strWords;
    for (const CReasonText& kWord : WORDS)
    {
        if ((uiReasons & kWord.m_uiBit) != 0)
            strWords += (strWords.empty() ? "" : ", ") + std::string(kWord.m_szText);
    }
    return strWords;
}
} // namespace

// The common gate of the three FX receivers. An order is received later than the check made when
// it was sent, so mana, cooldown and states are tested again. HasLearntFx comes last and writes
// its own refusal.
bool CHero::TakesFxOrder(const FX& kFx) const
{
    if (!AcceptsOrders())
    {
        TellRefusedOrder(kFx, "the hero takes no order now");
        return false;
    }
    std::uint32_t uiReasons = 0;
    if (!CanUseFx(&kFx, false, uiReasons))
    {
        TellRefusedOrder(kFx, DescribeUseReasons(uiReasons).c_str());
        return false;
    }
    return HasLearntFx(kFx);
}

void CHero::TellRefusedOrder(const FX& kFx, const char* szWhy) const
{
    TellRefusal(Sdk::Format("Order refused: %s (%d) does not use %s: %s", GetName().c_str(), GetCharacterId(),
                            kFx.GetName().c_str(), szWhy));
}

void CHero::TellRefusal(const std::string& strLine) const
{
    // A held button repeats its order every frame: the same refusal is told
    // again only after a second without it.
    const CActorMatch* pMatch = GetActorMatch();
    const std::uint32_t uiStep = pMatch ? pMatch->GetStepCount() : 0;
    const bool bRepeated = strLine == m_strLastRefusal && uiStep - m_uiLastRefusalStep < REFUSAL_QUIET_STEPS;
    // Updated for a repeated line too, so the quiet period restarts with each repeat: the same
    // refusal at steps 100, 101 and 102 writes one line, and it is written again only after a full
    // pause.
    m_uiLastRefusalStep = uiStep;
    if (bRepeated)
        return;
    m_strLastRefusal = strLine;
    Sdk::CLog::Printf(GetLog(), "%s", strLine.c_str());
}

bool CHero::IsLocalPlayerHero() const
{
    CActorMatch* pMatch = GetActorMatch();
    return pMatch && pMatch->GetLocalHero() == this;
}

bool CHero::HasLearntFx(const FX& kFx) const
{
    if (FindSlot(&kFx) >= 0 || kFx.GetName() == TELEPORT_FX)
        return true;
    TellRefusal(Sdk::Format("Order refused: %s (%d) has not learnt %s", GetName().c_str(), GetCharacterId(),
                            kFx.GetName().c_str()));
    return false;
}

// The time left must be below zero, so an order at exactly 0 is still too early. Without a match
// no order is accepted.
bool CHero::AcceptsOrders() const
{
    const CActorMatch* pMatch = GetActorMatch();
    return pMatch && !HasNoLife() && pMatch->GetPreparationTimeLeft() < 0.0f && !pMatch->IsRoundOver();
}

bool CHero::IsPointInLevel(float fX, float fY) const
{
    // Needed before the range test below: comparisons with NaN are false, so a NaN coordinate
    // would pass as inside.
    if (!std::isfinite(fX) || !std::isfinite(fY))
        return false;
    const CActorMatch* pMatch = GetActorMatch();
    const CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    // Without a built path map there are no bounds to compare with, so any finite point is
    // accepted.
    if (!pPathFind || !pPathFind->IsBuilt())
        return true;
    NiPoint2 kMin;
    NiPoint2 kMax;
    pPathFind->GetBounds(kMin, kMax);
    const float fWidth = kMax.x - kMin.x;
    const float fHeight = kMax.y - kMin.y;
    // The bounds are widened by the level's own size on each side: with x from 0 to 100, values
    // from -100 to 200 pass.
    return !(fX < kMin.x - fWidth || fX > kMax.x + fWidth || fY < kMin.y - fHeight || fY > kMax.y + fHeight);
}

void CHero::ReceiveOrder(const CNetCommand& kCommand)
{
    // A purchase reaches a dead hero too; every other order only a living one.
    if (kCommand.m_iCommand != NETCMD_BUYSPELL && HasNoLife())
    {
        TellRefusal(Sdk::Format("Order refused: %s (%d) is dead, order %d dropped", GetName().c_str(), GetCharacterId(),
                                kCommand.m_iCommand));
        return;
    }
    const auto Int = [&](std::size_t uiWord) { return kCommand.GetInt(uiWord); };
    const auto Float = [&](std::size_t uiWord) { return kCommand.GetFloat(uiWord); };
    // Every word is checked here or in the receiver before it is used.
    switch (kCommand.m_iCommand)
    {
    case NETCMD_GOTOPOS:
        ReceiveCommandGotoPos(Float(0), Float(1));
        break;
    case NETCMD_HIT:
        if (IsTargetKind(Int(1)))
            ReceiveCommandHit(Int(0), Int(1));
        break;
    case NETCMD_USEFX:
        if (const FX* pFx = FxOfWord(Int(0)))
            ReceiveCommandUseFx(pFx);
        break;
    case NETCMD_USEFX_ON_TARGET:
        // The target's reference and kind are words 2 and 3 and the FX is word 4; the mechanism
        // form below has the same three in words 0 to 2.
        if (const FX* pFx = FxOfWord(Int(4)); pFx && IsTargetKind(Int(3)))
            ReceiveCommandUseFx(Int(2), Int(3), pFx);
        break;
    case NETCMD_USEFX_ON_MECA:
        if (const FX* pFx = FxOfWord(Int(2)); pFx && IsTargetKind(Int(1)))
            ReceiveCommandUseFx(Int(0), Int(1), pFx);
        break;
    case NETCMD_USEFX_ON_POINT:
        if (const FX* pFx = FxOfWord(Int(2)))
            ReceiveCommandUseFx(Float(0), Float(1), pFx);
        break;
    case NETCMD_USEITEM:
        // The word is an item id, not a list position; an id the hero does not hold drops the
        // order.
        if (m_kItems.FindById(Int(0)) >= 0)
            ReceiveCommandUseItem(Int(0));
        break;
    case NETCMD_USEITEM_ON_TARGET:
        if (m_kItems.FindById(Int(4)) >= 0 && IsTargetKind(Int(3)))
            ReceiveCommandUseItem(Int(2), Int(3), Int(4));
        break;
    case NETCMD_USEITEM_ON_POINT:
        if (m_kItems.FindById(Int(2)) >= 0)
            ReceiveCommandUseItem(Float(0), Float(1), Int(2));
        break;
    case NETCMD_USEMECA:
        ReceiveCommandUseMeca(Int(0));
        break;
    case NETCMD_STARTREST:
        ReceiveCommandRest();
        break;
    case NETCMD_THROW:
        ReceiveCommandThrow(Float(0), Float(1));
        break;
    case NETCMD_THROW_ON_TARGET:
        ReceiveCommandThrow(Int(2), Int(3));
        break;
    case NETCMD_TARGET_THROWABLE_ACTOR:
        ReceiveCommandTargetThrowableActor(Int(0));
        break;
    case NETCMD_STOP:
        ReceiveCommandStop();
        break;
    case NETCMD_BUYSPELL:
    {
        // The words are checked first: a peer's unknown FX or slot must not
        // reach the purchase's assertions.
        const FX* pFx = FxOfWord(Int(0));
        // BuySlot is reached with a known FX, a slot from 0 to SLOT_COUNT - 1 and an FX that this
        // hero's competences name.
        if (pFx && Int(1) >= 0 && Int(1) < SLOT_COUNT && m_kCompetences.Names(pFx->GetName()))
            BuySlot(Int(0), Int(1));
        break;
    }
    default:
        break;
    }
}

void CHero::ReceiveCommandGotoPos(float fX, float fY)
{
    if (!AcceptsOrders() || !IsPointInLevel(fX, fY))
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_MOVING, NiPoint3(fX, fY, 0.0f)));
}

void CHero::ReceiveCommandStop()
{
    if (!AcceptsOrders())
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandStop) Name : %s (%d)", GetName().c_str(), GetCharacterId());
    SetCurrentCommand(CCommandInfos());
}

void CHero::ReceiveCommandHit(std::int32_t iReference, std::int32_t iTargetKind)
{
    // Full hands bar an attack: a carried object or the bomb flag drops the order.
    if (!AcceptsOrders() || GetCarriedObject() || HasBombFlag())
        return;
    CCharacter* pTarget = nullptr;
    CMecanism* pMecanism = nullptr;
    ResolveCommandTarget(iReference, iTargetKind, pTarget, pMecanism);
    if (pTarget == this || (pTarget && pTarget->HasNoLife()))
        return;
    if (pTarget)
    {
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandHit-1) Name : %s (%d)", GetName().c_str(),
                       GetCharacterId());
        SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pTarget));
    }
    else if (pMecanism)
    {
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandHit-2) Name : %s (%d)", GetName().c_str(),
                       GetCharacterId());
        SetCurrentCommand(CCommandInfos(COMMAND_ATTACKING, pMecanism));
    }
}

void CHero::ReceiveCommandUseFx(std::int32_t iReference, std::int32_t iTargetKind, const FX* pFx)
{
    if (!TakesFxOrder(*pFx))
        return;
    CCharacter* pTarget = nullptr;
    CMecanism* pMecanism = nullptr;
    ResolveCommandTarget(iReference, iTargetKind, pTarget, pMecanism);
    // No return is needed: with both pointers null neither branch below runs, so the order ends
    // after the log line.
    if (!pTarget && !pMecanism)
        TellRefusedOrder(*pFx, "no such target");
    if (pTarget)
    {
        if (pTarget->HasNoLife())
        {
            TellRefusedOrder(*pFx, "the target is dead");
            CGameActorsHost* pHost = GetGameActorsHost();
            // Orders of other heroes can come through here too, so the alert is limited to the
            // local player's own.
            if (pHost && IsLocalPlayerHero())
                pHost->ShowMatchAlert("TargetDead");
            return;
        }
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseFx-1) Name : %s %d", GetName().c_str(),
                       GetCharacterId());
        SetCurrentCommand(CCommandInfos(COMMAND_USING_FX, pFx, pTarget));
    }
    else if (pMecanism)
    {
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseFx-2) Name : %s (%d)", GetName().c_str(),
                       GetCharacterId());
        SetCurrentCommand(CCommandInfos(COMMAND_USING_FX, pFx, pMecanism));
    }
}

void CHero::ReceiveCommandUseFx(float fX, float fY, const FX* pFx)
{
    if (!TakesFxOrder(*pFx))
        return;
    // An FX cast on a point must be of the area type. If both tests fail, the log names the point,
    // because the text depends on IsPointInLevel alone.
    if (!IsPointInLevel(fX, fY) || pFx->m_iLaunchType != FX::LAUNCH_AREA)
    {
        TellRefusedOrder(*pFx, IsPointInLevel(fX, fY) ? "not cast on a point" : "the point is out of the level");
        return;
    }
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseFx-3) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_USING_FX, pFx, NiPoint3(fX, fY, 0.0f)));
}

// The FX actors of the match that this hero launched from an on-off FX and
// that still run, in the match's list order.
std::vector<FXActor*> CHero::GetRunningOnOffFx(const FX* pFx) const
{
    std::vector<FXActor*> vpRunning;
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return vpRunning;
    for (FXActor* pActor : pMatch->GetFxActors().GetFxList())
    {
        const FX* pActorFx = pActor ? pActor->GetFx() : nullptr;
        if (pActorFx && pActorFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE_ON_OFF && !pActor->IsFinished() &&
            pActor->GetLauncher() == this && (!pFx || pActorFx == pFx))
            vpRunning.push_back(pActor);
    }
    return vpRunning;
}

// Ends all running actors of this FX and starts its cooldown once. False means that none was
// running, which tells the caller to go on with the launch.
bool CHero::SwitchOffFx(const FX& kFx)
{
    const std::vector<FXActor*> vpRunning = GetRunningOnOffFx(&kFx);
    if (vpRunning.empty())
        return false;
    for (FXActor* pActor : vpRunning)
        pActor->SetFinished();
    StartFxCooldown(kFx);
    return true;
}

void CHero::UpdateActiveSlots()
{
    // All marks are cleared first, so a slot whose FX has ended loses its mark; the loop below
    // then marks the slots whose FX still runs.
    for (std::int32_t i = 0; i < SLOT_COUNT; ++i)
        SetSlotActive(i, false);
    for (const FXActor* pActor : GetRunningOnOffFx(nullptr))
    {
        for (std::int32_t i = 0; i < SLOT_COUNT; ++i)
        {
            if (GetSlot(i) == pActor->GetFx())
                SetSlotActive(i, true);
        }
    }
}

void CHero::ReceiveCommandUseFx(const FX* pFx)
{
    if (!TakesFxOrder(*pFx))
        return;
    if (pFx->m_iLaunchType != FX::LAUNCH_ACTIVABLE && pFx->m_iLaunchType != FX::LAUNCH_ACTIVABLE_ON_OFF)
    {
        TellRefusedOrder(*pFx, "not cast without a target");
        return;
    }
    // The same order switches an on-off FX on and off. The switch-off is tried first; otherwise a
    // second order would go on to launch the FX again.
    if (pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE_ON_OFF && SwitchOffFx(*pFx))
        return;
    if (pFx->m_bStopCurrentAction)
    {
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseFx-4) Name : %s (%d)", GetName().c_str(),
                       GetCharacterId());
        SetCurrentCommand(CCommandInfos());
        return;
    }
    // True for an FX with no incantation, no concentration and no forced animation on a hero that
    // is not stunned. It decides only whether a turn log line is written; the command is set
    // either way.
    const bool bAtOnce = pFx->m_fIncantation <= 0.0f && pFx->m_fConcentration <= 0.0f && !pFx->m_bForcePlayAnim &&
                         (GetStateBits() & STATE_STUN) == 0;
    if (!bAtOnce)
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseFx-5) Name : %s (%d)", GetName().c_str(),
                       GetCharacterId());
    // The immediate launch is the spell-casting states' (the command keeps the current one saved).
    SetCurrentCommand(CCommandInfos(COMMAND_USING_FX, pFx, static_cast<CCharacter*>(nullptr)));
}

void CHero::ReceiveCommandUseItem(std::int32_t iReference, std::int32_t iTargetKind, std::int32_t iItem)
{
    const FX* pFx = m_kItems.GetItemFxById(iItem);
    std::uint32_t uiReasons = 0;
    // CanUseFx refuses a null FX, so pFx can be used after this test.
    if (!AcceptsOrders() || !CanUseFx(pFx, true, uiReasons))
        return;
    CCharacter* pTarget = nullptr;
    CMecanism* pMecanism = nullptr;
    ResolveCommandTarget(iReference, iTargetKind, pTarget, pMecanism);
    if (!pTarget)
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseItem-1) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_USING_ITEM, pFx, pTarget));
}

void CHero::ReceiveCommandUseItem(float fX, float fY, std::int32_t iItem)
{
    const FX* pFx = m_kItems.GetItemFxById(iItem);
    std::uint32_t uiReasons = 0;
    // The launch type is read last because CanUseFx has by then ruled out a null FX.
    if (!AcceptsOrders() || !IsPointInLevel(fX, fY) || !CanUseFx(pFx, true, uiReasons) ||
        pFx->m_iLaunchType != FX::LAUNCH_AREA)
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseItem-2) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_USING_ITEM, pFx, NiPoint3(fX, fY, 0.0f)));
}

// AcceptsOrders is not used here: it refuses everything before the start, which is when elixirs
// are taken. Death is still caught, by CheckUse.
void CHero::ReceiveCommandUseItem(std::int32_t iItem)
{
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || pMatch->IsRoundOver())
        return;
    const FX* pFx = m_kItems.GetItemFxById(iItem);
    std::uint32_t uiReasons = 0;
    if (!CanUseFx(pFx, true, uiReasons))
        return;
    Sdk::CLog::Printf(GetLog(), "Receive Use Item command");
    if (pFx->m_iLaunchType == FX::LAUNCH_PASSIVE)
    {
        if (std::find(m_viUsedItems.begin(), m_viUsedItems.end(), iItem) != m_viUsedItems.end())
            return;
        const CStateFxMap& kStates = GetStateFxMap();
        for (const auto& pEntry : pFx->m_vpStateFXEntries)
        {
            // One of the item's states already on the hero is enough to refuse, even if its other
            // states are missing.
            if (pEntry && kStates.count(pEntry->m_strName) != 0)
                return;
        }
        // Recorded before the command is set, so a second order for this item is dropped even if
        // it arrives before the states appear.
        m_viUsedItems.push_back(iItem);
    }
    else if (pFx->m_iLaunchType != FX::LAUNCH_ACTIVABLE)
        return;
    Sdk::CLog::Printf(GetLog(), "Hero %d Receive Use Item %d", GetCharacterId(), iItem);
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseItem-3) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_USING_ITEM, pFx, static_cast<CCharacter*>(nullptr)));
}

void CHero::ReceiveCommandUseMeca(std::int32_t iIndex)
{
    if (!AcceptsOrders())
        return;
    CCharacter* pTarget = nullptr;
    CMecanism* pMecanism = nullptr;
    ResolveCommandTarget(iIndex, TARGET_KIND_MECANISM, pTarget, pMecanism);
    if (!pMecanism)
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_USING, pMecanism));
}

void CHero::ReceiveCommandRest()
{
    if (!AcceptsOrders() || GetCarriedObject() || HasBombFlag() || (GetStateBits() & STATE_STUN) != 0)
        return;
    // The controller never sends a rest during the rest cooldown; a peer's order must not either.
    std::int32_t iSeconds = 0;
    float fRatio = 0.0f;
    GetCooldown(REST_COOLDOWN_KEY, iSeconds, fRatio);
    if (fRatio > 0.0f)
        return;
    AddStatistic("sleep", 1.0f);
    // Resting ends invisibility: the states with this flag are removed before the rest begins.
    RemoveStateFXByFlags(STATE_INVISIBLE);
    // Entering rest starts the rest cooldown.
    SetResting(true);
}

void CHero::ReceiveCommandThrow(float fX, float fY)
{
    if (!AcceptsOrders() || !IsPointInLevel(fX, fY))
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandThrow) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    const NiPoint3 kPoint(fX, fY, 0.0f);
    SetCurrentCommand(CCommandInfos(COMMAND_THROWING, kPoint));
    ComputeOrientation(kPoint);
}

void CHero::ReceiveCommandThrow(std::int32_t iReference, std::int32_t iMonster)
{
    if (!AcceptsOrders() || !GetCarriedObject())
        return;
    CCharacter* pTarget = nullptr;
    CMecanism* pMecanism = nullptr;
    // A word of 0 gives target kind 0 and any other value TARGET_KIND_MONSTER, so 1 and 7 mean the
    // same. That is why ReceiveOrder passes this word on without a range test.
    ResolveCommandTarget(iReference, iMonster == 0 ? 0 : TARGET_KIND_MONSTER, pTarget, pMecanism);
    if (!pTarget)
        return;
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandThrow-2) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_THROWING, pTarget));
    ComputeOrientation(pTarget->GetPosition());
}

void CHero::ReceiveCommandTargetThrowableActor(std::int32_t iId)
{
    if (!AcceptsOrders())
        return;
    // Ids restart with every match load; an object of another match is no longer registered.
    ThrowableActor* pObject = Identifiable<ThrowableActor>::Find(iId);
    CActorMatch* pMatch = GetActorMatch();
    if (!pObject || !pMatch)
        return;
    const CActorMatch::CCharacterList& kObjects = pMatch->GetThrowables();
    // A registered id is not enough: the object must be among this match's throwables before it
    // becomes a command's target.
    if (std::find(kObjects.begin(), kObjects.end(), static_cast<CCharacter*>(pObject)) == kObjects.end())
        return;
    if (const CCharacter* pCarrier = pObject->GetCarrier())
    {
        AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandTargetThrowableActor-2) Name : %s (%d)",
                       GetName().c_str(), GetCharacterId());
        // For a carried object the hero walks to where its carrier stands at this moment. The
        // point is fixed in the command and does not follow the carrier.
        const NiPoint3 kAt = pCarrier->GetPosition();
        SetCurrentCommand(CCommandInfos(COMMAND_MOVING, NiPoint3(kAt.x, kAt.y, 0.0f)));
        return;
    }
    AppendTurnLogF("SetCurrentCommand (CHero::ReceiveCommandTargetThrowableActor-1) Name : %s (%d)", GetName().c_str(),
                   GetCharacterId());
    SetCurrentCommand(CCommandInfos(COMMAND_TAKING, static_cast<CCharacter*>(pObject)));
}

// The check for a received order. It skips the first two steps of CanUseSlot, so elixir timing and
// rooting are not tested here. For a null FX the result is false although uiReasons stays 0.
bool CHero::CanUseFx(const FX* pFx, bool bIsItem, std::uint32_t& uiReasons) const
{
    uiReasons = 0;
    SDK_ASSERT_TEXT(pFx != nullptr, "_pkFXUsed!=NULL", "Unable to find the FX");
    if (!pFx)
        return false;
    // The cooldown ratio is not filled in: CheckUse reads it for a rest and asks GetCooldown
    // itself for an FX.
    CUseInfo kInfo;
    kInfo.m_pFx = pFx;
    // Steps 3 and 4 of the slot check, for an item or an FX slot.
    uiReasons = CheckUse(bIsItem ? USE_KIND_ITEM_SLOT : USE_KIND_FX_SLOT, pFx, kInfo);
    return uiReasons == 0;
}

// Collects the reasons instead of stopping at the first, so a dead and silenced hero who uses an
// FX slot gets both bits. The choice of what to show or log is left to the callers.
std::uint32_t CHero::CheckUse(std::int32_t iKind, const FX* pFx, const CUseInfo& kInfo) const
{
    std::uint32_t uiReasons = 0;
    const CActorMatch* pMatch = GetActorMatch();
    const bool bStarted = pMatch && pMatch->GetPreparationTimeLeft() < 0.0f;
    const bool bRoundOver = pMatch && pMatch->IsRoundOver();
    const std::uint32_t uiStates = GetStateBits();
    // The general test.
    if (HasNoLife())
        uiReasons |= USE_DEAD;
    // Items and the other kinds have opposite limits: before the start a move is refused and an
    // item is not; after the round's end an item is refused, while this test lets a move pass.
    if ((!bStarted && iKind != USE_KIND_ITEM_SLOT) || (iKind == USE_KIND_ITEM_SLOT && bRoundOver))
        uiReasons |= USE_NOT_NOW;
    // With an object in hand the hero may still move and stop.
    if (GetCarriedObject() && iKind != USE_KIND_MOVE && iKind != USE_KIND_STOP)
        uiReasons |= USE_HANDS_FULL;
    if ((uiStates & STATE_TERRORIZED) != 0)
        uiReasons |= USE_TERRORIZED;
    if (iKind == USE_KIND_REST)
    {
        if (HasDamageOverTime())
            uiReasons |= USE_REST_WITH_DOT;
        // A rest has no FX, so its cooldown comes from the ratio that CanUseSlot put in kInfo and
        // not from the payment test below.
        if (kInfo.m_fCooldownRatio > 0.0f)
            uiReasons |= USE_IN_COOLDOWN;
    }
    if ((iKind == USE_KIND_FX_SLOT || iKind == USE_KIND_ITEM_SLOT) && (uiStates & STATE_SILENCE) != 0)
        uiReasons |= USE_SILENT;
    // The payment test.
    if (pFx)
    {
        std::int32_t iSeconds = 0;
        float fRatio = 0.0f;
        GetCooldown(pFx->GetIndex(), iSeconds, fRatio);
        // At most one payment reason is set, in this order: with 30 mana, a cost of 50 and a
        // running cooldown, the result has USE_NOT_ENOUGH_MANA but not USE_IN_COOLDOWN. Mana equal
        // to the cost is enough.
        if (GetMana() < pFx->m_fMana)
            uiReasons |= USE_NOT_ENOUGH_MANA;
        else if (iKind != USE_KIND_ITEM_SLOT && pFx->m_iLaunchType == FX::LAUNCH_PASSIVE)
            uiReasons |= USE_PASSIVE_AS_FX;
        else if (fRatio > 0.0f)
            uiReasons |= USE_IN_COOLDOWN;
    }
    return uiReasons;
}

// True as soon as one alteration has both time left and a positive m_fDgMax; an alteration lacking
// either does not prevent a rest.
bool CHero::HasDamageOverTime() const
{
    for (const auto& [strName, pState] : GetStateFxMap())
    {
        if (!pState)
            continue;
        for (const Alteration& kAlteration : pState->GetAlterations())
        {
            if (kAlteration.m_fTimer > 0.0f && kAlteration.m_fDgMax > 0.0f)
                return true;
        }
    }
    return false;
}

bool CHero::CanUseSlot(std::int32_t iKind, std::int32_t iIndex, std::uint32_t& uiReasons, CUseInfo& kInfo) const
{
    uiReasons = 0;
    const CActorMatch* pMatch = GetActorMatch();
    const bool bStarted = pMatch && pMatch->GetPreparationTimeLeft() < 0.0f;
    const bool bRooted = (GetStateBits() & STATE_ENTRAVE) != 0;
    // Step 1: elixirs are used only before the start, and only they then.
    if (iKind == USE_KIND_ITEM_SLOT)
    {
        // An index outside the list counts as no elixir, so before the start it is refused with
        // USE_NOT_NOW.
        const bool bInList = iIndex >= 0 && iIndex < m_kItems.GetCount();
        const bool bElixir = bInList && m_kItems.IsElixir(iIndex);
        if (bStarted && bElixir)
        {
            uiReasons = USE_CANT_USE_ELIXIR;
            return false;
        }
        if (!bStarted)
        {
            if (!bElixir)
            {
                uiReasons = USE_NOT_NOW;
                return false;
            }
            const FX* pFx = m_kItems.GetItemFx(iIndex);
            if (pFx && pFx->m_iLaunchType == FX::LAUNCH_PASSIVE)
            {
                for (const auto& pEntry : pFx->m_vpStateFXEntries)
                {
                    // A state of the elixir found on the hero shows that its effect is already
                    // there; one match among its entries is enough.
                    if (pEntry && GetStateFxMap().count(pEntry->m_strName) != 0)
                    {
                        uiReasons = USE_ELIXIR_ALREADY_USED;
                        return false;
                    }
                }
            }
        }
    }
    // Step 2: the FX to test, and its cooldown.
    const FX* pFx = nullptr;
    // The key is REST_COOLDOWN_KEY for a rest and the FX's index otherwise; bHasCooldown stays
    // false for kinds that have neither, such as a move.
    std::int32_t iCooldownKey = 0;
    bool bHasCooldown = false;
    switch (iKind)
    {
    case USE_KIND_REST:
        iCooldownKey = REST_COOLDOWN_KEY;
        bHasCooldown = true;
        break;
    case USE_KIND_FX_SLOT:
        pFx = GetSlot(iIndex);
        if (pFx && bRooted && IsRootedOnlyFx(*pFx))
            uiReasons |= USE_ROOTED;
        // A cast in progress counts as a cooldown, so pressing the button again does not order the
        // same FX twice.
        if (pFx && IsIncantingFx(*pFx))
            uiReasons |= USE_IN_COOLDOWN;
        break;
    case USE_KIND_ITEM_SLOT:
        if (iIndex >= 0 && iIndex < m_kItems.GetCount())
        {
            pFx = m_kItems.GetItemFx(iIndex);
            kInfo.m_iItem = m_kItems.GetItemId(iIndex);
        }
        break;
    case USE_KIND_TELEPORT:
        if (bRooted)
        {
            uiReasons = USE_ROOTED;
            return false;
        }
        pFx = FXManager::GetInstance().GetFx(TELEPORT_FX);
        break;
    default:
        break;
    }
    if (pFx)
    {
        iCooldownKey = pFx->GetIndex();
        bHasCooldown = true;
    }
    // Null for an empty slot, an item position outside the list or a kind without an FX. The
    // result can then still be true, so the controller tests the FX as well.
    kInfo.m_pFx = pFx;
    if (bHasCooldown)
        GetCooldown(iCooldownKey, kInfo.m_iCooldownSeconds, kInfo.m_fCooldownRatio);
    // Steps 3 and 4; before the start an elixir passes on its payment alone.
    if (iKind == USE_KIND_ITEM_SLOT && !bStarted)
    {
        // The mask drops the general reasons: a silenced hero whose elixir is cooling down gets
        // USE_IN_COOLDOWN without USE_SILENT.
        const std::uint32_t uiAll = CheckUse(iKind, pFx, kInfo);
        uiReasons |= uiAll & (USE_NOT_ENOUGH_MANA | USE_PASSIVE_AS_FX | USE_IN_COOLDOWN);
    }
    else
        uiReasons |= CheckUse(iKind, pFx, kInfo);
    return uiReasons == 0;
}

// Compares names, since the incantation state gives the FX's name; in any other state the result
// is false.
bool CHero::IsIncantingFx(const FX& kFx) const
{
    const auto* pIncantation = Sdk::DynamicCast<const CCharacterStateIncantation>(GetState());
    return pIncantation && pIncantation->GetFxName() == kFx.GetName();
}

} // namespace Thalk
