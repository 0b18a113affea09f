/*
 * Checks which order, refusal text and selection a hero's click produces. A test aims with Hover
 * or PointAtGround, calls TryDefaultAction, TryAction or a CHeroController, and reads the outcome
 * with TakeOrders and TakeAlerts, which hand out only what is new since their last call. Hovered
 * character, pointer ray and state bits persist until changed, so a test with several cases has to
 * set or reset them itself. In a network session the orders appear in the host's
 * m_vkCharacterCommands and not in the match's queue.
 */
#include "OpenFloorFixture.h"
#include "ThrowableDouble.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroController.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <gtest/gtest.h>

namespace
{
using CharacterTest::CThrowableDouble;
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;
using Thalk::CNetCommand;

// The local hero of team 1, a team-mate, an enemy, a monster and a crate on
// an open floor of 16 x 16 cells, with a targeted FX for enemies and an area
// FX; the pointer is aimed at a ground point or a character.
class HeroClick : public CharacterTest::COpenFloorFixture
{
protected:
    // The last two arguments of AddThiefHero are index and team, so the hero and his mate share
    // team 1 and the enemy, with index 2, is in team 2. Tests expect these indices in the words of
    // the orders.
    HeroClick()
    {
        m_pHero = AddThiefHero(m_spScene, Cell(4, 4), 0, 1);
        m_pMate = AddThiefHero(m_spScene, Cell(4, 8), 1, 1);
        m_pEnemy = AddThiefHero(m_spScene, Cell(10, 4), 2, 2);
        m_pMatch->SetLocalPlayerIndex(0);
        m_pMonster = MakeThief<CCharacter>(Cell(12, 12), Thalk::KIND_MONSTER, 0);
        m_pCrate = MakeThief<CThrowableDouble>(Cell(6, 6), Thalk::KIND_CASE, 0);
        // An instance id that no character id equals: the take order carries the former.
        Thalk::Identifiable<Thalk::ThrowableActor>::ResetIds();
        if (m_pCrate)
            m_pCrate->RegisterId(5);
        // The list and both FX files have to exist before Load reads the directory. Each file is
        // named after its entry in the list.
        m_dir.WriteFile("FX.xml", "<FXList><FX>Bolt</FX><FX>Storm</FX></FXList>");
        WriteFx("Bolt", "Target");
        WriteFx("Storm", "Area");
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, m_dir.Path().string() + "/"));
    }
    // The FX manager is one shared instance. Without this call the FX loaded here would outlive
    // the test.
    ~HeroClick() override { Thalk::FXManager::Destroy(); }

    void WriteFx(const char* szName, const char* szLaunchType)
    {
        // Both FX get the same values except for the launch type, so a different outcome for Bolt
        // and Storm comes from that alone: Target needs a hovered character, Area a point on the
        // ground.
        m_dir.WriteFile(std::string(szName) + ".xml",
                        std::string("<FX><Category>Degat</Category><LaunchType>") + szLaunchType +
                            "</LaunchType><EffectArea>Unity</EffectArea><Type>Magic</Type><Speed>1</Speed><Mana>2"
                            "</Mana><Duration>3</Duration><CoolDown>4</CoolDown><Concentration>0</Concentration>"
                            "<Incantation>0</Incantation><Range>6</Range><Target>Ennemies</Target><SpecificIndex>1"
                            "</SpecificIndex><Ultime>0</Ultime></FX>");
    }
    const Thalk::FX* Fx(const char* szName) const { return Thalk::FXManager::GetInstance().GetFx(szName); }

    void PointAtGround(float fX, float fY)
    {
        // The ray slants down from height 4 and meets the floor exactly at the given point. The
        // direction has length 1 (0.36 + 0.64), and after 5 units it has gone 5 * 0.8 = 4 down and
        // 5 * 0.6 = 3 along x, which makes up for the 3 taken off fX.
        m_host.m_pPickRay = std::make_unique<Thalk::CPickRay>(
            Thalk::CPickRay{NiPoint3(fX - 3.0f, fY, 4.0f), NiPoint3(0.6f, 0.0f, -0.8f)});
    }
    void Hover(CCharacter* pCharacter) { m_pMatch->SetHoveredCharacter(pCharacter); }

    // The orders the clicks queued since the last call.
    std::vector<CNetCommand> TakeOrders()
    {
        // Copies the match's queue and drops the entries given out before; the queue itself stays
        // as it is. With 3 orders queued and m_uiTaken at 2, the result is the third order and
        // m_uiTaken becomes 3. This needs a queue that only grows: if a step ran and removed
        // orders, the erase would reach past the end.
        std::vector<CNetCommand> vkOrders;
        for (const auto& kQueued : m_pMatch->GetQueuedCommands())
            vkOrders.push_back(kQueued.m_kCommand);
        vkOrders.erase(vkOrders.begin(), vkOrders.begin() + static_cast<std::ptrdiff_t>(m_uiTaken));
        m_uiTaken += vkOrders.size();
        return vkOrders;
    }
    std::vector<std::string> TakeAlerts()
    {
        // Swapping with an empty list hands out the alerts and clears the host's list in one go,
        // so a later check does not see them again.
        std::vector<std::string> vstrAlerts;
        vstrAlerts.swap(m_host.m_vstrAlerts);
        return vstrAlerts;
    }

    const ::Test::CTempDir m_dir;
    CHero* m_pHero = nullptr;
    CHero* m_pMate = nullptr;
    CHero* m_pEnemy = nullptr;
    CCharacter* m_pMonster = nullptr;
    CThrowableDouble* m_pCrate = nullptr;
    // Number of queue entries that TakeOrders has already handed out.
    std::size_t m_uiTaken = 0;
};

