/*
 * Checks a network command along its path: packed into bytes, thinned out before sending, executed
 * on arrival and written to a history. Commands come from the Command helper, which fills the
 * type, the actor and the first two parameter words. Execution runs against a receiver that only
 * records calls, so a test can compare the returned outcome with what really got through. The
 * filter takes its clock and the heroes' motion as arguments, which lets the tests set exact times
 * without a running game.
 */
#include "Thalk/Net/Command/NetCommandExecution.h"
#include "Thalk/Net/Command/NetCommandFilter.h"
#include "Thalk/Net/Command/NetCommandHistory.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
using Thalk::CNetCommand;
using Thalk::ENetCommandOutcome;

// The two floats are stored as bit patterns in parameter words 0 and 1. Commands with integer
// parameters overwrite them afterwards with SetInt, so the order of these calls matters.
CNetCommand Command(std::int32_t iType, std::int32_t idActor, float fX = 0.0f, float fY = 0.0f)
{
    CNetCommand k;
    k.m_iCommand = iType;
    k.m_idActor = idActor;
    k.SetFloat(0, fX);
    k.SetFloat(1, fY);
    return k;
}

TEST(NetCommandRecord, PacksLittleEndianAndUnpacksOnlyTwentyEightBytes)
{
    CNetCommand k = Command(Thalk::NETCMD_GOTOPOS, 0x01020304, 1.5f, -2.0f);
    k.SetInt(4, -1);
    // One byte longer than a record, so that the call with 29 bytes below still points at real
    // memory.
    std::uint8_t auiBytes[CNetCommand::SIZE + 1] = {};
    k.Pack(auiBytes);
    EXPECT_EQ(auiBytes[0], 2);
    EXPECT_EQ(auiBytes[1], 0);
    // The actor follows the type at offset 4, low byte first: 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(auiBytes[4], 0x04);
    EXPECT_EQ(auiBytes[7], 0x01);
    // 1.5f is 0x3FC00000.
    EXPECT_EQ(auiBytes[10], 0xC0);
    EXPECT_EQ(auiBytes[11], 0x3F);
    // The last of the five parameter words covers bytes 24 to 27, 8 + 4 * 4 onwards; -1 fills it
    // with FF.
    EXPECT_EQ(auiBytes[27], 0xFF);
    CNetCommand kBack;
    ASSERT_TRUE(kBack.Unpack(auiBytes, CNetCommand::SIZE));
    EXPECT_EQ(kBack, k);
    // Reused for each refused call, so the comparison with a fresh command at the end shows that a
    // failed Unpack writes nothing, be it for a wrong size or a null pointer.
    CNetCommand kUntouched;
    for (const std::size_t uiSize : {std::size_t{0}, std::size_t{27}, std::size_t{29}})
        EXPECT_FALSE(kUntouched.Unpack(auiBytes, uiSize)) << uiSize;
    EXPECT_FALSE(kUntouched.Unpack(nullptr, CNetCommand::SIZE));
    EXPECT_EQ(kUntouched, CNetCommand());
}

// Records what reaches it; players 1 and 2 play heroes 10 and 20.
class CRecordingReceiver : public Thalk::INetCommandReceiver
{
public:
    void RecordCommand(const CNetCommand& k) override { m_vkRecorded.push_back(k); }
    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        const auto it = m_kHeroes.find(uiPlayer);
        // A player without a hero, such as player 3, gets false, and iHeroId is left as it was.
        if (it == m_kHeroes.end())
            return false;
        iHeroId = it->second;
        return true;
    }
    bool ReceiveCharacterCommand(const CNetCommand& k) override
    {
        // Takes only two character commands. Other types return false, which stands for a part of
        // the game that is not there yet; the Hit and UseMeca cases rely on it to get NO_RECEIVER.
        if (k.m_iCommand != Thalk::NETCMD_GOTOPOS && k.m_iCommand != Thalk::NETCMD_STOP)
            return false;
        m_vkReceived.push_back(k);
        return true;
    }
    bool ReceiveRandSync(std::uint32_t uiSeed) override
    {
        m_vuiSeeds.push_back(uiSeed);
        return true;
    }
    bool ReceiveNetSettings(std::int32_t iTurn, std::int32_t, std::uint8_t uiLoss, std::int32_t) override
    {
        // Keeps the turn and the loss byte, the two values the tests look at, and leaves the other
        // two parameters unnamed.
        m_vkSettings.push_back({iTurn, uiLoss});
        return true;
    }

    std::map<std::uint8_t, std::int32_t> m_kHeroes{{1, 10}, {2, 20}};
    std::vector<CNetCommand> m_vkRecorded;
    std::vector<CNetCommand> m_vkReceived;
    std::vector<std::uint32_t> m_vuiSeeds;
    std::vector<std::pair<std::int32_t, std::uint8_t>> m_vkSettings;
};

