#pragma once

// The media graph the kit's video player drives, on libavformat/libavcodec.
// A graph holds one source (a clip read through an IClipSource), the video
// renderer (windowless: it keeps the latest frame as RGBA for whoever shows
// it) and the audio renderer (it plays through the sound library's output).
// Running a graph starts its streaming thread, which decodes ahead, presents
// frames at their time on the graph's clock and queues the graph's events.
// The clock is the audio the sound output has taken when the clip plays
// sound, else the wall clock; it starts once the first picture is decoded.
// Video decoded too late for the clock is dropped (skipping to the next key
// frame), audio decoded too late is skipped, so a clip that decodes slower
// than real time still ends on time with sound and picture together.
//
// A clip is read only through its IClipSource, only as AVI or MPEG program
// stream, and any file or address it names inside is refused.
//
// What crosses back to the caller's thread does so in Service(): the new
// frame goes to the frame sink, and a pending event is announced by posting
// the notify message to the notify window (a null window posts it to the
// thread's queue).

#include "Platform/Win32/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace FMOD
{
class System;
}

namespace DirectShow
{
using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = static_cast<HRESULT>(0x8004022Fu);
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);

inline bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// Graph events.
constexpr long EC_COMPLETE = 1;
constexpr long EC_ERRORABORT = 3;

// Graph states.
enum EFilterState : int
{
    State_Stopped = 0,
    State_Paused = 1,
    State_Running = 2,
};

// The apartment the graph objects live in: counted, like the system's.
HRESULT CoInitializeEx(void* pReserved, unsigned int uiFlags);
void CoUninitialize();
constexpr unsigned int COINIT_APARTMENTTHREADED = 0x2;

// The bytes of a clip; used only by the graph's streaming thread once given.
class IClipSource
{
public:
    virtual ~IClipSource() = default;
    // Bytes read, 0 at the end, negative on error.
    virtual int Read(std::uint8_t* pBuffer, int iSize) = 0;
    // The new position, negative on error; iWhence as fseek.
    virtual std::int64_t Seek(std::int64_t iOffset, int iWhence) = 0;
    virtual std::int64_t Size() = 0;
};

struct CVideoFrame
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    // Rows of m_iWidth RGBA pixels, top row first.
    std::vector<std::uint8_t> m_vRgba;
    double m_dTime = 0.0;
    std::uint64_t m_uiNumber = 0;
};

// Receives the frames the video renderer presents, on the thread that calls
// the graph's Service or the renderer's RepaintVideo.
class IFrameSink
{
public:
    virtual ~IFrameSink() = default;
    virtual void OnVideoFrame(const CVideoFrame& frame) = 0;
};

class CFilterGraph;

// The windowless video renderer of a graph.
class CVideoRenderer
{
public:
    HRESULT SetClippingWindow(Platform::Win32::HWND hWindow);
    HRESULT SetBorderColor(std::uint32_t uiColor);
    // E_NOINTERFACE when no video stream reaches the renderer.
    HRESULT GetNativeVideoSize(long* plWidth, long* plHeight) const;
    HRESULT SetVideoPosition(const Platform::Win32::RECT* pSource, const Platform::Win32::RECT* pDestination);
    // Hands the current frame to the sink again.
    HRESULT RepaintVideo();
    HRESULT DisplayModeChanged();

    void SetFrameSink(IFrameSink* pSink);
    const Platform::Win32::RECT& GetVideoPosition() const { return m_destination; }

private:
    friend class CFilterGraph;
    explicit CVideoRenderer(CFilterGraph& graph) : m_graph(graph) {}

    CFilterGraph& m_graph;
    Platform::Win32::HWND m_hWindow = nullptr;
    std::uint32_t m_uiBorderColor = 0;
    Platform::Win32::RECT m_destination{0, 0, 0, 0};
    IFrameSink* m_pSink = nullptr;
};

class CFilterGraph
{
public:
    ~CFilterGraph();
    CFilterGraph(const CFilterGraph&) = delete;
    CFilterGraph& operator=(const CFilterGraph&) = delete;

    // Fails before CoInitializeEx.
    static HRESULT Create(std::unique_ptr<CFilterGraph>& pGraph);
    // Process-wide test instrumentation: every video packet takes at least
    // this long to decode, as on a machine too slow for the clip.
    static void SetVideoDecodeDelay(double dSeconds);

    // ---- Building ----
    HRESULT AddVideoRenderer(CVideoRenderer** ppRenderer);
    // The audio renderer plays on the sound library's default output; without
    // one the audio is decoded and dropped at its pace.
    HRESULT AddAudioRenderer();
    void RemoveAudioRenderer();
    // Opens the container; VFW_E_INVALID_FILE_FORMAT for data it cannot read.
    HRESULT AddSourceFilter(std::unique_ptr<IClipSource> pSource, const std::string& strName);
    // Connects the source's streams to the renderers in the graph; fails
    // when no stream can be decoded to one of them.
    HRESULT RenderToExistingRenderers();
    bool IsAudioConnected() const;
    bool IsVideoConnected() const;

    // ---- Control ----
    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();
    EFilterState GetState() const;
    // Seeks back to the start; the graph keeps its state.
    HRESULT SetPositionToStart();
    double GetCurrentPosition() const;

    // ---- Events ----
    HRESULT SetNotifyWindow(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage,
                            Platform::Win32::LPARAM lParam);
    // The next queued event without waiting; E_ABORT when there is none.
    HRESULT GetEvent(long* plCode);

    // On the caller's thread: the new frame to the sink, the pending notification to the window.
    void Service();

    struct CState;

private:
    friend class CVideoRenderer;
    CFilterGraph();

    std::unique_ptr<CState> m_pState;
    std::unique_ptr<CVideoRenderer> m_pVideoRenderer;
};
} // namespace DirectShow
