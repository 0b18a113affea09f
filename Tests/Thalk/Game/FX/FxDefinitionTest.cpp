/*
 * Checks how FX and state-FX definitions are read from XML, first with small documents written to
 * a temporary folder and then with the project's own data. The fixture turns a body of markup into
 * a tree and hands it to an FX or StateFX, and the tests compare the fields and the log lines that
 * result. The tests on the project's data fill the two manager singletons, state FX before FX, and
 * check references between the lists, the actor classes and the heroes' files. Most of those
 * counts and names are tied to the data, so a change of the data can call for a change here.
 */
#include "../Character/AttributeFixture.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Match/FX/FXClassTable.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace
{
using CharacterTest::CAttributeFixture;
using CharacterTest::PROJECT;
using CharacterTest::StateFxElement;
using Thalk::FX;
using Thalk::StateFX;

// Every markup the FX reader counts, for a target launch.
const std::string REQUIRED = "<Category>Degat</Category><LaunchType>Target</LaunchType><EffectArea>Unity</EffectArea>"
                             "<Type>Magic</Type><Speed>1</Speed><Mana>2</Mana><Duration>3</Duration>"
                             "<CoolDown>4</CoolDown><Concentration>0.5</Concentration>"
                             "<Incantation>0.25</Incantation><Range>6</Range><Target>Ennemies</Target>";

// The base fixture supplies the log that LogHas searches and the host with its random generator
// and turn log. This class adds the step from markup text to a loaded definition.
class FxDefinition : public CAttributeFixture
{
protected:
    // Wraps the body in the root element, writes it out and parses it back, so the tests cover the
    // file loader as well. The file name is the same on each call, and the caller owns the tree.
    std::unique_ptr<Sdk::CDataTree> Document(const std::string& strRoot, const std::string& strBody)
    {
        const std::string strPath =
            m_dir.WriteFile("Doc.xml", "<" + strRoot + ">" + strBody + "</" + strRoot + ">").string();
        return std::unique_ptr<Sdk::CDataTree>(
            Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, Sdk::CPath(strPath), false, false));
    }

    // The body with one required markup taken out.
    static std::string Without(const std::string& strBody, const std::string& strMarkup)
    {
        // The angle brackets make the search match a whole markup name: for "Target" it passes
        // over the value in <LaunchType>Target</LaunchType> and stops at <Target>. The markup has
        // to be in the body, as neither position is compared with npos, and only its first
        // occurrence is cut.
        const std::size_t uiStart = strBody.find("<" + strMarkup + ">");
        const std::string strEnd = "</" + strMarkup + ">";
        const std::size_t uiEnd = strBody.find(strEnd, uiStart);
        return strBody.substr(0, uiStart) + strBody.substr(uiEnd + strEnd.size());
    }

    // The tree is freed on return, and the tests read kFx after that. A document that does not
    // parse counts as a failed load.
    bool LoadFx(FX& kFx, const std::string& strBody)
    {
        const std::unique_ptr<Sdk::CDataTree> pRoot = Document("FX", strBody);
        return pRoot && kFx.Load(pRoot.get());
    }

    // The element is put inside a List root because the state FX is read from a child node, not
    // from the root of a document.
    bool LoadState(StateFX& kFx, const std::string& strElement)
    {
        const std::unique_ptr<Sdk::CDataTree> pRoot = Document("List", strElement);
        return pRoot && kFx.Load(pRoot->GetChild("StateFX"));
    }

    // The shipped state-FX and FX lists loaded, and the actor class the
    // match's table gives each FX it names.
    static bool LoadShippedClasses(std::map<std::string, Thalk::EFxActorClass>& kClasses)
    {
        Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
        // The state FX are loaded first, and the FX only if that worked. A failure of either
        // leaves kClasses untouched.
        if (!Thalk::StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()) ||
            !kFxs.Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()))
            return false;
        // The first class given for a name stays: emplace does not overwrite, and its false for a
        // repeated name is passed back to the table's code.
        Thalk::RegisterFxClassTable([&](Thalk::EFxActorClass eClass, const std::string& strFx)
                                    { return kClasses.emplace(strFx, eClass).second; },
                                    kFxs);
        return true;
    }

    const ::Test::CTempDir m_dir;
};

