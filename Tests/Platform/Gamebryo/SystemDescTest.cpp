#include "Platform/Gamebryo/NiDX9SystemDesc.h"

#include <gtest/gtest.h>

TEST(DX9SystemDesc, GroupsRefreshRatesAndDropsDepthsNoFrameBufferHas)
{
    NiDX9SystemDesc kDesc(
        {{"Panel",
          16,
          {{1280, 720, 24, 60}, {1280, 720, 24, 60}, {1280, 720, 32, 50}, {1280, 720, 16, 60}, {320, 200, 8, 70}}}});
    ASSERT_EQ(kDesc.GetAdapterCount(), 1u);
    const NiDX9AdapterDesc* pAdapter = kDesc.GetAdapter(0);
    ASSERT_NE(pAdapter, nullptr);
    EXPECT_EQ(pAdapter->GetAdapterIndex(), 0u);
    ASSERT_EQ(pAdapter->GetModeCount(), 2u);
    const NiDX9AdapterDesc::ModeDesc* pMode = pAdapter->GetMode(0);
    EXPECT_EQ(pMode->m_uiBPP, 32u);
    EXPECT_EQ(pMode->m_uiD3DFormat, unsigned(NiDX9DeviceDesc::D3DFMT_X8R8G8B8));
    EXPECT_EQ(pMode->m_kRefreshRates, (std::vector<unsigned int>{60, 50}));
    EXPECT_EQ(pAdapter->GetMode(1)->m_uiD3DFormat, unsigned(NiDX9DeviceDesc::D3DFMT_R5G6B5));
    EXPECT_EQ(pAdapter->GetMode(2), nullptr);

    const NiDX9DeviceDesc* pHAL = pAdapter->GetDevice(NiDX9AdapterDesc::DEVICE_HAL);
    ASSERT_NE(pHAL, nullptr);
    EXPECT_EQ(pAdapter->GetDevice(NiDX9AdapterDesc::DEVICE_REF), nullptr);
    ASSERT_NE(pHAL->GetCaps(), nullptr);
    EXPECT_TRUE(pHAL->GetCaps()->m_bHardwareTransformAndLighting);
    // A 16-bit desktop shows 16-bit frame buffers in a window, 32-bit ones full screen only.
    EXPECT_TRUE(pHAL->GetDisplayFormat(NiDX9DeviceDesc::D3DFMT_R5G6B5)->m_bWindowed);
    EXPECT_FALSE(pHAL->GetDisplayFormat(NiDX9DeviceDesc::D3DFMT_X8R8G8B8)->m_bWindowed);
    EXPECT_TRUE(pHAL->GetDisplayFormat(NiDX9DeviceDesc::D3DFMT_X8R8G8B8)->m_bFullScreen);
    EXPECT_EQ(pHAL->GetDisplayFormat(NiDX9DeviceDesc::D3DFMT_A8R8G8B8), nullptr);
}
