#include "GameGuiFixture.h"

#include "Sdk/Common/AssertCapture.h"

#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUp.h"

#include <CEGUI/CEGUI.h>

namespace
{
using Thalk::CGuiPopUp;
using Thalk::CGuiPopUp_User;

// The user pop-up's window as a layout gives it, on the GUI's null renderer.
class UserPopUp : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        ASSERT_TRUE(LoadTestLayout("popupuser", R"(    <Window type="DefaultWindow" name="popupuser">
        <Window type="ThalkLook/StaticText" name="Name" />
    </Window>
)",
                                   false));
        m_pWindow = GuiData::GetWindow(CGuiPopUp_User::WINDOW);
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->setVisible(false);
    }

    CEGUI::Window* m_pWindow = nullptr;
};

TEST_F(UserPopUp, KeepsItsIdentityAndShowsItsWindow)
{
    CGuiPopUp_User kPopUp(3, 42, "Bob");
    const CGuiPopUp& kBase = kPopUp;
    EXPECT_EQ(kBase.m_iTabIndex, 3);
    EXPECT_EQ(kBase.m_eType, CGuiPopUp::TYPE_USER);
    EXPECT_EQ(kBase.GetId(), 42);
    EXPECT_EQ(kBase.GetName(), "Bob");

    kPopUp.Show();
    EXPECT_TRUE(m_pWindow->isVisible());
    kPopUp.Hide();
    EXPECT_FALSE(m_pWindow->isVisible());
    // Nothing it is given writes into the window.
    const std::string strBefore = GuiData::GetText(m_pWindow->getChild("Name"));
    kPopUp.RequestInfo();
    kPopUp.Refresh();
    kPopUp.ShowStatsPage(2);
    kPopUp.ShowRewardsPage(2);
    EXPECT_EQ(GuiData::GetText(m_pWindow->getChild("Name")), strBefore);
    EXPECT_FALSE(m_pWindow->isVisible());
}

// Its counts are 0, so the hero window's page arrows never act on it, and a
// hero answer forwarded to it is dropped.
TEST_F(UserPopUp, HasNoPagesAndDropsHeroAnswers)
{
    CGuiPopUp_User kPopUp(1, 7, "Bob");
    CGuiPopUp& kBase = kPopUp;
    EXPECT_EQ(kBase.GetStatsCount(), 0u);
    EXPECT_EQ(kBase.GetRewardsCount(), 0u);
    kBase.OnHeroList(nullptr);
    kBase.OnHeroStats(nullptr);
    kBase.OnHeroRewards(nullptr);
    EXPECT_FALSE(m_pWindow->isVisible());
}

struct CIdentityCase
{
    CGuiPopUp::EType eType;
    int iId;
    const char* szName;
    bool bSame;
};

// Two user pop-ups with the same name and different ids are two pop-ups; the
// same name and id are the one already open.
TEST_F(UserPopUp, IsTheSamePopUpOnlyForItsTypeIdAndName)
{
    const CGuiPopUp_User kPopUp(2, 42, "Bob");
    const CIdentityCase cases[] = {
        {CGuiPopUp::TYPE_USER, 42, "Bob", true},  {CGuiPopUp::TYPE_USER, 43, "Bob", false},
        {CGuiPopUp::TYPE_USER, 42, "bob", false}, {CGuiPopUp::TYPE_USER, 42, "Bob ", false},
        {CGuiPopUp::TYPE_HERO, 42, "Bob", false}, {CGuiPopUp::TYPE_NONE, 42, "Bob", false},
    };
    for (const CIdentityCase& c : cases)
        EXPECT_EQ(kPopUp.IsFor(c.eType, c.iId, c.szName), c.bSame) << c.eType << " " << c.iId << " " << c.szName;
}

class UserPopUpWithoutWindow : public Test::CGameGuiTest
{
};

// The missing window is reported as the GUI data helpers report it.
TEST_F(UserPopUpWithoutWindow, ShowingAndHidingReportTheMissingWindow)
{
    ASSERT_TRUE(InitNull());
    ::Test::CAssertCapture asserts;
    CGuiPopUp_User kPopUp(1, 7, "Bob");
    kPopUp.Show();
    kPopUp.Hide();
    EXPECT_EQ(asserts.CountMessage("No CEGUI Window"), 2u);
    EXPECT_EQ(GuiData::GetWindow(CGuiPopUp_User::WINDOW), nullptr);
}
} // namespace
