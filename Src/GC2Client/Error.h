#pragma once

#include <boost/system/error_code.hpp>

#include <cstdint>
#include <string>

namespace GC2Client
{
// Failure handed to a transport listener: a system error (code and text), or a
// failure of our own named by a fixed label with code 0.
struct Error
{
    std::int32_t code = 0;
    std::int32_t category = 0;
    std::string label;
    std::string message;
};

// Sets code and message from a system error; leaves category and label alone.
void FillError(const boost::system::error_code& errorCode, Error* pError);

// Labels of the failures the transport and the protocol report themselves.
inline constexpr const char* ERROR_LABEL_EXCEPTION_ON_CONNECTION = "ExceptionOnConnection";
inline constexpr const char* ERROR_LABEL_TRUST_STORE_UNAVAILABLE = "TrustStoreUnavailable";
inline constexpr const char* ERROR_LABEL_CONNECTION_TIMED_OUT = "ConnectionTimedOut";
inline constexpr const char* ERROR_LABEL_FRAME_TOO_LARGE = "FrameTooLarge";
inline constexpr const char* ERROR_LABEL_UNCOMPRESSED_SIZE_TOO_LARGE = "UncompressedSizeTooLarge";
} // namespace GC2Client
