/*
 * Covers how an FX definition becomes sub-effect records, display texts, launched actors, actor
 * classes and a summon table. The base fixture moves into a temporary folder that holds
 * "Data/FX/", because models and lists are looked up by relative paths, and its Load helper parses
 * a single definition without the manager. Tests about links between several FX write a list and
 * load it through the FX manager singleton instead. Launch tests plug a recording creator into
 * that manager and must unplug it afterwards. The random draw of a summon is checked against a
 * twin generator that has to advance in step.
 */
#include "../Character/AttributeFixture.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/FXClassTable.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using CharacterTest::CAttributeFixture;
using Thalk::CFxLaunchInfo;
using Thalk::FX;
using Thalk::FXManager;

// The LaunchType is left out because Load adds it for each test. The values differ from one
// another, and the Concentration of 0.5 comes back later as the phase time of launched actors.
const std::string REQUIRED = "<Category>Degat</Category><EffectArea>Unity</EffectArea>"
                             "<Type>Magic</Type><Speed>1</Speed><Mana>2</Mana><Duration>3</Duration>"
                             "<CoolDown>4</CoolDown><Concentration>0.5</Concentration><Range>6</Range>"
                             "<Target>Ennemies</Target>";

// The required markups of a passive FX, which needs no phase times nor target.
const std::string PASSIVE_HEAD = "<Category>Soin</Category><LaunchType>Passive</LaunchType>"
                                 "<EffectArea>Unity</EffectArea><Type>Pure</Type><Speed>0</Speed><Mana>0</Mana>"
                                 "<Duration>0</Duration><CoolDown>0</CoolDown>";

// Definitions read inside a temporary folder that holds "Data/FX/", so the
// model files' rule finds what the test put there.
class FxSubEffects : public CAttributeFixture
{
protected:
    // Own.nif exists both in the folder of the FX "Bolt" and in the reservoir, which lets a test
    // see which of the two is preferred. Shared.nif exists in the reservoir only.
    FxSubEffects() : m_previous(std::filesystem::current_path())
    {
        m_dir.WriteFile("Data/FX/Bolt/Own.nif", "own");
        m_dir.WriteFile("Data/FX/Reservoir_FX/Shared.nif", "shared");
        m_dir.WriteFile("Data/FX/Reservoir_FX/Own.nif", "reservoir copy");
        std::filesystem::current_path(m_dir.Path());
    }
    // Leaves the folder before the members are destroyed, so the process is not standing in the
    // temporary directory when its object goes away.
    ~FxSubEffects() override { std::filesystem::current_path(m_previous); }

    // Parses one definition outside the manager and hands its ownership to the caller. The name is
    // not just a label: it selects the folder "Data/FX/<name>/" where models are searched first.
    // Each call overwrites the same Doc.xml.
    std::unique_ptr<FX> Load(const std::string& strBody, const std::string& strLaunch = "Target",
                             const std::string& strName = "Bolt")
    {
        const std::string strPath =
            m_dir.WriteFile("Doc.xml", "<FX><LaunchType>" + strLaunch + "</LaunchType>" + REQUIRED + strBody + "</FX>")
                .string();
        // The tree is only needed while the FX reads it and is freed when this helper returns.
        const std::unique_ptr<Sdk::CDataTree> pRoot(
            Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, Sdk::CPath(strPath), false, false));
        auto pFx = std::make_unique<FX>(strName);
        // A failure is recorded but the FX is returned all the same, so callers get a pointer they
        // can use even when the definition did not load.
        EXPECT_TRUE(pRoot && pFx->Load(pRoot.get()));
        return pFx;
    }

    // Gives the expected names the type of the FX's own sets. The parentheses of the call also
    // keep the commas of the list from splitting the arguments of the test macros.
    static std::set<std::string> Set(std::initializer_list<std::string> kNames) { return kNames; }

    const ::Test::CTempDir m_dir;
    const std::filesystem::path m_previous;
};

TEST_F(FxSubEffects, TheMainFileAloneMakesTheMainPieceOfTheConcentration)
{
    // No SubFXs block is given: the record "Main" is made from MainFile alone, placed in the world
    // because the launch type is "Target".
    const auto pFx = Load("<Incantation>0</Incantation><MainFile>Own.nif</MainFile>");
    ASSERT_EQ(pFx->GetSubFxInfos().size(), 1u);
    const CFxLaunchInfo& kMain = pFx->GetSubFxInfos().at("Main");
    EXPECT_TRUE(kMain.m_bMain);
    EXPECT_EQ(kMain.m_iPosition, FX::ATTACH_WORLD);
    EXPECT_EQ(pFx->GetConcentrationSubFx(), Set({"Main"}));
    EXPECT_TRUE(pFx->GetIncantationSubFx().empty());
}

