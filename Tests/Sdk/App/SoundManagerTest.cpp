#include "Sdk/App/SoundManager.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Sound/SoundSystem.h"

#include "Support/SoundCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The kit base with inert tickets: what the kit itself does is under test.
class CTestSoundManager : public Sdk::CSoundManager
{
public:
    Sdk::CSoundTicket* CreateTicket(const std::string&, int) override { return nullptr; }
    Sdk::CSoundTicket* CreateTicket(const std::string&) override { return nullptr; }
    void ReleaseTicket(Sdk::CSoundTicket*) override {}
    bool Play(Sdk::CSoundTicket*) override { return false; }
    bool Stop(Sdk::CSoundTicket*) override { return false; }
};

bool Logged(const ::Test::CCaptureLog& capture, const std::string& strText)
{
    const auto texts = capture.m_output.Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& strLine) { return strLine.find(strText) != std::string::npos; });
}

// Records the sound library's calls and clears its injected faults.
class SoundManagerBringUp : public ::Test::CRecordedSoundCalls
{
};
} // namespace

TEST(SoundManager, WithoutSettingsNothingStarts)
{
    CTestSoundManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    EXPECT_EQ(manager.GetSoundSystem(), nullptr);
    manager.Release();
}

TEST(SoundManager, StartsInTwoLoggedPhasesAndReleasesOnce)
{
    ::Test::CCaptureLog capture(false);
    Sdk::SetAppLogAccessor([]() { return Sdk::CLog::GetCurrent(); });
    Sdk::CDataTree settings("Sound");
    settings.GetOrCreateChild("System/Output/Type")->m_Value.SetFromString("(NOSOUND)");

    CTestSoundManager manager;
    ASSERT_TRUE(manager.Init(&settings));
    ASSERT_NE(manager.GetSoundSystem(), nullptr);
    EXPECT_TRUE(manager.GetSoundSystem()->IsStarted());
    EXPECT_TRUE(Logged(capture, "Minimal initializations"));
    EXPECT_TRUE(Logged(capture, "Final initializations"));
    // No recording device here (a silent output lists none).
    EXPECT_TRUE(Logged(capture, "No sound record driver detected !"));
    EXPECT_TRUE(manager.Update(16));

    manager.Release();
    EXPECT_EQ(manager.GetSoundSystem(), nullptr);
    manager.Release();
    Sdk::SetAppLogAccessor(nullptr);
}

TEST(SoundManager, UpdateFailureIsAnAssertionAndTheFrameGoesOn)
{
    ::Test::CCaptureLog capture(true);
    Sdk::SetAppLogAccessor([]() { return Sdk::CLog::GetCurrent(); });
    Sdk::CDataTree settings("Sound");
    settings.GetOrCreateChild("System/Output/Type")->m_Value.SetFromString("(NOSOUND)");
    CTestSoundManager manager;
    ASSERT_TRUE(manager.Init(&settings));
    manager.GetSoundSystem()->Stop();
    EXPECT_TRUE(manager.Update(16));
    EXPECT_TRUE(Logged(capture, "Could not update sound system"));
    manager.Release();
    Sdk::SetAppLogAccessor(nullptr);
}

TEST_F(SoundManagerBringUp, KitManagerProbesDriversThenStartsFromTheSystemChild)
{
    Sdk::CDataTree root("Sound");
    root.GetOrCreateChild("System/Output/Type")->m_Value.SetFromString("(NOSOUND)");
    CTestSoundManager manager;
    ASSERT_TRUE(manager.Init(&root));
    CCalls calls = FMOD::System::TakeRecordedCalls();
    ASSERT_NE(manager.GetSoundSystem(), nullptr);
    EXPECT_TRUE(manager.GetSoundSystem()->IsStarted());
    EXPECT_EQ(manager.GetSoundSystem()->GetOutput(), FMOD_OUTPUTTYPE_NOSOUND);
    // The probe: create, the listing output, the drivers, driver 0, release.
    const CCalls probe = {"System_Create", "setOutput", "getNumDrivers"};
    ASSERT_GE(calls.size(), probe.size());
    EXPECT_EQ(CCalls(calls.begin(), calls.begin() + 3), probe);
    auto itRelease = std::find(calls.begin(), calls.end(), "release");
    ASSERT_NE(itRelease, calls.end());
    EXPECT_EQ(*(itRelease - 1), "setDriver");
    // Then the real bring-up and the record-driver listing.
    EXPECT_EQ(*(itRelease + 1), "System_Create");
    EXPECT_EQ(calls.back(), "getRecordNumDrivers");
    EXPECT_TRUE(manager.Update(16));
    manager.Release();
    EXPECT_EQ(manager.GetSoundSystem(), nullptr);
}

TEST_F(SoundManagerBringUp, KitManagerFailsWithoutNodeOrWhenTheSystemCannotStart)
{
    CTestSoundManager manager;
    EXPECT_FALSE(manager.Init(nullptr));
    manager.Release();

    Sdk::CDataTree root("Sound");
    FMOD::System::SetFault("init", FMOD_ERR_OUTPUT_INIT);
    EXPECT_FALSE(manager.Init(&root));
    manager.Release();

    FMOD::System::ClearFaults();
    FMOD::System::SetFault("System_Create", FMOD_ERR_MEMORY);
    EXPECT_FALSE(manager.Init(&root));
    manager.Release();
}
