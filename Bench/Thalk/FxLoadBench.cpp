// Loading every FX and state FX definition of the project's data, next to
// reading the same files' bytes and parsing them into data trees alone.

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The definition files as the managers open them, from the project's root.
const std::vector<std::string>& DefinitionFiles()
{
    // Built once, on the first call, and kept for the life of the process. Each benchmark calls
    // this before its timed loop, so neither the directory walk nor the change of working
    // directory is measured.
    static const std::vector<std::string> s_vstrFiles = []
    {
        // Has to come before the walk below, which would otherwise resolve a relative folder
        // against wherever the process was started. The change stays in force after the function
        // returns.
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        std::vector<std::string> vstrFiles{Thalk::GetStateFXListPath(), std::string(Thalk::GetFxFolder()) + "FX.xml"};
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(Thalk::GetFxFolder()))
        {
            const std::string strPath = kEntry.path().generic_string();
            // FX.xml already sits at index 1, and the walk meets it again; without the text
            // comparison it would be listed twice.
            if (kEntry.is_regular_file() && kEntry.path().extension() == ".xml" && strPath != vstrFiles[1])
                vstrFiles.push_back(strPath);
        }
        return vstrFiles;
    }();
    return s_vstrFiles;
}

void ReadingTheBytes(benchmark::State& kState)
{
    const std::vector<std::string>& vstrFiles = DefinitionFiles();
    // Summed over all iterations and not reset, as SetBytesProcessed takes the run's total: three
    // passes over 1000 bytes give 3000.
    std::size_t uiBytes = 0;
    for (auto _ : kState)
    {
        for (const std::string& strPath : vstrFiles)
        {
            std::ifstream kFile(strPath, std::ios::binary);
            const std::string strBytes((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
            uiBytes += strBytes.size();
            benchmark::DoNotOptimize(strBytes.data());
        }
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(uiBytes));
}
BENCHMARK(ReadingTheBytes)->Unit(benchmark::kMicrosecond);

void ParsingTheDocuments(benchmark::State& kState)
{
    const std::vector<std::string>& vstrFiles = DefinitionFiles();
    for (auto _ : kState)
    {
        for (const std::string& strPath : vstrFiles)
        {
            // The tree is owned here and freed at the end of each turn, so its destruction is
            // timed with the parsing.
            std::unique_ptr<Sdk::CDataTree> pTree(
                Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, Sdk::CPath(strPath), false, false));
            benchmark::DoNotOptimize(pTree.get());
        }
    }
}
BENCHMARK(ParsingTheDocuments)->Unit(benchmark::kMicrosecond);

void LoadingEveryDefinition(benchmark::State& kState)
{
    // Called for its change of directory alone; the list is not used.
    DefinitionFiles();
    for (auto _ : kState)
    {
        Thalk::StateFXManager::GetInstance().Load(nullptr, Thalk::GetStateFXListPath());
        Thalk::FXManager::GetInstance().Load(nullptr, Thalk::GetFxFolder());
        benchmark::DoNotOptimize(Thalk::FXManager::GetInstance().GetChecksum());
    }
    // Read before the managers are destroyed below, and outside the timed loop.
    kState.counters["definitions"] = static_cast<double>(Thalk::FXManager::GetInstance().GetCount() +
                                                         Thalk::StateFXManager::GetInstance().GetStateFXMap().size());
    Thalk::FXManager::Destroy();
    Thalk::StateFXManager::Destroy();
}
BENCHMARK(LoadingEveryDefinition)->Unit(benchmark::kMicrosecond);
} // namespace
