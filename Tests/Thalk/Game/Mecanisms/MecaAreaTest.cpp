/*
 * Runs MecaArea on a plan grid and checks what it reads from its settings, what it writes into the
 * grid and what each step does to the characters. Settings and Definition build the XML, Area
 * places an area and loads it, and StepArea advances that one area by a fixed step of 50 ms.
 * Traps, presence areas and permanent attribute areas find characters through the marks in the
 * grid, so the tests call MarkStanding or free the cell to make a hero come and go. Timings are
 * counted in steps and rely on the rounding of float sums, so a change in how a countdown is
 * computed shifts the expected steps. The last test covers MecaAreaTreeNode alone, without grid or
 * manager.
 */
#include "MecaPlanFixture.h"

#include "Sdk/Data/EmbeddedFiles.h"
#include "Thalk/Game/Actors/Gui/BoundedTextList.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/MecaArea.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace
{
using namespace Thalk;
using MecaTest::CMecaPlanFixture;

// The texts are joined as they stand, without escaping, so strBody has to be well-formed XML. It
// lands beside the State element, which is where DefinitionArea belongs.
std::string Settings(const std::string& strState, const std::string& strBody = "")
{
    return "<Meca><Name>A</Name><State>" + strState + "</State>" + strBody + "</Meca>";
}

std::string Definition(const std::string& strBody)
{
    return "<DefinitionArea>" + strBody + "</DefinitionArea>";
}

class MecaAreas : public CMecaPlanFixture
{
protected:
    // The footprint is the block that starts at plan cell (iC, iR), by default (4, 3), where the
    // tests put their hero. A failed load is reported but does not stop the test, and the area is
    // returned all the same. The area belongs to the manager: destroying the manager ends it, so
    // the pointer must not be used after that.
    MecaArea* Area(const std::string& strSettings, int iC = 4, int iR = 3)
    {
        MecaArea* pArea = Place<MecaArea>("A", iC, iR, {{0, 0}});
        EXPECT_TRUE(InitWith(*pArea, strSettings)) << strSettings;
        return pArea;
    }

    // One step of the area alone, as the manager's step runs it.
    void StepArea(MecaArea& kArea)
    {
        InStep([&] { kArea.Step(static_cast<int32_t>(STEP_MS)); });
    }
};

TEST_F(MecaAreas, TakesItsStatesAndWritesItsCellsOnEveryAcceptedRequest)
{
    for (int32_t iState = 0; iState < MECA_STATE_COUNT; ++iState)
    {
        // The loop runs through all states below MECA_STATE_COUNT, so a state added to the
        // enumeration has to be refused by the area or added to this expression.
        const bool bValid = iState == MECA_AREA_IN || (iState >= MECA_AREA_CLOSE && iState <= MECA_AREA_PROJECTILE) ||
                            iState == MECA_STATE_UNKNOWN;
        EXPECT_EQ(MecaArea(nullptr, "X").IsValidState(iState), bValid) << iState;
    }
    MecaArea* pArea = Place<MecaArea>("A", 4, 3, {{0, 0}});
    // The rows are one sequence on one area, so their order matters. m_iCell is the value the
    // cells hold after the request: the refused MECA_AREA_ENTER expects the value that
    // MECA_AREA_PROJECTILE left before it.
    struct CCase
    {
        int32_t m_iState;
        bool m_bAccepted;
        int32_t m_iCell;
    };
    // The block writes the cells of the footprint, from the cell that holds
    // the area's node: plan (4..5, 3..4), and no cell around them.
    const std::vector<CCase> vCases = {
        {MECA_AREA_CLOSE, true, CPathFind::CELL_CLOSED_MECHANISM},
        {MECA_AREA_OPEN, true, CPathFind::CELL_FREE},
        {MECA_AREA_PROJECTILE, true, CPathFind::CELL_UNDER_GROUND},
        {MECA_AREA_ENTER, false, CPathFind::CELL_UNDER_GROUND},
        {MECA_AREA_TRAP, true, CPathFind::CELL_UNDER_GROUND},
        {MECA_AREA_OPEN, true, CPathFind::CELL_FREE},
    };
    for (const CCase& kCase : vCases)
    {
        EXPECT_EQ(pArea->SetState(kCase.m_iState, nullptr), kCase.m_bAccepted) << kCase.m_iState;
        for (const auto& [iC, iR] : std::vector<std::pair<int, int>>{{4, 3}, {5, 3}, {5, 4}, {4, 4}})
            EXPECT_EQ(PlanValue(iC, iR), kCase.m_iCell) << kCase.m_iState << " at " << iC << "," << iR;
        // Cells just outside the block: left of it, right of it, below it and at a corner. A
        // footprint shifted or enlarged by one cell would write one of them.
        for (const auto& [iC, iR] : std::vector<std::pair<int, int>>{{3, 3}, {6, 4}, {5, 5}, {3, 2}})
            EXPECT_EQ(PlanValue(iC, iR), CPathFind::CELL_FREE) << kCase.m_iState << " at " << iC << "," << iR;
    }
    // Asking 12 again frees the cells again, also when something wrote them since.
    Grid()->SetCell(5, 5, CPathFind::CELL_CLOSED_MECHANISM);
    // The last row of the table already left the area in this state, so a shortcut for requests
    // that change nothing would fail here.
    EXPECT_TRUE(pArea->SetState(MECA_AREA_OPEN, nullptr));
    EXPECT_EQ(PlanValue(4, 4), CPathFind::CELL_FREE);

    // Without a grid the state still changes, and the answer is false.
    m_pManager->SetMatch(nullptr);
    EXPECT_FALSE(pArea->SetState(MECA_AREA_CLOSE, nullptr));
    EXPECT_EQ(pArea->GetState(), MECA_AREA_CLOSE);
    // PlanValue still reads the fixture's grid after the manager has lost its match. The cell
    // being free shows that the closing wrote nothing, although the state did change.
    EXPECT_EQ(PlanValue(4, 4), CPathFind::CELL_FREE);
}

TEST_F(MecaAreas, SettingsReadByStateWithTheirFailures)
{
    UseSpikesTemplate();
    // The level folder does not exist, yet the template has to be there afterwards: templates load
    // independently of a level. UseSpikesTemplate comes first because this call is what reads
    // them.
    m_pManager->LoadMecanisms("/nonexistent/", {}, "None");
    ASSERT_NE(m_pManager->GetTemplate("Spikes"), nullptr);

    // Differs in all three values from the Spikes template, which gives 7, 1.5 and magic, so a row
    // shows which of the two sources was read.
    const std::string strTrap = Definition("<Damage>5</Damage><Timer>2</Timer><DamageType>Pure</DamageType>");
    struct CCase
    {
        // m_bOk and m_szMessage are independent: a missing element fails the load, while a
        // malformed number is logged, replaced by 0 and accepted. A null message means that the
        // log is not looked at, not that it stays quiet.
        const char* m_szName;
        std::string m_strSettings;
        bool m_bOk;
        const char* m_szMessage;
        float m_fDamage;
        float m_fTimer;
        int32_t m_iDamageType;
    };
    // Reading stops at the first missing element and keeps what came before it. Without Damage the
    // given timer of 2 is not taken and stays 0; without Timer the damage is already 5. An Inherit
    // element replaces the area's own definition, even when the template is unknown: that row ends
    // with 0, 0 and 3, not with 5 and 2. The 3 is the damage type an area holds when none was read
    // or the name is not known.
    const std::vector<CCase> vCases = {
        {"trap", Settings("Area_Trap", strTrap), true, nullptr, 5.0f, 2.0f, DAMAGE_PURE},
        {"inherited", Settings("Area_Trap", "<Inherit>Spikes</Inherit>" + strTrap), true, nullptr, 7.0f, 1.5f,
         DAMAGE_MAGIC},
        {"no template", Settings("Area_Trap", "<Inherit>Nothing</Inherit>" + strTrap), true, nullptr, 0.0f, 0.0f, 3},
        {"no definition", Settings("Area_Close"), true, nullptr, 0.0f, 0.0f, 3},
        {"presence reads nothing", Settings("Area_Empty", Definition("<Timer>3</Timer>")), true, nullptr, 0.0f, 0.0f,
         3},
        {"no damage", Settings("Area_Trap", Definition("<Timer>2</Timer><DamageType>Pure</DamageType>")), false,
         "Missing Damage markup in data level", 0.0f, 0.0f, 3},
        {"no timer", Settings("Area_Trap", Definition("<Damage>5</Damage><DamageType>Pure</DamageType>")), false,
         "Missing Timer markup in data level", 5.0f, 0.0f, 3},
        {"no damage type", Settings("Area_Trap", Definition("<Damage>5</Damage><Timer>2</Timer>")), false,
         "Missing DammageType markup in data level", 5.0f, 2.0f, 3},
        {"unknown damage type",
         Settings("Area_Trap", Definition("<Damage>5</Damage><Timer>2</Timer><DamageType>Acid</DamageType>")), true,
         nullptr, 5.0f, 2.0f, 3},
        {"animated without frequency", Settings("Area_AnimatedTrap", strTrap), false,
         "Missing FrequencyDamage markup in data level", 5.0f, 2.0f, DAMAGE_PURE},
        {"animated without window",
         Settings("Area_AnimatedTrap", Definition("<Damage>5</Damage><Timer>2</Timer><DamageType>Pure</DamageType>"
                                                  "<FrequencyDamage>0.5</FrequencyDamage>")),
         false, "Missing TimerDamage markup in data level", 5.0f, 2.0f, DAMAGE_PURE},
        {"timer not a number",
         Settings("Area_Trap", Definition("<Damage>5</Damage><Timer>nan</Timer><DamageType>Pure</DamageType>")), true,
         "Timer \"nan\" is not a finite number of 0 or more", 5.0f, 0.0f, DAMAGE_PURE},
        {"negative timer",
         Settings("Area_Trap", Definition("<Damage>5</Damage><Timer>-2</Timer><DamageType>Pure</DamageType>")), true,
         "Timer \"-2\" is not a finite number of 0 or more", 5.0f, 0.0f, DAMAGE_PURE},
        {"damage infinite",
         Settings("Area_Trap", Definition("<Damage>inf</Damage><Timer>2</Timer><DamageType>Pure</DamageType>")), true,
         "Damage \"inf\" is not a finite number", 0.0f, 2.0f, DAMAGE_PURE},
    };
    for (const CCase& kCase : vCases)
    {
        // The log grows over the rows and the whole test, so the message has to be counted before
        // the load and again after it; finding it once could be the trace of an earlier row.
        const int iReports = kCase.m_szMessage ? m_game.CountInLog(kCase.m_szMessage) : 0;
        MecaArea* pArea = Place<MecaArea>("A", 4, 3, {{0, 0}});
        EXPECT_EQ(InitWith(*pArea, kCase.m_strSettings), kCase.m_bOk) << kCase.m_szName;
        if (kCase.m_szMessage)
        {
            EXPECT_GT(m_game.CountInLog(kCase.m_szMessage), iReports) << kCase.m_szName;
        }
        EXPECT_EQ(pArea->GetDamage(), kCase.m_fDamage) << kCase.m_szName;
        EXPECT_EQ(pArea->GetTimer(), kCase.m_fTimer) << kCase.m_szName;
        // The countdown starts at the full timer, also where the timer was missing or malformed
        // and both are 0.
        EXPECT_EQ(pArea->GetTimerCountdown(), kCase.m_fTimer) << kCase.m_szName;
        EXPECT_EQ(pArea->GetDamageType(), kCase.m_iDamageType) << kCase.m_szName;
    }
    MecaArea kArea(nullptr, "A");
    EXPECT_FALSE(kArea.Init(nullptr, ""));
}

TEST_F(MecaAreas, AttributeSettingsWithTheirFailures)
{
    const std::string strValues = "<AttributeArea><VD>1.5</VD><Fumble>2</Fumble><Ar>nan</Ar></AttributeArea>";
    struct CCase
    {
        const char* m_szName;
        std::string m_strDefinition;
        bool m_bOk;
        const char* m_szMessage;
        bool m_bReady;
    };
    // The permanent area, with a DuringTime of -1, is ready as soon as it is loaded; a timed one
    // first has to wait its period. Unlike a closed area, an attribute area without a definition
    // fails to load. Each failing row leaves out a single element, so its message names exactly
    // that one.
    const std::vector<CCase> vCases = {
        {"timed",
         Definition("<NameCompetence>Bulwark</NameCompetence><RayAction>2</RayAction><DuringTime>3</DuringTime>" +
                    strValues),
         true, "Ar \"nan\" is not a finite number", false},
        {"permanent",
         Definition("<NameCompetence>Bulwark</NameCompetence><RayAction>2</RayAction><DuringTime>-1</DuringTime>" +
                    strValues),
         true, nullptr, true},
        {"no definition", "", false, "Missing DefinitionArea markup in data level", false},
        {"no competence", Definition("<RayAction>2</RayAction><DuringTime>3</DuringTime>" + strValues), false,
         "Missing NameCompetence markup in data level", false},
        {"no reach", Definition("<NameCompetence>B</NameCompetence><DuringTime>3</DuringTime>" + strValues), false,
         "Missing RayAction markup in data level", false},
        {"no period", Definition("<NameCompetence>B</NameCompetence><RayAction>2</RayAction>" + strValues), false,
         "Missing DuringTime markup in data level", false},
        {"no values",
         Definition("<NameCompetence>B</NameCompetence><RayAction>2</RayAction><DuringTime>3</DuringTime>"), false,
         "Missing AttributeArea markup in data level", false},
    };
    for (const CCase& kCase : vCases)
    {
        const int iReports = kCase.m_szMessage ? m_game.CountInLog(kCase.m_szMessage) : 0;
        MecaArea* pArea = Place<MecaArea>("A", 4, 3, {{0, 0}});
        EXPECT_EQ(InitWith(*pArea, Settings("Area_Attribute", kCase.m_strDefinition)), kCase.m_bOk) << kCase.m_szName;
        if (kCase.m_szMessage)
        {
            EXPECT_GT(m_game.CountInLog(kCase.m_szMessage), iReports) << kCase.m_szName;
        }
        EXPECT_EQ(pArea->IsAttributeReady(), kCase.m_bReady) << kCase.m_szName;
        // Both accepted rows share strValues, so one set of expectations serves them. What a
        // failed load leaves in these fields is not part of the check.
        if (kCase.m_bOk)
        {
            EXPECT_EQ(pArea->GetRayAction(), 2.0f);
            // The indexes fix the layout of the array: VD at 4, Ar at 6, Fumble at 11. Reordering
            // the attributes changes which value each index yields.
            const auto& afValues = pArea->GetAttributeValues();
            EXPECT_EQ(afValues[4], 1.5f) << "VD";
            EXPECT_EQ(afValues[11], 2.0f) << "Fumble";
            EXPECT_EQ(afValues[6], 0.0f) << "Ar, not a number, keeps 0";
        }
    }
}

// The trap hurts at once, then needs 41 steps of 50 ms for its 2 s (40
// subtractions of the rounded 0.05 leave a tiny remainder) and restarts
// with the overshoot.
TEST_F(MecaAreas, ATrapOfTwoSecondsHurtsAtOnceThenAfterFortyOneSteps)
{
    CHero* pHero = Hero(NiPoint3(PathFindTest::PlanCentre(4, 3).x, PathFindTest::PlanCentre(4, 3).y, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    // Being at the position is not enough: the trap looks for marks in the grid. Further down the
    // cell is freed while the hero stays where it is, and the trap finds nobody.
    MarkStanding(*pHero);
    MecaArea* pArea =
        Area(Settings("Area_Trap", Definition("<Damage>1</Damage><Timer>2.0</Timer><DamageType>Pure</DamageType>")));
    std::vector<int> viHits;
    for (int iStep = 1; iStep <= 90; ++iStep)
    {
        const float fLife = pHero->GetLife();
        StepArea(*pArea);
        if (pHero->GetLife() < fLife)
            viHits.push_back(iStep);
        // Step 1 hurts without counting down, so steps 2 to 41 make the 40 subtractions from 2 and
        // leave about 0.
        if (iStep == 41)
        {
            EXPECT_GT(pArea->GetTimerCountdown(), 0.0f) << "a remainder after 40 subtractions";
            EXPECT_LT(pArea->GetTimerCountdown(), 1e-5f);
        }
        if (iStep == 42)
        {
            // Step 42 goes from about 0 to about -0.05 and hurts. The amount below zero is added
            // to the new period, 2 + 0.05, not taken off it, which is why the next blow comes at
            // step 84 and not at 83 or earlier.
            EXPECT_NEAR(pArea->GetTimerCountdown(), 2.05f, 1e-5f) << "2 plus the overshoot";
        }
    }
    // The overshoot of almost a step makes the second period 42 steps long.
    EXPECT_EQ(viHits, (std::vector<int>{1, 42, 84}));

    // Nobody there: a ready trap waits, ready, and hurts the next comer at once.
    Grid()->SetCellAtPosition(pHero->GetPosition().x, pHero->GetPosition().y, CPathFind::CELL_FREE, 1.0f);
    // Six steps have passed since the blow at step 84, and these 50 make 56, more than the 42 a
    // period takes. The countdown therefore runs out while the cell is free.
    for (int iStep = 0; iStep < 50; ++iStep)
        StepArea(*pArea);
    EXPECT_TRUE(pArea->IsReady());
    MarkStanding(*pHero);
    const float fLife = pHero->GetLife();
    StepArea(*pArea);
    EXPECT_LT(pHero->GetLife(), fLife);
    EXPECT_FALSE(pArea->IsReady());
}

// T 4, window 1 (from 2.5 down to 1.5), a blow each 0.5 s inside it; the
// sound on the step the countdown falls below 2.5.
TEST_F(MecaAreas, AnAnimatedTrapHurtsInsideItsWindowAndSoundsAsItOpens)
{
    // The sound manager writes each call as text into m_vstrEvents, which is how the test tells
    // the trap's sound from others. It has to outlive the area, because the area releases its
    // sound when it is destroyed.
    GameActorsTest::CTestSoundManager kSounds;
    GameActorsTest::CTestSoundGame kSoundGame;
    kSoundGame.m_pManager = &kSounds;
    CHero* pHero = Hero(NiPoint3(PathFindTest::PlanCentre(4, 3).x, PathFindTest::PlanCentre(4, 3).y, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    MarkStanding(*pHero);
    {
        MecaArea* pArea =
            Area(Settings("Area_AnimatedTrap",
                          Definition("<ActivationSound>Spikes</ActivationSound><Damage>1</Damage><Timer>4</Timer>"
                                     "<DamageType>Pure</DamageType><FrequencyDamage>0.5</FrequencyDamage>"
                                     "<TimerDamage>1</TimerDamage>")));
        ASSERT_TRUE(pArea->HasActivationSound());
        std::vector<float> vfHitCountdowns;
        int iSoundStep = -1;
        float fCountdownAtSound = 0.0f;
        float fBeforeSound = 0.0f;
        // 80 steps of 0.05 s are the 4 s of one period, so the window opens once and one sound is
        // expected. The window lies around half the period: 4 / 2 plus and minus 1 / 2. The
        // countdown is still slightly above 2.5 after 30 steps and about 2.45 after 31.
        for (int iStep = 1; iStep <= 80; ++iStep)
        {
            const float fLife = pHero->GetLife();
            // Taken before the step so that the sound can be tied to the very step in which the
            // countdown crosses 2.5.
            const float fBefore = pArea->GetTimerCountdown();
            // The hero's own hurt sounds are not the trap's.
            const auto SpikesPlayed = [&]
            { return std::count(kSounds.m_vstrEvents.begin(), kSounds.m_vstrEvents.end(), "play Spikes at 2 1"); };
            const auto iSpikes = SpikesPlayed();
            StepArea(*pArea);
            if (pHero->GetLife() < fLife)
                vfHitCountdowns.push_back(pArea->GetTimerCountdown());
            if (SpikesPlayed() > iSpikes)
            {
                EXPECT_EQ(iSoundStep, -1) << "one sound a period";
                iSoundStep = iStep;
                fCountdownAtSound = pArea->GetTimerCountdown();
                fBeforeSound = fBefore;
            }
        }
        // If the sound never played, this value is still 0 and the check fails; the one after it
        // would pass.
        EXPECT_GE(fBeforeSound, 2.5f);
        EXPECT_LT(fCountdownAtSound, 2.5f);
        ASSERT_GE(vfHitCountdowns.size(), 2u);
        // The blows come at about 2.45 and 2.00. A third falls close to the window's lower edge of
        // 1.5, where rounding decides, so two or three are accepted.
        EXPECT_LE(vfHitCountdowns.size(), 3u);
        EXPECT_EQ(vfHitCountdowns.front(), fCountdownAtSound) << "the window's first step hurts";
        for (float fAt : vfHitCountdowns)
        {
            EXPECT_LE(fAt, 2.5f);
            EXPECT_GE(fAt, 1.5f);
        }
        // The blow countdown starts at 0.5 and runs from the window's first
        // step on: the second blow comes 9 steps after the first.
        EXPECT_NEAR(vfHitCountdowns[0] - vfHitCountdowns[1], 0.45f, 1e-4f);
    }
    // Destroys the area while kSounds and kSoundGame still exist. They are locals and are gone
    // before the fixture's destructor runs, so leaving this to the fixture would be too late for
    // the release.
    Thalk::CMecanismManager::DestroyInstance();
    EXPECT_EQ(kSounds.m_vstrEvents.back(), "release Spikes") << "the sound goes with the area";
}

// A TimerDamage of 0 shrinks the window to the single value of half the timer, compared exactly.
// As floats 0.1 is twice 0.05, so one step from 0.1 lands precisely on the half. From 4, forty
// steps end about two millionths above 2 and the next one is already past it.
TEST_F(MecaAreas, AnAnimatedTrapWithoutWindowHurtsOnlyWhereTheCountdownIsHalfThePeriod)
{
    CHero* pHero = Hero(NiPoint3(PathFindTest::PlanCentre(4, 3).x, PathFindTest::PlanCentre(4, 3).y, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    MarkStanding(*pHero);
    // With 0.1 the countdown meets 0.05 exactly; 4 and 3.3 never meet their half.
    for (const auto& [szTimer, bHurts] :
         std::vector<std::pair<const char*, bool>>{{"0.1", true}, {"4", false}, {"3.3", false}})
    {
        int iHits = 0;
        MecaArea* pArea = Area(Settings(
            "Area_AnimatedTrap", Definition(std::string("<Damage>1</Damage><Timer>") + szTimer +
                                            "</Timer><DamageType>Pure</DamageType>"
                                            "<FrequencyDamage>0.5</FrequencyDamage><TimerDamage>0</TimerDamage>")));
        // 200 steps are 10 s, at least two full periods of each timer, so the absence of hits does
        // not come from too short a run.
        for (int iStep = 0; iStep < 200; ++iStep)
        {
            const float fLife = pHero->GetLife();
            StepArea(*pArea);
            if (pHero->GetLife() < fLife)
            {
                ++iHits;
                EXPECT_EQ(pArea->GetTimerCountdown(), pArea->GetTimer() * 0.5f) << szTimer;
            }
        }
        EXPECT_EQ(iHits > 0, bHurts) << szTimer;
    }
}

class MecaAttributeAreas : public MecaAreas
{
protected:
    // Reads the project's own FX data, so the Bulwark effect has to exist there for the casts to
    // be counted. EXPECT is used because the ASSERT macros return from the function and cannot
    // stand in a constructor.
    MecaAttributeAreas() { EXPECT_TRUE(FXManager::GetInstance().Load(nullptr, CharacterTest::PROJECT + "/Data/FX/")); }
    // The FX manager is a singleton; destroying it after each test keeps its launches out of the
    // next. This runs before the base fixture is torn down.
    ~MecaAttributeAreas() override { FXManager::Destroy(); }

    MecaArea* AttributeArea(const char* szDuring, const char* szFx = "Bulwark")
    {
        // The empty AttributeArea element is needed although it sets nothing: without it the load
        // fails.
        return Area(Settings("Area_Attribute", Definition(std::string("<NameCompetence>") + szFx +
                                                          "</NameCompetence><RayAction>3</RayAction>"
                                                          "<DuringTime>" +
                                                          szDuring + "</DuringTime><AttributeArea/>")));
    }

    // A running total, so the tests compare it with a count taken beforehand instead of expecting
    // a fixed number.
    static std::size_t Casts() { return FXManager::GetInstance().GetLaunchCount(1); }
};

TEST_F(MecaAttributeAreas, APermanentAreaCastsOnWhoStepsOnItsCellOnceUntilTheCellIsFree)
{
    CHero* pHero = Hero(NiPoint3(PathFindTest::PlanCentre(4, 3).x, PathFindTest::PlanCentre(4, 3).y, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    MecaArea* pArea = AttributeArea("-1");
    const std::size_t uiBefore = Casts();
    StepArea(*pArea);
    EXPECT_EQ(Casts(), uiBefore) << "nobody on the cell yet";
    MarkStanding(*pHero);
    // The mark stays for ten steps and yields one cast: the area remembers that the cell was
    // already taken.
    for (int i = 0; i < 10; ++i)
        StepArea(*pArea);
    EXPECT_EQ(Casts(), uiBefore + 1);
    EXPECT_EQ(FXManager::GetInstance().GetLastLaunch().m_strFx, "Bulwark");
    EXPECT_EQ(FXManager::GetInstance().GetLastLaunch().m_strTarget, pHero->GetName());
    EXPECT_EQ(FXManager::GetInstance().GetLastLaunch().m_strLauncher, "");
    Grid()->SetCellAtPosition(pHero->GetPosition().x, pHero->GetPosition().y, CPathFind::CELL_FREE, 1.0f);
    // This step with the cell free is what arms the area again. Freeing and marking the cell
    // between two steps would go unnoticed, since the area looks at the grid only when it is
    // stepped.
    StepArea(*pArea);
    MarkStanding(*pHero);
    StepArea(*pArea);
    EXPECT_EQ(Casts(), uiBefore + 2) << "cast again after a step with the cell free";
}

TEST_F(MecaAttributeAreas, ATimedAreaCastsOnEveryoneInReachThenWaitsItsPeriod)
{
    // None of these heroes is marked in the grid, unlike in the test of the permanent area: a
    // timed area finds its targets by their distance. With a reach of 3 the two heroes two cells
    // away are hit, and the one sixteen cells away is not.
    CHero* pNear = Hero(NiPoint3(PathFindTest::PlanCentre(6, 3).x, PathFindTest::PlanCentre(6, 3).y, 0.0f), 1);
    CHero* pAlso = Hero(NiPoint3(PathFindTest::PlanCentre(4, 5).x, PathFindTest::PlanCentre(4, 5).y, 0.0f), 2);
    CHero* pFar = Hero(NiPoint3(PathFindTest::PlanCentre(20, 3).x, PathFindTest::PlanCentre(20, 3).y, 0.0f), 3);
    ASSERT_TRUE(pNear && pAlso && pFar);
    // "DuringTime" 0: never ready, never casts.
    MecaArea* pNever = AttributeArea("0");
    const std::size_t uiBefore = Casts();
    for (int i = 0; i < 100; ++i)
        StepArea(*pNever);
    EXPECT_EQ(Casts(), uiBefore);

    MecaArea* pArea = AttributeArea("3");
    // The time starts again from zero after a cast, so both periods take the same 61 steps. If the
    // excess of the first period were carried over, the second cast would come before step 122.
    std::vector<int> viCastSteps;
    for (int iStep = 1; iStep <= 130; ++iStep)
    {
        const std::size_t uiCasts = Casts();
        StepArea(*pArea);
        if (Casts() != uiCasts)
        {
            EXPECT_EQ(Casts() - uiCasts, 2u) << "both heroes in reach, on the same step";
            viCastSteps.push_back(iStep);
        }
    }
    // 60 additions of the rounded 0.05 fall just short of 3: the 61st step casts.
    EXPECT_EQ(viCastSteps, (std::vector<int>{61, 122})) << "each 3 s";

    // An FX the manager does not hold casts nothing, and the area waits all the same.
    MecaArea* pUnknown = AttributeArea("0.05", "NoSuchFx");
    // The period of 0.05 s is one step long, so this single step completes it and the cast is
    // tried. The area has to go back to waiting although nothing was launched.
    StepArea(*pUnknown);
    EXPECT_FALSE(pUnknown->IsAttributeReady());
}

TEST_F(MecaAreas, PresenceFollowsTheCharactersThroughTheManager)
{
    CHero* pHero = Hero(NiPoint3(PathFindTest::PlanCentre(4, 3).x, PathFindTest::PlanCentre(4, 3).y, 0.0f), 1);
    ASSERT_NE(pHero, nullptr);
    MecaArea* pArea = Area(Settings("Area_Empty"));
    StepArea(*pArea);
    EXPECT_EQ(pArea->GetState(), MECA_AREA_EMPTY);
    MarkStanding(*pHero);
    StepArea(*pArea);
    EXPECT_EQ(pArea->GetState(), MECA_AREA_IN);
    Grid()->SetCellAtPosition(pHero->GetPosition().x, pHero->GetPosition().y, CPathFind::CELL_FREE, 1.0f);
    StepArea(*pArea);
    EXPECT_EQ(pArea->GetState(), MECA_AREA_EMPTY);
    // Without a grid nothing changes.
    MarkStanding(*pHero);
    // The hero is marked just before, so with a grid this step would turn the state to
    // MECA_AREA_IN.
    m_pManager->SetMatch(nullptr);
    StepArea(*pArea);
    EXPECT_EQ(pArea->GetState(), MECA_AREA_EMPTY);
}

TEST_F(MecaAreas, DebugTextsAndTheTrapPage)
{
    MecaArea* pQuiet = Area(Settings("Area_Close"));
    MecaArea* pTrap = Area(Settings("Area_AnimatedTrap",
                                    Definition("<Damage>1</Damage><Timer>4</Timer><DamageType>Pure</DamageType>"
                                               "<FrequencyDamage>0.5</FrequencyDamage><TimerDamage>1</TimerDamage>")));
    // An area that is no trap has an empty debug text, which is also what keeps it off the trap
    // page below.
    EXPECT_EQ(pQuiet->GetDebugText(), "");
    EXPECT_EQ(pTrap->GetDebugText(), "[OFF] Timer : 4.00 / Damage : 1.00 / CoolDown : 4.00");
    // 31 is the first step inside the window, 4 - 31 * 0.05 = 2.45, below the 2.5 at which it
    // opens. After 30 steps the text would still say OFF.
    for (int i = 0; i < 31; ++i)
        StepArea(*pTrap);
    EXPECT_EQ(pTrap->GetDebugText().substr(0, 4), "[ON]");
    CBoundedTextList kPage;
    // The page looks the areas up by name, and the name "A" leads to pQuiet, placed first. Its
    // text is empty, so nothing follows the heading although pTrap has a text of its own.
    MecaArea::WriteTrapInfos(*m_pManager, kPage);
    // Both areas bear the name "A": only the first is asked.
    EXPECT_EQ(kPage.GetLines(), (std::vector<std::string>{"-=[Trap infos]=-"}));
    pTrap->UpdateCrc();
    // The countdown has moved by 31 steps and still adds nothing to the checksum.
    EXPECT_EQ(pTrap->GetCrc(), 0.0f);
}

TEST(MecaAreaTree, TheTotalOfANodeIsItsValueWeightAndSubtreesAtAnyDepth)
{
    MecaAreaTreeNode kRoot("root", 1, 0.5f);
    kRoot.m_spLeft = std::make_unique<MecaAreaTreeNode>("l", 2, 0.25f);
    kRoot.m_spRight = std::make_unique<MecaAreaTreeNode>("r", -3, 1.0f);
    kRoot.m_spLeft->m_spRight = std::make_unique<MecaAreaTreeNode>("lr", 10, 0.0f);
    // From the leaves up: "lr" is 10, "l" is 2 + 0.25 + 10 = 12.25, "r" is -3 + 1 = -2, and the
    // root adds its own 1.5 for 11.75. All weights are exact in binary, so the floats can be
    // compared for equality.
    EXPECT_EQ(kRoot.ComputeTotal(), 1.5f + 12.25f - 2.0f);
    // The call on the root also stores the total of each node below it, so the children need no
    // call of their own.
    EXPECT_EQ(kRoot.m_spLeft->m_fTotal, 12.25f);
    EXPECT_EQ(kRoot.m_spRight->m_fTotal, -2.0f);

    // A million nodes deep: summed and freed without running out of stack.
    auto spDeep = std::make_unique<MecaAreaTreeNode>("deep", 1, 0.0f);
    // A plain pointer to the last node, for appending; each node is owned by its parent's m_spLeft
    // and the whole chain by spDeep.
    MecaAreaTreeNode* pTail = spDeep.get();
    for (int i = 0; i < 1000000; ++i)
    {
        pTail->m_spLeft = std::make_unique<MecaAreaTreeNode>("n", 1, 0.0f);
        pTail = pTail->m_spLeft.get();
    }
    // The first node and the million below it count 1 each. The sum stays under 2 to the power of
    // 24, up to which a float holds whole numbers exactly.
    EXPECT_EQ(spDeep->ComputeTotal(), 1000001.0f);
    // Left to the unique_ptr members, freeing this chain would nest one destructor call per node.
    // The node therefore has to take its subtrees apart in a loop, just as ComputeTotal must not
    // recurse.
    spDeep.reset();
}
} // namespace
