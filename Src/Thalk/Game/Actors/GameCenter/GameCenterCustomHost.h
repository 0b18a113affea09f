#pragma once

#include "Thalk/Gui/GuiCustomHost.h"

namespace Thalk
{
class CActorGameCenter;

// The hero preview's catalogue and working copy from the game center's data
// cache, installed by the game-center actor while it lives (connected while
// the actor is in its connected state; never without an actor).
class CGameCenterCustomHost : public CGuiCustomHost
{
public:
    explicit CGameCenterCustomHost(const CActorGameCenter* pActor) : m_pActor(pActor) {}

    bool IsConnected() const override;
    bool IsInStartMenus() const override;
    std::vector<CCategory> GetCustoCategories(uint32_t uiClass) const override;
    bool IsCustomItemOwned(uint32_t uiEquipableId) const override;
    int GetOfferedWeapon(uint32_t uiClass, Equipable& kWeapon) const override;
    bool FindWeaponByName(uint32_t uiClass, const std::string& strName, Equipable& kWeapon) const override;
    std::vector<HeroCustom> GetEditedCustoms() const override;
    uint32_t GetEditedSkinColor() const override;
    void SetEditedLook(const Equipable& kWeapon, uint32_t uiSkinColor,
                       const std::vector<HeroCustom>& vCustoms) override;

private:
    const CActorGameCenter* m_pActor;
};
} // namespace Thalk
