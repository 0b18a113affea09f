/*
 * Turns a request for any state but "UnActive" into the switch's next position, whatever state was
 * asked for: the first request picks the side by team and later ones flip it.
 */
#include "Thalk/Game/Mecanisms/MecaUnactiveSwitch.h"

#include "Thalk/Game/Mecanisms/MecaSettings.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
MecaUnactiveSwitch::MecaUnactiveSwitch(NiAVObject* pNode, const std::string& strName, int32_t iType)
    : CMecanism(pNode, strName, iType)
{
    m_eState = MECA_UNACTIVE;
    m_bPickableMeca = true;
}

bool MecaUnactiveSwitch::SetState(int32_t iState, CCharacter* /*pUser*/)
{
    if (iState == MECA_UNACTIVE)
        return true;
    if (m_eState == MECA_UNACTIVE)
    {
        // The user is the instigator the manager stored with the request.
        const CCharacter* pUser = GetUser();
        const int32_t iTeam = pUser ? pUser->GetTeam() : TEAM_UNKNOWN;
        // Without a known team there is no side to pick, so the switch stays inactive and the next
        // request is again treated as a first one.
        if (iTeam != TEAM_1 && iTeam != TEAM_2)
        {
            MECA_ASSERT("false", "CowCannon's User team is not valid!");
            return false;
        }
        m_eState = iTeam == TEAM_1 ? MECA_SWITCH_OFF : MECA_SWITCH_ON;
    }
    else
        m_eState = m_eState == MECA_SWITCH_ON ? MECA_SWITCH_OFF : MECA_SWITCH_ON;
    CMecanismManager::PlayStateSequence(m_pNode, m_eState);
    return true;
}
} // namespace Thalk
