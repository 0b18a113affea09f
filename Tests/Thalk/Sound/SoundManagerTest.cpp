/*
 * Drives the sound manager through a simulated game and checks what it plays, refuses and mixes. A
 * test writes constant-level files, describes groups in a settings tree, starts the manager from
 * that tree, then plays tickets and reads records, channels or mixed samples. Files and groups
 * have to exist before the manager starts, because Init loads them; further groups come in through
 * LoadGroups. Time moves only when a test calls Update or mixes a block, so fades, delays and
 * loops give exact numbers.
 */
#include "Thalk/Sound/SoundManager.h"

#include "Thalk/Sound/SoundTestGame.h"

#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
constexpr int kRate = 48000;

// Holds one game, one settings tree and at most one manager per test. The manager is made by
// Start, so a test can first set options and groups.
class SoundManagerTest : public testing::Test
{
protected:
    void SetUp() override { FMOD::System::SetMemoryOutput(true); }
    void TearDown() override
    {
        // The pointer is empty when a test never called Start or has already destroyed its
        // manager.
        if (m_pManager)
            m_pManager->Release();
        m_game.m_pManager = nullptr;
        FMOD::System::SetMemoryOutput(false);
    }

    // A constant level, so that the output shows the volumes exactly.
    void WriteSound(const std::string& strName, float fSeconds = 1.0f, float fLevel = 0.5f)
    {
        ASSERT_TRUE(::Test::WriteConstant(m_game.DataPath(strName), fLevel, fSeconds));
    }
    // Creates the node at its first use. A test that never calls this has no "Sounds" node, and
    // Init then fails.
    Sdk::CDataTree& Sounds() { return *m_settings.GetOrCreateChild("Sounds"); }
    // Returns the result of Init, which the failure test needs. The game gets the manager's
    // address first, since the free functions such as CreateSoundTicket find the manager through
    // the game.
    bool Start()
    {
        m_pManager = std::make_unique<Thalk::CSoundManager>();
        m_game.m_pManager = m_pManager.get();
        return m_pManager->Init(&m_settings);
    }
    // Gives null when the manager has no ticket for the group. The caller owns the ticket and
    // hands it back with ReleaseTicket.
    Thalk::CSoundTicket* Ticket(const std::string& strGroup)
    {
        return Sdk::DynamicCast<Thalk::CSoundTicket>(m_pManager->CreateTicket(strGroup));
    }
    std::vector<float> Mix(float fSeconds)
    {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.05 s gives 2400 frames,
        // thus 4800 floats for two interleaved channels. mixOutput counts frames, hence the
        // division by 2.
        std::vector<float> vfOut(2 * static_cast<std::size_t>(fSeconds * kRate + 0.5f));
        m_pManager->GetSoundSystem()->GetSystem()->mixOutput(vfOut.data(), unsigned(vfOut.size() / 2));
        return vfOut;
    }
    // Advances the manager and the mixer together, one update per step.
    std::vector<float> Run(std::uint32_t uiStepMs, int iSteps)
    {
        std::vector<float> vfAll;
        for (int i = 0; i < iSteps; ++i)
        {
            // The update comes before the mix, so block i is heard with the volume that update i
            // has set. The tests that compare block peaks with fade levels rely on this order.
            m_pManager->Update(uiStepMs);
            const std::vector<float> vfStep = Mix(float(uiStepMs) * 0.001f);
            vfAll.insert(vfAll.end(), vfStep.begin(), vfStep.end());
        }
        return vfAll;
    }
    // Indexes the records in the order of the playing list; at() throws when nothing is playing,
    // so a sound that ended too early fails the test.
    float ChannelVolume(std::size_t i = 0) { return m_pManager->GetPlaying().at(i)->m_pChannel->GetVolume(); }

    ::Test::CSoundTestGame m_game;
    Sdk::CDataTree m_settings{"Sound"};
    std::unique_ptr<Thalk::CSoundManager> m_pManager;
};
} // namespace

TEST_F(SoundManagerTest, WithoutSoundsTheGameRunsWithTheDummy)
{
    ::Test::COutputCapture output;
    // The tree has a "System" node but no "Sounds" node, which is what makes Init fail.
    m_settings.GetOrCreateChild("System");
    EXPECT_FALSE(Start());
    EXPECT_TRUE(output.Contains("Invalid sound configuration file !"));
    m_pManager->Release();
    // The assignment destroys the failed manager, so the game's pointer has to be set anew on the
    // next line.
    m_pManager = std::make_unique<Thalk::CSoundManagerDummy>();
    m_game.m_pManager = m_pManager.get();
    EXPECT_EQ(Thalk::CreateSoundTicket("Any"), nullptr);
    EXPECT_FALSE(Thalk::PlaySound2D(nullptr, nullptr));
    EXPECT_EQ(Thalk::GetSoundVolume(Thalk::SOUND_GROUP_MUSIC), 0.0f);
    EXPECT_TRUE(m_pManager->Update(16));
    EXPECT_FALSE(m_pManager->PlayAt(nullptr, Sdk::Math::CVector3(), nullptr));
}

TEST_F(SoundManagerTest, WithoutAManagerEveryGameFunctionDoesNothing)
{
    // A value that is neither 0 nor the one set below, so that an unwanted write to the option
    // would show.
    m_game.m_fMusicVolume = 0.3f;
    EXPECT_EQ(Thalk::CreateSoundTicket("Any"), nullptr);
    EXPECT_FALSE(Thalk::PlaySound3D(nullptr, Sdk::Math::CVector3()));
    Thalk::SetSoundVolume(Thalk::SOUND_GROUP_MUSIC, 0.9f);
    EXPECT_EQ(m_game.m_fMusicVolume, 0.3f);
    EXPECT_EQ(Thalk::GetSoundVolume(Thalk::SOUND_GROUP_FX), 0.0f);
    Thalk::CSoundTicket* pTicket = nullptr;
    Thalk::StopSound(pTicket);
}

