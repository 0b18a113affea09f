#pragma once

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Math/Vector.h"

#include <string>

namespace Gfx
{
// Finds an object of class T by its engine name (an empty name matches any
// T). Used as a visitor functor: it answers false on a match, which stops
// the walk below the matched object only, so a later match overwrites.
template <class T> class CFindObjectByName
{
public:
    CFindObjectByName(T** ppResult, const std::string& strName) : m_ppResult(ppResult), m_strName(strName)
    {
        if (m_ppResult)
            *m_ppResult = nullptr;
    }

    bool operator()(NiObject* pkObject) const
    {
        if (!pkObject || !m_ppResult || !NiIsKindOf<T>(pkObject))
            return true;
        if (!m_strName.empty())
        {
            const char* pcName = static_cast<T*>(pkObject)->GetName();
            if (!Equal(pcName ? pcName : "", m_strName))
                return true;
        }
        *m_ppResult = static_cast<T*>(pkObject);
        return false;
    }

private:
    static bool Equal(const std::string& strA, const std::string& strB) { return strA == strB; }

    T** m_ppResult;
    std::string m_strName;
};

template <class T> CFindObjectByName<T> MakeFindObjectByName(T** ppResult, const std::string& strName)
{
    return CFindObjectByName<T>(ppResult, strName);
}

namespace Detail
{
// Pre-order walk over filled child slots in slot order or in reverse. The
// slot count is read once; slots that vanish during the walk are skipped.
// Each object is kept alive for its whole visit, even when the functor
// detaches it.
template <bool bReverse, class F> void Walk(NiAVObject* pkObject, F& functor)
{
    if (!pkObject)
        return;
    NiAVObjectPtr spKeepAlive = pkObject;
    if (!functor(pkObject))
        return;
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (!pkNode)
        return;
    const unsigned int uiCount = pkNode->GetArrayCount();
    for (unsigned int uiStep = 0; uiStep < uiCount; ++uiStep)
    {
        const unsigned int uiIndex = bReverse ? uiCount - 1 - uiStep : uiStep;
        if (uiIndex >= pkNode->GetArrayCount())
            continue;
        if (NiAVObject* pkChild = pkNode->GetAt(uiIndex))
            Walk<bReverse>(pkChild, functor);
    }
}
} // namespace Detail

// The object, then (when the functor answered true and the object is a node)
// each child's subtree from the first slot to the last. A false answer leaves
// out that object's children only.
template <class F> void VisitNodes(NiAVObject* pkObject, F& functor)
{
    Detail::Walk<false>(pkObject, functor);
}

// The same walk with the children from the last slot to the first.
template <class F> void VisitNodesReverse(NiAVObject* pkObject, F& functor)
{
    Detail::Walk<true>(pkObject, functor);
}

// The functor on the object, then up through the parents while it answers
// true and the object visited is a node.
template <class F> void VisitParents(NiAVObject* pkObject, F& functor)
{
    NiAVObjectPtr spKeepAlive = pkObject;
    while (pkObject && functor(pkObject) && NiIsKindOf<NiNode>(pkObject))
        pkObject = pkObject->GetParent();
}

enum EFindFlags
{
    FIND_SUBTREE = 2,
    FIND_PARENTS = 4,
};

// Looks for a camera named so below the start object (FIND_SUBTREE) and/or
// among its parents (FIND_PARENTS); true when one was found.
bool FindObjectByName(NiAVObject* pkStart, NiCamera** ppResult, const std::string& strName, unsigned int uiFlags);
// Any camera.
bool FindFirstObject(NiAVObject* pkStart, NiCamera** ppResult, unsigned int uiFlags);
} // namespace Gfx

namespace Thalk
{
// The visible-life-bar pass: holds the match interface that receives the
// characters standing within the local hero's fog radius.
template <class TGuiMatch> struct CAddVisibleLifeBars
{
    TGuiMatch* m_pGuiMatch;
};

// Over a range of character pointers: every non-null character whose ground
// position (GetCharacterPosition2D, found with the character's type) lies
// within the hero's fog-maximum radius goes to the match interface's
// AddLifeBar. The hero is looked up once by the caller (the match actor's
// cached local hero) and is at distance 0 from itself.
template <class TGuiMatch, class THero, class TIterator>
CAddVisibleLifeBars<TGuiMatch> AddVisibleLifeBars(CAddVisibleLifeBars<TGuiMatch> functor, const THero* pHero,
                                                  TIterator first, TIterator last)
{
    if (!pHero || !functor.m_pGuiMatch)
        return functor;
    for (; first != last; ++first)
    {
        auto* pCharacter = *first;
        if (!pCharacter)
            continue;
        if (::Sdk::Math::IsWithinRadius2(GetCharacterPosition2D(pHero), GetCharacterPosition2D(pCharacter),
                                         pHero->GetFogMaxRadius()))
            functor.m_pGuiMatch->AddLifeBar(pCharacter);
    }
    return functor;
}
} // namespace Thalk
