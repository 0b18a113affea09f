#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

namespace Thalk
{
class CCharacter;

// A float sum as the 32-bit word a checksum compares: the factor shrinks as
// the magnitude grows (1000, 100, 10), the product is truncated toward zero
// and its low 32 bits kept.
std::int32_t QuantizeValue(float fValue);

// The words of one group of the checksum record (heroes or monsters).
enum ENetCrcWord : std::size_t
{
    CRC_POSITIONS = 0,
    CRC_STATUS = 1,
    CRC_MANA = 2,
    CRC_MANA_MAX = 3,
    CRC_LIFE = 4,
    CRC_LIFE_MAX = 5,
    CRC_LEVEL = 6,
    CRC_SPEED = 7,
    CRC_ORIENTATION = 8,
    CRC_TARGET_CELL = 9,
    CRC_TARGET_CHARACTER = 10,
    CRC_INVENTORY = 11,
    CRC_STATE_FX = 12,
    CRC_STATE = 13,
    CRC_LOOK_AT = 14,
    CRC_GROUP_WORDS = 15,
};

// The state checksum of one peer for one turn, laid out as game message 15
// (144 bytes, little-endian): a header, the random word and 32 words, most
// of them quantised sums.
struct CNetCrc
{
    static constexpr std::size_t SIZE = 144;
    static constexpr std::uint32_t SIGNATURE = 15;
    // Records of these turns compare equal to anything.
    static constexpr std::uint32_t LAST_UNCHECKED_TURN = 3;
    using CGroup = std::array<std::uint32_t, CRC_GROUP_WORDS>;

    std::uint32_t m_uiSignature = SIGNATURE;
    std::uint8_t m_uiPlayer = 0;
    std::uint32_t m_uiTurn = 0;
    std::uint32_t m_uiRandom = 0;
    CGroup m_auiHeroes{};
    CGroup m_auiMonsters{};
    std::uint32_t m_uiMecanisms = 0;
    std::uint32_t m_uiRandomEvents = 0;

    void Pack(std::uint8_t (&auiOut)[SIZE]) const;
    // False, the record unchanged, unless the buffer is exactly SIZE bytes
    // opening with the signature.
    bool Unpack(const std::uint8_t* pData, std::size_t uiSize);
};

// Equal for the check: turns 0 to 3 always; otherwise the random word
// exactly and every other word within +-1.
bool AreCrcsEqual(const CNetCrc& kMine, const CNetCrc& kOther);

// What the first host-pulsed mismatch may be forgiven for: only the
// Positions and Orientation words of a group differ (exactly compared; the
// random word, the mechanisms and the random events agree), and
// which groups' positions must then be snapped.
struct CNetCrcRepair
{
    bool m_bRecoverable = false;
    bool m_bHeroPositions = false;
    bool m_bMonsterPositions = false;
};
CNetCrcRepair FindCrcRepair(const CNetCrc& kMine, const CNetCrc& kOther);

// Fills the hero and monster groups from the match's two lists, in list
// order. A hero of team 0 is reported and counted.
void ComputeCharacterCrc(const std::list<CCharacter*>& kHeroes, const std::list<CCharacter*>& kMonsters, CNetCrc& kCrc);
} // namespace Thalk
