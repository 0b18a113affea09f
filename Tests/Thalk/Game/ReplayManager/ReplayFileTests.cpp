// Replay record files: what a recording writes reads back whole; every
// hostile file (cut short, huge counts, path names, wrong versions) is
// refused without reading past its end or allocating on its word; names,
// the replay list, the old versions without scores, speed and pause, and
// the feed of a playback.
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include "../GameActorsTestSupport.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <utility>

namespace
{
using Thalk::CReplayManager;
using Thalk::CReplayOrder;
using Thalk::ReplayFormat::EResult;
namespace RF = Thalk::ReplayFormat;

// One header shared by the recording tests and the byte tests. The second player has an empty
// name, so that an empty text inside the player list is read back too.
Thalk::CReplayHeader MakeHeader()
{
    Thalk::CReplayHeader kHeader;
    kHeader.m_strDate = "02/03/09";
    kHeader.m_strLevelName = "Demo_Tokyo";
    kHeader.m_uiLevelChecksum = 0xCAFEF00Du;
    kHeader.m_strVersion = "1.2.3.4";
    kHeader.m_iRandomSeed = -12345;
    kHeader.m_fFirstTeamRespawnTime = 5.5f;
    kHeader.m_fSecondTeamRespawnTime = 6.25f;
    kHeader.m_bHeroesCanRest = true;
    kHeader.m_iRoundNumber = 3;
    kHeader.m_bRandomEventsEnabled = false;
    kHeader.m_iGameMode = 1;
    kHeader.m_fBriefingTime = 30.0f;
    for (int i = 0; i < 2; ++i)
    {
        Thalk::CReplayPlayer kPlayer;
        kPlayer.m_iId = i + 1;
        kPlayer.m_iTeam = i + 1;
        kPlayer.m_strPlayerName = i == 0 ? "Ann" : "";
        kPlayer.m_strCharacterName = "Hero" + std::to_string(i);
        kPlayer.m_strHeroType = i == 0 ? "Wizard" : "Thief";
        kPlayer.m_strCustom = "<Look Head=\"2\"/>";
        kPlayer.m_iHeroId = 700 + i;
        kPlayer.m_strHeroReward = "Reward";
        // Only slot 2 is filled, so a slot stored at the wrong index makes the players compare
        // unequal.
        kPlayer.m_kInventory.m_akSlots[2] = {17, 3, 2};
        kHeader.m_vkPlayers.push_back(kPlayer);
    }
    return kHeader;
}

Thalk::CNetCommand MakeCommand(std::int32_t iType, std::int32_t iActor, std::uint32_t uiWord)
{
    Thalk::CNetCommand kCommand;
    kCommand.m_iCommand = iType;
    kCommand.m_idActor = iActor;
    // The second word is the complement of the first, so words swapped or shifted in the file do
    // not compare equal by chance.
    kCommand.m_auiParams = {uiWord, ~uiWord, 3, 4, 5};
    return kCommand;
}

// The bytes of a finished replay: header, summary, orders.
std::vector<std::uint8_t> MakeFile(const Thalk::CReplayHeader& kHeader, std::size_t uiOrders, bool bScores = true)
{
    std::vector<std::uint8_t> vuiBytes;
    RF::WriteHeader(kHeader, vuiBytes);
    Thalk::CReplaySummary kSummary;
    kSummary.m_iScoreTeam1 = 2;
    kSummary.m_iScoreTeam2 = 1;
    // The count agrees with the orders appended below; a test that needs a false one patches its
    // bytes afterwards.
    kSummary.m_iOrderCount = std::int32_t(uiOrders);
    kSummary.m_iRoundTimeCount = 2;
    kSummary.m_vfRoundTimes = {10.0f, 95.5f};
    kSummary.m_viRoundRandomIndexes = {12, 400};
    // A round number beyond the bounds gets the block of the largest one.
    const std::int32_t iRounds = std::clamp(kHeader.m_iRoundNumber, 0, RF::MAX_ROUND_NUMBER);
    const std::size_t uiAt = vuiBytes.size();
    // The block is written in place, so its room must exist before WriteSummary gets the pointer,
    // and the size must be asked for with the same round number and score setting as the write.
    vuiBytes.resize(uiAt + RF::GetSummaryBytes(iRounds, bScores));
    RF::WriteSummary(kSummary, iRounds, bScores, vuiBytes.data() + uiAt);
    // Two orders share a step: i = 0 and 1 fall on step 0, i = 2 on step 1. The word i tells them
    // apart.
    for (std::size_t i = 0; i < uiOrders; ++i)
        RF::WriteOrder({std::uint32_t(i / 2), MakeCommand(2, 1, std::uint32_t(i))}, vuiBytes);
    return vuiBytes;
}

// With bHeaderOnly the summary is still filled in; the test of the score words relies on that.
EResult Read(const std::vector<std::uint8_t>& vuiBytes, Thalk::CReplayData& kData, bool bHeaderOnly = false)
{
    return RF::Read(vuiBytes.data(), vuiBytes.size(), kData, bHeaderOnly);
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm kNow{};
    localtime_r(&now, &kNow);
    return kNow;
}

// Today's summary name, "d_m_yyyy" of the local date.
std::string Today()
{
    // tm_mon counts from 0 and tm_year from 1900, so 3 February 2009 is held as 3, 1, 109 and
    // becomes "3_2_2009", without leading zeros.
    const std::tm kNow = LocalNow();
    return std::to_string(kNow.tm_mday) + "_" + std::to_string(kNow.tm_mon + 1) + "_" +
           std::to_string(kNow.tm_year + 1900);
}

std::string FloatText(float fValue)
{
    // Expected numbers go through the SDK's formatter, so the summary test does not depend on how
    // exactly it prints 5.5.
    std::string strText;
    Sdk::ToString(strText, fValue);
    return strText;
}

// A node's name and text, its children's first, one line each: "Player/ID=1".
void Flatten(const Sdk::CDataTree& kNode, const std::string& strPrefix, std::vector<std::string>& vstrOut)
{
    // The root's own name is not written, and a node with children gives no line of its own. Two
    // siblings of one name, such as two Player nodes, share their prefix and are told apart only
    // by the order of the lines.
    for (int i = 0; i < kNode.GetNbChildren(); ++i)
    {
        const Sdk::CDataTree& kChild = *kNode.GetChildAt(i);
        if (kChild.GetNbChildren() > 0)
            Flatten(kChild, strPrefix + kChild.m_strName + "/", vstrOut);
        else
            vstrOut.push_back(strPrefix + kChild.m_strName + "=" + kChild.m_Value.ToString());
    }
}

std::vector<std::string> ReadDocument(const std::filesystem::path& path)
{
    std::vector<std::string> vstrLines;
    // The unique_ptr takes over the plain pointer the loader returns and deletes it. A document
    // that does not load gives no lines, so a comparison fails instead of crashing.
    std::unique_ptr<Sdk::CDataTree> pDocument(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, Sdk::CPath(path.string()), false, false));
    if (pDocument)
        Flatten(*pDocument, "", vstrLines);
    return vstrLines;
}

