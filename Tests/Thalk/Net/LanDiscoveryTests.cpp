/*
 * Checks how LAN games are described, listed, filtered and joined, first on bare records and then
 * with real peers on loopback. A host's description is a fixed-size record, and a manager turns
 * the answers it receives into a sorted, bounded list of hosts. The tests feed that list directly
 * through AlertHostResponse; the last one lets answers arrive over UDP, where PostEvent passes
 * them on. That last test needs its steps in order: hosts publish, the player enumerates, all
 * three are updated until the answers are in, and then the player joins.
 */
#include "NetTestSupport.h"

#include "Sdk/Script/Script.h"
#include "Sdk/Utility/Any.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Net/Command/NetGameData.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using NetTest::CTestNet;

// A manager as the game state drives it: host answers go to its LAN list
// and the GUI refreshes are counted.
class CLanNet : public CTestNet
{
public:
    // Hands a host's answer to the LAN list while the event is being posted, so the list is
    // already up to date when the base class sees the same event.
    void PostEvent(Sdk::CStateMsg& message) override
    {
        if (const auto* pAnswer = Sdk::DynamicCast<const Thalk::CNetEventHostResponse>(&message))
            AlertHostResponse(*pAnswer);
        CTestNet::PostEvent(message);
    }
    // Unlike PostEvent, this does not call the base class: a GUI message leaves no trace here
    // beyond the refresh count.
    void PostGuiMessage(Sdk::CStateMsg& message) override
    {
        if (Sdk::IsKindOf<Thalk::CStateMsgGuiLanGameRefresh>(&message))
            ++m_iRefreshes;
    }
    // Keeps a copy of the bytes a joining player sent, so that a test can decode them after the
    // call has returned.
    void OnCreatePlayer(std::uint32_t uiIndex, const std::string& strName, const void* pData,
                        std::uint32_t uiSize) override
    {
        // A player without data gets no entry, so finding a name in the map means that its record
        // arrived. The explicit size keeps zero bytes inside the binary record.
        if (pData != nullptr && uiSize > 0)
            m_mapPlayerData[strName].assign(static_cast<const char*>(pData), uiSize);
        CTestNet::OnCreatePlayer(uiIndex, strName, pData, uiSize);
    }

    int m_iRefreshes = 0;
    std::map<std::string, std::string> m_mapPlayerData;
};

// Builds the record a host would send. State 0 is a game still open to players; the address stays
// at the record's default, since the list takes it from the sender.
Thalk::CNetGameData Answer(const std::string& strParty, const std::string& strKey, std::int32_t iState = 0)
{
    Thalk::CNetGameData kData;
    kData.SetPartyName(strParty);
    kData.SetSessionKey(strKey);
    kData.SetLevelName("Demo_Tokyo");
    kData.m_iState = iState;
    return kData;
}

Sdk::CGameUrl From(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint16_t usPort = 2132)
{
    return Sdk::CGameUrl(Sdk::CIPv4Address(a, b, c, d), usPort);
}

