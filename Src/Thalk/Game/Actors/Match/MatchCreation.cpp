/*
 * Turns monster names and treasure records into characters placed in the match. A request passes a
 * plain-name test and a bound on how many are held, then a hidden character is reused or a new one
 * built, and it is given an id, added under the dynamic root and set idle. Monster names go
 * through a table from name to class, while treasures have a single class. The creation itself is
 * expected to run inside a game step, which asserts check.
 */
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Cases/TreasureActor.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"

#include <map>
#include <string>

namespace Thalk
{
namespace
{
// Without a game the answer is false, so the creation asserts fail then too.
bool IsStepping()
{
    const Sdk::CGame* pGame = Sdk::GetGame();
    return pGame && pGame->IsStepping();
}

// Builds a monster of exactly one class: a hidden one of that class whose
// Reset takes the record, else a new one.
using FMonsterBuilder = CMonster* (*)(CActorMatch&, const CCharacterInit&);

// One instantiation per class gives the table plain function pointers of the same type, whatever
// class T is.
template <class T> CMonster* BuildMonster(CActorMatch& kMatch, const CCharacterInit& kInit)
{
    return kMatch.RecycleOrCreate<T>(&kInit);
}

using CMonsterBuilders = std::map<std::string, FMonsterBuilder>;

// emplace keeps the first registration of a name, so a second one asserts and changes nothing.
template <class T> void RegisterMonsterClass(CMonsterBuilders& kBuilders, const char* szName)
{
    if (!kBuilders.emplace(szName, &BuildMonster<T>).second)
        SDK_ASSERT_TEXT(false, "false", Sdk::Format("Can not register already registered class '%s'!!!!", szName));
}

// The class each monster name builds.
const CMonsterBuilders& MonsterBuilders()
{
    // Filled once, on the first call, and constant afterwards; the lookups share this one table.
    // "Dracula" builds a CMonsterBoss, for example, and "Pirate_Melee" a plain CMonster.
    static const CMonsterBuilders s_kBuilders = []
    {
        CMonsterBuilders kBuilders;
        for (const char* szName : {"Gunter_Range", "Gunter_Melee", "Gunter_Wizard", "Follower_Range", "Follower_Melee",
                                   "Follower_Wizard", "Pirate_Range", "Pirate_Melee", "Pirate_Wizard"})
            RegisterMonsterClass<CMonster>(kBuilders, szName);
        for (const char* szName : {"BigDaddy", "Eunuch", "Ymca"})
            RegisterMonsterClass<CMonsterPatrolTank>(kBuilders, szName);
        for (const char* szName : {"GrandMa", "Pyramid", "RastaMan"})
            RegisterMonsterClass<CMonsterPatrolHealer>(kBuilders, szName);
        for (const char* szName : {"Dracula", "Pharaon", "Parot"})
            RegisterMonsterClass<CMonsterBoss>(kBuilders, szName);
        for (const char* szName : {"Franky", "Mummy", "MaitreYang"})
            RegisterMonsterClass<Franky>(kBuilders, szName);
        return kBuilders;
    }();
    return s_kBuilders;
}
} // namespace

// Tells whether CreateActorMonster has a class for the name; it does not tell whether a template
// exists.
bool CActorMatch::IsMonsterClassRegistered(const std::string& strName)
{
    return MonsterBuilders().count(strName) != 0;
}

CMonster* CActorMatch::CreateActorMonster(const std::string& strName, const NiPoint3& kPosition)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateActorMonster not in a step!");
    // The record must outlive the builder call below, which reads it through a pointer; this local
    // owns it until the method returns.
    const std::unique_ptr<CCharacterInit> spInit =
        CMonsterTemplates::GetInstance().MakeCharacterInit(strName, kPosition, this);
    const CMonsterBuilders& kBuilders = MonsterBuilders();
    const auto it = kBuilders.find(strName);
    // A name may have a template and yet no class: it passes the test in CreateMonsterByName and
    // ends here with null.
    if (it == kBuilders.end())
    {
        const std::string strText = "Trying to build a not registered class '" + strName + "'!!!!";
        Sdk::CLog::Printf(GetLog(), "%s", strText.c_str());
        SDK_ASSERT_TEXT(false, "false", strText);
        return nullptr;
    }
    CMonster* pMonster = it->second(*this, *spInit);
    // Counts reused monsters as well as new ones, so it is the number of creations, not of
    // monsters present.
    if (pMonster)
        ++m_iMonstersCreated;
    return pMonster;
}

namespace
{
// True while the match holds fewer than the bound; else the refusal is
// counted, and told at the first and as the count doubles.
bool AdmitBelow(Sdk::CLog* pLog, std::size_t uiHeld, std::size_t uiBound, Sdk::CCutCounter& kRefused,
                const char* szHeld, const char* szOne, const std::string& strName)
{
    // The bound itself is refused: with a bound of 10, a tenth is admitted while 9 are held, and
    // an eleventh is not.
    if (uiHeld < uiBound)
        return true;
    if (kRefused.Cut())
        Sdk::CLog::Printf(pLog, "Match : %u %s already, the %s %s is not made (%llu refused so far)",
                          static_cast<unsigned>(uiBound), szHeld, szOne, strName.c_str(),
                          static_cast<unsigned long long>(kRefused.GetCount()));
    return false;
}
} // namespace

