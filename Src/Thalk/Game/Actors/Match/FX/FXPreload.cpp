/*
 * Turns the pending FX and state FX names into one set of model files to load ahead. The FX names
 * are first expanded into everything they lead to, then each FX adds its own files and state FX
 * names, and last the state names become files. The state names must come last because the second
 * pass adds to them.
 */
#include "Thalk/Game/Actors/Match/FX/FXPreload.h"

#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <algorithm>

namespace Thalk
{
void CollectLinkedFx(std::vector<const FX*>& vList, const FX* pFx, const FXManager& kManager)
{
    // An explicit stack: a long chain of results cannot overflow the C stack.
    std::vector<const FX*> vpStack{pFx};
    while (!vpStack.empty())
    {
        const FX* pNext = vpStack.back();
        vpStack.pop_back();
        if (!pNext || std::find(vList.begin(), vList.end(), pNext) != vList.end())
            continue;
        vList.push_back(pNext);
        for (const std::string* pName : {&pNext->m_strFailure, &pNext->m_strSuccess})
            vpStack.push_back(kManager.GetFx(*pName));
        // Pushed last and so popped first: the "_Result" branch is walked before the success FX,
        // and that one before the failure FX.
        vpStack.push_back(kManager.GetFx(pNext->GetName() + "_Result"));
    }
}

std::set<std::string> CollectPendingPreloadFiles(std::set<std::string>& kPendingFx,
                                                 std::set<std::string>& kStateFxNames, const FXManager& kManager,
                                                 const StateFXManager& kStates)
{
    std::vector<const FX*> vList;
    // One list serves all pending names, so an FX that several of them lead to is followed and
    // collected once.
    for (const std::string& strName : kPendingFx)
        CollectLinkedFx(vList, kManager.GetFx(strName), kManager);
    kPendingFx.clear();
    std::set<std::string> kFiles;
    for (const FX* pFx : vList)
        pFx->CollectPreloadFiles(kStateFxNames, kFiles);
    const std::string strReservoir = std::string(GetFxFolder()) + GetFxReservoirFolder();
    for (const std::string& strName : kStateFxNames)
    {
        const StateFX* pState = kStates.GetStateFX(strName);
        if (!pState)
            continue;
        // A state FX can add two files, its own model and an attack model from the reservoir
        // folder.
        if (pState->m_bHasFXFile)
            kFiles.insert(pState->GetFXFile());
        if (IsPlainFileName(pState->m_strAttackFXFile))
            kFiles.insert(strReservoir + pState->m_strAttackFXFile);
    }
    kStateFxNames.clear();
    return kFiles;
}
} // namespace Thalk
