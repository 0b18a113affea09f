// The start menus drawn by the engine's renderer on a GL context without a
// display (skipped where there is none), read back by pixels; each frame is
// also written as a PNG file (SKARVEL_SCREENSHOT_DIR, else the test's folder).
#include "StartMenuFixture.h"
#include "WaitingRoomFakeHost.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/Image.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TgaFiles.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Gui/Core/PreGameAnimation.h"
#include "Thalk/Net/NetEvents.h"

#include <array>
#include <cstdlib>

namespace
{
using Thalk::CStateGuiStart;
namespace GC = Thalk::GC;

constexpr unsigned int WIDTH = 640;
constexpr unsigned int HEIGHT = 480;

// The video driver is chosen before the fixture's input devices start SDL.
class CGlEnvironment
{
protected:
    ::Test::CScopedEnv m_driver{"SDL_VIDEODRIVER", "offscreen"};
    ::Test::CScopedEnv m_device{"SKARVEL_DEVICE", "gl"};
};

class StartMenuPixels : private CGlEnvironment, public StartMenuTest::CStartMenuTest
{
protected:
    std::unique_ptr<Sdk::CGuiRenderer> MakeGuiRenderer() override
    {
        m_spEngine = NiDX9Renderer::Create(WIDTH, HEIGHT, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        if (m_spEngine == nullptr || !pRenderer->Init(m_spEngine))
            return CStartMenuTest::MakeGuiRenderer();
        m_bDrawn = true;
        return pRenderer;
    }

    // A few frames (the layouts fade in), then one drawn and read back, also
    // written as a PNG file.
    std::vector<std::uint8_t> Draw(const std::string& strName)
    {
        GameFrames(20);
        m_spEngine->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        EXPECT_TRUE(m_gui.Render());
        m_spEngine->EndFrame();
        std::vector<std::uint8_t> vPixels;
        EXPECT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vPixels));
        const char* szFolder = std::getenv("SKARVEL_SCREENSHOT_DIR");
        const std::filesystem::path folder = szFolder ? std::filesystem::path(szFolder) : m_dir.Path();
        std::vector<std::uint8_t> vFlipped(vPixels.size());
        const std::size_t uiRow = std::size_t(WIDTH) * 4;
        for (unsigned int y = 0; y < HEIGHT && vPixels.size() == uiRow * HEIGHT; ++y)
            std::copy_n(vPixels.data() + y * uiRow, uiRow, vFlipped.data() + (HEIGHT - 1 - y) * uiRow);
        const std::filesystem::path file = folder / (strName + ".png");
        std::filesystem::remove(file);
        Sdk::CImage kImage;
        EXPECT_TRUE(kImage.Init() && kImage.Create(WIDTH, HEIGHT, Sdk::CImage::FORMAT_RGBA) &&
                    kImage.SetPixels(vFlipped.data(), Sdk::CImage::FORMAT_RGBA) &&
                    kImage.Save(Sdk::CPath(file.string())));
        return vPixels;
    }

    // Pixels that pass the test inside a rectangle given in shares of the
    // screen (rows from the top).
    template <class Test>
    static std::size_t CountIf(const std::vector<std::uint8_t>& vPixels, float fLeft, float fTop, float fRight,
                               float fBottom, Test test)
    {
        std::size_t uiCount = 0;
        for (auto y = unsigned(fTop * HEIGHT); y < unsigned(fBottom * HEIGHT) && y < HEIGHT; ++y)
            for (auto x = unsigned(fLeft * WIDTH); x < unsigned(fRight * WIDTH) && x < WIDTH; ++x)
            {
                const std::uint8_t* pPixel = &vPixels[(std::size_t(y) * WIDTH + x) * 4];
                uiCount += test(int(pPixel[0]), int(pPixel[1]), int(pPixel[2])) ? 1 : 0;
            }
        return uiCount;
    }

