/*
 * Starts the whole game in a temporary work folder and checks the order of its systems, its
 * configuration settings, its log files and a few services that need a running game. A test builds
 * the configuration text, lays out the folder, sets switches on the test game and only then calls
 * Init(), which reads them. What happened is then seen from the game's getters while it runs, or
 * from the log and the files after Release(). A failed Init() is followed by Release() as well.
 */
#include "GameTestSupport.h"

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileTestSupport.h"
#include "Sdk/File/System.h"
#include "Thalk/App/GameSound.h"
#include "Thalk/App/Product.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/UserData/UserData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using GameTest::ConfigWith;
using GameTest::CTestGame;
using GameTest::CWorkFolder;

namespace
{
// The names in the order in which the systems must open. They are compared with the game's own
// list and are also part of the "Init ..." log lines, so a renamed, added or moved system needs a
// change here.
const std::vector<std::string> SYSTEM_NAMES = {"Working directory",
                                               "Data & Big files",
                                               "Product",
                                               "Languages",
                                               "UserData",
                                               "Command-line",
                                               "Window properties",
                                               "Random generators",
                                               "Process properties",
                                               "Scripting",
                                               "Database",
                                               "Localization",
                                               "Inputs",
                                               "Sound",
                                               "Renderer",
                                               "Gui",
                                               "Game-Center",
                                               "Net",
                                               "Actors",
                                               "Post-init script",
                                               "Timing"};

// Matches a whole line. "Init Sound" therefore does not find "Init Sound : Ok", which lets a test
// tell a system's opening line from its closing one. The result is -1 when the line is absent.
std::ptrdiff_t IndexOf(const std::vector<std::string>& vstrLines, const std::string& strLine)
{
    const auto it = std::find(vstrLines.begin(), vstrLines.end(), strLine);
    return it == vstrLines.end() ? -1 : it - vstrLines.begin();
}

// Looks for a part of a line, for messages whose full text is not fixed here, and for proving that
// a text appears nowhere in the log.
bool Contains(const std::vector<std::string>& vstrLines, const std::string& strPart)
{
    return std::any_of(vstrLines.begin(), vstrLines.end(),
                       [&](const std::string& strLine) { return strLine.find(strPart) != std::string::npos; });
}

struct CRun
{
    bool m_bInit = false;
    int m_iExitCode = 0;
};

// Runs the shortest life of a game, with Release() and OnExit() called whether or not Init()
// succeeded. The log is best read after it, since the closing "Exit" line is expected to be the
// last one by then.
CRun InitAndRelease(CTestGame& game)
{
    CRun run;
    run.m_bInit = game.Init();
    game.Release();
    run.m_iExitCode = game.OnExit();
    return run;
}
} // namespace

TEST(GameStartup, OpensTheTwentyOneSystemsInOrderAndEndsWithExit)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    std::vector<std::string> vstrNames;
    for (const auto& pSystem : game.GetSystems())
        vstrNames.push_back(pSystem->GetName());
    EXPECT_EQ(vstrNames, SYSTEM_NAMES);
    game.Release();
    EXPECT_EQ(game.OnExit(), 0);

    const std::vector<std::string> vstrLines = folder.LogLines();
    std::ptrdiff_t iPrevious = -1;
    for (const std::string& strName : SYSTEM_NAMES)
    {
        const std::ptrdiff_t iOpen = IndexOf(vstrLines, "Init " + strName);
        const std::ptrdiff_t iClose = IndexOf(vstrLines, "Init " + strName + " : Ok");
        EXPECT_GT(iOpen, iPrevious) << strName;
        EXPECT_GT(iClose, iOpen) << strName;
        iPrevious = iClose;
    }
    EXPECT_TRUE(Contains(vstrLines, "Game version : 1.0.0.0"));
    // An assertion that ends the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(vstrLines.empty());
    EXPECT_EQ(vstrLines.back(), "Exit");
    EXPECT_FALSE(Contains(vstrLines, "Game over"));
}

