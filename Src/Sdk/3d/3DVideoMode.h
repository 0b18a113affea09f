#pragma once

#include "Sdk/3d/3DInit.h"

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;

// A video mode before any setting: windowed 640x480, 32 bits, 85 Hz.
struct C3DInitDefaults
{
    static constexpr uint32_t WIDTH = 640;
    static constexpr uint32_t HEIGHT = 480;
    static constexpr uint32_t DEPTH = 32;
    static constexpr uint32_t FREQUENCY = 85;
};

// The record a video mode starts from; its settings node may override it.
class C3DVideoModeInit : public C3DInit
{
public:
    C3DVideoModeInit() = default;
    C3DVideoModeInit(const CDataTree* pSettings, uint32_t uiFullScreen, uint32_t uiWidth, uint32_t uiHeight,
                     uint32_t uiDepth, uint32_t uiFrequency, uint32_t uiAdapter)
        : C3DInit(pSettings), m_uiFullScreen(uiFullScreen), m_uiWidth(uiWidth), m_uiHeight(uiHeight),
          m_uiDepth(uiDepth), m_uiFrequency(uiFrequency), m_uiAdapter(uiAdapter)
    {
    }
    uint32_t m_uiFullScreen = 0;
    uint32_t m_uiWidth = C3DInitDefaults::WIDTH;
    uint32_t m_uiHeight = C3DInitDefaults::HEIGHT;
    uint32_t m_uiDepth = C3DInitDefaults::DEPTH;
    uint32_t m_uiFrequency = C3DInitDefaults::FREQUENCY;
    uint32_t m_uiAdapter = 0;
};

// The one display mode the renderer is created with.
class C3DVideoMode
{
    SDK_CLASS_DESC_ROOT(C3DVideoMode)

public:
    C3DVideoMode() { SetDefaults(); }
    virtual ~C3DVideoMode() = default;
    // False for a record that is not a 3D init record.
    virtual bool Init(const C3DInit& kInit);
    virtual void Release() { SetDefaults(); }
    // Writes every member under its key; nothing for a null node.
    virtual void Save(CDataTree* pSettings) const;

    // "F (1024x0768x32) 060Hz": full screen or windowed, size, depth, rate.
    std::string GetDescription() const;

    bool m_bFullScreen;
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    uint32_t m_uiDepth;
    uint32_t m_uiFrequency;
    uint32_t m_uiAdapter;

private:
    void SetDefaults();
};
} // namespace Sdk