    // Green text pixels (green well above red and blue, as 22845E and its
    // blends with a dark ground) inside a rectangle.
    static std::size_t CountGreen(const std::vector<std::uint8_t>& vPixels, float fLeft, float fTop, float fRight,
                                  float fBottom)
    {
        return CountIf(vPixels, fLeft, fTop, fRight, fBottom,
                       [](int r, int g, int b) { return g - r > 30 && g - b > 15; });
    }

    // Pixels within a few steps of the colour inside a rectangle.
    static std::size_t Count(const std::vector<std::uint8_t>& vPixels, float fLeft, float fTop, float fRight,
                             float fBottom, std::array<int, 3> kColour)
    {
        return CountIf(vPixels, fLeft, fTop, fRight, fBottom,
                       [&](int r, int g, int b) {
                           return std::abs(r - kColour[0]) <= 12 && std::abs(g - kColour[1]) <= 12 &&
                                  std::abs(b - kColour[2]) <= 12;
                       });
    }

    // The window's rectangle in shares of the screen: left, top, right, bottom.
    std::array<float, 4> Rect(const std::string& strName) const
    {
        CEGUI::Window* pWindow = Cegui(strName);
        if (pWindow == nullptr)
            return {0.0f, 0.0f, 0.0f, 0.0f};
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        return {kRect.left() / WIDTH, kRect.top() / HEIGHT, kRect.right() / WIDTH, kRect.bottom() / HEIGHT};
    }
    std::size_t CountIn(const std::vector<std::uint8_t>& vPixels, const std::string& strName,
                        std::array<int, 3> kColour) const
    {
        const auto r = Rect(strName);
        return Count(vPixels, r[0], r[1], r[2], r[3], kColour);
    }

    NiDX9RendererPtr m_spEngine;
    bool m_bDrawn = false;
};

constexpr std::array<int, 3> LIT_TAB = {230, 170, 60};
constexpr std::array<int, 3> DARK_TAB = {70, 55, 40};

// The login screen: the box and the button drawn where the layout puts them,
// no tab of the top menu. Logged in, the home screen: its tab lit, the
// others dark.
TEST_F(StartMenuPixels, LoginShowsNoTabsAndHomeLightsItsTab)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    Start();
    const auto vLogin = Draw("StartMenuLogin");
    const std::size_t uiBox = Count(vLogin, 0.6f, 0.3f, 0.95f, 0.7f, {0, 0, 0});
    EXPECT_LT(uiBox, std::size_t(0.35 * 0.4 * WIDTH * HEIGHT) / 2) << "the login box is drawn";
    // The personal tab stays in the login form; the others are hidden.
    EXPECT_EQ(Count(vLogin, 0.078f, 0.0f, 0.8f, 0.06f, LIT_TAB) + Count(vLogin, 0.078f, 0.0f, 0.8f, 0.06f, DARK_TAB),
              0u);
    GC::LoginEvent kLogin;
    kLogin.GetData().set_name("Alice");
    Deliver(kLogin);
    GC::EventOwnedList kOwned;
    kOwned.GetData().add_listhero()->mutable_info()->set_id(5);
    Deliver(kOwned);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    const auto vHome = Draw("StartMenuHome");
    EXPECT_GT(Count(vHome, 0.078f, 0.0f, 0.142f, 0.06f, LIT_TAB), 150u);
    EXPECT_EQ(Count(vHome, 0.146f, 0.0f, 0.8f, 0.06f, LIT_TAB), 0u);
    EXPECT_GT(Count(vHome, 0.146f, 0.0f, 0.8f, 0.06f, DARK_TAB), 600u);
}

