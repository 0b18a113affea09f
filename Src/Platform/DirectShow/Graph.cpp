/*
 * Decodes an AVI or MPEG clip with FFmpeg on one streaming thread and plays it against a clock.
 * Stream loops over ReadAhead, which reads a packet and turns it into queued RGBA pictures or
 * ring-buffered sound, and Present, which moves due pictures to the latest frame and queues the
 * end event. FillAudio empties the ring from the sound output's callback and, by counting what it
 * hands over, drives the clock. The caller adds renderers, then a source, connects them with
 * RenderToExistingRenderers, and calls Run; Service carries pictures and notifications back to its
 * thread. One mutex in CState guards what these threads share, and it is released around reading,
 * decoding and outside callbacks.
 */
#include "Platform/DirectShow/DirectShow.h"

#include "Platform/FmodEx/FmodEx.h"
#include "Platform/Win32/MessagePump.h"

// FFmpeg's headers declare plain C functions without their own linkage guard; without this block
// the linker would look for C++ mangled names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace DirectShow
{
namespace
{
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr int AUDIO_RATE = 48000;
constexpr int IO_BUFFER = 32768;
// Bounds what a clip can make the player allocate: a 4096 x 4096 RGBA picture is 64 MB, exactly
// the whole of VIDEO_AHEAD_BYTES, so one picture of the largest size still fits the budget.
constexpr int MAX_VIDEO_SIDE = 4096;
// Reading ahead goes by time for both streams, since a muxer may put the
// sound of a time well after its pictures (ffmpeg's program stream up to
// 0.7 s): it goes on while either stream has less than it wants ahead.
constexpr double VIDEO_WANTED_SECONDS = 0.5;
// 24000 frames, half a second, so the sound is wanted as far ahead as VIDEO_WANTED_SECONDS asks of
// the pictures.
constexpr std::size_t AUDIO_WANTED_FRAMES = AUDIO_RATE / 2;
// However far apart the streams lie, decoded frames waiting for their time
// reach no further ahead and hold no more than this.
constexpr double VIDEO_AHEAD_SECONDS = 2.0;
constexpr std::size_t VIDEO_AHEAD_BYTES = 64u * 1024u * 1024u;
constexpr std::size_t AUDIO_AHEAD_FRAMES = AUDIO_RATE; // one second
// Room for the read-ahead plus the largest decoded block.
constexpr std::size_t AUDIO_RING_FRAMES = AUDIO_AHEAD_FRAMES + 65536;
// Below this much decoded sound, pictures that are not key frames are skipped.
constexpr std::size_t AUDIO_LOW_FRAMES = AUDIO_RATE / 10;
// Short, because with the wall clock nothing signals the moment a queued picture falls due; the
// streaming thread has to wake and look.
constexpr std::chrono::milliseconds IDLE_WAIT(5);
// Run waits at most this long for the first picture before the clock starts.
constexpr std::chrono::milliseconds PREROLL_LIMIT(1000);
// A late frame is still shown when no picture has been shown for this long.
constexpr double MAX_PICTURE_GAP = 0.5;
// The only containers the game's clips come in; nothing else is even probed.
constexpr const char* CLIP_FORMATS = "avi,mpeg";

// Atomic, since callers and the streaming thread touch these without a graph's mutex.
std::atomic<int> s_iApartments{0};
std::atomic<long long> s_iVideoDecodeDelayUs{0};

// A clip reads only its own bytes: whatever it names inside (playlists,
// references, segments) is refused.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Decoded stereo audio waiting for the sound output, in a ring made once:
// the output's callback takes from it without freeing anything.
class CAudioRing
{
public:
    // Before this the capacity is 0; Push and Pop then move nothing and never reach a division by
    // zero.
    void Allocate() { m_vfSamples.assign(2 * AUDIO_RING_FRAMES, 0.0f); }
    std::size_t Frames() const { return m_uiFrames; }
    // The read position may stay where it is, as Push writes relative to it.
    void Clear() { m_uiFrames = 0; }
    // What does not fit is dropped.
    void Push(const float* pfFrames, std::size_t uiFrames)
    {
        const std::size_t uiCapacity = m_vfSamples.size() / 2;
        uiFrames = std::min(uiFrames, uiCapacity - m_uiFrames);
        for (std::size_t i = 0; i < uiFrames; ++i)
        {
            // The write position is derived, not stored: with a capacity of 10, reading at 8 and 3
            // frames held, the next frame goes to (8 + 3) % 10 = 1.
            const std::size_t uiAt = (m_uiRead + m_uiFrames + i) % uiCapacity;
            m_vfSamples[2 * uiAt] = pfFrames[2 * i];
            m_vfSamples[2 * uiAt + 1] = pfFrames[2 * i + 1];
        }
        m_uiFrames += uiFrames;
    }
    // Frames copied out (all of them with a null pfOut: skipped).
    std::size_t Pop(float* pfOut, std::size_t uiFrames)
    {
        const std::size_t uiCapacity = m_vfSamples.size() / 2;
        uiFrames = std::min(uiFrames, m_uiFrames);
        for (std::size_t i = 0; pfOut && i < uiFrames; ++i)
        {
            const std::size_t uiAt = (m_uiRead + i) % uiCapacity;
            pfOut[2 * i] = m_vfSamples[2 * uiAt];
            pfOut[2 * i + 1] = m_vfSamples[2 * uiAt + 1];
        }
        if (uiCapacity > 0)
            m_uiRead = (m_uiRead + uiFrames) % uiCapacity;
        // The count returned may be less than asked for; the caller fills the rest with silence.
        m_uiFrames -= uiFrames;
        return uiFrames;
    }

private:
    std::vector<float> m_vfSamples;
    std::size_t m_uiRead = 0;
    std::size_t m_uiFrames = 0;
};

// The reader libavformat calls for more bytes. IClipSource reports the end as 0, but libavformat
// expects AVERROR_EOF there, and a failed read has to become one of its own error codes.
int ReadSource(void* pOpaque, std::uint8_t* pBuffer, int iSize)
{
    const int iRead = static_cast<IClipSource*>(pOpaque)->Read(pBuffer, iSize);
    if (iRead == 0)
        return AVERROR_EOF;
    return iRead < 0 ? AVERROR(EIO) : iRead;
}

// AVSEEK_SIZE is a question for the total size and must not move the position. AVSEEK_FORCE is
// only a hint and is masked off, so that the source sees a plain fseek origin.
std::int64_t SeekSource(void* pOpaque, std::int64_t iOffset, int iWhence)
{
    auto* pSource = static_cast<IClipSource*>(pOpaque);
    if (iWhence & AVSEEK_SIZE)
        return pSource->Size();
    return pSource->Seek(iOffset, iWhence & ~AVSEEK_FORCE);
}

// The caller owns the context returned. Each failure gives null, and avcodec_free_context accepts
// the null left by a failed allocation.
AVCodecContext* OpenDecoder(AVStream* pStream)
{
    const AVCodec* pCodec = avcodec_find_decoder(pStream->codecpar->codec_id);
    if (!pCodec)
        return nullptr;
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    if (!pContext || avcodec_parameters_to_context(pContext, pStream->codecpar) < 0 ||
        avcodec_open2(pContext, pCodec, nullptr) < 0)
    {
        avcodec_free_context(&pContext);
        return nullptr;
    }
    return pContext;
}

// The frame's time counted from the stream's own start: with a time base of 1/90000, a start of
// 45000 and a stamp of 135000 the result is 1.0 s. Program streams commonly start above zero, and
// the clip's clock starts at 0. A frame without a stamp counts as time 0.
double SecondsOf(const AVFrame* pFrame, const AVStream* pStream)
{
    std::int64_t iPts = pFrame->best_effort_timestamp;
    if (iPts == AV_NOPTS_VALUE)
        return 0.0;
    if (pStream->start_time != AV_NOPTS_VALUE)
        iPts -= pStream->start_time;
    return double(iPts) * av_q2d(pStream->time_base);
}
} // namespace

void CFilterGraph::SetVideoDecodeDelay(double dSeconds)
{
    // Held in whole microseconds: 0.05 s becomes 50000, and a negative delay becomes none.
    s_iVideoDecodeDelayUs = static_cast<long long>(std::max(0.0, dSeconds) * 1e6);
}

// Nested calls each add one and each need a CoUninitialize; Create refuses to make a graph while
// the count is 0.
HRESULT CoInitializeEx(void*, unsigned int)
{
    ++s_iApartments;
    return S_OK;
}

void CoUninitialize()
{
    if (s_iApartments > 0)
        --s_iApartments;
}

// All of a graph's state, shared by the caller's thread, the streaming thread and the output's
// callback. The stream indices, decoders and output pointers are set before the streaming thread
// starts. From then on the streaming thread does the reading and decoding without the lock, while
// queues, clock, flags and events change under m_mutex.
struct CFilterGraph::CState
{
    using CClock = std::chrono::steady_clock;

    ~CState() { CloseCodecs(); }

    // ---- Streaming thread ----
    void Stream();
    // Takes the lock held and gives it back held, but lets go of it in between, so anything read
    // from the state before the call may have changed after it.
    bool ReadAhead(std::unique_lock<std::mutex>& lock);
    void DecodePacket(AVCodecContext* pDecoder, const AVPacket* pPacket, bool bVideo);
    void TakeVideoFrame();
    void TakeAudioFrame();
    void Present();
    void Restart();
    // The video is late against the clock: decoding skips to the next key frame.
    bool IsLate(double dTime, double dDuration) const;

    // The clip's clock: the audio the sound output has taken while it plays
    // one, else the wall clock.
    double Now() const
    {
        // 24000 frames taken mean 0.5 s. The channel is set before the streaming thread starts and
        // cleared after it has ended, so a clip does not change clocks halfway. The lock must be
        // held here and in the helpers below.
        if (m_pOutputChannel)
            return double(m_uiAudioTaken) / AUDIO_RATE;
        return m_dClockBase +
               (m_bClockRunning ? std::chrono::duration<double>(CClock::now() - m_started).count() : 0.0);
    }
    // The first picture and the first sound it plays with (or all there is,
    // or all the read-ahead holds) are decoded: the clock may start.
    bool IsCued() const
    {
        const bool bPicture = m_iVideoStream < 0 || !m_videoQueue.empty() || m_uiPresented > 0;
        const bool bSound = m_iAudioStream < 0 || m_audio.Frames() >= AUDIO_LOW_FRAMES;
        // The end of data and a full read-ahead count as cued too: a clip with less than a tenth
        // of a second of sound would otherwise keep Run waiting for its whole preroll limit.
        return m_bEndOfData || m_bAheadFull || (bPicture && bSound);
    }
    void StartClock()
    {
        // Running twice must not restart the count: with a base of 2 s and 3 s run since, a new
        // m_started would throw the clock from 5 s back to 2 s.
        if (m_bClockRunning)
            return;
        m_started = CClock::now();
        m_bClockRunning = true;
    }
    void StopClock()
    {
        // The time run so far is folded into the base before the flag falls, since Now stops
        // adding it afterwards. A second call changes nothing.
        m_dClockBase = Now();
        m_bClockRunning = false;
    }
    void Queue(long lEvent)
    {
        // The flag is one for all waiting events: two events queued between two Service calls are
        // announced by a single message, so its receiver has to call GetEvent until it returns
        // E_ABORT.
        m_events.push_back(lEvent);
        m_bNotifyPending = true;
    }
    void StartAudio();
    void StopAudio();
    void CloseCodecs();

    // Not recursive: a method that locks it must not be called by code already holding it.
    std::mutex m_mutex;
    std::condition_variable m_wake;

    // The I/O context keeps a raw pointer to this object. As a member it is destroyed after the
    // destructor's body has closed the codecs and the container, so it outlives them.
    std::unique_ptr<IClipSource> m_pSource;
    AVFormatContext* m_pFormat = nullptr;
    AVIOContext* m_pIo = nullptr;
    int m_iVideoStream = -1;
    int m_iAudioStream = -1;
    AVCodecContext* m_pVideoDecoder = nullptr;
    AVCodecContext* m_pAudioDecoder = nullptr;
    SwsContext* m_pScaler = nullptr;
    SwrContext* m_pResampler = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    bool m_bVideoRenderer = false;
    bool m_bAudioRenderer = false;

    std::thread m_thread;
    bool m_bQuit = false;
    EFilterState m_eState = State_Stopped;
    bool m_bRestart = false;
    bool m_bEndOfData = false;
    bool m_bAheadFull = false;  // the read-ahead holds all it may
    bool m_bAheadCut = false;   // and once cut a sound still wanted
    // Left at this huge value, the end lies beyond any decoded time, and sound is wanted until the
    // data runs out.
    double m_dAudioEnd = 1e300; // the sound stream's end, where the container gives it
    bool m_bEnded = false;
    int m_iDecodeErrors = 0;
    std::uint64_t m_uiDecodedFrames = 0;
    double m_dMediaEnd = 0.0;

    double m_dClockBase = 0.0;
    CClock::time_point m_started;
    bool m_bClockRunning = false;

    std::deque<CVideoFrame> m_videoQueue;
    CVideoFrame m_latest;
    // Numbers the pictures from 1 and is not reset by a restart. Service compares it with
    // m_uiDelivered to see whether there is something new for the sink.
    std::uint64_t m_uiPresented = 0;
    std::uint64_t m_uiDelivered = 0;

    CAudioRing m_audio;                // interleaved stereo at AUDIO_RATE
    std::uint64_t m_uiAudioFrames = 0; // decoded since the start
    std::uint64_t m_uiAudioTaken = 0;  // handed to the sound output since the start
    bool m_bSkipToKey = false;
    double m_dVideoDecodeCost = 0.0; // wall seconds the last video packet took
    double m_dShownTime = 0.0;
    std::uint64_t m_uiDroppedFrames = 0;
    FMOD::System* m_pOutput = nullptr;
    FMOD::Sound* m_pOutputSound = nullptr;
    FMOD::Channel* m_pOutputChannel = nullptr;

    std::deque<long> m_events;
    bool m_bNotifyPending = false;
    bool m_bNotifySet = false;
    Platform::Win32::HWND m_hNotifyWindow = nullptr;
    Platform::Win32::UINT m_uiNotifyMessage = 0;
    Platform::Win32::LPARAM m_lNotifyParam = 0;
};

namespace
{
// The audio renderer's sound: it plays what the streaming thread decoded.
FMOD_RESULT FillAudio(FMOD::Sound* pSound, void* pData, unsigned int uiLength)
{
    // Stays null when the output asks for data before StartAudio has attached the state; the whole
    // buffer is then silence.
    void* pUser = nullptr;
    pSound->getUserData(&pUser);
    auto* pfOut = static_cast<float*>(pData);
    const std::size_t uiSamples = uiLength / sizeof(float);
    auto* pState = static_cast<CFilterGraph::CState*>(pUser);
    std::size_t uiCopied = 0;
    if (pState)
    {
        std::lock_guard<std::mutex> lock(pState->m_mutex);
        if (pState->m_eState == State_Running)
        {
            // Audio decoded too late for its time is skipped: the sound stays
            // on the clock, which is this very count.
            const std::uint64_t uiQueuedFrom = pState->m_uiAudioFrames - pState->m_audio.Frames();
            if (uiQueuedFrom < pState->m_uiAudioTaken)
                pState->m_audio.Pop(nullptr, std::size_t(pState->m_uiAudioTaken - uiQueuedFrom));
            uiCopied = 2 * pState->m_audio.Pop(pfOut, uiSamples / 2);
            // The count grows by what was asked for, not by what the ring could give, so the
            // clip's clock goes on through a gap in the sound. If 48000 frames are decoded, 10000
            // of them queued and 40000 taken, the queue begins at frame 38000, and 2000 frames are
            // skipped first. While paused nothing is counted and the clock stands still.
            pState->m_uiAudioTaken += uiSamples / 2;
        }
        // Room in the ring may be just what the streaming thread is waiting for.
        pState->m_wake.notify_all();
    }
    // Covers a short ring, a paused graph and a missing state alike; the output would otherwise
    // play whatever the buffer held.
    std::fill(pfOut + uiCopied, pfOut + uiSamples, 0.0f);
    return FMOD_OK;
}
} // namespace

// Decoders go first, then the container, then the I/O context the container reads through. No
// other thread may be using them by now.
void CFilterGraph::CState::CloseCodecs()
{
    avcodec_free_context(&m_pVideoDecoder);
    avcodec_free_context(&m_pAudioDecoder);
    sws_freeContext(m_pScaler);
    m_pScaler = nullptr;
    swr_free(&m_pResampler);
    av_frame_free(&m_pFrame);
    av_packet_free(&m_pPacket);
    avformat_close_input(&m_pFormat);
    if (m_pIo)
    {
        // With custom I/O, closing the container leaves this context to its owner, and freeing the
        // context does not free its buffer. The buffer is taken from the context because
        // libavformat may have replaced the one it was given.
        av_freep(&m_pIo->buffer);
        avio_context_free(&m_pIo);
    }
}

// Each way out without a channel leaves m_pOutputChannel null, which makes Now use the wall clock
// and TakeAudioFrame drop its samples. Call it without the lock, since creating or playing the
// sound may run FillAudio, which takes it.
void CFilterGraph::CState::StartAudio()
{
    if (m_iAudioStream < 0 || !m_bAudioRenderer || m_pOutputChannel)
        return;
    m_pOutput = FMOD::System::GetDefaultOutput();
    // A system that plays into nothing takes no sound: its count of sound
    // taken would hold the clip's clock still. The wall clock runs instead.
    if (!m_pOutput || (!m_pOutput->HasRealOutput() && !FMOD::System::IsMemoryOutput()))
    {
        m_pOutput = nullptr;
        return;
    }
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.numchannels = 2;
    info.defaultfrequency = AUDIO_RATE;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    info.pcmreadcallback = &FillAudio;
    if (m_pOutput->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM, &info, &m_pOutputSound) != FMOD_OK)
    {
        m_pOutputSound = nullptr;
        return;
    }
    // Attached before playSound, so that the playing sound finds its graph.
    m_pOutputSound->setUserData(this);
    if (m_pOutput->playSound(FMOD_CHANNEL_FREE, m_pOutputSound, false, &m_pOutputChannel) != FMOD_OK)
        m_pOutputChannel = nullptr;
}

