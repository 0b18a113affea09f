/*
 * Checks a trap mechanism by giving it XML settings, stepping it through time and reading its
 * launches from the FX manager. Definition and Meca build the settings text, the fixture's Trap
 * makes an initialised trap from it, and ShotSteps notes the steps on which the launch count rose.
 * The managers are singletons, so their state outlives a single trap. A step lasts 50 ms, as the
 * expected counts show: a 1 s frequency without a cast shoots on step 20.
 */
#include "MecaFixture.h"

#include "Thalk/Game/Mecanisms/MecaTrap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using MecaTest::PROJECT;
using Thalk::MecaTrap;

std::string Definition(const std::string& strFrequency, const std::string& strCastTime)
{
    return "<DefinitionTrap><DamageMin>10</DamageMin><DamageMax>15</DamageMax><Raydamage>0.5</Raydamage>"
           "<DamageType>Physic</DamageType><Frequency>" +
           strFrequency +
           "</Frequency><NavMapCollision>1</NavMapCollision><AnimationSpeed>8</AnimationSpeed>"
           "<CastTime>" +
           strCastTime + "</CastTime></DefinitionTrap>";
}

std::string Meca(const std::string& strBody)
{
    return "<Meca><Name>Trap</Name>" + strBody + "</Meca>";
}

class MecaTraps : public MecaTest::CMecaFixture
{
protected:
    MecaTrap* Trap(const std::string& strSettings)
    {
        MecaTrap* pTrap = Add<MecaTrap>("Trap", Thalk::MECA_TRAP, NiPoint3(3.0f, 2.0f, 0.75f));
        const auto spSettings = Settings(strSettings);
        // ASSERT needs a function returning void, so a failed Init is reported here but the trap
        // is still returned.
        EXPECT_TRUE(pTrap->Init(spSettings.get(), "")) << strSettings;
        return pTrap;
    }

    // The steps (from 1) on which the trap shot, over the given number of steps.
    std::vector<int> ShotSteps(MecaTrap& kTrap, int iSteps, int iSwitchStep = 0, int32_t iSwitchTo = 0)
    {
        std::vector<int> viShots;
        Thalk::FXManager& kFx = Thalk::FXManager::GetInstance();
        for (int i = 1; i <= iSteps; ++i)
        {
            // The switch comes before the step of the same number, so that step already runs in
            // the new state. Steps count from 1, so the default 0 never switches.
            if (i == iSwitchStep)
                kTrap.SetState(iSwitchTo, nullptr);
            // The count is a running total that earlier cases have already raised, so a shot shows
            // as a difference across one step.
            const std::size_t uiBefore = kFx.GetLaunchCount(1);
            kTrap.Step(STEP_MS);
            if (kFx.GetLaunchCount(1) != uiBefore)
                viShots.push_back(i);
        }
        return viShots;
    }
};

// Shots come every frequency seconds, each after its cast; a trap switched
// off mid-cast still shoots once, and a quiet one waits for its cast time.
TEST_F(MecaTraps, TheStepCountsOfTheShotsFollowTheFrequencyAndTheCast)
{
    struct CCase
    {
        const char* m_szName;
        std::string m_strDefinition;
        int m_iSteps;
        int m_iSwitchStep;
        int32_t m_iSwitchTo;
        std::vector<int> m_viShots;
    };
    // With 50 ms steps, 3 s take 60 steps and the 1 s cast 20 more, so the first shot falls on
    // step 80. The later ones are 60 steps apart, not 80, so the cast does not lengthen the
    // period. Step 30 lies before the cast, so switching off there prevents the shot; step 70 lies
    // within it (61 to 80), so one shot still comes.
    const std::vector<CCase> vCases = {
        {"frequency 3, cast 1", Definition("3.0", "1.0"), 260, 0, 0, {80, 140, 200, 260}},
        {"cast 0 shoots once the frequency is down", Definition("1.0", "0"), 60, 0, 0, {20, 40, 60}},
        {"no definition shoots every step", "", 3, 0, 0, {1, 2, 3}},
        {"disabled before the cast stays quiet", Definition("3.0", "1.0"), 200, 30, Thalk::MECA_TRAP_DISABLE, {}},
        {"disabled mid-cast ends its cast", Definition("3.0", "1.0"), 200, 70, Thalk::MECA_TRAP_DISABLE, {80}},
    };
    for (const CCase& kCase : vCases)
    {
        MecaTrap* pTrap = Trap(
            Meca("<NameCompetence>TrapFire</NameCompetence><State>Trap_Competence</State>" + kCase.m_strDefinition));
        EXPECT_EQ(ShotSteps(*pTrap, kCase.m_iSteps, kCase.m_iSwitchStep, kCase.m_iSwitchTo), kCase.m_viShots)
            << kCase.m_szName;
        // A new manager has no match yet, and without one a shot launches nothing, so the match is
        // set again before the next case.
        Thalk::CMecanismManager::DestroyInstance();
        Manager().SetMatch(m_pMatch);
    }
}

