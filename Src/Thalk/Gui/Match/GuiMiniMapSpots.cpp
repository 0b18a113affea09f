// What the mini-map shows of a match: the spot tables and the lists of the
// match's heroes, monsters, treasures and mechanisms.
#include "Sdk/Common/ClassDesc.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/ThrowableActor.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"

#include <cmath>

namespace Thalk
{
namespace
{
// Monsters show within this distance of the viewed hero.
constexpr float MONSTER_RANGE = 30.0f;

// Height is left out: only the x and y offsets count, so offsets of 3 and 4 give 5 whatever the z
// values are. The sight limit and the monster range in CollectSpots are both compared with this
// flat distance.
float GroundDistance(const CCharacter& kA, const CCharacter& kB)
{
    const NiPoint3 kP = kA.GetPosition();
    const NiPoint3 kQ = kB.GetPosition();
    return std::hypot(kP.x - kQ.x, kP.y - kQ.y);
}

// Only team 1 goes to the first pool. A team value other than 1 or 2 falls into the second one as
// well.
CMiniMapSpotRequest::EPool TeamPool(std::int32_t iTeam)
{
    return iTeam == 1 ? CMiniMapSpotRequest::POOL_TEAM1 : CMiniMapSpotRequest::POOL_TEAM2;
}

// Only a CHero has a login to show. For another kind of character the cast yields null and the
// label is an empty string.
std::string DisplayName(const CCharacter& kCharacter)
{
    const CHero* pHero = Sdk::DynamicCast<const CHero>(&kCharacter);
    return pHero ? pHero->GetLogin() : std::string();
}
} // namespace

// Picks the kind and image of a living hero's spot. The viewed hero is settled first, so what it
// carries does not change its spot. On a false return strKind already holds the team prefix, so
// the caller must drop the request instead of using it.
bool CGuiMiniMap::GetHeroSpot(std::int32_t iTeam, const CCarried& kCarried, bool bViewed, std::string& strKind,
                              std::string& strImage)
{
    const char* szTeam = iTeam == 1 ? "A" : "B";
    if (bViewed)
    {
        strKind = std::string("MyselfTeam") + szTeam;
        strImage = std::string("Marrak/SoundButton_FirstHero_") + szTeam;
        return true;
    }
    const std::string strHero = std::string("Marrak/SoundButton_hero") + szTeam;
    strKind = std::string("Team") + szTeam;
    if (!kCarried.m_bTreasure)
    {
        strImage = strHero;
        return true;
    }
    const std::int32_t iCarriedTeam = kCarried.m_iTeam;
    const char* szBearer = iTeam == 1 ? "TeamA" : "TeamB";
    // A treasure that belongs to a team names both sides. A team 1 hero carrying team 2's treasure
    // gives "TeamAwChestB" with the image "Marrak/SoundButton_CoffreRougeTeamA". The treasure's
    // kind is not looked at here.
    if (iCarriedTeam == 1 || iCarriedTeam == 2)
    {
        strKind += iCarriedTeam == 1 ? "wChestA" : "wChestB";
        strImage = std::string(iCarriedTeam == 1 ? "Marrak/SoundButton_CoffreBleu" : "Marrak/SoundButton_CoffreRouge") +
                   szBearer;
        return true;
    }
    // From here on the treasure belongs to neither team, so its kind decides. A case changes the
    // kind string but keeps the plain hero image.
    if (kCarried.m_iKind == KIND_CASE)
    {
        strKind += "wCase";
        strImage = strHero;
        return true;
    }
    if (kCarried.m_iKind == KIND_TREASURE)
    {
        strKind += "wChestN";
        strImage = strHero + "_wTreasure";
        return true;
    }
    // A treasure without a team and of another kind has no spot, and CollectSpots then leaves its
    // bearer out.
    return false;
}

// Like the treasure part of GetHeroSpot, but reached from the treasure's side. A treasure of
// neither team ends in "wChest" here, not "wChestN": a team 2 carrier gives "TeamBwChest" and
// "Marrak/SoundButton_heroB_wTreasure". A carrier outside teams 1 and 2 is refused before the
// strings are touched.
bool CGuiMiniMap::GetCarrierSpot(std::int32_t iCarrierTeam, std::int32_t iTreasureTeam, std::string& strKind,
                                 std::string& strImage)
{
    if (iCarrierTeam != 1 && iCarrierTeam != 2)
        return false;
    const char* szBearer = iCarrierTeam == 1 ? "TeamA" : "TeamB";
    strKind = szBearer;
    if (iTreasureTeam == 1 || iTreasureTeam == 2)
    {
        strKind += iTreasureTeam == 1 ? "wChestA" : "wChestB";
        strImage =
            std::string(iTreasureTeam == 1 ? "Marrak/SoundButton_CoffreBleu" : "Marrak/SoundButton_CoffreRouge") +
            szBearer;
    }
    else
    {
        strKind += "wChest";
        strImage = std::string("Marrak/SoundButton_hero") + (iCarrierTeam == 1 ? "A" : "B") + "_wTreasure";
    }
    return true;
}

// Any kind that is not one of the two bosses comes out as a patrol, so the caller has to filter
// the kinds beforehand.
void CGuiMiniMap::GetMonsterSpot(std::int32_t iKind, std::string& strKind, std::string& strImage)
{
    if (iKind == KIND_BOSS)
    {
        strKind = "BigBoss";
        strImage = "Marrak/SoundButton_BigBoss";
    }
    else if (iKind == KIND_MIDDLE_BOSS)
    {
        strKind = "Boss";
        strImage = "Marrak/SoundButton_Boss";
    }
    else
    {
        strKind = "Patrol";
        strImage = "Marrak/SoundButton_patrol";
    }
}

void CGuiMiniMap::GetTreasureSpot(std::int32_t iTeam, std::string& strKind, std::string& strImage)
{
    strKind = iTeam == 1 ? "ChestBlue" : iTeam == 2 ? "ChestRed" : "Chest";
    strImage = iTeam == 1   ? "Marrak/SoundButton_CoffreBleuSeul"
               : iTeam == 2 ? "Marrak/SoundButton_CoffreRougeSeul"
                            : "Marrak/SoundButton_treasure";
}

// Gives false for a mechanism type the map does not show, leaving both strings as they were. Only
// the two zone types get a size; the others return with 0 for width and height.
bool CGuiMiniMap::GetMechanismSpot(std::int32_t iType, std::int32_t iState, std::int32_t iTeam, std::string& strKind,
                                   std::string& strImage, float& fWidth, float& fHeight)
{
    fWidth = 0.0f;
    fHeight = 0.0f;
    switch (iType)
    {
    case MECA_SWITCH:
        strKind = "Switch";
        strImage = "Marrak/SoundButton_unknow";
        return true;
    case MECA_BREAKABLE_DOOR:
    case MECA_DOOR:
    {
        // Each door type has its own set of states, so the type selects which constants iState is
        // compared with. A breakable door counts as open both when broken and when opened.
        const bool bOpen = iType == MECA_DOOR
                               ? iState == MECA_DOOR_OPEN
                               : iState == MECA_BREAKABLE_DOOR_BROKEN || iState == MECA_BREAKABLE_DOOR_OPEN;
        strKind = bOpen ? "OpenedDoor" : "ClosedDoor";
        strImage = bOpen ? "Marrak/Door_Opened" : "Marrak/Door_Closed";
        return true;
    }
    case MECA_SPAWN_TEAM:
    case MECA_FINISH_ZONE:
    {
        // By team 1, team 2, any other.
        struct CZone
        {
            const char* m_aszKinds[3];
            const char* m_aszImages[3];
            float m_fWidth;
            float m_fHeight;
        };
        static const CZone SPAWN{{"SpawnZoneA", "SpawnZoneB", "SpawnZoneNeutral"},
                                 {"hachures/SpawnZone_TeamA", "hachures/SpawnZone_TeamB", "Marrak/Door_Opened"},
                                 0.25f,
                                 0.22f};
        static const CZone FINISH{
            {"FinishZoneA", "FinishZoneB", "FinishZone"},
            {"Marrak/SoundButton_exitTeamA", "Marrak/SoundButton_exitTeamB", "Marrak/SoundButton_exitBoth"},
            0.5f,
            0.25f};
        const CZone& kZone = iType == MECA_SPAWN_TEAM ? SPAWN : FINISH;
        // The index follows the order of the tables: team 1 gives 0, team 2 gives 1, any other
        // value gives 2. A finish zone of team 0 thus becomes "FinishZone" with the image for both
        // teams.
        const std::size_t uiTeam = iTeam == 1 ? 0 : iTeam == 2 ? 1 : 2;
        strKind = kZone.m_aszKinds[uiTeam];
        strImage = kZone.m_aszImages[uiTeam];
        fWidth = kZone.m_fWidth;
        fHeight = kZone.m_fHeight;
        return true;
    }
    default:
        return false;
    }
}

// Requests are appended as mechanisms, then heroes, monsters and treasures. A visible hero
// carrying a treasure can yield two requests, one from the hero list and one from the treasure
// list, both pointing at the same character.
std::vector<CMiniMapSpotRequest> CGuiMiniMap::CollectSpots(CActorMatch& kMatch, const CCharacter& kViewed)
{
    std::vector<CMiniMapSpotRequest> vkSpots;
    const CPathFind* pGrid = kMatch.GetPathFind();
    // Mechanism positions are in grid cells and need the grid's origin to become world positions.
    // Without a built grid the mechanisms are skipped, while the other three lists are still
    // collected.
    if (pGrid != nullptr && pGrid->IsBuilt())
        for (const std::unique_ptr<CMecanism>& pMecanism : CMecanismManager::GetInstance().GetMecanisms())
        {
            // A finish zone keeps its team in its own class; for every other mechanism the spawn
            // team is used.
            const auto* pFinish = dynamic_cast<const MecaFinishZone*>(pMecanism.get());
            const std::int32_t iTeam = pFinish ? pFinish->GetTeam() : pMecanism->GetSpawnTeam();
            CMiniMapSpotRequest kSpot;
            if (!GetMechanismSpot(pMecanism->GetType(), pMecanism->GetState(), iTeam, kSpot.m_strKind, kSpot.m_strImage,
                                  kSpot.m_fWidth, kSpot.m_fHeight))
                continue;
            const NiPoint2& kCell = pMecanism->GetGridPosition();
            // Cells are counted from the grid's lowest cell, so that offset is added before
            // scaling. With a lowest cell of -10, cell 4 lies at -6 times CELL_SIZE.
            kSpot.m_fWorldX = (kCell.x + static_cast<float>(pGrid->GetMinCellX())) * CPathFind::CELL_SIZE;
            kSpot.m_fWorldY = (kCell.y + static_cast<float>(pGrid->GetMinCellY())) * CPathFind::CELL_SIZE;
            vkSpots.push_back(std::move(kSpot));
        }
    const std::int32_t iViewedTeam = kViewed.GetTeam();
    for (CCharacter* pHero : kMatch.GetHeroes())
    {
        if (pHero == nullptr)
            continue;
        const bool bViewed = pHero == &kViewed;
        const bool bMate = pHero->GetTeam() == iViewedTeam;
        const bool bAlive = pHero->GetLife() > 0.0f;
        CMiniMapSpotRequest kSpot;
        // A dead hero gets a very large distance in place of a measured one.
        kSpot.m_fDistance = bAlive ? GroundDistance(kViewed, *pHero) : 99999.0f;
        // The viewed hero and its team mates show at any distance while alive. An opponent shows
        // only up to the viewed hero's sight limit, the limit itself included.
        const bool bVisible = bAlive && (bViewed || bMate || kSpot.m_fDistance <= kViewed.GetLimitSight());
        const NiPoint3 kAt = pHero->GetPosition();
        kSpot.m_fWorldX = kAt.x;
        kSpot.m_fWorldY = kAt.y;
        kSpot.m_ePool = TeamPool(pHero->GetTeam());
        kSpot.m_strLabel = DisplayName(*pHero);
        kSpot.m_pCharacter = pHero;
        if (bVisible)
        {
            // Stays at its default values when the hero carries nothing.
            CCarried kCarried;
            if (const CCharacter* pCarried = pHero->GetCarriedObject())
                kCarried = CCarried{pCarried->IsTreasure(), pCarried->GetTeam(), pCarried->GetKind()};
            if (!GetHeroSpot(pHero->GetTeam(), kCarried, bViewed, kSpot.m_strKind, kSpot.m_strImage))
                continue;
            // The viewed hero blinks: the spot step gives it its alpha.
            kSpot.m_fAlpha = bViewed ? -1.0f : 1.0f;
        }
        else if (bMate)
        {
            // A dead mate, or the viewed hero itself when dead, still gets a request, with a kind
            // but no image and an alpha of 0. Dead opponents and those out of sight get none.
            kSpot.m_strKind = pHero->GetTeam() == 1 ? "OneDeadMore2ComeA" : "OneDeadMore2ComeB";
            kSpot.m_fAlpha = 0.0f;
        }
        else
            continue;
        vkSpots.push_back(std::move(kSpot));
    }
    for (CCharacter* pMonster : kMatch.GetMonsters())
    {
        if (pMonster == nullptr || pMonster->GetLife() <= 0.0f)
            continue;
        const std::int32_t iKind = pMonster->GetKind();
        // This filter is what keeps GetMonsterSpot from marking other kinds as patrols.
        if (iKind != KIND_MONSTER_PATROL && iKind != KIND_MIDDLE_BOSS && iKind != KIND_BOSS)
            continue;
        CMiniMapSpotRequest kSpot;
        kSpot.m_fDistance = GroundDistance(kViewed, *pMonster);
        // A monster at exactly 30 is still shown.
        if (kSpot.m_fDistance > MONSTER_RANGE)
            continue;
        GetMonsterSpot(iKind, kSpot.m_strKind, kSpot.m_strImage);
        const NiPoint3 kAt = pMonster->GetPosition();
        kSpot.m_fWorldX = kAt.x;
        kSpot.m_fWorldY = kAt.y;
        kSpot.m_pCharacter = pMonster;
        vkSpots.push_back(std::move(kSpot));
    }
    for (CCharacter* pObject : kMatch.GetThrowables())
    {
        const auto* pTreasure = Sdk::DynamicCast<const ThrowableActor>(pObject);
        if (pTreasure == nullptr || !pTreasure->IsTreasure())
            continue;
        // Three cases follow: a treasure without a carrier gets its own spot, one held by another
        // character is shown at that carrier, and one held by the viewed hero adds nothing here. A
        // carried treasure must also be of kind KIND_TREASURE.
        CCharacter* pCarrier = pTreasure->GetCarrier();
        CMiniMapSpotRequest kSpot;
        if (pCarrier == nullptr)
        {
            GetTreasureSpot(pTreasure->GetTeam(), kSpot.m_strKind, kSpot.m_strImage);
            const NiPoint3 kAt = pObject->GetPosition();
            kSpot.m_fWorldX = kAt.x;
            kSpot.m_fWorldY = kAt.y;
            kSpot.m_fDistance = GroundDistance(kViewed, *pObject);
            kSpot.m_pCharacter = pObject;
        }
        else if (pCarrier != &kViewed && pTreasure->GetKind() == KIND_TREASURE)
        {
            if (!GetCarrierSpot(pCarrier->GetTeam(), pTreasure->GetTeam(), kSpot.m_strKind, kSpot.m_strImage))
                continue;
            const NiPoint3 kAt = pCarrier->GetPosition();
            kSpot.m_fWorldX = kAt.x;
            kSpot.m_fWorldY = kAt.y;
            kSpot.m_ePool = TeamPool(pCarrier->GetTeam());
            kSpot.m_strLabel = DisplayName(*pCarrier);
            // The request refers to the carrier, not the treasure, matching the position, pool and
            // label taken above.
            kSpot.m_pCharacter = pCarrier;
        }
        else
            continue;
        vkSpots.push_back(std::move(kSpot));
    }
    return vkSpots;
}
} // namespace Thalk
