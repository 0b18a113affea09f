#include "Thalk/Gfx/Renderer.h"

namespace Thalk
{
bool CRenderer::Init(const Sdk::CDataTree*, Sdk::CFileSystem*, Sdk::CFileSystem*, void*, Sdk::CLog*)
{
    m_bInitialized = true;
    m_uiFrames = 0;
    m_fCursorTime = 0.0f;
    return true;
}

void CRenderer::Release()
{
    m_bInitialized = false;
}

bool CRenderer::Render()
{
    if (!m_bInitialized)
        return false;
    ++m_uiFrames;
    return true;
}

void CRenderer::AdvanceCursor(float fSeconds)
{
    m_fCursorTime += fSeconds;
}
} // namespace Thalk
