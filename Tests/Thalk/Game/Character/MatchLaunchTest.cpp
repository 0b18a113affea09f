#include "CharacterFixture.h"

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorSelection.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace
{
using CharacterTest::PROJECT;
using Thalk::CActorMatch;
using Thalk::CHero;
using Thalk::CLaunchSession;

// A level loaded without players, then launched with the session a case gives.
class MatchLaunch : public CharacterTest::CMatchFixture
{
protected:
    MatchLaunch() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(PROJECT); }
    ~MatchLaunch() override
    {
        ReleaseMatch();
        ReleaseRoot();
        Thalk::DataInfoManager::DestroyInstance();
        std::filesystem::current_path(m_previous);
    }

    bool Launch(const CLaunchSession& kSession, const std::string& strLevel = "Demo_Tokyo",
                std::int32_t iKind = CActorMatch::MATCH_DIRECT)
    {
        ReleaseMatch();
        m_game.SetStepping(true);
        const auto pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        m_pMatch = Thalk::CMatchLoad::Load(*m_pRoot, strLevel, pSettings.get());
        bool bLaunched = false;
        if (m_pMatch)
        {
            m_pMatch->SetMatchKind(iKind);
            bLaunched = Thalk::CMecanismManager::GetInstance().LaunchGame(kSession);
        }
        m_game.SetStepping(false);
        return bLaunched;
    }

    static void AddPlayer(CLaunchSession& kSession, std::uint32_t uiId, const std::string& strClass,
                          std::uint32_t uiTeam)
    {
        Thalk::NetPlayerInfo& kPlayer = kSession.m_mapPlayers[uiId];
        kPlayer.m_uiId = uiId;
        kPlayer.m_uiTeam = uiTeam;
        kPlayer.m_uiHeroId = 100 + uiId;
        kPlayer.m_sHeroType = strClass;
        kPlayer.m_sPlayerName = "Login" + std::to_string(uiId);
        kPlayer.m_sCharacterName = "Name" + std::to_string(uiId);
    }

    CHero* HeroOf(std::int32_t iPlayer) const { return Sdk::DynamicCast<CHero>(m_pMatch->FindCharacterById(iPlayer)); }

    NiPoint3 Node(const char* szName) const
    {
        return m_pMatch->GetLevelObject()->GetRoot()->GetObjectByName(szName)->GetWorldTranslate();
    }

    std::filesystem::path m_previous;
};

// Players 7, 3 and 5 are created as 3, 5, 7; the local 5 gets index 1; each
// hero has its player's names, and the statistics its hero id, class and team.
TEST_F(MatchLaunch, PlayersAreCreatedInIncreasingIdOrderAndTheLocalOneGetsItsIndex)
{
    CLaunchSession kSession;
    AddPlayer(kSession, 7, "Executioner", 2);
    AddPlayer(kSession, 3, "Wizard", 1);
    AddPlayer(kSession, 5, "thief", 2);
    kSession.m_uiLocalPlayer = 5;
    ASSERT_TRUE(Launch(kSession));
    ASSERT_EQ(m_pMatch->GetHeroes().size(), 3u);
    std::vector<std::int32_t> viOrder;
    for (const Thalk::CCharacter* pHero : m_pMatch->GetHeroes())
        viOrder.push_back(pHero->GetCharacterId());
    EXPECT_EQ(viOrder, (std::vector<std::int32_t>{3, 5, 7}));
    EXPECT_EQ(m_pMatch->GetLocalPlayerIndex(), 1);
    EXPECT_TRUE(m_game.LogHas("CMecanismManager::LaunchGame - GetConnectedPlayers=3"));
    EXPECT_TRUE(m_game.LogHas("LOCALHERO=1 playerId=5"));
    EXPECT_TRUE(m_game.LogHas("m_iHeroIndex=1"));
    EXPECT_TRUE(m_game.LogHas("LaunchGame OK"));
    EXPECT_EQ(HeroOf(5)->GetName(), "Thief");
    EXPECT_EQ(HeroOf(5)->GetLogin(), "Login5");
    EXPECT_EQ(HeroOf(5)->GetCharacterName(), "Name5");
    auto& kStats = Thalk::DataInfoManager::GetInstance()->GetHeroMatchStats();
    for (const auto& [iPlayer, uiClass, uiTeam] :
         std::vector<std::tuple<std::int32_t, std::uint32_t, std::uint32_t>>{{3, 0, 1}, {5, 1, 2}, {7, 2, 2}})
    {
        ASSERT_EQ(kStats.count(iPlayer), 1u) << iPlayer;
        EXPECT_EQ(kStats[iPlayer].uiHeroId, 100u + static_cast<std::uint32_t>(iPlayer));
        EXPECT_EQ(kStats[iPlayer].uiClassId, uiClass) << iPlayer;
        EXPECT_EQ(kStats[iPlayer].uiTeamId, uiTeam) << iPlayer;
    }
}

