// One settings document on every road the kit loads data from: the disk, a
// zip archive, a RAR archive and the compiled-in table, through its codec
// layers (scrambled, then Blowfish) and its links (into another xml document
// and into a cfg document); then saved as xml, cfg and csv and read back.

#include "DataTestSupport.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace Test
{
void RegisterSettingsDataFiles(Sdk::CEmbeddedFileTable& table);
}

namespace
{
using Tree = std::unique_ptr<Sdk::CDataTree>;

const std::filesystem::path FIXTURES = SKARVEL_SETTINGS_TEST_DATA;

const char EXPECTED_SETTINGS[] = "=\n"
                                 "  Output=\n"
                                 "    Type=File\n"
                                 "    Level=240\n"
                                 "  Title=Caf\xE9 <Skarvel>\n"
                                 "  Video=\n"
                                 "    Width=800\n"
                                 "    Height=600\n"
                                 "    Fullscreen=1\n"
                                 "    Camera=\n"
                                 "      Position=(1,2.5,-3)\n"
                                 "    Keys=\n"
                                 "      Jump=Space\n"
                                 "      Fire=Mouse1\n"
                                 "      Title=My Game  \n"
                                 "  Speed=1.5\n"
                                 "  BigFiles=(Gui.zip,Sound.rar)\n";

enum ESource
{
    SOURCE_DISK,
    SOURCE_ZIP,
    SOURCE_RAR,
    SOURCE_COMPILED_IN,
};

// A data folder "data" in a temporary folder, holding the settings loose or as
// one archive.
class SettingsRoad : public testing::TestWithParam<ESource>, protected ::Test::CDataFolder
{
protected:
    void PutLoose()
    {
        std::filesystem::copy(FIXTURES / "Data", m_dir.Path() / "data", std::filesystem::copy_options::recursive);
    }
    void PutArchive(const std::string& strName)
    {
        std::filesystem::copy_file(FIXTURES / strName, m_dir.Path() / "data" / strName);
        ASSERT_TRUE(m_fileSystem.AddArchive(m_fileSystem.GetFullPath(Sdk::CPath(strName))));
    }

    // The same load for every road the file system offers.
    Tree LoadSettings()
    {
        return Tree(Sdk::CDataTreeFile::GetInstance().Load(&m_fileSystem, Sdk::CPath("Settings.xml"), Sdk::FORMAT_XML,
                                                           false, true));
    }
};

void ExpectTypedSettings(const Sdk::CDataTree& settings)
{
    EXPECT_EQ("File", settings.GetChildString("output\\TYPE"));
    EXPECT_EQ(240, settings.GetChildUShort("Output/Level"));
    EXPECT_EQ(800, settings.GetChildInt("Video/Width"));
    EXPECT_EQ(32, settings.GetChildInt("Video/Depth", 32));
    EXPECT_FLOAT_EQ(1.5f, settings.GetChildFloat("Speed"));
    EXPECT_FLOAT_EQ(1.0f, settings.GetChildFloat("Gamma", 1.0f));
    EXPECT_TRUE(settings.GetChildBool("Video/Fullscreen", false));
    EXPECT_TRUE(settings.GetChildBool("Video/VSync", true));
    const Sdk::Math::CVector3 vCamera = settings.GetChildVector3("Video/Camera/Position", {0, 0, 0});
    EXPECT_FLOAT_EQ(2.5f, vCamera.y);
    EXPECT_FLOAT_EQ(-3.0f, vCamera.z);
    EXPECT_EQ((std::vector<std::string>{"Gui.zip", "Sound.rar"}), settings.GetChildStringList("BigFiles"));
    EXPECT_EQ("Space", settings.GetChild("Video", "Keys", "Jump")->GetString());
    EXPECT_EQ("none", settings.GetChildString("Video/Keys/Crouch", "none"));
}

// Leaves named by their whole path under one root: what cfg can hold.
void Flatten(const Sdk::CDataTree& node, const std::string& strPath, Sdk::CDataTree& flat)
{
    for (int i = 0; i < node.GetNbChildren(); ++i)
    {
        const Sdk::CDataTree& child = *node.GetChildAt(i);
        const std::string strChildPath = strPath.empty() ? child.m_strName : strPath + "/" + child.m_strName;
        if (child.GetNbChildren() == 0)
            ::Test::AddNode(flat, strChildPath, child.GetString());
        else
            Flatten(child, strChildPath, flat);
    }
}
} // namespace

TEST_P(SettingsRoad, LoadsThroughCodecsAndLinksAndReadsTyped)
{
    Tree pSettings;
    switch (GetParam())
    {
    case SOURCE_DISK:
        PutLoose();
        pSettings = LoadSettings();
        break;
    case SOURCE_ZIP:
        PutArchive("Settings.zip");
        pSettings = LoadSettings();
        break;
    case SOURCE_RAR:
        PutArchive("Settings.rar");
        pSettings = LoadSettings();
        break;
    case SOURCE_COMPILED_IN:
    {
        // The table holds the document itself; its links name documents of
        // the file system, as on every other road.
        PutLoose();
        std::filesystem::remove(m_dir.Path() / "data" / "Settings.xml");
        ::Test::RegisterSettingsDataFiles(Sdk::GetEmbeddedFileTable());
        ASSERT_TRUE(Sdk::HasEmbeddedFile("Data/Settings.xml"));
        std::string strText;
        ASSERT_TRUE(Sdk::BuildEmbeddedFile("data/settings.xml", strText));
        pSettings = Tree(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(&m_fileSystem, strText, Sdk::FORMAT_XML, false, true));
        // Opened from the table alone, there is no file system to follow
        // links into: the document comes with its link node.
        const Tree pAlone(Sdk::OpenEmbeddedFile("Data\\Settings.xml"));
        ASSERT_TRUE(pAlone);
        EXPECT_EQ("Video/Video.xml", pAlone->GetChildString("Video/link"));
        break;
    }
    }
    ASSERT_TRUE(pSettings);
    EXPECT_EQ(EXPECTED_SETTINGS, ::Test::DumpTree(*pSettings));
    ExpectTypedSettings(*pSettings);
}

