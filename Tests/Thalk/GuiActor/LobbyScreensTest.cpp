/*
 * Runs the start menus' join and create-game screens against a recording host that stands in for
 * the network and the game center. The fixture writes a few level files to a temporary folder and
 * loads the level list before a screen opens; a test then delivers answers as events and looks at
 * the list rows, the requests sent and the joins or sessions handed to the host. Online answers
 * come as game-center events, LAN rows from the host's list after a refresh message. The last test
 * replaces the recorded list with two real match networks on the loopback address.
 */
#include "StartMenuFixture.h"
#include "WaitingRoomFakeHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Support/ScopedEnv.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/GameCenter/GameCenterTestHost.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Net/Command/NetGameData.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{
using Thalk::CStateGuiStart;
namespace MM = Thalk::GC::Matchmaking;

// The session name of the local build. Game and the LAN hosts use it too, because a game under
// another session name is listed but refused when it is clicked.
constexpr const char* SESSION = "Skarvel-1.2.3.4-ABCD";

// The start menus' host of the lobby: a session name, the LAN's hosts and
// the joins handed to the network.
class CLobbyHost : public StartMenuTest::CRecordingStartMenuHost
{
public:
    std::string MakeSessionName() const override { return m_strSession; }
    std::vector<Thalk::CStartMenuLanHost> GetLanHosts() const override { return m_vLanHosts; }
    // Really empties the list, as the network does. A test that fills m_vLanHosts before the
    // screen opens must fill it again afterwards.
    void ClearLanHosts() override { m_vLanHosts.clear(); }
    Thalk::CGamePlayParameters* GetGamePlayParameters() const override { return &m_kParameters; }
    bool JoinGameHost(const std::string& strAddress, const std::string& strLevel, bool bLan,
                      const Thalk::CStartMenuNetPlayer& kPlayer) override
    {
        m_vJoins.push_back(strAddress + " " + strLevel + (bLan ? " LAN" : ""));
        m_vPlayers.push_back(kPlayer);
        return true;
    }
    // The call is recorded before the result is decided, so m_vHosted also counts the attempts
    // that fail through m_bHostFails.
    bool HostGameSession(const Thalk::CStartMenuNetPlayer& kPlayer, const Thalk::CStartMenuHostedGame& kGame) override
    {
        m_vPlayers.push_back(kPlayer);
        m_vHosted.push_back(kGame);
        return !m_bHostFails;
    }

    std::string m_strSession = SESSION;
    std::vector<Thalk::CStartMenuLanHost> m_vLanHosts;
    std::vector<std::string> m_vJoins;
    std::vector<Thalk::CStartMenuNetPlayer> m_vPlayers;
    std::vector<Thalk::CStartMenuHostedGame> m_vHosted;
    // As when another copy of the game holds the port.
    bool m_bHostFails = false;
    // Mutable because the const getter hands out a pointer through which the screens change the
    // settings.
    mutable Thalk::CGamePlayParameters m_kParameters;
};

std::string Xmd(const std::string& strInfo)
{
    return "<?xml version=\"1.0\"?>\n<Level>\n" + strInfo + "</Level>\n";
}

// Empty arguments still write their elements. That is a case of its own: a level with an empty
// Skin element must read like one with no skin at all.
std::string LevelInfo(const std::string& strType, const std::string& strSkin, const std::string& strAdvised,
                      const std::string& strDifficulty)
{
    return Xmd("<LevelInfo><Type>" + strType + "</Type><Skin>" + strSkin + "</Skin><AdviseNumPlayer>" + strAdvised +
               "</AdviseNumPlayer><Difficulty>" + strDifficulty + "</Difficulty></LevelInfo>\n");
}

// A TGA of the given size and depth, every pixel of one colour.
std::string Tga(int iWidth, int iHeight, int iBits, std::uint8_t ucRed)
{
    // The fixed TGA header is 18 bytes; the fields not set below, such as the colour map, stay
    // zero.
    std::string strBytes(18, '\0');
    // Image type 2 is uncompressed true colour, so the pixels can follow as plain bytes.
    strBytes[2] = 2;
    // Sizes are stored low byte first: a width of 800, 0x0320, becomes 0x20 and then 0x03.
    strBytes[12] = static_cast<char>(iWidth & 0xFF);
    strBytes[13] = static_cast<char>(iWidth >> 8);
    strBytes[14] = static_cast<char>(iHeight & 0xFF);
    strBytes[15] = static_cast<char>(iHeight >> 8);
    strBytes[16] = static_cast<char>(iBits);
    // TGA stores blue, green, red and then alpha, so the red argument is the third byte. The alpha
    // byte exists only at 32 bits and is opaque here.
    const std::string strPixel = iBits == 32 ? std::string{'\x10', '\x20', static_cast<char>(ucRed), '\xFF'}
                                             : std::string{'\x10', '\x20', static_cast<char>(ucRed)};
    for (int i = 0; i < iWidth * iHeight; ++i)
        strBytes += strPixel;
    return strBytes;
}

// A joinable game that the tests then change in one point. The values come back in the cells: 3
// players of 8 show as "3/8", and the 6 rounds are shown in the Private column of an open game.
MM::DelvornGameData Game(std::uint32_t uiId, const std::string& strOwner, const std::string& strLevel)
{
    MM::DelvornGameData kGame;
    kGame.set_id(uiId);
    kGame.set_idowner(uiId + 100);
    kGame.set_ownername(strOwner);
    // The hash serves as the address a joining player connects to, so game 10 leads to a join at
    // host-10.
    kGame.set_sessionhash("host-" + std::to_string(uiId));
    kGame.set_status(MM::Created);
    kGame.set_minplayers(2);
    kGame.set_maxplayers(8);
    kGame.set_gametype(MM::TeamFree);
    kGame.set_gamemode(MM::CaptureTheTreasure);
    kGame.set_restricted(false);
    kGame.set_gamename(SESSION);
    kGame.set_levelname(strLevel);
    kGame.set_idlevel(1);
    kGame.set_nbrounds(6);
    kGame.set_roundlength(0);
    kGame.set_nbplayers(3);
    return kGame;
}

class JoinScreen : public StartMenuTest::CStartMenuTest
{
protected:
    void SetUp() override
    {
        StartMenuTest::CStartMenuTest::SetUp();
        // The lobby host is an object of its own, so what the base fixture recorded as seen on its
        // host has to be copied over.
        m_lobby.m_setSeen = m_menuHost.m_setSeen;
        // The level files are read by their path from the game's folder.
        m_levelFiles.Init();
        m_levelFiles.GetConfig()->SetCurrentDirectory(m_dir.Path().string() + "/");
        // Level files are then looked up through this file system, in the temporary folder set
        // above.
        m_gcHost.m_pFileSystem = &m_levelFiles;
        // The levels differ on purpose of the tests: Arena is complete, Demo has an empty skin and
        // its type in lower case, and Tuto is marked as a tutorial.
        WriteLevel("Arena", LevelInfo("CaptureTheTreasure", "Egypt", "3v3", "Level3"));
        WriteLevel("Demo", LevelInfo("timetrial", "", "2v2", "Level1"));
        WriteLevel("Tuto", Xmd("<LevelInfo><Tutorial/><Type>OneChestForAll</Type><Skin>Dracula</Skin></LevelInfo>\n"));
        // The order counts: Demo is third here and goes out as level 2 in a create request,
        // although it is the second row of the map list, where Tuto is left out.
        WriteFile("Data/3d/Level/LevelList.xml", "<?xml version=\"1.0\"?><LevelList><Level>Arena</Level>"
                                                 "<Level>Tuto</Level><Level>Demo</Level></LevelList>");
        // Must come after the files are written, since it reads them from disk.
        Thalk::DataInfoManager::GetInstance()->LoadLevelList();
    }

    // The base goes first, so that the menus are gone before the data they read. Destroying the
    // instance keeps the heroes and games of one test out of the next.
    void TearDown() override
    {
        StartMenuTest::CStartMenuTest::TearDown();
        Thalk::DataInfoManager::DestroyInstance();
    }

    void WriteFile(const std::string& strPath, const std::string& strBytes)
    {
        const std::filesystem::path path = m_dir.Path() / strPath;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the code under test opens it. Binary mode keeps the image bytes unchanged.
        std::ofstream(path, std::ios::binary) << strBytes;
    }
    void WriteLevel(const std::string& strName, const std::string& strXmd)
    {
        WriteFile("Data/3d/Level/" + strName + "/" + strName + ".xmd", strXmd);
    }

