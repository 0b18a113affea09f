#include "BenchMain.h"

// The main of every benchmark program that sets no defaults of its own.
int main(int iArgc, char** ppArgv)
{
    return Bench::RunBenchmarks(iArgc, ppArgv);
}
