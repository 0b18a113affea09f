#pragma once

#include "Sdk/Common/Memory/Heap.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CLog;

namespace Mem
{
// A memory manager routes allocations to a heap.
class CManager
{
public:
    static constexpr std::size_t NAME_CAPACITY = 64;

    enum EOperation
    {
        OPERATION_REALLOC = 5,
    };

    CManager();
    virtual ~CManager() = default;
    virtual bool Init(const char* pszName) = 0;
    virtual void Release() = 0;
    // Unregisters the manager and destroys it.
    virtual void Destroy() = 0;
    virtual void* Allocate(CHeap* pHeap, std::size_t uiSize, int iOperation, void* pOldBlock) = 0;
    virtual bool Deallocate(CHeap* pHeap, void* pBlock) = 0;
    virtual void Report(CLog* pLog) = 0;

    const char* GetName() const { return m_szName; }

protected:
    void SetName(const char* pszName);

private:
    [[maybe_unused]] int m_iReserved = 0;
    char m_szName[NAME_CAPACITY];
};

class CManagerDefault : public CManager
{
public:
    bool Init(const char* pszName) override;
    void Release() override {}
    void Destroy() override;
    void* Allocate(CHeap* pHeap, std::size_t uiSize, int iOperation, void* pOldBlock) override;
    bool Deallocate(CHeap* pHeap, void* pBlock) override;
    void Report(CLog*) override {}
    virtual void Nop() {}
    virtual void* Malloc(CHeap* pHeap, std::size_t uiSize);
    virtual void* Realloc(CHeap* pHeap, void* pBlock, std::size_t uiSize);
    virtual void Free(CHeap* pHeap, void* pBlock);
};

// Names of the heap kinds, in table order, and their creators.
class CHeapFactory
{
public:
    static const char* const HEAP_DEFAULT;
    static const char* const HEAP_SIZE_CHECK;
    static const char* const HEAP_POOL;
    static const char* const HEAP_LFH;

    static const CHeapFactory& GetInstance();

    const std::vector<std::string>& GetNames() const { return m_vstrNames; }
    // A new heap of the named kind; null for a name the table does not hold.
    std::unique_ptr<CHeap> Create(const std::string& strName) const;

private:
    CHeapFactory();

    using Creator = std::unique_ptr<CHeap> (*)();
    std::vector<std::string> m_vstrNames;
    std::map<std::string, Creator> m_creators;
};

// The facade owns what is registered: heaps go at unregistration or at the
// end of the run (most recent first), managers at Destroy or the end of the run.
// Registering makes the entry current and puts it at the front of its list.
CHeap* RegisterHeap(std::unique_ptr<CHeap> pHeap, const char* pszName, int iSize);
void UnregisterHeap(CHeap* pHeap);
CHeap* GetCurrentHeap();
// The heaps, most recently registered first.
std::vector<CHeap*> GetHeaps();
CHeap* FindHeap(const std::string& strName);

CManager* RegisterManager(std::unique_ptr<CManager> pManager, const char* pszName);
void DestroyManager(CManager* pManager);
CManager* GetCurrentManager();

void PushCurrent();
void PopCurrent();

CHeap* GetAnyHeap();
void SetAnyHeap(CHeap* pHeap);

// Where reports go when no log is given: a function with a bound object.
using ReportLogProvider = CLog* (*)(void* pObject);
void SetReportLog(CLog* pLog);
void SetReportLogProvider(ReportLogProvider pfnProvider, void* pObject);
CLog* GetReportLog();

bool Report(CLog* pLog);

// The program entry's memory: the default manager and the kernel heap.
void InitMainMemory();
void ReleaseMainMemory();
} // namespace Mem
} // namespace Sdk
