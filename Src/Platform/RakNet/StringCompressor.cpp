/*
 * Packs texts with a fixed Huffman code that the constructor builds once from the weights in
 * EnglishWeight. EncodeString looks codes up by byte value, and DecodeString follows the same tree
 * from the root, one bit at a time. The tree is never sent, so both ends must build it from
 * identical weights in the same order; changing either breaks the exchange with peers that have
 * the old ones.
 */
#include "Platform/RakNet/StringCompressor.h"

#include "Platform/RakNet/BitStream.h"

#include <cstring>
#include <queue>
#include <tuple>

namespace RakNet
{
namespace
{
// Relative weights of the characters of English text; every other byte gets
// weight 1 so any text can be written.
uint32_t EnglishWeight(int iSymbol)
{
    static const char* const s_szLetters = "etaoinshrdlcumwfgypbvkjxqz";
    static const uint32_t s_auiLetterWeights[26] = {1270, 906, 817, 751, 697, 675, 633, 609, 599, 425, 403, 278, 276,
                                                    241,  236, 223, 202, 197, 193, 149, 98,  77,  15,  15,  10,  7};
    if (iSymbol == ' ')
    {
        return 1800;
    }
    // strchr also finds the terminator, so symbol 0 is kept away from it; otherwise it would index
    // past the 26 weights.
    if (const char* pAt = iSymbol != 0 ? std::strchr(s_szLetters, iSymbol) : nullptr)
    {
        return s_auiLetterWeights[pAt - s_szLetters];
    }
    if (iSymbol >= 'A' && iSymbol <= 'Z')
    {
        // A capital gets an eighth of its small letter's weight plus one, so 'E' weighs 1270 / 8 +
        // 1 = 159. The added one keeps rare letters above zero.
        return EnglishWeight(iSymbol - 'A' + 'a') / 8u + 1u;
    }
    if ((iSymbol >= '0' && iSymbol <= '9') || iSymbol == '.' || iSymbol == ',' || iSymbol == '_')
    {
        return 60;
    }
    return iSymbol >= 32 && iSymbol < 127 ? 10 : 1;
}
} // namespace

StringCompressor* StringCompressor::Instance()
{
    static StringCompressor s_instance;
    return &s_instance;
}

StringCompressor::StringCompressor()
{
    // Ties are broken by creation order, so every peer builds the same codes.
    using CEntry = std::tuple<uint64_t, int, int>; // weight, order, node
    std::priority_queue<CEntry, std::vector<CEntry>, std::greater<CEntry>> queue;
    int iOrder = 0;
    // The 256 leaves go in first, so a leaf's node index equals its byte value.
    for (int iSymbol = 0; iSymbol < 256; ++iSymbol)
    {
        CNode leaf;
        leaf.iSymbol = iSymbol;
        m_vNodes.push_back(leaf);
        queue.emplace(EnglishWeight(iSymbol), iOrder++, iSymbol);
    }
    // The two lightest nodes are joined until one is left: 256 leaves give 255 inner nodes. The
    // lighter child is always the 0 branch.
    while (queue.size() > 1)
    {
        const CEntry first = queue.top();
        queue.pop();
        const CEntry second = queue.top();
        queue.pop();
        CNode inner;
        inner.aiChild[0] = std::get<2>(first);
        inner.aiChild[1] = std::get<2>(second);
        m_vNodes.push_back(inner);
        queue.emplace(std::get<0>(first) + std::get<0>(second), iOrder++, int(m_vNodes.size()) - 1);
    }
    m_iRoot = std::get<2>(queue.top());

    struct CWalk
    {
        int iNode;
        CCode code;
    };
    std::vector<CWalk> vStack{{m_iRoot, {}}};
    while (!vStack.empty())
    {
        const CWalk walk = vStack.back();
        vStack.pop_back();
        const CNode& node = m_vNodes[size_t(walk.iNode)];
        if (node.iSymbol >= 0)
        {
            m_aCodes[node.iSymbol] = walk.code;
            continue;
        }
        // Each step down shifts the code left, so the branch taken at the root ends up in its
        // highest bit. The weights total under 20000, far too little for a code to outgrow 32
        // bits.
        for (uint32_t uiBit = 0; uiBit < 2; ++uiBit)
        {
            vStack.push_back({node.aiChild[uiBit], {(walk.code.uiBits << 1u) | uiBit, walk.code.uiLength + 1u}});
        }
    }
}

// A null text is written like an empty one, as a bit count of 0. With a limit of 5 at most 4
// characters are written.
void StringCompressor::EncodeString(const char* szInput, int iMaxCharsToWrite, BitStream* pOutput, int)
{
    // The code is gathered in its own stream because its bit count has to be written in front of
    // it.
    BitStream code;
    if (szInput != nullptr)
    {
        for (int i = 0; i + 1 < iMaxCharsToWrite && szInput[i] != '\0'; ++i)
        {
            const CCode& symbol = m_aCodes[static_cast<unsigned char>(szInput[i])];
            code.WriteBitsValue(symbol.uiBits, symbol.uiLength);
        }
    }
    pOutput->Write(uint32_t(code.GetNumberOfBitsUsed()));
    pOutput->Write(code);
}

bool StringCompressor::DecodeString(char* szOutput, int iMaxCharsToWrite, BitStream* pInput, int)
{
    if (iMaxCharsToWrite <= 0)
    {
        return false;
    }
    szOutput[0] = '\0';
    uint32_t uiBitCount = 0;
    const unsigned int uiStart = pInput->GetReadOffset();
    // Checking the count against the bits left means the reads below cannot run out. On failure
    // the read position goes back to before the count.
    if (!pInput->Read(uiBitCount) || uiBitCount > pInput->GetNumberOfUnreadBits())
    {
        pInput->SetReadOffset(uiStart);
        return false;
    }
    int iWritten = 0;
    int iNode = m_iRoot;
    for (uint32_t i = 0; i < uiBitCount; ++i)
    {
        bool bBit = false;
        pInput->ReadBit(bBit);
        iNode = m_vNodes[size_t(iNode)].aiChild[bBit ? 1 : 0];
        const int iSymbol = m_vNodes[size_t(iNode)].iSymbol;
        if (iSymbol >= 0)
        {
            // Characters that do not fit are still decoded, so that the stream ends up behind the
            // text, ready for the next field.
            if (iWritten + 1 < iMaxCharsToWrite)
            {
                szOutput[iWritten++] = static_cast<char>(iSymbol);
            }
            iNode = m_iRoot;
        }
    }
    szOutput[iWritten] = '\0';
    // A complete text ends on a leaf, which puts the walk back at the root. The bits stay consumed
    // here, unlike in the failure above.
    if (iNode != m_iRoot)
    {
        // The code stops inside a character.
        szOutput[0] = '\0';
        return false;
    }
    return true;
}
} // namespace RakNet
