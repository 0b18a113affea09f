#pragma once

#include "Platform/FmodEx/FmodEx.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Test
{
constexpr int kRate = 48000;

// A started system of 128 voices on the memory output, with sound files in
// a temporary folder.
class MixerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FMOD::System::SetMemoryOutput(true);
        ASSERT_EQ(FMOD_System_Create(&m_pSystem), FMOD_OK);
        ASSERT_EQ(m_pSystem->init(128, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
    void TearDown() override
    {
        m_pSystem->release();
        FMOD::System::SetMemoryOutput(false);
    }

    FMOD::Sound* Load(const std::string& strName, FMOD_MODE uiMode = FMOD_DEFAULT)
    {
        FMOD::Sound* pSound = nullptr;
        EXPECT_EQ(m_pSystem->createSound((m_dir / strName).string().c_str(), uiMode, nullptr, &pSound), FMOD_OK);
        return pSound;
    }
    FMOD::Channel* Play(FMOD::Sound* pSound, bool bPaused = false)
    {
        FMOD::Channel* pChannel = nullptr;
        EXPECT_EQ(m_pSystem->playSound(FMOD_CHANNEL_FREE, pSound, bPaused, &pChannel), FMOD_OK);
        return pChannel;
    }
    // fSeconds of output, pulled in one block.
    std::vector<float> Mix(float fSeconds)
    {
        std::vector<float> vfOut(2 * static_cast<std::size_t>(fSeconds * kRate));
        EXPECT_EQ(m_pSystem->mixOutput(vfOut.data(), unsigned(vfOut.size() / 2)), FMOD_OK);
        return vfOut;
    }

    // fSeconds of output pulled as a device would, in blocks of 1024 frames,
    // each after an update (which decodes streams ahead, however fast the
    // blocks are pulled).
    std::vector<float> MixAsTheDevice(float fSeconds)
    {
        constexpr unsigned int kBlock = 1024;
        std::vector<float> vfOut(2 * static_cast<std::size_t>(fSeconds * kRate));
        for (std::size_t uiDone = 0; uiDone < vfOut.size() / 2; uiDone += kBlock)
        {
            EXPECT_EQ(m_pSystem->update(), FMOD_OK);
            const auto uiFrames = static_cast<unsigned int>(std::min<std::size_t>(kBlock, vfOut.size() / 2 - uiDone));
            EXPECT_EQ(m_pSystem->mixOutput(vfOut.data() + 2 * uiDone, uiFrames), FMOD_OK);
        }
        return vfOut;
    }

    CTempDir m_dir;
    FMOD::System* m_pSystem = nullptr;
};
} // namespace Test