// The match keeps the local player as a player of the game center's game
// only when it plays one with its own hero live: its statistics are sent
// then; a LAN match (no current game), a playback or a direct launch keep
// none, nor a game the local player has no hero in.
TEST_F(MatchLaunch, TheLocalPlayerIsKeptOnlyInALiveMatchOfTheGameCentersGame)
{
    struct CCase
    {
        std::int32_t iKind;
        bool bOnlineGame;
        std::uint32_t uiLocal;
        bool bKept;
    };
    for (const CCase& kCase :
         {CCase{CActorMatch::MATCH_RECORDED, true, 3, true}, CCase{CActorMatch::MATCH_RECORDED, false, 3, false},
          CCase{CActorMatch::MATCH_PLAYBACK, true, 3, false}, CCase{CActorMatch::MATCH_DIRECT, true, 3, false},
          CCase{CActorMatch::MATCH_RECORDED, true, 9, false}})
    {
        Thalk::DataInfoManager::GameData oGame;
        oGame.set_id(kCase.bOnlineGame ? 700 : 0);
        Thalk::DataInfoManager::GetInstance()->SetCurrentGame(oGame);
        CLaunchSession kSession;
        AddPlayer(kSession, 3, "Wizard", 1);
        AddPlayer(kSession, 4, "Thief", 2);
        kSession.m_uiLocalPlayer = kCase.uiLocal;
        ASSERT_TRUE(Launch(kSession, "Demo_Tokyo", kCase.iKind)) << kCase.iKind;
        EXPECT_EQ(m_pMatch->IsLocalPlayerId(), kCase.bKept) << kCase.iKind << " " << kCase.bOnlineGame;
    }
}

// Team 1 plays team 1; 0, 2 and any other wish play team 2.
TEST_F(MatchLaunch, AnyWantedTeamButOnePlaysTeamTwo)
{
    CLaunchSession kSession;
    const std::vector<std::pair<std::uint32_t, std::int32_t>> vkTeams = {{0, 2}, {1, 1}, {2, 2}, {7, 2}};
    for (std::size_t i = 0; i < vkTeams.size(); ++i)
        AddPlayer(kSession, static_cast<std::uint32_t>(i + 1), "Wizard", vkTeams[i].first);
    ASSERT_TRUE(Launch(kSession));
    for (std::size_t i = 0; i < vkTeams.size(); ++i)
        EXPECT_EQ(HeroOf(static_cast<std::int32_t>(i + 1))->GetTeam(), vkTeams[i].second) << vkTeams[i].first;
}

// Two heroes of a team stand on two free cells near its spawn point, taken
// in the grid; a level without a spawn point for their team puts them near
// (0, 0).
TEST_F(MatchLaunch, HeroesOfATeamTakeDifferentFreeCellsNearTheirSpawnPoint)
{
    for (const auto& [strLevel, bSpawn] :
         std::vector<std::pair<std::string, bool>>{{"Demo_Tokyo", true}, {"Tuto01", false}})
    {
        CLaunchSession kSession;
        AddPlayer(kSession, 1, "Wizard", 2);
        AddPlayer(kSession, 2, "Executioner", 2);
        ASSERT_TRUE(Launch(kSession, strLevel)) << strLevel;
        const NiPoint3 kSpawn = bSpawn ? Node("SpawnTeam2") : NiPoint3(0.0f, 0.0f, 0.0f);
        std::set<std::pair<float, float>> setCells;
        for (std::int32_t iPlayer : {1, 2})
        {
            const NiPoint3 kAt = HeroOf(iPlayer)->GetPosition();
            setCells.insert({kAt.x, kAt.y});
            EXPECT_LT(std::hypot(kAt.x - kSpawn.x, kAt.y - kSpawn.y), 4.0f) << strLevel << " " << iPlayer;
            const Thalk::CPathCell kCell = m_pMatch->GetPathFind()->PlainCell(kAt.x, kAt.y);
            EXPECT_GE(m_pMatch->GetPathFind()->GetCellBySize(kCell.x, kCell.y, 1.0f), 1) << "taken, " << strLevel;
            EXPECT_EQ(HeroOf(iPlayer)->GetFootprintPosition(), NiPoint2(kAt.x, kAt.y));
        }
        EXPECT_EQ(setCells.size(), 2u) << strLevel;
    }
}

