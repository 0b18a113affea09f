/*
 * Turns the displays SDL reports into Direct3D-style adapter descriptions. GetSystemDesc starts
 * SDL video once, copies names, desktop depths and modes into plain CDisplay records and passes
 * them to the constructor, which makes no SDL calls itself and so works on any list. The
 * constructor brings depths down to 16 or 32 bits, merges modes and gives each adapter one HAL
 * device. Lookups return pointers into the finished description, or null when nothing matches, and
 * callers must not delete them.
 */
#include "Platform/Gamebryo/NiDX9SystemDesc.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <mutex>

const NiDX9DeviceDesc::CDisplayFormat* NiDX9DeviceDesc::GetDisplayFormat(unsigned int uiFormat) const
{
    for (const CDisplayFormat& kFormat : m_kFormats)
        if (kFormat.m_uiFormat == uiFormat)
            return &kFormat;
    return nullptr;
}

NiDX9AdapterDesc::NiDX9AdapterDesc(unsigned int uiIndex, std::string strDescription, std::vector<ModeDesc> kModes,
                                   std::unique_ptr<NiDX9DeviceDesc> pkHAL)
    : m_uiIndex(uiIndex), m_strDescription(std::move(strDescription)), m_kModes(std::move(kModes)),
      m_pkHAL(std::move(pkHAL))
{
}

const NiDX9AdapterDesc::ModeDesc* NiDX9AdapterDesc::GetMode(unsigned int uiIndex) const
{
    return uiIndex < m_kModes.size() ? &m_kModes[uiIndex] : nullptr;
}

const NiDX9DeviceDesc* NiDX9AdapterDesc::GetDevice(EDeviceType eType) const
{
    // DEVICE_REF gives null, because the constructor takes a HAL device alone.
    return eType == DEVICE_HAL ? m_pkHAL.get() : nullptr;
}

namespace
{

unsigned int FormatOfDepth(unsigned int uiBitsPerPixel)
{
    return uiBitsPerPixel == 16 ? NiDX9DeviceDesc::D3DFMT_R5G6B5 : NiDX9DeviceDesc::D3DFMT_X8R8G8B8;
}

// SDL counts the bits that carry colour: 24 for a 32-bit frame buffer.
unsigned int FrameBufferDepth(unsigned int uiBitsPerPixel)
{
    // 15-bit modes count as 16, so they share the R5G6B5 format.
    if (uiBitsPerPixel == 15 || uiBitsPerPixel == 16)
        return 16;
    if (uiBitsPerPixel == 24 || uiBitsPerPixel == 32)
        return 32;
    // Zero marks an unusable depth such as 8 bits: a mode with it is dropped, and a desktop with
    // it leaves no format marked as windowed.
    return 0;
}

std::vector<NiDX9SystemDesc::CDisplay> ReadSdlDisplays()
{
    std::vector<NiDX9SystemDesc::CDisplay> kDisplays;
    // SDL answers a negative count on failure; the loop then does not run and the list stays
    // empty.
    const int iCount = SDL_GetNumVideoDisplays();
    for (int iDisplay = 0; iDisplay < iCount; ++iDisplay)
    {
        NiDX9SystemDesc::CDisplay kDisplay;
        const char* pcName = SDL_GetDisplayName(iDisplay);
        kDisplay.m_strName = pcName != nullptr ? pcName : "Display " + std::to_string(iDisplay);
        SDL_DisplayMode kDesktop;
        // When the query fails, the desktop depth keeps its initial 32 bits.
        if (SDL_GetDesktopDisplayMode(iDisplay, &kDesktop) == 0)
            kDisplay.m_uiDesktopBitsPerPixel = SDL_BITSPERPIXEL(kDesktop.format);
        const int iModes = SDL_GetNumDisplayModes(iDisplay);
        for (int iMode = 0; iMode < iModes; ++iMode)
        {
            SDL_DisplayMode kMode;
            if (SDL_GetDisplayMode(iDisplay, iMode, &kMode) != 0 || kMode.w <= 0 || kMode.h <= 0)
                continue;
            // SDL gives a rate of 0 when it is unspecified. A negative rate is raised to 0, since
            // the cast to unsigned would make it huge.
            kDisplay.m_kModes.push_back({static_cast<unsigned int>(kMode.w), static_cast<unsigned int>(kMode.h),
                                         SDL_BITSPERPIXEL(kMode.format),
                                         static_cast<unsigned int>(std::max(kMode.refresh_rate, 0))});
        }
        kDisplays.push_back(std::move(kDisplay));
    }
    return kDisplays;
}

} // namespace

