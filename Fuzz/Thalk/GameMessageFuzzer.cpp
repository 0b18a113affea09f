// Feeds arbitrary game control buffers, as a lying peer could send them, to
// the game network manager's receive path: a host, a client and a solo
// manager. The first byte picks the receiver (low two bits) and the claimed
// sender (high bits: player 0 to 15, or -1); the rest is the buffer.
#include "Thalk/Net/NetCommandManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
class CFuzzNet final : public Thalk::CNetCommandManager
{
public:
    explicit CFuzzNet(int iRole)
    {
        if (iRole == 2)
            return;
        Init(nullptr, iRole == 0, Sdk::CIPv4Address(127, 0, 0, 1), "Fuzz", 0, 0);
        m_bHost = iRole == 0;
        m_bConnected = true;
        OnCreatePlayer(1, "Host", nullptr, 0);
        OnCreatePlayer(2, "Client", nullptr, 0);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    static std::unique_ptr<CFuzzNet> s_apNets[3] = {std::make_unique<CFuzzNet>(0), std::make_unique<CFuzzNet>(1),
                                                    std::make_unique<CFuzzNet>(2)};
    if (uiSize < 1)
        return 0;
    CFuzzNet& receiver = *s_apNets[(pData[0] & 3) % 3];
    const std::uint32_t uiSender = (pData[0] >> 2) == 63 ? std::uint32_t(-1) : std::uint32_t(pData[0] >> 2) & 15;
    // A copy of exactly the buffer's size, so that any read past it is caught.
    std::vector<std::uint8_t> vBytes(pData + 1, pData + uiSize);
    receiver.ReceiveBuffer(vBytes.empty() ? nullptr : vBytes.data(), std::uint32_t(vBytes.size()), uiSender);
    return 0;
}
