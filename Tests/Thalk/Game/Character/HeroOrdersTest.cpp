/*
 * Drives a hero through the two ways it is commanded and checks what comes out. The HeroOrders
 * tests build raw network orders word by word, queue them on a running match, execute them inside
 * a step and then look at the hero's current command, the turn log and the alerts. The
 * HeroController tests start one stage earlier: they press keys and click, and look at the orders
 * that reach the queue or the network host, and at the command left pending for the next click.
 * Both share one prepared match, whose FX managers are singletons and so are built and torn down
 * around each test.
 */
#include "CharacterFixture.h"

#include "../PathFind/PathGridFixture.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/App/GameItemLink.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroController.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <set>

namespace
{
using CharacterTest::PROJECT;
using CharacterTest::THIEF_KFM;
using Thalk::CActorMatch;
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;
using COrder = Thalk::CActorMatch::CQueuedCommand;
using Thalk::FX;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// Player numbers that also serve as character ids: Order puts the same number in as issuing player
// and as actor, and the hit and FX orders name their target with it.
constexpr std::int32_t LOCAL = 1;
constexpr std::int32_t ENEMY = 2;
constexpr std::int32_t MONSTER_ID = 50;
constexpr std::int32_t CHARM = 7;
constexpr std::int32_t BOLT_ITEM = 8;
constexpr std::int32_t PORTAL_ITEM = 9;
constexpr std::int32_t ELIXIR = 10;
constexpr const char* BLINK = "Jsuisplusla_Jsuisla";

// A directly launched match on an open floor of 24 x 8 cells with the shipped
// FX and state FX: the local hero (player 1, team 1) carries Fireball in slot
// 0, ManaShield in slot 1, ThornAura in slot 2 and the blink
// Jsuisplusla_Jsuisla, an area FX, in slot 3, knows Fireball, FrostBolt
// and Hex (an ultimate), and holds a charm, two items and a life elixir; an
// enemy hero (player 2) and a monster stand near.
class HeroOrders : public CharacterTest::CCharacterFixture
{
protected:
    // Failures here are EXPECTs because a constructor cannot use ASSERT; so the pointers are
    // tested before use and the tests begin by asserting the ones they need.
    HeroOrders() : m_spScene(new NiNode())
    {
        // The order matters. The flag for a direct level has to be set before the match starts, so
        // the match is released and started again, and the FX are loaded before any slot or item
        // looks one up by name.
        EXPECT_TRUE(m_kInputs.Init());
        ReleaseMatch();
        m_host.m_bDirectLevel = true;
        StartMatch();
        EXPECT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
        // Eight rows of 24 open cells: nothing on the grid blocks a way, so a refused position is
        // refused for its value and not for a wall.
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(8, std::string(24, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        m_pMatch->SetPathFind(std::move(pGrid));
        m_pHero = Hero(NiPoint3(2.0f, 2.0f, 0.0f), LOCAL, 1);
        m_pEnemy = Hero(NiPoint3(4.0f, 2.0f, 0.0f), ENEMY, 2);
        // The local hero was added first, so it is index 0 and the enemy is index 1; one test
        // switches between the two to play the other peer.
        m_pMatch->SetLocalHeroIndex(0);
        m_pMonster = Make<CCharacter>(NiPoint3(5.0f, 3.0f, 0.0f), Thalk::KIND_MONSTER, 0);
        if (m_pMonster)
        {
            // The id is registered apart from the monster itself, so that an order can name it as
            // its actor and be refused for not being a hero.
            m_pMatch->RegisterCharacterId(MONSTER_ID, m_pMonster);
            InStep([&] { m_pMatch->AddMonster(m_pMonster, m_spScene, false); });
        }
        if (!m_pHero)
            return;
        m_pHero->SetSlot(0, Fx("Fireball"));
        m_pHero->SetSlot(1, Fx("ManaShield"));
        m_pHero->SetSlot(2, Fx("ThornAura"));
        m_pHero->SetSlot(3, Fx(BLINK));
        // The local hero's data file names the competences it may buy.
        const ::Test::CTempDir kDir;
        // The pattern uses [\s\S] because a dot does not match a line break in this regex syntax.
        // FrostBolt stands in two schools and Hex is marked as an ultimate, which the purchase
        // tests rely on for its price of two points.
        const std::string strData =
            std::regex_replace(CharacterTest::ThiefData(), std::regex("<CompetenceList>[\\s\\S]*</CompetenceList>"),
                               "<CompetenceList><School1>" + Competence("Fireball", 0) + Competence("FrostBolt", 0) +
                                   "</School1><School2>" + Competence("FrostBolt", 0) + "</School2><School3>" +
                                   Competence("Hex", 1) + "</School3></CompetenceList>");
        // The file must be read here, while kDir is alive: the temporary folder belongs to the
        // constructor.
        m_pHero->LoadAttributeFile(kDir.WriteFile("Thief.xml", strData).string());
        Item(0, CHARM, "Charm", "GriGris", Fx("ThornAura"));
        Item(1, BOLT_ITEM, "Bolt", "Weapon", Fx("FrostBolt"));
        Item(2, PORTAL_ITEM, "Portal", "Body", Fx(BLINK));
        Item(3, ELIXIR, "Elixir", "ElixirVie", Fx("LifeElixir"));
        // Enough mana for the FX that the tests use, so that lack of mana is a reason only where a
        // test lowers it.
        m_pHero->SetMana(100.0f);
    }
    // The match goes first, since the heroes' slots and items hold plain pointers to FX that the
    // FXManager hands out.
    ~HeroOrders() override
    {
        ReleaseMatch();
        Thalk::FXManager::Destroy();
        Thalk::StateFXManager::Destroy();
    }

    static std::string Competence(const char* szName, int iUltimate)
    {
        return std::string("<Competence><Name>") + szName + "</Name><Enable>1</Enable><Ultime>" +
               std::to_string(iUltimate) + "</Ultime></Competence>";
    }

    // The level points to spend, the three first slots kept.
    void SetLevelPoints(std::int32_t iPoints)
    {
        // Slots 0 to 2 are read before the reset and written back after it, because the reset
        // takes the slots along with the level. Slots 3 and 4 are not put back, which leaves them
        // to the purchase under test.
        std::array<const FX*, 3> apKept{};
        for (std::int32_t i = 0; i < 3; ++i)
            apKept[static_cast<std::size_t>(i)] = m_pHero->GetSlot(i);
        m_pHero->ResetLevelAndSlots(1, iPoints);
        for (std::int32_t i = 0; i < 3; ++i)
            m_pHero->SetSlot(i, apKept[static_cast<std::size_t>(i)]);
    }

    static const FX* Fx(const char* szName) { return Thalk::FXManager::GetInstance().GetFx(szName); }
    // Needs a name that was loaded, since the lookup's result is dereferenced without a check.
    static std::int32_t FxIndex(const char* szName) { return Fx(szName)->GetIndex(); }

    template <class T> T* Make(const NiPoint3& kPosition, std::int32_t iKind, std::int32_t iTeam)
    {
        return MakeThief<T>(kPosition, iKind, iTeam);
    }

    CHero* Hero(const NiPoint3& kPosition, std::int32_t iPlayer, std::int32_t iTeam)
    {
        return AddThiefHero(m_spScene, kPosition, iPlayer, iTeam);
    }

    void Item(std::int32_t iSlot, std::int32_t iId, const char* szName, const char* szGroup, const FX* pFx)
    {
        Thalk::CHeroItemList& kItems = m_pHero->GetItems();
        // The inventory is loaded with its slots once, before the first item goes in; later calls
        // find a count above 0 and only add.
        if (kItems.GetCount() == 0)
        {
            EXPECT_TRUE(kItems.LoadItems(&m_kSlots));
        }
        Thalk::CItemInfo kItem;
        kItem.m_strName = szName;
        kItem.m_strGroup = szGroup;
        kItem.m_pFx = pFx;
        kItem.m_iId = iId;
        kItem.m_iCount = 1;
        EXPECT_TRUE(kItems.AddItem(kItem, 1, iSlot)) << szName;
    }

    // Runs the orders as the step does; answers how many receivers took one.
    int Execute(const std::vector<COrder>& vkOrders)
    {
        // The log is emptied first, so the count covers this call alone. It counts the log lines
        // in which a CHero receiver sets a current command, which means that an accepted order
        // that writes no such line, like a purchase or an activable FX launched at once, adds
        // nothing to the result.
        m_host.m_vstrTurnLog.clear();
        for (const COrder& kOrder : vkOrders)
            m_pMatch->QueueCommand(kOrder.m_uiPlayer, kOrder.m_kCommand);
        // Orders queued together run in one go and in their queued order, so a later one can build
        // on an earlier one.
        InStep([&] { m_pMatch->ExecuteCommands(); });
        return CountTurnLog("SetCurrentCommand (CHero::");
    }

    std::uint32_t Reasons(std::int32_t iKind, std::int32_t iIndex) const
    {
        // Starts from 0 so that the answer holds this check's bits alone; the verdict and the use
        // info are left aside because the bits are what the tests compare.
        std::uint32_t uiReasons = 0;
        Thalk::CUseInfo kInfo;
        m_pHero->CanUseSlot(iKind, iIndex, uiReasons, kInfo);
        return uiReasons;
    }

    Sdk::CInputCommandManager m_kInputs;
    Thalk::CItemSlots m_kSlots;
    // The scene node is made in the initializer list, before the constructor body adds the heroes
    // and the monster to it.
    NiNodePtr m_spScene;
    NiNodePtr m_spLevel;
    CHero* m_pHero = nullptr;
    CHero* m_pEnemy = nullptr;
    CCharacter* m_pMonster = nullptr;
};

// A command of the player's turn for the hero registered under its id.
COrder Order(std::uint32_t uiType, std::int32_t iPlayer, std::initializer_list<std::uint32_t> kWords)
{
    // The issuing player and the actor are the same number here, so an order is for the player's
    // own hero unless that id is registered to someone else. The type is taken unsigned so that
    // 0xffffffff can stand for -1. Words fill the parameters from 0 upward and the rest keep their
    // default; the list must not be longer than the parameter array.
    COrder kOrder{static_cast<std::uint8_t>(iPlayer), {}};
    kOrder.m_kCommand.m_iCommand = static_cast<std::int32_t>(uiType);
    kOrder.m_kCommand.m_idActor = iPlayer;
    std::size_t i = 0;
    for (const std::uint32_t uiWord : kWords)
        kOrder.m_kCommand.m_auiParams[i++] = uiWord;
    return kOrder;
}

std::uint32_t W(float f)
{
    // Lets CNetCommand write the float itself, so the word has the very form in which the
    // receivers read it, NaN and infinity included.
    Thalk::CNetCommand kCommand;
    kCommand.SetFloat(0, f);
    return kCommand.m_auiParams[0];
}

std::uint32_t W(std::int32_t i)
{
    // Negative values wrap modulo 2^32: W(-1) is 0xffffffff, which a receiver reading a signed
    // word sees as -1 again.
    return static_cast<std::uint32_t>(i);
}

// Pairs each accepted order with variants in which one word is wrong, so a refusal can be traced
// to that word.
TEST_F(HeroOrders, EveryWordOfAnOrderIsCheckedBeforeItsReceiverActs)
{
    ASSERT_TRUE(m_pHero && m_pEnemy && m_pMonster);
    const std::int32_t iFireball = FxIndex("Fireball");
    const std::int32_t iBlink = FxIndex(BLINK);
    const std::int32_t iShield = FxIndex("ManaShield");
    // Indices run from 0, so the count itself is the first index past the list and the sharpest
    // upper bound to try.
    const std::int32_t iCount = static_cast<std::int32_t>(Thalk::FXManager::GetInstance().GetCount());
    // The words depend on the type. Types 2 and 14 take x and y; 3 takes a target id and its kind;
    // 6 takes id, kind and FX index; 7 takes x, y and FX index; 10 takes x, y and item id; 4 and 8
    // take one index or id. Types 5, 9 and 15 carry their target in words 2 and 3, and 5 and 9 the
    // FX or item in word 4, hence the two leading zeros. Target kind 0 is a character, 1 a monster
    // and 2 a mecanism.
    const struct
    {
        const char* m_szCase;
        COrder m_kOrder;
        bool m_bTaken;
    } akCases[] = {
        {"go to", Order(2, LOCAL, {W(5.0f), W(3.0f)}), true},
        {"go to NaN", Order(2, LOCAL, {W(NaN), W(3.0f)}), false},
        {"go to infinity", Order(2, LOCAL, {W(5.0f), W(-INF)}), false},
        {"go to far outside", Order(2, LOCAL, {W(1.0e6f), W(3.0f)}), false},
        {"hit a character", Order(3, LOCAL, {W(ENEMY), W(0)}), true},
        {"hit kind 4", Order(3, LOCAL, {W(ENEMY), W(4)}), false},
        {"hit kind -1", Order(3, LOCAL, {W(ENEMY), W(-1)}), false},
        {"hit nobody", Order(3, LOCAL, {W(99), W(0)}), false},
        {"hit a monster id no monster has", Order(3, LOCAL, {W(ENEMY), W(1)}), false},
        {"hit a mecanism that is not there", Order(3, LOCAL, {W(0), W(2)}), false},
        {"fx on a character", Order(6, LOCAL, {W(ENEMY), W(0), W(iFireball)}), true},
        {"fx index = count", Order(6, LOCAL, {W(ENEMY), W(0), W(iCount)}), false},
        {"fx index -1", Order(6, LOCAL, {W(ENEMY), W(0), W(-1)}), false},
        {"fx index huge", Order(6, LOCAL, {W(ENEMY), W(0), 0x7fffffffu}), false},
        {"fx target kind 5", Order(6, LOCAL, {W(ENEMY), W(5), W(iFireball)}), false},
        {"fx on nobody", Order(6, LOCAL, {W(77), W(0), W(iFireball)}), false},
        {"fx in the high words", Order(5, LOCAL, {0, 0, W(ENEMY), W(0), W(iFireball)}), true},
        {"fx high words bad kind", Order(5, LOCAL, {0, 0, W(ENEMY), W(9), W(iFireball)}), false},
        {"area fx on the ground", Order(7, LOCAL, {W(5.0f), W(3.0f), W(iBlink)}), true},
        {"area fx at NaN", Order(7, LOCAL, {W(NaN), W(3.0f), W(iBlink)}), false},
        {"area fx outside", Order(7, LOCAL, {W(5.0f), W(-1.0e7f), W(iBlink)}), false},
        {"targeted fx on the ground", Order(7, LOCAL, {W(5.0f), W(3.0f), W(iFireball)}), false},
        {"activable fx", Order(4, LOCAL, {W(iShield)}), true},
        {"targeted fx as activable", Order(4, LOCAL, {W(iFireball)}), false},
        {"activable index out of range", Order(4, LOCAL, {W(iCount + 3)}), false},
        {"held charm", Order(8, LOCAL, {W(CHARM)}), true},
        {"item not held", Order(8, LOCAL, {W(999)}), false},
        {"item id -1 of the empty slots", Order(8, LOCAL, {W(-1)}), false},
        {"item on a character", Order(9, LOCAL, {0, 0, W(ENEMY), W(0), W(BOLT_ITEM)}), true},
        {"item on a character not held", Order(9, LOCAL, {0, 0, W(ENEMY), W(0), W(4242)}), false},
        {"item on bad kind", Order(9, LOCAL, {0, 0, W(ENEMY), W(7), W(BOLT_ITEM)}), false},
        {"item on the ground", Order(10, LOCAL, {W(5.0f), W(3.0f), W(PORTAL_ITEM)}), true},
        {"item on infinite ground", Order(10, LOCAL, {W(INF), W(3.0f), W(PORTAL_ITEM)}), false},
        {"item on ground not held", Order(10, LOCAL, {W(5.0f), W(3.0f), W(31337)}), false},
        {"mecanism not there", Order(11, LOCAL, {W(0)}), false},
        {"throw", Order(14, LOCAL, {W(5.0f), W(3.0f)}), true},
        {"throw at NaN", Order(14, LOCAL, {W(5.0f), W(NaN)}), false},
        {"throw at a character carrying nothing", Order(15, LOCAL, {0, 0, W(ENEMY), W(0)}), false},
        {"take a throwable that is not there", Order(16, LOCAL, {W(3)}), false},
        {"stop", Order(17, LOCAL, {}), true},
        {"type 0", Order(0, LOCAL, {W(5.0f), W(3.0f)}), false},
        {"type 13", Order(13, LOCAL, {}), false},
        {"type 20", Order(20, LOCAL, {}), false},
        {"type 99", Order(99, LOCAL, {}), false},
        {"type -1", Order(0xffffffffu, LOCAL, {}), false},
        {"a player without hero", Order(2, 5, {W(5.0f), W(3.0f)}), false},
        {"an id that names a monster", Order(2, MONSTER_ID, {W(5.0f), W(3.0f)}), false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        // Wipes what the previous case left, since a remaining command would make a refused order
        // look taken.
        Command(*m_pHero, CCommandInfos());
        // An activable FX launched at once logs nothing; a stop leaves no command.
        const int iLogged = Execute({kCase.m_kOrder});
        // Two signs are needed because neither covers all orders: the stop shows only in the log,
        // the activable FX only in the current command.
        EXPECT_EQ(iLogged > 0 || !m_pHero->GetCurrentCommand().IsEmpty(), kCase.m_bTaken);
        // One order may reach one receiver at the most, so a type that fell through to a second
        // one would show here.
        EXPECT_LE(iLogged, 1);
        EXPECT_TRUE(m_pEnemy->GetCurrentCommand().IsEmpty()) << "no order reaches another player's hero";
    }
}

// A valid index is not enough: the hero must own the FX. The answer has to be the same on every
// machine, since each one executes the same orders for itself.
TEST_F(HeroOrders, AnFxOrderNeedsTheFxInTheHerosSlotsAndEveryPeerAnswersAlike)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    // FrostBolt shows the difference best: ordered directly (type 6) it is refused because it is
    // in no slot, though the hero's class could buy it; ordered through the item that carries it
    // (type 9) it is taken. Teleport is in no slot either, yet it is accepted.
    const struct
    {
        const char* m_szCase;
        COrder m_kOrder;
        bool m_bTaken;
    } akCases[] = {
        {"a slotted FX", Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("Fireball"))}), true},
        {"a competence of its class not bought", Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("FrostBolt"))}), false},
        {"another class's FX", Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("Silence"))}), false},
        {"a monster's FX", Order(5, LOCAL, {0, 0, W(ENEMY), W(0), W(FxIndex("MonsterBolt"))}), false},
        {"an area FX not bought", Order(7, LOCAL, {W(5.0f), W(3.0f), W(FxIndex("Cercledefeu"))}), false},
        {"an activable FX not bought", Order(4, LOCAL, {W(FxIndex("Summon_Vegas"))}), false},
        {"the teleport every hero has", Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("Teleport"))}), true},
        {"an FX through the item that carries it", Order(9, LOCAL, {0, 0, W(ENEMY), W(0), W(BOLT_ITEM)}), true},
    };
    // The peer of the hero's player and another peer, where the hero is remote.
    std::vector<bool> abTakenOn[2];
    // With index 0 the ordered hero is the local one; with index 1 the enemy is local and the same
    // hero is a remote one. Nothing else changes between the passes.
    for (const std::int32_t iLocalHero : {0, 1})
    {
        m_pMatch->SetLocalHeroIndex(iLocalHero);
        for (const auto& kCase : akCases)
        {
            SCOPED_TRACE(kCase.m_szCase);
            // Without this the second pass would start with the first pass's last command still
            // set.
            Command(*m_pHero, CCommandInfos());
            const bool bTaken = Execute({kCase.m_kOrder}) > 0;
            EXPECT_EQ(bTaken, kCase.m_bTaken);
            abTakenOn[iLocalHero].push_back(bTaken);
        }
    }
    // Compared case by case in order: a check that depended on who is local would give two
    // different lists, and in play the peers would drift apart.
    EXPECT_EQ(abTakenOn[0], abTakenOn[1]);
    // Once bought through its order the competence may be cast.
    m_pMatch->SetLocalHeroIndex(0);
    // Slot 4 has to be empty and one point available for the purchase that follows.
    m_pHero->SetSlot(4, nullptr);
    SetLevelPoints(1);
    Command(*m_pHero, CCommandInfos());
    // The purchase is queued before the cast and both run in the same call, so the second order
    // already finds FrostBolt in slot 4. The result is 1 because only the cast sets a current
    // command.
    EXPECT_EQ(Execute({Order(18, LOCAL, {W(FxIndex("FrostBolt")), 4}),
                       Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("FrostBolt"))})}),
              1);
    EXPECT_EQ(m_pHero->GetCurrentCommand(), CCommandInfos(Thalk::COMMAND_USING_FX, Fx("FrostBolt"), m_pEnemy));
}

