#include "Sdk/Common/Memory/MemFacade.h"

#include "Sdk/Common/Memory/HeapReport.h"

#include <algorithm>
#include <cstring>

namespace Sdk
{
namespace Mem
{
namespace
{
CLog* DefaultProvider(void* pObject);

// Process-wide registries. Destroyed at exit, after every user of the heaps.
struct CFacade
{
    std::vector<std::unique_ptr<CHeap>> m_vpHeaps; // most recent first
    CHeap* m_pCurrentHeap = nullptr;
    std::vector<std::unique_ptr<CManager>> m_vpManagers; // most recent first
    CManager* m_pCurrentManager = nullptr;
    std::vector<CManager*> m_vpSavedManagers;
    std::vector<CHeap*> m_vpSavedHeaps;
    CHeap* m_pAnyHeap = nullptr;
    CLog* m_pReportLog = nullptr;
    ReportLogProvider m_pfnProvider = &DefaultProvider;
    void* m_pProviderObject = nullptr;

    ~CFacade()
    {
        while (!m_vpHeaps.empty())
            UnregisterHeap(m_vpHeaps.front().get());
    }
};

CFacade& Facade()
{
    static CFacade s_facade;
    return s_facade;
}

CLog* DefaultProvider(void*)
{
    return Facade().m_pReportLog;
}

// The heaps' own links mirror the list order, newest first.
void LinkHeaps(std::vector<std::unique_ptr<CHeap>>& vpHeaps)
{
    for (std::size_t i = 0; i < vpHeaps.size(); ++i)
        vpHeaps[i]->SetNext(i + 1 < vpHeaps.size() ? vpHeaps[i + 1].get() : nullptr);
}

template <typename T> auto FindEntry(std::vector<std::unique_ptr<T>>& vList, const T* pEntry)
{
    return std::find_if(vList.begin(), vList.end(), [pEntry](const auto& p) { return p.get() == pEntry; });
}
} // namespace

// --- managers -----------------------------------------------------------------

CManager::CManager()
{
    SetName("Manager");
}

void CManager::SetName(const char* pszName)
{
    CopyRecordName(m_szName, NAME_CAPACITY, pszName);
}

bool CManagerDefault::Init(const char* pszName)
{
    SetName(pszName);
    return true;
}

void CManagerDefault::Destroy()
{
    DestroyManager(this);
}

void* CManagerDefault::Allocate(CHeap* pHeap, std::size_t uiSize, int iOperation, void* pOldBlock)
{
    if (pOldBlock && iOperation == OPERATION_REALLOC)
        return Realloc(pHeap, pOldBlock, uiSize);
    return Malloc(pHeap, uiSize);
}

bool CManagerDefault::Deallocate(CHeap* pHeap, void* pBlock)
{
    if (pBlock)
        Free(pHeap, pBlock);
    return true;
}

void* CManagerDefault::Malloc(CHeap* pHeap, std::size_t uiSize)
{
    return pHeap ? pHeap->Malloc(uiSize) : nullptr;
}

void* CManagerDefault::Realloc(CHeap* pHeap, void* pBlock, std::size_t uiSize)
{
    return pHeap ? pHeap->Realloc(pBlock, uiSize) : nullptr;
}

void CManagerDefault::Free(CHeap* pHeap, void* pBlock)
{
    if (pHeap)
        pHeap->Free(pBlock);
}

// --- heap factory ---------------------------------------------------------------

const char* const CHeapFactory::HEAP_DEFAULT = "heap_default";
const char* const CHeapFactory::HEAP_SIZE_CHECK = "heap_size_check";
const char* const CHeapFactory::HEAP_POOL = "heap_pool";
const char* const CHeapFactory::HEAP_LFH = "heap_LFH";

CHeapFactory::CHeapFactory()
{
    const std::pair<const char*, Creator> aKinds[] = {
        {HEAP_DEFAULT, []() -> std::unique_ptr<CHeap> { return std::make_unique<CHeapDefault>(); }},
        {HEAP_SIZE_CHECK, []() -> std::unique_ptr<CHeap> { return std::make_unique<CHeapSizeCheck>(); }},
        {HEAP_POOL, []() -> std::unique_ptr<CHeap> { return std::make_unique<CHeapPool>(); }},
        {HEAP_LFH, []() -> std::unique_ptr<CHeap> { return std::make_unique<CHeapLFH>(); }},
    };
    for (const auto& kind : aKinds)
    {
        m_vstrNames.emplace_back(kind.first);
        m_creators[kind.first] = kind.second;
    }
}

const CHeapFactory& CHeapFactory::GetInstance()
{
    static const CHeapFactory s_factory;
    return s_factory;
}

std::unique_ptr<CHeap> CHeapFactory::Create(const std::string& strName) const
{
    const auto it = m_creators.find(strName);
    return it == m_creators.end() ? nullptr : it->second();
}

// --- registries -------------------------------------------------------------------

CHeap* RegisterHeap(std::unique_ptr<CHeap> pHeap, const char* pszName, int iSize)
{
    if (!pHeap)
        return nullptr;
    if (!pHeap->Init(pszName, iSize))
    {
        pHeap->Release();
        return nullptr;
    }
    CFacade& facade = Facade();
    CHeap* pRegistered = pHeap.get();
    facade.m_vpHeaps.insert(facade.m_vpHeaps.begin(), std::move(pHeap));
    LinkHeaps(facade.m_vpHeaps);
    facade.m_pCurrentHeap = pRegistered;
    return pRegistered;
}

void UnregisterHeap(CHeap* pHeap)
{
    CFacade& facade = Facade();
    const auto it = FindEntry(facade.m_vpHeaps, pHeap);
    if (it == facade.m_vpHeaps.end())
        return;
    std::unique_ptr<CHeap> pOwned = std::move(*it);
    facade.m_vpHeaps.erase(it);
    LinkHeaps(facade.m_vpHeaps);
    if (facade.m_pCurrentHeap == pHeap)
        facade.m_pCurrentHeap = facade.m_vpHeaps.empty() ? nullptr : facade.m_vpHeaps.front().get();
    if (facade.m_pAnyHeap == pHeap)
        facade.m_pAnyHeap = nullptr;
    // A saved heap that is gone must not come back as current.
    std::replace(facade.m_vpSavedHeaps.begin(), facade.m_vpSavedHeaps.end(), pHeap, static_cast<CHeap*>(nullptr));
    pOwned->Release();
}

CHeap* GetCurrentHeap()
{
    return Facade().m_pCurrentHeap;
}

std::vector<CHeap*> GetHeaps()
{
    std::vector<CHeap*> vpHeaps;
    for (const auto& pHeap : Facade().m_vpHeaps)
        vpHeaps.push_back(pHeap.get());
    return vpHeaps;
}

CHeap* FindHeap(const std::string& strName)
{
    for (const auto& pHeap : Facade().m_vpHeaps)
    {
        if (strName == pHeap->GetName())
            return pHeap.get();
    }
    return nullptr;
}

CManager* RegisterManager(std::unique_ptr<CManager> pManager, const char* pszName)
{
    if (!pManager)
        return nullptr;
    pManager->Init(pszName);
    CFacade& facade = Facade();
    CManager* pRegistered = pManager.get();
    facade.m_vpManagers.insert(facade.m_vpManagers.begin(), std::move(pManager));
    facade.m_pCurrentManager = pRegistered;
    return pRegistered;
}

void DestroyManager(CManager* pManager)
{
    CFacade& facade = Facade();
    const auto it = FindEntry(facade.m_vpManagers, pManager);
    if (it == facade.m_vpManagers.end())
        return;
    std::unique_ptr<CManager> pOwned = std::move(*it);
    facade.m_vpManagers.erase(it);
    if (facade.m_pCurrentManager == pManager)
        facade.m_pCurrentManager = facade.m_vpManagers.empty() ? nullptr : facade.m_vpManagers.front().get();
    std::replace(facade.m_vpSavedManagers.begin(), facade.m_vpSavedManagers.end(), pManager,
                 static_cast<CManager*>(nullptr));
    pOwned->Release();
}

CManager* GetCurrentManager()
{
    return Facade().m_pCurrentManager;
}

void PushCurrent()
{
    CFacade& facade = Facade();
    facade.m_vpSavedManagers.push_back(facade.m_pCurrentManager);
    facade.m_vpSavedHeaps.push_back(facade.m_pCurrentHeap);
}

void PopCurrent()
{
    CFacade& facade = Facade();
    facade.m_pCurrentManager = nullptr;
    facade.m_pCurrentHeap = nullptr;
    if (!facade.m_vpSavedManagers.empty())
    {
        facade.m_pCurrentManager = facade.m_vpSavedManagers.back();
        facade.m_vpSavedManagers.pop_back();
    }
    if (!facade.m_vpSavedHeaps.empty())
    {
        facade.m_pCurrentHeap = facade.m_vpSavedHeaps.back();
        facade.m_vpSavedHeaps.pop_back();
    }
}

CHeap* GetAnyHeap()
{
    return Facade().m_pAnyHeap;
}

void SetAnyHeap(CHeap* pHeap)
{
    Facade().m_pAnyHeap = pHeap;
}

void SetReportLog(CLog* pLog)
{
    CFacade& facade = Facade();
    facade.m_pReportLog = pLog;
    facade.m_pfnProvider = &DefaultProvider;
    facade.m_pProviderObject = nullptr;
}

void SetReportLogProvider(ReportLogProvider pfnProvider, void* pObject)
{
    CFacade& facade = Facade();
    facade.m_pfnProvider = pfnProvider ? pfnProvider : &DefaultProvider;
    facade.m_pProviderObject = pObject;
}

CLog* GetReportLog()
{
    const CFacade& facade = Facade();
    return facade.m_pfnProvider(facade.m_pProviderObject);
}

bool Report(CLog* pLog)
{
    if (!pLog)
        pLog = GetReportLog();
    CFacade& facade = Facade();
    // Copies: a heap's report may register a heap of its own for the time it runs.
    const std::vector<CHeap*> vpHeaps = GetHeaps();
    if (!vpHeaps.empty())
    {
        CReportBlock block(pLog, "Heaps", REPORT_HEAPS_BEGIN_LINE, REPORT_HEAPS_END_LINE);
        for (CHeap* pHeap : vpHeaps)
            pHeap->Report(pLog);
    }
    if (!facade.m_vpManagers.empty())
    {
        CReportBlock block(pLog, "Managers", REPORT_MANAGERS_BEGIN_LINE, REPORT_MANAGERS_END_LINE);
        for (const auto& pManager : facade.m_vpManagers)
            pManager->Report(pLog);
    }
    return true;
}

void InitMainMemory()
{
    RegisterManager(std::make_unique<CManagerDefault>(), "Main default memory manager");
    RegisterHeap(std::make_unique<CHeapSizeCheck>(), "Kernel heap", 0x40000);
}

void ReleaseMainMemory()
{
    Report(nullptr);
}
} // namespace Mem
} // namespace Sdk
