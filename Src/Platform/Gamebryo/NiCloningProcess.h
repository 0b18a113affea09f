#pragma once

#include "Platform/Gamebryo/NiObject.h"

#include <unordered_map>
#include <vector>

// State of one cloning: which objects were already copied (so a subtree
// referred to twice is copied once) and how names are copied. Data the
// engine shares (geometry data, skin data, properties, textures, key data)
// is not copied; everything else is, and weak pointers into the copied
// subtree are redirected to the copies.
class NiCloningProcess
{
public:
    enum ECopyType
    {
        COPY_NONE = 0,
        // Copies keep the names of their originals.
        COPY_EXACT = 1,
        // Copies get the append character added to their names.
        COPY_UNIQUE = 2,
    };

    explicit NiCloningProcess(ECopyType eCopyType = COPY_EXACT, char cAppendChar = '$');

    ECopyType GetCopyType() const { return m_eCopyType; }
    void SetCopyType(ECopyType eCopyType) { m_eCopyType = eCopyType; }
    char GetAppendChar() const { return m_cAppendChar; }

    // The clone of an original met in this process, or null.
    NiObject* FindClone(NiObject* pkOriginal) const;
    // Empties the clone map and the process map.
    void Clear();
    size_t GetCloneMapSize() const { return m_kCloneMap.size(); }

    NiObject* CloneObject(NiObject* pkOriginal);

private:
    struct CWeakLink
    {
        void* m_pvSlot;
        void (*m_pfnAssign)(void*, NiObject*);
        NiObject* m_pkOriginal;
    };
    class CCopier;
    NiObject* CopyObject(NiObject* pkOriginal);

    ECopyType m_eCopyType;
    char m_cAppendChar;
    std::unordered_map<NiObject*, NiObjectPtr> m_kCloneMap;
    std::vector<CWeakLink> m_vWeakLinks;
    std::vector<NiObject*> m_vpkNewClones;
    unsigned int m_uiDepth = 0;
};