// The manager is a single instance, so it is destroyed before and after every test; state left by
// one test would otherwise reach the next. m_pManager may be used from SetUp until TearDown.
class ReplayFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        CReplayManager::DestroyInstance();
        m_pManager = &CReplayManager::GetInstance();
        m_pManager->SetFolder(m_folder.Path().string());
        // The manager adds to an existing list but does not create one, so the tests need an empty
        // list to begin with.
        m_folder.WriteFile("ReplayList.xml", "<ReplayList></ReplayList>\n");
    }
    // TearDown runs before the fixture's members are destroyed, so the manager is gone while its
    // folder still exists.
    void TearDown() override { CReplayManager::DestroyInstance(); }

    // One recording of two rounds and three orders, started at 9:05 on 3 February 2009.
    bool Record()
    {
        m_pManager->Reset();
        m_pManager->SetFolder(m_folder.Path().string());
        // The header must be filled in before StartRecording, which looks at it and refuses a
        // level name that would build a path.
        m_pManager->GetHeader() = MakeHeader();
        if (!m_pManager->StartRecording(3, 2, 2009, 9, 5))
            return false;
        // The first order comes before the first round start, and two later ones share step 40, so
        // playback has to keep the order in which they were recorded.
        m_pManager->RecordOrder(0, MakeCommand(1, 0, 99));
        m_pManager->PushRoundStart(0, 10.0f);
        // Times and random indexes go to two lists matched by position, so each round start is
        // followed by its own index.
        m_pManager->PushRoundRandomIndex(12);
        m_pManager->RecordOrder(40, MakeCommand(2, 1, 7));
        m_pManager->RecordOrder(40, MakeCommand(17, 2, 8));
        m_pManager->PushRoundStart(300, 95.5f);
        m_pManager->PushRoundRandomIndex(400);
        return m_pManager->StopRecording(1, 2);
    }

    ::Test::CTempDir m_folder;
    CReplayManager* m_pManager = nullptr;
};

