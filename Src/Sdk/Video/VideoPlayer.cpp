/*
 * Plays one clip at a time through a media graph whose state sits in a single process-wide record,
 * so all CVideoPlayerDirectShow objects act on the same graph. Opening a player starts COM, then
 * checks and resolves the clip's name; the graph itself is built in Play, which first copies the
 * player's file system and log into the record. From then on Update services the graph on the
 * caller's thread, and the notification message leads through OnWindowMessage to
 * DShowHandleGraphEvents, which loops or stops the clip. Release stops and drops the graph.
 */
#include "Sdk/Video/VideoPlayer.h"

#include "Platform/Win32/Window.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileBase.h"
#include "Sdk/File/System.h"
#include "Sdk/Sound/DataFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace
{
namespace DS = DirectShow;
namespace W = Platform::Win32;

constexpr W::UINT WM_MOVE = 3;
constexpr W::UINT WM_SIZE = 5;
constexpr W::UINT WM_PAINT = 15;
constexpr W::UINT WM_DISPLAYCHANGE = 126;
constexpr std::uint32_t CLIP_READ_BUFFER = 64 * 1024;

// The playing machinery is one per process: one clip at a time.
struct CDShow
{
    // Set by DShowInit when a player is opened, not by Play, so the clip goes to the window of the
    // last player opened.
    W::HWND m_hWindow = nullptr;
    std::unique_ptr<DS::CFilterGraph> m_pGraph;
    // Filled in by the graph when the video renderer is added, and cleared by DShowClose before
    // the graph goes. Null means there is no picture to place or repaint.
    DS::CVideoRenderer* m_pWindowless = nullptr;
    char m_acFileName[CVideoPlayerDirectShow::FILE_NAME_BUFFER] = {};
    bool m_bAudioOnly = true;
    bool m_bLoop = false;
    bool m_bComStarted = false;
    // The state this code last recorded, not one read back from the graph; IsPlaying answers from
    // it.
    DS::EFilterState m_eState = DS::State_Stopped;
    bool m_bClosed = true;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    // Outlives the single clip: DShowOpenGraph hands it to each new renderer.
    DS::IFrameSink* m_pSink = nullptr;
};

// The local static is built on first use, so it does not depend on the order in which other files'
// globals are initialized.
CDShow& DShow()
{
    static CDShow s_dshow;
    return s_dshow;
}

Sdk::CLog* DShowLog()
{
    return DShow().m_pLog ? DShow().m_pLog : Sdk::CLog::GetCurrent();
}

void Log(const char* pcText)
{
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    Sdk::CLog::Printf(DShowLog(), "%s", pcText);
}

// A clip's bytes through the kit's file system, for the graph's streaming thread.
class CFileClipSource : public DS::IClipSource
{
public:
    explicit CFileClipSource(std::unique_ptr<Sdk::CFileBase> pFile) : m_pFile(std::move(pFile))
    {
        // The size is measured once by going to the end, because Seek needs it both as the base
        // for SEEK_END and as its upper limit. The file pointer must not be null here;
        // DShowRenderFile builds a source only from a file that loaded.
        m_pFile->Seek(0, Sdk::FILE_SEEK_END);
        m_iSize = m_pFile->Tell();
        m_pFile->Seek(0, Sdk::FILE_SEEK_START);
    }
    int Read(std::uint8_t* pBuffer, int iSize) override
    {
        // Negative sizes are turned away before the cast below, which would make a huge unsigned
        // count of them.
        if (iSize <= 0 || !m_pFile->IsGood())
            return iSize == 0 ? 0 : -1;
        std::uint8_t* pDestination = pBuffer;
        return static_cast<int>(m_pFile->Read(pDestination, static_cast<std::uint32_t>(iSize)));
    }
    std::int64_t Seek(std::int64_t iOffset, int iWhence) override
    {
        // Any origin other than SEEK_CUR and SEEK_END leaves the offset absolute. For a clip of
        // 1000 bytes, -100 from the end gives 900, while +1 from the end gives 1001 and is refused
        // without moving the file. The end position itself, 1000, is allowed.
        std::int64_t iTarget = iOffset;
        if (iWhence == SEEK_CUR)
            iTarget += m_pFile->Tell();
        else if (iWhence == SEEK_END)
            iTarget += m_iSize;
        if (iTarget < 0 || iTarget > m_iSize)
            return -1;
        m_pFile->Seek(static_cast<std::int32_t>(iTarget), Sdk::FILE_SEEK_START);
        return m_pFile->IsGood() ? iTarget : -1;
    }
    std::int64_t Size() override { return m_iSize; }

private:
    std::unique_ptr<Sdk::CFileBase> m_pFile;
    std::int64_t m_iSize = 0;
};

bool IsWindowsMedia(const std::string& strName)
{
    // Only the part of the name that fits the file name buffer is looked at, in lower case, so
    // ".WMV" matches as well. The extension is found anywhere in that part, not just at its end.
    // The unsigned char parameter below keeps bytes above 127 from reaching tolower as negative
    // numbers.
    std::string strLower = strName.substr(0, CVideoPlayerDirectShow::FILE_NAME_BUFFER - 1);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* pcExtension : {".asf", ".wma", ".wmv"})
    {
        if (strLower.find(pcExtension) != std::string::npos)
            return true;
    }
    return false;
}

