/*
 * Exercises the loading of FX and state-FX definitions with input that is missing, malformed,
 * cyclic or very large. The fixture writes XML into a temporary folder, has the FX manager or the
 * state-FX manager load it, then checks what was kept, what was logged and which model files were
 * found. Both managers are singletons, so a test sees whatever the last Load left in them, and the
 * order of the loads inside a test matters. Tests that need relative "Data/" paths move the
 * working directory and put it back before an assertion can end the test. The last two tests work
 * as a pair: one starts this same executable again to run the other, and compares the checksums of
 * both processes.
 */
#include "../Character/AttributeFixture.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Support/PeerProcess.h"
#include "Thalk/Game/Actors/Match/FX/FXPreload.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using CharacterTest::CAttributeFixture;
using CharacterTest::PROJECT;
using Thalk::FX;
using Thalk::FXManager;
using Thalk::StateFXManager;

// Set only around the start of the second process. Its presence alone is tested, so the value
// given to it does not matter.
constexpr const char* CHILD_VARIABLE = "SKARVEL_FX_CHECKSUM_CHILD";

// Enough markup for a passive FX to load. Bodies are appended after it, so a markup repeated in a
// body comes second in the document.
const std::string PASSIVE_HEAD = "<Category>Soin</Category><LaunchType>Passive</LaunchType>"
                                 "<EffectArea>Unity</EffectArea><Type>Pure</Type><Speed>0</Speed><Mana>0</Mana>"
                                 "<Duration>0</Duration><CoolDown>0</CoolDown>";

// Definition files written into a temporary "Data/FX/" and read from it.
class FxHostileFiles : public CAttributeFixture
{
protected:
    // Writes the list and one file per pair, then loads them. The list and the files are given
    // separately so that a test can list a name without a file, or list a name twice. The trailing
    // slash is needed because Load takes the folder as a prefix, as in "Data/FX/".
    bool LoadFxList(const std::vector<std::pair<std::string, std::string>>& vkFiles, const std::string& strList)
    {
        m_dir.WriteFile("FX/FX.xml", "<FXList>" + strList + "</FXList>");
        for (const auto& [strName, strBody] : vkFiles)
            m_dir.WriteFile("FX/" + strName + ".xml", "<FX>" + PASSIVE_HEAD + strBody + "</FX>");
        // The result tells whether the list itself could be read. Definitions that fail one by one
        // do not turn it to false, which is why the tests also check the count or look up a name.
        return FXManager::GetInstance().Load(nullptr, (m_dir / "FX").string() + "/");
    }

    const ::Test::CTempDir m_dir;
};

TEST_F(FxHostileFiles, MissingListsLeaveTheManagersEmpty)
{
    // Neither path exists. A failed load must report false and also leave a count and a checksum
    // of 0, so that nothing from an earlier load in the same process can pass for valid data.
    EXPECT_FALSE(FXManager::GetInstance().Load(nullptr, (m_dir / "Nothing").string() + "/"));
    EXPECT_EQ(FXManager::GetInstance().GetCount(), 0u);
    EXPECT_EQ(FXManager::GetInstance().GetChecksum(), 0u);
    EXPECT_FALSE(StateFXManager::GetInstance().Load(nullptr, (m_dir / "None.xml").string()));
    EXPECT_TRUE(StateFXManager::GetInstance().GetStateFXMap().empty());
}

