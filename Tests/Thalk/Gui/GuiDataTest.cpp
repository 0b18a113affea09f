/*
 * Drives the GUI manager, its layout post-processing and the GuiData helpers on a renderer that
 * draws nothing. The fixture writes a box layout into a temporary game folder, starts the manager
 * there and hooks in a label lookup and a callback that records registered windows. Tests that
 * work on windows load the box first, because the helpers find windows by their path under its
 * root. Later tests follow ownership: who destroys list items, clones, pictures and windows torn
 * down together, and in which order. The log name and colour tests need no GUI and stand outside
 * the fixture.
 */
#include "Thalk/Gui/GuiData.h"

#include "Sdk/Common/AssertCapture.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/Input/InputDevice.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiTestSupport.h"
#include "Thalk/Gui/GuiWindowExtensions.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace
{
// A layout of the game's look with labels for texts, a three-level tree to
// clone and one list of each kind.
const char kBoxLayout[] = R"(<?xml version="1.0" ?>
<GUILayout version="4">
    <Window type="ThalkLook/FrameWindow" name="PopUpTab">
        <Property name="Area" value="{{0,10},{0,10},{0,400},{0,400}}" />
        <Property name="Text" value="MENU_QUIT" />
        <Window type="ThalkLook/Panel" name="Tab">
            <Property name="Area" value="{{0,0},{0,0},{1,0},{0,60}}" />
            <Window type="ThalkLook/Button" name="CloseCross">
                <Property name="Area" value="{{0,4},{0,4},{0,40},{0,24}}" />
                <Property name="Text" value="MENU_BACK" />
            </Window>
            <Window type="ThalkLook/StaticText" name="Plain">
                <Property name="Area" value="{{0,50},{0,4},{0,200},{0,24}}" />
                <Property name="Text" value="not a label" />
            </Window>
        </Window>
        <Window type="ThalkLook/Listbox" name="List">
            <Property name="Area" value="{{0,0},{0,70},{0,100},{0,170}}" />
        </Window>
        <Window type="ThalkLook/MultiColumnList" name="Columns">
            <Property name="Area" value="{{0,110},{0,70},{0,300},{0,170}}" />
        </Window>
        <Window type="ThalkLook/Combobox" name="Combo">
            <Property name="Area" value="{{0,0},{0,180},{0,100},{0,300}}" />
        </Window>
        <Window type="ThalkLook/ItemListbox" name="Items">
            <Property name="Area" value="{{0,110},{0,180},{0,300},{0,300}}" />
        </Window>
        <Window type="ThalkLook/VerticalScrollbar" name="Scroll">
            <Property name="Area" value="{{0,310},{0,70},{0,330},{0,300}}" />
        </Window>
    </Window>
</GUILayout>
)";

// The layout's "not a label" has no entry here, so it must come through localisation unchanged.
const std::map<std::string, std::string> kTexts = {{"MENU_QUIT", "Quitter"}, {"MENU_BACK", "Retour"}};

// The layouts' label lookup over those texts.
bool BoxLabelText(const std::string& strLabel, std::string* pstrText)
{
    // On a miss the function returns false and leaves *pstrText alone; the caller goes by the
    // result, not by the string.
    const auto it = kTexts.find(strLabel);
    if (it == kTexts.end())
        return false;
    *pstrText = it->second;
    return true;
}

// A text item that counts its destructions, owned by its list or not.
class CCountedItem : public CEGUI::ListboxTextItem
{
public:
    // bOwned becomes the item's auto-delete flag. With false a CEGUI list lets go of the item
    // without deleting it, so the count shows whether the helper under test deletes it instead.
    CCountedItem(const char* szText, unsigned int uiID, bool bOwned, int* piDestroyed)
        : CEGUI::ListboxTextItem(szText, uiID, nullptr, false, bOwned), m_piDestroyed(piDestroyed)
    {
    }
    ~CCountedItem() override { ++*m_piDestroyed; }

private:
    int* m_piDestroyed;
};

// The game's GUI manager on the null renderer with the box layout written
// into the GUI folder.
class GuiDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Some tests provoke CEGUI errors on purpose; this stops its exceptions from also printing
        // to the standard error stream.
        CEGUI::Exception::setStdErrEnabled(false);
        // The config has to be there before Init, which takes its "Gui" child. The assertion ends
        // SetUp when nothing was loaded, before the pointer is used.
        m_pConfig = ::Test::LoadGameData(m_fileSystem, m_dir.Path());
        ASSERT_NE(m_pConfig, nullptr);
        m_dir.WriteFile("Data/Gui/Tests/Box.layout", kBoxLayout);
        // The 640 by 480 surface is the screen that relative sizes refer to in the size test. The
        // CEGUI log goes into the temporary folder with the rest.
        ASSERT_TRUE(m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f), m_pConfig->GetChild("Gui"),
                               &m_fileSystem, this, &m_mouse, nullptr, Sdk::CPath((m_dir / "CEGUI.log").string())));
        m_gui.GetLayoutPostProcess()->SetLabelLookup(BoxLabelText);
        // Records names rather than pointers, so the list can still be read after the windows are
        // gone.
        m_gui.GetLayoutPostProcess()->SetInputRegistration([this](Sdk::CGuiWindow& window)
                                                           { m_vRegistered.push_back(window.GetName()); });
    }
    // Releases the GUI while the members it was given are still alive, m_vRegistered included,
    // which is declared after m_gui and so is destroyed before it.
    void TearDown() override { m_gui.Release(); }

    std::string BoxFile() const { return (m_dir / "Data/Gui/Tests/Box.layout").string(); }
    // Loads without a fade, so the layout is fully shown when this returns. The file name is also
    // the key by which the layout is hidden, found and destroyed later.
    Sdk::CGuiWindow* LoadBox() { return m_gui.LoadLayout(BoxFile(), false); }

    ::Test::CGuiNullLogger m_logger;
    ::Test::CTempDir m_dir;
    // The file system, the mouse and the config are declared before m_gui and therefore outlive
    // it: Init is handed pointers to the first two and to a child of the third.
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
    std::vector<std::string> m_vRegistered;
};

