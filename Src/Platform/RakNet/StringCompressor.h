#pragma once

#include <string>
#include <vector>

namespace RakNet
{
class BitStream;

// Writes texts into bit streams Huffman-coded by the letter frequencies of a
// language (0, the only one, is English). A text travels as a 32-bit bit
// count followed by that many code bits.
class StringCompressor
{
public:
    static StringCompressor* Instance();

    // Writes at most iMaxCharsToWrite - 1 characters of szInput.
    void EncodeString(const char* szInput, int iMaxCharsToWrite, BitStream* pOutput, int iLanguageID = 0);
    // Consumes the whole encoded text and keeps at most iMaxCharsToWrite - 1
    // characters of it, always terminated. False when the stream ends early
    // or the code is not a text of the language; szOutput is then "".
    bool DecodeString(char* szOutput, int iMaxCharsToWrite, BitStream* pInput, int iLanguageID = 0);

private:
    StringCompressor();

    struct CNode
    {
        int aiChild[2] = {-1, -1};
        int iSymbol = -1;
    };
    struct CCode
    {
        uint32_t uiBits = 0;
        unsigned int uiLength = 0;
    };

    std::vector<CNode> m_vNodes;
    int m_iRoot = -1;
    CCode m_aCodes[256];
};
} // namespace RakNet
