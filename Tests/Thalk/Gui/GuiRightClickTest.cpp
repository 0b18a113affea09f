// The right-click menu on the game's GUI: registered player windows open it
// under scripted mouse buttons, its entries act on the target through the
// game's social answers and request path.
#include "GameGuiFixture.h"
#include "ScreenGuiGameHost.h"

#include "FriendsManagementDialect.pb.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiRightClickManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <set>

namespace
{
using Thalk::CGuiRightClickManager;
using Thalk::CRightClickContext;

// Five player windows in a row, and the chat window's message box.
const char* const PLAYERS = R"(    <Window type="DefaultWindow" name="Players">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
        <Window type="ThalkLook/StaticText" name="P1"><Property name="Area" value="{{0.05,0},{0.1,0},{0.25,0},{0.15,0}}" /><Property name="Text" value="Alice's row" /></Window>
        <Window type="ThalkLook/StaticText" name="P2"><Property name="Area" value="{{0.05,0},{0.2,0},{0.25,0},{0.25,0}}" /></Window>
        <Window type="ThalkLook/StaticText" name="P3"><Property name="Area" value="{{0.05,0},{0.3,0},{0.25,0},{0.35,0}}" /></Window>
        <Window type="ThalkLook/StaticText" name="P4"><Property name="Area" value="{{0.7,0},{0.7,0},{0.9,0},{0.75,0}}" /></Window>
        <Window type="ThalkLook/StaticText" name="P5"><Property name="Area" value="{{0.05,0},{0.5,0},{0.25,0},{0.55,0}}" /></Window>
    </Window>
)";
// Rows as the social screens make them: a friends row whose user-name cell
// lets the mouse through to the row's button that covers the row and takes
// its left clicks, beside a disabled class cell; a players-group member
// covered by its row's button.
const char* const ROWS = R"(    <Window type="DefaultWindow" name="Rows">
        <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
        <Property name="MousePassThroughEnabled" value="True" />
        <Window type="DefaultWindow" name="Row">
            <Property name="Area" value="{{0.4,0},{0.1,0},{0.95,0},{0.15,0}}" />
            <Window type="ThalkLook/ListButton" name="Button">
                <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
                <Window type="ThalkLook/StaticText" name="UserName"><Property name="Area" value="{{0,0},{0,0},{0.5,0},{1,0}}" /><Property name="Text" value="Frank" /><Property name="MousePassThroughEnabled" value="True" /></Window>
                <Window type="ThalkLook/StaticText" name="Class"><Property name="Area" value="{{0.5,0},{0,0},{1,0},{1,0}}" /><Property name="Disabled" value="True" /></Window>
            </Window>
        </Window>
        <Window type="ThalkLook/StaticText" name="Member">
            <Property name="Area" value="{{0.4,0},{0.3,0},{0.95,0},{0.35,0}}" />
            <Window type="ThalkLook/ListButton" name="Button"><Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" /></Window>
        </Window>
    </Window>
)";
// The box fills the bottom tenth of the screen, clear of the player windows, whose lowest edge is
// at 0.75. Its path, Chat/CanalFond/MessageBox, is where the Speak entry's text is looked for.
const char* const CHAT = R"(    <Window type="DefaultWindow" name="Chat">
        <Property name="Area" value="{{0,0},{0.9,0},{1,0},{1,0}}" />
        <Window type="DefaultWindow" name="CanalFond">
            <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
            <Window type="ThalkLook/Editbox" name="MessageBox"><Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" /></Window>
        </Window>
    </Window>
)";

// Answers the menu's questions from two sets the test fills and records what the menu asks for. A
// recorded request changes neither set, so after an AddFriend click the test must insert the name
// itself before the menu can offer DelFriend.
class CScriptedSocial : public Thalk::CRightClickHost
{
public:
    bool IsFriend(const std::string& strName) const override { return m_setFriends.count(strName) != 0; }
    bool IsIgnored(const std::string& strName) const override { return m_setIgnored.count(strName) != 0; }
    bool IsInGame() const override { return false; }
    bool SendRequest(const google::protobuf::Message& kRequest) override
    {
        // Type name and fields go into one string, so a single comparison checks both which
        // message was sent and what it held.
        m_vstrSent.push_back(kRequest.GetTypeName() + " " + kRequest.ShortDebugString());
        return true;
    }
    void InviteToGroup(uint32_t uiUserId) override { m_vuiInvited.push_back(uiUserId); }
    std::string GetTellCommandWord() const override { return "t"; }