// The loading screen: the own name in 22845E green in the first slot of
// team 1, no green text elsewhere in either team.
TEST_F(StartMenuPixels, TheLoadingScreenColoursTheOwnNameOnly)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    Start();
    GC::LoginEvent kLogin;
    kLogin.GetData().set_name("Alice");
    Deliver(kLogin);
    m_pState->SetLoadingTeams({{"Alice", "T", "Merlin", false}, {"Bob", "T", "Robin", false}, {"Eve", "T", "X", false}},
                              {{"Carol", "T", "Hook", false}, {"Dan", "T", "Axe", false}});
    Thalk::CStateMsgGuiGotoLoadingGame kGo;
    Deliver(kGo);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOAD);
    const auto vLoading = Draw("StartMenuLoading");
    // Team 1's border spans 0.03..0.33 across and 0.1..0.7 down; P1 is its first fifth.
    EXPECT_GT(CountGreen(vLoading, 0.03f, 0.1f, 0.33f, 0.16f), 10u);
    EXPECT_EQ(CountGreen(vLoading, 0.03f, 0.16f, 0.33f, 0.7f), 0u);
    EXPECT_EQ(CountGreen(vLoading, 0.67f, 0.1f, 0.97f, 0.7f), 0u);
}
} // namespace

namespace
{
// The pictures of kinds 0 (60, 120, 220) and 3 (120, 60, 160) by their hue:
// the panel draws them dimmed.
bool IsNewsBlue(int r, int g, int b)
{
    return b - r > 40 && b - g > 20;
}
bool IsNewsPurple(int r, int g, int b)
{
    return r - g > 20 && b - g > 30;
}

// The news list on the login screen: each kind's picture drawn inside the
// news panel, a news of kind 4 without one, nothing of them elsewhere.
TEST_F(StartMenuPixels, TheNewsListDrawsEachKindsPictureInItsPanel)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    Thalk::DataInfoManager::GetInstance()->ClearNews();
    Thalk::DataInfoManager::GetInstance()->AddNews({"Patch notes", "01/12/2026", "Fixes.", 0});
    Thalk::DataInfoManager::GetInstance()->AddNews({"No picture", "02/12/2026", "A wide body.", 4});
    Thalk::DataInfoManager::GetInstance()->AddNews({"New heroes", "03/12/2026", "Two more.", 3});
    Start();
    const auto vLogin = Draw("StartMenuNews");
    Thalk::DataInfoManager::DestroyInstance();
    // The panel spans 0.05..0.55 across and 0.12..0.82 down.
    EXPECT_GT(CountIf(vLogin, 0.05f, 0.12f, 0.55f, 0.82f, IsNewsBlue), 300u);
    EXPECT_GT(CountIf(vLogin, 0.05f, 0.12f, 0.55f, 0.82f, IsNewsPurple), 300u);
    EXPECT_EQ(CountIf(vLogin, 0.55f, 0.0f, 1.0f, 1.0f, IsNewsBlue), 0u);
    EXPECT_EQ(CountIf(vLogin, 0.55f, 0.0f, 1.0f, 1.0f, IsNewsPurple), 0u);
}
} // namespace

