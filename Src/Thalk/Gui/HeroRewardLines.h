#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Thalk::GC::Hero
{
class ResponseHeroRewards;
}

// A hero's rewards as lines: the "None" line, then for each of the 24
// categories its reached levels and, when asked, the next level's progress.
namespace Thalk::HeroRewards
{
constexpr int CATEGORY_COUNT = 24;
// In the order of the answer's fields.
extern const char* const CATEGORIES[CATEGORY_COUNT];
// The labels of a category's levels go this high; a higher level shows these.
constexpr std::uint32_t MAX_LEVEL = 32;

struct CLine
{
    std::string m_strName;
    std::string m_strHint;
    // 1 for a level reached, the next level's percentage / 100 otherwise.
    float m_fProgress = 0.0f;
    // The next level's target; non-finite reads 0.
    float m_fTarget = 0.0f;
    // What choosing the line as the title sends: empty and 0 for "None".
    std::string m_strCategory;
    std::uint32_t m_uiLevel = 0;
    bool m_bReached = false;
};
using CLines = std::map<std::int32_t, CLine>;

// The lines of an answer, indexed from 0 (None) on across the categories.
CLines BuildLines(const GC::Hero::ResponseHeroRewards& kAnswer, bool bNextLevels);
} // namespace Thalk::HeroRewards
