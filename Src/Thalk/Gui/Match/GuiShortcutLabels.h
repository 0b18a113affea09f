#pragma once

#include <cstdint>

namespace Thalk
{
// The shortcut actions whose keys the HUD's buttons show, 0 "OpenMap" to 17
// "ManipulateAction"; 18 "Unknown" for a null or unlisted name. Without
// regard to case: the bindings write "UseFx1" for "UseFX1".
constexpr std::int32_t SHORTCUT_ACTION_COUNT = 19;
std::int32_t GetShortcutActionIndex(const char* szName);
const char* GetShortcutActionIndexName(std::int32_t iIndex);
} // namespace Thalk
