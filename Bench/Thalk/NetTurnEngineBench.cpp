// The lockstep gate's cost per 50 ms step when nothing is to be done: a solo
// match whose turns end empty every fourth step, a ten-player match in
// mid-turn, and a ten-player host held at its turn end by a silent player.
// Each should stay under 0.05 % of the step (25 us).
#include "Thalk/Net/Command/NetTurnEngine.h"

#include <benchmark/benchmark.h>

namespace
{
class CSilentLink : public Thalk::INetTurnLink
{
public:
    CSilentLink()
    {
        for (std::uint8_t p = 1; p <= 10; ++p)
            m_vuiPlayers.push_back(p);
    }
    void SendTurnData(std::uint8_t, const std::uint8_t*, std::size_t uiSize) override { m_uiSent += uiSize; }
    void SendTurnDataToOthers(const std::uint8_t*, std::size_t uiSize) override { m_uiSent += uiSize; }
    std::uint8_t GetTurnLocalPlayer() const override { return 1; }
    std::uint8_t GetTurnHost() const override { return 1; }
    const std::vector<std::uint8_t>& GetTurnPlayers() const override { return m_vuiPlayers; }
    bool IsTurnSessionConnected() const override { return m_bConnected; }

    std::vector<std::uint8_t> m_vuiPlayers;
    std::size_t m_uiSent = 0;
    bool m_bConnected = true;
};

class CNoHeroes : public Thalk::INetCommandReceiver
{
public:
    bool GetPlayerHeroId(std::uint8_t, std::int32_t&) const override { return false; }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand&) override { return false; }
};

void RunGate(benchmark::State& state, Thalk::CNetTurnEngine& kEngine)
{
    bool bPlayable = true;
    bool bLate = false;
    for (auto _ : state)
    {
        if (!kEngine.UpdateLockstep(50, bPlayable, bLate))
            state.SkipWithError("the gate failed");
        benchmark::DoNotOptimize(bPlayable);
    }
}

void GateSoloEmptyTurns(benchmark::State& state)
{
    CSilentLink kLink;
    kLink.m_bConnected = false;
    CNoHeroes kReceiver;
    Thalk::CNetTurnEngine kEngine(kLink, kReceiver, nullptr);
    Thalk::CNetTurnSettings kSettings;
    kSettings.m_bSolo = true;
    kEngine.SetSettings(kSettings);
    kEngine.ChangeSync(true);
    RunGate(state, kEngine);
}
BENCHMARK(GateSoloEmptyTurns);

void GateMidTurn(benchmark::State& state)
{
    CSilentLink kLink;
    CNoHeroes kReceiver;
    Thalk::CNetTurnEngine kEngine(kLink, kReceiver, nullptr);
    Thalk::CNetTurnSettings kSettings;
    // A turn that never ends within the run: every step is a mid-turn step.
    kSettings.m_uiTurnMs = 0xFFFFFFFFu;
    kEngine.SetSettings(kSettings);
    kEngine.ChangeSync(true);
    RunGate(state, kEngine);
}
BENCHMARK(GateMidTurn);

void GateHeldByASilentPlayer(benchmark::State& state)
{
    CSilentLink kLink;
    CNoHeroes kReceiver;
    Thalk::CNetTurnEngine kEngine(kLink, kReceiver, nullptr);
    Thalk::CNetTurnSettings kSettings;
    kSettings.m_bHostPulsed = false;
    kEngine.SetSettings(kSettings);
    kEngine.ChangeSync(true);
    RunGate(state, kEngine);
}
BENCHMARK(GateHeldByASilentPlayer);
} // namespace