TEST_F(FxHostileFiles, EveryDefinitionTheListLosesIsSaidInTheLog)
{
    // "NoSpeed" lacks a required markup, "Absent" has no file, "Twice" is listed twice.
    m_dir.WriteFile("FX/NoSpeed.xml", "<FX><Category>Soin</Category><LaunchType>Passive</LaunchType>"
                                      "<EffectArea>Unity</EffectArea><Type>Pure</Type><Mana>0</Mana>"
                                      "<Duration>0</Duration><CoolDown>0</CoolDown></FX>");
    // Five entries leave one definition: the first "Twice" loads, "NoSpeed" fails on its markup,
    // "Absent" has no file, the second "Twice" is a duplicate, and "a/b" is refused for its name
    // before it could point into a subfolder. The load as a whole still succeeds.
    ASSERT_TRUE(LoadFxList({{"Twice", ""}}, "<FX>Twice</FX><FX>NoSpeed</FX><FX>Absent</FX><FX>Twice</FX><FX>a/b</FX>"));
    EXPECT_EQ(FXManager::GetInstance().GetCount(), 1u);
    // The line about the definition file stops before the path, since the temporary folder's name
    // changes from run to run.
    for (const std::string strLine :
         {"FX load: Missing <Speed> markup in FX 'NoSpeed'", "FX load: Problem in NoSpeed FX initialisation",
          "FX load: NoSpeed : Problem in initialisation", "FX load: no definition file ",
          "FX load: Absent : Problem in initialisation", "FX load: Twice : Already loaded!",
          "FX load: FX name refused: a/b"})
        EXPECT_TRUE(m_game.LogHas(strLine)) << strLine;
    EXPECT_FALSE(m_game.LogHas("FX load: Twice : Problem")) << "the loaded definition is not reported";
}

TEST_F(FxHostileFiles, TheGameReadsItsDefinitionsFromTheCompiledInFilesOnly)
{
    // The project's own files are loaded first, through the folder reader, to record the names in
    // index order. That order is what the compiled-in data has to reproduce later.
    ASSERT_TRUE(StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    std::vector<std::string> vstrShipped;
    for (std::size_t i = 0; i < FXManager::GetInstance().GetCount(); ++i)
        vstrShipped.push_back(FXManager::GetInstance().GetFxByIndex(static_cast<std::int32_t>(i))->GetName());
    // A data folder on disk where the game runs, with a list of one FX and
    // a state-FX list of nothing.
    m_dir.WriteFile("Data/FX/FX.xml", "<FXList><FX>Only</FX></FXList>");
    m_dir.WriteFile("Data/FX/Only.xml", "<FX>" + PASSIVE_HEAD + "</FX>");
    m_dir.WriteFile("Data/StateFX/StateFX.xml", "<StateFXList/>");
    // The working directory belongs to the whole process, so it is kept here and restored once the
    // loads are done.
    const std::filesystem::path kWas = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    // Proves that the trap works: the relative folder does resolve to the one-FX list on disk.
    // Without this check, the compiled-in load could pass simply because the planted files were
    // never reachable.
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, Thalk::GetFxFolder())) << "the folder reader sees the disk";
    EXPECT_EQ(FXManager::GetInstance().GetCount(), 1u);
    // The two results are stored rather than asserted on the spot, because a failing ASSERT
    // returns at once and would leave the process in the temporary folder.
    const bool bStates = StateFXManager::GetInstance().LoadCompiledIn();
    const bool bFxs = FXManager::GetInstance().LoadCompiledIn();
    std::filesystem::current_path(kWas);
    EXPECT_TRUE(bStates);
    EXPECT_NE(StateFXManager::GetInstance().GetStateFX("Curse"), nullptr);
    ASSERT_TRUE(bFxs);
    std::vector<std::string> vstrRead;
    for (std::size_t i = 0; i < FXManager::GetInstance().GetCount(); ++i)
        vstrRead.push_back(FXManager::GetInstance().GetFxByIndex(static_cast<std::int32_t>(i))->GetName());
    // Comparing whole vectors checks the names, their number and their order, so indices mean the
    // same FX whichever way the data was read.
    EXPECT_EQ(vstrRead, vstrShipped);
    EXPECT_EQ(FXManager::GetInstance().GetFx("Only"), nullptr);
    EXPECT_EQ(FXManager::GetInstance().GetFxFilePath("ChestLove"), "Data/FX/ChestLove/ChestLove.xml");
}

