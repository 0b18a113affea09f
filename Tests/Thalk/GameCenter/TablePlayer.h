/*
 * Drives one scripted player through the matchmaking protocol in tests. The constructor declares
 * the message types it takes, connects over TLS and polls until connected. LogIn, Search and Join
 * then build a request and pass it to Ask, which sends it and polls until an answer or an
 * exception arrives. Deliveries stay in the client's list, where Ask looks from the point of
 * sending on and Notices looks from the start.
 */
#pragma once

#include "GC2Client/GameCenterTestHelpers.h"
#include "Support/GameCenter/ScriptedGameCenterServer.h"

#include "AccountManagementDialect.pb.h"
#include "DelvornMatchMakingDialect.pb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Test
{
// One player's connection to the scripted server over TLS, which takes
// the answers of the table's requests and the messages given to Accept.
class CPlayer
{
public:
    CPlayer(const GC2Client::TlsSettings& tls, const CScriptedGameCenterServer& server)
    {
        namespace Account = Thalk::GC::AccountManagement;
        namespace Match = Thalk::GC::Matchmaking;
        m_client.Accept<Account::LoginResponse>();
        m_client.Accept<Match::CreateGameResponse>();
        m_client.Accept<Match::ResponseSearchGame>();
        m_client.Accept<Match::GameParticipationResponse>();
        m_client.Accept<Match::GameCancelParticipationResponse>();
        // Ask also ends on this type, so a refused request comes back at once instead of waiting
        // for an answer that does not arrive.
        m_client.Accept<GC::Core::ServerException>();
        EXPECT_TRUE(m_client.Init(GC2Client::TRANSPORT_TLS, true, 1024, tls));
        m_client.Connect("127.0.0.1", server.Port());
        EXPECT_TRUE(m_client.PollUntil([&] { return m_client.m_iConnected > 0; }));
    }

    // Sends the request and waits for its answer (the first message of the
    // answer's type, or an exception), which it returns; notifications
    // meanwhile are kept aside.
    template <class TAnswer> TAnswer Ask(const google::protobuf::Message& request, std::string* pException = nullptr)
    {
        // Taken before sending, so an earlier message of the same type is not mistaken for this
        // answer.
        const std::size_t uiBefore = m_client.m_vDelivered.size();
        m_client.Send(request);
        // Holds the index plus one, so 0 can mean nothing found yet. With 3 messages before the
        // request and the answer at index 4, it becomes 5 and m_vDelivered[4] is read.
        std::size_t uiAnswer = 0;
        const auto answered = [&]
        {
            for (std::size_t i = uiBefore; i < m_client.m_vDelivered.size() && uiAnswer == 0; ++i)
                if (m_client.m_vDelivered[i].strType == TAnswer::descriptor()->name() ||
                    m_client.m_vDelivered[i].strType == GC::Core::ServerException::descriptor()->name())
                    uiAnswer = i + 1;
            return uiAnswer != 0;
        };
        EXPECT_TRUE(m_client.PollUntil(answered));
        TAnswer answer;
        // The failed wait is already recorded by the expectation above. Returning here keeps
        // uiAnswer - 1 from wrapping below zero.
        if (uiAnswer == 0)
            return answer;
        const CTestProtocolClient::CDelivery* pAnswer = &m_client.m_vDelivered[uiAnswer - 1];
        if (pAnswer->strType == GC::Core::ServerException::descriptor()->name())
        {
            GC::Core::ServerException exception;
            exception.ParseFromString(pAnswer->strBytes);
            // A caller that passes a string expects a possible refusal and gets the label. For
            // other callers the exception is a test failure. Both get a default answer back.
            if (pException != nullptr)
                *pException = exception.label();
            else
                ADD_FAILURE() << "server exception " << exception.label();
            return answer;
        }
        EXPECT_EQ(pAnswer->strType, TAnswer::descriptor()->name());
        answer.ParseFromString(pAnswer->strBytes);
        return answer;
    }

    std::uint32_t LogIn(const std::string& strLogin)
    {
        Thalk::GC::AccountManagement::LoginRequest login;
        login.set_login(strLogin);
        login.set_password("secret");
        return Ask<Thalk::GC::AccountManagement::LoginResponse>(login).id();
    }

    // The messages of that type received so far (notifications: nobody asks for them).
    template <class T> std::vector<T> Notices() const
    {
        // Nothing is removed from the list, so a second call returns the same messages again plus
        // those received since. Order of arrival is kept.
        std::vector<T> vNotices;
        for (const CTestProtocolClient::CDelivery& delivery : m_client.m_vDelivered)
            if (delivery.strType == T::descriptor()->name())
                vNotices.emplace_back().ParseFromString(delivery.strBytes);
        return vNotices;
    }

    std::vector<std::uint32_t> Search(bool bShowFull = true)
    {
        Thalk::GC::Matchmaking::RequestSearchGame search;
        search.set_showfull(bShowFull);
        const auto found = Ask<Thalk::GC::Matchmaking::ResponseSearchGame>(search);
        std::vector<std::uint32_t> vIds;
        for (const auto& game : found.gamedata())
            vIds.push_back(game.id());
        return vIds;
    }

    std::string Join(std::uint32_t uiGame)
    {
        Thalk::GC::Matchmaking::GameParticipationRequest join;
        join.set_idgame(uiGame);
        join.set_idhero(70);
        // Stays empty unless Ask met an exception, which is how the result is chosen: "joined 12"
        // for game 12, otherwise the exception's label.
        std::string strException;
        const auto answer = Ask<Thalk::GC::Matchmaking::GameParticipationResponse>(join, &strException);
        return strException.empty() ? "joined " + std::to_string(answer.idgame()) : strException;
    }

    CTestProtocolClient m_client;
};
} // namespace Test
