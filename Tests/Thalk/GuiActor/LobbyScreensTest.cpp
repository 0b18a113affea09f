#include "StartMenuFixture.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/GameCenter/GameCenterTestHost.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Net/NetEvents.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <fstream>

namespace
{
using Thalk::CStateGuiStart;
namespace MM = Thalk::GC::Matchmaking;

constexpr const char* SESSION = "Skarvel-1.2.3.4-ABCD";

// The start menus' host of the lobby: a session name, the LAN's hosts and
// the joins handed to the network.
class CLobbyHost : public StartMenuTest::CRecordingStartMenuHost
{
public:
    std::string GetSessionName() const override { return m_strSession; }
    std::vector<Thalk::CStartMenuLanHost> GetLanHosts() const override { return m_vLanHosts; }
    void ClearLanHosts() override { m_vLanHosts.clear(); }
    Thalk::CGamePlayParameters* GetGamePlayParameters() const override { return &m_kParameters; }
    bool JoinGameHost(const std::string& strAddress, const std::string& strLevel, bool bLan) override
    {
        m_vJoins.push_back(strAddress + " " + strLevel + (bLan ? " LAN" : ""));
        return true;
    }

    std::string m_strSession = SESSION;
    std::vector<Thalk::CStartMenuLanHost> m_vLanHosts;
    std::vector<std::string> m_vJoins;
    mutable Thalk::CGamePlayParameters m_kParameters;
};

std::string Xmd(const std::string& strInfo)
{
    return "<?xml version=\"1.0\"?>\n<Level>\n" + strInfo + "</Level>\n";
}

std::string LevelInfo(const std::string& strType, const std::string& strSkin, const std::string& strAdvised,
                      const std::string& strDifficulty)
{
    return Xmd("<LevelInfo><Type>" + strType + "</Type><Skin>" + strSkin + "</Skin><AdviseNumPlayer>" + strAdvised +
               "</AdviseNumPlayer><Difficulty>" + strDifficulty + "</Difficulty></LevelInfo>\n");
}

// A TGA of the given size and depth, every pixel of one colour.
std::string Tga(int iWidth, int iHeight, int iBits, std::uint8_t ucRed)
{
    std::string strBytes(18, '\0');
    strBytes[2] = 2;
    strBytes[12] = static_cast<char>(iWidth & 0xFF);
    strBytes[13] = static_cast<char>(iWidth >> 8);
    strBytes[14] = static_cast<char>(iHeight & 0xFF);
    strBytes[15] = static_cast<char>(iHeight >> 8);
    strBytes[16] = static_cast<char>(iBits);
    const std::string strPixel = iBits == 32 ? std::string{'\x10', '\x20', static_cast<char>(ucRed), '\xFF'}
                                             : std::string{'\x10', '\x20', static_cast<char>(ucRed)};
    for (int i = 0; i < iWidth * iHeight; ++i)
        strBytes += strPixel;
    return strBytes;
}

MM::DelvornGameData Game(std::uint32_t uiId, const std::string& strOwner, const std::string& strLevel)
{
    MM::DelvornGameData kGame;
    kGame.set_id(uiId);
    kGame.set_idowner(uiId + 100);
    kGame.set_ownername(strOwner);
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
        m_lobby.m_setSeen = m_menuHost.m_setSeen;
        // The level files are read by their path from the game's folder.
        m_levelFiles.Init();
        m_levelFiles.GetConfig()->SetCurrentDirectory(m_dir.Path().string() + "/");
        m_gcHost.m_pFileSystem = &m_levelFiles;
        WriteLevel("Arena", LevelInfo("CaptureTheTreasure", "Egypt", "3v3", "Level3"));
        WriteLevel("Demo", LevelInfo("timetrial", "", "2v2", "Level1"));
        WriteLevel("Tuto", Xmd("<LevelInfo><Tutorial/><Type>OneChestForAll</Type><Skin>Dracula</Skin></LevelInfo>\n"));
        WriteFile("Data/3d/Level/LevelList.xml", "<?xml version=\"1.0\"?><LevelList><Level>Arena</Level>"
                                                 "<Level>Tuto</Level><Level>Demo</Level></LevelList>");
        Thalk::DataInfoManager::GetInstance()->LoadLevelList();
    }

