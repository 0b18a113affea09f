#pragma once

#include <cstdint>

namespace Gfx
{
// No render context set (the engine renderer's value when none is).
constexpr uint32_t RENDER_CONTEXT_NONE = 0xFFFFFFFF;

// The id of a render context name: CRC-32 of its bytes (unsigned) with the
// register starting at 0 and complemented at the end. The object loader keys
// its cache on the same checksum of file names.
uint32_t GetRenderContextId(const char* szName);
} // namespace Gfx
