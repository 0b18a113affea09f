#pragma once

#include <cstdint>
#include <memory>

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CLog;
} // namespace Sdk

namespace Gfx
{
class CTexturePixelLoader;
} // namespace Gfx

namespace Thalk
{
// The game's renderer. It draws nothing yet: each frame is counted and
// answered, the hardware cursor's clock advances.
class CRenderer
{
public:
    CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;
    virtual ~CRenderer();

    virtual bool Init(const Sdk::CDataTree* pSettings, Sdk::CFileSystem* pFileSystem, Sdk::CFileSystem* pUserFS,
                      void* hWindow, Sdk::CLog* pLog);
    virtual void Release();
    // One frame; false fails the frame.
    virtual bool Render();
    virtual void AdvanceCursor(float fSeconds);

    bool IsInitialized() const { return m_bInitialized; }
    std::uint32_t GetFrameCount() const { return m_uiFrames; }
    float GetCursorTime() const { return m_fCursorTime; }

private:
    // Textures read their pixels through the game's file system meanwhile.
    std::unique_ptr<Gfx::CTexturePixelLoader> m_pTextureLoader;
    bool m_bInitialized = false;
    std::uint32_t m_uiFrames = 0;
    float m_fCursorTime = 0.0f;
};
} // namespace Thalk
