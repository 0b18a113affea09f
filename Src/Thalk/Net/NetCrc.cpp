/*
 * Sums the state of the characters into a fixed set of 32-bit words, packs these into a network
 * record and compares two such records. ComputeCharacterCrc passes the heroes and then the
 * monsters through a CGroupSum, whose float sums become integers by QuantizeValue when they are
 * stored. Pack and Unpack share one byte layout and must change together. AreCrcsEqual decides
 * whether two records agree; FindCrcRepair then tells whether a difference can be mended by moving
 * characters.
 */
#include "Thalk/Net/NetCrc.h"

#include "Sdk/Common/Assert.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <cmath>
#include <cstring>

namespace Thalk
{
namespace
{
// The words that hold quantised float sums; the others are integer sums or zero.
constexpr std::size_t FLOAT_WORDS[] = {CRC_POSITIONS, CRC_MANA,        CRC_MANA_MAX,    CRC_LIFE,     CRC_LIFE_MAX,
                                       CRC_SPEED,     CRC_ORIENTATION, CRC_TARGET_CELL, CRC_STATE_FX, CRC_LOOK_AT};
// Signature at byte 0, player at 4, turn at 8, generator word at 12; bytes 5 to 7 stay zero.
constexpr std::size_t HEADER_SIZE = 16;
constexpr std::size_t GROUP_BYTES = CRC_GROUP_WORDS * 4;
constexpr std::size_t MONSTERS_OFFSET = HEADER_SIZE + GROUP_BYTES;
constexpr std::size_t MECANISMS_OFFSET = MONSTERS_OFFSET + GROUP_BYTES;
constexpr std::size_t MAX_INVENTORY_SLOTS = 6;

// The subtraction wraps modulo 2^32, so 0 and 0xFFFFFFFF are one apart and accepted, while 5 and 7
// are not. The margin absorbs a last-digit difference from truncating a float sum.
bool IsWithinOne(std::uint32_t uiMine, std::uint32_t uiOther)
{
    const std::int32_t iDifference = static_cast<std::int32_t>(uiMine - uiOther);
    return iDifference >= -1 && iDifference <= 1;
}

// One group being summed: the float accumulators and the integer words.
class CGroupSum
{
public:
    // accumulator = float(term + accumulator), both in double precision.
    void AddFloat(std::size_t uiWord, double dTerm)
    {
        // Rounding to float after each term makes the result depend on the order: 16777216 + 1 + 1
        // stays 16777216, while 1 + 1 + 16777216 gives 16777218. Peers must therefore add the same
        // terms in the same sequence.
        m_afSums[uiWord] = static_cast<float>(dTerm + static_cast<double>(m_afSums[uiWord]));
    }
    void AddWord(std::size_t uiWord, std::uint32_t uiValue) { m_auiWords[uiWord] += uiValue; }

    void AddCharacter(const CCharacter& kCharacter)
    {
        const NiPoint3 kPosition = kCharacter.GetPosition();
        const NiPoint3& kGoto = kCharacter.GetNextWaypoint();
        const NiPoint3& kDestination = kCharacter.GetDestination();
        // Height is left out: x and y alone are added, one term at a time.
        for (const float fTerm : {kPosition.x, kPosition.y, kGoto.x, kGoto.y, kDestination.x, kDestination.y})
            AddFloat(CRC_POSITIONS, fTerm);
        AddFloat(CRC_MANA, kCharacter.GetMana());
        AddFloat(CRC_MANA_MAX, kCharacter.GetMaxMana());
        AddFloat(CRC_LIFE, kCharacter.GetLife());
        AddFloat(CRC_LIFE_MAX, kCharacter.GetMaxLife());
        // The two speeds are added in double first and rounded once; two separate calls would
        // round twice and could give another sum.
        AddFloat(CRC_SPEED,
                 static_cast<double>(kCharacter.GetTravelSpeed()) + static_cast<double>(kCharacter.GetMoveSpeed()));
        AddFloat(CRC_ORIENTATION, kCharacter.GetOrientation());
        const NiPoint3 kTarget = kCharacter.GetTargetPosition();
        AddFloat(CRC_TARGET_CELL, kTarget.x);
        AddFloat(CRC_TARGET_CELL, kTarget.y);
        const CCharacter* pTarget = kCharacter.GetCurrentCommand().m_kTarget.Get();
        AddWord(CRC_TARGET_CHARACTER, pTarget ? static_cast<std::uint32_t>(pTarget->GetCharacterId()) : 0u);
        AddFloat(CRC_STATE_FX, kCharacter.GetStateFXCRC());
        const NiPoint3& kLookAt = kCharacter.GetLookAtPoint();
        AddFloat(CRC_LOOK_AT, static_cast<double>(kLookAt.x) + static_cast<double>(kLookAt.y));
    }

