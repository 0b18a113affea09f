/*
 * Heroes are loaded from generated class files and driven step by step through levels, purchases,
 * death, cooldowns, attacks and rest. The fixture writes a list of small FX files and loads it
 * into the shared FX manager, then HeroFrom creates a hero, reads its data and adds it to the
 * match. Most tests start from a hero with thirteen competences and check its state, the turn log
 * or the FX launches after some steps of 50 ms. The FX and game-events managers are singletons, so
 * flags set on them are cleared again.
 */
#include "AttributeFixture.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <vector>

namespace
{
using CharacterTest::CAttributeFixture;
using CharacterTest::FighterData;
using CharacterTest::THIEF_NIF;
using Thalk::CHero;

// An FX definition of the test FX list.
struct CFxSpec
{
    const char* m_szName;
    // Selects the "specific" statistic the FX counts in. The values 1 to 3 are counted, and "Odd"
    // carries 4 to show what happens outside that range.
    int m_iSpecificIndex;
    // Written to the FX file only. The cost of a competence comes from the flag in the class file,
    // and Ward differs between the two on purpose.
    bool m_bUltime;
    // "Passive" makes a purchase launch the FX on its buyer at once; "Target" leaves it waiting in
    // the slot.
    const char* m_szLaunchType;
};

// The class file, not the FX file, says which competences are ultimates:
// Storm and Quake are, Ward is not whatever its FX file says.
const std::vector<CFxSpec> FX_LIST = {
    {"Bolt", 1, false, "Target"},  {"Blink", 1, false, "Target"},  {"Storm", 2, false, "Target"},
    {"Aura", 3, false, "Passive"}, {"Odd", 4, false, "Target"},    {"Ward", 2, true, "Target"},
    {"Shout", 3, false, "Target"}, {"Slam", 1, false, "Target"},   {"Leap", 2, false, "Target"},
    {"Roar", 3, false, "Target"},  {"Quake", 1, false, "Target"},  {"Mist", 2, false, "Target"},
    {"Spark", 3, false, "Target"}, {"Foreign", 1, false, "Target"}};

// The flag given here is the one that sets the price: a competence costs 2 points with it and 1
// without.
std::string Competence(const std::string& strName, bool bUltime = false)
{
    return "<Competence><Name>" + strName + "</Name><Enable>1</Enable><Ultime>" + (bUltime ? "1" : "0") +
           "</Ultime></Competence>";
}

// Five competences in the first school, four in the second and third.
const std::string FIVE_FOUR_FOUR =
    "<CompetenceList><School1>" + Competence("Bolt") + Competence("Blink") + Competence("Storm", true) +
    Competence("Aura") + Competence("Odd") + "</School1><School2>" + Competence("Ward") + Competence("Shout") +
    Competence("Slam") + Competence("Leap") + "</School2><School3>" + Competence("Roar") + Competence("Quake", true) +
    Competence("Mist") + Competence("Spark") + "</School3></CompetenceList>";

std::string WithCompetences(const std::string& strData, const std::string& strList)
{
    // The class [\s\S] also matches line breaks, which a plain dot does not, so a list spread over
    // several lines is replaced whole. An empty replacement removes the list altogether.
    return std::regex_replace(strData, std::regex("<CompetenceList>[\\s\\S]*</CompetenceList>"), strList);
}

class HeroTest : public CAttributeFixture
{
protected:
    HeroTest()
    {
        std::string strList = "<FXList>";
        for (const CFxSpec& kSpec : FX_LIST)
        {
            strList += std::string("<FX>") + kSpec.m_szName + "</FX>";
            m_dir.WriteFile(
                std::string(kSpec.m_szName) + ".xml",
                std::string("<FX><Category>Degat</Category><LaunchType>") + kSpec.m_szLaunchType +
                    "</LaunchType><EffectArea>Unity</EffectArea><Type>Magic</Type><Speed>1</Speed><Mana>2</Mana>"
                    "<Duration>3</Duration><CoolDown>4</CoolDown><Concentration>0.5</Concentration>"
                    "<Incantation>0.25</Incantation><Range>6</Range><Target>Ennemies</Target><SpecificIndex>" +
                    std::to_string(kSpec.m_iSpecificIndex) + "</SpecificIndex><Ultime>" +
                    (kSpec.m_bUltime ? "1" : "0") + "</Ultime></FX>");
        }
        m_dir.WriteFile("FX.xml", strList + "</FXList>");
        // Load comes after the loop because the list names files that have to exist by then. The
        // path needs its closing slash, as file names are appended to it.
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, m_dir.Path().string() + "/"));
        SyncTwin();
    }
    // The manager outlives the fixture. Switching the level off here also covers a test that an
    // assertion ended before its own clean-up.
    ~HeroTest() override { Thalk::GameEventsManager::GetInstance().SetGameEventsLevel(false); }

    // A hero of the team whose data file is the text, loaded as the match loads it.
    CHero* HeroFrom(const std::string& strData, std::int32_t iTeam = 1, bool* pbLoaded = nullptr)
    {
        const Sdk::CPath model(THIEF_NIF);
        const Thalk::CCharacterInit kInit(m_pMatch, NiPoint3(), model.GetParent(), model);
        CHero* pHero = nullptr;
        InStep([&] { pHero = m_game.CreateActor<CHero>(&kInit, m_pMatch); });
        if (!pHero)
            return nullptr;
        // A failed load does not stop the hero from being added and returned, since the fault
        // tests examine exactly such heroes. Callers that care pass pbLoaded.
        const bool bLoaded = pHero->LoadAttributeFile(m_dir.WriteFile("Hero.xml", strData).string());
        if (pbLoaded)
            *pbLoaded = bLoaded;
        pHero->SetTeam(iTeam);
        // Ids rise from 0 within one test, so several heroes made in a row do not share one.
        pHero->SetPlayerId(m_iNextPlayer++);
        InStep([&] { m_pMatch->AddHero(pHero, m_spScene, false); });
        pHero->RefreshStateFXAlterations();
        return pHero;
    }
    CHero* Hero554(std::int32_t iTeam = 1)
    {
        return HeroFrom(WithCompetences(FighterData(200, 100), FIVE_FOUR_FOUR), iTeam);
    }

    // The result of GetFx is used without a check, so the name must be one of FX_LIST.
    std::int32_t FxIndex(const char* szName) const { return Thalk::FXManager::GetInstance().GetFx(szName)->GetIndex(); }

    const ::Test::CTempDir m_dir;
    NiNodePtr m_spScene = new NiNode();
    std::int32_t m_iNextPlayer = 0;
};

