/*
 * Creates monsters, the default hero and crates at the position of the zone's node. Init reads the
 * settings and fills two lists, elements and cases, which Spawn walks to send one request per
 * entry to the mechanism manager. Loading, the respawn timer and an accepted change to the spawn
 * state all end in Spawn. The requests are lists of text values in a fixed order, and they carry
 * handles to action lists owned by the entries.
 */
#include "Thalk/Game/Mecanisms/MecaSpawnZone.h"

#include "Thalk/Game/Actors/Character/Cases/Case.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecaReport.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <algorithm>

namespace Thalk
{
// The three action lists come from the member initialisers, so they exist, empty, as soon as the
// entry is built. That is why the loading code can dereference them without a test.
SpawnInfo::SpawnInfo(std::string strName, int32_t iNumber, bool bBreakableCase)
    : m_strName(std::move(strName)), m_iNumber(iNumber), m_bBreakableCase(bBreakableCase)
{
}

MecaSpawnZone::MecaSpawnZone(NiAVObject* pNode, const std::string& strName, int32_t iType)
    : CMecanism(pNode, strName, iType)
{
    // The zone's marker model is never drawn.
    if (m_pNode)
        m_pNode->SetAppCulled(true);
}

namespace
{
// The kit's number text: up to 32 significant digits, read back as the same float.
std::string FloatText(float fValue)
{
    std::string strText;
    Sdk::ToString(strText, fValue);
    return strText;
}
} // namespace

bool MecaSpawnZone::IsValidState(int32_t iState) const
{
    return iState == MECA_SPAWN_ZONE_ACTIVE || iState == MECA_SPAWN_ZONE_PASSIVE || iState == MECA_SPAWN_ZONE_SPAWN ||
           iState == MECA_STATE_UNKNOWN;
}

bool MecaSpawnZone::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    m_bReSpawn = pSettings->GetChildBool("ReSpawn", m_bReSpawn);
    m_iTimer = pSettings->GetChildInt("Timer", m_iTimer);
    // A timer of -5 is logged and becomes 30. Zero is kept, and makes the zone due at each step
    // while timed spawns remain.
    if (m_iTimer < 0)
    {
        Sdk::CLog::Printf(GetMecaLog(), "MecaSpawnZone %s : Timer %d is below 0, %d is used", m_sName.c_str(), m_iTimer,
                          DEFAULT_TIMER);
        m_iTimer = DEFAULT_TIMER;
    }
    m_bDependance = pSettings->GetChildBool("Dependance", m_bDependance);
    m_iMaxSpawn = pSettings->GetChildInt("MaxSpawn", m_iMaxSpawn);
    m_bDeathNeeded = pSettings->GetChildBool("DeathNeeded", m_bDeathNeeded);
    m_bInitSpawn = pSettings->GetChildBool("InitSpawn", m_bInitSpawn);
    // Both ids stay 0 when their tags are absent, and an itinerary of 0 makes Spawn skip the group
    // lookup.
    if (const Sdk::CDataTree* pWay = pSettings->GetChild("IdWayForGroupMonster"))
    {
        if (const Sdk::CDataTree* pItinerary = pWay->GetChild("ItineraireID"))
            m_uiItineraireID = pItinerary->m_Value.ToUInt();
        if (const Sdk::CDataTree* pIndex = pWay->GetChild("WPIndex"))
            m_uiWPIndex = pIndex->m_Value.ToUInt();
    }
    // The lists and the way ids must be ready before the initial spawn below, which reads them at
    // once; spawning earlier would find both lists empty.
    LoadElements(pSettings->GetChild("SpawnList"), strRoomPrefix);
    if (m_bInitSpawn)
        Spawn();
    return true;
}