TEST_F(FxHostileFiles, NumbersThatAreNotFiniteReadAsMissing)
{
    // Both files load, since the numbers that are not finite sit in places where a missing value
    // is allowed.
    ASSERT_TRUE(LoadFxList({{"Inf", "<CoolDown>inf</CoolDown>"},
                            {"SightNaN", "<LineOfSight>nan</LineOfSight><HeightRatio>-inf</HeightRatio>"}},
                           "<FX>Inf</FX><FX>SightNaN</FX>"));
    // The first "CoolDown" is the head's: the second one is never read.
    EXPECT_NE(FXManager::GetInstance().GetFx("Inf"), nullptr);
    // With "nan" the sight flag takes its default of true, and with "-inf" the height ratio takes
    // its default of 0, just as if the markups were absent.
    const FX* pSight = FXManager::GetInstance().GetFx("SightNaN");
    ASSERT_NE(pSight, nullptr);
    EXPECT_TRUE(pSight->m_bLineOfSight) << "a missing LineOfSight";
    EXPECT_EQ(pSight->m_fHeightRatio, 0.0f);

    // Two levels of failure are compared. A NaN timer drops only the alteration that holds it, so
    // "BadTimer" keeps its Stun, while an infinite duration drops the whole state FX. The load
    // still returns true in spite of the lost definition.
    ASSERT_TRUE(LoadStateFx(CharacterTest::StateFxElement(
                                "BadTimer", "Malediction",
                                "<State><Dg><DgMin>1</DgMin><DgMax>2</DgMax><DamageType>Magic</DamageType>"
                                "<Timer>nan</Timer></Dg></State><State><SpecificState>Stun</SpecificState></State>") +
                            "<StateFX><Name>BadDuration</Name><Logo>L</Logo><Duration><Min>inf</Min><Max>2</Max>"
                            "</Duration><StateFamily>Divers</StateFamily><StateList/></StateFX>"));
    const Thalk::StateFX* pBad = StateFXManager::GetInstance().GetStateFX("BadTimer");
    ASSERT_NE(pBad, nullptr);
    EXPECT_EQ(pBad->GetAlterations().size(), 1u) << "the damage with a NaN period fails, the flag stays";
    EXPECT_EQ(StateFXManager::GetInstance().GetStateFX("BadDuration"), nullptr);
}

TEST_F(FxHostileFiles, AStateFxModelNameThatWouldLeaveItsFoldersIsNotLookedFor)
{
    // Both files exist. Seen from "Data/StateFX/", the name "../../Outside.nif" leads to the
    // second one, so "Far" can only lack a model because its name was refused, not because the
    // file was absent.
    m_dir.WriteFile("Data/StateFX/Aura.nif", "aura");
    m_dir.WriteFile("Outside.nif", "outside");
    // State-FX models are looked up by a path relative to the working directory, so the load has
    // to run inside the temporary folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    const bool bLoaded =
        LoadStateFx(CharacterTest::StateFxElement("Near", "Divers", "", "<FXFile>Aura.nif</FXFile>") +
                    CharacterTest::StateFxElement("Far", "Divers", "", "<FXFile>../../Outside.nif</FXFile>"));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(bLoaded);
    const Thalk::StateFX* pNear = StateFXManager::GetInstance().GetStateFX("Near");
    const Thalk::StateFX* pFar = StateFXManager::GetInstance().GetStateFX("Far");
    ASSERT_TRUE(pNear && pFar);
    EXPECT_TRUE(pNear->m_bHasFXFile);
    EXPECT_EQ(pNear->GetFXFile(), "Data/StateFX/Aura.nif");
    EXPECT_FALSE(pFar->m_bHasFXFile);
    EXPECT_EQ(pFar->GetFXFile(), "");
}