// Called without the lock: the mixer may be inside FillAudio.
void CFilterGraph::CState::StopAudio()
{
    // Released only while the system that made it is still the default output; otherwise the
    // pointers are merely forgotten.
    if (m_pOutputSound && FMOD::System::GetDefaultOutput() == m_pOutput)
        m_pOutputSound->release();
    m_pOutputSound = nullptr;
    m_pOutputChannel = nullptr;
    m_pOutput = nullptr;
}

void CFilterGraph::CState::TakeVideoFrame()
{
    AVStream* pStream = m_pFormat->streams[m_iVideoStream];
    const AVFrame* pFrame = m_pFrame;
    // Checked for each frame, although RenderToExistingRenderers checked the stream, because the
    // size can change in the middle of a stream.
    if (pFrame->width <= 0 || pFrame->height <= 0 || pFrame->width > MAX_VIDEO_SIDE || pFrame->height > MAX_VIDEO_SIDE)
    {
        ++m_iDecodeErrors;
        return;
    }
    // Keeps the same scaler while size and format stay the same, and replaces it when they change.
    m_pScaler =
        sws_getCachedContext(m_pScaler, pFrame->width, pFrame->height, AVPixelFormat(pFrame->format), pFrame->width,
                             pFrame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_pScaler)
    {
        ++m_iDecodeErrors;
        return;
    }
    CVideoFrame frame;
    frame.m_iWidth = pFrame->width;
    frame.m_iHeight = pFrame->height;
    frame.m_dTime = SecondsOf(pFrame, pStream);
    // 25 pictures a second when the container gives no rate. At 30000/1001 a picture lasts about
    // 0.033 s.
    double dDuration = 0.04;
    if (pStream->avg_frame_rate.num > 0 && pStream->avg_frame_rate.den > 0)
        dDuration = 1.0 / av_q2d(pStream->avg_frame_rate);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The media ends when its last picture's time is over, not when that picture appears, so
        // Present does not report completion too early. TakeAudioFrame raises the same value, and
        // the longer stream decides.
        m_dMediaEnd = std::max(m_dMediaEnd, frame.m_dTime + dDuration);
        ++m_uiDecodedFrames;
        if (IsLate(frame.m_dTime, dDuration))
        {
            m_bSkipToKey = true;
            // Its time is over: not even converted, unless the picture has
            // stood still too long.
            if (m_uiPresented > 0 && Now() - m_dShownTime < MAX_PICTURE_GAP)
            {
                ++m_uiDroppedFrames;
                return;
            }
        }
    }
    // Resizing and converting happen outside the lock, so that neither the output's callback nor
    // Service has to wait for them. Rows are packed at width * 4 bytes, as CVideoFrame promises.
    frame.m_vRgba.resize(std::size_t(frame.m_iWidth) * std::size_t(frame.m_iHeight) * 4u);
    std::uint8_t* apDestination[4] = {frame.m_vRgba.data(), nullptr, nullptr, nullptr};
    const int aiStride[4] = {frame.m_iWidth * 4, 0, 0, 0};
    sws_scale(m_pScaler, pFrame->data, pFrame->linesize, 0, pFrame->height, apDestination, aiStride);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_videoQueue.push_back(std::move(frame));
    m_wake.notify_all();
}

