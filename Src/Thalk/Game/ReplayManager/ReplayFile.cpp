/*
 * Turns a replay record into bytes and back. A record is a header of variable length, then a
 * summary block whose size follows from the round number and the version, then orders of fixed
 * size up to the end. Writing goes through the Put helpers, reading through CReader, which guards
 * the buffer's end, and CHeaderReader, which keeps the first failure. Nothing in the bytes names a
 * field, so WriteHeader and ReadHeader, like WriteSummary and ReadSummary, have to keep the same
 * fields in the same order. Read ties the parts together and hands over a result only when the
 * header and the summary hold up.
 */
#include "Thalk/Game/ReplayManager/ReplayFile.h"

#include "Sdk/Common/Format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace Thalk
{
namespace ReplayFormat
{
namespace
{
constexpr const char* GAME_MODE_NAMES[] = {"OneChestForAll", "CaptureTheTreasure", "TimeTrial", "Unknown"};
// Index of the last name in the table. ParseGameMode stops before it and GetGameModeName falls
// back to it, so a new mode goes in front of "Unknown" and this number moves with it.
constexpr std::int32_t GAME_MODE_UNKNOWN = 3;
constexpr std::size_t MAX_NAME_LENGTH = 64;
// The order count and the round time count; the two team scores are counted apart in SCORE_WORDS
// because some versions lack them.
constexpr std::size_t SUMMARY_COUNT_WORDS = 2;
constexpr std::size_t SCORE_WORDS = 2;

void PutWord(std::vector<std::uint8_t>& vuiOut, std::uint32_t uiWord)
{
    PutNetWord(vuiOut, uiWord);
}

// Copies the float's bits into an integer so that it gets the same byte order as the other words:
// 1.0f goes out as the word 0x3F800000.
void PutFloat(std::vector<std::uint8_t>& vuiOut, float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    PutWord(vuiOut, uiBits);
}

// No terminator is written, so "ab" takes 6 bytes and an empty text takes 4.
void PutString(std::vector<std::uint8_t>& vuiOut, const std::string& strText)
{
    PutWord(vuiOut, static_cast<std::uint32_t>(strText.size()));
    vuiOut.insert(vuiOut.end(), strText.begin(), strText.end());
}

// Reads front to back; every read fails once the bytes end.
class CReader
{
public:
    // A null pointer counts as zero bytes, so the first read fails instead of touching it.
    CReader(const std::uint8_t* pData, std::size_t uiSize) : m_pData(pData), m_uiSize(pData ? uiSize : 0) {}

    // The position moves only after a check against this value, so it never passes m_uiSize and
    // the unsigned subtraction can't wrap.
    std::size_t GetLeft() const { return m_uiSize - m_uiPosition; }
    bool Word(std::uint32_t& uiValue)
    {
        if (GetLeft() < 4)
            return false;
        uiValue = ReadNetWord(m_pData + m_uiPosition);
        m_uiPosition += 4;
        return true;
    }
    // Keeps the bits of the word: 0xFFFFFFFF becomes -1, which lets the callers' lower bounds
    // catch it.
    bool Int(std::int32_t& iValue)
    {
        std::uint32_t uiValue = 0;
        if (!Word(uiValue))
            return false;
        iValue = static_cast<std::int32_t>(uiValue);
        return true;
    }
    bool Bool(bool& bValue)
    {
        std::uint32_t uiValue = 0;
        if (!Word(uiValue))
            return false;
        bValue = uiValue != 0;
        return true;
    }
    bool Float(float& fValue)
    {
        std::uint32_t uiBits = 0;
        if (!Word(uiBits))
            return false;
        std::memcpy(&fValue, &uiBits, sizeof(fValue));
        return true;
    }
    // False with bTooLong set for a count beyond uiMax.
    bool String(std::string& strText, std::uint32_t uiMax, bool& bTooLong)
    {
        std::uint32_t uiCount = 0;
        if (!Word(uiCount))
            return false;
        // Tested before the bytes left, so an oversized count in a short file is reported as
        // corrupted and not as truncated.
        if (uiCount > uiMax)
        {
            bTooLong = true;
            return false;
        }
        if (GetLeft() < uiCount)
            return false;
        strText.assign(reinterpret_cast<const char*>(m_pData + m_uiPosition), uiCount);
        m_uiPosition += uiCount;
        return true;
    }
    // Returns a pointer into the caller's buffer, not a copy: it is good only while that buffer
    // lives. Null means too few bytes are left, and the position then stays put.
    const std::uint8_t* Bytes(std::size_t uiCount)
    {
        if (GetLeft() < uiCount)
            return nullptr;
        const std::uint8_t* pBytes = m_pData + m_uiPosition;
        m_uiPosition += uiCount;
        return pBytes;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_uiSize;
    std::size_t m_uiPosition = 0;
};

// Tells a header that ends early from one whose values are out of bounds.
class CHeaderReader
{
public:
    explicit CHeaderReader(CReader& kReader) : m_kReader(kReader) {}

    EResult GetResult() const { return m_eResult; }
    bool IsOk() const { return m_eResult == EResult::OK; }

    void String(std::string& strText, std::uint32_t uiMax = MAX_STRING_BYTES)
    {
        bool bTooLong = false;
        if (IsOk() && !m_kReader.String(strText, uiMax, bTooLong))
            m_eResult = bTooLong ? EResult::CORRUPTED : EResult::TRUNCATED;
    }
    // Takes the CReader method as a pointer to member, so one body serves the fixed-size types.
    // After a failure the value keeps what it held before.
    template <class T> void Value(T& value, bool (CReader::*pfnRead)(T&))
    {
        if (IsOk() && !(m_kReader.*pfnRead)(value))
            m_eResult = EResult::TRUNCATED;
    }
    void Int(std::int32_t& iValue) { Value(iValue, &CReader::Int); }
    void Word(std::uint32_t& uiValue) { Value(uiValue, &CReader::Word); }
    void Bool(bool& bValue) { Value(bValue, &CReader::Bool); }
    // A float that is not finite is no setting of a match.
    void Float(float& fValue)
    {
        Value(fValue, &CReader::Float);
        Check(std::isfinite(fValue));
    }
    void Check(bool bValid)
    {
        if (IsOk() && !bValid)
            m_eResult = EResult::CORRUPTED;
    }

private:
    CReader& m_kReader;
    EResult m_eResult = EResult::OK;
};

bool IsVersionText(const std::string& strVersion)
{
    int iParts = 0;
    std::size_t uiDigits = 0;
    for (const char c : strVersion)
    {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++uiDigits;
        else if (c == '.' && uiDigits > 0 && iParts < 3)
        {
            ++iParts;
            uiDigits = 0;
        }
        else
            return false;
    }
    return iParts == 3 && uiDigits > 0;
}

void ReadPlayer(CHeaderReader& kReader, CReplayPlayer& kPlayer)
{
    kReader.Int(kPlayer.m_iId);
    kReader.Int(kPlayer.m_iTeam);
    kReader.String(kPlayer.m_strPlayerName);
    kReader.String(kPlayer.m_strCharacterName);
    kReader.String(kPlayer.m_strHeroType);
    // This text has a tighter limit of its own, 512 bytes instead of the default 4096.
    kReader.String(kPlayer.m_strCustom, MAX_HERO_LOOK_BYTES);
    kReader.Int(kPlayer.m_iHeroId);
    kReader.String(kPlayer.m_strHeroReward);
    // The file holds no slot count: the size of m_akSlots is part of the format, and changing it
    // would shift all that follows.
    for (NetInventoryInfo::Slot& kSlot : kPlayer.m_kInventory.m_akSlots)
    {
        kReader.Word(kSlot.m_uiItemId);
        kReader.Word(kSlot.m_uiQuantity);
        kReader.Word(kSlot.m_uiSlot);
    }
    // The id and the hero class reach the session and the model paths.
    kReader.Check(kPlayer.m_iId >= 0 && kPlayer.m_iId <= 255);
    kReader.Check(kPlayer.m_iTeam == 1 || kPlayer.m_iTeam == 2);
    kReader.Check(IsValidName(kPlayer.m_strHeroType));
}

void ReadHeader(CHeaderReader& kReader, CReplayHeader& kHeader)
{
    kReader.String(kHeader.m_strDate);
    kReader.String(kHeader.m_strLevelName);
    kReader.Check(IsValidName(kHeader.m_strLevelName));
    kReader.Word(kHeader.m_uiLevelChecksum);
    kReader.String(kHeader.m_strVersion);
    kReader.Check(IsVersionText(kHeader.m_strVersion));
    kReader.Int(kHeader.m_iRandomSeed);
    kReader.Float(kHeader.m_fFirstTeamRespawnTime);
    kReader.Float(kHeader.m_fSecondTeamRespawnTime);
    kReader.Bool(kHeader.m_bHeroesCanRest);
    kReader.Int(kHeader.m_iRoundNumber);
    kReader.Check(kHeader.m_iRoundNumber >= MIN_ROUND_NUMBER && kHeader.m_iRoundNumber <= MAX_ROUND_NUMBER);
    kReader.String(kHeader.m_strMonsterLevel);
    kReader.Bool(kHeader.m_bRandomEventsEnabled);
    std::string strGameMode;
    kReader.String(strGameMode);
    // A name that isn't in the table becomes 3 and doesn't fail the read, unlike a bad level name
    // or version.
    kHeader.m_iGameMode = ParseGameMode(strGameMode);
    kReader.Float(kHeader.m_fBriefingTime);
    std::int32_t iPlayers = 0;
    kReader.Int(iPlayers);
    // Has to come before the loop. A count of 11 or -1 marks the header corrupted, and the IsOk
    // test in the loop then stops it before a player is added.
    kReader.Check(iPlayers >= MIN_PLAYERS && iPlayers <= MAX_PLAYERS);
    kHeader.m_vkPlayers.clear();
    for (std::int32_t i = 0; kReader.IsOk() && i < iPlayers; ++i)
    {
        kHeader.m_vkPlayers.emplace_back();
        ReadPlayer(kReader, kHeader.m_vkPlayers.back());
    }
}

// Runs only after ReadHeader succeeded, since the round number sets how many words are read. With
// 3 rounds it reads 5 times and then 5 random indexes, whether or not those rounds were played.
void ReadSummary(CHeaderReader& kReader, std::int32_t iRoundNumber, bool bScores, CReplaySummary& kSummary)
{
    kSummary.m_bHasScores = bScores;
    if (bScores)
    {
        kReader.Int(kSummary.m_iScoreTeam1);
        kReader.Int(kSummary.m_iScoreTeam2);
    }
    kReader.Int(kSummary.m_iOrderCount);
    // Read converts this count to an unsigned size, where a negative one would turn huge.
    kReader.Check(kSummary.m_iOrderCount >= 0);
    kReader.Int(kSummary.m_iRoundTimeCount);
    const std::size_t uiSlots = GetRoundSlots(iRoundNumber);
    kSummary.m_vfRoundTimes.assign(uiSlots, 0.0f);
    kSummary.m_viRoundRandomIndexes.assign(uiSlots, 0);
    for (float& fTime : kSummary.m_vfRoundTimes)
        kReader.Float(fTime);
    for (std::int32_t& iIndex : kSummary.m_viRoundRandomIndexes)
        kReader.Int(iIndex);
}
} // namespace

const char* GetResultName(EResult eResult)
{
    switch (eResult)
    {
    case EResult::OK:
        return "ok";
    case EResult::TRUNCATED:
        return "truncated";
    case EResult::REFUSED_NAME:
        // The limits are spelled out by hand here and have to follow MAX_NAME_LENGTH and
        // IsValidName.
        return "refused: a replay name is 1 to 64 letters, digits, \"_\" and \"-\"";
    case EResult::MISSING:
        return "missing";
    case EResult::UNREADABLE:
        return "unreadable";
    // Serves CORRUPTED as well as values outside the enumeration.
    default:
        return "corrupted";
    }
}

const char* GetGameModeName(std::int32_t iGameMode)
{
    return iGameMode >= 0 && iGameMode < GAME_MODE_UNKNOWN ? GAME_MODE_NAMES[iGameMode]
                                                           : GAME_MODE_NAMES[GAME_MODE_UNKNOWN];
}

std::int32_t ParseGameMode(const std::string& strName)
{
    for (std::int32_t i = 0; i < GAME_MODE_UNKNOWN; ++i)
    {
        const char* szMode = GAME_MODE_NAMES[i];
        // The sizes are compared first because std::equal takes its length from strName alone and
        // would run past the end of a shorter mode name. "timetrial" gives 2.
        if (strName.size() == std::strlen(szMode) &&
            std::equal(strName.begin(), strName.end(), szMode,
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       }))
            return i;
    }
    return GAME_MODE_UNKNOWN;
}

// 3 rounds give 5 slots and 10 give 19. Below 1 the answer is 0, which keeps the unsigned
// subtraction from wrapping. Writer and reader both size the summary with this, so a change here
// changes the file layout.
std::size_t GetRoundSlots(std::int32_t iRoundNumber)
{
    return iRoundNumber >= 1 ? 2u * static_cast<std::size_t>(iRoundNumber) - 1u : 0u;
}

bool HasScoreWords(const std::string& strVersion)
{
    // An exact text match: any other version, newer or older, is taken to have the scores.
    return strVersion != "0.7.2.1" && strVersion != "0.7.2.2";
}

void WriteHeader(const CReplayHeader& kHeader, std::vector<std::uint8_t>& vuiOut)
{
    PutString(vuiOut, kHeader.m_strDate);
    PutString(vuiOut, kHeader.m_strLevelName);
    PutWord(vuiOut, kHeader.m_uiLevelChecksum);
    PutString(vuiOut, kHeader.m_strVersion);
    PutWord(vuiOut, static_cast<std::uint32_t>(kHeader.m_iRandomSeed));
    PutFloat(vuiOut, kHeader.m_fFirstTeamRespawnTime);
    PutFloat(vuiOut, kHeader.m_fSecondTeamRespawnTime);
    PutWord(vuiOut, kHeader.m_bHeroesCanRest ? 1u : 0u);
    PutWord(vuiOut, static_cast<std::uint32_t>(kHeader.m_iRoundNumber));
    PutString(vuiOut, kHeader.m_strMonsterLevel);
    PutWord(vuiOut, kHeader.m_bRandomEventsEnabled ? 1u : 0u);
    PutString(vuiOut, GetGameModeName(kHeader.m_iGameMode));
    PutFloat(vuiOut, kHeader.m_fBriefingTime);
    // ReadHeader takes 1 to 10 players, so a header written with none can't be read back.
    PutWord(vuiOut, static_cast<std::uint32_t>(kHeader.m_vkPlayers.size()));
    for (const CReplayPlayer& kPlayer : kHeader.m_vkPlayers)
    {
        PutWord(vuiOut, static_cast<std::uint32_t>(kPlayer.m_iId));
        PutWord(vuiOut, static_cast<std::uint32_t>(kPlayer.m_iTeam));
        PutString(vuiOut, kPlayer.m_strPlayerName);
        PutString(vuiOut, kPlayer.m_strCharacterName);
        PutString(vuiOut, kPlayer.m_strHeroType);
        PutString(vuiOut, kPlayer.m_strCustom);
        PutWord(vuiOut, static_cast<std::uint32_t>(kPlayer.m_iHeroId));
        PutString(vuiOut, kPlayer.m_strHeroReward);
        for (const NetInventoryInfo::Slot& kSlot : kPlayer.m_kInventory.m_akSlots)
        {
            PutWord(vuiOut, kSlot.m_uiItemId);
            PutWord(vuiOut, kSlot.m_uiQuantity);
            PutWord(vuiOut, kSlot.m_uiSlot);
        }
    }
}

// Four bytes per word: 3 rounds with scores give 4 * (2 + 2 + 2 * 5) = 56 bytes, and 48 without
// scores. It has to agree with what WriteSummary emits, as the orders start right after the block.
std::size_t GetSummaryBytes(std::int32_t iRoundNumber, bool bScores)
{
    return 4 * ((bScores ? SCORE_WORDS : 0) + SUMMARY_COUNT_WORDS + 2 * GetRoundSlots(iRoundNumber));
}

// The caller provides GetSummaryBytes of room at pOut for the same round number and bScores. The
// block is built aside and copied in one go.
void WriteSummary(const CReplaySummary& kSummary, std::int32_t iRoundNumber, bool bScores, std::uint8_t* pOut)
{
    std::vector<std::uint8_t> vuiBlock;
    if (bScores)
    {
        PutWord(vuiBlock, static_cast<std::uint32_t>(kSummary.m_iScoreTeam1));
        PutWord(vuiBlock, static_cast<std::uint32_t>(kSummary.m_iScoreTeam2));
    }
    PutWord(vuiBlock, static_cast<std::uint32_t>(kSummary.m_iOrderCount));
    PutWord(vuiBlock, static_cast<std::uint32_t>(kSummary.m_iRoundTimeCount));
    const std::size_t uiSlots = GetRoundSlots(iRoundNumber);
    // A match that ended early has fewer entries than slots: with 3 rounds set and 2 played, two
    // times and three zeros are written.
    for (std::size_t i = 0; i < uiSlots; ++i)
        PutFloat(vuiBlock, i < kSummary.m_vfRoundTimes.size() ? kSummary.m_vfRoundTimes[i] : 0.0f);
    for (std::size_t i = 0; i < uiSlots; ++i)
        PutWord(vuiBlock, static_cast<std::uint32_t>(
                              i < kSummary.m_viRoundRandomIndexes.size() ? kSummary.m_viRoundRandomIndexes[i] : 0));
    std::memcpy(pOut, vuiBlock.data(), vuiBlock.size());
}

void WriteOrder(const CReplayOrder& kOrder, std::vector<std::uint8_t>& vuiOut)
{
    // Kept as an offset because resize may move the buffer, which would leave an earlier pointer
    // dangling.
    const std::size_t uiAt = vuiOut.size();
    vuiOut.resize(uiAt + ORDER_BYTES);
    WriteOrder(kOrder.m_uiStep, kOrder.m_kCommand, vuiOut.data() + uiAt);
}

// Parses into a local and moves it out at the end, so on failure kData keeps its former content.
// With bHeaderOnly the order list stays empty and the summary has just the scores and m_bHasScores
// set.
EResult Read(const std::uint8_t* pData, std::size_t uiSize, CReplayData& kData, bool bHeaderOnly)
{
    CReader kBytes(pData, uiSize);
    CHeaderReader kReader(kBytes);
    CReplayData kRead;
    ReadHeader(kReader, kRead.m_kHeader);
    const bool bScores = HasScoreWords(kRead.m_kHeader.m_strVersion);
    if (kReader.IsOk() && bHeaderOnly)
    {
        if (bScores)
        {
            kReader.Int(kRead.m_kSummary.m_iScoreTeam1);
            kReader.Int(kRead.m_kSummary.m_iScoreTeam2);
        }
        kRead.m_kSummary.m_bHasScores = bScores;
    }
    else if (kReader.IsOk())
        ReadSummary(kReader, kRead.m_kHeader.m_iRoundNumber, bScores, kRead.m_kSummary);
    if (!kReader.IsOk())
        return kReader.GetResult();
    if (!bHeaderOnly)
    {
        // The stored count is only an upper limit. If it says 5 and the bytes left hold three and
        // a half orders, 3 are read. This also bounds the resize by the real size of the data, and
        // means Bytes can't return null in the loop.
        const std::size_t uiOrders = std::min<std::size_t>(static_cast<std::size_t>(kRead.m_kSummary.m_iOrderCount),
                                                           kBytes.GetLeft() / ORDER_BYTES);
        kRead.m_vkOrders.resize(uiOrders);
        for (CReplayOrder& kOrder : kRead.m_vkOrders)
        {
            const std::uint8_t* pOrder = kBytes.Bytes(ORDER_BYTES);
            kOrder.m_uiStep = ReadNetWord(pOrder);
            kOrder.m_kCommand.Unpack(pOrder + 4, CNetCommand::SIZE);
        }
        // Keeps the count equal to the list's size when the file held fewer orders than it
        // claimed.
        kRead.m_kSummary.m_iOrderCount = static_cast<std::int32_t>(uiOrders);
    }
    kData = std::move(kRead);
    return EResult::OK;
}

// Neither a dot nor a path separator gets through, so a valid name stays a single path component.
// The cast to unsigned char is needed because std::isalnum is undefined for negative values.
bool IsValidName(const std::string& strName)
{
    if (strName.empty() || strName.size() > MAX_NAME_LENGTH)
        return false;
    return std::all_of(strName.begin(), strName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// Numbers are not padded: 5 March 2024 at 09:07 gives "5_3_2024_9_7". The underscores keep the
// result within what IsValidName takes.
std::string MakeRecordName(int iDay, int iMonth, int iYear, int iHour, int iMinute)
{
    return Sdk::Format("%d_%d_%d_%d_%d", iDay, iMonth, iYear, iHour, iMinute);
}

std::string MakeSummaryName(int iDay, int iMonth, int iYear)
{
    return Sdk::Format("%d_%d_%d", iDay, iMonth, iYear);
}

// The month comes first here, while the names above begin with the day: 5 March 2024 gives
// "03/05/24". The slashes make it unfit for a file name.
std::string MakeDate(int iDay, int iMonth, int iYear)
{
    return Sdk::Format("%02d/%02d/%02d", iMonth, iDay, iYear % 100);
}
} // namespace ReplayFormat

bool CReplayPlayer::operator==(const CReplayPlayer& kOther) const
{
    const auto slotsEqual = [](const NetInventoryInfo& a, const NetInventoryInfo& b)
    {
        // Slots are compared by position, so the same items in another order make two players
        // unequal.
        return std::equal(a.m_akSlots.begin(), a.m_akSlots.end(), b.m_akSlots.begin(),
                          [](const NetInventoryInfo::Slot& x, const NetInventoryInfo::Slot& y) {
                              return x.m_uiItemId == y.m_uiItemId && x.m_uiQuantity == y.m_uiQuantity &&
                                     x.m_uiSlot == y.m_uiSlot;
                          });
    };
    return m_iId == kOther.m_iId && m_iTeam == kOther.m_iTeam && m_strPlayerName == kOther.m_strPlayerName &&
           m_strCharacterName == kOther.m_strCharacterName && m_strHeroType == kOther.m_strHeroType &&
           m_strCustom == kOther.m_strCustom && m_iHeroId == kOther.m_iHeroId &&
           m_strHeroReward == kOther.m_strHeroReward && slotsEqual(m_kInventory, kOther.m_kInventory);
}
} // namespace Thalk