TEST_F(FxDefinition, TheRequiredMarkupsAloneLoadWithTheDefaults)
{
    // The name comes from the constructor and not from the document; it is the one the log
    // messages quote.
    FX kFx("Bolt");
    ASSERT_TRUE(LoadFx(kFx, REQUIRED));
    EXPECT_TRUE(kFx.m_bControlCastZone);
    EXPECT_TRUE(kFx.m_bLineOfSight);
    EXPECT_EQ(kFx.m_iJinxUsed, 1);
    EXPECT_EQ(kFx.m_iOrientation, 0);
    // "Degat" is stored as 6 and "Ennemies" as 2. The affected target and the spawn zone are not
    // in the body, so 8 and 5 are their defaults.
    EXPECT_EQ(kFx.m_iCategory, 6);
    EXPECT_EQ(kFx.m_iTarget, 2);
    EXPECT_EQ(kFx.m_fRange, 6.0f);
    EXPECT_EQ(kFx.m_iAffectedTarget, 8);
    EXPECT_EQ(kFx.m_iSpawnFXZoneOn, 5);
}

TEST_F(FxDefinition, AMissingRequiredMarkupFailsAtItsCheckpoint)
{
    // The last case still holds the LaunchType of REQUIRED, Target, ahead of the passive one added
    // at the end. The first governs, so the four markups taken out are still demanded and the load
    // fails. The passive body further down removes the first LaunchType too, and loads.
    const struct
    {
        const char* m_szName;
        std::string m_strBody;
        bool m_bLoads;
    } akCases[] = {
        {"Speed, first checkpoint", Without(REQUIRED, "Speed") + "<Logo>x</Logo>", false},
        {"Target of a target launch", Without(REQUIRED, "Target"), false},
        {"Quantity of an exchanged attribute",
         REQUIRED + "<ExchangedAttribute><Attribute>Ar</Attribute></ExchangedAttribute>", false},
        {"a passive launch without its last four",
         Without(Without(Without(Without(REQUIRED, "Concentration"), "Incantation"), "Range"), "Target") +
             "<LaunchType>passive</LaunchType>",
         false},
    };
    for (const auto& kCase : akCases)
    {
        FX kFx("Bolt");
        EXPECT_EQ(LoadFx(kFx, kCase.m_strBody), kCase.m_bLoads) << kCase.m_szName;
    }
    // The log names both the missing markup and the FX, which is how the first case is known to
    // have failed for Speed and not for something else.
    EXPECT_TRUE(m_game.LogHas("Missing <Speed> markup in FX 'Bolt'"));

    // A passive launch type read without regard to case needs none of the four.
    const std::string strPassive =
        Without(Without(Without(Without(Without(REQUIRED, "Concentration"), "Incantation"), "Range"), "Target"),
                "LaunchType") +
        "<LaunchType>passive</LaunchType>";
    FX kPassive("Aura");
    ASSERT_TRUE(LoadFx(kPassive, strPassive));
    EXPECT_EQ(kPassive.m_iLaunchType, FX::LAUNCH_PASSIVE);
    // With Target and Range absent, a passive FX gets 8 as its target and 0 as its range.
    EXPECT_EQ(kPassive.m_iTarget, 8);
    EXPECT_EQ(kPassive.m_fRange, 0.0f);
}

TEST_F(FxDefinition, LineOfSightIsTrueOnlyForOneOrWhenAbsent)
{
    // The value is compared with one and not merely tested for being non-zero, so 2 and 0.5 both
    // give false. The absent markup is covered by the test of the defaults.
    const struct
    {
        const char* m_szValue;
        bool m_bExpected;
    } akCases[] = {{"0.5", false}, {"2", false}, {"1", true}, {"0", false}};
    for (const auto& kCase : akCases)
    {
        FX kFx("Bolt");
        ASSERT_TRUE(LoadFx(kFx, REQUIRED + "<LineOfSight>" + kCase.m_szValue + "</LineOfSight>"));
        EXPECT_EQ(kFx.m_bLineOfSight, kCase.m_bExpected) << kCase.m_szValue;
    }
}

