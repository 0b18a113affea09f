/*
 * Drives the game's dialog boxes through scripted clicks and key presses and checks what comes
 * out: the texts shown, the owner's member called, and the input contexts, camera and time channel
 * handed back. A test host stands in for the game and records each request in plain fields, while
 * an asker counts the answers it gets. The fixture gives the host its GUI manager, starts the GUI
 * and then fetches the box manager; a test shows a box, answers it and compares the records. The
 * last test leaves the GUI out and checks the repair of broken UTF-8 alone.
 */
#include "Thalk/Gui/DialBoxManager.h"

#include "ScriptedGuiTest.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/GUI/GuiFixtures.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputTestSupport.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiMessageBox.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiTestSupport.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// DIK scan codes of the scripted keyboard.
constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_RETURN = 0x1C;
// The numpad's Enter is the main one's code with the extended-key bit set, 0x1C + 0x80 = 0x9C, so
// a box that accepts Enter has to know both.
constexpr int KEY_NUMPAD_ENTER = 0x9C;
constexpr int KEY_A = 0x1E;

// The running game as the boxes see it: texts from a table, the input
// contexts, the camera, the cursor and the time channels as records.
class CTestHost : public Thalk::CGuiGameHost
{
public:
    Thalk::CGuiManager* GetGuiManager() const override { return m_pManager; }
    std::wstring GetText(const std::string& strLabel) const override
    {
        // A label missing from the table comes back with an underscore in front, MISSING_LABEL as
        // _MISSING_LABEL, so a hole in the texts shows on screen instead of leaving a blank.
        const auto it = m_mTexts.find(strLabel);
        const std::string strText = it != m_mTexts.end() ? it->second : "_" + strLabel;
        // Each byte becomes one wide character with no decoding, so the UTF-8 pair C3 A9 arrives
        // as two characters, not as one accented letter.
        return std::wstring(strText.begin(), strText.end());
    }
    // The formatted texts are a table of their own, as the game's; a label
    // missing from it reads as the localisation gives it.
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const override
    {
        const auto it = m_mFormatted.find(strLabel);
        if (it == m_mFormatted.end())
        {
            // This marker differs from the plain table's underscore form, so a test can tell which
            // lookup a shown text came from.
            const std::string strRaw = "_" + strLabel + "_ToBeFormated";
            return std::wstring(strRaw.begin(), strRaw.end());
        }
        // The values are appended, each after a space, rather than put into placeholders: "Carry
        // on" with name = Aldo gives "Carry on Aldo".
        std::wstring wstrText(it->second.begin(), it->second.end());
        for (const auto& [strName, strValue] : parameters)
            wstrText += L" " + std::wstring(strValue.begin(), strValue.end());
        return wstrText;
    }
    bool GetTableString(int iTable, std::uint32_t uiString, std::string& strText) const override
    {
        // The text is written even when the lookup is set to fail; the return value alone tells
        // the caller whether to use it.
        strText = "table " + std::to_string(iTable) + " string " + std::to_string(uiString);
        return m_bLocalize;
    }
    // A set, not a counter: activating a context twice is the same as once, and a single
    // deactivation removes it.
    void ActivateInputContext(const std::string& strName) override { m_sActive.insert(strName); }
    void DeactivateInputContext(const std::string& strName) override { m_sActive.erase(strName); }
    void SetCameraInputsEnabled(bool bEnabled) override { m_bCamera = bEnabled; }
    void ResumeMatchAfterMessageBox() override { ++m_iResumes; }
    void SetCursor(int iCursor) override { m_iCursor = iCursor; }
    bool GetVideoMode(int& iWidth, int& iHeight) const override
    {
        // Read from fields, so a test can change the screen between two shows of the same box.
        iWidth = m_iScreenWidth;
        iHeight = m_iScreenHeight;
        return true;
    }
    // A channel gets an entry only once somebody pauses or resumes it, so an empty map means the
    // clock was not touched, while an entry of false means it was resumed.
    void SetTimeChannelPaused(bool bPaused, std::size_t uiChannel) override { m_mPaused[uiChannel] = bPaused; }
    double GetClockMs() const override { return 0.0; }
    void CloseEnlargedMiniMap() override { ++m_iMapCloses; }
    const CTextParameters* GetTextParameters() const override { return &m_mParameters; }
    void SetTutorialBoxText(const std::string& strLabel, const CTextParameters*) override { m_strTutorial = strLabel; }
    void SetTutorialBoxVisible(bool bVisible) override { m_bTutorialVisible = bVisible; }

