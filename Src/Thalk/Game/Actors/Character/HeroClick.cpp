// The local player's orders: what lies under the pointer becomes a network
// order of the local hero, which every peer then executes in the same turn.
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <cmath>

namespace Thalk
{
namespace
{
constexpr std::uint32_t STATE_PROTECTED_FROM_MAGIC = 0x800;
// A throw lands at least this far from the thrower.
constexpr float MIN_THROW_DISTANCE = 0.45f;

// The kind word of a hit: 0 a hero, 3 a trap, 1 anything else.
std::int32_t HitKindOf(const CCharacter& kTarget)
{
    if (kTarget.GetKind() == KIND_HERO)
        return 0;
    return kTarget.GetKind() == KIND_TRAP ? 3 : 1;
}

// The kind flag of the targeted uses and throws: 0 a hero, 1 anything else.
std::int32_t KindFlagOf(const CCharacter& kTarget)
{
    return kTarget.GetKind() == KIND_HERO ? 0 : 1;
}

// Gives -1 for a null mecanism or when no manager exists; callers refuse a negative index, so such
// an order is not sent.
std::int32_t MecanismIndexOf(const CMecanism* pMecanism)
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    return pMecanism && pManager ? pManager->GetMecaIndex(pMecanism) : -1;
}

void ShowAlert(const char* szText)
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
        pHost->ShowMatchAlert(szText);
}
} // namespace

// The order methods in this file end here. The actor id is stamped on a copy, so callers fill in
// only the type and the arguments. With neither a usable host nor a match, the order is dropped
// silently.
void CHero::SendOrder(const CNetCommand& kOrder)
{
    CActorMatch* pMatch = GetActorMatch();
    CGameActorsHost* pHost = GetGameActorsHost();
    CNetCommand kCommand = kOrder;
    kCommand.m_idActor = GetCharacterId();
    // With peers or the solo lockstep the order leaves with the local turn,
    // to run on every machine in the same step; without the lockstep it
    // joins the player's turn in the match's queue (the hero is registered
    // under its player's id).
    if (pHost && (pHost->HasNetworkSession() || pHost->IsLockstepRunning()))
        pHost->SendCharacterCommand(kCommand);
    else if (pMatch)
        pMatch->QueueCommand(static_cast<std::uint8_t>(GetCharacterId()), kCommand);
}

namespace
{
CNetCommand MakeOrder(std::int32_t iType)
{
    CNetCommand kCommand;
    kCommand.m_iCommand = iType;
    return kCommand;
}
} // namespace

// Cuts the pointer's ray with the plane z = 0, so the height of the terrain plays no part. With
// the origin at height 10 and direction (0, 3, -4), the length is 5, the unit vector (0, 0.6,
// -0.8) and fT 12.5, which puts the point 7.5 further along y. On false, fX and fY may already
// have been written.
bool CHero::GetGroundPointUnderCursor(float& fX, float& fY) const
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    CPickRay kRay;
    if (!pHost || !pHost->GetMousePickRay(kRay))
        return false;
    const NiPoint3& kDirection = kRay.m_kDirection;
    const float fLength =
        std::sqrt(kDirection.x * kDirection.x + kDirection.y * kDirection.y + kDirection.z * kDirection.z);
    // The negated comparison also refuses a NaN length, and a ray parallel to the ground would
    // divide by zero below.
    if (!(fLength > 0.0f) || kDirection.z == 0.0f || !std::isfinite(fLength))
        return false;
    const NiPoint3 kUnit(kDirection.x / fLength, kDirection.y / fLength, kDirection.z / fLength);
    const float fT = -kRay.m_kOrigin.z / kUnit.z;
    fX = kRay.m_kOrigin.x + kUnit.x * fT;
    fY = kRay.m_kOrigin.y + kUnit.y * fT;
    return std::isfinite(fX) && std::isfinite(fY);
}

// True means only that the order was sent: whether a path leads to the point is not checked here.
bool CHero::OrderGoTo()
{
    float fX = 0.0f;
    float fY = 0.0f;
    if (!GetGroundPointUnderCursor(fX, fY))
        return false;
    SendGoTo(fX, fY);
    return true;
}

void CHero::SendGoTo(float fX, float fY)
{
    CNetCommand kCommand = MakeOrder(NETCMD_GOTOPOS);
    kCommand.SetFloat(0, fX);
    kCommand.SetFloat(1, fY);
    SendOrder(kCommand);
}

