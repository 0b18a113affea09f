/*
 * Drives a door's state and keeps the path grid in step with it. A request is first counted for
 * the hero who made it, then takes one of two ways: the linked area is opened or closed through
 * the mechanism manager, or, without such an area, the door blocks or frees its own cells. Closing
 * over occupied cells first deals with the characters there, then tests the cells again, so a
 * close can leave the door as it was and still return true. The linked area is found by name and
 * remembered until the manager's mechanism count changes.
 */
#include "Thalk/Game/Mecanisms/MecaDoor.h"

#include "Platform/Gamebryo/NiAVObject.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <algorithm>
#include <vector>

namespace Thalk
{
// The text after the marker is kept, so a numbered door pairs with the area of the same number:
// with the marker "_Door", "Room1_Door2" gives "Room1_Area2".
std::string GetLinkedAreaName(const std::string& strName, const std::string& strMarker)
{
    const std::size_t uiAt = strName.find(strMarker);
    if (uiAt == std::string::npos)
        return strName + "_Area";
    return strName.substr(0, uiAt) + "_Area" + strName.substr(uiAt + strMarker.size());
}

MecaDoor::MecaDoor(NiAVObject* pNode, const std::string& strName) : CMecanism(pNode, strName, MECA_DOOR) {}

bool MecaDoor::IsValidState(int32_t iState) const
{
    return iState == MECA_DOOR_OPEN || iState == MECA_DOOR_CLOSE || iState == MECA_STATE_UNKNOWN;
}

bool MecaDoor::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // The sound is optional: without this markup nothing is loaded and PlayDoorSound stays silent.
    if (pSettings->HasChild("DoorSound"))
        m_kDoorSound.Load(pSettings->GetChildString("DoorSound"));
    return true;
}

CMecanism* MecaDoor::FindLinkedArea() const
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (!pManager)
        return nullptr;
    // The list only grows while this door lives: its size tells when to look again.
    if (m_uiLinkedAreaStamp != pManager->GetCount())
    {
        // A null result is remembered too and sought again once the count changes, which lets a
        // door loaded before its area find it later. The stamp starts at the largest size_t, so
        // the first call looks the area up.
        m_pLinkedArea = pManager->FindMecanism(GetLinkedAreaName(m_sName, NAME_MARKER));
        m_uiLinkedAreaStamp = pManager->GetCount();
    }
    return m_pLinkedArea;
}

bool MecaDoor::IsInLinkedArea(float fX, float fY) const
{
    const CMecanism* pArea = FindLinkedArea();
    return pArea && pArea->ContainsWorldPoint(GetMecaPathFind(), fX, fY);
}

// Must run before the state changes: comparing the asked state with m_eState is what keeps a
// repeated request from counting. It counts requests made by heroes, whatever SetState then does
// with them.
void MecaDoor::CountHeroStatistic(int32_t iState, CCharacter* pUser) const
{
    CHero* pHero = Sdk::DynamicCast<CHero>(pUser);
    if (!pHero || iState == m_eState || (iState != MECA_DOOR_OPEN && iState != MECA_DOOR_CLOSE))
        return;
    const bool bOpen = iState == MECA_DOOR_OPEN;
    pHero->AddStatistic(bOpen ? STAT_DOOROPEN : STAT_DOORCLOSED, 1.0f);
    if (DataInfoManager* pCache = DataInfoManager::GetInstance())
    {
        auto& kStats = pCache->GetHeroMatchStats();
        // A lookup rather than an index, so that a hero without a record does not get an empty
        // one.
        const auto it = kStats.find(pHero->GetCharacterId());
        if (it != kStats.end())
            ++(bOpen ? it->second.uiDoorOpen : it->second.uiDoorClosed);
    }
}

void MecaDoor::PlayDoorSound() const
{
    if (GetMecaPathFind() && m_pNode && m_kDoorSound.IsSet())
    {
        const NiPoint3& kAt = m_pNode->GetWorldTranslate();
        m_kDoorSound.PlayAt(NiPoint3(kAt.x, kAt.y, 0.0f));
    }
}

