/*
 * Sets up what GUI tests share: a file system working in a temporary folder, a text search in a
 * captured log, and a settings tree parsed from a string.
 */
#pragma once

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"
#include "Support/TgaFiles.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Test
{
// A file system whose data folder is "<temp>/Data".
inline void InitTestFileSystem(Sdk::CFileSystem& fileSystem, const CTempDir& dir)
{
    // Init goes first, because it resets the configuration that the next two calls fill in.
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

// Parses the XML straight from memory, so a test needs no settings file. The caller owns the
// returned tree.
inline std::unique_ptr<Sdk::CDataTree> ParseSettings(Sdk::CFileSystem& fileSystem, const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(&fileSystem, strXml, false, false));
}
} // namespace Test