TEST_F(HeroTest, TheClassComesFromTheNameElseTheWeaponType)
{
    struct CCase
    {
        const char* m_szName;
        // Null removes the WeaponType element, while an empty string leaves it without text.
        const char* m_szWeaponType;
        // The name wins over the weapon type, so Wizard with a Thief's weapon is a wizard. Letter
        // case does not matter in either. A name that is no class, such as Knight, falls back on
        // the weapon type and gives the unknown class if that fails too.
        std::int32_t m_iClass;
    } const akCases[] = {{"Wizard", "Thief", Thalk::HERO_WIZARD},
                         {"tHiEf", "", Thalk::HERO_THIEF},
                         {"Knight", "EXECUTIONER", Thalk::HERO_EXECUTIONER},
                         {"Knight", "Sword", Thalk::HERO_UNKNOWN},
                         {"Knight", nullptr, Thalk::HERO_UNKNOWN}};
    for (const CCase& kCase : akCases)
    {
        std::string strData = std::regex_replace(FighterData(200, 100), std::regex("<Name>Thief</Name>"),
                                                 std::string("<Name>") + kCase.m_szName + "</Name>");
        strData = std::regex_replace(strData, std::regex("<WeaponType>[^<]*</WeaponType>"),
                                     kCase.m_szWeaponType
                                         ? std::string("<WeaponType>") + kCase.m_szWeaponType + "</WeaponType>"
                                         : std::string());
        CHero* pHero = HeroFrom(strData);
        ASSERT_NE(pHero, nullptr);
        EXPECT_EQ(pHero->GetHeroClass(), kCase.m_iClass) << kCase.m_szName;
    }
}

TEST_F(HeroTest, FiveFourFourCompetencesAreNumberedZeroToTwelveForTheShop)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    const char* const aszNames[] = {"Bolt", "Blink", "Storm", "Aura",  "Odd",  "Ward", "Shout",
                                    "Slam", "Leap",  "Roar",  "Quake", "Mist", "Spark"};
    for (std::int32_t i = 0; i < 13; ++i)
    {
        const Thalk::CCompetence* pCompetence = pHero->GetCompetence(i);
        ASSERT_NE(pCompetence, nullptr) << i;
        EXPECT_EQ(pCompetence->m_strName, aszNames[i]) << i;
        // The numbers run on through the schools: 0 to 4 are the first, 5 to 8 the second and 9 to
        // 12 the third.
        EXPECT_EQ(pCompetence->m_iSchool, i < 5 ? 0 : i < 9 ? 1 : 2) << i;
    }
    EXPECT_TRUE(pHero->GetCompetence(2)->m_bUltimate);
    EXPECT_FALSE(pHero->GetCompetence(3)->m_bUltimate);
    EXPECT_EQ(pHero->GetCompetence(13), nullptr);
    EXPECT_EQ(pHero->GetCompetence(-1), nullptr);
    // SpecificIndex 4 ("Odd") is reported and not counted: 12 counted, 4 of each index.
    for (std::int32_t k = 1; k <= 3; ++k)
        EXPECT_FLOAT_EQ(pHero->GetCompetences().GetSpecificRatio(k), 4.0f / 12.0f) << k;
    // Index 1 is made of Bolt, Blink, Slam and Quake, index 2 of Storm, Ward, Leap and Mist, index
    // 3 of Aura, Shout, Roar and Spark. Odd adds to neither the parts nor the total.
    EXPECT_EQ(pHero->GetCompetences().GetSpecificRatio(4), 0.0f);
}

TEST_F(HeroTest, AShortSchoolLeavesItsNumbersEmpty)
{
    CHero* pHero = HeroFrom(WithCompetences(FighterData(200, 100), "<CompetenceList><School1>" + Competence("Bolt") +
                                                                       "</School1><School2>" + Competence("Ward") +
                                                                       "</School2><School3>" + Competence("Roar") +
                                                                       "</School3></CompetenceList>"));
    ASSERT_NE(pHero, nullptr);
    EXPECT_EQ(pHero->GetCompetence(0)->m_strName, "Bolt");
    EXPECT_EQ(pHero->GetCompetence(1), nullptr);
    // Each school begins at a fixed number, 0, 5 or 9, however few entries the one before it has.
    // Ward is therefore 5 and not 1.
    EXPECT_EQ(pHero->GetCompetence(5)->m_strName, "Ward");
    EXPECT_EQ(pHero->GetCompetence(6), nullptr);
    EXPECT_EQ(pHero->GetCompetence(9)->m_strName, "Roar");
}

TEST_F(HeroTest, AMissingListOrSchoolFailsTheLoadAndKeepsWhatWasRead)
{
    bool bLoaded = true;
    CHero* pHero = HeroFrom(WithCompetences(FighterData(200, 100), ""), 1, &bLoaded);
    ASSERT_NE(pHero, nullptr);
    EXPECT_FALSE(bLoaded);
    EXPECT_EQ(pHero->GetCompetence(0), nullptr);

    pHero = HeroFrom(WithCompetences(FighterData(200, 100), "<CompetenceList><School1>" + Competence("Bolt") +
                                                                "</School1><School3>" + Competence("Roar") +
                                                                "</School3></CompetenceList>"),
                     1, &bLoaded);
    ASSERT_NE(pHero, nullptr);
    EXPECT_FALSE(bLoaded);
    EXPECT_EQ(pHero->GetCompetence(0)->m_strName, "Bolt");
    // Reading stops at the missing second school: Bolt from the first is kept, but Roar is never
    // reached although its school is in the file.
    EXPECT_EQ(pHero->GetCompetence(9), nullptr);
}

