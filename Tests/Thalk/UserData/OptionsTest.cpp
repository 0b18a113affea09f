/*
 * Runs the options on a described machine, with made-up display modes, screen size and install
 * language, and checks the values they give, the Config.xml they save and the settings they write
 * into the game's configuration. The fixture holds the defaults tree, the user folder and the
 * captured messages, while each test prepares the player's file, starts the options on it, and
 * reads back the getters, the file or the tree. The defaults tree is shared with the options and
 * changed by them, so a test that needs other defaults loads them before the start. Later tests
 * cover failing and killed saves, the filtering of modes, the nearest mode and the replacement of
 * invalid values.
 */
#include "Thalk/UserData/Options.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/Script/Script.h"
#include "Support/KillMidSave.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using SDisplayMode = Thalk::COptions::SDisplayMode;

namespace
{
// The outer Renderer node is what the game reads, and the Options node holds the defaults of the
// player's settings. MipMap starts at 7, which is none of the offsets -2, -1 and 0 the tests
// expect, so finding one of those proves that the options wrote it.
const char* const DEFAULTS = "<Game><Renderer><Gb><Multisampling>0</Multisampling></Gb><MipMap>7</MipMap></Renderer>"
                             "<Config><Options><Language>Eng</Language>"
                             "<Video><Resolution>(1024,768)</Resolution><Fullscreen>1</Fullscreen>"
                             "<Frequency>60</Frequency><Gamma>0.5</Gamma></Video>"
                             "<Renderer><Multisampling>2</Multisampling></Renderer>"
                             "<Textures><Quality>1</Quality></Textures>"
                             "<Sound><Volumes><Music>0.8</Music><FX>1</FX></Volumes></Sound>"
                             "<PostProcess><Polish><Enable>1</Enable></Polish></PostProcess>"
                             "</Options></Config></Game>";

// Options on a machine the test describes: its screen, the installer's
// language and the modes of its one adapter (the display lists the same).
class CTestOptions : public Thalk::COptions
{
public:
    // Width, height, depth, refresh rate and adapter. 1024x768 appears with two rates, so these
    // four modes make three sizes.
    std::vector<SDisplayMode> m_vModes = {
        {1280, 1024, 32, 60, 0}, {1680, 1050, 32, 60, 0}, {1024, 768, 32, 60, 0}, {1024, 768, 32, 75, 0}};
    // A copy made when the object is built. A test that changes m_vModes afterwards must set this
    // list too if the display is to list the same modes.
    std::vector<SDisplayMode> m_vListed = m_vModes;
    std::string m_strInstallLanguage;
    int m_iScreenWidth = 1600;
    int m_iScreenHeight = 900;

    // Adds to the caller's list and gives the same modes whatever adapter is asked for.
    void ListDisplayModes(std::vector<SDisplayMode>& vModes, int) const override
    {
        vModes.insert(vModes.end(), m_vListed.begin(), m_vListed.end());
    }

protected:
    bool GetScreenSize(int& iWidth, int& iHeight) const override
    {
        iWidth = m_iScreenWidth;
        iHeight = m_iScreenHeight;
        return true;
    }
    std::string ReadInstallLanguage() const override { return m_strInstallLanguage; }
    std::vector<std::vector<SDisplayMode>> EnumerateAdapters() const override
    {
        // With no modes there is no adapter at all, instead of one adapter with an empty list. The
        // start-up failure test relies on this.
        std::vector<std::vector<SDisplayMode>> vAdapters;
        if (!m_vModes.empty())
            vAdapters.push_back(m_vModes);
        return vAdapters;
    }
};

class Options : public testing::Test
{
protected:
    // The file system must be up before its configuration is used, and the User folder must exist
    // before a test writes the player's file there.
    void SetUp() override
    {
        ASSERT_TRUE(m_fileSystem.Init());
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_fileSystem.GetConfig()->SetDataDirectory("User");
        fs::create_directories(m_dir / "User");
        LoadDefaults(DEFAULTS);
    }
    void TearDown() override { m_fileSystem.Release(); }

