/*
 * Provides one shared log sink that prints text to standard output and flushes after each write.
 */
#include "GC2Client/LogSink.h"

#include <iostream>

namespace GC2Client
{
namespace
{
class StdOutLogSink final : public LogSink
{
public:
    void Write(const std::string& strText) override { std::cout << strText << std::flush; }
};
} // namespace

LogSink& GetStdOutLogSink()
{
    static StdOutLogSink s_sink;
    return s_sink;
}
} // namespace GC2Client