// A faulty class file never leaves the log silent: a missing or unreadable
// value takes its default, a file that does not read leaves the hero's first
// values, and the load says it failed.
TEST_F(HeroTest, EveryFaultOfAClassFileIsLoggedAndTakesTheDefault)
{
    const std::string strGood = WithCompetences(FighterData(200, 100), FIVE_FOUR_FOUR);
    struct CCase
    {
        const char* m_szName;
        std::string m_strData;
        // The start of the expected log line, or null when the file must produce no report at all.
        const char* m_szLogged;
        // The file says 200 and the default is 0, so the value shows whether the life was really
        // read. "12x" counts as wrong as a whole and does not give 12.
        float m_fLifeMax;
        // The file says 3 and the default is 2.5. It stays 3 when only the life is faulty, because
        // reading goes on after a bad value.
        float m_fSpeed;
        bool m_bLoaded;
    };
    const CCase akCases[] = {
        {"a sound file", strGood, nullptr, 200.0f, 3.0f, true},
        {"no life", std::regex_replace(strGood, std::regex("<PV>[^<]*</PV>"), ""),
         "Character data : Missing PV markup in ", 0.0f, 3.0f, false},
        {"a life that is no number", std::regex_replace(strGood, std::regex("<PV>[^<]*</PV>"), "<PV>lots</PV>"),
         "Character data : Wrong PV markup in ", 0.0f, 3.0f, false},
        {"a life that is half a number", std::regex_replace(strGood, std::regex("<PV>[^<]*</PV>"), "<PV>12x</PV>"),
         "Character data : Wrong PV markup in ", 0.0f, 3.0f, false},
        {"a speed that is no number", std::regex_replace(strGood, std::regex("<VD>[^<]*</VD>"), "<VD>fast</VD>"),
         "Character data : Wrong VD markup in ", 200.0f, 2.5f, false},
        {"no competence list", WithCompetences(FighterData(200, 100), ""),
         "Character data : CompetenceList missing in ", 200.0f, 3.0f, false},
        {"an empty file", "", "Character data : Can't read ", 0.0f, 2.5f, false},
        {"a garbage file", "<Character><PV>1", "Character data : Can't read ", 0.0f, 2.5f, false},
    };
    for (const CCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        // The log is shared by all the cases of the loop, so each one compares against the count
        // before its own load.
        const int iBefore = m_game.CountInLog("Character data : ");
        const int iLoggedBefore = kCase.m_szLogged ? m_game.CountInLog(kCase.m_szLogged) : 0;
        // Starts as the opposite of the expected answer, so a load that never reported its result
        // would fail the comparison.
        bool bLoaded = !kCase.m_bLoaded;
        CHero* pHero = HeroFrom(kCase.m_strData, 1, &bLoaded);
        ASSERT_NE(pHero, nullptr);
        EXPECT_EQ(bLoaded, kCase.m_bLoaded);
        EXPECT_EQ(pHero->GetMaxLife(), kCase.m_fLifeMax);
        EXPECT_FLOAT_EQ(pHero->GetMoveSpeed(), kCase.m_fSpeed);
        if (kCase.m_szLogged)
            EXPECT_EQ(m_game.CountInLog(kCase.m_szLogged), iLoggedBefore + 1);
        else
            EXPECT_EQ(m_game.CountInLog("Character data : "), iBefore) << "a sound file is not reported";
    }
}

TEST_F(HeroTest, RaisingTheLevelGivesItsPointsUpToSix)
{
    struct CCase
    {
        std::int32_t m_iFirstLevel;
        std::int32_t m_iNewLevel;
        // The level after both calls. A request for 9 ends at 6, and the gain is counted from the
        // capped level: 1 plus 5, not 1 plus 8.
        std::int32_t m_iLevel;
        std::int32_t m_iPoints;
    } const akCases[] = {
        {1, 3, 3, 3}, // 1 point + 2 levels
        {1, 6, 6, 6}, // 1 + 5
        {1, 9, 6, 6}, // the level never exceeds 6
        {3, 6, 6, 6}, // 3 + 3, capped
        {3, 2, 2, 3}, // lowering gives nothing
        {1, 1, 1, 1},
    };
    for (const CCase& kCase : akCases)
    {
        CHero* pHero = Hero554();
        ASSERT_NE(pHero, nullptr);
        // A new hero has level 1 and one point. Raising it to 3 here already brings the two points
        // that the "3 -> 2" case finds again, so passing false does not withhold them.
        pHero->SetLevel(kCase.m_iFirstLevel, false);
        pHero->SetLevel(kCase.m_iNewLevel, true);
        EXPECT_EQ(pHero->GetLevel(), kCase.m_iLevel) << kCase.m_iFirstLevel << " -> " << kCase.m_iNewLevel;
        EXPECT_EQ(pHero->GetLevelPoints(), kCase.m_iPoints) << kCase.m_iFirstLevel << " -> " << kCase.m_iNewLevel;
    }
}

TEST_F(HeroTest, ExperienceThresholdsGiveTheLevelAndTheProgressBetweenThem)
{
    struct CCase
    {
        float m_fExperience;
        int m_iLevel;
        // The share of the way from the current threshold to the next. With thresholds at 2000 and
        // 5000, an experience of 3500 gives 1500 / 3000 = 0.5. Reaching a threshold exactly starts
        // the next level at 0, and the last level shows 1.
        float m_fProgress;
    } const akCases[] = {
        {-5.0f, 0, 0.0f},       {0.0f, 1, 0.0f},
        {1000.0f, 1, 0.5f},     {1999.0f, 1, 0.9995f},
        {2000.0f, 2, 0.0f},     {3500.0f, 2, 0.5f},
        {19999.0f, 5, 0.9998f}, {20000.0f, 6, 1.0f},
        {1.0e9f, 6, 1.0f},      {std::numeric_limits<float>::quiet_NaN(), 0, 0.0f},
    };
    const std::vector<float>& vfThresholds = m_pMatch->GetXpThresholds();
    // The test stops here if the count differs, since the levels expected above rely on six
    // thresholds.
    ASSERT_EQ(vfThresholds.size(), 6u);
    for (const CCase& kCase : akCases)
    {
        EXPECT_EQ(m_pMatch->GetLevelForXP(kCase.m_fExperience), kCase.m_iLevel) << kCase.m_fExperience;
        EXPECT_NEAR(CHero::GetThresholdProgress(vfThresholds, kCase.m_fExperience), kCase.m_fProgress, 1e-4f)
            << kCase.m_fExperience;
    }
    // No thresholds give 0, and a single one already passed gives 1, so neither case divides by a
    // missing interval.
    EXPECT_EQ(CHero::GetThresholdProgress({}, 10.0f), 0.0f);
    EXPECT_EQ(CHero::GetThresholdProgress({5.0f}, 10.0f), 1.0f);
}