TEST_F(SoundManagerTest, TicketsChooseInSequenceAtRandomAndWithoutRepeats)
{
    for (const char* pcName : {"a.wav", "b.wav", "c.wav", "d.wav"})
        WriteSound(std::string("Sounds/") + pcName);
    ::Test::AddGroup(Sounds(), "Seq", {{"PlayType", "Sequence"}, {"DistanceMax", "10"}},
                     {"Sounds/a.wav", "Sounds/b.wav", "Sounds/c.wav"});
    ::Test::AddGroup(Sounds(), "Pool", {{"PlayType", "RandomPool"}},
                     {"Sounds/a.wav", "Sounds/b.wav", "Sounds/c.wav", "Sounds/d.wav"});
    ::Test::AddGroup(Sounds(), "Rnd", {}, {"Sounds/a.wav", "Sounds/b.wav"});
    ::Test::AddGroup(Sounds(), "EmptyPool", {{"PlayType", "randompool"}}, {});
    ::Test::AddGroup(Sounds(), "EmptySeq", {{"PlayType", "Sequence"}}, {});
    ASSERT_TRUE(Start());

    // Group names are found without regard to case: "seq" finds "Seq", and "POOL" below finds
    // "Pool".
    Thalk::CSoundTicket* pSeq = Ticket("seq");
    ASSERT_NE(dynamic_cast<Thalk::CSoundTicketSequence*>(pSeq), nullptr);
    std::vector<int> vIndexes;
    // Four attempts on three files give 0, 1, 2 and then 0 again. The second is refused, as 20
    // units exceed the DistanceMax of 10, but it still uses up index 1; the third, at 5 units,
    // therefore gets index 2.
    EXPECT_TRUE(m_pManager->Play(pSeq));
    vIndexes.push_back(pSeq->GetCurrent());
    // Out of reach: refused, yet the ticket moves on.
    EXPECT_FALSE(m_pManager->PlayAt(pSeq, Sdk::Math::CVector3{20.0f, 0.0f, 0.0f}, nullptr));
    vIndexes.push_back(pSeq->GetCurrent());
    EXPECT_TRUE(m_pManager->PlayAt(pSeq, Sdk::Math::CVector3{5.0f, 0.0f, 0.0f}, nullptr));
    vIndexes.push_back(pSeq->GetCurrent());
    EXPECT_TRUE(m_pManager->Play(pSeq));
    vIndexes.push_back(pSeq->GetCurrent());
    EXPECT_EQ(vIndexes, (std::vector<int>{0, 1, 2, 0}));

    Thalk::CSoundTicket* pPool = Ticket("POOL");
    ASSERT_NE(dynamic_cast<Thalk::CSoundTicketRandomPool*>(pPool), nullptr);
    // Four draws from four files must all differ, in each of three rounds. So the pool starts
    // afresh exactly when it is used up, not earlier or later.
    for (int iRun = 0; iRun < 3; ++iRun)
    {
        std::set<int> seen;
        for (int i = 0; i < 4; ++i)
            seen.insert(pPool->Next());
        EXPECT_EQ(seen.size(), 4u);
    }
    Thalk::CSoundTicket* pRandom = Ticket("Rnd");
    ASSERT_NE(dynamic_cast<Thalk::CSoundTicketRandom*>(pRandom), nullptr);
    // Plain random choice may repeat an index, so only the range is checked.
    for (int i = 0; i < 20; ++i)
    {
        const int iIndex = pRandom->Next();
        EXPECT_TRUE(iIndex == 0 || iIndex == 1);
    }
    // An empty pool yields no ticket at all, while an empty sequence yields a ticket whose Play is
    // refused. Callers have to expect both.
    EXPECT_EQ(Ticket("EmptyPool"), nullptr);
    Thalk::CSoundTicket* pEmpty = Ticket("EmptySeq");
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_FALSE(m_pManager->Play(pEmpty));
    EXPECT_EQ(Ticket("NoSuchGroup"), nullptr);
    for (Thalk::CSoundTicket* pTicket : {pSeq, pPool, pRandom, pEmpty})
        m_pManager->ReleaseTicket(pTicket);
    // The sequence ticket had three accepted plays and nobody stopped them: releasing a ticket
    // also ends its sounds.
    EXPECT_EQ(m_pManager->GetNbPlaying(), 0u);
}

TEST_F(SoundManagerTest, NumberedVariantsStopAtTheFirstMissingNumber)
{
    struct CCase
    {
        std::vector<std::string> m_vFiles;
        int m_iSounds;
    };
    // Each group names only "Hit.wav". In the second case the base file is missing, yet "_01" is
    // still found. In the third the search ends at the absent "_01", so "_02" is not reached and
    // the count is 1.
    const CCase aCases[] = {
        {{"Hit.wav", "Hit_01.wav", "Hit_02.wav"}, 3},
        {{"Hit_01.wav"}, 1},
        {{"Hit.wav", "Hit_02.wav"}, 1},
        {{}, 0},
    };
    int iCase = 0;
    for (const CCase& c : aCases)
    {
        // A folder per case keeps the variants of one case out of the next. The folder name
        // without its slash becomes the group name, "Case0" for the first.
        const std::string strFolder = "Case" + std::to_string(iCase++) + "/";
        for (const std::string& strFile : c.m_vFiles)
            WriteSound(strFolder + strFile, 0.1f);
        ::Test::AddGroup(Sounds(), strFolder.substr(0, strFolder.size() - 1), {}, {strFolder + "Hit.wav"});
    }
    ASSERT_TRUE(Start());
    for (int i = 0; i < iCase; ++i)
    {
        const Thalk::CSoundGroupInfo* pInfo = m_pManager->FindGroup("case" + std::to_string(i));
        // Even the case without files has a group; it just holds 0 sounds.
        ASSERT_NE(pInfo, nullptr);
        EXPECT_EQ(pInfo->m_pGroup->GetNbSounds(), aCases[i].m_iSounds) << i;
        // The group and its info point at each other, so either can be reached from the other.
        EXPECT_EQ(pInfo->m_pGroup->GetGroupInfo(), pInfo) << i;
    }
}

