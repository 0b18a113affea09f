#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
namespace
{
CRendererGame* s_pRendererGame = nullptr;
}

CRendererGame* GetRendererGame()
{
    return s_pRendererGame;
}

void SetRendererGame(CRendererGame* pGame)
{
    s_pRendererGame = pGame;
}
} // namespace Thalk
