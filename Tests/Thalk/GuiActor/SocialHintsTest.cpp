/*
 * Opens four start-menu screens in turn on one running menu and looks up, by window path, the
 * hints the pop-up manager holds for each. A table gives every screen its open call, its close
 * call and the expected path and key pairs, and a single loop walks it. A screen is closed before
 * the next one is opened, so a hint left behind is caught at the screen it belongs to. The test
 * reads the manager through a const pointer; the screens alone fill and empty it.
 */
#include "StartMenuFixture.h"

#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

class SocialHints : public CStartMenuTest
{
};

// The mail, my-guild, friends and search screens carry their buttons' and column
// heads' tool tips (localised keys, no second text) while they are shown,
// and leave none behind.
TEST_F(SocialHints, EachScreenCarriesItsToolTipsWhileShownAndDropsThemWhenLeft)
{
    struct SScreen
    {
        // Compared with the owner stored in each hint, and used to label failures.
        const char* szOwner;
        // A false result from opening ends the test, while a false result from closing is recorded
        // and the loop goes on.
        std::function<bool(CStateGuiStart&)> fnOpen;
        std::function<bool(CStateGuiStart&)> fnClose;
        // Window path first, then the key expected as the hint's title.
        std::vector<std::pair<const char*, const char*>> vHints;
    };
    const std::vector<SScreen> vScreens = {
        {"mail",
         [](CStateGuiStart& kState) { return kState.GotoMail(CEGUI::EventArgs()); },
         [](CStateGuiStart& kState) { return kState.CloseMail(); },
         {{"mail/fond/NewMail/button", "WRITEMAIL"},
          {"mail/fond/BackMail/button", "REPLYMAIL"},
          {"mail/fond/TransMail/button", "REPLAYTOALL"},
          {"mail/fond/RepMails/button", "TRANSFERTMAIL"},
          {"mail/fond/recpTitle/Subject", "SUBJECT"},
          {"mail/fond/recpTitle/Supp", "DELETE"},
          {"mail/fond/titlemessagebox/date", "DATE"}}},
        {"myguilde",
         [](CStateGuiStart& kState) { return kState.GotoMyGuild(); },
         [](CStateGuiStart& kState) { return kState.CloseMyGuild(); },
         {{"myguilde/back/MemberListTitle/Name", "NAME"},
          {"myguilde/back/MemberListTitle/grade", "RANK"},
          {"myguilde/back/MemberListTitle/Perso", "CHAR"},
          {"myguilde/back/MemberListTitle/Status", "STATUS"}}},
        {"friends",
         [](CStateGuiStart& kState) { return kState.GotoFriends(); },
         [](CStateGuiStart& kState) { return kState.CloseFriends(); },
         {{"friends/Window/header/Name", "USERNAME"},
          {"friends/Window/header/Guild", "CHARCLASS"},
          {CStateGuiStart::FRIENDS_TAB, "GOODFRIEND"},
          {CStateGuiStart::IGNORED_TAB, "BADFRIEND"}}},
        // The search heads' tool tips follow the kind of search.
        {"search",
         [](CStateGuiStart& kState)
         {
             // The user mode is set after opening because the expected heads belong to it; the
             // result of opening is kept so that the loop still sees a failure.
             const bool bOpen = kState.GotoSearch();
             kState.SetSearchUserMode();
             return bOpen;
         },
         [](CStateGuiStart& kState) { return kState.CloseSearch(); },
         {{"search/Window/searchtitle/head1", "USERNAME"},
          {"search/Window/searchtitle/head2", "PERSO"},
          {"search/Window/searchtitle/head5", "GUILD"}}},
    };
    Start();
    const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
    ASSERT_NE(pPopUps, nullptr);
    for (const SScreen& kScreen : vScreens)
    {
        ASSERT_TRUE(kScreen.fnOpen(*m_pState)) << kScreen.szOwner;
        for (const auto& [szWindow, szKey] : kScreen.vHints)
        {
            const Thalk::CGuiPopUpManager::SHint* pHint = pPopUps->FindHint(szWindow);
            // Fatal, because the checks below dereference the hint.
            ASSERT_NE(pHint, nullptr) << szWindow;
            EXPECT_EQ(pHint->m_strTitle, szKey) << szWindow;
            EXPECT_EQ(pHint->m_strText, "") << szWindow;
            EXPECT_EQ(pHint->m_strOwner, kScreen.szOwner) << szWindow;
            EXPECT_TRUE(pHint->m_bLocalise) << szWindow;
        }
        EXPECT_TRUE(kScreen.fnClose(*m_pState)) << kScreen.szOwner;
        for (const auto& [szWindow, szKey] : kScreen.vHints)
            EXPECT_EQ(pPopUps->FindHint(szWindow), nullptr) << szWindow << " keeps " << szKey;
    }
}
} // namespace
