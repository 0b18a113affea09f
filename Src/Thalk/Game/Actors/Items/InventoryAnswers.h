#pragma once

#include "Thalk/Game/Actors/Items/ItemInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{
namespace GC::Hero
{
class Equipable;
class ResponseUserInventory;
} // namespace GC::Hero

// What the home screen makes of the game center's inventory answers: item
// records from the user's inventory and the money a purchase leaves. The
// server's numbers are not trusted: they are clamped before they reach a list.
namespace InventoryAnswers
{
constexpr std::int32_t MAX_QUANTITY = 1000000;
constexpr std::int32_t MAX_STACK = 1000;
constexpr std::size_t MAX_RECORDS = 2000;
// The last int32 field of a gri-gri's record.
constexpr std::int32_t GRIGRIS_RESERVED = 10;

struct CUserInventory
{
    std::vector<CItemInfo> m_vItems;
    // Equipable ids of every customisation part the user owns.
    std::vector<std::uint32_t> m_vOwnedCustoIds;
    // Records past MAX_RECORDS were dropped.
    bool m_bTruncated = false;
    // Quantities or stacks brought back into their range.
    int m_iClamped = 0;
};

// The customisation parts of a hero's look, bodies and weapons.
bool IsCustoPartCategory(const std::string& strCategory);
// "CustoSpe", "Body" and "Weapon": the parts that get a rack record.
bool IsEquipmentCategory(const std::string& strCategory);

// The records of a user-inventory answer, in its order.
CUserInventory ReadUserInventory(const GC::Hero::ResponseUserInventory& kAnswer);

struct CPurchase
{
    std::int64_t m_iMoney = 0;
    // The price was above the money: the money stops at 0.
    bool m_bShort = false;
};
// The money left after buying uiQuantity of the equipable: quantity times
// its virtual cost divided by its sold quantity (0 read as 1), in 64 bits.
CPurchase MoneyAfterPurchase(std::int64_t iMoney, std::uint32_t uiQuantity, const GC::Hero::Equipable& kEquipable);
} // namespace InventoryAnswers
} // namespace Thalk
