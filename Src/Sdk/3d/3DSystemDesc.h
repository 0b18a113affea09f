#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
// One display mode at one refresh rate.
class C3DModeDesc
{
    SDK_CLASS_DESC_ROOT(C3DModeDesc)

public:
    C3DModeDesc() = default;
    virtual ~C3DModeDesc() = default;
    virtual bool Init()
    {
        Release();
        return true;
    }
    virtual void Release() { m_uiWidth = m_uiHeight = m_uiBitsPerPixel = m_uiRefreshRate = 0; }

    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    uint32_t m_uiBitsPerPixel = 0;
    uint32_t m_uiRefreshRate = 0;
};

// One adapter: its name and the modes it can show both full screen and in
// a window. It owns its mode descriptions.
class C3DAdapterDesc
{
    SDK_CLASS_DESC_ROOT(C3DAdapterDesc)

public:
    C3DAdapterDesc() = default;
    virtual ~C3DAdapterDesc() = default;
    C3DAdapterDesc(const C3DAdapterDesc&) = delete;
    C3DAdapterDesc& operator=(const C3DAdapterDesc&) = delete;
    virtual bool Init()
    {
        Release();
        return true;
    }
    virtual void Release();

    const std::vector<C3DModeDesc*>& GetModes() const { return m_vpModes; }
    const std::string& GetDescription() const { return m_strDescription; }

protected:
    std::vector<C3DModeDesc*> m_vpModes;
    std::string m_strDescription;
};

// A snapshot of the adapters; it owns their descriptions.
class C3DSystemDesc : public CNonCopyable
{
    SDK_CLASS_DESC_ROOT(C3DSystemDesc)

public:
    C3DSystemDesc() = default;
    virtual ~C3DSystemDesc() = default;
    virtual bool Enumerate()
    {
        Release();
        return true;
    }
    virtual void Release();

    unsigned int GetAdapterCount() const { return static_cast<unsigned int>(m_vpAdapters.size()); }
    // Null beyond the list.
    const C3DAdapterDesc* GetAdapter(unsigned int uiIndex) const
    {
        return uiIndex < m_vpAdapters.size() ? m_vpAdapters[uiIndex] : nullptr;
    }

protected:
    std::vector<C3DAdapterDesc*> m_vpAdapters;
};
} // namespace Sdk
