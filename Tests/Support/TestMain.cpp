#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// Every test process gets its own home and configuration folders, so no test
// reads or writes the files of the user running it, and parallel test
// processes never share a per-user file.
int main(int argc, char** argv)
{
    auto home = std::make_unique<Test::CTempDir>();
    setenv("HOME", home->Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home->Path() / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home->Path() / "Documents").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    testing::InitGoogleTest(&argc, argv);
    const int iResult = RUN_ALL_TESTS();
    home.reset();
    return iResult;
}