TEST(GameStartup, AFailingSystemStopsTheStartUp)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    // Sound is the fourteenth of the systems and Renderer the one after it. So the log must show
    // Sound failing and no line for Renderer, while the exit code is no longer 0 and the log still
    // ends with "Exit".
    game.m_strFailingSystem = "Sound";
    const CRun run = InitAndRelease(game);
    EXPECT_FALSE(run.m_bInit);
    EXPECT_NE(run.m_iExitCode, 0);
    const std::vector<std::string> vstrLines = folder.LogLines();
    EXPECT_GE(IndexOf(vstrLines, "Init Sound FAILED !"), 0);
    EXPECT_EQ(IndexOf(vstrLines, "Init Renderer"), -1);
    EXPECT_EQ(vstrLines.back(), "Exit");
}

TEST(GameStartup, AFolderWithoutConfigurationIsAnInvalidWorkingDirectory)
{
    // A null pointer gives a work folder without a configuration file, as opposed to one with an
    // empty or broken text.
    CWorkFolder folder(nullptr);
    CTestGame game;
    const CRun run = InitAndRelease(game);
    EXPECT_FALSE(run.m_bInit);
    EXPECT_NE(run.m_iExitCode, 0);
    const std::vector<std::string> vstrLines = folder.LogLines();
    EXPECT_TRUE(Contains(vstrLines, "Error : Invalid working directory !"));
    // The first system already fails, so the second must not even be announced.
    EXPECT_EQ(IndexOf(vstrLines, "Init Data & Big files"), -1);
}

TEST(GameStartup, AConfigurationThatDoesNotLoadIsReported)
{
    // Product is opened but not closed before Game ends, so the text is not well-formed XML. The
    // file is there, which takes the start-up past the working directory check to the loading
    // error.
    const std::string strConfig = "<Game><Product></Game>";
    CWorkFolder folder(&strConfig);
    CTestGame game;
    const CRun run = InitAndRelease(game);
    EXPECT_FALSE(run.m_bInit);
    EXPECT_NE(run.m_iExitCode, 0);
    EXPECT_TRUE(Contains(folder.LogLines(), "Could not load configuration file : ./Data/Config.xml !"));
}

TEST(GameConfig, ASectionPlacedDeeperIsStillFoundByItsSystem)
{
    // Timing sits one level too deep, under a node of another name, and its step of 40 must still
    // replace the default of 50. Product stands at its usual level and shows that its values are
    // read as well.
    const std::string strConfig = ConfigWith("<Deeper><Timing><Step>40</Step></Timing></Deeper>"
                                             "<Product><Codename>Other</Codename><GameCenterID>7</GameCenterID>"
                                             "</Product>");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    EXPECT_EQ(game.GetPhysicStepMs(), 40u);
    ASSERT_NE(game.GetProduct(), nullptr);
    EXPECT_EQ(game.GetProduct()->GetCodename(), "Other");
    EXPECT_EQ(game.GetProduct()->GetGameCenterId(), 7);
    game.Release();
}

TEST(GameConfig, MissingSectionsApplyTheirDefaults)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    // These values are what the game falls back on without the sections: a step of 50, the
    // codename "Marrak", the id 16 and no custom time source. Changing a default in the game means
    // changing it here.
    EXPECT_EQ(game.GetPhysicStepMs(), 50u);
    EXPECT_EQ(game.GetProduct()->GetCodename(), "Marrak");
    EXPECT_EQ(game.GetProduct()->GetGameCenterId(), 16);
    EXPECT_EQ(game.GetCustomTimeSource(), nullptr);
    game.Release();
}