    void TearDown() override
    {
        StartMenuTest::CStartMenuTest::TearDown();
        Thalk::DataInfoManager::DestroyInstance();
    }

    void WriteFile(const std::string& strPath, const std::string& strBytes)
    {
        const std::filesystem::path path = m_dir.Path() / strPath;
        std::filesystem::create_directories(path.parent_path());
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
        if (m_pEntry == nullptr)
            m_pEntry = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "TestEntry");
        m_pEntry->setID(static_cast<CEGUI::uint>(iEntry));
        return CEGUI::WindowEventArgs(m_pEntry);
    }

    void Found(const std::vector<MM::DelvornGameData>& vGames, std::uint32_t uiCount)
    {
        Thalk::GC::EventSearchGame kEvent;
        for (const auto& kGame : vGames)
            *kEvent.GetData().add_gamedata() = kGame;
        kEvent.GetData().set_nbgames(uiCount);
        Thalk::DataInfoManager::GetInstance()->OnSearchGame(kEvent);
        Deliver(kEvent);
    }

    std::string Cell(int iRow, const std::string& strCell) const
    {
        const std::string strRow = "ItemListHost_" + std::to_string(iRow);
        CEGUI::Window* pList = Cegui(CStateGuiStart::JOIN_LIST);
        if (pList == nullptr)
            return "<no list>";
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(pList);
        if (pItems == nullptr || static_cast<std::size_t>(iRow) >= pItems->getItemCount())
            return "<no row>";
        CEGUI::Window* pRow = pItems->getItemFromIndex(static_cast<std::size_t>(iRow));
        CEGUI::Window* pButton = pRow->getChild(strRow + "Button");
        return GuiData::GetText(pButton->getChild(strRow + strCell));
    }
    CEGUI::Window* Row(int iRow) const
    {
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::JOIN_LIST));
        return pItems != nullptr && static_cast<std::size_t>(iRow) < pItems->getItemCount()
                   ? pItems->getItemFromIndex(static_cast<std::size_t>(iRow))
                   : nullptr;
    }

    Sdk::CFileSystem m_levelFiles;
    ::Test::CTestGameCenterHost m_gcHost;
    CLobbyHost m_lobby;
    CEGUI::Window* m_pEntry = nullptr;
};