TEST_F(FxSubEffects, TheThreeFilesStartTogetherWithoutIncantationAndApartWithOne)
{
    const std::string strFiles = "<AppearanceFile>Shared.nif</AppearanceFile><MainFile>Own.nif</MainFile>"
                                 "<DeathFile>Shared.nif</DeathFile>";
    // With no incantation there is no earlier phase for the appearance piece, so "Start" joins
    // "Main" in the concentration. "End" is in neither starting set, since it is reached only as
    // the follow-up of "Main".
    const auto pInstant = Load("<Incantation>0</Incantation>" + strFiles);
    EXPECT_EQ(pInstant->GetSubFxInfos().size(), 3u);
    EXPECT_EQ(pInstant->GetSubFxInfos().at("Main").m_kNext, Set({"End"}));
    EXPECT_EQ(pInstant->GetConcentrationSubFx(), Set({"Main", "Start"}));
    EXPECT_TRUE(pInstant->GetIncantationSubFx().empty());

    // An incantation of 1.5 gives "Start" a phase of its own, and "Main" is left alone in the
    // concentration.
    const auto pCast = Load("<Incantation>1.5</Incantation>" + strFiles);
    EXPECT_EQ(pCast->GetIncantationSubFx(), Set({"Start"}));
    EXPECT_EQ(pCast->GetConcentrationSubFx(), Set({"Main"}));
    EXPECT_FALSE(pCast->GetSubFxInfos().at("Start").m_bMain);
}

TEST_F(FxSubEffects, ModelsComeFromTheFxFolderThenTheReservoirElseTheEmptyModel)
{
    // Four outcomes in one definition: a file in the FX's own folder, one in the reservoir, one
    // that is nowhere, and one whose name climbs out of its folder. The last one does point to an
    // existing file, so getting the empty model shows that the name itself was refused.
    const auto pFx = Load("<Incantation>0</Incantation><SubFXs>"
                          "<FX><Name>Main</Name><File>Own.nif</File></FX>"
                          "<FX><Name>Spark</Name><File>Shared.nif</File></FX>"
                          "<FX><Name>Lost</Name><File>Nowhere.nif</File></FX>"
                          "<FX><Name>Escape</Name><File>../Bolt/Own.nif</File></FX>"
                          "</SubFXs>");
    const auto& kInfos = pFx->GetSubFxInfos();
    EXPECT_EQ(kInfos.at("Main").GetFile(), "Data/FX/Bolt/Own.nif") << "the FX's own folder first";
    EXPECT_EQ(kInfos.at("Spark").GetFile(), "Data/FX/Reservoir_FX/Shared.nif");
    EXPECT_EQ(kInfos.at("Lost").GetFile(), "Data/FX/Reservoir_FX/FxEmpty.nif");
    EXPECT_EQ(kInfos.at("Escape").GetFile(), "Data/FX/Reservoir_FX/FxEmpty.nif") << "no path leaves the folders";
}

TEST_F(FxSubEffects, ElementsGiveTheirPlaceStartAndFollowers)
{
    // Two elements differ only by the case of their name and must stay two records. The last one
    // has an empty name, so its request to start the incantation must be dropped along with it.
    const auto pFx = Load("<Incantation>1</Incantation><SubFXs>"
                          "<FX><Name>Start</Name><File>Shared.nif</File></FX>"
                          "<FX><Name>main</Name><Position>body</Position><Start>Concentration</Start></FX>"
                          "<FX><Name>Main</Name><Position>Hand_R</Position><OnEntity>target</OnEntity>"
                          "<Rotation>1</Rotation><Next>Hit</Next><Next>Smoke</Next><Start>Concentration</Start></FX>"
                          "<FX><Name></Name><Start>Incantation</Start></FX>"
                          "</SubFXs>");
    const auto& kInfos = pFx->GetSubFxInfos();
    ASSERT_EQ(kInfos.size(), 3u) << "an unnamed element is skipped";
    EXPECT_EQ(pFx->GetIncantationSubFx(), Set({"Start"})) << "\"Start\" starts the incantation by its name";
    EXPECT_EQ(pFx->GetConcentrationSubFx(), Set({"Main", "main"}));
    EXPECT_FALSE(kInfos.at("main").m_bMain) << "the main piece's name is case-sensitive";
    // Place names are matched whatever their case, so "body" is found. A name outside the known
    // places, such as "Hand_R" below, is kept as the name of a dummy to attach to.
    EXPECT_EQ(kInfos.at("main").m_iPosition, 1) << "Body";
    const CFxLaunchInfo& kMain = kInfos.at("Main");
    EXPECT_TRUE(kMain.m_bMain);
    EXPECT_EQ(kMain.m_iPosition, FX::ATTACH_DUMMY_NAME);
    EXPECT_EQ(kMain.m_strDummyName, "Hand_R");
    // "target" gives 1. The "Start" piece, which has no OnEntity markup, gets 2 instead.
    EXPECT_EQ(kMain.m_iOnEntity, 1);
    EXPECT_TRUE(kMain.m_bRotation);
    EXPECT_EQ(kMain.m_kNext, Set({"Hit", "Smoke"}));
    EXPECT_EQ(kInfos.at("Start").m_iOnEntity, 2) << "Unknown";
}