void CFilterGraph::CState::TakeAudioFrame()
{
    const AVFrame* pFrame = m_pFrame;
    // Built from the first frame decoded and kept until Restart frees it.
    if (!m_pResampler)
    {
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, 2);
        AVChannelLayout inLayout{}; // the copy frees what the target held first
        // Some streams give a channel count but no layout; the usual layout for that count stands
        // in, with at least one channel.
        if (av_channel_layout_copy(&inLayout, &pFrame->ch_layout) < 0 || inLayout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&inLayout, std::max(1, pFrame->ch_layout.nb_channels));
        const bool bMono = inLayout.nb_channels == 1;
        int iResult = swr_alloc_set_opts2(&m_pResampler, &outLayout, AV_SAMPLE_FMT_FLT, AUDIO_RATE, &inLayout,
                                          AVSampleFormat(pFrame->format), pFrame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inLayout);
        // Mono goes to both sides at its own level (the default centre mix
        // would take 3 dB off).
        const double adMonoToBoth[2] = {1.0, 1.0};
        // The matrix has to be set between allocating and initialising the resampler.
        if (iResult >= 0 && bMono)
            iResult = swr_set_matrix(m_pResampler, adMonoToBoth, 1);
        if (iResult < 0 || swr_init(m_pResampler) < 0)
        {
            swr_free(&m_pResampler);
            ++m_iDecodeErrors;
            return;
        }
    }
    // An upper limit, not the exact count; iConverted says how much was written, and just that
    // much is counted and pushed. 1024 samples at 44100 Hz come to about 1115 at AUDIO_RATE.
    const int iOut = swr_get_out_samples(m_pResampler, pFrame->nb_samples);
    if (iOut <= 0)
        return;
    std::vector<float> vfOut(std::size_t(iOut) * 2u);
    std::uint8_t* apOut[1] = {reinterpret_cast<std::uint8_t*>(vfOut.data())};
    const int iConverted = swr_convert(m_pResampler, apOut, iOut,
                                       const_cast<const std::uint8_t**>(pFrame->extended_data), pFrame->nb_samples);
    if (iConverted <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_uiDecodedFrames;
    // Counted even when nothing is pushed, as ReadAhead and the end of the media go by this
    // number: 144000 frames put the sound's end at 3.0 s.
    m_uiAudioFrames += std::uint64_t(iConverted);
    m_dMediaEnd = std::max(m_dMediaEnd, double(m_uiAudioFrames) / AUDIO_RATE);
    // Without an output the audio only keeps its time.
    if (m_pOutputChannel)
        m_audio.Push(vfOut.data(), std::size_t(iConverted));
    m_wake.notify_all();
}