TEST_F(ReplayFiles, ARecordingReadsBackWhole)
{
    ASSERT_TRUE(Record());
    // Day, month, year, hour and minute without leading zeros, in the order of StartRecording's
    // arguments.
    EXPECT_EQ(m_pManager->GetRecordName(), "3_2_2009_9_5");
    ASSERT_TRUE(std::filesystem::exists(m_folder / "3_2_2009_9_5.skv"));
    EXPECT_EQ(m_pManager->ReadReplayList(), std::vector<std::string>{"3_2_2009_9_5"});

    // Reset drops the recorded state, so that the values checked below come from the file.
    m_pManager->Reset();
    ASSERT_EQ(m_pManager->ReadReplay("3_2_2009_9_5"), EResult::OK);
    const Thalk::CReplayHeader kExpected = MakeHeader();
    const Thalk::CReplayHeader& kRead = m_pManager->GetHeader();
    EXPECT_EQ(kRead.m_strDate, "02/03/09");
    EXPECT_EQ(kRead.m_strLevelName, kExpected.m_strLevelName);
    EXPECT_EQ(kRead.m_uiLevelChecksum, kExpected.m_uiLevelChecksum);
    EXPECT_EQ(kRead.m_strVersion, kExpected.m_strVersion);
    EXPECT_EQ(kRead.m_iRandomSeed, -12345);
    EXPECT_EQ(kRead.m_fFirstTeamRespawnTime, 5.5f);
    EXPECT_EQ(kRead.m_fSecondTeamRespawnTime, 6.25f);
    EXPECT_TRUE(kRead.m_bHeroesCanRest);
    EXPECT_FALSE(kRead.m_bRandomEventsEnabled);
    EXPECT_EQ(kRead.m_iRoundNumber, 3);
    // MakeHeader never sets the monster level, so this is the value used when nobody chooses one.
    EXPECT_EQ(kRead.m_strMonsterLevel, "Normal");
    EXPECT_EQ(kRead.m_iGameMode, 1);
    EXPECT_EQ(kRead.m_fBriefingTime, 30.0f);
    EXPECT_EQ(kRead.m_vkPlayers, kExpected.m_vkPlayers);
    const Thalk::CReplaySummary& kSummary = m_pManager->GetSummary();
    EXPECT_TRUE(kSummary.m_bHasScores);
    EXPECT_EQ(kSummary.m_iScoreTeam1, 1);
    EXPECT_EQ(kSummary.m_iScoreTeam2, 2);
    EXPECT_EQ(kSummary.m_iOrderCount, 3);
    EXPECT_EQ(kSummary.m_iRoundTimeCount, 2);
    // For round number 3 the block has five slots of each kind. The two recorded rounds fill the
    // first two and the rest read as zero; m_iRoundTimeCount tells how many are real.
    EXPECT_EQ(kSummary.m_vfRoundTimes, (std::vector<float>{10.0f, 95.5f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(kSummary.m_viRoundRandomIndexes, (std::vector<std::int32_t>{12, 400, 0, 0, 0}));
    EXPECT_EQ(m_pManager->GetPendingOrderCount(), 3u);
    EXPECT_EQ(m_pManager->GetRoundTime(1), 95.5f);
    EXPECT_EQ(m_pManager->GetRoundRandomIndex(1), 400);
}

TEST_F(ReplayFiles, TheSummaryBlockHasItsFixedSizeAndAnEmptyTextIsFourZeroBytes)
{
    Thalk::CReplayHeader kHeader = MakeHeader();
    kHeader.m_strDate.clear();
    std::vector<std::uint8_t> vuiBytes;
    RF::WriteHeader(kHeader, vuiBytes);
    // The date is the first field of the header, and a text starts with its length in four bytes,
    // so an empty date shows as four zeros at the very start.
    EXPECT_EQ(std::vector<std::uint8_t>(vuiBytes.begin(), vuiBytes.begin() + 4), std::vector<std::uint8_t>(4, 0));
    // Round number 3: 4 words, 5 times, 5 indexes.
    EXPECT_EQ(RF::GetSummaryBytes(3, true), 4u * (4 + 5 + 5));
    // Without scores two of the four words go: 4 * 12 = 48 bytes instead of 4 * 14 = 56.
    EXPECT_EQ(RF::GetSummaryBytes(3, false), 4u * (2 + 5 + 5));
    // More round starts than the block holds are not written.
    Thalk::CReplaySummary kSummary;
    kSummary.m_vfRoundTimes.assign(9, 1.0f);
    // Four bytes of 0xEE stand behind the block. The last one must survive, although nine times
    // are given for a block of round number 1.
    std::vector<std::uint8_t> vuiBlock(RF::GetSummaryBytes(1, true) + 4, 0xEE);
    RF::WriteSummary(kSummary, 1, true, vuiBlock.data());
    EXPECT_EQ(vuiBlock[vuiBlock.size() - 1], 0xEE);
}

TEST_F(ReplayFiles, RecordingsOfTheSameMinuteTakeTheFirstFreeName)
{
    ASSERT_TRUE(Record());
    ASSERT_TRUE(Record());
    ASSERT_TRUE(Record());
    // The first recording takes the bare name and the numbers start at 0, so the third one gets
    // _1.
    EXPECT_EQ(m_pManager->GetRecordName(), "3_2_2009_9_5_1");
    for (const char* szName : {"3_2_2009_9_5.skv", "3_2_2009_9_5_0.skv", "3_2_2009_9_5_1.skv"})
        EXPECT_TRUE(std::filesystem::exists(m_folder / szName)) << szName;
    EXPECT_EQ(m_pManager->ReadReplayList(),
              (std::vector<std::string>{"3_2_2009_9_5", "3_2_2009_9_5_0", "3_2_2009_9_5_1"}));
    // A name already listed leaves the list as it is.
    const std::string strBefore = ::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml");
    // An entry that is already there counts as success.
    EXPECT_TRUE(m_pManager->AddToReplayList("3_2_2009_9_5_0"));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml"), strBefore);
}

// A name without a file, or whose file cannot be read, is told as such, not
// as a file cut short.
TEST_F(ReplayFiles, AReplayWithoutItsFileIsMissingAndAFolderUnreadable)
{
    // A directory with the name of a replay file exists but cannot be read as a file, which
    // separates UNREADABLE from MISSING.
    std::filesystem::create_directories(m_folder / "folder.skv");
    const struct
    {
        const char* m_szName;
        EResult m_eResult;
        const char* m_szReport;
    } kCases[] = {{"3_2_2009_9_5", EResult::MISSING, "missing"}, {"folder", EResult::UNREADABLE, "unreadable"}};
    for (const auto& kCase : kCases)
    {
        EXPECT_EQ(m_pManager->ReadReplay(kCase.m_szName), kCase.m_eResult) << kCase.m_szName;
        Thalk::CReplayData kData;
        EXPECT_EQ(m_pManager->ReadReplayHeader(kCase.m_szName, kData), kCase.m_eResult) << kCase.m_szName;
        EXPECT_STREQ(RF::GetResultName(kCase.m_eResult), kCase.m_szReport);
    }
}

TEST_F(ReplayFiles, NamesThatWouldLeaveTheFolderAreRefused)
{
    // A real replay is in the folder, so a refusal below is not just the answer of an empty one.
    ASSERT_TRUE(Record());
    // The dot is outside the allowed set, which rules out ".." and also "x.skv": callers give a
    // name without its extension. "C:x" covers a drive prefix.
    for (const char* szName : {"../3_2_2009_9_5", "a/b", "", "x.skv", "..", "name with space", "C:x"})
    {
        EXPECT_FALSE(RF::IsValidName(szName)) << szName;
        // Refused for its name, which the report says, not as a corrupted file.
        EXPECT_EQ(m_pManager->ReadReplay(szName), EResult::REFUSED_NAME) << szName;
        Thalk::CReplayData kData;
        EXPECT_EQ(m_pManager->ReadReplayHeader(szName, kData), EResult::REFUSED_NAME) << szName;
    }
    EXPECT_STREQ(RF::GetResultName(EResult::REFUSED_NAME),
                 "refused: a replay name is 1 to 64 letters, digits, \"_\" and \"-\"");
    EXPECT_TRUE(RF::IsValidName("3_2_2009_9_5-copy"));
    // 65 letters are one more than the limit of 64.
    EXPECT_FALSE(RF::IsValidName(std::string(65, 'a')));
    // A level whose name would build a path is not recorded.
    m_pManager->GetHeader().m_strLevelName = "../Level";
    EXPECT_FALSE(m_pManager->StartRecording(1, 1, 2020, 1, 1));
}

TEST_F(ReplayFiles, AFileCutAnywhereInItsHeaderIsRefusedAndLastPartialOrdersDropped)
{
    const std::vector<std::uint8_t> vuiWhole = MakeFile(MakeHeader(), 3);
    std::vector<std::uint8_t> vuiHeader;
    RF::WriteHeader(MakeHeader(), vuiHeader);
    // Where the orders begin; any shorter file lacks part of the header or of the summary.
    const std::size_t uiOrdersAt = vuiHeader.size() + RF::GetSummaryBytes(3, true);
    for (std::size_t uiSize = 0; uiSize < uiOrdersAt; ++uiSize)
    {
        Thalk::CReplayData kData;
        // The cut goes into a vector of exactly that length, so a read past its end leaves the
        // data and a memory checker can catch it.
        const std::vector<std::uint8_t> vuiCut(vuiWhole.begin(), vuiWhole.begin() + std::ptrdiff_t(uiSize));
        EXPECT_EQ(Read(vuiCut, kData), EResult::TRUNCATED) << uiSize;
    }
    for (std::size_t uiOrders = 0; uiOrders <= 3; ++uiOrders)
    {
        Thalk::CReplayData kData;
        // Half of the next order is there too.
        const std::size_t uiSize = std::min(vuiWhole.size(), uiOrdersAt + uiOrders * RF::ORDER_BYTES + 16);
        // An order takes 32 bytes: step, type, actor and five words, 8 * 4. The 16 extra bytes are
        // half an order, except after the third, where the file ends.
        const std::vector<std::uint8_t> vuiCut(vuiWhole.begin(), vuiWhole.begin() + std::ptrdiff_t(uiSize));
        ASSERT_EQ(Read(vuiCut, kData), EResult::OK) << uiOrders;
        EXPECT_EQ(kData.m_vkOrders.size(), uiOrders);
        // The count stored in the file is 3 each time; after reading it is lowered to the orders
        // actually held.
        EXPECT_EQ(kData.m_kSummary.m_iOrderCount, std::int32_t(uiOrders));
    }
    Thalk::CReplayData kData;
    ASSERT_EQ(Read(vuiWhole, kData), EResult::OK);
    ASSERT_EQ(kData.m_vkOrders.size(), 3u);
    // The order at index 2 was written with step 2 / 2 = 1 and the word 2.
    EXPECT_EQ(kData.m_vkOrders[2].m_uiStep, 1u);
    EXPECT_EQ(kData.m_vkOrders[2].m_kCommand, MakeCommand(2, 1, 2));
}

// Each case changes one field of a good header; the file must be refused.
struct CHostileCase
{
    const char* m_szName;
    std::function<void(Thalk::CReplayHeader&)> m_fnChange;
};

TEST_F(ReplayFiles, HostileHeadersAreRefusedAsCorrupted)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Several values lie one past a bound, such as 4097 letters for a text of 4096 or 513 for a
    // look of 512, so that a check that is off by one shows.
    const CHostileCase akCases[] = {
        {"no player", [](Thalk::CReplayHeader& k) { k.m_vkPlayers.clear(); }},
        {"eleven players", [](Thalk::CReplayHeader& k) { k.m_vkPlayers.resize(11, k.m_vkPlayers[0]); }},
        {"round number 0", [](Thalk::CReplayHeader& k) { k.m_iRoundNumber = 0; }},
        {"round number 11", [](Thalk::CReplayHeader& k) { k.m_iRoundNumber = 11; }},
        {"round number huge", [](Thalk::CReplayHeader& k) { k.m_iRoundNumber = 0x7FFFFFFF; }},
        {"a text over 4 KiB", [](Thalk::CReplayHeader& k) { k.m_vkPlayers[0].m_strPlayerName.assign(4097, 'a'); }},
        {"a hero look over 512", [](Thalk::CReplayHeader& k) { k.m_vkPlayers[1].m_strCustom.assign(513, 'a'); }},
        {"a level that climbs", [](Thalk::CReplayHeader& k) { k.m_strLevelName = "../../etc/passwd"; }},
        {"a hero class that climbs", [](Thalk::CReplayHeader& k) { k.m_vkPlayers[0].m_strHeroType = "../Wizard"; }},
        {"a version that is no version", [](Thalk::CReplayHeader& k) { k.m_strVersion = "1.2.3"; }},
        {"a version with letters", [](Thalk::CReplayHeader& k) { k.m_strVersion = "1.2.3.x"; }},
        {"a respawn time that is not a number", [=](Thalk::CReplayHeader& k) { k.m_fFirstTeamRespawnTime = fNaN; }},
        {"an infinite briefing",
         [](Thalk::CReplayHeader& k) { k.m_fBriefingTime = std::numeric_limits<float>::infinity(); }},
        {"team 3", [](Thalk::CReplayHeader& k) { k.m_vkPlayers[1].m_iTeam = 3; }},
        {"player id 256", [](Thalk::CReplayHeader& k) { k.m_vkPlayers[1].m_iId = 256; }},
    };
    for (const CHostileCase& kCase : akCases)
    {
        // A new good header for each case keeps the changes from adding up, so the refusal is due
        // to that one field.
        Thalk::CReplayHeader kHeader = MakeHeader();
        kCase.m_fnChange(kHeader);
        Thalk::CReplayData kData;
        EXPECT_EQ(Read(MakeFile(kHeader, 2), kData), EResult::CORRUPTED) << kCase.m_szName;
    }
    // A text count of 4 GiB in a small file.
    std::vector<std::uint8_t> vuiBytes = MakeFile(MakeHeader(), 1);
    // These four bytes are the length of the date. The answer is CORRUPTED and not TRUNCATED: the
    // length itself is refused, not the bytes missing behind it.
    std::memset(vuiBytes.data(), 0xFF, 4);
    Thalk::CReplayData kData;
    EXPECT_EQ(Read(vuiBytes, kData), EResult::CORRUPTED);
}

TEST_F(ReplayFiles, AHugeOrderCountReadsOnlyTheOrdersThere)
{
    std::vector<std::uint8_t> vuiBytes = MakeFile(MakeHeader(), 2);
    std::vector<std::uint8_t> vuiHeader;
    RF::WriteHeader(MakeHeader(), vuiHeader);
    // The order count is the third word of the summary.
    const std::size_t uiCountAt = vuiHeader.size() + 8;
    for (const std::uint32_t uiCount : {0x7FFFFFFFu, 1000000u})
    {
        // Lowest byte first: 1000000 is 0x000F4240 and is stored as 40 42 0F 00.
        for (int i = 0; i < 4; ++i)
            vuiBytes[uiCountAt + i] = std::uint8_t(uiCount >> (8 * i));
        Thalk::CReplayData kData;
        ASSERT_EQ(Read(vuiBytes, kData), EResult::OK);
        EXPECT_EQ(kData.m_vkOrders.size(), 2u);
    }
    // Read as a signed number this is -1. A count that is too large is cut down to the orders
    // present, a negative one is refused.
    for (int i = 0; i < 4; ++i)
        vuiBytes[uiCountAt + i] = 0xFF;
    Thalk::CReplayData kData;
    EXPECT_EQ(Read(vuiBytes, kData), EResult::CORRUPTED);
}

TEST_F(ReplayFiles, OldVersionsHaveNoScoreWords)
{
    for (const char* szVersion : {"0.7.2.1", "0.7.2.2"})
    {
        Thalk::CReplayHeader kHeader = MakeHeader();
        // The version text decides the layout the reader expects, so the file is made without
        // score words to match it.
        kHeader.m_strVersion = szVersion;
        Thalk::CReplayData kData;
        ASSERT_EQ(Read(MakeFile(kHeader, 3, false), kData), EResult::OK) << szVersion;
        EXPECT_FALSE(kData.m_kSummary.m_bHasScores);
        EXPECT_EQ(kData.m_kSummary.m_iOrderCount, 3);
        EXPECT_EQ(kData.m_vkOrders.size(), 3u);
        // Reading two score words that are absent would shift the times by 8 bytes, and another
        // value would stand here.
        EXPECT_EQ(kData.m_kSummary.m_vfRoundTimes[1], 95.5f);
    }
    // Any other version reads its two scores, team 1 first.
    Thalk::CReplayData kData;
    ASSERT_EQ(Read(MakeFile(MakeHeader(), 0), kData, true), EResult::OK);
    EXPECT_TRUE(kData.m_kSummary.m_bHasScores);
    // MakeFile writes 2 and 1, so swapped scores would show.
    EXPECT_EQ(kData.m_kSummary.m_iScoreTeam1, 2);
    EXPECT_EQ(kData.m_kSummary.m_iScoreTeam2, 1);
}

TEST_F(ReplayFiles, GameModesReadByNameIgnoringCase)
{
    EXPECT_EQ(RF::ParseGameMode("timetrial"), 2);
    EXPECT_EQ(RF::ParseGameMode("ONECHESTFORALL"), 0);
    EXPECT_EQ(RF::ParseGameMode("CaptureTheTreasure"), 1);
    EXPECT_EQ(RF::ParseGameMode("Unknown"), 3);
    // One letter more than a known name: the whole name is compared, not just its beginning.
    EXPECT_EQ(RF::ParseGameMode("TimeTrials"), 3);
    // A number that is no mode still gets a text.
    EXPECT_STREQ(RF::GetGameModeName(7), "Unknown");
}

TEST_F(ReplayFiles, PlaybackFeedsEachStepsOrdersInFileOrderThenEnds)
{
    ASSERT_TRUE(Record());
    m_pManager->Reset();
    ASSERT_EQ(m_pManager->ReadReplay("3_2_2009_9_5"), EResult::OK);
    // Playback starts once the replay has been read; after that, steps are fed in rising order.
    m_pManager->StartPlayback();
    EXPECT_FALSE(m_pManager->IsRecording());
    std::vector<std::int32_t> viRun;
    const auto run = [&](const Thalk::CNetCommand& kCommand) { viRun.push_back(kCommand.m_iCommand); };
    m_pManager->FeedOrders(0, 50, run);
    EXPECT_EQ(viRun, std::vector<std::int32_t>{1});
    // Step 39 is one short of the next order, which stays pending.
    m_pManager->FeedOrders(39, 50, run);
    EXPECT_EQ(viRun.size(), 1u);
    m_pManager->FeedOrders(40, 50, run);
    EXPECT_EQ(viRun, (std::vector<std::int32_t>{1, 2, 17}));
    int iSteps = 0;
    // The limit of 1000 ends the loop if the playback never reports its end.
    while (!m_pManager->IsFinished() && iSteps < 1000)
    {
        m_pManager->FeedOrders(41 + iSteps, 50, run);
        ++iSteps;
    }
    // Ten seconds of 50 ms steps without an order.
    EXPECT_EQ(iSteps, 201);
}

// Keeps what the manager asks of its host: the scale of the manager's speed channel and the pause
// of channel 0. Calls for other channels are ignored, so they cannot disturb the checks.
class CSpeedHost : public GameActorsTest::CTestHost
{
public:
    void SetTimeScale(float fScale, std::size_t uiChannel) override
    {
        if (uiChannel == CReplayManager::SPEED_CHANNEL)
            m_fSpeed = fScale;
    }
    void SetTimeChannelPaused(bool bPaused, std::size_t uiChannel) override
    {
        if (uiChannel == 0)
            m_bPaused = bPaused;
    }
    float m_fSpeed = 1.0f;
    bool m_bPaused = false;
};

TEST_F(ReplayFiles, SpeedDoublesUpToEightHalvesDownToAHalfAndPauseToggles)
{
    // The manager is not handed kHost, yet its calls arrive there, so the host has to exist before
    // the first call and outlive the last.
    CSpeedHost kHost;
    std::vector<float> vfSpeeds;
    for (int i = 0; i < 4; ++i)
    {
        m_pManager->SpeedUp();
        vfSpeeds.push_back(kHost.m_fSpeed);
    }
    for (int i = 0; i < 5; ++i)
    {
        m_pManager->SlowDown();
        vfSpeeds.push_back(kHost.m_fSpeed);
    }
    // From 1 the speed doubles to 2, 4 and 8 and is held at 8, then halves to 4, 2, 1 and 0.5 and
    // is held at 0.5.
    EXPECT_EQ(vfSpeeds, (std::vector<float>{2, 4, 8, 8, 4, 2, 1, 0.5f, 0.5f}));
    m_pManager->TogglePause();
    EXPECT_TRUE(kHost.m_bPaused);
    m_pManager->TogglePause();
    EXPECT_FALSE(kHost.m_bPaused);
    // Pause and speed are kept apart: two toggles leave the speed as it was.
    EXPECT_EQ(kHost.m_fSpeed, 0.5f);
}
// A step that threw mid-match: the summary of the two rounds recorded so far
// replaces the day's old one whole, its name is listed once, and the
// recording in progress is dropped without touching the replays on disk.
TEST_F(ReplayFiles, ASummaryHoldsTheHeaderThePlayersAndTheRoundsInOrder)
{
    ASSERT_TRUE(Record());
    const std::string strReplay = ::Test::CTempDir::ReadFile(m_folder / "3_2_2009_9_5.skv");
    const std::string strDay = Today();
    const std::tm kToday = LocalNow();
    // The old document has an entry of its own, so the comparison below shows that it was replaced
    // and not added to.
    m_folder.WriteFile(strDay + ".skre", "<" + strDay + "><Old>1</Old></" + strDay + ">\n");

    m_pManager->Reset();
    m_pManager->SetFolder(m_folder.Path().string());
    m_pManager->GetHeader() = MakeHeader();
    // Minute 6 gives this match a record name of its own, 3_2_2009_9_6, whose file can be looked
    // for at the end.
    ASSERT_TRUE(m_pManager->StartRecording(3, 2, 2009, 9, 6));
    m_pManager->RecordOrder(40, MakeCommand(2, 1, 7));
    m_pManager->PushRoundStart(12, 10.0f);
    m_pManager->PushRoundRandomIndex(30);
    m_pManager->PushRoundStart(300, 95.5f);
    m_pManager->PushRoundRandomIndex(400);
    // An empty name selects the day's name; 1234 comes back as FinalStep.
    ASSERT_TRUE(m_pManager->WriteReplaySummary("", 1234));
    ASSERT_EQ(Today(), strDay) << "the day changed during the test";

    const std::string strFile = ::Test::CTempDir::ReadFile(m_folder / (strDay + ".skre"));
    // The first '<' of the file must open the root, so nothing such as an XML declaration may
    // stand before it.
    EXPECT_EQ(strFile.find("<" + strDay), strFile.find('<')) << "the root is named after the summary:\n" << strFile;
    // The date is today's and not the "02/03/09" of the header. The level checksum, hero ids,
    // rewards, inventories and orders have no line here. The comparison is exact, so a new entry
    // in the document needs its line here, in its place.
    const std::vector<std::string> vstrExpected = {
        "Date=" + RF::MakeDate(kToday.tm_mday, kToday.tm_mon + 1, kToday.tm_year + 1900),
        "Level=Demo_Tokyo",
        "Version=1.2.3.4",
        "RandomSeed=-12345",
        "FirstTeamRespawnTime=" + FloatText(5.5f),
        "SecondTeamRespawnTime=" + FloatText(6.25f),
        "HeroesCanRest=1",
        "RoundNumber=3",
        "MonsterLevel=Normal",
        "RandomEventEnable=0",
        "GameMode=CaptureTheTreasure",
        "BriefingTime=" + FloatText(30.0f),
        "Player/ID=1",
        "Player/Team=1",
        "Player/PlayerName=Ann",
        "Player/CharacterName=Hero0",
        "Player/HeroType=Wizard",
        "Player/Custom=<Look Head=\"2\"/>",
        "Player/ID=2",
        "Player/Team=2",
        "Player/PlayerName=",
        "Player/CharacterName=Hero1",
        "Player/HeroType=Thief",
        "Player/Custom=<Look Head=\"2\"/>",
        "RoundsPlayed=2",
        "Round/Step=12",
        "Round/RandomIndex=30",
        "Round/OrderId=0",
        "Round/NiTime=" + FloatText(10.0f),
        "Round/Step=300",
        "Round/RandomIndex=400",
        "Round/OrderId=0",
        "Round/NiTime=" + FloatText(95.5f),
        "FinalStep=1234",
    };
    EXPECT_EQ(ReadDocument(m_folder / (strDay + ".skre")), vstrExpected);
    EXPECT_EQ(m_pManager->ReadReplayList(), (std::vector<std::string>{"3_2_2009_9_5", strDay}));
    // The manager is reset: the match's record file goes unwritten.
    EXPECT_FALSE(m_pManager->HasRecordFile());
    EXPECT_TRUE(m_pManager->GetHeader().m_vkPlayers.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "3_2_2009_9_6.skv"));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_folder / "3_2_2009_9_5.skv"), strReplay);
}

