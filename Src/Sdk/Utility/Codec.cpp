/*
 * Wraps byte buffers in two reversible formats, each starting with a four-byte tag that IsMine
 * compares. One XORs 16-bit words with key words and a running checksum state; the other pads the
 * data and encrypts it with Blowfish. CCodecList builds both codecs from the caller's keys or the
 * built-in ones, and Detect asks them in turn whose tag a buffer carries. A refused Encode or
 * Decode leaves the output vector as it was.
 */
#include "Sdk/Utility/Codec.h"

#include "Sdk/Common/Assert.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace Sdk
{
namespace
{
// Default of the Blowfish key setting in the kit's builds.
constexpr std::array<uint8_t, CBlowfishKey::BUILT_IN_LENGTH> DEFAULT_BLOWFISH_KEY = {
    0x5B, 0x1F, 0x0C, 0x7E, 0x93, 0xA4, 0xD2, 0x28, 0x6E, 0x0B, 0x47, 0xF1, 0xC9, 0x35, 0x5A, 0xD3};

// The one copy of the key bytes in the process. SetBuiltIn and ResetBuiltIn overwrite it in place,
// which keeps the pointer held by GetBuiltIn valid.
std::array<uint8_t, CBlowfishKey::BUILT_IN_LENGTH>& BuiltInBlowfishBytes()
{
    static std::array<uint8_t, CBlowfishKey::BUILT_IN_LENGTH> s_aKey = DEFAULT_BLOWFISH_KEY;
    return s_aKey;
}

// The scrambling codec's fixed values. Every build that reads the same files
// must keep them.
const CScrambleKey SCRAMBLE_BUILT_IN_KEY = {
    {0x4F1A, 0x93C2, 0x2B7D, 0xE065, 0x1C39, 0x7AA8, 0xD4F3, 0x0E96, 0x65B1, 0xB82C, 0x3947},
    0xA1C5379E, // four non-text bytes, so that no plain document starts with it
};
constexpr uint16_t SCRAMBLE_START_STATE = 0x3A5C;
constexpr uint32_t SCRAMBLE_BOUND = 255;

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters: tolower is undefined for negative values other than EOF, which a plain
    // char can hold.
    const int iLower = std::tolower(static_cast<unsigned char>(c));
    if (iLower >= 'a' && iLower <= 'f')
        return iLower - 'a' + 10;
    return -1;
}

// Two running sums, where the second adds up the first and so makes byte order count. From state
// 2, the bytes 1 and 3 give sums 3 and 5, then 6 and 11, hence 0x060B.
uint16_t NextScrambleState(uint16_t uiState, const uint8_t* pBlock, size_t uiSize)
{
    uint32_t uiSum1 = uiState;
    uint32_t uiSum2 = uiState;
    for (size_t i = 0; i < uiSize; ++i)
    {
        uiSum1 += pBlock[i];
        // At most one 255 comes off per byte, which is not a full remainder: from the start state
        // 14940, a byte 1 leaves 14686. Using % here would change the states and make existing
        // data unreadable.
        if (uiSum1 >= SCRAMBLE_BOUND)
            uiSum1 -= SCRAMBLE_BOUND;
        uiSum2 += uiSum1;
    }
    return uint16_t(((uiSum1 & 0xFF) << 8) | (uiSum2 % SCRAMBLE_BOUND));
}

size_t PaddedLength(size_t uiSize)
{
    // Rounds up to whole cipher blocks: 0 stays 0, 1 to 8 give 8, and 9 gives 16.
    return (uiSize + CBlowfish::BLOCK_SIZE - 1) / CBlowfish::BLOCK_SIZE * CBlowfish::BLOCK_SIZE;
}
} // namespace

const CBlowfishKey& CBlowfishKey::GetBuiltIn()
{
    // The record points at the shared bytes, so it follows later SetBuiltIn calls. Blowfish codecs
    // that already exist do not, as they expand their key on construction.
    static const CBlowfishKey s_key = {BuiltInBlowfishBytes().data(), BUILT_IN_LENGTH};
    return s_key;
}

bool CBlowfishKey::SetBuiltIn(const std::string& strHexDigits)
{
    if (strHexDigits.size() != 2 * BUILT_IN_LENGTH)
        return false;
    // Decoding into a local array means that a bad digit halfway leaves the current key whole. The
    // pair "a7" becomes 10 * 16 + 7 = 167.
    std::array<uint8_t, BUILT_IN_LENGTH> aKey{};
    for (size_t i = 0; i < BUILT_IN_LENGTH; ++i)
    {
        const int iHigh = HexDigitValue(strHexDigits[2 * i]);
        const int iLow = HexDigitValue(strHexDigits[2 * i + 1]);
        if (iHigh < 0 || iLow < 0)
            return false;
        aKey[i] = uint8_t(iHigh * 16 + iLow);
    }
    BuiltInBlowfishBytes() = aKey;
    return true;
}