// The hero that acts is found through the actor id, but it must also belong to the player who sent
// the order.
TEST_F(HeroOrders, AnOrderActsOnlyOnTheHeroOfItsIssuingPlayer)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    Command(*m_pHero, CCommandInfos());
    // The enemy's order names the local hero as its target: only the enemy moves.
    EXPECT_EQ(Execute({Order(3, ENEMY, {W(LOCAL), W(0)})}), 1);
    EXPECT_TRUE(m_pHero->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(m_pEnemy->GetCurrentCommand(), CCommandInfos(Thalk::COMMAND_ATTACKING, m_pHero));
    // A hero registered under an id that is not its player's is not that player's hero.
    m_pMatch->RegisterCharacterId(3, m_pEnemy);
    Command(*m_pEnemy, CCommandInfos());
    EXPECT_EQ(Execute({Order(17, 3, {}), Order(2, 3, {W(5.0f), W(3.0f)})}), 0);
    EXPECT_TRUE(m_pEnemy->GetCurrentCommand().IsEmpty());
}

// Follows each order type to the receiver that took it, known by its name in the log, and to the
// exact command that it left on the hero.
TEST_F(HeroOrders, TheReceiversTurnTheirOrdersIntoTheirCommands)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    // The log text is part of what is checked, down to the player number without brackets in the
    // line for an FX on a character. Orders by item give COMMAND_USING_ITEM with the item's FX,
    // not the item id; the charm has no target, so its command holds a null character.
    const struct
    {
        COrder m_kOrder;
        const char* m_szLog;
        CCommandInfos m_kCommand;
    } akCases[] = {
        {Order(2, LOCAL, {W(5.0f), W(3.0f)}), "SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_MOVING, NiPoint3(5.0f, 3.0f, 0.0f))},
        {Order(3, LOCAL, {W(ENEMY), W(0)}), "SetCurrentCommand (CHero::ReceiveCommandHit-1) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_ATTACKING, m_pEnemy)},
        {Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("Fireball"))}),
         "SetCurrentCommand (CHero::ReceiveCommandUseFx-1) Name : Thief 1",
         CCommandInfos(Thalk::COMMAND_USING_FX, Fx("Fireball"), m_pEnemy)},
        {Order(7, LOCAL, {W(5.0f), W(3.0f), W(FxIndex(BLINK))}),
         "SetCurrentCommand (CHero::ReceiveCommandUseFx-3) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_USING_FX, Fx(BLINK), NiPoint3(5.0f, 3.0f, 0.0f))},
        {Order(9, LOCAL, {0, 0, W(ENEMY), W(0), W(BOLT_ITEM)}),
         "SetCurrentCommand (CHero::ReceiveCommandUseItem-1) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_USING_ITEM, Fx("FrostBolt"), m_pEnemy)},
        {Order(10, LOCAL, {W(5.0f), W(3.0f), W(PORTAL_ITEM)}),
         "SetCurrentCommand (CHero::ReceiveCommandUseItem-2) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_USING_ITEM, Fx(BLINK), NiPoint3(5.0f, 3.0f, 0.0f))},
        {Order(8, LOCAL, {W(CHARM)}), "SetCurrentCommand (CHero::ReceiveCommandUseItem-3) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_USING_ITEM, Fx("ThornAura"), static_cast<CCharacter*>(nullptr))},
        {Order(14, LOCAL, {W(5.0f), W(3.0f)}), "SetCurrentCommand (CHero::ReceiveCommandThrow) Name : Thief (1)",
         CCommandInfos(Thalk::COMMAND_THROWING, NiPoint3(5.0f, 3.0f, 0.0f))},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szLog);
        Command(*m_pHero, CCommandInfos());
        EXPECT_EQ(Execute({kCase.m_kOrder}), 1);
        // The count above shows that one receiver acted; this shows that it was the expected one.
        EXPECT_EQ(CountTurnLog(kCase.m_szLog), 1);
        EXPECT_EQ(m_pHero->GetCurrentCommand(), kCase.m_kCommand);
    }
    // A passive item is used once a match.
    EXPECT_EQ(m_pHero->GetUsedItems(), std::vector<std::int32_t>{CHARM});
    Command(*m_pHero, CCommandInfos());
    EXPECT_EQ(Execute({Order(8, LOCAL, {W(CHARM)})}), 0);
}

TEST_F(HeroOrders, AnFxAtADeadCharacterIsDroppedAndTheLocalPlayerToldSo)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    // Life 0 makes the target dead while its id stays registered, so the order still finds it and
    // is refused for its state.
    m_pEnemy->SetLife(0.0f);
    m_host.m_vstrAlerts.clear();
    EXPECT_EQ(Execute({Order(6, LOCAL, {W(ENEMY), W(0), W(FxIndex("Fireball"))})}), 0);
    EXPECT_TRUE(m_pHero->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"TargetDead"});
    // Another player's refusal is shown to nobody here.
    m_pHero->SetLife(0.0f);
    m_pEnemy->SetLife(m_pEnemy->GetMaxLife());
    m_pEnemy->SetMana(100.0f);
    m_host.m_vstrAlerts.clear();
    EXPECT_EQ(Execute({Order(6, ENEMY, {W(LOCAL), W(0), W(FxIndex("Fireball"))})}), 0);
    EXPECT_TRUE(m_host.m_vstrAlerts.empty());
}