// Probes by binding a socket on loopback and closing it again, so the answer describes the moment
// of the call. If no socket can be made, bind fails on -1 and the port counts as taken.
bool IsUdpPortFree(std::uint16_t usPort)
{
    const int iSocket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(usPort);
    const bool bFree = bind(iSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(iSocket);
    return bFree;
}

TEST(NetGameData, TextsAreCutToTheirFieldAndClosedWhateverTheSenderWrote)
{
    Thalk::CNetGameData kData;
    kData.SetPartyName(std::string(40, 'p'));
    EXPECT_EQ(kData.GetPartyName(), std::string(32, 'p'));
    EXPECT_EQ(kData.m_szPartyName[32], '\0');
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(&kData);
    // Raw offsets pin the record's layout as peers exchange it: the capacity is the first byte,
    // and the address starts at byte 112 with its first octet. Moving a field would break this
    // check even if the accessors still agreed with each other.
    EXPECT_EQ(pBytes[112], 127) << "a new description names 127.0.0.1";
    EXPECT_EQ(pBytes[0], 2) << "capacity 2";

    // A peer's record with no terminator anywhere still reads as bounded texts.
    std::vector<std::uint8_t> vForged(sizeof(Thalk::CNetGameData), 'A');
    Thalk::CNetGameData kRead;
    // Every byte is 'A', so a reader that looked for a terminator would run on into the next
    // field. Each text must stop at 32 characters instead.
    ASSERT_TRUE(Thalk::CNetGameData::FromBytes(vForged.data(), vForged.size(), kRead));
    EXPECT_EQ(kRead.GetPartyName(), std::string(32, 'A'));
    EXPECT_EQ(kRead.GetSessionKey(), std::string(32, 'A'));
    EXPECT_EQ(kRead.GetLevelName(), std::string(32, 'A'));
    // The size must match exactly: one byte less is refused here, and one byte more just below.
    EXPECT_FALSE(Thalk::CNetGameData::FromBytes(vForged.data(), vForged.size() - 1, kRead));
    vForged.push_back(0);
    EXPECT_FALSE(Thalk::CNetGameData::FromBytes(vForged.data(), vForged.size(), kRead));

    // The player's record follows the same rule with larger fields, 128 characters for the name
    // and 512 for the look.
    std::vector<std::uint8_t> vPlayer(sizeof(Thalk::CNetPlayerData), 'B');
    Thalk::CNetPlayerData kPlayer;
    ASSERT_TRUE(Thalk::CNetPlayerData::FromBytes(vPlayer.data(), vPlayer.size(), kPlayer));
    EXPECT_EQ(kPlayer.GetCharacterName(), std::string(128, 'B'));
    EXPECT_EQ(kPlayer.GetHeroCustom(), std::string(512, 'B'));
}

TEST(NetGameData, AnInventoryDumpsItsSixSlotsInOrder)
{
    Thalk::NetInventoryInfo kInventory;
    kInventory.m_akSlots[0] = {12, 3, 0};
    kInventory.m_akSlots[5] = {7, 1, 5};
    // The number after "Slot" is the one stored in the entry, not its position: the four untouched
    // entries in the middle all print Slot0. The trailing space belongs to the format.
    EXPECT_EQ(kInventory.ToDumpText(), "12*3-Slot0 / 0*0-Slot0 / 0*0-Slot0 / 0*0-Slot0 / 0*0-Slot0 / 7*1-Slot5 ");
}

// The host's rounds reach the LAN list as a count, or as none when what the
// answer holds is no count a game could be set to.
TEST(NetGameData, TheHostsRoundsReachTheLanListAsACountOrNone)
{
    struct CCase
    {
        const char* m_szText;
        std::int32_t m_iRounds;
    };
    // The whole text must be a number from 1 to 99. "1x" and " 2" fail on the extra character,
    // "100" on the range, and "99999999999" would not even fit in 32 bits; all of them read as 0.
    const std::vector<CCase> vCases = {
        {"1", 1},  {"5", 5},  {"42", 42}, {"", 0},    {"0", 0},
        {"-1", 0}, {"1x", 0}, {" 2", 0},  {"100", 0}, {"99999999999", 0},
    };
    CLanNet net;
    for (const CCase& kCase : vCases)
    {
        Thalk::CNetGameData kData = Answer("Party", "Key");
        // Written straight into the field, because SetRounds would not let the malformed texts
        // through.
        Thalk::FillTextField(kData.m_szRounds, Thalk::CNetGameData::TEXT_FIELD, kCase.m_szText);
        EXPECT_EQ(kData.GetRounds(), kCase.m_iRounds) << '"' << kCase.m_szText << '"';
        // Starting from an empty list makes entry 0 the answer of this case and not of an earlier
        // one.
        net.ClearPlayersInfo();
        net.AlertHostResponse(&kData, From(10, 0, 0, 1));
        ASSERT_EQ(net.GetPlayersInfo().size(), 1u);
        EXPECT_EQ(net.GetPlayersInfo()[0].m_iRounds, kCase.m_iRounds) << '"' << kCase.m_szText << '"';
    }
    // What a host sets is what its answers tell; a count out of bounds tells none.
    Thalk::CNetGameData kData;
    EXPECT_EQ(kData.GetRounds(), 0) << "a new description tells no rounds";
    for (const std::int32_t iRounds : {1, 3, 99})
    {
        kData.SetRounds(iRounds);
        EXPECT_EQ(kData.GetRounds(), iRounds);
    }
    // The record still holds 99 from the loop above, so the first 0 read here shows that a refused
    // count clears the old one instead of leaving it.
    for (const std::int32_t iRounds : {0, -4, 100})
    {
        kData.SetRounds(iRounds);
        EXPECT_EQ(kData.GetRounds(), 0) << iRounds;
    }
}

TEST(LanHostList, AnswersAreListedInAddressOrderOnceEach)
{
    CLanNet net;
    struct CCase
    {
        const char* m_szOrder;
        std::vector<Sdk::CGameUrl> m_vFrom;
    };
    // The same three addresses arrive in three orders and must end in one, so the position comes
    // from the address and not from the time of arrival.
    const std::vector<CCase> vCases = {
        {"ascending", {From(10, 0, 0, 2), From(10, 0, 0, 5), From(192, 168, 0, 1)}},
        {"descending", {From(192, 168, 0, 1), From(10, 0, 0, 5), From(10, 0, 0, 2)}},
        {"mixed", {From(10, 0, 0, 5), From(192, 168, 0, 1), From(10, 0, 0, 2)}},
    };
    for (const CCase& kCase : vCases)
    {
        net.ClearPlayersInfo();
        for (const Sdk::CGameUrl& kFrom : kCase.m_vFrom)
        {
            const Thalk::CNetGameData kData = Answer("Party", "Key");
            net.AlertHostResponse(&kData, kFrom);
        }
        const auto& vHosts = net.GetPlayersInfo();
        ASSERT_EQ(vHosts.size(), 3u) << kCase.m_szOrder;
        EXPECT_EQ(vHosts[0].m_kAddress, Sdk::CIPv4Address(10, 0, 0, 2)) << kCase.m_szOrder;
        EXPECT_EQ(vHosts[1].m_kAddress, Sdk::CIPv4Address(10, 0, 0, 5)) << kCase.m_szOrder;
        EXPECT_EQ(vHosts[2].m_kAddress, Sdk::CIPv4Address(192, 168, 0, 1)) << kCase.m_szOrder;
    }

    // The same host twice: one entry, one refresh; another party at that
    // address comes first.
    net.ClearPlayersInfo();
    // Reset after the list is cleared, so that the count covers the answers below and nothing
    // before them.
    net.m_iRefreshes = 0;
    const Thalk::CNetGameData kFirst = Answer("First", "Key");
    net.AlertHostResponse(&kFirst, From(10, 0, 0, 9));
    net.AlertHostResponse(&kFirst, From(10, 0, 0, 9));
    EXPECT_EQ(net.GetPlayersInfo().size(), 1u);
    EXPECT_EQ(net.m_iRefreshes, 1);
    const Thalk::CNetGameData kSecond = Answer("Second", "Key");
    // Same address and port but another party name: this is a new entry, placed before the older
    // one, and it causes a second refresh.
    net.AlertHostResponse(&kSecond, From(10, 0, 0, 9));
    ASSERT_EQ(net.GetPlayersInfo().size(), 2u);
    EXPECT_EQ(net.GetPlayersInfo()[0].m_strPartyName, "Second");
    EXPECT_EQ(net.m_iRefreshes, 2);

    // The address is where the answer came from, never what it claims.
    net.ClearPlayersInfo();
    Thalk::CNetGameData kLiar = Answer("Liar", "Key");
    kLiar.SetAddress(Sdk::CIPv4Address(8, 8, 8, 8));
    // The port is the sender's too: 4000 must show up in the entry in place of the usual 2132.
    net.AlertHostResponse(&kLiar, From(10, 0, 0, 3, 4000));
    ASSERT_EQ(net.GetPlayersInfo().size(), 1u);
    EXPECT_EQ(net.GetPlayersInfo()[0].m_kAddress, Sdk::CIPv4Address(10, 0, 0, 3));
    EXPECT_EQ(net.GetPlayersInfo()[0].m_usPort, 4000u);

    // A flood of answers stops at the list's bound.
    net.ClearPlayersInfo();
    for (int i = 0; i < 100; ++i)
    {
        const Thalk::CNetGameData kData = Answer("P" + std::to_string(i), "Key");
        net.AlertHostResponse(&kData, From(10, 1, std::uint8_t(i / 200), std::uint8_t(i % 200)));
    }
    EXPECT_EQ(net.GetPlayersInfo().size(), Thalk::CNetCommandManager::MAX_LAN_HOSTS);
    // An answer without a record is ignored and leaves the list as it was.
    net.AlertHostResponse(nullptr, From(10, 0, 0, 1));
    EXPECT_EQ(net.GetPlayersInfo().size(), Thalk::CNetCommandManager::MAX_LAN_HOSTS);
}

TEST(LanHostList, OnlyAnOpenHostWithOurSessionKeyCanBeJoined)
{
    CLanNet net;
    struct CCase
    {
        std::int32_t m_iState;
        const char* m_szKey;
        bool m_bJoinable;
    };
    // State 2 is refused like the started state 1, so a host must be in state 0, not merely "not
    // started". The last case is open but has a foreign key.
    for (const CCase& kCase :
         {CCase{0, "Ours", true}, CCase{1, "Ours", false}, CCase{2, "Ours", false}, CCase{0, "Theirs", false}})
    {
        net.ClearPlayersInfo();
        const Thalk::CNetGameData kData = Answer("Party", kCase.m_szKey, kCase.m_iState);
        net.AlertHostResponse(&kData, From(10, 0, 0, 1));
        // Hosts that cannot be joined are listed all the same; CanJoinLanHost decides afterwards.
        ASSERT_EQ(net.GetPlayersInfo().size(), 1u);
        EXPECT_EQ(Thalk::CNetCommandManager::CanJoinLanHost(net.GetPlayersInfo()[0], "Ours"), kCase.m_bJoinable)
            << kCase.m_iState << " " << kCase.m_szKey;
    }
}

class LanScriptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_script.Init(nullptr, nullptr));
        // The manager is given a pointer to the script, which must be initialised by then and must
        // outlive the manager. Declaring m_script before m_net ensures the latter, as members are
        // destroyed in reverse order.
        m_net.SetGameScript(&m_script);
        ASSERT_TRUE(m_net.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
    }
    Thalk::CGameScript m_script;
    CLanNet m_net;
};

