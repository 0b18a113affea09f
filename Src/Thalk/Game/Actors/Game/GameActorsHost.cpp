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
} // namespace Thalk
