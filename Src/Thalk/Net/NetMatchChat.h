#pragma once

#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"

#include <cstdint>
#include <list>
#include <string>

namespace Thalk
{
class CCharacter;
class CGuiChat;
class CGuiHistoryBox;
class CNetEventChat;
class CNetManager;

// The match chat's host: the game center's part as the start menus have it,
// the typed lines sent on the match network, the HUD's history box.
class CNetMatchChatHost : public CGameCenterChatHost
{
public:
    CNetMatchChatHost(CNetManager& kNet, CGuiHistoryBox* pHistory, bool bLive)
        : m_kNet(kNet), m_pHistory(pHistory), m_bLive(bLive)
    {
    }

    void SendMatchChat(std::int32_t iChannel, const std::string& strText) override;
    CGuiHistoryBox* GetMatchChatHistory() override { return m_pHistory; }
    bool IsLiveMatch() const override { return m_bLive; }

private:
    CNetManager& m_kNet;
    CGuiHistoryBox* m_pHistory = nullptr;
    bool m_bLive = false;
};

// The match chat on the network: a typed line goes out as the text and its
// channel only; a received one shows under the hero of the player who sent
// it, looked up by the sender's network id, so a name typed into the text is
// only text. A team line from the other team, a line of a sender without a
// hero and a line longer than the chat holds are dropped.
class CNetMatchChat
{
public:
    // The match chat's channels: 0 All, 1 Team, 2 Traitor, 3 Special.
    static constexpr std::int32_t MAX_CHANNEL = 3;

    struct SLine
    {
        std::string m_strHeroName;
        std::int32_t m_iSenderTeam = 0;
        std::int32_t m_iChannel = 0;
        std::string m_strText;
    };

    // The line a chat event of that sender, channel and text makes among the heroes (the hero whose
    // character id is the sender's player id); false for none. A chat text
    // without a channel (the console's) is on channel 0.
    static bool Resolve(std::uint32_t uiSenderId, std::int32_t iChannel, const std::string& strText,
                        const std::list<CCharacter*>& heroes, SLine& kLine);
    // The event's line in the match chat's history; false when dropped.
    static bool Show(const CNetEventChat& event, const std::list<CCharacter*>& heroes, std::int32_t iLocalTeam,
                     CGuiChat& kChat);
};
} // namespace Thalk