TEST(LevelNames, OnlyPlainNamesBuildALevelPath)
{
    const std::pair<const char*, bool> kCases[] = {
        {"Demo_Tokyo", true}, {"L2P_Solo", true}, {"Arena-2", true}, {"", false},
        {"..", false},        {"../x", false},    {"a/b", false},    {"a\\b", false},
        {"a b", false},       {"x.xmd", false},   {"%s", false},     {"caf\xC3\xA9", false},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(Thalk::IsSafeLevelName(kCase.first), kCase.second) << kCase.first;
    EXPECT_TRUE(Thalk::IsSafeLevelName(std::string(Thalk::MAX_LEVEL_NAME_LENGTH, 'a')));
    EXPECT_FALSE(Thalk::IsSafeLevelName(std::string(Thalk::MAX_LEVEL_NAME_LENGTH + 1, 'a')));
}

TEST_F(JoinScreen, TheGameModeAndSkinComeFromTheLevelFileAndABadNameReadsNothing)
{
    WriteLevel("NoInfo", Xmd("<GameEvents/>\n"));
    WriteLevel("Other", LevelInfo("Racing", "Dracula", "", ""));
    const std::tuple<const char*, int, const char*> kCases[] = {
        {"Arena", 1, "Egypt"},     {"Demo", 2, "No-Infos"},    {"Other", 3, "Dracula"},
        {"NoInfo", 0, "No-Infos"}, {"Missing", 0, "No-Infos"}, {"../Arena", 0, "No-Infos"},
    };
    for (const auto& [szLevel, iMode, szSkin] : kCases)
    {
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
    WriteFile("Data/3d/Level/Short/Short.tga", Tga(800, 600, 32, 50).substr(0, 5000));
    CEGUI::Window* pImage = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", "Thumb");
    pImage->setVisible(false);
    for (const char* szLevel : {"Small", "Deep", "Short", "Missing", "../Arena"})
    {
        EXPECT_FALSE(m_pState->ShowLevelThumbnail(pImage, "MiniMapCreateGameHost", szLevel)) << szLevel;
        EXPECT_FALSE(pImage->isVisible()) << szLevel;
    }
    EXPECT_TRUE(m_pState->ShowLevelThumbnail(pImage, "MiniMapCreateGameHost", "Arena"));
    EXPECT_TRUE(m_pState->ShowLevelThumbnail(pImage, "MiniMapCreateGameHost", "Demo"));
    EXPECT_TRUE(pImage->isVisible());
    EXPECT_EQ(pImage->getProperty("Image"), "MiniMapCreateGameHost/full_image");
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    ASSERT_TRUE(images.isDefined("MiniMapCreateGameHost/full_image"));
    const CEGUI::Image& kImage = images.get("MiniMapCreateGameHost/full_image");
    EXPECT_EQ(kImage.getRenderedSize(), CEGUI::Sizef(800.0f, 600.0f));
    CEGUI::WindowManager::getSingleton().destroyWindow(pImage);
}

TEST_F(JoinScreen, AnOfficialLevelShowsItsLabelAndAnUnknownOrBadNameShowsNothing)
{
    OpenJoin();
    const char* szWindow = "Join/Window/NbGame";
    m_pState->ShowLevelDescription("Arena", szWindow);
    EXPECT_EQ(TextOf(szWindow), "Arena_MapDescription");
    m_pState->ShowLevelDescription("../Arena", szWindow);
    EXPECT_EQ(TextOf(szWindow), "");
    m_pState->ShowLevelDescription("Arena", szWindow);
    m_pState->ShowLevelDescription("Missing", szWindow);
    EXPECT_EQ(TextOf(szWindow), "");
}

TEST_F(JoinScreen, EachFilterSendsItsSearchField)
{
    OpenJoin();
    auto kFirst = m_lobby.Last<MM::RequestSearchGame>();
    EXPECT_TRUE(kFirst.showfull());
    EXPECT_FALSE(kFirst.restricted());
    EXPECT_EQ(kFirst.maxplayers(), 10u);
    EXPECT_FALSE(kFirst.has_gamemode());
    EXPECT_FALSE(kFirst.has_levelskin());
    EXPECT_FALSE(kFirst.has_gamename());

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
        const std::size_t uiBefore = m_lobby.m_vRequests.size();
        kCase.m_fnHandler(*m_pState, Entry(kCase.m_iEntry));
        ASSERT_EQ(m_lobby.m_vRequests.size(), uiBefore + 1) << kCase.m_szField;
        const auto kSearch = m_lobby.Last<MM::RequestSearchGame>();
        const auto* pField = kSearch.GetDescriptor()->FindFieldByName(kCase.m_szField);
        ASSERT_NE(pField, nullptr);
        std::string strValue;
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
    pFull->setSelected(false);
    EXPECT_FALSE(m_lobby.Last<MM::RequestSearchGame>().showfull());
}

TEST_F(JoinScreen, TheSearchRepeatsEveryEightSecondsWhileTheScreenIsShown)
{
    OpenJoin();
    const auto Searches = [this]
    {
        const auto vTypes = m_lobby.Types();
        return std::count(vTypes.begin(), vTypes.end(), "RequestSearchGame");
    };
    EXPECT_EQ(Searches(), 1);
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
    Found(
        {kStarted, Game(2, "unknown", "NoSuchLevel"), Game(3, "hostile", "../Arena"), Game(5, "open", "Demo"), kLocked},
        5);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    EXPECT_EQ(Row(0)->getType(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(Row(1)->getType(), "ThalkLook/SmallListboxItemRed10");
    EXPECT_EQ(Row(0)->getID(), 5u);
    EXPECT_EQ(Row(1)->getID(), 4u);
    EXPECT_EQ(Cell(0, "PartyName"), "open");
    EXPECT_EQ(Cell(0, "MapName"), "Demo");
    EXPECT_EQ(Cell(0, "Full"), "3/8");
    EXPECT_EQ(Cell(0, "Private"), "6");
    EXPECT_EQ(Cell(0, "Mode"), "CREATEGAME_CaptureTheTreasure");
    EXPECT_EQ(Cell(0, "Type"), "CREATEGAME_TeamFree");
    EXPECT_EQ(Cell(0, "Skin"), "CREATEGAME_No-Infos");
    EXPECT_EQ(Cell(0, "Difficulty"), "1 / 3");
    EXPECT_EQ(Cell(0, "Advise"), "2v2");
    EXPECT_EQ(Cell(1, "Difficulty"), "3 / 3");
    EXPECT_EQ(Cell(1, "Advise"), "3v3");
    EXPECT_EQ(Cell(1, "Skin"), "CREATEGAME_Egypt");
    EXPECT_EQ(Cell(1, "Private"), "");
    CEGUI::Window* pPrivate = Row(1)->getChild("ItemListHost_1Button")->getChild("ItemListHost_1Private");
    ASSERT_TRUE(pPrivate->isChild("Padlock"));
    EXPECT_EQ(pPrivate->getChild("Padlock")->getProperty("Image"), "TEXTURE_GUI/CadenasClose");
    EXPECT_EQ(TextOf("Join/Window/NbGame"), "[NB_GAMES NbGames=5]");

    // The same answer again makes the same rows under the same names.
    Found({Game(5, "open", "Demo"), kLocked}, 2);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    EXPECT_EQ(Row(0)->getName(), "ItemListHost_0");
    EXPECT_EQ(Row(1)->getName(), "ItemListHost_1");
}

TEST_F(JoinScreen, ServerTextsShowAsWrittenAndLateOrFailedAnswersChangeNothing)
{
    OpenJoin();
    Found({Game(7, "#color#FF0000FFboss#/color#[font='x']", "Arena")}, 1);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    CEGUI::Window* pOwner = Row(0)->getChild("ItemListHost_0Button")->getChild("ItemListHost_0PartyName");
    EXPECT_EQ(GuiData::GetText(pOwner), "#color#FF0000FFboss#/color#[font='x']");

    Thalk::GC::EventSearchGame kFailed;
    kFailed.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_CALL_TIMEOUT, 0, 0, "CALLTIMEOUT", ""));
    Deliver(kFailed);
    EXPECT_EQ(m_pState->GetJoinRowCount(), 1);
    EXPECT_EQ(TextOf("Join/Window/NbGame"), "[NB_GAMES NbGames=1]");

    // An answer that comes after the screen closed is ignored.
    m_pState->GotoLearnToPlay(CEGUI::EventArgs());
    ASSERT_NE(m_pState->GetCurrentScreen(), CStateGuiStart::JOIN);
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
    m_pState->OnJoinRowDoubleClick(Entry(0));
    EXPECT_EQ(OkBox(), "TITLE_WrongVersion | TEXT_WrongVersion");
    const auto vTypes = m_lobby.Types();
    EXPECT_EQ(std::count(vTypes.begin(), vTypes.end(), "GameParticipationRequest"), 0);
    HideOkBox();

    m_pState->OnJoinRowDoubleClick(Entry(1));
    const auto kAsked = m_lobby.Last<MM::GameParticipationRequest>();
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
    Deliver(kTimeOut);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(OkBox(), "TITLE_CALLTIMEOUT | TEXT_CALLTIMEOUT");
    EXPECT_FALSE(Thalk::DataInfoManager::GetInstance()->IsInGame());
    HideOkBox();

    // An answer naming a game the search never listed is no join.
    Thalk::GC::GameParticipationEvent kUnlisted;
    kUnlisted.GetData().set_idgame(77);
    Deliver(kUnlisted);
    EXPECT_FALSE(Thalk::DataInfoManager::GetInstance()->IsInGame());
    EXPECT_TRUE(m_lobby.m_vJoins.empty());

    Thalk::GC::GameParticipationEvent kJoined;
    kJoined.GetData().set_idgame(10);
    Deliver(kJoined);
    EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetCurrentGame().id(), 10u);
    EXPECT_EQ(m_lobby.m_vJoins, std::vector<std::string>{"host-10 Arena"});
    EXPECT_TRUE(m_pState->IsJoinConnectPending());
    EXPECT_EQ(m_pState->GetRequestedScreen(), CStateGuiStart::TEAM);
}

TEST_F(JoinScreen, LanRowsFollowTheHostList)
{
    m_lobby.m_iMode = 0;
    const Thalk::CStartMenuLanHost kFirst{SESSION, "First <b>", "127.0.0.1:4000", false, "Arena", 3, 6, true};
    // A hostile answer: more players than places, a level outside the folder.
    const Thalk::CStartMenuLanHost kSecond{SESSION, "Second", "127.0.0.1:4001", false, "../Demo", 9, 4, false};
    m_lobby.m_vLanHosts = {kFirst};
    OpenJoin();
    // Opening empties the list: no row until a host answers again.
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
    m_lobby.m_vLanHosts = {kFirst};
    Thalk::CStateMsgGuiLanGameRefresh kRefresh;
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    CEGUI::Window* pFirstRow = Row(0);
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 1);
    EXPECT_EQ(Row(0), pFirstRow);
    m_lobby.m_vLanHosts = {kFirst, kSecond};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    EXPECT_EQ(Row(0), pFirstRow);
    EXPECT_EQ(Cell(0, "PartyName"), "First <b>");
    EXPECT_EQ(Cell(0, "Mode"), "CaptureTheTreasure");
    EXPECT_EQ(Cell(0, "Skin"), "Egypt");
    EXPECT_EQ(Cell(0, "Full"), "3/6");
    EXPECT_EQ(Row(0)
                  ->getChild("ItemListHost_0Button")
                  ->getChild("ItemListHost_0Private")
                  ->getChild("Padlock")
                  ->getProperty("Image"),
              "TEXTURE_GUI/CadenasClose");
    EXPECT_EQ(Cell(1, "Full"), "?");
    EXPECT_EQ(Cell(1, "Private"), "?");
    EXPECT_EQ(Cell(1, "Skin"), "No-Infos");
    EXPECT_EQ(Cell(1, "Mode"), "OneChestForAll");
    EXPECT_EQ(Cell(1, "Difficulty"), "?");

    // Joining the first host hands its address to the network.
    m_pState->OnJoinRowDoubleClick(Entry(0));
    EXPECT_EQ(m_lobby.m_vJoins, std::vector<std::string>{"127.0.0.1:4000 Arena LAN"});
    EXPECT_EQ(m_pState->GetCurrentLevelName(), "Arena");

    // The tick empties the host list: every row goes until hosts answer.
    OpenJoin();
    m_lobby.m_vLanHosts = {kFirst, kSecond};
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    for (int i = 0; i < 8; ++i)
        m_pState->Step(1000);
    EXPECT_EQ(m_pState->GetJoinRowCount(), 0);
}