TEST_F(HeroTest, TenSecondsAliveGiveTwoHundredFiftyPointsButNoneAtTheTopOrWithTheBarLocked)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    // 200 steps of 50 ms are ten seconds, so the rate is 25 points a second. The total stays under
    // the 2000 needed for level 2.
    Step(200);
    EXPECT_FLOAT_EQ(pHero->GetExperience(), 250.0f);
    EXPECT_EQ(pHero->GetLevel(), 1);

    CHero* pTop = Hero554();
    ASSERT_NE(pTop, nullptr);
    // Setting the level leaves the experience at 0, so any point earned in the next two seconds
    // would show.
    pTop->SetLevel(6, false);
    Step(40);
    EXPECT_EQ(pTop->GetExperience(), 0.0f);

    // Locked: no points, but the level is still recomputed from the experience.
    Thalk::GameEventsManager& kEvents = Thalk::GameEventsManager::GetInstance();
    kEvents.SetGameEventsLevel(true);
    kEvents.SetFlag(Thalk::GAME_EVENT_LOCK_XP_BAR, true);
    CHero* pLocked = Hero554();
    ASSERT_NE(pLocked, nullptr);
    // Level 3 does not fit an experience of 0. The recomputation brings it back to 1 within the 21
    // steps, which last 1050 ms.
    pLocked->SetLevel(3, false);
    Step(21);
    EXPECT_EQ(pLocked->GetExperience(), 0.0f);
    EXPECT_EQ(pLocked->GetLevel(), 1);
    // The flag lives in the singleton and would otherwise still be set for whichever test runs
    // next.
    kEvents.SetFlag(Thalk::GAME_EVENT_LOCK_XP_BAR, false);
}

TEST_F(HeroTest, ExperienceOverAThresholdRaisesTheLevelAndItsPoints)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    // Exactly 5000 is enough for level 3. Two levels are gained in a single call, and both bring
    // their point: 1 + 2 = 3.
    pHero->AddExperience(5000.0f);
    EXPECT_EQ(pHero->GetLevel(), 3);
    EXPECT_EQ(pHero->GetLevelPoints(), 3);
    EXPECT_NEAR(pHero->GetThresholdProgress(), 0.0f, 1e-6f);
    // An amount that is not finite is ignored, and the experience stays at what it was.
    pHero->AddExperience(std::numeric_limits<float>::infinity());
    EXPECT_EQ(pHero->GetExperience(), 5000.0f);
}

TEST_F(HeroTest, BuyingACompetenceCostsItsPointsAndRefusesTheRest)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    const Thalk::FXManager& kManager = Thalk::FXManager::GetInstance();
    const std::size_t uiLaunches = kManager.GetLaunchCount(1);
    ASSERT_EQ(pHero->GetLevelPoints(), 1);
    // An ultimate with one point does nothing.
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Storm"), 0));
    // A refusal must leave both the slot and the points untouched, so each is checked after the
    // call.
    EXPECT_EQ(pHero->GetSlot(0), nullptr);
    EXPECT_EQ(pHero->GetLevelPoints(), 1);
    // Slots outside 0 to 4, unknown FX and FX the hero has no competence of are refused.
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Bolt"), 5));
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Bolt"), -1));
    EXPECT_FALSE(pHero->BuySlot(999, 0));
    EXPECT_FALSE(pHero->BuySlot(-1, 0));
    // Foreign is a loaded FX with a valid index, but no school of this hero lists it, so the
    // refusal comes from the class file and not from the FX list.
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Foreign"), 0));
    EXPECT_EQ(pHero->GetLevelPoints(), 1);

    EXPECT_TRUE(pHero->BuySlot(FxIndex("Bolt"), 0));
    EXPECT_EQ(pHero->GetSlot(0), Thalk::FXManager::GetInstance().GetFx("Bolt"));
    EXPECT_EQ(pHero->GetLevelPoints(), 0);
    // Slot 1 is free and Blink is one of the hero's competences; it is refused because the only
    // point went to Bolt.
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Blink"), 1));

    pHero->SetLevel(3, false);
    ASSERT_EQ(pHero->GetLevelPoints(), 2);
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Blink"), 0)) << "a used slot";
    // The hero becomes the local player's just before the attempt that must raise an alert.
    m_pMatch->SetLocalPlayerIndex(pHero->GetCharacterId());
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Bolt"), 1)) << "an FX already slotted";
    // The whole list is compared, so the refusals before this one must not have left any alert.
    EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"FxAlreadyChoosen"});
    EXPECT_EQ(pHero->GetSlot(1), nullptr);
    // Storm costs 2, exactly what is left after the level was raised to 3.
    EXPECT_TRUE(pHero->BuySlot(FxIndex("Storm"), 1));
    EXPECT_EQ(pHero->GetLevelPoints(), 0);

    // A passive FX is launched on the hero at once and counts in its
    // specific statistic; a targeted one waits for its use.
    EXPECT_EQ(kManager.GetLaunchCount(1), uiLaunches) << "Bolt and Storm were bought without a launch";
    // The points were used up, so level 4 brings the single point that Aura costs.
    pHero->SetLevel(4, false);
    EXPECT_TRUE(pHero->BuySlot(FxIndex("Aura"), 2));
    // Aura's file gives it specific index 3, hence this statistic.
    EXPECT_EQ(pHero->GetStatistic("specific3"), 1.0f);
    EXPECT_EQ(kManager.GetLaunchCount(1), uiLaunches + 1);
    EXPECT_EQ(kManager.GetLastLaunch().m_strFx, "Aura");
    EXPECT_EQ(kManager.GetLastLaunch().m_strTarget, pHero->GetName());

    m_pMatch->SetRoundOver(true);
    // Level 5 brings a new point, and slot 3 is free, so the end of the round is what refuses the
    // purchase.
    pHero->SetLevel(5, false);
    EXPECT_FALSE(pHero->BuySlot(FxIndex("Blink"), 3));
    m_pMatch->SetRoundOver(false);
}

