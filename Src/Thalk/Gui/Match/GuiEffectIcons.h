#pragma once

#include <array>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Thalk
{
class CCharacter;

// One active state effect as the icon row reads it.
struct CEffectIconEntry
{
    std::string m_strName;
    std::string m_strLogo;
    float m_fRemaining = 0.0f;
    bool m_bUntimed = false;
};

// One of the ten icon slots of a row: the effects of one name share it.
struct CEffectIconSlot
{
    CEGUI::Window* m_pIcon = nullptr;
    CEGUI::Window* m_pCount = nullptr;
    std::string m_strName;
    float m_fTime = 0.0f;
    std::vector<CEffectIconEntry> m_vkEffects;
};

// The icons of a character's active state effects, packed from the first
// slot on, one slot per name; an icon blinks in its last two seconds. An
// effect beyond the ten slots gets no icon.
namespace EffectIcons
{
constexpr std::size_t SLOT_COUNT = 10;
constexpr float BLINK_SECONDS = 2.0f;
constexpr const char* PLACEHOLDER = "PlaceHolder";
using CSlots = std::array<CEffectIconSlot, SLOT_COUNT>;

// The character's effects in its table's order.
std::vector<CEffectIconEntry> ReadEffects(const CCharacter& kCharacter);
// Fills the slots from the effects and sets their windows' images ("<prefix><logo>").
void Update(const std::vector<CEffectIconEntry>& vkEffects, CSlots& akSlots, const std::string& strPrefix);
} // namespace EffectIcons
} // namespace Thalk
