/*
 * Checks how a page address is built from a base address, how it is handed to a browser, and that
 * the start menu's buttons, shop link and ticker links end in that call. The plain tests call the
 * WebPages functions directly and pass a launcher that records or refuses. The fixture tests put a
 * script called xdg-open first on the PATH, trigger a handler of a real GUI state and read back
 * the file which the script wrote. That file is the sole signal from the child process, so a test
 * that opens a second page removes it in between. Two smaller tests cover the replay version check
 * and the pop-up list's callback object.
 */
#include "GuiActorFixture.h"

#include "Platform/Win32/Process.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
namespace WebPages = Thalk::WebPages;
using WebPages::EPage;

TEST(WebPages, OnlyAnHttpsAddressOfPlainCharactersIsABase)
{
    struct CCase
    {
        const char* szBase;
        // Empty when the base must be refused; the acceptance check below is derived from it.
        const char* szUrl;
    };
    // The accepted bases differ in how they join: with or without a trailing slash exactly one
    // slash comes before sk_redirect.php, and a port or a path is kept. The refused ones each
    // break one rule, such as the lower-case scheme, a host that is not empty, or no query,
    // fragment, user part, percent sign, blank, quote or byte above 0x7F.
    const CCase aCases[] = {
        {"https://play.example.org", "https://play.example.org/sk_redirect.php?redirect=website"},
        {"https://play.example.org/", "https://play.example.org/sk_redirect.php?redirect=website"},
        {"https://play.example.org:8443/skarvel",
         "https://play.example.org:8443/skarvel/sk_redirect.php?redirect=website"},
        {"", ""},
        {"http://play.example.org", ""},
        {"HTTPS://play.example.org", ""},
        {"https://", ""},
        {"https:///etc/passwd", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-https://play.example.org", ""},
        {"https://play.example.org;rm -rf ~", ""},
        {"https://play.example.org/$(reboot)", ""},
        {"https://play.example.org/`id`", ""},
        {"https://play.example.org/a b", ""},
        {"https://play.example.org/\"onload", ""},
        {"https://play.example.org/'x", ""},
        {"https://play.example.org/?redirect=evil", ""},
        {"https://play.example.org/#frag", ""},
        {"https://good.example.org@evil.example.org", ""},
        {"https://play.example.org/%2e%2e", ""},
        {"https://play.example.org\n--help", ""},
        {"https://play.example.org\\evil", ""},
        {"https://:443", ""},
        {"https://play.example.org/caf\xC3\xA9", ""},
    };
    for (const CCase& kCase : aCases)
    {
        EXPECT_EQ(WebPages::BuildUrl(kCase.szBase, EPage::Website), kCase.szUrl) << kCase.szBase;
        // Ties the two functions together: a base is accepted exactly when an address can be built
        // from it.
        EXPECT_EQ(WebPages::IsAcceptedBase(kCase.szBase), *kCase.szUrl != '\0') << kCase.szBase;
    }
}

TEST(WebPages, EachPageHasItsQueryAndEveryOtherByteIsEncoded)
{
    EXPECT_EQ(WebPages::BuildUrl("https://a.example", EPage::ChangePassword),
              "https://a.example/sk_redirect.php?redirect=changepwd");
    EXPECT_EQ(WebPages::BuildUrl("https://a.example", EPage::Subscribe),
              "https://a.example/sk_redirect.php?redirect=subscribe");
    struct CCase
    {
        // A std::string rather than a char pointer, because one case holds a zero byte in its
        // middle and needs an explicit length of 3.
        std::string strText;
        const char* szEncoded;
    };
    // Encoding works on bytes, not characters: "&" is 0x26 and gives %26, while the two UTF-8
    // bytes C3 A9 of one accented letter give %C3%A9. Letters, digits and "-", ".", "_", "~" pass
    // unchanged.
    const CCase aCases[] = {
        {"website", "website"},
        {"a-b._~9Z", "a-b._~9Z"},
        {"a b", "a%20b"},
        {"x&y=z", "x%26y%3Dz"},
        {"100%", "100%25"},
        {"#?/", "%23%3F%2F"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n", "%0D%0A"},
    };
    for (const CCase& kCase : aCases)
        EXPECT_EQ(WebPages::PercentEncode(kCase.strText), kCase.szEncoded) << kCase.strText;
}

TEST(WebPages, OpeningHandsTheBrowserOneArgumentAndARefusedBaseNothing)
{
    ::Test::COutputCapture output;
    std::vector<std::vector<std::string>> vCalls;
    // Stands in for starting a process. It captures by reference, so vCalls has to outlive it.
    const WebPages::Launcher record = [&](const std::vector<std::string>& vArguments)
    {
        vCalls.push_back(vArguments);
        return true;
    };
    EXPECT_TRUE(WebPages::Open("https://a.example", EPage::Subscribe, record));
    EXPECT_FALSE(WebPages::Open("https://a.example/;reboot", EPage::Subscribe, record));
    // Two calls to Open but one launch: the refused base returned false before the launcher was
    // reached. The assertion also guards the index below.
    ASSERT_EQ(vCalls.size(), 1u);
    // The program comes first and the whole address is one element, so nothing has to split or
    // quote it later.
    EXPECT_EQ(vCalls[0],
              (std::vector<std::string>{"xdg-open", "https://a.example/sk_redirect.php?redirect=subscribe"}));
    // A launcher that fails makes Open fail too, even with a good base.
    EXPECT_FALSE(WebPages::Open("https://a.example", EPage::Subscribe, [](const auto&) { return false; }));
}

// A stand-in browser on the PATH that writes each argument it got on a line.
class WebPagesBrowser : public GuiActorTest::CGuiActorTest
{
protected:
    // The script and the PATH are ready before the base fixture's own set-up, so whatever that
    // starts already finds them.
    void SetUp() override
    {
        const std::filesystem::path kBin = m_binDir.Path();
        m_output = kBin / "arguments.txt";
        // The script writes to a ".part" file and then renames it. The waiting test looks for the
        // final name, so it can't read a half-written list. The temporary stream closes at the end
        // of the statement, before the script can be run.
        std::ofstream(kBin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                                         << m_output.string() << ".part\"\nmv \"" << m_output.string() << ".part\" \""
                                         << m_output.string() << "\"\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(kBin / "xdg-open", std::filesystem::perms::owner_all);
        // The script's directory comes first so that it wins over an installed xdg-open; the
        // system directories stay because the script itself needs mv.
        m_pPath = std::make_unique<::Test::CScopedEnv>("PATH", kBin.string() + ":/usr/bin:/bin");
        CGuiActorTest::SetUp();
    }

    // The GUI actor started again with the web pages' base address.
    void RestartWithWebBase()
    {
        StopGuiActor();
        // Written between stop and start, so that the new start is the one that meets the address.
        m_pActorSettings->GetOrCreateChild(WebPages::BASE_SETTING)->m_Value.SetFromString("https://play.example.org");
        StartGuiActor();
    }
    // A start-menu state pushed and stepped once.
    Thalk::CStateGuiStart* PushStartMenus()
    {
        // The tests don't delete this state: they pop all states at their end and use the returned
        // pointer only before that.
        auto* pState = new Thalk::CStateGuiStart();
        m_pGui->PushState(pState, 0);
        m_game.PhysicStep(50);
        return pState;
    }

    // Waits for the script's file and returns its lines. It leaves the file in place, so a second
    // call without a removal returns the old arguments at once.
    std::vector<std::string> WaitForArguments() const
    {
        // At most 500 waits of 10 ms, about 5 seconds. If no browser was started the result is an
        // empty list, and the caller's comparison fails instead of hanging.
        for (int i = 0; i < 500 && !std::filesystem::exists(m_output); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> vLines;
        std::ifstream in(m_output);
        for (std::string strLine; std::getline(in, strLine);)
            vLines.push_back(strLine);
        return vLines;
    }

    ::Test::CTempDir m_binDir;
    std::filesystem::path m_output;
    // Declared after m_binDir and therefore destroyed before it: the PATH override ends before the
    // directory it names.
    std::unique_ptr<::Test::CScopedEnv> m_pPath;
};

TEST_F(WebPagesBrowser, AButtonOfTheStartMenuOpensItsPageWithoutAShell)
{
    RestartWithWebBase();
    Thalk::CStateGuiStart* pState = PushStartMenus();
    ASSERT_EQ(m_pGui->GetState(), pState);
    const CEGUI::EventArgs kArgs;
    EXPECT_TRUE(pState->OnChangePasswordClicked(kArgs));
    EXPECT_EQ(WaitForArguments(),
              std::vector<std::string>{"https://play.example.org/sk_redirect.php?redirect=changepwd"});
    m_pGui->PopAllStates();
}

// The shop link searches for the advertised item's title, percent-encoded
// whatever it holds ("&", "#", spaces, UTF-8); without the item name shown
// it opens the shop alone.
TEST_F(WebPagesBrowser, TheShopAdvertOpensTheShopSearchingTheEncodedItemTitle)
{
    // An empty title leaves out the search parameter altogether instead of sending an empty one.
    EXPECT_EQ(WebPages::BuildShopUrl("https://a.example", "Fra", ""),
              "https://a.example/sk_redirect.php?redirect=shop&Langue=fr_FR");
    EXPECT_EQ(WebPages::BuildShopUrl("https://a.example/;x", "Eng", "y"), "");
    RestartWithWebBase();
    // The texts as the game holds them: a wide character per UTF-8 byte.
    m_gui.SetLabelTexts(
        [](const std::string& strLabel)
        {
            // The label is the advert's key, checked below, with "_Title" added. Any other label
            // comes back as its own text.
            const std::string strText = strLabel == "Weapon_Unknown_Club_Title" ? "B\xC3\xA2ton & #1 de feu" : strLabel;
            std::wstring wstrText;
            // The unsigned char matters: where char is signed, the byte C3 would be sign-extended
            // and no longer be the value 0xC3.
            for (const unsigned char c : strText)
                wstrText.push_back(static_cast<wchar_t>(c));
            return wstrText;
        });
    Thalk::DataInfoManager* pData = Thalk::DataInfoManager::GetInstance();
    // The category and name set here reappear in the advert key "Weapon_Unknown_Club" that the
    // test expects.
    Thalk::DataInfoManager::Equipable kClub;
    kClub.set_id(9);
    kClub.set_idclass(0);
    kClub.set_category("Weapon");
    kClub.set_name("Club");
    // No current hero: the class index 3, whose items the cache keys 4.
    pData->AddWeaponForClass(4, kClub);
    Thalk::CStateGuiStart* pState = PushStartMenus();
    // Builds the menu that holds the advert, so it comes before the key and the ItemName window
    // are asked for.
    ASSERT_TRUE(pState->BuildLeftMenu());
    ASSERT_EQ(pState->GetShopAdvertKey(), "Weapon_Unknown_Club");
    // The visibility of this window decides whether the shop link carries a search, so the test
    // sets it explicitly both times.
    Window("LeftFixMenu/Pub/ItemName")->GetCeguiWindow()->setVisible(true);
    EXPECT_TRUE(pState->OnShopClicked(CEGUI::EventArgs()));
    // The title's wide characters turn back into bytes before encoding: C3 A2 gives %C3%A2, each
    // space %20, "&" %26 and "#" %23. An unencoded "&" would have ended the search value early.
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{"https://play.example.org/sk_redirect.php?redirect=shop"
                                                           "&Langue=en_GB&search=B%C3%A2ton%20%26%20%231%20de%20feu"});
    // Otherwise the next wait would find the first click's file and return at once.
    std::filesystem::remove(m_output);
    Window("LeftFixMenu/Pub/ItemName")->GetCeguiWindow()->setVisible(false);
    EXPECT_TRUE(pState->OnShopClicked(CEGUI::EventArgs()));
    EXPECT_EQ(WaitForArguments(),
              std::vector<std::string>{"https://play.example.org/sk_redirect.php?redirect=shop&Langue=en_GB"});
    m_pGui->PopAllStates();
    // The manager is a singleton, so the club would otherwise still be there for later tests.
    Thalk::DataInfoManager::DestroyInstance();
}

TEST_F(WebPagesBrowser, TheStarterPassesHostileArgumentsUntouched)
{
    // Each argument would change if a shell read it: the first would run commands and create
    // files, the second would split in two, and the third holds unbalanced quotes.
    const std::vector<std::string> vArguments = {"xdg-open", "$(touch pwned) `id` ; | & > x", "two words", "'\""};
    ASSERT_TRUE(Platform::Win32::StartProgram(vArguments));
    // The script reports its arguments without the program name, hence the comparison from the
    // second element on.
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>(vArguments.begin() + 1, vArguments.end()));
    // An expanded "touch pwned" would leave this file; both the script's directory and the working
    // directory are checked.
    EXPECT_FALSE(std::filesystem::exists(m_binDir.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // A program that can't be found is reported through the return value, and so is an empty list,
    // which has no program to name.
    EXPECT_FALSE(Platform::Win32::StartProgram({"no-such-program-of-skarvel"}));
    EXPECT_FALSE(Platform::Win32::StartProgram({}));
}

TEST(ReplayVersions, OnlyTheTwoOldVersionsAndTheRunningOneAreAccepted)
{
    struct CCase
    {
        const char* szVersion;
        bool bAccepted;
    };
    const CCase aCases[] = {
        {"0.7.2.1", true},   {"0.7.2.2", true},   {"1.2.3.4", true}, {"0.7.2.3", false},
        {"0.7.2.1 ", false}, {" 0.7.2.2", false}, {"", false},       {"1.2.3.40", false},
    };
    for (const CCase& kCase : aCases)
        EXPECT_EQ(Thalk::CStateGuiStart::IsReplayVersionAccepted(kCase.szVersion, "1.2.3.4"), kCase.bAccepted)
            << kCase.szVersion;
}
} // namespace

namespace
{
// A start-menu owner whose handler counts the clicks it got.
class CListOwner
{
public:
    bool OnChoice(const CEGUI::EventArgs& args)
    {
        // Keeps the address, not a copy, so the test can tell that the very same event object
        // arrived. The pointer is good only as long as the caller's object.
        m_vpArgs.push_back(&args);
        return true;
    }
    std::vector<const CEGUI::EventArgs*> m_vpArgs;
};

TEST(PopUpListCallBack, CallsTheOwnersMemberWithTheClickAndGoesThroughItsInterface)
{
    CListOwner owner;
    // Held through the interface type, so both the call and the destruction at the end go through
    // ICallBack.
    std::unique_ptr<Thalk::MarrakBlueList::ICallBack> pCallBack =
        std::make_unique<Thalk::MarrakBlueList::CCallBack<CListOwner>>(&owner, &CListOwner::OnChoice);
    const CEGUI::EventArgs kArgs;
    pCallBack->Call(kArgs);
    ASSERT_EQ(owner.m_vpArgs.size(), 1u);
    EXPECT_EQ(owner.m_vpArgs[0], &kArgs);
    // Without an owner or a member nothing is called.
    Thalk::MarrakBlueList::CCallBack<CListOwner>(nullptr, &CListOwner::OnChoice).Call(kArgs);
    Thalk::MarrakBlueList::CCallBack<CListOwner>(&owner, nullptr).Call(kArgs);
    // Still the one click from before: neither incomplete callback reached the owner.
    EXPECT_EQ(owner.m_vpArgs.size(), 1u);
    pCallBack.reset();
}
} // namespace

// A ticker link opens its line's page; a button whose name carries no line
// of the ticker opens nothing.
TEST_F(WebPagesBrowser, ATickerLinkOpensItsLinesPageAndAForeignNameNothing)
{
    RestartWithWebBase();
    Thalk::CStateGuiStart* pState = PushStartMenus();
    ASSERT_TRUE(pState->BuildTopMenu());
    CEGUI::Window* pBox = Window("TopMenu/ScrollingText")->GetCeguiWindow();
    // Checked first because CEGUI's getChild throws when the path doesn't exist.
    ASSERT_TRUE(pBox->isChild("TextBox_1.0/LinkButton_1.0"));
    CEGUI::Window* pForum = pBox->getChild("TextBox_1.0/LinkButton_1.0");
    // The event carries the clicked window, whose name tells the handler which ticker line is
    // meant.
    CEGUI::WindowEventArgs kClick(pForum);
    pForum->fireEvent(CEGUI::PushButton::EventClicked, kClick, CEGUI::PushButton::EventNamespace);
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{"https://play.example.org/sk_redirect.php?redirect=forum"});
    // Clears the first click's result, so the later wait can't mistake it for a new one.
    std::filesystem::remove(m_output);
    {
        ::Test::COutputCapture output;
        // This window is never attached to a parent, so the test has to destroy it itself.
        CEGUI::Window* pForeign = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Link_7.0");
        // The handler returns true although it opens nothing; the message checked below is what
        // tells the two outcomes apart.
        EXPECT_TRUE(pState->OnLinkClicked(CEGUI::WindowEventArgs(pForeign)));
        CEGUI::WindowManager::getSingleton().destroyWindow(pForeign);
        EXPECT_TRUE(output.Contains("A ticker link without its line: nothing opened"));
    }
    // A browser the foreign name had started would have been started first:
    // the next page the browser gets is the forum's again, alone.
    pForum->fireEvent(CEGUI::PushButton::EventClicked, kClick, CEGUI::PushButton::EventNamespace);
    EXPECT_EQ(WaitForArguments(), std::vector<std::string>{"https://play.example.org/sk_redirect.php?redirect=forum"});
    m_pGui->PopAllStates();
}
