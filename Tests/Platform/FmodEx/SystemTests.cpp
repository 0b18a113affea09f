/*
 * Drives an FMOD system through its whole life and checks the result code of each step: calls
 * before init, while started and after close. Further tests cover the driver queries and the error
 * texts. Each system comes from MakeSystem, whose smart pointer releases it however the test ends.
 * In the first test the order of the calls is the point, since one call gives different results on
 * either side of init and close.
 */
#include "Platform/FmodEx/FmodEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
struct CReleaseSystem
{
    void operator()(FMOD::System* pSystem) const { pSystem->release(); }
};
using CSystemPtr = std::unique_ptr<FMOD::System, CReleaseSystem>;

CSystemPtr MakeSystem()
{
    FMOD::System* pSystem = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. Callers check the pointer themselves.
    EXPECT_EQ(FMOD_System_Create(&pSystem), FMOD_OK);
    return CSystemPtr(pSystem);
}

// Settings that shape the output come before init; once started the system
// refuses them, and calls that need a started system refuse before it.
TEST(FmodSystem, SettingsComeBeforeTheStartAndCallsAfterIt)
{
    const CSystemPtr pSystem = MakeSystem();
    ASSERT_TRUE(pSystem);
    EXPECT_EQ(pSystem->update(), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(pSystem->close(), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(pSystem->set3DSettings(1.0f, 1.0f, 1.0f), FMOD_ERR_UNINITIALIZED);
    // A sample rate of zero is refused; the same call with 44100 passes.
    EXPECT_EQ(pSystem->setSoftwareFormat(0, 0, 2, 0, 0), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->setSoftwareFormat(44100, 0, 2, 0, 0), FMOD_OK);
    EXPECT_EQ(pSystem->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);

    ASSERT_EQ(pSystem->init(32, 0, nullptr), FMOD_OK);
    EXPECT_FALSE(pSystem->HasRealOutput());
    EXPECT_EQ(pSystem->init(32, 0, nullptr), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(pSystem->setOutput(FMOD_OUTPUTTYPE_ALSA), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(pSystem->setSoftwareFormat(44100, 0, 2, 0, 0), FMOD_ERR_INITIALIZED);
    EXPECT_EQ(pSystem->update(), FMOD_OK);
    EXPECT_EQ(pSystem->set3DSettings(1.0f, 0.0f, 1.0f), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->set3DNumListeners(2), FMOD_OK);
    EXPECT_EQ(pSystem->set3DListenerAttributes(1, nullptr, nullptr, nullptr, nullptr), FMOD_OK);
    // Two listeners have the indices 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(pSystem->set3DListenerAttributes(2, nullptr, nullptr, nullptr, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->close(), FMOD_OK);
    EXPECT_EQ(pSystem->update(), FMOD_ERR_UNINITIALIZED);
}

// Driver 0 is the default device, there or not; names are cut to the buffer.
TEST(FmodSystem, DriversAreCountedAndNamed)
{
    const CSystemPtr pSystem = MakeSystem();
    int iCount = -1;
    ASSERT_EQ(pSystem->getNumDrivers(&iCount), FMOD_OK);
    EXPECT_GE(iCount, 0);
    EXPECT_EQ(pSystem->getNumDrivers(nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->setDriver(0), FMOD_OK);
    EXPECT_EQ(pSystem->setDriver(-1), FMOD_ERR_INVALID_PARAM);
    // iCount itself won't do here: with no devices it is 0, which setDriver accepts.
    EXPECT_EQ(pSystem->setDriver(iCount + 1), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(pSystem->getDriverName(iCount, nullptr, 0), FMOD_ERR_INVALID_PARAM);
    if (iCount > 0)
    {
        // Filled with non-zero characters, so strlen stays below 4 only if the call wrote a
        // terminator.
        char acName[4] = {'x', 'x', 'x', 'x'};
        ASSERT_EQ(pSystem->getDriverName(0, acName, sizeof(acName)), FMOD_OK);
        EXPECT_LT(std::strlen(acName), sizeof(acName));
    }
    EXPECT_EQ(pSystem->loadPlugin("plugin.so", nullptr, nullptr), FMOD_ERR_PLUGIN_MISSING);
    void* pUser = &iCount;
    EXPECT_EQ(pSystem->setUserData(pUser), FMOD_OK);
    void* pBack = nullptr;
    EXPECT_EQ(pSystem->getUserData(&pBack), FMOD_OK);
    EXPECT_EQ(pBack, pUser);
}

TEST(FmodSystem, EveryResultHasItsText)
{
    for (const FMOD_RESULT eResult : {FMOD_OK, FMOD_ERR_INITIALIZED, FMOD_ERR_INVALID_PARAM, FMOD_ERR_OUTPUT_INIT,
                                      FMOD_ERR_PLUGIN_MISSING, FMOD_ERR_UNINITIALIZED})
    {
        EXPECT_STRNE(FMOD_ErrorString(eResult), "Unknown error.") << eResult;
    }
    // A value outside the enumeration gets the fallback text that the loop above rules out for the
    // real results.
    EXPECT_STREQ(FMOD_ErrorString(12345), "Unknown error.");
}
} // namespace
