/*
 * Keeps one pointer to the current host, shared by all callers and never deleted here.
 */
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

namespace Thalk
{
namespace
{
CGameCenterHost* s_pHost = nullptr;
} // namespace

CGameCenterHost* GetGameCenterHost()
{
    return s_pHost;
}

void SetGameCenterHost(CGameCenterHost* pHost)
{
    s_pHost = pHost;
}
} // namespace Thalk
