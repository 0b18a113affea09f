#pragma once

#include <array>
#include <string>

namespace Sdk
{
class CFileSystem;
}

namespace Thalk
{
// The attributes whose values a match bounds, in the order the limits are kept.
enum class ECharacterAttribute
{
    RegenV,
    RegenM,
    VRegenV,
    VRegenM,
    VD,
    VA,
    Ar,
    Re,
    DgMin,
    DgMax,
    Critique,
    Fumble,
    LifeStealFromLife,
    ManaStealFromMana,
    ManaStealFromLife,
    LifeStealFromMana,
    ManaDamage,
    Count,
};

// The minimum and maximum of each character attribute in the current match.
// All are 0 until loaded, so an attribute clamped before is 0.
class CCharacterLimits
{
public:
    // Reads the limits file ("<attribute>Min" and "<attribute>Max" children of
    // its root). A file that cannot be read, or a missing key, asserts and
    // answers false; the values read before the missing key are kept.
    bool Load(Sdk::CFileSystem* pFileSystem, const std::string& strPath);

    float GetMin(ECharacterAttribute eAttribute) const { return m_afMin[Index(eAttribute)]; }
    float GetMax(ECharacterAttribute eAttribute) const { return m_afMax[Index(eAttribute)]; }
    // Above the maximum gives the maximum, below the minimum the minimum; a
    // value that is not a number gives the minimum.
    float Clamp(ECharacterAttribute eAttribute, float fValue) const;

private:
    static size_t Index(ECharacterAttribute e) { return static_cast<size_t>(e); }

    std::array<float, static_cast<size_t>(ECharacterAttribute::Count)> m_afMin{};
    std::array<float, static_cast<size_t>(ECharacterAttribute::Count)> m_afMax{};
};
} // namespace Thalk
