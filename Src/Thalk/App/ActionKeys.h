#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Sdk
{
class CDataTree;
} // namespace Sdk

namespace Thalk
{
// Player action index -> index of the key bound to it.
using CActionKeyTable = std::map<std::int32_t, std::int32_t>;

// The program's one table, created empty on first use. The game's release
// deletes it with ReleaseActionKeyTable; a later call starts a new one.
CActionKeyTable* GetActionKeyTable();
void ReleaseActionKeyTable();

// The actions whose key the match interface shows on its buttons; their
// names are the children of the "MarrakKey" input context.
enum ShortcutAction : std::int32_t
{
    SHORTCUT_OPEN_MAP,
    SHORTCUT_OPEN_CHAT,
    SHORTCUT_MOVE,
    SHORTCUT_STOP,
    SHORTCUT_REST,
    SHORTCUT_ATTACK,
    SHORTCUT_USE_FX1,
    SHORTCUT_USE_FX2,
    SHORTCUT_USE_FX3,
    SHORTCUT_USE_FX4,
    SHORTCUT_USE_FX5,
    SHORTCUT_USE_ITEM1,
    SHORTCUT_USE_ITEM2,
    SHORTCUT_USE_ITEM3,
    SHORTCUT_USE_ITEM4,
    SHORTCUT_USE_ITEM5,
    SHORTCUT_USE_ITEM6,
    SHORTCUT_MANIPULATE,
    SHORTCUT_UNKNOWN,
    SHORTCUT_COUNT
};

const char* GetShortcutActionName(std::int32_t iAction);

// The position of a key name in the display list (exact case), or -1.
std::int32_t KeyDisplayIndexFromName(const std::string& strName);
const char* GetKeyDisplayName(std::int32_t iIndex);

class ActionKeyShortcuts
{
public:
    static CActionKeyTable* GetInstance() { return GetActionKeyTable(); }
    // Stores, for each action bound to one key in the context, that key's
    // display index; bindings that combine keys give no entry.
    static void ReadBindings(const Sdk::CDataTree& kContext);
    // 0 (the first key) for an action without an entry.
    static std::int32_t GetKey(std::int32_t iAction);
};
} // namespace Thalk