bool CActorMatch::AdmitMonster(const std::string& strName)
{
    return AdmitBelow(GetLog(), m_kMonsters.size(), MAX_MONSTERS, m_kRefusedMonsters, "monsters", "monster", strName);
}

bool CActorMatch::AdmitThrowable(const std::string& strName)
{
    return AdmitBelow(GetLog(), m_kThrowables.size(), MAX_THROWABLES, m_kRefusedThrowables, "throwables", "object",
                      strName);
}

// Runs the whole path for a monster: checks, build, id, home, group, listing, idle state and grid
// cell. Null means that no monster was added to the match.
CMonster* CActorMatch::CreateMonsterByName(const std::string& strName, const NiPoint3& kPosition, std::int32_t iGroup,
                                           std::int64_t iDeathActions)
{
    CMonsterTemplates& kTemplates = CMonsterTemplates::GetInstance();
    // The name builds a model path: only plain names are looked up.
    if (!CMatchLoad::IsPlainName(strName) || !kTemplates.Has(strName))
    {
        const std::string strText = "Unable to find the Monster" + strName;
        Sdk::CLog::Printf(GetLog(), "%s", strText.c_str());
        SDK_ASSERT_TEXT(false, "false", strText);
        return nullptr;
    }
    // Asked before the build, so a refused monster neither takes a hidden one back nor raises the
    // creation count.
    if (!AdmitMonster(strName))
        return nullptr;
    CMonster* pMonster = CreateActorMonster(strName, kPosition);
    if (!pMonster)
        return nullptr;
    // A monster taken back from the hidden ones gets a new id.
    if (pMonster->GetInstanceId() != -1)
        pMonster->UnregisterId();
    pMonster->RegisterId(-1);
    pMonster->SetHome(kPosition);
    // The group matters to patrol monsters only; for other classes iGroup is ignored.
    if (auto* pPatrol = Sdk::DynamicCast<CMonsterPatrol>(pMonster))
        pPatrol->JoinGroup(iGroup);
    pMonster->SetDeathActions(iDeathActions);
    AddMonster(pMonster, GetDynamicRoot(), true);
    ChangeActorState<CCharacterStateIdle>(pMonster);
    // The footprint must match the cell marked below: OnCharacterDeath frees the cell at the
    // footprint position with the character's size, so a different position would leave this one
    // taken.
    pMonster->SetFootprintPosition(NiPoint2(kPosition.x, kPosition.y));
    if (CPathFind* pGrid = GetPathFind())
        pGrid->SetCellAtPosition(kPosition.x, kPosition.y, CPathFind::CELL_TAKEN, pMonster->GetSize());
    Sdk::CLog::Printf(GetLog(), "Monster %s (%d) at %10.3f %10.3f", strName.c_str(), pMonster->GetInstanceId(),
                      static_cast<double>(kPosition.x), static_cast<double>(kPosition.y));
    // The turn log gets the position with six decimals, the plain log with three.
    AppendTurnLogF("CreateMonsterByName %s (%d) at %3.6f %3.6f", strName.c_str(), pMonster->GetInstanceId(),
                   static_cast<double>(kPosition.x), static_cast<double>(kPosition.y));
    return pMonster;
}

// Follows the same path as a monster, without templates, group or grid cell. Null is returned for
// a refused skin, a full list or a failed build.
TreasureActor* CActorMatch::CreateTreasure(const CTreasureRecord& kRecord)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "CreateTreasure not in a step!");
    // The skin comes from the level file and names the model's file.
    if (!CMatchLoad::IsPlainName(kRecord.m_strSkin))
    {
        Sdk::CLog::Printf(GetLog(), "Treasure : the skin \"%s\" is refused", kRecord.m_strSkin.c_str());
        return nullptr;
    }
    // Treasures are held in the throwables list, so they share its bound with the other
    // throwables.
    if (!AdmitThrowable(kRecord.m_strSkin))
        return nullptr;
    Sdk::CLog::Printf(GetLog(), "Treasure at %10.3f %10.3f %10.3f", static_cast<double>(kRecord.m_kPosition.x),
                      static_cast<double>(kRecord.m_kPosition.y), static_cast<double>(kRecord.m_kPosition.z));
    // A skin "Chest" gives the model "Data/3d/Skin/Treasure/Chest.nif".
    const std::string strFolder = "Data/3d/Skin/Treasure";
    const CCharacterInit kInit(this, kRecord.m_kPosition, Sdk::CPath(strFolder),
                               Sdk::CPath(strFolder + "/" + kRecord.m_strSkin + ".nif"));
    TreasureActor* pTreasure = RecycleOrCreate<TreasureActor>(&kInit);
    if (!pTreasure)
        return nullptr;
    pTreasure->SetRecord(kRecord);
    AddThrowable(pTreasure, GetDynamicRoot(), true);
    // As for monsters, a reused treasure gives its old id back before taking a new one.
    if (pTreasure->GetInstanceId() != -1)
        pTreasure->UnregisterId();
    pTreasure->RegisterId(-1);
    ChangeActorState<CCharacterStateIdle>(pTreasure);
    return pTreasure;
}

// Compares the whole name, case included, and returns the first match in list order; null when
// none has it.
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