    Thalk::CGuiManager* m_pManager = nullptr;
    std::map<std::string, std::string> m_mTexts{{"OK", "OK"},
                                                {"YES", "YES"},
                                                {"NO", "NO"},
                                                {"DECO_CONFIRM_TITLE", "Leave"},
                                                {"DECO_CONFIRM", "Leave the game center?"},
                                                {"LEVEL_TITLE", "Level"},
                                                {"LEVEL_TEXT", "Carry on"}};
    // LEVEL_TEXT has the same words in both tables; only the parameter added at the end shows that
    // the formatted one was used.
    std::map<std::string, std::string> m_mFormatted{{"LEVEL_TEXT", "Carry on"}};
    // All three contexts start active. A test that clears the set first can see that closing a box
    // activates them itself and does not merely leave them alone.
    std::set<std::string> m_sActive{"MarrakMouse", "MarrakKey", "CameraFree"};
    bool m_bCamera = true;
    bool m_bLocalize = true;
    int m_iResumes = 0;
    int m_iCursor = 0;
    int m_iMapCloses = 0;
    int m_iScreenWidth = 640;
    int m_iScreenHeight = 480;
    std::map<std::size_t, bool> m_mPaused;
    CTextParameters m_mParameters{{"name", "Aldo"}};
    std::string m_strTutorial;
    bool m_bTutorialVisible = false;
};

// An object asking questions: counts each answer.
class CAsker : public Thalk::CDialBoxOwner
{
public:
    bool OnFirst(const CEGUI::EventArgs&) { return Count("first"); }
    bool OnSecond(const CEGUI::EventArgs&) { return Count("second"); }
    bool OnYes(const CEGUI::EventArgs& args) { return CountWithId("yes", args); }
    bool OnNo(const CEGUI::EventArgs& args) { return CountWithId("no", args); }

    // An answer that was not given has no key here, so comparing the whole map also proves that no
    // other member was called.
    std::map<std::string, int> m_mCalls;
    // The id of the window named in the latest yes or no event. It tells which window's event
    // reached the owner.
    CEGUI::uint m_uiLastId = 0;

private:
    bool Count(const std::string& strWhat)
    {
        ++m_mCalls[strWhat];
        return true;
    }
    bool CountWithId(const std::string& strWhat, const CEGUI::EventArgs& args)
    {
        // The handlers take the base event type, and only a window event carries a window; for
        // another kind the last id stays as it was.
        if (const auto* pEvent = dynamic_cast<const CEGUI::WindowEventArgs*>(&args))
            m_uiLastId = pEvent->window->getID();
        return Count(strWhat);
    }
};

// The game's GUI on the project's data with a null renderer, the scripted
// mouse and keyboard bound to it, and the test host installed.
class DialBoxTest : public ::Test::CScriptedGuiTest
{
protected:
    void SetUp() override
    {
        // The host has to know the manager before the GUI starts, since GetGuiManager hands out
        // this pointer and it is null until now.
        m_host.m_pManager = &m_gui;
        InitScriptedGui(&m_host, &m_log.m_log);
        // A fatal assertion inside the helper ends only the helper, so SetUp has to stop by itself
        // before it uses a GUI that did not start.
        if (HasFatalFailure())
            return;
        // GetInstance creates the manager when there is none, and its boxes' windows come with it.
        m_pBoxes = Thalk::MarrakDialBoxManager::GetInstance();
    }

    void TearDown() override
    {
        // Releasing the GUI deletes the box manager as well. GetExistingInstance is asked because
        // GetInstance would build a new one; m_pBoxes must not be used from here on.
        m_gui.Release();
        EXPECT_EQ(Thalk::MarrakDialBoxManager::GetExistingInstance(), nullptr);
        ReleaseScriptedGui();
    }

    // A multi-line edit box ends its text with a line break of its own.
    std::string Text(const std::string& strName)
    {
        // The window has to exist, as the pointer is used unchecked. Just one line break is taken
        // off, so a text that ends with its own keeps it.
        std::string strText = Cegui(strName)->getText().c_str();
        if (dynamic_cast<CEGUI::MultiLineEditbox*>(Cegui(strName)) != nullptr && !strText.empty() &&
            strText.back() == '\n')
            strText.pop_back();
        return strText;
    }

    CTestHost m_host;
    Thalk::MarrakDialBoxManager* m_pBoxes = nullptr;
};