bool DShowTestVmr9()
{
    Log("Are WMR9 present : TESTING...");
    // The windowless renderer of this platform is always there.
    Log("Are WMR9 present : TESTING... OK");
    return true;
}

bool DShowInit(W::HWND hWindow, bool bStartCom)
{
    CDShow& dshow = DShow();
    dshow.m_bComStarted = false;
    Sdk::CLogBlock block(DShowLog(), "Init");
    dshow.m_hWindow = hWindow;
    Log("COM Init...");
    if (bStartCom)
    {
        if (DS::FAILED(DS::CoInitializeEx(nullptr, DS::COINIT_APARTMENTTHREADED)))
        {
            Log("Could not initialize COM");
            return false;
        }
        // Noted only once the start has succeeded, so DShowRelease does not call CoUninitialize
        // for a start that failed.
        dshow.m_bComStarted = true;
    }
    Log("COM Init... OK");
    Log("Are WMR9 present ?");
    if (!DShowTestVmr9())
    {
        Log("Could not find VMR9");
        return false;
    }
    Log("WMR9 OK !");
    Log("Init... OK");
    return true;
}

// Has an effect only on a paused or running clip, so repeated calls do nothing more.
void DShowStop()
{
    CDShow& dshow = DShow();
    if (!dshow.m_pGraph || (dshow.m_eState != DS::State_Paused && dshow.m_eState != DS::State_Running))
        return;
    dshow.m_pGraph->Stop();
    // The recorded state stays Stopped although the graph is paused next. IsPlaying therefore
    // answers false, and DShowResume can still run the cued graph again.
    dshow.m_eState = DS::State_Stopped;
    dshow.m_pGraph->Pause(); // the graph stays cued
}

// Drops the graph and puts the clip's fields back, which also works when there is no graph. The
// window, the sink, the loop flag, the file system and the log stay for the next clip.
void DShowClose()
{
    CDShow& dshow = DShow();
    if (dshow.m_pGraph)
    {
        dshow.m_pGraph->Stop();
        // Detached from the window first, so that a graph on its way out posts no more
        // notifications to it.
        dshow.m_pGraph->SetNotifyWindow(nullptr, 0, 0);
    }
    dshow.m_eState = DS::State_Stopped;
    dshow.m_bAudioOnly = true;
    dshow.m_pWindowless = nullptr;
    dshow.m_pGraph.reset();
    dshow.m_acFileName[0] = '\0';
    dshow.m_bClosed = true;
}

void DShowRelease()
{
    Sdk::CLogBlock block(DShowLog(), "Release");
    DShowStop();
    DShowClose();
    // COM is shut down last, after DShowClose has destroyed the graph that was built on it.
    if (DShow().m_bComStarted)
        DS::CoUninitialize();
    DShow().m_bComStarted = false;
}

