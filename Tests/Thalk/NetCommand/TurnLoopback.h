/*
 * Runs several turn engines against each other in one process, without sockets. Each peer is the
 * link of its own engine: what the engine sends goes into one queue shared by the session, and the
 * engine's session update takes out the packets addressed to that peer and feeds them back in.
 * Frame steps the peers one after another and can give them random commands. The commands that ran
 * end up in a text log per peer, which a test compares up to the turn that all peers have reached.
 */
#pragma once

#include "Thalk/Net/Command/NetTurnEngine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Test
{
// A receiver that plays hero 100 + player for every player and writes
// every command that runs, with its turn, into one execution log.
class CRecordingCommandReceiver : public Thalk::INetCommandReceiver
{
public:
    // Supplies the turn written in front of each log line; while it is unset the lines say turn 0.
    std::function<std::uint32_t()> m_fnTurn;
    std::vector<std::string> m_vstrLog;

    void RecordCommand(const Thalk::CNetCommand& kCommand) override
    {
        // A line reads like "T12 a101 c4 p7". The turn must stay directly behind the T, because
        // LogUpTo parses it from the second character.
        m_vstrLog.push_back("T" + std::to_string(m_fnTurn ? m_fnTurn() : 0) + " a" +
                            std::to_string(kCommand.m_idActor) + " c" + std::to_string(kCommand.m_iCommand) + " p" +
                            std::to_string(kCommand.m_auiParams[0]));
    }
    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        iHeroId = 100 + uiPlayer;
        return true;
    }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand&) override { return true; }
};

// Peers of one session inside the process: every send is queued and reaches
// its peer inside that peer's session update, unless fnDrop drops it.
class CTurnLoopback
{
public:
    struct CPacket
    {
        std::uint8_t m_uiFrom;
        std::uint8_t m_uiTo;
        std::vector<std::uint8_t> m_vuiBytes;
    };

    class CPeer : public Thalk::INetTurnLink
    {
    public:
        CPeer(CTurnLoopback& kNet, std::uint8_t uiId)
            : m_kNet(kNet), m_uiId(uiId), m_kEngine(*this, m_kReceiver, nullptr)
        {
            // Logs one past the engine's current turn. The lambda holds this, so a peer must stay
            // at its address.
            m_kReceiver.m_fnTurn = [this] { return m_kEngine.GetCurrentTurn() + 1; };
        }
        void SendTurnData(std::uint8_t uiPlayer, const std::uint8_t* pData, std::size_t uiSize) override
        {
            m_kNet.Queue(m_uiId, uiPlayer, pData, uiSize);
        }
        void SendTurnDataToOthers(const std::uint8_t* pData, std::size_t uiSize) override
        {
            for (const std::uint8_t uiPlayer : m_kNet.m_vuiPlayers)
            {
                if (uiPlayer != m_uiId)
                    m_kNet.Queue(m_uiId, uiPlayer, pData, uiSize);
            }
        }
        std::uint8_t GetTurnLocalPlayer() const override { return m_uiId; }
        // The first player in the list hosts, so the list must not be empty.
        std::uint8_t GetTurnHost() const override { return m_kNet.m_vuiPlayers.front(); }
        const std::vector<std::uint8_t>& GetTurnPlayers() const override { return m_kNet.m_vuiPlayers; }
        bool IsTurnSessionConnected() const override { return m_kNet.m_bConnected; }
        bool UpdateTurnSession() override
        {
            m_kNet.Deliver(m_uiId);
            return true;
        }
        void OnTurnSyncSucceed() override { ++m_iSyncSucceeded; }
        bool IsTurnHostLost() const override { return m_bHostLost; }
        void OnTurnHostLost() override
        {
            ++m_iHostLostEnds;
            m_kEngine.ChangeSync(false);
        }

        CTurnLoopback& m_kNet;
        std::uint8_t m_uiId;
        // Declared before the engine, which is given this receiver when it is built; members are
        // built in this order and destroyed in reverse, so the receiver outlives the engine.
        CRecordingCommandReceiver m_kReceiver;
        Thalk::CNetTurnEngine m_kEngine;
        int m_iSyncSucceeded = 0;
        // The data cache's host-lost flag, and the matches it ended.
        bool m_bHostLost = false;
        int m_iHostLostEnds = 0;
    };

