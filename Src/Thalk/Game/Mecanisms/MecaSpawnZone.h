#pragma once

#include "Thalk/Game/Mecanisms/MecaLinks.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Thalk
{
// One element of a spawn zone's list: what is created, how many at each
// spawn, and the action lists the created characters carry. The lists stay
// where they are when the element moves, so the handles the manager gives
// them stay good while the zone lives.
class SpawnInfo
{
public:
    SpawnInfo(std::string strName, int32_t iNumber, bool bBreakableCase);

    std::string m_strName;
    int32_t m_iNumber = 0;
    bool m_bBreakableCase = true;
    std::unique_ptr<MecaActionList> m_spDeathActions = std::make_unique<MecaActionList>();
    std::unique_ptr<MecaActionList> m_spFirstTakeActions = std::make_unique<MecaActionList>();
    std::unique_ptr<MecaActionList> m_spThrowActions = std::make_unique<MecaActionList>();
};

// A monster spawn zone: spawns its elements at load (InitSpawn), on a
// request for "SpawnZone_Spawn", on the "SetState" action while active, and
// on its respawn timer until MaxSpawn timed spawns are done.
class MecaSpawnZone : public CMecanism
{
public:
    static constexpr int32_t DEFAULT_TIMER = 30;
    // The element name that asks for the default hero (compared exactly).
    static constexpr const char* HERO_ELEMENT = "Hero";

    MecaSpawnZone(NiAVObject* pNode, const std::string& strName, int32_t iType);

    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    void LoadElements(const Sdk::CDataTree* pList, const std::string& strRoomPrefix);
    // One spawn of every element, then of every case; nothing without a node.
    void Spawn();
    void Step(int32_t iStepMs) override;
    bool SetState(int32_t iState, CCharacter* pUser) override;
    bool IsValidState(int32_t iState) const override;
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override;
    void RestoreInitialState() override;
    void ResetRound() override;
    // A spawn zone adds nothing to the mechanisms' sum.
    void UpdateCrc() override { m_fCrc = 0.0f; }
    void DumpInfo(Sdk::CLog* /*pLog*/) const override {}

    const std::vector<SpawnInfo>& GetElements() const { return m_vElements; }
    const std::vector<SpawnInfo>& GetCases() const { return m_vCases; }
    // A crate of the zone left the match while crates do not respawn: the
    // first case element of that name loses its breakable flag.
    void OnCaseRemoved(const std::string& strCaseName);
    int32_t GetTimer() const { return m_iTimer; }
    int32_t GetMaxSpawn() const { return m_iMaxSpawn; }
    int32_t GetSpawnCount() const { return m_iSpawnCount; }
    float GetSpawnElapsed() const { return m_fSpawnElapsed; }
    bool IsReSpawn() const { return m_bReSpawn; }
    bool IsInitSpawn() const { return m_bInitSpawn; }
    bool IsDependance() const { return m_bDependance; }
    bool IsDeathNeeded() const { return m_bDeathNeeded; }
    std::uint32_t GetItinerary() const { return m_uiItineraireID; }
    std::uint32_t GetWayPointIndex() const { return m_uiWPIndex; }

private:
    float m_fSpawnElapsed = 0.0f;
    int32_t m_iTimer = DEFAULT_TIMER;
    bool m_bDependance = true;
    bool m_bDeathNeeded = true;
    bool m_bReSpawn = true;
    bool m_bInitSpawn = true;
    int32_t m_iMaxSpawn = 0;
    int32_t m_iSpawnCount = 0;
    // A zone without timer spawns every step: its lines thin out.
    Sdk::CCutCounter m_kSpawnLines{FREE_STATE_LINES};
    std::uint32_t m_uiItineraireID = 0;
    std::uint32_t m_uiWPIndex = 0;
    std::vector<SpawnInfo> m_vElements;
    std::vector<SpawnInfo> m_vCases;
};
} // namespace Thalk