TEST_F(HeroClick, TheGroundPointIsWhereThePointersRayMeetsTheFloor)
{
    ASSERT_NE(m_pHero, nullptr);
    float fX = 0.0f;
    float fY = 0.0f;
    EXPECT_FALSE(m_pHero->GetGroundPointUnderCursor(fX, fY)) << "no ray";
    PointAtGround(3.5f, 2.0f);
    ASSERT_TRUE(m_pHero->GetGroundPointUnderCursor(fX, fY));
    // A tolerance is needed because 0.6 and -0.8 have no exact float value.
    EXPECT_NEAR(fX, 3.5f, 1e-5f);
    EXPECT_NEAR(fY, 2.0f, 1e-5f);
    // This direction has no z part, so a ray starting at height 4 never comes down to the floor.
    m_host.m_pPickRay =
        std::make_unique<Thalk::CPickRay>(Thalk::CPickRay{NiPoint3(0.0f, 0.0f, 4.0f), NiPoint3(1.0f, 0.0f, 0.0f)});
    EXPECT_FALSE(m_pHero->GetGroundPointUnderCursor(fX, fY)) << "a ray along the floor";
}

// A right click without prepared command, by what lies under the pointer.
TEST_F(HeroClick, TheDefaultClickAttacksEnemiesTakesObjectsAndNeverHitsTeamMates)
{
    ASSERT_TRUE(m_pHero && m_pMate && m_pEnemy && m_pMonster && m_pCrate);
    CThrowableDouble* pCarried = MakeThief<CThrowableDouble>(Cell(8, 8), Thalk::KIND_TREASURE, 0);
    ASSERT_NE(pCarried, nullptr);
    // The mate holds the treasure, which makes it an object under the pointer that is not free to
    // be taken.
    InStep([&] { m_pMate->SetCarriedObject(pCarried); });
    // A type of -1 means that no order is expected. For a hit, word 0 is a hero's index with word
    // 1 at 0, or a monster's character id with word 1 at 1. The take order has the crate's
    // registered id, 5, in word 0.
    const struct
    {
        const char* m_szName;
        CCharacter* m_pHovered;
        std::int32_t m_iType;
        std::int32_t m_iWord0;
        std::int32_t m_iWord1;
        CCharacter* m_pSelection;
    } akCases[] = {
        {"an enemy hero", m_pEnemy, Thalk::NETCMD_HIT, 2, 0, m_pEnemy},
        {"a monster", m_pMonster, Thalk::NETCMD_HIT, m_pMonster->GetCharacterId(), 1, m_pMonster},
        {"a team-mate", m_pMate, -1, 0, 0, nullptr},
        {"itself", m_pHero, -1, 0, 0, nullptr},
        {"a crate", m_pCrate, Thalk::NETCMD_TARGET_THROWABLE_ACTOR, 5, 0, nullptr},
        {"a carried treasure", pCarried, -1, 0, 0, nullptr},
        {"nothing", nullptr, -1, 0, 0, nullptr},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        // Each case starts with the monster marked for attack. Otherwise a click that leaves the
        // selection alone could not be told from one that clears it.
        m_pMatch->SetSelection(m_pMonster, true);
        Hover(kCase.m_pHovered);
        m_pHero->TryDefaultAction();
        const std::vector<CNetCommand> vkOrders = TakeOrders();
        ASSERT_EQ(vkOrders.size(), kCase.m_iType < 0 ? 0u : 1u);
        if (kCase.m_iType >= 0)
        {
            EXPECT_EQ(vkOrders[0].m_iCommand, kCase.m_iType);
            // The acting hero is named by his index, 0 for the local hero.
            EXPECT_EQ(vkOrders[0].m_idActor, 0);
            EXPECT_EQ(vkOrders[0].GetInt(0), kCase.m_iWord0);
            if (kCase.m_iType == Thalk::NETCMD_HIT)
            {
                EXPECT_EQ(vkOrders[0].GetInt(1), kCase.m_iWord1);
            }
        }
        // A hit marks its target; anything else clears the mark.
        EXPECT_EQ(m_pMatch->GetSelection(), kCase.m_pSelection);
        EXPECT_EQ(m_pMatch->IsSelectionAttack(), kCase.m_pSelection != nullptr);
        // A default click that finds nothing to do stays silent here, unlike the prepared
        // commands, which show a refusal text.
        EXPECT_TRUE(TakeAlerts().empty());
    }
}