TEST(GameConfig, BigFilesAreMountedInDocumentOrderAndOnlyFromTheGameNode)
{
    // The names are deliberately not in alphabetical order, B before A, so that sorting them would
    // show. Missing.zip has no file behind it and must not stop the start-up. C.zip is listed
    // under Product, where BigFiles must not be picked up.
    const std::string strConfig = ConfigWith("<BigFiles><Filename>B.zip</Filename><Filename>A.zip</Filename>"
                                             "<Filename>Missing.zip</Filename></BigFiles>"
                                             "<Product><BigFiles><Filename>C.zip</Filename></BigFiles></Product>");
    CWorkFolder folder(&strConfig);
    // Written before Init(), which mounts the archives. Each holds one file of its own, so a file
    // that loads tells which archive was mounted.
    FileTest::WriteZip((folder.DataFolder() / "A.zip").string(), {{"OnlyA.txt", "a"}});
    FileTest::WriteZip((folder.DataFolder() / "B.zip").string(), {{"OnlyB.txt", "b"}});
    FileTest::WriteZip((folder.DataFolder() / "C.zip").string(), {{"OnlyC.txt", "c"}});
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Sdk::CFileSystem* pFileSystem = game.GetFileSystem();
    EXPECT_EQ(FileTest::Content(pFileSystem->LoadFile(Sdk::CPath("OnlyA.txt"), Sdk::FILE_READ, Sdk::FILE_WHOLE_BUFFER)),
              "a");
    EXPECT_EQ(FileTest::Content(pFileSystem->LoadFile(Sdk::CPath("OnlyB.txt"), Sdk::FILE_READ, Sdk::FILE_WHOLE_BUFFER)),
              "b");
    // C.zip does exist on disk, so the file can be absent only because its archive was not
    // mounted.
    EXPECT_EQ(FileTest::Content(pFileSystem->LoadFile(Sdk::CPath("OnlyC.txt"), Sdk::FILE_READ, Sdk::FILE_WHOLE_BUFFER)),
              "<null>");
    game.Release();

    const std::vector<std::string> vstrLines = folder.LogLines();
    const std::ptrdiff_t iB = IndexOf(vstrLines, "Mounting archive : ./Data/B.zip");
    const std::ptrdiff_t iA = IndexOf(vstrLines, "Mounting archive : ./Data/A.zip");
    const std::ptrdiff_t iMissing = IndexOf(vstrLines, "Mounting archive : ./Data/Missing.zip");
    EXPECT_GE(iB, 0);
    EXPECT_GT(iA, iB);
    EXPECT_GT(iMissing, iA);
    // The last mounting line, even the one for the missing archive, comes before the closing line
    // of the system that does the mounting.
    EXPECT_LT(iMissing, IndexOf(vstrLines, "Init Data & Big files : Ok"));
    EXPECT_FALSE(Contains(vstrLines, "C.zip"));
}

// The archive bounds are settings of the "BigFiles" node, in megabytes; the
// shipped configuration holds them, and a setting left out keeps its bound.
TEST(GameConfig, TheArchiveBoundsAreSettingsOfTheBigFilesNode)
{
    struct SCase
    {
        std::string strBigFiles;
        std::uint64_t uiEntry;
        std::uint64_t uiTotal;
    };
    // Megabytes become bytes by a shift of 20 bits: 2 gives 2097152 and 5 gives 5242880. The
    // second case sets only the total, so the entry bound keeps its default; in the third a
    // negative number is not taken over and both defaults stay.
    const SCase cases[] = {
        {"<BigFiles><MaxEntryMB>2</MaxEntryMB><MaxTotalMB>5</MaxTotalMB></BigFiles>", 2u << 20, 5u << 20},
        {"<BigFiles><MaxTotalMB>5</MaxTotalMB></BigFiles>", Sdk::DEFAULT_MAX_ARCHIVE_ENTRY_SIZE, 5u << 20},
        {"<BigFiles><MaxEntryMB>-3</MaxEntryMB></BigFiles>", Sdk::DEFAULT_MAX_ARCHIVE_ENTRY_SIZE,
         Sdk::DEFAULT_MAX_ARCHIVE_TOTAL_SIZE},
    };
    for (const SCase& c : cases)
    {
        // Adds the case's XML to a failure message, since the checks below look the same for every
        // case.
        SCOPED_TRACE(c.strBigFiles);
        const std::string strConfig = ConfigWith(c.strBigFiles);
        CWorkFolder folder(&strConfig);
        CTestGame game;
        ASSERT_TRUE(game.Init());
        EXPECT_EQ(game.GetFileSystem()->GetConfig()->GetMaxArchiveEntrySize(), c.uiEntry);
        EXPECT_EQ(game.GetFileSystem()->GetConfig()->GetMaxArchiveTotalSize(), c.uiTotal);
        game.Release();
    }
    // The shipped file is searched as plain text, so the elements must be written exactly like
    // this; other numbers, or blanks inside the tags, would fail.
    const std::string strShipped = ::Test::CTempDir::ReadFile(SKARVEL_PROJECT_DIR "/Data/Config.xml");
    EXPECT_NE(strShipped.find("<MaxEntryMB>256</MaxEntryMB>"), std::string::npos);
    EXPECT_NE(strShipped.find("<MaxTotalMB>1024</MaxTotalMB>"), std::string::npos);
}