// A hovered character decides the result alone: when it is refused, a door under the same pointer
// is not tried. True means an order went out, and the callers choose their next step or alert by
// it.
bool CHero::OrderAttack(bool bEnemiesOnly)
{
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return false;
    if (CCharacter* pTarget = pMatch->GetHoveredCharacter())
    {
        if (pTarget->GetKind() == KIND_TREASURE || pTarget->GetKind() == KIND_CASE)
            return false;
        // With bEnemiesOnly the whole team is spared; without it a teammate may be hit, but still
        // not the hero itself.
        if (pTarget->GetTeam() == GetTeam() && (bEnemiesOnly || pTarget == this))
            return false;
        // While the hero's current command is to take an object that already has a carrier, no hit
        // is ordered.
        const CCommandInfos& kCommand = GetCurrentCommand();
        const auto* pTaken = Sdk::DynamicCast<ThrowableActor>(kCommand.m_kTarget.Get());
        if (kCommand.m_iKind == COMMAND_TAKING && pTaken && pTaken->GetCarrier())
            return false;
        CNetCommand kOrder = MakeOrder(NETCMD_HIT);
        kOrder.SetInt(0, pTarget->GetCharacterId());
        kOrder.SetInt(1, HitKindOf(*pTarget));
        SendOrder(kOrder);
        return true;
    }
    const CMecanism* pMecanism = pMatch->GetHoveredMecanism();
    const std::int32_t iIndex = MecanismIndexOf(pMecanism);
    // Among mecanisms, only breakable doors can be hit.
    if (!pMecanism || pMecanism->GetType() != MECA_BREAKABLE_DOOR || iIndex < 0)
        return false;
    CNetCommand kOrder = MakeOrder(NETCMD_HIT);
    // The first argument is a mecanism index here, not a character id; the kind in the second
    // tells them apart.
    kOrder.SetInt(0, iIndex);
    kOrder.SetInt(1, TARGET_KIND_MECANISM);
    SendOrder(kOrder);
    return true;
}

bool CHero::OrderTake()
{
    CActorMatch* pMatch = GetActorMatch();
    CCharacter* pHovered = pMatch ? pMatch->GetHoveredCharacter() : nullptr;
    auto* pObject = Sdk::DynamicCast<ThrowableActor>(pHovered);
    if (!pObject || (pObject->GetKind() != KIND_TREASURE && pObject->GetKind() != KIND_CASE))
        return false;
    // This comes before the carrier test, so with full hands the hero walks even to an object
    // someone else carries.
    if (GetCarriedObject() || HasIncomingBomb())
    {
        // Hands full: the hero walks to the object first.
        const NiPoint3 kPosition = pObject->GetPosition();
        SendGoTo(kPosition.x, kPosition.y);
        return true;
    }
    if (pObject->GetCarrier())
        return false;
    CNetCommand kOrder = MakeOrder(NETCMD_TARGET_THROWABLE_ACTOR);
    // Objects are named by instance id, unlike hit targets, which use the character id.
    kOrder.SetInt(0, pObject->GetInstanceId());
    SendOrder(kOrder);
    return true;
}

bool CHero::OrderThrow()
{
    auto* pCarried = Sdk::DynamicCast<ThrowableActor>(GetCarriedObject());
    float fX = 0.0f;
    float fY = 0.0f;
    if (!pCarried || !GetGroundPointUnderCursor(fX, fY))
        return false;
    const NiPoint3 kOwn = GetPosition();
    // From a hero at (0, 0), a click at (0.3, 0.3) is about 0.42 away and refused, while (0.3,
    // 0.4) is 0.5 away and passes.
    if (std::hypot(fX - kOwn.x, fY - kOwn.y) < MIN_THROW_DISTANCE)
        return false;
    CActorMatch* pMatch = GetActorMatch();
    if (pCarried->IsBomb())
    {
        // A bomb is handed to another hero with empty hands, not thrown at the ground. Teams are
        // not compared.
        CCharacter* pHovered = pMatch ? pMatch->GetHoveredCharacter() : nullptr;
        if (!pHovered || pHovered->GetKind() != KIND_HERO || pHovered == this || pHovered->GetCarriedObject())
            return false;
        CNetCommand kOrder = MakeOrder(NETCMD_THROW_ON_TARGET);
        kOrder.SetInt(2, pHovered->GetCharacterId());
        kOrder.SetInt(3, KindFlagOf(*pHovered));
        SendOrder(kOrder);
        return true;
    }
    // Objects that stay whole need a free cell; the breakable ones may land
    // on a taken one.
    const CPathFind* pPathFind = pMatch ? pMatch->GetPathFind() : nullptr;
    // The cell value is compared as a rank: anything above iMaximum is refused. A treasure needs a
    // free cell even if it is breakable.
    const std::int32_t iMaximum =
        pCarried->IsTreasure() || !pCarried->IsBreakable() ? CPathFind::CELL_FREE : CPathFind::CELL_TAKEN;
    if (!pPathFind || pPathFind->GetCellAtPosition(fX, fY, 1.0f) > iMaximum)
        return false;
    CNetCommand kOrder = MakeOrder(NETCMD_THROW);
    kOrder.SetFloat(0, fX);
    kOrder.SetFloat(1, fY);
    SendOrder(kOrder);
    return true;
}