void CBlowfishKey::ResetBuiltIn()
{
    BuiltInBlowfishBytes() = DEFAULT_BLOWFISH_KEY;
}

const CScrambleKey& CScrambleKey::GetBuiltIn()
{
    return SCRAMBLE_BUILT_IN_KEY;
}

uint32_t CCodec::ReadWord(const void* pData)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    // Little-endian, the opposite of the cipher's own halves: bytes 01 02 03 04 give 0x04030201.
    // Reading by bytes also needs no alignment.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void CCodec::AppendWord(std::vector<uint8_t>& vOut, uint32_t uiWord)
{
    for (int i = 0; i < 4; ++i)
        vOut.push_back(uint8_t(uiWord >> (8 * i)));
}

// ---- Scrambling codec -------------------------------------------------------

CCodecScramble::CCodecScramble(const CScrambleKey* pKey) : m_pKey(pKey ? pKey : &CScrambleKey::GetBuiltIn()) {}

bool CCodecScramble::IsMine(const void* pData, size_t uiSize) const
{
    // The size test must precede ReadWord, which reads four bytes without knowing the length.
    return pData != nullptr && uiSize >= 4 && ReadWord(pData) == m_pKey->m_uiHeader;
}

// Both directions XOR the same words; the state follows a checksum of the
// scrambled bytes, which encoding reads after its XOR and decoding before.
void CCodecScramble::Transform(uint8_t* pBytes, size_t uiSize, bool bChecksumOfOutput) const
{
    // One block spans the whole key word table, so i / 2 stays within m_auiWords.
    constexpr size_t BLOCK_SIZE = CScrambleKey::NB_WORDS * 2;
    uint16_t uiState = SCRAMBLE_START_STATE;
    uint8_t aScrambled[BLOCK_SIZE];
    for (size_t uiStart = 0; uiStart < uiSize; uiStart += BLOCK_SIZE)
    {
        uint8_t* pBlock = pBytes + uiStart;
        const size_t uiBlockSize = std::min(BLOCK_SIZE, uiSize - uiStart);
        if (!bChecksumOfOutput)
            std::memcpy(aScrambled, pBlock, uiBlockSize);
        // Only whole pairs are XORed. In a last block of 5 bytes, bytes 0 to 3 change and byte 4
        // stays as it is, though it still enters the checksum.
        for (size_t i = 0; i + 1 < uiBlockSize; i += 2)
        {
            const uint16_t uiWord = uint16_t(pBlock[i] | (pBlock[i + 1] << 8));
            const uint16_t uiResult = uint16_t(uiWord ^ m_pKey->m_auiWords[i / 2] ^ uiState);
            pBlock[i] = uint8_t(uiResult);
            pBlock[i + 1] = uint8_t(uiResult >> 8);
        }
        if (bChecksumOfOutput)
            std::memcpy(aScrambled, pBlock, uiBlockSize);
        // The next state depends on every scrambled block so far, so blocks must be handled in
        // order from the start.
        uiState = NextScrambleState(uiState, aScrambled, uiBlockSize);
    }
}

bool CCodecScramble::Encode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const
{
    // Null is accepted with size 0, and the result is then the tag alone.
    if (pData == nullptr && uiSize != 0)
        return false;
    std::vector<uint8_t> vResult;
    vResult.reserve(uiSize + 4);
    AppendWord(vResult, m_pKey->m_uiHeader);
    const auto* pBytes = static_cast<const uint8_t*>(pData);
    vResult.insert(vResult.end(), pBytes, pBytes + uiSize);
    // The tag stays outside the transform, or IsMine could not recognise the result.
    Transform(vResult.data() + 4, uiSize, true);
    vOut.swap(vResult);
    return true;
}

bool CCodecScramble::Decode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const
{
    if (pData == nullptr && uiSize != 0)
        return false;
    const auto* pBytes = static_cast<const uint8_t*>(pData);
    // Data without the tag is handed back unchanged and counts as success, so plain input can go
    // through the same call.
    if (!IsMine(pData, uiSize))
    {
        vOut.assign(pBytes, pBytes + uiSize);
        return true;
    }
    std::vector<uint8_t> vResult(pBytes + 4, pBytes + uiSize);
    Transform(vResult.data(), vResult.size(), false);
    vOut.swap(vResult);
    return true;
}

