#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"

#include <array>
#include <cstring>

namespace Thalk
{
namespace
{
bool IsStepping()
{
    const Sdk::CGame* pGame = Sdk::GetGame();
    return pGame && pGame->IsStepping();
}

// The class that each monster name builds; the names of classes not built
// yet have no entry.
enum EMonsterClass
{
    MONSTER_CLASS_STANDING,
    MONSTER_CLASS_PATROL_TANK,
};

struct CMonsterClassEntry
{
    const char* m_szName;
    EMonsterClass m_eClass;
};

constexpr std::array<CMonsterClassEntry, 12> MONSTER_CLASSES = {{
    {"Gunter_Range", MONSTER_CLASS_STANDING},
    {"Gunter_Melee", MONSTER_CLASS_STANDING},
    {"Gunter_Wizard", MONSTER_CLASS_STANDING},
    {"Follower_Range", MONSTER_CLASS_STANDING},
    {"Follower_Melee", MONSTER_CLASS_STANDING},
    {"Follower_Wizard", MONSTER_CLASS_STANDING},
    {"Pirate_Range", MONSTER_CLASS_STANDING},
    {"Pirate_Melee", MONSTER_CLASS_STANDING},
    {"Pirate_Wizard", MONSTER_CLASS_STANDING},
    {"BigDaddy", MONSTER_CLASS_PATROL_TANK},
    {"Eunuch", MONSTER_CLASS_PATROL_TANK},
    {"Ymca", MONSTER_CLASS_PATROL_TANK},
}};

const CMonsterClassEntry* FindMonsterClass(const std::string& strName)
{
    for (const CMonsterClassEntry& kEntry : MONSTER_CLASSES)
    {
        if (strName == kEntry.m_szName)
            return &kEntry;
    }
    return nullptr;
}
} // namespace

CMonster* CActorMatch::CreateMonsterByName(const std::string& strName, const NiPoint3& kPosition, std::int32_t iGroup,
                                           std::int64_t iDeathActions)
{
    CMonsterTemplates& kTemplates = CMonsterTemplates::GetInstance();
    if (!kTemplates.Has(strName))
    {
        const std::string strText = "Unable to find the Monster" + strName;
        Sdk::CLog::Printf(GetLog(), "%s", strText.c_str());
        SDK_ASSERT_TEXT(false, "false", strText);
        return nullptr;
    }
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateActorMonster not in a step!");
    const CMonsterClassEntry* pClass = FindMonsterClass(strName);
    if (!pClass)
    {
        const std::string strText = "Trying to build a not registered class '" + strName + "'!!!!";
        Sdk::CLog::Printf(GetLog(), "%s", strText.c_str());
        SDK_ASSERT_TEXT(false, "false", strText);
        return nullptr;
    }
    const std::unique_ptr<CCharacterInit> spInit = kTemplates.MakeCharacterInit(strName, kPosition, this);
    CMonster* pMonster = pClass->m_eClass == MONSTER_CLASS_PATROL_TANK
                             ? static_cast<CMonster*>(RecycleOrCreate<CMonsterPatrolTank>(spInit.get()))
                             : RecycleOrCreate<CMonster>(spInit.get());
    if (!pMonster)
        return nullptr;
    // A monster taken back from the hidden ones gets a new id.
    if (pMonster->GetInstanceId() != -1)
        pMonster->UnregisterId();
    pMonster->RegisterId(-1);
    pMonster->SetHome(kPosition);
    if (auto* pPatrol = Sdk::DynamicCast<CMonsterPatrol>(pMonster))
        pPatrol->JoinGroup(iGroup);
    pMonster->SetDeathActions(iDeathActions);
    AddMonster(pMonster, GetDynamicRoot(), true);
    ChangeActorState<CCharacterStateIdle>(pMonster);
    if (CPathFind* pGrid = GetPathFind())
        pGrid->SetCellAtPosition(kPosition.x, kPosition.y, CPathFind::CELL_TAKEN, pMonster->GetSize());
    Sdk::CLog::Printf(GetLog(), "Monster %s (%d) at %10.3f %10.3f", strName.c_str(), pMonster->GetInstanceId(),
                      static_cast<double>(kPosition.x), static_cast<double>(kPosition.y));
    return pMonster;
}

TreasureActor* CActorMatch::CreateTreasure(const CTreasureRecord& kRecord)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateTreasure not in a step!");
    // The skin comes from the level file and names the model's file.
    if (!CMatchLoad::IsPlainName(kRecord.m_strSkin))
    {
        Sdk::CLog::Printf(GetLog(), "Treasure : the skin \"%s\" is refused", kRecord.m_strSkin.c_str());
        return nullptr;
    }
    Sdk::CLog::Printf(GetLog(), "Treasure at %10.3f %10.3f %10.3f", static_cast<double>(kRecord.m_kPosition.x),
                      static_cast<double>(kRecord.m_kPosition.y), static_cast<double>(kRecord.m_kPosition.z));
    const std::string strFolder = "Data/3d/Skin/Treasure";
    const CCharacterInit kInit(this, kRecord.m_kPosition, Sdk::CPath(strFolder),
                               Sdk::CPath(strFolder + "/" + kRecord.m_strSkin + ".nif"));
    TreasureActor* pTreasure = RecycleOrCreate<TreasureActor>(&kInit);
    if (!pTreasure)
        return nullptr;
    pTreasure->SetRecord(kRecord);
    AddThrowable(pTreasure, GetDynamicRoot(), true);
    if (pTreasure->GetInstanceId() != -1)
        pTreasure->UnregisterId();
    pTreasure->RegisterId(-1);
    ChangeActorState<CCharacterStateIdle>(pTreasure);
    return pTreasure;
}

CCharacter* CActorMatch::FindThrowableByName(const std::string& strName) const
{
    for (CCharacter* pObject : m_kThrowables)
    {
        if (pObject->GetName() == strName)
            return pObject;
    }
    return nullptr;
}
} // namespace Thalk
