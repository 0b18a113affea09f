#pragma once

namespace Bench
{
// Runs the benchmarks the command line names, after Google Benchmark's own
// parsing, and returns the program's exit code: 1 when a benchmark's set-up
// failed (it called SkipWithError) or the command line was refused, 0 else.
// A script can then tell a failed set-up from a measured run.
int RunBenchmarks(int iArgc, char** ppArgv);
} // namespace Bench
