// Game commands on the wire and at execution, for a session of 10 players:
// packing and unpacking a host batch of 40 commands per player, and running
// a turn of 20 commands per player through the execution checks into a
// receiver that only counts. Each should stay under 0.5 % of the 50 ms step
// (250 us).
#include "Thalk/Net/Command/NetCommandExecution.h"
#include "Thalk/Net/Command/NetTurnMessages.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr std::uint8_t PLAYERS = 10;

Thalk::CNetCommand GotoPos(std::int32_t idActor, int i)
{
    Thalk::CNetCommand k;
    k.m_iCommand = i % 4 == 0 ? Thalk::NETCMD_STOP : Thalk::NETCMD_GOTOPOS;
    k.m_idActor = idActor;
    k.SetFloat(0, static_cast<float>(i) * 0.5f);
    k.SetFloat(1, static_cast<float>(idActor));
    return k;
}

// Player p plays hero p; every command reaches it.
class CCountingReceiver : public Thalk::INetCommandReceiver
{
public:
    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        if (uiPlayer == 0 || uiPlayer > PLAYERS)
            return false;
        iHeroId = uiPlayer;
        return true;
    }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand& k) override
    {
        m_uiReceived += static_cast<std::uint32_t>(k.m_iCommand);
        return true;
    }
    std::uint32_t m_uiReceived = 0;
};

void HostBatchPackAndUnpack(benchmark::State& state)
{
    Thalk::CHostBatch kBatch;
    kBatch.m_uiTurn = 42;
    for (int i = 0; i < 40; ++i)
    {
        for (std::uint8_t p = 1; p <= PLAYERS; ++p)
            kBatch.m_vkEntries.emplace_back(p, GotoPos(p, i));
    }
    std::vector<std::uint8_t> vuiBytes;
    Thalk::CHostBatch kBack;
    for (auto _ : state)
    {
        if (!kBatch.Pack(vuiBytes) || !kBack.Unpack(vuiBytes.data(), vuiBytes.size()))
            state.SkipWithError("the batch did not pack and unpack");
        benchmark::DoNotOptimize(kBack.m_vkEntries.data());
    }
    state.counters["bytes"] = static_cast<double>(vuiBytes.size());
}
BENCHMARK(HostBatchPackAndUnpack)->Unit(benchmark::kMicrosecond);

void ExecuteTurn(benchmark::State& state)
{
    std::vector<Thalk::CHostBatch::CEntry> vkTurn;
    for (std::uint8_t p = 1; p <= PLAYERS; ++p)
    {
        for (int i = 0; i < 20; ++i)
            vkTurn.emplace_back(p, GotoPos(p, i));
    }
    CCountingReceiver kReceiver;
    for (auto _ : state)
    {
        for (const auto& [uiPlayer, kCommand] : vkTurn)
        {
            if (Thalk::ExecuteNetCommand(kCommand, uiPlayer, 1, kReceiver, nullptr, 0) !=
                Thalk::ENetCommandOutcome::EXECUTED)
                state.SkipWithError("a command was refused");
        }
        benchmark::DoNotOptimize(kReceiver.m_uiReceived);
    }
}
BENCHMARK(ExecuteTurn)->Unit(benchmark::kMicrosecond);
} // namespace