TEST_F(GuiDataTest, ANewLayoutIsLocalisedAndRegisteredWholeBeforeItIsShown)
{
    Sdk::CGuiWindow* pRoot = LoadBox();
    ASSERT_NE(pRoot, nullptr);
    // Nothing is left for a later frame: the first frame shows no label.
    EXPECT_EQ(m_gui.GetLayoutPostProcess()->GetPendingCount(), 0u);
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab")), "Quitter");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab/Tab/CloseCross")), "Retour");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab/Tab/Plain")), "not a label");
    // The names span the root, a container, a nested button and a scrollbar. Counting exactly one
    // registration catches a window that was missed as well as one processed twice.
    for (const char* szName : {"PopUpTab", "PopUpTab/Tab", "PopUpTab/Tab/CloseCross", "PopUpTab/Scroll"})
    {
        EXPECT_EQ(std::count(m_vRegistered.begin(), m_vRegistered.end(), szName), 1) << szName;
    }
    EXPECT_TRUE(pRoot->IsVisible());
    EXPECT_EQ(pRoot->GetCeguiWindow()->getAlpha(), 1.0f);

    // Loaded once: a second load shows the same root again, and nothing is registered twice.
    const size_t uiRegistered = m_vRegistered.size();
    // With false the layout is hidden and disabled but stays loaded, which is why the next LoadBox
    // returns the same root. With true, further down, it is destroyed and its windows can no
    // longer be found.
    m_gui.HideLayout(BoxFile(), false);
    EXPECT_FALSE(pRoot->IsVisible());
    EXPECT_TRUE(pRoot->GetCeguiWindow()->isDisabled());
    EXPECT_EQ(LoadBox(), pRoot);
    EXPECT_TRUE(pRoot->IsVisible());
    EXPECT_FALSE(pRoot->GetCeguiWindow()->isDisabled());
    EXPECT_EQ(m_vRegistered.size(), uiRegistered);

    m_gui.HideLayout(BoxFile(), true);
    EXPECT_EQ(m_gui.GetLayout(BoxFile()), nullptr);
    EXPECT_EQ(GuiData::GetWindow("PopUpTab/Tab/CloseCross"), nullptr);
    // A layout no one loaded, and an unknown file: nothing happens.
    m_gui.DestroyLayout(BoxFile());
    m_gui.HideLayout("Tests/Missing.layout", false);
    EXPECT_EQ(m_gui.LoadLayout("Tests/Missing.layout", false), nullptr);
}

// Another language: the labels of the layouts loaded, hidden or shown, read
// it; a text the game set over a label stays, and plain texts stay.
TEST_F(GuiDataTest, TheLoadedLayoutsLabelsReadANewLanguage)
{
    ASSERT_NE(LoadBox(), nullptr);
    GuiData::SetTextByName("PopUpTab/Tab/CloseCross", "set by the game");
    m_gui.HideLayout(BoxFile(), false);
    // This lookup succeeds for whatever it is asked and answers "Back" to anything but MENU_QUIT.
    // If the text set by the game or the plain text were looked up again, they would turn into
    // "Back" and the checks below would fail.
    m_gui.GetLayoutPostProcess()->SetLabelLookup(
        [](const std::string& strLabel, std::string* pstrText)
        {
            *pstrText = strLabel == "MENU_QUIT" ? "Quit" : "Back";
            return true;
        });
    m_gui.LocalizeLayoutsAgain();
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab")), "Quit");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab/Tab/CloseCross")), "set by the game");
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab/Tab/Plain")), "not a label");
    // And back again.
    m_gui.GetLayoutPostProcess()->SetLabelLookup(BoxLabelText);
    // The window now reads "Quit", which is no label. Getting "Quitter" back works only if the
    // label MENU_QUIT was remembered apart from the text shown.
    m_gui.LocalizeLayoutsAgain();
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab")), "Quitter");
}

// A label the texts lack ("_" + label) gives the fallback, shown as it is;
// a label they have, its text; a text that only looks like a missing label's
// is a text.
TEST_F(GuiDataTest, ALabelWithoutTextGivesTheFallbackAsItIs)
{
    // Follows the game's convention for a missing label, an underscore before the label. ODD is
    // known, but its text "_ODDS" begins like a missing one; it differs from "_ODD" and so has to
    // be shown as a text.
    m_gui.SetLabelTexts(
        [](const std::string& strLabel)
        {
            const std::string strText = strLabel == "KNOWN" ? "Known" : strLabel == "ODD" ? "_ODDS" : "_" + strLabel;
            return std::wstring(strText.begin(), strText.end());
        });
    EXPECT_EQ(GuiData::ToStdString(GuiData::GetLocalizedTextOr("KNOWN", "02")), "Known");
    EXPECT_EQ(GuiData::ToStdString(GuiData::GetLocalizedTextOr("Weapon_Thief_02_MinTitle", "02")), "02");
    EXPECT_EQ(GuiData::ToStdString(GuiData::GetLocalizedTextOr("ODD", "x")), "_ODDS");
    // The fallback looks like text markup. It must come back escaped, hence different from what
    // was given, and unescaping the shown text must yield the same characters again. Without the
    // escape, part of the name would be taken as formatting.
    const std::string strHostile = "#color#FFFF0000FFx";
    const std::string strShown = GuiData::ToStdString(GuiData::GetLocalizedTextOr("Body_Thief_2_MinTitle", strHostile));
    EXPECT_NE(strShown, strHostile);
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(strShown)), strHostile);
    EXPECT_TRUE(GuiData::IsTextOfMissingLabel("_A", "A"));
    EXPECT_FALSE(GuiData::IsTextOfMissingLabel("A", "A"));
    // The comparison covers the whole text: "_AB" begins with "_A" but is not the missing form of
    // A. An empty text for an empty label lacks the underscore and does not count either.
    EXPECT_FALSE(GuiData::IsTextOfMissingLabel("_AB", "A"));
    EXPECT_FALSE(GuiData::IsTextOfMissingLabel("", ""));
    // A text with parameters the texts lack.
    EXPECT_TRUE(GuiData::IsTextOfMissingLabel("_PotionMana_Title_ToBeFormated", "PotionMana_Title"));
    // One space after the suffix is accepted. Two spaces, or the suffix spelt with a double t,
    // make it an ordinary text. The spelling "ToBeFormated" is part of the match and has to stay
    // as it is.
    EXPECT_TRUE(GuiData::IsTextOfMissingLabel("_PotionMana_Title_ToBeFormated ", "PotionMana_Title"));
    EXPECT_FALSE(GuiData::IsTextOfMissingLabel("_PotionMana_Title_ToBeFormated  ", "PotionMana_Title"));
    EXPECT_FALSE(GuiData::IsTextOfMissingLabel("_PotionMana_Title_ToBeFormatted", "PotionMana_Title"));
    EXPECT_EQ(GuiData::TextOrFallback("_PotionMana_Title_ToBeFormated ", "PotionMana_Title", "PotionMana"),
              "PotionMana");
}