void MecaSpawnZone::LoadElements(const Sdk::CDataTree* pList, const std::string& strRoomPrefix)
{
    // A missing list is accepted: the zone loads with no entries and its spawns create nothing.
    if (!pList)
        return;
    const int iElements = pList->CountChildren("Element");
    for (int i = 0; i < iElements; ++i)
    {
        const Sdk::CDataTree* pElement = pList->GetChild("Element", i);
        // An entry without a name or a number is skipped with no report, and the reading goes on
        // with the next one.
        if (!pElement->HasChild("Name") || !pElement->HasChild("Number"))
            continue;
        // The breakable flag is just a filler here: Spawn reads it for cases, not for elements.
        SpawnInfo kInfo(pElement->GetChildString("Name"), pElement->GetChildInt("Number", 0), true);
        CMecaLinks::ParseActionList(pElement->GetChild("ActionOnDeath"), *kInfo.m_spDeathActions, &strRoomPrefix);
        m_vElements.push_back(std::move(kInfo));
    }
    const int iCases = pList->CountChildren("Case");
    for (int i = 0; i < iCases; ++i)
    {
        const Sdk::CDataTree* pCase = pList->GetChild("Case", i);
        if (!pCase->HasChild("Name") || !pCase->HasChild("Number"))
            continue;
        // A crate whose definition has no throw FX has nothing to burst into.
        const std::string strName = pCase->GetChildString("Name");
        const Case* pDefinition = CaseList::GetInstance().Find(strName);
        // Two conditions must hold: the setting, true by default, and a definition that does not
        // lack its throw FX. A crate name the case list does not know has no definition to object,
        // so the setting alone decides.
        const bool bBreakable = pCase->GetChildBool("BreakableCase", true) &&
                                !(pDefinition != nullptr && pDefinition->m_pOnThrowFx == nullptr);
        SpawnInfo kInfo(strName, pCase->GetChildInt("Number", 0), bBreakable);
        CMecaLinks::ParseActionList(pCase->GetChild("ActionOnFirstTake"), *kInfo.m_spFirstTakeActions, &strRoomPrefix);
        CMecaLinks::ParseActionList(pCase->GetChild("ActionOnThrow"), *kInfo.m_spThrowActions, &strRoomPrefix);
        m_vCases.push_back(std::move(kInfo));
    }
}

void MecaSpawnZone::Spawn()
{
    if (!m_pNode)
        return;
    CMecanismManager& kManager = CMecanismManager::GetInstance();
    const NiPoint3& kAt = m_pNode->GetWorldTranslate();
    const CActorMatch* pMatch = kManager.GetMatch();
    // The text built by Format lives until the end of the whole Printf statement, so the pointer
    // from c_str() is still good when the line is written.
    if (m_kSpawnLines.Cut())
        Sdk::CLog::Printf(GetMecaLog(), "MecaSpawnZone %s : spawns %u elements and %u cases at step %u%s",
                          m_sName.c_str(), static_cast<unsigned>(m_vElements.size()),
                          static_cast<unsigned>(m_vCases.size()), pMatch ? pMatch->GetStepCount() : 0u,
                          m_kSpawnLines.IsThinned()
                              ? Sdk::Format(" (spawn %llu: written as the count doubles)",
                                            static_cast<unsigned long long>(m_kSpawnLines.GetCount()))
                                    .c_str()
                              : "");
    // The coordinates are converted once and shared by all requests of this spawn, so its entries
    // start from exactly the same text.
    const std::string strX = FloatText(kAt.x);
    const std::string strY = FloatText(kAt.y);
    const std::string strZ = FloatText(kAt.z);
    // The group id is also taken once per spawn, so all elements of one spawn share it. An
    // itinerary of 0 gives "0" without asking the group manager.
    const std::string strGroup = m_uiItineraireID == 0
                                     ? std::string("0")
                                     : std::to_string(MonsterGroupManager::GetInstance().GetGroupId(
                                           static_cast<int32_t>(m_uiItineraireID), static_cast<int32_t>(m_uiWPIndex)));
    for (const SpawnInfo& kInfo : m_vElements)
    {
        // A value's place carries its meaning: name, number, x, y, z, group, handle of the death
        // actions. Adding or moving one means changing the manager's reading too.
        const std::vector<std::string> vstrValues = {
            kInfo.m_strName,
            std::to_string(kInfo.m_iNumber),
            strX,
            strY,
            strZ,
            strGroup,
            std::to_string(kManager.GetActionListHandle(kInfo.m_spDeathActions.get()))};
        // The comparison is case-sensitive, so an element named "hero" would be requested as a
        // monster.
        if (kInfo.m_strName == HERO_ELEMENT)
            kManager.SpawnDefaultHero(vstrValues);
        else
            kManager.SpawnMonsters(vstrValues);
    }
    // The zone's own index goes with each crate request, beside the handles of its first-take and
    // throw lists.
    const std::string strIndex = std::to_string(kManager.GetMecaIndex(this));
    for (const SpawnInfo& kInfo : m_vCases)
    {
        kManager.SpawnCases({kInfo.m_strName, std::to_string(kInfo.m_iNumber), strX, strY, strZ, std::string(),
                             kInfo.m_bBreakableCase ? "1" : "0", strIndex,
                             std::to_string(kManager.GetActionListHandle(kInfo.m_spFirstTakeActions.get())),
                             std::to_string(kManager.GetActionListHandle(kInfo.m_spThrowActions.get()))});
    }
}