TEST_F(FxDefinition, TheSummonTableIsNormalisedByTheListsTotal)
{
    FX kFx("Summon");
    ASSERT_TRUE(LoadFx(kFx, REQUIRED + "<SummonedMonster>M</SummonedMonster><SummonList>"
                                       "<Summon><Type>Monster</Type><Name>A</Name><Proba>1</Proba></Summon>"
                                       "<Summon><Type>Character</Type><Name>C</Name><Proba>5</Proba></Summon>"
                                       "<Summon><Type>Monster</Type><Name></Name><Proba>5</Proba></Summon>"
                                       "<Summon><Type>Monster</Type><Name>Z</Name><Proba>0</Proba></Summon>"
                                       "<Summon><Type>Monster</Type><Name>B</Name><Proba>3</Proba></Summon>"
                                       "</SummonList>"));
    // Three of the six candidates fall out: C is a Character, one has an empty name and Z has a
    // probability of 0. M comes first because the single SummonedMonster is placed ahead of the
    // list.
    ASSERT_EQ(kFx.m_vkSummons.size(), 3u);
    EXPECT_EQ(kFx.m_vkSummons[0].m_strName, "M");
    // The divisor is the sum over the list's kept entries, 1 + 3 = 4, and M is not part of it. M
    // weighs 1 and gets 1/4, A gets 1/4 and B gets 3/4. Were M counted, the divisor would be 5 and
    // its share 0.2. Quarters are exact in a float, so plain equality will do.
    EXPECT_EQ(kFx.m_vkSummons[0].m_fProba, 0.25f);
    EXPECT_EQ(kFx.m_vkSummons[1].m_strName, "A");
    EXPECT_EQ(kFx.m_vkSummons[1].m_fProba, 0.25f);
    EXPECT_EQ(kFx.m_vkSummons[2].m_strName, "B");
    EXPECT_EQ(kFx.m_vkSummons[2].m_fProba, 0.75f);
}

TEST_F(FxDefinition, DispelStatesSetTheirFamilyBitsAndStateFxEntriesAreRead)
{
    FX kFx("Dispel");
    ASSERT_TRUE(LoadFx(kFx, REQUIRED + "<DispellState>Benediction</DispellState><DispellState>Reduction"
                                       "</DispellState><DispellState>Nonsense</DispellState>"
                                       "<StateFXList><Duration><Min>2</Min><Max>3</Max></Duration>"
                                       "<StateFX><Name>Slow</Name><Affected>Launcher</Affected>"
                                       "<StackLimit>2</StackLimit></StateFX>"
                                       "<StateFX><Name>NoAffected</Name></StateFX></StateFXList>"));
    // Two known families set one bit each, 0x10 and 0x04, which together make 0x14. The unknown
    // name adds no bit and is logged, and the load still succeeds.
    EXPECT_EQ(kFx.m_iDispelMask, 0x14);
    EXPECT_TRUE(m_game.LogHas("Unknown State Family to dispell..."));
    // The second entry lacks its Affected markup and is left out with a log line, without failing
    // the FX.
    ASSERT_EQ(kFx.m_vpStateFXEntries.size(), 1u);
    const FX::StateFXEntry& kEntry = *kFx.m_vpStateFXEntries[0];
    EXPECT_EQ(kEntry.m_strName, "Slow");
    EXPECT_EQ(kEntry.m_strAffected, "Launcher");
    // The Duration stands beside the StateFX elements in the list, not inside one, and the entry
    // takes its 2 to 3 from there.
    EXPECT_EQ(kEntry.m_fDurationMin, 2.0f);
    EXPECT_EQ(kEntry.m_fDurationMax, 3.0f);
    EXPECT_EQ(kEntry.m_iStackLimit, 2);
    EXPECT_TRUE(m_game.LogHas("<Affected> Markup missing in <StateFX> in the FX file"));
}

TEST_F(FxDefinition, AStateFxWithoutLogoGetsThePlaceholderAndItsDurationIsDrawnOutsideTheMatch)
{
    StateFX kFx;
    // One draw first moves the generator off its starting point, so a load that reset it would
    // show as clearly as one that drew from it.
    m_host.m_pRandom->RandomFloat(0.0f, 1.0f);
    const std::uint32_t uiIndex = m_host.m_pRandom->GetIndex();
    const std::size_t uiTurnLines = m_host.m_vstrTurnLog.size();
    // Min and Max are equal, so the drawn duration is 2 whatever the random value is, and the log
    // text can be compared in full.
    ASSERT_TRUE(LoadState(kFx, "<StateFX><Name>Two</Name><Duration><Min>2</Min><Max>2</Max></Duration>"
                               "<StateFamily>Divers</StateFamily><StateList/></StateFX>"));
    EXPECT_EQ(kFx.m_strLogo, "PlaceHolder");
    EXPECT_TRUE(m_game.LogHas("Missing <Logo> markup in Two StateFX"));
    EXPECT_EQ(kFx.m_fDuration, 2.0f);
    EXPECT_EQ(m_host.m_pRandom->GetIndex(), uiIndex) << "the synchronised generator does not move";
    EXPECT_EQ(m_host.m_vstrTurnLog.size(), uiTurnLines) << "nor does the turn log";
    // The line is still labelled GetRandSync, although the index and the turn log above show that
    // the shared generator took no part.
    EXPECT_TRUE(
        m_game.LogHas("GetRandSync (StateFX::ComputeNewDuration) - Min : 2.000000 Max : 2.000000 - Value :2.000000"));
}

