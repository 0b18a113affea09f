#pragma once

#include <cstddef>
#include <cstdint>
#include <strings.h>

namespace Thalk
{
// Data files name enumerated values by text. A table lists the names in
// value order; a name gives its index (ASCII letters compared without regard
// to case), and a null name or one found nowhere gives the table's default.
template <std::size_t N>
std::int32_t ParseEnumName(const char* szName, const char* const (&aszNames)[N], std::int32_t iDefault)
{
    if (szName == nullptr)
        return iDefault;
    for (std::size_t i = 0; i < N; ++i)
    {
        if (strcasecmp(szName, aszNames[i]) == 0)
            return static_cast<std::int32_t>(i);
    }
    return iDefault;
}

// The common form: the last name is "Unknown" and is the default.
template <std::size_t N> std::int32_t ParseEnumName(const char* szName, const char* const (&aszNames)[N])
{
    return ParseEnumName(szName, aszNames, static_cast<std::int32_t>(N - 1));
}
} // namespace Thalk