    void OpenJoin()
    {
        Start();
        ASSERT_TRUE(m_pState->GotoJoin());
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::JOIN);
    }

    // A filter entry's click: its window ID is the entry's position.
    CEGUI::WindowEventArgs Entry(int iEntry)
    {
        // One window is made on first use and then given a new ID for each click. Arguments kept
        // from an earlier call would therefore show the newest ID, so they are to be used at once.
        if (m_pEntry == nullptr)
            m_pEntry = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "TestEntry");
        m_pEntry->setID(static_cast<CEGUI::uint>(iEntry));
        return CEGUI::WindowEventArgs(m_pEntry);
    }

    // The count is passed apart from the games because the server's total need not equal the
    // number of rows shown.
    void Found(const std::vector<MM::DelvornGameData>& vGames, std::uint32_t uiCount)
    {
        Thalk::GC::EventSearchGame kEvent;
        for (const auto& kGame : vGames)
            *kEvent.GetData().add_gamedata() = kGame;
        kEvent.GetData().set_nbgames(uiCount);
        // The data manager takes the answer before the menus are told of it, so both know the same
        // games when a row is clicked.
        Thalk::DataInfoManager::GetInstance()->OnSearchGame(kEvent);
        Deliver(kEvent);
    }

    // What the row's cell was given, whole: a column ends a text too wide
    // with "...", and these tests show labels, wider than their texts.
    std::string Cell(int iRow, const std::string& strCell) const
    {
        // When the screen is closed there is no such window; the cast of a null pointer gives null
        // again and the cell reads as having no list.
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::JOIN_LIST));
        if (pItems == nullptr)
            return "<no list>";
        // A text of its own for a missing row keeps it apart from a cell that is there but empty,
        // as the Private cell of a locked game is.
        if (static_cast<std::size_t>(iRow) >= pItems->getItemCount())
            return "<no row>";
        return m_pState->GetJoinCellText(iRow, strCell);
    }
    // Gives null when the list or the row is missing, so a test checks the row count before it
    // uses the result.
    CEGUI::Window* Row(int iRow) const
    {
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::JOIN_LIST));
        return pItems != nullptr && static_cast<std::size_t>(iRow) < pItems->getItemCount()
                   ? pItems->getItemFromIndex(static_cast<std::size_t>(iRow))
                   : nullptr;
    }

    // Alice logs in and owns one Executioner, "Axe" (id 5), carrying
    // the given number of items (equipable ids 200, 201... on slots 0, 1...).
    void OwnAxe(int iItems)
    {
        // The login comes before the owned heroes and names hero 5 as the last one used, which is
        // the ID the hero gets below.
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_virtualmoney(0);
        kLogin.GetData().set_idlasthero(5);
        Deliver(kLogin);
        Thalk::GC::EventOwnedList kOwned;
        Thalk::GC::Hero::Hero* pHero = kOwned.GetData().add_listhero();
        Thalk::GC::Hero::HeroInfo* pInfo = pHero->mutable_info();
        pInfo->set_id(5);
        pInfo->set_idclass(3);
        pInfo->set_name("Axe");
        pInfo->set_skincolor(0);
        pInfo->set_rewardcategory("Kills");
        pInfo->set_rewardlevel(2);
        // Item i gets ID 200 + i, quantity 10 + i and slot i, so a wrong slot shows in each of the
        // three numbers. With 8 items the IDs run from 200 to 207.
        for (int i = 0; i < iItems; ++i)
        {
            Thalk::GC::Hero::HeroItem* pItem = pHero->add_listitem();
            pItem->set_quantity(static_cast<std::uint32_t>(10 + i));
            pItem->set_idslot(static_cast<std::uint32_t>(i));
            Thalk::GC::Hero::Equipable* pEquipable = pItem->mutable_equipable();
            pEquipable->set_id(static_cast<std::uint32_t>(200 + i));
            pEquipable->set_idclass(3);
            pEquipable->set_category("Potion");
            pEquipable->set_name("Potion" + std::to_string(i));
        }
        Deliver(kOwned);
        // The manager may not exist at this point, and then there is no box to close.
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            pBoxes->CloseDialBox(-1);
    }

    // The player the state handed to the network: Alice's Executioner with
    // its record's look and its first six items.
    void ExpectAlicesAxe(const Thalk::CStartMenuNetPlayer& kPlayer) const
    {
        EXPECT_EQ(kPlayer.m_strLoginName, "Alice");
        EXPECT_EQ(kPlayer.m_strHeroName, "Axe");
        EXPECT_EQ(kPlayer.m_uiHeroId, 5u);
        EXPECT_EQ(kPlayer.m_strHeroClass, "Executioner");
        // The look is compared with what the data manager builds for hero 5, and the next check
        // rules out that both sides are merely empty.
        EXPECT_EQ(kPlayer.m_strHeroLook, Thalk::DataInfoManager::GetInstance()->BuildHeroCustomXml(5));
        EXPECT_FALSE(kPlayer.m_strHeroLook.empty());
        // The title label is put together from the hero's reward category, Kills, and its level,
        // 2.
        EXPECT_EQ(kPlayer.m_strRewardTitle, "reward_Kills_level_2");
        // Runs over the slots of the network's inventory, not over the items owned, so the hero
        // must carry at least that many items for this check.
        for (std::size_t i = 0; i < Thalk::NetInventoryInfo::SLOT_COUNT; ++i)
        {
            EXPECT_EQ(kPlayer.m_kEquipment.m_akSlots[i].m_uiItemId, 200 + i) << i;
            EXPECT_EQ(kPlayer.m_kEquipment.m_akSlots[i].m_uiQuantity, 10 + i) << i;
            EXPECT_EQ(kPlayer.m_kEquipment.m_akSlots[i].m_uiSlot, i) << i;
        }
    }

    // Declared before the game-center host that keeps a pointer to it, so it is destroyed after
    // that host.
    Sdk::CFileSystem m_levelFiles;
    ::Test::CTestGameCenterHost m_gcHost;
    CLobbyHost m_lobby;
    // Owned by the CEGUI window manager, which made it; the fixture only keeps the pointer.
    CEGUI::Window* m_pEntry = nullptr;
};