TEST(NetCommandExecution, RefusesWhatTheSenderMayNotOrderTheSameWayAndLogsIt)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    CNetCommand kSettings = Command(Thalk::NETCMD_NETSETTINGS, 0);
    kSettings.SetInt(0, 300);
    // Word 2 has its upper bytes set on purpose: only the low byte, 07, belongs to the loss value.
    kSettings.m_auiParams[2] = 0xFFFFFF07u;
    // One command, the player it comes from and the outcome it must have. Player 1 is the host in
    // these cases.
    struct CCase
    {
        const char* m_szName;
        CNetCommand m_kCommand;
        std::uint8_t m_uiSender;
        ENetCommandOutcome m_eOutcome;
    };
    // The rows also fix the order of the checks. A positions repair from a client gives
    // NOT_FROM_HOST although no receiver would take it either, so the host test comes before the
    // receiver. A NaN GotoPos for the sender's own hero is refused as NOT_FINITE, although this
    // receiver would accept that type.
    const std::vector<CCase> vkCases = {
        {"own hero", Command(Thalk::NETCMD_GOTOPOS, 20, 1.0f, 2.0f), 2, ENetCommandOutcome::EXECUTED},
        {"another player's hero", Command(Thalk::NETCMD_GOTOPOS, 10, 1.0f, 2.0f), 2,
         ENetCommandOutcome::NOT_SENDERS_HERO},
        {"a player without hero", Command(Thalk::NETCMD_STOP, 30), 3, ENetCommandOutcome::NOT_SENDERS_HERO},
        {"type 0", Command(0, 20), 2, ENetCommandOutcome::NO_HANDLER},
        {"type 13", Command(13, 20), 2, ENetCommandOutcome::NO_HANDLER},
        {"positions repair from a client", Command(Thalk::NETCMD_REPAIR_POSITIONS, 0), 2,
         ENetCommandOutcome::NOT_FROM_HOST},
        {"positions repair without receiver", Command(Thalk::NETCMD_REPAIR_POSITIONS, 0), 1,
         ENetCommandOutcome::NO_RECEIVER},
        {"type 23", Command(23, 20), 2, ENetCommandOutcome::NO_HANDLER},
        {"negative type", Command(-2, 20), 2, ENetCommandOutcome::NO_HANDLER},
        {"seed from a client", Command(Thalk::NETCMD_RANDSYNC, 0), 2, ENetCommandOutcome::NOT_FROM_HOST},
        {"settings from a client", kSettings, 2, ENetCommandOutcome::NOT_FROM_HOST},
        {"departure from a client", Command(Thalk::NETCMD_DESTROY_PLAYER, 0), 2, ENetCommandOutcome::NOT_FROM_HOST},
        {"forward mode from a client", Command(Thalk::NETCMD_HOST_FORWARD_MODE, 0), 2,
         ENetCommandOutcome::NOT_FROM_HOST},
        {"seed from the host", Command(Thalk::NETCMD_RANDSYNC, 0, 0.0f), 1, ENetCommandOutcome::EXECUTED},
        {"settings from the host", kSettings, 1, ENetCommandOutcome::EXECUTED},
        {"departure without receiver", Command(Thalk::NETCMD_DESTROY_PLAYER, 0), 1, ENetCommandOutcome::NO_RECEIVER},
        {"NaN GotoPos", Command(Thalk::NETCMD_GOTOPOS, 20, fNaN, 1.0f), 2, ENetCommandOutcome::NOT_FINITE},
        {"infinite GotoPos", Command(Thalk::NETCMD_GOTOPOS, 20, 1.0f, -fInf), 2, ENetCommandOutcome::NOT_FINITE},
        {"NaN UseFxOnPoint", Command(Thalk::NETCMD_USEFX_ON_POINT, 20, fNaN), 2, ENetCommandOutcome::NOT_FINITE},
        {"NaN UseItemOnPoint", Command(Thalk::NETCMD_USEITEM_ON_POINT, 20, 0.0f, fNaN), 2,
         ENetCommandOutcome::NOT_FINITE},
        {"NaN Throw", Command(Thalk::NETCMD_THROW, 20, fInf), 2, ENetCommandOutcome::NOT_FINITE},
        // Words of other types are ints: a NaN pattern there is a number.
        {"NaN pattern in Hit", Command(Thalk::NETCMD_HIT, 20, fNaN), 2, ENetCommandOutcome::NO_RECEIVER},
        {"own hero, receiver not there yet", Command(Thalk::NETCMD_USEMECA, 20), 2, ENetCommandOutcome::NO_RECEIVER},
    };
    for (const CCase& kCase : vkCases)
    {
        // A fresh receiver and log for each case, so the counts below concern a single command.
        CRecordingReceiver kReceiver;
        ::Test::CCaptureLog kLog(false);
        const ENetCommandOutcome eOutcome =
            Thalk::ExecuteNetCommand(kCase.m_kCommand, kCase.m_uiSender, 1, kReceiver, &kLog.m_log, 7);
        EXPECT_EQ(eOutcome, kCase.m_eOutcome) << kCase.m_szName;
        // The replay records every command that reaches execution.
        ASSERT_EQ(kReceiver.m_vkRecorded.size(), 1u) << kCase.m_szName;
        const bool bRan = eOutcome == ENetCommandOutcome::EXECUTED;
        const std::size_t uiReached =
            kReceiver.m_vkReceived.size() + kReceiver.m_vuiSeeds.size() + kReceiver.m_vkSettings.size();
        // Exactly one of the three lists may have grown, and only for an executed command: a
        // refused one must not reach its receiver at all.
        EXPECT_EQ(uiReached, bRan ? 1u : 0u) << kCase.m_szName;
        std::string strLog;
        for (const std::string& strText : kLog.m_output.Texts())
            strLog += strText;
        // The 7 passed as the turn appears as T(0007). The comparison works both ways: a refusal
        // must leave the line and an executed command must not.
        EXPECT_EQ(strLog.find("Net: T(0007) Cmd.Skipped(") != std::string::npos, !bRan)
            << kCase.m_szName << ": " << strLog;
    }
}