namespace
{
// The side panels drawn: the channel indicator in the send channel's colour
// (white for the world, 00F0FF for the guild, 76F52B for the group) and the
// gold crown on the leader's row of the players group only.
TEST_F(StartMenuPixels, TheSidePanelsDrawTheChannelColourAndTheCrown)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    GC::LoginEvent kLogin;
    kLogin.GetData().set_id(7);
    kLogin.GetData().set_name("Alice");
    Thalk::DataInfoManager::GetInstance()->OnLogin(kLogin);
    Start();
    Deliver(kLogin);
    // A user without a hero is sent to the hero creation instead.
    GC::EventOwnedList kOwned;
    kOwned.GetData().add_listhero()->mutable_info()->set_id(5);
    Deliver(kOwned);
    ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
    Thalk::PlayersGroupInfo* pGroup = Thalk::DataInfoManager::GetInstance()->GetPlayersGroupInfo();
    GC::EventNotificationGroupData kData;
    kData.GetData().mutable_data()->set_group_label("G-1");
    kData.GetData().mutable_data()->set_leader_id(7);
    for (const auto& [uiId, szName] : {std::pair<std::uint32_t, const char*>{7, "Alice"}, {8, "Bob"}})
    {
        auto* pMember = kData.GetData().mutable_data()->add_lst_members();
        pMember->set_user_id(uiId);
        pMember->set_user_name(szName);
        pMember->set_hero_id(uiId * 10);
        pMember->set_hero_name(std::string(szName) + "Hero");
        pMember->set_hero_class(GC::Hero::wizard);
    }
    pGroup->OnGroupData(kData);
    Deliver(kData);
    const auto share = [](const CEGUI::Rectf& kRect)
    {
        return std::array<float, 4>{kRect.left() / WIDTH, kRect.top() / HEIGHT, kRect.right() / WIDTH,
                                    kRect.bottom() / HEIGHT};
    };
    const auto isCyan = [](int r, int g, int b) { return r < 60 && g > 100 && b > 100; };
    const auto isGreen = [](int r, int g, int b) { return g > 100 && g - r > 40 && g - b > 60; };
    const auto isGold = [](int r, int g, int b) { return r > 100 && r > g && g - b > 60 && r - g < 70; };
    const auto kIndicator = share(Cegui("Chat/CanalFond/CanalIndic")->getUnclippedOuterRect().get());
    // The crown column of the first two rows, inside the list's frame.
    const CEGUI::Rectf kList = Cegui("PlayersGroup/blackdecor/PlayersList")->getUnclippedOuterRect().get();
    const float fRow =
        Cegui("PlayersGroup/blackdecor/PlayersList/DummyItem01")->getUnclippedOuterRect().get().getHeight();
    const auto crownOfRow = [&](int iRow)
    {
        return share(CEGUI::Rectf(kList.left() + 2.0f, kList.top() + 1.0f + fRow * iRow,
                                  kList.left() + 0.12f * kList.getWidth(), kList.top() + 1.0f + fRow * (iRow + 1)));
    };
    const auto count = [&](const std::vector<std::uint8_t>& vPixels, const std::array<float, 4>& kArea, auto test)
    { return CountIf(vPixels, kArea[0], kArea[1], kArea[2], kArea[3], test); };

    const auto vWorld = Draw("SidePanelsWorld");
    EXPECT_EQ(count(vWorld, kIndicator, isCyan), 0u);
    EXPECT_GT(count(vWorld, kIndicator,
                    [](int r, int g, int b) { return r > 120 && std::abs(r - g) < 25 && std::abs(g - b) < 25; }),
              10u);
    // The crown: on the leader's row, the first.
    EXPECT_GT(count(vWorld, crownOfRow(0), isGold), 10u);
    EXPECT_EQ(count(vWorld, crownOfRow(1), isGold), 0u);

    const auto clickChannel = [&](const char* szButton)
    {
        CEGUI::Window* pButton = Cegui(szButton);
        ASSERT_NE(pButton, nullptr);
        CEGUI::WindowEventArgs args(pButton);
        pButton->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
    };
    clickChannel("Chat/ChannelsFilterWorld/WorldChannelGuild");
    const auto vGuild = Draw("SidePanelsGuild");
    EXPECT_GT(count(vGuild, kIndicator, isCyan), 10u);
    clickChannel("Chat/ChannelsFilterWorld/WorldChannelGroup");
    const auto vGroup = Draw("SidePanelsGroup");
    EXPECT_EQ(count(vGroup, kIndicator, isCyan), 0u);
    EXPECT_GT(count(vGroup, kIndicator, isGreen), 10u);

    // Bob leads: the crown stays one, on his row now.
    GC::EventNotificationGroupNewLeader kLeader;
    kLeader.GetData().set_group_label("G-1");
    kLeader.GetData().set_user_id(8);
    kLeader.GetData().set_user_name("Bob");
    kLeader.GetData().set_previous_leader_id(7);
    pGroup->OnNewLeader(kLeader);
    Deliver(kLeader);
    const auto vLeader = Draw("SidePanelsNewLeader");
    // The rows are rebuilt in the cache's order: the crown is on Bob's, the second.
    EXPECT_EQ(count(vLeader, crownOfRow(0), isGold), 0u);
    EXPECT_GT(count(vLeader, crownOfRow(1), isGold), 10u);
    Thalk::DataInfoManager::DestroyInstance();
}

