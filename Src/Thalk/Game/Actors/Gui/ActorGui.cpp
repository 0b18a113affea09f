#include "Thalk/Game/Actors/Gui/ActorGui.h"

namespace Thalk
{
void CStateGuiStart::SetConnectionStatus(int iStatus)
{
    if (iStatus == m_iConnectionStatus)
    {
        return;
    }
    m_iConnectionStatus = iStatus;
    switch (iStatus)
    {
    case 0:
        m_szConnectionImage = "Connection_Failed";
        break;
    case 1:
        m_szConnectionImage = "Connection_Success";
        break;
    default:
        m_szConnectionImage = "Connection_Loading";
        break;
    }
    ++m_iConnectionIconChanges;
}
} // namespace Thalk
