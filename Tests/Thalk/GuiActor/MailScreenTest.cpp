/*
 * Drives the start menu's mail screen by calling its handlers and checks what the CEGUI windows
 * then show. The fixture opens the screen and reads the mail list back as plain strings, so a test
 * can compare the whole list at once. A click here is a direct call of a handler with a hand-made
 * window argument, not mouse input, so the link between a button and its handler is not covered.
 * Rows are looked up by name again for each click, since a delete refills the list.
 */
#include "StartMenuFixture.h"

#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

class MailScreen : public CStartMenuTest
{
protected:
    void OpenMail()
    {
        // A failed ASSERT leaves just this helper; the calling test goes on with its own checks.
        Start();
        ASSERT_TRUE(m_pState->GotoMail(CEGUI::EventArgs()));
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::MAIL);
    }

    CEGUI::ItemListBase* List() const { return dynamic_cast<CEGUI::ItemListBase*>(Cegui(CStateGuiStart::MAIL_LIST)); }
    // The rows' names and looks, in list order.
    std::vector<std::string> Rows() const
    {
        // Stays empty when the list is missing or of another type, so a comparison with
        // SAMPLE_ROWS fails instead of crashing.
        std::vector<std::string> vRows;
        if (CEGUI::ItemListBase* pList = List())
            for (std::size_t i = 0; i < pList->getItemCount(); ++i)
                vRows.push_back(std::string(pList->getItemFromIndex(i)->getName().c_str()) + " " +
                                pList->getItemFromIndex(i)->getType().c_str());
        return vRows;
    }
    bool Click(bool (CStateGuiStart::*pfnHandler)(const CEGUI::EventArgs&), CEGUI::Window* pWindow)
    {
        // ASSERT_NE expands to a plain return and would not compile in a function that returns
        // bool, so the failure is recorded with EXPECT_NE.
        EXPECT_NE(pWindow, nullptr);
        CEGUI::WindowEventArgs args(pWindow);
        // The brackets around the member access are needed, as the call binds tighter than ->*.
        return (m_pState->*pfnHandler)(args);
    }
};

// Each entry is the row's name, a space and its window type, as Rows() joins them. Row 1 alone has
// the Red10 look, so a change of order or of look shows up.
const std::vector<std::string> SAMPLE_ROWS = {"MAIL_number_0 ThalkLook/SmallListboxItem",
                                              "MAIL_number_1 ThalkLook/SmallListboxItemRed10",
                                              "MAIL_number_2 ThalkLook/SmallListboxItem"};

TEST_F(MailScreen, ShowsTheThreeSampleMailsAndADeleteShowsTheSameThreeAgain)
{
    OpenMail();
    EXPECT_EQ(Rows(), SAMPLE_ROWS);
    EXPECT_FALSE(IsShown("mail/fond/BGListMail/ListMail/Item"));
    EXPECT_EQ(WindowText("mail/fond/recpTitle/exped"), "SENDER");
    EXPECT_EQ(WindowText("mail/fond/Bando/Titre"), "MAIL");

    // The cross's click is no refusal of the row: the list comes back whole
    // at the next frame, its rows clickable again.
    EXPECT_FALSE(Click(&CStateGuiStart::OnMailDeleteClicked, NamedWindow("MAIL_number_1Cross")));
    m_pState->Update(16);
    EXPECT_EQ(Rows(), SAMPLE_ROWS);
    // The row's button is fetched after the refill; a pointer taken before the delete could belong
    // to a destroyed row.
    ASSERT_NE(NamedWindow("MAIL_number_2But"), nullptr);
    Click(&CStateGuiStart::OnMailRowClicked, NamedWindow("MAIL_number_2But"));
    EXPECT_EQ(WindowText(CStateGuiStart::MAIL_CONTENT), "Mail Numero : 2 Lorem");
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}