// Runs without the lock; the Take methods lock for themselves. A null packet drains the decoder,
// which afterwards accepts no more data until Restart flushes it.
void CFilterGraph::CState::DecodePacket(AVCodecContext* pDecoder, const AVPacket* pPacket, bool bVideo)
{
    const long long iDelayUs = s_iVideoDecodeDelayUs;
    if (bVideo && pPacket && iDelayUs > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(iDelayUs));
    // A packet the decoder refuses is counted and passed over, and playback goes on with the next.
    if (avcodec_send_packet(pDecoder, pPacket) < 0)
    {
        ++m_iDecodeErrors;
        return;
    }
    // One packet may give no frame, one or several; a negative result means that the decoder wants
    // more data, has ended or has failed.
    while (avcodec_receive_frame(pDecoder, m_pFrame) >= 0)
    {
        if (bVideo)
            TakeVideoFrame();
        else
            TakeAudioFrame();
        av_frame_unref(m_pFrame);
    }
}

// Reads and decodes one packet when the queues have room; false when there
// was nothing to do.
bool CFilterGraph::CState::ReadAhead(std::unique_lock<std::mutex>& lock)
{
    const double dNow = Now();
    const double dAudioEnd = double(m_uiAudioFrames) / AUDIO_RATE;
    const std::size_t uiFrameBytes =
        m_videoQueue.empty() ? 1 : std::max<std::size_t>(1, m_videoQueue.front().m_vRgba.size());
    const double dVideoAhead = m_videoQueue.empty() ? 0.0 : m_videoQueue.back().m_dTime - dNow;
    // The byte limit becomes a number of pictures by the size of the first one queued: 1280 x 720
    // RGBA takes 3686400 bytes, so 18 fit. At least one is allowed whatever its size.
    const bool bVideoFull = m_videoQueue.size() >= std::max<std::size_t>(1, VIDEO_AHEAD_BYTES / uiFrameBytes) ||
                            dVideoAhead >= VIDEO_AHEAD_SECONDS;
    const bool bVideoWanted = m_iVideoStream >= 0 && dVideoAhead < VIDEO_WANTED_SECONDS;
    const bool bAudioWanted = m_iAudioStream >= 0 && m_audio.Frames() < AUDIO_WANTED_FRAMES && dAudioEnd < m_dAudioEnd;
    // With pictures 0.6 s ahead and 20000 frames of sound, the pictures suffice but the sound does
    // not, so reading goes on. It ends when the sound reaches 24000 frames or a limit is hit, such
    // as pictures 2 s ahead.
    m_bAheadFull = bVideoFull || m_audio.Frames() >= AUDIO_AHEAD_FRAMES || (!bVideoWanted && !bAudioWanted);
    if (m_bEndOfData || m_bAheadFull)
    {
        if (bVideoFull && bAudioWanted && !m_bAheadCut)
        {
            // The sound comes too late and is skipped; said once a clip.
            m_bAheadCut = true;
            std::fprintf(stderr,
                         "Warning: video: reading ahead stops at %.0f s or %zu MB of pictures before the clip's "
                         "sound; the sound comes late and is skipped\n",
                         VIDEO_AHEAD_SECONDS, VIDEO_AHEAD_BYTES >> 20);
        }
        return false;
    }
    // Decoding a picture must neither finish after its time nor let the
    // sound run dry while it takes.
    const bool bRunning = m_eState == State_Running;
    const bool bAudioLow = bRunning && m_pOutputChannel && m_audio.Frames() < AUDIO_LOW_FRAMES;
    // Copied while the lock is still held, for use after it is released.
    const bool bSkipToKey = m_bSkipToKey;
    const double dDecodeCost = m_dVideoDecodeCost;
    lock.unlock();
    const int iRead = av_read_frame(m_pFormat, m_pPacket);
    if (iRead < 0)
    {
        // The end (or an unreadable rest): drain the decoders.
        if (m_pVideoDecoder)
            DecodePacket(m_pVideoDecoder, nullptr, true);
        if (m_pAudioDecoder)
            DecodePacket(m_pAudioDecoder, nullptr, false);
        lock.lock();
        // Set after draining, under the lock: Service may call Present at any moment, and must not
        // see the end of the data before the last frames are queued.
        m_bEndOfData = true;
        return true;
    }
    if (m_pPacket->stream_index == m_iVideoStream && m_pVideoDecoder)
    {
        const bool bKey = (m_pPacket->flags & AV_PKT_FLAG_KEY) != 0;
        const AVStream* pStream = m_pFormat->streams[m_iVideoStream];
        // The decoding stamp stands in for a missing presentation stamp; with neither, the packet
        // is not judged by time.
        const std::int64_t iStamp = m_pPacket->pts != AV_NOPTS_VALUE ? m_pPacket->pts : m_pPacket->dts;
        const bool bStamped = iStamp != AV_NOPTS_VALUE;
        const double dTime = bStamped
                                 ? double(iStamp - (pStream->start_time != AV_NOPTS_VALUE ? pStream->start_time : 0)) *
                                       av_q2d(pStream->time_base)
                                 : 0.0;
        // Judged by when decoding would finish: at 5.00 s with a last cost of 0.06 s, a picture
        // due at 5.04 s is too late, one due at 5.07 s is not.
        const bool bTooLate = bRunning && bStamped && dTime < dNow + dDecodeCost;
        // The sound runs dry only while it is still interleaved with the
        // picture; a sound track that has ended starves nothing.
        const bool bStarving = bAudioLow && bStamped && dAudioEnd > dTime - 1.0;
        // Key frames are decoded however late, since they are where a skip ends. As for starving,
        // sound that ended at 10 s no longer holds back a picture at 12 s, because 10 is not above
        // 12 - 1.
        if (!bKey && (bSkipToKey || bStarving || bTooLate))
        {
            // The frames after a skipped one need it: all go until a key frame.
            std::lock_guard<std::mutex> skip(m_mutex);
            m_bSkipToKey = true;
            ++m_uiDroppedFrames;
        }
        else
        {
            if (bSkipToKey)
            {
                // Start afresh from the key frame the late video skipped to.
                avcodec_flush_buffers(m_pVideoDecoder);
                std::lock_guard<std::mutex> skip(m_mutex);
                m_bSkipToKey = false;
            }
            // The cost covers conversion to RGBA as well as decoding, and serves as the estimate
            // for the next packet.
            const auto started = CClock::now();
            DecodePacket(m_pVideoDecoder, m_pPacket, true);
            const double dCost = std::chrono::duration<double>(CClock::now() - started).count();
            std::lock_guard<std::mutex> cost(m_mutex);
            m_dVideoDecodeCost = dCost;
        }
    }
    else if (m_pPacket->stream_index == m_iAudioStream && m_pAudioDecoder)
        DecodePacket(m_pAudioDecoder, m_pPacket, false);
    // Reached by packets of streams nobody plays too; each packet holds a reference that must be
    // given back before the next read.
    av_packet_unref(m_pPacket);
    lock.lock();
    return true;
}

