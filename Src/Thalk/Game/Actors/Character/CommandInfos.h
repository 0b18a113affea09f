#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <cstdint>

namespace Thalk
{
class CCharacter;
class CMecanism;
class FX;

// The kinds of a character's command.
enum ECommandKind : std::int32_t
{
    COMMAND_MOVING = 0,
    COMMAND_ATTACKING = 1,
    COMMAND_USING = 2,
    COMMAND_TAKING = 3,
    COMMAND_USING_FX = 4,
    COMMAND_USING_ITEM = 5,
    COMMAND_THROWING = 6,
    COMMAND_TELEPORTING = 7,
    COMMAND_UNKNOWN = 8,
};

// The enumeration text of a kind ("Moving" to "Unknown"); "Unknown" outside 0 to 8.
const char* GetCommandKindName(std::int32_t iKind);

// What a character does: go to a point, attack a character, use a mecanism,
// take or throw an object, use an FX or an item. Held in memory only. The
// target is a weak reference: it becomes null when that character is released.
class CCommandInfos
{
public:
    // The point of a command that has none.
    static constexpr float NO_POINT = 666.0f;

    // The empty command: kind 8, no target, no point.
    CCommandInfos();
    CCommandInfos(std::int32_t iKind, CCharacter* pTarget);
    CCommandInfos(std::int32_t iKind, CMecanism* pMecanism);
    CCommandInfos(std::int32_t iKind, const NiPoint3& kPoint);
    CCommandInfos(std::int32_t iKind, const FX* pFx, CCharacter* pTarget);
    CCommandInfos(std::int32_t iKind, const FX* pFx, CMecanism* pMecanism);
    CCommandInfos(std::int32_t iKind, const FX* pFx, const NiPoint3& kPoint);
    CCommandInfos(const CCommandInfos& other);
    CCommandInfos& operator=(const CCommandInfos& other);
    ~CCommandInfos();

    bool operator==(const CCommandInfos& other) const;
    bool operator!=(const CCommandInfos& other) const { return !(*this == other); }

    // False for the (666, 666) point of a command without one.
    bool HasPoint() const { return !(m_kPoint.x == NO_POINT && m_kPoint.y == NO_POINT); }
    bool IsEmpty() const { return m_iKind == COMMAND_UNKNOWN; }

    std::int32_t m_iKind = COMMAND_UNKNOWN;
    CharacterPtr<CCharacter> m_kTarget;
    CMecanism* m_pMecanism = nullptr;
    NiPoint3 m_kPoint{NO_POINT, NO_POINT, 0.0f};
    const FX* m_pFx = nullptr;
};
} // namespace Thalk