TEST_F(FxDefinition, EveryLoadOfTheListDrawsTheSameDurations)
{
    const std::string strList = "<StateFX><Name>A</Name><Logo>A</Logo><Duration><Min>1</Min><Max>9</Max></Duration>"
                                "<StateFamily>Divers</StateFamily><StateList/></StateFX>"
                                "<StateFX><Name>B</Name><Logo>B</Logo><Duration><Min>1</Min><Max>9</Max></Duration>"
                                "<StateFamily>Divers</StateFamily><StateList/></StateFX>";
    const std::unique_ptr<Sdk::CDataTree> pRoot = Document("List", strList);
    Thalk::StateFXManager& kManager = Thalk::StateFXManager::GetInstance();
    ASSERT_TRUE(kManager.LoadDocument(pRoot.get()));
    // The durations are copied out as numbers, because the second load may replace the objects
    // they were read from.
    const float fA = kManager.GetStateFX("A")->m_fDuration;
    const float fB = kManager.GetStateFX("B")->m_fDuration;
    EXPECT_NE(fA, fB) << "one draw per state FX";
    // Moves the shared generator between the two loads. Durations that depended on its state would
    // now come out differently.
    m_host.m_pRandom->RandomFloat(0.0f, 1.0f);
    ASSERT_TRUE(kManager.LoadDocument(pRoot.get()));
    EXPECT_EQ(kManager.GetStateFX("A")->m_fDuration, fA);
    EXPECT_EQ(kManager.GetStateFX("B")->m_fDuration, fB);
    // Drops the singleton and the made-up states A and B with it. kManager refers to that object
    // and must not be used after this line.
    Thalk::StateFXManager::Destroy();
}

TEST_F(FxDefinition, AlterationsTakeTheirKindFromTheFirstElementPresent)
{
    StateFX kFx;
    ASSERT_TRUE(LoadState(
        kFx, StateFxElement(
                 "Mixed", "Malediction",
                 "<State><Dg><DgMin>1</DgMin><DgMax>2</DgMax><DamageType>Physic</DamageType><Timer>-1</Timer></Dg>"
                 "<Bonus><Name>Ar</Name><Value>5</Value></Bonus></State>"
                 "<State><SpecificState>Stun</SpecificState></State>"
                 "<State><SpecificState>Nothing</SpecificState></State>"
                 "<State><SideAttackCapacity><SideConcerned>Back</SideConcerned><DgMinMultiplier>2"
                 "</DgMinMultiplier><DgMinAdder>5</DgMinAdder><DgMaxAdder>3</DgMaxAdder></SideAttackCapacity></State>"
                 "<State><Curse><CursedAttribute>Bogus</CursedAttribute><Value>1</Value></Curse></State>")));
    // Five State elements give three alterations: the unknown specific state "Nothing" and the
    // curse on "Bogus" are logged and dropped. The side attack, fourth in the text, is therefore
    // at index 2.
    ASSERT_EQ(kFx.GetAlterations().size(), 3u);
    const Thalk::Alteration& kDamage = kFx.GetAlterations()[0];
    EXPECT_EQ(kDamage.m_eKind, Thalk::Alteration::KIND_DAMAGE);
    EXPECT_EQ(kDamage.m_iAttribute, Thalk::ATTRIBUTE_UNKNOWN) << "the bonus is not read";
    // The timer of -1 is replaced by 1 and logged; the alteration itself is kept.
    EXPECT_EQ(kDamage.m_fTimer, 1.0f);
    EXPECT_TRUE(m_game.LogHas("Timer can't be 0 or negative"));
    EXPECT_EQ(kFx.GetAlterations()[1].m_eKind, Thalk::Alteration::KIND_FLAGS_ONLY);
    // The specific state is kept as a bit on the state FX as a whole, while its alteration is
    // marked as flags only.
    EXPECT_EQ(kFx.m_eSpecificStateBitField, 0x100u);
    EXPECT_TRUE(m_game.LogHas("SpecificState not registered : Nothing"));
    const Thalk::Alteration& kSide = kFx.GetAlterations()[2];
    EXPECT_EQ(kSide.m_iSideConcerned, Thalk::SIDE_BACK);
    EXPECT_EQ(kSide.m_fDgMinMultiplier, 2.0f);
    // The minimum has both a multiplier of 2 and an adder of 5, and the adder is ignored. The
    // maximum has an adder alone, so its 3 is kept.
    EXPECT_EQ(kSide.m_fDgMinAdder, 0.0f) << "the multiplier wins";
    EXPECT_EQ(kSide.m_fDgMaxAdder, 3.0f);
    EXPECT_TRUE(m_game.LogHas("CursedAttribute not registered : Bogus"));
}

