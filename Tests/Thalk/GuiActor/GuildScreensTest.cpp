/*
 * Walks the start menu state through its guild screens and checks which windows are shown, what
 * they read and how the member list is filled. The tests call the state's Goto methods and event
 * handlers directly, with hand-made CEGUI arguments in place of clicks. Leaving a screen and
 * returning builds it anew, so row names and texts are compared before and after. The fixture
 * tests also expect the menu host's request list to stay empty: these screens send nothing.
 */
#include "StartMenuFixture.h"

#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

class GuildScreens : public CStartMenuTest
{
protected:
    // Null when the window is not an ItemListBase; Rows then returns an empty vector, so a missing
    // list shows up as a failed size check.
    CEGUI::ItemListBase* Members() const
    {
        return dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::GUILD_MEMBER_LIST));
    }
    // Names in list order, blank filler rows included.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> vRows;
        if (CEGUI::ItemListBase* pList = Members())
            for (std::size_t i = 0; i < pList->getItemCount(); ++i)
                vRows.push_back(pList->getItemFromIndex(i)->getName().c_str());
        return vRows;
    }
};

// The two sample members come first, then half-transparent blank rows that
// cannot be selected fill the list to its bottom and not beyond.
TEST_F(GuildScreens, MyGuildListsTheTwoSampleMembersThenFillsTheListWithBlankRows)
{
    Start();
    ASSERT_TRUE(m_pState->GotoMyGuild());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::MYGUILD);
    const std::vector<std::string> vRows = Rows();
    // Two members and at least two fillers, so index 2 is a filler and the loop below sees more
    // than one suffix.
    ASSERT_GT(vRows.size(), 3u);
    EXPECT_EQ(vRows[0], "Brunhild");
    EXPECT_EQ(vRows[1], "Tamsin");
    const std::string strFiller = std::string("FILLLIST") + CStateGuiStart::GUILD_MEMBER_LIST;
    // Each filler name has one more "o" than the last: none at index 2, "o" at 3, "oo" at 4. This
    // keeps the names of sibling windows distinct.
    for (std::size_t i = 2; i < vRows.size(); ++i)
        EXPECT_EQ(vRows[i], strFiller + std::string(i - 2, 'o'));
    CEGUI::ItemListBase* pList = Members();
    const float fList = pList->getPixelSize().d_height;
    float fContent = 0.0f;
    for (std::size_t i = 0; i < pList->getItemCount(); ++i)
        fContent += pList->getItemFromIndex(i)->getPixelSize().d_height;
    const float fRow = std::floor(m_pState->GetListItemHeight());
    // One more row would not fit. For a list 100 high and rows of 15, six rows make 90, and 90 +
    // 15 is over 100; five rows would fail here with 75 + 15 = 90.
    EXPECT_GT(fRow + fContent, fList);
    // The last row still fitted when it was added: 90 - 15 + 15 is within 100, while a seventh row
    // would give 105 and fail.
    EXPECT_LE(fContent - pList->getItemFromIndex(vRows.size() - 1)->getPixelSize().d_height + fRow, fList);
    auto* pFiller = dynamic_cast<CEGUI::ItemEntry*>(pList->getItemFromIndex(2));
    ASSERT_NE(pFiller, nullptr);
    EXPECT_FALSE(pFiller->isSelectable());
    EXPECT_EQ(pFiller->getProperty("Alpha"), "0.5");
    // Every member row has the one look.
    EXPECT_EQ(pList->getItemFromIndex(1)->getType(), "ThalkLook/SmallListboxItem");
    // The button's ID is the member's index in the list.
    EXPECT_EQ(NamedWindow("BrunhildBut")->getID(), 0u);
    EXPECT_EQ(NamedWindow("TamsinBut")->getID(), 1u);
    EXPECT_EQ(GuiData::GetText(NamedWindow("BrunhildStatus")), "#color#bc4c00FFINGAME#/color#");
    EXPECT_EQ(GuiData::GetText(NamedWindow("TamsinStatus")), "#color#afadb8FFOFFLINE#/color#");
    EXPECT_EQ(WindowText("myguilde/back/decormessage/MessageTitle"), "MESSAGEOFDAYTODO DATE");
    EXPECT_EQ(Cegui("myguilde/back/topcolor2")->getProperty("ImageColours"),
              "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00");
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}