TEST(NetCommandExecution, SettingsWordsReachTheirReceiverWithTheLossByteAlone)
{
    CRecordingReceiver kReceiver;
    CNetCommand k = Command(Thalk::NETCMD_NETSETTINGS, 0);
    k.SetInt(0, 300);
    // The low byte 0x96 is 150; the FF bytes above it must not reach the receiver.
    k.m_auiParams[2] = 0xFFFFFF96u;
    // Sender and host are both 0, so the command counts as the host's whatever the number is. The
    // null log shows that logging is optional.
    ASSERT_EQ(Thalk::ExecuteNetCommand(k, 0, 0, kReceiver, nullptr, 0), ENetCommandOutcome::EXECUTED);
    ASSERT_EQ(kReceiver.m_vkSettings.size(), 1u);
    EXPECT_EQ(kReceiver.m_vkSettings[0].first, 300);
    EXPECT_EQ(kReceiver.m_vkSettings[0].second, 150);
}

// The filter: a hero at 2.0 from its target, turn duration 200.
struct CFilterCase
{
    const char* m_szName;
    bool m_bCheck;
    bool m_bMoving;
    float m_fDistanceLeft;
    // Time since the last GotoPos that passed, not since the start of the simulation.
    std::uint32_t m_uiElapsedMs;
    bool m_bPasses;
};