TEST_F(HeroTest, TheClassFilesCompetenceEntrySaysWhatItCosts)
{
    struct CCase
    {
        const char* m_szFx;
        std::int32_t m_iCost;
    };
    // Storm is an ultimate of the class file only, Ward of its FX file only.
    for (const CCase& kCase : {CCase{"Storm", 2}, CCase{"Quake", 2}, CCase{"Ward", 1}, CCase{"Bolt", 1}})
    {
        CHero* pHero = Hero554();
        ASSERT_NE(pHero, nullptr);
        pHero->SetLevel(3, false);
        // Three points are enough for either price, so what remains shows the cost: 1 after Storm,
        // 2 after Ward.
        ASSERT_EQ(pHero->GetLevelPoints(), 3);
        const Thalk::CCompetence* pCompetence = pHero->GetCompetences().Find(kCase.m_szFx);
        ASSERT_NE(pCompetence, nullptr) << kCase.m_szFx;
        EXPECT_EQ(pCompetence->GetCost(), kCase.m_iCost) << kCase.m_szFx;
        EXPECT_TRUE(pHero->BuySlot(FxIndex(kCase.m_szFx), 0)) << kCase.m_szFx;
        EXPECT_EQ(pHero->GetLevelPoints(), 3 - kCase.m_iCost) << kCase.m_szFx;
    }
    EXPECT_EQ(Hero554()->GetCompetences().Find("Foreign"), nullptr);
}

TEST_F(HeroTest, ResettingTheLevelEmptiesTheSlotsAndSetsThePoints)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    ASSERT_TRUE(pHero->BuySlot(FxIndex("Bolt"), 0));
    // The points are capped at 6 like the level, so 9 becomes 6. They are set and not added to
    // what was left.
    pHero->ResetLevelAndSlots(4, 9);
    EXPECT_EQ(pHero->GetLevel(), 4);
    EXPECT_EQ(pHero->GetLevelPoints(), 6);
    EXPECT_EQ(pHero->GetSlot(0), nullptr);
    pHero->ResetLevelAndSlots(2, 2);
    EXPECT_EQ(pHero->GetLevel(), 2);
    EXPECT_EQ(pHero->GetLevelPoints(), 2);
}

TEST_F(HeroTest, ADeadHeroComesBackAfterItsDeathClipPlusOneStepWithoutARespawnDelay)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    // The hero is moved and turned away from its starting state, so that the position and
    // orientation checks at the end prove it was really put back.
    pHero->PlaceAt(3.0f, 2.0f);
    pHero->SetOrientation(1.0f);
    InStep([&] { pHero->Die(nullptr); });
    ASSERT_TRUE(pHero->HasNoLife());
    // 61 steps are 3050 ms, under the 3083 ms of the death clip.
    Step(61);
    EXPECT_TRUE(pHero->HasNoLife());
    EXPECT_TRUE(pHero->IsShown());
    // The 62nd step brings the time to 3100 ms, past the end of the clip, and the hero is back
    // within that same step with no hidden wait.
    Step(1);
    EXPECT_FALSE(pHero->HasNoLife());
    EXPECT_TRUE(pHero->IsShown());
    EXPECT_FALSE(pHero->IsRespawnPending());
    EXPECT_EQ(pHero->GetLife(), pHero->GetMaxLife());
    EXPECT_EQ(pHero->GetPosition().x, pHero->GetSpawnPosition().x);
    EXPECT_EQ(pHero->GetPosition().y, pHero->GetSpawnPosition().y);
    EXPECT_EQ(pHero->GetOrientation(), 0.0f);
    EXPECT_EQ(pHero->GetStatistic("death"), 1.0f);
    // The return to life sets the current command once, from the hero's own step.
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::Step) Name : "), 1);
}

TEST_F(HeroTest, WithARespawnDelayTheHeroWaitsHiddenForTheMatchsNextRespawnWave)
{
    // The delay is given to the host and to the match.
    m_host.m_fRespawnTime = 15.0f;
    m_pMatch->SetFirstTeamRespawnTime(15.0f);
    CHero* pEarly = Hero554(1);
    CHero* pLate = Hero554(2);
    ASSERT_TRUE(pEarly && pLate);
    // The wave restarts in the step whose timer falls back.
    const auto StepToTheWave = [&](const std::function<void()>& fnBefore)
    {
        // The limit of 400 steps is 20 seconds, longer than one wave of 15, so a timer that never
        // falls back ends in false and not in an endless loop.
        for (int i = 0; i < 400; ++i)
        {
            // Runs before every step, which lets the callers check that the hero is still dead
            // right up to the step of the wave.
            fnBefore();
            const float fBefore = m_pMatch->GetRespawnWaveTimer();
            Step(1);
            if (m_pMatch->GetRespawnWaveTimer() < fBefore)
                return true;
        }
        return false;
    };

    InStep([&] { pEarly->Die(nullptr); });
    // The death clip is over after 62 steps. With a delay the hero then becomes pending and
    // hidden, where without one it would already be back.
    Step(62);
    EXPECT_TRUE(pEarly->HasNoLife());
    EXPECT_TRUE(pEarly->IsRespawnPending());
    EXPECT_FALSE(pEarly->IsShown());
    // Advances to the last second of a 15 second wave, again with a limit on the number of steps.
    for (int i = 0; i < 400 && m_pMatch->GetRespawnWaveTimer() < 14.0f; ++i)
        Step(1);
    // One second before the wave: its death clip is not over when the wave comes.
    InStep([&] { pLate->Die(nullptr); });
    ASSERT_TRUE(StepToTheWave([&] { ASSERT_TRUE(pEarly->HasNoLife()) << "back before the wave"; }));
    EXPECT_FALSE(pEarly->HasNoLife());
    EXPECT_TRUE(pEarly->IsShown());
    EXPECT_FALSE(pEarly->IsRespawnPending());
    EXPECT_EQ(pEarly->GetLife(), pEarly->GetMaxLife());
    EXPECT_EQ(pEarly->GetPosition().x, pEarly->GetSpawnPosition().x);
    // The wave takes only heroes that are already pending. The late one is still in its death
    // clip, about one second into 3083 ms, and so misses it.
    EXPECT_TRUE(pLate->HasNoLife());
    EXPECT_FALSE(pLate->IsRespawnPending());
    EXPECT_EQ(CountTurnLog("Respawn wave (CActorMatch::Step) - Name : "), 1);

    // The late hero waits for the next wave, fifteen seconds on.
    int iSteps = 0;
    ASSERT_TRUE(StepToTheWave(
        [&]
        {
            ++iSteps;
            ASSERT_TRUE(pLate->HasNoLife()) << "back before the next wave";
        }));
    // 300 steps of 50 ms are the full 15 seconds, which shows that the timer restarted from its
    // beginning and was not shifted by the late death.
    EXPECT_EQ(iSteps, 300);
    EXPECT_FALSE(pLate->HasNoLife());
    EXPECT_TRUE(pLate->IsShown());
    EXPECT_FALSE(pEarly->HasNoLife());
    EXPECT_EQ(CountTurnLog("Respawn wave (CActorMatch::Step) - Name : "), 2);

    // On a game-events level that disables the respawn timer it comes back by itself.
    Thalk::GameEventsManager& kEvents = Thalk::GameEventsManager::GetInstance();
    // The respawn time is still 15 seconds, yet 62 steps now suffice, as in a match without a
    // delay.
    kEvents.SetGameEventsLevel(true);
    kEvents.SetFlag(Thalk::GAME_EVENT_DISABLE_RESPAWN_TIMER, true);
    InStep([&] { pEarly->Die(nullptr); });
    Step(62);
    EXPECT_FALSE(pEarly->HasNoLife());
    kEvents.SetFlag(Thalk::GAME_EVENT_DISABLE_RESPAWN_TIMER, false);
}

