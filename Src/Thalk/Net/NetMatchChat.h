#pragma once

#include "Thalk/Game/Actors/GameCenter/GameCenterChatHost.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <utility>

namespace Thalk
{
class CCharacter;
class CGuiChat;
class CNetEventChat;
class CNetManager;

// The match chat's host: the game center's part as the start menus have it,
// the typed lines sent on the match network, the HUD's chat history.
class CNetMatchChatHost : public CGameCenterChatHost
{
public:
    using CLineSink = std::function<void(const std::string& strMarkup)>;

    CNetMatchChatHost(CNetManager& kNet, CLineSink fnHistory, bool bLive)
        : m_kNet(kNet), m_fnHistory(std::move(fnHistory)), m_bLive(bLive)
    {
    }

    void SendMatchChat(std::int32_t iChannel, const std::string& strText) override;
    void AddMatchChatLine(const std::string& strMarkup) override;
    bool IsLiveMatch() const override { return m_bLive; }

private:
    CNetManager& m_kNet;
    CLineSink m_fnHistory;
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