TEST_F(DialBoxTest, TheThreeBoxesLoadHiddenWithEveryWindowTheyUse)
{
    for (const char* szRoot : {"DialBox", "OkDialBox", "YesNoDialBox"})
    {
        // The empty part is the root window itself.
        for (const char* szPart : {"", "/Window", "/Bando", "/Bando/Titre", "/Text", "/Choix"})
            EXPECT_NE(Cegui(std::string(szRoot) + szPart), nullptr) << szRoot << szPart;
        EXPECT_FALSE(Shown(szRoot)) << szRoot;
    }
    for (const char* szButton : {"OkDialBox/Choix/Ok", "YesNoDialBox/Choix/Yes", "YesNoDialBox/Choix/No"})
        EXPECT_NE(dynamic_cast<CEGUI::PushButton*>(Cegui(szButton)), nullptr) << szButton;
    auto* pBody = dynamic_cast<CEGUI::MultiLineEditbox*>(Cegui("OkDialBox/Text"));
    ASSERT_NE(pBody, nullptr);
    EXPECT_TRUE(pBody->isReadOnly());
    EXPECT_TRUE(pBody->isWordWrapped());
    // A rebuilt manager finds its windows again.
    Thalk::MarrakDialBoxManager::DeleteInstance();
    // Deleting the manager takes its windows along, which leaves the names free for the next one
    // to load.
    EXPECT_EQ(Cegui("DialBox"), nullptr);
    // The old pointer died with the deleted instance, so the member is fetched anew.
    m_pBoxes = Thalk::MarrakDialBoxManager::GetInstance();
    EXPECT_NE(Cegui("DialBox"), nullptr);
}

// The information box's stack: each step closes or shows an id and tells
// what the box shows after it and which ids wait.
TEST_F(DialBoxTest, TheInformationBoxShowsTheNeighbourOfAClosedMessage)
{
    struct CStep
    {
        int iShow;  // id shown with "M<id>", or 0
        int iClose; // id closed, or 0
        bool bResult;
        const char* szShown; // the title shown, null when the box is hidden
        std::vector<int> viStack;
    };
    // Closing 2 out of {1, 2, 3} shows M1, the entry below it, although M3 is on top; closing 1
    // then leaves M3. An id that is not there, such as 7, changes nothing and still gives true. Id
    // -1 is shown without being stacked, and closing it gives false and hides the box. The same id
    // can be stacked twice, and a close removes one of the two.
    const CStep steps[] = {
        {1, 0, true, "M1", {1}},     {2, 0, true, "M2", {1, 2}}, {3, 0, true, "M3", {1, 2, 3}},
        {0, 2, true, "M1", {1, 3}},  {0, 7, true, "M1", {1, 3}}, {0, 1, true, "M3", {3}},
        {0, 3, true, nullptr, {}},   {-1, 0, true, "M-1", {}},   {0, -1, false, nullptr, {}},
        {0, -1, false, nullptr, {}}, {4, 0, true, "M4", {4}},    {4, 0, true, "M4", {4, 4}},
        {0, 4, true, "M4", {4}},
    };
    for (const CStep& step : steps)
    {
        const std::string strStep = std::to_string(step.iShow) + "/" + std::to_string(step.iClose);
        // Showing has no result to compare, so a step that only shows counts as true.
        bool bResult = true;
        if (step.iShow != 0)
            m_pBoxes->ShowDialBox("M" + std::to_string(step.iShow), "text", step.iShow);
        if (step.iClose != 0)
            bResult = m_pBoxes->CloseDialBox(step.iClose);
        EXPECT_EQ(bResult, step.bResult) << strStep;
        EXPECT_EQ(Shown("DialBox"), step.szShown != nullptr) << strStep;
        if (step.szShown != nullptr)
        {
            EXPECT_EQ(Text("DialBox/Bando/Titre"), step.szShown) << strStep;
        }
        std::vector<int> viStack;
        for (const auto& entry : m_pBoxes->GetDialBoxStack())
            viStack.push_back(entry.m_iId);
        EXPECT_EQ(viStack, step.viStack) << strStep;
    }
}