// Three gates lie before an order: the preparation time, the end of the round and the life of the
// hero. Each is closed alone, with the previous one opened again.
TEST_F(HeroOrders, OrdersWaitForThePreparationAndStopWithTheRoundOrTheHerosDeath)
{
    ASSERT_TRUE(m_pHero);
    const COrder kGoTo = Order(2, LOCAL, {W(5.0f), W(3.0f)});
    const COrder kCharm = Order(8, LOCAL, {W(CHARM)});
    // Exactly 0 is the boundary: the time left must be negative for the match to be under way,
    // which is why -1 is set further down.
    m_pMatch->SetPreparationTimeLeft(0.0f);
    EXPECT_EQ(Execute({kGoTo}), 0) << "the preparation is not over until below 0";
    EXPECT_EQ(Execute({kCharm}), 1) << "the use-item order runs in the preparation";
    m_pMatch->SetPreparationTimeLeft(-1.0f);
    m_pMatch->SetRoundOver(true);
    // The end of the round also stops the use-item order, which the preparation lets through.
    EXPECT_EQ(Execute({kGoTo, Order(8, LOCAL, {W(ELIXIR)})}), 0);
    m_pMatch->SetRoundOver(false);
    m_pHero->SetLife(0.0f);
    // Even a stop is refused for a dead hero, so nothing at all is logged.
    EXPECT_EQ(Execute({kGoTo, Order(17, LOCAL, {})}), 0);
}

