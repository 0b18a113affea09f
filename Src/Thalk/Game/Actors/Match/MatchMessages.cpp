// The match actor's own messages, before its state hears them: the game
// center's information notices and the network errors of the match load.
#include "Sdk/Common/Assert.h"
#include "Thalk/DataInfo/ChatMessagesInfo.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/StateGameMatchLoad.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Net/NetEvents.h"

#include <string>

namespace Thalk
{
namespace
{
// The notices the match shows: information lines of the game center, but
// not the waiting room's comings and goings.
bool IsShownNotice(const GC::Messaging::NotificationChatMessage& kNotification)
{
    if (!kNotification.has_chatmessage())
        return false;
    const GC::Messaging::ChatMessage& kChat = kNotification.chatmessage();
    if (!kChat.has_recipient() || !kChat.has_messagetext() || !kChat.has_informationtype())
        return false;
    return kChat.recipient() == GC::Messaging::INFORMATION &&
           kChat.informationtype() != GC::Messaging::PLAYER_WAITING_ROOM_JOIN &&
           kChat.informationtype() != GC::Messaging::PLAYER_WAITING_ROOM_LEAVE;
}

bool IsRootInMatchLoad()
{
    const CActorGame* pRoot = GetActorGame();
    return pRoot != nullptr && Sdk::IsKindOf<CStateGameMatchLoad>(pRoot->GetState());
}

std::string Localised(MarrakDialBoxManager& kBoxes, const std::string& strLabel)
{
    return strLabel.empty() ? std::string() : std::string(kBoxes.GetLocalisedText(strLabel, nullptr).c_str());
}
} // namespace

void CActorMatch::OnMessage(Sdk::CStateMsg* pMessage)
{
    CActor::OnMessage(pMessage);
    if (const auto* pNotice = Sdk::DynamicCast<GC::EventNotificationChatMessage>(pMessage))
        ShowInformationNotice(*pNotice);
    else if (const auto* pError = Sdk::DynamicCast<CNetError>(pMessage); pError && IsRootInMatchLoad())
        EndOnLoadNetworkError(*pError);
}

// The game-center state has stored the notice before it hands it on: the
// HUD shows the stored line, as the start menus do, and it is kept once.
void CActorMatch::ShowInformationNotice(const GC::EventNotificationChatMessage& kEvent)
{
    CGuiChat* pChat = m_pHud ? m_pHud->GetChat() : nullptr;
    if (pChat == nullptr || kEvent.HasError() || !IsShownNotice(kEvent.GetData()))
        return;
    const ChatMessagesInfo* pChatMessagesInfo = DataInfoManager::GetInstance()->GetChatMessagesInfo();
    SDK_ASSERT_TEXT(pChatMessagesInfo != nullptr, "pChatMessagesInfo", "Failed to retrieve chat messages info.");
    ChatEntry kEntry;
    if (pChatMessagesInfo == nullptr || !pChatMessagesInfo->GetChannelEntry(GC::Messaging::INFORMATION, &kEntry))
        return;
    const CGuiChat::SMessage kMessage = CGameCenterChatHost::ToChatMessage(kEntry);
    pChat->AddMessage(&kMessage);
}

// The box outlives the match, which the unload deletes right after.
void CActorMatch::EndOnLoadNetworkError(const CNetError& kError)
{
    MarrakDialBoxManager& kBoxes = *MarrakDialBoxManager::GetInstance();
    const std::string strText = Localised(kBoxes, "NETWORK_ERROR") + ": " + Localised(kBoxes, kError.m_strMessage);
    kBoxes.ShowOkDialBox<CDialBoxOwner>(nullptr, nullptr, Localised(kBoxes, "TITLE_NETWORK_ERROR"), strText, false,
                                        false, nullptr);
    OnMatchEnd();
}

// The level's opening words as the match starts: its title and text in the
// OK box, its pop-up in the tutorial box with the player's key names. A
// localised comment names texts; a plain one is shown as written.
void CActorMatch::ShowLevelComment() const
{
    const CLevelComment& kComment = m_kLevelComment;
    if (!kComment.m_strTitle.empty() && !kComment.m_strText.empty())
        MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CDialBoxOwner>(
            nullptr, nullptr, kComment.m_strTitle, kComment.m_strText, false, kComment.m_bLocalized, nullptr);
    if (kComment.m_strPopup.empty())
        return;
    CGuiGameHost* pHost = GetGuiGameHost();
    if (kComment.m_bLocalized && pHost != nullptr)
    {
        pHost->SetTutorialBoxText(kComment.m_strPopup, pHost->GetTextParameters());
        pHost->SetTutorialBoxVisible(true);
        return;
    }
    GameEventsManager::GetInstance().SetTutorialBoxText(kComment.m_strPopup);
    GameEventsManager::GetInstance().SetTutorialBoxVisible(true);
}
} // namespace Thalk