TEST_F(DialBoxTest, ABoxGrowsToItsTitleAndTextAndNeverBeyondTheScreen)
{
    CEGUI::Window* pFrame = Cegui("DialBox/Window");
    CEGUI::Window* pLabel = Cegui("DialBox/Bando/Titre");
    CEGUI::Window* pBody = Cegui("DialBox/Text");
    ASSERT_TRUE(pFrame && pLabel && pBody);
    // A short title with no text leaves the frame at its design size, which is measured here as
    // the base for the cases below.
    m_pBoxes->ShowDialBox("Hi", "", -1);
    const CEGUI::Rectf kDesign = pFrame->getUnclippedOuterRect().get();
    const float fLabel = pLabel->getPixelSize().d_width;
    const CEGUI::Font& kFont = *pLabel->getFont();
    const std::string strLong(25, 'W');
    // The box should widen by just what the title lacks: the width of 25 W's in the label's font
    // less the label's own width.
    const float fGrowth = kFont.getTextExtent(strLong.c_str()) - fLabel;
    // Were the font so small that the long title fitted, the cases built on it would prove
    // nothing.
    ASSERT_GT(fGrowth, 10.0f);
    std::string strTall;
    for (int i = 0; i < 20; ++i)
        strTall += "line\n";
    struct CCase
    {
        const char* szWhat;
        std::string strTitle;
        std::string strText;
        int iScreenWidth;
        float fWidth; // expected frame width, 0: the screen's
        bool bTaller;
    };
    const CCase cases[] = {
        {"a title that fits", "Hi", "short", 640, kDesign.getWidth(), false},
        {"a long title", strLong, "short", 640, kDesign.getWidth() + fGrowth, false},
        {"a tall text", "Hi", strTall, 4000, 0.0f, true},
        {"a box wider than the screen", strLong, "short", 300, 300.0f, false},
    };
    for (const CCase& c : cases)
    {
        // Set before the box is shown, as the box is fitted to the screen when it opens.
        m_host.m_iScreenWidth = c.iScreenWidth;
        // The cases share one box. The last one follows the tall text and expects the design
        // height, so a box also has to shrink back between two shows.
        m_pBoxes->ShowDialBox(c.strTitle, c.strText, -1);
        const CEGUI::Rectf kFrame = pFrame->getUnclippedOuterRect().get();
        if (c.fWidth > 0.0f)
        {
            EXPECT_NEAR(kFrame.getWidth(), c.fWidth, 1.0f) << c.szWhat;
        }
        // One pixel of slack keeps rounding from counting as growth.
        EXPECT_EQ(kFrame.getHeight() > kDesign.getHeight() + 1.0f, c.bTaller) << c.szWhat;
        // On the 300 pixel screen the frame is cut to the full width and starts at the left edge,
        // so it can no longer be centred on its design place.
        if (c.iScreenWidth == 300)
        {
            EXPECT_NEAR(kFrame.left(), 0.0f, 0.5f) << c.szWhat;
            continue;
        }
        // Grown evenly: the box stays centred on its design place.
        EXPECT_NEAR(kFrame.getPosition().d_x + kFrame.getWidth() / 2,
                    kDesign.getPosition().d_x + kDesign.getWidth() / 2, 1.0f)
            << c.szWhat;
        if (c.bTaller)
        {
            // Widened to the text's height first, then heightened to hold every line.
            const float fLines = 20.0f * kFont.getFontHeight();
            // Twenty lines of font height are the least the frame's width and the body's height
            // must reach; the added pixel again allows for rounding.
            EXPECT_GE(kFrame.getWidth() + 1.0f, fLines) << c.szWhat;
            EXPECT_GE(pBody->getPixelSize().d_height + 1.0f, fLines) << c.szWhat;
        }
    }
}

TEST_F(DialBoxTest, LabelsAreLocalisedAndAnUnknownOneShowsAsItsName)
{
    m_host.m_mTexts["UTF"] = "\xC3\xA9t\xC3\xA9";
    // The literal is split because b is a hex digit: written in one piece, the escape would
    // swallow it and no longer mean the single byte FF.
    m_host.m_mTexts["BAD"] = "a\xFF"
                             "b";
    // FF cannot occur in UTF-8, so it becomes EF BF BD, the encoding of U+FFFD, and the letters
    // around it stay.
    const std::pair<const char*, const char*> cases[] = {
        {"YES", "YES"},
        {"UTF", "\xC3\xA9t\xC3\xA9"},
        {"BAD", "a\xEF\xBF\xBD"
                "b"},
        {"MISSING_LABEL", "_MISSING_LABEL"},
    };
    for (const auto& [szLabel, szShown] : cases)
        EXPECT_EQ(std::string(m_pBoxes->GetLocalisedText(szLabel, nullptr).c_str()), szShown) << szLabel;
    // With parameters a formatted text takes them; a plain one (a box's
    // title) reads as it stands, never as the raw formatted key.
    m_host.m_mFormatted["TEXT_ADD_FRIEND"] = "is now your friend:";
    // This label is in the plain table only, so the lookup with parameters has to fall back from
    // the formatted table to this one.
    m_host.m_mTexts["TITLE_ADD_FRIEND"] = "New friend";
    const Thalk::CGuiGameHost::CTextParameters kParameters{{"user", "bob"}};
    EXPECT_EQ(std::string(m_pBoxes->GetLocalisedText("TEXT_ADD_FRIEND", &kParameters).c_str()),
              "is now your friend: bob");
    EXPECT_EQ(std::string(m_pBoxes->GetLocalisedText("TITLE_ADD_FRIEND", &kParameters).c_str()), "New friend");
    // Found in neither table, a label ends in the plain underscore form, not in the one with
    // _ToBeFormated.
    EXPECT_EQ(std::string(m_pBoxes->GetLocalisedText("NEITHER", &kParameters).c_str()), "_NEITHER");
}