// A level mechanism of its own node.
class CSwitchDouble : public Thalk::CMecanism
{
public:
    explicit CSwitchDouble(const NiNodePtr& spNode) : CMecanism(spNode, "Switch", 0), m_spNode(spNode) {}
    // Handles no action. The test ends at the order the click sends and does not execute it.
    bool ExecuteAction(const std::string&, const std::vector<std::string>&, Thalk::CCharacter*) override
    {
        return false;
    }

private:
    NiNodePtr m_spNode;
};

// Each frame the match offers the mechanism manager's pickable mechanisms to
// the mouse, where their nodes stand in the level: the one under the pointer
// is hovered and the default click uses it.
TEST_F(HeroClick, APickableMecanismUnderThePointerIsHoveredAndTheClickUsesIt)
{
    ASSERT_TRUE(m_pHero);
    // Installs a fresh shared manager for this test; DestroyInstance at the end removes it again.
    auto& kManager = Thalk::CMecanismManager::SetInstance(std::make_unique<Thalk::CMecanismManager>());
    kManager.SetMatch(m_pMatch);
    // Both switches hang under a room node moved away from the origin.
    NiNodePtr spRoom = new NiNode();
    // With the room at x = 6, a switch at local x = 1 stands at x = 7 in the level. A search that
    // used local positions would miss it under the pointer.
    spRoom->SetTranslate(6.0f, 0.0f, 0.0f);
    // The coordinates are relative to the room. The manager takes ownership of the switch, so the
    // returned pointer is valid only until DestroyInstance.
    const auto AddSwitch = [&](float fX, float fY, bool bPickable)
    {
        NiNodePtr spNode = new NiNode();
        spNode->SetTranslate(fX, fY, 0.0f);
        spRoom->AttachChild(spNode);
        Thalk::CMecanism* pSwitch = kManager.AddMecanism(std::make_unique<CSwitchDouble>(spNode));
        pSwitch->SetPickable(bPickable);
        return pSwitch;
    };
    Thalk::CMecanism* pLocked = AddSwitch(1.0f, 3.5f, false);
    Thalk::CMecanism* pSwitch = AddSwitch(1.0f, 0.5f, true);
    // Update carries the room's offset down to the world positions of the switch nodes. It has to
    // follow the attaching, or the nodes would still have their old world positions.
    spRoom->Update(0.0f);
    // Setting the ray alone changes nothing: the match looks for the hovered mechanism in its
    // Update. The ray points straight down, so the given x and y are also where it meets the
    // floor.
    const auto PointDownAt = [&](float fX, float fY)
    {
        m_host.m_pPickRay =
            std::make_unique<Thalk::CPickRay>(Thalk::CPickRay{NiPoint3(fX, fY, 10.0f), NiPoint3(0.0f, 0.0f, -1.0f)});
        m_pMatch->Update(20);
    };
    PointDownAt(7.0f, 3.5f);
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), nullptr) << "a mechanism that is not pickable";
    // Aims 0.2 beside the switch's node, so a hit does not require the exact centre.
    PointDownAt(7.2f, 0.5f);
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), pSwitch);
    EXPECT_NE(pLocked, pSwitch);

    m_pHero->TryDefaultAction();
    const std::vector<CNetCommand> vkOrders = TakeOrders();
    ASSERT_EQ(vkOrders.size(), 1u);
    EXPECT_EQ(vkOrders[0].m_iCommand, Thalk::NETCMD_USEMECA);
    // The locked switch was added first and has index 0, so it counts although it cannot be
    // picked.
    EXPECT_EQ(vkOrders[0].GetInt(0), 1) << "the switch's index in the manager";
    // The pointer moved off: nothing is hovered and the click uses nothing.
    PointDownAt(7.2f, 1.6f);
    // At y = 1.6 the pointer is 1.1 away from the pickable switch. The hover of the earlier update
    // has to be dropped, not kept until another mechanism is found.
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), nullptr);
    m_pHero->TryDefaultAction();
    EXPECT_TRUE(TakeOrders().empty());
    Thalk::CMecanismManager::DestroyInstance();
}