void MecaSpawnZone::OnCaseRemoved(const std::string& strCaseName)
{
    const auto it = std::find_if(m_vCases.begin(), m_vCases.end(),
                                 [&](const SpawnInfo& kInfo) { return kInfo.m_strName == strCaseName; });
    // The flag is changed in the zone's own list, so later spawns send "0" for that entry. A name
    // that is not in the list changes nothing.
    if (it != m_vCases.end())
        it->m_bBreakableCase = false;
}

void MecaSpawnZone::Step(int32_t iStepMs)
{
    // Only timed spawns raise the count, so the initial spawn and requested ones do not use up
    // MaxSpawn. With the default MaxSpawn of 0 the timer never spawns.
    if (!m_bReSpawn || m_iSpawnCount >= m_iMaxSpawn)
        return;
    // With a timer of 30, MaxSpawn 2 and steps of 500 ms, each step adds 0.5: the zone spawns at
    // the 60th step, restarts from zero, spawns again at the 120th and then stops counting. Time
    // beyond the timer is dropped, not carried into the next wait.
    m_fSpawnElapsed = static_cast<float>(m_fSpawnElapsed + static_cast<float>(iStepMs * 0.001));
    if (static_cast<float>(m_iTimer) <= m_fSpawnElapsed)
    {
        ++m_iSpawnCount;
        Spawn();
        m_fSpawnElapsed = 0.0f;
    }
}

bool MecaSpawnZone::SetState(int32_t iState, CCharacter* pUser)
{
    // The base class must accept the state first; a refused request spawns nothing.
    if (!CMecanism::SetState(iState, pUser))
        return false;
    if (iState == MECA_SPAWN_ZONE_SPAWN)
        Spawn();
    return true;
}

bool MecaSpawnZone::ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                                  CCharacter* pInstigator)
{
    if (strAction != "SetState")
        return true;
    if (vstrParams.empty())
        return false;
    // A zone in another state ignores the action but still answers true; false is kept for a
    // missing parameter.
    if (m_eState == MECA_SPAWN_ZONE_ACTIVE)
    {
        CMecanismManager::GetInstance().SetMecaState(m_sName, GetMecaStateByName(vstrParams[0]), pInstigator);
        // Going back to active lets the next "SetState" action through the test above. If the zone
        // stayed in the spawn state, later actions would be ignored.
        SetState(MECA_SPAWN_ZONE_ACTIVE, nullptr);
    }
    return true;
}

void MecaSpawnZone::RestoreInitialState()
{
    // Without this flag the zone keeps its current state and does no initial spawn here.
    if (!m_bInitStateRound)
        return;
    SetState(m_eInitialState, nullptr);
    // An initial state of spawn has already spawned through SetState, so the extra request is made
    // just for a zone that starts active.
    if (m_eInitialState == MECA_SPAWN_ZONE_ACTIVE && m_bInitSpawn)
        CMecanismManager::GetInstance().SetMecaState(m_sName, MECA_SPAWN_ZONE_SPAWN, nullptr);
}

void MecaSpawnZone::ResetRound()
{
    // Settings, timer and spawn count are left alone. Until LoadElements fills the lists again,
    // Spawn has no entries to request.
    m_vElements.clear();
    m_vCases.clear();
}
} // namespace Thalk
