/*
 * Reads CEGUI's files through the kit's file system and tracks each buffer until it comes back.
 * CEGUI calls CGuiCeguiResourceProvider, which forwards to a provider; the default one leaves the
 * work to its CStore. There a buffer is either out, listed in the map by its address, or held as
 * the single cached one, and Load and Unload move it between the two. Init must come before the
 * first Load, and Release drops the store.
 */
#include "Sdk/GUI/GuiResourceProvider.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"

#include <CEGUI/DataContainer.h>

#include <cstdlib>

namespace Sdk
{
// The buffers of one provider: those out, and the last one returned.
class CGuiResourceProviderDefault::CStore
{
public:
    explicit CStore(CFileSystem* pFileSystem) : m_pFS(pFileSystem) {}
    ~CStore()
    {
        // Release clears m_pFS, so a null pointer here shows that it ran before the destruction.
        SDK_ASSERT_TEXT(!m_pFS, "!m_pFS", "Resources provider was not released");
        FreeCache();
    }
    CStore(const CStore&) = delete;
    CStore& operator=(const CStore&) = delete;

    bool Load(const std::string& strName, std::uint8_t*& pBuffer, std::uint32_t& uiSize)
    {
        pBuffer = nullptr;
        uiSize = 0;
        // A hit hands over the cached buffer itself, not a copy, so the cache is emptied. Loading
        // the same name again while that buffer is out reads the file a second time into another
        // buffer.
        if (m_pCachedData != nullptr && m_strCachedName == strName)
        {
            pBuffer = m_pCachedData;
            uiSize = m_uiCachedSize;
            m_pCachedData = nullptr;
            m_uiCachedSize = 0;
            m_strCachedName.clear();
        }
        else
        {
            if (m_pFS == nullptr || !IsSafeResourceName(strName))
            {
                return false;
            }
            std::unique_ptr<CFileBase> pFile = m_pFS->LoadFile(CPath(strName), FILE_READ, FILE_WHOLE_BUFFER);
            if (!pFile || !pFile->IsGood())
            {
                return false;
            }
            uiSize = pFile->GetDataSize();
            pBuffer = pFile->GetBuffer();
            if (pBuffer == nullptr)
            {
                // An empty file still gives a buffer of its own to hand back.
                pBuffer = static_cast<std::uint8_t*>(std::malloc(1));
                // One byte is allocated because malloc(0) may return null and the map needs a
                // distinct address; the reported size is still 0.
                uiSize = 0;
                if (pBuffer == nullptr)
                {
                    return false;
                }
            }
            else
            {
                // The buffer outlives pFile, which is destroyed at the end of this block, and
                // FreeCache later passes it to std::free, so the file must not free it.
                pFile->SetUserBuffer(true);
            }
            ++m_uiReadCount;
        }
        m_mAllocations[pBuffer] = {strName, uiSize};
        ++m_uiPendingRelease;
        return true;
    }

    // Returned buffers are not freed at once but replace the cached one. After loading A and B and
    // then unloading A and B, A is freed and B is cached: loading B again leaves the read count at
    // 2, loading A raises it to 3.
    void Unload(std::uint8_t*& pBuffer)
    {
        if (m_uiPendingRelease == 0)
        {
            SDK_ASSERT_TEXT(false, "false", "There is no pending deallocation for this provider !");
            return;
        }
        auto it = m_mAllocations.find(pBuffer);
        if (it == m_mAllocations.end())
        {
            SDK_ASSERT_TEXT(false, "false", "Resource was not allocated by this provider !");
            std::free(pBuffer);
            pBuffer = nullptr;
            return;
        }
        FreeCache();
        m_pCachedData = pBuffer;
        // Name and size are copied out before the erase below, which invalidates the iterator.
        m_uiCachedSize = it->second.uiSize;
        m_strCachedName = it->second.strName;
        pBuffer = nullptr;
        m_mAllocations.erase(it);
        --m_uiPendingRelease;
    }

    void Release()
    {
        if (m_uiPendingRelease != 0)
        {
            SDK_ASSERT_TEXT(false, "m_uiPendingRelease == 0",
                            "Releasing resources provider while allocations releases are still pending");
        }
        else
        {
            FreeCache();
        }
        // Cleared on both paths, which also makes every later load that misses the cache fail. A
        // cached buffer kept because others were still out is freed by the destructor.
        m_pFS = nullptr;
    }

    unsigned int GetPending() const { return m_uiPendingRelease; }
    unsigned int GetReadCount() const { return m_uiReadCount; }

private:
    // What Unload needs to fill the cache, since only the address comes back to it.
    struct CAllocation
    {
        std::string strName;
        std::uint32_t uiSize = 0;
    };