TEST_F(LanScriptTest, NetLanAndTheEnumerationSettingsTakeTheirNumbersAsTheyAreMeant)
{
    Sdk::CScript* pHost = m_script.GetHost();
    ASSERT_NE(pHost, nullptr);
    // Any whole number other than 0 switches LAN mode on, even a negative one; the fraction below
    // is cut off before that test.
    ASSERT_TRUE(pHost->RunString("NetLAN(-1)"));
    EXPECT_TRUE(m_net.IsLAN());
    ASSERT_TRUE(pHost->RunString("NetLAN(0.7)"));
    EXPECT_FALSE(m_net.IsLAN()) << "0.7 truncates to 0";
    EXPECT_EQ(m_net.CountLines("Script NetLAN >> set to true"), 1u);
    EXPECT_EQ(m_net.CountLines("Script NetLAN >> set to false"), 1u);

    // A negative count is raised to 0, and 0 stands for "use the default", as the log lines say.
    // The interval of 20 is kept as given.
    ASSERT_TRUE(pHost->RunString("NetHostsEnumSettings(-5, 20, 0)"));
    EXPECT_EQ(m_net.GetHostsEnumCount(), 0);
    EXPECT_EQ(m_net.GetHostsEnumRetryInterval(), 20);
    EXPECT_EQ(m_net.GetHostsEnumTimeout(), 0);
    EXPECT_EQ(m_net.CountLines("Net hosts enumeration count : 0 (will use default value)"), 1u);
    EXPECT_EQ(m_net.CountLines("Net hosts enumeration retry interval : 20 milliseconds"), 1u);
    EXPECT_EQ(m_net.CountLines("Net hosts enumeration timeout : 0 (will use default value)"), 1u);
}