// Level names arrive from servers and other players and become part of a file path. Letters,
// digits, underscore and hyphen pass; the dot is refused as well, which rules out both ".." and a
// name that brings its own extension.
TEST(LevelNames, OnlyPlainNamesBuildALevelPath)
{
    const std::pair<const char*, bool> kCases[] = {
        {"Demo_Tokyo", true}, {"L2P_Solo", true}, {"Arena-2", true}, {"", false},
        {"..", false},        {"../x", false},    {"a/b", false},    {"a\\b", false},
        {"a b", false},       {"x.xmd", false},   {"%s", false},     {"caf\xC3\xA9", false},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(Thalk::IsSafeLevelName(kCase.first), kCase.second) << kCase.first;
    // The limit itself is still allowed and one character more is not.
    EXPECT_TRUE(Thalk::IsSafeLevelName(std::string(Thalk::MAX_LEVEL_NAME_LENGTH, 'a')));
    EXPECT_FALSE(Thalk::IsSafeLevelName(std::string(Thalk::MAX_LEVEL_NAME_LENGTH + 1, 'a')));
}

TEST_F(JoinScreen, TheGameModeAndSkinComeFromTheLevelFileAndABadNameReadsNothing)
{
    // Two further shapes of level file: one without a LevelInfo node and one whose type is not a
    // known mode.
    WriteLevel("NoInfo", Xmd("<GameEvents/>\n"));
    WriteLevel("Other", LevelInfo("Racing", "Dracula", "", ""));
    const std::tuple<const char*, int, const char*> kCases[] = {
        {"Arena", 1, "Egypt"},     {"Demo", 2, "No-Infos"},    {"Other", 3, "Dracula"},
        {"NoInfo", 0, "No-Infos"}, {"Missing", 0, "No-Infos"}, {"../Arena", 0, "No-Infos"},
    };
    for (const auto& [szLevel, iMode, szSkin] : kCases)
    {
        // An unknown type gives 3, while a missing node, a missing file and a refused name all
        // give 0. A caller cannot tell those last three apart by mode or skin.
        EXPECT_EQ(CStateGuiStart::GetLevelGameMode(szLevel), iMode) << szLevel;
        EXPECT_EQ(CStateGuiStart::GetLevelSkin(szLevel), szSkin) << szLevel;
    }
}

TEST_F(JoinScreen, AThumbnailOf800By600In32BitsShowsAndAnyOtherIsRefused)
{
    Start();
    WriteFile("Data/3d/Level/Arena/Arena.tga", Tga(800, 600, 32, 200));
    WriteFile("Data/3d/Level/Demo/Demo.tga", Tga(800, 600, 32, 50));
    WriteFile("Data/3d/Level/Small/Small.tga", Tga(400, 300, 32, 50));
    WriteFile("Data/3d/Level/Deep/Deep.tga", Tga(800, 600, 24, 50));
    // The header promises a full 800 by 600 picture but the data ends after 5000 bytes, so a check
    // of the header alone would let it through.
    WriteFile("Data/3d/Level/Short/Short.tga", Tga(800, 600, 32, 50).substr(0, 5000));
    CEGUI::Window* pImage = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", "Thumb");
    // Hidden first, so the checks below tell whether the call itself made the window visible.
    pImage->setVisible(false);
    for (const char* szLevel : {"Small", "Deep", "Short", "Missing", "../Arena"})
    {
        EXPECT_FALSE(m_pState->ShowLevelThumbnail(pImage, "MiniMapCreateGameHost", szLevel)) << szLevel;
        EXPECT_FALSE(pImage->isVisible()) << szLevel;
    }
    EXPECT_TRUE(m_pState->ShowLevelThumbnail(pImage, "MiniMapCreateGameHost", "Arena"));
    // The second picture goes under the same image name as the first, so the call has to replace
    // the earlier image instead of failing on the duplicate name.
    EXPECT_TRUE(m_pState->ShowLevelThumbnail(pImage, "MiniMapCreateGameHost", "Demo"));
    EXPECT_TRUE(pImage->isVisible());
    EXPECT_EQ(pImage->getProperty("Image"), "MiniMapCreateGameHost/full_image");
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    ASSERT_TRUE(images.isDefined("MiniMapCreateGameHost/full_image"));
    const CEGUI::Image& kImage = images.get("MiniMapCreateGameHost/full_image");
    EXPECT_EQ(kImage.getRenderedSize(), CEGUI::Sizef(800.0f, 600.0f));
    // This window was made by hand and belongs to no screen, so the test removes it itself.
    CEGUI::WindowManager::getSingleton().destroyWindow(pImage);
}

// The loading screen shows the picture of the level it loads.
TEST_F(JoinScreen, TheLoadingScreenShowsTheLevelsThumbnail)
{
    Start();
    WriteFile("Data/3d/Level/Arena/Arena.tga", Tga(800, 600, 32, 200));
    // The map has to be chosen before the loading screen opens, because that is where its picture
    // comes from.
    m_pState->SetSelectedMapName("Arena");
    ASSERT_TRUE(m_pState->GotoLoading());
    ASSERT_NE(Cegui("Loading/MapImg"), nullptr);
    EXPECT_EQ(std::string(Cegui("Loading/MapImg")->getProperty("Image").c_str()), "MiniMapCreateGameHost/full_image");
}

TEST_F(JoinScreen, AnOfficialLevelShowsItsLabelAndAnUnknownOrBadNameShowsNothing)
{
    OpenJoin();
    // Borrowed as a window that can show text; the function writes to whichever window it is told.
    const char* szWindow = "Join/Window/NbGame";
    m_pState->ShowLevelDescription("Arena", szWindow);
    EXPECT_EQ(TextOf(szWindow), "Arena_MapDescription");
    m_pState->ShowLevelDescription("../Arena", szWindow);
    EXPECT_EQ(TextOf(szWindow), "");
    // Puts a text back first, so that the unknown level has to clear it and cannot pass by leaving
    // an empty window alone.
    m_pState->ShowLevelDescription("Arena", szWindow);
    m_pState->ShowLevelDescription("Missing", szWindow);
    EXPECT_EQ(TextOf(szWindow), "");
}

TEST_F(JoinScreen, EachFilterSendsItsSearchField)
{
    OpenJoin();
    // Opening the screen sends the first search without a click. Its optional fields are left
    // unset, which is not the same as sending an empty value.
    auto kFirst = m_lobby.Last<MM::RequestSearchGame>();
    EXPECT_TRUE(kFirst.showfull());
    EXPECT_FALSE(kFirst.restricted());
    EXPECT_EQ(kFirst.maxplayers(), 10u);
    EXPECT_FALSE(kFirst.has_gamemode());
    EXPECT_FALSE(kFirst.has_levelskin());
    EXPECT_FALSE(kFirst.has_gamename());

    // An empty m_strValue expects the field to be absent from the request. For mode and skin the
    // last entry, 4, means no filter, and a position past the end, 99, is treated the same way.
    // For the players entry 2 stands for 4 and entry 0 falls back to 10.
    struct SCase
    {
        std::function<bool(CStateGuiStart&, const CEGUI::EventArgs&)> m_fnHandler;
        int m_iEntry;
        const char* m_szField;
        std::string m_strValue;
    };
    const SCase kCases[] = {
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinModeSelected(kArgs); }, 2,
         "gamemode", "2"},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinModeSelected(kArgs); }, 4,
         "gamemode", ""},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinModeSelected(kArgs); }, 99,
         "gamemode", ""},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinSkinSelected(kArgs); }, 3,
         "levelskin", "Egypt"},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinSkinSelected(kArgs); }, 4,
         "levelskin", ""},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinPlayersSelected(kArgs); }, 2,
         "maxplayers", "4"},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinPlayersSelected(kArgs); }, 5,
         "maxplayers", "10"},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinPlayersSelected(kArgs); }, 0,
         "maxplayers", "10"},
        {[](CStateGuiStart& kState, const CEGUI::EventArgs& kArgs) { return kState.OnJoinTypeSelected(kArgs); }, 2,
         "gametype", ""},
    };
    for (const SCase& kCase : kCases)
    {
        // Each click has to send exactly one search straight away, without waiting for the timed
        // one.
        const std::size_t uiBefore = m_lobby.m_vRequests.size();
        kCase.m_fnHandler(*m_pState, Entry(kCase.m_iEntry));
        ASSERT_EQ(m_lobby.m_vRequests.size(), uiBefore + 1) << kCase.m_szField;
        const auto kSearch = m_lobby.Last<MM::RequestSearchGame>();
        // The field is looked up by name through protobuf reflection, so one loop can check text,
        // enum and number fields. A misspelt name gives null and stops the test.
        const auto* pField = kSearch.GetDescriptor()->FindFieldByName(kCase.m_szField);
        ASSERT_NE(pField, nullptr);
        std::string strValue;
        // An unset field leaves the text empty. Without this check a number field would read as
        // its default and look as if it had been sent.
        if (kSearch.GetReflection()->HasField(kSearch, pField))
        {
            if (pField->type() == google::protobuf::FieldDescriptor::TYPE_STRING)
                strValue = kSearch.GetReflection()->GetString(kSearch, pField);
            else if (pField->type() == google::protobuf::FieldDescriptor::TYPE_ENUM)
                strValue = std::to_string(kSearch.GetReflection()->GetEnumValue(kSearch, pField));
            else
                strValue = std::to_string(kSearch.GetReflection()->GetUInt32(kSearch, pField));
        }
        EXPECT_EQ(strValue, kCase.m_strValue) << kCase.m_szField << " entry " << kCase.m_iEntry;
        // Reset for the next case: mode and skin back to any.
        m_pState->OnJoinModeSelected(Entry(4));
        m_pState->OnJoinSkinSelected(Entry(4));
    }

    auto* pFull = dynamic_cast<CEGUI::ToggleButton*>(Cegui("Join/Window/CheckBoxFull"));
    ASSERT_NE(pFull, nullptr);
    EXPECT_TRUE(pFull->isSelected());
    // Changing the box fires its event, and the handler sends the search that the next line reads.
    pFull->setSelected(false);
    EXPECT_FALSE(m_lobby.Last<MM::RequestSearchGame>().showfull());
}

TEST_F(JoinScreen, TheSearchRepeatsEveryEightSecondsWhileTheScreenIsShown)
{
    OpenJoin();
    // Counts by message type, so other requests on the way do not disturb the result.
    const auto Searches = [this]
    {
        const auto vTypes = m_lobby.Types();
        return std::count(vTypes.begin(), vTypes.end(), "RequestSearchGame");
    };
    EXPECT_EQ(Searches(), 1);
    // Seven steps of 1000 ms end at 7000, one step short of the interval; the eighth reaches 8000
    // and sends the second search.
    for (int i = 0; i < 7; ++i)
        m_pState->Step(1000);
    EXPECT_EQ(Searches(), 1);
    m_pState->Step(1000);
    EXPECT_EQ(Searches(), 2);
}

