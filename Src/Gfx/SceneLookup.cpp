/*
 * Looks up cameras by running one functor below the start object, then from that object up its
 * parents; a match among the parents replaces one from the subtree.
 */
#include "Gfx/SceneLookup.h"

namespace Gfx
{
bool FindObjectByName(NiAVObject* pkStart, NiCamera** ppResult, const std::string& strName, unsigned int uiFlags)
{
    auto find = MakeFindObjectByName(ppResult, strName);
    if (uiFlags & FIND_SUBTREE)
        VisitNodes(pkStart, find);
    if (uiFlags & FIND_PARENTS)
        VisitParents(pkStart, find);
    return ppResult && *ppResult;
}

bool FindFirstObject(NiAVObject* pkStart, NiCamera** ppResult, unsigned int uiFlags)
{
    return FindObjectByName(pkStart, ppResult, std::string(), uiFlags);
}
} // namespace Gfx
