/*
 * Creates mechanisms from tagged scene nodes, feeds them a level file written to a temporary
 * folder, and checks the states, teams and settings they end up with. The first test depends on
 * its order of calls: tags and file, then CreateFromScene, LoadMecanisms and LoadLevelInfo, then a
 * state change and steps that carry a link's action from the chest to the cannon. The second test
 * uses neither scene nor file: it adds single mechanisms, hands two of them settings directly and
 * compares the log entries DumpInfo writes.
 */
#include "MecaFixture.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/Common/LogCapture.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Mecanisms/MecaChest.h"
#include "Thalk/Game/Mecanisms/MecaCowCannon.h"
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"
#include "Thalk/Game/Mecanisms/MecaSensor.h"
#include "Thalk/Game/Mecanisms/MecaSwitch.h"
#include "Thalk/Game/Mecanisms/MecaTrap.h"

#include <gtest/gtest.h>

namespace
{
using namespace Thalk;

// A level of every kind of this family, created from its scene's tags and
// set up from its own file in a temporary folder.
class MecaLevelFile : public MecaTest::CMecaFixture
{
protected:
    // The mechanism takes its name from the XML in the UserPropBuffer text, not from the node:
    // Tag("Lever", "Switch") makes a node LeverNode whose mechanism is found as Lever. strExtra is
    // pasted unescaped inside the Mecanism element, so it must be well-formed XML.
    void Tag(const std::string& strName, const std::string& strEmitter, const std::string& strExtra = "")
    {
        NiNode* pNode = new NiNode();
        pNode->SetName(strName + "Node");
        pNode->AddExtraData("UserPropBuffer",
                            new NiStringExtraData("<Mecanism><Name>" + strName + "</Name><Emitter>" + strEmitter +
                                                  "</Emitter>" + strExtra + "</Mecanism>"));
        m_spLevelScene->AttachChild(pNode, false);
    }