TEST_F(JoinScreen, StartedGamesAndUnknownOrHostileLevelsGetNoRow)
{
    OpenJoin();
    MM::DelvornGameData kStarted = Game(1, "started", "Arena");
    kStarted.set_status(MM::Started);
    MM::DelvornGameData kLocked = Game(4, "locked", "Arena");
    kLocked.set_restricted(true);
    // Of these five games only 5 and 4 may become rows: game 1 has started, game 2 names a level
    // with no file and game 3 a path out of the level folder.
    Found(
        {kStarted, Game(2, "unknown", "NoSuchLevel"), Game(3, "hostile", "../Arena"), Game(5, "open", "Demo"), kLocked},
        5);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    // The two row looks alternate by place. The second is not a sign of a locked game, as the map
    // list uses it for its second row too.
    EXPECT_EQ(Row(0)->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(Row(1)->getType(), "ThalkLook/SmallListboxItemRed10");
    // The row's ID is the game's ID, while a click is told by the row's position. The two must not
    // be mixed up: game 5 is row 0.
    EXPECT_EQ(Row(0)->getID(), 5u);
    EXPECT_EQ(Row(1)->getID(), 4u);
    EXPECT_EQ(Cell(0, "PartyName"), "open");
    EXPECT_EQ(Cell(0, "MapName"), "Demo");
    EXPECT_EQ(Cell(0, "Full"), "3/8");
    // One column serves two purposes: an open game shows its number of rounds, a private one an
    // empty text and a padlock.
    EXPECT_EQ(Cell(0, "Private"), "6");
    EXPECT_EQ(Cell(0, "Mode"), "CREATEGAME_CaptureTheTreasure");
    EXPECT_EQ(Cell(0, "Type"), "CREATEGAME_TeamFree");
    // The skin comes from the level file, where Demo's is empty, and not from the server's game
    // data, which sets none here.
    EXPECT_EQ(Cell(0, "Skin"), "CREATEGAME_No-Infos");
    // The last digit of the level's difficulty, Level1, is shown out of three.
    EXPECT_EQ(Cell(0, "Difficulty"), "1 / 3");
    EXPECT_EQ(Cell(0, "Advise"), "2v2");
    EXPECT_EQ(Cell(1, "Difficulty"), "3 / 3");
    EXPECT_EQ(Cell(1, "Advise"), "3v3");
    EXPECT_EQ(Cell(1, "Skin"), "CREATEGAME_Egypt");
    EXPECT_EQ(Cell(1, "Private"), "");
    // The children's names carry the row's place, so a row that moves has to rename them along
    // with itself.
    CEGUI::Window* pPrivate = Row(1)->getChild("ItemListHost_1Button")->getChild("ItemListHost_1Private");
    ASSERT_TRUE(pPrivate->isChild("Padlock"));
    EXPECT_EQ(pPrivate->getChild("Padlock")->getProperty("Image"), "TEXTURE_GUI/CadenasClose");
    // Tells the server's total of 5, not the two rows that are left.
    EXPECT_EQ(TextOf("Join/Window/NbGame"), "[NB_GAMES NbGames=5]");

    // The same answer again makes the same rows under the same names.
    Found({Game(5, "open", "Demo"), kLocked}, 2);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    EXPECT_EQ(Row(0)->getName(), "ItemListHost_0");
    EXPECT_EQ(Row(1)->getName(), "ItemListHost_1");
}

// A refill writes the rows already shown again instead of making them anew
// (500 rows took seconds to make and unmake), makes only the missing ones
// and drops those a shorter answer leaves; a row that held a private game
// and now holds an open one shows its rounds and no padlock; the selection
// stays with its game, not with the row.
TEST_F(JoinScreen, ARefillWritesTheShownRowsAgainAndDropsOrAddsOnlyTheDifference)
{
    OpenJoin();
    MM::DelvornGameData kLocked = Game(4, "locked", "Arena");
    kLocked.set_restricted(true);
    Found({kLocked, Game(5, "open", "Demo")}, 2);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    // A string set on the window itself. A row that was made anew would not have it, so it proves
    // that the window was reused.
    Row(0)->setUserString("Probe", "kept");
    Row(1)->setUserString("Probe", "kept");
    // Selects the row of game 5, which is at place 1 now and at place 2 after the next answer.
    static_cast<CEGUI::ItemEntry*>(Row(1))->setSelected(true);

    // The selected game moves to the third row: the selection goes with it.
    Found({Game(6, "second", "Demo"), Game(7, "third", "Arena"), Game(5, "fourth", "Demo")}, 3);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 3);
    EXPECT_TRUE(Row(0)->isUserStringDefined("Probe")) << "the first row was made again";
    EXPECT_TRUE(Row(1)->isUserStringDefined("Probe")) << "the second row was made again";
    EXPECT_EQ(Row(0)->getID(), 6u);
    EXPECT_EQ(Cell(0, "PartyName"), "second");
    EXPECT_EQ(Cell(0, "Private"), "6");
    // Kept for the last part of the test as well, where it is still valid only because the first
    // row is written again and not destroyed.
    CEGUI::Window* pPrivate = Row(0)->getChild("ItemListHost_0Button")->getChild("ItemListHost_0Private");
    // Both ways are accepted: the padlock may have been taken out or merely hidden.
    EXPECT_FALSE(pPrivate->isChild("Padlock") && pPrivate->getChild("Padlock")->isVisible());
    EXPECT_EQ(Cell(1, "Skin"), "CREATEGAME_Egypt");
    EXPECT_EQ(Cell(2, "PartyName"), "fourth");
    EXPECT_EQ(Row(2)->getName(), "ItemListHost_2");
    EXPECT_FALSE(static_cast<CEGUI::ItemEntry*>(Row(1))->isSelected());
    EXPECT_TRUE(static_cast<CEGUI::ItemEntry*>(Row(2))->isSelected());

    // The same locked game under a new ID, so the selected game 5 is no longer in the answer while
    // the first row becomes private again.
    kLocked.set_id(9);
    Found({kLocked}, 1);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    EXPECT_EQ(Row(0)->getID(), 9u);
    EXPECT_EQ(Cell(0, "Private"), "");
    ASSERT_TRUE(pPrivate->isChild("Padlock"));
    EXPECT_TRUE(pPrivate->getChild("Padlock")->isVisible());
    EXPECT_FALSE(static_cast<CEGUI::ItemEntry*>(Row(0))->isSelected()) << "the selected game is gone";
}

TEST_F(JoinScreen, ServerTextsShowAsWrittenAndLateOrFailedAnswersChangeNothing)
{
    OpenJoin();
    Found({Game(7, "#/c#[b]", "Arena")}, 1);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    // The owner's name holds characters that the GUI's own text markup uses. It has to reach the
    // window so that reading it back gives the same text.
    CEGUI::Window* pOwner = Row(0)->getChild("ItemListHost_0Button")->getChild("ItemListHost_0PartyName");
    EXPECT_EQ(GuiData::GetText(pOwner), "#/c#[b]");

    // A failed answer carries no games. It must not be taken for an empty result, or a single
    // time-out would clear the list.
    Thalk::GC::EventSearchGame kFailed;
    kFailed.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_CALL_TIMEOUT, 0, 0, "CALLTIMEOUT", ""));
    Deliver(kFailed);
    EXPECT_EQ(m_pState->GetJoinRowCount(), 1);
    // One game is told in the singular.
    EXPECT_EQ(TextOf("Join/Window/NbGame"), "[NB_GAME NbGames=1]");

    // An answer that comes after the screen closed is ignored.
    m_pState->GotoLearnToPlay(CEGUI::EventArgs());
    ASSERT_NE(m_pState->GetCurrentScreen(), CStateGuiStart::JOIN);
    // Leaving the screen drops its rows, so the late answer below would have to build new ones to
    // be noticed.
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
    Found({Game(8, "late", "Arena")}, 1);
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
}

TEST_F(JoinScreen, AGameOfAnotherSessionNameCannotBeJoined)
{
    OpenJoin();
    MM::DelvornGameData kForeign = Game(9, "foreign", "Arena");
    kForeign.set_gamename("Skarvel-9.9.9.9-FFFF");
    Found({kForeign, Game(10, "ours", "Arena")}, 2);
    // Row 0 is the game of the other session. It is listed, and the refusal comes only with the
    // click.
    m_pState->OnJoinRowDoubleClick(Entry(0));
    EXPECT_EQ(OkBox(), "TITLE_WrongVersion | TEXT_WrongVersion");
    const auto vTypes = m_lobby.Types();
    // The refusal happens before anything is sent, so no place is asked for in a game this build
    // cannot play.
    EXPECT_EQ(std::count(vTypes.begin(), vTypes.end(), "GameParticipationRequest"), 0);
    HideOkBox();

    m_pState->OnJoinRowDoubleClick(Entry(1));
    const auto kAsked = m_lobby.Last<MM::GameParticipationRequest>();
    // The request names the game's ID, 10, although the click came from row 1.
    EXPECT_EQ(kAsked.idgame(), 10u);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_JOIN_GAME});
}