DS::HRESULT DShowRenderFile(DS::CFilterGraph& graph, const std::string& strName, bool bWithAudio)
{
    CDShow& dshow = DShow();
    if (IsWindowsMedia(strName))
    {
        Log("Windows Media files are not supported");
        return DS::E_FAIL;
    }
    // A missing file system and a file that does not load both end as a null pointer, and so as
    // VFW_E_NOT_FOUND.
    std::unique_ptr<Sdk::CFileBase> pFile =
        dshow.m_pFileSystem ? dshow.m_pFileSystem->LoadFile(Sdk::CPath(strName), Sdk::FILE_READ, CLIP_READ_BUFFER)
                            : nullptr;
    DS::HRESULT hr = pFile ? graph.AddSourceFilter(std::make_unique<CFileClipSource>(std::move(pFile)), strName)
                           : DS::VFW_E_NOT_FOUND;
    if (DS::FAILED(hr))
    {
        Sdk::CLog::Printf(DShowLog(), "Filename: %s : Failed to add the source filter to the graph! ", strName.c_str());
        return hr;
    }
    // The audio renderer must be in the graph before rendering, which connects only to renderers
    // that are already there.
    if (bWithAudio)
        graph.AddAudioRenderer();
    // Unlike the original, the render result counts: a clip nothing can be
    // decoded from is a failure, not a silent success.
    hr = graph.RenderToExistingRenderers();
    // For a clip without sound the audio renderer stays unconnected and is taken out again. This
    // does not touch hr, so the caller still gets the result of the rendering.
    if (!graph.IsAudioConnected())
        graph.RemoveAudioRenderer();
    return hr;
}

DS::HRESULT DShowOpenGraph(const std::string& strName)
{
    CDShow& dshow = DShow();
    if (dshow.m_hWindow)
        W::UpdateWindow(dshow.m_hWindow);
    if (DS::FAILED(DS::CFilterGraph::Create(dshow.m_pGraph)))
    {
        Log("Could not Get the interface for DirectShow's GraphBuilder");
        return DS::E_FAIL;
    }
    // Failing to get a video renderer is logged but does not end the opening: m_pWindowless stays
    // null, and the clip then counts as audio only.
    if (DS::FAILED(dshow.m_pGraph->AddVideoRenderer(&dshow.m_pWindowless)))
        Log("Could not create the Video Mixing Renderer and add it to the graph");
    else
    {
        dshow.m_pWindowless->SetClippingWindow(dshow.m_hWindow);
        dshow.m_pWindowless->SetBorderColor(0);
        dshow.m_pWindowless->SetFrameSink(dshow.m_pSink);
    }
    const DS::HRESULT hr = DShowRenderFile(*dshow.m_pGraph, strName, true);
    if (DS::FAILED(hr))
    {
        Log("Failed to render the file to VMR9");
        return hr;
    }
    long lWidth = 0;
    long lHeight = 0;
    // The null test comes first because the next test calls through the pointer. A native size of
    // 640 x 480 makes it a video; 0 x 0 or no interface for the size makes it audio only.
    dshow.m_bAudioOnly = !dshow.m_pWindowless ||
                         dshow.m_pWindowless->GetNativeVideoSize(&lWidth, &lHeight) == DS::E_NOINTERFACE ||
                         (lWidth == 0 && lHeight == 0);
    // Set before Run, so that an event raised right at the start already has a window to go to.
    dshow.m_pGraph->SetNotifyWindow(dshow.m_hWindow, CVideoPlayerDirectShow::NOTIFY_MESSAGE, 0);
    W::RECT client{0, 0, 0, 0};
    // The picture is laid over the whole client area; OnWindowMessage does the same again when the
    // window moves or changes size.
    if (!dshow.m_bAudioOnly && dshow.m_hWindow && W::GetClientRect(dshow.m_hWindow, &client))
        dshow.m_pWindowless->SetVideoPosition(nullptr, &client);
    if (dshow.m_hWindow)
    {
        W::ShowWindow(dshow.m_hWindow, 1);
        W::UpdateWindow(dshow.m_hWindow);
    }
    dshow.m_pGraph->Run();
    dshow.m_eState = DS::State_Running;
    return hr;
}

