#pragma once

#include "Sdk/Common/AssertCapture.h"
#include "Sdk/File/FileBase.h"
#include "Support/OutputCapture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Helpers of the file tests.
namespace FileTest
{
const std::string DATA = SKARVEL_FILE_TEST_DATA;

// The bytes a file holds in its buffer; "<null>" for no file.
inline std::string Content(const std::unique_ptr<Sdk::CFileBase>& pFile)
{
    if (!pFile)
        return "<null>";
    if (!pFile->GetBuffer())
        return "";
    return std::string(reinterpret_cast<const char*>(pFile->GetBuffer()), pFile->GetDataSize());
}

inline bool AnyContains(const std::vector<std::string>& texts, const std::string& strPart)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& strText) { return strText.find(strPart) != std::string::npos; });
}

// Writes a zip archive with the given entries (deflated), in order.
void WriteZip(const std::string& strPath, const std::vector<std::pair<std::string, std::string>>& entries);
} // namespace FileTest
