/*
 * Checks the shipped configuration and data folder against the real manager. The sound node of
 * Config.xml initialises the manager, then its match, hero and effect groups are loaded in turn,
 * and groups are looked up by name and their sounds counted. The effect part takes its expected
 * names from the model files named in the effect lists on disk. Last, the menu music is mixed into
 * a buffer to show that a ticket really yields sound.
 */
#include "Thalk/Sound/SoundManager.h"

#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Utility/Codec.h"
#include "Thalk/Sound/SoundTestGame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

// The game's own configuration names sound files that its data folder holds.
TEST(GameSoundData, ConfigurationGroupsFindTheirFilesAndTheMenuMusicPlays)
{
    // Memory output goes on before Init, so that the mixed samples can be fetched with mixOutput
    // below, and off again at the end.
    FMOD::System::SetMemoryOutput(true);
    ::Test::CSoundTestGame game;
    // The test game starts out in its temporary folder. This moves it to the project, where its
    // "Data" directory is the shipped one.
    game.m_files.GetConfig()->SetCurrentDirectory(SKARVEL_PROJECT_DIR);
    std::unique_ptr<Sdk::CDataTree> pConfig(Sdk::CDataTreeFile::GetInstance().LoadWithCodec(
        &game.m_files, game.m_files.GetFullPath(Sdk::CPath("Config.xml")), Sdk::CCodecChoice::CODEC_DETECT, false,
        false));
    ASSERT_NE(pConfig, nullptr);
    const Sdk::CDataTree* pSound = pConfig->GetChild("Sound");
    ASSERT_NE(pSound, nullptr);

    Thalk::CSoundManager manager;
    game.m_pManager = &manager;
    ASSERT_TRUE(manager.Init(pSound));
    ASSERT_TRUE(manager.LoadGroups(pSound->GetChild("FilesMatch")));
    struct CCase
    {
        const char* m_pcGroup;
        int m_iSounds;
    };
    // The counts include numbered variants, so "Hit" with 3 has more than its base file.
    for (const CCase& c :
         {CCase{"Music", 1}, CCase{"ButtonClick", 1}, CCase{"InGameMusicDracula", 1}, CCase{"InGameMusicPiratCave", 1},
          CCase{"InGameMusicEgypt", 1}, CCase{"Hit", 3}, CCase{"Spell", 1}, CCase{"Treasure", 1}, CCase{"Step", 1}})
    {
        const Thalk::CSoundGroupInfo* pInfo = manager.FindGroup(c.m_pcGroup);
        ASSERT_NE(pInfo, nullptr) << c.m_pcGroup;
        EXPECT_EQ(pInfo->m_pGroup->GetNbSounds(), c.m_iSounds) << c.m_pcGroup;
    }

    // Every hero class has a group for each of its eight sound slots ("Hit.wav"
    // brings its numbered variants along).
    ASSERT_TRUE(manager.LoadGroups(pSound->GetChild("Persos")));
    for (const char* pcClass : {"Wizard", "Thief", "Executioner"})
    {
        for (const CCase& c : {CCase{"Fumble", 1}, CCase{"Hit", 2}, CCase{"HurtNormal", 3}, CCase{"HurtCritic", 1},
                               CCase{"Death", 1}, CCase{"Snore", 1}, CCase{"Wait", 1}, CCase{"Spotted", 1}})
        {
            const std::string strGroup = std::string(pcClass) + c.m_pcGroup;
            const Thalk::CSoundGroupInfo* pInfo = manager.FindGroup(strGroup);
            ASSERT_NE(pInfo, nullptr) << strGroup;
            EXPECT_EQ(pInfo->m_pGroup->GetNbSounds(), c.m_iSounds) << strGroup;
        }
    }

    // Every model an effect of the shipped list shows has its group, which the
    // effect plays as it starts, and the group finds its file. An XML element
    // name cannot begin with a digit: such a model has no group.
    ASSERT_TRUE(manager.LoadGroups(pSound->GetChild("FX")));
    const std::regex modelFile("<File>([^<]+)\\.nif</File>");
    // Several effects may show the same model; the set keeps each name once.
    std::set<std::string> models;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(SKARVEL_PROJECT_DIR) / "Data/FX"))
    {
        if (entry.path().extension() != ".xml" || entry.path().filename() == "ModelDurations.xml")
            continue;
        std::ifstream file(entry.path());
        const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Capture 1 is the name without ".nif", which is also the group's name.
        for (std::sregex_iterator it(strText.begin(), strText.end(), modelFile), end; it != end; ++it)
            models.insert((*it)[1]);
    }
    // Without this bound, a moved folder or a changed file format would leave the loop below empty
    // and the test would still pass.
    EXPECT_GT(models.size(), 50u);
    for (const std::string& strModel : models)
    {
        // The cast matters because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(strModel[0])))
            continue;
        const Thalk::CSoundGroupInfo* pInfo = manager.FindGroup(strModel);
        ASSERT_NE(pInfo, nullptr) << strModel;
        EXPECT_GE(pInfo->m_pGroup->GetNbSounds(), 1) << strModel;
    }

    Sdk::CSoundTicket* pMenu = manager.CreateTicket("Music");
    ASSERT_TRUE(manager.Play(pMenu));
    std::vector<float> vfOut(2 * 48000);
    // Each pass pairs a 250 ms update with 12000 frames, 250 ms at 48000 Hz. Eight passes make 2
    // s, and each overwrites the start of the buffer, so Peak sees the last block alone.
    for (int i = 0; i < 8; ++i) // past the two-second fade-in
    {
        manager.Update(250);
        manager.GetSoundSystem()->GetSystem()->mixOutput(vfOut.data(), 12000);
    }
    EXPECT_GT(::Test::Peak(vfOut, 0, 0, 12000), 0.05f);
    manager.ReleaseTicket(pMenu);
    manager.Release();
    // The manager is a local object, so the game must not keep its address.
    game.m_pManager = nullptr;
    FMOD::System::SetMemoryOutput(false);
}