// Shared by FX and items: iItem is -1 for an FX and the item's id otherwise, which selects both
// the command and the id it carries. The FX's launch type decides what must lie under the pointer.
bool CHero::OrderUse(const FX& kFx, std::int32_t iItem)
{
    const bool bItem = iItem >= 0;
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return false;
    switch (kFx.m_iLaunchType)
    {
    case FX::LAUNCH_TARGET:
    {
        CCharacter* pTarget = pMatch->GetHoveredCharacter();
        // Refused here, a bad target costs nothing on the network: the hovered character must suit
        // the FX's target mask and not be protected from magic.
        if (!pTarget || !FX::IsAffectedTarget(pTarget, this, kFx.m_iTarget) ||
            (pTarget->GetStateBits() & STATE_PROTECTED_FROM_MAGIC) != 0)
            return false;
        CNetCommand kOrder = MakeOrder(bItem ? NETCMD_USEITEM_ON_TARGET : NETCMD_USEFX_ON_TARGET);
        kOrder.SetInt(2, pTarget->GetCharacterId());
        kOrder.SetInt(3, KindFlagOf(*pTarget));
        kOrder.SetInt(4, bItem ? iItem : kFx.GetIndex());
        SendOrder(kOrder);
        return true;
    }
    case FX::LAUNCH_AREA:
    {
        float fX = 0.0f;
        float fY = 0.0f;
        const CPathFind* pPathFind = pMatch->GetPathFind();
        // Only a free cell will do here, with no exception for taken cells as in OrderThrow.
        if (!GetGroundPointUnderCursor(fX, fY) || !pPathFind ||
            pPathFind->GetCellAtPosition(fX, fY, 1.0f) != CPathFind::CELL_FREE)
            return false;
        CNetCommand kOrder = MakeOrder(bItem ? NETCMD_USEITEM_ON_POINT : NETCMD_USEFX_ON_POINT);
        kOrder.SetFloat(0, fX);
        kOrder.SetFloat(1, fY);
        kOrder.SetInt(2, bItem ? iItem : kFx.GetIndex());
        SendOrder(kOrder);
        return true;
    }
    case FX::LAUNCH_MECA_SWITCH:
    {
        // Items cannot be used on mecanisms: the null pointer makes the test below refuse them.
        const CMecanism* pMecanism = bItem ? nullptr : pMatch->GetHoveredMecanism();
        const std::int32_t iIndex = MecanismIndexOf(pMecanism);
        if (!pMecanism || !pMecanism->IsEnabled() || iIndex < 0)
            return false;
        CNetCommand kOrder = MakeOrder(NETCMD_USEFX_ON_MECA);
        kOrder.SetInt(0, iIndex);
        kOrder.SetInt(1, TARGET_KIND_MECANISM);
        kOrder.SetInt(2, kFx.GetIndex());
        SendOrder(kOrder);
        return true;
    }
    default:
        return false;
    }
}

bool CHero::OrderUseFx(const FX* pFx)
{
    return pFx && OrderUse(*pFx, -1);
}

// Turns the slot into the item's id. A negative id must stop here, since OrderUse would take it
// for an FX use.
bool CHero::OrderUseItem(const FX* pFx, std::int32_t iSlot)
{
    const std::int32_t iItem = iSlot >= 0 && iSlot < m_kItems.GetCount() ? m_kItems.GetItemId(iSlot) : -1;
    return pFx && iItem >= 0 && OrderUse(*pFx, iItem);
}