TEST_F(HeroClick, WithFullHandsTheClickThrowsOrWalksToTheObject)
{
    ASSERT_TRUE(m_pHero && m_pEnemy && m_pCrate);
    CThrowableDouble* pTreasure = MakeThief<CThrowableDouble>(Cell(5, 4), Thalk::KIND_TREASURE, 0);
    ASSERT_NE(pTreasure, nullptr);
    // This one object plays both parts: first a treasure, which is thrown at the ground, and
    // further down a bomb, which needs a target. Only the flags change, so the hero's hands stay
    // full throughout.
    pTreasure->m_bTreasure = true;
    InStep([&] { m_pHero->SetCarriedObject(pTreasure); });
    const NiPoint3 kOwn = m_pHero->GetPosition();

    // Too near, then onto a taken cell, then onto a free one.
    PointAtGround(kOwn.x + 0.3f, kOwn.y);
    // A point 0.3 from the hero is refused with a text and gives no order, although he does hold
    // something to throw.
    m_pHero->TryDefaultAction();
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"NoThrow"});
    const NiPoint2 kTaken = PathFindTest::PlanCentre(8, 4);
    m_pGrid->SetCellAtPosition(kTaken.x, kTaken.y, Thalk::CPathFind::CELL_TAKEN, 1.0f);
    PointAtGround(kTaken.x, kTaken.y);
    m_pHero->TryDefaultAction();
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"NoThrow"});
    const NiPoint2 kFree = PathFindTest::PlanCentre(8, 6);
    PointAtGround(kFree.x, kFree.y);
    m_pHero->TryDefaultAction();
    std::vector<CNetCommand> vkOrders = TakeOrders();
    ASSERT_EQ(vkOrders.size(), 1u);
    EXPECT_EQ(vkOrders[0].m_iCommand, Thalk::NETCMD_THROW);
    // The order carries the pointed spot itself.
    EXPECT_NEAR(vkOrders[0].GetFloat(0), kFree.x, 1e-5f);
    EXPECT_NEAR(vkOrders[0].GetFloat(1), kFree.y, 1e-5f);

    // A manipulation of a crate while carrying walks to it.
    Hover(m_pCrate);
    // The pointer's ray still meets the free cell, yet the order leads to the crate: the hovered
    // object decides, not the ground. With empty hands the same action gives the take order
    // instead.
    m_pHero->TryAction(Thalk::USE_KIND_MANIPULATE, nullptr, 0);
    vkOrders = TakeOrders();
    ASSERT_EQ(vkOrders.size(), 1u);
    EXPECT_EQ(vkOrders[0].m_iCommand, Thalk::NETCMD_GOTOPOS);
    EXPECT_EQ(vkOrders[0].GetFloat(0), m_pCrate->GetPosition().x);

    // A bomb goes to a hovered hero with empty hands only.
    pTreasure->m_bTreasure = false;
    pTreasure->m_bBombObject = true;
    Hover(m_pEnemy);
    m_pHero->TryDefaultAction();
    vkOrders = TakeOrders();
    ASSERT_EQ(vkOrders.size(), 1u);
    EXPECT_EQ(vkOrders[0].m_iCommand, Thalk::NETCMD_THROW_ON_TARGET);
    // Words 2 and 3 name the target: index 2 and 0 for a hero, the same pair that a hit has in
    // words 0 and 1.
    EXPECT_EQ(vkOrders[0].GetInt(2), 2);
    EXPECT_EQ(vkOrders[0].GetInt(3), 0);
    // It is the click that refuses a monster. A throwing command given directly at a monster is
    // carried out, as the HeroCarry tests show.
    Hover(m_pMonster);
    m_pHero->TryDefaultAction();
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"NoThrow"});
}

