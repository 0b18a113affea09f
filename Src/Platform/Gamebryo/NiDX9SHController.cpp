/*
 * Keeps named blocks of bytes in one process-wide map, which the static methods fill, copy from
 * and clear.
 */
#include "Platform/Gamebryo/NiDX9SHController.h"

#include <cstring>

NiImplementRTTI(NiDX9SHController, NiTimeController);

namespace
{
std::map<std::string, std::vector<uint8_t>>& GetConstants()
{
    // Built on first use, so static initialisers elsewhere can already store values.
    static std::map<std::string, std::vector<uint8_t>> s_kConstants;
    return s_kConstants;
}
} // namespace

bool NiShaderConstants::UpdateGlobalShaderConstant(const std::string& strName, unsigned int uiSize, const void* pvData)
{
    // A null pointer is fine with size 0: that stores an empty block, which reads back like a name
    // never set.
    if (strName.empty() || (uiSize && !pvData))
        return false;
    const uint8_t* pucData = static_cast<const uint8_t*>(pvData);
    GetConstants()[strName].assign(pucData, pucData + uiSize);
    return true;
}

std::vector<uint8_t> NiShaderConstants::GetGlobalShaderConstant(const std::string& strName)
{
    auto it = GetConstants().find(strName);
    return it == GetConstants().end() ? std::vector<uint8_t>() : it->second;
}

void NiShaderConstants::RemoveAll()
{
    GetConstants().clear();
}
