/*
 * Turns the key bindings in a data tree into a table from action number to key number, where a
 * key's number is its place in a fixed list of names. ReadBindings finds the text for each action,
 * cuts the key name out of it, looks up its index and stores it; GetKey reads it back. The name
 * functions translate both kinds of numbers. GetActionKeyTable makes its table on first use, and
 * ReleaseActionKeyTable drops it.
 */
#include "Thalk/App/ActionKeys.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"

#include <iterator>
#include <memory>

namespace Thalk
{
namespace
{
// Returns the owning pointer by reference, so that callers can both fill and empty the one static
// holder.
std::unique_ptr<CActionKeyTable>& Table()
{
    static std::unique_ptr<CActionKeyTable> s_pTable;
    return s_pTable;
}

// The action number is the index, and the text is the child name looked up in the data, so order
// and spelling both matter. Too few names would compile and leave null pointers at the end.
constexpr const char* ACTION_NAMES[SHORTCUT_COUNT] = {
    "OpenMap",  "OpenChat", "MoveAction", "StopAction",       "RestAction", "AttackAction", "UseFX1",
    "UseFX2",   "UseFX3",   "UseFX4",     "UseFX5",           "UseItem1",   "UseItem2",     "UseItem3",
    "UseItem4", "UseItem5", "UseItem6",   "ManipulateAction", "Unknown"};

// The key files bind no "OpenChat": the team chat, which Return opens, stands
// for it.
constexpr const char* OPEN_CHAT_FALLBACK = "OpenTeamChat";

// The position is the number stored in the table: KEY_0 is 0, KEY_A is 10, KEY_Z is 35 and KEY_F1
// is 36. A name inserted in the middle shifts all those after it.
constexpr const char* KEY_NAMES[] = {
    "KEY_0",
    "KEY_1",
    "KEY_2",
    "KEY_3",
    "KEY_4",
    "KEY_5",
    "KEY_6",
    "KEY_7",
    "KEY_8",
    "KEY_9",
    "KEY_A",
    "KEY_B",
    "KEY_C",
    "KEY_D",
    "KEY_E",
    "KEY_F",
    "KEY_G",
    "KEY_H",
    "KEY_I",
    "KEY_J",
    "KEY_K",
    "KEY_L",
    "KEY_M",
    "KEY_N",
    "KEY_O",
    "KEY_P",
    "KEY_Q",
    "KEY_R",
    "KEY_S",
    "KEY_T",
    "KEY_U",
    "KEY_V",
    "KEY_W",
    "KEY_X",
    "KEY_Y",
    "KEY_Z",
    "KEY_F1",
    "KEY_F2",
    "KEY_F3",
    "KEY_F4",
    "KEY_F5",
    "KEY_F6",
    "KEY_F7",
    "KEY_F8",
    "KEY_F9",
    "KEY_F10",
    "KEY_F11",
    "KEY_F12",
    "KEY_F13",
    "KEY_F14",
    "KEY_F15",
    "KEY_NUMPAD0",
    "KEY_NUMPAD1",
    "KEY_NUMPAD2",
    "KEY_NUMPAD3",
    "KEY_NUMPAD4",
    "KEY_NUMPAD5",
    "KEY_NUMPAD6",
    "KEY_NUMPAD7",
    "KEY_NUMPAD8",
    "KEY_NUMPAD9",
    "KEY_NUMPADENTER",
    "KEY_NUMPADEQUALS",
    "KEY_NUMPADCOMMA",
    "KEY_ESCAPE",
    "KEY_TAB",
    "KEY_EQUALS",
    "KEY_BACK",
    "KEY_MINUS",
    "KEY_LBRACKET",
    "KEY_RBRACKET",
    "KEY_SPACE",
    "KEY_RETURN",
    "KEY_LSHIFT",
    "KEY_RSHIFT",
    "KEY_LCONTROL",
    "KEY_RCONTROL",
    "KEY_LMENU",
    "KEY_RMENU",
    "KEY_LWIN",
    "KEY_RWIN",
    "KEY_SEMICOLON",
    "KEY_APOSTROPHE",
    "KEY_GRAVE",
    "KEY_BACKSLASH",
    "KEY_COMMA",
    "KEY_PERIOD",
    "KEY_SLASH",
    "KEY_AT",
    "KEY_COLON",
    "KEY_UNDERLINE",
    "KEY_ADD",
    "KEY_SUBTRACT",
    "KEY_MULTIPLY",
    "KEY_DIVIDE",
    "KEY_CAPITAL",
    "KEY_NUMLOCK",
    "KEY_SCROLL",
    "KEY_DECIMAL",
    "KEY_PRIOR",
    "KEY_NEXT",
    "KEY_HOME",
    "KEY_END",
    "KEY_INSERT",
    "KEY_DELETE",
    "KEY_LEFT",
    "KEY_RIGHT",
    "KEY_UP",
    "KEY_DOWN",
    "KEY_APPS",
    "KEY_POWER",
    "KEY_SLEEP",
    "KEY_WAKE",
    "KEY_WEBSEARCH",
    "KEY_WEBFAVORITES",
    "KEY_WEBREFRESH",
    "KEY_WEBSTOP",
    "KEY_WEBFORWARD",
    "KEY_WEBBACK",
    "KEY_OEM_102",
    "KEY_KANA",
    "KEY_ABNT_C1",
    "KEY_CONVERT",
    "KEY_NOCONVERT",
    "KEY_YEN",
    "KEY_ABNT_C2",
    "KEY_PREVTRACK",
    "KEY_KANJI",
    "KEY_STOP",
    "KEY_AX",
    "KEY_UNLABELED",
    "KEY_NEXTTRACK",
    "KEY_MUTE",
    "KEY_CALCULATOR",
    "KEY_PLAYPAUSE",
    "KEY_MEDIASTOP",
    "KEY_VOLUMEDOWN",
    "KEY_VOLUMEUP",
    "KEY_WEBHOME",
    "KEY_SYSRQ",
    "KEY_PAUSE",
    "KEY_MYCOMPUTER",
    "KEY_MAIL",
    "KEY_MEDIASELECT",
};
// Catches a name added or lost, but not two that changed places.
static_assert(std::size(KEY_NAMES) == 144, "the display list holds 144 keys");

// The action must lie between 0 and SHORTCUT_COUNT - 1, as it does in the loop of ReadBindings; it
// is not checked here. The fallback is used only when the action's own name is absent.
const Sdk::CDataTree* FindBinding(const Sdk::CDataTree& kContext, std::int32_t iAction)
{
    const Sdk::CDataTree* pNode = kContext.GetChild(ACTION_NAMES[iAction]);
    if (pNode == nullptr && iAction == SHORTCUT_OPEN_CHAT)
        pNode = kContext.GetChild(OPEN_CHAT_FALLBACK);
    return pNode;
}

// "(SINGLE, KEY_M )" -> "KEY_M": the text between the first ',' and the first
// ')', trimmed; empty when either is missing or they are out of order.
std::string SingleKeyName(const std::string& strBinding)
{
    const std::size_t uiComma = strBinding.find(',');
    const std::size_t uiClose = strBinding.find(')');
    if (uiComma == std::string::npos || uiClose == std::string::npos || uiClose < uiComma)
        return std::string();
    // In "(SINGLE, KEY_M )" the comma is at 7 and the bracket at 15, so 7 characters from 8 on are
    // taken, " KEY_M ", and then trimmed. Text with a second comma keeps it, and so matches no key
    // name later.
    std::string strKey = strBinding.substr(uiComma + 1, uiClose - uiComma - 1);
    Sdk::TrimLeft(&strKey, " ");
    Sdk::TrimRight(&strKey, " ");
    return strKey;
}
} // namespace

// The pointer stays owned here and is valid until ReleaseActionKeyTable; a call after that makes a
// new, empty table.
CActionKeyTable* GetActionKeyTable()
{
    std::unique_ptr<CActionKeyTable>& pTable = Table();
    if (!pTable)
        pTable = std::make_unique<CActionKeyTable>();
    return pTable.get();
}

void ReleaseActionKeyTable()
{
    Table().reset();
}

const char* GetShortcutActionName(std::int32_t iAction)
{
    return iAction >= 0 && iAction < SHORTCUT_COUNT ? ACTION_NAMES[iAction] : nullptr;
}

std::int32_t KeyDisplayIndexFromName(const std::string& strName)
{
    // The match is exact, including case: "KEY_M" gives 22, while an empty or unknown name gives
    // -1.
    for (std::size_t uiIndex = 0; uiIndex < std::size(KEY_NAMES); ++uiIndex)
    {
        if (strName == KEY_NAMES[uiIndex])
            return static_cast<std::int32_t>(uiIndex);
    }
    return -1;
}

const char* GetKeyDisplayName(std::int32_t iIndex)
{
    // The size is cast to a signed type so that the index is compared as a signed number; an index
    // outside the list gives null.
    return iIndex >= 0 && iIndex < static_cast<std::int32_t>(std::size(KEY_NAMES)) ? KEY_NAMES[iIndex] : nullptr;
}

void ActionKeyShortcuts::ReadBindings(const Sdk::CDataTree& kContext)
{
    CActionKeyTable& table = *GetInstance();
    // An action with no binding, or with a key name not in the list, keeps its present entry.
    // Reading a second context therefore replaces only what that context binds.
    for (std::int32_t iAction = 0; iAction < SHORTCUT_COUNT; ++iAction)
    {
        const Sdk::CDataTree* pBinding = FindBinding(kContext, iAction);
        if (pBinding == nullptr)
            continue;
        const std::int32_t iKey = KeyDisplayIndexFromName(SingleKeyName(pBinding->GetString()));
        if (iKey != -1)
            table[iAction] = iKey;
    }
}

std::int32_t ActionKeyShortcuts::GetKey(std::int32_t iAction)
{
    const CActionKeyTable& table = *GetInstance();
    // Looking up with find adds no entry for an unbound action. Such an action answers 0, which is
    // also the index of KEY_0.
    const auto it = table.find(iAction);
    return it != table.end() ? it->second : 0;
}
} // namespace Thalk