// The local hero's team ring is put on it in every kind of match but 2, and
// the data cache learns the local team; every other hero shows its marker.
TEST_F(MatchLaunch, TheLocalHeroGetsItsTeamRingExceptInAMatchOfKindTwo)
{
    for (const std::int32_t iKind : {0, 1, 2, 3})
    {
        Thalk::DataInfoManager::GetInstance()->SetLocalTeam(0);
        CLaunchSession kSession;
        AddPlayer(kSession, 0, "Wizard", 2);
        AddPlayer(kSession, 1, "Thief", 1);
        ASSERT_TRUE(Launch(kSession, "Demo_Tokyo", iKind)) << iKind;
        const Thalk::CActorSelection* pRing = m_pMatch->GetTeamSelection(2);
        ASSERT_NE(pRing, nullptr);
        EXPECT_EQ(pRing->IsActive(), iKind != 2) << iKind;
        EXPECT_EQ(pRing->GetTarget(), iKind != 2 ? HeroOf(0) : nullptr) << iKind;
        EXPECT_FALSE(m_pMatch->GetTeamSelection(1)->IsActive()) << iKind;
        ASSERT_EQ(m_pMatch->GetMarkers().size(), 4u) << "two rings a hero";
        int iShown = 0;
        for (const auto& spMarker : m_pMatch->GetMarkers())
        {
            iShown += spMarker->IsInScene() ? 1 : 0;
            if (spMarker->IsInScene())
            {
                EXPECT_EQ(spMarker->GetModelFile(),
                          spMarker->GetTarget() == HeroOf(1) ? CActorMatch::TEAM1_RING : CActorMatch::TEAM2_RING);
            }
        }
        EXPECT_EQ(iShown, iKind == 2 ? 2 : 1) << "the local hero shows none outside a playback, " << iKind;
    }
}

// During a replay the ids are the session list's; an id without a lobby
// record gets no hero, and the next one still does.
TEST_F(MatchLaunch, AReplayTakesTheSessionListAndSkipsAPlayerWithoutRecord)
{
    CLaunchSession kSession;
    kSession.m_bReplayPlaying = true;
    kSession.m_vuiSessionPlayers = {4, 2, 9};
    AddPlayer(kSession, 2, "Wizard", 1);
    AddPlayer(kSession, 4, "Thief", 2);
    AddPlayer(kSession, 6, "Thief", 2);
    ASSERT_TRUE(Launch(kSession));
    ASSERT_EQ(m_pMatch->GetHeroes().size(), 2u);
    EXPECT_NE(HeroOf(2), nullptr);
    EXPECT_NE(HeroOf(4), nullptr);
    EXPECT_EQ(HeroOf(6), nullptr) << "not in the session list";
    EXPECT_TRUE(m_game.LogHas("Player 9 has not choosen team ???"));
}

// A class that is not one of the three creates no hero and ends the loop:
// no later player gets one; a hero id of 0 is reported and kept.
TEST_F(MatchLaunch, AnUnknownClassStopsTheLaunchAndAZeroHeroIdIsReported)
{
    for (const char* szClass : {"Necromancer", "../Wizard", ""})
    {
        CLaunchSession kSession;
        AddPlayer(kSession, 1, "Wizard", 1);
        kSession.m_mapPlayers[1].m_uiHeroId = 0;
        AddPlayer(kSession, 2, szClass, 1);
        AddPlayer(kSession, 3, "Thief", 2);
        EXPECT_FALSE(Launch(kSession)) << szClass << ": the launch fails";
        ASSERT_EQ(m_pMatch->GetHeroes().size(), 1u) << szClass;
        EXPECT_NE(HeroOf(1), nullptr);
        EXPECT_TRUE(m_game.LogHas("Unable to CreateHeroe"));
        EXPECT_TRUE(m_game.LogHas("LaunchGame failed"));
        EXPECT_EQ(Thalk::DataInfoManager::GetInstance()->GetHeroMatchStats()[1].uiHeroId, 0u);
    }
}
} // namespace

