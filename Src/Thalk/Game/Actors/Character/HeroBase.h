#pragma once

#include "Thalk/Game/Actors/Character/Hero.h"

#include <string>

namespace Thalk
{
// The hero the match creates: a hero whose data file may name, under
// "AttackFX", an FX that its blows launch instead of the weapon's damage.
class HeroBase : public CHero
{
    SDK_CLASS_DESC(HeroBase, CHero)

public:
    // The hero's keys, then the optional "AttackFX" (empty when absent).
    bool LoadData(const Sdk::CDataTree* pNode, const std::string& strFile) override;
    // With an attack FX: the FX manager launches it from the hero on the
    // target, and no weapon damage is drawn; an FX the manager does not know
    // launches nothing. Without one: the hero's weapon blow.
    void AttackCharacter(CCharacter* pTarget) override;
    // With an attack FX: launched on the mecanism instead of the blow.
    void UseMecanism(CMecanism* pMecanism) override;

    const std::string& GetAttackFxName() const { return m_strAttackFx; }

private:
    std::string m_strAttackFx;
};
} // namespace Thalk
