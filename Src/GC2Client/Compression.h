#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace GC2Client
{
// Compresses one payload after another into independent zlib streams (RFC
// 1950), reusing one deflate state: no allocation or set-up per payload. The
// level is chosen for speed: the payloads are small and compressed on the
// game thread.
class Deflater
{
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the zlib stream of the input to the output. False (the output
    // unchanged) when zlib fails.
    bool Compress(const std::string& strInput, std::string& strOutput);

private:
    z_stream m_stream{};
    bool m_bReady = false;
};

// One payload with a deflate state of its own (see Deflater).
bool Compress(const std::string& strInput, std::string& strOutput);

// Inflates a zlib stream that must give exactly uiUncompressedSize bytes, and
// appends them to the output. False when the data is damaged or inflates to
// any other size; the caller bounds the announced size.
bool Uncompress(const std::string& strInput, std::uint32_t uiUncompressedSize, std::string& strOutput);
} // namespace GC2Client
