/*
 * Runs the game's databases on real files in temporary folders: a user database built by copying
 * chosen tables from the main one, the statements made for that copy, the age check on the user
 * file, and the whole set filled from a script and dumped from Lua. The build tests share a
 * fixture with a small main database, and get their table lists from a provider that returns a
 * fixed list. Attaching shows as a database named MainDB on the user connection, which must be
 * gone after a build whether it worked or not.
 */
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/Script/Script.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"
#include "Thalk/DB/Databases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Thalk::SDatabaseTableCopy;

namespace
{
// Hands the same fixed table list to whichever user database asks, so that each test states its
// copies in one line.
class CTables : public Thalk::CDatabaseTableProvider
{
public:
    explicit CTables(std::vector<SDatabaseTableCopy> vTables) : m_vTables(std::move(vTables)) {}
    void FillTables(Thalk::CDatabaseUser*, std::vector<SDatabaseTableCopy>& vTables) override
    {
        // Adds to the list and leaves what the caller already had in it.
        vTables.insert(vTables.end(), m_vTables.begin(), m_vTables.end());
    }

private:
    std::vector<SDatabaseTableCopy> m_vTables;
};

// Gives the first column of the first row. A query that is not valid or has no row also gives 0,
// so an expected 0 alone does not prove that the query ran.
int CountRows(Sdk::CDatabase& database, const std::string& strSQL)
{
    Sdk::CDatabaseQueryScope query(&database, strSQL);
    int iCount = 0;
    if (query.IsValid() && query->Step())
        query->GetColumnInt(0, iCount);
    return iCount;
}

// A main database in a folder whose name holds a quote, the way a player's
// folder may.
class GameDatabases : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to exist before the database file can be created in it.
        fs::create_directories(m_folder);
        ASSERT_TRUE(m_main.OpenWithLog(Sdk::CPath((m_folder / "Main.db").string()), nullptr));
        ASSERT_TRUE(m_main.ExecuteScript("CREATE TABLE [Items] ([ID] INTEGER, [Name] TEXT DEFAULT '[none]');"
                                         "INSERT INTO Items VALUES (1, 'sword'), (2, 'shield'), (3, 'bow');"
                                         "CREATE TABLE Heroes (ID INTEGER, Name TEXT);"
                                         "INSERT INTO Heroes VALUES (1, 'Ulf');"));
    }
    void TearDown() override
    {
        // Both files are closed while their folder still exists; the members are destroyed only
        // after this.
        m_user.CloseDatabase();
        m_main.CloseDatabase();
    }

    ::Test::CTempDir m_dir;
    // Built from m_dir, so it must stay declared after it.
    const fs::path m_folder = m_dir / "it's \"mine\"";
    Thalk::CDatabaseMain m_main;
    Thalk::CDatabaseUser m_user;
    ::Test::COutputCapture m_output;
};
} // namespace

TEST_F(GameDatabases, AUserDatabaseCopiesTheTablesItIsGivenFromTheMainOne)
{
    // Of the rows 1, 2 and 3 the filter keeps 2 and 3, hence the count of 2 below; the empty
    // filter copies the one hero.
    CTables tables({{"Items", "ID >= 2", "MyItems"}, {"Heroes", "", "Heroes"}});
    ASSERT_TRUE(m_user.CreateNew(&m_main, Sdk::CPath((m_folder / "User.db").string()), &tables, nullptr));
    EXPECT_EQ(CountRows(m_user, "SELECT COUNT(*) FROM MyItems"), 2);
    EXPECT_EQ(CountRows(m_user, "SELECT COUNT(*) FROM Heroes"), 1);
    EXPECT_EQ(CountRows(m_user, "SELECT COUNT(*) FROM pragma_database_list WHERE name = 'MainDB'"), 0)
        << "detached again";
    // A target that exists copies nothing, not even missing rows.
    ASSERT_TRUE(m_main.ExecuteDML("INSERT INTO Items VALUES (4, 'axe')"));
    // Row 4 matches the filter too, but MyItems is already there, so the count stays at 2.
    ASSERT_TRUE(m_user.BuildFromMain(&m_main, &tables));
    EXPECT_EQ(CountRows(m_user, "SELECT COUNT(*) FROM MyItems"), 2);
}

TEST_F(GameDatabases, AFailedBuildRollsBackAndDetaches)
{
    // The good table comes first, so that there is something to roll back when the second one
    // fails.
    CTables tables({{"Heroes", "", "Heroes"}, {"NoSuchTable", "", "Other"}});
    // Opened empty and not through CreateNew, so that the result of BuildFromMain itself is seen.
    ASSERT_TRUE(m_user.OpenWithLog(Sdk::CPath((m_folder / "User.db").string()), nullptr));
    EXPECT_FALSE(m_user.BuildFromMain(&m_main, &tables));
    EXPECT_TRUE(m_output.Contains("Unexpected error in database initialization"));
    EXPECT_FALSE(m_user.HasTable("Heroes")) << "the tables made before the failure are rolled back";
    EXPECT_EQ(CountRows(m_user, "SELECT COUNT(*) FROM pragma_database_list WHERE name = 'MainDB'"), 0);
    CTables good({{"Heroes", "", "Heroes"}});
    EXPECT_TRUE(m_user.BuildFromMain(&m_main, &good)) << "the next build attaches again";

    // Names that are not plain table names never reach a statement.
    CTables hostile({{"Heroes; DROP TABLE Items", "", "X"}});
    EXPECT_FALSE(m_user.BuildFromMain(&m_main, &hostile));
    EXPECT_TRUE(m_main.HasTable("Items"));
}

