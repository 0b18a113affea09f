/*
 * Drives the history box against a small HUD layout and reads the results back from the CEGUI
 * windows it creates. The fixture starts the null GUI, loads a parent window and looks it up, and
 * the tests then add lines and compare their order, place, height and reuse. Creation order comes
 * from GetLines and display order, newest first, from the pane's GetWindows. A second fixture
 * leaves the layout out to cover a box that has no parent.
 */
#include "GameGuiFixture.h"

#include "Sdk/GUI/GuiText.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiHistoryBox.h"

#include <CEGUI/CEGUI.h>

namespace
{
using Thalk::CGuiHistoryBox;

// The match HUD's history window on the GUI's null renderer.
class HistoryBox : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        // The pixel offsets are left 0, top 300, right 320 and bottom 460, so the parent is 320 by
        // 160 pixels and HistoBox fills it.
        ASSERT_TRUE(LoadTestLayout("Match", R"(    <Window type="DefaultWindow" name="Match">
        <Window type="DefaultWindow" name="ChatGlobal">
            <Property name="Area" value="{{0,0},{0,300},{0,320},{0,460}}" />
            <Window type="ThalkLook/StaticText" name="HistoBox">
                <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}" />
            </Window>
        </Window>
    </Window>
)",
                                   true));
        m_pParent = GuiData::GetWindow(CGuiHistoryBox::PARENT_WINDOW);
        ASSERT_NE(m_pParent, nullptr);
    }

    // Height and Top read the relative part alone, so a line placed with pixel offsets would fail
    // the sums below.
    static float Height(const CEGUI::Window* pWindow) { return pWindow->getSize().d_height.d_scale; }
    static float Top(const CEGUI::Window* pWindow) { return pWindow->getPosition().d_y.d_scale; }

    CEGUI::Window* m_pParent = nullptr;
};

TEST_F(HistoryBox, NewLinesEndAtTheBottomAndOlderOnesStackAbove)
{
    CGuiHistoryBox kBox("HistoChat", 0.8f, 1.0f);
    ASSERT_TRUE(kBox.IsBuilt());
    EXPECT_EQ(kBox.GetPane()->GetWindow()->getParent(), m_pParent);
    EXPECT_TRUE(m_pParent->isMousePassThroughEnabled());
    kBox.AddChatLine("first");
    kBox.AddChatLine("second");
    kBox.AddChatLine("third");
    ASSERT_EQ(kBox.GetLines().size(), 3u);
    EXPECT_EQ(kBox.GetLines()[2]->m_pWindow->getName(), "HistoChat_2");
    // The pane lists the newest line first while GetLines keeps creation order, so "third" is
    // index 0 here and index 2 there.
    const std::vector<CEGUI::Window*>& vpShown = kBox.GetPane()->GetWindows();
    ASSERT_EQ(vpShown.size(), 3u);
    EXPECT_EQ(vpShown[0]->getText(), "third");
    EXPECT_FLOAT_EQ(Top(vpShown[0]) + Height(vpShown[0]), 1.0f) << "the newest line ends at the bottom";
    // An older line's bottom must meet the top of the next newer one, with neither a gap nor an
    // overlap.
    EXPECT_FLOAT_EQ(Top(vpShown[1]) + Height(vpShown[1]), Top(vpShown[0]));
    EXPECT_FLOAT_EQ(Top(vpShown[2]) + Height(vpShown[2]), Top(vpShown[1]));
}

// A line's height is its wrapped lines in 250 pixels times the font's height,
// plus 4 pixels (chat) or half the line spacing (information), over the screen.
TEST_F(HistoryBox, ALineIsAsHighAsItsWrappedText)
{
    CGuiHistoryBox kChat("HistoChat", 0.8f, 1.0f);
    CGuiHistoryBox kInfo("InfoGame", 0.47f, 0.58f);
    const std::string strLong(120, 'w');
    // Three words of 20 letters give the wrapping two places to break.
    const std::string strText = strLong.substr(0, 20) + " " + strLong.substr(0, 20) + " " + strLong.substr(0, 20);
    kChat.AddChatLine(strText);
    kInfo.AddInfoLine(strText);
    CEGUI::Window* pChatLine = kChat.GetLines()[0]->m_pWindow;
    const CEGUI::Font* pFont = pChatLine->getFont();
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->getName(), "Arial-8");
    const size_t uiLines = Sdk::GetGuiFormattedLineCount(*pFont, strText, 250.0f, Sdk::EGuiWrap::LeftAligned);
    EXPECT_GE(uiLines, 2u);
    EXPECT_NEAR(Height(pChatLine), (uiLines * pFont->getFontHeight() + 4.0f) / 768.0f, 1e-6f);
    EXPECT_NEAR(Height(kInfo.GetLines()[0]->m_pWindow),
                (uiLines * pFont->getFontHeight() + pFont->getLineSpacing() / 2.0f) / 768.0f, 1e-6f);
}

// A hidden line window is reused first; past the bound the oldest shown line
// is, so a long match keeps a fixed number of windows.
TEST_F(HistoryBox, LinesAreReusedHiddenFirstThenTheOldest)
{
    CGuiHistoryBox kBox("HistoChat", 0.8f, 1.0f);
    kBox.AddChatLine("a");
    kBox.AddChatLine("b");
    kBox.GetLines()[0]->m_pWindow->setVisible(false);
    kBox.AddChatLine("c");
    EXPECT_EQ(kBox.GetLines().size(), 2u);
    EXPECT_EQ(kBox.GetPane()->GetWindows().size(), 2u);
    EXPECT_EQ(kBox.GetPane()->GetWindows()[0]->getText(), "c");

    // The two texts checked below fix the bound at 64: 128 lines are added, numbered 0 to 127, and
    // the last 64 of them are 64 to 127.
    for (std::size_t i = 0; i < 2 * CGuiHistoryBox::MAX_LINES; ++i)
        kBox.AddChatLine("line " + std::to_string(i));
    EXPECT_EQ(kBox.GetLines().size(), CGuiHistoryBox::MAX_LINES);
    const std::vector<CEGUI::Window*>& vpShown = kBox.GetPane()->GetWindows();
    ASSERT_EQ(vpShown.size(), CGuiHistoryBox::MAX_LINES);
    EXPECT_EQ(vpShown.front()->getText(), "line 127");
    EXPECT_EQ(vpShown.back()->getText(), "line 64");
    EXPECT_FLOAT_EQ(Top(vpShown[0]) + Height(vpShown[0]), 1.0f);
}

class HistoryBoxWithoutHud : public Test::CGameGuiTest
{
};

// The GUI runs but no layout is loaded, so the box finds no parent window. Adding a line must then
// be harmless and keep nothing.
TEST_F(HistoryBoxWithoutHud, ShowsNothing)
{
    ASSERT_TRUE(InitNull());
    CGuiHistoryBox kBox("HistoChat", 0.8f, 1.0f);
    EXPECT_FALSE(kBox.IsBuilt());
    kBox.AddChatLine("lost");
    EXPECT_TRUE(kBox.GetLines().empty());
}
} // namespace