TEST(GotoPosFilter, LetsOneDestinationLeaveEveryOneTwoOrThreeTurnsWhileTheHeroWalks)
{
    // k is the number of turns to wait, and it grows with the distance left: 0.5 needs one turn of
    // 200 ms, 2.0 and 3.0 need two, 3.5 needs three. Each limit is tested one millisecond early
    // and on the dot, as with 599 and 600. A standing hero, or a check that is off, passes after 1
    // ms.
    const std::vector<CFilterCase> vkCases = {
        {"k = 1, too soon", true, true, 0.5f, 199, false}, {"k = 1, one turn", true, true, 0.5f, 200, true},
        {"k = 1 at 0.8", true, true, 0.8f, 199, false},    {"k = 2, 250 ms", true, true, 2.0f, 250, false},
        {"k = 2, 399 ms", true, true, 2.0f, 399, false},   {"k = 2, 400 ms", true, true, 2.0f, 400, true},
        {"k = 2 at 3.0", true, true, 3.0f, 400, true},     {"k = 3, 599 ms", true, true, 3.5f, 599, false},
        {"k = 3, 600 ms", true, true, 3.5f, 600, true},    {"standing hero", true, false, 3.5f, 1, true},
        {"check off", false, true, 3.5f, 1, true},
    };
    for (const CFilterCase& kCase : vkCases)
    {
        Thalk::CGotoPosFilter kFilter;
        const auto fnMotion = [&](std::int32_t idActor, Thalk::CGotoPosMotion& kMotion)
        {
            // Knows the motion of actor 4 only. False means that there is no motion to go by.
            if (idActor != 4)
                return false;
            kMotion.m_bMoving = kCase.m_bMoving;
            kMotion.m_fDistanceLeft = kCase.m_fDistanceLeft;
            return true;
        };
        // The first GotoPos after start passes (no hero walks yet) and stamps 1000 ms.
        Thalk::CNetCommandList vkFirst = {Command(Thalk::NETCMD_GOTOPOS, 4)};
        const auto fnStanding = [](std::int32_t, Thalk::CGotoPosMotion&) { return false; };
        kFilter.Filter(vkFirst, 1000, 200, true, fnStanding);
        ASSERT_EQ(vkFirst.size(), 1u);
        ASSERT_EQ(kFilter.GetLastPassMs(), 1000u);
        // Three destinations mixed with two other commands. Only the last GotoPos can be the
        // player's current wish, while Stop and Hit must stay, in their order.
        Thalk::CNetCommandList vkCommands = {Command(Thalk::NETCMD_GOTOPOS, 4, 1.0f), Command(Thalk::NETCMD_STOP, 4),
                                             Command(Thalk::NETCMD_GOTOPOS, 4, 2.0f), Command(Thalk::NETCMD_HIT, 4),
                                             Command(Thalk::NETCMD_GOTOPOS, 4, 3.0f)};
        kFilter.Filter(vkCommands, 1000 + kCase.m_uiElapsedMs, 200, kCase.m_bCheck, fnMotion);
        std::vector<std::int32_t> viTypes;
        for (const CNetCommand& k : vkCommands)
            viTypes.push_back(k.m_iCommand);
        // Even with the check off just one GotoPos survives, so thinning several down to one does
        // not depend on the waiting time.
        std::vector<std::int32_t> viExpected = {Thalk::NETCMD_STOP, Thalk::NETCMD_HIT};
        if (kCase.m_bPasses)
            viExpected.push_back(Thalk::NETCMD_GOTOPOS);
        EXPECT_EQ(viTypes, viExpected) << kCase.m_szName;
        if (kCase.m_bPasses)
        {
            // The x value marks the commands: 3.0 shows that the newest destination was kept, not
            // the first one.
            EXPECT_EQ(vkCommands.back().GetFloat(0), 3.0f) << kCase.m_szName;
        }
        // The stamp moves only if a GotoPos passed while the check was on. A refused one must not
        // restart the wait, or steady clicking would hold orders back for good.
        const bool bStamped = kCase.m_bPasses && kCase.m_bCheck;
        EXPECT_EQ(kFilter.GetLastPassMs(), bStamped ? 1000 + kCase.m_uiElapsedMs : 1000u) << kCase.m_szName;
    }
}

