#include "Platform/Gamebryo/NiCloningProcess.h"

#include "Platform/Gamebryo/NiArchive.h"

// Copies one object's fields through the same description the files use:
// the original is written to bytes with its references kept aside, and the
// copy reads them back, its strong references cloned in turn.
class NiCloningProcess::CCopier : public NiArchive::CLinkResolver
{
public:
    explicit CCopier(NiCloningProcess& kProcess) : m_kProcess(kProcess) {}

    int32_t IndexOf(NiObject* pkObject, bool) override
    {
        if (!pkObject)
            return -1;
        m_vpkReferences.push_back(pkObject);
        return static_cast<int32_t>(m_vpkReferences.size() - 1);
    }

    void AddLink(const NiPendingLink& kLink) override
    {
        NiObject* pkOriginal = m_vpkReferences[static_cast<size_t>(kLink.m_iIndex)];
        if (kLink.m_bStrong)
            kLink.m_pfnAssign(kLink.m_pvSlot, m_kProcess.CloneObject(pkOriginal));
        else
            m_kProcess.m_vWeakLinks.push_back({kLink.m_pvSlot, kLink.m_pfnAssign, pkOriginal});
    }

    std::vector<NiObject*> m_vpkReferences;

private:
    NiCloningProcess& m_kProcess;
};

NiCloningProcess::NiCloningProcess(ECopyType eCopyType, char cAppendChar)
    : m_eCopyType(eCopyType), m_cAppendChar(cAppendChar)
{
}

NiObject* NiCloningProcess::FindClone(NiObject* pkOriginal) const
{
    auto it = m_kCloneMap.find(pkOriginal);
    return it == m_kCloneMap.end() ? nullptr : it->second.Get();
}

void NiCloningProcess::Clear()
{
    m_kCloneMap.clear();
    m_vWeakLinks.clear();
    m_vpkNewClones.clear();
}

NiObject* NiCloningProcess::CloneObject(NiObject* pkOriginal)
{
    if (!pkOriginal)
        return nullptr;
    ++m_uiDepth;
    NiObject* pkClone = CopyObject(pkOriginal);
    if (--m_uiDepth != 0)
        return pkClone;

    // Whole graph copied: point weak links at the copies where there are
    // some, then let every new object finish its own links.
    NiObjectPtr spKeep = pkClone;
    for (const CWeakLink& kLink : m_vWeakLinks)
    {
        NiObject* pkMapped = FindClone(kLink.m_pkOriginal);
        kLink.m_pfnAssign(kLink.m_pvSlot, pkMapped ? pkMapped : kLink.m_pkOriginal);
    }
    m_vWeakLinks.clear();
    std::vector<NiObject*> vpkNew;
    vpkNew.swap(m_vpkNewClones);
    for (NiObject* pkNew : vpkNew)
        pkNew->PostLink();
    // The caller takes the count; the map keeps its own.
    return pkClone;
}

NiObject* NiCloningProcess::CopyObject(NiObject* pkOriginal)
{
    if (NiObject* pkDone = FindClone(pkOriginal))
        return pkDone;
    if (pkOriginal->IsSharedOnClone())
    {
        m_kCloneMap.emplace(pkOriginal, pkOriginal);
        return pkOriginal;
    }
    NiObject* pkClone = NiFactoryRegistry::Create(pkOriginal->GetRTTI()->GetName());
    if (!pkClone)
        return nullptr;
    m_kCloneMap.emplace(pkOriginal, pkClone);
    m_vpkNewClones.push_back(pkClone);

    CCopier kCopier(*this);
    std::vector<uint8_t> vucBytes;
    NiArchive kWriter(vucBytes, kCopier);
    pkOriginal->Stream(kWriter);
    NiArchive kReader(vucBytes.data(), vucBytes.size(), kCopier);
    pkClone->Stream(kReader);

    if (m_eCopyType == COPY_UNIQUE)
    {
        if (NiObjectNET* pkNET = NiDynamicCast<NiObjectNET>(pkClone))
        {
            if (!pkNET->GetNameString().empty())
                pkNET->SetName(pkNET->GetNameString() + m_cAppendChar);
        }
    }
    return pkClone;
}