TEST_F(SoundManagerTest, MissingFilesTryTheAlternativeExtensions)
{
    // Only a.ogg and b.wav exist, while the groups ask for a.wav, b.ogg and c.wav. A and B each
    // find their file under the other extension; C finds none and stays as an empty group.
    WriteSound("Sounds/a.ogg", 0.1f);
    WriteSound("Sounds/b.wav", 0.1f);
    ::Test::SetText(m_settings, "AlternativeExtensions", "(.ogg,.wav)");
    ::Test::AddGroup(Sounds(), "A", {}, {"Sounds/a.wav"});
    ::Test::AddGroup(Sounds(), "B", {}, {"Sounds/b.ogg"});
    ::Test::AddGroup(Sounds(), "C", {}, {"Sounds/c.wav"});
    ASSERT_TRUE(Start());
    // The list in brackets is split at the comma, and the extensions keep their dots and their
    // order.
    EXPECT_EQ(m_pManager->GetAlternativeExtensions(), (std::vector<std::string>{".ogg", ".wav"}));
    EXPECT_EQ(m_pManager->FindGroup("A")->m_pGroup->GetNbSounds(), 1);
    EXPECT_EQ(m_pManager->FindGroup("B")->m_pGroup->GetNbSounds(), 1);
    EXPECT_EQ(m_pManager->FindGroup("C")->m_pGroup->GetNbSounds(), 0);
}

TEST_F(SoundManagerTest, ParametersInheritFromDefaultsThroughGroupToEntry)
{
    WriteSound("Sounds/x.wav", 0.1f);
    ::Test::SetText(Sounds(), "Groups/Params/VolumeMin", "0.5");
    // Each level sets a different value: the groups node VolumeMin, this group VolumeMax, and its
    // entry Priority. The entry must end up with all three, and with the built-in defaults for
    // what no level sets, such as 64 instances.
    Sdk::CDataTree* pGroup = ::Test::AddGroup(Sounds(), "G", {{"VolumeMax", "0.8"}}, {"Sounds/x.wav"});
    ::Test::SetText(*pGroup->GetChild("List")->GetChildAt(0), "Params/Priority", "10");
    ASSERT_TRUE(Start());
    const Thalk::CSoundEntry* pEntry = m_pManager->FindGroup("g")->m_pGroup->GetEntry(0);
    ASSERT_NE(pEntry, nullptr);
    const Thalk::CSoundParams* pParams = m_pManager->GetSoundParams(pEntry);
    EXPECT_FLOAT_EQ(pParams->m_fVolumeMin, 0.5f);
    EXPECT_FLOAT_EQ(pParams->m_fVolumeMax, 0.8f);
    EXPECT_EQ(pParams->m_iPriority, 10);
    EXPECT_FLOAT_EQ(pParams->m_fDistanceMax, 10000.0f);
    EXPECT_EQ(pParams->m_uiNbMaxInstances, 64u);
    EXPECT_EQ(pParams->m_ePlayType, Thalk::SOUND_PLAY_RANDOM);
    // Defaults changed by a later groups node do not reach loaded entries.
    Sdk::CDataTree later("Later");
    ::Test::SetText(later, "Groups/Params/VolumeMin", "0.2");
    // This tree holds parameters but no group list, and its defaults are taken over all the same.
    m_pManager->LoadGroups(&later);
    EXPECT_FLOAT_EQ(m_pManager->GetDefaultParams()->m_fVolumeMin, 0.2f);
    EXPECT_FLOAT_EQ(pParams->m_fVolumeMin, 0.5f);
}

