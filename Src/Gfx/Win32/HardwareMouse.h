#pragma once

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CFileSystem;
}

namespace Gfx
{
namespace Win32
{
// The mouse pointer drawn by the display: cursors by id, each one image or
// an animation (an ".ac" list of images), switched and animated here.
class CHardwareMouse
{
public:
    // The seconds each image of an animated cursor shows at least.
    static constexpr float FRAME_TIME = 0.1f;

    CHardwareMouse();
    virtual ~CHardwareMouse();
    CHardwareMouse(const CHardwareMouse&) = delete;
    CHardwareMouse& operator=(const CHardwareMouse&) = delete;

    // Registers the cursor when new, selects it and shows the pointer.
    virtual bool Init(NiDX9Renderer* pkRenderer, int iId, const std::string& strName, int iHotX, int iHotY);
    virtual void ResetState();
    virtual void Update(float fSeconds);
    // False (the system cursor hidden) without a device.
    virtual bool Show(bool bShow);
    virtual void Hide() { Show(false); }
    // After a reset every cursor is read again and the normal one (0) shows.
    virtual void OnDeviceReset(bool bBeforeReset);
    // An id already registered keeps its cursor.
    virtual bool RegisterCursor(int iId, const std::string& strName, int iHotX, int iHotY);
    // False for an id never registered; the current cursor then stays.
    virtual bool SetCursor(int iId);
    virtual bool LoadCursorFrames(const std::string& strName);
    virtual bool ReloadAll();

    const std::string& GetCurrentName() const { return m_strCurrentName; }
    unsigned int GetFrameCount(const std::string& strName) const;
    // The image the current cursor shows; 0 without one.
    unsigned int GetFrameIndex() const;

private:
    struct CCursor
    {
        std::vector<NiSourceTexture::CPixels> m_kFrames;
        std::string m_strName;
        int m_iHotX = 0;
        int m_iHotY = 0;
        unsigned int m_uiFrameIndex = 0;
        float m_fFrameTime = 0.0f;
    };
    // The image files of a cursor: itself, or the list of an ".ac" file.
    std::vector<std::string> ImageFiles(const std::string& strName);
    bool Send(const CCursor& kCursor, unsigned int uiFrame);

    NiDX9Renderer* m_pkRenderer = nullptr;
    int m_iHotX = 0;
    int m_iHotY = 0;
    std::string m_strCurrentName;
    std::map<std::string, std::unique_ptr<CCursor>> m_kCursors;
    std::map<int, std::string> m_kNames;
    std::unique_ptr<Sdk::CFileSystem> m_pFileSystem;
};
} // namespace Win32
} // namespace Gfx