TEST(GameDatabaseStatements, BracketsGoAndTheFilterBecomesAWhereClause)
{
    const SDatabaseTableCopy table = {"Items", "ID > 1", "Mine"};
    // The brackets go from the whole statement, quoted text included: the default '[x]' becomes
    // 'x'. The table's name changes from Items to Mine.
    EXPECT_EQ(Thalk::MakeUserTableStatement("CREATE TABLE [Items] ([ID] INTEGER, [Name] TEXT DEFAULT '[x]')", table),
              "CREATE TABLE Mine (ID INTEGER, Name TEXT DEFAULT 'x')");
    EXPECT_EQ(Thalk::MakeUserTableInsert(table), "INSERT INTO Mine SELECT * FROM MainDB.Items WHERE ID > 1;");
    // Without a filter the space before the semicolon stays.
    EXPECT_EQ(Thalk::MakeUserTableInsert({"Items", "", "Mine"}), "INSERT INTO Mine SELECT * FROM MainDB.Items ;");
}

TEST(GameDatabaseAge, AnEmptyOrOlderUserFileIsObsolete)
{
    ::Test::CTempDir dir;
    const fs::path user = dir / "User.db";
    const fs::path main = dir / "Main.db";
    const auto set = [](const fs::path& path, const std::string& strText, int iHoursAgo)
    {
        // The stream is a temporary and closes at the end of this statement; closing it after the
        // time is set could stamp the file anew.
        std::ofstream(path, std::ios::binary) << strText;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(iHoursAgo));
    };
    const auto obsolete = [&]
    { return Thalk::IsDatabaseObsolete(Sdk::CPath(user.string()), Sdk::CPath(main.string())); };
    set(user, "", 0);
    set(main, "m", 5);
    // The user file is five hours newer here, so only its being empty makes it obsolete.
    EXPECT_TRUE(obsolete()) << "empty";
    set(user, "u", 1);
    EXPECT_FALSE(obsolete()) << "newer";
    set(user, "u", 5);
    EXPECT_TRUE(obsolete()) << "as old";
    fs::remove(main);
    // With nothing to compare against, a user file with content is kept.
    EXPECT_FALSE(obsolete()) << "no main file";
}

// The private main database of a run, filled from the data folder's script,
// and its dump from Lua, into the dump folder under the root it is given.
TEST(GameDatabaseSet, TheMainDatabaseIsFilledByTheScriptAndDumpedFromLua)
{
    ::Test::CTempDir dir;
    dir.WriteFile("work/Data/DB/Main.sql", "CREATE TABLE Strings_Localized (ID INTEGER, Label TEXT);"
                                           "INSERT INTO Strings_Localized VALUES (1, 'A');");
    const fs::path previous = fs::current_path();
    // The data folder is given below as the relative "Data", so the run has to stand in the folder
    // that holds it.
    fs::current_path(dir / "work");
    {
        Sdk::CFileSystem fileSystem;
        ASSERT_TRUE(fileSystem.Init());
        fileSystem.GetConfig()->SetDataDirectory("Data");
        Sdk::CScript script;
        ASSERT_TRUE(script.Init(nullptr));
        Thalk::CDatabases databases;
        databases.SetDumpRoot(Sdk::CPath((dir / "user").string()));
        ASSERT_TRUE(databases.Create(Sdk::CPath(), nullptr, &fileSystem));
        EXPECT_TRUE(databases.GetMain()->HasTable("Strings_Localized"));
        EXPECT_NE(databases.GetUser(4), nullptr);
        ::Test::COutputCapture output;
        // 4 is a valid user index and 5 is not; the latter gives null.
        EXPECT_EQ(databases.GetUser(5), nullptr);
        // Lua's assert turns a result other than 1 into a script error, and RunString then fails.
        ASSERT_TRUE(script.RunString("assert(DBDump('Main HTML excel') == 1)"));
        EXPECT_TRUE(fs::is_directory(dir / "user/DB/Dumps/Main"));
        EXPECT_FALSE(fs::exists(dir / "Tmp"));
        EXPECT_FALSE(databases.Dump("nothing", nullptr));
        // Released in the reverse order of their start: the databases use the file system.
        databases.Release();
        script.Release();
        fileSystem.Release();
    }
    // Later tests in the process share the current folder, so it is put back.
    fs::current_path(previous);
}