    std::set<std::string> m_setFriends;
    std::set<std::string> m_setIgnored;
    std::vector<std::string> m_vstrSent;
    std::vector<uint32_t> m_vuiInvited;
};

class RightClickMenu : public ::Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        // A real GL context is needed because one test draws a frame and reads its pixels back.
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, int(WIDTH), int(HEIGHT));
        // The GUI system, the host and the manager are reached through static state that outlives
        // a single test, so what is set here is taken back in TearDown.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        ASSERT_TRUE(LoadTestLayout("Players", PLAYERS, false));
        ASSERT_TRUE(LoadTestLayout("Chat", CHAT, false));
        Thalk::SetRightClickHost(&m_kSocial);
        m_pManager = CGuiRightClickManager::GetInstance();
        ASSERT_NE(Window("RightClickLayout"), nullptr);
        // The arguments are the key that groups items for removal, the kind, the window, the user
        // id, the hero id, the user's name and a second name, here the hero's. Kinds without a
        // hero pass 0 and an empty second name.
        m_pManager->RegisterWindow("friends", Thalk::RIGHTCLICK_HERO, Window("Players/P1"), 11, 101, "Alice", "Ragnar");
        m_pManager->RegisterWindow("friends", Thalk::RIGHTCLICK_USER, Window("Players/P2"), 12, 0, "Bob", "");
        // This window is registered and counts as an item, yet its kind opens no menu.
        m_pManager->RegisterWindow("search", Thalk::RIGHTCLICK_NONE, Window("Players/P3"), 13, 0, "Carol", "");
        m_pManager->RegisterWindow("search", Thalk::RIGHTCLICK_USER, Window("Players/P4"), 14, 0, "#color#FF0000FFDan",
                                   "");
        m_pManager->RegisterWindow("search", Thalk::RIGHTCLICK_NAME_ONLY, Window("Players/P5"), 15, 0, "Eve", "");
    }
    // gtest calls this even when SetUp stopped early, so m_pHost may still be null here. The
    // managers go first, while the host and the GUI they work on still exist, and the base class
    // shuts the GUI down last.
    void TearDown() override
    {
        CGuiRightClickManager::DeleteInstance();
        Thalk::CGuiPopUpManager::DeleteInstance();
        Thalk::MarrakDialBoxManager::DeleteInstance();
        Thalk::SetRightClickHost(nullptr);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    static CEGUI::Window* Window(const std::string& strPath)
    {
        CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
        // CEGUI's getChild throws for an unknown path, so isChild is asked first and a missing
        // window comes back as null. Paths start below the root window, as in Players/P1.
        return pRoot->isChild(strPath) ? pRoot->getChild(strPath) : nullptr;
    }
    // The mouse as the game gives it to the GUI.
    void MoveTo(float fX, float fY) { m_gui.GetGuiSystem()->GetInputs()->InjectMousePosition(fX, fY); }
    void Release(float fX, float fY, CEGUI::MouseButton eButton = CEGUI::RightButton)
    {
        Sdk::CGuiInputs* pInputs = m_gui.GetGuiSystem()->GetInputs();
        const auto eKey = eButton == CEGUI::RightButton ? Sdk::EInputKey::MOUSE_RIGHT : Sdk::EInputKey::MOUSE_LEFT;
        // The pointer moves first because button events go to the window under it. Down and up are
        // both sent, since a click needs the pair. Every button other than the right one is sent
        // as the left.
        MoveTo(fX, fY);
        pInputs->InjectMouseButtonDown(eKey);
        pInputs->InjectMouseButtonUp(eKey);
    }
    // The middle of the window, in pixels.
    static CEGUI::Vector2f Middle(const std::string& strPath)
    {
        const CEGUI::Rectf kRect = Window(strPath)->getUnclippedOuterRect().get();
        return CEGUI::Vector2f((kRect.left() + kRect.right()) * 0.5f, (kRect.top() + kRect.bottom()) * 0.5f);
    }
    void ReleaseOn(const std::string& strPath, CEGUI::MouseButton eButton = CEGUI::RightButton)
    {
        // The window must exist, as Middle uses the lookup's result without a null check.
        const CEGUI::Vector2f kMiddle = Middle(strPath);
        Release(kMiddle.d_x, kMiddle.d_y, eButton);
    }
    void ClickEntry(const char* szEntry)
    {
        // The rectangle is read at each call because the menu moves with the pointer. The click
        // takes the ordinary mouse path, so the menu must be open for the entry to receive it.
        const CEGUI::Rectf kRect = Window(std::string("RightClickLayout/") + szEntry)->getUnclippedOuterRect().get();
        Release((kRect.left() + kRect.right()) * 0.5f, (kRect.top() + kRect.bottom()) * 0.5f, CEGUI::LeftButton);
    }
    static bool MenuOpen() { return Window("RightClickLayout")->isVisible(); }
    static bool Enabled(const char* szEntry)
    {
        CEGUI::Window* pEntry = Window(std::string("RightClickLayout/") + szEntry);
        // False means hidden or disabled. Tests that need to tell the two apart ask isVisible
        // themselves.
        return pEntry->isVisible() && !pEntry->isDisabled();
    }

    CScriptedSocial m_kSocial;
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pHost;
    CGuiRightClickManager* m_pManager = nullptr;
};
} // namespace

