#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Items/HeroItems.h"

#include <map>
#include <string>

namespace Thalk
{
// A player's hero (kind 0): its class's model and data file, its player's id,
// and the receivers of the go-to and stop orders. The other orders, the
// competences, items and statistics come later.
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

    // Network order 2: go to (x, y). Dropped while the hero has no life,
    // during the preparation, once the round is over, and for a point that
    // is not finite or lies further outside the grid than the grid's size.
    void ReceiveCommandGotoPos(float fX, float fY);
    // Network order 17: stop (the empty command), with the same checks
    // but the point's.
    void ReceiveCommandStop();

    // The hero's statistics by name ("critic", "damagegiven", "healgiven", ...); 0 until counted.
    void AddStatistic(const std::string& strName, float fValue) { m_kStatistics[strName] += fValue; }
    float GetStatistic(const std::string& strName) const
    {
        const auto it = m_kStatistics.find(strName);
        return it == m_kStatistics.end() ? 0.0f : it->second;
    }

    // The distances of the match's fog around the hero while it is the local hero.
    float GetFogMinRadius() const { return m_fFogMinRadius; }
    float GetFogMaxRadius() const { return m_fFogMaxRadius; }
    void SetFogRadii(float fMin, float fMax)
    {
        m_fFogMinRadius = fMin;
        m_fFogMaxRadius = fMax;
    }

private:
    bool AcceptsOrders() const;

    std::int32_t m_iPlayerId = 0;
    std::map<std::string, float> m_kStatistics;
    CHeroItemList m_kItems;
    float m_fFogMinRadius = 10.0f;
    float m_fFogMaxRadius = 12.0f;
};
} // namespace Thalk
