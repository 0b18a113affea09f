/*
 * Sets up the Blowfish key tables and runs the cipher over buffers in place. Init mixes the key
 * into fresh copies of the constant tables, then encrypts with the half-built tables to replace
 * them; after that the block functions only read them. Encrypt and Decrypt share one checked loop
 * and differ in the block function they hand it. The buffer calls refuse an unkeyed cipher, but
 * EncryptBlock does not check, and Init relies on that.
 */
#include "Sdk/Utility/Blowfish.h"

#include <cstring>
#include <utility>

namespace Sdk
{
namespace
{
uint32_t ReadBigEndian(const uint8_t* p)
{
    // Each byte is widened before its shift, as a promoted int could overflow at 24 bits. Bytes 01
    // 02 03 04 give 0x01020304 on any host.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void WriteBigEndian(uint8_t* p, uint32_t uiValue)
{
    p[0] = uint8_t(uiValue >> 24);
    p[1] = uint8_t(uiValue >> 16);
    p[2] = uint8_t(uiValue >> 8);
    p[3] = uint8_t(uiValue);
}
} // namespace

CBlowfish::CBlowfish()
{
    std::memcpy(m_auiP, s_auiInitialP, sizeof(m_auiP));
    std::memcpy(m_auiS, s_auiInitialS, sizeof(m_auiS));
}

bool CBlowfish::Init(const uint8_t* pKey, size_t uiKeyLength, uint32_t uiInitialLeft, uint32_t uiInitialRight)
{
    m_auiInitialVector[0] = m_auiChain[0] = uiInitialLeft;
    m_auiInitialVector[1] = m_auiChain[1] = uiInitialRight;
    // Cleared first, so that a refused key also stops the buffer calls from going on with the
    // previous one.
    m_bKeyed = false;
    if (pKey == nullptr || uiKeyLength == 0)
        return false;
    if (uiKeyLength > MAX_KEY_LENGTH)
        uiKeyLength = MAX_KEY_LENGTH;

    // Without this restart, a second Init would mix the new key into tables derived from the old
    // one.
    std::memcpy(m_auiP, s_auiInitialP, sizeof(m_auiP));
    std::memcpy(m_auiS, s_auiInitialS, sizeof(m_auiS));

    // Key bytes taken cyclically, four at a time, most significant first.
    size_t uiKeyPos = 0;
    // A 3-byte key K0 K1 K2 gives the words K0K1K2K0, K1K2K0K1 and so on. The 18 words take 72
    // bytes, so even a 56-byte key wraps.
    for (uint32_t& uiP : m_auiP)
    {
        uint32_t uiWord = 0;
        for (int i = 0; i < 4; ++i)
        {
            uiWord = (uiWord << 8) | pKey[uiKeyPos];
            uiKeyPos = (uiKeyPos + 1) % uiKeyLength;
        }
        uiP ^= uiWord;
    }

    // The tables are replaced by the successive encryptions of a zero block.
    uint32_t uiLeft = 0;
    uint32_t uiRight = 0;
    // The halves carry over from call to call, and each call uses the entries already replaced, so
    // the order is fixed: 9 calls fill P, then 512 fill the boxes.
    for (size_t i = 0; i < NB_ROUNDS + 2; i += 2)
    {
        EncryptBlock(uiLeft, uiRight);
        m_auiP[i] = uiLeft;
        m_auiP[i + 1] = uiRight;
    }
    for (auto& auiBox : m_auiS)
    {
        for (size_t i = 0; i < 256; i += 2)
        {
            EncryptBlock(uiLeft, uiRight);
            auiBox[i] = uiLeft;
            auiBox[i + 1] = uiRight;
        }
    }
    m_bKeyed = true;
    return true;
}

uint32_t CBlowfish::Feistel(uint32_t uiHalf) const
{
    const uint32_t a = m_auiS[0][uiHalf >> 24];
    const uint32_t b = m_auiS[1][(uiHalf >> 16) & 0xFF];
    const uint32_t c = m_auiS[2][(uiHalf >> 8) & 0xFF];
    const uint32_t d = m_auiS[3][uiHalf & 0xFF];
    // The additions must wrap at 32 bits, which unsigned arithmetic guarantees.
    return ((a + b) ^ c) + d;
}

void CBlowfish::EncryptBlock(uint32_t& uiLeft, uint32_t& uiRight) const
{
    uint32_t l = uiLeft;
    uint32_t r = uiRight;
    for (int i = 0; i < NB_ROUNDS; ++i)
    {
        l ^= m_auiP[i];
        r ^= Feistel(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two remaining subkeys go in.
    std::swap(l, r);
    r ^= m_auiP[NB_ROUNDS];
    l ^= m_auiP[NB_ROUNDS + 1];
    uiLeft = l;
    uiRight = r;
}

void CBlowfish::DecryptBlock(uint32_t& uiLeft, uint32_t& uiRight) const
{
    uint32_t l = uiLeft;
    uint32_t r = uiRight;
    // The same rounds with the subkeys in reverse, 17 down to 2 and then 1 and 0, so Feistel never
    // has to be inverted.
    for (int i = NB_ROUNDS + 1; i > 1; --i)
    {
        l ^= m_auiP[i];
        r ^= Feistel(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_auiP[1];
    l ^= m_auiP[0];
    uiLeft = l;
    uiRight = r;
}

bool CBlowfish::CanProcess(const uint8_t* pBuffer, size_t uiLength, EMode eMode) const
{
    return m_bKeyed && pBuffer != nullptr && uiLength != 0 && uiLength % BLOCK_SIZE == 0 && eMode == MODE_ECB;
}

bool CBlowfish::ProcessBlocks(uint8_t* pBuffer, size_t uiLength, EMode eMode, FBlock pfBlock) const
{
    if (!CanProcess(pBuffer, uiLength, eMode))
        return false;
    for (size_t i = 0; i < uiLength; i += BLOCK_SIZE)
    {
        uint32_t l = ReadBigEndian(pBuffer + i);
        uint32_t r = ReadBigEndian(pBuffer + i + 4);
        (this->*pfBlock)(l, r);
        WriteBigEndian(pBuffer + i, l);
        WriteBigEndian(pBuffer + i + 4, r);
    }
    return true;
}

bool CBlowfish::Encrypt(uint8_t* pBuffer, size_t uiLength, EMode eMode) const
{
    return ProcessBlocks(pBuffer, uiLength, eMode, &CBlowfish::EncryptBlock);
}

bool CBlowfish::Decrypt(uint8_t* pBuffer, size_t uiLength, EMode eMode) const
{
    return ProcessBlocks(pBuffer, uiLength, eMode, &CBlowfish::DecryptBlock);
}
} // namespace Sdk