std::string SourceName(const testing::TestParamInfo<ESource>& info)
{
    const char* const NAMES[] = {"Disk", "Zip", "Rar", "CompiledIn"};
    return NAMES[info.param];
}

INSTANTIATE_TEST_SUITE_P(Sources, SettingsRoad,
                         testing::Values(SOURCE_DISK, SOURCE_ZIP, SOURCE_RAR, SOURCE_COMPILED_IN), SourceName);

class SettingsSaved : public SettingsRoad
{
};

TEST_F(SettingsSaved, XmlCfgAndCsvLoadBackEqual)
{
    PutLoose();
    const Tree pSettings = LoadSettings();
    ASSERT_TRUE(pSettings);
    const Sdk::CDataTreeFile& file = Sdk::CDataTreeFile::GetInstance();

    // xml, plain and wrapped: the same tree.
    for (int iCodec : {-1, 0, 1})
    {
        SCOPED_TRACE(iCodec);
        const Sdk::CPath path = m_fileSystem.GetFullPath(Sdk::CPath("Saved.xml"));
        ASSERT_TRUE(file.Save(pSettings.get(), "Game", &m_fileSystem, path, iCodec, false));
        const Tree pBack(file.LoadByExtension(&m_fileSystem, path, false, true));
        ASSERT_TRUE(pBack);
        EXPECT_EQ(EXPECTED_SETTINGS, ::Test::DumpTree(*pBack));
    }

    // cfg: one line per leaf, the leaf named by its path below the document.
    const Sdk::CPath cfgPath = m_fileSystem.GetFullPath(Sdk::CPath("Saved.cfg"));
    ASSERT_TRUE(file.Save(pSettings.get(), "Game", &m_fileSystem, cfgPath, -1, false));
    const Tree pCfg(file.LoadByExtension(&m_fileSystem, cfgPath, false, true));
    ASSERT_TRUE(pCfg);
    Sdk::CDataTree flat;
    Flatten(*pSettings, "", flat);
    EXPECT_EQ(::Test::DumpTree(flat), ::Test::DumpTree(*pCfg));
    EXPECT_EQ(1, pCfg->CountChildren("Video/Keys/Title")) << "a path name is one node, found by counting";
    // A flat tree goes through cfg unchanged.
    const Sdk::CPath flatPath = m_fileSystem.GetFullPath(Sdk::CPath("Flat.cfg"));
    ASSERT_TRUE(file.Save(pCfg.get(), "Game", &m_fileSystem, flatPath, -1, false));
    const Tree pFlatBack(file.LoadByExtension(&m_fileSystem, flatPath, false, true));
    ASSERT_TRUE(pFlatBack);
    EXPECT_EQ(::Test::DumpTree(*pCfg), ::Test::DumpTree(*pFlatBack));
}

TEST_F(SettingsSaved, CsvHoldsTheRowsOfADump)
{
    // The key bindings as a one-table dump; there is no csv reader, so the
    // written table is read back here, line by line.
    PutLoose();
    const Tree pSettings = LoadSettings();
    ASSERT_TRUE(pSettings);
    Sdk::CDataTree dump;
    Sdk::CDataTree* pTable = ::Test::AddNode(*::Test::AddNode(dump, "db"), "Keys");
    const Sdk::CDataTree* pKeys = pSettings->GetChild("Video/Keys");
    ASSERT_NE(nullptr, pKeys);
    for (int i = 0; i < pKeys->GetNbChildren(); ++i)
    {
        Sdk::CDataTree* pRow = ::Test::AddNode(*pTable, "row");
        ::Test::AddNode(*pRow, "id", std::to_string(i));
        ::Test::AddNode(*pRow, "szKey", pKeys->GetChildAt(i)->m_strName);
        ::Test::AddNode(*pRow, "szValue", pKeys->GetChildAt(i)->GetString());
    }
    const Sdk::CPath path = m_fileSystem.GetFullPath(Sdk::CPath("Keys.csv"));
    ASSERT_TRUE(Sdk::CDataTreeFile::GetInstance().Save(&dump, "Export", &m_fileSystem, path, -1, false));

    std::istringstream lines(::Test::CTempDir::ReadFile(path.ToString()));
    std::string strLine;
    ASSERT_TRUE(std::getline(lines, strLine));
    EXPECT_EQ("\"id\";\"szKey\";\"szValue\"", strLine);
    for (int i = 0; i < pKeys->GetNbChildren(); ++i)
    {
        ASSERT_TRUE(std::getline(lines, strLine));
        const Sdk::CDataTree* pKey = pKeys->GetChildAt(i);
        EXPECT_EQ(std::to_string(i) + ";\"" + pKey->m_strName + "\";\"" + pKey->GetString() + "\"", strLine);
    }
    ASSERT_TRUE(std::getline(lines, strLine));
    EXPECT_EQ("", strLine);
    EXPECT_FALSE(std::getline(lines, strLine));
}