// The pieces that start with a piece and after it, each counted as often as
// it starts; a name no piece has starts nothing. A cycle counts past 100.
std::size_t CountLaunches(const FX& kFx, const std::string& strPiece, int iDepth = 0)
{
    const auto it = kFx.GetSubFxInfos().find(strPiece);
    if (it == kFx.GetSubFxInfos().end())
        return 0;
    // The piece itself counts as one start, and each of its follow-ups adds its own total.
    std::size_t uiCount = 1;
    // Ends the recursion on a loop that was not cut. A piece naming only itself would count one
    // start at each depth from 0 to 101, which makes 102.
    if (iDepth > 100)
        return uiCount;
    for (const std::string& strNext : it->second.m_kNext)
        uiCount += CountLaunches(kFx, strNext, iDepth + 1);
    return uiCount;
}

TEST_F(FxSubEffects, FollowUpsThatNameEachOtherOrMultiplyAreCutAtTheLoad)
{
    // Writes one sub-effect element with its follow-ups in the given order.
    auto Piece = [](const std::string& strName, const std::vector<std::string>& vstrNext)
    {
        std::string strXml = "<FX><Name>" + strName + "</Name>";
        for (const std::string& strNext : vstrNext)
            strXml += "<Next>" + strNext + "</Next>";
        return strXml + "</FX>";
    };
    // Twenty layers of two pieces, each naming both of the next layer: 2^20 starts.
    std::string strLayers = Piece("Main", {"L1a", "L1b"});
    // Layer 20 names pieces of a layer 21 that does not exist, so the growth ends there. Uncut,
    // the count from "Main" would be 1 + 2 + 4 up to 2^20, which is 2^21 - 1 = 2097151 starts.
    for (int i = 1; i <= 20; ++i)
        for (const char* szSide : {"a", "b"})
            strLayers += Piece("L" + std::to_string(i) + szSide,
                               {"L" + std::to_string(i + 1) + "a", "L" + std::to_string(i + 1) + "b"});
    // The last field tells whether the load is expected to remove follow-ups. Rows where it is
    // false also check that nothing was removed.
    struct CCase
    {
        const char* m_szName;
        std::string m_strPieces;
        bool m_bCut;
    };
    const CCase akCases[] = {
        {"each other", Piece("Main", {"Hit", "Smoke"}) + Piece("Hit", {"Main", "Smoke"}) + Piece("Smoke", {"Hit"}),
         true},
        {"itself", Piece("Main", {"Main"}), true},
        {"layers", strLayers, true},
        {"a plain chain", Piece("Main", {"Hit", "Smoke"}) + Piece("Hit", {"Smoke"}) + Piece("Smoke", {"Gone"}), false},
    };
    for (const CCase& k : akCases)
    {
        const auto pFx = Load("<Incantation>0</Incantation><SubFXs>" + k.m_strPieces + "</SubFXs>");
        // The limit is checked from each piece and not only from "Main", because any of them may
        // be the one a launch begins with.
        for (const auto& kPiece : pFx->GetSubFxInfos())
            EXPECT_LE(CountLaunches(*pFx, kPiece.first), FX::MAX_FOLLOW_UP_LAUNCHES)
                << k.m_szName << " " << kPiece.first;
        if (!k.m_bCut)
        {
            EXPECT_EQ(pFx->GetSubFxInfos().at("Main").m_kNext, Set({"Hit", "Smoke"})) << k.m_szName;
            // "Main" counts 1, "Hit" counts 2 with the "Smoke" it starts, and the "Smoke" started
            // directly by "Main" counts 1, which makes 4. "Gone" has no record and adds nothing.
            EXPECT_EQ(CountLaunches(*pFx, "Main"), 4u) << k.m_szName;
        }
    }
    // A piece naming itself keeps no follow-up.
    EXPECT_TRUE(Load("<Incantation>0</Incantation><SubFXs>" + Piece("Main", {"Main"}) + "</SubFXs>")
                    ->GetSubFxInfos()
                    .at("Main")
                    .m_kNext.empty());
}

TEST_F(FxSubEffects, AnActivableFxAttachesItsPiecesToTheActorByDefault)
{
    // Neither a Position nor a file is given. The same element under the "Target" launch type
    // would be placed in the world, so the default depends on the launch type.
    const auto pFx = Load("<Incantation>0</Incantation><SubFXs><FX><Name>Main</Name></FX></SubFXs>", "Activable");
    EXPECT_EQ(pFx->GetSubFxInfos().at("Main").m_iPosition, FX::ATTACH_ACTOR);
}