// A click with a prepared command: its order, or the refusal text.
TEST_F(HeroClick, APreparedCommandGivesItsOrderOrItsRefusal)
{
    ASSERT_TRUE(m_pHero && m_pMate && m_pEnemy);
    const Thalk::FX* pBolt = Fx("Bolt");
    const Thalk::FX* pStorm = Fx("Storm");
    ASSERT_TRUE(pBolt && pStorm);
    const NiPoint2 kBlocked = PathFindTest::PlanCentre(12, 4);
    // The cell stays taken for all cases, so the area FX on a taken and on a free cell differ only
    // in the point aimed at.
    m_pGrid->SetCellAtPosition(kBlocked.x, kBlocked.y, Thalk::CPathFind::CELL_TAKEN, 1.0f);
    const NiPoint2 kFree = PathFindTest::PlanCentre(12, 6);
    // Each row expects either an order or a refusal text, never both: a type of -1 goes with a
    // text, any other type with a null text. Attacking a team-mate is accepted here, though the
    // default click ignores him: a prepared attack only refuses the hero himself or an empty spot.
    const struct
    {
        const char* m_szName;
        std::int32_t m_iKind;
        const Thalk::FX* m_pFx;
        CCharacter* m_pHovered;
        const NiPoint2* m_pGround;
        std::int32_t m_iType;
        const char* m_szRefusal;
    } akCases[] = {
        {"move to the ground", Thalk::USE_KIND_MOVE, nullptr, nullptr, &kFree, Thalk::NETCMD_GOTOPOS, nullptr},
        {"move without a ground point", Thalk::USE_KIND_MOVE, nullptr, nullptr, nullptr, -1, "NoWay"},
        {"attack a team-mate", Thalk::USE_KIND_ATTACK, nullptr, m_pMate, nullptr, Thalk::NETCMD_HIT, nullptr},
        {"attack itself", Thalk::USE_KIND_ATTACK, nullptr, m_pHero, nullptr, -1, "NoAttack"},
        {"attack nothing", Thalk::USE_KIND_ATTACK, nullptr, nullptr, nullptr, -1, "NoAttack"},
        {"manipulate nothing", Thalk::USE_KIND_MANIPULATE, nullptr, nullptr, nullptr, -1, "NoManipulate"},
        {"manipulate a crate", Thalk::USE_KIND_MANIPULATE, nullptr, m_pCrate, nullptr,
         Thalk::NETCMD_TARGET_THROWABLE_ACTOR, nullptr},
        {"an enemies' FX on an enemy", Thalk::USE_KIND_FX_SLOT, pBolt, m_pEnemy, nullptr, Thalk::NETCMD_USEFX_ON_TARGET,
         nullptr},
        {"an enemies' FX on a team-mate", Thalk::USE_KIND_FX_SLOT, pBolt, m_pMate, nullptr, -1, "NoUseFx"},
        {"an area FX on a free cell", Thalk::USE_KIND_FX_SLOT, pStorm, nullptr, &kFree, Thalk::NETCMD_USEFX_ON_POINT,
         nullptr},
        {"an area FX on a taken cell", Thalk::USE_KIND_FX_SLOT, pStorm, nullptr, &kBlocked, -1, "NoUseFx"},
        {"an item the hero does not hold", Thalk::USE_KIND_ITEM_SLOT, pBolt, m_pEnemy, nullptr, -1, "NoUseFx"},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        Hover(kCase.m_pHovered);
        // The ray of an earlier case would stay in place, and "move without a ground point" would
        // then find the ground of the row before it. Cases without a point therefore remove the
        // ray.
        if (kCase.m_pGround)
            PointAtGround(kCase.m_pGround->x, kCase.m_pGround->y);
        else
            m_host.m_pPickRay.reset();
        // The last argument is the slot. The item case uses Bolt on the enemy, a pair that the FX
        // slot accepts, so its refusal comes from the item that is not held.
        m_pHero->TryAction(kCase.m_iKind, kCase.m_pFx, 0);
        const std::vector<CNetCommand> vkOrders = TakeOrders();
        ASSERT_EQ(vkOrders.size(), kCase.m_iType < 0 ? 0u : 1u);
        if (kCase.m_iType >= 0)
        {
            EXPECT_EQ(vkOrders[0].m_iCommand, kCase.m_iType);
        }
        if (kCase.m_iType == Thalk::NETCMD_USEFX_ON_TARGET)
        {
            // The target stands in words 2 and 3 as index and 0 for a hero, followed by the FX
            // index in word 4.
            EXPECT_EQ(vkOrders[0].GetInt(2), 2);
            EXPECT_EQ(vkOrders[0].GetInt(3), 0);
            EXPECT_EQ(vkOrders[0].GetInt(4), pBolt->GetIndex());
            EXPECT_EQ(m_pMatch->GetSelection(), m_pEnemy) << "a targeted FX marks its target";
        }
        if (kCase.m_iType == Thalk::NETCMD_USEFX_ON_POINT)
        {
            // An order on a point names no target, so the FX index moves up to word 2.
            EXPECT_EQ(vkOrders[0].GetInt(2), pStorm->GetIndex());
        }
        // The comparison covers the accepted cases too: they have to leave the list of alerts
        // empty.
        EXPECT_EQ(TakeAlerts(),
                  kCase.m_szRefusal ? std::vector<std::string>{kCase.m_szRefusal} : std::vector<std::string>{});
    }
}

