/*
 * Checks how the network manager takes its settings, from start-up values to changes made while
 * the lockstep runs. Init reads a "Net" tree and the script variables, and ApplyNetSettings takes
 * the parameters of command 19. The console's NetSettings and the host's adaptation to the pings
 * only put such a command in the pending list, so the tests read it there and apply it by hand to
 * see its effect. The fixture keeps one script and one manager per test, and variables, log lines
 * and applied values carry over from one step of a test to the next.
 */
#include "NetTestSupport.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Script/Script.h"
#include "Sdk/Utility/Any.h"
#include "Support/TempDir.h"
#include "Thalk/App/GameScript.h"

#include <gtest/gtest.h>

namespace
{
using NetTest::CTestNet;
constexpr std::uint32_t KEEP = Thalk::CNetManager::KEEP;

// Builds a "Net" node with one integer child per pair. A key left out of the list is absent from
// the tree, so Init gives it its default. The caller owns the tree and passes InitWith a plain
// pointer to it.
std::unique_ptr<Sdk::CDataTree> NetNode(const std::vector<std::pair<std::string, int>>& vValues)
{
    auto pNode = std::make_unique<Sdk::CDataTree>("Net");
    for (const auto& [strName, iValue] : vValues)
    {
        auto pChild = std::make_unique<Sdk::CDataTree>(strName);
        pChild->SetInt(iValue);
        pNode->AddChild(std::move(pChild));
    }
    return pNode;
}

class NetSettingsTest : public testing::Test
{
protected:
    // A variable stays in the fixture's script, so it takes part in each later use of that script
    // within the same test.
    void SetVariable(const std::string& strName, int iValue)
    {
        Sdk::CAny value;
        value = iValue;
        m_script.SetVariable(strName, value);
    }
    // Settings only: no socket is opened.
    bool InitWith(const Sdk::CDataTree* pNode)
    {
        // The script is attached first because Init looks up the variables that override the
        // defaults.
        m_net.SetGameScript(&m_script);
        return m_net.Init(pNode, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0);
    }