TEST_F(FxSubEffects, EveryPieceOfTheRecordEntersTheChecksum)
{
    const std::string strBody = "<Incantation>0</Incantation><SubFXs><FX><Name>Main</Name><File>Own.nif</File>"
                                "<Next>End</Next></FX></SubFXs>";
    // Runs one FX through a checksum that starts from the same seed every time, so that two
    // results can be compared.
    const auto Crc = [](const FX& kFx)
    {
        Thalk::CSyncChecksum kChecksum(0xFFFFFFFFu);
        kFx.UpdateCrc(kChecksum);
        return kChecksum.GetValue();
    };
    const std::uint32_t uiBase = Crc(*Load(strBody));
    // Two objects loaded separately from the same text must agree, otherwise the differences
    // checked below would prove nothing.
    EXPECT_EQ(Crc(*Load(strBody)), uiBase);
    // Each change touches one field of the piece: its rotation, its follow-ups, the entity it sits
    // on and its place.
    for (const std::string& strChanged :
         {std::string("<Rotation>1</Rotation>"), std::string("<Next>Other</Next>"),
          std::string("<OnEntity>Caster</OnEntity>"), std::string("<Position>Head</Position>")})
    {
        std::string strBodyChanged = strBody;
        // The first closing tag in the body is that of the "Main" element, so the added markup
        // lands inside the piece and not after the list.
        strBodyChanged.insert(strBodyChanged.find("</FX>"), strChanged);
        EXPECT_NE(Crc(*Load(strBodyChanged)), uiBase) << strChanged;
    }
}

// The data texts of an FX and the two passes that complete them.
class FxDataTexts : public FxSubEffects
{
};

TEST_F(FxDataTexts, OwnTextsAreAbsoluteExceptTheLifeCost)
{
    // DgMin -5 shows as 5 and DgMax 7.6 rounds to 8, while the life cost keeps its sign. Speed is
    // asked for but gives an empty text, and a Concentration of 0.5 shows as 0.
    const auto pFx = Load("<Incantation>0</Incantation><Dg><DgMin>-5</DgMin><DgMax>7.6</DgMax></Dg>"
                          "<LifeCost>-5</LifeCost>"
                          "<DataShow><Data>DgMin</Data><Data>DgMax</Data><Data>LifeCost</Data><Data>Speed</Data>"
                          "<Data>Concentration</Data></DataShow>");
    const std::map<std::string, std::string> kExpected = {
        {"DgMin", "5"}, {"DgMax", "8"}, {"LifeCost", "-5"}, {"Speed", ""}, {"Concentration", "0"}};
    // The whole map is compared, so a text that DataShow did not ask for would fail the test as
    // well.
    EXPECT_EQ(pFx->GetDataTexts(), kExpected);
    EXPECT_EQ(pFx->GetDataText("StateFXDurationMax"), "") << "no state FX list";
    EXPECT_EQ(pFx->GetDataText("dgmin"), "") << "names are exact";
}

TEST_F(FxDataTexts, TheManagersPassesCopyTheTextsOfTheFxItNames)
{
    // Burn is loaded ahead of the FX list because Roll shows its Timer. The "2" expected under
    // "State_Timer" comes from this definition and not from Roll.
    ASSERT_TRUE(LoadStateFx("<StateFX><Name>Burn</Name><Logo>B</Logo><Duration><Min>1</Min><Max>1</Max></Duration>"
                            "<StateFamily>Malediction</StateFamily><StateList><State><Dg><DgMin>3</DgMin>"
                            "<DgMax>4</DgMax><DamageType>Magic</DamageType><Timer>2</Timer></Dg></State>"
                            "</StateList></StateFX>"));
    m_dir.WriteFile("Data/FX/FX.xml", "<FXList><FX>Roll</FX><FX>Win</FX><FX>Lose</FX></FXList>");
    // Roll asks for texts of its own, of a state FX, of its success and failure FX, and of a named
    // sub-effect. Some requests have no answer: Win shows no DgMin and no Duration.
    m_dir.WriteFile("Data/FX/Roll.xml",
                    "<FX>" + PASSIVE_HEAD +
                        "<Random><Proba>30</Proba><Success>Win</Success><Failure>Lose</Failure></Random>"
                        "<StateFXList><Duration><Min>2</Min><Max>4</Max></Duration><StateFX><Name>Burn</Name>"
                        "<Affected>Target</Affected></StateFX></StateFXList>"
                        "<DataShow><StateFX><Name>Burn</Name><Data>Timer</Data></StateFX><Data>Random</Data>"
                        "<Data>StateFXDurationMax</Data>"
                        "<FX><Success>DgMax</Success><Failure>DgMin</Failure></FX><FX><Failure>DgMin</Failure></FX>"
                        "<FX><Success>Duration</Success></FX></DataShow>"
                        "<SubFX><Name>Lose</Name><Data>DgMin</Data></SubFX></FX>");
    // Win lies in a folder of its own and Lose directly under "Data/FX/". Both layouts must be
    // found, as the two path checks below confirm.
    m_dir.WriteFile("Data/FX/Win/Win.xml", "<FX>" + PASSIVE_HEAD +
                                               "<Dg><DgMin>10</DgMin><DgMax>20</DgMax></Dg>"
                                               "<DataShow><Data>DgMax</Data></DataShow></FX>");
    // Lose has to show DgMin itself: what is copied to Roll is the text of the other FX, not its
    // raw value.
    m_dir.WriteFile("Data/FX/Lose.xml",
                    "<FX>" + PASSIVE_HEAD + "<Dg><DgMin>1</DgMin></Dg><DataShow><Data>DgMin</Data></DataShow></FX>");
    ASSERT_TRUE(FXManager::GetInstance().Load(nullptr, "Data/FX/"));
    EXPECT_EQ(FXManager::GetInstance().GetFxFilePath("Win"), "Data/FX/Win/Win.xml");
    EXPECT_EQ(FXManager::GetInstance().GetFxFilePath("Lose"), "Data/FX/Lose.xml");
    const FX* pRoll = FXManager::GetInstance().GetFx("Roll");
    ASSERT_NE(pRoll, nullptr);
    // The prefix tells the source: "State_" for Burn's Timer, "Success_" for Win's DgMax of 20,
    // "Failure_" for Lose's DgMin of 1, and "SubFX_" for the same text reached by the sub-effect's
    // name. Texts without a prefix are Roll's own: its Proba of 30 and its longest state duration
    // of 4.
    const std::map<std::string, std::string> kExpected = {{"State_Timer", "2"},        {"Random", "30"},
                                                          {"StateFXDurationMax", "4"}, {"Success_DgMax", "20"},
                                                          {"Failure_DgMin", "1"},      {"SubFX_DgMin", "1"}};
    EXPECT_EQ(pRoll->GetDataTexts(), kExpected) << "Win has no DgMin text: no Success_DgMin, no Success_Duration";
}

