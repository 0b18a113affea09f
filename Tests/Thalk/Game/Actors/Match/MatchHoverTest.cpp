#include "../../Character/CharacterFixture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{
using CharacterTest::ThiefDataWith;
using Thalk::CActorMatch;
using Thalk::CCharacter;
using Thalk::CPickableMecanism;
using Thalk::CPickRay;

// A ray straight down from 10 above (x, y): a key is the squared planar distance.
CPickRay RayDownAt(float fX, float fY)
{
    return {NiPoint3(fX, fY, 10.0f), NiPoint3(0.0f, 0.0f, -1.0f)};
}

// Level mechanisms of their own nodes, which a hovered one outlines.
class CHoverMecanism : public Thalk::CMecanism
{
public:
    CHoverMecanism() : CHoverMecanism(new NiNode()) {}
    explicit CHoverMecanism(const NiNodePtr& spNode) : CMecanism(spNode, "Hovered", 0), m_spNode(spNode) {}
    bool ExecuteAction(const std::string&, const std::vector<std::string>&, Thalk::CCharacter*) override
    {
        return false;
    }

private:
    NiNodePtr m_spNode;
};

Thalk::CMecanism* Mecanism(int iIndex)
{
    static CHoverMecanism s_akMecanisms[4];
    return &s_akMecanisms[iIndex];
}

// A direct match (radii 0.85, 1.1 and 1.4) whose characters stand in its scene.
class MatchHover : public CharacterTest::CCharacterFixture
{
protected:
    MatchHover() : m_spScene(new NiNode())
    {
        ReleaseMatch();
        m_host.m_bDirectLevel = true;
        StartMatch();
    }

    CCharacter* Shown(const std::string& strSize, float fX, float fY, std::int32_t iKind = Thalk::KIND_MONSTER,
                      std::int32_t iTeam = 2)
    {
        CCharacter* pCharacter =
            CreateWithData(ThiefDataWith("Size", "    <Size>" + strSize + "</Size>\n"), NiPoint3(fX, fY, 0.0f), iKind);
        if (!pCharacter)
            return nullptr;
        pCharacter->SetTeam(iTeam);
        InStep(
            [&]
            {
                iKind == Thalk::KIND_HERO ? m_pMatch->AddHero(pCharacter, m_spScene, false)
                                          : m_pMatch->AddMonster(pCharacter, m_spScene, false);
            });
        return pCharacter;
    }

    CCharacter* Pick(const CPickRay& kRay, const std::vector<CPickableMecanism>& vkMecanisms = {})
    {
        m_pMatch->PickHovered(kRay, vkMecanisms);
        return m_pMatch->GetHoveredCharacter();
    }

    NiNodePtr m_spScene;
};

TEST(PickKey, IsTheSquaredDistanceToTheRayTimesTheDirectionsSquaredLength)
{
    struct CCase
    {
        CPickRay m_kRay;
        NiPoint3 m_kPoint;
        float m_fRaise;
        float m_fKey;
    };
    const CCase akCases[] = {
        {RayDownAt(0.0f, 0.0f), NiPoint3(3.0f, 4.0f, 0.0f), 0.5f, 25.0f},
        {RayDownAt(1.0f, 1.0f), NiPoint3(1.0f, 1.0f, 0.0f), 0.5f, 0.0f},
        // A level ray along x: the raise counts, as height above the ray.
        {{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f)}, NiPoint3(5.0f, 0.0f, 0.0f), 0.5f, 0.25f},
        {{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f)}, NiPoint3(5.0f, 0.0f, 0.0f), 0.4f, 0.16f},
        // A direction of length 2 gives four times the squared distance.
        {{NiPoint3(0.0f, 0.0f, 10.0f), NiPoint3(0.0f, 0.0f, -2.0f)}, NiPoint3(1.0f, 0.0f, 0.0f), 0.5f, 4.0f},
    };
    for (const CCase& kCase : akCases)
        EXPECT_FLOAT_EQ(CActorMatch::GetPickKey(kCase.m_kRay, kCase.m_kPoint, kCase.m_fRaise), kCase.m_fKey)
            << kCase.m_kPoint.x << " raised " << kCase.m_fRaise;
}