TEST_F(HeroTest, KillsWithinFiveSecondsCountTogetherAndTheStreaksFollow)
{
    CHero* pKiller = Hero554(1);
    CHero* pVictim = Hero554(2);
    CHero* pMate = Hero554(1);
    ASSERT_TRUE(pKiller && pVictim && pMate);
    for (int i = 0; i < 2; ++i)
    {
        InStep([&] { pVictim->Die(pKiller); });
        // The victim gets its life back directly, without the respawn path, so that it can die
        // again one second later.
        pVictim->SetLife(pVictim->GetMaxLife());
        Step(20);
    }
    EXPECT_EQ(pKiller->GetMultiKillCount(), 2);
    EXPECT_EQ(pKiller->GetStatistic("herokilled"), 2.0f);
    EXPECT_EQ(pKiller->GetStatistic("KillWthToDie"), 2.0f);
    EXPECT_EQ(pKiller->GetStatistic("consecutivekill"), 2.0f);
    EXPECT_EQ(pVictim->GetStatistic("death"), 2.0f);
    EXPECT_EQ(pVictim->GetStatistic("DeadWthToKill"), 2.0f);
    EXPECT_EQ(pVictim->GetStatistic("consecutivedead"), 2.0f);
    // Together with the 20 steps after the second kill this makes six seconds without a kill, past
    // the five second window.
    Step(100);
    EXPECT_EQ(pKiller->GetMultiKillCount(), 0);

    // A team-mate's kill is no hero kill; the killer's own death ends its streak.
    InStep([&] { pKiller->Die(pMate); });
    EXPECT_EQ(pMate->GetStatistic("herokilled"), 0.0f);
    // The two streak values part here: the running one falls back to 0 with the killer's death,
    // while "consecutivekill" keeps the 2 it had reached.
    EXPECT_EQ(pKiller->GetStatistic("KillWthToDie"), 0.0f);
    EXPECT_EQ(pKiller->GetStatistic("consecutivekill"), 2.0f);
    EXPECT_EQ(pKiller->GetStatistic("DeadWthToKill"), 1.0f);
}

TEST_F(HeroTest, CooldownsCountDownInStepsAndFasterInGodmode)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    std::int32_t iSeconds = -1;
    float fRatio = -1.0f;
    // A key without a cooldown gives 0 for both outputs, so the -1 values set above must be
    // overwritten.
    pHero->GetCooldown(7, iSeconds, fRatio);
    EXPECT_EQ(iSeconds, 0);
    EXPECT_EQ(fRatio, 0.0f);

    pHero->SetCooldown(7, 2.0f);
    pHero->GetCooldown(7, iSeconds, fRatio);
    EXPECT_EQ(iSeconds, 2);
    EXPECT_FLOAT_EQ(fRatio, 1.0f);
    // Ten steps are half a second, leaving 1.5 of 2 seconds. The seconds are cut down to 1, while
    // the ratio keeps the exact 0.75.
    Step(10);
    pHero->GetCooldown(7, iSeconds, fRatio);
    EXPECT_EQ(iSeconds, 1);
    EXPECT_FLOAT_EQ(fRatio, 0.75f);
    // With the ten before, these 30 steps use up the two seconds exactly. The entry goes only in
    // the step after that.
    Step(30);
    EXPECT_EQ(pHero->GetCooldowns().count(7), 1u) << "at exactly 0 it stays one more step";
    Step(1);
    EXPECT_EQ(pHero->GetCooldowns().count(7), 0u);

    pHero->SetCooldown(CHero::REST_COOLDOWN_KEY, 60.0f);
    pHero->SetGodmode(true);
    // Sixty seconds would take 1200 steps. In godmode 120 bring it to 0, ten times as fast, and
    // the same extra step removes it.
    Step(120);
    EXPECT_EQ(pHero->GetCooldowns().count(CHero::REST_COOLDOWN_KEY), 1u);
    Step(1);
    EXPECT_EQ(pHero->GetCooldowns().count(CHero::REST_COOLDOWN_KEY), 0u);
    pHero->SetGodmode(false);

    // A duration that is not a number must not come back through the outputs, which read as no
    // cooldown at all.
    pHero->SetCooldown(3, std::numeric_limits<float>::quiet_NaN());
    pHero->GetCooldown(3, iSeconds, fRatio);
    EXPECT_EQ(iSeconds, 0);
    EXPECT_EQ(fRatio, 0.0f);
}