TEST_F(FxDefinition, TheFirstOfTwoStateFxOfOneNameStays)
{
    // The two elements differ only in their cooldown, which tells which one was kept. A repeated
    // name is logged but does not make the load fail.
    ASSERT_TRUE(LoadStateFx(StateFxElement("Twin", "Divers", "", "<CoolDown>1</CoolDown>") +
                            StateFxElement("Twin", "Divers", "", "<CoolDown>2</CoolDown>")));
    const StateFX* pFx = Thalk::StateFXManager::GetInstance().GetStateFX("Twin");
    ASSERT_NE(pFx, nullptr);
    EXPECT_EQ(pFx->m_fCoolDown, 1.0f);
    EXPECT_TRUE(m_game.LogHas("duplicate state FX name!"));
}

TEST_F(FxDefinition, TheShippedDefinitionsAllLoad)
{
    Thalk::StateFXManager& kStates = Thalk::StateFXManager::GetInstance();
    ASSERT_TRUE(kStates.Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    // The count is tied to the shipped list: adding or removing a state FX there means changing it
    // here. The same goes for the 59 FX below.
    EXPECT_EQ(kStates.GetStateFXMap().size(), 18u);
    for (const char* szName : {"Slow", "Haste", "Regeneration", "Poison", "Stun", "Silence", "Invisibility", "Curse",
                               "Terror", "ImmuneToMalediction", "Invisible", "Deaf", "123Soleil"})
        EXPECT_NE(kStates.GetStateFX(szName), nullptr) << szName;
    EXPECT_EQ(kStates.GetStateFX("Terror")->m_fTerrorTimer, 3.0f);
    EXPECT_EQ(kStates.GetStateFX("Stun")->m_eSpecificStateBitField, Thalk::STATE_STUN);

    // The models' rule looks for "Data/FX/..." from the project's root, as the program runs.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(PROJECT);
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    const bool bLoaded = kFxs.Load(nullptr, Thalk::GetFxFolder());
    // The working directory belongs to the whole process. It is put back before the result is
    // asserted, because a failing ASSERT leaves the test at once and later tests would run from
    // the wrong folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ(kFxs.GetCount(), 59u);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kFxs.GetCount()); ++i)
    {
        const FX* pFx = kFxs.GetFxByIndex(i);
        ASSERT_NE(pFx, nullptr);
        // An FX's index is its place in the manager, from 0 to GetCount() - 1 without gaps, and
        // the lookups by index and by name must give the same object.
        EXPECT_EQ(pFx->GetIndex(), i);
        EXPECT_EQ(kFxs.GetFx(pFx->GetName()), pFx);
        // An entry refers to its state FX by name only, so a misspelt name in the data would be
        // noticed here.
        for (const auto& pEntry : pFx->m_vpStateFXEntries)
            EXPECT_NE(kStates.GetStateFX(pEntry->m_strName), nullptr) << pFx->GetName() << " " << pEntry->m_strName;
    }
    // With 59 FX the last valid index is 58. Both the index just past the end and a negative one
    // give null.
    EXPECT_EQ(kFxs.GetFxByIndex(59), nullptr);
    EXPECT_EQ(kFxs.GetFxByIndex(-1), nullptr);
    EXPECT_EQ(kFxs.GetFx("Teleport")->m_iLaunchType, FX::LAUNCH_TARGET);
    EXPECT_EQ(kFxs.GetFx("ThornAura")->m_iLaunchType, FX::LAUNCH_PASSIVE);
    EXPECT_EQ(kFxs.GetFx("ManaShield")->m_iLaunchType, 4);
    // These lines look for complaints in the log, since a problem in a definition can be logged
    // while the load as a whole still returns true.
    EXPECT_FALSE(m_game.LogHas("Missing <"));
    EXPECT_FALSE(m_game.LogHas("will not use nif"));
    EXPECT_NE(kFxs.GetChecksum(), 0u);
    EXPECT_NE(kStates.GetChecksum(), 0u);
}

// The actor class the match builds an FX of: the class table's for a name it
// holds, else the one the data names for it; false for neither.
bool ActorClassOf(const Thalk::FXManager& kFxs, const std::string& strFx, Thalk::EFxActorClass& eClass)
{
    // The table is searched first, so its entry wins over a class named in the data. m_szFx is
    // compared by its characters, as strFx is a std::string.
    for (const Thalk::CFxClassEntry& kEntry : Thalk::GetFxClassTable())
    {
        if (strFx == kEntry.m_szFx)
        {
            eClass = kEntry.m_eClass;
            return true;
        }
    }
    // Reached only for a name the table lacks. With no match here either, eClass keeps the value
    // the caller gave it, and a class name that does not parse makes the result false.
    for (const auto& [strName, strClass] : kFxs.GetOwnFxClasses())
        if (strName == strFx)
            return Thalk::ParseFxActorClass(strClass, eClass);
    return false;
}

// The competences of a class's data file, school by school.
std::vector<std::vector<std::string>> SchoolsOf(const std::string& strClass)
{
    const std::string strPath = PROJECT + "/Data/3d/Heroes/" + strClass + "/" + strClass + ".xml";
    std::unique_ptr<Sdk::CDataTree> pFile(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, Sdk::CPath(strPath), false, false));
    std::vector<std::vector<std::string>> vvSchools;
    const Sdk::CDataTree* pList = pFile ? pFile->GetChild("CompetenceList") : nullptr;
    // A missing file or list gives an empty result, while a missing school still gets its own
    // empty entry. The callers can thus tell three schools with one of them empty from no data at
    // all.
    for (int iSchool = 1; pList && iSchool <= 3; ++iSchool)
    {
        vvSchools.emplace_back();
        const Sdk::CDataTree* pSchool = pList->GetChild("School" + std::to_string(iSchool));
        // The names are copied into strings, which matters because the tree is freed when the
        // function returns.
        for (int i = 0; pSchool && i < pSchool->CountChildren("Competence"); ++i)
            vvSchools.back().push_back(pSchool->GetChild("Competence", i)->GetChildString("Name", ""));
    }
    return vvSchools;
}