// The slot images' colours as the waiting room's generator paints them.
constexpr std::array<int, 3> PING_LOW = {40, 200, 60};
constexpr std::array<int, 3> PING_MEDIUM = {230, 170, 40};
constexpr std::array<int, 3> PING_HIGH = {210, 40, 40};
constexpr std::array<int, 3> CROWN = {20, 20, 20};

class WaitingRoomPixels : public StartMenuPixels
{
protected:
    void SetUp() override
    {
        StartMenuPixels::SetUp();
        Thalk::SetWaitingRoomHost(&m_room);
    }
    void TearDown() override
    {
        StartMenuPixels::TearDown();
        Thalk::SetWaitingRoomHost(nullptr);
        Thalk::DataInfoManager::GetInstance()->ClearCurrentGame();
    }

    WaitingRoomTest::CFakeRoomHost m_room;
};

// The host's room of a game of 4: the crown on the host's slot, each
// player's ping icon on its own slot only.
TEST_F(WaitingRoomPixels, EachSlotShowsItsCrownOrPingIcon)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    Start();
    GC::LoginEvent kLogin;
    kLogin.GetData().set_name("alice");
    Deliver(kLogin);
    HideOkBox();
    Thalk::DataInfoManager::GameData kGame;
    kGame.set_id(5);
    kGame.set_maxplayers(4);
    Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
    m_room.m_bHost = true;
    m_room.AddPlayer(1, "alice", 1);
    m_room.AddPlayer(2, "bob", 1, true, 300);
    m_room.AddPlayer(3, "carol", 2, false, 150);
    m_room.AddPlayer(4, "dan", 2, true, 20);
    ASSERT_TRUE(m_pState->OpenHostWaitingRoom());
    // The login's waiting boxes go; the room's fade ends.
    if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
        pBoxes->CloseDialBox(-1);
    GameFrames(100);
    const auto vRoom = Draw("WaitingRoomHost");
    const struct
    {
        const char* szSlot;
        std::array<int, 3> kColour;
    } aSlots[] = {
        {"TeamMenu/fond/Team1Border/P1/Ping", CROWN},
        {"TeamMenu/fond/Team1Border/P2/Ping", PING_HIGH},
        {"TeamMenu/fond/Team2Border/P1/Ping", PING_MEDIUM},
        {"TeamMenu/fond/Team2Border/P2/Ping", PING_LOW},
    };
    for (const auto& kSlot : aSlots)
    {
        EXPECT_GT(CountIn(vRoom, kSlot.szSlot, kSlot.kColour), 20u) << kSlot.szSlot;
        for (const auto& kOther : aSlots)
        {
            if (kOther.szSlot != kSlot.szSlot && kOther.kColour != CROWN)
            {
                EXPECT_EQ(CountIn(vRoom, kSlot.szSlot, kOther.kColour), 0u) << kSlot.szSlot;
            }
        }
    }
    // The third places of a game of 4 are closed and carry their overlay.
    EXPECT_TRUE(IsShown("TeamMenu/fond/Team1Border/ClosedSlot3"));
    EXPECT_FALSE(IsShown("TeamMenu/fond/Team1Border/ClosedSlot2"));
}
constexpr std::array<int, 3> PARCHMENT_TEXT = {232, 216, 176};