TEST_F(GuiDataTest, ANewLayoutLoadedWithAFadeIsFadedInLocalised)
{
    Sdk::CGuiWindow* pRoot = m_gui.LoadLayout(BoxFile(), true);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_TRUE(m_gui.GetTransitionManager()->IsBusy());
    // The fade is still running at this point, so the labels were replaced before the first faded
    // frame and not at its end.
    EXPECT_EQ(GuiData::GetText(pRoot->GetCeguiWindow()), "Quitter");
    // The loop gives the fade at most 100 updates of 20. A fade that never ends then fails the
    // next check instead of hanging the test.
    for (int i = 0; i < 100 && m_gui.GetTransitionManager()->IsBusy(); ++i)
        m_gui.Update(20);
    EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy());
    EXPECT_TRUE(pRoot->IsVisible());
    EXPECT_FLOAT_EQ(pRoot->GetCeguiWindow()->getAlpha(), 1.0f);
    // Faded out by name, then hidden at once by name.
    m_gui.FadeOutByName("PopUpTab");
    EXPECT_TRUE(m_gui.GetTransitionManager()->IsBusy());
    m_gui.GetTransitionManager()->FinishAll();
    m_gui.Update(20);
    m_gui.FadeInByName("PopUpTab");
    m_gui.GetTransitionManager()->FinishAll();
    m_gui.Update(20);
    EXPECT_TRUE(pRoot->IsVisible());
    m_gui.HideWindowByName("PopUpTab", false);
    EXPECT_FALSE(pRoot->IsVisible());
    EXPECT_TRUE(pRoot->GetCeguiWindow()->isDisabled());
    // Null records and unknown names change nothing.
    m_gui.FadeIn(nullptr);
    m_gui.FadeOut(nullptr);
    m_gui.HideWindow(nullptr, true);
    m_gui.FadeInByName("Nothing");
    m_gui.HideWindowByName("Nothing", false);
    m_gui.DestroyWindow("Nothing");
    // Had one of the calls above started a fade for a window that does not exist, the manager
    // would still be busy here.
    EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy());
}

TEST_F(GuiDataTest, WindowsQueuedOutsideALoadAreProcessedByTheFramesAndSkippedWhenDestroyed)
{
    // Goes to the GUI system directly, past CGuiManager::LoadLayout, which would empty the queue
    // before returning. That leaves the windows waiting for Update.
    Sdk::CGuiLayout* pLayout = m_gui.GetGuiSystem()->LoadLayout(Sdk::CPath(BoxFile()), "");
    ASSERT_NE(pLayout, nullptr);
    ASSERT_TRUE(m_gui.GetLayoutPostProcess()->ProcessLayout(pLayout));
    const size_t uiQueued = m_gui.GetLayoutPostProcess()->GetPendingCount();
    ASSERT_GT(uiQueued, 1u);
    // Until its windows are processed the layout is kept hidden, so the raw label MENU_QUIT is in
    // the window but not on the screen.
    EXPECT_FALSE(pLayout->IsVisible());
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab")), "MENU_QUIT");
    m_gui.Update(16);
    // One frame takes at most FRAME_BUDGET windows. With 10 queued and a budget of 4, 6 would
    // remain; the min keeps the difference from wrapping below zero when the budget is larger than
    // the queue.
    EXPECT_EQ(m_gui.GetLayoutPostProcess()->GetPendingCount(),
              uiQueued - std::min<size_t>(uiQueued, Thalk::CGuiLayoutPostProcess::FRAME_BUDGET));
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab")), "Quitter");

    // Queued again, then destroyed before the frames reach its windows.
    ASSERT_TRUE(m_gui.GetLayoutPostProcess()->ProcessLayout(pLayout));
    // Forgets the names recorded in the first pass, so that anything found in the list at the end
    // was registered after the windows were destroyed.
    m_vRegistered.clear();
    m_gui.DestroyWindow("PopUpTab");
    for (int i = 0; i < 4; ++i)
        m_gui.Update(16);
    EXPECT_EQ(m_gui.GetLayoutPostProcess()->GetPendingCount(), 0u);
    EXPECT_TRUE(m_vRegistered.empty());
}

TEST(GuiManagerLog, TheCeguiLogIsNamedAfterTheRunningInstance)
{
    // The number is added without padding, so instances with different numbers write to different
    // files.
    const std::pair<int, const char*> kCases[] = {{0, "CEGUI0.log"}, {1, "CEGUI1.log"}, {12, "CEGUI12.log"}};
    for (const auto& [iInstance, szName] : kCases)
    {
        EXPECT_EQ(Thalk::CeguiLogFileName(iInstance), szName);
    }
}

// One helper call with what it should report. Expected asserts and warnings are stated for a
// single call, and the test doubles them because it makes each call twice.
struct CReportCase
{
    const char* szWhat;
    std::function<void()> call;
    size_t uiAsserts;
    const char* szWarning; // null: none
};