bool MecaDoor::SetState(int32_t iState, CCharacter* pUser)
{
    CountHeroStatistic(iState, pUser);
    // A disabled door moves nothing, its passage neither.
    if (!m_bEnable)
        return false;
    CMecanism* pArea = FindLinkedArea();
    CPathFind* pGrid = GetMecaPathFind();
    if (!pArea)
    {
        // The base decides first: if it refuses the state, neither the sound nor the grid cells
        // follow.
        if (!CMecanism::SetState(iState, pUser))
            return false;
        PlayDoorSound();
        // Without an area every accepted state other than open blocks the cells, the unknown state
        // included.
        if (iState == MECA_DOOR_OPEN)
            ReleaseGridCells(pGrid);
        else
            BlockGridCells(pGrid, CPathFind::CELL_CLOSED_MECHANISM);
        return true;
    }
    PlayDoorSound();
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const std::string strArea = pArea->GetName();
    if (iState == MECA_DOOR_OPEN)
    {
        // Asking an open door to open again leaves the area alone. LogPassage comes last because
        // it reads both the door's new state and the grid's cells.
        if (m_eState != MECA_DOOR_OPEN)
        {
            kManager.SetMecaState(strArea, MECA_AREA_OPEN, nullptr);
            CMecanism::SetState(MECA_DOOR_OPEN, pUser);
            LogPassage(*pArea, pGrid);
        }
        return true;
    }
    if (!pArea->AreCellsFree(pGrid))
        CrushCharacters(*pArea);
    // A second test is needed because crushing does not promise free cells: what a caught hero
    // does is up to the hero. While a cell is still taken, neither the area nor the door changes,
    // and a later request can try again.
    if (pArea->AreCellsFree(pGrid))
    {
        // Taken before the calls below overwrite m_eState, so that closing a closed door logs
        // nothing.
        const bool bWasClosed = m_eState == MECA_DOOR_CLOSE;
        kManager.SetMecaState(strArea, MECA_AREA_CLOSE, nullptr);
        CMecanism::SetState(MECA_DOOR_CLOSE, pUser);
        if (!bWasClosed)
            LogPassage(*pArea, pGrid);
    }
    return true;
}

void MecaDoor::LogPassage(const CMecanism& kArea, const CPathFind* pGrid) const
{
    if (!pGrid || !pGrid->IsBuilt())
        return;
    const std::vector<CPathCell> vkCells = kArea.GetFootprintCells();
    const auto iFree = std::count_if(vkCells.begin(), vkCells.end(),
                                     [&](const CPathCell& kCell)
                                     { return pGrid->GetBaseCell(kCell.x, kCell.y) == CPathFind::CELL_FREE; });
    Sdk::CLog::Printf(GetMecaLog(), "MecaDoor %s %s: %d of the %d cells of %s free", m_sName.c_str(),
                      m_eState == MECA_DOOR_OPEN ? "open" : "closed", static_cast<int>(iFree),
                      static_cast<int>(vkCells.size()), kArea.GetName().c_str());
}

// Works in two passes: it first gathers who is marked on the area's cells, then goes through the
// match's lists to act on them. Nothing happens without a grid or a match.
void MecaDoor::CrushCharacters(const CMecanism& kArea)
{
    const CPathFind* pGrid = GetMecaPathFind();
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    CActorMatch* pMatch = pManager ? pManager->GetMatch() : nullptr;
    if (!pGrid || !pMatch)
        return;
    // A character can cover several cells, hence the duplicate test when filling this. The
    // pointers are const and serve for comparison; the characters acted on come from the match's
    // lists.
    std::vector<const CCharacter*> vpStanding;
    for (const CPathCell& kCell : kArea.GetFootprintCells())
    {
        pGrid->ForEachCharacterInCell(kCell.x, kCell.y,
                                      [&](const CCharacter* pCharacter)
                                      {
                                          if (std::find(vpStanding.begin(), vpStanding.end(), pCharacter) ==
                                              vpStanding.end())
                                              vpStanding.push_back(pCharacter);
                                      });
    }
    // A moving character's cell mark lies at its next position: one whose
    // mark is in the passage is caught as well as one standing in it.
    auto IsStanding = [&](const CCharacter* pCharacter)
    {
        const NiPoint2& kMark = pCharacter->GetFootprintPosition();
        return std::find(vpStanding.begin(), vpStanding.end(), pCharacter) != vpStanding.end() ||
               kArea.ContainsWorldPoint(pGrid, kMark.x, kMark.y);
    };
    // Copies: a death may change the match's lists.
    const CActorMatch::CCharacterList kMonsters = pMatch->GetMonsters();
    for (CCharacter* pMonster : kMonsters)
    {
        // The damage is the life the monster has left, so one with 80 points takes 80.
        if (pMonster && IsStanding(pMonster))
            pMonster->TakeDamage(pMonster->GetLife(), DAMAGE_PURE, 0, nullptr, nullptr, false, false);
    }
    // Copied after the monsters are dealt with, so it includes any change their deaths made.
    const CActorMatch::CCharacterList kHeroes = pMatch->GetHeroes();
    for (CCharacter* pHero : kHeroes)
    {
        if (pHero && IsStanding(pHero))
            pHero->OnCaughtByDoor(this);
    }
}
} // namespace Thalk
