#pragma once

#include <string>

namespace GC2Client
{
// Where the transport and the protocol write their few lines (connection
// errors, the handshake, dropped frames). Nothing written here ever holds a
// payload: frames may carry passwords and session data.
class LogSink
{
public:
    virtual ~LogSink() = default;
    // Writes the text as given; line ends are part of it.
    virtual void Write(const std::string& strText) = 0;
};

// The default sink: the standard output stream.
LogSink& GetStdOutLogSink();
} // namespace GC2Client