// Records the actors a launch asks for, and refuses the sub-effects named "Refused".
class CCreatorDouble : public Thalk::IFxActorCreator
{
public:
    // Common path of the four launch methods. A null result stands for a launch that was refused,
    // and otherwise the creator keeps the actor and hands out a plain pointer to it.
    Thalk::FXActor* Make(const CFxLaunchInfo& kInfo, Thalk::CCharacter* pLauncher, const FX& kFx,
                         const Thalk::FxParams::IFXParameter& kParameter)
    {
        if (!kParameter.IsValid() || kInfo.m_strFile.find("Refused") != std::string::npos)
            return nullptr;
        auto pActor = std::make_unique<Thalk::FXActor>();
        // The FX and the launcher are set before the parameter is applied, so that ApplyTo meets
        // an actor that already knows both.
        pActor->SetFx(&kFx);
        pActor->SetLauncher(pLauncher);
        // The actor is moved into the list here, so from now on it has to be reached through the
        // list: the local pointer is empty.
        m_vpActors.push_back(std::move(pActor));
        kParameter.ApplyTo(*m_vpActors.back(), &kFx);
        // Kept beside the actors, in the same order, because a test wants to see the duration the
        // manager passed for the phase.
        m_vfPhaseTimes.push_back(kParameter.m_fPhaseTime);
        return m_vpActors.back().get();
    }
    Thalk::FXActor* LaunchFxOnArea(const CFxLaunchInfo& kInfo, Thalk::CCharacter* pLauncher, const FX& kFx,
                                   const Thalk::FxParams::CFxParameter_Area& kParameter) override
    {
        return Make(kInfo, pLauncher, kFx, kParameter);
    }
    Thalk::FXActor* LaunchFxOnCharacter(const CFxLaunchInfo& kInfo, Thalk::CCharacter* pLauncher, const FX& kFx,
                                        const Thalk::FxParams::CFxParameter_Character& kParameter) override
    {
        return Make(kInfo, pLauncher, kFx, kParameter);
    }
    // Takes the general parameter type, unlike the other three launches, which each have a type of
    // their own.
    Thalk::FXActor* LaunchFxOnMeca(const CFxLaunchInfo& kInfo, Thalk::CCharacter* pLauncher, const FX& kFx,
                                   const Thalk::FxParams::IFXParameter& kParameter) override
    {
        return Make(kInfo, pLauncher, kFx, kParameter);
    }
    Thalk::FXActor* LaunchFxOnSelf(const CFxLaunchInfo& kInfo, Thalk::CCharacter* pLauncher, const FX& kFx,
                                   const Thalk::FxParams::CFxParameter_Self& kParameter) override
    {
        return Make(kInfo, pLauncher, kFx, kParameter);
    }

    // Owns the actors. They are held by pointer, so a test may keep a reference to one while later
    // launches make the list grow.
    std::vector<std::unique_ptr<Thalk::FXActor>> m_vpActors;
    std::vector<float> m_vfPhaseTimes;
};

class FxLaunch : public FxSubEffects
{
protected:
    // The manager is a singleton that holds only the address of the creator, which belongs to this
    // fixture.
    FxLaunch() { FXManager::GetInstance().SetActorCreator(&m_kCreator); }
    // The address must be withdrawn here, since the creator is destroyed with the fixture while
    // the manager may live on.
    ~FxLaunch() override { FXManager::GetInstance().SetActorCreator(nullptr); }

    CCreatorDouble m_kCreator;
};