namespace
{
bool Holds(const CHero& kHero, const std::string& strNode)
{
    return kHero.GetObject()->GetRoot()->GetObjectByName(strNode.c_str()) != nullptr;
}

// The look a player chose dresses its hero: the parts in their variants (a
// slot the body hides stays off), the weapon in the hand, the shadow; the log
// names the parts merged. A player without look wears the class's defaults.
TEST_F(MatchLaunch, EachHeroIsCreatedInItsPlayersLook)
{
    CLaunchSession kSession;
    AddPlayer(kSession, 1, "Wizard", 1);
    kSession.m_mapPlayers[1].m_sHeroCustom = "<custom>\n\t<weapon>1</weapon>\n\t<color_g>a06040</color_g>\n"
                                             "\t<part name=\"Body\" index=\"1\" color_r=\"ff0000\"/>\n"
                                             "\t<part name=\"Head\" index=\"1\"/>\n"
                                             "\t<part name=\"Hero\" index=\"1\"/>\n</custom>\n";
    AddPlayer(kSession, 2, "Thief", 2);
    ASSERT_TRUE(Launch(kSession));
    const CHero* pWizard = HeroOf(1);
    const CHero* pThief = HeroOf(2);
    ASSERT_NE(pWizard, nullptr);
    ASSERT_NE(pThief, nullptr);
    EXPECT_TRUE(Holds(*pWizard, "Wizard_Body_01")) << "a variant named on two digits";
    EXPECT_TRUE(Holds(*pWizard, "Wizard_Hero")) << "a variant named without number";
    EXPECT_FALSE(Holds(*pWizard, "Wizard_Head_1")) << "the body in variant 1 hides the head";
    NiNode* pHand = NiDynamicCast<NiNode>(pWizard->GetObject()->GetRoot()->GetObjectByName("Weapon"));
    ASSERT_NE(pHand, nullptr);
    EXPECT_EQ(pHand->GetArrayCount(), 1u) << "the look's weapon in the hand";
    EXPECT_TRUE(Holds(*pWizard, "Shadow"));
    EXPECT_TRUE(m_game.LogHas("Wizard in its skin: parts Body 1 Hero 1, weapon 1"));
    EXPECT_FALSE(Holds(*pThief, "Thief_Head_1"));
    EXPECT_TRUE(Holds(*pThief, "Shadow"));
    EXPECT_TRUE(m_game.LogHas("Thief in its skin: parts none, weapon 0"));
}

// The look comes from a peer's lobby record: a text past its bounds is
// refused whole (the hero keeps the default look), a part named like a path
// builds no file name, a weapon out of range stays the default.
TEST_F(MatchLaunch, AHostileLookFromALobbyRecordIsRefusedAsDecided)
{
    struct SCase
    {
        const char* szWhat;
        std::string strLook;
        const char* szLog;
        bool bHead;
    };
    // Each case's log line is its own: none of them comes before it.
    const SCase aCases[] = {
        {"a path as part name", "<custom><part name=\"../../Thief/Thief_Head\" index=\"1\"/></custom>",
         "Wizard in its skin: parts none, weapon 0", false},
        {"too long", "<custom><part name=\"Head\" index=\"1\"/>" + std::string(4096, ' ') + "</custom>",
         "The look of the Wizard is refused: it keeps the default one", false},
        {"a weapon out of range", "<custom><weapon>1000</weapon><part name=\"Head\" index=\"1\"/></custom>",
         "Wizard in its skin: parts Head 1, weapon 0", true},
    };
    for (const SCase& kCase : aCases)
    {
        CLaunchSession kSession;
        AddPlayer(kSession, 1, "Wizard", 1);
        kSession.m_mapPlayers[1].m_sHeroCustom = kCase.strLook;
        ASSERT_TRUE(Launch(kSession)) << kCase.szWhat;
        const CHero* pWizard = HeroOf(1);
        ASSERT_NE(pWizard, nullptr) << kCase.szWhat;
        EXPECT_TRUE(m_game.LogHas(kCase.szLog)) << kCase.szWhat;
        EXPECT_FALSE(Holds(*pWizard, "Thief_Head_1")) << kCase.szWhat;
        EXPECT_EQ(Holds(*pWizard, "Wizard_Head_1"), kCase.bHead) << kCase.szWhat;
        NiNode* pHand = NiDynamicCast<NiNode>(pWizard->GetObject()->GetRoot()->GetObjectByName("Weapon"));
        ASSERT_NE(pHand, nullptr) << kCase.szWhat;
        EXPECT_EQ(pHand->GetArrayCount(), 1u) << kCase.szWhat << ": the default weapon";
    }
}
} // namespace
