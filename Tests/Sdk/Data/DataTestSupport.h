#pragma once

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Test
{
// The process's output for one test: keeps every formatted message.
class CWarningCapture : public Sdk::COutput
{
public:
    void Output(const std::string& strLine) override { m_vstrLines.push_back(strLine); }

    bool Contains(const std::string& strPart) const
    {
        for (const std::string& strLine : m_vstrLines)
        {
            if (strLine.find(strPart) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<std::string> m_vstrLines;
};

// One line per node, "name=value", indented by depth: equal trees dump equal.
inline std::string DumpTree(const Sdk::CDataTree& node, int iDepth = 0)
{
    std::string strOut = std::string(size_t(iDepth) * 2, ' ') + node.m_strName + "=" + node.GetString() + "\n";
    for (int i = 0; i < node.GetNbChildren(); ++i)
        strOut += DumpTree(*node.GetChildAt(i), iDepth + 1);
    return strOut;
}

// A file system whose data folder is "data" under a temporary folder.
class CDataFolder
{
public:
    CDataFolder()
    {
        std::filesystem::create_directories(m_dir.Path() / "data");
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_fileSystem.GetConfig()->SetDataDirectory("data");
    }
    ~CDataFolder() { m_fileSystem.Release(); }

    // The name a caller loads for a file of the data folder.
    Sdk::CPath DataPath(const std::string& strName) const { return m_fileSystem.GetFullPath(Sdk::CPath(strName)); }
    // Writes a file into the data folder and answers its name.
    Sdk::CPath Data(const std::string& strName, const std::string& strContent) const
    {
        m_dir.WriteFile("data/" + strName, strContent);
        return DataPath(strName);
    }

    CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
};

inline Sdk::CDataTree* AddNode(Sdk::CDataTree& parent, const std::string& strName, const std::string& strText = "")
{
    auto* pNode = new Sdk::CDataTree(strName);
    pNode->m_Value.SetFromString(strText);
    parent.AddChild(pNode);
    return pNode;
}
} // namespace Test