DS::HRESULT DShowOpenClip()
{
    CDShow& dshow = DShow();
    // DShowOpenFile leaves the buffer empty when it is given no name.
    if (dshow.m_acFileName[0] == '\0')
        return DS::E_FAIL;
    dshow.m_bClosed = false;
    dshow.m_eState = DS::State_Stopped;
    const DS::HRESULT hr = DShowOpenGraph(dshow.m_acFileName);
    // A failure can leave a half-built graph behind; closing drops it and clears the file name
    // with it.
    if (DS::FAILED(hr))
        DShowClose();
    return hr;
}

DS::HRESULT DShowOpenFile(const std::string& strName)
{
    CDShow& dshow = DShow();
    // The old clip goes before the new name is copied, because DShowClose empties the name buffer.
    DShowStop();
    DShowClose();
    if (!strName.empty())
    {
        // One byte is kept for the terminator: a name of 300 characters is cut to 259.
        const std::size_t uiLength = std::min(strName.size(), CVideoPlayerDirectShow::FILE_NAME_BUFFER - 1);
        std::memcpy(dshow.m_acFileName, strName.data(), uiLength);
        dshow.m_acFileName[uiLength] = '\0';
    }
    return DShowOpenClip();
}

void DShowPause()
{
    CDShow& dshow = DShow();
    if (!dshow.m_pGraph || dshow.m_eState == DS::State_Stopped || dshow.m_eState == DS::State_Paused)
        return;
    // The state follows only when the graph accepts the call, so a refused pause still counts as
    // running.
    if (!DS::FAILED(dshow.m_pGraph->Pause()))
        dshow.m_eState = DS::State_Paused;
}

void DShowResume()
{
    CDShow& dshow = DShow();
    // Stopped is accepted as well as paused, since DShowStop leaves the graph cued and able to run
    // again.
    if (!dshow.m_pGraph || (dshow.m_eState != DS::State_Stopped && dshow.m_eState != DS::State_Paused))
        return;
    if (!DS::FAILED(dshow.m_pGraph->Run()))
        dshow.m_eState = DS::State_Running;
}

void DShowHandleGraphEvents()
{
    CDShow& dshow = DShow();
    long lCode = 0;
    // One notification can stand for several queued events, so the queue is emptied. DShowStop
    // keeps the graph, which lets the loop go on after it; event codes not handled below are
    // dropped.
    while (dshow.m_pGraph && dshow.m_pGraph->GetEvent(&lCode) == DS::S_OK)
    {
        if (lCode == DS::EC_ERRORABORT)
        {
            // A clip that cannot be decoded ends like one that is over.
            Sdk::CLog::Printf(DShowLog(), "Could not decode video clip %s", dshow.m_acFileName);
            DShowStop();
        }
        else if (lCode == DS::EC_COMPLETE)
        {
            if (dshow.m_bLoop)
            {
                // Looping moves the running graph back to the start, with a stop and a new run if
                // that fails. The recorded state stays Running throughout, so IsPlaying does not
                // drop between rounds.
                if (DS::FAILED(dshow.m_pGraph->SetPositionToStart()))
                {
                    dshow.m_pGraph->Stop();
                    dshow.m_pGraph->Run();
                }
            }
            else
                DShowStop();
        }
    }
}
} // namespace

// ---- CVideoPlayerDirectShow ----

void CVideoPlayerDirectShow::SetFrameSink(DirectShow::IFrameSink* pSink)
{
    DShow().m_pSink = pSink;
    // A clip that is already open switches to the new sink at once; otherwise the next one picks
    // it up.
    if (DShow().m_pWindowless)
        DShow().m_pWindowless->SetFrameSink(pSink);
}