// The frequency countdown goes on while the trap is off. Were it held from step 20, 41 of its 60
// steps would remain and the shot would come 61 steps after switching back, beyond the 40 steps
// run here.
TEST_F(MecaTraps, ASwitchedBackTrapGoesOnFromWhereItsCountdownsStand)
{
    MecaTrap* pTrap = Trap(
        Meca("<NameCompetence>TrapFire</NameCompetence><State>Trap_Competence</State>" + Definition("3.0", "1.0")));
    EXPECT_EQ(ShotSteps(*pTrap, 40, 20, Thalk::MECA_TRAP_DISABLE), std::vector<int>{});
    pTrap->SetState(Thalk::MECA_TRAP_COMPETENCE, nullptr);
    // 40 steps ran the frequency down to 1 s; 20 more finish it, then the cast.
    EXPECT_EQ(ShotSteps(*pTrap, 40), std::vector<int>{40});
}

// The shot leaves from the trap's grid position at its node's height,
// along the node's rotated y axis mirrored in y, with the trap's values.
TEST_F(MecaTraps, AShotLeavesFromTheTrapAlongItsNodesDirection)
{
    MecaTrap* pTrap = Trap(Meca("<NameCompetence>TrapFire</NameCompetence>" + Definition("1", "0")));
    NiMatrix3 kRotation;
    kRotation.MakeZRotation(1.5707964f);
    pTrap->GetNode()->SetRotate(kRotation);
    pTrap->Fire();
    const Thalk::FXManager::CLaunch& kLaunch = Thalk::FXManager::GetInstance().GetLastLaunch();
    EXPECT_EQ(kLaunch.m_strFx, "TrapFire");
    EXPECT_EQ(kLaunch.m_strLauncher, "");
    EXPECT_EQ(kLaunch.m_iPhase, 1);
    EXPECT_FLOAT_EQ(kLaunch.m_kPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(kLaunch.m_kPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(kLaunch.m_kPosition.z, 0.75f);
    // Computed with the same matrix, so the expectation does not depend on which way MakeZRotation
    // turns.
    const NiPoint3 kAxis = kRotation * NiPoint3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(kLaunch.m_kDirection.x, kAxis.x, 1e-6f);
    EXPECT_NEAR(kLaunch.m_kDirection.y, -kAxis.y, 1e-6f);
    EXPECT_NEAR(std::hypot(kLaunch.m_kDirection.x, kLaunch.m_kDirection.y), 1.0f, 1e-6f);
}

TEST_F(MecaTraps, WithoutAPathGridAShotLaunchesNothingButTheTrapReloads)
{
    MecaTrap* pTrap = Trap(
        Meca("<NameCompetence>TrapFire</NameCompetence><State>Trap_Competence</State>" + Definition("0.1", "0.05")));
    Manager().SetMatch(nullptr);
    const std::size_t uiBefore = Thalk::FXManager::GetInstance().GetLaunchCount(1);
    // Three steps of 50 ms are just enough: two for the 0.1 s frequency, one for the 0.05 s cast.
    // After the third the cast countdown stands at its full value again and the frequency is
    // already running for the next shot.
    for (int i = 0; i < 3; ++i)
        pTrap->Step(STEP_MS);
    EXPECT_EQ(Thalk::FXManager::GetInstance().GetLaunchCount(1), uiBefore);
    EXPECT_FLOAT_EQ(pTrap->GetCastCountdown(), 0.05f);
    EXPECT_GT(pTrap->GetFrequencyCountdown(), 0.0f);
}

// Each required markup stops the reading where it is missing; what was read
// before stays.
TEST_F(MecaTraps, AMissingRequiredMarkupFailsTheSettingsAndKeepsWhatWasRead)
{
    const std::vector<std::string> vstrKeys = {"DamageMin", "DamageMax",       "Raydamage",      "DamageType",
                                               "Frequency", "NavMapCollision", "AnimationSpeed", "CastTime"};
    for (std::size_t i = 0; i < vstrKeys.size(); ++i)
    {
        std::string strDefinition = Definition("2", "1");
        const std::size_t uiAt = strDefinition.find("<" + vstrKeys[i] + ">");
        // The closing tag is the key plus the three characters of "</" and ">", so the erase takes
        // out the whole element.
        const std::size_t uiEnd = strDefinition.find("</" + vstrKeys[i] + ">") + vstrKeys[i].size() + 3;
        strDefinition.erase(uiAt, uiEnd - uiAt);
        MecaTrap kTrap(nullptr, "Trap", Thalk::MECA_TRAP);
        const auto spSettings = Settings(Meca("<NameCompetence>TrapFire</NameCompetence>" + strDefinition));
        EXPECT_FALSE(kTrap.Init(spSettings.get(), "")) << vstrKeys[i];
        EXPECT_TRUE(m_game.LogHas("Missing " + vstrKeys[i] + " markup in data level")) << vstrKeys[i];
        // The keys have to stay in the reading order: with index i missing, DamageMin (index 0)
        // was read if i > 0 and Frequency (index 4) if i > 4.
        EXPECT_EQ(kTrap.GetDamageMin(), i > 0 ? 10.0f : 0.0f) << vstrKeys[i];
        EXPECT_EQ(kTrap.GetFrequency(), i > 4 ? 2.0f : 0.0f) << vstrKeys[i];
    }
    MecaTrap kTrap(nullptr, "Trap", Thalk::MECA_TRAP);
    const auto spNoName = Settings(Meca(Definition("2", "1")));
    EXPECT_FALSE(kTrap.Init(spNoName.get(), ""));
    EXPECT_TRUE(m_game.LogHas("Missing NameCompetence markup in data level"));
    EXPECT_FALSE(kTrap.Init(nullptr, ""));
}

TEST_F(MecaTraps, AnInheritedTemplateReplacesTheSettingsAndAnUnknownOneKeepsTheDefaults)
{
    // Before the templates are read no template has the name.
    MecaTrap* pTrap = Trap(Meca("<State>Trap_Competence</State><Inherit>LevelFire</Inherit>"));
    EXPECT_EQ(pTrap->GetNameCompetence(), "");
    EXPECT_EQ(pTrap->GetState(), Thalk::MECA_TRAP_COMPETENCE) << "the common settings are the level's";

    // The compiled-in templates hold the level's "LevelFire".
    Manager().LoadMecanisms(PROJECT + "/Data/3d/Level/", {}, "Demo_Tokyo");
    ASSERT_NE(Manager().GetTemplate("LevelFire"), nullptr);
    // The template is looked up during Init, so the templates have to be loaded before this trap
    // is made. The template's NameCompetence wins over the "Other" beside the Inherit element.
    MecaTrap* pLevel = Trap(Meca("<Inherit>LevelFire</Inherit><NameCompetence>Other</NameCompetence>"));
    EXPECT_EQ(pLevel->GetNameCompetence(), "TrapFire");
    EXPECT_EQ(pLevel->GetFrequency(), 2.0f);
    EXPECT_EQ(pLevel->GetCastTime(), 0.5f);
    EXPECT_EQ(pLevel->GetDamageType(), 0);
    EXPECT_TRUE(pLevel->IsNavMapCollision());
    EXPECT_EQ(m_pMatch->GetFxNamesInUse().count("TrapFire"), 1u);
}

TEST_F(MecaTraps, BadNumbersKeepTheDefaultsAndTheChecksumIsZero)
{
    MecaTrap* pTrap =
        Trap(Meca("<NameCompetence>TrapFire</NameCompetence><State>Trap_Competence</State>" + Definition("nan", "-1")));
    EXPECT_EQ(pTrap->GetFrequency(), 0.0f);
    EXPECT_EQ(pTrap->GetCastTime(), 0.0f);
    EXPECT_TRUE(m_game.LogHas("is not a finite number of 0 or more"));
    pTrap->UpdateCrc();
    EXPECT_EQ(pTrap->GetCrc(), 0.0f);
    for (int32_t iState = 0; iState < Thalk::MECA_STATE_COUNT; ++iState)
        EXPECT_EQ(pTrap->IsValidState(iState), iState == 19 || iState == 20 || iState == 36) << iState;
}
} // namespace