// Each refused try must leave no cooldown behind, or the rest that is expected to succeed would be
// refused as well.
TEST_F(HeroOrders, ARestIsRefusedWhileStunnedOrTargetedByABombAndThenFor60Seconds)
{
    ASSERT_TRUE(m_pHero);
    const COrder kRest = Order(12, LOCAL, {});
    m_pHero->SetStateBits(Thalk::STATE_STUN);
    Execute({kRest});
    EXPECT_FALSE(m_pHero->IsResting()) << "stunned";
    m_pHero->SetStateBits(0);
    m_pHero->SetBombFlag(true);
    Execute({kRest});
    EXPECT_FALSE(m_pHero->IsResting()) << "a bomb is on its way";
    m_pHero->SetBombFlag(false);
    Execute({kRest});
    EXPECT_TRUE(m_pHero->IsResting());
    // The statistic goes up with the accepted rest only: the two refused tries before it have not
    // been counted.
    EXPECT_EQ(m_pHero->GetStatistic("sleep"), 1.0f);
    // The cooldown begins as the rest begins, not when it ends, so the check refuses another rest
    // while the hero is still resting.
    EXPECT_EQ(Reasons(Thalk::USE_KIND_REST, 0), Thalk::USE_IN_COOLDOWN);
    std::int32_t iSeconds = 0;
    float fRatio = 0.0f;
    // No time has passed since the rest began, so all 60 seconds remain and the ratio is at its
    // full 1.0.
    m_pHero->GetCooldown(CHero::REST_COOLDOWN_KEY, iSeconds, fRatio);
    EXPECT_EQ(iSeconds, 60);
    EXPECT_EQ(fRatio, 1.0f);
    // The first rest is ended by hand; otherwise IsResting would stay true and could not show
    // whether the next order was refused. That order goes straight to the queue, past the
    // controller's own check, so it is the receiver that has to enforce the cooldown.
    InStep([&] { m_pHero->SetResting(false); });
    Execute({kRest});
    EXPECT_FALSE(m_pHero->IsResting()) << "a forged rest in the cooldown";
    EXPECT_EQ(m_pHero->GetStatistic("sleep"), 1.0f);
}

