// Feeds arbitrary frame payloads to the packet layer, as a peer could: the
// envelope parse, the announced uncompressed size, inflating and dispatch.
#include "GC2Client/ProtobufProtocol.h"

#include "tests.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class CSilentLog final : public GC2Client::LogSink
{
public:
    void Write(const std::string&) override {}
};

class CFuzzClient final : public GC2Client::ProtobufProtocol
{
public:
    CFuzzClient()
    {
        SetLogSink(&m_log);
        Init(GC2Client::TRANSPORT_TCP, true, 100);
        RegisterCallback(this, &CFuzzClient::OnEcho);
    }
    void OnConnectionError(const GC2Client::Error&) override {}
    void OnError(const GC2Client::Error&) override {}
    void OnRequestFailed(std::uint32_t, const std::string&) override {}

private:
    void OnEcho(::Echo* pEcho, std::uint32_t) { m_uiSeen += pEcho->message().size(); }

    CSilentLog m_log;
    std::size_t m_uiSeen = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    static CFuzzClient s_client;
    s_client.OnPacket(std::string(reinterpret_cast<const char*>(pData), uiSize));
    return 0;
}