// Size 1.5 picks within the medium radius, 2 within the big one, any other
// size within the classic one.
TEST_F(MatchHover, TheRadiusFollowsTheSizeOfTheNearestCandidate)
{
    struct CCase
    {
        const char* m_szSize;
        float m_fDistance;
        bool m_bHovered;
    };
    const CCase akCases[] = {{"1", 0.84f, true}, {"1", 0.86f, false}, {"1.5", 1.09f, true}, {"1.5", 1.11f, false},
                             {"2", 1.39f, true}, {"2", 1.41f, false}, {"3", 0.84f, true},   {"3", 0.86f, false}};
    float fX = 0.0f;
    for (const CCase& kCase : akCases)
    {
        fX += 20.0f;
        CCharacter* pCharacter = Shown(kCase.m_szSize, fX, 0.0f);
        ASSERT_NE(pCharacter, nullptr);
        EXPECT_EQ(Pick(RayDownAt(fX + kCase.m_fDistance, 0.0f)), kCase.m_bHovered ? pCharacter : nullptr)
            << "size " << kCase.m_szSize << " at " << kCase.m_fDistance;
    }
}

TEST_F(MatchHover, TheNearestShownCandidateIsHoveredAndOnlyTheNearestIsTried)
{
    CCharacter* pNear = Shown("1", 0.0f, 0.0f);
    CCharacter* pFar = Shown("2", 1.0f, 0.0f);
    ASSERT_TRUE(pNear && pFar);
    EXPECT_EQ(Pick(RayDownAt(0.3f, 0.0f)), pNear);
    // Nearest is pFar (size 2) at 0.3: within its big radius.
    EXPECT_EQ(Pick(RayDownAt(0.7f, 0.0f)), pFar);
    // Nearest is pNear at 0.9 > 0.85; pFar at 1.9 is not tried.
    EXPECT_EQ(Pick(RayDownAt(-0.9f, 0.0f)), nullptr);
    // A hidden model is no candidate, so the other one is nearest.
    pNear->GetObject()->GetRoot()->SetAppCulled(true);
    EXPECT_EQ(Pick(RayDownAt(0.3f, 0.0f)), pFar);
}

TEST_F(MatchHover, AMecanismWinsAtEqualKeysAndIsKeptWithinTheUnsquaredClassicRadius)
{
    CCharacter* pCharacter = Shown("1", 0.0f, 0.0f);
    ASSERT_NE(pCharacter, nullptr);
    // Both 0.5 from a ray straight down: equal keys of 0.25.
    EXPECT_EQ(Pick(RayDownAt(0.5f, 0.0f), {{Mecanism(0), NiPoint3(1.0f, 0.0f, 0.0f)}}), nullptr);
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), Mecanism(0));

    // Mechanism 0.7 away: 0.49 <= 0.85 keeps it (0.85^2 = 0.7225 would too);
    // 0.9 away: 0.81 <= 0.85 still; 0.93 away: 0.8649 > 0.85 does not.
    struct CCase
    {
        float m_fDistance;
        bool m_bKept;
    };
    for (const CCase& kCase : {CCase{0.9f, true}, CCase{0.93f, false}})
    {
        Pick(RayDownAt(50.0f, kCase.m_fDistance), {{Mecanism(1), NiPoint3(50.0f, 0.0f, 0.0f)}});
        EXPECT_EQ(m_pMatch->GetHoveredMecanism(), kCase.m_bKept ? Mecanism(1) : nullptr) << kCase.m_fDistance;
    }
    // A nearer character beats a mechanism; the nearest of the mechanisms is taken.
    EXPECT_EQ(Pick(RayDownAt(0.1f, 0.0f),
                   {{Mecanism(2), NiPoint3(0.5f, 0.0f, 0.0f)}, {Mecanism(3), NiPoint3(0.4f, 0.0f, 0.0f)}}),
              pCharacter);
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), nullptr);
    Pick(RayDownAt(0.5f, 0.0f), {{Mecanism(2), NiPoint3(0.8f, 0.0f, 0.0f)}, {Mecanism(3), NiPoint3(0.6f, 0.0f, 0.0f)}});
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), Mecanism(3));
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), nullptr);
    // A ray that is not a number points at nothing.
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    Pick(RayDownAt(fNan, 0.0f), {{Mecanism(2), NiPoint3(0.8f, 0.0f, 0.0f)}});
    EXPECT_EQ(m_pMatch->GetHoveredMecanism(), nullptr);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), nullptr);
}