// The main database's dump goes into the user folder, never above the
// working folder; the start-up ends after it.
TEST(GameDatabaseDump, TheDumpGoesToTheUserFolderAndEndsTheStartUp)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    // Gives the main database a table, so that there is something to dump.
    folder.Folder().WriteFile("Data/DB/Main.sql", "CREATE TABLE Strings_Localized (ID INTEGER, Label TEXT);");
    CTestGame game("-dump_main_db");
    // False is the expected end here, although the dump itself succeeds: the command line asks for
    // the dump in place of a game.
    EXPECT_FALSE(game.Init());
    game.Release();
    EXPECT_TRUE(std::filesystem::is_directory(folder.UserFolder() / "DB/Dumps/Main"));
    // This is where a path of "../Tmp/DB/Dumps" would lead from the working folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Folder().Path().parent_path() / "Tmp/DB/Dumps"));
}

TEST(GameLogs, TheFirstCopyRemovesOldLogsOfItsFolderOnly)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    std::filesystem::create_directories(folder.UserFolder());
    // The first two must go, and "OLDER.LOG" shows that the extension is matched in any case.
    // "SystemInfo01.log" is a log that is kept on purpose, and "notes.txt" is no log at all.
    for (const char* szName : {"old.log", "OLDER.LOG", "SystemInfo01.log", "notes.txt"})
        std::ofstream(folder.UserFolder() / szName) << "x";
    // Logs in the working folder and in the data folder lie outside the user folder, so the
    // clean-up must not reach them.
    std::ofstream(folder.Folder().Path() / "mine.log") << "x";
    std::ofstream(folder.DataFolder() / "data.log") << "x";
    CTestGame game;
    ASSERT_TRUE(game.Init());
    game.Release();
    EXPECT_FALSE(std::filesystem::exists(folder.UserFolder() / "old.log"));
    EXPECT_FALSE(std::filesystem::exists(folder.UserFolder() / "OLDER.LOG"));
    EXPECT_TRUE(std::filesystem::exists(folder.UserFolder() / "SystemInfo01.log"));
    EXPECT_TRUE(std::filesystem::exists(folder.UserFolder() / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Folder().Path() / "mine.log"));
    EXPECT_TRUE(std::filesystem::exists(folder.DataFolder() / "data.log"));
}

TEST(GameLogs, ASecondCopyWritesItsOwnLogsAndRemovesNone)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    std::filesystem::create_directories(folder.UserFolder());
    std::ofstream(folder.UserFolder() / "old.log") << "x";
    CTestGame game;
    // Makes this game take itself for the second running copy, as counting starts at 0. Removing
    // logs then could hit those of the first copy, so "old.log" must stay.
    game.m_iInstance = 1;
    ASSERT_TRUE(game.Init());
    game.Release();
    EXPECT_TRUE(std::filesystem::exists(folder.UserFolder() / "old.log"));
    // The copy's number is the first digit of the name: copy 1 writes Skarvel1000.log, and the
    // name Skarvel0000.log, which belongs to copy 0, must not be created.
    EXPECT_TRUE(std::filesystem::exists(folder.UserFolder() / "Skarvel1000.log"));
    EXPECT_FALSE(std::filesystem::exists(folder.UserFolder() / "Skarvel0000.log"));
}

