// Two game managers in one session on 127.0.0.1 run their lockstep: the
// commands their makers write leave with the turns and every peer executes
// the same ones at the same turn.
#include "NetTestSupport.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Net/Command/NetCommandExecution.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr std::uint32_t HOST_ID = 1;
constexpr std::uint32_t CLIENT_ID = 2;
constexpr std::uint32_t LAST_TURN = 20;

// Each player plays the hero of its own id; every executed command is kept
// with the turn it ran in.
class CTurnRecorder : public Thalk::INetCommandReceiver
{
public:
    void SetNet(const Thalk::CNetManager& kNet) { m_pNet = &kNet; }

    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        iHeroId = uiPlayer;
        return uiPlayer <= CLIENT_ID;
    }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand& kCommand) override
    {
        // The manager's turn is the one before the turn being executed.
        const std::uint32_t uiTurn = m_pNet->GetTurn() + 1;
        m_vstrLog.push_back(Sdk::Format("T%04u actor %d cmd %d %08x %08x", uiTurn, kCommand.m_idActor,
                                        kCommand.m_iCommand, kCommand.m_auiParams[0], kCommand.m_auiParams[1]));
        return true;
    }

    std::vector<std::string> UpTo(std::uint32_t uiTurn) const
    {
        std::vector<std::string> vstrOut;
        for (const std::string& strLine : m_vstrLog)
            if (std::stoul(strLine.substr(1, 4)) <= uiTurn)
                vstrOut.push_back(strLine);
        return vstrOut;
    }

    std::vector<std::string> m_vstrLog;

private:
    const Thalk::CNetManager* m_pNet = nullptr;
};

struct CModeCase
{
    const char* m_szName;
    bool m_bHostPulsed;
};

class LockstepSession : public testing::TestWithParam<CModeCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pair.Start());
        m_kHostHero.SetPlayerId(HOST_ID);
        m_kClientHero.SetPlayerId(CLIENT_ID);
        for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
        {
            pNet->SetHPModeAndTurnDuration(GetParam().m_bHostPulsed, 200);
            pNet->m_vstrEvents.clear();
        }
        m_kHostRecorder.SetNet(m_pair.Host());
        m_kClientRecorder.SetNet(m_pair.Client());
        m_pair.Host().SetCommandReceiver(&m_kHostRecorder);
        m_pair.Client().SetCommandReceiver(&m_kClientRecorder);
    }

    // One fixed step slot of the game loop: the gate, again at once while late.
    static void Step(NetTest::CTestNet& kNet)
    {
        bool bMayStep = true;
        bool bLate = false;
        do
            ASSERT_TRUE(kNet.UpdateSim(Thalk::CNetManager::STEP_MS, bMayStep, bLate));
        while (bLate && bMayStep);
    }

    NetTest::CSessionPair m_pair;
    Thalk::CHero m_kHostHero;
    Thalk::CHero m_kClientHero;
    CTurnRecorder m_kHostRecorder;
    CTurnRecorder m_kClientRecorder;
};

TEST_P(LockstepSession, BothPeersExecuteTheMadeCommandsAtTheSameTurn)
{
    m_pair.Host().ChangeSync(true);
    m_pair.Client().ChangeSync(true);
    int iFrame = 0;
    const bool bDone = m_pair.Pump(
        [&]
        {
            ++iFrame;
            // Each peer makes one command every few frames, through its makers.
            if (iFrame % 3 == 0)
                m_pair.Host().GetCommandMakers().MakeUseFx(&m_kHostHero, iFrame);
            if (iFrame % 5 == 0)
                m_pair.Client().GetCommandMakers().MakeGotoPos(&m_kClientHero, float(iFrame), -1.5f);
            if (iFrame % 7 == 0)
                m_pair.Client().GetCommandMakers().MakeStop(&m_kClientHero);
            Step(m_pair.Host());
            Step(m_pair.Client());
            return std::min(m_pair.Host().GetTurn(), m_pair.Client().GetTurn()) >= LAST_TURN;
        },
        15000);
    ASSERT_TRUE(bDone) << "turns " << m_pair.Host().GetTurn() << " and " << m_pair.Client().GetTurn();

    const std::vector<std::string> vstrHost = m_kHostRecorder.UpTo(LAST_TURN);
    EXPECT_EQ(m_kClientRecorder.UpTo(LAST_TURN), vstrHost);
    const auto fnCount = [&](const char* szPart)
    {
        return std::count_if(vstrHost.begin(), vstrHost.end(),
                             [&](const std::string& s) { return s.find(szPart) != std::string::npos; });
    };
    EXPECT_GT(fnCount("actor 1 cmd 4 "), 3) << "the host's commands ran";
    EXPECT_GT(fnCount("actor 2 cmd 2 "), 1) << "the client's go-to commands ran";
    EXPECT_GT(fnCount("actor 2 cmd 17 "), 1) << "the client's stops ran";
    // A classic host whose client stops holds its turns and counts the client late, not itself.
    if (!GetParam().m_bHostPulsed)
    {
        EXPECT_EQ(m_pair.Host().GetPlayerLateCount(CLIENT_ID), 0u);
        const std::uint32_t uiTurn = m_pair.Host().GetTurn();
        for (int i = 0; i < 40; ++i)
        {
            m_pair.Update();
            Step(m_pair.Host());
        }
        EXPECT_LE(m_pair.Host().GetTurn(), m_pair.Client().GetTurn() + m_pair.Host().GetTurnExecutionOffset())
            << "from turn " << uiTurn;
        EXPECT_GT(m_pair.Host().GetPlayerLateCount(CLIENT_ID), 0u);
        EXPECT_EQ(m_pair.Host().GetPlayerLateCount(HOST_ID), 0u);
    }
    // The synchronisation reached both peers' game states once.
    for (NetTest::CTestNet* pNet : {&m_pair.Host(), &m_pair.Client()})
        EXPECT_EQ(std::count(pNet->m_vstrEvents.begin(), pNet->m_vstrEvents.end(), "CStateMsgNetworkSyncSucceed"), 1);
}