// The create-hero screen: the class's description in its panel, the
// strengths and the schools' texts in theirs, each in the parchment text
// colour; the panels between them stay clear of it.
TEST_F(StartMenuPixels, TheCreateHeroScreenDrawsTheClassTextsInTheirPanels)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    Start();
    ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
    GameFrames(120);
    const auto vScreen = Draw("CreateHero");
    // "Fond" spans 0.02..0.34 across and 0.12..0.88 down; its text from 0.33 down.
    EXPECT_GT(Count(vScreen, 0.04f, 0.33f, 0.32f, 0.83f, PARCHMENT_TEXT), 40u);
    // "HeroInfo" spans 0.66..0.98 and 0.12..0.52.
    EXPECT_GT(Count(vScreen, 0.66f, 0.12f, 0.98f, 0.52f, PARCHMENT_TEXT), 40u);
    // "HeroSchool" spans 0.36..0.98 and 0.56..0.88; its texts at the left.
    EXPECT_GT(Count(vScreen, 0.36f, 0.6f, 0.64f, 0.88f, PARCHMENT_TEXT), 40u);
    // Between the class panel and the strengths: the 3D hero's place, no text.
    EXPECT_EQ(Count(vScreen, 0.36f, 0.14f, 0.64f, 0.5f, PARCHMENT_TEXT), 0u);
}

// The mail screen with its sample mails, its write pop-up over it, and the
// guild creation with a logo picked in the file browser: each screen right
// of the left column (which ends at 0.2 of the width), the logo drawn in its
// frame.
TEST_F(StartMenuPixels, TheMailAndGuildScreensDrawBesideTheLeftColumnWithThePickedLogo)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    m_dir.WriteFile("Pics/logo.tga", ::Test::MakeTga(32, 32, 0xFFFF00FF));
    m_menuHost.m_vFileBrowserRoots = {{"Pics", (m_dir.Path() / "Pics").string()}};
    Start();
    const auto CloseBoxes = []
    {
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
        {
            pBoxes->CloseDialBox(-1);
            pBoxes->HideOkDialBox();
        }
    };
    ASSERT_TRUE(m_pState->GotoMail(CEGUI::EventArgs()));
    CloseBoxes();
    const auto vMail = Draw("MailScreen");
    EXPECT_GE(Rect("mail/fond")[0], 0.2f);
    EXPECT_GT(CountIn(vMail, CStateGuiStart::MAIL_LIST, PARCHMENT_TEXT), 20u);
    ASSERT_TRUE(m_pState->OpenWriteMail(CEGUI::EventArgs()));
    // The pop-up fades in.
    GameFrames(120);
    const auto vWrite = Draw("WriteMailPopUp");
    // Its title band and the To and Subject captions.
    EXPECT_GT(CountIn(vWrite, "WriteMail/back/Bando", PARCHMENT_TEXT), 10u);
    EXPECT_GT(CountIn(vWrite, "WriteMail/back/DecoTo", PARCHMENT_TEXT) +
                  CountIn(vWrite, "WriteMail/back/DecoSubject", PARCHMENT_TEXT),
              10u);

    ASSERT_TRUE(m_pState->GotoCreateGuild());
    CloseBoxes();
    EXPECT_GE(Rect("createguild/decofond")[0], 0.2f);
    EXPECT_EQ(CountIn(Draw("CreateGuild"), "createguild/decofond/logo", {255, 0, 255}), 0u);
    ASSERT_TRUE(m_pState->OpenFileBrowser(CEGUI::EventArgs()));
    const auto Pick = [this](const std::string& strRow)
    {
        auto* pList = dynamic_cast<CEGUI::ItemListbox*>(Cegui(CStateGuiStart::FILE_BROWSER_LIST));
        ASSERT_NE(pList, nullptr);
        for (std::size_t i = 0; i < pList->getItemCount(); ++i)
        {
            CEGUI::ItemEntry* pRow = pList->getItemFromIndex(i);
            CEGUI::Window* pButton = pRow->getChild(pRow->getName() + "But");
            if (std::string(pButton->getChild(pRow->getName() + "Text")->getText().c_str()) == strRow)
            {
                m_pState->OnFileBrowserRowDoubleClicked(CEGUI::WindowEventArgs(pButton));
                return;
            }
        }
        ADD_FAILURE() << strRow << " is not listed";
    };
    Pick("Pics");
    const auto vBrowser = Draw("GuildFileBrowser");
    EXPECT_GT(CountIn(vBrowser, CStateGuiStart::FILE_BROWSER_LIST, PARCHMENT_TEXT), 10u);
    Pick("logo.tga");
    const auto vGuild = Draw("CreateGuildWithLogo");
    const auto r = Rect("createguild/decofond/logo/Logo");
    const auto uiArea = std::size_t((r[2] - r[0]) * WIDTH) * std::size_t((r[3] - r[1]) * HEIGHT);
    EXPECT_GT(CountIn(vGuild, "createguild/decofond/logo/Logo", {255, 0, 255}), uiArea / 2);
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}
} // namespace