NiDX9SystemDesc::NiDX9SystemDesc(const std::vector<CDisplay>& kDisplays)
{
    for (const CDisplay& kDisplay : kDisplays)
    {
        std::vector<NiDX9AdapterDesc::ModeDesc> kModes;
        for (const CDisplayMode& kMode : kDisplay.m_kModes)
        {
            const unsigned int uiBPP = FrameBufferDepth(kMode.m_uiBitsPerPixel);
            if (uiBPP == 0)
                continue;
            // Compares the normalised depth, not SDL's. For example 1920x1080 at 24 bits and 60
            // Hz, then at 32 bits and 75 Hz, gives one 32-bit mode with the rates 60 and 75.
            auto it = std::find_if(kModes.begin(), kModes.end(),
                                   [&](const NiDX9AdapterDesc::ModeDesc& k) {
                                       return k.m_uiWidth == kMode.m_uiWidth && k.m_uiHeight == kMode.m_uiHeight &&
                                              k.m_uiBPP == uiBPP;
                                   });
            if (it == kModes.end())
                it = kModes.insert(kModes.end(), {kMode.m_uiWidth, kMode.m_uiHeight, uiBPP, FormatOfDepth(uiBPP), {}});
            if (std::find(it->m_kRefreshRates.begin(), it->m_kRefreshRates.end(), kMode.m_uiRefreshRate) ==
                it->m_kRefreshRates.end())
                it->m_kRefreshRates.push_back(kMode.m_uiRefreshRate);
        }
        const unsigned int uiDesktop = FrameBufferDepth(kDisplay.m_uiDesktopBitsPerPixel);
        std::vector<NiDX9DeviceDesc::CDisplayFormat> kFormats;
        // Both formats are offered full screen, even when no mode has that depth. With a 24-bit
        // desktop uiDesktop is 32, so X8R8G8B8 is windowed and R5G6B5 is not.
        for (unsigned int uiBPP : {32u, 16u})
            kFormats.push_back({FormatOfDepth(uiBPP), true, uiBPP == uiDesktop});
        auto pkHAL = std::make_unique<NiDX9DeviceDesc>(NiDX9DeviceDesc::CCaps(), std::move(kFormats));
        // The index is taken before the new adapter is added, so it equals the position GetAdapter
        // expects.
        m_kAdapters.push_back(std::make_unique<NiDX9AdapterDesc>(
            static_cast<unsigned int>(m_kAdapters.size()), kDisplay.m_strName, std::move(kModes), std::move(pkHAL)));
    }
}

const NiDX9AdapterDesc* NiDX9SystemDesc::GetAdapter(unsigned int uiIndex) const
{
    return uiIndex < m_kAdapters.size() ? m_kAdapters[uiIndex].get() : nullptr;
}

const NiDX9SystemDesc* NiDX9SystemDesc::GetSystemDesc()
{
    static std::once_flag s_kOnce;
    static std::unique_ptr<NiDX9SystemDesc> s_pkDesc;
    // A failed start returns normally from the lambda, which still uses up the flag: later calls
    // answer null without trying again.
    std::call_once(s_kOnce,
                   []()
                   {
                       if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                           return;
                       // The displays are copied before SDL video is released, so nothing here
                       // points into SDL afterwards. SDL counts subsystem starts, so this quit
                       // leaves video running for other code that started it.
                       s_pkDesc = std::make_unique<NiDX9SystemDesc>(ReadSdlDisplays());
                       SDL_QuitSubSystem(SDL_INIT_VIDEO);
                   });
    return s_pkDesc.get();
}