TEST_F(RightClickMenu, ARightReleaseOverAPlayerOpensTheMenuRightOfThePointer)
{
    // P1 spans 0.05 to 0.25 across and 0.1 to 0.15 down, so this is its middle.
    const float fX = 0.15f * WIDTH;
    const float fY = 0.125f * HEIGHT;
    Release(fX, fY);
    ASSERT_TRUE(MenuOpen());
    // The menu's layout fades in.
    for (int i = 0; i < 10; ++i)
        m_gui.Update(100);
    DrawFrame();
    SaveScreenshot("RightClickMenu");
    CEGUI::Window* pMenu = Window("RightClickLayout");
    const CEGUI::Rectf kMenu = pMenu->getUnclippedOuterRect().get();
    // The gap is 0.02 of the screen's width and only sideways; the top edge is level with the
    // pointer.
    EXPECT_NEAR(kMenu.left(), fX + 0.02f * WIDTH, 1.0f);
    EXPECT_NEAR(kMenu.top(), fY, 1.0f);
    // Eight rows of one and a half font heights, and the padding.
    const float fFont = Window("RightClickLayout/Speak")->getFont(true)->getFontHeight();
    EXPECT_NEAR(kMenu.getHeight(), fFont * 1.5f * 8.0f + 10.0f, 1.0f);
    EXPECT_EQ(Window("RightClickLayout/ClickName")->getText(), "Alice");
    const CRightClickContext& kContext = CRightClickContext::GetInstance();
    EXPECT_EQ(kContext.m_uiUserId, 11u);
    EXPECT_EQ(kContext.m_iHeroId, 101);
    EXPECT_EQ(kContext.GetSecondName(), "Ragnar");
    EXPECT_TRUE(Enabled("Infos"));
    // The scripted host says the player is not in a game, and the entry is expected to be gone,
    // not just greyed out.
    EXPECT_FALSE(Window("RightClickLayout/JoinGame")->isVisible());
    // Its pixels stand where it was placed: the dial box over the black screen.
    const Rgba vInside = Pixel(static_cast<unsigned int>(kMenu.left() + 4.0f),
                               static_cast<unsigned int>(kMenu.top() + kMenu.getHeight() * 0.5f));
    // The sample lies four pixels inside the left edge at half height. Any colour but opaque black
    // shows that the menu was drawn there.
    EXPECT_NE(vInside, (Rgba{0, 0, 0, 255}));

    // In the lower right half the menu ends at the pointer.
    Release(0.8f * WIDTH, 0.725f * HEIGHT);
    // The menu is still open from the first release, so this one has to move it to P4 and fill it
    // anew.
    ASSERT_TRUE(MenuOpen());
    const CEGUI::Rectf kLow = pMenu->getUnclippedOuterRect().get();
    // On this side there is no 0.02 gap: the right and bottom edges meet the pointer itself.
    EXPECT_NEAR(kLow.right(), 0.8f * WIDTH, 1.0f);
    EXPECT_NEAR(kLow.bottom(), 0.725f * HEIGHT, 1.0f);
    // The registered name, its markup shown as typed; Infos is a hero's.
    const std::string strEscaped = Sdk::EscapeGuiMarkup("#color#FF0000FFDan");
    // The cast picks CEGUI's UTF-8 constructor; a plain char pointer would be taken byte by byte
    // as code points.
    EXPECT_EQ(Window("RightClickLayout/ClickName")->getText(),
              CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strEscaped.c_str())));
    EXPECT_FALSE(Enabled("Infos"));
}