TEST_F(JoinScreen, ALanHostThatStartedOrHasAnotherSessionIsNotJoined)
{
    m_lobby.m_iMode = 0;
    OpenJoin();
    m_lobby.m_vLanHosts = {{SESSION, "Started", "127.0.0.1:4000", true, "Arena"},
                           {"Other-session", "Other", "127.0.0.1:4001", false, "Arena"}};
    Thalk::CStateMsgGuiLanGameRefresh kRefresh;
    Deliver(kRefresh);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 2);
    m_pState->OnJoinRowDoubleClick(Entry(0));
    m_pState->OnJoinRowDoubleClick(Entry(1));
    EXPECT_TRUE(m_lobby.m_vJoins.empty());
}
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
        const std::string strKey = std::to_string(pRow->getID());
        CEGUI::Window* pButton = pRow->getChild("ListMap_button" + strKey);
        return GuiData::GetText(pButton->getChild("ListMap_text" + strKey + strSuffix));
    }
    CEGUI::Window* MapRow(int iRow) const
    {
        auto* pItems = dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::CREATE_GAME_LIST));
        return pItems->getItemFromIndex(static_cast<std::size_t>(iRow));
    }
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
    EXPECT_EQ(TextOf("CreateGame/Window/FilterBG/Filter1/CurrentFilter/Text"), "6");
    EXPECT_EQ(m_lobby.m_kParameters.GetCurrent().m_iPlayersNumberMax, 6);
    EXPECT_EQ(TextOf("CreateGame/Window/MapImageH/Titre"), "Arena");

    // A filter refills the list; its last entry lists every level again.
    m_pState->OnMapModeFilterChosen(Entry(3));
    ASSERT_EQ(m_pState->GetMapRowCount(), 1);
    EXPECT_EQ(MapCell(0, ""), "Demo");
    EXPECT_EQ(m_pState->GetSelectedMapName(), "Demo");
    m_pState->OnMapModeFilterChosen(Entry(4));
    EXPECT_EQ(m_pState->GetMapRowCount(), 2);
    m_pState->OnMapSkinFilterChosen(Entry(1));
    EXPECT_EQ(m_pState->GetMapRowCount(), 0);
    EXPECT_EQ(m_pState->GetSelectedMapName(), "");
    EXPECT_FALSE(IsShown("CreateGame/Window/MapImageBG/MapImage"));
    m_pState->AskMustSelectMap(CEGUI::EventArgs());
    EXPECT_EQ(OkBox(), "MUST_SELECT_MAP_TITLE | MUST_SELECT_MAP_DESC");
    EXPECT_TRUE(m_lobby.Types().empty() || m_lobby.Types().back() != "CreateGameRequest");
}