TEST_F(GuiDataTest, AMissingWindowIsReportedAsEachHelperSaysAndNothingChanges)
{
    ASSERT_NE(LoadBox(), nullptr);
    // A real sibling of the missing name. It serves as the window of a type ClearList cannot
    // handle, and at the end it shows that none of the calls touched it.
    CEGUI::Window* pButton = GuiData::GetWindow("PopUpTab/Tab/CloseCross");
    ASSERT_NE(pButton, nullptr);
    const std::string kMissing = "PopUpTab/Tab/Nothing";
    // The helpers report in three ways. The plain setters raise an assert, the text setters and
    // ClearList on an unsuitable window print a warning, and the Try variants, ClearList and
    // RemoveListItem on null stay silent. The cast on the null text picks the const char*
    // overload, and a null text is reported as an empty one.
    const CReportCase kCases[] = {
        {"SetVisible", [] { GuiData::SetVisible(nullptr, false); }, 1, nullptr},
        {"SetVisibleByName", [&] { GuiData::SetVisibleByName(kMissing, false); }, 1, nullptr},
        {"SetEnabled", [] { GuiData::SetEnabled(nullptr, false); }, 1, nullptr},
        {"SetEnabledByName", [&] { GuiData::SetEnabledByName(kMissing, false); }, 1, nullptr},
        {"SetID", [] { GuiData::SetID(nullptr, 3); }, 1, nullptr},
        {"SetIDByName", [&] { GuiData::SetIDByName(kMissing, 3); }, 1, nullptr},
        {"SetAlwaysOnTop", [] { GuiData::SetAlwaysOnTop(nullptr, true); }, 1, nullptr},
        {"SetRotation", [] { GuiData::SetRotation(nullptr, 1.0f); }, 1, nullptr},
        {"TrySetEnabled", [] { GuiData::TrySetEnabled(nullptr, false); }, 0, nullptr},
        {"TrySetEnabledByName", [&] { GuiData::TrySetEnabledByName(kMissing, false); }, 0, nullptr},
        {"SetText", [] { GuiData::SetText(nullptr, "abc"); }, 0, "Invalid CEGUI object"},
        {"SetTextOfRecord", [] { GuiData::SetTextOfRecord(nullptr, std::string("abc")); }, 0,
         "Window has not been found within the system (text=abc)"},
        {"SetTextByName", [&] { GuiData::SetTextByName(kMissing, "abc"); }, 0,
         "Window has not been found within the system (text=abc)"},
        {"SetTextByName null", [&] { GuiData::SetTextByName(kMissing, static_cast<const char*>(nullptr)); }, 0,
         "Window has not been found within the system (text=)"},
        {"ClearList", [] { GuiData::ClearList(nullptr); }, 0, nullptr},
        {"ClearList of a button", [&] { GuiData::ClearList(pButton); }, 0,
         "ClearListWindowItem : the list window type \"ThalkLook/Button\" could not be interpreted"},
        {"RemoveListItem", [] { EXPECT_FALSE(GuiData::RemoveListItem(nullptr, 1)); }, 0, nullptr},
    };
    for (const CReportCase& kCase : kCases)
    {
        // Twice: each call reports.
        ::Test::CAssertCapture asserts;
        ::Test::COutputCapture output;
        kCase.call();
        kCase.call();
        // The captures are created anew for each case, so the counts cannot carry over from the
        // case before.
        EXPECT_EQ(asserts.CountMessage("No CEGUI Window"), 2 * kCase.uiAsserts) << kCase.szWhat;
        if (kCase.szWarning != nullptr)
        {
            EXPECT_EQ(output.Count(kCase.szWarning), 2u) << kCase.szWhat;
        }
        else
        {
            // A case without a warning must print nothing at all, and that includes the helpers
            // that assert.
            EXPECT_TRUE(output.Texts().empty()) << kCase.szWhat;
        }
    }
    EXPECT_TRUE(pButton->isVisible());
    EXPECT_FALSE(pButton->isDisabled());
    EXPECT_EQ(GuiData::GetText(pButton), "Retour");
    EXPECT_EQ(GuiData::GetText(nullptr), "");
}

TEST_F(GuiDataTest, NarrowTextsAreUtf8AndBadBytesShowAsReplacementCharacters)
{
    ASSERT_NE(LoadBox(), nullptr);
    CEGUI::Window* pText = GuiData::GetWindow("PopUpTab/Tab/Plain");
    ASSERT_NE(pText, nullptr);
    // Bad bytes are replaced by the sequence, not one for one. E2 82 is a proper start that was
    // cut short and gives a single U+FFFD. C0 can never start a sequence, and ED may not be
    // followed by A0, so there each byte is replaced alone: two characters for C0 AF and three for
    // ED A0 80.
    const std::pair<std::string, std::u32string> kCases[] = {
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC 5", U"\u20AC 5"},
        {"\xF0\x9F\x90\x89", U"\U0001F409"},
        // Latin-1, a stray continuation, a cut sequence, an overlong slash, a surrogate.
        {"caf\xE9!", U"caf\uFFFD!"},
        {"\x80x", U"\uFFFDx"},
        {"ab\xE2\x82", U"ab\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& [strText, u32Shown] : kCases)
    {
        GuiData::SetText(pText, strText);
        const CEGUI::String& strShown = pText->getText();
        // The lengths must agree before the loop, which reads both strings at the same index, one
        // code point at a time.
        ASSERT_EQ(strShown.length(), u32Shown.size()) << strText;
        for (size_t i = 0; i < u32Shown.size(); ++i)
            EXPECT_EQ(static_cast<char32_t>(strShown[i]), u32Shown[i]) << strText << " at " << i;
    }

    // Labels: the game's wide texts carry UTF-8 bytes; a character past 255
    // is a code point, never cut to its low byte.
    const std::pair<std::wstring, std::u32string> kLabelCases[] = {
        {L"D\xC3\xA9"
         L"connexion",
         U"D\u00E9connexion"},
        {L"\u2192 \u4E00", U"\u2192 \u4E00"},
        {L"caf\xE9", U"caf\uFFFD"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), U"\uFFFD"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)), U"\uFFFD"},
    };
    // Wide characters up to 255 are taken as bytes of UTF-8: C3 and A9 join into one letter, while
    // a lone E9 is a broken sequence. A surrogate and a value above 10FFFF are not characters and
    // become U+FFFD. The first literal is split because the hex escape would otherwise run on into
    // the "c" of "connexion".
    for (const auto& [wstrText, u32Shown] : kLabelCases)
    {
        // The lookup ignores the label it is asked for, so the conversion of the wide text is the
        // one thing that varies between cases.
        m_gui.SetLabelTexts([wstrLabel = wstrText](const std::string&) { return wstrLabel; });
        const CEGUI::String strShown = GuiData::GetLocalizedText("LABEL");
        ASSERT_EQ(strShown.length(), u32Shown.size());
        for (size_t i = 0; i < u32Shown.size(); ++i)
            EXPECT_EQ(static_cast<char32_t>(strShown[i]), u32Shown[i]) << i;
    }
    // Without a lookup a label reads as missing, in the underscore form that IsTextOfMissingLabel
    // recognises.
    m_gui.SetLabelTexts(nullptr);
    EXPECT_EQ(GuiData::GetLocalizedText("UNKNOWN"), "_UNKNOWN");
}

