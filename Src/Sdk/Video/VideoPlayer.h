#pragma once

#include "Platform/DirectShow/DirectShow.h"
#include "Platform/Win32/WinTypes.h"
#include "Sdk/Common/ClassDesc.h"

#include <string>

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CLog;

// What a video player is opened with.
class CVideoPlayerInit
{
    SDK_CLASS_DESC_ROOT(CVideoPlayerInit)

public:
    CVideoPlayerInit(Platform::Win32::HWND hWindow, CFileSystem* pFileSystem, const CDataTree* pNode, CLog* pLog)
        : m_hWindow(hWindow), m_pFileSystem(pFileSystem), m_pNode(pNode), m_pLog(pLog)
    {
    }
    virtual ~CVideoPlayerInit() = default;

    Platform::Win32::HWND m_hWindow;
    CFileSystem* m_pFileSystem;
    std::string m_strFileName;
    const void* m_pMemorySource = nullptr;
    const CDataTree* m_pNode;
    CLog* m_pLog;
};

// The record of the placeholder players: one more field, the sound output's native handle.
class CVideoPlayerBinkInit : public CVideoPlayerInit
{
    SDK_CLASS_DESC(CVideoPlayerBinkInit, CVideoPlayerInit)

public:
    CVideoPlayerBinkInit(Platform::Win32::HWND hWindow, CFileSystem* pFileSystem, const CDataTree* pNode, CLog* pLog,
                         void* pSoundOutput)
        : CVideoPlayerInit(hWindow, pFileSystem, pNode, pLog), m_pSoundOutput(pSoundOutput)
    {
    }

    void* m_pSoundOutput;
};
} // namespace Sdk

// A full-screen clip player.
class CVideoPlayer
{
    SDK_CLASS_DESC_ROOT(CVideoPlayer)

public:
    virtual ~CVideoPlayer() = default;
    virtual bool Init(const Sdk::CVideoPlayerInit& init) = 0;
    virtual void Release() = 0;
    virtual bool Update(float fSeconds, bool bFlag) = 0;
    virtual bool Update(float fSeconds) = 0;
    virtual void SetLoop(bool bLoop) = 0;
    virtual bool Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual bool IsPlaying() = 0;
    virtual std::string GetFileName() = 0;
    virtual int GetVideoWidth() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
};

// Plays a file through the media graph: its frames go to the frame sink, its
// sound to the sound output. One clip plays at a time in the process. The
// graph's notifications arrive as the window message NOTIFY_MESSAGE, which
// the owner forwards to OnWindowMessage; Update, called every frame, hands
// the graph's new frame and notification over on the caller's thread.
class CVideoPlayerDirectShow : public CVideoPlayer
{
    SDK_CLASS_DESC(CVideoPlayerDirectShow, CVideoPlayer)

public:
    static constexpr Platform::Win32::UINT NOTIFY_MESSAGE = 0x40D;
    // Longer names are cut.
    static constexpr std::size_t FILE_NAME_BUFFER = 260;

    CVideoPlayerDirectShow() = default;
    ~CVideoPlayerDirectShow() override = default;

    bool Init(const Sdk::CVideoPlayerInit& init) override;
    void Release() override;
    bool Update(float fSeconds, bool bFlag) override;
    bool Update(float fSeconds) override;
    void SetLoop(bool bLoop) override;
    bool Play() override;
    void Pause() override;
    void Resume() override;
    bool IsPlaying() override;
    std::string GetFileName() override { return m_strFileName; }
    int GetVideoWidth() override { return m_iWidth; }
    int GetWidth() override { return m_iWidth; }
    int GetHeight() override { return m_iHeight; }

    virtual bool OpenFile(Platform::Win32::HWND hWindow, Sdk::CFileSystem* pFileSystem, const std::string& strName,
                          Sdk::CLog* pLog);
    virtual bool OpenNode(Platform::Win32::HWND hWindow, Sdk::CFileSystem* pFileSystem, const Sdk::CDataTree* pNode,
                          Sdk::CLog* pLog);
    virtual bool OpenMemory(Platform::Win32::HWND hWindow, const void* pMemory, Sdk::CLog* pLog);
    virtual bool Reset();

    // Always false: the message goes on to the window's own handling.
    bool OnWindowMessage(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage);
    // Where the frames go (not owned); null drops them.
    static void SetFrameSink(DirectShow::IFrameSink* pSink);
    static DirectShow::IFrameSink* GetFrameSink();

private:
    bool ReadSettings();

    std::string m_strFileName;
    int m_iWidth = 0;
    int m_iHeight = 0;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
    const Sdk::CDataTree* m_pNode = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    bool m_bOpened = false;
    bool m_bLoop = false;
};

// A placeholder without a decoder: a clip "played" with it ends at once.
class CVideoPlayerBink : public CVideoPlayer
{
    SDK_CLASS_DESC(CVideoPlayerBink, CVideoPlayer)

public:
    bool Init(const Sdk::CVideoPlayerInit& init) override;
    void Release() override {}
    bool Update(float, bool) override { return IsPlaying(); }
    bool Update(float fSeconds) override { return Update(fSeconds, false); }
    void SetLoop(bool) override {}
    bool Play() override { return true; }
    void Pause() override {}
    void Resume() override {}
    bool IsPlaying() override { return false; }
    std::string GetFileName() override { return std::string(); }
    int GetVideoWidth() override { return 0; }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
};

// A placeholder that plays nothing: every clip fails at Init.
class CVideoPlayerBinkFree : public CVideoPlayer
{
    SDK_CLASS_DESC(CVideoPlayerBinkFree, CVideoPlayer)

public:
    bool Init(const Sdk::CVideoPlayerInit&) override { return false; }
    void Release() override {}
    bool Update(float, bool) override { return false; }
    bool Update(float) override { return false; }
    void SetLoop(bool) override {}
    bool Play() override { return false; }
    void Pause() override {}
    void Resume() override {}
    bool IsPlaying() override { return false; }
    std::string GetFileName() override { return std::string(); }
    int GetVideoWidth() override { return 0; }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }

    virtual bool OpenFile(Platform::Win32::HWND, Sdk::CFileSystem*, const std::string&, Sdk::CLog*) { return false; }
    virtual bool OpenNode(Platform::Win32::HWND, Sdk::CFileSystem*, const Sdk::CDataTree*, Sdk::CLog*) { return false; }
    virtual bool OpenMemory(Platform::Win32::HWND, const void*, Sdk::CLog*) { return false; }
    virtual bool Reset() { return false; }
};
