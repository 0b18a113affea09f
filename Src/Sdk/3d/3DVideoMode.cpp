#include "Sdk/3d/3DVideoMode.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"

namespace Sdk
{
bool C3DVideoMode::Init(const C3DVideoModeInit& init)
{
    m_bFullscreen = init.m_bFullscreen;
    m_resolution.m_iWidth = init.m_iWidth;
    m_resolution.m_iHeight = init.m_iHeight;
    m_iDepth = init.m_iDepth;
    m_iFrequency = init.m_iFrequency;
    m_iAdapter = init.m_iAdapter;
    const CDataTree* pSettings = init.m_pSettings;
    if (pSettings == nullptr)
        return true;
    m_iDepth = pSettings->GetChildInt("Depth", m_iDepth);
    m_iFrequency = pSettings->GetChildInt("Frequency", m_iFrequency);
    m_iAdapter = pSettings->GetChildInt("Adapter", m_iAdapter);
    if (const CDataTree* pResolution = pSettings->GetChild("Resolution"))
    {
        const std::pair<float, float> size = pResolution->m_Value.ToPair();
        m_resolution.m_iWidth = static_cast<int>(size.first);
        m_resolution.m_iHeight = static_cast<int>(size.second);
    }
    if (pSettings->HasChild("Fullscreen"))
        m_bFullscreen = pSettings->GetChildInt("Fullscreen", m_bFullscreen ? 1 : 0) != 0;
    return true;
}

std::string C3DVideoMode::GetDescription() const
{
    return Format("%dx%dx%d @%dHz %s, adapter %d", m_resolution.m_iWidth, m_resolution.m_iHeight, m_iDepth,
                  m_iFrequency, m_bFullscreen ? "fullscreen" : "windowed", m_iAdapter);
}
} // namespace Sdk
