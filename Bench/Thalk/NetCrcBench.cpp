// The state checksum of a large match (10 heroes, 200 monsters, 100
// mechanisms) against the 50 ms step it is taken in, and the replay
// record and reader next to a plain copy of the same bytes.
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Net/NetCrc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <memory>
#include <vector>

namespace
{
constexpr int HEROES = 10;
constexpr int MONSTERS = 200;
constexpr int MECANISMS = 100;
// At four orders per step this is 25000 steps, or about 21 minutes of play at 50 ms each.
constexpr std::size_t ORDERS = 100000;

void BM_StateChecksumOfALargeMatch(benchmark::State& state)
{
    // These vectors own the characters; the lists below only point at them, in the form the
    // checksum function takes. A growing vector moves its unique_ptr, not the character, so the
    // pointers stay valid.
    std::vector<std::unique_ptr<Thalk::CHero>> vpHeroes;
    std::vector<std::unique_ptr<Thalk::CMonster>> vpMonsters;
    std::list<Thalk::CCharacter*> kHeroes;
    std::list<Thalk::CCharacter*> kMonsters;
    for (int i = 0; i < HEROES; ++i)
    {
        vpHeroes.push_back(std::make_unique<Thalk::CHero>());
        // Teams alternate between 1 and 2, and orientations run from 0 to 0.9, so the heroes do
        // not all feed the same values to the checksum.
        vpHeroes.back()->SetTeam(1 + i % 2);
        vpHeroes.back()->SetOrientation(0.1f * float(i));
        kHeroes.push_back(vpHeroes.back().get());
    }
    for (int i = 0; i < MONSTERS; ++i)
    {
        vpMonsters.push_back(std::make_unique<Thalk::CMonster>());
        vpMonsters.back()->SetOrientation(0.01f * float(i));
        kMonsters.push_back(vpMonsters.back().get());
    }
    Thalk::CMecanismManager kManager;
    // Even indices become doors and odd ones switches, fifty of each.
    for (int i = 0; i < MECANISMS; ++i)
        kManager.AddMecanism(kManager.CreateMecanism(nullptr, "Meca" + std::to_string(i),
                                                     i % 2 ? Thalk::MECA_SWITCH : Thalk::MECA_DOOR));
    for (auto _ : state)
    {
        Thalk::CNetCrc kCrc;
        Thalk::ComputeCharacterCrc(kHeroes, kMonsters, kCrc);
        // The character checksum is given only heroes and monsters, so the mechanisms' part is
        // computed by their manager and stored by hand. ComputeCrc has to come before GetCrc, and
        // the field has to be set before Pack, or the packed bytes would lack this step's value.
        kManager.ComputeCrc();
        kCrc.m_uiMecanisms = static_cast<std::uint32_t>(Thalk::QuantizeValue(kManager.GetCrc()));
        std::uint8_t auiBytes[Thalk::CNetCrc::SIZE];
        kCrc.Pack(auiBytes);
        benchmark::DoNotOptimize(auiBytes);
    }
    state.counters["mecanisms"] = double(kManager.GetMecanisms().size());
}
BENCHMARK(BM_StateChecksumOfALargeMatch)->Unit(benchmark::kMicrosecond);

std::vector<Thalk::CReplayOrder> MakeOrders()
{
    std::vector<Thalk::CReplayOrder> vkOrders(ORDERS);
    for (std::size_t i = 0; i < ORDERS; ++i)
    {
        // Order 9 falls in step 2 with actor 9 and first parameter 9. The index in the first
        // parameter makes each record different.
        vkOrders[i].m_uiStep = std::uint32_t(i / 4);
        vkOrders[i].m_kCommand.m_iCommand = 2;
        vkOrders[i].m_kCommand.m_idActor = std::int32_t(i % 10);
        vkOrders[i].m_kCommand.m_auiParams = {std::uint32_t(i), 1, 2, 3, 4};
    }
    return vkOrders;
}

// The round number keeps its default here; MakeReplay takes it from this header to size and write
// the summary.
Thalk::CReplayHeader MakeHeader()
{
    Thalk::CReplayHeader kHeader;
    kHeader.m_strLevelName = "Demo_Tokyo";
    kHeader.m_strVersion = "1.0.0.0";
    kHeader.m_vkPlayers.resize(10);
    for (Thalk::CReplayPlayer& kPlayer : kHeader.m_vkPlayers)
    {
        kPlayer.m_iTeam = 1;
        kPlayer.m_strHeroType = "Wizard";
    }
    return kHeader;
}

// Lays out a replay in memory as header, summary, then orders. The result depends only on the
// orders passed in, so the read and copy benchmarks work on identical bytes.
std::vector<std::uint8_t> MakeReplay(const std::vector<Thalk::CReplayOrder>& vkOrders)
{
    const Thalk::CReplayHeader kHeader = MakeHeader();
    std::vector<std::uint8_t> vuiBytes;
    Thalk::ReplayFormat::WriteHeader(kHeader, vuiBytes);
    Thalk::CReplaySummary kSummary;
    // Has to equal the number of records appended below.
    kSummary.m_iOrderCount = std::int32_t(vkOrders.size());
    const std::size_t uiAt = vuiBytes.size();
    // The header and order writers append to the vector, but the summary writer fills memory
    // through a plain pointer, so the room must exist first. Both summary calls need the same
    // round number and flag for size and content to agree. The pointer is taken after the resize,
    // which may move the buffer.
    vuiBytes.resize(uiAt + Thalk::ReplayFormat::GetSummaryBytes(kHeader.m_iRoundNumber, true));
    Thalk::ReplayFormat::WriteSummary(kSummary, kHeader.m_iRoundNumber, true, vuiBytes.data() + uiAt);
    for (const Thalk::CReplayOrder& kOrder : vkOrders)
        Thalk::ReplayFormat::WriteOrder(kOrder, vuiBytes);
    return vuiBytes;
}

// The recording of a match: its record file made with the header, then
// every executed command recorded as the match executes it.
void BM_ReplayRecordOrders(benchmark::State& state)
{
    const std::vector<Thalk::CReplayOrder> vkOrders = MakeOrders();
    const Thalk::CReplayHeader kHeader = MakeHeader();
    for (auto _ : state)
    {
        // The record is built inside the loop, so its setup and header are timed along with the
        // orders, while making the orders is not.
        Thalk::CReplayRecordFile kFile("unused", kHeader);
        for (const Thalk::CReplayOrder& kOrder : vkOrders)
            kFile.RecordOrder(kOrder.m_uiStep, kOrder.m_kCommand);
        benchmark::DoNotOptimize(kFile.GetSize());
    }
    // Counts the order bytes only; the read and copy benchmarks count the whole replay, header and
    // summary included.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(ORDERS * Thalk::ReplayFormat::ORDER_BYTES));
}
BENCHMARK(BM_ReplayRecordOrders)->Unit(benchmark::kMillisecond);

void BM_ReplayRead(benchmark::State& state)
{
    const std::vector<std::uint8_t> vuiFile = MakeReplay(MakeOrders());
    for (auto _ : state)
    {
        // A fresh result each time, so the reader cannot profit from memory left by the previous
        // iteration.
        Thalk::CReplayData kData;
        benchmark::DoNotOptimize(Thalk::ReplayFormat::Read(vuiFile.data(), vuiFile.size(), kData, false));
        benchmark::DoNotOptimize(kData.m_vkOrders.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(vuiFile.size()));
}
BENCHMARK(BM_ReplayRead)->Unit(benchmark::kMillisecond);

// The plain copy of the same bytes, appended piece by piece as a recording
// receives them, and copied whole as a reader would.
void BM_PlainCopyOfTheSameBytes(benchmark::State& state)
{
    const std::vector<std::uint8_t> vuiFile = MakeReplay(MakeOrders());
    for (auto _ : state)
    {
        std::vector<std::uint8_t> vuiCopy;
        // Starts with the capacity constant of the record file; any growth beyond it is part of
        // the measured time.
        vuiCopy.reserve(Thalk::CReplayRecordFile::INITIAL_BYTES);
        for (std::size_t uiAt = 0; uiAt < vuiFile.size(); uiAt += Thalk::ReplayFormat::ORDER_BYTES)
        {
            // The header and summary need not fill a whole number of pieces, so the last one may
            // be shorter. With 1010 bytes and pieces of 100, the eleventh would copy 10.
            const std::size_t uiCount = std::min(Thalk::ReplayFormat::ORDER_BYTES, vuiFile.size() - uiAt);
            vuiCopy.insert(vuiCopy.end(), vuiFile.begin() + std::ptrdiff_t(uiAt),
                           vuiFile.begin() + std::ptrdiff_t(uiAt + uiCount));
        }
        benchmark::DoNotOptimize(vuiCopy.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(vuiFile.size()));
}
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMillisecond);
} // namespace
