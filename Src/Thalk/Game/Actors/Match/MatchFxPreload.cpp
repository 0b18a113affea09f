/*
 * Loads the models of queued effects ahead of their use, and clears path grid cells. The pending
 * FX and state FX names become a set of model files, and each file goes through the renderer's
 * object loader, whose texture search paths are rearranged for that load and then put back.
 */
#include "Gfx/ObjectLoader.h"
#include "Gfx/Renderer.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/FXPreload.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

#include <algorithm>

namespace Thalk
{
// The set drops duplicates, so a file shared by several effects loads once per call. The result
// counts the files handed to PreloadModel, whether or not they load.
std::size_t CActorMatch::PreloadPendingAssets()
{
    const std::set<std::string> kFiles = CollectPendingPreloadFiles(
        m_kPendingFxNames, m_kPendingStateFxNames, FXManager::GetInstance(), StateFXManager::GetInstance());
    std::size_t uiHanded = 0;
    for (const std::string& strFile : kFiles)
    {
        if (strFile.empty())
            continue;
        PreloadModel(strFile);
        ++uiHanded;
    }
    return uiHanded;
}

bool CActorMatch::PreloadModel(const std::string& strFile)
{
    if (strFile.empty())
        return false;
    CRendererGame* pRendererGame = GetRendererGame();
    Gfx::CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    Gfx::CObjectLoader* pLoader = pRenderer ? pRenderer->GetObjectLoader() : nullptr;
    if (!pLoader)
        return false;
    const Sdk::CPath kTextures = Sdk::CPath(strFile).GetParent() / "Textures";
    // With search paths [A, B] and a model in folder M, the load sees [M/Textures, A, B] and the
    // loader is left with [A, B, M/Textures]. If M/Textures was already listed, it keeps its old
    // place and is not added twice.
    const std::vector<Sdk::CPath> vBefore = pLoader->GetSearchPaths();
    const auto Same = [&kTextures](const Sdk::CPath& kFolder) { return kFolder.ToString() == kTextures.ToString(); };
    // The folders accumulate, but the model reads its own folder's textures
    // first: another model's folder added before may hold a texture of the
    // same name ("box.tga" beside the mine and beside the bomb).
    pLoader->ClearSearchPaths();
    pLoader->AddSearchPath(kTextures);
    for (const Sdk::CPath& kFolder : vBefore)
        if (!Same(kFolder))
            pLoader->AddSearchPath(kFolder);
    const bool bLoaded = pLoader->LoadFile(strFile);
    pLoader->ClearSearchPaths();
    for (const Sdk::CPath& kFolder : vBefore)
        pLoader->AddSearchPath(kFolder);
    if (std::none_of(vBefore.begin(), vBefore.end(), Same))
        pLoader->AddSearchPath(kTextures);
    return bLoaded;
}

// False means that a closed door's area holds the position. Without a path grid the result is
// still true, though no cell is written.
bool CActorMatch::FreeCellUnlessDoorArea(float fX, float fY, float fSize)
{
    if (CMecanismManager::GetInstance().IsInClosedDoorArea(fX, fY))
        return false;
    if (CPathFind* pGrid = GetPathFind())
        pGrid->SetCellAtPosition(fX, fY, 0, fSize);
    return true;
}
} // namespace Thalk
