#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// A switch that starts "UnActive"; its first activation turns it to the
// side of the team of the hero who activated it, every later request
// toggles it between "Switch_On" and "Switch_Off".
class MecaUnactiveSwitch : public CMecanism
{
public:
    MecaUnactiveSwitch(NiAVObject* pNode, const std::string& strName, int32_t iType);

    // It takes no action.
    bool ExecuteAction(const std::string& /*strAction*/, const std::vector<std::string>& /*vstrParams*/,
                       CCharacter* /*pInstigator*/) override
    {
        return false;
    }
    // The first use activates it (the manager lets an inactive mechanism
    // take "Active" only); later uses toggle it.
    int32_t GetUseRequest() const override { return m_eState == MECA_UNACTIVE ? MECA_ACTIVE : MECA_STATE_UNKNOWN; }
    // Neither the enable flag nor the state filter apply.
    bool SetState(int32_t iState, CCharacter* pUser) override;
};
} // namespace Thalk