// ---- Blowfish codec ---------------------------------------------------------

CCodecBlowfish::CCodecBlowfish(const CBlowfishKey* pKey)
    : m_pKey(pKey ? pKey : &CBlowfishKey::GetBuiltIn()), m_pCipher(std::make_unique<CBlowfish>())
{
    // The key schedule runs once, here. If Init refuses the key, the cipher stays unkeyed and
    // Encode and Decode answer false.
    const bool bKeyed = m_pCipher->Init(m_pKey->m_pKey, m_pKey->m_uiLength, 0, 0);
    SDK_ASSERT(bKeyed, "Blowfish key record without key bytes");
}

bool CCodecBlowfish::IsMine(const void* pData, size_t uiSize) const
{
    return pData != nullptr && uiSize >= 4 && ReadWord(pData) == MAGIC;
}

bool CCodecBlowfish::Encode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const
{
    // The length is stored in 32 bits. The margin of 16 covers the 8 header bytes and up to 7
    // bytes of padding, so the total fits as well.
    if (pData == nullptr || !m_pCipher->IsKeyed() || uiSize > std::numeric_limits<uint32_t>::max() - 16)
        return false;
    // For 13 plain bytes this is 16, and the output takes 24 with the header. The header records
    // 13, which lets Decode cut the zero padding off again.
    const size_t uiPadded = PaddedLength(uiSize);
    std::vector<uint8_t> vResult;
    vResult.reserve(8 + uiPadded);
    AppendWord(vResult, MAGIC);
    AppendWord(vResult, uint32_t(uiSize));
    const auto* pBytes = static_cast<const uint8_t*>(pData);
    vResult.insert(vResult.end(), pBytes, pBytes + uiSize);
    vResult.resize(8 + uiPadded, 0);
    // The cipher refuses a zero length, so empty input yields just the header.
    if (uiPadded != 0)
        m_pCipher->Encrypt(vResult.data() + 8, uiPadded);
    vOut.swap(vResult);
    return true;
}

bool CCodecBlowfish::Decode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const
{
    if (pData == nullptr || !m_pCipher->IsKeyed() || uiSize < 8)
        return false;
    const auto* pBytes = static_cast<const uint8_t*>(pData);
    const size_t uiPlain = ReadWord(pBytes + 4);
    const size_t uiPadded = PaddedLength(uiPlain);
    // At least 8 bytes are present, so the subtraction cannot wrap. Missing cipher blocks are
    // refused; bytes after the last expected block are ignored.
    if (uiSize - 8 < uiPadded)
        return false;
    std::vector<uint8_t> vResult(pBytes + 8, pBytes + 8 + uiPadded);
    if (uiPadded != 0)
        m_pCipher->Decrypt(vResult.data(), uiPadded);
    vResult.resize(uiPlain);
    vOut.swap(vResult);
    return true;
}

// ---- Codec list -------------------------------------------------------------

CCodecList::CCodecList() : CCodecList(nullptr) {}

CCodecList::CCodecList(const CCodecChoice* pChoice)
{
    // A missing choice, key set or single key all end as a null pointer, which the codec
    // constructors replace with their built-in key.
    const CCodecKeys* pKeys = pChoice ? pChoice->m_pKeys : nullptr;
    m_apCodecs[CCodecChoice::CODEC_SCRAMBLE] = std::make_unique<CCodecScramble>(pKeys ? pKeys->m_pScramble : nullptr);
    m_apCodecs[CCodecChoice::CODEC_BLOWFISH] = std::make_unique<CCodecBlowfish>(pKeys ? pKeys->m_pBlowfish : nullptr);
}

CCodec* CCodecList::Get(int iIndex) const
{
    // The index goes straight into the array, so it must name an existing slot. The list keeps
    // ownership, and the pointer must not outlive it.
    return m_apCodecs[size_t(iIndex)].get();
}

int CCodecList::Detect(const void* pData, size_t uiSize) const
{
    // The lowest index wins if two keys share a tag. Null data or fewer than 4 bytes match neither
    // codec and give CODEC_NONE.
    for (int i = 0; i < NB_CODECS; ++i)
    {
        if (m_apCodecs[size_t(i)]->IsMine(pData, uiSize))
            return i;
    }
    return CCodecChoice::CODEC_NONE;
}
} // namespace Sdk