    // The integer words are copied first, then the float words overwrite theirs. A word listed in
    // FLOAT_WORDS must therefore be fed by AddFloat, as anything given to it by AddWord is lost
    // here.
    void Store(CNetCrc::CGroup& auiWords) const
    {
        auiWords = m_auiWords;
        // The sign of the sum is dropped, so -3 and 3 store the same word.
        for (const std::size_t uiWord : FLOAT_WORDS)
            auiWords[uiWord] = static_cast<std::uint32_t>(QuantizeValue(std::fabs(m_afSums[uiWord])));
    }

private:
    std::array<float, CRC_GROUP_WORDS> m_afSums{};
    CNetCrc::CGroup m_auiWords{};
};

// Adds quantity times item id over the first six entries, wrapping on overflow: two of item 101
// and one of item 205 give 407.
std::uint32_t GetInventorySum(const CHero& kHero)
{
    std::uint32_t uiSum = 0;
    const std::vector<CHeroItemEntry>& vkEntries = kHero.GetItems().GetEntries();
    for (std::size_t i = 0; i < vkEntries.size() && i < MAX_INVENTORY_SLOTS; ++i)
        uiSum += static_cast<std::uint32_t>(vkEntries[i].m_iQuantity) *
                 static_cast<std::uint32_t>(vkEntries[i].m_kItem.m_iId);
    return uiSum;
}
} // namespace

// Turns a float into an integer with fewer decimals as it grows, cutting the rest: 12.5 gives
// 12500, 250.5 gives 25050, 1500.5 gives 15005. The limits differ below zero, where -50.5 gives
// -5050. Results from different bands do not compare by size: 99.5 gives 99500, but 100 gives
// 10000.
std::int32_t QuantizeValue(float fValue)
{
    double dFactor = 1000.0;
    if (fValue > 0.0f)
        dFactor = fValue < 100.0f ? 1000.0 : (fValue < 1000.0f ? 100.0 : 10.0);
    else
        dFactor = fValue >= -10.0f ? 1000.0 : (fValue >= -100.0f ? 100.0 : 10.0);
    const double dProduct = std::trunc(static_cast<double>(fValue) * dFactor);
    // A NaN or a product beyond 64 bits has no meaning as a sum: it counts as 0.
    if (!(std::fabs(dProduct) < 9.2e18))
        return 0;
    // Passing through 64 bits keeps the low 32 bits of a large product, where a direct conversion
    // from double would be undefined: 429496736 times 10 is 4294967360, which leaves 64.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(dProduct)));
}

void CNetCrc::Pack(std::uint8_t (&auiOut)[SIZE]) const
{
    // Clears the bytes that no field fills, so equal records give equal bytes.
    std::memset(auiOut, 0, SIZE);
    WriteNetWord(auiOut, m_uiSignature);
    auiOut[4] = m_uiPlayer;
    WriteNetWord(auiOut + 8, m_uiTurn);
    WriteNetWord(auiOut + 12, m_uiRandom);
    for (std::size_t i = 0; i < CRC_GROUP_WORDS; ++i)
    {
        WriteNetWord(auiOut + HEADER_SIZE + 4 * i, m_auiHeroes[i]);
        WriteNetWord(auiOut + MONSTERS_OFFSET + 4 * i, m_auiMonsters[i]);
    }
    WriteNetWord(auiOut + MECANISMS_OFFSET, m_uiMecanisms);
    WriteNetWord(auiOut + MECANISMS_OFFSET + 4, m_uiRandomEvents);
}

bool CNetCrc::Unpack(const std::uint8_t* pData, std::size_t uiSize)
{
    // The size is tested before the signature is read, so a short buffer is not read past its end.
    // A refused buffer leaves the record unchanged.
    if (pData == nullptr || uiSize != SIZE || ReadNetWord(pData) != SIGNATURE)
        return false;
    m_uiSignature = SIGNATURE;
    m_uiPlayer = pData[4];
    m_uiTurn = ReadNetWord(pData + 8);
    m_uiRandom = ReadNetWord(pData + 12);
    for (std::size_t i = 0; i < CRC_GROUP_WORDS; ++i)
    {
        m_auiHeroes[i] = ReadNetWord(pData + HEADER_SIZE + 4 * i);
        m_auiMonsters[i] = ReadNetWord(pData + MONSTERS_OFFSET + 4 * i);
    }
    m_uiMecanisms = ReadNetWord(pData + MECANISMS_OFFSET);
    m_uiRandomEvents = ReadNetWord(pData + MECANISMS_OFFSET + 4);
    return true;
}

// Looks at the turn of kMine alone, so the caller must pair records of the same turn.
bool AreCrcsEqual(const CNetCrc& kMine, const CNetCrc& kOther)
{
    if (kMine.m_uiTurn <= CNetCrc::LAST_UNCHECKED_TURN)
        return true;
    // Compared exactly: this word is an integer sum without rounding.
    if (kMine.m_uiRandom != kOther.m_uiRandom)
        return false;
    for (std::size_t i = 0; i < CRC_GROUP_WORDS; ++i)
    {
        if (!IsWithinOne(kMine.m_auiHeroes[i], kOther.m_auiHeroes[i]) ||
            !IsWithinOne(kMine.m_auiMonsters[i], kOther.m_auiMonsters[i]))
            return false;
    }
    return IsWithinOne(kMine.m_uiMecanisms, kOther.m_uiMecanisms) &&
           IsWithinOne(kMine.m_uiRandomEvents, kOther.m_uiRandomEvents);
}

// Recoverable means that, within the groups, nothing but positions and orientations differs. The
// group words are compared exactly here, so a mana word of 5001 against 5000 rules out a repair,
// though AreCrcsEqual would accept it. A difference in orientation alone is recoverable with both
// position flags false.
CNetCrcRepair FindCrcRepair(const CNetCrc& kMine, const CNetCrc& kOther)
{
    CNetCrcRepair kRepair;
    // Whether only Positions and Orientation differ; bPositions tells whether Positions does.
    const auto onlyMoved = [](const CNetCrc::CGroup& auiMine, const CNetCrc::CGroup& auiOther, bool& bPositions)
    {
        for (std::size_t i = 0; i < CRC_GROUP_WORDS; ++i)
        {
            if (auiMine[i] == auiOther[i])
                continue;
            if (i != CRC_POSITIONS && i != CRC_ORIENTATION)
                return false;
            bPositions = bPositions || i == CRC_POSITIONS;
        }
        return true;
    };
    // A generator, mechanism or random-event difference is no matter of positions.
    const bool bSameRest = kMine.m_uiRandom == kOther.m_uiRandom &&
                           IsWithinOne(kMine.m_uiMecanisms, kOther.m_uiMecanisms) &&
                           IsWithinOne(kMine.m_uiRandomEvents, kOther.m_uiRandomEvents);
    kRepair.m_bRecoverable = bSameRest && onlyMoved(kMine.m_auiHeroes, kOther.m_auiHeroes, kRepair.m_bHeroPositions) &&
                             onlyMoved(kMine.m_auiMonsters, kOther.m_auiMonsters, kRepair.m_bMonsterPositions);
    // onlyMoved may have set a flag before it met a word that rules the repair out, so both are
    // cleared.
    if (!kRepair.m_bRecoverable)
        kRepair.m_bHeroPositions = kRepair.m_bMonsterPositions = false;
    return kRepair;
}

// Fills the two character groups and leaves the rest of the record alone. The lists must hold no
// null pointers, and their order must be the same on each peer because of the float rounding.
void ComputeCharacterCrc(const std::list<CCharacter*>& kHeroes, const std::list<CCharacter*>& kMonsters, CNetCrc& kCrc)
{
    CGroupSum kHeroSum;
    for (const CCharacter* pHero : kHeroes)
    {
        const std::int32_t iTeam = pHero->GetTeam();
        SDK_ASSERT_TEXT(iTeam != 0, "iTeam", "iTeam must be != 0. it's multiplicated");
        kHeroSum.AddCharacter(*pHero);
        // A character in the hero list that is not a CHero still adds its common values, but no
        // level or inventory.
        if (const CHero* pAsHero = Sdk::DynamicCast<const CHero>(pHero))
        {
            kHeroSum.AddWord(CRC_LEVEL, static_cast<std::uint32_t>(pAsHero->GetLevel()));
            kHeroSum.AddWord(CRC_INVENTORY, GetInventorySum(*pAsHero));
        }
    }
    kHeroSum.Store(kCrc.m_auiHeroes);

    CGroupSum kMonsterSum;
    for (const CCharacter* pMonster : kMonsters)
    {
        kMonsterSum.AddCharacter(*pMonster);
        // The state word adds path length, current mode and wished mode: a path of 3 points with
        // modes 1 and 2 adds 6. A character that is not a CMonster adds its path length alone.
        std::uint32_t uiState = static_cast<std::uint32_t>(pMonster->GetPath().size());
        if (const CMonster* pAsMonster = Sdk::DynamicCast<const CMonster>(pMonster))
            uiState += static_cast<std::uint32_t>(pAsMonster->GetCurrentMode()) +
                       static_cast<std::uint32_t>(pAsMonster->GetWishedMode());
        kMonsterSum.AddWord(CRC_STATE, uiState);
    }
    kMonsterSum.Store(kCrc.m_auiMonsters);
}
} // namespace Thalk