// A purchase must pass the slot range, the hero's own competence list and the price in points; a
// refusal must cost nothing.
TEST_F(HeroOrders, ACompetenceIsBoughtForAFreeSlotFromTheHerosOwnCompetences)
{
    ASSERT_TRUE(m_pHero);
    const std::int32_t iFrost = FxIndex("FrostBolt");
    const std::int32_t iHex = FxIndex("Hex");
    // Slots run from 0 to 4, so 5 is the first one outside. The ultimate is tried with exactly its
    // price and with one point less.
    const struct
    {
        const char* m_szCase;
        std::uint32_t m_uiFx;
        std::uint32_t m_uiSlot;
        std::int32_t m_iPoints;
        bool m_bBought;
    } akCases[] = {
        {"a competence for a free slot", W(iFrost), 3, 1, true},
        {"slot 5", W(iFrost), 5, 1, false},
        {"slot -1", W(iFrost), W(-1), 1, false},
        {"an FX that is no competence of the hero", W(FxIndex("Stomp")), 3, 1, false},
        {"an FX index past the list", W(static_cast<std::int32_t>(Thalk::FXManager::GetInstance().GetCount())), 3, 1,
         false},
        {"no point left", W(iFrost), 3, 0, false},
        // Hex is an ultimate of the hero's class file: two points.
        {"an ultimate for the last slot", W(iHex), 4, 2, true},
        {"an ultimate with one point", W(iHex), 4, 1, false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        // Both slots that a case may fill are emptied, so a filled one afterwards can only come
        // from this case's order.
        m_pHero->SetSlot(3, nullptr);
        m_pHero->SetSlot(4, nullptr);
        SetLevelPoints(kCase.m_iPoints);
        Execute({Order(18, LOCAL, {kCase.m_uiFx, kCase.m_uiSlot})});
        const bool bBought = m_pHero->GetSlot(3) != nullptr || m_pHero->GetSlot(4) != nullptr;
        EXPECT_EQ(bBought, kCase.m_bBought);
        // The price is 2 for Hex and 1 for FrostBolt: Hex with 2 points leaves 2 - 2 = 0, while
        // Hex with 1 point is refused and leaves the 1 untouched.
        const std::int32_t iCost = kCase.m_uiFx == W(iHex) ? 2 : 1;
        EXPECT_EQ(m_pHero->GetLevelPoints(), kCase.m_bBought ? kCase.m_iPoints - iCost : kCase.m_iPoints);
    }
    // An FX already in a slot shows its alert to the local player; a dead hero still buys.
    SetLevelPoints(2);
    m_host.m_vstrAlerts.clear();
    Execute({Order(18, LOCAL, {W(FxIndex("Fireball")), 3})});
    EXPECT_EQ(m_host.m_vstrAlerts, std::vector<std::string>{"FxAlreadyChoosen"});
    EXPECT_EQ(m_pHero->GetSlot(3), nullptr);
    m_pHero->SetLife(0.0f);
    Execute({Order(18, LOCAL, {W(iFrost), 3})});
    EXPECT_EQ(m_pHero->GetSlot(3), Fx("FrostBolt"));
}

// Several reasons can hold at once and are joined as bits, but one text at the most is shown: that
// of the lowest bit that has one.
TEST_F(HeroOrders, TheUseCheckGivesItsReasonBitsAndTheLowestTextShown)
{
    ASSERT_TRUE(m_pHero);
    // Each case's set-up breaks the hero or the match in one or two ways, then asks about one kind
    // of use. The same state can matter for one kind and not for another: silence refuses FX and
    // items but not a move. An empty FX slot gives no reason at all, since its key belongs to the
    // FX choice. A charm is refused here before the start although the use-item order itself would
    // run then, so that limit lies in this check.
    const struct
    {
        const char* m_szCase;
        std::function<void()> m_fnSetUp;
        std::int32_t m_iKind;
        std::int32_t m_iIndex;
        std::uint32_t m_uiReasons;
        const char* m_szText;
    } akCases[] = {
        {"a free FX slot", [] {}, Thalk::USE_KIND_FX_SLOT, 0, 0, nullptr},
        {"an empty FX slot", [] {}, Thalk::USE_KIND_FX_SLOT, 4, 0, nullptr},
        {"dead", [&] { m_pHero->SetLife(0.0f); }, Thalk::USE_KIND_STOP, 0, Thalk::USE_DEAD, nullptr},
        {"before the start", [&] { m_pMatch->SetPreparationTimeLeft(3.0f); }, Thalk::USE_KIND_MOVE, 0,
         Thalk::USE_NOT_NOW, nullptr},
        {"terrorized", [&] { m_pHero->SetStateBits(Thalk::STATE_TERRORIZED); }, Thalk::USE_KIND_ATTACK, 0,
         Thalk::USE_TERRORIZED, "Terrorized"},
        {"silenced", [&] { m_pHero->SetStateBits(0x1); }, Thalk::USE_KIND_FX_SLOT, 0, Thalk::USE_SILENT, "Silent"},
        {"silenced, item", [&] { m_pHero->SetStateBits(0x1); }, Thalk::USE_KIND_ITEM_SLOT, 1, Thalk::USE_SILENT,
         "Silent"},
        {"silenced, moving", [&] { m_pHero->SetStateBits(0x1); }, Thalk::USE_KIND_MOVE, 0, 0, nullptr},
        {"silenced without mana", [&] { m_pHero->SetStateBits(0x1), m_pHero->SetMana(0.0f); }, Thalk::USE_KIND_FX_SLOT,
         0, Thalk::USE_SILENT | Thalk::USE_NOT_ENOUGH_MANA, "NotEnoughMana"},
        {"a passive FX used as an FX", [] {}, Thalk::USE_KIND_FX_SLOT, 2, Thalk::USE_PASSIVE_AS_FX, nullptr},
        {"a passive FX used as an item", [] {}, Thalk::USE_KIND_ITEM_SLOT, 0, 0, nullptr},
        {"an FX in its cooldown", [&] { m_pHero->SetCooldown(FxIndex("Fireball"), 3.0f); }, Thalk::USE_KIND_FX_SLOT, 0,
         Thalk::USE_IN_COOLDOWN, "InCooldown"},
        {"rest with a poison", [&] { InStep([&] { m_pHero->AddStateFX("Poison", 5.0f, false, false, 0, nullptr); }); },
         Thalk::USE_KIND_REST, 0, Thalk::USE_REST_WITH_DOT, "NoSleepCauseDoT"},
        {"an elixir after the start", [] {}, Thalk::USE_KIND_ITEM_SLOT, 3, Thalk::USE_CANT_USE_ELIXIR, "CantUseElixir"},
        {"an elixir before the start", [&] { m_pMatch->SetPreparationTimeLeft(3.0f); }, Thalk::USE_KIND_ITEM_SLOT, 3, 0,
         nullptr},
        {"a charm before the start", [&] { m_pMatch->SetPreparationTimeLeft(3.0f); }, Thalk::USE_KIND_ITEM_SLOT, 0,
         Thalk::USE_NOT_NOW, nullptr},
        {"an item once the round is over", [&] { m_pMatch->SetRoundOver(true); }, Thalk::USE_KIND_ITEM_SLOT, 1,
         Thalk::USE_NOT_NOW, nullptr},
        {"teleport", [] {}, Thalk::USE_KIND_TELEPORT, 0, 0, nullptr},
        {"teleport rooted", [&] { m_pHero->SetStateBits(Thalk::STATE_ENTRAVE); }, Thalk::USE_KIND_TELEPORT, 0,
         Thalk::USE_ROOTED, "FXNotLaunchedEntraveState"},
        {"teleport without mana", [&] { m_pHero->SetMana(10.0f); }, Thalk::USE_KIND_TELEPORT, 0,
         Thalk::USE_NOT_ENOUGH_MANA, "NotEnoughMana"},
        {"dead and terrorized", [&] { m_pHero->SetLife(0.0f), m_pHero->SetStateBits(Thalk::STATE_TERRORIZED); },
         Thalk::USE_KIND_MOVE, 0, Thalk::USE_DEAD | Thalk::USE_TERRORIZED, "Terrorized"},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szCase);
        kCase.m_fnSetUp();
        EXPECT_EQ(Reasons(kCase.m_iKind, kCase.m_iIndex), kCase.m_uiReasons);
        // Silenced without mana gives 0x4 | 0x2 and shows NotEnoughMana, the lower bit. Dead and
        // terrorized shows Terrorized, because death has no text and is passed over.
        const char* szText = Thalk::GetUseReasonText(kCase.m_uiReasons);
        // EXPECT_STREQ takes two null pointers as equal, so the cases without a text need no
        // branch of their own.
        EXPECT_STREQ(szText, kCase.m_szText);
        m_host.m_vstrAlerts.clear();
        const FX* pFx = nullptr;
        std::int32_t iItem = -1;
        // Asks the same question through the controller, which adds the alert: it must agree with
        // the bits, and stay silent when a refusal has no text.
        const bool bUsable = m_pMatch->GetHeroController()->CanUse(kCase.m_iKind, kCase.m_iIndex, pFx, iItem);
        EXPECT_EQ(bUsable, kCase.m_uiReasons == 0);
        EXPECT_EQ(m_host.m_vstrAlerts,
                  kCase.m_szText ? std::vector<std::string>{kCase.m_szText} : std::vector<std::string>{});
        // Back to the fixture's hero.
        m_pHero->SetLife(m_pHero->GetMaxLife());
        m_pHero->SetMana(100.0f);
        m_pHero->SetStateBits(0);
        InStep([&] { m_pHero->RemoveStateFX(true); });
        m_pHero->SetCooldown(FxIndex("Fireball"), 0.0f);
        m_pMatch->SetPreparationTimeLeft(-1.0f);
        m_pMatch->SetRoundOver(false);
    }
    // Every bit's text, and the bits without one.
    const std::pair<std::uint32_t, const char*> akTexts[] = {
        {0x1, "InCooldown"},      {0x2, "NotEnoughMana"},
        {0x4, "Silent"},          {0x8, nullptr},
        {0x10, "Terrorized"},     {0x20, "NoSleepCauseDoT"},
        {0x40, "HandsAreFull"},   {0x80, nullptr},
        {0x100, nullptr},         {0x200, "ElixirAlreadyUsed"},
        {0x400, "CantUseElixir"}, {0x800, "FXNotLaunchedEntraveState"},
        {0x188, nullptr},         {0x840, "HandsAreFull"},
    };
    for (const auto& [uiBits, szText] : akTexts)
        EXPECT_STREQ(Thalk::GetUseReasonText(uiBits), szText) << uiBits;
}

