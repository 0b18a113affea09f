#pragma once

#include <cstddef>
#include <cstdint>

namespace Sdk
{
// The published Blowfish block cipher (16 rounds, 64-bit blocks, keys of 1 to
// 56 bytes). Blocks are read and written as two big-endian 32-bit halves, the
// left half first, so that results match the reference test vectors.
class CBlowfish
{
public:
    enum EMode
    {
        MODE_ECB = 0, // every 8-byte block on its own
    };

    static constexpr int NB_ROUNDS = 16;
    static constexpr size_t MAX_KEY_LENGTH = 56;
    static constexpr size_t BLOCK_SIZE = 8;

    CBlowfish();

    // Keys the cipher; a key longer than 56 bytes is cut to its first 56.
    // An empty key is refused (answers false, the cipher stays unkeyed).
    bool Init(const uint8_t* pKey, size_t uiKeyLength, uint32_t uiInitialLeft = 0, uint32_t uiInitialRight = 0);
    bool IsKeyed() const { return m_bKeyed; }

    // In place. The length must be a non-zero multiple of 8; otherwise, and for
    // an unknown mode or an unkeyed cipher, nothing is done and false answered.
    bool Encrypt(uint8_t* pBuffer, size_t uiLength, EMode eMode = MODE_ECB) const;
    bool Decrypt(uint8_t* pBuffer, size_t uiLength, EMode eMode = MODE_ECB) const;

    void EncryptBlock(uint32_t& uiLeft, uint32_t& uiRight) const;
    void DecryptBlock(uint32_t& uiLeft, uint32_t& uiRight) const;

private:
    uint32_t Feistel(uint32_t uiHalf) const;
    using FBlock = void (CBlowfish::*)(uint32_t&, uint32_t&) const;

    bool CanProcess(const uint8_t* pBuffer, size_t uiLength, EMode eMode) const;
    bool ProcessBlocks(uint8_t* pBuffer, size_t uiLength, EMode eMode, FBlock pfBlock) const;

    static const uint32_t s_auiInitialP[NB_ROUNDS + 2];
    static const uint32_t s_auiInitialS[4][256];

    uint32_t m_auiInitialVector[2] = {0, 0};
    uint32_t m_auiChain[2] = {0, 0};
    uint32_t m_auiP[NB_ROUNDS + 2];
    uint32_t m_auiS[4][256];
    bool m_bKeyed = false;
};
} // namespace Sdk
