#pragma once

#include "Support/GameCenter/GameCenterTestServer.h"

#include "DelvornHeroData.pb.h"
#include "packet.pb.h"

#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Test
{
// One request as the scripted server sees it, and what it may say back.
class CScriptedExchange
{
public:
    CScriptedExchange(CGameCenterTestConnection& connection, const GC::Core::Packet& request)
        : m_connection(connection), m_request(request)
    {
    }

    const GC::Core::Packet& Request() const { return m_request; }
    template <class T> T Parse() const
    {
        T message;
        message.ParseFromString(m_request.message());
        return message;
    }
    int ConnectionIndex() const { return m_connection.Index(); }

    // The answer, under the request's token.
    void Answer(const google::protobuf::Message& response);
    // A message nobody asked for (token 0).
    void Push(const google::protobuf::Message& notification);
    // Ready-made frames (CGameCenterTestConnection::Frame of PacketBytes) in one
    // write; false once the connection is gone or the server is stopping.
    bool WriteRaw(const std::string& strFrames)
    {
        return !m_connection.IsStopping() && m_connection.WriteRaw(strFrames);
    }
    // A server exception under the request's token.
    void Throw(const std::string& strLabel, std::uint32_t uiCode = 1, const std::string& strArg1 = "",
               const int* piIntArg1 = nullptr);
    // Closes the connection abruptly after this request.
    void Drop() { m_bDrop = true; }
    bool IsDropped() const { return m_bDrop; }

private:
    CGameCenterTestConnection& m_connection;
    const GC::Core::Packet& m_request;
    bool m_bDrop = false;
};

// A game-center server on loopback that answers requests by type: a small
// world (the account "alice" with password "secret", Alice id 7, two heroes,
// two games, two friends, news, equipment; groups and chat on request; a
// game end for the statistics of a game, worth 10 per hero to team 1 and 5
// to team 2). A second player, Bob, has two heroes (80 and 81), whose
// statistics and rewards it gives; Mallory is Alice's ignored user. A channel
// line is answered and sent back to the channel; Alice's first one is
// followed by the world's chatter: an
// administrator's and a moderator's world lines, a friend's group line, the
// ignored user's world line, a friend's notice, a server-restart notice and a
// line of a player whose name and text are markup.
// Requests without a reaction are read and never answered. Reactions run on
// the server's thread; a test may replace them at any time.
class CScriptedGameCenterServer
{
public:
    using Reaction = std::function<void(CScriptedExchange&)>;

    static constexpr std::uint32_t ALICE_ID = 7;
    static constexpr std::uint32_t BOB_ID = 8;
    static constexpr std::uint32_t CAROL_ID = 9;
    static constexpr std::uint32_t ALICE_MONEY = 1200;
    static constexpr std::uint32_t GAME_ID = 501;
    static constexpr std::uint32_t MALLORY_ID = 10;
    static constexpr std::uint32_t ADMIN_ID = 11;
    static constexpr std::uint32_t MODERATOR_ID = 12;
    static constexpr std::uint32_t HOSTILE_ID = 13;
    static constexpr std::uint32_t BOB_HEROES[2] = {80, 81};
    static constexpr const char* HOSTILE_NAME = "[colour='FFFF0000']#color#FF0000FFEve";
    static constexpr const char* HOSTILE_TEXT = "#/color#[font='Big'] <b>&amp;";

    explicit CScriptedGameCenterServer(const CTestServerCertificate* pCertificate);

    // A hero of the small world: class 1, its weapon "3".
    static void FillWorldHero(Thalk::GC::Hero::Hero& hero, std::uint32_t uiId, const std::string& strName);

    std::string Port() const { return m_pServer->Port(); }
    int AcceptedConnections() const { return m_pServer->AcceptedConnections(); }

    // Replaces the reaction to a request type (its short name); null: no answer.
    void On(const std::string& strRequestType, Reaction reaction);
    // The types of the requests received so far, in order, on every connection.
    std::vector<std::string> ReceivedTypes() const;
    int CountReceived(const std::string& strType) const;
    // The last request of that type as received (a default message when none came).
    template <class T> T LastReceived() const
    {
        T message;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_mapLastPayloads.find(T::descriptor()->name());
        if (it != m_mapLastPayloads.end())
        {
            message.ParseFromString(it->second);
        }
        return message;
    }

private:
    void Serve(CGameCenterTestConnection& connection);
    void AddDefaultReactions();

    mutable std::mutex m_mutex;
    std::map<std::string, Reaction> m_mapReactions;
    std::vector<std::string> m_vReceivedTypes;
    std::map<std::string, std::string> m_mapLastPayloads;
    bool m_bChatterSent = false;
    std::unique_ptr<CGameCenterTestServer> m_pServer;
};
} // namespace Test
