#pragma once

#include "Thalk/Game/Mecanisms/MecaLinks.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Thalk
{

// A team's treasure spawner: a treasure at load ("Spawn"), at every new
// round and on the "SpawnTreasure" action. The treasures keep the handles
// of its three lists, which live as long as the spawner. The match keeps no
// level record to take a world from, so the skin stays the "Skin" setting.
class MecaSpawnTreasure : public CMecanism
{
public:
    static constexpr const char* DEFAULT_SKIN = "PirateChest";

    MecaSpawnTreasure(NiAVObject* pNode, const std::string& strName, int32_t iType);

    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    void Spawn();
    bool IsValidState(int32_t iState) const override;
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override;
    void RestoreInitialState() override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    const std::string& GetSkin() const { return m_sSkin; }
    int32_t GetTeam() const { return m_eTeam; }
    bool IsKillAllSuxors() const { return m_bKillAllSuxors; }
    const MecaActionList& GetFirstTakeActions() const { return m_vpFirstTakeActions; }
    const MecaActionList& GetThrowActions() const { return m_vpThrowActions; }
    const MecaActionList& GetFirstThrowActions() const { return m_vpFirstThrowActions; }

private:
    std::string m_sSkin;
    int32_t m_eTeam = TEAM_NEUTRAL;
    bool m_bKillAllSuxors = false;
    MecaActionList m_vpFirstTakeActions;
    MecaActionList m_vpThrowActions;
    MecaActionList m_vpFirstThrowActions;
};
} // namespace Thalk