TEST_F(RightClickMenu, KindFiveOrAnotherButtonOpensNothingAndKindFourOnlyTheName)
{
    // This is the middle of P3, registered as RIGHTCLICK_NONE.
    Release(0.15f * WIDTH, 0.325f * HEIGHT);
    EXPECT_FALSE(MenuOpen());
    // The same point on P1 opens the menu with the right button, so only the button makes the
    // difference.
    Release(0.15f * WIDTH, 0.125f * HEIGHT, CEGUI::LeftButton);
    EXPECT_FALSE(MenuOpen());
    Release(0.15f * WIDTH, 0.525f * HEIGHT);
    ASSERT_TRUE(MenuOpen());
    const float fFont = Window("RightClickLayout/Speak")->getFont(true)->getFontHeight();
    // One row remains: with a font 12 high that is 12 * 1.5 + 10 = 28 pixels, against 154 for
    // eight rows.
    EXPECT_NEAR(Window("RightClickLayout")->getUnclippedOuterRect().get().getHeight(), fFont * 1.5f + 10.0f, 1.0f);
    // The loop runs over the manager's own list, so an entry added there is checked here as well.
    for (const char* szEntry : CGuiRightClickManager::PLAYER_ENTRIES)
        EXPECT_FALSE(Window(std::string("RightClickLayout/") + szEntry)->isVisible()) << szEntry;
    // Losing the focus closes it.
    Window("Players")->activate();
    EXPECT_FALSE(MenuOpen());
}

TEST_F(RightClickMenu, EntriesFollowTheFriendAndIgnoreState)
{
    struct SCase
    {
        const char* szWhat;
        bool bFriend;
        bool bIgnored;
    };
    // Being a friend and being ignored are independent, so all four combinations are tried; each
    // state decides its own pair of entries.
    for (const SCase& kCase : {SCase{"a stranger", false, false}, SCase{"a friend", true, false},
                               SCase{"an ignored user", false, true}, SCase{"both", true, true}})
    {
        // The host lives for the whole test, so names from the previous case must be cleared.
        m_kSocial.m_setFriends.clear();
        m_kSocial.m_setIgnored.clear();
        if (kCase.bFriend)
            m_kSocial.m_setFriends.insert("Bob");
        if (kCase.bIgnored)
            m_kSocial.m_setIgnored.insert("Bob");
        Release(0.15f * WIDTH, 0.225f * HEIGHT);
        ASSERT_TRUE(MenuOpen()) << kCase.szWhat;
        EXPECT_TRUE(Enabled("Speak")) << kCase.szWhat;
        EXPECT_EQ(Enabled("AddFriend"), !kCase.bFriend) << kCase.szWhat;
        EXPECT_EQ(Enabled("DelFriend"), kCase.bFriend) << kCase.szWhat;
        EXPECT_EQ(Enabled("AddBlackList"), !kCase.bIgnored) << kCase.szWhat;
        EXPECT_EQ(Enabled("DelBlackList"), kCase.bIgnored) << kCase.szWhat;
        EXPECT_TRUE(Enabled("InvitGrp")) << kCase.szWhat;
        // Without this the menu would stay open and the next pass's MenuOpen check would hold even
        // if its release did nothing.
        m_pManager->CloseMenu();
    }
}

TEST_F(RightClickMenu, EntriesSendTheRelationshipFillTheChatAndOpenTheHeroPopUp)
{
    Release(0.15f * WIDTH, 0.225f * HEIGHT);
    ClickEntry("AddFriend");
    // Choosing an entry closes the menu, which is why each later step opens it again with a new
    // release.
    EXPECT_FALSE(MenuOpen());
    ASSERT_EQ(m_kSocial.m_vstrSent.size(), 1u);
    EXPECT_EQ(m_kSocial.m_vstrSent[0],
              "Thalk.GC.FriendsManagement.RequestUpdateRelationship relationship: FRIENDSHIP user_name: \"Bob\"");
    // The request was only recorded, so Bob becomes a friend here by hand, which enables
    // DelFriend.
    m_kSocial.m_setFriends.insert("Bob");
    Release(0.15f * WIDTH, 0.225f * HEIGHT);
    ClickEntry("DelFriend");
    ASSERT_EQ(m_kSocial.m_vstrSent.size(), 2u);
    EXPECT_NE(m_kSocial.m_vstrSent[1].find("relationship: NONE"), std::string::npos) << m_kSocial.m_vstrSent[1];
    Release(0.15f * WIDTH, 0.225f * HEIGHT);
    ClickEntry("InvitGrp");
    // The invitation carries the user id Bob was registered with, not his name.
    EXPECT_EQ(m_kSocial.m_vuiInvited, (std::vector<uint32_t>{12}));

    Release(0.15f * WIDTH, 0.225f * HEIGHT);
    ClickEntry("Speak");
    // The text is a slash, the host's command word "t" and the name. The trailing space lets the
    // player type the message straight on, and the box is made active for it.
    EXPECT_EQ(Window("Chat/CanalFond/MessageBox")->getText(), "/t Bob ");
    EXPECT_TRUE(Window("Chat/CanalFond/MessageBox")->isActive());

    Release(0.15f * WIDTH, 0.125f * HEIGHT);
    ClickEntry("Infos");
    Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    ASSERT_NE(pPopUps->GetCurrentPopUp(), nullptr);
    EXPECT_EQ(pPopUps->GetCurrentType(), Thalk::CGuiPopUp::TYPE_HERO);
    // The pop-up is opened for the hero, so it has the hero's id 101 and second name, not the
    // user's 11 and Alice.
    EXPECT_EQ(pPopUps->GetCurrentPopUp()->GetId(), 101);
    EXPECT_EQ(pPopUps->GetCurrentPopUp()->GetName(), "Ragnar");
}