// Returns true with nothing pointed at, so true does not prove that an order was sent.
// TryDefaultAction relies on this to clear the selection on a click in empty space, and TryAction
// checks for a mecanism first.
bool CHero::OrderUseMecanism()
{
    CActorMatch* pMatch = GetActorMatch();
    const CMecanism* pMecanism = pMatch ? pMatch->GetHoveredMecanism() : nullptr;
    if (!pMecanism)
        return true;
    // A locked switch raises its own alert, then counts as a refusal.
    if (pMecanism->GetState() == MECA_SWITCH_LOCK)
    {
        if (IsLocalPlayerHero())
            ShowAlert("SwitchLock");
        return false;
    }
    const std::int32_t iIndex = MecanismIndexOf(pMecanism);
    if (iIndex < 0)
        return false;
    CNetCommand kOrder = MakeOrder(NETCMD_USEMECA);
    kOrder.SetInt(0, iIndex);
    SendOrder(kOrder);
    return true;
}

void CHero::MarkTarget()
{
    CActorMatch* pMatch = GetActorMatch();
    if (!pMatch)
        return;
    // Pointing at nothing clears the selection, except during an attack, when the current mark
    // stays.
    if (CCharacter* pHovered = pMatch->GetHoveredCharacter())
        pMatch->SetSelection(pHovered, true);
    else if (GetCurrentCommand().m_iKind != COMMAND_ATTACKING)
        pMatch->SetSelection(nullptr, false);
}

// The plain click tries its actions in a fixed order: throw what is carried, attack an enemy, take
// an object, use a mecanism. The first that succeeds ends the chain.
void CHero::TryDefaultAction()
{
    const CActorMatch* pMatch = GetActorMatch();
    if (!pMatch || (GetStateBits() & STATE_TERRORIZED) != 0 || !pMatch->IsPreparationOver())
        return;
    // The speed boost is simulation state: a click of one peer must not end it.
    if (HasNoLife())
        return;
    // A refused throw also ends the click, so a hero with full hands does not attack or take by
    // default.
    if (GetCarriedObject())
    {
        if (!OrderThrow() && IsLocalPlayerHero())
            ShowAlert("NoThrow");
        return;
    }
    if (OrderAttack(true))
    {
        MarkTarget();
        return;
    }
    // OrderTake must come first, because OrderUseMecanism also returns true when no mecanism is
    // pointed at and would hide the take.
    if (OrderTake() || OrderUseMecanism())
    {
        if (CActorMatch* pOwner = GetActorMatch())
            pOwner->SetSelection(nullptr, false);
    }
}

// Runs one action the player chose explicitly; unlike the default click, a refusal is not followed
// by another kind of action. The order methods' results become the alert key, shown to the local
// player only. An unlisted kind does nothing and raises no alert.
void CHero::TryAction(std::int32_t iKind, const FX* pFx, std::int32_t iSlot)
{
    if (HasNoLife() || (GetStateBits() & STATE_TERRORIZED) != 0)
        return;
    const char* szRefusal = nullptr;
    switch (iKind)
    {
    case USE_KIND_MOVE:
        szRefusal = OrderGoTo() ? nullptr : "NoWay";
        break;
    case USE_KIND_ATTACK:
        // The mark is set before the order, so the selection changes even when the attack is
        // refused.
        MarkTarget();
        szRefusal = OrderAttack(false) ? nullptr : "NoAttack";
        break;
    case USE_KIND_MANIPULATE:
    {
        // A pointed mecanism is used; anything else is taken.
        const CActorMatch* pMatch = GetActorMatch();
        const bool bMecanism = pMatch && pMatch->GetHoveredMecanism();
        // Without the bMecanism test, OrderUseMecanism would report success over empty ground, and
        // OrderTake would not be reached. A refused mecanism still falls through to the take.
        szRefusal = (bMecanism && OrderUseMecanism()) || OrderTake() ? nullptr : "NoManipulate";
        break;
    }
    case USE_KIND_FX_SLOT:
        // Only FX aimed at a character touch the selection; area and mecanism launches leave it
        // alone.
        if (pFx && pFx->m_iLaunchType == FX::LAUNCH_TARGET)
            MarkTarget();
        szRefusal = OrderUseFx(pFx) ? nullptr : "NoUseFx";
        break;
    case USE_KIND_ITEM_SLOT:
        szRefusal = OrderUseItem(pFx, iSlot) ? nullptr : "NoUseFx";
        break;
    default:
        break;
    }
    if (szRefusal && IsLocalPlayerHero())
        ShowAlert(szRefusal);
}
} // namespace Thalk