TEST_F(JoinScreen, AParticipationAnswerJoinsOnlyAListedGameAndAnErrorShowsItsLabel)
{
    OpenJoin();
    Found({Game(10, "ours", "Arena")}, 1);
    m_pState->OnJoinRowDoubleClick(Entry(0));

    Thalk::GC::GameParticipationEvent kTimeOut;
    kTimeOut.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_CALL_TIMEOUT, 0, 0, "CALLTIMEOUT", ""));
    // The error ends the wait: the wait box closes and the box that follows builds both of its
    // labels from the error's name.
    Deliver(kTimeOut);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(OkBox(), "TITLE_CALLTIMEOUT | TEXT_CALLTIMEOUT");
    EXPECT_FALSE(Thalk::DataInfoManager::GetInstance()->IsInGame());
    HideOkBox();

    // An answer naming a game the search never listed is no join.
    Thalk::GC::GameParticipationEvent kUnlisted;
    // No listed game has this ID, so there is neither an address to connect to nor a level to
    // load.
    kUnlisted.GetData().set_idgame(77);
    Deliver(kUnlisted);
    EXPECT_FALSE(Thalk::DataInfoManager::GetInstance()->IsInGame());
    EXPECT_TRUE(m_lobby.m_vJoins.empty());

    Thalk::GC::GameParticipationEvent kJoined;
    kJoined.GetData().set_idgame(10);
    Deliver(kJoined);
    EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetCurrentGame().id(), 10u);
    // The address is the session hash of the listed game, and the missing LAN mark shows that the
    // online way was taken.
    EXPECT_EQ(m_lobby.m_vJoins, std::vector<std::string>{"host-10 Arena"});
    // The team screen is already shown while the connection is still under way.
    EXPECT_TRUE(m_pState->IsJoinConnectPending());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::TEAM);
    // The game is played, and its room shows it, by the game's own settings.
    const Thalk::CGamePlayParameters::CSettings& kSettings = m_lobby.m_kParameters.GetCurrent();
    // These values come from Game: 8 places, 6 rounds and a round length of 0, which becomes 0.0
    // in the settings.
    EXPECT_EQ(kSettings.m_iPlayersNumberMax, 8);
    EXPECT_EQ(kSettings.m_iRoundsNumber, 6);
    EXPECT_EQ(kSettings.m_iCreateGameType, static_cast<int>(MM::TeamFree));
    EXPECT_EQ(kSettings.m_fRoundsMaxDuration, 0.0f);
}

// A hero with eight items joins with its first six; the hash of the game
// is the address the network connects to.
TEST_F(JoinScreen, AJoinHandsTheSelectedHeroWithItsFirstSixItemsToTheNetwork)
{
    OpenJoin();
    // Two items more than a player can carry into a game; IDs 206 and 207 have to be left behind.
    OwnAxe(8);
    Found({Game(10, "ours", "Arena")}, 1);
    m_pState->OnJoinRowDoubleClick(Entry(0));
    Thalk::GC::GameParticipationEvent kJoined;
    kJoined.GetData().set_idgame(10);
    Deliver(kJoined);
    ASSERT_EQ(m_lobby.m_vJoins, std::vector<std::string>{"host-10 Arena"});
    ASSERT_EQ(m_lobby.m_vPlayers.size(), 1u);
    ExpectAlicesAxe(m_lobby.m_vPlayers[0]);
    // Joining must not open a session of the player's own.
    EXPECT_TRUE(m_lobby.m_vHosted.empty());
}

TEST_F(JoinScreen, LanRowsFollowTheHostList)
{
    // Mode 0 is the LAN: rows come from the host's list and no game-center search is needed.
    m_lobby.m_iMode = 0;
    // The fields are session, party name, address, started, level, players, places and private.
    const Thalk::CStartMenuLanHost kFirst{SESSION, "First <b>", "127.0.0.1:4000", false, "Arena", 3, 6, true};
    // A hostile answer: more players than places, a level outside the folder.
    const Thalk::CStartMenuLanHost kSecond{SESSION, "Second", "127.0.0.1:4001", false, "../Demo", 9, 4, false};
    m_lobby.m_vLanHosts = {kFirst};
    OpenJoin();
    // Opening empties the list: no row until a host answers again.
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
    m_lobby.m_vLanHosts = {kFirst};
    // The message carries no hosts. It only tells the screen to fetch the list from its host
    // again.
    Thalk::CStateMsgGuiLanGameRefresh kRefresh;
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    CEGUI::Window* pFirstRow = Row(0);
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    // A refresh with the same host keeps the very same window, so a row does not vanish under the
    // pointer.
    EXPECT_EQ(Row(0), pFirstRow);
    m_lobby.m_vLanHosts = {kFirst, kSecond};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    EXPECT_EQ(Row(0), pFirstRow);
    EXPECT_EQ(Cell(0, "PartyName"), "First <b>");
    // LAN rows show the plain mode and skin names, while the rows of an online search show labels
    // with the CREATEGAME prefix.
    EXPECT_EQ(Cell(0, "Mode"), "CaptureTheTreasure");
    EXPECT_EQ(Cell(0, "Skin"), "Egypt");
    EXPECT_EQ(Cell(0, "Full"), "3/6");
    EXPECT_EQ(Row(0)
                  ->getChild("ItemListHost_0Button")
                  ->getChild("ItemListHost_0Private")
                  ->getChild("Padlock")
                  ->getProperty("Image"),
              "TEXTURE_GUI/CadenasClose");
    // 9 players on 4 places cannot be true, so the count is shown as unknown rather than as 9/4.
    EXPECT_EQ(Cell(1, "Full"), "?");
    EXPECT_EQ(Cell(1, "Private"), "?");
    EXPECT_EQ(Cell(1, "Skin"), "No-Infos");
    // The level name is refused, so its mode reads as 0, which this list shows as OneChestForAll.
    EXPECT_EQ(Cell(1, "Mode"), "OneChestForAll");
    EXPECT_EQ(Cell(1, "Difficulty"), "?");

    // Joining the first host hands its address to the network.
    m_pState->OnJoinRowDoubleClick(Entry(0));
    EXPECT_EQ(m_lobby.m_vJoins, std::vector<std::string>{"127.0.0.1:4000 Arena LAN"});
    EXPECT_EQ(m_pState->GetCurrentLevelName(), "Arena");

    // The tick empties the host list: every row goes until hosts answer.
    OpenJoin();
    // The list is filled after the opening, which has just emptied it.
    m_lobby.m_vLanHosts = {kFirst, kSecond};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    // Eight steps of one second reach the same interval that repeats the online search.
    for (int i = 0; i < 8; ++i)
        m_pState->Step(1000);
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
}

// A host that leaves from the top of the list: the rows after it take its
// place under their new place's name and ID, so that a host found later
// gets a row of its own, every row's cells follow their host and a click
// joins the host it shows.
TEST_F(JoinScreen, LanRowsAfterAHostThatLeftAreNumberedByTheirPlace)
{
    m_lobby.m_iMode = 0;
    const Thalk::CStartMenuLanHost kFirst{SESSION, "First", "127.0.0.1:4000", false, "Arena", 1, 6, false};
    Thalk::CStartMenuLanHost kSecond{SESSION, "Second", "127.0.0.1:4001", false, "Arena", 2, 6, true};
    const Thalk::CStartMenuLanHost kThird{SESSION, "Third", "127.0.0.1:4002", false, "Arena", 3, 6, false};
    OpenJoin();
    Thalk::CStateMsgGuiLanGameRefresh kRefresh;
    m_lobby.m_vLanHosts = {kFirst, kSecond};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    // Kept to show below that the row moves up as the same window instead of being made again.
    CEGUI::Window* pSecondRow = Row(1);

    // The second host now tells no places: its padlock goes with its count.
    kSecond.m_iPlayerCapacity = 0;
    m_lobby.m_vLanHosts = {kSecond};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    // Identity and name are checked together: the window is the old second row, now under the name
    // of the first place.
    EXPECT_EQ(Row(0), pSecondRow);
    EXPECT_EQ(Row(0)->getName(), "ItemListHost_0");
    EXPECT_EQ(Cell(0, "PartyName"), "Second");
    EXPECT_EQ(Cell(0, "Full"), "?");
    EXPECT_FALSE(
        Row(0)->getChild("ItemListHost_0Button")->getChild("ItemListHost_0Private")->getChild("Padlock")->isVisible());

    m_lobby.m_vLanHosts = {kSecond, kThird};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    // Had the moved row kept its old name, this new one would have met a window already called
    // ItemListHost_1.
    EXPECT_EQ(Row(1)->getName(), "ItemListHost_1");
    EXPECT_EQ(Cell(1, "PartyName"), "Third");
    EXPECT_EQ(Cell(1, "Full"), "3/6");
    // A click is told by the button's ID, so it has to be the row's new place; with an old number
    // the click would join another host.
    EXPECT_EQ(Row(1)->getChild("ItemListHost_1Button")->getID(), 1u);
    m_pState->OnJoinRowDoubleClick(Entry(1));
    EXPECT_EQ(m_lobby.m_vJoins, std::vector<std::string>{"127.0.0.1:4002 Arena LAN"});
}