TEST_F(RightClickMenu, PassThroughCellsAndCoveredRowsOpenItWhileTheRowKeepsItsClicksAndHover)
{
    // This layout covers the whole screen, and its root lets the mouse through so that it does not
    // swallow input meant for windows behind it.
    ASSERT_TRUE(LoadTestLayout("Rows", ROWS, false));
    m_pManager->RegisterWindow("friends", Thalk::RIGHTCLICK_USER, Window("Rows/Row/Button/UserName"), 21, 0, "Frank",
                               "---");
    m_pManager->RegisterWindow("PlayersGroup", Thalk::RIGHTCLICK_HERO, Window("Rows/Member"), 22, 202, "Gina", "Hilda");
    // The handler holds a reference to this local, so no click may reach the button after the test
    // body ends.
    int iRowClicks = 0;
    Window("Rows/Row/Button")
        ->subscribeEvent(CEGUI::PushButton::EventClicked, CEGUI::Event::Subscriber(
                                                              [&iRowClicks](const CEGUI::EventArgs&)
                                                              {
                                                                  ++iRowClicks;
                                                                  return true;
                                                              }));
    const CRightClickContext& kContext = CRightClickContext::GetInstance();

    // The friends list's and the search's cells let the mouse through.
    ReleaseOn("Rows/Row/Button/UserName");
    ASSERT_TRUE(MenuOpen()) << "a pass-through cell";
    EXPECT_EQ(kContext.m_uiUserId, 21u);
    EXPECT_EQ(Window("RightClickLayout/ClickName")->getText(), "Frank");
    // The menu is closed before each next step; otherwise the check that the Class cell opens
    // nothing would see the old menu.
    m_pManager->CloseMenu();
    // The row's other cells stand for nobody.
    ReleaseOn("Rows/Row/Button/Class");
    EXPECT_FALSE(MenuOpen());
    // A players-group member lies under its row's button.
    ReleaseOn("Rows/Member");
    ASSERT_TRUE(MenuOpen()) << "a covered row";
    // The button is a child of the registered window and lies on top of it, so the release reaches
    // the button and the item still has to be found from there.
    EXPECT_EQ(kContext.m_iHeroId, 202);
    EXPECT_EQ(kContext.GetSecondName(), "Hilda");
    m_pManager->CloseMenu();

    // The left button stays the row's.
    ReleaseOn("Rows/Row/Button/UserName", CEGUI::LeftButton);
    // Exactly one: the earlier right release on the same cell must not have counted as a click on
    // the row.
    EXPECT_EQ(iRowClicks, 1);
    EXPECT_FALSE(MenuOpen());

    // Over the cell the right-click cursor shows, and the row's button keeps its hover.
    auto* pRowButton = static_cast<CEGUI::PushButton*>(Window("Rows/Row/Button"));
    // A corner away from every registered window gives the plain cursor to compare with.
    MoveTo(5.0f, 5.0f);
    EXPECT_EQ(m_pHost->GetCursor(), 0);
    const CEGUI::Vector2f kCell = Middle("Rows/Row/Button/UserName");
    MoveTo(kCell.d_x, kCell.d_y);
    EXPECT_EQ(m_pHost->GetCursor(), 11);
    EXPECT_TRUE(pRowButton->isHovering());
    const CEGUI::Vector2f kClass = Middle("Rows/Row/Button/Class");
    // The pointer stays within the same row button but leaves the registered cell, and the cursor
    // must change back.
    MoveTo(kClass.d_x, kClass.d_y);
    EXPECT_EQ(m_pHost->GetCursor(), 0);

    // Behind a modal window a right click opens nothing.
    Window("Chat")->setModalState(true);
    ReleaseOn("Rows/Row/Button/UserName");
    EXPECT_FALSE(MenuOpen());
    Window("Chat")->setModalState(false);
}

