#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace Thalk
{
class FX;

// A game command that reaches a hero: its type, the issuing player and five
// 32-bit words whose meaning depends on the type (a float word holds the
// float's bits).
struct CHeroOrder
{
    std::uint32_t m_uiType = 0;
    std::int32_t m_iPlayerId = 0;
    std::array<std::uint32_t, 5> m_auiWords = {};

    // The order types a hero receives.
    static constexpr std::uint32_t GOTO_POS = 2;
    static constexpr std::uint32_t HIT = 3;
    static constexpr std::uint32_t USE_FX_ACTIVABLE = 4;
    static constexpr std::uint32_t USE_FX_TARGET_HIGH = 5;
    static constexpr std::uint32_t USE_FX_TARGET = 6;
    static constexpr std::uint32_t USE_FX_GROUND = 7;
    static constexpr std::uint32_t USE_ITEM = 8;
    static constexpr std::uint32_t USE_ITEM_TARGET = 9;
    static constexpr std::uint32_t USE_ITEM_GROUND = 10;
    static constexpr std::uint32_t USE_MECA = 11;
    static constexpr std::uint32_t REST = 12;
    static constexpr std::uint32_t THROW = 14;
    static constexpr std::uint32_t THROW_AT = 15;
    static constexpr std::uint32_t TARGET_THROWABLE = 16;
    static constexpr std::uint32_t STOP = 17;
    static constexpr std::uint32_t BUY_SLOT = 18;

    // Word i (1 to 5) as a signed integer or as a float.
    std::int32_t GetInt(std::size_t uiWord) const { return static_cast<std::int32_t>(m_auiWords[uiWord - 1]); }
    float GetFloat(std::size_t uiWord) const
    {
        float f = 0.0f;
        std::memcpy(&f, &m_auiWords[uiWord - 1], sizeof f);
        return f;
    }
    void SetInt(std::size_t uiWord, std::int32_t i) { m_auiWords[uiWord - 1] = static_cast<std::uint32_t>(i); }
    void SetFloat(std::size_t uiWord, float f) { std::memcpy(&m_auiWords[uiWord - 1], &f, sizeof f); }

    static CHeroOrder Make(std::uint32_t uiType, std::int32_t iPlayerId)
    {
        CHeroOrder kOrder;
        kOrder.m_uiType = uiType;
        kOrder.m_iPlayerId = iPlayerId;
        return kOrder;
    }
    // An order whose first two words are a point.
    static CHeroOrder MakePoint(std::uint32_t uiType, std::int32_t iPlayerId, float fX, float fY)
    {
        CHeroOrder kOrder = Make(uiType, iPlayerId);
        kOrder.SetFloat(1, fX);
        kOrder.SetFloat(2, fY);
        return kOrder;
    }
};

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