TEST_F(DialBoxTest, AClickOnNoCallsTheNoMemberOnceAndRestoresTheContexts)
{
    CAsker asker;
    // Emptied so that the three contexts found after the answer must have been activated by the
    // closing box.
    m_host.m_sActive.clear();
    m_pBoxes->ShowYesNoDialBox(&asker, &CAsker::OnYes, &CAsker::OnNo, "DECO_CONFIRM_TITLE", "DECO_CONFIRM", true);
    EXPECT_TRUE(Shown("YesNoDialBox"));
    EXPECT_FALSE(m_host.m_bCamera);
    // A yes/no box holds no context back, whatever it is asked.
    EXPECT_TRUE(m_host.m_sActive.empty());
    EXPECT_EQ(Text("YesNoDialBox/Bando/Titre"), "Leave");
    EXPECT_EQ(Text("YesNoDialBox/Choix/No"), "NO");
    ClickOn("YesNoDialBox/Choix/No");
    EXPECT_FALSE(Shown("YesNoDialBox"));
    EXPECT_EQ(asker.m_mCalls, (std::map<std::string, int>{{"no", 1}}));
    EXPECT_EQ(m_host.m_sActive, (std::set<std::string>{"MarrakMouse", "MarrakKey", "CameraFree"}));
    EXPECT_TRUE(m_host.m_bCamera);
    // A yes/no answer does not resume the match, whereas the OK box that blocks input adds one to
    // this count.
    EXPECT_EQ(m_host.m_iResumes, 0);
    // Gone with the answer: a second click reaches nothing.
    ClickOn("YesNoDialBox/Choix/No");
    EXPECT_EQ(asker.m_mCalls["no"], 1);
}

TEST_F(DialBoxTest, KeysAnswerTheBoxesAndOtherKeysDoNothing)
{
    struct CKeyCase
    {
        bool bOkBox;
        int iKey;
        const char* szCalled; // null: nothing, the box stays
    };
    // Both Enter keys mean yes or OK. Escape means no in the yes/no box, but OK in the other,
    // which has a single answer.
    const CKeyCase cases[] = {
        {false, KEY_RETURN, "yes"},  {false, KEY_NUMPAD_ENTER, "yes"}, {false, KEY_ESCAPE, "no"},
        {false, KEY_A, nullptr},     {true, KEY_RETURN, "first"},      {true, KEY_NUMPAD_ENTER, "first"},
        {true, KEY_ESCAPE, "first"}, {true, KEY_A, nullptr},
    };
    for (const CKeyCase& c : cases)
    {
        // A new asker for each case, so its map holds that case's answer alone. The box is closed
        // before the asker goes out of scope.
        CAsker asker;
        const std::string strRoot = c.bOkBox ? "OkDialBox" : "YesNoDialBox";
        if (c.bOkBox)
            m_pBoxes->ShowOkDialBox(&asker, &CAsker::OnFirst, "Title", "Text", false, false, nullptr);
        else
            m_pBoxes->ShowYesNoDialBox(&asker, &CAsker::OnYes, &CAsker::OnNo, "LEVEL_TITLE", "LEVEL_TEXT", false);
        Press(c.iKey);
        const std::string strCase = strRoot + " " + std::to_string(c.iKey);
        if (c.szCalled == nullptr)
        {
            EXPECT_TRUE(asker.m_mCalls.empty()) << strCase;
            EXPECT_TRUE(Shown(strRoot)) << strCase;
            // The letter left the box open; Escape closes it so that the next case starts with
            // none on screen.
            Press(KEY_ESCAPE);
        }
        else
        {
            EXPECT_EQ(asker.m_mCalls, (std::map<std::string, int>{{c.szCalled, 1}})) << strCase;
        }
        EXPECT_FALSE(Shown(strRoot)) << strCase;
    }
}