    // Replaces the tree that Start hands over by pointer, so it belongs before Start: options
    // already running would be left with a destroyed tree.
    void LoadDefaults(const std::string& strXml)
    {
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, false, false));
        ASSERT_NE(m_pConfig, nullptr);
    }
    // Passes plain pointers to members of the fixture, which outlive the options objects made
    // inside the tests.
    bool Start(CTestOptions& options)
    {
        Thalk::COptions::SInit init;
        init.pGameConfig = m_pConfig.get();
        init.pUserFS = &m_fileSystem;
        init.pLanguages = &m_vLanguages;
        return options.Init(init);
    }
    fs::path ConfigPath() const { return m_dir / "User" / "Config.xml"; }
    std::string ReadConfig() const { return ::Test::CTempDir::ReadFile(ConfigPath()); }
    void WriteConfig(const std::string& strText) const { m_dir.WriteFile("User/Config.xml", strText); }
    // Parses the file afresh from disk, so a test sees what was saved and not what the options
    // hold in memory. Null means that the file does not load.
    std::unique_ptr<Sdk::CDataTree> LoadConfig() const
    {
        return std::unique_ptr<Sdk::CDataTree>(Sdk::CDataTreeFile::GetInstance().Load(
            nullptr, Sdk::CPath(ConfigPath().string()), Sdk::FORMAT_XML, false, false));
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    // Also an output: the multisampling and mip-map settings are read back from here after the
    // options have run.
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    // The order counts: the supported list is expected to hold French at index 1.
    std::vector<std::string> m_vLanguages = {"English", "French"};
    ::Test::COutputCapture m_output;
};
} // namespace

TEST_F(Options, AFirstRunWritesEveryDefaultTheScreenSizeAndTheSupportedLists)
{
    // The installed language matches without regard to case. One that is not among the two
    // supported, or an empty one, leaves the default Eng.
    for (const char* szInstalled : {"FRENCH", "german", ""})
    {
        // Makes every pass a first run. Removing a file that does not exist is no error here.
        fs::remove(ConfigPath());
        CTestOptions options;
        options.m_strInstallLanguage = szInstalled;
        ASSERT_TRUE(Start(options));
        options.Release();
        const std::unique_ptr<Sdk::CDataTree> pConfig = LoadConfig();
        ASSERT_NE(pConfig, nullptr);
        EXPECT_EQ(ReadConfig().rfind("<Config.xml>", 0), 0u);
        const Sdk::CDataTree* pOptions = pConfig->GetChild("Options");
        ASSERT_NE(pOptions, nullptr);
        // The size of the described screen, not the 1024x768 of the defaults.
        EXPECT_EQ(pOptions->GetChildString("Video/Resolution"), "(1600,900)");
        EXPECT_EQ(pOptions->GetChildString("Language"), std::string(szInstalled) == "FRENCH" ? "Fra" : "Eng");
        EXPECT_EQ(pOptions->GetChildString("Sound/Volumes/Music"), "0.8");
        EXPECT_EQ(pOptions->GetChildString("PostProcess/Polish/Enable"), "1");
        const Sdk::CDataTree* pSupported = pConfig->GetChild("Supported");
        ASSERT_NE(pSupported, nullptr);
        ASSERT_NE(pSupported->GetChild("Language/Value", 1), nullptr);
        EXPECT_EQ(pSupported->GetChild("Language/Value", 1)->GetString(), "French");
        EXPECT_EQ(pSupported->GetChildOrEmpty("Video/Resolution")->CountChildren("Value"), 3) << "one value per size";
        EXPECT_EQ(pSupported->GetChildOrEmpty("Video/Resolution/Value", 2)->GetString(), "(1024,768)");
        // Index 2 is the same place as (1024,768) in the list of sizes, so the two lists run in
        // parallel. That size has two modes, and their rates are joined in one value.
        EXPECT_EQ(pSupported->GetChildOrEmpty("Video/Frequency/Value", 2)->GetString(), "(60,75)");
        EXPECT_EQ(pSupported->GetChildOrEmpty("Renderer/NbBackBuffers")->CountChildren("Value"), 3);
        EXPECT_EQ(pSupported->GetChildOrEmpty("Game/RotateMiniMap/Value")->GetString(), "1");
    }
}