// One amount of old logs with what the start-up must write about it: how many removals are named,
// whether a line says that there are more, and whether the total is given.
struct CRemovalCase
{
    int m_iOldLogs;
    int m_iNamedLines;
    bool m_bMoreLine;
    bool m_bCountLine;
};

class GameLogRemoval : public testing::TestWithParam<CRemovalCase>
{
};

// The old logs are made before the start and the log is read after the release. The amounts lie
// around ten, where both the naming and the counting change.
TEST_P(GameLogRemoval, NamesTheFirstTenAndCountsFromTen)
{
    const CRemovalCase& removal = GetParam();
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    std::filesystem::create_directories(folder.UserFolder());
    for (int i = 0; i < removal.m_iOldLogs; ++i)
        std::ofstream(folder.UserFolder() / ("old" + std::to_string(i) + ".log")) << "x";
    CTestGame game;
    ASSERT_TRUE(game.Init());
    game.Release();
    const std::vector<std::string> vstrLines = folder.LogLines();
    // rfind with position 0 succeeds only at the start of the line, so this counts the lines that
    // begin with the text.
    EXPECT_EQ(std::count_if(vstrLines.begin(), vstrLines.end(),
                            [](const std::string& strLine) { return strLine.rfind("Removing log ", 0) == 0; }),
              removal.m_iNamedLines);
    EXPECT_EQ(IndexOf(vstrLines, "Removing more logs") >= 0, removal.m_bMoreLine);
    EXPECT_EQ(IndexOf(vstrLines, std::to_string(removal.m_iOldLogs) + " logs removed") >= 0, removal.m_bCountLine);
}

// Nine logs are all named and get no total. Ten are all named and followed by "10 logs removed".
// With twelve the first ten are named, then come "Removing more logs" and "12 logs removed".
INSTANTIATE_TEST_SUITE_P(Counts, GameLogRemoval,
                         testing::Values(CRemovalCase{9, 9, false, false}, CRemovalCase{10, 10, false, true},
                                         CRemovalCase{12, 10, true, true}));

// The sound layer's hardware switch, which the sound manager reads as it
// starts (after the user data), is the player's "Sound/Hardware" option.
TEST(GameStartup, TheSoundHardwareSwitchIsThePlayersOption)
{
    std::string strOptions = GameTest::DEFAULT_OPTIONS;
    // Puts the Sound section inside the default options, just before their closing tag. That tag
    // must be present: insert() throws when find() returns npos.
    strOptions.insert(strOptions.find("</Options>"), "<Sound><Hardware>1</Hardware></Sound>");
    for (const bool bOn : {false, true})
    {
        const std::string strConfig = ConfigWith(strOptions);
        CWorkFolder folder(&strConfig);
        CTestGame game;
        ASSERT_TRUE(game.Init());
        // The configuration holds 1, yet the first pass sets false. The switch must therefore
        // follow the option's present value and not the text it was loaded from.
        game.GetUserData()->GetOptions()->SetOptionBool("Sound/Hardware", bOn);
        EXPECT_EQ(Thalk::CGameSound(game).GetSoundHardware(), bOn);
        game.Release();
    }
}