TEST_F(HeroClick, AProtectedTargetATerrorizedHeroAndAnotherPlayersHeroGetNoOrderOrNoText)
{
    ASSERT_TRUE(m_pHero && m_pEnemy && m_pMate);
    Hover(m_pEnemy);
    m_pEnemy->SetStateBits(0x800);
    // Bolt on this same enemy gives an order in the test of the prepared commands. Here the state
    // bits alone turn it into a refusal.
    m_pHero->TryAction(Thalk::USE_KIND_FX_SLOT, Fx("Bolt"), 0);
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"NoUseFx"}) << "protected from magic";
    m_pEnemy->SetStateBits(0);

    // The enemy is still hovered, so both calls below would otherwise send a hit. Terror stops
    // them without a text, while a protected target is refused with one.
    m_pHero->SetStateBits(Thalk::STATE_TERRORIZED);
    m_pHero->TryAction(Thalk::USE_KIND_ATTACK, nullptr, 0);
    m_pHero->TryDefaultAction();
    EXPECT_TRUE(TakeOrders().empty());
    EXPECT_TRUE(TakeAlerts().empty());
    m_pHero->SetStateBits(0);

    Hover(nullptr);
    // With nothing hovered this attack would show "NoAttack" for the local hero. The mate belongs
    // to another player, so no text appears.
    m_pMate->TryAction(Thalk::USE_KIND_ATTACK, nullptr, 0);
    EXPECT_TRUE(TakeAlerts().empty()) << "only the local player sees refusals";
}

TEST_F(HeroClick, MarkingWithoutHoveredCharacterClearsTheSelectionUnlessAttacking)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    Hover(m_pEnemy);
    m_pHero->MarkTarget();
    EXPECT_EQ(m_pMatch->GetSelection(), m_pEnemy);
    Hover(nullptr);
    // The attack has to be the current command before MarkTarget is called, as the hero's command
    // decides whether an empty spot clears the mark.
    Command(*m_pHero, CCommandInfos(Thalk::COMMAND_ATTACKING, m_pEnemy));
    m_pHero->MarkTarget();
    EXPECT_EQ(m_pMatch->GetSelection(), m_pEnemy) << "attacking";
    // An empty command ends the attack. Nothing else changes, so the same call with the same empty
    // spot now clears the mark.
    Command(*m_pHero, CCommandInfos());
    m_pHero->MarkTarget();
    EXPECT_EQ(m_pMatch->GetSelection(), nullptr);
    EXPECT_FALSE(m_pMatch->IsSelectionAttack());
}