TEST_F(CreateGameScreen, TheRequestCarriesTheChosenMapAndTheCurrentSettings)
{
    OpenCreate();
    m_pState->OnMapListClick(Entry(1));
    ASSERT_EQ(m_pState->GetSelectedMapName(), "Demo");
    m_lobby.m_kParameters.GetCurrent().m_fRoundsMaxDuration = 20.9f;
    m_lobby.m_kParameters.GetCurrent().m_iCreateGameType = 4;
    m_lobby.m_kParameters.GetCurrent().m_iRoundsNumber = 3;
    m_pState->AskMustSelectMap(CEGUI::EventArgs());
    const auto kRequest = m_lobby.Last<MM::CreateGameRequest>();
    EXPECT_EQ(kRequest.levelname(), "Demo");
    EXPECT_EQ(kRequest.idlevel(), 2u);
    EXPECT_EQ(kRequest.gamemode(), MM::TimeTrial);
    EXPECT_EQ(kRequest.gametype(), MM::Free);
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
    kFailed.SetError(Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0,
                                                "GAME_CREATION_FAILED", ""));
    Deliver(kFailed);
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(OkBox(), "TITLE_GAME_CREATION_FAILED | TEXT_GAME_CREATION_FAILED");
    EXPECT_FALSE(m_pState->IsHostOfGame());
    HideOkBox();

    Thalk::GC::EventGameCreate kTutorial;
    kTutorial.GetData() = Created("Tuto");
    Deliver(kTutorial);
    const auto kStart = m_lobby.Last<MM::UpdateGameStatusRequest>();
    EXPECT_EQ(kStart.idgame(), 40u);
    EXPECT_EQ(kStart.gamestatus(), MM::Started);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_START_GAME});
    EXPECT_NE(m_pState->GetRequestedScreen(), CStateGuiStart::HOST);

    Thalk::GC::EventGameCreate kArena;
    kArena.GetData() = Created("Arena");
    Deliver(kArena);
    EXPECT_TRUE(m_pState->IsHostOfGame());
    EXPECT_EQ(m_pState->GetRequestedScreen(), CStateGuiStart::HOST);
    EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetCurrentGame().id(), 40u);
}

TEST_F(CreateGameScreen, OnTheLanCreateOpensTheHostsRoomAtOnce)
{
    m_lobby.m_iMode = 0;
    OpenCreate();
    m_pState->OnMapListDoubleClick(Entry(0));
    EXPECT_TRUE(m_lobby.m_vRequests.empty());
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(m_pState->GetRequestedScreen(), CStateGuiStart::HOST);
    EXPECT_EQ(m_pState->GetCurrentLevelName(), "Arena");
}
} // namespace