// With a duration of 0.04 s a picture due at 1.00 s is late once the clock is past 1.04 s. The
// caller holds the lock, as Now needs it.
bool CFilterGraph::CState::IsLate(double dTime, double dDuration) const
{
    return m_eState == State_Running && dTime + dDuration < Now();
}

// Called with the lock held, from the streaming thread and from Service, so that whichever comes
// first shows the picture.
void CFilterGraph::CState::Present()
{
    if (m_eState != State_Running)
        return;
    const double dNow = Now();
    // All pictures due are taken and the last one stays: with 1.00, 1.04 and 1.08 queued at 1.05
    // s, the one at 1.04 becomes the latest and 1.08 waits.
    while (!m_videoQueue.empty() && m_videoQueue.front().m_dTime <= dNow)
    {
        m_latest = std::move(m_videoQueue.front());
        m_videoQueue.pop_front();
        m_latest.m_uiNumber = ++m_uiPresented;
        m_dShownTime = dNow;
    }
    // Waiting for m_dMediaEnd lets sound that outlasts the pictures play out. If nothing was
    // decoded there is no end to wait for. m_bEnded keeps the event from being queued again on
    // each pass.
    if (m_bEndOfData && m_videoQueue.empty() && !m_bEnded && (dNow >= m_dMediaEnd || m_uiDecodedFrames == 0))
    {
        m_bEnded = true;
        // Nothing at all could be decoded: the clip is broken, not finished.
        Queue(m_uiDecodedFrames == 0 ? EC_ERRORABORT : EC_COMPLETE);
    }
}

