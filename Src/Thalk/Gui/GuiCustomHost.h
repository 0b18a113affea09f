#pragma once

#include "DelvornHeroData.pb.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Thalk
{
// What the hero preview needs of the game center beyond the GUI: its
// catalogue of customisation items and weapons by class, the items the user
// owns, and the customisation screen's working copy of a look, all held in
// the game center's data cache; and whether the start menus run. Set by the
// game-center actor while it lives; without one the preview is offline: its
// slots come from the parts files, nothing is offered and nothing is stored.
class CGuiCustomHost
{
public:
    using Equipable = GC::Hero::Equipable;
    using HeroCustom = GC::Hero::HeroCustom;
    using CCategory = std::pair<std::string, std::vector<Equipable>>;

    virtual ~CGuiCustomHost() = default;
    // The game-center actor is in its connected state.
    virtual bool IsConnected() const = 0;
    // The start-menu state is the GUI actor's current state.
    virtual bool IsInStartMenus() const = 0;
    // The customisation categories of a class (1 to 3), in the catalogue's
    // order, each with its items.
    virtual std::vector<CCategory> GetCustoCategories(uint32_t uiClass) const = 0;
    virtual bool IsCustomItemOwned(uint32_t uiEquipableId) const = 0;
    // The class's first weapon offered for free and its index; -1 and the
    // weapon left as it was when none is offered.
    virtual int GetOfferedWeapon(uint32_t uiClass, Equipable& kWeapon) const = 0;
    // The class's weapon of that name; false and the weapon left as it was
    // when the class has none.
    virtual bool FindWeaponByName(uint32_t uiClass, const std::string& strName, Equipable& kWeapon) const = 0;
    // The working copy: its parts by part index 0, 1, ..., its skin colour
    // (packed) and its weapon.
    virtual std::vector<HeroCustom> GetEditedCustoms() const = 0;
    virtual uint32_t GetEditedSkinColor() const = 0;
    // Replaces the working copy: weapon, skin colour and parts in order.
    virtual void SetEditedLook(const Equipable& kWeapon, uint32_t uiSkinColor,
                               const std::vector<HeroCustom>& vCustoms) = 0;
};
CGuiCustomHost* GetGuiCustomHost();
void SetGuiCustomHost(CGuiCustomHost* pHost);
} // namespace Thalk
