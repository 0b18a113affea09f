#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/HeroOrders.h"
#include "Thalk/Game/Actors/Items/HeroItems.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Thalk
{
// A player's hero (kind 0): its class's model and data file, its player's id,
// its items, its orders and use checks.
class CHero : public CCharacter
{
    SDK_CLASS_DESC(CHero, CCharacter)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    std::int32_t GetCharacterId() const override { return m_iPlayerId; }
    void SetPlayerId(std::int32_t iId) { m_iPlayerId = iId; }
    // The consumables and equipment the hero took into the match.
    CHeroItemList& GetItems() { return m_kItems; }
    const CHeroItemList& GetItems() const { return m_kItems; }

    // Orders and use checks (HeroOrders.cpp). ReceiveOrder checks every word
    // of an executed order before its receiver sees it; an order that fails
    // is dropped the same way on every peer.
    void ReceiveOrder(const CHeroOrder& kOrder);
    void ReceiveCommandGotoPos(float fX, float fY);
    void ReceiveCommandStop();
    void ReceiveCommandHit(std::int32_t iReference, std::int32_t iTargetKind);
    void ReceiveCommandUseFx(std::int32_t iReference, std::int32_t iTargetKind, const FX* pFx);
    void ReceiveCommandUseFx(float fX, float fY, const FX* pFx);
    void ReceiveCommandUseFx(const FX* pFx);
    void ReceiveCommandUseItem(std::int32_t iReference, std::int32_t iTargetKind, std::int32_t iItem);
    void ReceiveCommandUseItem(float fX, float fY, std::int32_t iItem);
    void ReceiveCommandUseItem(std::int32_t iItem);
    void ReceiveCommandUseMeca(std::int32_t iIndex);
    void ReceiveCommandRest();
    void ReceiveCommandThrow(float fX, float fY);
    void ReceiveCommandThrow(std::int32_t iReference, std::int32_t iMonster);
    void ReceiveCommandTargetThrowableActor(std::int32_t iId);
    // Kinds 4 rest, 5 FX slot, 6 item slot, 7 teleport; the others run the
    // general test only. The reasons are EUseReason bits.
    bool CanUseSlot(std::int32_t iKind, std::int32_t iIndex, std::uint32_t& uiReasons, CUseInfo& kInfo) const;
    bool CanUseFx(const FX* pFx, bool bIsItem, std::uint32_t& uiReasons) const;
    // Whether a point of an order lies in the level: finite, and no further
    // outside the path grid than the grid's own size.
    bool IsPointInLevel(float fX, float fY) const;

    // The five FX slots, the cooldowns (keyed by FX index, REST_COOLDOWN_KEY
    // for resting), the competences, the level points and the used passive
    // items, in their least form.
    static constexpr std::int32_t FX_SLOT_COUNT = 5;
    static constexpr std::int32_t REST_COOLDOWN_KEY = -666;
    const FX* GetSlot(std::int32_t iSlot) const
    {
        return iSlot >= 0 && iSlot < FX_SLOT_COUNT ? m_apSlots[static_cast<std::size_t>(iSlot)] : nullptr;
    }
    void SetSlot(std::int32_t iSlot, const FX* pFx)
    {
        if (iSlot >= 0 && iSlot < FX_SLOT_COUNT)
            m_apSlots[static_cast<std::size_t>(iSlot)] = pFx;
    }
    void SetCooldown(std::int32_t iKey, float fSeconds);
    void GetCooldown(std::int32_t iKey, std::int32_t& iSeconds, float& fRatio) const;
    void AddCompetence(const std::string& strFxName) { m_vstrCompetences.push_back(strFxName); }
    bool HasCompetence(const std::string& strFxName) const;
    std::int32_t GetLevelPoints() const { return m_iLevelPoints; }
    void SetLevelPoints(std::int32_t iPoints) { m_iLevelPoints = iPoints; }
    void BuySlot(const FX* pFx, std::int32_t iSlot);
    const std::vector<std::int32_t>& GetUsedItems() const { return m_viUsedItems; }
    bool IsBombIncoming() const { return m_bBombIncoming; }
    void SetBombIncoming(bool bIncoming) { m_bBombIncoming = bIncoming; }
    bool IsMoveHeld() const { return m_bMoveHeld; }
    void SetMoveHeld(bool bHeld) { m_bMoveHeld = bHeld; }

    // The hero's statistics by name ("critic", "damagegiven", "healgiven", ...); 0 until counted.
    void AddStatistic(const std::string& strName, float fValue) { m_kStatistics[strName] += fValue; }
    float GetStatistic(const std::string& strName) const
    {
        const auto it = m_kStatistics.find(strName);
        return it == m_kStatistics.end() ? 0.0f : it->second;
    }

private:
    bool AcceptsOrders() const;
    bool IsLocalPlayerHero() const;
    // The general and payment tests of a use check: their reason bits.
    std::uint32_t CheckUse(std::int32_t iKind, const FX* pFx, const CUseInfo& kInfo) const;
    bool HasDamageOverTime() const;
    // Whether the hero is incanting an FX of that name.
    bool IsIncantingFx(const FX& kFx) const;

    std::int32_t m_iPlayerId = 0;
    std::array<const FX*, FX_SLOT_COUNT> m_apSlots = {};
    // Key -> {remaining ms, total ms}.
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> m_kCooldowns;
    std::vector<std::string> m_vstrCompetences;
    std::vector<std::int32_t> m_viUsedItems;
    std::int32_t m_iLevelPoints = 1;
    bool m_bBombIncoming = false;
    bool m_bMoveHeld = false;
    std::map<std::string, float> m_kStatistics;
    CHeroItemList m_kItems;
};
} // namespace Thalk
