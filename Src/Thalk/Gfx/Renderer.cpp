#include "Thalk/Gfx/Renderer.h"

#include "Gfx/TexturePixels.h"

namespace Thalk
{
CRenderer::CRenderer() = default;

CRenderer::~CRenderer() = default;

bool CRenderer::Init(const Sdk::CDataTree*, Sdk::CFileSystem* pFileSystem, Sdk::CFileSystem*, void*, Sdk::CLog*)
{
    m_pTextureLoader.reset();
    if (pFileSystem)
        m_pTextureLoader = std::make_unique<Gfx::CTexturePixelLoader>(*pFileSystem);
    m_bInitialized = true;
    m_uiFrames = 0;
    m_fCursorTime = 0.0f;
    return true;
}

void CRenderer::Release()
{
    m_pTextureLoader.reset();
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
