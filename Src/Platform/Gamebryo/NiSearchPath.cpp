#include "Platform/Gamebryo/NiSearchPath.h"

#include <algorithm>
#include <cstring>

bool NiSearchPath::GetNextSearchPath(char* pcPath, size_t uiPathSize)
{
    switch (m_uiNextPath++)
    {
    case 0:
        CopyPath(m_strFilePath, pcPath, uiPathSize);
        return true;
    case 1:
        CopyPath(GetFolder(m_strReferencePath) + m_strFilePath, pcPath, uiPathSize);
        return true;
    default:
        return false;
    }
}

void NiSearchPath::CopyPath(const std::string& strPath, char* pcPath, size_t uiPathSize)
{
    if (!pcPath || uiPathSize == 0)
        return;
    const size_t uiLength = std::min(strPath.size(), std::min(uiPathSize, MAX_PATH_LENGTH) - 1);
    std::memcpy(pcPath, strPath.data(), uiLength);
    pcPath[uiLength] = '\0';
}

std::string NiSearchPath::GetFolder(const std::string& strPath)
{
    const size_t uiSlash = strPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? std::string() : strPath.substr(0, uiSlash + 1);
}