// The controller's click: the prepared command's order, then no prepared
// command; nothing of the simulation changes before the order executes.
TEST_F(HeroClick, TheControllersClickSendsThePreparedOrderAndChangesNoChecksum)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    m_pMatch->SetMatchKind(Thalk::CActorMatch::MATCH_DIRECT);
    Thalk::CHeroController kController(*m_pMatch);
    const Thalk::FX* pBolt = Fx("Bolt");
    ASSERT_NE(pBolt, nullptr);
    // The slot has to hold the FX before the controller is asked to use slot 0.
    InStep([&] { m_pHero->SetSlot(0, pBolt); });
    kController.CommandUseFx(0);
    ASSERT_EQ(kController.GetPendingKind(), Thalk::USE_KIND_FX_SLOT);
    Hover(m_pEnemy);
    // Taken after the slot, the prepared command and the hover are set, so only the click itself
    // lies between the two checksums.
    const std::uint32_t uiChecksum = m_pMatch->ComputeChecksum();
    kController.PointerAction();
    EXPECT_EQ(kController.GetPendingKind(), Thalk::USE_KIND_NONE);
    std::vector<CNetCommand> vkOrders = TakeOrders();
    ASSERT_EQ(vkOrders.size(), 1u);
    EXPECT_EQ(vkOrders[0].m_iCommand, Thalk::NETCMD_USEFX_ON_TARGET);
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiChecksum);
    // The hero has no command yet: the click has only queued the order, and it takes effect when
    // it is executed.
    EXPECT_EQ(m_pHero->GetCurrentCommand().m_iKind, Thalk::COMMAND_UNKNOWN);

    // Without a prepared command the click is the default one.
    kController.PointerAction();
    vkOrders = TakeOrders();
    ASSERT_EQ(vkOrders.size(), 1u);
    EXPECT_EQ(vkOrders[0].m_iCommand, Thalk::NETCMD_HIT);

    // Before the start neither the button nor the click does anything.
    m_pMatch->SetPreparationTimeLeft(5.0f);
    kController.CommandMove();
    kController.PointerAction();
    // The enemy is still under the pointer, so without the preparation time the click would have
    // queued an order.
    EXPECT_TRUE(TakeOrders().empty());

    // With peers the order leaves through the network instead.
    m_pMatch->SetPreparationTimeLeft(-1.0f);
    // The order is the same hit as before, but it goes to the host's list and the match's own
    // queue gets nothing.
    m_host.m_bNetworkSession = true;
    kController.PointerAction();
    EXPECT_TRUE(TakeOrders().empty());
    ASSERT_EQ(m_host.m_vkCharacterCommands.size(), 1u);
    EXPECT_EQ(m_host.m_vkCharacterCommands[0].m_iCommand, Thalk::NETCMD_HIT);
    EXPECT_EQ(m_host.m_vkCharacterCommands[0].m_idActor, 0);
}
} // namespace

namespace
{
TEST_F(HeroClick, WhileTheMoveKeyIsHeldEachStepWalksToThePointer)
{
    ASSERT_NE(m_pHero, nullptr);
    // The steps run the queued orders, so the orders are taken as they leave for the peers.
    m_host.m_bNetworkSession = true;
    // Empties the host's list while reading it, so each check sees only what was sent since the
    // one before.
    const auto TakeSent = [&]
    {
        std::vector<CNetCommand> vkSent;
        vkSent.swap(m_host.m_vkCharacterCommands);
        return vkSent;
    };
    const NiPoint3 kGoal = Cell(9, 9);
    PointAtGround(kGoal.x, kGoal.y);
    Step();
    EXPECT_TRUE(TakeSent().empty()) << "the key is not held";
    // The key stays held for the rest of the test. Two steps give two orders to the same goal:
    // each step sends its own, also when the goal has not changed.
    m_pHero->SetMoveHeld(true);
    Step();
    Step();
    std::vector<CNetCommand> vkOrders = TakeSent();
    ASSERT_EQ(vkOrders.size(), 2u);
    for (const CNetCommand& kOrder : vkOrders)
    {
        EXPECT_EQ(kOrder.m_iCommand, Thalk::NETCMD_GOTOPOS);
        EXPECT_NEAR(kOrder.GetFloat(0), kGoal.x, 1e-5f);
        EXPECT_NEAR(kOrder.GetFloat(1), kGoal.y, 1e-5f);
    }
    // Without a ray there is no ground point. The held key then gives the same refusal text as a
    // prepared move, once for the one step.
    m_host.m_pPickRay.reset();
    Step();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"NoWay"});
    // The ray is back, so only the terror keeps the step from sending an order, and it does so
    // without a text.
    PointAtGround(kGoal.x, kGoal.y);
    m_pHero->SetStateBits(Thalk::STATE_TERRORIZED);
    Step();
    EXPECT_TRUE(TakeSent().empty()) << "terrorized";
    EXPECT_TRUE(TakeAlerts().empty());
}