TEST_F(HeroTest, TheTargetSideIsFrontBackOrSideOfTheTargetsOrientation)
{
    CHero* pHero = Hero554();
    CHero* pTarget = Hero554(2);
    ASSERT_TRUE(pHero && pTarget);
    struct CCase
    {
        float m_fX;
        float m_fY;
        float m_fTargetOrientation;
        // 0 is the front, 1 the back and 2 the side. At orientation 0 the target faces negative y,
        // at a quarter turn negative x. The point (1, -1) is 45 degrees off the front and already
        // a side, while (0.5, -1) is about 27 degrees off and still the front. Standing on the
        // same spot counts as a side.
        std::int32_t m_iSide;
    } const akCases[] = {
        {0.0f, -2.0f, 0.0f, 0},      {0.0f, 2.0f, 0.0f, 1},  {2.0f, 0.0f, 0.0f, 2},
        {-2.0f, 0.0f, 0.0f, 2},      {0.0f, 0.0f, 0.0f, 2},  {-2.0f, 0.0f, 1.5707964f, 0},
        {2.0f, 0.0f, 1.5707964f, 1}, {1.0f, -1.0f, 0.0f, 2}, {0.5f, -1.0f, 0.0f, 0},
    };
    for (const CCase& kCase : akCases)
    {
        pTarget->PlaceAt(0.0f, 0.0f);
        pTarget->SetOrientation(kCase.m_fTargetOrientation);
        pHero->PlaceAt(kCase.m_fX, kCase.m_fY);
        EXPECT_EQ(pHero->GetTargetSide(*pTarget), kCase.m_iSide) << kCase.m_fX << " " << kCase.m_fY;
    }
}

TEST_F(HeroTest, StatisticsHaveTheirThirtyOneNamesAndAnUnknownOneCatchesTheRest)
{
    const std::pair<std::int32_t, const char*> akNames[] = {
        {0, "distcarried"},        {7, "herokilled"},     {8, "death"},
        {12, "KillWthToDie"},      {13, "DeadWthToKill"}, {18, "sleep"},
        {22, "SimpleMonsterKill"}, {26, "throwtreasure"}, {27, "specific1"},
        {29, "specific3"},         {30, "Unknown"}};
    EXPECT_EQ(Thalk::STAT_COUNT, 31);
    for (const auto& [iIndex, szName] : akNames)
        EXPECT_STREQ(Thalk::GetHeroStatisticName(iIndex), szName) << iIndex;
    // Every name reads back as its own entry.
    for (std::int32_t i = 0; i < Thalk::STAT_COUNT; ++i)
        EXPECT_EQ(Thalk::ParseHeroStatistic(Thalk::GetHeroStatisticName(i)), i) << i;
    // The lookup minds letter case: the entry is "herokilled", so this spelling is unknown.
    EXPECT_EQ(Thalk::ParseHeroStatistic("HeroKilled"), Thalk::STAT_UNKNOWN);
    // 31 is one past the last index and gives the same name as the catch-all entry 30, not a null
    // pointer.
    EXPECT_STREQ(Thalk::GetHeroStatisticName(31), "Unknown");
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    pHero->AddStatistic("critic", 2.0f);
    // A name that matches no entry is not dropped; its amount goes into the Unknown entry.
    pHero->AddStatistic("nonsense", 1.0f);
    EXPECT_EQ(pHero->GetStatistics()[Thalk::STAT_CRITIC], 2.0f);
    EXPECT_EQ(pHero->GetStatistics()[Thalk::STAT_UNKNOWN], 1.0f);
}

TEST_F(HeroTest, TheTestVariableDrawsAMonsterOnlyWithoutANetworkSession)
{
    NiNodePtr spScene = new NiNode();
    CHero* pHero = Hero554();
    Thalk::CCharacter* pMonster = Fighter(200, 100, Thalk::KIND_MONSTER);
    ASSERT_TRUE(pHero && pMonster);
    InStep([&] { m_pMatch->AddMonster(pMonster, spScene, false); });
    m_host.m_bTest = true;
    m_host.m_bNetworkSession = true;
    SyncTwin();
    // The generator's position is compared as well as the log, so a draw that left no line would
    // also be noticed.
    const std::uint32_t uiIndex = m_host.m_pRandom->GetIndex();
    Step(3);
    EXPECT_EQ(m_host.m_pRandom->GetIndex(), uiIndex);
    EXPECT_EQ(CountTurnLog("GetRandSync (CHero::Step)"), 0);

    m_host.m_bNetworkSession = false;
    Step(1);
    // With a single monster in the match, the index is drawn between 0 and 0.
    EXPECT_EQ(CountTurnLog("GetRandSync (CHero::Step) - Min : 0 Max : 0 - Value :0"), 1);
    m_host.m_bTest = false;
}

TEST_F(HeroTest, TheActionRangeFollowsTheCommand)
{
    CHero* pHero = Hero554();
    CHero* pOther = Hero554(2);
    ASSERT_TRUE(pHero && pOther);
    const Thalk::FX* pBolt = Thalk::FXManager::GetInstance().GetFx("Bolt");
    // Read from the hero and not written as a number, since the attack range depends on its data.
    const float fPort = pHero->GetBaseActionRange();
    struct CCase
    {
        Thalk::CCommandInfos m_kCommand;
        // The 6 is the Range in Bolt's file, whereas 0.2 for taking and 5 for throwing do not come
        // from the FX. A move, or an item without an FX, gives -1.
        float m_fRange;
    } const akCases[] = {
        {Thalk::CCommandInfos(Thalk::COMMAND_ATTACKING, pOther), fPort},
        {Thalk::CCommandInfos(Thalk::COMMAND_TAKING, pOther), 0.2f},
        {Thalk::CCommandInfos(Thalk::COMMAND_USING_FX, pBolt, pOther), 6.0f},
        {Thalk::CCommandInfos(Thalk::COMMAND_USING_ITEM, static_cast<const Thalk::FX*>(nullptr), pOther), -1.0f},
        {Thalk::CCommandInfos(Thalk::COMMAND_THROWING, NiPoint3(1.0f, 1.0f, 0.0f)), 5.0f},
        {Thalk::CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(1.0f, 1.0f, 0.0f)), -1.0f},
    };
    for (const CCase& kCase : akCases)
    {
        Command(*pHero, kCase.m_kCommand);
        EXPECT_FLOAT_EQ(pHero->GetActionRange(), kCase.m_fRange) << kCase.m_kCommand.m_iKind;
    }
}

