/*
 * Takes a snapshot of the display adapters from the engine's DirectX 9 description. Enumerate
 * walks the adapters, each adapter's Init walks its modes, and a mode's Init copies the numbers.
 * Each of these steps releases the old contents first, so it can be repeated on the same object.
 */
#include "Sdk/3d/Gb/3DSystemDesc.h"

#include "Sdk/Common/Assert.h"

namespace Sdk
{
namespace Gb
{
bool C3DModeDesc::Init(const NiDX9AdapterDesc::ModeDesc* pData, uint32_t uiRefreshRate)
{
    Release();
    m_uiRefreshRate = uiRefreshRate;
    SDK_ASSERT_TEXT(pData, "pData", "Invalid NiDX9AdapterDesc::ModeDesc pointer");
    if (pData == nullptr)
        return false;
    m_uiWidth = pData->m_uiWidth;
    m_uiHeight = pData->m_uiHeight;
    m_uiBitsPerPixel = pData->m_uiBPP;
    return true;
}

bool C3DAdapterDesc::Init(const NiDX9AdapterDesc* pNiDX9AdapterDesc)
{
    Release();
    SDK_ASSERT_TEXT(pNiDX9AdapterDesc, "pNiDX9AdapterDesc", "Invalid NiDX9AdapterDesc pointer");
    if (pNiDX9AdapterDesc == nullptr)
        return false;
    m_strDescription = pNiDX9AdapterDesc->GetDescription();
    const NiDX9DeviceDesc* pNiDX9DeviceDesc = pNiDX9AdapterDesc->GetDevice(NiDX9AdapterDesc::DEVICE_HAL);
    SDK_ASSERT_TEXT(pNiDX9DeviceDesc, "pNiDX9DeviceDesc", "Invalid NiDX9DeviceDesc pointer");
    // An adapter without a HAL device still succeeds, with a name but no modes.
    if (pNiDX9DeviceDesc == nullptr)
        return true;
    for (unsigned int uiMode = 0; uiMode < pNiDX9AdapterDesc->GetModeCount(); ++uiMode)
    {
        const NiDX9AdapterDesc::ModeDesc* pMode = pNiDX9AdapterDesc->GetMode(uiMode);
        const NiDX9DeviceDesc::CDisplayFormat* pFormat = pNiDX9DeviceDesc->GetDisplayFormat(pMode->m_uiD3DFormat);
        // The mode's format must work both full screen and in a window, or the mode is left out.
        if (pFormat == nullptr || !pFormat->m_bFullScreen || !pFormat->m_bWindowed)
            continue;
        // One entry per refresh rate: a mode with 60 and 75 Hz gives two entries of the same size.
        for (uint32_t uiRate : pMode->m_kRefreshRates)
        {
            auto* pModeDesc = new C3DModeDesc;
            if (pModeDesc->Init(pMode, uiRate))
                m_vpModes.push_back(pModeDesc);
            else
            {
                pModeDesc->Release();
                delete pModeDesc;
            }
        }
    }
    return true;
}

bool C3DSystemDesc::Enumerate()
{
    return Enumerate(NiDX9SystemDesc::GetSystemDesc());
}

bool C3DSystemDesc::Enumerate(const NiDX9SystemDesc* pNiSystemDesc)
{
    // The old list is dropped even when the call then fails for a null description.
    Release();
    if (pNiSystemDesc == nullptr)
        return false;
    for (unsigned int uiAdapter = 0; uiAdapter < pNiSystemDesc->GetAdapterCount(); ++uiAdapter)
    {
        const NiDX9AdapterDesc* pAdapter = pNiSystemDesc->GetAdapter(uiAdapter);
        if (pAdapter == nullptr)
            continue;
        const NiDX9DeviceDesc* pDevice = pAdapter->GetDevice(NiDX9AdapterDesc::DEVICE_HAL);
        // Skipped adapters leave no gap, so an index here can differ from the engine's: if adapter
        // 0 is skipped, adapter 1 becomes index 0.
        if (pDevice == nullptr || pDevice->GetCaps() == nullptr)
            continue;
        auto* pAdapterDesc = new C3DAdapterDesc;
        if (pAdapterDesc->Init(pAdapter))
            m_vpAdapters.push_back(pAdapterDesc);
        else
        {
            pAdapterDesc->Release();
            delete pAdapterDesc;
        }
    }
    // True even if no adapter qualified and the list is empty.
    return true;
}
} // namespace Gb
} // namespace Sdk
