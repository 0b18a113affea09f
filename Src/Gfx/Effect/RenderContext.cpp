#include "Gfx/Effect/RenderContext.h"

#include "Platform/Gamebryo/FXEffectFramework.h"

namespace Gfx
{
// The effect shaders key their context setups on the same id.
uint32_t GetRenderContextId(const char* szName)
{
    return ::GetRenderContextId(szName);
}
} // namespace Gfx