// Runs on the streaming thread without the lock. Flushing discards frames from the old position
// and lets drained decoders take data again; freeing the resampler drops the samples it still
// holds.
void CFilterGraph::CState::Restart()
{
    av_seek_frame(m_pFormat, -1, 0, AVSEEK_FLAG_BACKWARD);
    if (m_pVideoDecoder)
        avcodec_flush_buffers(m_pVideoDecoder);
    if (m_pAudioDecoder)
        avcodec_flush_buffers(m_pAudioDecoder);
    swr_free(&m_pResampler);
}

void CFilterGraph::CState::Stream()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bQuit)
    {
        if (m_bRestart)
        {
            // Cleared before the lock is released, so a request that arrives during the seek is
            // kept and leads to another restart.
            m_bRestart = false;
            lock.unlock();
            Restart();
            lock.lock();
            // The old queues and counts go in one locked step. Left over, an old picture's time or
            // audio count would be measured against a clock that is back at 0.
            m_videoQueue.clear();
            m_audio.Clear();
            m_bEndOfData = false;
            m_bAheadFull = false;
            m_bEnded = false;
            m_bSkipToKey = false;
            m_uiAudioFrames = 0;
            m_uiAudioTaken = 0;
            m_dMediaEnd = 0.0;
            m_dClockBase = 0.0;
            m_started = CClock::now();
            continue;
        }
        // A paused graph stays cued: it decodes ahead, it only presents nothing.
        if (m_eState == State_Stopped)
        {
            // Nothing is decoded while stopped; Run, a seek or the destructor wakes the thread,
            // and the loop then checks everything anew.
            m_wake.wait(lock);
            continue;
        }
        const bool bWorked = ReadAhead(lock);
        Present();
        if (!bWorked)
            m_wake.wait_for(lock, IDLE_WAIT);
    }
}

// ---- CFilterGraph ----

CFilterGraph::CFilterGraph() : m_pState(std::make_unique<CState>()) {}

// Quitting is flagged under the lock, so that the thread cannot miss it between its test and its
// wait. The thread is joined before StopAudio clears the output pointers it reads, and the sound
// is released before CState closes the codecs.
CFilterGraph::~CFilterGraph()
{
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mutex);
        m_pState->m_bQuit = true;
    }
    m_pState->m_wake.notify_all();
    if (m_pState->m_thread.joinable())
        m_pState->m_thread.join();
    m_pState->StopAudio();
}

HRESULT CFilterGraph::Create(std::unique_ptr<CFilterGraph>& pGraph)
{
    if (s_iApartments <= 0)
        return CO_E_NOTINITIALIZED;
    // The constructor is private, out of reach of make_unique. On failure the caller's pointer is
    // left as it was.
    pGraph.reset(new CFilterGraph());
    return S_OK;
}

// The graph owns the renderer and hands out the same one on each call. It has to be added before
// RenderToExistingRenderers, which looks at the flag.
HRESULT CFilterGraph::AddVideoRenderer(CVideoRenderer** ppRenderer)
{
    if (!ppRenderer)
        return E_POINTER;
    if (!m_pVideoRenderer)
        m_pVideoRenderer.reset(new CVideoRenderer(*this));
    m_pState->m_bVideoRenderer = true;
    *ppRenderer = m_pVideoRenderer.get();
    return S_OK;
}

