/*
 * Key actions and interface buttons meet here in the same Command methods, so both follow one
 * path. These methods ask the local hero whether the use is allowed, then either send an order at
 * once or keep the command as pending. A pending command waits for PointerAction, which hands it
 * to the hero's click handling and then clears it. Keys work once BindInputActions has run;
 * ExecuteCommand does not depend on them.
 */
#include "Thalk/Game/Actors/Character/HeroController.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"

namespace Thalk
{
// The binder is kept only when a command manager exists and Init succeeds. Otherwise m_pBinder
// stays null, which BindInputActions, GetBoundActions and the destructor test for.
CHeroController::CHeroController(CActorMatch& kMatch) : m_kMatch(kMatch)
{
    Sdk::CInputCommandManager* pManager = Sdk::CInputCommandManager::GetInstance();
    auto pBinder = std::make_unique<Sdk::CInputCommandContext>();
    if (pManager && pBinder->Init(pManager))
        m_pBinder = std::move(pBinder);
}

// The bound commands were given this controller as their receiver, so the binder is released while
// the controller still exists.
CHeroController::~CHeroController()
{
    if (m_pBinder)
        m_pBinder->Release();
}

// Any kind outside the three listed counts as a replay, so a newly added match kind gets no game
// actions and no clicks until it is listed here.
bool CHeroController::IsReplay() const
{
    // A directly launched level is played, not replayed.
    return m_kMatch.GetMatchKind() != CActorMatch::MATCH_RECORDED &&
           m_kMatch.GetMatchKind() != CActorMatch::MATCH_GAME_EVENTS &&
           m_kMatch.GetMatchKind() != CActorMatch::MATCH_DIRECT;
}

void CHeroController::BindInputActions()
{
    if (!m_pBinder)
        return;
    using CSelf = CHeroController;
    // Bound before the replay test, so it exists in a replay too; PointerAction tests IsReplay
    // again and ignores the click there.
    m_pBinder->AddCommand<&CSelf::OnMouseAction>("MouseAction", this);
    if (IsReplay())
        return;
    // Action names count from 1 and slots from 0: "UseFx3" ends in CommandUseFx(2).
    m_pBinder->AddCommand<&CSelf::OnUseFx<0>>("UseFx1", this);
    m_pBinder->AddCommand<&CSelf::OnUseFx<1>>("UseFx2", this);
    m_pBinder->AddCommand<&CSelf::OnUseFx<2>>("UseFx3", this);
    m_pBinder->AddCommand<&CSelf::OnUseFx<3>>("UseFx4", this);
    m_pBinder->AddCommand<&CSelf::OnUseFx<4>>("UseFx5", this);
    m_pBinder->AddCommand<&CSelf::OnUseItem<0>>("UseItem1", this);
    m_pBinder->AddCommand<&CSelf::OnUseItem<1>>("UseItem2", this);
    m_pBinder->AddCommand<&CSelf::OnUseItem<2>>("UseItem3", this);
    m_pBinder->AddCommand<&CSelf::OnUseItem<3>>("UseItem4", this);
    m_pBinder->AddCommand<&CSelf::OnUseItem<4>>("UseItem5", this);
    m_pBinder->AddCommand<&CSelf::OnUseItem<5>>("UseItem6", this);
    m_pBinder->AddCommand<&CSelf::OnMoveLocked>("MoveLockedOnMousePos", this);
    m_pBinder->AddCommand<&CSelf::OnMove>("MoveAction", this);
    m_pBinder->AddCommand<&CSelf::OnAttack>("AttackAction", this);
    m_pBinder->AddCommand<&CSelf::OnStop>("StopAction", this);
    m_pBinder->AddCommand<&CSelf::OnRest>("RestAction", this);
    m_pBinder->AddCommand<&CSelf::OnManipulate>("ManipulateAction", this);
    m_pBinder->AddCommand<&CSelf::OnTeleport>("TeleportAction", this);
}

std::set<std::string> CHeroController::GetBoundActions() const
{
    return m_pBinder ? m_pBinder->GetNames() : std::set<std::string>();
}

CHero* CHeroController::GetLocalHero() const
{
    return Sdk::DynamicCast<CHero>(m_kMatch.GetLocalHero());
}

void CHeroController::ExecuteCommand(std::int32_t iKind, std::int32_t iIndex)
{
    switch (iKind)
    {
    case USE_KIND_MOVE:
        CommandMove();
        break;
    case USE_KIND_ATTACK:
        CommandAttack();
        break;
    case USE_KIND_STOP:
        CommandStop();
        break;
    case USE_KIND_MANIPULATE:
        CommandManipulate();
        break;
    case USE_KIND_REST:
        CommandRest();
        break;
    case USE_KIND_FX_SLOT:
        CommandUseFx(iIndex);
        break;
    case USE_KIND_ITEM_SLOT:
        CommandUseItem(iIndex);
        break;
    case USE_KIND_TELEPORT:
        CommandTeleport();
        break;
    default:
        break;
    }
}

// pFx and iItem are written only on success; a refusal leaves the caller's values alone. The item
// id is replaced for an item slot and kept for other kinds. Reasons without a text, such as
// USE_DEAD alone, refuse without an alert.
bool CHeroController::CanUse(std::int32_t iKind, std::int32_t iIndex, const FX*& pFx, std::int32_t& iItem)
{
    const CHero* pHero = GetLocalHero();
    if (!pHero)
        return false;
    std::uint32_t uiReasons = 0;
    CUseInfo kInfo;
    kInfo.m_iItem = iItem;
    if (pHero->CanUseSlot(iKind, iIndex, uiReasons, kInfo))
    {
        pFx = kInfo.m_pFx;
        if (iKind == USE_KIND_ITEM_SLOT)
            iItem = kInfo.m_iItem;
        return true;
    }
    const char* szText = GetUseReasonText(uiReasons);
    CGameActorsHost* pHost = GetGameActorsHost();
    if (szText && pHost)
        pHost->ShowMatchAlert(szText);
    return false;
}

// For kinds whose FX and item the caller does not need; a refusal still shows its alert.
bool CHeroController::CanUse(std::int32_t iKind, std::int32_t iIndex)
{
    const FX* pFx = nullptr;
    std::int32_t iItem = -1;
    return CanUse(iKind, iIndex, pFx, iItem);
}

bool CHeroController::CanAct()
{
    // The time left must be below zero, so at exactly 0 the preparation still counts. Callers rely
    // on true meaning that GetLocalHero is not null.
    const CHero* pHero = GetLocalHero();
    return pHero && m_kMatch.GetPreparationTimeLeft() < 0.0f && !pHero->HasNoLife() &&
           (pHero->GetStateBits() & STATE_TERRORIZED) == 0;
}

void CHeroController::SendOrder(std::int32_t iType, std::int32_t iFirstWord)
{
    CHero* pHero = GetLocalHero();
    if (!pHero)
        return;
    CNetCommand kCommand;
    kCommand.m_iCommand = iType;
    kCommand.SetInt(0, iFirstWord);
    pHero->SendOrder(kCommand);
    // A stop also drops the match's selection, whichever command sent it, so a rest does this too.
    if (iType == NETCMD_STOP)
        m_kMatch.SetSelection(nullptr, false);
}

void CHeroController::ResetPending()
{
    SetPending(USE_KIND_NONE, 0, nullptr, -1);
}

void CHeroController::SetPending(std::int32_t iKind, std::int32_t iSlot, const FX* pFx, std::int32_t iItem)
{
    m_iPendingKind = iKind;
    m_iPendingSlot = iSlot;
    m_pPendingFx = pFx;
    m_iPendingItem = iItem;
}

void CHeroController::CommandMove()
{
    // No order leaves yet: the click that follows completes the command through PointerAction.
    if (CanUse(USE_KIND_MOVE, 0))
        m_iPendingKind = USE_KIND_MOVE;
}

void CHeroController::CommandAttack()
{
    if (CanUse(USE_KIND_ATTACK, 0))
        m_iPendingKind = USE_KIND_ATTACK;
}

void CHeroController::CommandManipulate()
{
    if (CanUse(USE_KIND_MANIPULATE, 0))
        m_iPendingKind = USE_KIND_MANIPULATE;
}

void CHeroController::CommandStop()
{
    if (CanUse(USE_KIND_STOP, 0))
        SendOrder(NETCMD_STOP);
    ResetPending();
}

void CHeroController::CommandRest()
{
    if (CanUse(USE_KIND_REST, 0))
    {
        // The stop goes first, so that the hero's command is emptied before the rest order is
        // received.
        SendOrder(NETCMD_STOP);
        SendOrder(NETCMD_STARTREST);
    }
    ResetPending();
}

void CHeroController::CommandTeleport()
{
    if (CanUse(USE_KIND_TELEPORT, 0))
    {
        // Set only when the use is allowed; a refusal leaves the flag as it was. ResetPending
        // below does not touch it, so the targeting outlives the pending command.
        m_bTeleportTargeting = true;
        // The target is chosen on the mini-map.
        if (CGuiMatch* pHud = m_kMatch.GetHud())
            pHud->SetTeammatePickMode(true);
    }
    ResetPending();
}

void CHeroController::CommandUseFx(std::int32_t iSlot)
{
    const CHero* pHero = GetLocalHero();
    if (!pHero)
        return;
    if (!pHero->GetSlot(iSlot))
    {
        // An empty slot is the interface's: it opens the spell shop.
        if (CGuiMatch* pHud = m_kMatch.GetHud(); pHud && pHud->GetButtonManager())
            pHud->GetButtonManager()->OpenShopForSlot(iSlot);
        return;
    }
    const FX* pFx = nullptr;
    std::int32_t iItem = -1;
    if (!CanUse(USE_KIND_FX_SLOT, iSlot, pFx, iItem) || !pFx)
        return;
    // These two launch types need no target and leave at once; the others wait as pending for a
    // click.
    if (pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE || pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE_ON_OFF)
        SendOrder(NETCMD_USEFX, pFx->GetIndex());
    else
        SetPending(USE_KIND_FX_SLOT, iSlot, pFx, -1);
}

void CHeroController::CommandUseItem(std::int32_t iSlot)
{
    const FX* pFx = nullptr;
    std::int32_t iItem = -1;
    if (!CanUse(USE_KIND_ITEM_SLOT, iSlot, pFx, iItem) || !pFx)
        return;
    Sdk::CLog::Printf(m_kMatch.GetLog(), "Select item for use");
    // Passive items go out at once here, while a passive FX in a slot is already refused by the
    // use check. The order carries the item's id, not its slot.
    if (pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE || pFx->m_iLaunchType == FX::LAUNCH_PASSIVE)
        SendOrder(NETCMD_USEITEM, iItem);
    else
        SetPending(USE_KIND_ITEM_SLOT, iSlot, pFx, iItem);
}

void CHeroController::CommandMoveLocked(bool bPressed, bool bHeld)
{
    CHero* pHero = GetLocalHero();
    if (CanAct())
    {
        // A prepared command has precedence: a fresh press cancels it without moving the hero, and
        // a key that is merely held leaves it alone.
        if (m_iPendingKind != USE_KIND_NONE)
        {
            if (bPressed)
                ResetPending();
        }
        else if (CanUse(USE_KIND_MOVE, 0))
            pHero->SetMoveHeld(bHeld);
    }
    else if (bHeld && pHero && pHero->HasNoLife())
        m_kMatch.CycleSpectatedTeammate(-1);
}

// While the hero can act, a click uses up the prepared command whatever the hero's handling makes
// of it, so the next click is a default action again. CanAct has established that pHero is not
// null before it is used.
void CHeroController::PointerAction()
{
    if (IsReplay())
        return;
    CHero* pHero = GetLocalHero();
    if (CanAct())
    {
        // The hero's click handling turns the pointed target into an order.
        if (m_iPendingKind == USE_KIND_NONE)
            pHero->TryDefaultAction();
        else
            pHero->TryAction(m_iPendingKind, m_pPendingFx, m_iPendingSlot);
        ResetPending();
        return;
    }
    if (pHero && pHero->HasNoLife())
        m_kMatch.CycleSpectatedTeammate(1);
}

void CHeroController::OnMouseAction(Sdk::CInputKey* /*pKey*/)
{
    PointerAction();
}

template <std::int32_t iSlot> void CHeroController::OnUseFx(Sdk::CInputKey* /*pKey*/)
{
    CommandUseFx(iSlot);
}

template <std::int32_t iSlot> void CHeroController::OnUseItem(Sdk::CInputKey* /*pKey*/)
{
    CommandUseItem(iSlot);
}

void CHeroController::OnMoveLocked(Sdk::CInputKey* pKey)
{
    // A missing key counts as neither held nor pressed.
    const bool bHeld = pKey && pKey->IsDown();
    CommandMoveLocked(pKey && pKey->IsPressed(), bHeld);
}

void CHeroController::OnMove(Sdk::CInputKey* /*pKey*/)
{
    CommandMove();
}

void CHeroController::OnAttack(Sdk::CInputKey* /*pKey*/)
{
    CommandAttack();
}

void CHeroController::OnStop(Sdk::CInputKey* /*pKey*/)
{
    CommandStop();
}

void CHeroController::OnRest(Sdk::CInputKey* /*pKey*/)
{
    CommandRest();
}

void CHeroController::OnManipulate(Sdk::CInputKey* /*pKey*/)
{
    CommandManipulate();
}

void CHeroController::OnTeleport(Sdk::CInputKey* /*pKey*/)
{
    CommandTeleport();
}
} // namespace Thalk