namespace
{
// The animated background alone (the login screen hidden): the far layer's
// night sky at the top, the door drawn with its first picture, then, 2000 ms
// later, with its second (Tools/GuiData/StartMenuLayouts.py's colours).
TEST_F(StartMenuPixels, TheBackgroundDrawsItsLayersAndTurnsTheDoorsPicture)
{
    if (!m_bDrawn)
        GL_MISSING() << "no GL context without a display here";
    Start();
    for (const char* szRoot : {"Login", "TopMenu"})
        if (CEGUI::Window* pRoot = GuiData::GetWindow(szRoot))
            pRoot->setVisible(false);
    Thalk::CPreGameAnimation* pScene = m_pState->GetPreGameAnimation();
    ASSERT_NE(pScene, nullptr);
    CEGUI::Window* pDoor = GuiData::GetWindow("Anim/plan_1b/door");
    ASSERT_NE(pDoor, nullptr);
    const auto doorArea = [&]
    {
        const CEGUI::Rectf kRect = pDoor->getUnclippedOuterRect().get();
        return std::array<float, 4>{(kRect.left() + 2.0f) / WIDTH, (kRect.top() + 2.0f) / HEIGHT,
                                    (kRect.right() - 2.0f) / WIDTH, (kRect.bottom() - 2.0f) / HEIGHT};
    };
    const auto vFirst = Draw("BackgroundDoorFirst");
    const auto kFirst = doorArea();
    const auto cells = [](const std::array<float, 4>& k)
    { return std::size_t((k[2] - k[0]) * WIDTH) * std::size_t((k[3] - k[1]) * HEIGHT); };
    ASSERT_GT(cells(kFirst), 50u);
    EXPECT_GT(Count(vFirst, kFirst[0], kFirst[1], kFirst[2], kFirst[3], {80, 58, 42}), cells(kFirst) / 2);
    EXPECT_EQ(Count(vFirst, kFirst[0], kFirst[1], kFirst[2], kFirst[3], {30, 20, 15}), 0u);
    // The far layer: the sky's dark violet greys over the top of the screen.
    EXPECT_GT(CountIf(vFirst, 0.0f, 0.0f, 1.0f, 0.2f,
                      [](int r, int g, int b) { return r >= 30 && r <= 90 && b > r && b - r < 25 && g <= r + 5; }),
              std::size_t(WIDTH * HEIGHT / 10));
    pScene->Update(2000);
    const auto vSecond = Draw("BackgroundDoorSecond");
    const auto kSecond = doorArea();
    EXPECT_GT(Count(vSecond, kSecond[0], kSecond[1], kSecond[2], kSecond[3], {30, 20, 15}), cells(kSecond) / 2);
    EXPECT_EQ(Count(vSecond, kSecond[0], kSecond[1], kSecond[2], kSecond[3], {80, 58, 42}), 0u);
    // The near layer moved left by 0.04 of the width a second.
    EXPECT_LT(kSecond[0], kFirst[0] - 0.04f * 2.0f + 0.01f);
}
} // namespace
