/*
 * Enters characters into the path grid at their interpolated positions and hands the grid what its
 * debug drawing needs.
 */
#include "Thalk/Game/Actors/Match/MatchPathGrid.h"

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
void InsertCharactersInCells(CPathFind& kGrid, const std::list<CCharacter*>& kCharacters)
{
    for (CCharacter* pCharacter : kCharacters)
    {
        // Null entries are passed over as well.
        if (!pCharacter || pCharacter->HasNoLife() || !pCharacter->GetInterpolatedObject())
            continue;
        const NiPoint3 kPosition = pCharacter->GetPosition();
        // Only x and y choose the cell; height plays no part.
        kGrid.InsertCharacter(pCharacter, {kPosition.x, kPosition.y});
    }
}

void DrawPathGridDebug(const CPathFind& kGrid, const CCharacter* pLocalHero)
{
    CRendererGame* pGame = GetRendererGame();
    CRenderer* pRenderer = pGame ? pGame->GetRenderer() : nullptr;
    if (!pRenderer)
        return;
    const bool bHero = pLocalHero && pLocalHero->GetInterpolatedObject();
    const NiPoint3 kHero = bHero ? pLocalHero->GetPosition() : NiPoint3();
    // Without a usable hero kHero is a mere placeholder, and the null pointer tells the grid so.
    kGrid.DrawDebug(*pRenderer, bHero ? &kHero : nullptr);
}
} // namespace Thalk
