#include "GameGuiFixture.h"

#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiEventAlert.h"

#include <CEGUI/CEGUI.h>

namespace
{
using Thalk::CGuiEventAlert;

// The random events' alert on the GUI's null renderer.
class EventAlert : public Test::CGameGuiTest
{
protected:
    void SetUp() override { ASSERT_TRUE(InitNull()); }

    bool LoadMatch() { return LoadTestLayout("Match", "    <Window type=\"DefaultWindow\" name=\"Match\" />\n", true); }
};

TEST_F(EventAlert, WithoutTheMatchWindowNothingIsShown)
{
    CGuiEventAlert kAlert;
    EXPECT_FALSE(kAlert.Show("A treasure game is coming", "gameicons_unknown"));
    EXPECT_EQ(kAlert.GetRoot(), nullptr);
    kAlert.SetAlpha(0.5f);
    kAlert.Hide();
}

// Shown in the match window with its text and icon, 0.3 of the screen wide
// at (0.35, 0.15), at least 105 pixels high; faded, hidden, shown again, and
// taken out of the layout when destroyed.
TEST_F(EventAlert, TheAlertShowsInTheMatchWindowFadesAndGoes)
{
    ASSERT_TRUE(LoadMatch());
    CEGUI::Window* pMatch = GuiData::GetWindow(CGuiEventAlert::PARENT_WINDOW);
    ASSERT_NE(pMatch, nullptr);
    CGuiEventAlert kAlert;
    ASSERT_TRUE(kAlert.Show("Speed!", "gameicons_speedy"));
    CEGUI::Window* pRoot = kAlert.GetRoot();
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->getParent(), pMatch);
    EXPECT_EQ(pRoot->getName(), CGuiEventAlert::ROOT_WINDOW);
    EXPECT_TRUE(pRoot->isVisible());
    EXPECT_EQ(GuiData::GetText(kAlert.GetText()), "Speed!");
    EXPECT_EQ(kAlert.GetText()->getName(), CGuiEventAlert::TEXT_WINDOW);
    EXPECT_EQ(kAlert.GetIcon()->getParent(), kAlert.GetText()->getParent()) << "icon and text share the middle";
    const CEGUI::URect kArea = pRoot->getArea();
    EXPECT_FLOAT_EQ(kArea.d_min.d_x.d_scale, 0.35f);
    EXPECT_FLOAT_EQ(kArea.d_max.d_x.d_scale - kArea.d_min.d_x.d_scale, 0.3f);
    EXPECT_FLOAT_EQ(kArea.d_min.d_y.d_scale, 0.15f);
    EXPECT_GE(kArea.d_max.d_y.d_offset - kArea.d_min.d_y.d_offset,
              CGuiEventAlert::MIN_TEXT_HEIGHT + CGuiEventAlert::FRAME_HEIGHT);
    EXPECT_FLOAT_EQ(kAlert.GetIcon()->getPixelSize().d_width, CGuiEventAlert::ICON_SIZE);

    kAlert.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(pRoot->getAlpha(), 0.25f);
    kAlert.Hide();
    EXPECT_FALSE(pRoot->isVisible());
    EXPECT_FLOAT_EQ(pRoot->getAlpha(), 1.0f);
    ASSERT_TRUE(kAlert.Show("The game ends", "gameicons_speedy"));
    EXPECT_EQ(kAlert.GetRoot(), pRoot) << "the windows are made once";
    EXPECT_EQ(GuiData::GetText(kAlert.GetText()), "The game ends");

    const std::size_t uiChildren = pMatch->getChildCount();
    kAlert.Destroy();
    EXPECT_EQ(kAlert.GetRoot(), nullptr);
    EXPECT_EQ(pMatch->getChildCount(), uiChildren - 1);
}

// The layout destroyed with the alert in it takes the alert's windows along.
TEST_F(EventAlert, AnAlertOutlivesTheLayoutThatHeldIt)
{
    ASSERT_TRUE(LoadMatch());
    CGuiEventAlert kAlert;
    ASSERT_TRUE(kAlert.Show("Bomb!", "gameicons_bomb"));
    CEGUI::WindowManager::getSingleton().destroyWindow(GuiData::GetWindow(CGuiEventAlert::PARENT_WINDOW));
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    EXPECT_EQ(kAlert.GetRoot(), nullptr);
    kAlert.Hide();
    kAlert.Destroy();
}
} // namespace

namespace
{
// The generated pictures: every game's icon is its own image of the
// "MiniGames" set, a name the set lacks takes the place holder, and the frame
// is the "Marrak" set's three event pieces.
TEST_F(EventAlert, EachGameShowsItsOwnIconInTheEventFrame)
{
    ASSERT_TRUE(LoadMatch());
    CGuiEventAlert kAlert;
    for (const char* szName : {"123soleil", "dark", "speedy", "bomb", "onboardcamera", "silence", "reroll",
                               "upsidedown", "donttouch", "unknown"})
    {
        const std::string strIcon = std::string("gameicons_") + szName;
        ASSERT_TRUE(kAlert.Show("A game", strIcon));
        EXPECT_EQ(GuiData::ToStdString(kAlert.GetIcon()->getProperty("Image")), "MiniGames/" + strIcon);
    }
    ASSERT_TRUE(kAlert.Show("A game", "gameicons_nogame"));
    EXPECT_EQ(GuiData::ToStdString(kAlert.GetIcon()->getProperty("Image")), "Marrak/GameIcons_PlaceHolder");
    const char* const aszFrame[][2] = {{"InGameMyEvent_Part1", "Marrak/Cadre_Event_Top"},
                                       {"InGameMyEvent_Part2", "Marrak/Cadre_Event_Stretch"},
                                       {"InGameMyEvent_Part3", "Marrak/Cadre_Event_Bottom"}};
    for (const auto& aszPiece : aszFrame)
    {
        CEGUI::Window* pPiece = kAlert.GetRoot()->getChild(aszPiece[0]);
        EXPECT_EQ(GuiData::ToStdString(pPiece->getProperty("Image")), aszPiece[1]) << aszPiece[0];
    }
    kAlert.Destroy();
}
} // namespace
