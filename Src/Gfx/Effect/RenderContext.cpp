#include "Gfx/Effect/RenderContext.h"

#include <array>

namespace Gfx
{
namespace
{
std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> auiTable{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t uiValue = i;
        for (int iBit = 0; iBit < 8; ++iBit)
            uiValue = (uiValue & 1) ? (uiValue >> 1) ^ 0xEDB88320u : uiValue >> 1;
        auiTable[i] = uiValue;
    }
    return auiTable;
}
} // namespace

uint32_t GetRenderContextId(const char* szName)
{
    static const std::array<uint32_t, 256> s_auiTable = MakeCrcTable();
    uint32_t uiCrc = 0;
    for (const unsigned char* puc = reinterpret_cast<const unsigned char*>(szName ? szName : ""); *puc; ++puc)
        uiCrc = s_auiTable[(uiCrc ^ *puc) & 0xFF] ^ (uiCrc >> 8);
    return ~uiCrc;
}
} // namespace Gfx