    // Players 1..uiCount; player 1 hosts.
    CTurnLoopback(std::size_t uiCount, const Thalk::CNetTurnSettings& kSettings)
    {
        // The list is filled before the first peer exists, so every engine sees all players from
        // the moment its sync starts.
        for (std::size_t i = 0; i < uiCount; ++i)
            m_vuiPlayers.push_back(static_cast<std::uint8_t>(i + 1));
        for (const std::uint8_t uiPlayer : m_vuiPlayers)
        {
            m_vpPeers.push_back(std::make_unique<CPeer>(*this, uiPlayer));
            m_vpPeers.back()->m_kEngine.SetSettings(kSettings);
            m_vpPeers.back()->m_kEngine.ChangeSync(true);
        }
    }

    // Counts from 0 while player ids count from 1: player 3 is Peer(2).
    CPeer& Peer(std::size_t i) { return *m_vpPeers[i]; }
    std::size_t Count() const { return m_vpPeers.size(); }

    void Queue(std::uint8_t uiFrom, std::uint8_t uiTo, const std::uint8_t* pData, std::size_t uiSize)
    {
        CPacket kPacket{uiFrom, uiTo, std::vector<std::uint8_t>(pData, pData + uiSize)};
        // The filter sees a packet before it is queued, once per receiver, so a broadcast can be
        // lost for one peer and reach the others.
        if (m_fnDrop && m_fnDrop(kPacket))
        {
            ++m_iDropped;
            return;
        }
        m_vkQueue.push_back(std::move(kPacket));
    }
    void Deliver(std::uint8_t uiTo)
    {
        // The peer's packets are taken out first, in the order they were sent. An engine may send
        // while it receives, and that adds to m_vkQueue, which would invalidate the iterators if
        // both happened in one loop.
        std::vector<CPacket> vkMine;
        for (auto it = m_vkQueue.begin(); it != m_vkQueue.end();)
        {
            if (it->m_uiTo == uiTo)
            {
                vkMine.push_back(std::move(*it));
                it = m_vkQueue.erase(it);
            }
            else
                ++it;
        }
        // Relies on player ids being the position in m_vpPeers plus one.
        for (const CPacket& kPacket : vkMine)
            Peer(uiTo - 1u).m_kEngine.ReceiveMessage(kPacket.m_uiFrom, kPacket.m_vuiBytes.data(),
                                                     kPacket.m_vuiBytes.size());
    }

    // One frame of one fixed step on every peer, each making its random
    // commands first (a GotoPos-like Stop with a tag, for its own hero).
    void Frame(std::mt19937* pRandom = nullptr)
    {
        for (auto& pPeer : m_vpPeers)
        {
            // All peers draw from one generator, so the same seed gives the same draws; the tag
            // takes a second draw only when a command is made.
            if (pRandom != nullptr && (*pRandom)() % 3 == 0)
            {
                Thalk::CNetCommand kCommand;
                kCommand.m_iCommand = Thalk::NETCMD_STOP;
                kCommand.m_idActor = 100 + pPeer->m_uiId;
                kCommand.m_auiParams[0] = (*pRandom)();
                pPeer->m_kEngine.AddLocalCommand(kCommand);
            }
            // Peers run in id order, so what player 1 sends can reach player 2 within this frame,
            // but an answer waits for the next.
            Thalk::RunLockstepFrame(pPeer->m_kEngine, 1, 50, [] {});
        }
    }
    std::uint32_t MinTurn() const
    {
        // Starts at the largest value so that the first peer replaces it; without peers that value
        // is returned.
        std::uint32_t uiMin = UINT32_MAX;
        for (const auto& pPeer : m_vpPeers)
            uiMin = std::min(uiMin, pPeer->m_kEngine.GetCurrentTurn());
        return uiMin;
    }
    // Every peer's log up to the turn all of them reached.
    std::vector<std::string> LogUpTo(std::size_t i, std::uint32_t uiTurn)
    {
        std::vector<std::string> vstrOut;
        for (const std::string& strLine : Peer(i).m_kReceiver.m_vstrLog)
        {
            // For "T12 a101 ..." stoul reads 12 and stops at the space.
            if (std::stoul(strLine.substr(1)) <= uiTurn)
                vstrOut.push_back(strLine);
        }
        return vstrOut;
    }

    std::vector<std::uint8_t> m_vuiPlayers;
    std::vector<std::unique_ptr<CPeer>> m_vpPeers;
    std::vector<CPacket> m_vkQueue;
    // Returns true for a packet to lose; while it is empty nothing is dropped.
    std::function<bool(const CPacket&)> m_fnDrop;
    int m_iDropped = 0;
    bool m_bConnected = true;
};
} // namespace Test