TEST_F(SoundManagerTest, ModesKeysHardwareSwitchAndSharedSounds)
{
    WriteSound("Sounds/x.wav", 0.1f);
    Sdk::CDataTree mode("Params");
    ::Test::SetText(mode, "Mode", "(D3D,LOOP_NORMAL)");
    // 0x12 joins the 3D bit 0x10 and the normal loop bit 0x2.
    EXPECT_EQ(Thalk::ParseSoundMode(&mode), 0x12u);
    // The key is the file name followed by words for the mode, so one file opened in two ways
    // counts as two sounds. The second key says "2D" because its mode lacks the 3D bit.
    EXPECT_EQ(Thalk::CSoundManager::MakeSoundKey("a.wav", 0x12u), "a.wav3DLoop");
    EXPECT_EQ(Thalk::CSoundManager::MakeSoundKey("a.wav", 0xC0u | 0x4000000u), "a.wavSoftStream2DCustomRolloff");

    // Set before Start, because the modes are settled while the groups load. With hardware on, the
    // plain software sound changes to hardware, but the looping one stays in software.
    m_game.m_bHardware = true;
    ::Test::AddGroup(Sounds(), "Soft", {{"Mode", "(SOFTWARE)"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "SoftLoop", {{"Mode", "(SOFTWARE,LOOP_NORMAL)"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "A", {{"Mode", "(D3D)"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "B", {{"Mode", "(D3D,ACCURATE_TIME)"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Odd", {{"Mode", "(D3D,NO_SUCH_MODE)"}}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    auto paramsOf = [&](const char* pcGroup)
    { return m_pManager->GetSoundParams(m_pManager->FindGroup(pcGroup)->m_pGroup->GetEntry(0)); };
    EXPECT_EQ(paramsOf("Soft")->m_uiMode, unsigned(FMOD_HARDWARE));
    EXPECT_EQ(paramsOf("SoftLoop")->m_uiMode, unsigned(FMOD_SOFTWARE | FMOD_LOOP_NORMAL));
    // A and B differ only in ACCURATE_TIME, which does not make a separate sound. "Odd" comes down
    // to plain 3D as well, so five groups on one file need just three sounds.
    EXPECT_EQ(m_pManager->FindGroup("A")->m_pGroup->GetSound(0), m_pManager->FindGroup("B")->m_pGroup->GetSound(0));
    EXPECT_EQ(paramsOf("Odd")->m_uiMode, unsigned(FMOD_3D)); // the unknown name is ignored
    EXPECT_EQ(m_pManager->GetNbSounds(), 3u);                // hardware 2D, software loop, 3D
}

TEST_F(SoundManagerTest, FirstGroupOfANameStaysAndSoundDisableLoadsNothing)
{
    WriteSound("Sounds/x.wav", 0.1f);
    WriteSound("Sounds/y.wav", 0.1f);
    ::Test::AddGroup(Sounds(), "Hit", {}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    // "HIT" equals the loaded "Hit" when case is ignored. Its two files are dropped, so the group
    // keeps 1 sound and its first spelling, while "Other" from the same tree is added.
    Sdk::CDataTree second("FilesMatch");
    ::Test::AddGroup(second, "HIT", {}, {"Sounds/y.wav", "Sounds/x.wav"});
    ::Test::AddGroup(second, "Other", {}, {"Sounds/y.wav"});
    EXPECT_TRUE(m_pManager->LoadGroups(&second));
    EXPECT_EQ(m_pManager->FindGroup("hit")->m_pGroup->GetNbSounds(), 1);
    EXPECT_EQ(m_pManager->FindGroup("hit")->m_pGroup->GetName(), "Hit");
    // Unloading reports success but leaves the groups in place: "Other" can still be found.
    EXPECT_TRUE(m_pManager->UnloadGroups(&second));
    EXPECT_NE(m_pManager->FindGroup("Other"), nullptr);
    EXPECT_FALSE(m_pManager->LoadGroups(nullptr));

    // The manager is already running here, so the variable takes effect at the next load.
    // LoadGroups still reports success; what tells the caller is the null ticket.
    m_game.m_variables["SoundDisable"] = true;
    Sdk::CDataTree third("Voices");
    ::Test::AddGroup(third, "Voice", {}, {"Sounds/y.wav"});
    EXPECT_TRUE(m_pManager->LoadGroups(&third));
    EXPECT_EQ(m_pManager->CreateTicket("Voice"), nullptr);
}

TEST_F(SoundManagerTest, FileNamesFromDataStayInsideTheDataFolder)
{
    ::Test::COutputCapture output;
    // The file really exists, beside the data folder. A count of 0 thus shows that the name was
    // refused, not that the file was missing.
    ASSERT_TRUE(::Test::WriteConstant(m_game.m_dir / "outside.wav", 0.5f, 0.1f));
    WriteSound("Sounds/x.wav", 0.1f);
    ::Test::AddGroup(Sounds(), "Escape", {}, {"../outside.wav", "Sounds/../../outside.wav", "Sounds/x.wav", ""});
    ::Test::AddGroup(Sounds(), "Absolute", {}, {(m_game.m_dir / "outside.wav").string()});
    ASSERT_TRUE(Start());
    // Of four entries only x.wav remains: two names climb out of the folder and the last one is
    // empty.
    EXPECT_EQ(m_pManager->FindGroup("Escape")->m_pGroup->GetNbSounds(), 1);
    EXPECT_EQ(m_pManager->FindGroup("Absolute")->m_pGroup->GetNbSounds(), 0);
    EXPECT_EQ(output.Count("Could not read sound filename"), 2u); // variant 0 and variant 1
    EXPECT_TRUE(output.Contains("outside the data folders"));
}

TEST_F(SoundManagerTest, FadeInFollowsTheUpdatesAfterTheStartDelay)
{
    WriteSound("Sounds/x.wav", 5.0f);
    ::Test::AddGroup(Sounds(), "In", {{"FadeIn", "1"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Delayed", {{"FadeIn", "1"}, {"StartDelay", "0.5"}}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    Thalk::CSoundTicket* pIn = Ticket("In");
    ASSERT_TRUE(m_pManager->Play(pIn));
    // The channel is silent before the first update, so a fade-in does not begin with a burst at
    // full level.
    EXPECT_EQ(ChannelVolume(), 0.0f);
    std::vector<float> vfVolumes;
    for (int i = 0; i < 4; ++i)
    {
        m_pManager->Update(250);
        // The fourth update brings the fade to its end, and the test leaves open whether IsFading
        // is still true at that moment. One update later it must be false.
        EXPECT_TRUE(m_pManager->IsFading() || i == 3);
        vfVolumes.push_back(ChannelVolume());
    }
    // 250 ms of a 1 s fade adds a quarter per update.
    EXPECT_NEAR(vfVolumes[0], 0.25f, 1e-5f);
    EXPECT_NEAR(vfVolumes[1], 0.5f, 1e-5f);
    EXPECT_NEAR(vfVolumes[2], 0.75f, 1e-5f);
    EXPECT_NEAR(vfVolumes[3], 1.0f, 1e-5f);
    m_pManager->Update(250);
    EXPECT_FALSE(m_pManager->IsFading());
    m_pManager->ReleaseTicket(pIn);

    // Paused and silent for 0.5 s, then a linear rise over 1 s.
    Thalk::CSoundTicket* pDelayed = Ticket("Delayed");
    ASSERT_TRUE(m_pManager->Play(pDelayed));
    // Twelve steps of 125 ms make 1.5 s: four blocks of delay, then eight of fade. A rising block
    // peaks at its end, so block 4 reaches 0.5 x 1/8 = 0.0625 and block 11 the full 0.5.
    const std::vector<float> vfOut = Run(125, 12);
    const std::size_t uiStep = kRate / 8;
    EXPECT_EQ(::Test::Peak(vfOut, 0, 0, 4 * uiStep), 0.0f);
    for (int i = 4; i < 12; ++i)
        EXPECT_NEAR(::Test::Peak(vfOut, 0, i * uiStep, (i + 1) * uiStep), 0.5f * float(i - 3) / 8.0f, 1e-4f) << i;
    m_pManager->ReleaseTicket(pDelayed);
}

TEST_F(SoundManagerTest, StopFadesOutThroughItsDelayAndFreesTheRecord)
{
    WriteSound("Sounds/x.wav", 10.0f);
    ::Test::AddGroup(Sounds(), "Out", {{"FadeOut", "2"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Late", {{"StopDelay", "0.5"}, {"FadeOut", "1"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Cut", {}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Half", {{"FadeIn", "1"}, {"FadeOut", "2"}}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());

    Thalk::CSoundTicket* pOut = Ticket("Out");
    ASSERT_TRUE(m_pManager->Play(pOut));
    EXPECT_TRUE(m_pManager->Stop(pOut));
    // The fade lasts 2 s, so each 500 ms step takes off a quarter: 0.75 after one step, 0.25 after
    // three. After the fourth the record itself is gone, so the volume can no longer be asked for.
    Run(500, 1);
    EXPECT_NEAR(ChannelVolume(), 0.75f, 1e-5f);
    Run(500, 2);
    EXPECT_NEAR(ChannelVolume(), 0.25f, 1e-5f);
    Run(500, 1);
    EXPECT_EQ(m_pManager->GetNbPlaying(), 0u);

    Thalk::CSoundTicket* pLate = Ticket("Late");
    ASSERT_TRUE(m_pManager->Play(pLate));
    m_pManager->Stop(pLate);
    // If a repeated stop began the delay anew, the levels below would come too late.
    m_pManager->Stop(pLate); // a second stop changes nothing
    // The first two steps use up the 0.5 s delay, the next two half of the 1 s fade, and the last
    // two finish it.
    Run(250, 2);
    EXPECT_NEAR(ChannelVolume(), 1.0f, 1e-5f); // still in its stop delay
    Run(250, 2);
    EXPECT_NEAR(ChannelVolume(), 0.5f, 1e-5f);
    Run(250, 2);
    EXPECT_EQ(m_pManager->GetNbPlaying(), 0u);

    Thalk::CSoundTicket* pCut = Ticket("Cut");
    ASSERT_TRUE(m_pManager->Play(pCut));
    // With neither delay nor fade-out the record goes inside Stop, before any update.
    m_pManager->Stop(pCut);
    EXPECT_EQ(m_pManager->GetNbPlaying(), 0u);

    // Half-way into its fade-in, a sound fades out in half its fade-out time.
    Thalk::CSoundTicket* pHalf = Ticket("Half");
    ASSERT_TRUE(m_pManager->Play(pHalf));
    // Half of the 1 s fade-in has passed, so the volume is 0.5. The 2 s fade-out is shortened to 2
    // x 0.5 = 1 s, which keeps its slope and avoids a jump to full level.
    Run(500, 1);
    m_pManager->Stop(pHalf);
    EXPECT_FLOAT_EQ(m_pManager->GetPlaying()[0]->m_fTimer, 1.0f);
    for (Thalk::CSoundTicket* pTicket : {pOut, pLate, pCut, pHalf})
        m_pManager->ReleaseTicket(pTicket);
    // A null ticket is refused with false, so callers need no check of their own.
    EXPECT_FALSE(m_pManager->Stop(nullptr));
    EXPECT_FALSE(m_pManager->StopNow(nullptr));
}

TEST_F(SoundManagerTest, InstanceLimitAndThePlayingCap)
{
    WriteSound("Sounds/x.wav", 1.0f);
    ::Test::AddGroup(Sounds(), "One", {{"NbMaxInstances", "1"}, {"FadeOut", "1"}}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Many", {{"NbMaxInstances", "100000"}}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    Thalk::CSoundTicket* pOne = Ticket("One");
    EXPECT_TRUE(m_pManager->Play(pOne));
    EXPECT_FALSE(m_pManager->Play(pOne));
    m_pManager->Stop(pOne);
    // A fading sound still holds its record, and records are what the instance limit counts.
    EXPECT_FALSE(m_pManager->Play(pOne)); // still fading out
    // 1.5 s outlasts the 1 s fade-out, which frees the only place in the group.
    Run(500, 3);
    EXPECT_TRUE(m_pManager->Play(pOne));
    m_pManager->StopNow(pOne);

    // The count from data is bounded by the cap.
    Thalk::CSoundTicket* pMany = Ticket("Many");
    EXPECT_EQ(m_pManager->GetSoundParams(m_pManager->FindGroup("Many")->m_pGroup->GetEntry(0))->m_uiNbMaxInstances,
              Thalk::CSoundParams::MAX_INSTANCES);
    // One group fills the whole manager. This works only while MAX_INSTANCES is not below
    // MAX_PLAYING; otherwise the group's own limit would refuse first.
    for (std::size_t i = 0; i < Thalk::CSoundManager::MAX_PLAYING; ++i)
        ASSERT_TRUE(m_pManager->Play(pMany)) << i;
    EXPECT_FALSE(m_pManager->Play(pMany));
    EXPECT_FALSE(m_pManager->Play(pOne)); // its group has room, the manager has none
    // Releasing this one ticket ends all the sounds it started and makes room again.
    m_pManager->ReleaseTicket(pMany);
    EXPECT_EQ(m_pManager->GetNbPlaying(), 0u);
    EXPECT_TRUE(m_pManager->Play(pOne));
    m_pManager->ReleaseTicket(pOne);
}

TEST_F(SoundManagerTest, LoopsNeverEndAndRandomLoopAsksForTheNextMusic)
{
    WriteSound("Sounds/short.wav", 0.2f);
    ::Test::AddGroup(Sounds(), "Loop", {{"Mode", "(LOOP_NORMAL)"}}, {"Sounds/short.wav"});
    ::Test::AddGroup(Sounds(), "Bidi", {{"Mode", "(LOOP_BIDI)"}}, {"Sounds/short.wav"});
    ::Test::AddGroup(Sounds(), "Music", {{"RandomLoop", "1"}, {"GroupType", "Music"}}, {"Sounds/short.wav"});
    ASSERT_TRUE(Start());
    Thalk::CSoundTicket* pLoop = Ticket("Loop");
    Thalk::CSoundTicket* pBidi = Ticket("Bidi");
    Thalk::CSoundTicket* pMusic = Ticket("Music");
    ASSERT_TRUE(m_pManager->Play(pLoop));
    ASSERT_TRUE(m_pManager->Play(pBidi));
    ASSERT_TRUE(m_pManager->Play(pMusic));
    // 0.5 s is well past the end of the 0.2 s file, so whatever does not loop has finished.
    Run(100, 5);
    // Only the LOOP_NORMAL sound is left. LOOP_BIDI does not keep a sound going, and RandomLoop
    // ends the sound and hands its ticket to the game through CheckNextMusic, once.
    ASSERT_EQ(m_pManager->GetNbPlaying(), 1u);
    EXPECT_EQ(m_pManager->GetPlaying()[0]->m_pTicket, pLoop);
    EXPECT_EQ(m_game.m_vNextMusic, (std::vector<Thalk::CSoundTicket*>{pMusic}));
    for (Thalk::CSoundTicket* pTicket : {pLoop, pBidi, pMusic})
        m_pManager->ReleaseTicket(pTicket);
}

TEST_F(SoundManagerTest, ClockSpeedSetsThePitchOfEverySound)
{
    struct CCase
    {
        float m_fScale;
        float m_fFactor;
    };
    // Speeds 1, 2 and 4 fit 1 + (speed - 1) / 4, as 2 gives 1.25. Slow motion does not lower the
    // pitch: 0.5 stays at 1.0. Above 4 the factor jumps: 4.5 gives 2.0, where the formula would
    // give 1.875.
    for (const CCase& c :
         {CCase{0.5f, 1.0f}, CCase{1.0f, 1.0f}, CCase{2.0f, 1.25f}, CCase{4.0f, 1.75f}, CCase{4.5f, 2.0f}})
    {
        m_game.m_fClockScale = c.m_fScale;
        EXPECT_FLOAT_EQ(Thalk::GetSoundFrequencyFactor(), c.m_fFactor) << c.m_fScale;
    }
    m_game.m_fClockScale = 1.0f;
    WriteSound("Sounds/x.wav", 5.0f);
    ::Test::AddGroup(Sounds(), "Music", {{"GroupType", "Music"}, {"FrequenceMin", "30000"}, {"FrequenceMax", "30000"}},
                     {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Fx", {}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    Thalk::CSoundTicket* pMusic = Ticket("Music");
    Thalk::CSoundTicket* pFx = Ticket("Fx");
    m_game.m_fClockScale = 2.0f;
    ASSERT_TRUE(m_pManager->Play(pMusic)); // music starts at its own frequency
    ASSERT_TRUE(m_pManager->Play(pFx));
    EXPECT_FLOAT_EQ(m_pManager->GetPlaying()[0]->m_pChannel->GetFrequency(), 48000.0f);
    EXPECT_FLOAT_EQ(m_pManager->GetPlaying()[1]->m_pChannel->GetFrequency(), 1.25f * 48000.0f);
    // The first update brings in the group's own frequency along with the clock: 30000 x 1.25 =
    // 37500. The effect had its factor from the start, 48000 x 1.25 = 60000.
    m_pManager->Update(10);
    EXPECT_FLOAT_EQ(m_pManager->GetPlaying()[0]->m_pChannel->GetFrequency(), 1.25f * 30000.0f);
    m_game.m_fClockScale = 1.0f;
    // The frequency is worked out from the base each time, so going back to speed 1 restores 30000
    // exactly.
    m_pManager->Update(10);
    EXPECT_FLOAT_EQ(m_pManager->GetPlaying()[0]->m_pChannel->GetFrequency(), 30000.0f);
    EXPECT_FLOAT_EQ(m_pManager->GetPlaying()[1]->m_pChannel->GetFrequency(), 48000.0f);
    m_pManager->ReleaseTicket(pMusic);
    m_pManager->ReleaseTicket(pFx);
}

TEST_F(SoundManagerTest, ListenerIsTheMeanOfTheLastHalfSecond)
{
    ::Test::AddGroup(Sounds(), "None", {}, {});
    // A group without files is enough for Init to succeed.
    ASSERT_TRUE(Start());
    m_game.m_bCamera = true;
    m_game.m_vCamera = Sdk::Math::CVector3{0.0f, 0.0f, 0.0f};
    // Four samples of 125 ms fill the 0.5 s window with the origin.
    for (int i = 0; i < 4; ++i)
        m_pManager->Update(125);
    m_game.m_vCamera = Sdk::Math::CVector3{10.0f, 0.0f, 0.0f};
    // One sample in four is now at 10, so the mean is 2.5, while the unsmoothed position is at 10
    // already.
    m_pManager->Update(125);
    EXPECT_FLOAT_EQ(m_pManager->GetListenerPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(m_pManager->GetSmoothedListener().x, 10.0f / 4.0f);
    for (int i = 0; i < 3; ++i)
        m_pManager->Update(125);
    EXPECT_FLOAT_EQ(m_pManager->GetSmoothedListener().x, 10.0f);
    // At clock speed 4 the window is 0.875 s: seven samples of 125 ms.
    m_game.m_fClockScale = 4.0f;
    m_game.m_vCamera = Sdk::Math::CVector3{0.0f, 0.0f, 0.0f};
    // Four new samples at 0 join three old ones at 10: 30 / 7, about 4.29. The manager must
    // therefore keep samples for longer than the half second used at normal speed.
    for (int i = 0; i < 4; ++i)
        m_pManager->Update(125);
    EXPECT_NEAR(m_pManager->GetSmoothedListener().x, 10.0f * 3.0f / 7.0f, 1e-4f);
}

TEST_F(SoundManagerTest, ChannelGroupsAndTheirVolumes)
{
    // The options are set before Start, which takes them over as the first group volumes.
    m_game.m_fMusicVolume = 0.5f;
    m_game.m_fFxVolume = 0.25f;
    ::Test::AddGroup(Sounds(), "None", {}, {});
    ASSERT_TRUE(Start());
    // An index out of range still gets a group: -1 falls back to effects and 7 to music.
    EXPECT_EQ(m_pManager->GetChannelGroup(-1), m_pManager->GetChannelGroup(Thalk::SOUND_GROUP_FX));
    EXPECT_EQ(m_pManager->GetChannelGroup(7), m_pManager->GetChannelGroup(Thalk::SOUND_GROUP_MUSIC));
    EXPECT_FLOAT_EQ(m_pManager->GetGroupVolume(Thalk::SOUND_GROUP_MUSIC), 0.5f);
    EXPECT_FLOAT_EQ(m_pManager->GetGroupVolume(Thalk::SOUND_GROUP_FX), 0.25f);
    // Volumes are held between 0 and 1, so 1.5 becomes 1 and -0.2 becomes 0.
    m_pManager->SetGroupVolume(Thalk::SOUND_GROUP_MUSIC, 1.5f);
    m_pManager->SetGroupVolume(Thalk::SOUND_GROUP_FX, -0.2f);
    EXPECT_FLOAT_EQ(Thalk::GetSoundVolume(Thalk::SOUND_GROUP_MUSIC), 1.0f);
    EXPECT_FLOAT_EQ(Thalk::GetSoundVolume(Thalk::SOUND_GROUP_FX), 0.0f);
    Thalk::SetSoundVolume(Thalk::SOUND_GROUP_MUSIC, 0.75f);
    // The free function also writes the game's option, so the setting outlasts the channel group.
    EXPECT_FLOAT_EQ(m_game.m_fMusicVolume, 0.75f);
    EXPECT_FLOAT_EQ(Thalk::GetSoundVolume(Thalk::SOUND_GROUP_MUSIC), 0.75f);
}

TEST_F(SoundManagerTest, AttachedSoundsFollowTheirActor)
{
    WriteSound("Sounds/x.wav", 5.0f);
    ::Test::AddGroup(Sounds(), "Steps", {{"Mode", "(D3D)"}, {"DistanceMin", "1"}, {"DistanceMax", "100"}},
                     {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    struct CActor : Sdk::CIDObject
    {
        // 77 is the revision, the part of the ID under which the test game looks up positions.
        CActor() { m_kID = Sdk::CID(1, 2, 77); }
    } actor;
    m_game.m_actors[77] = Sdk::Math::CVector3{4.0f, 0.0f, 0.0f};
    Thalk::CSoundTicket* pTicket = Ticket("Steps");
    ASSERT_TRUE(m_pManager->PlayAttached(pTicket, &actor, nullptr));
    // The update fetches the actor's position. With DistanceMin 1 the level falls as 1 / distance,
    // here to 0.125 at 4 units.
    m_pManager->Update(10);
    // At the actor, 4 units away: a quarter of the level, not the full level of the origin.
    EXPECT_NEAR(::Test::Peak(Mix(0.05f), 0), 0.5f / 4.0f, 1e-3f);
    // Only the game's entry changes. The next update has to move the playing sound without a new
    // call to play.
    m_game.m_actors[77] = Sdk::Math::CVector3{2.0f, 0.0f, 0.0f};
    m_pManager->Update(10);
    EXPECT_NEAR(::Test::Peak(Mix(0.05f), 0), 0.5f / 2.0f, 1e-3f);
    m_pManager->ReleaseTicket(pTicket);
}

// The menu music fades in and out, the match loads its own groups, and a hit
// is heard where the camera has moved to: all of it in the recorded output.
TEST_F(SoundManagerTest, MenuAndMatchIntoTheRecordedOutput)
{
    WriteSound("Sounds/Menu.wav", 0.25f, 0.8f);
    WriteSound("Sounds/Match.wav", 0.25f, 0.8f);
    WriteSound("Sounds/Hit.wav", 2.0f, 0.8f);
    m_game.m_fMusicVolume = 0.5f;
    ::Test::AddGroup(Sounds(), "MenuMusic",
                     {{"Mode", "(LOOP_NORMAL)"}, {"GroupType", "Music"}, {"FadeIn", "0.5"}, {"FadeOut", "0.5"}},
                     {"Sounds/Menu.wav"});
    ASSERT_TRUE(Start());
    const std::size_t uiStep = kRate / 8; // one 125 ms update

    Thalk::CSoundTicket* pMenu = Ticket("MenuMusic");
    ASSERT_TRUE(m_pManager->Play(pMenu));
    // 0.75 s is three times the length of the file. The four fade blocks peak at 0.1, 0.2, 0.3 and
    // 0.4.
    std::vector<float> vfOut = Run(125, 6);
    // A linear rise to the music group's level (0.8 x 0.5), looping past the file's end.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(::Test::Peak(vfOut, 0, i * uiStep, (i + 1) * uiStep), 0.4f * float(i + 1) / 4.0f, 1e-4f) << i;
    // Checks the right channel too, from block 5 on: a 2D sound is equally loud on both sides.
    EXPECT_NEAR(::Test::Peak(vfOut, 1, 5 * uiStep), 0.4f, 1e-4f);
    m_pManager->Stop(pMenu);
    vfOut = Run(125, 5);
    // The mixer glides to each update's level over its block: a falling
    // block's peak is the level it starts from.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(::Test::Peak(vfOut, 0, i * uiStep, (i + 1) * uiStep), 0.4f * float(4 - i) / 4.0f, 1e-4f) << i;
    // Starts 10 frames before the end of the fourth block, where the glide is nearly at 0, and
    // covers the silent fifth block.
    EXPECT_NEAR(::Test::Peak(vfOut, 0, 4 * uiStep - 10), 0.0f, 1e-3f);
    EXPECT_EQ(m_pManager->GetNbPlaying(), 0u);
    m_pManager->ReleaseTicket(pMenu);

    Sdk::CDataTree match("FilesMatch");
    ::Test::AddGroup(match, "MatchMusic", {{"Mode", "(LOOP_NORMAL)"}, {"GroupType", "Music"}}, {"Sounds/Match.wav"});
    ::Test::AddGroup(match, "Hit", {{"Mode", "(D3D)"}, {"DistanceMin", "1"}, {"DistanceMax", "20"}},
                     {"Sounds/Hit.wav"});
    // The match groups are added to the running manager. "Hit" reaches 20 units: from the camera
    // at x = 10, a hit at 12 is heard, but one at 40 is 30 units away and refused.
    ASSERT_TRUE(m_pManager->LoadGroups(&match));
    Thalk::CSoundTicket* pMusic = Ticket("MatchMusic");
    Thalk::CSoundTicket* pHit = Ticket("Hit");
    ASSERT_TRUE(m_pManager->Play(pMusic));
    m_game.m_bCamera = true;
    m_game.m_vCamera = Sdk::Math::CVector3{10.0f, 0.0f, 0.0f};
    // The length is 2 on purpose: the panning below must hold for a direction that is not a unit
    // vector.
    m_game.m_vCameraDirection = Sdk::Math::CVector3{0.0f, 2.0f, 0.0f};
    // Four updates fill the half-second window. With fewer, distances would be measured from a
    // point between the origin and the camera.
    Run(125, 4); // the smoothed listener reaches the camera
    EXPECT_NEAR(::Test::Peak(Mix(0.05f), 0), 0.4f, 1e-4f);
    // The music is turned down, not stopped, so that the hit is alone in the blocks measured next.
    m_pManager->SetGroupVolume(Thalk::SOUND_GROUP_MUSIC, 0.0f);
    Run(125, 1); // the music glides out over one block
    // 2 units from the listener, to its left (right = up x forward = -x): half the level, left only.
    ASSERT_TRUE(m_pManager->PlayAt(pHit, Sdk::Math::CVector3{12.0f, 0.0f, 0.0f}, nullptr));
    // 0.8 x 1/2 = 0.4, with the effects volume at its default of 1.
    vfOut = Run(125, 1);
    EXPECT_NEAR(::Test::Peak(vfOut, 0), 0.4f, 1e-4f);
    EXPECT_NEAR(::Test::Peak(vfOut, 1), 0.0f, 1e-4f);
    // Beyond the group's maximum distance nothing starts.
    EXPECT_FALSE(m_pManager->PlayAt(pHit, Sdk::Math::CVector3{40.0f, 0.0f, 0.0f}, nullptr));
    m_pManager->ReleaseTicket(pMusic);
    m_pManager->ReleaseTicket(pHit);
}

// A normal end of run releases no game system: a manager that goes with
// sounds still playing gives their records and channels back on its own (the
// leak checker of the sanitizer build sees what it would keep).
TEST_F(SoundManagerTest, AManagerEndedWithoutReleaseGivesBackTheSoundsStillPlaying)
{
    WriteSound("Sounds/x.wav", 10.0f);
    ::Test::AddGroup(Sounds(), "Long", {}, {"Sounds/x.wav"});
    ::Test::AddGroup(Sounds(), "Other", {}, {"Sounds/x.wav"});
    ASSERT_TRUE(Start());
    Thalk::CSoundTicket* pLong = Ticket("Long");
    Thalk::CSoundTicket* pOther = Ticket("Other");
    ASSERT_TRUE(m_pManager->Play(pLong));
    ASSERT_TRUE(m_pManager->Play(pOther));
    Run(100, 1);
    ASSERT_EQ(m_pManager->GetNbPlaying(), 2u);
    // The tickets belong to the game; the records and channels to the manager.
    m_pManager->ReleaseTicket(pOther);
    ASSERT_EQ(m_pManager->GetNbPlaying(), 1u);
    // Cleared before the manager goes, so that the game holds no dead pointer. TearDown then finds
    // an empty m_pManager and skips Release, which leaves the clean-up to the destructor.
    m_game.m_pManager = nullptr;
    m_pManager.reset();
    // No manager is left to take the ticket back, so the test deletes it itself.
    delete pLong;
}