HRESULT CFilterGraph::AddAudioRenderer()
{
    m_pState->m_bAudioRenderer = true;
    return S_OK;
}

void CFilterGraph::RemoveAudioRenderer()
{
    // Looked at when streams are connected and at the first Run; sound that is already playing
    // goes on.
    m_pState->m_bAudioRenderer = false;
}

HRESULT CFilterGraph::AddSourceFilter(std::unique_ptr<IClipSource> pSource, const std::string& strName)
{
    CState& state = *m_pState;
    if (!pSource)
        return E_POINTER;
    if (state.m_pFormat)
        return E_UNEXPECTED;
    state.m_pSource = std::move(pSource);
    // Must come from FFmpeg's allocator, as libavformat may free or replace the buffer itself.
    auto* pBuffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER));
    state.m_pIo =
        pBuffer ? avio_alloc_context(pBuffer, IO_BUFFER, 0, state.m_pSource.get(), &ReadSource, nullptr, &SeekSource)
                : nullptr;
    if (!state.m_pIo)
    {
        av_free(pBuffer);
        return E_FAIL;
    }
    // Allocated here rather than by avformat_open_input, because the I/O context, the flag and the
    // refusal of nested files must be in place before the first byte is read.
    state.m_pFormat = avformat_alloc_context();
    if (!state.m_pFormat)
        return E_FAIL;
    state.m_pFormat->pb = state.m_pIo;
    state.m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    state.m_pFormat->io_open = &RefuseNestedOpen;
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "format_whitelist", CLIP_FORMATS, 0);
    // The name is the game's, not a location: the demuxer gets none.
    (void)strName;
    const int iOpened = avformat_open_input(&state.m_pFormat, "", nullptr, &pOptions);
    // Opening replaces the dictionary with the options it did not use, so it is freed whether
    // opening worked or not.
    av_dict_free(&pOptions);
    if (iOpened < 0)
        return VFW_E_INVALID_FILE_FORMAT; // the context is freed on failure
    // Reads some packets ahead to learn the streams' parameters, which a program stream does not
    // list in a header.
    if (avformat_find_stream_info(state.m_pFormat, nullptr) < 0)
        return VFW_E_INVALID_FILE_FORMAT;
    return S_OK;
}

// Keeps the rule the other methods rely on: a stream index is 0 or more exactly when its decoder
// is open. A stream that cannot be decoded gets -1, and one usable stream is enough to succeed.
HRESULT CFilterGraph::RenderToExistingRenderers()
{
    CState& state = *m_pState;
    if (!state.m_pFormat)
        return VFW_E_NOT_FOUND;
    if (state.m_bVideoRenderer)
    {
        state.m_iVideoStream = av_find_best_stream(state.m_pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (state.m_iVideoStream >= 0)
        {
            const AVCodecParameters* pParams = state.m_pFormat->streams[state.m_iVideoStream]->codecpar;
            if (pParams->width > 0 && pParams->width <= MAX_VIDEO_SIDE && pParams->height > 0 &&
                pParams->height <= MAX_VIDEO_SIDE)
                state.m_pVideoDecoder = OpenDecoder(state.m_pFormat->streams[state.m_iVideoStream]);
        }
        if (!state.m_pVideoDecoder)
            state.m_iVideoStream = -1;
    }
    if (state.m_bAudioRenderer)
    {
        state.m_iAudioStream = av_find_best_stream(state.m_pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (state.m_iAudioStream >= 0)
        {
            const AVStream* pStream = state.m_pFormat->streams[state.m_iAudioStream];
            state.m_pAudioDecoder = OpenDecoder(state.m_pFormat->streams[state.m_iAudioStream]);
            // A duration of 480000 in units of 1/48000 s puts the end at 10 s, after which
            // ReadAhead no longer asks for sound.
            if (pStream->duration != AV_NOPTS_VALUE && pStream->duration > 0)
                state.m_dAudioEnd = double(pStream->duration) * av_q2d(pStream->time_base);
        }
        if (!state.m_pAudioDecoder)
            state.m_iAudioStream = -1;
    }
    if (state.m_iVideoStream < 0 && state.m_iAudioStream < 0)
        return VFW_E_CANNOT_RENDER;
    state.m_pFrame = av_frame_alloc();
    state.m_pPacket = av_packet_alloc();
    // Made once here, so that the output's callback does not allocate.
    state.m_audio.Allocate();
    return state.m_pFrame && state.m_pPacket ? S_OK : E_FAIL;
}

bool CFilterGraph::IsAudioConnected() const
{
    return m_pState->m_iAudioStream >= 0;
}

bool CFilterGraph::IsVideoConnected() const
{
    return m_pState->m_iVideoStream >= 0;
}

HRESULT CFilterGraph::Run()
{
    CState& state = *m_pState;
    // The frame is allocated when streams are connected, so its absence means there is nothing to
    // play.
    if (!state.m_pFrame)
        return VFW_E_NOT_FOUND;
    if (!state.m_thread.joinable())
    {
        // The output is opened first, without the lock. The graph then counts as paused, so the
        // new thread decodes while FillAudio gives silence and counts nothing.
        state.StartAudio();
        {
            std::lock_guard<std::mutex> lock(state.m_mutex);
            state.m_eState = State_Paused;
        }
        state.m_thread = std::thread([&state] { state.Stream(); });
    }
    {
        std::unique_lock<std::mutex> lock(state.m_mutex);
        if (state.m_eState == State_Stopped)
            state.m_eState = State_Paused;
        state.m_wake.notify_all();
        // The clock starts with the first picture ready, as a cued graph does.
        state.m_wake.wait_for(lock, PREROLL_LIMIT, [&state] { return state.IsCued() || state.m_bQuit; });
        // Also reached when the wait timed out: a clip that is slow to decode starts without its
        // first picture. State and clock change under one lock, so no thread sees a running graph
        // with a stopped clock.
        state.m_eState = State_Running;
        state.StartClock();
    }
    if (state.m_pOutputChannel)
        state.m_pOutputChannel->setPaused(false);
    state.m_wake.notify_all();
    return S_OK;
}

HRESULT CFilterGraph::Pause()
{
    CState& state = *m_pState;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // The position is frozen and kept, and Run continues from it.
        state.StopClock();
        state.m_eState = State_Paused;
    }
    if (state.m_pOutputChannel)
        state.m_pOutputChannel->setPaused(true);
    state.m_wake.notify_all();
    return S_OK;
}

HRESULT CFilterGraph::Stop()
{
    // Pause takes the lock itself, so it has to come before the lock here. The position and the
    // decoded data stay; going back to the start takes SetPositionToStart.
    Pause();
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    m_pState->m_eState = State_Stopped;
    return S_OK;
}

EFilterState CFilterGraph::GetState() const
{
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    return m_pState->m_eState;
}

HRESULT CFilterGraph::SetPositionToStart()
{
    CState& state = *m_pState;
    // Looping needs a source that can seek; the seek callback given in AddSourceFilter marks the
    // I/O context so.
    if (!state.m_pFormat || (state.m_pFormat->pb && !(state.m_pFormat->pb->seekable & AVIO_SEEKABLE_NORMAL)))
        return E_FAIL;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // Only a request: the streaming thread does the seek, since it may be in the middle of
        // reading the container.
        state.m_bRestart = true;
        state.m_bEnded = false;
    }
    state.m_wake.notify_all();
    return S_OK;
}

