#pragma once

#include "Sdk/Common/FixedArray.h"
#include "Sdk/Utility/Blowfish.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
// Key record of the Blowfish codec. The built-in record is a setting: the
// program replaces its 16 bytes from its configuration at start-up, and only
// files written with the same bytes can be read back.
struct CBlowfishKey
{
    static constexpr size_t BUILT_IN_LENGTH = 16;

    const uint8_t* m_pKey = nullptr;
    uint32_t m_uiLength = 0;

    static const CBlowfishKey& GetBuiltIn();
    // Takes the setting's text: exactly 32 hexadecimal digits. Any other text
    // is refused and the current key stays.
    static bool SetBuiltIn(const std::string& strHexDigits);
    // Back to the default of the kit's builds.
    static void ResetBuiltIn();
};

// Key record of the scrambling codec: eleven key words and the header word
// that marks its output.
struct CScrambleKey
{
    static constexpr size_t NB_WORDS = 11;

    std::array<uint16_t, NB_WORDS> m_auiWords{};
    uint32_t m_uiHeader = 0;

    static const CScrambleKey& GetBuiltIn();
};

// Key records handed to a codec list; a null record means the built-in one.
struct CCodecKeys
{
    const CScrambleKey* m_pScramble = nullptr;
    const CBlowfishKey* m_pBlowfish = nullptr;
};

// Which codec a load or a save uses, by its index in the codec list.
struct CCodecChoice
{
    enum
    {
        CODEC_DETECT = -2, // loads: detect from the data; saves: none
        CODEC_NONE = -1,
        CODEC_SCRAMBLE = 0,
        CODEC_BLOWFISH = 1,
    };

    int32_t m_iCodec = CODEC_DETECT;
    const CCodecKeys* m_pKeys = nullptr;
};

// A data-file codec wraps a whole document and recognises its own output by
// the first 32-bit word (little-endian).
class CCodec
{
public:
    virtual ~CCodec() = default;

    virtual const char* GetName() const = 0;
    // How many leading bytes a probe must read for IsMine.
    virtual uint32_t GetHeaderSize() const = 0;
    // Fewer than 4 bytes never belong to a codec.
    virtual bool IsMine(const void* pData, size_t uiSize) const = 0;

    // Both answer false, leaving the output alone, when the input cannot be
    // processed; the output replaces what the vector held otherwise.
    virtual bool Encode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const = 0;
    virtual bool Decode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const = 0;

    bool Encode(const std::string& strText, std::vector<uint8_t>& vOut) const
    {
        return Encode(strText.data(), strText.size(), vOut);
    }
    bool Decode(const std::string& strText, std::vector<uint8_t>& vOut) const
    {
        return Decode(strText.data(), strText.size(), vOut);
    }

protected:
    static uint32_t ReadWord(const void* pData);
    static void AppendWord(std::vector<uint8_t>& vOut, uint32_t uiWord);
};

// The kit's own scrambling: 22-byte blocks XORed with the key words and a
// running state that a checksum of each scrambled block renews.
class CCodecScramble : public CCodec
{
public:
    explicit CCodecScramble(const CScrambleKey* pKey = nullptr);

    using CCodec::Decode;
    using CCodec::Encode;

    const char* GetName() const override { return "scrambling"; }
    uint32_t GetHeaderSize() const override { return 32; }
    bool IsMine(const void* pData, size_t uiSize) const override;
    bool Encode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const override;
    // Data without the header word comes back as a copy of itself.
    bool Decode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const override;

private:
    void Transform(uint8_t* pBytes, size_t uiSize, bool bChecksumOfOutput) const;

    const CScrambleKey* m_pKey;
};

// Blowfish in electronic-codebook mode behind a header {0xAE32, plain length}.
class CCodecBlowfish : public CCodec
{
public:
    static constexpr uint32_t MAGIC = 0xAE32;

    // A record with an empty key is refused: the codec then encodes and
    // decodes nothing.
    explicit CCodecBlowfish(const CBlowfishKey* pKey = nullptr);

    using CCodec::Decode;
    using CCodec::Encode;

    const char* GetName() const override { return "Blowfish"; }
    uint32_t GetHeaderSize() const override { return 8; }
    bool IsMine(const void* pData, size_t uiSize) const override;
    bool Encode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const override;
    // Refuses data shorter than the header plus the padded length it claims.
    bool Decode(const void* pData, size_t uiSize, std::vector<uint8_t>& vOut) const override;

private:
    const CBlowfishKey* m_pKey;
    std::unique_ptr<CBlowfish> m_pCipher;
};

// The fixed list of codecs: index 0 scrambling, index 1 Blowfish.
class CCodecList
{
public:
    static constexpr int NB_CODECS = 2;

    CCodecList();
    explicit CCodecList(const CCodecChoice* pChoice);

    // Outside 0 to 1: the "out of array range" report and null.
    CCodec* Get(int iIndex) const;
    // The index of the first codec that recognises the data, or CODEC_NONE.
    int Detect(const void* pData, size_t uiSize) const;

private:
    CFixedArray<std::unique_ptr<CCodec>, NB_CODECS> m_apCodecs;
};
} // namespace Sdk