// The hero's running actors of the FX in the match's FX list.
std::size_t Running(const CActorMatch& kMatch, const CHero& kHero, const FX* pFx)
{
    // The launcher is compared as well as the FX, so another hero's shield does not count, and an
    // actor that has finished is left out even if it is still in the list.
    const auto& lpFx = kMatch.GetFxActors().GetFxList();
    return static_cast<std::size_t>(std::count_if(lpFx.begin(), lpFx.end(),
                                                  [&](const Thalk::FXActor* pActor) {
                                                      return pActor->GetFx() == pFx && !pActor->IsFinished() &&
                                                             pActor->GetLauncher() == &kHero;
                                                  }));
}

// ManaShield is switched on by its first use and off by the second, which
// starts its cooldown and launches nothing; its slot shows active meanwhile.
TEST_F(HeroOrders, AnOnOffFxUsedAgainIsSwitchedOffAndItsSlotShowsActiveWhileItRuns)
{
    ASSERT_TRUE(m_pHero && m_pEnemy);
    // Fx() hands out const FX, so the cooldown is changed through the manager's mutable access.
    // The change is to the shared FX, and lasts until the fixture destroys the manager.
    Thalk::FX* pShield = Thalk::FXManager::GetInstance().GetMutableFx("ManaShield");
    ASSERT_NE(pShield, nullptr);
    pShield->m_fCoolDown = 3.0f;
    // The FX actors load their models from the project's folder.
    struct CProjectFolder
    {
        // The working folder belongs to the whole process. It is saved before the constructor body
        // changes it, and the destructor restores it even when an ASSERT leaves the test early.
        const std::filesystem::path m_previous = std::filesystem::current_path();
        CProjectFolder() { std::filesystem::current_path(PROJECT); }
        ~CProjectFolder() { std::filesystem::current_path(m_previous); }
    } kFolder;
    // The FX were loaded after the match began: their actor classes are registered again, as at a match's start.
    m_pMatch->GetFxActors().Bind();
    const COrder kUse = Order(4, LOCAL, {W(pShield->GetIndex())});
    // The active flags are only as fresh as the last UpdateActiveSlots, so each reading updates
    // them first.
    const auto SlotsActive = [&]
    {
        m_pHero->UpdateActiveSlots();
        std::vector<bool> vbActive;
        for (std::int32_t i = 0; i < Thalk::CSpellCaster::SLOT_COUNT; ++i)
            vbActive.push_back(m_pHero->IsSlotActive(i));
        return vbActive;
    };
    const std::vector<bool> vbNone(5, false);
    EXPECT_EQ(SlotsActive(), vbNone);

    Execute({kUse});
    // The order only sets the use going; the steps give the FX actor time to appear in the match's
    // list.
    Step(3);
    ASSERT_EQ(Running(*m_pMatch, *m_pHero, pShield), 1u) << "the first use switches it on";
    // ManaShield sits in slot 1, so that is the one flag that may be set.
    EXPECT_EQ(SlotsActive(), (std::vector<bool>{false, true, false, false, false}));
    // An enemy's shield lights none of this hero's slots.
    m_pEnemy->SetSlot(3, pShield);
    m_pEnemy->UpdateActiveSlots();
    EXPECT_FALSE(m_pEnemy->IsSlotActive(3));
    // The launch's cooldown has run out by now.
    Step(70);
    // Both conditions are needed for the second use to mean a switch-off: with the cooldown still
    // on it would be refused, and with the shield already gone it would launch a new one.
    ASSERT_FALSE(m_pHero->IsFxInCooldown(*pShield));
    ASSERT_EQ(Running(*m_pMatch, *m_pHero, pShield), 1u);
    // Taken before the second use, so that the comparison at the end reveals a launch that should
    // not have happened.
    const std::size_t uiLaunches = Thalk::FXManager::GetInstance().GetLaunchCount(1);

    Command(*m_pHero, CCommandInfos());
    Execute({kUse});
    EXPECT_TRUE(m_pHero->GetCurrentCommand().IsEmpty()) << "switched off, not used again";
    // The shield is finished within the call itself: no step has run since the order was executed.
    EXPECT_EQ(Running(*m_pMatch, *m_pHero, pShield), 0u);
    ASSERT_TRUE(m_pHero->IsFxInCooldown(*pShield));
    // The cooldown set above as 3.0 seconds is kept in milliseconds, hence 3000. It starts with
    // the switch-off, not with the end of some later launch.
    EXPECT_EQ(m_pHero->GetCooldowns().at(pShield->GetIndex()).m_iTotalMs, 3000);
    EXPECT_EQ(SlotsActive(), vbNone);
    // A few more steps, because a launch would show only after some time, as the first use did.
    Step(5);
    EXPECT_EQ(Thalk::FXManager::GetInstance().GetLaunchCount(1), uiLaunches) << "nothing launched again";
    EXPECT_EQ(Running(*m_pMatch, *m_pHero, pShield), 0u);
}