TEST_F(DialBoxTest, TwoOkAsksCallOnlyTheSecondAndABlockedInputComesBack)
{
    CAsker asker;
    m_pBoxes->ShowOkDialBox(&asker, &CAsker::OnFirst, "One", "First question", true, false, nullptr);
    // Blocking the input takes the mouse and key contexts away and leaves CameraFree active.
    EXPECT_EQ(m_host.m_sActive, (std::set<std::string>{"CameraFree"}));
    // The second ask finds the contexts already taken away. They still have to come back after one
    // answer, and the first owner member has to be dropped.
    m_pBoxes->ShowOkDialBox(&asker, &CAsker::OnSecond, "Two", "Second question", true, false, nullptr);
    EXPECT_EQ(Text("OkDialBox/Text"), "Second question");
    EXPECT_EQ(Text("OkDialBox/Choix/Ok"), "OK");
    // The hand cursor over the button.
    MouseOnto("OkDialBox/Choix/Ok");
    EXPECT_EQ(m_host.m_iCursor, 1);
    ClickOn("OkDialBox/Choix/Ok");
    EXPECT_EQ(asker.m_mCalls, (std::map<std::string, int>{{"second", 1}}));
    EXPECT_EQ(m_host.m_sActive, (std::set<std::string>{"MarrakMouse", "MarrakKey", "CameraFree"}));
    // Two asks but one answer, so the match is resumed once.
    EXPECT_EQ(m_host.m_iResumes, 1);
    EXPECT_TRUE(m_host.m_bCamera);
    ClickOn("OkDialBox/Choix/Ok");
    EXPECT_EQ(asker.m_mCalls["second"], 1);
}

TEST_F(DialBoxTest, AConfirmationBoundToAButtonFiresOnEachClick)
{
    // This layout supplies an ordinary button that has nothing to do with the boxes, to hang a
    // confirmation on.
    ASSERT_NE(m_gui.LoadLayout((m_dir.Path() / "Data/Gui/Tests/AllTypes.layout").string(), false), nullptr);
    Sdk::CGuiWindow* pDeco = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Ok"));
    ASSERT_NE(pDeco, nullptr);
    // An id of its own shows later that the owner receives the event of this button and not that
    // of the box's Yes button.
    pDeco->GetCeguiWindow()->setID(42);
    CAsker asker;
    // The registration ties the question to the button's Clicked event. With null for the no
    // member, declining has nobody to call.
    m_pBoxes->ShowCustomDialBox(&asker, &CAsker::OnYes, nullptr, pDeco, "Clicked", "DECO_CONFIRM_TITLE",
                                "DECO_CONFIRM");
    ASSERT_EQ(m_pBoxes->GetCustomDialBoxes().size(), 1u);
    // Two rounds, because the registration must outlast its first answer, unlike a box shown
    // directly.
    for (int i = 1; i <= 2; ++i)
    {
        ClickOn(pDeco->GetName());
        ASSERT_TRUE(Shown("YesNoDialBox")) << i;
        EXPECT_EQ(Text("YesNoDialBox/Text"), "Leave the game center?");
        ClickOn("YesNoDialBox/Choix/Yes");
        EXPECT_FALSE(Shown("YesNoDialBox"));
        EXPECT_EQ(asker.m_mCalls["yes"], i);
        EXPECT_EQ(asker.m_uiLastId, 42u);
    }
    // No only hides: the registration has no no member. Escape is no.
    ClickOn(pDeco->GetName());
    Press(KEY_ESCAPE);
    EXPECT_FALSE(Shown("YesNoDialBox"));
    // The count of yes is still 2 and there is no other key, so declining called nothing.
    EXPECT_EQ(asker.m_mCalls, (std::map<std::string, int>{{"yes", 2}}));
    // A confirmation touches neither the camera nor the contexts.
    EXPECT_TRUE(m_host.m_bCamera);
    EXPECT_EQ(m_host.m_sActive.size(), 3u);
}