TEST(GotoPosFilter, AfterALongPauseTheUnsignedDifferenceLetsTheFirstOnePass)
{
    Thalk::CGotoPosFilter kFilter;
    const auto fnWalking = [](std::int32_t, Thalk::CGotoPosMotion& kMotion)
    {
        // A moving hero far from its target, the case with the longest wait, so nothing but the
        // elapsed time can let the command through.
        kMotion.m_bMoving = true;
        kMotion.m_fDistanceLeft = 10.0f;
        return true;
    };
    Thalk::CNetCommandList vkCommands = {Command(Thalk::NETCMD_GOTOPOS, 1)};
    kFilter.Filter(vkCommands, 5000, 200, true, fnWalking);
    ASSERT_EQ(vkCommands.size(), 1u);
    // The simulation time starts again below the stamp (a new synchronisation).
    kFilter.Filter(vkCommands, 100, 200, true, fnWalking);
    // 100 - 5000 wraps to 4294962396 as an unsigned 32-bit number, far more than the 600 ms
    // needed. A signed difference of -4900 would block each GotoPos until the new clock had passed
    // the old stamp.
    EXPECT_EQ(vkCommands.size(), 1u);
}

TEST(NetCommandHistories, WritesTheLinesOfKnownPlayersInTheirTables)
{
    Thalk::CNetCommandHistories kHistories;
    // Only player 2 is known. The Stop for player 3 further down therefore leaves no line, and
    // asking for that player's lines gives an empty list.
    kHistories.AddPlayer(2);
    const Thalk::CNetCommandHistories::CCharacterInfo kHero{"Thief", false};
    const Thalk::CNetCommandHistories::CCharacterInfo kDead{"Thief", true};
    CNetCommand kPoint = Command(Thalk::NETCMD_USEFX_ON_POINT, 2, 1.5f, 2.0f);
    // Word 2 holds 9, which shows up in the received line only; the made line ends after the
    // coordinates.
    kPoint.SetInt(2, 9);
    CNetCommand kBuy = Command(Thalk::NETCMD_BUYSPELL, 2);
    kBuy.SetInt(0, 4);
    kBuy.SetInt(1, 1);
    // The second argument picks the table: true for commands made here, false for those received.
    // The turn number differs in each call, so every expected line can be traced to its Dump.
    kHistories.Dump(kPoint, true, 12, &kHero);
    kHistories.Dump(kPoint, false, 13, &kDead);
    kHistories.Dump(kBuy, true, 14, &kHero);
    // With no character information the line simply has no name and goes on from the turn to the
    // command.
    kHistories.Dump(kBuy, false, 15, nullptr);
    // Type 20 is written as the default line when received. The RandSync of turn 17 leaves nothing
    // among the made lines, which hold turn 12 alone.
    kHistories.Dump(Command(20, 2), false, 16, &kHero);
    kHistories.Dump(Command(Thalk::NETCMD_RANDSYNC, 2), true, 17, &kHero);
    kHistories.Dump(Command(Thalk::NETCMD_STOP, 3), true, 18, nullptr);
    using H = Thalk::CNetCommandHistories;
    EXPECT_EQ(kHistories.GetLines(H::MADE, 2),
              std::vector<std::string>{"Turn(12) :  Thief  UseFxOnPoint (x = 1.500000, y = 2.000000)"});
    EXPECT_EQ(kHistories.GetLines(H::RECEIVED, 2),
              (std::vector<std::string>{"Turn(13) :  Thief NOLIFE  UseFxOnPoint (x = 1.500000, y = 2.000000), 9",
                                        "Turn(16) :  Thief  Default : no action"}));
    // Spell purchases have tables of their own and are missing from the general ones. The
    // separators differ on purpose of the comparison: " ,1" when made and "4,1" when received, so
    // the strings must match to the character.
    EXPECT_EQ(kHistories.GetLines(H::MADE_BUYSPELL, 2), std::vector<std::string>{"Turn(14) :  Thief  BuySpell 4 ,1"});
    EXPECT_EQ(kHistories.GetLines(H::RECEIVED_BUYSPELL, 2), std::vector<std::string>{"Turn(15) :  BuySpell 4,1"});
    EXPECT_TRUE(kHistories.GetLines(H::MADE, 3).empty());
    // Player 2 had a line here a moment ago, so the empty result comes from Clear and not from an
    // unknown player.
    kHistories.Clear();
    EXPECT_TRUE(kHistories.GetLines(H::MADE, 2).empty());
}
} // namespace