    NiNodePtr m_spLevelScene = new NiNode();
    ::Test::CTempDir m_kDir;
};

TEST_F(MecaLevelFile, TheLevelsTagsAndFileSetUpEveryMechanismOfTheFamily)
{
    Tag("Gate_Switch", "Switch", "<BreakDoorSwitch>1</BreakDoorSwitch>");
    Tag("Lever", "Switch");
    Tag("Fire", "Trap");
    // A second node of the same name gives a second mechanism, which is why the count below is 9
    // and not 8.
    Tag("Fire", "Trap");
    Tag("Exit", "FinishZone");
    Tag("Eye", "Sensor");
    Tag("Chest", "Chest");
    Tag("Cannon", "Effector");
    Tag("Cannon_Switch", "SwitchUnActive");
    // Gate_Switch and Cannon_Switch have no Meca entry here, so what is checked of them comes from
    // their tags alone.
    m_kDir.WriteFile("Lvl/Lvl.xmd",
                     "<Level><MecaLinks><Link><On><Name>Chest</Name><State>Chest_Open</State></On><ActionList>"
                     "<Action><Name>ChangeTeam</Name><Target>Cannon</Target><ParamList><Param>Team2</Param>"
                     "</ParamList><Delay>0.5</Delay></Action></ActionList></Link></MecaLinks><MecaInit>"
                     "<Meca><Name>Lever</Name><State>Switch_On</State><LightSwitch>1</LightSwitch></Meca>"
                     "<Meca><Name>Fire</Name><State>Trap_Competence</State><Inherit>LevelFire</Inherit></Meca>"
                     "<Meca><Name>Exit</Name><State>Area_In</State><Team>Team2</Team></Meca>"
                     "<Meca><Name>Eye</Name><Radius>2.5</Radius></Meca>"
                     "<Meca><Name>Chest</Name><State>Chest_Close</State></Meca>"
                     "<Meca><Name>Cannon</Name><State>UnActive</State></Meca></MecaInit></Level>");
    ASSERT_TRUE(Manager().CreateFromScene(m_spLevelScene, true));
    ASSERT_EQ(Manager().GetCount(), 9u);
    const std::string strFolder = m_kDir.Path().string() + "/";
    ASSERT_TRUE(Manager().LoadMecanisms(strFolder, {}, "Lvl"));
    ASSERT_TRUE(Manager().LoadLevelInfo(strFolder, {}, "Lvl"));
    // This message would mean that a Meca entry names a mechanism the scene did not create.
    EXPECT_FALSE(m_game.LogHas("Unable to find the meca"));

    const auto* pGate = dynamic_cast<MecaSwitch*>(Manager().FindMecanism("Gate_Switch"));
    ASSERT_NE(pGate, nullptr);
    EXPECT_TRUE(pGate->IsBreakDoorSwitch());
    const auto* pLever = dynamic_cast<MecaSwitch*>(Manager().FindMecanism("Lever"));
    ASSERT_NE(pLever, nullptr);
    EXPECT_TRUE(pLever->IsLightSwitch());
    EXPECT_EQ(pLever->GetState(), MECA_SWITCH_ON);
    // Two traps of one name share its settings.
    for (std::int32_t i : {2, 3})
    {
        // Fetched by index because the name is shared. Creation follows the order of the tags:
        // Gate_Switch is 0, Lever 1, the two traps 2 and 3.
        const auto* pTrap = dynamic_cast<MecaTrap*>(Manager().GetMecanismByIndex(i));
        ASSERT_NE(pTrap, nullptr) << i;
        EXPECT_EQ(pTrap->GetNameCompetence(), "TrapFire") << i;
        EXPECT_EQ(pTrap->GetState(), MECA_TRAP_COMPETENCE) << i;
        EXPECT_EQ(pTrap->GetFrequency(), 2.0f) << i;
    }
    const auto* pExit = dynamic_cast<MecaFinishZone*>(Manager().FindMecanism("Exit"));
    ASSERT_NE(pExit, nullptr);
    EXPECT_EQ(pExit->GetTeam(), TEAM_2);
    // The file asks for Area_In, yet the zone stands empty after the load.
    EXPECT_EQ(pExit->GetState(), MECA_AREA_EMPTY);
    EXPECT_EQ(dynamic_cast<MecaSensor*>(Manager().FindMecanism("Eye"))->GetRadius(), 2.5f);
    EXPECT_EQ(Manager().FindMecanism("Cannon_Switch")->GetState(), MECA_UNACTIVE);

    // The chest opened wakes the cannon half a second later, aimed at team 2.
    auto* pCannon = dynamic_cast<MecaCowCannon*>(Manager().FindMecanism("Cannon"));
    ASSERT_NE(pCannon, nullptr);
    EXPECT_EQ(pCannon->GetState(), MECA_UNACTIVE);
    ASSERT_TRUE(Manager().SetMecaState("Chest", MECA_CHEST_OPEN, nullptr));
    int iSteps = 0;
    // The link's delay of 0.5 shrinks by 0.05 a step, so the action is due on the tenth. The cap
    // of 40 turns an action that is never due into a failed check instead of an endless loop.
    while (pCannon->GetState() != MECA_ACTIVE && iSteps < 40)
    {
        Manager().Step(static_cast<std::int32_t>(STEP_MS));
        ++iSteps;
    }
    EXPECT_EQ(iSteps, 10) << "ten countdowns of 0.05 s";
    EXPECT_EQ(pCannon->GetTeamTargeted(), TEAM_2);
}

// The dump of each class: its header, the base line, its own line, its
// closing line; a trap writes nothing, a chest the base line alone.
TEST_F(MecaLevelFile, EachClassDumpsItsOwnLines)
{
    struct CCase
    {
        // One mechanism with a text expected in each log entry of its dump, in order.
        CMecanism* m_pMecanism;
        std::vector<std::string> m_vstrLines;
    };
    auto* pSensor = Add<MecaSensor>("Eye", MECA_SENSOR);
    const auto spSensor = Settings("<Meca><Radius>1.25</Radius></Meca>");
    pSensor->Init(spSensor.get(), "");
    auto* pZone = Add<MecaFinishZone>("Exit", MECA_FINISH_ZONE);
    const auto spZone = Settings("<Meca><Team>Team1</Team></Meca>");
    pZone->Init(spZone.get(), "");
    const std::string strBase = "Mecanism infos ->Type=(";
    // The base line shows type and state as numbers. Sensor and chest show 36, the unknown state,
    // as nothing here gave them one; the zone shows 13, an empty area.
    const std::vector<CCase> vCases = {
        {pSensor,
         {"********** MecaSensor General Infos ***********", strBase + "3) State=(36)",
          "MecaSensor infos ->m_fRadius=(1.250000) ", "********** MecaSensor FIN Infos ***********"}},
        {pZone,
         {"********** MecaFinishZone General Infos ***********", strBase + "12) State=(13)",
          "MecaFinishZone infos ->Team=(1) ", "********** MecaFinishZone FIN Infos ***********"}},
        {Add<MecaChest>("Chest", MECA_CHEST), {strBase + "9) State=(36)"}},
        {Add<MecaTrap>("Fire", MECA_TRAP), {}},
    };
    for (const CCase& kCase : vCases)
    {
        ::Test::CCaptureLog kLog;
        // The capture log is made anew for each case, so it holds the entries of this dump alone.
        kCase.m_pMecanism->DumpInfo(Sdk::CLog::GetCurrent());
        const std::vector<std::string> vstrTexts = kLog.m_output.Texts();
        // The sizes must match before the loop indexes both lists. For the trap, whose list is
        // empty, this is the whole check.
        ASSERT_EQ(vstrTexts.size(), kCase.m_vstrLines.size()) << kCase.m_pMecanism->GetName();
        for (std::size_t i = 0; i < vstrTexts.size(); ++i)
            EXPECT_NE(vstrTexts[i].find(kCase.m_vstrLines[i]), std::string::npos) << vstrTexts[i];
    }
}
} // namespace