TEST_F(FxHostileFiles, HugeListsAndHugeWeightsStayBounded)
{
    // A float holds about 3.4e38 at most, so the sum of just two weights of 3e38 already overflows
    // to infinity. Dividing by that total would turn each weight into 0.
    std::string strRows;
    for (int i = 0; i < 20000; ++i)
        strRows += "<Summon><Type>Monster</Type><Name>M" + std::to_string(i) + "</Name><Proba>3e38</Proba></Summon>";
    std::string strList;
    // Builds 2000 entries: "Huge" a thousand times, of which only the first may count, and a
    // thousand names without a file.
    for (int i = 0; i < 1000; ++i)
        strList += "<FX>Huge</FX><FX>Gone" + std::to_string(i) + "</FX>";
    ASSERT_TRUE(LoadFxList({{"Huge", "<SummonList>" + strRows + "</SummonList>"}}, strList));
    EXPECT_EQ(FXManager::GetInstance().GetCount(), 1u);
    const FX* pHuge = FXManager::GetInstance().GetFx("Huge");
    ASSERT_NE(pHuge, nullptr);
    ASSERT_EQ(pHuge->m_vkSummons.size(), 20000u);
    EXPECT_EQ(pHuge->m_vkSummons.front().m_fProba, 3e38f) << "an overflowing total divides nothing";
    // The weights stay undivided, so the first row alone covers a draw of 1.0 and M0 is picked.
    EXPECT_EQ(pHuge->PickSummon(1.0f)->m_strName, "M0");
}

TEST_F(FxHostileFiles, SuccessAndFailureCyclesEndTheWalks)
{
    // The links form loops on purpose: A fails into itself, A and B succeed into each other,
    // A_Result leads back to B, and Self names itself in its Random and its SubFX. Loading, the
    // text passes and the walks below must all come to an end.
    ASSERT_TRUE(LoadFxList(
        {{"A", "<Random><Success>B</Success><Failure>A</Failure></Random>"
               "<DataShow><FX><Success>Random</Success></FX></DataShow>"},
         {"B", "<Random><Proba>40</Proba><Success>A</Success><Failure>Self</Failure></Random>"
               "<DataShow><Data>Random</Data></DataShow>"},
         {"A_Result", "<Random><Success>B</Success></Random>"},
         {"Self", "<MainFile>Missing.nif</MainFile><Random><Success>Self</Success></Random><SubFX><Name>Self</Name>"
                  "<Data>Random</Data></SubFX>"}},
        "<FX>A</FX><FX>B</FX><FX>A_Result</FX><FX>Self</FX>"));
    const FXManager& kManager = FXManager::GetInstance();
    std::vector<const FX*> vList;
    // The list starts empty and is filled by the walk, which has to recognise an FX it already
    // holds to stop on these loops. A_Result is expected directly after A, ahead of the B that A
    // names as its success.
    Thalk::CollectLinkedFx(vList, kManager.GetFx("A"), kManager);
    std::vector<std::string> vstrNames;
    for (const FX* pFx : vList)
        vstrNames.push_back(pFx->GetName());
    EXPECT_EQ(vstrNames, (std::vector<std::string>{"A", "A_Result", "B", "Self"})) << "depth first, each once";
    // A shows the "Random" text of its success FX. That is B, whose Proba is 40, and the text is
    // stored under the "Success_" prefix.
    EXPECT_EQ(kManager.GetFx("A")->GetDataTexts().at("Success_Random"), "40");

    // Each set mixes in a name its manager does not know. Such names must be consumed like the
    // others, or they would stay pending for good.
    std::set<std::string> kPending = {"Self", "Unknown"};
    std::set<std::string> kStates = {"NotLoaded"};
    const std::set<std::string> kFiles =
        Thalk::CollectPendingPreloadFiles(kPending, kStates, kManager, StateFXManager::GetInstance());
    EXPECT_TRUE(kPending.empty());
    EXPECT_TRUE(kStates.empty());
    EXPECT_EQ(kFiles.size(), 1u) << "the empty model of Self's missing Main";
}

