#include "ModelBuilder.h"

#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Support/FullDisk.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
namespace fs = std::filesystem;

bool SaveModel(const std::string& strPath)
{
    NiStream kStream;
    kStream.InsertObject(ModelGen::MakeBox("Box", 1.0f));
    return kStream.Save(strPath.c_str());
}

bool SaveAnimations(const std::string& strPath)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->SetModelPath("Wizard.nif");
    spTool->AddSequence(3, "Wizard_walk.kf", 0);
    return spTool->SaveFile(strPath.c_str()) == NiKFMTool::KFM_SUCCESS;
}

struct SWriter
{
    const char* szName;
    std::function<bool(const std::string&)> fnSave;
};

const SWriter WRITERS[] = {{"model.nif", &SaveModel}, {"actor.kfm", &SaveAnimations}};

// A full disk, a full device or a file named as a temporary might be: the old
// file stays byte for byte, nothing is left beside it, and the save says so.
TEST(EngineFileSave, FailedSavesKeepTheOldFileAndLeaveNoTemporary)
{
    for (const SWriter& writer : WRITERS)
    {
        SCOPED_TRACE(writer.szName);
        ::Test::CTempDir kDir;
        const fs::path target = kDir.Path() / writer.szName;
        const std::string strOld = "the player's old file";
        kDir.WriteFile(writer.szName, strOld);
        // A file of the player's that only looks like a temporary is no temporary.
        kDir.WriteFile(std::string(writer.szName) + ".tmp", "keep");

        EXPECT_EQ(::Test::SaveUnderFileSizeLimit([&] { return writer.fnSave(target.string()); }, 16), 0);
        EXPECT_EQ(::Test::CTempDir::ReadFile(target), strOld);
        EXPECT_EQ(::Test::NamesIn(kDir.Path()),
                  (std::vector<std::string>{writer.szName, std::string(writer.szName) + ".tmp"}));

        const fs::path full = kDir.Path() / (std::string("full-") + writer.szName);
        fs::create_symlink("/dev/full", full);
        EXPECT_FALSE(writer.fnSave(full.string()));
        EXPECT_TRUE(fs::is_symlink(full)) << "the link to the device is no file to replace";

        ASSERT_TRUE(writer.fnSave(target.string()));
        EXPECT_NE(::Test::CTempDir::ReadFile(target), strOld);
        EXPECT_EQ(::Test::CTempDir::ReadFile(target.string() + ".tmp"), "keep");
    }
}
} // namespace