// An item that enters a hero's inventory in a match has its FX loaded with
// the match's next preload.
TEST_F(HeroOrders, AnItemEnteringAnInventoryInAMatchQueuesItsFxForThePreload)
{
    ASSERT_TRUE(m_pHero);
    // The match is reached through the global accessor and not through the hero, so the fixture's
    // match has to be the current one.
    ASSERT_EQ(Thalk::GetActorMatch(), m_pMatch);
    Thalk::CGameItemLink kLink;
    Thalk::CItemHost* pPrevious = Thalk::GetItemHost();
    // The link takes the place of the item host only while the item is added; the former host is
    // put back before kLink goes out of scope.
    Thalk::SetItemHost(&kLink);
    // Empties the list of waiting names first, so that Fireball found in it later can only come
    // from the new item.
    m_pMatch->PreloadPendingAssets();
    ASSERT_EQ(m_pMatch->GetPendingFxNames().count("Fireball"), 0u);
    // Slot 4 is the first one that the fixture's four items leave free.
    Item(4, 7, "FirePotion", "Potions", Fx("Fireball"));
    Thalk::SetItemHost(pPrevious);
    EXPECT_EQ(m_pMatch->GetPendingFxNames().count("Fireball"), 1u);
}

// The second argument says whether the FX is used through an item: the passive ThornAura is
// refused as an FX and allowed as an item's. A null FX is refused in either role and leaves a line
// in the log.
TEST_F(HeroOrders, AUseChecksAnFxAndRefusesNone)
{
    ASSERT_TRUE(m_pHero);
    std::uint32_t uiReasons = 0;
    EXPECT_TRUE(m_pHero->CanUseFx(Fx("Fireball"), false, uiReasons));
    EXPECT_FALSE(m_pHero->CanUseFx(Fx("ThornAura"), false, uiReasons));
    EXPECT_EQ(uiReasons, Thalk::USE_PASSIVE_AS_FX);
    EXPECT_TRUE(m_pHero->CanUseFx(Fx("ThornAura"), true, uiReasons));
    EXPECT_FALSE(m_pHero->CanUseFx(nullptr, true, uiReasons));
    EXPECT_TRUE(m_game.LogHas("Unable to find the FX"));
}
} // namespace

namespace
{
using Thalk::CHeroController;

// Takes over the whole prepared match of HeroOrders, but leaves the orders in the queue until
// Clear runs them, so a test can see what a key or click sent before it has any effect.
class HeroController : public HeroOrders
{
protected:
    // Looked up at each call and not kept, because a match that is started again has a controller
    // of its own.
    CHeroController& Controller() { return *m_pMatch->GetHeroController(); }

    std::vector<std::int32_t> SentTypes() const
    {
        // Reading leaves the queue as it is: orders add up over several key presses until Clear is
        // called.
        std::vector<std::int32_t> vuiTypes;
        for (const COrder& kOrder : m_pMatch->GetQueuedCommands())
            vuiTypes.push_back(kOrder.m_kCommand.m_iCommand);
        return vuiTypes;
    }

    void Clear()
    {
        // The queue is emptied by executing it, so the orders do take effect: after a rest has
        // been sent, Clear is what makes the hero rest and starts the cooldown.
        InStep([&] { m_pMatch->ExecuteCommands(); });
        m_host.m_vstrAlerts.clear();
    }

    using Types = std::vector<std::int32_t>;
    using Texts = std::vector<std::string>;
};

TEST_F(HeroController, TheMatchMakesTheControllerAndBindsTheGameActionsOutsideAReplay)
{
    ASSERT_NE(m_pMatch->GetHeroController(), nullptr);
    // A copy, since the match it comes from is released below and the sets of the later matches
    // are compared with it.
    const std::set<std::string> kBound = Controller().GetBoundActions();
    for (const char* szName :
         {"MouseAction", "UseFx1", "UseFx5", "UseItem1", "UseItem6", "MoveLockedOnMousePos", "MoveAction",
          "AttackAction", "StopAction", "RestAction", "ManipulateAction", "TeleportAction"})
        EXPECT_EQ(kBound.count(szName), 1u) << szName;
    EXPECT_EQ(Controller().GetLocalHero(), m_pHero);

    // A networked match that is recorded is played live: the same actions.
    Thalk::CReplayManager& kReplays = Thalk::CReplayManager::GetInstance();
    // From here on the fixture's hero pointers belong to a match that is gone, so only the
    // controller of the new match is looked at.
    ReleaseMatch();
    m_host.m_bDirectLevel = false;
    kReplays.Reset();
    StartMatch();
    ASSERT_EQ(m_pMatch->GetMatchKind(), CActorMatch::MATCH_RECORDED);
    EXPECT_EQ(m_pMatch->GetHeroController()->GetBoundActions(), kBound);

    // During a replay only the pointer is bound, and a click does nothing to the game.
    ReleaseMatch();
    // Playback has to be on before the match starts, as the match settles its kind then. It is
    // reset straight afterwards because the replay manager is a singleton that would carry it into
    // the next test; the match keeps its kind.
    kReplays.StartPlayback();
    StartMatch();
    kReplays.Reset();
    ASSERT_EQ(m_pMatch->GetMatchKind(), CActorMatch::MATCH_PLAYBACK);
    EXPECT_EQ(m_pMatch->GetHeroController()->GetBoundActions(), std::set<std::string>{"MouseAction"});
}

TEST_F(HeroController, AnFxKeySendsAnActivableFxAtOnceAndKeepsATargetedOneForTheNextClick)
{
    ASSERT_TRUE(m_pHero);
    // Slot 1 holds the on-off shield: sent at once, the pending command untouched.
    Controller().CommandMove();
    ASSERT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_MOVE);
    Controller().ExecuteCommand(Thalk::USE_KIND_FX_SLOT, 1);
    EXPECT_EQ(SentTypes(), Types{Thalk::NETCMD_USEFX});
    // Word 0 holds the FX index, not the slot, so a peer can read the order without knowing this
    // hero's slots.
    EXPECT_EQ(m_pMatch->GetQueuedCommands()[0].m_kCommand.GetInt(0), FxIndex("ManaShield"));
    EXPECT_EQ(m_pMatch->GetQueuedCommands()[0].m_kCommand.m_idActor, LOCAL);
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_MOVE);
    Clear();
    // Slot 0 holds a targeted FX: it waits.
    Controller().CommandUseFx(0);
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_FX_SLOT);
    EXPECT_EQ(Controller().GetPendingSlot(), 0);
    EXPECT_EQ(Controller().GetPendingFx(), Fx("Fireball"));
    // An FX slot leaves the item at -1; with an item key both the item id and its FX are set.
    EXPECT_EQ(Controller().GetPendingItem(), -1);
    // An empty slot is the FX choice's: nothing is sent and nothing changes.
    Controller().CommandUseFx(4);
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(Controller().GetPendingFx(), Fx("Fireball"));
    // The click ends the pending command.
    Controller().PointerAction();
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_NONE);
    EXPECT_EQ(Controller().GetPendingFx(), nullptr);
}

TEST_F(HeroController, AnItemKeyShowsWhyTheItemCannotBeUsedAndKeepsThePendingCommand)
{
    ASSERT_TRUE(m_pHero);
    // Fireball is made pending first, so that the refused elixir has something it could wrongly
    // replace.
    Controller().CommandUseFx(0);
    Controller().CommandUseItem(3);
    EXPECT_EQ(m_host.m_vstrAlerts, Texts{"CantUseElixir"});
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_FX_SLOT);
    // A passive charm is sent at once with its id; a targeted item waits with its id.
    Controller().CommandUseItem(0);
    EXPECT_EQ(SentTypes(), Types{Thalk::NETCMD_USEITEM});
    // The order carries the item id, 7, and not the slot, 0: the receiver looks the item up by its
    // id.
    EXPECT_EQ(m_pMatch->GetQueuedCommands()[0].m_kCommand.GetInt(0), CHARM);
    Clear();
    // Unlike the refused elixir, this item may be used, so it takes Fireball's place as the
    // pending command.
    Controller().CommandUseItem(1);
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_ITEM_SLOT);
    EXPECT_EQ(Controller().GetPendingSlot(), 1);
    EXPECT_EQ(Controller().GetPendingItem(), BOLT_ITEM);
    EXPECT_EQ(Controller().GetPendingFx(), Fx("FrostBolt"));
}