// A manager in solo mode with its lockstep on, whose executed commands the
// recorder keeps.
class LockstepSolo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kNet.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
        m_kNet.SetSoloMode(true);
        m_kRecorder.SetNet(m_kNet);
        m_kNet.SetCommandReceiver(&m_kRecorder);
        m_kNet.ChangeSync(true);
    }

    ::Test::CScopedEnv m_kBindLoopback{"SKARVEL_NET_BIND_ADDRESS", "127.0.0.1"};
    NetTest::CTestNet m_kNet;
    CTurnRecorder m_kRecorder;
};

// Solo mode: the local turns run at every turn end, the commands made in
// turn 0 with turn 2, for the local player 0.
TEST_F(LockstepSolo, TheMadeCommandsRunTwoTurnsLater)
{
    Thalk::CHero kHero;
    kHero.SetPlayerId(0);
    ASSERT_TRUE(m_kNet.GetCommandMakers().MakeStop(&kHero));
    std::vector<std::uint32_t> vuiTurns;
    for (int i = 0; i < 9; ++i)
    {
        // As the game's loop: a frame starts with the late flag clear.
        bool bMayStep = false;
        bool bLate = false;
        ASSERT_TRUE(m_kNet.UpdateSim(Thalk::CNetManager::STEP_MS, bMayStep, bLate));
        EXPECT_TRUE(bMayStep);
        EXPECT_FALSE(bLate);
        vuiTurns.push_back(m_kNet.GetTurn());
    }
    // 200 ms turns of 50 ms steps: the first ends at the fifth step, then every fourth.
    EXPECT_EQ(vuiTurns, (std::vector<std::uint32_t>{0, 0, 0, 0, 1, 1, 1, 1, 2}));
    EXPECT_EQ(m_kRecorder.m_vstrLog, std::vector<std::string>{"T0002 actor 0 cmd 17 00000000 00000000"});
    EXPECT_TRUE(m_kNet.GetPendingCommands().empty());
}

// The manager thins its local list before the turn leaves: of three
// destinations made in one turn only the last one runs (no match: its hero
// is not walking, so it passes at once).
TEST_F(LockstepSolo, OnlyTheLastGotoPosOfATurnLeaves)
{
    for (const float fX : {1.0f, 2.0f, 3.0f})
    {
        Thalk::CNetCommand& kCommand = m_kNet.MakeCommand(Thalk::NETCMD_GOTOPOS);
        kCommand.SetFloat(0, fX);
        kCommand.SetFloat(1, 4.0f);
    }
    ASSERT_TRUE(m_kNet.RunToTurn(3));
    EXPECT_EQ(m_kRecorder.m_vstrLog, std::vector<std::string>{"T0002 actor 0 cmd 2 40400000 40800000"});
}

INSTANTIATE_TEST_SUITE_P(Modes, LockstepSession,
                         testing::Values(CModeCase{"HostPulsed", true}, CModeCase{"Classic", false}),
                         [](const testing::TestParamInfo<CModeCase>& kInfo) { return kInfo.param.m_szName; });
} // namespace
