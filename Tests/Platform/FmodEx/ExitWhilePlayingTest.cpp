// The game never releases its sound system on a normal end: the process
// exits while the device's callback is still mixing. That callback must not
// outlive what it reads (the resampling kernel is a static object).

#include "Platform/FmodEx/FmodEx.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int RUNS = 10;
constexpr int VOICES = 64;

// In a child process: a system on SDL's dummy device playing every voice of
// a tone that needs resampling, then the end of the process at once.
// Runs last at the exit, after the static objects made later are gone, as a
// game's long release of its libraries would: the callbacks go on meanwhile.
void SlowEndOfProcess()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

[[noreturn]] void PlayAndExit(const std::string& strTone)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atexit(&SlowEndOfProcess);
    FMOD::System* pSystem = nullptr;
    if (FMOD_System_Create(&pSystem) != FMOD_OK || pSystem->init(VOICES, FMOD_INIT_NORMAL, nullptr) != FMOD_OK)
        std::_Exit(3);
    FMOD::Sound* pSound = nullptr;
    if (pSystem->createSound(strTone.c_str(), FMOD_SOFTWARE | FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL, nullptr, &pSound) !=
        FMOD_OK)
        std::_Exit(4);
    for (int i = 0; i < VOICES; ++i)
    {
        FMOD::Channel* pChannel = nullptr;
        pSystem->playSound(FMOD_CHANNEL_FREE, pSound, false, &pChannel);
    }
    pSystem->update();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::exit(0);
}

TEST(ExitWhilePlaying, AProcessEndingWhileItsDeviceMixesEndsCleanly)
{
    ::Test::CTempDir kDir;
    const std::filesystem::path kTone = kDir / "tone.wav";
    ASSERT_TRUE(::Test::WriteTone(kTone, 440.0f, 1.0f, 22050, 2));
    int iClean = 0;
    for (int i = 0; i < RUNS; ++i)
    {
        const pid_t iChild = fork();
        ASSERT_GE(iChild, 0);
        if (iChild == 0)
            PlayAndExit(kTone.string());
        int iStatus = 0;
        ASSERT_EQ(waitpid(iChild, &iStatus, 0), iChild);
        EXPECT_TRUE(WIFEXITED(iStatus)) << "run " << i << " ended by signal " << WTERMSIG(iStatus);
        iClean += WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0 ? 1 : 0;
    }
    EXPECT_EQ(iClean, RUNS);
}
} // namespace