    void FreeCache()
    {
        // Freeing null does nothing, so an empty cache needs no test.
        std::free(m_pCachedData);
        m_pCachedData = nullptr;
        m_uiCachedSize = 0;
        m_strCachedName.clear();
    }

    CFileSystem* m_pFS;
    std::map<const std::uint8_t*, CAllocation> m_mAllocations;
    std::string m_strCachedName;
    std::uint8_t* m_pCachedData = nullptr;
    std::uint32_t m_uiCachedSize = 0;
    unsigned int m_uiPendingRelease = 0;
    unsigned int m_uiReadCount = 0;
};

CGuiResourceProviderDefault::CGuiResourceProviderDefault() = default;

CGuiResourceProviderDefault::~CGuiResourceProviderDefault()
{
    // A store never released still holds buffers CEGUI may hand back; the
    // release here keeps the destruction quiet only when nothing is out.
    if (m_pStore && m_pStore->GetPending() == 0)
    {
        m_pStore->Release();
    }
}

bool CGuiResourceProviderDefault::Init(CFileSystem* pFileSystem)
{
    if (pFileSystem == nullptr)
    {
        return false;
    }
    m_pFileSystem = pFileSystem;
    m_pStore = std::make_unique<CStore>(pFileSystem);
    return true;
}

void CGuiResourceProviderDefault::Release()
{
    if (m_pStore)
    {
        // Must come before the reset, because the store's destructor asserts that it was released.
        m_pStore->Release();
        m_pStore.reset();
    }
    m_pFileSystem = nullptr;
}

bool CGuiResourceProviderDefault::Load(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize)
{
    // Cleared here too, so the caller gets null and 0 even when there is no store to do it.
    pBuffer = nullptr;
    uiSize = 0;
    return m_pStore && m_pStore->Load(strFileName, pBuffer, uiSize);
}

void CGuiResourceProviderDefault::Unload(std::uint8_t*& pBuffer)
{
    if (m_pStore)
    {
        m_pStore->Unload(pBuffer);
    }
}

unsigned int CGuiResourceProviderDefault::GetPendingCount() const
{
    return m_pStore ? m_pStore->GetPending() : 0;
}

unsigned int CGuiResourceProviderDefault::GetReadCount() const
{
    return m_pStore ? m_pStore->GetReadCount() : 0;
}

// Cuts the name at both kinds of slash and compares whole parts: "looks/../a" is refused for its
// second part, while "a..b" is a single part and passes. An embedded null character is refused
// because a C string would end there.
bool CGuiResourceProviderDefault::IsSafeResourceName(const std::string& strFileName)
{
    if (strFileName.empty() || strFileName.find('\0') != std::string::npos)
    {
        return false;
    }
    size_t uiStart = 0;
    // The bound includes size() so that the empty part after a trailing slash is compared too;
    // compare accepts that position.
    while (uiStart <= strFileName.size())
    {
        size_t uiEnd = strFileName.find_first_of("/\\", uiStart);
        if (uiEnd == std::string::npos)
        {
            uiEnd = strFileName.size();
        }
        if (strFileName.compare(uiStart, uiEnd - uiStart, "..") == 0)
        {
            return false;
        }
        uiStart = uiEnd + 1;
    }
    return true;
}

void CGuiCeguiResourceProvider::loadRawDataContainer(const CEGUI::String& strFileName, CEGUI::RawDataContainer& output,
                                                     const CEGUI::String&)
{
    std::uint8_t* pBuffer = nullptr;
    std::uint32_t uiSize = 0;
    if (m_pProvider == nullptr || !m_pProvider->Load(strFileName.c_str(), pBuffer, uiSize))
    {
        // A failed load is told by a null pointer and size 0, not by an exception. The resource
        // group plays no part.
        output.setData(nullptr);
        output.setSize(0);
        return;
    }
    output.setData(pBuffer);
    output.setSize(uiSize);
}

void CGuiCeguiResourceProvider::unloadRawDataContainer(CEGUI::RawDataContainer& data)
{
    std::uint8_t* pBuffer = data.getDataPtr();
    if (pBuffer != nullptr && m_pProvider != nullptr)
    {
        m_pProvider->Unload(pBuffer);
    }
    // The provider has the buffer back by now, so the container must not keep its address.
    data.setData(nullptr);
    data.setSize(0);
}

size_t CGuiCeguiResourceProvider::getResourceGroupFileNames(std::vector<CEGUI::String>&, const CEGUI::String&,
                                                            const CEGUI::String&)
{
    // Resource groups are not used: every file is named through the kit's files.
    return 0;
}
} // namespace Sdk
