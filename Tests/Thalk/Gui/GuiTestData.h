#pragma once

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileTestSupport.h"
#include "Sdk/File/System.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace GuiTest
{
inline std::string ReadProjectFile(const std::string& strName)
{
    std::ifstream in(std::string(SKARVEL_PROJECT_DIR) + "/" + strName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's GUI data copied under "<folder>/Data/Gui", a file system on that
// data folder, and the game's configuration. The test layout is only in the
// archive "Data/Gui/Tests.zip" (an archive stands for the folder that holds
// it), so it loads as "Data/Gui/Tests/AllTypes.layout" or not at all.
inline std::unique_ptr<Sdk::CDataTree> LoadGameData(Sdk::CFileSystem& fileSystem, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "Data");
    std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", folder / "Data/Gui",
                          std::filesystem::copy_options::recursive);
    fileSystem.Init();
    fileSystem.GetConfig()->SetCurrentDirectory(folder.string());
    fileSystem.GetConfig()->SetDataDirectory("Data");
    FileTest::WriteZip((folder / "Data/Gui/Tests.zip").string(),
                       {{"Tests/AllTypes.layout", ReadProjectFile("Tests/Thalk/Gui/Data/AllTypes.layout")}});
    if (!fileSystem.AddArchive(Sdk::CPath((folder / "Data/Gui/Tests.zip").string())))
        return nullptr;
    return std::unique_ptr<Sdk::CDataTree>(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        &fileSystem, ReadProjectFile("Data/Config.xml"), false, false));
}

inline Sdk::CPath TestLayoutPath(const std::filesystem::path& folder)
{
    return Sdk::CPath((folder / "Data/Gui/Tests/AllTypes.layout").string());
}
} // namespace GuiTest
