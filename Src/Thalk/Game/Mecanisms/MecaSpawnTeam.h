#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// The entry point of one team's heroes: the match launch puts them on the
// free cells nearest its node (CMecanismManager::GetTeamSpawnPosition).
class MecaSpawnTeam : public CMecanism
{
public:
    MecaSpawnTeam(NiAVObject* pNode, const std::string& strName);

    // The base settings, then "Team"; an unknown team is reported and kept.
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    // "SetState" requests its state only while the point is in
    // "SpawnZone_Spawn"; every other action name does nothing.
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override;
    bool IsValidState(int32_t iState) const override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;
    int32_t GetSpawnTeam() const override { return m_eTeamId; }

private:
    int32_t m_eTeamId = TEAM_NEUTRAL;
};
} // namespace Thalk
