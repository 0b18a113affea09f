/*
 * Lets a test drive the game's network manager inside one process and read back what it did.
 * CTestNet replaces the manager's outward hooks with recorders, so posted events, desync notices
 * and repair requests end up as strings a test can count. CSessionPair owns a facilitator, a host
 * and a client, and its Pump advances all three until a condition holds, since nothing moves
 * between the peers unless Update runs. Message and WithWord build raw little-endian buffers for
 * tests that work on bytes.
 */
#pragma once

#include "Sdk/Common/Log.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Net/LoopbackFacilitator.h"
#include "Sdk/Net/SessionHarness.h"
#include "Support/ScopedEnv.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NetTest
{
// A game network manager that keeps the events it posts and writes its log
// into memory.
class CTestNet : public Thalk::CNetCommandManager
{
public:
    CTestNet()
    {
        // The log writes to m_output and the base manager writes to the log, so CountLines and
        // Lines see what the manager itself reports.
        m_log.SetOutput(&m_output);
        SetLog(&m_log);
    }

    void PostEvent(Sdk::CStateMsg& message) override
    {
        // An entry starts with the class name. A chat adds its sender and text, and a channel of 0
        // or more adds the suffix: sender 2 on channel 0 ends in " (player 2, channel 0)". A
        // negative channel adds no suffix.
        std::string strEvent = message.GetClassDesc()->GetName();
        if (const auto* pChat = Sdk::DynamicCast<const Thalk::CNetEventChat>(&message))
        {
            strEvent += " " + pChat->m_strSenderName + ": " + pChat->m_strText;
            m_vChats.push_back({pChat->m_uiSenderId, pChat->m_iChannel, pChat->m_strText});
            if (pChat->m_iChannel >= 0)
                strEvent += " (player " + std::to_string(pChat->m_uiSenderId) + ", channel " +
                            std::to_string(pChat->m_iChannel) + ")";
        }
        if (const auto* pPing = Sdk::DynamicCast<const Thalk::CNetEventBlaze>(&message))
            m_vuiPingSenders.push_back(pPing->m_uiSenderId);
        m_vstrEvents.push_back(strEvent);
    }

    void PostGuiMessage(Sdk::CStateMsg& message) override
    {
        m_vstrGuiMessages.push_back(message.GetClassDesc()->GetName());
    }

    // Counts lines, not occurrences: a line that holds strPart twice still counts once.
    std::size_t CountLines(const std::string& strPart) const
    {
        std::size_t uiCount = 0;
        for (const std::string& strLine : m_output.Texts())
            uiCount += strLine.find(strPart) != std::string::npos ? 1 : 0;
        return uiCount;
    }
    std::vector<std::string> Lines() const { return m_output.Texts(); }
    // Every chat event posted: sender, channel, text.
    struct CChat
    {
        std::uint32_t m_uiSenderId;
        std::int32_t m_iChannel;
        std::string m_strText;
    };
    std::vector<CChat> m_vChats;
    void ClearLines() { m_output.m_lEntries.clear(); }

    // Players and pings a test decides.
    int GetPing(std::uint32_t uiIndex) override
    {
        // A fixed ping of 0 or more replaces the measured one for whatever player is asked about.
        // The default of -1 leaves the base class in charge, so 0 is a usable fixed value.
        return m_iFixedPing >= 0 ? m_iFixedPing : Thalk::CNetCommandManager::GetPing(uiIndex);
    }
    int GetAveragePing(std::uint32_t uiIndex) override
    {
        return m_iFixedPing >= 0 ? m_iFixedPing : Thalk::CNetCommandManager::GetAveragePing(uiIndex);
    }
    void AddSessionPlayer(std::uint32_t uiIndex, const std::string& strName)
    {
        // The qualified call goes straight to the Sdk base and bypasses virtual dispatch, so an
        // override of OnCreatePlayer further down the hierarchy does not run.
        Sdk::CNetManager::OnCreatePlayer(uiIndex, strName, nullptr, 0);
    }
    void SetHostFlag(bool bHost) { m_bHost = bHost; }
    // Runs the gate until the lockstep reached the turn (or gave up).
    bool RunToTurn(std::uint32_t uiTurn)
    {
        bool bMayStep = true;
        bool bLate = false;
        // The loop is bounded at 1000 calls of 50 ms, so a lockstep that waits for a peer ends the
        // loop instead of hanging the test. The result is true only on the exact turn: a manager
        // already past uiTurn returns false without an update.
        for (int i = 0; i < 1000 && GetTurn() < uiTurn; ++i)
            UpdateSim(50, bMayStep, bLate);
        return GetTurn() == uiTurn;
    }
    // The parameter words of the pending commands of one type.
    std::vector<std::array<std::uint32_t, 5>> PendingOfType(std::uint32_t uiType) const
    {
        std::vector<std::array<std::uint32_t, 5>> vWords;
        for (const Thalk::CNetCommand& command : GetPendingCommands())
            if (command.m_iCommand == std::int32_t(uiType))
                vWords.push_back(command.m_auiParams);
        return vWords;
    }

    // The state checksum a test decides (the game's own needs a match in play).
    bool ComputeCrc(Thalk::CNetCrc& kCrc) override
    {
        // Without a function set, the game's own computation runs. With one, the record counts as
        // computed, whatever the function wrote into it.
        if (!m_fnComputeCrc)
            return Thalk::CNetCommandManager::ComputeCrc(kCrc);
        m_fnComputeCrc(kCrc);
        return true;
    }
    void ShowDesyncBox() override { m_vstrEvents.push_back("DesyncBox"); }
    void PostSyncFailure(Thalk::CNetEventNetworkSyncFailure& event) override
    {
        // The number is how many players the event lists as out of sync, so "SyncFailure 1" means
        // one. The report text is overwritten by each later event, while the entries in
        // m_vstrEvents add up.
        m_vstrEvents.push_back("SyncFailure " + std::to_string(event.m_vstrDesyncPlayers.size()));
        m_strSyncFailureText = event.m_strReport;
    }
    void RepairPositions(bool bHeroes, bool bMonsters) override
    {
        // Only records the request; no position changes. Asking for both groups gives the single
        // entry "Repair heroes monsters".
        m_vstrEvents.push_back(std::string("Repair") + (bHeroes ? " heroes" : "") + (bMonsters ? " monsters" : ""));
    }

    int m_iFixedPing = -1;
    std::vector<std::uint32_t> m_vuiPingSenders;
    std::vector<std::string> m_vstrEvents;
    std::vector<std::string> m_vstrGuiMessages;
    std::function<void(Thalk::CNetCrc&)> m_fnComputeCrc;
    std::string m_strSyncFailureText;

private:
    // Declared before m_log, which holds a pointer to it: members are destroyed in reverse order,
    // so the log goes first.
    Test::CCaptureOutput m_output;
    Sdk::CLog m_log;
};

// A message of the given signature and size, zero-filled, with an optional
// u32 at offset 4.
inline std::vector<std::uint8_t> Message(std::uint32_t uiSignature, std::uint32_t uiSize)
{
    // The buffer holds at least four bytes while the signature is written, then takes its real
    // size. Message(15, 2) therefore yields the truncated bytes 0F 00.
    std::vector<std::uint8_t> vBytes(std::max<std::uint32_t>(uiSize, 4), 0);
    for (int i = 0; i < 4; ++i)
        vBytes[i] = static_cast<std::uint8_t>(uiSignature >> (8 * i));
    vBytes.resize(uiSize);
    return vBytes;
}

// Works on its own copy, so one base message can serve several variants. Bytes past the end are
// dropped: the value 0x01020304 at offset 6 of an 8-byte message writes 04 and 03 only.
inline std::vector<std::uint8_t> WithWord(std::vector<std::uint8_t> vBytes, std::size_t uiOffset, std::uint32_t uiValue)
{
    for (int i = 0; i < 4 && uiOffset + i < vBytes.size(); ++i)
        vBytes[uiOffset + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
    return vBytes;
}

// A host and a client of the game manager in one session on 127.0.0.1.
class CSessionPair
{
public:
    bool Start()
    {
        // The facilitator must be up first, because Prepare hands its port to both managers.
        if (!m_facilitator.Start())
            return false;
        const int iPort = Test::FreeUdpPort();
        m_pHost = std::make_unique<CTestNet>();
        if (!m_pHost->Init(nullptr, true, Sdk::CIPv4Address(127, 0, 0, 1), "Host", iPort, 10))
            return false;
        Prepare(*m_pHost);
        m_pHost->SetHostName("Session");
        if (!m_pHost->Connect())
            return false;
        // The client joins by the name "Session", so the host's session has to be listed before
        // the client connects. m_pClient is still null during this wait, and Update skips it.
        if (!Pump([&] { return m_facilitator.GetSessions().count("Session") == 1; }))
            return false;
        m_pClient = std::make_unique<CTestNet>();
        if (!m_pClient->Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "Client", 0, 10))
            return false;
        Prepare(*m_pClient);
        m_pClient->SetPortAllocation(0);
        m_pClient->SetJoinUrl("Session");
        if (!m_pClient->Connect())
            return false;
        // Each side must see both players. One side alone could be ahead of the other, and a test
        // would then start on half a session.
        return Pump([&]
                    { return m_pHost->GetSessionPlayers().size() == 2 && m_pClient->GetSessionPlayers().size() == 2; });
    }

    void Update()
    {
        m_facilitator.Update();
        for (CTestNet* pNet : {m_pHost.get(), m_pClient.get()})
            if (pNet != nullptr)
                pNet->Update(10);
    }
    bool Pump(const std::function<bool()>& condition, int iTimeoutMs = 3000)
    {
        return Test::PumpUntil([this] { Update(); }, condition, iTimeoutMs);
    }
    void Settle(int iMs)
    {
        // The condition never holds, so the pump runs for the whole time given. Its false result
        // is expected and ignored.
        Pump([] { return false; }, iMs);
    }

    CTestNet& Host() { return *m_pHost; }
    CTestNet& Client() { return *m_pClient; }

private:
    void Prepare(CTestNet& net)
    {
        net.SetFacilitatorAddress("127.0.0.1");
        net.SetFacilitatorPort(m_facilitator.GetPort());
    }

    // Declared first so that the bind address is set before the facilitator and the managers
    // exist. In the reverse order of destruction the client goes first, then the host, then the
    // facilitator, and this setting last.
    Test::CScopedEnv m_bindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    Test::CLoopbackFacilitator m_facilitator;
    std::unique_ptr<CTestNet> m_pHost;
    std::unique_ptr<CTestNet> m_pClient;
};
} // namespace NetTest
