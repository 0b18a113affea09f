#include "../../Character/CharacterFixture.h"

#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/ChatMessagesInfo.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/LabelGuiHost.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMessageList.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"
#include "Thalk/Net/NetMatchChat.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace Messaging = Thalk::GC::Messaging;

// A running match with its HUD on the game's GUI, the HUD's chat on the
// match network's side, and the shared boxes with texts of the test's.
class MatchMessages : public CharacterTest::CCharacterFixture
{
protected:
    MatchMessages() : m_boxHost(&m_gui.m_gui, 640, 480)
    {
        m_boxHost.m_texts = {{"TITLE_NETWORK_ERROR", "Network error"},
                             {"NETWORK_ERROR", "The load failed"},
                             {"NO_MORE_PLAYERS", "The game is full"},
                             {"LEVEL_TITLE", "The cellar"},
                             {"LEVEL_TEXT", "Bring the chest home"}};
        m_host.m_fnMatchChatHost = [this](std::function<void(const std::string&)> fnHistory, bool bLive)
        { return std::make_unique<Thalk::CNetMatchChatHost>(m_net, std::move(fnHistory), bLive); };
        EXPECT_TRUE(m_gui.Init(this));
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.m_gui.GetGuiSystem();
        ReleaseMatch();
        StartMatch();
        Chat().Clear();
    }
    ~MatchMessages() override
    {
        ReleaseMatch();
        ReleaseRoot();
        Thalk::MarrakDialBoxManager::DeleteInstance();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_gui.m_gui.Release();
        Chat().Clear();
    }

    static Thalk::ChatMessagesInfo& Chat() { return *Thalk::DataInfoManager::GetInstance()->GetChatMessagesInfo(); }

    // What the HUD's chat history shows, line by line.
    std::vector<std::string> History() const
    {
        std::vector<std::string> vstrLines;
        for (const auto* pLine : m_pMatch->GetHud()->GetMessageLog()->GetShownLines())
            vstrLines.push_back(Sdk::GetGuiShownText(GuiData::GetText(pLine->m_pWindow)));
        return vstrLines;
    }

    // The root in the match load, held in its first phase.
    void EnterMatchLoad()
    {
        InStep([&] { m_pRoot->PushState(new Thalk::CStateGameMatchLoad(), 0); });
    }

