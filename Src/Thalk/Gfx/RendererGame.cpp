/*
 * Keeps the installed game interface in a pointer it does not own, and reaches the animation
 * manager through it.
 */
#include "Thalk/Gfx/RendererGame.h"

#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/Renderer.h"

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

CAnimManager* GetGameAnimManager()
{
    CRenderer* pRenderer = s_pRendererGame ? s_pRendererGame->GetRenderer() : nullptr;
    CAnimManager* pAnim = pRenderer ? pRenderer->GetAnimManager() : nullptr;
    // A manager not yet initialised counts as none.
    return pAnim && pAnim->IsInitialized() ? pAnim : nullptr;
}

void SetRendererGame(CRendererGame* pGame)
{
    s_pRendererGame = pGame;
}
} // namespace Thalk
