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
    // Neither the enable flag nor the state filter apply.
    bool SetState(int32_t iState, CCharacter* pUser) override;
};
} // namespace Thalk