TEST_F(DialBoxTest, AScriptsMessageBoxPausesChannelZeroAndEitherAnswerResumesIt)
{
    struct CActionCase
    {
        std::vector<std::string> vArgs;
        const char* szBox; // the box shown, null for none
        int iAnswerKey;
    };
    // The arguments are the action, the kind of box, a title label and a text label. With the text
    // missing, or the kind in lower case, no box opens and channel 0 is not paused.
    const CActionCase cases[] = {
        {{"MSGBOX", "YESNO", "LEVEL_TITLE", "LEVEL_TEXT"}, "YesNoDialBox", KEY_RETURN},
        {{"MSGBOX", "YESNO", "LEVEL_TITLE", "LEVEL_TEXT"}, "YesNoDialBox", KEY_ESCAPE},
        {{"MSGBOX", "OK", "LEVEL_TITLE", "LEVEL_TEXT"}, "OkDialBox", KEY_RETURN},
        {{"MSGBOX", "OK", "LEVEL_TITLE"}, nullptr, 0},
        {{"MSGBOX", "yesno", "LEVEL_TITLE", "LEVEL_TEXT"}, nullptr, 0},
    };
    for (const CActionCase& c : cases)
    {
        const std::string strCase =
            c.vArgs[1] + " " + std::to_string(c.vArgs.size()) + " " + std::to_string(c.iAnswerKey);
        m_host.m_mPaused.clear();
        // The counter runs on over the cases, so each one compares with the value it started from.
        // The map is closed even when no box follows.
        const int iCloses = m_host.m_iMapCloses;
        m_gui.OnGameAction(c.vArgs);
        EXPECT_EQ(m_host.m_iMapCloses, iCloses + 1) << strCase;
        if (c.szBox == nullptr)
        {
            EXPECT_TRUE(m_host.m_mPaused.empty()) << strCase;
            continue;
        }
        EXPECT_TRUE(Shown(c.szBox)) << strCase;
        EXPECT_EQ(m_host.m_mPaused[0], true) << strCase;
        Press(c.iAnswerKey);
        EXPECT_FALSE(Shown(c.szBox)) << strCase;
        EXPECT_EQ(m_host.m_mPaused[0], false) << strCase;
    }
    // The OK box's texts are labels, formatted with the level's parameters.
    m_gui.OnGameAction({"MSGBOX", "OK", "LEVEL_TITLE", "LEVEL_TEXT"});
    // The host's formatted "Carry on" followed by its one parameter value, Aldo.
    EXPECT_EQ(Text("OkDialBox/Text"), "Carry on Aldo");
    Press(KEY_RETURN);

    m_gui.OnGameAction({"INFOMSG", "TUTO_1"});
    EXPECT_EQ(m_host.m_strTutorial, "TUTO_1");
    EXPECT_TRUE(m_host.m_bTutorialVisible);
    // HIDE is taken as a command and not as a label: the box goes away while the last text stays
    // TUTO_1.
    m_gui.OnGameAction({"INFOMSG", "HIDE"});
    EXPECT_FALSE(m_host.m_bTutorialVisible);
    // An action without its argument, and then one with no words at all, must be ignored without
    // reading past the end of the list.
    m_gui.OnGameAction({"INFOMSG"});
    m_gui.OnGameAction({});
    EXPECT_EQ(m_host.m_strTutorial, "TUTO_1");
}

TEST_F(DialBoxTest, AnOwnerDestroyedWithItsBoxUpIsNeverCalled)
{
    for (const char* szAnswer : {"OkDialBox/Choix/Ok", "YesNoDialBox/Choix/Yes", "YesNoDialBox/Choix/No"})
    {
        auto pAsker = std::make_unique<CAsker>();
        // The name starts with "Ok" for the first box only; this picks which box to show.
        const bool bOk = std::string(szAnswer).rfind("Ok", 0) == 0;
        if (bOk)
            m_pBoxes->ShowOkDialBox(pAsker.get(), &CAsker::OnFirst, "T", "x", true, false, nullptr);
        else
            m_pBoxes->ShowYesNoDialBox(pAsker.get(), &CAsker::OnYes, &CAsker::OnNo, "LEVEL_TITLE", "LEVEL_TEXT", true);
        // Emptied after the box is up, so the mouse context found at the end can only come from
        // its closing.
        m_host.m_sActive.clear();
        // The same owner also gets a lasting registration, here by window name instead of by
        // pointer. It too must let go when the owner is destroyed.
        m_pBoxes->ShowCustomDialBox(pAsker.get(), &CAsker::OnYes, &CAsker::OnNo, "YesNoDialBox/Bando", "Clicked", "T",
                                    "x");
        // The owner goes while its box is still open. A member left bound would run on freed
        // memory at the click below.
        pAsker.reset();
        ClickOn(szAnswer);
        // Closed all the same, and the contexts come back.
        EXPECT_FALSE(Shown(std::string(szAnswer).substr(0, std::string(szAnswer).find('/')))) << szAnswer;
        EXPECT_EQ(m_host.m_sActive.count("MarrakMouse"), 1u) << szAnswer;
    }
}