// The 3D sounds are heard from the camera: the listener is the root actor's
// engine camera once it has one, and nothing while it has none.
TEST(GameStartup, TheSoundListenerIsTheCamerasWorldPlace)
{
    const std::string strConfig = ConfigWith("");
    CWorkFolder folder(&strConfig);
    CTestGame game;
    ASSERT_TRUE(game.Init());
    Thalk::CGameSound sound(game);
    Sdk::Math::CVector3 vPosition;
    Sdk::Math::CVector3 vDirection;
    // The two vectors are not looked at here, as the result alone says whether there is a
    // listener.
    EXPECT_FALSE(sound.GetListenerCamera(vPosition, vDirection)) << "the menus have no engine camera";

    Thalk::CActorCamera* pCamera = Thalk::GetActorGame()->GetCamera();
    ASSERT_NE(pCamera, nullptr);
    // The smart pointer keeps the scene node alive for the rest of the test, while the camera is
    // set up in it and moved along with it.
    NiNodePtr spScene = new NiNode();
    ASSERT_TRUE(pCamera->SetupCamera(spScene, nullptr, nullptr));
    ASSERT_NE(pCamera->GetNiCamera(), nullptr);
    // The scene placed away from the origin and turned a quarter about z.
    spScene->SetTranslate(10.0f, -4.0f, 2.5f);
    // The angle is in radians, a quarter of a turn being about 1.5708.
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    spScene->SetRotate(kTurn);
    // World places are worked out from the local ones during the update; without it the camera's
    // world values would not yet show the scene's move and turn.
    spScene->Update(0.0f);
    ASSERT_TRUE(sound.GetListenerCamera(vPosition, vDirection));
    // A reference into the engine camera, so it must not be read once DropForUnload() has been
    // called below.
    const NiPoint3& kWorld = pCamera->GetNiCamera()->GetWorldTranslate();
    const NiPoint3 kLook = pCamera->GetNiCamera()->GetWorldDirection();
    EXPECT_FLOAT_EQ(vPosition.x, kWorld.x);
    EXPECT_FLOAT_EQ(vPosition.y, kWorld.y);
    EXPECT_FLOAT_EQ(vPosition.z, kWorld.z);
    EXPECT_FLOAT_EQ(vDirection.x, kLook.x);
    EXPECT_FLOAT_EQ(vDirection.y, kLook.y);
    EXPECT_FLOAT_EQ(vDirection.z, kLook.z);
    EXPECT_NE(vPosition.x, 0.0f) << "the camera's world place, not its local one";
    // Takes the engine camera away again, after which the sound must report no listener instead of
    // repeating the last place.
    pCamera->DropForUnload();
    EXPECT_FALSE(sound.GetListenerCamera(vPosition, vDirection));
    game.Release();
}

TEST(GameStartup, AnUnknownLanguageBecomesEnglish)
{
    // "Deu" and "Unknown" are not accepted and fall back to "Eng". "fra" and "It" are accepted and
    // keep their spelling, so the lower-case start of "fra" is neither refused nor corrected.
    const std::pair<const char*, const char*> CASES[] = {
        {"Deu", "Eng"}, {"Unknown", "Eng"}, {"fra", "fra"}, {"It", "It"}};
    for (const auto& [szLanguage, szExpected] : CASES)
    {
        const std::string strConfig = ConfigWith("");
        CWorkFolder folder(&strConfig);
        CTestGame game;
        // Set before Init(), as the language is settled during the start-up.
        game.m_strOptionsLanguage = szLanguage;
        ASSERT_TRUE(game.Init());
        EXPECT_EQ(game.GetUserData()->GetOptions()->GetLanguage(), szExpected) << szLanguage;
        game.Release();
    }
}

namespace
{
TEST(GameActorsSystem, AConfigurationWithoutTheRootActorSectionStopsTheStartUp)
{
    // The Actors section is present but empty, so the failure comes from the missing root actor
    // inside it. The log must hold both the reason and the failing system's name.
    const std::string strConfig = GameTest::ConfigWith("<Actors/>");
    GameTest::CWorkFolder folder(&strConfig);
    GameTest::CTestGame game;
    EXPECT_FALSE(game.Init());
    game.Release();
    EXPECT_NE(folder.ReadLog().find("Could not create game actor"), std::string::npos);
    EXPECT_NE(folder.ReadLog().find("Init Actors FAILED !"), std::string::npos);
}
} // namespace