TEST_F(RightClickMenu, ItemsGoWithTheirKeyUserOrWindow)
{
    // Each registration from SetUp counts, including the kinds that open no menu or only the name.
    EXPECT_EQ(m_pManager->GetItemCount(), 5u);
    EXPECT_NE(m_pManager->FindItem("Players/P2"), nullptr);
    m_pManager->RemoveItemsOfUser("bob");
    EXPECT_EQ(m_pManager->GetItemCount(), 5u) << "the name matches exactly";
    m_pManager->RemoveItemsOfUser("Bob");
    // The count falls from 5 to 4 with Bob and to 3 with P1's window. The three left all have the
    // key "search", so removing that key empties the list.
    EXPECT_EQ(m_pManager->GetItemCount(), 4u);
    m_pManager->RemoveItemsOfWindow("Players/P1");
    EXPECT_EQ(m_pManager->FindItem("Players/P1"), nullptr);
    m_pManager->RemoveItems("search");
    EXPECT_EQ(m_pManager->GetItemCount(), 0u);
    // A window destroyed while registered takes its item along.
    m_pManager->RegisterWindow("friends", Thalk::RIGHTCLICK_USER, Window("Players/P2"), 12, 0, "Bob", "");
    Release(0.15f * WIDTH, 0.225f * HEIGHT);
    ASSERT_TRUE(MenuOpen());
    // destroyWindow only moves the window to CEGUI's dead pool; cleanDeadPool frees it. After
    // both, neither the open menu nor the item list may still refer to it.
    CEGUI::WindowManager::getSingleton().destroyWindow(Window("Players/P2"));
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(m_pManager->GetItemCount(), 0u);
    // The same spot as before, where no registered window is left.
    Release(0.15f * WIDTH, 0.225f * HEIGHT);
    EXPECT_FALSE(MenuOpen());
}

// Position and size are static calculations on plain numbers, so no GUI or fixture is needed.
TEST(RightClickMenuPlacement, TheMenuOpensBesideThePointerByItsQuarter)
{
    struct SCase
    {
        // The mouse runs from -1 to 1 with y upwards, while the result is the menu's top left
        // corner from 0 to 1 with y downwards. A mouse at (0.5, -0.5) is the screen point (0.75,
        // 0.75); the menu ends there, so it starts at 0.75 - 0.2 = 0.55 and 0.75 - 0.3 = 0.45. The
        // exact centre counts as left and upper.
        float fMouseX, fMouseY, fX, fY;
    };
    // Menu 0.2 wide and 0.3 high.
    const SCase aCases[] = {
        {0.0f, 0.0f, 0.52f, 0.5f},   // the centre: right and below, 0.02 apart
        {-0.5f, 0.5f, 0.27f, 0.25f}, // upper left
        {0.5f, 0.5f, 0.55f, 0.25f},  // upper right: ends at the pointer
        {0.5f, -0.5f, 0.55f, 0.45f}, // lower right: ends at the pointer, above it
        {-1.0f, -1.0f, 0.02f, 0.7f}, // the lower left corner
    };
    for (const SCase& k : aCases)
    {
        float fX = 0.0f;
        float fY = 0.0f;
        CGuiRightClickManager::MenuPosition(k.fMouseX, k.fMouseY, 0.2f, 0.3f, fX, fY);
        EXPECT_NEAR(fX, k.fX, 1e-6f) << k.fMouseX << " " << k.fMouseY;
        EXPECT_NEAR(fY, k.fY, 1e-6f) << k.fMouseX << " " << k.fMouseY;
    }
    // With no text width only the fixed 25 remains.
    EXPECT_FLOAT_EQ(CGuiRightClickManager::MenuWidth(0.0f), 25.0f);
    EXPECT_FLOAT_EQ(CGuiRightClickManager::MenuHeight(12.0f, 1), 28.0f);
    // Rows are one and a half font heights plus a fixed 10: 12 * 1.5 * 8 + 10 = 154. The padding
    // is added once, not for each row.
    EXPECT_FLOAT_EQ(CGuiRightClickManager::MenuHeight(12.0f, 8), 154.0f);
}
