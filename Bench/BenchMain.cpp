/*
 * Runs the registered Google Benchmark cases through a reporter that hands all output on to the
 * library's default one and keeps the name and message of each failed run, from which the exit
 * code and the lines on standard error are made.
 */
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{
// The reporter the command line chose, told of every run, which remembers
// whether any run ended on an error.
class CErrorWatchingReporter : public benchmark::BenchmarkReporter
{
public:
    CErrorWatchingReporter() : m_pReporter(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& kContext) override { return m_pReporter->ReportContext(kContext); }
    void ReportRuns(const std::vector<Run>& vRuns) override
    {
        for (const Run& kRun : vRuns)
        {
            // One entry per failed run, so a repeated benchmark can be listed more than once.
            if (kRun.error_occurred)
                m_vstrFailed.push_back(kRun.benchmark_name() + ": " + kRun.error_message);
        }
        m_pReporter->ReportRuns(vRuns);
    }
    void Finalize() override { m_pReporter->Finalize(); }

    const std::vector<std::string>& Failed() const { return m_vstrFailed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_pReporter;
    std::vector<std::string> m_vstrFailed;
};
} // namespace

int RunBenchmarks(int iArgc, char** ppArgv)
{
    // Initialize takes the flags it knows out of iArgc and ppArgv, so whatever remains after the
    // program name is refused by the next call.
    benchmark::Initialize(&iArgc, ppArgv);
    if (benchmark::ReportUnrecognizedArguments(iArgc, ppArgv))
        return 1;
    CErrorWatchingReporter kReporter;
    benchmark::RunSpecifiedBenchmarks(&kReporter);
    benchmark::Shutdown();
    for (const std::string& strFailed : kReporter.Failed())
        std::cerr << "failed: " << strFailed << '\n';
    return kReporter.Failed().empty() ? 0 : 1;
}
} // namespace Bench
