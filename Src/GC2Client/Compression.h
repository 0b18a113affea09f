#pragma once

#include <cstdint>
#include <string>

namespace GC2Client
{
// zlib stream (RFC 1950) of the input at zlib's default level, appended to the output.
bool Compress(const std::string& strInput, std::string& strOutput);

// Inflates a zlib stream that must give exactly uiUncompressedSize bytes, and
// appends them to the output. False when the data is damaged or inflates to
// any other size; the caller bounds the announced size.
bool Uncompress(const std::string& strInput, std::uint32_t uiUncompressedSize, std::string& strOutput);
} // namespace GC2Client
