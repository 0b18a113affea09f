#include "Sdk/Sound/DataFile.h"

#include "Sdk/File/System.h"

#include <cstring>

namespace Sdk
{
bool IsSafeDataName(const std::string& strName)
{
    if (strName.empty() || strName[0] == '/' || strName[0] == '\\' || strName.find(':') != std::string::npos)
        return false;
    std::size_t uiStart = 0;
    while (uiStart <= strName.size())
    {
        std::size_t uiEnd = strName.find_first_of("/\\", uiStart);
        if (uiEnd == std::string::npos)
            uiEnd = strName.size();
        if (strName.compare(uiStart, uiEnd - uiStart, "..") == 0)
            return false;
        uiStart = uiEnd + 1;
    }
    for (char c : strName)
    {
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

bool LoadDataFile(CFileSystem& fileSystem, const CPath& path, std::uint32_t uiMaxBytes,
                  std::vector<std::uint8_t>& vBytes)
{
    std::unique_ptr<CFileBase> pFile = fileSystem.LoadFile(path, FILE_READ, FILE_WHOLE_BUFFER);
    if (!pFile || !pFile->IsGood())
        return false;
    const std::uint32_t uiSize = pFile->GetDataSize();
    if (uiSize > uiMaxBytes)
        return false;
    vBytes.resize(uiSize);
    if (uiSize > 0)
        std::memcpy(vBytes.data(), pFile->GetBuffer(), uiSize);
    return true;
}
} // namespace Sdk