TEST_F(ReplayFiles, TheReplayListGetsANameOnceAndIsNeverMade)
{
    EXPECT_TRUE(m_pManager->AddToReplayList("3_2_2009"));
    const std::string strOnce = ::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml");
    EXPECT_TRUE(m_pManager->AddToReplayList("3_2_2009"));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml"), strOnce);
    EXPECT_EQ(m_pManager->ReadReplayList(), std::vector<std::string>{"3_2_2009"});
    // Names are compared exactly.
    EXPECT_TRUE(m_pManager->AddToReplayList("3_2_2009_A"));
    // "3_2_2009_A" begins with a name already listed and still counts as new.
    EXPECT_EQ(m_pManager->ReadReplayList(), (std::vector<std::string>{"3_2_2009", "3_2_2009_A"}));

    std::filesystem::remove(m_folder / "ReplayList.xml");
    EXPECT_FALSE(m_pManager->AddToReplayList("3_2_2009"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "ReplayList.xml"));
    // A summary is written all the same; only its entry is missing.
    m_pManager->GetHeader() = MakeHeader();
    // The return value speaks for the document alone: the missing list does not turn it into a
    // failure.
    EXPECT_TRUE(m_pManager->WriteReplaySummary("", 0));
    EXPECT_TRUE(std::filesystem::exists(m_folder / (Today() + ".skre")));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "ReplayList.xml"));
}

