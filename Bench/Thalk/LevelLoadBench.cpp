// Loading the level "Demo_Tokyo" as the match load does, without its
// rendering: the model, its two rooms, the mechanism tags, the templates and
// level files, and the path grid with the mechanisms' cells.
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/Mecanisms/RoomRef.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Each timed iteration reads the level model from disk, has the room pass call back for room
// models, then fills a mechanism manager and a path grid local to that iteration. The list of room
// names links the stages: it starts empty, goes to the room pass, then to both mechanism loads.
// BuildGrid takes the manager's placements, so the manager is created and loaded first.
const std::string LEVELS = std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Level/";

NiNodePtr LoadModel(const std::string& strName)
{
    NiStream kStream;
    // "Demo_Tokyo" gives Demo_Tokyo/Demo_Tokyo.nif under LEVELS.
    const std::string strPath = LEVELS + strName + "/" + strName + ".nif";
    if (!kStream.Load(strPath.c_str()) || kStream.GetObjectCount() != 1)
        return nullptr;
    // A single object that is no NiNode gives null, just as a failed read does.
    return NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
}

void LoadDemoTokyo(benchmark::State& kState)
{
    // The locals are destroyed inside the loop, so their teardown is timed too.
    for (auto _ : kState)
    {
        NiNodePtr spLevel = LoadModel("Demo_Tokyo");
        // Keeps a reference to each room, as the callback returns only a raw pointer.
        std::vector<NiNodePtr> vspRooms;
        std::vector<std::string> vstrRooms;
        Thalk::RoomRefPass::Run(spLevel, LEVELS, vstrRooms,
                                [&](const std::string& strRoom)
                                {
                                    vspRooms.push_back(LoadModel(strRoom));
                                    return vspRooms.back().Get();
                                });
        spLevel->Update(0.0f);
        Thalk::CMecanismManager kManager;
        kManager.CreateFromScene(spLevel, true);
        const bool bLoaded = kManager.LoadMecanisms(LEVELS, vstrRooms, "Demo_Tokyo");
        Thalk::CPathFind kGrid;
        const bool bGrid = kGrid.BuildGrid(spLevel, kManager.GetGridPlacements());
        kManager.LoadLevelInfo(LEVELS, vstrRooms, "Demo_Tokyo");
        kGrid.RebuildSize15Layer();
        if (!bLoaded || !bGrid || vstrRooms.size() != 2)
        {
            kState.SkipWithError("Demo_Tokyo does not load");
            break;
        }
        benchmark::DoNotOptimize(kGrid.GetWidth());
    }
}
BENCHMARK(LoadDemoTokyo)->Unit(benchmark::kMillisecond);
} // namespace