TEST_F(MailScreen, ARowsClickSelectsItAndShowsItsNumberSenderAndDate)
{
    OpenMail();
    Click(&CStateGuiStart::OnMailRowClicked, NamedWindow("MAIL_number_2But"));
    // The selection calls belong to ItemListbox, not to the ItemListBase that List() returns.
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(List());
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->getSelectedCount(), 1u);
    EXPECT_EQ(pList->getFirstSelectedItem()->getName(), "MAIL_number_2");
    EXPECT_EQ(WindowText(CStateGuiStart::MAIL_CONTENT), "Mail Numero : 2 Lorem");
    EXPECT_EQ(Cegui(CStateGuiStart::MAIL_CONTENT)->getProperty("Font"), "Qlassik_TB-10");
    // Each label shows as itself here: the sender's name is the parameter.
    EXPECT_EQ(WindowText("mail/fond/titlemessagebox/exped"), "MESSAGEOF");
    EXPECT_EQ(WindowText("mail/fond/titlemessagebox/date"), GuiData::GetText(NamedWindow("MAIL_number_2Date")));
    // Pins the text itself, as the comparison above would also hold if both dates were empty.
    EXPECT_EQ(WindowText("mail/fond/titlemessagebox/date"), "--/--/----");

    Click(&CStateGuiStart::OnMailRowClicked, NamedWindow("MAIL_number_0But"));
    EXPECT_EQ(pList->getFirstSelectedItem()->getName(), "MAIL_number_0");
    // Still one after the second click: the new row replaces row 2 in the selection and does not
    // join it.
    EXPECT_EQ(pList->getSelectedCount(), 1u);
    EXPECT_EQ(WindowText(CStateGuiStart::MAIL_CONTENT), "Mail Numero : 0 Lorem");
}

// Send and Close both take the pop-up away with what was typed; nothing is
// sent, and leaving the screen with the pop-up open unloads both.
TEST_F(MailScreen, TheWriteMailPopUpSendsNothingAndGoesWithTheScreen)
{
    OpenMail();
    // The second round opens the pop-up again under the same window names, so the first close must
    // have released them.
    for (const bool bSend : {true, false})
    {
        Click(&CStateGuiStart::OpenWriteMail, Cegui("mail/fond/NewMail/button"));
        ASSERT_TRUE(m_pState->IsWriteMailOpen());
        ASSERT_NE(Cegui("WriteMail/back/DecoTo/text"), nullptr);
        EXPECT_TRUE(Cegui("WriteMail/back/DecoTo/text")->isActive());
        EXPECT_EQ(WindowText("WriteMail/back/Send"), "SEND");
        Cegui("WriteMail/back/DecoSubject/text")->setText("hello");
        // The event names the text field, but the alpha changes on its parent: 1 while the field
        // is active, 0.5 afterwards.
        Click(&CStateGuiStart::OnMailFieldActivated, Cegui("WriteMail/back/DecoSubject/text"));
        EXPECT_EQ(Cegui("WriteMail/back/DecoSubject")->getProperty("Alpha"), "1");
        Click(&CStateGuiStart::OnMailFieldDeactivated, Cegui("WriteMail/back/DecoSubject/text"));
        EXPECT_EQ(Cegui("WriteMail/back/DecoSubject")->getProperty("Alpha"), "0.5");
        if (bSend)
            Click(&CStateGuiStart::OnWriteMailSend, Cegui("WriteMail/back/Send"));
        else
            Click(&CStateGuiStart::OnWriteMailClose, Cegui("WriteMail/back/Bando/Close"));
        EXPECT_FALSE(m_pState->IsWriteMailOpen());
        EXPECT_FALSE(IsShown("WriteMail"));
    }
    // The three buttons without effect change nothing.
    for (const char* szButton :
         {"mail/fond/BackMail/button", "mail/fond/TransMail/button", "mail/fond/RepMails/button"})
        EXPECT_TRUE(Click(&CStateGuiStart::OnMailButtonWithoutEffect, Cegui(szButton)));
    EXPECT_EQ(Rows(), SAMPLE_ROWS);

    Click(&CStateGuiStart::OpenWriteMail, Cegui("mail/fond/NewMail/button"));
    ASSERT_TRUE(m_pState->IsWriteMailOpen());
    // Checked before GotoSearch, so that call's own requests to the host cannot affect the result.
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    ASSERT_TRUE(m_pState->GotoSearch());
    EXPECT_FALSE(m_pState->IsWriteMailOpen());
    EXPECT_FALSE(IsShown("WriteMail"));
    EXPECT_FALSE(IsShown("mail"));
    // The rows are created by name at run time, so their removal is checked apart from the
    // screen's own window.
    EXPECT_EQ(NamedWindow("MAIL_number_0"), nullptr);
}
} // namespace
