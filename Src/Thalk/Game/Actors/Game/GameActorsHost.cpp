#include "Thalk/Game/Actors/Game/GameActorsHost.h"

namespace Thalk
{
namespace
{
CGameActorsHost* s_pHost = nullptr;
}

CGameActorsHost* GetGameActorsHost()
{
    return s_pHost;
}

void SetGameActorsHost(CGameActorsHost* pHost)
{
    s_pHost = pHost;
}

void AppendTurnLog(const std::string& strText)
{
    if (s_pHost)
        s_pHost->AppendTurnLog(strText);
}
} // namespace Thalk
