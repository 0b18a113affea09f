#include "Thalk/UserData/Saves.h"
#include "Sdk/Data/Database.h"
#include "Sdk/File/System.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"
#include "Thalk/DB/Databases.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
void WriteSave(const fs::path& path, const std::string& strName)
{
    fs::create_directories(path.parent_path());
    Sdk::CDatabase database;
    ASSERT_TRUE(database.Open(path.string()));
    ASSERT_TRUE(database.ExecuteScript(
        "CREATE TABLE SavedGameInfo (ID INTEGER, strName TEXT, strSaveDate INTEGER, Other TEXT,"
        " Championship_strTeamName TEXT, Championship_idTeamLogo INTEGER, Championship_iCurrentDay INTEGER,"
        " Championship_iCurrentSeason INTEGER, Championship_iTeamCash INTEGER, Championship_iTeamValue INTEGER,"
        " Championship_iTeamPopularity INTEGER);"));
    if (!strName.empty())
    {
        ASSERT_TRUE(database.ExecuteBound("INSERT INTO SavedGameInfo VALUES (1, ?, 20261226, 'x', 'Wolves', 3, 12,"
                                          " 2, 5000, 7000, 80);",
                                          {strName}));
    }
    database.Close();
}

class Saves : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fileSystem.Init());
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        ASSERT_TRUE(m_databases.Create(Sdk::CPath(), nullptr, nullptr));
        m_places.pDataFS = &m_fileSystem;
        m_places.pDatabases = &m_databases;
        m_places.predefinedFolder = Sdk::CPath((m_dir / "User/Predefined").string());
        m_places.slotFolders[0] = Sdk::CPath((m_dir / "User/Slot0").string());
        fs::create_directories(m_dir / "User/Predefined");
    }
    void TearDown() override
    {
        m_databases.Release();
        m_fileSystem.Release();
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    Thalk::CDatabases m_databases;
    Thalk::CSaves::SPlaces m_places;
    ::Test::COutputCapture m_output;
};
} // namespace

TEST(SaveFileNames, OnlyVisibleDatabasesOfThePlayerCount)
{
    for (const auto& [szName, bSave] : std::vector<std::pair<const char*, bool>>{
             {"a.db", true}, {".hidden.db", false}, {"__Thalk__x.db", false}, {"notes.txt", false}, {"db", false}})
        EXPECT_EQ(Thalk::IsSaveFileName(szName), bSave) << szName;
}

TEST_F(Saves, ASlotListsItsSaveDatabasesByTheNameTheyHold)
{
    WriteSave(m_dir / "User/Slot0/a.db", "My campaign");
    WriteSave(m_dir / "User/Slot0/.hidden.db", "hidden");
    WriteSave(m_dir / "User/Slot0/__Thalk__x.db", "ours");
    WriteSave(m_dir / "User/Slot0/empty.db", "");
    m_dir.WriteFile("User/Slot0/notes.txt", "not a save");
    m_dir.WriteFile("User/Slot0/broken.db", "not a database at all");
    Thalk::CSaves saves;
    std::vector<Thalk::CSavedGameInfo> vList;
    saves.SetPlaces(m_places);
    ASSERT_TRUE(saves.ListSavedGames(0, vList, nullptr));
    ASSERT_EQ(vList.size(), 3u);
    EXPECT_EQ(vList[0].m_strName, "My campaign");
    EXPECT_EQ(vList[0].m_strTeamName, "Wolves");
    EXPECT_EQ(vList[0].m_iTeamPopularity, 80);
    EXPECT_EQ(vList[1].m_strName, "broken") << "a file that does not read keeps its name";
    EXPECT_EQ(vList[2].m_strName, "empty");
    EXPECT_GT(vList[2].m_iYear, 2000) << "and its date";
}

TEST_F(Saves, PredefinedSavesAreCopiedOnceAndAtStartUpNothingIsListed)
{
    WriteSave(m_dir / "Data/DB/Predefined/Tutorial.db", "Tutorial");
    Thalk::CSaves saves;
    std::vector<Thalk::CSavedGameInfo> vList;
    saves.SetPlaces(m_places);
    ASSERT_TRUE(saves.ListSavedGames(0, vList, nullptr));
    ASSERT_TRUE(fs::exists(m_dir / "User/Predefined/Tutorial.db"));
    const std::string strCopied = ::Test::CTempDir::ReadFile(m_dir / "User/Predefined/Tutorial.db");
    WriteSave(m_dir / "Data/DB/Predefined/Tutorial2.db", "Other");
    fs::rename(m_dir / "Data/DB/Predefined/Tutorial2.db", m_dir / "Data/DB/Predefined/Tutorial.db");
    ASSERT_TRUE(saves.ListSavedGames(0, vList, nullptr));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_dir / "User/Predefined/Tutorial.db"), strCopied);

    Thalk::CSaves atStartUp;
    Thalk::CSaves::SPlaces places = m_places;
    places.pDatabases = nullptr;
    ASSERT_TRUE(atStartUp.Init(places));
    for (int i = 0; i < Thalk::CSaves::SLOT_COUNT; ++i)
        EXPECT_TRUE(atStartUp.GetList(i).empty());
}