DirectShow::IFrameSink* CVideoPlayerDirectShow::GetFrameSink()
{
    return DShow().m_pSink;
}

bool CVideoPlayerDirectShow::Init(const Sdk::CVideoPlayerInit& init)
{
    // The sources are tried in the order memory, node, file name, and one that fails lets the next
    // have its turn. Each attempt begins with Reset, so the name or node of a failed one is not
    // carried over.
    if (init.m_pMemorySource && OpenMemory(init.m_hWindow, init.m_pMemorySource, init.m_pLog))
        return true;
    if (!init.m_pFileSystem)
        return false;
    if (init.m_pNode && OpenNode(init.m_hWindow, init.m_pFileSystem, init.m_pNode, init.m_pLog))
        return true;
    return !init.m_strFileName.empty() && OpenFile(init.m_hWindow, init.m_pFileSystem, init.m_strFileName, init.m_pLog);
}

bool CVideoPlayerDirectShow::OpenMemory(Platform::Win32::HWND, const void*, Sdk::CLog* pLog)
{
    Reset();
    m_pLog = pLog;
    return false; // memory sources are not played
}

bool CVideoPlayerDirectShow::OpenNode(Platform::Win32::HWND hWindow, Sdk::CFileSystem* pFileSystem,
                                      const Sdk::CDataTree* pNode, Sdk::CLog* pLog)
{
    Reset();
    if (!pFileSystem || !pNode)
        return false;
    // Set before DShowInit, so that its messages already go to this player's log.
    DShow().m_pLog = pLog;
    if (!DShowInit(hWindow, true))
    {
        DShowRelease();
        return false;
    }
    m_pLog = pLog;
    m_pFileSystem = pFileSystem;
    m_pNode = pNode;
    return ReadSettings();
}

bool CVideoPlayerDirectShow::OpenFile(Platform::Win32::HWND hWindow, Sdk::CFileSystem* pFileSystem,
                                      const std::string& strName, Sdk::CLog* pLog)
{
    Reset();
    if (!pFileSystem || strName.empty())
        return false;
    DShow().m_pLog = pLog;
    if (!DShowInit(hWindow, true))
    {
        DShowRelease();
        return false;
    }
    m_pFileSystem = pFileSystem;
    // The node is null after Reset, so ReadSettings takes this name as it is and leaves the width
    // and height at 0.
    m_strFileName = strName;
    m_pLog = pLog;
    return ReadSettings();
}

// Clears the player's own fields but leaves the graph alone: a clip that is running plays on,
// without looping.
bool CVideoPlayerDirectShow::Reset()
{
    m_pFileSystem = nullptr;
    m_pNode = nullptr;
    m_pLog = nullptr;
    m_strFileName.clear();
    m_iWidth = 0;
    m_iHeight = 0;
    m_bLoop = false;
    // The machinery's flag too: a new clip never inherits the last one's loop.
    DShow().m_bLoop = false;
    return true;
}

bool CVideoPlayerDirectShow::ReadSettings()
{
    // Becomes true only at the very end, so every early return leaves a player that Play refuses.
    m_bOpened = false;
    if (m_pFileSystem)
    {
        if (m_pNode)
            m_strFileName = m_pNode->GetChildString("filename", "");
        // The name comes from data: it is opened only inside the game's folders.
        if (m_strFileName.empty() || !Sdk::IsSafeDataName(m_strFileName))
        {
            if (!m_strFileName.empty())
                Sdk::CLog::Printf(m_pLog, "Video clip %s is outside the data folders", m_strFileName.c_str());
            // Cleared so that GetFileName does not hand out the refused name.
            m_strFileName.clear();
            return false;
        }
        // Resolved only after the check above, which judges the name as the data gives it.
        m_strFileName = m_pFileSystem->GetFullPath(Sdk::CPath(m_strFileName)).ToString();
        if (m_strFileName.empty())
            return false;
    }
    if (m_pNode)
    {
        // The present size serves as the default, so a node without "size" changes nothing. The
        // casts below cut fractions: 640.9 becomes 640.
        const Sdk::Math::CVector2 vSize = m_pNode->GetChildVector2(
            "size", Sdk::Math::CVector2{static_cast<float>(m_iWidth), static_cast<float>(m_iHeight)});
        m_iWidth = static_cast<int>(vSize.x);
        m_iHeight = static_cast<int>(vSize.y);
    }
    m_bOpened = true;
    return true;
}