double CFilterGraph::GetCurrentPosition() const
{
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    // The clock in seconds, not the time of the picture shown; it runs on past the end until the
    // graph is paused or stopped.
    return m_pState->Now();
}

HRESULT CFilterGraph::SetNotifyWindow(Platform::Win32::HWND hWindow, Platform::Win32::UINT uiMessage,
                                      Platform::Win32::LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    // Message 0 turns notification off. An event queued meanwhile stays pending and is announced
    // by the first Service after a message is set.
    m_pState->m_bNotifySet = uiMessage != 0;
    m_pState->m_hNotifyWindow = hWindow;
    m_pState->m_uiNotifyMessage = uiMessage;
    m_pState->m_lNotifyParam = lParam;
    return S_OK;
}

HRESULT CFilterGraph::GetEvent(long* plCode)
{
    if (!plCode)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    if (m_pState->m_events.empty())
        return E_ABORT;
    *plCode = m_pState->m_events.front();
    m_pState->m_events.pop_front();
    return S_OK;
}

void CFilterGraph::Service()
{
    CState& state = *m_pState;
    CVideoFrame frame;
    bool bPost = false;
    Platform::Win32::HWND hWindow = nullptr;
    Platform::Win32::UINT uiMessage = 0;
    Platform::Win32::LPARAM lParam = 0;
    // Without a sink m_uiDelivered stays behind, so a sink set later gets the latest picture at
    // the next Service.
    IFrameSink* pSink = m_pVideoRenderer ? m_pVideoRenderer->m_pSink : nullptr;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        // Presenting here too: a frame shows on time however long decoding takes.
        state.Present();
        if (pSink && state.m_uiPresented != state.m_uiDelivered)
        {
            // Copied, not moved, because RepaintVideo may need the same picture again.
            frame = state.m_latest;
            state.m_uiDelivered = state.m_uiPresented;
        }
        if (state.m_bNotifyPending && state.m_bNotifySet)
        {
            state.m_bNotifyPending = false;
            bPost = true;
            hWindow = state.m_hNotifyWindow;
            uiMessage = state.m_uiNotifyMessage;
            lParam = state.m_lNotifyParam;
        }
    }
    // Called after the lock is released: a sink that calls back into the graph would otherwise
    // block on the mutex its own thread holds. Number 0 marks a frame that was never filled.
    if (pSink && frame.m_uiNumber != 0)
        pSink->OnVideoFrame(frame);
    if (bPost)
        Platform::Win32::PostMessageA(hWindow, uiMessage, 0, lParam);
}

// ---- CVideoRenderer ----

HRESULT CVideoRenderer::SetClippingWindow(Platform::Win32::HWND hWindow)
{
    m_hWindow = hWindow;
    return S_OK;
}

HRESULT CVideoRenderer::SetBorderColor(std::uint32_t uiColor)
{
    m_uiBorderColor = uiColor;
    return S_OK;
}

HRESULT CVideoRenderer::GetNativeVideoSize(long* plWidth, long* plHeight) const
{
    if (!plWidth || !plHeight)
        return E_POINTER;
    const CFilterGraph::CState& state = *m_graph.m_pState;
    // A connected video stream has an open decoder, so the pointer needs no test of its own.
    if (state.m_iVideoStream < 0)
        return E_NOINTERFACE;
    *plWidth = state.m_pVideoDecoder->width;
    *plHeight = state.m_pVideoDecoder->height;
    return S_OK;
}

HRESULT CVideoRenderer::SetVideoPosition(const Platform::Win32::RECT*, const Platform::Win32::RECT* pDestination)
{
    // The source rectangle is ignored, and a null destination keeps the previous one.
    if (pDestination)
        m_destination = *pDestination;
    return S_OK;
}

// Works while paused as well. m_uiDelivered is left alone, so a newer picture still reaches the
// sink through Service.
HRESULT CVideoRenderer::RepaintVideo()
{
    CFilterGraph::CState& state = *m_graph.m_pState;
    CVideoFrame frame;
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        frame = state.m_latest;
    }
    if (m_pSink && frame.m_uiNumber != 0)
        m_pSink->OnVideoFrame(frame);
    return S_OK;
}

HRESULT CVideoRenderer::DisplayModeChanged()
{
    return S_OK;
}

void CVideoRenderer::SetFrameSink(IFrameSink* pSink)
{
    // Not owned, and null ends delivery. Service and RepaintVideo read it without the lock, so it
    // belongs to the thread that calls them, and the sink must live until it is replaced.
    m_pSink = pSink;
}
} // namespace DirectShow