TEST_F(FxLaunch, EverySubEffectOfThePhaseGetsItsActor)
{
    // Two pieces start in the concentration, so one launch has to ask for two actors.
    auto pFx = Load("<Incantation>0</Incantation><SubFXs><FX><Name>Main</Name><Start>Concentration</Start></FX>"
                    "<FX><Name>Aura</Name><Start>Concentration</Start><File>Shared.nif</File></FX></SubFXs>",
                    "Passive");
    Thalk::CCharacter* pLauncher = Fighter();
    ASSERT_NE(pLauncher, nullptr);
    FXManager& kManager = FXManager::GetInstance();
    // The first argument is the phase: 1 launches the concentration set and 0 the incantation set.
    EXPECT_TRUE(kManager.LaunchOnSelf(1, pLauncher, pFx.get()));
    ASSERT_EQ(m_kCreator.m_vpActors.size(), 2u);
    EXPECT_EQ(m_kCreator.m_vpActors[0]->GetTargetKind(), Thalk::FX_TARGET_SELF_PASSIVE);
    EXPECT_EQ(m_kCreator.m_vpActors[0]->GetTarget().GetCharacter(), pLauncher);
    // Both actors receive the 0.5 of the Concentration markup as their phase time.
    EXPECT_EQ(m_kCreator.m_vfPhaseTimes, (std::vector<float>{0.5f, 0.5f})) << "the Concentration";

    // Puts a name straight into the starting set, which gives the launch a piece that has no
    // record.
    pFx->m_kConcentrationSubFx.insert("Ghost");
    EXPECT_FALSE(kManager.LaunchOnSelf(1, pLauncher, pFx.get())) << "a name without record is skipped";
    // The result is false because of the unknown name, yet the two valid pieces were launched
    // again: 2 + 2 = 4 actors. A false result therefore does not mean that nothing was started.
    EXPECT_EQ(m_kCreator.m_vpActors.size(), 4u);
    // The FX has no incantation piece, and a phase with nothing to start counts as a success.
    EXPECT_TRUE(kManager.LaunchOnSelf(0, pLauncher, pFx.get())) << "an empty incantation set";
}

TEST_F(FxLaunch, TheParameterOfTheTargetKindPlacesTheActor)
{
    // SpawnFXZoneOn asks for the effect to be placed on the launcher, which must win over the
    // origin given by the caller.
    const auto pFx = Load("<Incantation>0</Incantation><SpawnFXZoneOn>Launcher</SpawnFXZoneOn>"
                          "<SubFXs><FX><Name>Main</Name><Start>Concentration</Start></FX></SubFXs>");
    Thalk::CCharacter* pLauncher = Fighter();
    Thalk::CCharacter* pTarget = Fighter();
    ASSERT_TRUE(pLauncher && pTarget);
    pLauncher->PlaceAt(4.0f, 5.0f);
    FXManager& kManager = FXManager::GetInstance();
    // A launch on a character without a character, and one by a name the manager does not know,
    // must both fail before the creator makes an actor.
    EXPECT_FALSE(kManager.LaunchOnCharacter(1, pLauncher, pFx.get(), NiPoint3(), nullptr));
    EXPECT_FALSE(kManager.LaunchOnAreaByName(pLauncher, "NoSuchFx", NiPoint3(), NiPoint3(), nullptr));
    EXPECT_TRUE(m_kCreator.m_vpActors.empty());

    // The origin passed is (9, 9) while the launcher stands at (4, 5), and the destination has a
    // height of 3. The checks expect the launcher's x of 4 and a height brought down to 0.
    ASSERT_TRUE(kManager.LaunchOnArea(1, pLauncher, pFx.get(), NiPoint3(9.0f, 9.0f, 0.0f), NiPoint3(1.0f, 2.0f, 3.0f),
                                      nullptr));
    const Thalk::FXActor& kArea = *m_kCreator.m_vpActors.back();
    EXPECT_EQ(kArea.GetTargetKind(), Thalk::FX_TARGET_AREA);
    EXPECT_EQ(kArea.GetOrigin().GetPosition().x, 4.0f) << "placed on the launcher, not where the caller said";
    EXPECT_EQ(kArea.GetDestination().GetPosition().z, 0.0f) << "a ground point";

    // The same FX launched on a character keeps the target as its destination, not a copy of where
    // the target stood.
    ASSERT_TRUE(kManager.LaunchOnCharacter(1, pLauncher, pFx.get(), NiPoint3(), pTarget));
    const Thalk::FXActor& kHit = *m_kCreator.m_vpActors.back();
    EXPECT_EQ(kHit.GetTargetKind(), Thalk::FX_TARGET_OBJECT);
    EXPECT_EQ(kHit.GetDestination().GetCharacter(), pTarget);
    // The target moves only after the launch, so reading 7 proves that the position is looked up
    // each time it is asked for.
    pTarget->PlaceAt(7.0f, 1.0f);
    EXPECT_EQ(kHit.GetDestination().GetPosition().x, 7.0f) << "a character location follows it";
}
} // namespace

