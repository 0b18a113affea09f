#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace Thalk::GC::Hero
{
class ResponseHeroStatistics;
}

// The 38 statistics of a hero in display order: their keys (the text keys are
// "STATS_" and "description_" + key), the answer's values with the ratios
// computed, their number format and unit.
namespace Thalk::HeroStatKeys
{
constexpr std::size_t COUNT = 38;
using Values = std::array<float, COUNT>;

const char* GetKey(std::size_t uiIndex);
// The values of an answer: ratios a / b in single precision, 0 for a zero divisor.
Values ReadValues(const GC::Hero::ResponseHeroStatistics& kAnswer);
// The ten statistics shown with two decimals ("%0.2f").
bool IsDecimalStat(const std::string& strKey);
// The five measured statistics of the end-of-game rows.
bool IsMeasuredStat(const std::string& strKey);
// "SEC", "KM", "MH", "KD", "KH", or empty.
std::string GetStatUnitKey(const std::string& strKey);
// "%0.2f" for a decimal statistic, else "%d" of the value truncated toward
// zero; non-finite values read 0 and whole values clamp to int32.
std::string FormatValue(const std::string& strKey, float fValue);
} // namespace Thalk::HeroStatKeys