// The error output's box: a text, Yes and No, keys once its fade-in is over.
TEST_F(DialBoxTest, TheMessageBoxHidesThenCallsItsOwnersAnswer)
{
    struct CBoxCase
    {
        int iKey; // 0: a click on the button
        bool bYes;
    };
    // Each answer is given once by key and once by a click, since only the key has to wait for the
    // fade-in.
    const CBoxCase cases[] = {{KEY_RETURN, true}, {KEY_ESCAPE, false}, {0, true}, {0, false}};
    for (const CBoxCase& c : cases)
    {
        CAsker asker;
        auto pBox = std::make_unique<Thalk::CGuiMessageBoxYesNo>();
        // First is bound to Yes and second to No; the answers are set before the box is loaded and
        // shown.
        pBox->SetAnswers(Thalk::CGuiMessageBoxYesNo::Answer::Bind<&CAsker::OnFirst>(&asker),
                         Thalk::CGuiMessageBoxYesNo::Answer::Bind<&CAsker::OnSecond>(&asker));
        ASSERT_TRUE(pBox->Load());
        ASSERT_NE(pBox->GetRoot(), nullptr);
        EXPECT_FALSE(pBox->IsVisible());
        ASSERT_TRUE(pBox->Show("ERROR : Error : boom\nDo you want to exit ?"));
        EXPECT_TRUE(pBox->IsVisible());
        EXPECT_EQ(Text("MsgBoxYesNo/Msg/Text"), "ERROR : Error : boom\nDo you want to exit ?");
        const std::string strCase = std::to_string(c.iKey) + (c.bYes ? " yes" : " no");
        if (c.iKey != 0)
        {
            // Still fading in: the key does nothing.
            Press(c.iKey);
            EXPECT_TRUE(asker.m_mCalls.empty()) << strCase;
            // Sixty frames carry the fade to its end, and the Update after them lets the box
            // notice it; from then on the key counts.
            Frames(60);
            pBox->Update();
            Press(c.iKey);
        }
        else
        {
            // The click comes right after Show, with no frames in between: the buttons answer
            // during the fade-in too.
            ClickOn(c.bYes ? pBox->GetYesButtonName() : pBox->GetNoButtonName());
        }
        EXPECT_EQ(asker.m_mCalls, (std::map<std::string, int>{{c.bYes ? "first" : "second", 1}})) << strCase;
        // The answer is counted at once, but the box is gone from view only after its fade-out,
        // hence the frames before the check.
        Frames(60);
        EXPECT_FALSE(pBox->IsVisible()) << strCase;
        // Hidden, it answers no more.
        ClickOn(pBox->GetNoButtonName());
        EXPECT_EQ(asker.m_mCalls.size(), 1u) << strCase;
        pBox->Hide();
        // Each case loads the layout under the same MsgBoxYesNo names, so the windows are released
        // before the next one.
        pBox->Release();
    }
    Thalk::CGuiMessageBoxYesNo box;
    m_host.m_bLocalize = false;
    // With no string to be had from the host, and no layout loaded yet, the call reports false.
    EXPECT_FALSE(box.ShowTable0String(3));
    m_host.m_bLocalize = true;
    ASSERT_TRUE(box.Load());
    // The method fixes the table and the argument picks the string, so the host is asked for
    // string 3 of table 1.
    EXPECT_TRUE(box.ShowTable1String(3));
    EXPECT_EQ(Text("MsgBoxYesNo/Msg/Text"), "table 1 string 3");
    box.SetEnabled(false);
    EXPECT_TRUE(Cegui(box.GetYesButtonName())->isDisabled());
    box.Hide();
    // The buttons speak the player's language; the layout's words stay for
    // a label the texts lack.
    m_gui.SetLabelTexts([](const std::string& strLabel)
                        { return strLabel == "YES" ? std::wstring(L"Oui") : L"_" + std::wstring(L"NO"); });
    // YES is translated to Oui. NO comes back as _NO, the mark of a missing label, so that button
    // keeps the layout's own "No".
    EXPECT_TRUE(box.Show("x"));
    EXPECT_EQ(Text(box.GetYesButtonName()), "Oui");
    EXPECT_EQ(Text(box.GetNoButtonName()), "No");
    box.Hide();
    m_gui.SetLabelTexts(nullptr);
}

TEST(GuiUtf8, BadBytesShowAsTheReplacementCharacter)
{
    // One replacement, EF BF BD, stands for each bad byte, not for each bad sequence: a stray 80
    // or a cut-off C3 gives one, the overlong C0 AF two, the surrogate ED A0 80 three, and F4 90
    // 80 80, beyond U+10FFFF, four. The valid two and four byte characters pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"\xC3", "\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [strIn, strOut] : cases)
        EXPECT_EQ(Sdk::GuiValidUtf8(strIn), strOut);
}
} // namespace
