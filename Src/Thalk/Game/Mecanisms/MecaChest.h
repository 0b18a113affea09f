#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// A chest with an open and a closed state, set by the links and actions.
class MecaChest : public CMecanism
{
public:
    // Pickable, so that a click on it orders its use.
    MecaChest(NiAVObject* pNode, const std::string& strName, int32_t iType) : CMecanism(pNode, strName, iType)
    {
        m_bPickableMeca = true;
    }

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    // A use opens a closed chest and closes an open one.
    int32_t GetUseRequest() const override { return m_eState == MECA_CHEST_OPEN ? MECA_CHEST_CLOSE : MECA_CHEST_OPEN; }
    bool IsValidState(int32_t iState) const override
    {
        return iState == MECA_CHEST_OPEN || iState == MECA_CHEST_CLOSE || iState == MECA_STATE_UNKNOWN;
    }
};
} // namespace Thalk
