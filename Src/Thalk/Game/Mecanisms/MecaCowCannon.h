#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// A level cannon that, once activated, fires a cow at a random hero of the
// team it aims at, over and over, until something sets it "UnActive" again.
class MecaCowCannon : public CMecanism
{
public:
    static constexpr const char* SHOT_FX = "FXProjectilCow";
    // The shot lands this high above the hero.
    static constexpr float SHOT_HEIGHT = 5.0f;
    static constexpr float MIN_DELAY = 5.0f;
    static constexpr float MAX_DELAY = 10.0f;

    MecaCowCannon(NiAVObject* pNode, const std::string& strName, int32_t iType);

    // Only "ChangeTeam" (team name): it wakes a sleeping cannon and aims it.
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override;
    // Every state is taken, with no animation.
    bool SetState(int32_t iState, CCharacter* /*pUser*/) override
    {
        m_eState = iState;
        return true;
    }
    void Step(int32_t iStepMs) override;
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    float GetFireTimer() const { return m_fFireTimer; }
    float GetFlightTimer() const { return m_fFlightTimer; }
    int32_t GetTeamTargeted() const { return m_eTeamTargeted; }
    int32_t GetTeamChosen() const { return m_eTeamChosen; }
    bool IsCowLaunched() const { return m_bCowLaunched; }

private:
    void Fire();
    // False while the shot finds no hero to land on.
    bool Land();

    float m_fFireTimer = 0.0f;
    float m_fFlightTimer = 0.0f;
    int32_t m_eTeamTargeted = TEAM_NEUTRAL;
    int32_t m_eTeamChosen = TEAM_NEUTRAL;
    bool m_bCowLaunched = false;
};
} // namespace Thalk