TEST_F(JoinScreen, ALanHostThatStartedOrHasAnotherSessionIsNotJoined)
{
    m_lobby.m_iMode = 0;
    OpenJoin();
    // Each host breaks one rule: the first has already started, the second has another session
    // name. The fields left out keep their defaults.
    m_lobby.m_vLanHosts = {{SESSION, "Started", "127.0.0.1:4000", true, "Arena"},
                           {"Other-session", "Other", "127.0.0.1:4001", false, "Arena"}};
    Thalk::CStateMsgGuiLanGameRefresh kRefresh;
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    // Both hosts have a row, so the refusal has to come from the click.
    m_pState->OnJoinRowDoubleClick(Entry(0));
    m_pState->OnJoinRowDoubleClick(Entry(1));
    EXPECT_TRUE(m_lobby.m_vJoins.empty());
}
// Adds the map list to the join fixture and keeps its levels, its recording host and its helpers
// for events and heroes.
class CreateGameScreen : public JoinScreen
{
protected:
    void OpenCreate()
    {
        Start();
        ASSERT_TRUE(m_pState->GotoCreateGame(CEGUI::EventArgs()));
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CREATEGAME);
    }
    std::string MapCell(int iRow, const std::string& strSuffix) const
    {
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::CREATE_GAME_LIST));
        if (pItems == nullptr || static_cast<std::size_t>(iRow) >= pItems->getItemCount())
            return "<no row>";
        CEGUI::Window* pRow = pItems->getItemFromIndex(static_cast<std::size_t>(iRow));
        // The names of the inner windows are built from the row's ID, so the ID is read from the
        // row and not taken from its position.
        const std::string strKey = std::to_string(pRow->getID());
        CEGUI::Window* pButton = pRow->getChild("ListMap_button" + strKey);
        return GuiData::GetText(pButton->getChild("ListMap_text" + strKey + strSuffix));
    }
    // Expects the create screen to be open and the row to exist; tests check the row count first.
    CEGUI::Window* MapRow(int iRow) const
    {
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::CREATE_GAME_LIST));
        return pItems->getItemFromIndex(static_cast<std::size_t>(iRow));
    }
    // The server's answer for game 40 on the given level. A test can deliver it whatever level was
    // asked for, since the screen goes by the level in the answer.
    MM::CreateGameResponse Created(const std::string& strLevel)
    {
        MM::CreateGameResponse kResponse;
        *kResponse.mutable_gamedata() = Game(40, "me", strLevel);
        return kResponse;
    }
};

TEST_F(CreateGameScreen, TheListShowsEveryLevelButTutorialsAndTheFirstIsChosen)
{
    OpenCreate();
    // Three levels are listed on disk, but Tuto is a tutorial and gets no row.
    ASSERT_EQ(m_pState->GetMapRowCount(), 2);
    EXPECT_EQ(MapRow(0)->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(MapRow(1)->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(MapCell(0, ""), "Arena");
    EXPECT_EQ(MapCell(1, ""), "Demo");
    EXPECT_EQ(MapCell(0, "_Mode"), "CREATEGAME_CaptureTheTreasure");
    EXPECT_EQ(MapCell(0, "_Skin"), "CREATEGAME_Egypt");
    EXPECT_EQ(MapCell(0, "_Advise"), "3v3");
    EXPECT_EQ(MapCell(0, "_Difficulty"), "3 / 3");
    EXPECT_EQ(MapCell(1, "_Difficulty"), "1 / 3");
    EXPECT_EQ(m_pState->GetSelectedMapName(), "Arena");
    // The level's advice sets the number of players: 3v3 adds up to 6.
    EXPECT_EQ(TextOf("CreateGame/Window/FilterBG/Filter1/CurrentFilter/Text"), "6");
    EXPECT_EQ(m_lobby.m_kParameters.GetCurrent().m_iPlayersNumberMax, 6);
    EXPECT_EQ(TextOf("CreateGame/Window/MapImageH/Titre"), "Arena");

    // A filter refills the list; its last entry lists every level again.
    m_pState->OnMapModeFilterChosen(Entry(3));
    // Arena's row is gone and with it the old choice, so the first row that is left becomes the
    // chosen map.
    ASSERT_EQ(m_pState->GetMapRowCount(), 1);
    EXPECT_EQ(MapCell(0, ""), "Demo");
    EXPECT_EQ(m_pState->GetSelectedMapName(), "Demo");
    m_pState->OnMapModeFilterChosen(Entry(4));
    EXPECT_EQ(m_pState->GetMapRowCount(), 2);
    m_pState->OnMapSkinFilterChosen(Entry(1));
    // No level here has this skin. An empty list must clear the chosen name and hide the picture,
    // or the old map could still be created.
    EXPECT_EQ(m_pState->GetMapRowCount(), 0);
    EXPECT_EQ(m_pState->GetSelectedMapName(), "");
    EXPECT_FALSE(IsShown("CreateGame/Window/MapImageBG/MapImage"));
    // Without a chosen map this call shows a box. With one, as in the next test, the same call
    // sends the request.
    m_pState->AskMustSelectMap(CEGUI::EventArgs());
    EXPECT_EQ(OkBox(), "MUST_SELECT_MAP_TITLE | MUST_SELECT_MAP_DESC");
    EXPECT_TRUE(m_lobby.Types().empty() || m_lobby.Types().back() != "CreateGameRequest");
}

TEST_F(CreateGameScreen, TheRequestCarriesTheChosenMapAndTheCurrentSettings)
{
    OpenCreate();
    m_pState->OnMapListClick(Entry(1));
    ASSERT_EQ(m_pState->GetSelectedMapName(), "Demo");
    // The request holds whole numbers, so 20.9 goes out as 20: the fraction is cut off, not
    // rounded.
    m_lobby.m_kParameters.GetCurrent().m_fRoundsMaxDuration = 20.9f;
    m_lobby.m_kParameters.GetCurrent().m_iCreateGameType = 4;
    m_lobby.m_kParameters.GetCurrent().m_iRoundsNumber = 3;
    m_pState->AskMustSelectMap(CEGUI::EventArgs());
    const auto kRequest = m_lobby.Last<MM::CreateGameRequest>();
    EXPECT_EQ(kRequest.levelname(), "Demo");
    // The level's place in the level list, counted from 0, and not its row, which is 1.
    EXPECT_EQ(kRequest.idlevel(), 2u);
    EXPECT_EQ(kRequest.gamemode(), MM::TimeTrial);
    EXPECT_EQ(kRequest.gametype(), MM::Free);
    // From Demo's advice of 2v2; choosing the row set the number of places.
    EXPECT_EQ(kRequest.maxplayers(), 4u);
    EXPECT_EQ(kRequest.minplayers(), 2u);
    EXPECT_EQ(kRequest.nbrounds(), 3u);
    EXPECT_EQ(kRequest.roundlength(), 20u);
    EXPECT_EQ(kRequest.gamename(), SESSION);
    EXPECT_EQ(kRequest.levelskin(), "No-Infos");
    EXPECT_FALSE(kRequest.has_password());
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_CREATE_GAME});
}

TEST_F(CreateGameScreen, TheAnswerOpensTheHostsRoomOrStartsATutorialAndAnErrorShowsItsLabel)
{
    OpenCreate();
    m_pState->AskMustSelectMap(CEGUI::EventArgs());
    Thalk::GC::EventGameCreate kFailed;
    // An answer with an error creates no game, so the wait box has to close and the player must
    // not be taken for a host.
    kFailed.SetError(Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0,
                                                "GAME_CREATION_FAILED", ""));
    Deliver(kFailed);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(OkBox(), "TITLE_GAME_CREATION_FAILED | TEXT_GAME_CREATION_FAILED");
    EXPECT_FALSE(m_pState->IsHostOfGame());
    HideOkBox();

    // The level of the answer decides what follows: a tutorial is started at once by a status
    // update and opens no room.
    Thalk::GC::EventGameCreate kTutorial;
    kTutorial.GetData() = Created("Tuto");
    Deliver(kTutorial);
    const auto kStart = m_lobby.Last<MM::UpdateGameStatusRequest>();
    EXPECT_EQ(kStart.idgame(), 40u);
    EXPECT_EQ(kStart.gamestatus(), MM::Started);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_START_GAME});
    EXPECT_NE(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);

    Thalk::GC::EventGameCreate kArena;
    kArena.GetData() = Created("Arena");
    Deliver(kArena);
    // An arena opens the host's room instead, and the answer's game becomes the current one.
    EXPECT_TRUE(m_pState->IsHostOfGame());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);
    EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetCurrentGame().id(), 40u);
}