    // Declared before the manager, so it is destroyed after it: the manager is given this script's
    // address.
    Thalk::CGameScript m_script;
    CTestNet m_net;
};

TEST_F(NetSettingsTest, WithoutANodeEveryKeyHasItsDefault)
{
    ASSERT_TRUE(InitWith(nullptr));
    EXPECT_EQ(m_net.GetHostUrl().m_usPort, 2132u);
    EXPECT_TRUE(m_net.IsHPMode());
    EXPECT_EQ(m_net.GetTurnExecutionOffset(), 2u);
    EXPECT_EQ(m_net.GetTurnDuration(), 200u);
    EXPECT_EQ(m_net.GetResendDuration(), 600u);
    EXPECT_EQ(m_net.GetFacilitatorPort(), 12227);
    EXPECT_EQ(m_net.GetSendFlags(), 50u);
    EXPECT_EQ(m_net.GetPortAllocation(), 1);
    EXPECT_FALSE(m_net.IsSoloMode());
    EXPECT_FALSE(m_net.IsHostForwardMode());
    EXPECT_EQ(m_net.GetDebugLevel(), 0);

    // The script variables win over the defaults.
    SetVariable("NetPort", 4321);
    SetVariable("UsePacketReliable", 0);
    SetVariable("FacilitatorPort", 999);
    SetVariable("NetDebugLevel", 3);
    ASSERT_TRUE(InitWith(nullptr));
    EXPECT_EQ(m_net.GetHostUrl().m_usPort, 4321u);
    // 50 is 0x32; with UsePacketReliable at 0 the bit 0x20 is clear, which leaves 0x12, or 18.
    EXPECT_EQ(m_net.GetSendFlags(), 18u);
    EXPECT_EQ(m_net.GetFacilitatorPort(), 999);
    EXPECT_EQ(m_net.GetDebugLevel(), 3);
    // The first Init ran at level 0, so only the second one wrote this line.
    EXPECT_EQ(m_net.CountLines("Net debug level : BatchMsg"), 1u);
}

TEST_F(NetSettingsTest, TurnDurationIsRoundedToTheStepOnlyInHostPulsedMode)
{
    struct CCase
    {
        int iHPMode;
        int iTurnDuration;
        std::uint32_t uiExpected;
    };
    // With the 50 ms step, 230 becomes 250 in host-pulsed mode and stays 230 in classic mode,
    // while 250 and 2000 are multiples already. 20, -5 and 2001 are out of bounds and give the
    // default 200, not the nearest bound and not the value of the case before.
    for (const CCase& testCase : {CCase{1, 230, 250}, CCase{0, 230, 230}, CCase{1, 250, 250}, CCase{1, 2000, 2000},
                                  CCase{1, 20, 200}, CCase{0, 2001, 200}, CCase{1, -5, 200}})
    {
        const auto pNode = NetNode({{"HPMode", testCase.iHPMode}, {"TurnDuration", testCase.iTurnDuration}});
        ASSERT_TRUE(InitWith(pNode.get()));
        EXPECT_EQ(m_net.GetTurnDuration(), testCase.uiExpected) << testCase.iTurnDuration;
    }
    // The word after the number matters: without it the text for 20 would also be found in the
    // line for 2001.
    EXPECT_EQ(m_net.CountLines("TurnDuration 20 ignored"), 1u);
    EXPECT_EQ(m_net.CountLines("TurnDuration 2001 ignored"), 1u);
    // A resend duration of 0 is a valid setting and is not replaced by the default 600.
    const auto pNode = NetNode({{"ResendDuration", 0}, {"TurnExecutionOffset", 4}});
    ASSERT_TRUE(InitWith(pNode.get()));
    EXPECT_EQ(m_net.GetResendDuration(), 0u);
    EXPECT_EQ(m_net.GetTurnExecutionOffset(), 4u);
}

TEST_F(NetSettingsTest, NetSettingsKeepValuesAndIgnoreWhatIsOutOfBounds)
{
    const auto pNode = NetNode({{"HPMode", 0}});
    ASSERT_TRUE(InitWith(pNode.get()));
    // The third parameter is a loss in percent, kept as a fraction: 20 becomes 0.2.
    m_net.ApplyNetSettings(KEEP, KEEP, 150, KEEP);
    EXPECT_FLOAT_EQ(m_net.GetLossProbability(), 1.0f) << "150 % is clamped to the whole";
    m_net.ApplyNetSettings(KEEP, KEEP, 0x1FF, KEEP);
    EXPECT_FLOAT_EQ(m_net.GetLossProbability(), 1.0f) << "only the low byte counts; 255 keeps";
    m_net.ApplyNetSettings(KEEP, KEEP, 20, KEEP);
    EXPECT_FLOAT_EQ(m_net.GetLossProbability(), 0.2f);
    EXPECT_EQ(m_net.GetTurnDuration(), 200u);
    EXPECT_EQ(m_net.GetResendDuration(), 600u);

    struct CCase
    {
        std::uint32_t uiTurn;
        std::uint32_t uiResend;
        std::uint32_t uiExpectedTurn;
        std::uint32_t uiExpectedResend;
    };
    // The order of the cases counts, since an ignored value leaves what the case before had set.
    // 49 and 99 keep 50 and 100; 2001 and 60001 keep 2000 and 60000. Then a turn of 0 is ignored
    // while a resend of 0 is taken, so the resend of 1 that follows, also ignored, leaves 0.
    for (const CCase& testCase : {CCase{50, 100, 50, 100}, CCase{49, 99, 50, 100}, CCase{2000, 60000, 2000, 60000},
                                  CCase{2001, 60001, 2000, 60000}, CCase{0, 0, 2000, 0}, CCase{0xFFFFFFFE, 1, 2000, 0},
                                  CCase{170, 600, 170, 600}})
    {
        m_net.ApplyNetSettings(testCase.uiTurn, testCase.uiResend, 255, KEEP);
        EXPECT_EQ(m_net.GetTurnDuration(), testCase.uiExpectedTurn) << testCase.uiTurn;
        EXPECT_EQ(m_net.GetResendDuration(), testCase.uiExpectedResend) << testCase.uiResend;
    }
    EXPECT_EQ(m_net.CountLines("turn duration 49 ignored"), 1u);
    EXPECT_EQ(m_net.CountLines("resend duration 60001 ignored"), 1u);
    // This is 0xFFFFFFFE, which is not KEEP, so it is reported like other values out of bounds.
    EXPECT_EQ(m_net.CountLines("turn duration 4294967294 ignored"), 1u);
    m_net.ApplyNetSettings(KEEP, KEEP, 255, 18);
    EXPECT_EQ(m_net.GetSendFlags(), 18u);
}

TEST_F(NetSettingsTest, TheHostAdaptsTheTurnDurationToThePingsStepByStep)
{
    const auto pNode = NetNode({{"HPMode", 0}});
    ASSERT_TRUE(InitWith(pNode.get()));
    m_net.SetHostFlag(true);
    m_net.AddSessionPlayer(1, "Host");
    m_net.AddSessionPlayer(2, "Client");
    // A fixed ping makes the expected durations exact whatever the machine's timing.
    m_net.m_iFixedPing = 120;
    m_net.ChangeSync(true);
    // Without a session connected every turn end runs its turn.
    ASSERT_TRUE(m_net.RunToTurn(3));
    m_net.ApplyNetSettings(400, KEEP, 255, KEEP);

    std::vector<std::uint32_t> vDurations;
    for (int i = 0; i < 4; ++i)
    {
        // The command of the round before would otherwise still be pending and break the check
        // that nothing comes early.
        m_net.ClearPendingCommands();
        // Nothing before the period is full.
        m_net.Step(4950);
        EXPECT_TRUE(m_net.PendingOfType(19).empty());
        m_net.Step(50);
        const auto vCommands = m_net.PendingOfType(19);
        ASSERT_EQ(vCommands.size(), 1u);
        // The adaptation touches the turn duration alone: KEEP and 255 leave the resend duration
        // and the loss as they are.
        EXPECT_EQ(vCommands[0][1], KEEP);
        EXPECT_EQ(vCommands[0][2], 255u);
        // Making the command changes nothing yet; the next round starts from the new duration only
        // because it is applied here.
        m_net.ApplyNetSettings(vCommands[0][0], vCommands[0][1], vCommands[0][2], vCommands[0][3]);
        vDurations.push_back(m_net.GetTurnDuration());
    }
    // At a ping of 120 the target is 170 and one change is at most 100: 400 goes to 300, then 200,
    // then by the remaining 30 to 170. The fourth round still makes a command, with the same
    // duration.
    EXPECT_EQ(vDurations, (std::vector<std::uint32_t>{300, 200, 170, 170}));

    // One offset for both the target and the largest change.
    SetVariable("OffsetTurnDuration", 30);
    m_net.ApplyNetSettings(400, KEEP, 255, KEEP);
    m_net.ClearPendingCommands();
    m_net.Step(5000);
    ASSERT_EQ(m_net.PendingOfType(19).size(), 1u);
    // With the offset at 30 the largest change is 30 as well, so 400 goes to 370 and not to 300.
    EXPECT_EQ(m_net.PendingOfType(19)[0][0], 370u);

    // Not on a client, not in host-pulsed mode, not before the execution offset.
    m_net.ClearPendingCommands();
    m_net.ChangeSync(true);
    // Turn 2 equals the default execution offset, which is still too early for an adaptation; the
    // run to turn 3 above was past it.
    ASSERT_TRUE(m_net.RunToTurn(2));
    m_net.Step(5000);
    ASSERT_TRUE(m_net.RunToTurn(3));
    m_net.SetHostFlag(false);
    m_net.Step(5000);
    EXPECT_TRUE(m_net.PendingOfType(19).empty());
}

// The game network manager's own console commands, in a classic match: "HFM"
// makes command 22 while the lockstep runs, so the mode changes at one turn
// everywhere; "SendReadyState" answers that the message left, "LaunchSolo"
// that no match could start without a game.
TEST_F(NetSettingsTest, TheCommandManagersConsoleCommandsReachIt)
{
    ASSERT_TRUE(m_script.Init(nullptr, nullptr));
    const auto pNode = NetNode({{"HPMode", 0}});
    ASSERT_TRUE(InitWith(pNode.get()));
    Sdk::CScript* pHost = m_script.GetHost();
    m_net.ChangeSync(true);
    // The assert runs inside the script, so a wrong answer makes RunString itself fail.
    ASSERT_TRUE(pHost->RunString("assert(HFM(1) == 1)"));
    const auto vCommands = m_net.PendingOfType(22);
    ASSERT_EQ(vCommands.size(), 1u);
    EXPECT_EQ(vCommands[0][0], 1u);
    EXPECT_FALSE(m_net.IsHostForwardMode()) << "the mode waits for its turn";
    ASSERT_TRUE(pHost->RunString("assert(LaunchSolo() == 1)"));
    // Only the presence of the function is checked; it is not called.
    ASSERT_TRUE(pHost->RunString("assert(type(SendReadyState) == 'function')"));
}

TEST_F(NetSettingsTest, ConsoleCommandsReachTheManager)
{
    ASSERT_TRUE(m_script.Init(nullptr, nullptr));
    ASSERT_TRUE(InitWith(nullptr));
    Sdk::CScript* pHost = m_script.GetHost();
    ASSERT_TRUE(pHost->RunString("NetSettings(-1, -1, 150)"));
    auto vCommands = m_net.PendingOfType(19);
    ASSERT_EQ(vCommands.size(), 1u);
    // The console turns -1 into KEEP for both durations and limits the loss to 99 percent, whereas
    // ApplyNetSettings itself accepts the whole 100.
    EXPECT_EQ(vCommands[0], (std::array<std::uint32_t, 5>{KEEP, KEEP, 99, KEEP, 0}));
    m_net.ApplyNetSettings(vCommands[0][0], vCommands[0][1], vCommands[0][2], vCommands[0][3]);
    EXPECT_FLOAT_EQ(m_net.GetLossProbability(), 0.99f);
    EXPECT_EQ(m_net.GetTurnDuration(), 200u);
    // A negative loss keeps the current probability.
    m_net.ClearPendingCommands();
    ASSERT_TRUE(pHost->RunString("NetSettings(300, 0, -1)"));
    // A negative loss is sent as the current percentage, not as 255. The 99 comes from the 0.99
    // applied above, so this check depends on that step.
    EXPECT_EQ(m_net.PendingOfType(19).at(0), (std::array<std::uint32_t, 5>{300, 0, 99, KEEP, 0}));

    ASSERT_TRUE(pHost->RunString("r = NetDebug(2)"));
    EXPECT_EQ(m_net.GetDebugLevel(), 2);
    // The level is also written to the script variable, the one Init reads, so a later Init with
    // this script finds it again.
    EXPECT_EQ(m_script.GetVariableString("NetDebugLevel", ""), "2");
    EXPECT_EQ(m_net.CountLines("Net debug level : Turns"), 1u);
    ASSERT_TRUE(pHost->RunString("NetDebug(7)"));
    // An unknown level is stored all the same; only its log line is left out.
    EXPECT_EQ(m_net.GetDebugLevel(), 7);
    // Init's "Disabled", then "Turns": nothing for an unknown level.
    EXPECT_EQ(m_net.CountLines("Net debug level :"), 2u);

    ASSERT_TRUE(pHost->RunString("Sync(1)"));
    EXPECT_TRUE(m_net.IsLockstepRunning());
    EXPECT_EQ(m_net.CountLines("Changing sync to 1"), 1u);
    ASSERT_TRUE(pHost->RunString("MakeLag(3)"));
    EXPECT_EQ(m_net.GetHoldCounter(), 3u);
    ASSERT_TRUE(pHost->RunString("NetLAN(1)"));
    EXPECT_TRUE(m_net.IsLAN());
}

TEST_F(NetSettingsTest, ReinitKeepsTheTimingsAndTheDebugLevel)
{
    ASSERT_TRUE(InitWith(nullptr));
    m_net.ApplyNetSettings(350, 900, 255, KEEP);
    m_net.SetDebugLevel(2);
    // Without a node the applied 350 and 900 survive, where a plain Init would go back to 200 and
    // 600.
    ASSERT_TRUE(m_net.Reinit(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "x", -1, 0));
    EXPECT_EQ(m_net.GetTurnDuration(), 350u);
    EXPECT_EQ(m_net.GetResendDuration(), 900u);
    EXPECT_EQ(m_net.GetDebugLevel(), 2);
    // With a node, the node's timings.
    const auto pNode = NetNode({{"TurnDuration", 300}});
    ASSERT_TRUE(m_net.Reinit(pNode.get(), false, Sdk::CIPv4Address(127, 0, 0, 1), "x", -1, 0));
    EXPECT_EQ(m_net.GetTurnDuration(), 300u);
    // The node names no resend duration, so the default 600 applies and not the 900 kept until
    // now.
    EXPECT_EQ(m_net.GetResendDuration(), 600u);
}
} // namespace

