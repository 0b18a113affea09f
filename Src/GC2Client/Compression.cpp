/*
 * Turns payloads into zlib streams and back, appending to the caller's string in both directions.
 * A Deflater sets up its zlib state once and rewinds it for each payload, while the free Compress
 * builds one for a single call. Uncompress keeps no state and accepts only the exact announced
 * size.
 */
#include "GC2Client/Compression.h"

#include <algorithm>
#include <vector>

namespace GC2Client
{
Deflater::Deflater()
{
    m_bReady = deflateInit(&m_stream, Z_BEST_SPEED) == Z_OK;
}

Deflater::~Deflater()
{
    // deflateEnd is owed only for a state that deflateInit set up.
    if (m_bReady)
    {
        deflateEnd(&m_stream);
    }
}

bool Deflater::Compress(const std::string& strInput, std::string& strOutput)
{
    // zlib counts in 32 bits; frames are far below that anyway.
    if (!m_bReady || strInput.size() > UINT32_MAX / 2 || deflateReset(&m_stream) != Z_OK)
    {
        return false;
    }
    const uLong uiLength = static_cast<uLong>(strInput.size());
    const std::size_t uiStart = strOutput.size();
    // Sized once from the input, so compressing never grows the buffer.
    const uLong uiBound = std::max<uLong>(uiLength + uiLength / 100 + 12, deflateBound(&m_stream, uiLength));
    strOutput.resize(uiStart + uiBound);
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strInput.data()));
    m_stream.avail_in = static_cast<uInt>(uiLength);
    m_stream.next_out = reinterpret_cast<Bytef*>(strOutput.data() + uiStart);
    m_stream.avail_out = static_cast<uInt>(uiBound);
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
    {
        strOutput.resize(uiStart);
        return false;
    }
    // deflateReset zeroed total_out, so it counts this payload alone: 5 bytes already there and a
    // 60-byte stream leave 65.
    strOutput.resize(uiStart + m_stream.total_out);
    return true;
}

bool Compress(const std::string& strInput, std::string& strOutput)
{
    return Deflater().Compress(strInput, strOutput);
}

bool Uncompress(const std::string& strInput, std::uint32_t uiUncompressedSize, std::string& strOutput)
{
    // One spare byte tells "inflates to more than announced" apart from an exact fit.
    std::vector<Bytef> vBuffer(std::size_t(uiUncompressedSize) + 1);
    uLongf uiProduced = static_cast<uLongf>(vBuffer.size());
    uLong uiConsumed = static_cast<uLong>(strInput.size());
    // With 100 announced the buffer holds 101: a 101-byte result gives Z_OK but fails the size
    // test, a longer one fails in zlib.
    if (uncompress2(vBuffer.data(), &uiProduced, reinterpret_cast<const Bytef*>(strInput.data()), &uiConsumed) !=
            Z_OK ||
        uiProduced != uiUncompressedSize)
    {
        return false;
    }
    strOutput.append(reinterpret_cast<const char*>(vBuffer.data()), uiProduced);
    return true;
}
} // namespace GC2Client
