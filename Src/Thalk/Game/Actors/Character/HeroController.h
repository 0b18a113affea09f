#pragma once

#include "Thalk/Game/Actors/Character/HeroOrders.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Sdk
{
class CInputCommandContext;
class CInputKey;
} // namespace Sdk

namespace Thalk
{
class CActorMatch;
class CHero;
class FX;

// Turns the local player's input actions and action buttons into orders for
// the local hero. It never changes a hero itself: every decision leaves as an
// order of the match's command list, which the hero's receivers execute in a
// later step. It keeps the command the player prepares (the pending command:
// an FX, an item or an action waiting for a click on a target), checks
// beforehand whether the hero may do it and shows the reason when not.
class CHeroController
{
public:
    // Binds nothing yet; without an input command manager the controller
    // works without key bindings.
    explicit CHeroController(CActorMatch& kMatch);
    virtual ~CHeroController();
    CHeroController(const CHeroController&) = delete;
    CHeroController& operator=(const CHeroController&) = delete;

    // "MouseAction" always; the game actions unless a replay plays.
    void BindInputActions();
    // The input actions bound; none without a binder.
    std::set<std::string> GetBoundActions() const;

    // An action button: 0 move, 1 attack, 2 stop, 3 manipulate, 4 rest,
    // 5 FX slot, 6 item slot, 7 teleport; other kinds nothing.
    void ExecuteCommand(std::int32_t iKind, std::int32_t iIndex);
    // The local hero's use check; a refusal shows the text of its lowest
    // reason bit that has one. False silently without a local hero.
    bool CanUse(std::int32_t iKind, std::int32_t iIndex, const FX*& pFx, std::int32_t& iItem);
    // A local hero, alive, not terrorized, in a match that has started.
    bool CanAct();
    CHero* GetLocalHero() const;

    void CommandMove();
    void CommandAttack();
    void CommandManipulate();
    void CommandStop();
    void CommandRest();
    void CommandTeleport();
    void CommandUseFx(std::int32_t iSlot);
    void CommandUseItem(std::int32_t iSlot);
    void CommandMoveLocked(bool bPressed, bool bHeld);
    // A click: ends the pending command while the hero can act; a click of a
    // dead local hero follows the next team-mate.
    void PointerAction();

    void ResetPending();
    std::int32_t GetPendingKind() const { return m_iPendingKind; }
    std::int32_t GetPendingSlot() const { return m_iPendingSlot; }
    const FX* GetPendingFx() const { return m_pPendingFx; }
    std::int32_t GetPendingItem() const { return m_iPendingItem; }
    // Whether the teleport targeting was entered (the interface's mode).
    bool IsTeleportTargeting() const { return m_bTeleportTargeting; }
    void SetTeleportTargeting(bool bOn) { m_bTeleportTargeting = bOn; }

private:
    bool IsReplay() const;
    void SendOrder(std::int32_t iType, std::int32_t iFirstWord = 0);
    bool CanUse(std::int32_t iKind, std::int32_t iIndex);
    void SetPending(std::int32_t iKind, std::int32_t iSlot, const FX* pFx, std::int32_t iItem);

    // Input handlers.
    void OnMouseAction(Sdk::CInputKey* pKey);
    template <std::int32_t iSlot> void OnUseFx(Sdk::CInputKey* pKey);
    template <std::int32_t iSlot> void OnUseItem(Sdk::CInputKey* pKey);
    void OnMoveLocked(Sdk::CInputKey* pKey);
    void OnMove(Sdk::CInputKey* pKey);
    void OnAttack(Sdk::CInputKey* pKey);
    void OnStop(Sdk::CInputKey* pKey);
    void OnRest(Sdk::CInputKey* pKey);
    void OnManipulate(Sdk::CInputKey* pKey);
    void OnTeleport(Sdk::CInputKey* pKey);

    CActorMatch& m_kMatch;
    std::unique_ptr<Sdk::CInputCommandContext> m_pBinder;
    std::int32_t m_iPendingKind = USE_KIND_NONE;
    std::int32_t m_iPendingSlot = 0;
    const FX* m_pPendingFx = nullptr;
    std::int32_t m_iPendingItem = -1;
    bool m_bTeleportTargeting = false;
};
} // namespace Thalk
