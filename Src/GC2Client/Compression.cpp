#include "GC2Client/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace GC2Client
{
bool Compress(const std::string& strInput, std::string& strOutput)
{
    const uLong uiLength = static_cast<uLong>(strInput.size());
    // Sized once from the input, so compressing never grows the buffer.
    uLongf uiCompressedLength = std::max<uLong>(uiLength + uiLength / 100 + 12, compressBound(uiLength));
    std::vector<Bytef> vBuffer(uiCompressedLength);
    if (compress(vBuffer.data(), &uiCompressedLength, reinterpret_cast<const Bytef*>(strInput.data()), uiLength) !=
        Z_OK)
    {
        return false;
    }
    strOutput.append(reinterpret_cast<const char*>(vBuffer.data()), uiCompressedLength);
    return true;
}

bool Uncompress(const std::string& strInput, std::uint32_t uiUncompressedSize, std::string& strOutput)
{
    // One spare byte tells "inflates to more than announced" apart from an exact fit.
    std::vector<Bytef> vBuffer(std::size_t(uiUncompressedSize) + 1);
    uLongf uiProduced = static_cast<uLongf>(vBuffer.size());
    uLong uiConsumed = static_cast<uLong>(strInput.size());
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