TEST_F(FxHostileFiles, AlterationTextsFollowTheirAttributeOrCurse)
{
    // Each row loads one state and asks it for one text. The sign is dropped, so -0.5 reads "0.5",
    // and "Ar" is shown without decimals, so -12.4 reads "12". Some rows ask a bonus or a curse
    // for a name that is not its own and still get its value, while a state with no number gives
    // an empty text.
    const struct
    {
        const char* szState;
        const char* szData;
        const char* szText;
    } akCases[] = {
        {"<Bonus><Name>VD</Name><Value>-0.5</Value></Bonus>", "VD", "0.5"},
        {"<Bonus><Name>Ar</Name><Value>-12.4</Value></Bonus>", "Ar", "12"},
        {"<Bonus><Name>Ar</Name><Value>12</Value></Bonus>", "DgMin", "12"},
        {"<Dg><DgMin>3</DgMin><DgMax>4</DgMax><DamageType>Magic</DamageType><Timer>2</Timer></Dg>", "DgMin", "3"},
        {"<Dg><DgMin>3</DgMin><DgMax>4</DgMax><DamageType>Magic</DamageType><Timer>2</Timer></Dg>", "Timer", "2"},
        {"<Curse><CursedAttribute>DeathCursePV</CursedAttribute><Value>7</Value></Curse>", "MoveCurseMana", "7"},
        {"<SideAttackCapacity><SideConcerned>Back</SideConcerned><DgMinMultiplier>2</DgMinMultiplier>"
         "</SideAttackCapacity>",
         "DgMinMultiplier", "2.0"},
        {"<SpecificState>Stun</SpecificState>", "Timer", ""},
        {"<SpecificState>Stun</SpecificState>", "Anything", ""},
    };
    for (const auto& kCase : akCases)
    {
        // Every round loads a fresh definition under the same name "S", so the pointer fetched
        // below is valid for that round only.
        ASSERT_TRUE(LoadStateFx(
            CharacterTest::StateFxElement("S", "Divers", std::string("<State>") + kCase.szState + "</State>")));
        const Thalk::StateFX* pState = StateFXManager::GetInstance().GetStateFX("S");
        ASSERT_NE(pState, nullptr);
        EXPECT_EQ(pState->GetDataText(kCase.szData), kCase.szText) << kCase.szState << " " << kCase.szData;
    }
}

// Run alone in a second process by the test below: prints both data checksums.
TEST(FxChecksumChild, PrintsTheDataChecksumsOfTheShippedDefinitions)
{
    // In an ordinary run of the whole suite this test is skipped. It does its work only in the
    // process where the variable is set.
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "the second process of FxChecksums";
    ASSERT_TRUE(StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    // The wording and the order, FX first and state FX second, must match the line that the parent
    // test builds.
    std::printf("checksums %08x %08x\n", FXManager::GetInstance().GetChecksum(),
                StateFXManager::GetInstance().GetChecksum());
    std::fflush(stdout);
    FXManager::Destroy();
    StateFXManager::Destroy();
}

TEST(FxChecksums, TwoProcessesLoadingTheShippedDefinitionsHoldTheSameChecksums)
{
    // Same two loads in the same order as in the child, so that a difference in the checksums can
    // only come from the process itself.
    ASSERT_TRUE(StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    char szLine[64];
    std::snprintf(szLine, sizeof(szLine), "checksums %08x %08x", FXManager::GetInstance().GetChecksum(),
                  StateFXManager::GetInstance().GetChecksum());
    FXManager::Destroy();
    StateFXManager::Destroy();

    // On Linux this link names the running executable, so the child runs exactly the same build
    // whatever the working directory is.
    const std::string strSelf = std::filesystem::read_symlink("/proc/self/exe").string();
    // Set before the child is started so that the child inherits it, and removed right after so
    // that it does not linger in this process.
    setenv(CHILD_VARIABLE, "1", 1);
    ::Test::CPeerProcess kChild({strSelf, "--gtest_filter=FxChecksumChild.*"});
    unsetenv(CHILD_VARIABLE);
    // A negative exit code stands for a child that is still running. It is polled every 20 ms for
    // at most 30 seconds, so a child that hangs makes the test fail instead of blocking it.
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (kChild.ExitCode() < 0 && std::chrono::steady_clock::now() < tEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Collects what the child has printed once the wait is over, before the output is searched for
    // the expected line.
    kChild.Read();
    EXPECT_EQ(kChild.ExitCode(), 0) << kChild.Output();
    EXPECT_TRUE(kChild.Said(szLine)) << szLine << " against " << kChild.Output();
}
} // namespace