// The host's room and a tutorial's start open the game's network session
// with the local hero, the session name of this build and the game's hash.
TEST_F(CreateGameScreen, TheHostsRoomAndATutorialStartHostTheGamesNetworkSession)
{
    OpenCreate();
    // The hero has to be known before the answer comes, because the session opens with the
    // selected hero.
    OwnAxe(2);
    Thalk::GC::EventGameCreate kTutorial;
    kTutorial.GetData() = Created("Tuto");
    Deliver(kTutorial);
    ASSERT_EQ(m_lobby.m_vHosted.size(), 1u);
    EXPECT_EQ(m_lobby.m_vHosted[0].m_strLevelName, "Tuto");
    EXPECT_EQ(m_lobby.m_vHosted[0].m_strSessionHash, "host-40");
    EXPECT_EQ(m_lobby.m_vHosted[0].m_strSessionName, SESSION);
    // Taken from the answer's game data, where Game sets the level ID to 1.
    EXPECT_EQ(m_lobby.m_vHosted[0].m_iLevelId, 1);
    ASSERT_EQ(m_lobby.m_vPlayers.size(), 1u);
    EXPECT_EQ(m_lobby.m_vPlayers[0].m_strHeroClass, "Executioner");
    EXPECT_EQ(m_lobby.m_vPlayers[0].m_kEquipment.m_akSlots[1].m_uiItemId, 201u);
    // Items past the hero's own stay empty.
    EXPECT_EQ(m_lobby.m_vPlayers[0].m_kEquipment.m_akSlots[2].m_uiItemId, 0u);

    // The answer for an arena opens the host's room, which hosts the game.
    Thalk::GC::EventGameCreate kArena;
    kArena.GetData() = Created("Arena");
    Deliver(kArena);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);
    ASSERT_EQ(m_lobby.m_vHosted.size(), 2u);
    EXPECT_EQ(m_lobby.m_vHosted[1].m_strLevelName, "Arena");
    // Both answers are for game 40, so the hash is the same; only the level tells the two sessions
    // apart.
    EXPECT_EQ(m_lobby.m_vHosted[1].m_strSessionHash, "host-40");
    EXPECT_EQ(m_lobby.m_vHosted[1].m_strGameName, m_pState->GetDefaultGameName());
    EXPECT_EQ(m_lobby.m_vPlayers[1].m_strLoginName, "Alice");
}

// The solo tutorial is played by the current settings: its level's mode
// and one round, so that the round it wins decides the match, whatever
// the settings held before.
TEST_F(CreateGameScreen, TheSoloTutorialsLaunchSetsItsLevelsModeAndOneRound)
{
    // Written before the launch, which reads the level's mode from this file. The level need not
    // be in the level list.
    WriteLevel("L2P_Solo",
               Xmd("<LevelInfo><Tutorial/><Type>CaptureTheTreasure</Type><Skin>Pirate_Cave</Skin></LevelInfo>\n"));
    Start();
    // A reference to the same settings object that the launch changes, so the new values can be
    // read through it afterwards.
    Thalk::CGamePlayParameters::CSettings& kCurrent = m_lobby.m_kParameters.GetCurrent();
    // Values that differ from the expected ones, so the launch has to overwrite them to pass.
    kCurrent.m_iRoundsNumber = 3;
    kCurrent.m_iGameMode = 0;
    m_pState->LaunchSoloTutorial(CEGUI::EventArgs());
    EXPECT_EQ(m_lobby.Last<MM::CreateGameRequest>().nbrounds(), 1u);
    EXPECT_EQ(kCurrent.m_iRoundsNumber, 1);
    EXPECT_EQ(kCurrent.m_iGameMode, 1) << "CaptureTheTreasure";
}

// A tutorial is started as soon as it is hosted: its host stops waiting for
// other players, as a host's launch from its room does, so that no
// registration for joining peers is left to fail during the match; the
// host's room of an arena goes on waiting.
TEST_F(CreateGameScreen, ATutorialsHostStopsWaitingForOtherPlayersAndAnArenasDoesNot)
{
    WaitingRoomTest::CFakeRoomHost kRoom;
    Thalk::SetWaitingRoomHost(&kRoom);
    // Takes the host pointer back on each way out of the test, a failed ASSERT included. Declared
    // after kRoom, it is destroyed first, so the pointer is cleared while the object it points to
    // still exists.
    const struct SRoomReset
    {
        ~SRoomReset() { Thalk::SetWaitingRoomHost(nullptr); }
    } kReset;
    OpenCreate();
    Thalk::GC::EventGameCreate kTutorial;
    kTutorial.GetData() = Created("Tuto");
    Deliver(kTutorial);
    EXPECT_EQ(m_lobby.m_vHosted.size(), 1u);
    // Once for the tutorial; the count must still be 1 after the arena's room has opened.
    EXPECT_EQ(kRoom.m_iStopWaiting, 1);
    EXPECT_EQ(m_lobby.Last<MM::UpdateGameStatusRequest>().gamestatus(), MM::Started);

    Thalk::GC::EventGameCreate kArena;
    kArena.GetData() = Created("Arena");
    Deliver(kArena);
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);
    EXPECT_EQ(kRoom.m_iStopWaiting, 1);
}

// A session that cannot open hosts nothing: the tutorial is not started
// and the arena's room goes, each game is cancelled on the game center,
// the network is made again for the next try, and a box says why.
TEST_F(CreateGameScreen, ASessionThatCannotOpenCancelsItsGameAndSaysWhy)
{
    WaitingRoomTest::CFakeRoomHost kRoom;
    Thalk::SetWaitingRoomHost(&kRoom);
    const struct SRoomReset
    {
        ~SRoomReset() { Thalk::SetWaitingRoomHost(nullptr); }
    } kReset;
    // Set before the answers arrive, because the session is opened while an answer is being
    // handled.
    m_lobby.m_bHostFails = true;
    OpenCreate();
    for (const char* szLevel : {"Tuto", "Arena"})
    {
        SCOPED_TRACE(szLevel);
        kRoom.m_bNetReset = false;
        // Remembers how many requests were sent so far, so that below only those of this round are
        // compared.
        const std::size_t uiSent = m_lobby.Types().size();
        Thalk::GC::EventGameCreate kCreated;
        kCreated.GetData() = Created(szLevel);
        Deliver(kCreated);
        EXPECT_EQ(OkBox(), "TITLE_NETWORK_ERROR | HOST_NETWORK_ERROR");
        EXPECT_TRUE(kRoom.m_bNetReset);
        EXPECT_EQ(kRoom.m_iStopWaiting, 0);
        const std::vector<std::string> vTypes = m_lobby.Types();
        // The cancel must be the only request. For the tutorial this also shows that no status
        // update announced a start.
        EXPECT_EQ(std::vector<std::string>(vTypes.begin() + static_cast<std::ptrdiff_t>(uiSent), vTypes.end()),
                  std::vector<std::string>{"CancelGameRequest"});
        EXPECT_EQ(m_lobby.Last<MM::CancelGameRequest>().idgame(), 40u);
        EXPECT_TRUE(WaitBoxes().empty());
        // The game center confirms the cancel, and after that no game is current, so the next
        // round begins from a clean state.
        Thalk::GC::EventCancelGame kAnswer;
        kAnswer.GetData().set_idgame(40);
        Deliver(kAnswer);
        EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetCurrentGame().id(), 0u);
        EXPECT_NE(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);
        HideOkBox();
    }
}

// The host's room opens with the host's session on the chosen level: the
// room alone, without a session, hosted nothing anyone could join.
TEST_F(CreateGameScreen, OnTheLanCreateOpensTheHostsRoomAtOnce)
{
    m_lobby.m_iMode = 0;
    OpenCreate();
    // A double click both chooses the row and creates the game.
    m_pState->OnMapListDoubleClick(Entry(0));
    // On the LAN no server has to agree, so there is no request and no box to wait behind.
    EXPECT_TRUE(m_lobby.m_vRequests.empty());
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOST);
    EXPECT_EQ(m_pState->GetCurrentLevelName(), "Arena");
    ASSERT_EQ(m_lobby.m_vHosted.size(), 1u);
    EXPECT_EQ(m_lobby.m_vHosted[0].m_strLevelName, "Arena");
}

// A match network as the game state drives it: host answers go to its LAN
// list (as the game state hands them on) and its GUI messages to the menus.
class CLanNet : public Thalk::CNetCommandManager
{
public:
    // Picks out the host answers and lets go of other events, as no game state runs here to
    // receive them.
    void PostEvent(Sdk::CStateMsg& message) override
    {
        if (const auto* pAnswer = Sdk::DynamicCast<const Thalk::CNetEventHostResponse>(&message))
            AlertHostResponse(*pAnswer);
    }
    void PostGuiMessage(Sdk::CStateMsg& message) override
    {
        // The callback is set only on the joining side; without it the messages are dropped.
        if (m_fnGui)
            m_fnGui(message);
    }
    void OnCreatePlayer(std::uint32_t uiIndex, const std::string& strName, const void* pData,
                        std::uint32_t uiSize) override
    {
        // The name is noted before the base class does its own work, which still has to run for
        // the host to take the player in.
        m_vstrJoined.push_back(strName);
        Thalk::CNetCommandManager::OnCreatePlayer(uiIndex, strName, pData, uiSize);
    }