TEST_F(Options, ASecondStartWithNothingChangedKeepsTheFileBytesAndDate)
{
    {
        // The block ends the first object before the second start, so nothing carries over in it.
        CTestOptions options;
        ASSERT_TRUE(Start(options));
        options.Release();
    }
    const std::string strFirst = ReadConfig();
    // An old date makes a rewrite visible, and reading it back gives the value as the file system
    // stored it.
    fs::last_write_time(ConfigPath(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    const fs::file_time_type written = fs::last_write_time(ConfigPath());
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    options.Release();
    EXPECT_EQ(ReadConfig(), strFirst);
    EXPECT_EQ(fs::last_write_time(ConfigPath()), written);
    // Config.xml must be the only entry in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "User"), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(Options, AMalformedFileGetsTheDefaultsWithoutTheFirstRunValues)
{
    // A cut-off document, an empty file and bytes that are no XML at all.
    for (const char* szBroken : {"<Config.xml><Options><Video>", "", "\xff\xfe garbage"})
    {
        WriteConfig(szBroken);
        CTestOptions options;
        options.m_strInstallLanguage = "french";
        ASSERT_TRUE(Start(options)) << szBroken;
        // Although French is installed and supported, a damaged file does not count as a first
        // run. So neither the language nor the 1600x900 screen size replaces the defaults.
        EXPECT_EQ(options.GetLanguage(), "Eng");
        EXPECT_EQ(options.GetVideoResolution(), std::make_pair(1024, 768));
        options.Release();
        EXPECT_NE(LoadConfig(), nullptr);
        // Holds the text of this pass, so the copy kept by the pass before has been replaced.
        EXPECT_EQ(::Test::CTempDir::ReadFile(m_dir / "User/Config.xml.bak"), szBroken) << "kept aside";
    }
    EXPECT_FALSE(m_output.Contains("configuration file")) << ::testing::PrintToString(m_output.Texts());
}

TEST_F(Options, NewDefaultsJoinThePlayersFileAndThePlayersValuesStay)
{
    // Leaves out the resolution and the volumes, and adds a node the defaults do not know.
    WriteConfig("<Config.xml><Options><Language>Fra</Language><Video><Gamma>0.25</Gamma></Video>"
                "<Mine>kept</Mine></Options></Config.xml>");
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    EXPECT_EQ(options.GetLanguage(), "Fra");
    EXPECT_FLOAT_EQ(options.GetGamma(), 0.25F);
    EXPECT_FLOAT_EQ(options.GetMusicVolume(), 0.8F);
    EXPECT_EQ(options.GetOptionText("Mine"), "kept");
    // The missing resolution comes from the defaults. The screen size would give 1600x900.
    EXPECT_EQ(options.GetVideoResolution(), std::make_pair(1024, 768)) << "not a first run";
    options.Release();
    const std::unique_ptr<Sdk::CDataTree> pConfig = LoadConfig();
    ASSERT_NE(pConfig, nullptr);
    // The added default reaches the saved file as well as the getters.
    EXPECT_EQ(pConfig->GetChildString("Options/Sound/Volumes/Music"), "0.8");
    EXPECT_EQ(pConfig->GetChildString("Options/Video/Gamma"), "0.25");
}

// The shipped configuration holds the renderer settings that the
// multisampling and texture-quality options set: the options reach them.
TEST_F(Options, TheShippedConfigurationTakesTheRendererOptions)
{
    // The macro must be a string literal, as it is joined with the path at compile time.
    LoadDefaults(::Test::CTempDir::ReadFile(SKARVEL_PROJECT_DIR "/Data/Config.xml"));
    // The fallback -9 is no value the options write, so a missing node fails the check instead of
    // passing by chance.
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/Gb/Multisampling", -9), 1) << "the option's default";
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/MipMap", -9), 0) << "the offset of the default quality";
    WriteConfig("<Config.xml><Options><Renderer><Multisampling>4</Multisampling></Renderer>"
                "<Textures><Quality>1</Quality></Textures></Options></Config.xml>");
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/Gb/Multisampling"), 4);
    // The offset is the quality less 2: quality 1 gives -1, and 0 below gives -2.
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/MipMap"), -1);
    // The setter updates the configuration at once, without a save or a new start.
    options.SetTexturesQuality(0);
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/MipMap"), -2);
}

TEST_F(Options, ValuesAreClampedValidatedAndOnlyExistingNodesChange)
{
    // The volume, the multisampling and the quality each hold a number outside what is accepted,
    // and the video node is empty.
    WriteConfig("<Config.xml><Options><Video/><Sound><Volumes><FX>-0.2</FX></Volumes></Sound>"
                "<Renderer><Multisampling>3</Multisampling></Renderer><Textures><Quality>-1</Quality></Textures>"
                "</Options></Config.xml>");
    // These defaults hold no language, which the last check of this test depends on.
    LoadDefaults("<Game><Renderer><Gb><Multisampling>0</Multisampling></Gb><MipMap>7</MipMap></Renderer>"
                 "<Config><Options><Video><Resolution>(1024,768)</Resolution></Video>"
                 "<Sound><Volumes><Music>0.5</Music></Volumes></Sound></Options></Config></Game>");
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    EXPECT_FLOAT_EQ(options.GetFxVolume(), 0.0F) << "a stored -0.2 reads as 0";
    options.SetMusicVolume(1.5F);
    EXPECT_FLOAT_EQ(options.GetMusicVolume(), 1.0F);
    // Start may already have reported the stored 3, so the messages are cleared to count those of
    // the one call below.
    m_output.Clear();
    // 3 is not accepted and reads as 1, with exactly one message.
    EXPECT_EQ(options.GetMultisampling(), 1);
    EXPECT_EQ(m_output.Count("Invalid option !"), 1u);
    // A stored quality of -1 is returned as it is, while its mip-map offset is -2, the same as for
    // quality 0.
    EXPECT_EQ(options.GetValidTexturesQuality(), -1);
    EXPECT_EQ(options.GetMipMapOffset(), -2);
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/Gb/Multisampling"), 1) << "fed back into the configuration";
    EXPECT_EQ(m_pConfig->GetChildInt("Renderer/MipMap"), -2);
    // Qualities 0, 1 and 2 map to -2, -1 and 0. The unknown 5 falls back to -2 instead of giving
    // 3.
    for (const auto& [iQuality, iOffset] : std::vector<std::pair<int, int>>{{0, -2}, {1, -1}, {2, 0}, {5, -2}})
    {
        options.SetTexturesQuality(iQuality);
        EXPECT_EQ(options.GetMipMapOffset(), iOffset) << iQuality;
        EXPECT_EQ(m_pConfig->GetChildInt("Renderer/MipMap"), iOffset) << iQuality;
    }
    // No "Language" anywhere: the setter creates nothing.
    options.SetLanguage("Fra");
    EXPECT_EQ(options.GetDocument()->GetChild("Options/Language"), nullptr);
    options.Release();
}

TEST_F(Options, PanelHelpIsCreatedUnseenAndRemembered)
{
    {
        CTestOptions options;
        ASSERT_TRUE(Start(options));
        EXPECT_FALSE(options.IsPanelHelpSeen("FRIEND"));
        // Asking about a panel is what creates its node, with the value 0. The killed-save test
        // uses this to make its file long.
        ASSERT_NE(options.GetDocument()->GetChild("Options/PanelHelp/FRIEND"), nullptr);
        EXPECT_EQ(options.GetDocument()->GetChild("Options/PanelHelp/FRIEND")->GetString(), "0");
        options.SetPanelHelpSeen("FRIEND");
        EXPECT_TRUE(options.Save());
        EXPECT_TRUE(options.IsPanelHelpSeen("FRIEND"));
        options.Release();
    }
    // A new object on the same user folder must find the flag that the first one saved.
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    EXPECT_TRUE(options.IsPanelHelpSeen("FRIEND"));
    options.Release();
}

TEST_F(Options, TheScriptFunctionTakesTheIntegerPartOfItsNumber)
{
    Sdk::CScript script;
    // The script is up before the functions are registered and is released after the options.
    ASSERT_TRUE(script.Init(nullptr));
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    options.RegisterScriptFunctions();
    // 0.7 becomes 0 and switches the effect off, where rounding would give 1. -0.5 also becomes 0,
    // where rounding down would give -1. The effect is on by default, so each of the three calls
    // has to flip the state.
    for (const auto& [strCall, bOn] : std::vector<std::pair<std::string, bool>>{
             {"OptionsSetPolish(0.7)", false}, {"OptionsSetPolish(2)", true}, {"OptionsSetPolish(-0.5)", false}})
    {
        ASSERT_TRUE(script.RunString(strCall)) << script.GetLastError();
        EXPECT_EQ(options.GetPostProcessPolish(), bOn) << strCall;
    }
    options.Release();
    script.Release();
}

TEST_F(Options, StartUpFailuresAreReported)
{
    // The language list is left unset in the first call. The second supplies it and takes away the
    // file system instead, so each call reaches its own message.
    CTestOptions noLanguages;
    Thalk::COptions::SInit init;
    init.pGameConfig = m_pConfig.get();
    init.pUserFS = &m_fileSystem;
    EXPECT_FALSE(noLanguages.Init(init));
    EXPECT_TRUE(m_output.Contains("Invalid options languages system"));
    init.pUserFS = nullptr;
    init.pLanguages = &m_vLanguages;
    EXPECT_FALSE(noLanguages.Init(init));
    EXPECT_TRUE(m_output.Contains("user file-system"));

    CTestOptions noModes;
    // Only the adapter's modes are removed. The display still lists its four, which is not enough
    // to start.
    noModes.m_vModes.clear();
    EXPECT_FALSE(Start(noModes));

    // Modes and languages are in order again, so the missing Video node alone makes this start
    // fail.
    LoadDefaults("<Game><Config><Options><Language>Eng</Language></Options></Config></Game>");
    CTestOptions noVideo;
    EXPECT_FALSE(Start(noVideo));
    EXPECT_TRUE(m_output.Contains("Invalid configuration file. Missing node : Options/Video"));
}

// A full disk keeps the player's file as it was and the save says so.
TEST_F(Options, ASaveThatCannotBeWrittenKeepsTheOldFile)
{
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    const std::string strOld = ReadConfig();
    fs::remove(ConfigPath());
    // On Linux every write to /dev/full fails with "no space left", so the link plays the part of
    // a full disk.
    fs::create_symlink("/dev/full", ConfigPath());
    // Gives the save something new to write.
    options.SetMusicVolume(0.1F);
    m_output.Clear();
    EXPECT_FALSE(options.Save());
    EXPECT_TRUE(m_output.Contains("Could not save configuration file : "));
    fs::remove(ConfigPath());
    m_dir.WriteFile("User/Config.xml", strOld);
    // Without write permission on the folder, no file can be created, renamed or removed in it,
    // while the old one can still be read.
    fs::permissions(m_dir / "User", fs::perms::owner_read | fs::perms::owner_exec);
    const bool bSaved = options.Save();
    // Restored before any check, so that the folder can be written to and cleaned up again
    // whatever the result.
    fs::permissions(m_dir / "User", fs::perms::owner_all);
    // The superuser is not bound by permission bits, so for uid 0 the save may succeed and its
    // result is not checked.
    if (::geteuid() != 0)
    {
        EXPECT_FALSE(bSaved);
    }
    // Only a failed save is held to the old text.
    EXPECT_EQ(ReadConfig(), bSaved ? ReadConfig() : strOld);
    options.Release();
}

// A kill at any moment of a save leaves the old options or the new ones.
TEST_F(Options, KilledWhileSavingTheFileHoldsTheOldOrTheNewOptions)
{
    CTestOptions options;
    ASSERT_TRUE(Start(options));
    // Two volumes that give two different file texts, so the state on disk can be told from the
    // bytes alone.
    const float afVolumes[] = {0.25F, 0.75F};
    std::string astrTexts[2];
    for (int i = 0; i < 2; ++i)
    {
        options.SetMusicVolume(afVolumes[i]);
        // Enough options that a write takes a while.
        for (int j = 0; j < 300; ++j)
            options.IsPanelHelpSeen("Screen" + std::to_string(j));
        ASSERT_TRUE(options.Save());
        // The complete text for this volume, against which the killed saves are compared.
        astrTexts[i] = ReadConfig();
    }
    const std::array<int, 2> aiSeen = ::Test::KillMidSaves(
        [&](int i)
        {
            options.SetMusicVolume(afVolumes[i]);
            options.Save();
        },
        [&]
        {
            const std::string strNow = ReadConfig();
            // Gives the index of the matching text, or -1 for a file that is neither, such as one
            // written only in part.
            return strNow == astrTexts[0] ? 0 : (strNow == astrTexts[1] ? 1 : -1);
        });
    // At least one kill must have left a state that was counted, or the test has shown nothing.
    EXPECT_GT(aiSeen[0] + aiSeen[1], 0);
    options.Release();
}

namespace
{
// Writes each mode as text, such as "1280x1024x32@60", so that a whole list can be compared and
// printed in one check.
std::vector<std::string> Descriptions(const Thalk::COptions& options)
{
    std::vector<std::string> vstr;
    for (const auto& pMode : options.GetAvailableVideoModes())
        vstr.push_back(
            Sdk::Format("%dx%dx%d@%d", pMode->m_uiWidth, pMode->m_uiHeight, pMode->m_uiDepth, pMode->m_uiFrequency));
    return vstr;
}
} // namespace

// The strictest pass that keeps a mode decides the list; a display whose
// modes all miss the limits still gives one.
TEST_F(Options, TheAvailableModesComeFromTheStrictestPassThatKeepsOne)
{
    struct SCase
    {
        const char* szWhat;
        std::vector<SDisplayMode> vModes;
        bool bListed;
        std::vector<std::string> vExpected;
    };
    // The expected lists show how the limits give way. Being listed and the refresh rate are
    // dropped while the size still counts: 1366x768 stays out at 50 Hz too. The size is dropped
    // while the depth still counts: 800x600 at 16 bits stays out next to its 32-bit twin. A 16-bit
    // mode is taken only when there is nothing deeper.
    const std::vector<SCase> CASES = {
        {"listed and within every limit",
         {{1280, 1024, 32, 60, 0}, {1366, 768, 32, 60, 0}, {1280, 1024, 16, 60, 0}},
         true,
         {"1280x1024x32@60"}},
        {"not listed by the display", {{1280, 1024, 32, 60, 0}, {1366, 768, 32, 60, 0}}, false, {"1280x1024x32@60"}},
        {"refresh rates out of range", {{1280, 1024, 32, 50, 0}, {1366, 768, 32, 50, 0}}, true, {"1280x1024x32@50"}},
        {"sizes out of the limits",
         {{800, 600, 32, 60, 0}, {1366, 768, 32, 60, 0}, {800, 600, 16, 60, 0}},
         true,
         {"800x600x32@60", "1366x768x32@60"}},
        {"nothing deep enough", {{800, 600, 16, 60, 0}}, true, {"800x600x16@60"}},
    };
    for (const SCase& kCase : CASES)
    {
        // Every case is a first run, without a resolution left over from the one before.
        fs::remove(ConfigPath());
        CTestOptions options;
        options.m_vModes = kCase.vModes;
        // Otherwise the display goes on listing the four default modes, of which 1280x1024x32@60
        // is one.
        if (!kCase.bListed)
            options.m_vListed.clear();
        ASSERT_TRUE(Start(options)) << kCase.szWhat;
        EXPECT_EQ(Descriptions(options), kCase.vExpected) << kCase.szWhat;
        options.Release();
    }
}

TEST_F(Options, TheCurrentModeIsTheNearestAvailableOneWithThePlayersFullScreenChoice)
{
    // Neither this size nor this rate is available, and full screen is switched off against the
    // default of 1.
    WriteConfig("<Config.xml><Options><Video><Resolution>(1920,1080)</Resolution><Fullscreen>0</Fullscreen>"
                "<Frequency>70</Frequency></Video></Options></Config.xml>");
    CTestOptions options;
    options.m_vModes = {
        {1280, 1024, 32, 60, 0}, {1680, 1050, 32, 60, 0}, {1680, 1050, 32, 75, 0}, {1680, 1050, 32, 85, 0}};
    // The list was copied when the object was built, so it has to be set again after the modes.
    options.m_vListed = options.m_vModes;
    ASSERT_TRUE(Start(options));
    const Sdk::C3DVideoMode* pMode = options.GetVideoMode();
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode->m_uiWidth, 1680);
    EXPECT_EQ(pMode->m_uiHeight, 1050);
    // The differences from 70 are 10, 5 and 15 for the rates 60, 75 and 85.
    EXPECT_EQ(pMode->m_uiFrequency, 75) << "70 is nearer 75 than 60";
    // The choice of full screen is the player's and does not come from the mode that was found.
    EXPECT_FALSE(pMode->m_bFullScreen);
    // Each size appears once, although 1680x1050 has three modes.
    EXPECT_EQ(options.GetSupportedResolutions(), (std::vector<std::pair<int, int>>{{1280, 1024}, {1680, 1050}}));
    EXPECT_EQ(options.GetSupportedFrequencies({1680, 1050}), (std::vector<int>{60, 75, 85}));
    options.Release();
}

// A display that tells no refresh rate (X servers often do not) keeps the
// player's rate, which the frames then keep to.
TEST_F(Options, ADisplayWithoutRefreshRatesKeepsThePlayersRate)
{
    // One rate below and one above the default of 60, so neither result can come from the
    // defaults.
    for (const int iRate : {30, 120})
    {
        WriteConfig("<Config.xml><Options><Video><Resolution>(1024,768)</Resolution><Frequency>" +
                    std::to_string(iRate) + "</Frequency></Video></Options></Config.xml>");
        CTestOptions options;
        // A rate of 0 means that the display tells none.
        options.m_vModes = {{1024, 768, 32, 0, 0}, {1280, 1024, 32, 0, 0}};
        options.m_vListed = options.m_vModes;
        ASSERT_TRUE(Start(options)) << iRate;
        const Sdk::C3DVideoMode* pMode = options.GetVideoMode();
        ASSERT_NE(pMode, nullptr);
        EXPECT_EQ(pMode->m_uiWidth, 1024);
        // The mode found carries the player's rate in place of the 0.
        EXPECT_EQ(pMode->m_uiFrequency, static_cast<std::uint32_t>(iRate));
        options.Release();
    }
}

TEST(VideoModeDistance, OrdersTheFieldsAndKeepsTheFirstOfEqualModes)
{
    // The caller owns the mode. Those passed below as *mode(...) are temporaries that die at the
    // end of their statement, so a result that is kept must point into vpModes.
    const auto mode = [](int iWidth, int iHeight, int iDepth, int iRate, int iAdapter)
    {
        auto pMode = std::make_unique<Sdk::C3DVideoMode>();
        pMode->Init(Sdk::C3DVideoModeInit(nullptr, true, iWidth, iHeight, iDepth, iRate, iAdapter));
        return pMode;
    };
    std::vector<std::unique_ptr<Sdk::C3DVideoMode>> vpModes;
    vpModes.push_back(mode(1024, 768, 32, 60, 0));
    vpModes.push_back(mode(1024, 768, 32, 80, 0));
    vpModes.push_back(mode(1280, 768, 32, 70, 0));
    // 70 Hz wanted: 60 and 80 are as near; the first stays. The adapter
    // term is the same for every mode, so it changes nothing.
    for (int iAdapter : {0, 1})
        EXPECT_EQ(Thalk::COptions::FindNearestVideoMode(vpModes, *mode(1024, 768, 32, 70, iAdapter)), vpModes[0].get());
    // Height and depth differ equally from all three modes, and 75 is 5 away from both 80 and 70.
    // So the matching width decides for the third.
    EXPECT_EQ(Thalk::COptions::FindNearestVideoMode(vpModes, *mode(1280, 700, 16, 75, 0)), vpModes[2].get());
    // The five terms are a factor of ten apart and add up to 11111 for these two modes.
    EXPECT_FLOAT_EQ(Thalk::COptions::VideoModeDistance(*mode(0, 0, 0, 0, 0), *mode(3200, 2400, 32, 200, 10)),
                    1.0F + 10.0F + 100.0F + 1000.0F + 10000.0F);
    // A mode measured against itself gives 1111 and not 0, so the distance serves to rank modes
    // and cannot be used as a test for equality.
    EXPECT_FLOAT_EQ(Thalk::COptions::VideoModeDistance(*vpModes[0], *vpModes[0]), 1111.0F);
    ::Test::COutputCapture output;
    // An empty list gives null, so a caller has to check the result.
    EXPECT_EQ(Thalk::COptions::FindNearestVideoMode({}, *vpModes[0]), nullptr);
}

// A resolution no display has is replaced by the default, with a warning,
// in what the screen reads and in the file; a good one stays as written.
TEST_F(Options, AnInvalidResolutionTakesTheDefaultAndIsNotWrittenBack)
{
    // Blanks around the numbers and parentheses are accepted. A single number, text after the
    // closing parenthesis, a size out of range and an empty value are not.
    const std::vector<std::pair<std::string, std::pair<int, int>>> vCases = {
        {"(0,-5)", {1024, 768}},           {"(1280,1024)", {1280, 1024}},
        {" ( 1600 , 900 ) ", {1600, 900}}, {"garbage", {1024, 768}},
        {"(1280)", {1024, 768}},           {"(1280,1024)x", {1024, 768}},
        {"(99999,768)", {1024, 768}},      {"", {1024, 768}}};
    for (const auto& [strStored, kExpected] : vCases)
    {
        WriteConfig("<Config.xml><Options><Video><Resolution>" + strStored +
                    "</Resolution></Video></Options></Config.xml>");
        // Messages pile up over the passes, and a warning from an earlier case would otherwise
        // count for this one.
        m_output.Clear();
        CTestOptions options;
        ASSERT_TRUE(Start(options)) << strStored;
        EXPECT_EQ(options.GetVideoResolution(), kExpected) << strStored;
        // Derived from the expected size, so a case that stores a valid (1024,768) does not fit
        // this table: it would be expected to warn.
        const bool bReplaced = kExpected == std::make_pair(1024, 768);
        EXPECT_EQ(m_output.Contains("Invalid option Video/Resolution"), bReplaced) << strStored;
        options.Release();
        const std::unique_ptr<Sdk::CDataTree> pConfig = LoadConfig();
        ASSERT_NE(pConfig, nullptr);
        if (bReplaced)
        {
            EXPECT_EQ(pConfig->GetChildString("Options/Video/Resolution"), "(1024,768)") << strStored;
        }
    }
}

// A number the player's file holds as something else is replaced by the
// default, with a warning naming the option, in what the game reads and in
// the file; numbers, and texts whose default is a text, stay as written.
TEST_F(Options, AValueThatIsNoNumberWhereTheDefaultIsOneTakesTheDefault)
{
    // The stored text, the text expected in the file afterwards, and whether a warning is due.
    struct SCase
    {
        const char* szStored;
        const char* szKept;
        bool bReplaced;
    };
    // The whole text has to be a number. An exponent is fine, but a trailing letter, a leading
    // blank, "nan" and an empty value are replaced by the default 0.8.
    const SCase akMusic[] = {{"0.25", "0.25", false}, {"1e-1", "1e-1", false}, {"abc", "0.8", true},
                             {"0.5x", "0.8", true},   {" 0.5", "0.8", true},   {"nan", "0.8", true},
                             {"", "0.8", true}};
    for (const SCase& kCase : akMusic)
    {
        // The language and the effects volume are valid and differ from their defaults Eng and 1,
        // so they show that only the bad value is replaced.
        WriteConfig(std::string("<Config.xml><Options><Language>Fra</Language><Sound><Volumes><Music>") +
                    kCase.szStored + "</Music><FX>0</FX></Volumes></Sound></Options></Config.xml>");
        m_output.Clear();
        CTestOptions options;
        ASSERT_TRUE(Start(options)) << kCase.szStored;
        EXPECT_EQ(m_output.Contains("Invalid option Sound/Volumes/Music"), kCase.bReplaced) << kCase.szStored;
        EXPECT_FLOAT_EQ(options.GetFxVolume(), 0.0F) << kCase.szStored;
        options.Release();
        const std::unique_ptr<Sdk::CDataTree> pConfig = LoadConfig();
        ASSERT_NE(pConfig, nullptr);
        // Compared as text, so "1e-1" must come back spelled the same way and not as 0.1.
        EXPECT_EQ(pConfig->GetChildString("Options/Sound/Volumes/Music"), kCase.szKept) << kCase.szStored;
        EXPECT_EQ(pConfig->GetChildString("Options/Language"), "Fra") << kCase.szStored;
    }
}
