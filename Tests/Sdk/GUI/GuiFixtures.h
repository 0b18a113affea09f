#pragma once

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Test
{
// An uncompressed 32-bit TGA, rows from the top, of one colour (BGRA bytes).
inline std::string MakeTga(unsigned int uiWidth, unsigned int uiHeight, std::uint32_t uiArgb)
{
    std::string strData(18, '\0');
    strData[2] = 2;
    strData[12] = static_cast<char>(uiWidth & 0xFF);
    strData[13] = static_cast<char>(uiWidth >> 8);
    strData[14] = static_cast<char>(uiHeight & 0xFF);
    strData[15] = static_cast<char>(uiHeight >> 8);
    strData[16] = 32;
    strData[17] = 0x28;
    for (unsigned int i = 0; i < uiWidth * uiHeight; ++i)
    {
        strData.push_back(static_cast<char>(uiArgb & 0xFF));
        strData.push_back(static_cast<char>((uiArgb >> 8) & 0xFF));
        strData.push_back(static_cast<char>((uiArgb >> 16) & 0xFF));
        strData.push_back(static_cast<char>(uiArgb >> 24));
    }
    return strData;
}

// A file system whose data folder is "<temp>/Data".
inline void InitTestFileSystem(Sdk::CFileSystem& fileSystem, const CTempDir& dir)
{
    fileSystem.Init();
    fileSystem.GetConfig()->SetCurrentDirectory(dir.Path().string());
    fileSystem.GetConfig()->SetDataDirectory("Data");
}

// Whether a line of the captured log holds the text.
inline bool LogContains(const CCaptureLog& log, const std::string& strPart)
{
    const std::vector<std::string> texts = log.m_output.Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& strText) { return strText.find(strPart) != std::string::npos; });
}

inline std::unique_ptr<Sdk::CDataTree> ParseSettings(Sdk::CFileSystem& fileSystem, const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(&fileSystem, strXml, false, false));
}
} // namespace Test
