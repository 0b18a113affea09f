/*
 * Hands typed chat lines to the network manager and turns received chat events into lines of the
 * chat window. Show has Resolve build the line from the event and the current heroes, and passes
 * it to the chat only when Resolve accepts it. Both are static and keep nothing between calls, so
 * the caller supplies the hero list and the local team each time.
 */
#include "Thalk/Net/NetMatchChat.h"

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Net/NetEvents.h"
#include "Thalk/Net/NetManager.h"

#include <algorithm>

namespace Thalk
{
void CNetMatchChatHost::SendMatchChat(std::int32_t iChannel, const std::string& strText)
{
    m_kNet.SendMatchChat(iChannel, strText);
}

void CNetMatchChatHost::AddMatchChatLine(const std::string& strMarkup)
{
    // The history sink is optional: calling an empty std::function would throw, so without one the
    // line is dropped.
    if (m_fnHistory)
        m_fnHistory(strMarkup);
}

bool CNetMatchChat::Resolve(std::uint32_t uiSenderId, std::int32_t iChannel, const std::string& strText,
                            const std::list<CCharacter*>& heroes, SLine& kLine)
{
    // A channel byte no chat sends (0 All to 3 Special; none for the console's texts) is forged.
    if (uiSenderId == 0 || strText.size() > CGuiChat::MAX_TEXT_BYTES || iChannel < -1 || iChannel > MAX_CHANNEL)
        return false;
    const auto it =
        std::find_if(heroes.begin(), heroes.end(),
                     [&](const CCharacter* pHero)
                     { return pHero != nullptr && pHero->GetCharacterId() == static_cast<std::int32_t>(uiSenderId); });
    if (it == heroes.end())
        return false;
    // A player's hero shows under its player's name, as over its head and in the kill feed.
    const auto* pHero = Sdk::DynamicCast<CHero>(*it);
    // kLine is written only from here on, once every check has passed; a false return leaves the
    // caller's line untouched.
    kLine.m_strHeroName = pHero != nullptr && !pHero->GetLogin().empty() ? pHero->GetLogin() : (*it)->GetName();
    kLine.m_iSenderTeam = (*it)->GetTeam();
    kLine.m_iChannel = std::max(iChannel, 0);
    kLine.m_strText = strText;
    return true;
}

bool CNetMatchChat::Show(const CNetEventChat& event, const std::list<CCharacter*>& heroes, std::int32_t iLocalTeam,
                         CGuiChat& kChat)
{
    SLine kLine;
    return Resolve(event.m_uiSenderId, event.m_iChannel, event.m_strText, heroes, kLine) &&
           kChat.AddMatchLine(kLine.m_strHeroName, kLine.m_iSenderTeam, iLocalTeam, kLine.m_iChannel, kLine.m_strText);
}
} // namespace Thalk
