#pragma once

#include <list>

namespace Thalk
{
class CCharacter;
class CPathFind;

// Inserts every character of the list, in list order, into the grid's
// per-cell lists at its interpolated position; one without life or without
// an interpolated object is left out.
void InsertCharactersInCells(CPathFind& kGrid, const std::list<CCharacter*>& kCharacters);

// The grid's debug drawing through the game renderer, with the circle around
// the local hero when it has an interpolated object; nothing without a renderer.
void DrawPathGridDebug(const CPathFind& kGrid, const CCharacter* pLocalHero);
} // namespace Thalk
