// Feeds arbitrary bytes, as a lying peer could send them, to the game
// command's unpackers and then to the execution checks. The first byte picks
// the record: 0 one command (the next byte is its sender), 1 a player turn
// message (the next byte is its sender), 2 a host batch (the next byte is the
// current turn). What unpacks must
// pack back to the same bytes; a host batch's blocks then go through the
// turn store (bounds, duplicates, completeness) to execution.
#include "Thalk/Net/Command/NetCommandExecution.h"
#include "Thalk/Net/Command/NetTurnMessages.h"
#include "Thalk/Net/Command/NetTurnStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// Players 1 to 10 play heroes 1 to 10; nothing else has a receiver.
class CStubReceiver final : public Thalk::INetCommandReceiver
{
public:
    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        if (uiPlayer == 0 || uiPlayer > 10)
            return false;
        iHeroId = uiPlayer;
        return true;
    }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand& kCommand) override
    {
        return kCommand.m_iCommand == Thalk::NETCMD_GOTOPOS || kCommand.m_iCommand == Thalk::NETCMD_STOP;
    }
    bool ReceiveRandSync(std::uint32_t) override { return true; }
};

void Execute(const Thalk::CNetCommand& kCommand, std::uint8_t uiSender)
{
    CStubReceiver kReceiver;
    Thalk::ExecuteNetCommand(kCommand, uiSender, 1, kReceiver, nullptr, 0);
}

void CheckRepack(const std::vector<std::uint8_t>& vuiPacked, const std::uint8_t* pData, std::size_t uiSize)
{
    if (vuiPacked.size() != uiSize || !std::equal(vuiPacked.begin(), vuiPacked.end(), pData))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    if (uiSize < 2)
        return 0;
    const std::uint8_t uiKind = pData[0];
    const std::uint8_t uiSender = pData[1];
    std::vector<std::uint8_t> vuiPacked;
    if (uiKind == 0)
    {
        Thalk::CNetCommand kCommand;
        if (kCommand.Unpack(pData + 2, uiSize - 2))
        {
            vuiPacked.resize(Thalk::CNetCommand::SIZE);
            kCommand.Pack(vuiPacked.data());
            CheckRepack(vuiPacked, pData + 2, uiSize - 2);
            Execute(kCommand, uiSender);
        }
    }
    else if (uiKind == 1)
    {
        Thalk::CPlayerTurnMessage kMessage;
        if (kMessage.Unpack(pData + 2, uiSize - 2))
        {
            if (!kMessage.Pack(vuiPacked))
                std::abort();
            CheckRepack(vuiPacked, pData + 2, uiSize - 2);
            for (const Thalk::CNetCommand& kCommand : kMessage.m_vkCommands)
                Execute(kCommand, uiSender);
        }
    }
    else if (uiKind == 2)
    {
        Thalk::CHostBatch kBatch;
        if (kBatch.Unpack(pData + 2, uiSize - 2))
        {
            if (!kBatch.Pack(vuiPacked))
                std::abort();
            CheckRepack(vuiPacked, pData + 2, uiSize - 2);
            Thalk::CNetTurnStore kStore;
            std::vector<std::uint8_t> vuiPlayers;
            for (std::size_t i = 0; i < kBatch.m_vkEntries.size();)
            {
                const std::uint8_t uiPlayer = kBatch.m_vkEntries[i].first;
                Thalk::CNetCommandList vkCommands;
                for (; i < kBatch.m_vkEntries.size() && kBatch.m_vkEntries[i].first == uiPlayer; ++i)
                    vkCommands.push_back(kBatch.m_vkEntries[i].second);
                // The second byte is the current turn, so that some batches
                // fall outside the bounds.
                if (kStore.AddPlayerTurn(uiPlayer, kBatch.m_uiTurn, vkCommands, uiSender, 2) ==
                    Thalk::CNetTurnStore::EReceive::ACCEPTED)
                    vuiPlayers.push_back(uiPlayer);
            }
            if (kStore.IsTurnComplete(kBatch.m_uiTurn, 2, vuiPlayers))
                kStore.ProcessTurn(kBatch.m_uiTurn, [](std::uint8_t uiPlayer, const Thalk::CNetCommand& kCommand)
                                   { Execute(kCommand, uiPlayer); });
        }
    }
    return 0;
}
