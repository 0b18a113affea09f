#pragma once

#include <cstdint>

namespace Thalk
{
class FX;

// The kinds of a use check, of the hero controller's commands and of the
// in-match interface's action buttons.
enum EUseKind : std::int32_t
{
    USE_KIND_MOVE = 0,
    USE_KIND_ATTACK = 1,
    USE_KIND_STOP = 2,
    USE_KIND_MANIPULATE = 3,
    USE_KIND_REST = 4,
    USE_KIND_FX_SLOT = 5,
    USE_KIND_ITEM_SLOT = 6,
    USE_KIND_TELEPORT = 7,
    USE_KIND_NONE = 8,
};

// What the reference word of an order names.
enum EOrderTargetKind : std::int32_t
{
    TARGET_KIND_CHARACTER = 0,
    TARGET_KIND_MONSTER = 1,
    TARGET_KIND_MECANISM = 2,
    TARGET_KIND_TRAP = 3,
    TARGET_KIND_COUNT = 4,
};

// Why a use check refuses; several may be set at once.
enum EUseReason : std::uint32_t
{
    USE_IN_COOLDOWN = 0x1,
    USE_NOT_ENOUGH_MANA = 0x2,
    USE_SILENT = 0x4,
    USE_PASSIVE_AS_FX = 0x8,
    USE_TERRORIZED = 0x10,
    USE_REST_WITH_DOT = 0x20,
    USE_HANDS_FULL = 0x40,
    USE_NOT_NOW = 0x80,
    USE_DEAD = 0x100,
    USE_ELIXIR_ALREADY_USED = 0x200,
    USE_CANT_USE_ELIXIR = 0x400,
    USE_ROOTED = 0x800,
};

// The alert label of the lowest reason bit that has one; null when none of
// the set bits has a text.
const char* GetUseReasonText(std::uint32_t uiReasons);

// What a use check gives besides its answer: the FX to use, the item's
// identifier for an item slot, and the FX's (or the rest's) cooldown.
struct CUseInfo
{
    const FX* m_pFx = nullptr;
    std::int32_t m_iItem = -1;
    std::int32_t m_iCooldownSeconds = 0;
    float m_fCooldownRatio = 0.0f;
};
} // namespace Thalk