TEST_F(HeroController, WithPeersTheCommandsLeaveWithTheTurnInsteadOfTheLocalQueue)
{
    ASSERT_TRUE(m_pHero);
    // With this flag set the controller hands its commands to the host, which keeps them in a list
    // of its own, and the match's queue must stay empty.
    m_host.m_bNetworkSession = true;
    Controller().ExecuteCommand(Thalk::USE_KIND_FX_SLOT, 1);
    Controller().CommandStop();
    EXPECT_TRUE(SentTypes().empty()) << "a command run here alone would part this machine from its peers";
    ASSERT_EQ(m_host.m_vkCharacterCommands.size(), 2u);
    EXPECT_EQ(m_host.m_vkCharacterCommands[0].m_iCommand, Thalk::NETCMD_USEFX);
    // The command has the same form as in the local case: the hero's id as actor and the FX index
    // in word 0.
    EXPECT_EQ(m_host.m_vkCharacterCommands[0].m_idActor, LOCAL);
    EXPECT_EQ(m_host.m_vkCharacterCommands[0].GetInt(0), FxIndex("ManaShield"));
    EXPECT_EQ(m_host.m_vkCharacterCommands[1].m_iCommand, Thalk::NETCMD_STOP);
}

TEST_F(HeroController, RestSendsStopThenRestAndIsRefusedInItsCooldown)
{
    ASSERT_TRUE(m_pHero);
    Controller().CommandAttack();
    Controller().ExecuteCommand(Thalk::USE_KIND_REST, 0);
    // Both orders go out from one key press, the stop first; once Clear has run them in this order
    // the hero is resting.
    EXPECT_EQ(SentTypes(), (Types{Thalk::NETCMD_STOP, Thalk::NETCMD_STARTREST}));
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_NONE);
    Clear();
    EXPECT_TRUE(m_pHero->IsResting());
    // This refusal comes from the controller, before anything is sent, and so also spares the stop
    // that would have broken the running rest.
    Controller().CommandRest();
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(m_host.m_vstrAlerts, Texts{"InCooldown"});
}

TEST_F(HeroController, ADeadHerosStopSendsAndShowsNothingAndClicksFollowTheTeam)
{
    ASSERT_TRUE(m_pHero);
    Controller().CommandAttack();
    m_pHero->SetLife(0.0f);
    // A dead hero's stop still drops the pending attack on this side. There is no alert because
    // the reason for death has no text.
    Controller().CommandStop();
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_TRUE(m_host.m_vstrAlerts.empty());
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_NONE);
    Controller().CommandMoveLocked(true, true);
    Controller().PointerAction();
    EXPECT_TRUE(SentTypes().empty());
}

TEST_F(HeroController, ATerrorizedHeroIsRefusedItsActionsAndItsClicksDoNothing)
{
    ASSERT_TRUE(m_pHero);
    // Set while the hero is still free to act, so that there is a pending command the click could
    // take.
    Controller().CommandUseFx(0);
    m_pHero->SetStateBits(Thalk::STATE_TERRORIZED);
    // The stop is among the refused kinds too: a terrorized hero cannot even halt itself.
    for (const std::int32_t iKind :
         {Thalk::USE_KIND_MOVE, Thalk::USE_KIND_ATTACK, Thalk::USE_KIND_STOP, Thalk::USE_KIND_REST})
    {
        SCOPED_TRACE(iKind);
        m_host.m_vstrAlerts.clear();
        Controller().ExecuteCommand(iKind, 0);
        EXPECT_EQ(m_host.m_vstrAlerts, Texts{"Terrorized"});
        EXPECT_TRUE(SentTypes().empty());
    }
    EXPECT_FALSE(Controller().CanAct());
    Controller().CommandUseFx(0);
    // The pending kind is read and compared instead of being named, since the point is that the
    // click leaves it as it was.
    const std::int32_t iPending = Controller().GetPendingKind();
    Controller().PointerAction();
    EXPECT_EQ(Controller().GetPendingKind(), iPending) << "the click is not taken";
    Controller().CommandMoveLocked(true, true);
    EXPECT_FALSE(m_pHero->IsMoveHeld());
}

TEST_F(HeroController, HoldingTheMoveKeySetsTheMoveHeldFlagAndAPressCancelsAPendingCommand)
{
    ASSERT_TRUE(m_pHero);
    // True with true is the key going down, false with false is its release; the flag on the hero
    // follows them.
    Controller().CommandMoveLocked(true, true);
    EXPECT_TRUE(m_pHero->IsMoveHeld());
    Controller().CommandMoveLocked(false, false);
    EXPECT_FALSE(m_pHero->IsMoveHeld());
    // With an FX pending the same press has another meaning: it cancels the FX and stops there, so
    // the hero must not begin to move.
    Controller().CommandUseFx(0);
    Controller().CommandMoveLocked(true, true);
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_NONE);
    EXPECT_FALSE(m_pHero->IsMoveHeld()) << "the press only cancelled";
    // Kinds run from 0 to 7, so -1 and 8 lie just outside on either side. They are ignored:
    // nothing is sent and nothing becomes pending.
    for (const std::int32_t iKind : {-1, 8, 99})
        Controller().ExecuteCommand(iKind, 0);
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_EQ(Controller().GetPendingKind(), Thalk::USE_KIND_NONE);
}

TEST_F(HeroController, TheControllerBetweenStepsChangesNoChecksumUntilItsOrderRuns)
{
    ASSERT_TRUE(m_pHero);
    // Peers compare the state of their matches, and key presses happen on one machine only. So
    // whatever the controller keeps for itself must stay out of the checksum until an order runs
    // on all of them.
    const std::uint32_t uiBefore = m_pMatch->ComputeChecksum();
    Controller().CommandMove();
    Controller().CommandUseFx(0);
    Controller().CommandMoveLocked(true, true);
    Controller().CommandMoveLocked(false, false);
    Controller().ExecuteCommand(Thalk::USE_KIND_STOP, 0);
    Controller().CommandRest();
    EXPECT_EQ(m_pMatch->ComputeChecksum(), uiBefore);
    // Three orders from six calls: the stop sends one and the rest sends a stop and a rest. The
    // pending move and FX and the held key send none.
    EXPECT_EQ(SentTypes(), (Types{Thalk::NETCMD_STOP, Thalk::NETCMD_STOP, Thalk::NETCMD_STARTREST}));
    EXPECT_FALSE(m_pHero->IsResting());
    Clear();
    EXPECT_TRUE(m_pHero->IsResting()) << "the rest runs with the step";
}

TEST_F(HeroController, WithoutALocalHeroNothingIsSentOrShown)
{
    // No player is local now, so the controller has no hero to act for, although the heroes are
    // still in the match.
    m_pMatch->SetLocalPlayerIndex(-1);
    // Runs through every kind, so each branch has to cope with the missing hero.
    for (std::int32_t iKind = 0; iKind <= 7; ++iKind)
        Controller().ExecuteCommand(iKind, 0);
    Controller().CommandMoveLocked(true, true);
    Controller().PointerAction();
    EXPECT_TRUE(SentTypes().empty());
    EXPECT_TRUE(m_host.m_vstrAlerts.empty());
    EXPECT_FALSE(Controller().CanAct());
}
} // namespace