namespace
{
TEST_F(NetSettingsTest, TheShippedNetSectionHoldsEveryDefault)
{
    std::unique_ptr<Sdk::CDataTree> pConfig(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr, ::Test::CTempDir::ReadFile(SKARVEL_PROJECT_DIR "/Data/Config.xml"), Sdk::FORMAT_XML, false, false));
    ASSERT_NE(pConfig, nullptr);
    const Sdk::CDataTree* pNet = pConfig->GetChild("Net");
    ASSERT_NE(pNet, nullptr);
    // The keys are checked for presence first: a missing one would take its default, and the
    // comparisons below would pass without it.
    for (const char* szKey : {"Port", "HPMode", "TurnExecutionOffset", "TurnDuration", "ResendDuration"})
        EXPECT_NE(pNet->GetChild(szKey), nullptr) << szKey;
    ASSERT_NE(pNet->GetChild("Facilitator", "Port"), nullptr);
    ASSERT_NE(pNet->GetChild("Facilitator", "Host"), nullptr);
    ASSERT_TRUE(InitWith(pNet));
    // The expected values come from a second manager initialised without a node or a script, not
    // from numbers written here, so a default changed in the code alone makes this test fail.
    CTestNet defaults;
    ASSERT_TRUE(defaults.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
    EXPECT_EQ(m_net.GetHostUrl().m_usPort, defaults.GetHostUrl().m_usPort);
    EXPECT_EQ(m_net.IsHPMode(), defaults.IsHPMode());
    EXPECT_EQ(m_net.GetTurnExecutionOffset(), defaults.GetTurnExecutionOffset());
    EXPECT_EQ(m_net.GetTurnDuration(), defaults.GetTurnDuration());
    EXPECT_EQ(m_net.GetResendDuration(), defaults.GetResendDuration());
    EXPECT_EQ(m_net.GetFacilitatorPort(), defaults.GetFacilitatorPort());
    EXPECT_EQ(m_net.GetFacilitatorAddress(), defaults.GetFacilitatorAddress());
    // The join screen asks the local network's broadcast address, not this machine alone.
    const Sdk::CDataTree* pSearch = pNet->GetChild("LanSearch");
    ASSERT_NE(pSearch, nullptr);
    // The text and its parsed form are both checked, so the address must also be one that Parse
    // can read.
    EXPECT_EQ(pSearch->GetChildString("Address", ""), "255.255.255.255");
    EXPECT_EQ(Sdk::CIPv4Address::Parse(pSearch->GetChildString("Address", "")), Sdk::CIPv4Address(255, 255, 255, 255));
}
} // namespace