TEST(GuiDataColour, ColoursBecomeUniformOpaqueColourRectangles)
{
    // The alpha pair comes first and is FF throughout. Components are cut as in the packed
    // colours: 0.5 times 255 is 127.5 and gives 7F, while 0.2 gives 33.
    const struct
    {
        float r, g, b;
        const char* szColour;
    } kCases[] = {{1.0f, 0.5f, 0.0f, "FFFF7F00"},
                  {0.0f, 0.0f, 0.0f, "FF000000"},
                  {1.0f, 1.0f, 1.0f, "FFFFFFFF"},
                  {0.2f, 0.4f, 0.6f, "FF336699"}};
    for (const auto& kCase : kCases)
    {
        const std::string strColour = kCase.szColour;
        // The four corners carry the same colour, so CEGUI draws it flat instead of as a gradient.
        EXPECT_EQ(GuiData::ColourToProperty(kCase.r, kCase.g, kCase.b),
                  "tl:" + strColour + " tr:" + strColour + " bl:" + strColour + " br:" + strColour);
    }
}

TEST_F(GuiDataTest, ScrollRatiosAreSharesOfTheScrollableRange)
{
    ASSERT_NE(LoadBox(), nullptr);
    auto* pScroll = static_cast<CEGUI::Scrollbar*>(GuiData::GetWindow("PopUpTab/Scroll"));
    ASSERT_NE(pScroll, nullptr);
    // A document of 300 with a page of 100 leaves 200 to scroll, so a ratio of 0.5 is position
    // 100. Measured against the whole document it would be 150.
    pScroll->setDocumentSize(300.0f);
    pScroll->setPageSize(100.0f);
    GuiData::SetScrollRatio(pScroll, 0.5f);
    EXPECT_FLOAT_EQ(pScroll->getScrollPosition(), 100.0f);
    EXPECT_FLOAT_EQ(GuiData::GetScrollRatio(pScroll), 0.5f);
    // A page larger than its document: nothing to scroll.
    pScroll->setPageSize(500.0f);
    // The range would be 300 - 500 = -200. The helper must answer 0 instead of dividing by it, and
    // setting a ratio must leave the position at 0.
    EXPECT_FLOAT_EQ(GuiData::GetScrollRatio(pScroll), 0.0f);
    GuiData::SetScrollRatio(pScroll, 0.7f);
    EXPECT_FLOAT_EQ(pScroll->getScrollPosition(), 0.0f);
    EXPECT_FLOAT_EQ(GuiData::GetScrollRatio(nullptr), 0.0f);
    GuiData::SetScrollRatio(nullptr, 0.5f);
}

TEST_F(GuiDataTest, CloneNamesTakeTheSuffixOnEachNameAlongThePath)
{
    ASSERT_NE(LoadBox(), nullptr);
    const std::pair<const char*, const char*> kCases[] = {
        {"PopUpTab", "PopUpTab1"},
        {"PopUpTab/Tab", "PopUpTab1/Tab1"},
        {"PopUpTab/Tab/CloseCross", "PopUpTab1/Tab1/CloseCross1"},
        {"PopUpTab/List", "PopUpTab1/List1"},
    };
    for (const auto& [szName, szClone] : kCases)
    {
        // The suffix goes on each part of the path and not only on the last, because the parents
        // of a cloned child carry it as well.
        EXPECT_EQ(GuiData::MakeCloneName(GuiData::GetWindow(szName), "1"), szClone) << szName;
    }
    EXPECT_EQ(GuiData::MakeCloneName(nullptr, "1"), "");

    CEGUI::Window* pTab = GuiData::GetWindow("PopUpTab/Tab");
    // Cloning covers the subtree: the child CloseCross becomes CloseCross2 under Tab2 and keeps
    // its text, area and properties.
    CEGUI::Window* pClone = GuiData::CloneWindow(pTab, "2");
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->getName(), "Tab2");
    EXPECT_EQ(pClone->getType(), pTab->getType());
    ASSERT_TRUE(pClone->isChild("CloseCross2"));
    CEGUI::Window* pCross = pClone->getChild("CloseCross2");
    EXPECT_EQ(pCross->getText(), "Retour");
    EXPECT_EQ(pCross->getArea(), GuiData::GetWindow("PopUpTab/Tab/CloseCross")->getArea());
    EXPECT_EQ(pCross->getProperty("ClickSound"), "ButtonClick");
    // Its name is taken while it lives: a second clone of that name is not made.
    EXPECT_EQ(GuiData::CloneWindow(pTab, "2"), nullptr);
    // Destroying the clone frees its name at once: the same suffix works again on the next line,
    // with no dead pool cleaning in between.
    GuiData::DestroyWindow(pClone);
    pClone = GuiData::CloneWindow(pTab, "2");
    ASSERT_NE(pClone, nullptr);
    GuiData::DestroyWindow(pClone);
    // A clone whose name is taken is not made.
    EXPECT_EQ(GuiData::CloneWindow(GuiData::GetWindow("PopUpTab/Tab/CloseCross"), ""), nullptr);
    EXPECT_EQ(GuiData::CloneWindow(nullptr, "1"), nullptr);
}