// An enemy's invisibility or a character's death keep the hover off it;
// a team-mate's invisibility does not; a playback shows everything.
TEST_F(MatchHover, InvisibleEnemiesAndTheDeadAreNotHoveredButInAPlayback)
{
    CCharacter* pLocal = Shown("1", 0.0f, 0.0f, Thalk::KIND_HERO, 1);
    CCharacter* pMate = Shown("1", 10.0f, 0.0f, Thalk::KIND_HERO, 1);
    CCharacter* pEnemy = Shown("1", 20.0f, 0.0f, Thalk::KIND_MONSTER, 2);
    ASSERT_TRUE(pLocal && pMate && pEnemy);
    m_pMatch->SetLocalHeroIndex(0);
    pMate->SetStateBits(0x40);
    pEnemy->SetStateBits(0x40);
    EXPECT_EQ(Pick(RayDownAt(10.0f, 0.0f)), pMate);
    EXPECT_EQ(Pick(RayDownAt(20.0f, 0.0f)), nullptr);
    pEnemy->SetStateBits(0);
    EXPECT_EQ(Pick(RayDownAt(20.0f, 0.0f)), pEnemy);
    pEnemy->SetLife(0.0f);
    EXPECT_EQ(Pick(RayDownAt(20.0f, 0.0f)), nullptr) << "a dead character is no candidate";

    // A playback match: an invisible enemy is hovered.
    ReleaseMatch();
    m_host.m_bDirectLevel = false;
    Thalk::CReplayManager::GetInstance().StartPlayback();
    StartMatch();
    Thalk::CReplayManager::GetInstance().Reset();
    ASSERT_EQ(m_pMatch->GetMatchKind(), CActorMatch::MATCH_PLAYBACK);
    CCharacter* pHidden = Shown("1", 0.0f, 0.0f);
    ASSERT_NE(pHidden, nullptr);
    pHidden->SetStateBits(0x40);
    EXPECT_EQ(Pick(RayDownAt(0.0f, 0.0f)), pHidden);
}

// Each frame of a started match picks with the mouse ray the game gives; the
// hovered character is a weak reference, cleared when the character goes.
TEST_F(MatchHover, EachFramePicksWithTheMouseRayAndTheHoverIsAWeakReference)
{
    CCharacter* pCharacter = Shown("1", 4.0f, 4.0f);
    ASSERT_NE(pCharacter, nullptr);
    m_pMatch->Update(20);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), nullptr) << "no mouse ray";
    m_host.m_pPickRay = std::make_unique<CPickRay>(RayDownAt(4.2f, 4.0f));
    m_pMatch->SetStarted(false);
    m_pMatch->Update(20);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), nullptr) << "a match waiting for its players picks nothing";
    m_pMatch->SetStarted(true);
    m_pMatch->Update(20);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), pCharacter);
    ReleaseCharacter(pCharacter);
    EXPECT_EQ(m_pMatch->GetHoveredCharacter(), nullptr);
}
} // namespace
