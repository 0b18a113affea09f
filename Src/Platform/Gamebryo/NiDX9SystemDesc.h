#pragma once

#include <memory>
#include <string>
#include <vector>

// What the display can do, per adapter: its display modes with their
// refresh rates, and per device type its capabilities and the pixel formats
// usable for a frame buffer. Adapters are the displays SDL reports; format
// numbers are Direct3D's.
class NiDX9DeviceDesc
{
public:
    enum : unsigned int
    {
        D3DFMT_A8R8G8B8 = 21,
        D3DFMT_X8R8G8B8 = 22,
        D3DFMT_R5G6B5 = 23,
    };
    struct CCaps
    {
        bool m_bHardwareTransformAndLighting = true;
        unsigned int m_uiMaxTextureWidth = 4096;
        unsigned int m_uiMaxTextureHeight = 4096;
        // Shader models as major * 256 + minor.
        unsigned int m_uiVertexShaderVersion = 0x300;
        unsigned int m_uiPixelShaderVersion = 0x300;
    };
    struct CDisplayFormat
    {
        unsigned int m_uiFormat = 0;
        bool m_bFullScreen = false;
        bool m_bWindowed = false;
    };

    NiDX9DeviceDesc(CCaps kCaps, std::vector<CDisplayFormat> kFormats) : m_kCaps(kCaps), m_kFormats(std::move(kFormats))
    {
    }
    const CCaps* GetCaps() const { return &m_kCaps; }
    // Null for a format the device cannot show.
    const CDisplayFormat* GetDisplayFormat(unsigned int uiFormat) const;

private:
    CCaps m_kCaps;
    std::vector<CDisplayFormat> m_kFormats;
};

class NiDX9AdapterDesc
{
public:
    enum EDeviceType : unsigned int
    {
        DEVICE_HAL = 1,
        DEVICE_REF = 2,
    };
    struct ModeDesc
    {
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
        unsigned int m_uiBPP = 0;
        unsigned int m_uiD3DFormat = 0;
        // Distinct rates in the order the display lists them.
        std::vector<unsigned int> m_kRefreshRates;
    };

    NiDX9AdapterDesc(unsigned int uiIndex, std::string strDescription, std::vector<ModeDesc> kModes,
                     std::unique_ptr<NiDX9DeviceDesc> pkHAL);
    unsigned int GetAdapterIndex() const { return m_uiIndex; }
    const std::string& GetDescription() const { return m_strDescription; }
    unsigned int GetModeCount() const { return static_cast<unsigned int>(m_kModes.size()); }
    const ModeDesc* GetMode(unsigned int uiIndex) const;
    // Null for a device type the adapter does not have.
    const NiDX9DeviceDesc* GetDevice(EDeviceType eType) const;

private:
    unsigned int m_uiIndex;
    std::string m_strDescription;
    std::vector<ModeDesc> m_kModes;
    std::unique_ptr<NiDX9DeviceDesc> m_pkHAL;
};

class NiDX9SystemDesc
{
public:
    // One display mode as a display lists it.
    struct CDisplayMode
    {
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
        unsigned int m_uiBitsPerPixel = 32;
        unsigned int m_uiRefreshRate = 0;
    };
    struct CDisplay
    {
        std::string m_strName;
        // The desktop's depth: the only one usable in a window.
        unsigned int m_uiDesktopBitsPerPixel = 32;
        std::vector<CDisplayMode> m_kModes;
    };

    // Modes of the same size and depth become one mode with several
    // refresh rates; depths other than 16 and 32 bits are left out.
    explicit NiDX9SystemDesc(const std::vector<CDisplay>& kDisplays);

    // The description of the displays SDL reports, built once; null when the
    // video system cannot start.
    static const NiDX9SystemDesc* GetSystemDesc();

    unsigned int GetAdapterCount() const { return static_cast<unsigned int>(m_kAdapters.size()); }
    const NiDX9AdapterDesc* GetAdapter(unsigned int uiIndex) const;

private:
    std::vector<std::unique_ptr<NiDX9AdapterDesc>> m_kAdapters;
};