TEST_F(FxDefinition, EveryFxActorClassIsUsedByTheShippedDataAndEveryFxNamesAClass)
{
    Thalk::StateFXManager& kStates = Thalk::StateFXManager::GetInstance();
    ASSERT_TRUE(kStates.Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    ASSERT_TRUE(kFxs.Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    ASSERT_GT(kFxs.GetCount(), 0u);
    // The table turned round: for each actor class, the FX built with it. Count is one past the
    // last class and collects the FX for which no class was set.
    std::map<Thalk::EFxActorClass, std::vector<std::string>> kUsers;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kFxs.GetCount()); ++i)
    {
        const std::string& strFx = kFxs.GetFxByIndex(i)->GetName();
        Thalk::EFxActorClass eClass = Thalk::EFxActorClass::Count;
        // EXPECT rather than ASSERT, so that one run lists all the FX without a class.
        EXPECT_TRUE(ActorClassOf(kFxs, strFx, eClass)) << strFx << " names no FX actor class";
        kUsers[eClass].push_back(strFx);
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Thalk::EFxActorClass::Count); ++i)
    {
        const auto eClass = static_cast<Thalk::EFxActorClass>(i);
        // The subscript creates an empty list for a class that has no FX, so such a class is
        // reported by name.
        EXPECT_FALSE(kUsers[eClass].empty()) << Thalk::GetFxActorClassName(eClass) << " is used by no FX of the data";
    }
    EXPECT_TRUE(kUsers[Thalk::EFxActorClass::Count].empty());
}

