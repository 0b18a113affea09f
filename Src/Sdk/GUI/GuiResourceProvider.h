#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <CEGUI/ResourceProvider.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CFileSystem;

// Where CEGUI reads every scheme, imageset, font, look and layout: the kit's
// files, so GUI data can live in the game's archives.
class CGuiResourceProvider
{
    SDK_CLASS_DESC_ROOT(CGuiResourceProvider)

public:
    CGuiResourceProvider() = default;
    CGuiResourceProvider(const CGuiResourceProvider&) = delete;
    CGuiResourceProvider& operator=(const CGuiResourceProvider&) = delete;
    virtual ~CGuiResourceProvider() = default;

    virtual bool IsValid() { return true; }
    virtual void Release() {}
    // The whole file, in a buffer that goes back through Unload.
    virtual bool Load(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize) = 0;
    // Takes the buffer back; the pointer is cleared.
    virtual void Unload(std::uint8_t*& pBuffer) = 0;
};

// Tracks every buffer it hands out and keeps the last one returned, so that
// loading the file just released costs no read.
class CGuiResourceProviderDefault : public CGuiResourceProvider
{
    SDK_CLASS_DESC(CGuiResourceProviderDefault, CGuiResourceProvider)

public:
    CGuiResourceProviderDefault();
    ~CGuiResourceProviderDefault() override;

    void Release() override;
    bool Load(const std::string& strFileName, std::uint8_t*& pBuffer, std::uint32_t& uiSize) override;
    void Unload(std::uint8_t*& pBuffer) override;
    virtual bool Init(CFileSystem* pFileSystem);

    // Buffers handed out and not yet returned.
    unsigned int GetPendingCount() const;
    // How many files were read from the file system (cache hits excluded).
    unsigned int GetReadCount() const;

    // A name CEGUI may open: no ".." part, so that a name relative to a
    // folder stays inside it.
    static bool IsSafeResourceName(const std::string& strFileName);

protected:
    CFileSystem* GetFileSystem() const { return m_pFileSystem; }

private:
    class CStore;

    CFileSystem* m_pFileSystem = nullptr;
    std::unique_ptr<CStore> m_pStore;
};

// CEGUI's view of the kit provider (not owned).
class CGuiCeguiResourceProvider : public CEGUI::ResourceProvider
{
public:
    explicit CGuiCeguiResourceProvider(CGuiResourceProvider* pProvider) : m_pProvider(pProvider) {}

    void loadRawDataContainer(const CEGUI::String& strFileName, CEGUI::RawDataContainer& output,
                              const CEGUI::String& strResourceGroup) override;
    void unloadRawDataContainer(CEGUI::RawDataContainer& data) override;
    size_t getResourceGroupFileNames(std::vector<CEGUI::String>& vOut, const CEGUI::String& strPattern,
                                     const CEGUI::String& strResourceGroup) override;

    CGuiResourceProvider* GetProvider() const { return m_pProvider; }

private:
    CGuiResourceProvider* m_pProvider;
};
} // namespace Sdk
