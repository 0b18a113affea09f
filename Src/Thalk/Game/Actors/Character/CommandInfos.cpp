/*
 * Builds, copies and compares a character's command: a kind plus the character, mecanism or point
 * it aims at, with or without an FX. Each constructor fills only the members its arguments give
 * and leaves the rest to their default initialization. Equality reads every one of those members,
 * whatever the kind.
 */
#include "Thalk/Game/Actors/Character/CommandInfos.h"

#include "Thalk/Game/Actors/Character/Character.h"

namespace Thalk
{
namespace
{
// Indexed directly by kind, so the order must follow the COMMAND_ constants, with "Unknown" last.
constexpr const char* const COMMAND_KIND_NAMES[] = {"Moving",    "Attacking", "Using",       "Taking", "UsingFX",
                                                    "UsingItem", "Throwing",  "Teleporting", "Unknown"};
} // namespace

const char* GetCommandKindName(std::int32_t iKind)
{
    // Both bounds are tested because the kind is signed: -1 yields "Unknown" instead of indexing
    // before the table.
    return iKind >= COMMAND_MOVING && iKind <= COMMAND_UNKNOWN ? COMMAND_KIND_NAMES[iKind]
                                                               : COMMAND_KIND_NAMES[COMMAND_UNKNOWN];
}

CCommandInfos::CCommandInfos() = default;

CCommandInfos::CCommandInfos(std::int32_t iKind, CCharacter* pTarget) : m_iKind(iKind), m_kTarget(pTarget) {}

CCommandInfos::CCommandInfos(std::int32_t iKind, CMecanism* pMecanism) : m_iKind(iKind), m_pMecanism(pMecanism) {}

CCommandInfos::CCommandInfos(std::int32_t iKind, const NiPoint3& kPoint) : m_iKind(iKind), m_kPoint(kPoint) {}

CCommandInfos::CCommandInfos(std::int32_t iKind, const FX* pFx, CCharacter* pTarget)
    : m_iKind(iKind), m_kTarget(pTarget), m_pFx(pFx)
{
}

CCommandInfos::CCommandInfos(std::int32_t iKind, const FX* pFx, CMecanism* pMecanism)
    : m_iKind(iKind), m_pMecanism(pMecanism), m_pFx(pFx)
{
}

CCommandInfos::CCommandInfos(std::int32_t iKind, const FX* pFx, const NiPoint3& kPoint)
    : m_iKind(iKind), m_kPoint(kPoint), m_pFx(pFx)
{
}

CCommandInfos::CCommandInfos(const CCommandInfos& other) = default;

CCommandInfos& CCommandInfos::operator=(const CCommandInfos& other) = default;

CCommandInfos::~CCommandInfos() = default;

bool CCommandInfos::operator==(const CCommandInfos& other) const
{
    // Targets match by the pointer Get() returns, and coordinates exactly, without tolerance: x at
    // 1.0 and 1.5 makes two different commands.
    return m_iKind == other.m_iKind && m_kTarget.Get() == other.m_kTarget.Get() && m_pMecanism == other.m_pMecanism &&
           m_kPoint.x == other.m_kPoint.x && m_kPoint.y == other.m_kPoint.y && m_kPoint.z == other.m_kPoint.z &&
           m_pFx == other.m_pFx;
}
} // namespace Thalk
