// The session's connection time-out while a match plays: a silent peer is
// given up after 60 s in a host-pulsed match, after 10 s in a classic one.
#include "NetTestSupport.h"

#include <gtest/gtest.h>

TEST(MatchTimeout, AHostPulsedMatchWaitsLongerForASilentPeerThanAClassicOne)
{
    struct CCase
    {
        bool m_bHPMode;
        int m_iTimeoutMs;
    };
    for (const CCase& kCase : {CCase{true, 60000}, CCase{false, 10000}})
    {
        NetTest::CTestNet kNet;
        ASSERT_TRUE(kNet.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
        kNet.SetPeerOption(30000);
        kNet.SetHPModeAndTurnDuration(kCase.m_bHPMode, 200);
        kNet.SetMatchTimeout();
        EXPECT_EQ(kNet.GetPeerOption(), kCase.m_iTimeoutMs) << kCase.m_bHPMode;
    }
}