namespace
{
using Thalk::EFxActorClass;

TEST_F(FxSubEffects, TheClassTableRegistersEveryNameOnceAndMarksTheKnownDefinitions)
{
    // Two names belong to the class table and "Own" does not, which separates the definitions that
    // the table marks from those it leaves alone.
    m_dir.WriteFile("Data/FX/FX.xml", "<FXList><FX>Item_PotionHealDeLuxe</FX><FX>Teleport</FX><FX>Own</FX></FXList>");
    for (const char* szName : {"Item_PotionHealDeLuxe", "Teleport", "Own"})
        m_dir.WriteFile(std::string("Data/FX/") + szName + ".xml", "<FX>" + PASSIVE_HEAD + "</FX>");
    FXManager& kManager = FXManager::GetInstance();
    ASSERT_TRUE(kManager.Load(nullptr, "Data/FX/"));

    std::map<EFxActorClass, int> kPerClass;
    std::set<std::string> kNames;
    // Stands in for the real registration: it counts the names of each class and returns false for
    // a name seen before. The total returned below is compared with the number of names accepted.
    const auto Register = [&](EFxActorClass eClass, const std::string& strFx)
    {
        ++kPerClass[eClass];
        return kNames.insert(strFx).second;
    };
    EXPECT_EQ(Thalk::RegisterFxClassTable(Register, kManager), 148u) << "no name twice";
    // One count per class, in the order of the enumeration's values. The sixteen counts add up to
    // the 148 names expected above, so a name added to the table changes both figures.
    const std::vector<int> viExpected = {31, 2, 28, 5, 50, 9, 5, 5, 3, 2, 3, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < viExpected.size(); ++i)
        EXPECT_EQ(kPerClass[static_cast<EFxActorClass>(i)], viExpected[i])
            << Thalk::GetFxActorClassName(static_cast<EFxActorClass>(i));

    // The two marked definitions carry different statuses and marker styles, so a single value
    // shared by the whole table would be noticed.
    const FX* pPotion = kManager.GetFx("Item_PotionHealDeLuxe");
    EXPECT_EQ(pPotion->m_strPreloadStatus, "OK");
    EXPECT_EQ(pPotion->m_strPreloadColour, "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00");
    EXPECT_EQ(pPotion->m_iMarkerStyle, 1);
    const FX* pTeleport = kManager.GetFx("Teleport");
    EXPECT_EQ(pTeleport->m_strPreloadStatus, "TEST");
    EXPECT_EQ(pTeleport->m_iMarkerStyle, 4);
    EXPECT_EQ(kManager.GetFx("Own")->m_strPreloadStatus, "") << "a definition outside the table";
}

// The data's own FX name their classes after the table: a name of the
// table, an unknown class and a second class for one name are refused.
TEST_F(FxSubEffects, TheDataNamesTheClassesOfItsOwnFxAfterTheTable)
{
    m_dir.WriteFile("Data/FX/FX.xml", "<FXList><FX>Teleport</FX><FX>Own</FX></FXList>");
    for (const char* szName : {"Teleport", "Own"})
        m_dir.WriteFile(std::string("Data/FX/") + szName + ".xml", "<FX>" + PASSIVE_HEAD + "</FX>");
    // Six entries for the class reader: a plain one, a name the table already has, a class written
    // with its namespace, a second class for "Own", a name missing from the FX list, and one
    // without a class.
    m_dir.WriteFile("Data/FX/FXClasses.xml",
                    "<FXClasses><FX><Name>Own</Name><Class>FXMine</Class></FX>"
                    "<FX><Name>Teleport</Name><Class>FXPassive</Class></FX>"
                    "<FX><Name>Ghost</Name><Class>Thalk::FXMine</Class></FX>"
                    "<FX><Name>Own</Name><Class>FXPassive</Class></FX>"
                    "<FX><Name>Extra</Name><Class>FXLink</Class></FX><FX><Name>NoClass</Name></FX></FXClasses>");
    FXManager& kManager = FXManager::GetInstance();
    ASSERT_TRUE(kManager.Load(nullptr, "Data/FX/"));
    // At this stage only the entry without a class is gone. The refusals come later, when the
    // classes are registered.
    EXPECT_EQ(kManager.GetOwnFxClasses().size(), 5u) << "an entry without class is left out";
    std::map<std::string, EFxActorClass> kClasses;
    // Keeps the first class given to a name and returns false for a second one, which is how a
    // refusal reaches the registration.
    const auto Register = [&](EFxActorClass eClass, const std::string& strFx)
    { return kClasses.emplace(strFx, eClass).second; };
    // The table's 148 names plus "Own" and "Extra". The entries for "Teleport" and "Ghost" and the
    // second one for "Own" add nothing.
    EXPECT_EQ(Thalk::RegisterFxClassTable(Register, kManager), 150u);
    EXPECT_EQ(kClasses.at("Own"), EFxActorClass::Mine);
    EXPECT_EQ(kClasses.at("Teleport"), EFxActorClass::Teleport) << "the table's class stays";
    EXPECT_EQ(kClasses.at("Extra"), EFxActorClass::Link) << "a class for an FX the list lacks harms nothing";
    EXPECT_EQ(kClasses.count("Ghost"), 0u) << "classes are named without their namespace";
    EXPECT_EQ(kManager.GetFx("Own")->m_strPreloadStatus, "TEST");
    EXPECT_TRUE(m_game.LogHas("FX class 'FXPassive' of 'Teleport' refused"));
    EXPECT_TRUE(m_game.LogHas("FX class 'FXPassive' of 'Own' refused"));
    // Without the file the data names no class.
    std::filesystem::remove(m_dir.Path() / "Data/FX/FXClasses.xml");
    // Loading again must also forget the classes read before, since the manager is the same
    // object.
    ASSERT_TRUE(kManager.Load(nullptr, "Data/FX/"));
    EXPECT_TRUE(kManager.GetOwnFxClasses().empty());
}

TEST_F(FxSubEffects, AListNamingOneFxTwiceKeepsTheFirstAndSkipsAMissingFile)
{
    // Four entries for one usable definition: A loads, B has no file, the second A is a duplicate,
    // and C is found in its own folder but cannot be read.
    m_dir.WriteFile("Data/FX/FX.xml", "<FXList><FX>A</FX><FX>B</FX><FX>A</FX><FX>C</FX></FXList>");
    m_dir.WriteFile("Data/FX/A.xml", "<FX>" + PASSIVE_HEAD + "</FX>");
    std::string strNotANumber = PASSIVE_HEAD;
    // The seven characters replaced are "<Mana>0", so the closing tag stays and the document is
    // still well formed. Only the value is no longer a number.
    strNotANumber.replace(strNotANumber.find("<Mana>0"), 7, "<Mana>nan");
    m_dir.WriteFile("Data/FX/C/C.xml", "<FX>" + strNotANumber + "</FX>");
    FXManager& kManager = FXManager::GetInstance();
    ASSERT_TRUE(kManager.Load(nullptr, "Data/FX/"));
    EXPECT_EQ(kManager.GetCount(), 1u) << "B has no file, C a NaN where a number is required";
    // The surviving definition has index 0, and the failed entries leave no gap in the numbering.
    EXPECT_EQ(kManager.GetFx("A")->GetIndex(), 0);
    EXPECT_EQ(kManager.GetFxByIndex(0), kManager.GetFx("A"));
    // An index equal to the count is the first one out of range and gives null.
    EXPECT_EQ(kManager.GetFxByIndex(1), nullptr);
    // All bits set becomes -1 as a signed index, and a negative index must give null as well.
    EXPECT_EQ(kManager.GetFxByIndex(static_cast<std::int32_t>(std::uint32_t(-1))), nullptr);
    EXPECT_TRUE(m_game.LogHas("A : Already loaded!"));
}

TEST_F(FxSubEffects, TheSummonTableExampleDrawsItsRows)
{
    // The single SummonedMonster and the two rows of the list end up in one table of three rows.
    const auto pFx = Load("<Incantation>0</Incantation><SummonedMonster>M</SummonedMonster><SummonList>"
                          "<Summon><Type>Monster</Type><Name>A</Name><Proba>1</Proba></Summon>"
                          "<Summon><Type>Monster</Type><Name>B</Name><Proba>3</Proba></Summon></SummonList>");
    ASSERT_EQ(pFx->m_vkSummons.size(), 3u);
    // The list's weights 1 and 3 total 4, so A becomes 0.25 and B 0.75. The row of the single
    // monster comes first, with 0.25.
    EXPECT_FLOAT_EQ(pFx->m_vkSummons[0].m_fProba, 0.25f);
    EXPECT_FLOAT_EQ(pFx->m_vkSummons[1].m_fProba, 0.25f);
    EXPECT_FLOAT_EQ(pFx->m_vkSummons[2].m_fProba, 0.75f);
    // Adding up the rows gives the limits 0.25, 0.5 and 1.25, so a draw of 0.3 passes the first
    // row and stops at A, and 0.9 stops at B.
    EXPECT_EQ(pFx->PickSummon(0.3f)->m_strName, "A");
    EXPECT_EQ(pFx->PickSummon(0.9f)->m_strName, "B");

    std::int32_t iKind = 0;
    std::string strName;
    // The twin generator predicts the draw, so it has to be asked exactly once, with the same
    // range, for the one draw that GetSummonedInfos makes.
    const float fExpected = m_pTwin->RandomFloat(0.0f, 1.0f);
    ASSERT_TRUE(pFx->GetSummonedInfos(iKind, strName));
    EXPECT_EQ(strName, pFx->PickSummon(fExpected)->m_strName);
    EXPECT_EQ(iKind, 1);
    // The synchronised draw also leaves a line in the turn log. Its text is compared in full, with
    // the range and the value to six decimals.
    EXPECT_EQ(m_host.m_vstrTurnLog.back(),
              Sdk::Format("GetRandSync (FX::GetSummonedInfos) - Min : 0.000000 Max : 1.000000 - Value :%3.6f",
                          static_cast<double>(fExpected)));

    // The only weight is 0, so there is no total to divide by and the table stays empty.
    const auto pEmpty = Load("<Incantation>0</Incantation><SummonList><Summon><Type>Monster</Type><Name>A</Name>"
                             "<Proba>0</Proba></Summon></SummonList>");
    // The length of the log is taken before the call, because a refused summon must not consume a
    // random number: an extra draw would add a line and put the generators out of step.
    const std::size_t uiLines = m_host.m_vstrTurnLog.size();
    EXPECT_FALSE(pEmpty->GetSummonedInfos(iKind, strName)) << "a total of 0 keeps an empty table";
    EXPECT_EQ(m_host.m_vstrTurnLog.size(), uiLines) << "no draw";
}
} // namespace
