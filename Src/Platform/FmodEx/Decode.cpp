/*
 * Turns encoded audio bytes in memory, or the blocks of a user's PCM callback, into float frames
 * that a mixer can pull. DecodeSample decodes a whole file up front into a shared buffer, while
 * ProbeStream only records its format and length. Later MakeReader looks at what the sound data
 * holds and picks the matching reader; encoded bytes are wrapped in a feed that is filled ahead
 * and handed to the stream filler. File decoding goes through libsndfile, which reaches the bytes
 * through a table of callbacks acting on a memory cursor.
 */
#include "Platform/FmodEx/Mixer.h"

#include "Platform/FmodEx/Stream.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace FMOD
{
namespace
{
// The most sample frames decoded at once (about six minutes of 48 kHz audio);
// longer files must be streams.
constexpr sf_count_t MAX_SAMPLE_FRAMES = sf_count_t(1) << 24;

// Read by CStreamReader before each decode. Atomic because the setter may run on a different
// thread from the one decoding.
std::atomic<unsigned int> s_uiStreamDecodeDelayUs{0};

// The bytes and cursor behind the libsndfile callbacks. m_pBytes may be null when the caller keeps
// the bytes alive itself, so access goes through m_pView. The cursor stays between 0 and Size().
struct CMemoryFile
{
    std::shared_ptr<const std::vector<std::uint8_t>> m_pBytes;
    const std::vector<std::uint8_t>* m_pView = nullptr;
    sf_count_t m_iPosition = 0;

    sf_count_t Size() const { return static_cast<sf_count_t>(m_pView->size()); }
};

sf_count_t MemLength(void* pUser)
{
    return static_cast<CMemoryFile*>(pUser)->Size();
}

// In a 100-byte file, SEEK_END with -10 moves to 90. A target of 100 is allowed and means the end;
// 101 or -1 is refused and the cursor stays where it was.
sf_count_t MemSeek(sf_count_t iOffset, int iWhence, void* pUser)
{
    auto* pFile = static_cast<CMemoryFile*>(pUser);
    sf_count_t iBase = 0;
    if (iWhence == SEEK_CUR)
        iBase = pFile->m_iPosition;
    else if (iWhence == SEEK_END)
        iBase = pFile->Size();
    const sf_count_t iTarget = iBase + iOffset;
    if (iTarget < 0 || iTarget > pFile->Size())
        return -1;
    pFile->m_iPosition = iTarget;
    return iTarget;
}

sf_count_t MemRead(void* pBuffer, sf_count_t iCount, void* pUser)
{
    auto* pFile = static_cast<CMemoryFile*>(pUser);
    // Clamped to what is left: at position 90 of 100, a request for 64 bytes copies 10, and the
    // next one copies 0.
    const sf_count_t iCopy = std::max<sf_count_t>(0, std::min(iCount, pFile->Size() - pFile->m_iPosition));
    if (iCopy > 0)
        std::memcpy(pBuffer, pFile->m_pView->data() + pFile->m_iPosition, static_cast<std::size_t>(iCopy));
    pFile->m_iPosition += iCopy;
    return iCopy;
}

// Fills the write slot of the table; files are opened for reading only, so it accepts nothing.
sf_count_t MemWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemTell(void* pUser)
{
    return static_cast<CMemoryFile*>(pUser)->m_iPosition;
}

// One table serves every open file because it holds no state: the file arrives as pUser. The order
// of the entries must follow SF_VIRTUAL_IO.
SF_VIRTUAL_IO& MemoryIo()
{
    static SF_VIRTUAL_IO s_io{&MemLength, &MemSeek, &MemRead, &MemWrite, &MemTell};
    return s_io;
}

// An open libsndfile decoder over bytes in memory.
class CSndFile
{
public:
    // libsndfile keeps the address of m_file, so this object must not move while open. With a null
    // pOwner, vBytes must outlive it.
    bool Open(const std::vector<std::uint8_t>& vBytes, std::shared_ptr<const std::vector<std::uint8_t>> pOwner)
    {
        m_file.m_pBytes = std::move(pOwner);
        m_file.m_pView = &vBytes;
        m_pHandle = sf_open_virtual(&MemoryIo(), SFM_READ, &m_info, &m_file);
        return m_pHandle && m_info.channels > 0 && m_info.samplerate > 0;
    }
    ~CSndFile()
    {
        if (m_pHandle)
            sf_close(m_pHandle);
    }

    // Frames of at most two channels: extra channels are dropped.
    unsigned int Read(float* pfOut, unsigned int uiFrames)
    {
        if (m_info.channels <= 2)
            return static_cast<unsigned int>(sf_readf_float(m_pHandle, pfOut, uiFrames));
        // Wide files decode into a side buffer first, since pfOut has room for two channels only.
        // With 6 channels, frame 2 starts at sample 12 there and lands in pfOut[4] and pfOut[5].
        m_vfWide.resize(static_cast<std::size_t>(uiFrames) * static_cast<std::size_t>(m_info.channels));
        const sf_count_t iRead = sf_readf_float(m_pHandle, m_vfWide.data(), uiFrames);
        for (sf_count_t i = 0; i < iRead; ++i)
        {
            pfOut[2 * i] = m_vfWide[static_cast<std::size_t>(i * m_info.channels)];
            pfOut[2 * i + 1] = m_vfWide[static_cast<std::size_t>(i * m_info.channels + 1)];
        }
        return static_cast<unsigned int>(iRead);
    }
    bool Rewind() { return sf_seek(m_pHandle, 0, SEEK_SET) == 0; }

    const SF_INFO& Info() const { return m_info; }
    int OutChannels() const { return std::min(m_info.channels, 2); }

private:
    CMemoryFile m_file;
    SF_INFO m_info{};
    SNDFILE* m_pHandle = nullptr;
    std::vector<float> m_vfWide;
};

// Each reader has its own cursor over shared samples, so one sound can play several times at once
// and its samples live as long as any reader.
class CSampleReader : public CFrameReader
{
public:
    CSampleReader(std::shared_ptr<const std::vector<float>> pSamples, int iChannels)
        : m_pSamples(std::move(pSamples)), m_uiChannels(static_cast<unsigned int>(iChannels))
    {
    }
    unsigned int Read(float* pfOut, unsigned int uiFrames) override
    {
        const std::size_t uiTotal = m_pSamples->size() / m_uiChannels;
        // The cursor never passes uiTotal, so the subtraction cannot wrap; at the end this gives 0
        // frames.
        const std::size_t uiCopy = std::min<std::size_t>(uiFrames, uiTotal - m_uiCursor);
        std::memcpy(pfOut, m_pSamples->data() + m_uiCursor * m_uiChannels, uiCopy * m_uiChannels * sizeof(float));
        m_uiCursor += uiCopy;
        return static_cast<unsigned int>(uiCopy);
    }
    bool Rewind() override
    {
        m_uiCursor = 0;
        return true;
    }

private:
    std::shared_ptr<const std::vector<float>> m_pSamples;
    unsigned int m_uiChannels;
    std::size_t m_uiCursor = 0;
};

class CStreamReader : public CFrameReader
{
public:
    bool Open(const std::shared_ptr<const std::vector<std::uint8_t>>& pBytes) { return m_file.Open(*pBytes, pBytes); }
    unsigned int Read(float* pfOut, unsigned int uiFrames) override
    {
        // Loaded once, so the test and the sleep use the same value.
        if (const unsigned int uiDelay = s_uiStreamDecodeDelayUs)
            std::this_thread::sleep_for(std::chrono::microseconds(uiDelay));
        return m_file.Read(pfOut, uiFrames);
    }
    bool Rewind() override { return m_file.Rewind(); }

private:
    CSndFile m_file;
};

// A user sound: the owner's callback fills every block; it never ends.
class CUserReader : public CFrameReader
{
public:
    explicit CUserReader(const CSoundData& data) : m_data(data)
    {
        // Reads on the mixing thread never allocate.
        const std::size_t uiSamples = std::size_t(CVoice::BUFFER_FRAMES) * std::size_t(data.m_iUserSourceChannels);
        if (data.m_eUserFormat == FMOD_SOUND_FORMAT_PCM16)
            m_vsRaw.reserve(uiSamples);
        else
            m_vfRaw.reserve(uiSamples);
    }
    unsigned int Read(float* pfOut, unsigned int uiFrames) override
    {
        const std::size_t uiSamples = static_cast<std::size_t>(uiFrames) * std::size_t(m_data.m_iUserSourceChannels);
        if (m_data.m_eUserFormat == FMOD_SOUND_FORMAT_PCM16)
        {
            // Cleared first, so samples the callback leaves unwritten play as silence. The
            // callback's size is in bytes: 256 frames of 2 channels make 1024.
            m_vsRaw.assign(uiSamples, 0);
            m_data.m_pfnPcmRead(m_data.m_pSound.get(), m_vsRaw.data(),
                                static_cast<unsigned int>(uiSamples * sizeof(std::int16_t)));
            // Maps -32768 to -1.0 and 32767 to just under 1.0.
            Convert(m_vsRaw.data(), pfOut, uiFrames, [](std::int16_t s) { return float(s) / 32768.0f; });
        }
        else
        {
            m_vfRaw.assign(uiSamples, 0.0f);
            m_data.m_pfnPcmRead(m_data.m_pSound.get(), m_vfRaw.data(),
                                static_cast<unsigned int>(uiSamples * sizeof(float)));
            Convert(m_vfRaw.data(), pfOut, uiFrames, [](float f) { return f; });
        }
        return uiFrames;
    }
    bool Rewind() override { return true; }

private:
    // Keeps the first m_iChannels of each source frame, so that count must not exceed
    // m_iUserSourceChannels. From 4 channels to 2, frame 3 reads samples 12 and 13 and writes 6
    // and 7.
    template <typename T, typename F> void Convert(const T* pSource, float* pfOut, unsigned int uiFrames, F toFloat)
    {
        const int iIn = m_data.m_iUserSourceChannels;
        const int iOut = m_data.m_iChannels;
        for (unsigned int i = 0; i < uiFrames; ++i)
        {
            for (int c = 0; c < iOut; ++c)
                pfOut[i * unsigned(iOut) + unsigned(c)] = toFloat(pSource[i * unsigned(iIn) + unsigned(c)]);
        }
    }

    // A reference, not a copy: the sound data must outlive this reader.
    const CSoundData& m_data;
    std::vector<std::int16_t> m_vsRaw;
    std::vector<float> m_vfRaw;
};
} // namespace

void System::SetStreamDecodeDelay(unsigned int uiMicroseconds)
{
    s_uiStreamDecodeDelayUs = uiMicroseconds;
}

// Returns null when the sound has no source or its encoded bytes cannot be opened.
std::unique_ptr<CFrameReader> CSoundData::MakeReader(CStreamFiller& streams) const
{
    if (m_pSamples)
        return std::make_unique<CSampleReader>(m_pSamples, m_iChannels);
    if (m_pfnPcmRead)
        return std::make_unique<CUserReader>(*this);
    if (!m_pEncoded)
        return nullptr;
    auto pDecoder = std::make_unique<CStreamReader>();
    if (!pDecoder->Open(m_pEncoded))
        return nullptr;
    auto pFeed =
        std::make_shared<CStreamFeed>(std::move(pDecoder), m_iChannels, m_iRate, (m_uiMode & CMixer::LOOP_MODES) != 0);
    // Filled before the filler learns of it, so playback has data from its first read.
    pFeed->Fill();
    streams.Add(pFeed);
    return std::make_unique<CFeedReader>(std::move(pFeed));
}

FMOD_RESULT DecodeSample(const std::vector<std::uint8_t>& vBytes, CSoundData& data)
{
    CSndFile file;
    if (!file.Open(vBytes, nullptr))
        return FMOD_ERR_FORMAT;
    const SF_INFO& info = file.Info();
    // The limit bounds the allocation below: 2^24 stereo frames of floats take 128 MiB. It also
    // keeps the frame count within unsigned int.
    if (info.frames <= 0 || info.frames > MAX_SAMPLE_FRAMES)
        return FMOD_ERR_FORMAT;
    data.m_iChannels = file.OutChannels();
    data.m_iRate = info.samplerate;
    auto pSamples = std::make_shared<std::vector<float>>(static_cast<std::size_t>(info.frames) *
                                                         static_cast<std::size_t>(data.m_iChannels));
    const unsigned int uiRead = file.Read(pSamples->data(), static_cast<unsigned int>(info.frames));
    if (uiRead == 0)
        return FMOD_ERR_FILE_BAD;
    // The header may promise more than decodes. If 900 of 1000 stereo frames arrive, 2000 floats
    // shrink to 1800; CSampleReader takes its length from this size.
    pSamples->resize(static_cast<std::size_t>(uiRead) * static_cast<std::size_t>(data.m_iChannels));
    data.m_uiFrames = uiRead;
    data.m_pSamples = std::move(pSamples);
    return FMOD_OK;
}

FMOD_RESULT ProbeStream(const std::vector<std::uint8_t>& vBytes, CSoundData& data)
{
    CSndFile file;
    if (!file.Open(vBytes, nullptr))
        return FMOD_ERR_FORMAT;
    data.m_iChannels = file.OutChannels();
    data.m_iRate = file.Info().samplerate;
    // A length that is not positive is stored as 0 and, unlike in DecodeSample, is no error.
    data.m_uiFrames = file.Info().frames > 0 ? static_cast<std::uint64_t>(file.Info().frames) : 0;
    return FMOD_OK;
}
} // namespace FMOD