TEST_F(FxDefinition, EachClassHasThirteenCompetencesInThreeSchoolsThatReachTheActorClasses)
{
    Thalk::StateFXManager& kStates = Thalk::StateFXManager::GetInstance();
    ASSERT_TRUE(kStates.Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    ASSERT_TRUE(kFxs.Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    std::set<Thalk::EFxActorClass> kReached;
    for (const char* szClass : {"Wizard", "Thief", "Executioner"})
    {
        const std::vector<std::vector<std::string>> vvSchools = SchoolsOf(szClass);
        // ASSERT here, because the three subscripts that follow would read past the end if the
        // file or its list were missing.
        ASSERT_EQ(vvSchools.size(), 3u) << szClass;
        // As the spell shop lays them out: five, four and four.
        EXPECT_EQ(vvSchools[0].size(), 5u) << szClass;
        EXPECT_EQ(vvSchools[1].size(), 4u) << szClass;
        EXPECT_EQ(vvSchools[2].size(), 4u) << szClass;
        for (const auto& vSchool : vvSchools)
        {
            for (const std::string& strName : vSchool)
            {
                const FX* pFx = kFxs.GetFx(strName);
                // The pointer is used just below, so a competence without an FX has to end the
                // test.
                ASSERT_NE(pFx, nullptr) << szClass << " " << strName;
                // The shop's picture is the set the FX's "Competence" names.
                EXPECT_TRUE(pFx->m_strCompetence == szClass || pFx->m_strCompetence == "MineBlast") << strName;
                EXPECT_FALSE(pFx->m_strLogo.empty()) << strName;
                Thalk::EFxActorClass eClass = Thalk::EFxActorClass::Count;
                ASSERT_TRUE(ActorClassOf(kFxs, strName, eClass)) << strName;
                // A set is enough: several competences may share one actor class, and the loop at
                // the end asks only whether each class was met.
                kReached.insert(eClass);
            }
        }
    }
    // A player reaches every kind through the competences but the teleport, which no class learns.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Thalk::EFxActorClass::Count); ++i)
    {
        const auto eClass = static_cast<Thalk::EFxActorClass>(i);
        if (eClass != Thalk::EFxActorClass::Teleport)
        {
            EXPECT_EQ(kReached.count(eClass), 1u) << Thalk::GetFxActorClassName(eClass);
        }
    }
}

TEST_F(FxDefinition, TheShippedSpecialFxReadTheirParts)
{
    Thalk::StateFXManager& kStates = Thalk::StateFXManager::GetInstance();
    ASSERT_TRUE(kStates.Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    ASSERT_TRUE(kFxs.Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    // Each shipped FX must have a part called "Main" among its sub-FX.
    for (const auto& [strName, pFx] : kFxs.GetFxMap())
        EXPECT_NE(pFx->GetSubFxInfos().count("Main"), 0u) << strName;
    for (const char* szName : {"ChestLove", "Sautdansletas", "Sautdansletas_Result"})
        EXPECT_NE(kFxs.GetFx(szName), nullptr) << szName;

    const FX* pRoll = kFxs.GetFx("ChirurgieAveugle");
    ASSERT_NE(pRoll, nullptr);
    // The roll names two further FX, one for success and one for failure, and both names must be
    // found in the same manager.
    ASSERT_NE(kFxs.GetFx(pRoll->m_strSuccess), nullptr);
    ASSERT_NE(kFxs.GetFx(pRoll->m_strFailure), nullptr);
    // The values are kept as text, hence the comparison with "20" and not with a number. A missing
    // key makes at() throw, which gtest reports as a failure.
    EXPECT_EQ(pRoll->GetDataTexts().at("Success_DgMax"), "20");
    EXPECT_EQ(pRoll->GetDataTexts().at("Failure_DgMax"), "10");
    const FX* pSummon = kFxs.GetFx("Summon_Vegas");
    ASSERT_NE(pSummon, nullptr);
    EXPECT_EQ(pSummon->m_vkSummons.size(), 2u);
    // The path repeats the name, once as the FX's folder and once as its file:
    // ChestLove/ChestLove.xml.
    EXPECT_EQ(kFxs.GetFxFilePath("ChestLove"), PROJECT + "/Data/FX/ChestLove/ChestLove.xml");

    std::set<std::string> kStateNames;
    std::set<std::string> kFiles;
    // One call fills both sets, the names of the state FX and the files to preload. FortAlamo
    // yields the single state Fortitude and one file.
    kFxs.GetFx("FortAlamo")->CollectPreloadFiles(kStateNames, kFiles);
    EXPECT_EQ(kStateNames, std::set<std::string>{"Fortitude"});
    EXPECT_EQ(kFiles.size(), 1u);
    // The pair shows that the answer depends on the attribute asked for: the same FX has the first
    // and not the second.
    EXPECT_TRUE(kFxs.GetFx("FortAlamo")->HasStateFXAttribute(Thalk::ATTRIBUTE_PV_MAX));
    EXPECT_FALSE(kFxs.GetFx("FortAlamo")->HasStateFXAttribute(Thalk::ATTRIBUTE_VD));
}

// An FX whose actor acts only on a character must reach one: launched on
// a point it would act on nothing.
TEST_F(FxDefinition, NoShippedFxOfACharacterOnlyClassIsLaunchedOnAPoint)
{
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    std::map<std::string, Thalk::EFxActorClass> kClasses;
    ASSERT_TRUE(LoadShippedClasses(kClasses));
    using C = Thalk::EFxActorClass;
    // The classes whose actor works on a character and not on a place. A new class of that kind
    // has to be added here to be covered by the test.
    const std::set<C> kCharacterOnly = {C::InstantResult, C::Proba, C::Summon, C::Teleport, C::Steal};
    std::size_t uiChecked = 0;
    for (const auto& [strName, pFx] : kFxs.GetFxMap())
    {
        const auto it = kClasses.find(strName);
        // An FX the table does not register has no entry in kClasses and is passed over, as is one
        // of a class outside the set.
        if (it == kClasses.end() || kCharacterOnly.count(it->second) == 0)
            continue;
        ++uiChecked;
        EXPECT_NE(pFx->m_iLaunchType, FX::LAUNCH_AREA) << strName;
    }
    // Guards against an empty pass: if the names or classes stopped matching, the loop would check
    // nothing and still succeed.
    EXPECT_GE(uiChecked, 4u) << "ChuteDetoile, Teleport, Summon_Vegas and the other instant FX";
    EXPECT_EQ(kFxs.GetFx("Summon_Vegas")->m_iLaunchType, FX::LAUNCH_ACTIVABLE);
    EXPECT_EQ(kFxs.GetFx("ChuteDetoile")->m_iLaunchType, FX::LAUNCH_TARGET);
}

// The insult strikes those within its zone around its launcher, centre to
// centre, while its range is counted between the bodies' edges: cast from
// its range, the target must still be inside, with up to a unit of the
// two half sizes between.
TEST_F(FxDefinition, EveryShippedInsultIsCastFromWithinItsZone)
{
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    std::map<std::string, Thalk::EFxActorClass> kClasses;
    ASSERT_TRUE(LoadShippedClasses(kClasses));
    std::size_t uiChecked = 0;
    for (const auto& [strName, pFx] : kFxs.GetFxMap())
    {
        const auto it = kClasses.find(strName);
        if (it == kClasses.end() || it->second != Thalk::EFxActorClass::TaMereElleadelaBarbe)
            continue;
        ++uiChecked;
        // The added 1 is the unit allowed for the two half sizes. With a zone of 5, a range of 4
        // passes as 4 + 1 = 5, while a range of 4.5 would leave the target's centre up to 5.5 away
        // and fails.
        EXPECT_LE(pFx->m_fRange + 1.0f, static_cast<float>(pFx->m_iEffectArea)) << strName;
    }
    EXPECT_GE(uiChecked, 1u) << "the Executioner's TaMereElleadelaBarbe";
}

// The bulwark shields a friend, the Executioner or another.
TEST_F(FxDefinition, TheBulwarkIsCastOnAFriend)
{
    Thalk::StateFXManager& kStates = Thalk::StateFXManager::GetInstance();
    ASSERT_TRUE(kStates.Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    ASSERT_TRUE(kFxs.Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
    const FX* pBulwark = kFxs.GetFx("Bulwark");
    ASSERT_NE(pBulwark, nullptr);
    EXPECT_EQ(pBulwark->m_iLaunchType, FX::LAUNCH_TARGET);
    EXPECT_EQ(pBulwark->m_iTarget, FX::AFFECT_FRIENDS);
    // A range above 0 is what lets the bulwark reach a friend at a distance.
    EXPECT_GT(pBulwark->m_fRange, 0.0f);
}

TEST_F(FxDefinition, AListNameThatWouldLeaveTheFolderIsRefused)
{
    const std::string strFolder = (m_dir / "FX").string() + "/";
    m_dir.WriteFile("FX/FX.xml", "<FXList><FX>../Evil</FX><FX>Good</FX><FX>Good</FX></FXList>");
    // This file holds a complete definition and lies where the listed name would lead:
    // FX/../Evil/../Evil.xml comes down to Evil.xml beside the FX folder. The refusal is therefore
    // due to the name and not to the content.
    m_dir.WriteFile("Evil.xml", "<FX>" + REQUIRED + "</FX>");
    m_dir.WriteFile("FX/Good/Good.xml", "<FX>" + REQUIRED + "</FX>");
    Thalk::FXManager& kFxs = Thalk::FXManager::GetInstance();
    // A refused name and a repeated one are logged and skipped, and the load still returns true
    // with the one FX that remains.
    ASSERT_TRUE(kFxs.Load(nullptr, strFolder));
    EXPECT_EQ(kFxs.GetCount(), 1u);
    EXPECT_NE(kFxs.GetFx("Good"), nullptr) << "found in its own folder";
    EXPECT_EQ(kFxs.GetFx("../Evil"), nullptr);
    EXPECT_TRUE(m_game.LogHas("../Evil : Problem in initialisation"));
    EXPECT_TRUE(m_game.LogHas("Good : Already loaded!"));
    // A folder without a list makes the load fail, and the FX of the earlier load are gone as
    // well: the count drops from 1 to 0.
    EXPECT_FALSE(kFxs.Load(nullptr, (m_dir / "None").string() + "/"));
    EXPECT_EQ(kFxs.GetCount(), 0u);
}
} // namespace