// A summary that cannot be read back in its place is not written: what is
// there, the list and the replays stay as they were, and the manager is reset.
TEST_F(ReplayFiles, ASummaryThatCannotBeSavedChangesNoFile)
{
    ASSERT_TRUE(Record());
    const std::string strReplay = ::Test::CTempDir::ReadFile(m_folder / "3_2_2009_9_5.skv");
    const std::string strList = ::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml");
    const std::string strDay = Today();
    const std::filesystem::path summary = m_folder / (strDay + ".skre");
    // A directory takes the summary's name, so the document cannot be put there, and the file
    // inside it shows whether anything was cleared away to make room.
    std::filesystem::create_directories(summary / "in");
    m_folder.WriteFile(strDay + ".skre/in/x", "kept");
    // The cases share one folder and depend on their order: the second removes the directory of
    // the first before it plants a broken document.
    const std::vector<std::pair<std::string, std::function<void()>>> vkCases = {
        {"a folder in its place", [] {}},
        {"a document that does not read",
         [&]
         {
             std::filesystem::remove_all(summary);
             m_folder.WriteFile(strDay + ".skre", "<a><b></a");
         }},
    };
    for (const auto& [strWhat, fnMake] : vkCases)
    {
        fnMake();
        // What is compared depends on the case: the file inside the directory, or the document
        // itself.
        const std::string strBefore = std::filesystem::is_directory(summary)
                                          ? ::Test::CTempDir::ReadFile(summary / "in/x")
                                          : ::Test::CTempDir::ReadFile(summary);
        // A failed write resets the manager as well, so every case has to fill in the header
        // again.
        m_pManager->GetHeader() = MakeHeader();
        ASSERT_TRUE(m_pManager->StartRecording(3, 2, 2009, 9, 7));
        EXPECT_FALSE(m_pManager->WriteReplaySummary("", 99)) << strWhat;
        EXPECT_EQ(std::filesystem::is_directory(summary) ? ::Test::CTempDir::ReadFile(summary / "in/x")
                                                         : ::Test::CTempDir::ReadFile(summary),
                  strBefore)
            << strWhat;
        EXPECT_EQ(::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml"), strList) << strWhat;
        EXPECT_EQ(::Test::CTempDir::ReadFile(m_folder / "3_2_2009_9_5.skv"), strReplay) << strWhat;
        EXPECT_FALSE(m_pManager->HasRecordFile()) << strWhat;
        EXPECT_TRUE(m_pManager->GetHeader().m_vkPlayers.empty()) << strWhat;
    }
    // A given name is a plain name: nothing is written outside the folder.
    m_pManager->GetHeader() = MakeHeader();
    EXPECT_FALSE(m_pManager->WriteReplaySummary("../Escaped", 99));
    // From inside the folder "../Escaped" would land in its parent, so that is where a stray file
    // would show.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path().parent_path() / "Escaped.skre"));
    EXPECT_EQ(::Test::CTempDir::ReadFile(m_folder / "ReplayList.xml"), strList);
}
} // namespace
