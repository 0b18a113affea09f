/*
 * Builds a display mode in layers and writes it back to a settings node. The constructor lays down
 * defaults, Init puts a video mode record over them and then the children of the record's settings
 * node, so a setting wins over the record. Save uses the same keys as Init.
 */
#include "Sdk/3d/3DVideoMode.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"

namespace Sdk
{
namespace
{
constexpr const char* KEY_DEPTH = "Depth";
constexpr const char* KEY_FREQUENCY = "Frequency";
constexpr const char* KEY_ADAPTER = "Adapter";
constexpr const char* KEY_RESOLUTION = "Resolution";
constexpr const char* KEY_FULLSCREEN = "Fullscreen";
} // namespace

void C3DVideoMode::SetDefaults()
{
    m_bFullScreen = false;
    m_uiWidth = C3DInitDefaults::WIDTH;
    m_uiHeight = C3DInitDefaults::HEIGHT;
    m_uiDepth = C3DInitDefaults::DEPTH;
    m_uiFrequency = C3DInitDefaults::FREQUENCY;
    m_uiAdapter = 0;
}

// Init does not reset first: a value that neither the record nor the settings give stays as it
// was, which is the default on a new or released object.
bool C3DVideoMode::Init(const C3DInit& kInit)
{
    if (!IsKindOf<C3DInit>(&kInit))
        return false;
    // A plain 3D record carries no mode of its own: the defaults stand.
    if (const auto* pRecord = dynamic_cast<const C3DVideoModeInit*>(&kInit))
    {
        m_uiAdapter = pRecord->m_uiAdapter;
        m_bFullScreen = pRecord->m_uiFullScreen != 0;
        m_uiWidth = pRecord->m_uiWidth;
        m_uiHeight = pRecord->m_uiHeight;
        m_uiDepth = pRecord->m_uiDepth;
        m_uiFrequency = pRecord->m_uiFrequency;
    }
    const CDataTree* pSettings = kInit.m_pSettings;
    if (pSettings == nullptr)
        return true;
    if (const CDataTree* pNode = pSettings->GetChild(KEY_DEPTH))
        m_uiDepth = pNode->m_Value.ToUInt();
    if (const CDataTree* pNode = pSettings->GetChild(KEY_FREQUENCY))
        m_uiFrequency = pNode->m_Value.ToUInt();
    if (const CDataTree* pNode = pSettings->GetChild(KEY_ADAPTER))
        m_uiAdapter = pNode->m_Value.ToUInt();
    if (const CDataTree* pNode = pSettings->GetChild(KEY_RESOLUTION))
    {
        const Math::CVector2 vSize = pNode->GetVector2();
        // Both sizes are taken or neither. The range also keeps the casts below defined, and a NaN
        // fails the comparisons. The fraction is cut: (1024.7, 768) gives 1024x768, while (0, 768)
        // changes nothing.
        if (vSize.x >= 1.0f && vSize.y >= 1.0f && vSize.x < 65536.0f && vSize.y < 65536.0f)
        {
            m_uiWidth = static_cast<uint32_t>(vSize.x);
            m_uiHeight = static_cast<uint32_t>(vSize.y);
        }
    }
    if (pSettings->GetChild(KEY_FULLSCREEN))
        m_bFullScreen = pSettings->GetChildBool(KEY_FULLSCREEN, m_bFullScreen);
    return true;
}

void C3DVideoMode::Save(CDataTree* pSettings) const
{
    if (pSettings == nullptr)
        return;
    pSettings->GetOrCreateChild(KEY_DEPTH)->m_Value = static_cast<unsigned int>(m_uiDepth);
    pSettings->GetOrCreateChild(KEY_FREQUENCY)->m_Value = static_cast<unsigned int>(m_uiFrequency);
    // Width and height share one child as text, such as (640,480), which Init reads back as a
    // vector.
    pSettings->GetOrCreateChild(KEY_RESOLUTION)->m_Value.SetFromString(Format("(%u,%u)", m_uiWidth, m_uiHeight));
    pSettings->GetOrCreateChild(KEY_ADAPTER)->m_Value = static_cast<unsigned int>(m_uiAdapter);
    pSettings->GetOrCreateChild(KEY_FULLSCREEN)->SetBool(m_bFullScreen);
}

std::string C3DVideoMode::GetDescription() const
{
    // Zero padding keeps the columns aligned; the defaults give "W (0640x0480x32) 085Hz".
    return Format("%s (%04ux%04ux%02u) %03uHz", m_bFullScreen ? "F" : "W", m_uiWidth, m_uiHeight, m_uiDepth,
                  m_uiFrequency);
}
} // namespace Sdk