// The name and the opened flag are kept, so a later Play can build the graph anew.
void CVideoPlayerDirectShow::Release()
{
    DShowStop();
    DShowClose();
}

bool CVideoPlayerDirectShow::Update(float, bool)
{
    // What the graph's thread left for this thread: the new frame, the notification.
    if (DShow().m_pGraph)
        DShow().m_pGraph->Service();
    // False with or without a running clip; IsPlaying is the call that tells.
    return false;
}

bool CVideoPlayerDirectShow::Update(float fSeconds)
{
    return Update(fSeconds, false);
}

void CVideoPlayerDirectShow::SetLoop(bool bLoop)
{
    m_bLoop = bLoop;
    DShow().m_bLoop = bLoop;
}

bool CVideoPlayerDirectShow::Play()
{
    // The state belongs to the process, so a running clip of another player blocks this one too. A
    // paused clip does not: it is closed and replaced.
    if (!m_bOpened || DShow().m_eState == DS::State_Running)
        return false;
    // Copied at each Play, because another player may have put its own file system and log there
    // since this one was opened.
    DShow().m_pFileSystem = m_pFileSystem;
    DShow().m_pLog = m_pLog;
    Sdk::OutputDebugSeparator();
    // The separators are changed in a copy; m_strFileName keeps its form for GetFileName and the
    // log.
    std::string strName = m_strFileName;
    std::replace(strName.begin(), strName.end(), '/', '\\');
    const DS::HRESULT hr = DShowOpenFile(strName);
    Sdk::OutputDebugSeparator();
    if (DS::FAILED(hr))
    {
        // The owner sees the failure and moves on to its next clip.
        Sdk::CLog::Printf(DShowLog(), "Could not open video clip %s", m_strFileName.c_str());
        return false;
    }
    return true;
}

void CVideoPlayerDirectShow::Pause()
{
    DShowPause();
}

void CVideoPlayerDirectShow::Resume()
{
    DShowResume();
}

bool CVideoPlayerDirectShow::IsPlaying()
{
    // Paused counts as not playing, and a clip started by another player counts as playing.
    return DShow().m_eState == DS::State_Running;
}

bool CVideoPlayerDirectShow::OnWindowMessage(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage)
{
    CDShow& dshow = DShow();
    switch (uiMessage)
    {
    case WM_MOVE:
    case WM_SIZE:
        // Only the clip's own window moves the picture; messages for other windows pass by.
        if (hWindow == dshow.m_hWindow && !dshow.m_bAudioOnly && dshow.m_pWindowless)
        {
            W::RECT client{0, 0, 0, 0};
            if (hWindow && W::GetClientRect(hWindow, &client))
                dshow.m_pWindowless->SetVideoPosition(nullptr, &client);
        }
        break;
    case WM_PAINT:
        if (dshow.m_pWindowless && !dshow.m_bAudioOnly)
            dshow.m_pWindowless->RepaintVideo();
        break;
    case WM_DISPLAYCHANGE:
        if (dshow.m_pWindowless)
            dshow.m_pWindowless->DisplayModeChanged();
        break;
    case NOTIFY_MESSAGE:
        DShowHandleGraphEvents();
        break;
    default:
        break;
    }
    return false;
}

// ---- CVideoPlayerBink ----

bool CVideoPlayerBink::Init(const Sdk::CVideoPlayerInit& init)
{
    // Accepts only a record that is a CVideoPlayerBinkInit, and reads none of its fields.
    return Sdk::IsKindOf<Sdk::CVideoPlayerBinkInit>(&init);
}