TEST_F(HeroClick, WithATreasureInHandsTheAttackKeyIsRefusedAndTheMoveKeyAccepted)
{
    ASSERT_NE(m_pHero, nullptr);
    m_pMatch->SetMatchKind(Thalk::CActorMatch::MATCH_DIRECT);
    Thalk::CHeroController kController(*m_pMatch);
    CThrowableDouble* pTreasure = MakeThief<CThrowableDouble>(Cell(5, 4), Thalk::KIND_TREASURE, 0);
    ASSERT_NE(pTreasure, nullptr);
    InStep([&] { m_pHero->SetCarriedObject(pTreasure); });
    // The refusal comes when the key is pressed and not at the click, so no attack is ever
    // prepared.
    kController.CommandAttack();
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{"HandsAreFull"});
    EXPECT_EQ(kController.GetPendingKind(), Thalk::USE_KIND_NONE);
    kController.CommandMove();
    EXPECT_TRUE(TakeAlerts().empty());
    EXPECT_EQ(kController.GetPendingKind(), Thalk::USE_KIND_MOVE);
    // The move prepared before is still pending when the attack is refused, so the next click
    // would still walk.
    kController.CommandAttack();
    EXPECT_EQ(kController.GetPendingKind(), Thalk::USE_KIND_MOVE) << "a refusal keeps the prepared command";
}
} // namespace

namespace
{
TEST_F(HeroClick, AnFxsTargetFilterNamesWhomItMayAffect)
{
    ASSERT_TRUE(m_pHero && m_pMate && m_pEnemy && m_pMonster);
    // The trap belongs to team 2 like the enemy hero, so its kind and not its team keeps it out of
    // the enemy filters.
    CCharacter* pTrap = MakeThief<CCharacter>(Cell(13, 13), Thalk::KIND_TRAP, 2);
    ASSERT_NE(pTrap, nullptr);
    // Columns: itself, a team-mate, an enemy hero, a monster, an enemy trap;
    // the zones' filter serves the orders: no filter names a trap.
    const struct
    {
        // The name only labels a failure; the number is what the check receives. With no trap
        // affected, filters 4 and 5 give the same rows as 2 and 3. The unknown value 8 affects
        // nobody, not even the hero himself.
        const char* m_szFilter;
        std::int32_t m_iFilter;
        bool m_abAffected[5];
    } akCases[] = {
        {"Friends", 0, {true, true, false, false, false}},
        {"FriendsNotMe", 1, {false, true, false, false, false}},
        {"Ennemies", 2, {false, false, true, true, false}},
        {"All", 3, {true, true, true, true, false}},
        {"EnnemiesWithTraps", 4, {false, false, true, true, false}},
        {"AllWithTraps", 5, {true, true, true, true, false}},
        {"AllNotMe", 6, {false, true, true, true, false}},
        {"Me", 7, {true, false, false, false, false}},
        {"Unknown", 8, {false, false, false, false, false}},
    };
    // The order has to match the columns of m_abAffected, since both are read with the same index.
    const CCharacter* const apTargets[] = {m_pHero, m_pMate, m_pEnemy, m_pMonster, pTrap};
    for (const auto& kCase : akCases)
    {
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Thalk::FX::IsAffectedTarget(apTargets[i], m_pHero, kCase.m_iFilter), kCase.m_abAffected[i])
                << kCase.m_szFilter << " " << i;
    }
    // A dead team-mate is no target of a heal.
    InStep([&] { m_pMate->SetLife(0.0f); });
    // Filter 0 accepted this mate in the table above, so the loss of his life alone changes the
    // answer.
    EXPECT_FALSE(Thalk::FX::IsAffectedTarget(m_pMate, m_pHero, 0));
}
} // namespace
