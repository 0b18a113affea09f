/*
 * Gives FX tests a match on a small open floor, with a recorder in place of the services that FX
 * actors call outside themselves. A test makes definitions, puts characters on the floor, then
 * launches actors through the match's own FX list, so that later steps drive them as in a game.
 * Characters and actors enter the match inside InStep. The match points at the definitions and the
 * recorder, which belong to the fixture, so it has to be released before they go.
 */
#pragma once

#include "../Character/AttributeFixture.h"
#include "../PathFind/PathGridFixture.h"

#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FxActorTest
{
const std::string FX_MODEL = CharacterTest::PROJECT + "/Data/Cursors/Shadow.nif";

// A recording stand-in for the FX manager's launches, the traps and the
// crates: traps are characters of the match's trap list with their owner,
// competence and maximum number kept here.
class CNeighbours : public Thalk::CMatchFxActors::IFxNeighbours
{
public:
    struct CTrap
    {
        Thalk::CCharacter* m_pTrap;
        Thalk::CCharacter* m_pOwner;
        std::string m_strCompetence;
        std::int32_t m_iMax;
    };

    bool LaunchOnCharacter(Thalk::CCharacter* pLauncher, const Thalk::FX* pFx, const NiPoint3&,
                           Thalk::CCharacter* pTarget) override
    {
        // A null pFx is still recorded, as "null on ...", but the launch reports failure. The
        // target is told apart by address only, so a launch with both characters null reads "on
        // launcher".
        m_vstrLaunches.push_back((pFx ? pFx->GetName() : std::string("null")) + " on " +
                                 (pTarget == pLauncher ? "launcher" : "other"));
        return pFx != nullptr;
    }
    bool LaunchOnAreaByName(Thalk::CCharacter*, const std::string& strFx, const NiPoint3&, const NiPoint3&) override
    {
        m_vstrLaunches.push_back(strFx + " on area");
        return true;
    }
    Thalk::CCharacter* CreateTrap(const std::string&, const NiPoint3& kPosition, Thalk::CCharacter* pOwner,
                                  const Thalk::FX* pFx) override
    {
        // Without a factory set by the test no trap is made and nothing is recorded.
        if (!m_fnMakeTrap)
            return nullptr;
        Thalk::CCharacter* pTrap = m_fnMakeTrap(kPosition);
        // The maximum is copied at creation, so changing m_iTrapMax later affects only traps made
        // afterwards.
        m_vkTraps.push_back({pTrap, pOwner, pFx ? pFx->m_strCompetence : std::string(), m_iTrapMax});
        return pTrap;
    }
    Thalk::CCharacter* GetTrapOwner(const Thalk::CCharacter& kTrap) const override
    {
        const CTrap* pTrap = Find(kTrap);
        return pTrap ? pTrap->m_pOwner : nullptr;
    }
    std::string GetTrapCompetence(const Thalk::CCharacter& kTrap) const override
    {
        const CTrap* pTrap = Find(kTrap);
        return pTrap ? pTrap->m_strCompetence : std::string();
    }
    std::int32_t GetTrapMaxNumber(const Thalk::CCharacter& kTrap) const override
    {
        const CTrap* pTrap = Find(kTrap);
        return pTrap ? pTrap->m_iMax : 0;
    }
    Thalk::CCharacter* CreateCase(const std::string& strName, const NiPoint3&, const std::string&,
                                  const std::string&) override
    {
        // Only the name is kept; the null result means that no crate enters the match.
        m_vstrLaunches.push_back("case " + strName);
        return nullptr;
    }

    // Looks a trap up by address. For an unknown one it returns null, and the getters above then
    // answer null, an empty string or 0. The pointer goes into m_vkTraps, so it is good only until
    // another trap is added.
    const CTrap* Find(const Thalk::CCharacter& kTrap) const
    {
        for (const CTrap& k : m_vkTraps)
        {
            if (k.m_pTrap == &kTrap)
                return &k;
        }
        return nullptr;
    }

    std::vector<std::string> m_vstrLaunches;
    std::vector<CTrap> m_vkTraps;
    std::function<Thalk::CCharacter*(const NiPoint3&)> m_fnMakeTrap;
    std::int32_t m_iTrapMax = 2;
};

// A running match on an open floor of 16 x 16 cells (0 to 8 world units a
// side) with its path grid, fighters, FX definitions the test makes and the
// FX actors launched through the match's FX list.
class CFxActorFixture : public CharacterTest::CAttributeFixture
{
protected:
    static constexpr int FLOOR_CELLS = 16;

    CFxActorFixture() : m_spScene(new NiNode()) { UseFloor(std::string(FLOOR_CELLS, '.')); }
    // The actors go before the definitions they point at.
    ~CFxActorFixture() override { ReleaseMatch(); }

    // Every row of the floor is the given row.
    void UseFloor(const std::string& strRow)
    {
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(FLOOR_CELLS, strRow));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        // Taken before the move, which empties pGrid; the match owns the grid from then on.
        m_pGrid = pGrid.get();
        m_pMatch->SetPathFind(std::move(pGrid));
        m_pMatch->SetDynamicRoot(m_spScene);
        // The recorder is a member of the fixture, so it still exists when the destructor releases
        // the match.
        m_pMatch->GetFxActors().SetNeighbours(&m_kNeighbours);
    }

    // The definition is held by pointer, so the returned reference stays valid while m_vpFx grows.
    // It starts with filter 3, which takes friends and foes alike, and a duration of 10 s; the
    // damage range keeps the class's own defaults.
    Thalk::FX& MakeFx(const std::string& strName)
    {
        m_vpFx.push_back(std::make_unique<Thalk::FX>(strName));
        Thalk::FX& kFx = *m_vpFx.back();
        kFx.m_iAffectedTarget = 3;
        kFx.m_fDuration = 10.0f;
        kFx.m_fManaDgMin = 1.0f;
        kFx.m_fManaDgMax = 0.0f;
        return kFx;
    }

    // Appends one state to the definition, which takes ownership of the entry. The two floats
    // bound the drawn duration, and an strAffected of "Launcher" sends the state to the launcher
    // instead of the target.
    static void AddStateEntry(Thalk::FX& kFx, const std::string& strName, float fMin, float fMax,
                              bool bZoneState = false, const std::string& strAffected = std::string())
    {
        auto pEntry = std::make_unique<Thalk::FX::StateFXEntry>();
        pEntry->m_strName = strName;
        pEntry->m_fDurationMin = fMin;
        pEntry->m_fDurationMax = fMax;
        pEntry->m_bZoneState = bZoneState;
        pEntry->m_strAffected = strAffected;
        pEntry->m_iStackLimit = 1;
        kFx.m_vpStateFXEntries.push_back(std::move(pEntry));
    }

    // A fighter of the kind in the match's list of that kind, at the point.
    Thalk::CCharacter* Place(float fX, float fY, std::int32_t iKind = Thalk::KIND_MONSTER, float fLife = 200.0f,
                             float fMana = 100.0f)
    {
        return Enter(Fighter(fLife, fMana, iKind), fX, fY, iKind);
    }

    // A hero of the player and team, at the point.
    Thalk::CHero* PlaceHero(float fX, float fY, std::int32_t iPlayer, std::int32_t iTeam)
    {
        Thalk::CHero* pHero = Hero(200.0f, 100.0f, iTeam);
        if (pHero)
        {
            pHero->SetKind(Thalk::KIND_HERO);
            pHero->SetPlayerId(iPlayer);
        }
        return static_cast<Thalk::CHero*>(Enter(pHero, fX, fY, Thalk::KIND_HERO));
    }

    // The character joins the match's list of the kind, at the point.
    Thalk::CCharacter* Enter(Thalk::CCharacter* pCharacter, float fX, float fY, std::int32_t iKind)
    {
        // A character that could not be made passes through as null, so a test checks one result
        // only.
        if (!pCharacter)
            return nullptr;
        // Position and footprint are set before the character joins its list, so the match first
        // sees it standing on its point.
        pCharacter->PlaceAt(fX, fY);
        pCharacter->SetFootprintPosition(NiPoint2(fX, fY));
        InStep(
            [&]
            {
                if (iKind == Thalk::KIND_HERO)
                    m_pMatch->AddHero(pCharacter, m_spScene, false);
                else if (iKind == Thalk::KIND_TRAP)
                    m_pMatch->AddTrap(pCharacter, m_spScene, false);
                else
                    m_pMatch->AddMonster(pCharacter, m_spScene, false);
            });
        return pCharacter;
    }

    // The FX's main entity as an actor of class T, placed at the point; the
    // parameter's part is the test's.
    template <class T>
    T* Launch(const Thalk::FX& kFx, Thalk::CCharacter* pLauncher, const NiPoint3& kPosition,
              const std::function<void(Thalk::FXActor&)>& fnApply)
    {
        Thalk::CMatchFxActors& kActors = m_pMatch->GetFxActors();
        // The class is registered under the FX's name once only. A second launch of the same name
        // with another T still builds the first class, and the cast at the end can then give null,
        // so tests use one name per class.
        if (!kActors.GetRegistry().GetBuilder(kFx.GetName()))
            kActors.GetRegistry().template Register<T>(kFx.GetName());
        Thalk::CFxLaunchInfo kEntity;
        kEntity.m_strFile = FX_MODEL;
        kEntity.m_bMain = true;
        Thalk::FXActor* pActor = nullptr;
        InStep([&] { pActor = kActors.LaunchFx(kEntity, pLauncher, &kFx, kPosition, nullptr, 0.0f, fnApply); });
        return Sdk::DynamicCast<T>(pActor);
    }

    template <class T> T* LaunchOn(const Thalk::FX& kFx, Thalk::CCharacter* pLauncher, Thalk::CCharacter* pTarget)
    {
        return Launch<T>(kFx, pLauncher, pTarget ? pTarget->GetPosition() : NiPoint3(),
                         [&](Thalk::FXActor& kActor)
                         {
                             // Target and destination both follow the character, and the object
                             // kind marks the launch as aimed at it rather than at a point.
                             kActor.GetTarget().SetCharacter(pTarget);
                             kActor.GetDestination().SetCharacter(pTarget);
                             kActor.SetTargetKind(Thalk::FX_TARGET_OBJECT);
                         });
    }

    template <class T> T* LaunchAt(const Thalk::FX& kFx, Thalk::CCharacter* pLauncher, const NiPoint3& kPoint)
    {
        return Launch<T>(kFx, pLauncher, kPoint,
                         [&](Thalk::FXActor& kActor)
                         {
                             // Unlike LaunchOn, this sets the origin too, to the same point as the
                             // target.
                             kActor.GetTarget().SetPoint(kPoint);
                             kActor.GetDestination().SetPoint(kPoint);
                             kActor.GetOrigin().SetPoint(kPoint);
                             kActor.SetTargetKind(Thalk::FX_TARGET_AREA);
                         });
    }

    // The turn log lines from the index on that start with the text.
    std::vector<std::string> LinesFrom(std::size_t uiStart, const std::string& strStart) const
    {
        std::vector<std::string> vstrLines;
        for (std::size_t i = uiStart; i < m_host.m_vstrTurnLog.size(); ++i)
        {
            // rfind limited to position 0 accepts the text only at the very start of the line; the
            // same text further on does not count.
            if (m_host.m_vstrTurnLog[i].rfind(strStart, 0) == 0)
                vstrLines.push_back(m_host.m_vstrTurnLog[i]);
        }
        return vstrLines;
    }

    bool Carries(const Thalk::CCharacter& kCharacter, const std::string& strName) const
    {
        return kCharacter.GetStateFxMap().count(strName) != 0;
    }

    NiNodePtr m_spScene;
    NiNodePtr m_spLevel;
    // Not owned: the match holds the grid, and UseFloor points this at the new one.
    Thalk::CPathFind* m_pGrid = nullptr;
    CNeighbours m_kNeighbours;
    std::vector<std::unique_ptr<Thalk::FX>> m_vpFx;
};
} // namespace FxActorTest
