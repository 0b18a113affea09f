#pragma once

#include <cstdint>
#include <map>

namespace Thalk
{
// Player action index -> index of the key bound to it.
using CActionKeyTable = std::map<std::int32_t, std::int32_t>;

// The program's one table, created empty on first use. The game's release
// deletes it with ReleaseActionKeyTable; a later call starts a new one.
CActionKeyTable* GetActionKeyTable();
void ReleaseActionKeyTable();
} // namespace Thalk