TEST_F(LanScriptTest, EveryInitStartsFromFreshRecords)
{
    ASSERT_NE(m_net.GetLocalPlayerInfo(), nullptr);
    m_net.SetLocalPlayerInfoValue(Thalk::CNetGameData::STATE_STARTED);
    EXPECT_EQ(m_net.GetLocalPlayerInfo()->m_iState, 1);
    // A second Init without a Release must replace the record: the started state set above may not
    // survive into the next session.
    ASSERT_TRUE(m_net.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
    EXPECT_EQ(m_net.GetLocalPlayerInfo()->m_iState, 0);
    const Thalk::CNetGameData kData = Answer("Party", "Key");
    m_net.AlertHostResponse(&kData, From(10, 0, 0, 1));
    m_net.Release();
    EXPECT_EQ(m_net.GetLocalPlayerInfo(), nullptr);
    EXPECT_TRUE(m_net.GetPlayersInfo().empty()) << "Release empties the LAN list";
    // Both values start out non-empty, so a null pointer afterwards shows that the call really
    // wrote it.
    const void* pAdvertise = &kData;
    std::uint32_t uiSize = 1;
    m_net.GetAdvertiseData(pAdvertise, uiSize);
    EXPECT_EQ(pAdvertise, nullptr) << "the kit keeps no pointer into freed records";
}

// Two hosts on 127.0.0.1 publish their games; a player finds both through
// LAN discovery and joins the open one at the address that answered.
TEST(LanDiscovery, APlayerFindsTheHostsOfItsLanAndJoinsTheOpenOne)
{
    ::Test::CScopedEnv bindLoopback("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1");
    std::uint16_t usFirst = ::Test::FreeUdpPort();
    std::uint16_t usSecond = 0;
    for (int iTry = 0; iTry < 50 && usSecond == 0; ++iTry)
    {
        // The player will scan one unbroken range of ports, so the second host must sit close
        // above the first. From 40000 this tries 40001 to 40031; if none is free, the search
        // starts over from a new first port.
        for (std::uint16_t us = std::uint16_t(usFirst + 1); us < usFirst + 32 && usSecond == 0; ++us)
            usSecond = IsUdpPortFree(us) ? us : 0;
        if (usSecond == 0)
            usFirst = ::Test::FreeUdpPort();
    }
    ASSERT_NE(usSecond, 0);

    struct CPeer
    {
        Thalk::CGameScript m_script;
        CLanNet m_net;
    };
    auto MakePeer = [](std::uint16_t usPort)
    {
        // Held by pointer so that the peer never moves: its manager keeps the address of the
        // script next to it.
        auto pPeer = std::make_unique<CPeer>();
        EXPECT_TRUE(pPeer->m_script.Init(nullptr, nullptr));
        Sdk::CAny value;
        value = int(usPort);
        // InitDataHost takes no port, so the script variable is what tells the manager where to
        // listen.
        pPeer->m_script.SetVariable("NetPort", value);
        pPeer->m_net.SetGameScript(&pPeer->m_script);
        // As at start-up: settings only, no session yet.
        EXPECT_TRUE(pPeer->m_net.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "", -1, 0));
        EXPECT_TRUE(pPeer->m_script.GetHost()->RunString("NetLAN(1)"));
        return pPeer;
    };
    Thalk::NetInventoryInfo kInventory;
    kInventory.m_akSlots[1] = {5, 2, 1};
    auto pOpen = MakePeer(usFirst);
    pOpen->m_net.InitDataHost("Ana", "Ana's Thief", 7, "Thief", "<Look/>", kInventory, "Key", std::string(40, 'O'),
                              "Demo_Tokyo", 3, "Hero");
    auto pStarted = MakePeer(usSecond);
    pStarted->m_net.InitDataHost("Bo", "Bo's Wizard", 8, "Wizard", "<Look/>", kInventory, "Key", "Started",
                                 "Demo_Tokyo", 3, "Hero");
    // Both hosts use the same key, so this state is the one thing that makes the second game
    // unjoinable.
    pStarted->m_net.SetLocalPlayerInfoValue(Thalk::CNetGameData::STATE_STARTED);
    ASSERT_NE(pOpen->m_net.GetLocalPlayerInfo(), nullptr);
    EXPECT_EQ(pOpen->m_net.GetLocalPlayerInfo()->GetPartyName(), std::string(32, 'O'));

    auto pPlayer = MakePeer(0);
    ASSERT_TRUE(pPlayer->m_net.Init(nullptr, false, Sdk::CIPv4Address(127, 0, 0, 1), "Cy", 0, 10));
    pPlayer->m_net.SetHostsEnumTimeout(300);
    // The last argument is a number of ports with both ends included: 40000 and 40003 give 4.
    ASSERT_TRUE(pPlayer->m_net.EnumerateLanHosts(Sdk::CIPv4Address(127, 0, 0, 1), usFirst, usSecond - usFirst + 1));
    // All three peers share this thread. The hosts answer and accept only while they are updated,
    // so every wait below has to drive them along with the player.
    auto Update = [&]
    {
        for (CPeer* pPeer : {pOpen.get(), pStarted.get(), pPlayer.get()})
            pPeer->m_net.Update(10);
    };
    ASSERT_TRUE(::Test::PumpUntil(Update, [&] { return pPlayer->m_net.GetPlayersInfo().size() == 2; }));
    // A copy, so that the updates during the join cannot change the entries being examined.
    const std::vector<Thalk::NetHostInfo> vHosts = pPlayer->m_net.GetPlayersInfo();
    std::vector<Thalk::NetHostInfo> vJoinable;
    for (const Thalk::NetHostInfo& kHost : vHosts)
    {
        EXPECT_EQ(kHost.m_kAddress, Sdk::CIPv4Address(127, 0, 0, 1));
        EXPECT_EQ(kHost.m_strLevelName, "Demo_Tokyo");
        EXPECT_EQ(kHost.m_iLevelId, 3);
        if (Thalk::CNetCommandManager::CanJoinLanHost(kHost, "Key"))
            vJoinable.push_back(kHost);
    }
    ASSERT_EQ(vJoinable.size(), 1u);
    // The port proves which host was chosen, since both answer from the same address.
    EXPECT_EQ(vJoinable[0].m_usPort, usFirst);
    EXPECT_EQ(vJoinable[0].m_strPartyName, std::string(32, 'O'));

    pPlayer->m_net.InitDataClient("Cy", "Cy's Executioner", 9, "Executioner", "<Look Hat=\"2\"/>", kInventory,
                                  vJoinable[0].m_kAddress, vJoinable[0].m_strLevelName, "Hero", vJoinable[0].m_usPort);
    // Joining takes over the level name from the host's answer, before any further update has run.
    EXPECT_EQ(pPlayer->m_script.GetVariableString("Level", ""), "Demo_Tokyo");
    // The entry appears once the open host has created the player with its data, which means that
    // the join went all the way through.
    ASSERT_TRUE(::Test::PumpUntil(Update, [&] { return pOpen->m_net.m_mapPlayerData.count("Cy") == 1; }))
        << testing::PrintToString(pPlayer->m_net.Lines()) << testing::PrintToString(pOpen->m_net.Lines());
    const std::string& strData = pOpen->m_net.m_mapPlayerData["Cy"];
    Thalk::CNetPlayerData kJoined;
    // FromBytes accepts the exact record size alone, so this also checks that nothing was cut or
    // added on the way.
    ASSERT_TRUE(Thalk::CNetPlayerData::FromBytes(strData.data(), strData.size(), kJoined));
    EXPECT_EQ(kJoined.GetCharacterName(), "Cy's Executioner");
    EXPECT_EQ(kJoined.GetHeroType(), "Executioner");
    EXPECT_EQ(kJoined.GetHeroCustom(), "<Look Hat=\"2\"/>");
    EXPECT_EQ(kJoined.m_uiHeroId, 9u);
    // Slot 1 was filled with {5, 2, 1} above; its item id must come back from the same slot.
    EXPECT_EQ(kJoined.m_kInventory.m_akSlots[1].m_uiItemId, 5u);
}
} // namespace
