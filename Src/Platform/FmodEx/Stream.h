#pragma once

// Streams are decoded ahead of the mixer: each streamed play has a feed, a
// ring of decoded frames that one filler at a time writes (the system's
// stream thread, unless FMOD_INIT_STREAM_FROM_UPDATE, and every update())
// and the mixer only copies from, without a lock. A ring that runs dry plays silence in place until the
// decoder catches up; nothing of the stream is skipped or repeated.

#include "Platform/FmodEx/Mixer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace FMOD
{
class CStreamFeed
{
public:
    // Decoded ahead: about this long of the stream, whatever its rate.
    static constexpr double AHEAD_SECONDS = 0.5;

    CStreamFeed(std::unique_ptr<CFrameReader> pDecoder, int iChannels, int iRate, bool bLooping);

    // ---- The filler's side ----
    // Decodes until the ring is full or the stream ends; a looping stream
    // starts over at its end (a change of its loop mode is heard from the
    // next end the decoder reaches).
    void Fill();
    bool Abandoned() const { return m_bAbandoned; }

    // ---- The mixer's side ----
    unsigned int Read(float* pfOut, unsigned int uiFrames);
    // Nothing to read now, but more is coming.
    bool Starved() const;
    void SetLooping(bool bLooping) { m_bLooping = bLooping; }
    // After the end: the decoder starts over.
    void Restart() { m_bRestart = true; }
    void Abandon() { m_bAbandoned = true; }

private:
    std::unique_ptr<CFrameReader> m_pDecoder;
    unsigned int m_uiChannels;
    std::uint64_t m_uiCapacity; // frames, a power of two
    std::vector<float> m_vfRing;
    std::atomic<std::uint64_t> m_uiWritten{0}; // frames ever written / read
    std::atomic<std::uint64_t> m_uiRead{0};
    std::atomic<bool> m_bEnded{false};
    std::atomic<bool> m_bLooping;
    std::atomic<bool> m_bRestart{false};
    std::atomic<bool> m_bAbandoned{false};
};

// A streamed play's reader: it only copies from its feed.
class CFeedReader : public CFrameReader
{
public:
    explicit CFeedReader(std::shared_ptr<CStreamFeed> pFeed) : m_pFeed(std::move(pFeed)) {}
    ~CFeedReader() override { m_pFeed->Abandon(); }
    unsigned int Read(float* pfOut, unsigned int uiFrames) override { return m_pFeed->Read(pfOut, uiFrames); }
    bool Rewind() override
    {
        m_pFeed->Restart();
        return true;
    }
    bool Starved() const override { return m_pFeed->Starved(); }
    void SetLooping(bool bLooping) override { m_pFeed->SetLooping(bLooping); }

private:
    std::shared_ptr<CStreamFeed> m_pFeed;
};

// A system's filler: the feeds of its playing streams, filled every
// FILL_PERIOD on a thread of its own (if started with one) and on each
// update().
class CStreamFiller
{
public:
    static constexpr std::chrono::milliseconds FILL_PERIOD{5};

    ~CStreamFiller() { Stop(); }
    void Start(bool bThread);
    // Joins the thread and lets every feed go.
    void Stop();
    // A new feed, filled once already; the filler keeps it until its reader goes.
    void Add(std::shared_ptr<CStreamFeed> pFeed);
    void FillAll();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<CStreamFeed>> m_vpFeeds;
    bool m_bStop = false;
    std::thread m_thread;
    std::mutex m_fillMutex; // one filler at a time writes the rings
};
} // namespace FMOD