    std::function<void(Sdk::CStateMsg&)> m_fnGui;
    std::vector<std::string> m_vstrJoined;
};

// The menus' host over a real match network: the LAN list is the network's,
// a LAN join hands the hero to it.
class CNetLobbyHost : public CLobbyHost
{
public:
    // Turns the network's records into the menus' form: address and port become one text, and a
    // state other than open counts as started.
    std::vector<Thalk::CStartMenuLanHost> GetLanHosts() const override
    {
        std::vector<Thalk::CStartMenuLanHost> vHosts;
        for (const Thalk::NetHostInfo& kHost : m_pNet->GetPlayersInfo())
            vHosts.push_back({kHost.m_strSessionKey, kHost.m_strPartyName,
                              kHost.m_kAddress.ToDottedString() + ":" + std::to_string(kHost.m_usPort),
                              kHost.m_iState != Thalk::CNetGameData::STATE_OPEN, kHost.m_strLevelName,
                              kHost.m_iPlayerCount, kHost.m_iPlayerCapacity, kHost.m_bPrivate});
        return vHosts;
    }
    void ClearLanHosts() override { m_pNet->ClearPlayersInfo(); }
    // Counts the questions, so a test can tell a repeated search from an answer that merely came
    // late.
    bool AskLanForHosts() override
    {
        ++m_iAsks;
        return m_pNet->AskLanForHosts();
    }
    bool JoinGameHost(const std::string& strAddress, const std::string& strLevel, bool bLan,
                      const Thalk::CStartMenuNetPlayer& kPlayer) override
    {
        // The base keeps its record of the join, so tests read m_vJoins and m_vPlayers as with the
        // plain host.
        CLobbyHost::JoinGameHost(strAddress, strLevel, bLan, kPlayer);
        const int iPort = std::atoi(strAddress.substr(strAddress.rfind(':') + 1).c_str());
        m_pNet->InitDataClient(kPlayer.m_strLoginName, kPlayer.m_strHeroName, kPlayer.m_uiHeroId,
                               kPlayer.m_strHeroClass, kPlayer.m_strHeroLook, kPlayer.m_kEquipment,
                               Sdk::CIPv4Address(127, 0, 0, 1), strLevel, kPlayer.m_strRewardTitle, iPort);
        return true;
    }

    // Not owned. It has to be set before a screen opens, since opening the LAN list uses it at
    // once.
    CLanNet* m_pNet = nullptr;
    int m_iAsks = 0;
};

std::uint16_t FreeLoopbackUdpPort()
{
    const int iSocket = socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays 0, which asks the system to pick a free one; getsockname then tells which it
    // was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t uiLength = sizeof(address);
    const bool bBound = bind(iSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                        getsockname(iSocket, reinterpret_cast<sockaddr*>(&address), &uiLength) == 0;
    // The socket is closed before the port is returned, so that the host can bind to it. A failed
    // bind gives 0, which the caller's check on the port refuses.
    close(iSocket);
    return bBound ? ntohs(address.sin_port) : 0;
}

// A match network with its own script ("NetPort" the game port), started
// as the game starts it, on the LAN.
struct CLanPeer
{
    // The order matters: the script is set up first, then holds the port, and the network gets the
    // script before Init. EXPECT is used because a constructor cannot return early the way ASSERT
    // does.
    explicit CLanPeer(std::uint16_t usPort)
    {
        EXPECT_TRUE(m_script.Init(nullptr, nullptr));
        Sdk::CAny value;
        value = int(usPort);
        m_script.SetVariable("NetPort", value);
        m_net.SetGameScript(&m_script);
        EXPECT_TRUE(m_net.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
    }
    // Releases the network while the script it was given still exists; the member order below
    // keeps that true for the destructors as well.
    ~CLanPeer() { m_net.Release(); }
    Thalk::CGameScript m_script;
    CLanNet m_net;
};

// A real host on 127.0.0.1 at a port the join screen's question covers: the
// screen lists it from its answer, and joining it hands the hero to the
// network, which the host then counts among its players.
TEST_F(JoinScreen, LanModeListsTheHostFoundByDiscoveryAndJoiningItReachesTheHost)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    const std::uint16_t usHostPort = FreeLoopbackUdpPort();
    // Also covers the value 0 of a failed search and leaves room for subtracting 2 below.
    ASSERT_GT(usHostPort, 1024);
    // The host sits two ports above the game port the screen asks from.
    const auto usFirst = static_cast<std::uint16_t>(usHostPort - 2);
    CLanPeer host(usHostPort);
    // Only the host is switched to the LAN by hand. For the player the opening of the join screen
    // has to do it, which is checked further down.
    ASSERT_TRUE(host.m_script.GetHost()->RunString("NetLAN(1)"));
    Thalk::NetInventoryInfo kNone;
    host.m_net.InitDataHost("Bob", "Bob's Wizard", 3, "Wizard", "<Look/>", kNone, SESSION, "Bob's game", "Arena", 1,
                            "");
    ASSERT_TRUE(host.m_net.IsHost());
    CLanPeer player(usFirst);

    CNetLobbyHost lobby;
    lobby.m_pNet = &player.m_net;
    lobby.m_setSeen = m_menuHost.m_setSeen;
    lobby.m_iMode = 0;
    // The network's GUI messages reach the menus as events, so an answer from the host refreshes
    // the list without help from the test.
    player.m_net.m_fnGui = [this](Sdk::CStateMsg& message) { Deliver(message); };
    // Runs both networks in turn on this thread until the condition holds or five seconds have
    // passed. Both need the updates: with one of them idle no question would be answered.
    const auto Pump = [&](const std::function<bool()>& fnDone)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!fnDone() && std::chrono::steady_clock::now() < deadline)
        {
            host.m_net.Update(10);
            player.m_net.Update(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the loop, so a condition met by the last update still counts.
        return fnDone();
    };

    Start();
    // Logged in, the menus go home; the join screen opens from there.
    OwnAxe(2);
    ASSERT_TRUE(m_pState->GotoJoin());
    EXPECT_EQ(lobby.m_iAsks, 1) << "opening the LAN list asks the network";
    EXPECT_TRUE(player.m_net.IsLanSession());
    EXPECT_FALSE(player.m_net.IsHost());
    ASSERT_TRUE(Pump([&] { return m_pState->GetJoinRowCount() == 1; }));
    EXPECT_EQ(Cell(0, "PartyName"), "Bob's game");
    EXPECT_EQ(Cell(0, "MapName"), "Arena");
    EXPECT_EQ(Cell(0, "Skin"), "Egypt");
    ASSERT_EQ(m_pState->GetLanRows().size(), 1u);
    // The host answered from its own port, so the listed address leads to the host and not to the
    // port the question came from.
    EXPECT_EQ(m_pState->GetLanRows()[0].first.m_strAddress, "127.0.0.1:" + std::to_string(usHostPort));

    // The refresh tick empties the list and asks again: the host answers again.
    for (int i = 0; i < 8; ++i)
        m_pState->Step(1000);
    EXPECT_EQ(lobby.m_iAsks, 2);
    // Checked before the networks run again, so the row that appears afterwards can come only from
    // a new answer.
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
    ASSERT_TRUE(Pump([&] { return m_pState->GetJoinRowCount() == 1; }));

    m_pState->OnJoinRowDoubleClick(Entry(0));
    ASSERT_EQ(lobby.m_vJoins, std::vector<std::string>{"127.0.0.1:" + std::to_string(usHostPort) + " Arena LAN"});
    // Exactly one entry is expected, so a player created twice on the host would fail as well.
    const auto Joined = [&]
    { return std::count(host.m_net.m_vstrJoined.begin(), host.m_net.m_vstrJoined.end(), "Alice") == 1; };
    EXPECT_TRUE(Pump(Joined)) << testing::PrintToString(host.m_net.m_vstrJoined);
    // Offline the home screen sets no class: the player goes with the chosen
    // hero's, which every peer needs to take the player into its lobby, and
    // its name, which the rooms' slots show.
    ASSERT_EQ(lobby.m_vPlayers.size(), 1u);
    EXPECT_EQ(lobby.m_vPlayers[0].m_strHeroClass, "Executioner");
    EXPECT_EQ(lobby.m_vPlayers[0].m_strHeroName, "Axe");
}
} // namespace