// Fills one list of the box with two owned items and one the caller owns.
struct CListCase
{
    const char* szName;
    // Receives the list and the counter that its items raise when they are destroyed.
    std::function<void(CEGUI::Window&, int*)> fill;
    std::function<size_t(CEGUI::Window&)> count;
    // Number of counted items expected to be destroyed, which may differ from the number of rows
    // or entries in the list.
    int iItems;
};

TEST_F(GuiDataTest, EmptyingAListOfEachKindDestroysEveryItem)
{
    ASSERT_NE(LoadBox(), nullptr);
    const CListCase kCases[] = {
        {"PopUpTab/List",
         [](CEGUI::Window& w, int* p)
         {
             auto& list = static_cast<CEGUI::Listbox&>(w);
             list.addItem(new CCountedItem("a", 1, true, p));
             // This item is not auto-deleted. If emptying relied on CEGUI alone, the count would
             // stop at 2 of the 3 items.
             list.addItem(new CCountedItem("b", 2, false, p));
             list.addItem(new CCountedItem("c", 3, true, p));
         },
         [](CEGUI::Window& w) { return static_cast<CEGUI::Listbox&>(w).getItemCount(); }, 3},
        {"PopUpTab/Columns",
         [](CEGUI::Window& w, int* p)
         {
             auto& list = static_cast<CEGUI::MultiColumnList&>(w);
             list.addColumn("One", 0, CEGUI::UDim(0.5f, 0));
             list.addColumn("Two", 1, CEGUI::UDim(0.5f, 0));
             // The 7 is the row's ID, while addRow returns the row's index, which setItem needs on
             // the next line. The second row fills column 1 alone, so the two rows hold three
             // items and one empty cell, and emptying has to cope with the gap.
             const CEGUI::uint uiRow = list.addRow(new CCountedItem("a", 1, true, p), 0, 7);
             list.setItem(new CCountedItem("b", 2, false, p), 1, uiRow);
             list.addRow(new CCountedItem("c", 3, true, p), 1, 8);
         },
         [](CEGUI::Window& w) { return static_cast<size_t>(static_cast<CEGUI::MultiColumnList&>(w).getRowCount()); },
         3},
        {"PopUpTab/Combo",
         [](CEGUI::Window& w, int* p)
         {
             auto& list = static_cast<CEGUI::Combobox&>(w);
             list.addItem(new CCountedItem("a", 1, true, p));
             list.addItem(new CCountedItem("b", 2, false, p));
             // Gives the edit box a text of its own, which removing the items does not necessarily
             // clear; it is checked after the loop.
             list.setText("a");
         },
         [](CEGUI::Window& w) { return static_cast<CEGUI::Combobox&>(w).getItemCount(); }, 2},
        {"PopUpTab/Items",
         [](CEGUI::Window& w, int*)
         {
             auto& list = static_cast<CEGUI::ItemListBase&>(w);
             for (const char* szName : {"First", "Second"})
             {
                 // Entries of this list are windows made by the window manager, not counted items.
                 // The counter stays at 0 for this case and the item count alone shows that the
                 // list was emptied.
                 auto* pEntry = static_cast<CEGUI::ItemEntry*>(
                     CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/ListboxItem", szName));
                 list.addItem(pEntry);
             }
         },
         [](CEGUI::Window& w) { return static_cast<CEGUI::ItemListBase&>(w).getItemCount(); }, 0},
    };
    for (const CListCase& kCase : kCases)
    {
        CEGUI::Window* pList = GuiData::GetWindow(kCase.szName);
        ASSERT_NE(pList, nullptr) << kCase.szName;
        int iDestroyed = 0;
        kCase.fill(*pList, &iDestroyed);
        // Guards against a fill that added nothing, which would let the emptiness check below pass
        // without testing anything.
        ASSERT_GT(kCase.count(*pList), 0u) << kCase.szName;
        GuiData::ClearListByName(kCase.szName);
        EXPECT_EQ(kCase.count(*pList), 0u) << kCase.szName;
        EXPECT_EQ(iDestroyed, kCase.iItems) << kCase.szName;
    }
    EXPECT_EQ(GuiData::GetText(GuiData::GetWindow("PopUpTab/Combo")), "");
}

TEST_F(GuiDataTest, RemovingAListItemTakesTheFirstOfItsID)
{
    ASSERT_NE(LoadBox(), nullptr);
    int iDestroyed = 0;
    auto* pList = static_cast<CEGUI::Listbox*>(GuiData::GetWindow("PopUpTab/List"));
    pList->addItem(new CCountedItem("a", 1, true, &iDestroyed));
    pList->addItem(new CCountedItem("b", 2, false, &iDestroyed));
    pList->addItem(new CCountedItem("c", 2, true, &iDestroyed));
    // Two items have the ID 2. The first, "b", goes and "c" moves up to index 1. The counter reads
    // 1 although "b" was not auto-deleted, so the helper destroyed it itself.
    EXPECT_TRUE(GuiData::RemoveListItem(pList, 2));
    EXPECT_EQ(pList->getItemCount(), 2u);
    EXPECT_EQ(pList->getListboxItemFromIndex(1)->getText(), "c");
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_FALSE(GuiData::RemoveListItem(pList, 9));

    auto* pColumns = static_cast<CEGUI::MultiColumnList*>(GuiData::GetWindow("PopUpTab/Columns"));
    pColumns->addColumn("One", 0, CEGUI::UDim(1.0f, 0));
    // The row has the ID 40 and its item the ID 5. For a multi-column list RemoveListItem goes by
    // the row's ID, which is why 41 raises the assert and 40 is found.
    pColumns->addRow(new CCountedItem("r", 5, true, &iDestroyed), 0, 40);
    ::Test::CAssertCapture asserts;
    EXPECT_FALSE(GuiData::RemoveListItem(pColumns, 41));
    EXPECT_EQ(asserts.CountMessage("No row with the specified id"), 1u);
    // This removal destroys the item and returns true but keeps the row. The result therefore
    // tells whether an item was removed, not whether a row is gone.
    EXPECT_TRUE(GuiData::RemoveListItem(pColumns, 40));
    // The row is left without an item: the next removal takes the row.
    EXPECT_FALSE(GuiData::RemoveListItem(pColumns, 40));
    EXPECT_EQ(pColumns->getRowCount(), 0u);
    // "b" from the first list and "r" from this one. Removing the empty row destroyed nothing
    // further.
    EXPECT_EQ(iDestroyed, 2);
}

TEST_F(GuiDataTest, EmptyingASortedListSendsOneChangeAndLeavesItSorted)
{
    ASSERT_NE(LoadBox(), nullptr);
    auto* pList = static_cast<CEGUI::Listbox*>(GuiData::GetWindow("PopUpTab/List"));
    pList->setSortingEnabled(true);
    // Adds the texts from "100" down to "1", so the sorted list has to place them itself.
    for (int i = 0; i < 100; ++i)
        pList->addItem(new CEGUI::ListboxTextItem(std::to_string(100 - i)));
    int iChanges = 0;
    // Subscribed after the list is filled, so the hundred additions are not counted.
    pList->subscribeEvent(CEGUI::Listbox::EventListContentsChanged, CEGUI::Event::Subscriber(
                                                                        [&](const CEGUI::EventArgs&)
                                                                        {
                                                                            ++iChanges;
                                                                            return true;
                                                                        }));
    GuiData::ClearList(pList);
    EXPECT_EQ(pList->getItemCount(), 0u);
    // One for the bulk removal, one for the reset of the emptied list (none: already empty).
    EXPECT_EQ(iChanges, 1);
    EXPECT_TRUE(pList->isSortEnabled());

    // An unsorted multi-column list stays unsorted after a bulk update.
    auto* pColumns = static_cast<CEGUI::MultiColumnList*>(GuiData::GetWindow("PopUpTab/Columns"));
    pColumns->addColumn("One", 0, CEGUI::UDim(1.0f, 0));
    pColumns->setSortDirection(CEGUI::ListHeaderSegment::None);
    {
        // Begins and ends with nothing in between. Its end has to put back the direction it found,
        // None here, and not simply switch sorting on.
        Thalk::CGuiListUpdate kUpdate(pColumns);
    }
    EXPECT_EQ(pColumns->getSortDirection(), CEGUI::ListHeaderSegment::None);
}

TEST_F(GuiDataTest, AWindowGivenTwiceTheScreenKeepsItOnlyWithoutLimits)
{
    ASSERT_NE(LoadBox(), nullptr);
    CEGUI::Window* pWindow = GuiData::GetWindow("PopUpTab/Tab/Plain");
    // A relative size limit in CEGUI refers to the screen, so this caps the window at 640 by 480,
    // whatever the size of its parent.
    pWindow->setMaxSize(CEGUI::USize(CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    const CEGUI::USize kTwice(CEGUI::UDim(0, 1280), CEGUI::UDim(0, 960));
    Thalk::SetWindowSize(*pWindow, kTwice, true);
    EXPECT_EQ(pWindow->getPixelSize(), CEGUI::Sizef(640, 480));
    // With false the size goes past that cap and has to stay there: the next layout pass of the
    // parent must not clamp it back.
    Thalk::SetWindowSize(*pWindow, kTwice, false);
    EXPECT_EQ(pWindow->getPixelSize(), CEGUI::Sizef(1280, 960));
    // And keeps it when its parent is laid out again.
    GuiData::GetWindow("PopUpTab/Tab")->setWidth(CEGUI::UDim(0, 300));
    EXPECT_EQ(pWindow->getPixelSize(), CEGUI::Sizef(1280, 960));
    // Each call changes one dimension and leaves the other: the width becomes 10 without limits,
    // then the height 20 with them, well below the cap.
    Thalk::SetWindowWidth(*pWindow, CEGUI::UDim(0, 10), false);
    Thalk::SetWindowHeight(*pWindow, CEGUI::UDim(0, 20), true);
    EXPECT_EQ(pWindow->getPixelSize(), CEGUI::Sizef(10, 20));
}

TEST_F(GuiDataTest, ARotationIsKeptOnTheWindowAndFollowsItsSize)
{
    ASSERT_NE(LoadBox(), nullptr);
    CEGUI::Window* pWindow = GuiData::GetWindow("PopUpTab/Tab/CloseCross");
    // A window never turned reads as angle 0 about its centre, so neither has to be set before it
    // is asked for.
    EXPECT_EQ(Thalk::GetWindowRotation(*pWindow), 0.0f);
    EXPECT_EQ(Thalk::GetWindowPivot(*pWindow), CEGUI::Vector2f(0.5f, 0.5f));
    GuiData::SetRotation(pWindow, 1.5f);
    Thalk::SetWindowPivot(*pWindow, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(Thalk::GetWindowRotation(*pWindow), 1.5f);
    EXPECT_EQ(Thalk::GetWindowPivot(*pWindow), CEGUI::Vector2f(0.5f, 1.0f));
    // The hit test stays the unturned window's.
    const CEGUI::Rectf kRect = pWindow->getOuterRectClipper();
    EXPECT_TRUE(pWindow->isHit(CEGUI::Vector2f(kRect.left() + 2, kRect.top() + 2)));
}

TEST_F(GuiDataTest, APictureIsNamedAfterItsParentAndGoesWithItOrBeforeIt)
{
    ASSERT_NE(LoadBox(), nullptr);
    CEGUI::Window* pParent = GuiData::GetWindow("PopUpTab/Tab/CloseCross");
    {
        CGuiPicto kPicto(pParent, 3);
        ASSERT_NE(kPicto.GetWindow(), nullptr);
        // The name joins a prefix, the number given and the parent's own name without its path, so
        // pictures with different numbers can share a parent.
        EXPECT_EQ(kPicto.GetWindow()->getName(), "PictoSup_3_CloseCross");
        EXPECT_EQ(kPicto.GetWindow()->getParent(), pParent);
        EXPECT_EQ(kPicto.GetWindow()->getType(), "ThalkLook/StaticImage");
        EXPECT_TRUE(kPicto.GetWindow()->isVisible());
        // The picture is as large as its parent and would cover it for the mouse. CEGUI's hit test
        // passes over disabled windows by default, so the button underneath can still be hit.
        EXPECT_TRUE(kPicto.GetWindow()->isDisabled());
        EXPECT_EQ(kPicto.GetWindow()->getPixelSize(), pParent->getPixelSize());
        kPicto.SetImage("ThalkLook/Anime_objets1");
        EXPECT_EQ(kPicto.GetWindow()->getProperty("Image"), "ThalkLook/Anime_objets1");
    }
    // The end of the scope destroyed the picture's window and left the parent in place.
    EXPECT_FALSE(pParent->isChild("PictoSup_3_CloseCross"));
    // The parent goes first, taking the picture along: the picture's end touches nothing.
    auto pPicto = std::make_unique<CGuiPicto>(pParent, 4);
    GuiData::DestroyWindow(GuiData::GetWindow("PopUpTab/Tab"));
    // DestroyWindow leaves windows in CEGUI's dead pool; cleaning it frees their memory. After
    // that pParent dangles too and must not be used again.
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    // The picture noticed that its window is gone and holds null, so ending it below has nothing
    // left to destroy.
    EXPECT_EQ(pPicto->GetWindow(), nullptr);
    pPicto.reset();
}
} // namespace

namespace
{
// Windows made in order under one parent, and the names CEGUI destroys.
struct CTeardownFixture
{
    // Names run from Torn0 upwards in the order of creation, the order the test expects back. The
    // handler keeps a pointer to this object, so the fixture must stay where it was built and not
    // be copied.
    explicit CTeardownFixture(CEGUI::Window* pParent, int iCount)
    {
        CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
        for (int i = 0; i < iCount; ++i)
        {
            m_vpWindows.push_back(windows.createWindow("DefaultWindow", "Torn" + std::to_string(i)));
            pParent->addChild(m_vpWindows.back());
        }
        m_kConnection = windows.subscribeEvent(CEGUI::WindowManager::EventWindowDestroyed,
                                               [this](const CEGUI::EventArgs& args)
                                               {
                                                   const auto& kArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
                                                   // Copies the name while the window still exists; a
                                                   // stored pointer could not be asked for it
                                                   // afterwards.
                                                   m_vstrDestroyed.push_back(kArgs.window->getName().c_str());
                                                   return true;
                                               });
    }
    // The window manager outlives this local object, and TearDown destroys more windows after the
    // test body. Left connected, the handler would then write into a dead fixture.
    ~CTeardownFixture() { m_kConnection->disconnect(); }
    // Reads the names from the windows themselves, so it has to be called before they are
    // destroyed.
    std::vector<std::string> Made() const
    {
        std::vector<std::string> vstrNames;
        for (CEGUI::Window* pWindow : m_vpWindows)
            vstrNames.push_back(pWindow->getName().c_str());
        return vstrNames;
    }

    std::vector<CEGUI::Window*> m_vpWindows;
    std::vector<std::string> m_vstrDestroyed;
    CEGUI::Event::Connection m_kConnection;
};
} // namespace

TEST_F(GuiDataTest, ATeardownDestroysTheWindowsGivenNewestFirstInTheOrderTheyWereMade)
{
    ASSERT_NE(LoadBox(), nullptr);
    CEGUI::Window* pParent = GuiData::GetWindow("PopUpTab/Tab");
    ASSERT_NE(pParent, nullptr);
    CTeardownFixture kFixture(pParent, 3000);
    const std::vector<std::string> vstrMade = kFixture.Made();
    // A child nobody gives goes with its window.
    CEGUI::Window* pChild = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Child");
    // Put under Torn5 and never passed to DestroyWindow, so it has to go along with its parent.
    kFixture.m_vpWindows[5]->addChild(pChild);
    {
        GuiData::CWindowTeardown kTeardown;
        {
            // A teardown inside another leaves the windows to the outer one.
            GuiData::CWindowTeardown kInner;
            // Runs from the newest window to the oldest, the reverse of the order in which they
            // are expected to be destroyed.
            for (auto it = kFixture.m_vpWindows.rbegin(); it != kFixture.m_vpWindows.rend(); ++it)
            {
                GuiData::DestroyWindow(*it);
                // Out of the tree at once, alive until the teardown ends.
                ASSERT_EQ((*it)->getParent(), nullptr);
            }
        }
        // The inner teardown has ended here and nothing was destroyed: the outer one still holds
        // the windows.
        EXPECT_TRUE(kFixture.m_vstrDestroyed.empty());
        // The two children that the layout gives the tab, CloseCross and Plain. The 3000 others
        // are detached already but still alive.
        EXPECT_EQ(pParent->getChildCount(), 2u);
        EXPECT_TRUE(CEGUI::WindowManager::getSingleton().isAlive(kFixture.m_vpWindows.front()));
    }
    // The order of creation, not the order in which the windows were given. Child goes in at index
    // 5, between Torn4 and Torn5, just before its parent.
    std::vector<std::string> vstrExpected = vstrMade;
    // CEGUI tells a child's end before its parent's.
    vstrExpected.insert(vstrExpected.begin() + 5, "Child");
    EXPECT_EQ(kFixture.m_vstrDestroyed, vstrExpected);
    // The pointers dangle now. isAlive looks the address up among the manager's windows without
    // reading through it, so they may still be passed.
    for (CEGUI::Window* pWindow : kFixture.m_vpWindows)
        EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(pWindow));
    EXPECT_NE(GuiData::GetWindow("PopUpTab/Tab"), nullptr);
}
