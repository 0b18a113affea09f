#pragma once

#include "Sdk/3d/3DInit.h"

#include <string>

namespace Sdk
{
// What a video mode is made from: the given fields, then, when a settings
// node is given, its children "Depth", "Frequency", "Adapter", "Resolution"
// (a pair) and "Fullscreen" where present.
class C3DVideoModeInit : public C3DInit
{
public:
    C3DVideoModeInit(const CDataTree* pSettings, bool bFullscreen, int iWidth, int iHeight, int iDepth, int iFrequency,
                     int iAdapter)
        : C3DInit(pSettings), m_bFullscreen(bFullscreen), m_iWidth(iWidth), m_iHeight(iHeight), m_iDepth(iDepth),
          m_iFrequency(iFrequency), m_iAdapter(iAdapter)
    {
    }

    bool m_bFullscreen;
    int m_iWidth;
    int m_iHeight;
    int m_iDepth;
    int m_iFrequency;
    int m_iAdapter;
};

// One display mode the renderer may apply. A new mode is windowed, 640 by
// 480, 32 bits, 85 Hz, on adapter 0.
class C3DVideoMode
{
public:
    struct SResolution
    {
        int m_iWidth = 640;
        int m_iHeight = 480;
    };

    bool Init(const C3DVideoModeInit& init);
    // "1024x768x32 @60Hz fullscreen, adapter 0".
    std::string GetDescription() const;

    bool m_bFullscreen = false;
    SResolution m_resolution;
    int m_iDepth = 32;
    int m_iFrequency = 85;
    int m_iAdapter = 0;
};
} // namespace Sdk
