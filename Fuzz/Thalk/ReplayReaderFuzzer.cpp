// Feeds arbitrary bytes, as a replay file from anywhere could hold them, to
// the replay reader, whole and header only. What reads must write back to
// the same header, and its orders must fit the bytes it was given.
#include "Thalk/Game/ReplayManager/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    namespace RF = Thalk::ReplayFormat;
    Thalk::CReplayData kData;
    if (RF::Read(pData, uiSize, kData, false) == RF::EResult::OK)
    {
        if (kData.m_vkOrders.size() * RF::ORDER_BYTES > uiSize)
            std::abort();
        std::vector<std::uint8_t> vuiHeader;
        RF::WriteHeader(kData.m_kHeader, vuiHeader);
        Thalk::CReplayData kAgain;
        std::vector<std::uint8_t> vuiWhole = vuiHeader;
        vuiWhole.resize(vuiHeader.size() +
                        RF::GetSummaryBytes(kData.m_kHeader.m_iRoundNumber, kData.m_kSummary.m_bHasScores));
        RF::WriteSummary(kData.m_kSummary, kData.m_kHeader.m_iRoundNumber, kData.m_kSummary.m_bHasScores,
                         vuiWhole.data() + vuiHeader.size());
        for (const Thalk::CReplayOrder& kOrder : kData.m_vkOrders)
            RF::WriteOrder(kOrder, vuiWhole);
        if (RF::Read(vuiWhole.data(), vuiWhole.size(), kAgain, false) != RF::EResult::OK ||
            !(kAgain.m_kHeader.m_vkPlayers == kData.m_kHeader.m_vkPlayers) ||
            kAgain.m_vkOrders.size() != kData.m_vkOrders.size())
            std::abort();
    }
    Thalk::CReplayData kHeaderOnly;
    RF::Read(pData, uiSize, kHeaderOnly, true);
    return 0;
}