    static std::string BoxText(const char* szWindow)
    {
        CEGUI::Window* pWindow = GuiData::GetWindow(szWindow);
        std::string strText = pWindow ? Sdk::GetGuiShownText(pWindow->getText().c_str()) : std::string("<none>");
        if (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        return strText;
    }
    static bool IsOkBoxShown()
    {
        const CEGUI::Window* pBox = GuiData::GetWindow("OkDialBox");
        return pBox != nullptr && pBox->isVisible();
    }

    ::Test::CNullGameGui m_gui;
    ::Test::CLabelGuiHost m_boxHost;
    Thalk::CNetCommandManager m_net;
};

// The game center's state stores every notice, then hands it to the match:
// the HUD's history shows the information lines, as typed, but not the
// waiting room's, and the store keeps each line once.
TEST_F(MatchMessages, TheGameCentersInformationLinesShowInTheHudChat)
{
    struct CCase
    {
        const char* m_szName;
        int m_iRecipient;
        std::optional<int> m_oiInformation;
        bool m_bError;
        bool m_bShown;
    };
    const CCase akCases[] = {
        {"a plain notice", Messaging::INFORMATION, Messaging::NO_INFORMATION, false, true},
        {"a friend's status", Messaging::INFORMATION, Messaging::CONNEXION_STATUS_FRIEND, false, true},
        {"a waiting-room join", Messaging::INFORMATION, Messaging::PLAYER_WAITING_ROOM_JOIN, false, false},
        {"a waiting-room leave", Messaging::INFORMATION, Messaging::PLAYER_WAITING_ROOM_LEAVE, false, false},
        {"no information type", Messaging::INFORMATION, std::nullopt, false, false},
        {"a world line", Messaging::WORLD, Messaging::NO_INFORMATION, false, false},
        {"a failed notice", Messaging::INFORMATION, Messaging::NO_INFORMATION, true, false},
    };
    ASSERT_NE(m_pMatch->GetHud(), nullptr);
    std::vector<std::string> vstrExpected;
    std::size_t uiStored = 0;
    for (const CCase& kCase : akCases)
    {
        const std::string strText = std::string(kCase.m_szName) + ": #color#FF0000FF restart at 10 #/color";
        Thalk::GC::EventNotificationChatMessage kEvent;
        Messaging::ChatMessage& kChat = *kEvent.GetData().mutable_chatmessage();
        kChat.set_messagetext(strText);
        kChat.set_recipient(static_cast<Messaging::EChatRecipientType>(kCase.m_iRecipient));
        if (kCase.m_oiInformation)
            kChat.set_informationtype(static_cast<Messaging::EInformationType>(*kCase.m_oiInformation));
        if (kCase.m_bError)
        {
            Thalk::GC::GameCenterError kError;
            kError.kind = Thalk::GC::GameCenterError::ERROR_CALL_TIMEOUT;
            kEvent.SetError(kError);
        }
        else
        {
            Chat().OnNotificationChatMessage(kEvent);
            uiStored += kCase.m_iRecipient == Messaging::INFORMATION ? 1 : 0;
        }
        m_pMatch->OnMessage(&kEvent);
        if (kCase.m_bShown)
            vstrExpected.push_back(Sdk::EscapeGuiMarkup(strText));
        EXPECT_EQ(History(), vstrExpected) << kCase.m_szName;
    }
    const Thalk::ChatMessagesInfo::EntryList* pStored = Chat().GetChannelEntries(Messaging::INFORMATION);
    ASSERT_NE(pStored, nullptr);
    EXPECT_EQ(pStored->size(), uiStored);
}

// A network error while the match loads shows the box with the error's
// reason and ends the match; in any other state it is left alone.
TEST_F(MatchMessages, ANetworkErrorWhileTheMatchLoadsEndsTheMatchBehindABox)
{
    Thalk::CNetErrorDisconnected kFull("NO_MORE_PLAYERS");
    m_pRoot->SendMessage(&kFull, true);
    EXPECT_FALSE(m_pMatch->IsEnded()) << "outside the load";
    EXPECT_FALSE(IsOkBoxShown());

    EnterMatchLoad();
    ASSERT_TRUE(Sdk::IsKindOf<Thalk::CStateGameMatchLoad>(m_pRoot->GetState()));
    const std::size_t uiCommands = m_pRoot->GetNbCommands();
    m_pRoot->SendMessage(&kFull, true);
    EXPECT_TRUE(m_pMatch->IsEnded());
    EXPECT_EQ(m_pRoot->GetNbCommands(), uiCommands + 1) << "the unload is queued";
    ASSERT_TRUE(IsOkBoxShown());
    EXPECT_EQ(BoxText("OkDialBox/Bando/Titre"), "Network error");
    EXPECT_EQ(BoxText("OkDialBox/Text"), "The load failed: The game is full");

    // An error that gives no reason.
    ReleaseMatch();
    StartMatch();
    Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
    Thalk::CNetError kBare;
    m_pMatch->SendMessage(&kBare, false);
    EXPECT_TRUE(m_pMatch->IsEnded());
    ASSERT_TRUE(IsOkBoxShown());
    EXPECT_EQ(BoxText("OkDialBox/Text"), "The load failed: ");
}

// The level's comment opens the match once: its title and text in the OK
// box (texts named by a localised comment, else as written), its pop-up in
// the tutorial box; a comment without title or text shows no box.
TEST_F(MatchMessages, TheLevelsCommentOpensTheMatchOnce)
{
    struct CCase
    {
        const char* m_szName;
        Thalk::CLevelComment m_kComment;
        const char* m_szTitle; // null: no box
        const char* m_szText;
        const char* m_szPopup; // null: the tutorial box untouched
    };
    const CCase akCases[] = {
        {"a plain comment", {"Crypt", "Mind the spikes", "", false}, "Crypt", "Mind the spikes", nullptr},
        {"a localised comment", {"LEVEL_TITLE", "LEVEL_TEXT", "", true}, "The cellar", "Bring the chest home", nullptr},
        {"a title alone", {"Crypt", "", "", false}, nullptr, nullptr, nullptr},
        {"a text alone", {"", "Mind the spikes", "", false}, nullptr, nullptr, nullptr},
        {"a pop-up alone", {"", "", "Walk to the door", false}, nullptr, nullptr, "Walk to the door"},
    };
    for (const CCase& kCase : akCases)
    {
        ReleaseMatch();
        StartMatch();
        Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
        CEGUI::Window* pTutorial = GuiData::GetWindow("Match/TutorialBox/TutorialBoxTxt");
        ASSERT_NE(pTutorial, nullptr);
        Sdk::SetGuiText(*pTutorial, "before");
        m_pMatch->SetLevelComment(kCase.m_kComment);
        m_pMatch->Update(50);
        EXPECT_EQ(IsOkBoxShown(), kCase.m_szTitle != nullptr) << kCase.m_szName;
        if (kCase.m_szTitle != nullptr)
        {
            EXPECT_EQ(BoxText("OkDialBox/Bando/Titre"), kCase.m_szTitle) << kCase.m_szName;
            EXPECT_EQ(BoxText("OkDialBox/Text"), kCase.m_szText) << kCase.m_szName;
        }
        EXPECT_EQ(BoxText("Match/TutorialBox/TutorialBoxTxt"), kCase.m_szPopup ? kCase.m_szPopup : "before")
            << kCase.m_szName;
        if (kCase.m_szPopup != nullptr)
        {
            EXPECT_TRUE(GuiData::GetWindow("Match/TutorialBox")->isVisible()) << kCase.m_szName;
        }

        // Answered, it stays answered: later frames and steps show nothing again.
        Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
        m_pMatch->Update(50);
        m_pMatch->Step(50);
        EXPECT_FALSE(IsOkBoxShown()) << kCase.m_szName;
    }
}

// The level's box stays in front of what the HUD brings up after it, as the
// plates of heroes who enter the match later.
TEST_F(MatchMessages, TheLevelsBoxStaysInFrontOfTheWindowsShownAfterIt)
{
    Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
    m_pMatch->SetLevelComment({"Crypt", "Mind the spikes", "", false});
    m_pMatch->Update(50);
    ASSERT_TRUE(IsOkBoxShown());
    CEGUI::Window* pBox = GuiData::GetWindow("OkDialBox");
    CEGUI::Window* pParent = pBox->getParent();
    ASSERT_NE(pParent, nullptr);
    CEGUI::Window* pLater = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "ShownLater");
    pParent->addChild(pLater);
    pLater->activate();
    EXPECT_TRUE(pBox->isInFront(*pLater));
    pParent->destroyChild(pLater);
}
} // namespace