// Needs no screen, since the markup function is static. The values -1 and 4 both fall through to
// UNDEFINED; the INGAME and OFFLINE markup is checked on the member rows above.
TEST(GuildStatus, EachStatusHasItsColourAndAnyOtherIsUndefined)
{
    EXPECT_EQ(CStateGuiStart::GetGuildStatusMarkup(-1), "#color#00000000UNDEFINED#/color#");
    EXPECT_EQ(CStateGuiStart::GetGuildStatusMarkup(4), "#color#00000000UNDEFINED#/color#");
}

// Validating and cancelling the settings pop-up both give back the same
// my-guild screen, which the pop-up had replaced; nothing is sent.
TEST_F(GuildScreens, TheSettingsPopUpReplacesMyGuildAndBothButtonsBringItBack)
{
    Start();
    ASSERT_TRUE(m_pState->GotoMyGuild());
    // Taken before the pop-up opens, as the reference for the rebuilt list.
    const std::vector<std::string> vFirst = Rows();
    // The second pass starts from the my-guild screen that the first one brought back.
    for (const bool bValidate : {true, false})
    {
        CEGUI::WindowEventArgs args(Cegui("myguilde/back/reglages"));
        m_pState->OnGotoChangeGuild(args);
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::MYGUILDMODIF);
        EXPECT_TRUE(IsShown("PopupChangeguild"));
        EXPECT_FALSE(IsShown("myguilde"));
        // The member rows are gone, not just hidden, while the pop-up is up.
        EXPECT_EQ(NamedWindow("Brunhild"), nullptr);
        EXPECT_TRUE(Cegui("PopupChangeguild")->isAlwaysOnTop());
        EXPECT_EQ(WindowText("PopupChangeguild/Window/Valider"), "VALIDE");
        // Typed text that neither button may carry over: the description on the my-guild screen
        // reads the same afterwards.
        Cegui("PopupChangeguild/Window/Presentation")->setText("our guild");
        CEGUI::WindowEventArgs button(Cegui("PopupChangeguild/Window/Valider"));
        if (bValidate)
            m_pState->OnChangeGuildValidate(button);
        else
            m_pState->OnChangeGuildCancel(button);
        EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::MYGUILD);
        EXPECT_FALSE(IsShown("PopupChangeguild"));
        EXPECT_TRUE(IsShown("myguilde"));
        EXPECT_EQ(Rows(), vFirst);
        EXPECT_EQ(WindowText("myguilde/back/decorpresent/present"), "desc de la guilde ici");
    }
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}

// The creation screen's colours and texts, its logo button opening the
// browser, and the browser's cancel building the screen again.
TEST_F(GuildScreens, CreationOpensTheFileBrowserAndComesBackFromIt)
{
    Start();
    ASSERT_TRUE(m_pState->GotoCreateGuild());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CREATEGUILD);
    EXPECT_EQ(Cegui("createguild/decofond/Color3")->getProperty("ImageColours"),
              "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000");
    EXPECT_EQ(WindowText("createguild/decofond/loadLogo"), "UPLOAD");
    // A marker: after the browser's cancel the title must read GUILDNAME again, which shows that
    // the screen was rebuilt and not merely made visible.
    Cegui("createguild/decofond/nametitle")->setText("changed");
    CEGUI::WindowEventArgs args(Cegui("createguild/decofond/loadLogo"));
    ASSERT_TRUE(m_pState->OpenFileBrowser(args));
    EXPECT_TRUE(IsShown("FileBrowser"));
    m_pState->OnFileBrowserCancel(args);
    EXPECT_FALSE(IsShown("FileBrowser"));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CREATEGUILD);
    EXPECT_TRUE(IsShown("createguild"));
    EXPECT_EQ(WindowText("createguild/decofond/nametitle"), "GUILDNAME");

    // Going to another screen directly must also take the creation screen down.
    ASSERT_TRUE(m_pState->GotoMyGuild());
    EXPECT_FALSE(IsShown("createguild"));
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}
} // namespace
