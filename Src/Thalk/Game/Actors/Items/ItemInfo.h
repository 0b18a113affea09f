#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Thalk
{
class FX;

namespace GC
{
namespace Hero
{
class Equipable;
} // namespace Hero
} // namespace GC

// Kinds of item part, as indices in the item-part table.
enum EItemPart : std::int32_t
{
    ITEM_PART_CONSOMMABLE = 0,
    ITEM_PART_GRIGRIS = 1,
    ITEM_PART_WEAPON = 2,
    ITEM_PART_CUSTOSPE = 3,
    ITEM_PART_BODY = 4,
    ITEM_PART_HERO = 5,
    ITEM_PART_NONE = 6,
};

// The ten statistics an item adds to its hero, in this order.
enum EItemStatistic : std::int32_t
{
    ITEM_STAT_PV = 0,
    ITEM_STAT_PM,
    ITEM_STAT_REGENV,
    ITEM_STAT_REGENM,
    ITEM_STAT_DGMIN,
    ITEM_STAT_DGMAX,
    ITEM_STAT_AR,
    ITEM_STAT_RE,
    ITEM_STAT_CR,
    ITEM_STAT_FB,
    ITEM_STAT_COUNT
};

using ItemStatistics = std::array<float, ITEM_STAT_COUNT>;

// The portrait shown when no image set holds the item's image.
extern const char* const ITEM_PLACEHOLDER_IMAGE;

// The index of an item-part name ("Consommable", "GriGris", "Weapon",
// "CustoSpe", "Body", "Hero", "Unknown"), compared without case;
// ITEM_PART_NONE for a null or any other name.
std::int32_t ParseItemPartType(const char* szName);
inline std::int32_t ParseItemPartType(const std::string& strName)
{
    return ParseItemPartType(strName.c_str());
}

// "ElixirMana", "ElixirVie" and "ElixirDegats", compared exactly.
bool IsElixirGroup(const std::string& strGroup);

// What items need of the running game: the FX definitions with their names
// and parameters, the GUI's image sets and the match's list of FX to
// preload. While none is set, no FX is found and every image is the
// placeholder.
class CItemHost
{
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~CItemHost() = default;
    // The FX definition of that exact name; null when there is none.
    virtual const FX* FindFx(const std::string& strName) const = 0;
    virtual std::string GetFxName(const FX& kFx) const = 0;
    virtual Parameters GetFxParameters(const FX& kFx) const = 0;
    virtual bool HasImage(const std::string& strImageSet, const std::string& strImage) const = 0;
    // Adds an FX name to the match's FX to preload; nothing outside a match.
    virtual void AddFxToPreload(const std::string& strName) = 0;
};

CItemHost* GetItemHost();
void SetItemHost(CItemHost* pHost);

// "set:<image set> image:<image>" when the GUI has that image set and the set
// holds that image, else the placeholder.
std::string MakeImageName(const std::string& strImageSet, const std::string& strImage);

// The description of one item: a consumable, a charm, a weapon or a piece of
// hero customisation, as the start menus, the data cache and the heroes keep it.
class CItemInfo
{
public:
    using Attributes = std::map<std::string, std::string>;

    CItemInfo() = default;
    CItemInfo(const std::string& strImage, const std::string& strName, std::int32_t iCount, const std::string& strGroup,
              const std::string& strFxName, std::int32_t iPartType, std::int32_t iExtraValue, bool bOld);
    CItemInfo(const GC::Hero::Equipable& kEquipable, std::int32_t iCount);

    // Back to the default values, except the attributes, the old flag and the reserved value.
    void Reset();
    bool IsEmpty() const { return m_strName.empty() && m_iCount == 0; }

    // Stores the statistics; each one that is not 0 also becomes an attribute.
    void SetStatistics(const ItemStatistics& afValues);
    // A consumable takes its FX's parameters as its attributes.
    void RefreshFromFx();
    // The localised description: the label is the override name, else the
    // item's name, followed by "_Description".
    std::string GetDescription(const std::string& strOverrideName = std::string()) const;
    // The name the game center gives the item: an equipment's name is kept as
    // its group (its record's name is the key made of it), any other's is its name.
    const std::string& GetOwnName() const;

    std::string m_strImage;
    std::string m_strName;
    Attributes m_mapAttributes;
    std::string m_strGroup;
    const FX* m_pFx = nullptr;
    std::int32_t m_iCount = 0;
    ItemStatistics m_afStatistics = {};
    std::int32_t m_iPartType = ITEM_PART_NONE;
    std::int32_t m_iExtraValue = 0;
    std::int32_t m_iMaxStack = -1;
    std::int32_t m_iId = -1;
    bool m_bOld = false;
    std::int32_t m_iReserved = 0;
};

// Copies the equipable's ten statistic deltas, in their order, into the record.
void SetItemBonuses(const GC::Hero::Equipable& kEquipable, CItemInfo& kItem);
} // namespace Thalk