TEST_F(HeroTest, ABlowLandsOnceWhenTheHitTimerFirstFallsToHalfTheAttackDuration)
{
    CHero* pHero = Hero554();
    CHero* pTarget = Hero554(2);
    ASSERT_TRUE(pHero && pTarget);
    const std::int32_t iDuration = pHero->GetScaledStat();
    ASSERT_GT(iDuration, 0);
    Command(*pHero, Thalk::CCommandInfos(Thalk::COMMAND_ATTACKING, pTarget));
    // Arms the hit timer with the full attack duration, which the next line checks; each action
    // frame then takes the elapsed time off it.
    pHero->CacheScaledStat();
    EXPECT_EQ(pHero->GetHitTimer(), iDuration);
    const std::int32_t iDt = static_cast<std::int32_t>(STEP_MS);
    int iLanded = -1;
    // Runs four steps beyond the full duration, so that a second blow from the same swing would be
    // seen.
    for (int i = 0; i * iDt < iDuration + 4 * iDt; ++i)
    {
        const std::int32_t iTimerBefore = pHero->GetHitTimer();
        const std::size_t uiLines = m_host.m_vstrTurnLog.size();
        InStep([&] { pHero->OnActionFrame(static_cast<float>(iDt)); });
        const int iBlows = CountTurnLogFrom(uiLines, "GiveDamage (Hero-AttackMonster)");
        if (iBlows == 0)
            continue;
        EXPECT_EQ(iBlows, 1);
        EXPECT_EQ(iLanded, -1) << "a second blow at step " << i;
        // Together with the next line this pins the blow to the first frame at or under the half.
        // With a duration of 1000 ms it lands when the timer reads 500, as 550 one step earlier
        // was still above.
        EXPECT_LE(iTimerBefore * 2, iDuration);
        EXPECT_GT((iTimerBefore + iDt) * 2, iDuration);
        // The blow takes its damage from one draw only, which keeps the synchronised random
        // sequence predictable.
        EXPECT_EQ(CountTurnLogFrom(uiLines, "GetRandSync (CCharacter::GetDamage-1)"), 1);
        iLanded = i;
    }
    EXPECT_EQ(iLanded, iDuration / 2 / iDt);
    EXPECT_LT(pTarget->GetLife(), pTarget->GetMaxLife());
    EXPECT_EQ(CountTurnLog("GiveDamage Prochain - Step (Hero-AttackMonster)"), 1);

    // A terrorised hero strikes nothing.
    pHero->CacheScaledStat();
    pHero->SetStateBits(Thalk::STATE_TERRORIZED);
    const std::int32_t iTimer = pHero->GetHitTimer();
    InStep([&] { pHero->OnActionFrame(static_cast<float>(iDt)); });
    // The timer itself stands still under this state; it is not only the blow that is held back.
    EXPECT_EQ(pHero->GetHitTimer(), iTimer);
}

TEST_F(HeroTest, RestingEndsTheCommandAndStartsTheRestCooldown)
{
    CHero* pHero = Hero554();
    ASSERT_NE(pHero, nullptr);
    Command(*pHero, Thalk::CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 0.0f, 0.0f)));
    InStep([&] { pHero->SetResting(true); });
    EXPECT_TRUE(pHero->IsResting());
    EXPECT_TRUE(pHero->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ChangeStateRest) Name : "), 1);
    std::int32_t iSeconds = 0;
    float fRatio = 0.0f;
    pHero->GetCooldown(CHero::REST_COOLDOWN_KEY, iSeconds, fRatio);
    EXPECT_EQ(iSeconds, 60);
    InStep([&] { pHero->SetResting(true); });
    // The count is still 1, so a second request while resting does not set the command again.
    EXPECT_EQ(CountTurnLog("SetCurrentCommand (CHero::ChangeStateRest) Name : "), 1);
    // A new command ends the rest.
    Command(*pHero, Thalk::CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(3.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(pHero->IsResting());
}

TEST_F(HeroTest, TheSpellCasterSlotsRefuseANullFxAndCollectEachFxOnce)
{
    Thalk::CSpellCaster kCaster;
    const Thalk::FX* pBolt = Thalk::FXManager::GetInstance().GetFx("Bolt");
    const Thalk::FX* pWard = Thalk::FXManager::GetInstance().GetFx("Ward");
    EXPECT_TRUE(kCaster.CanSetSlot(5, 0));
    EXPECT_FALSE(kCaster.CanSetSlot(4, 0));
    EXPECT_FALSE(kCaster.CanSetSlot(5, 5));
    // A null FX is ignored and does not even mark the slots as changed.
    kCaster.SetSlot(0, nullptr);
    EXPECT_FALSE(kCaster.AreSlotsChanged());
    kCaster.SetSlot(3, pWard);
    kCaster.SetSlot(1, pBolt);
    // Ward goes into two slots, 3 and 4, to show that it is collected once.
    kCaster.SetSlot(4, pWard);
    EXPECT_TRUE(kCaster.AreSlotsChanged());
    EXPECT_FALSE(kCaster.CanSetSlot(5, 1));
    kCaster.CollectSlotFx();
    // The order follows the slot numbers and not the order of the calls: Bolt in slot 1 comes
    // before Ward in slot 3, though Ward was set first.
    EXPECT_EQ(kCaster.GetFxSet(), (std::vector<const Thalk::FX*>{pBolt, pWard}));

    Thalk::CSpellCaster kOther;
    // The log must not hold the message yet, or the check after the call would prove nothing.
    EXPECT_FALSE(m_game.LogHas("out of array range"));
    kOther.SetSlot(5, pBolt);
    EXPECT_TRUE(m_game.LogHas("out of array range")) << "a slot outside 0 to 4 is reported";
    // The call outside the range is reported and otherwise has no effect.
    EXPECT_FALSE(kOther.AreSlotsChanged());
}
} // namespace
