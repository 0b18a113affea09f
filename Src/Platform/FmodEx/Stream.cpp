/*
 * Decodes streamed audio ahead of playback through a ring of frames shared by one writer and one
 * reader. Fill decodes into the ring and publishes a running count of frames written; Read copies
 * frames out and publishes a running count of frames read, so neither needs a lock. The filler
 * object holds the feeds and calls Fill on them, from its own thread or from a direct FillAll,
 * until a feed is abandoned or Stop drops the list.
 */
#include "Platform/FmodEx/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

namespace FMOD
{
namespace
{
// Frames decoded per read of the decoder.
constexpr unsigned int FILL_FRAMES = 4096;

// Doubling keeps the size a power of two, which the index masks in Fill and Read rely on, provided
// BUFFER_FRAMES is one. If that were 1024, a rate of 44100 would want 22050 frames and go 2048,
// 4096, 8192, 16384, 32768.
std::uint64_t RingFrames(int iRate)
{
    const auto uiWanted = static_cast<std::uint64_t>(std::ceil(CStreamFeed::AHEAD_SECONDS * iRate));
    std::uint64_t uiFrames = 2 * std::uint64_t(CVoice::BUFFER_FRAMES);
    while (uiFrames < uiWanted)
        uiFrames *= 2;
    return uiFrames;
}
} // namespace

CStreamFeed::CStreamFeed(std::unique_ptr<CFrameReader> pDecoder, int iChannels, int iRate, bool bLooping)
    : m_pDecoder(std::move(pDecoder)), m_uiChannels(static_cast<unsigned int>(iChannels)),
      m_uiCapacity(RingFrames(iRate)), m_vfRing(m_uiCapacity * m_uiChannels), m_bLooping(bLooping)
{
}

void CStreamFeed::Fill()
{
    if (m_bRestart.load(std::memory_order_acquire))
    {
        m_pDecoder->Rewind();
        // The end mark is cleared before the restart request. The other way round, Starved could
        // see no request beside the old end mark and report the stream as over.
        m_bEnded.store(false, std::memory_order_relaxed);
        m_bRestart.store(false, std::memory_order_release);
    }
    if (m_bEnded.load(std::memory_order_relaxed))
        return;
    std::uint64_t uiWritten = m_uiWritten.load(std::memory_order_relaxed);
    bool bRewoundEmpty = false;
    for (;;)
    {
        // The acquire pairs with the release in Read, so a slot is overwritten only after its old
        // frames were copied out.
        const std::uint64_t uiFree = m_uiCapacity - (uiWritten - m_uiRead.load(std::memory_order_acquire));
        if (uiFree == 0)
            return;
        const std::uint64_t uiAt = uiWritten & (m_uiCapacity - 1);
        // One read must not run past the ring's end. With 32768 frames, position 30000 and 10000
        // free, it asks for 2768, and the next turn goes on at index 0.
        const auto uiWant =
            static_cast<unsigned int>(std::min<std::uint64_t>({uiFree, m_uiCapacity - uiAt, FILL_FRAMES}));
        const unsigned int uiGot = m_pDecoder->Read(m_vfRing.data() + uiAt * m_uiChannels, uiWant);
        if (uiGot > 0)
        {
            uiWritten += uiGot;
            m_uiWritten.store(uiWritten, std::memory_order_release);
            bRewoundEmpty = false;
            continue;
        }
        // A rewind that yields nothing again means there is nothing to loop.
        if (!m_bLooping || bRewoundEmpty || !m_pDecoder->Rewind())
        {
            m_bEnded.store(true, std::memory_order_release);
            return;
        }
        bRewoundEmpty = true;
    }
}

unsigned int CStreamFeed::Read(float* pfOut, unsigned int uiFrames)
{
    const std::uint64_t uiRead = m_uiRead.load(std::memory_order_relaxed);
    // May be less than asked for; the return value tells the caller how many frames of pfOut were
    // filled.
    const std::uint64_t uiHave = m_uiWritten.load(std::memory_order_acquire) - uiRead;
    const auto uiCopy = static_cast<unsigned int>(std::min<std::uint64_t>(uiFrames, uiHave));
    const std::uint64_t uiAt = uiRead & (m_uiCapacity - 1);
    const auto uiFirst = static_cast<unsigned int>(std::min<std::uint64_t>(uiCopy, m_uiCapacity - uiAt));
    std::memcpy(pfOut, m_vfRing.data() + uiAt * m_uiChannels, std::size_t(uiFirst) * m_uiChannels * sizeof(float));
    // The part that wrapped to the ring's start; zero bytes when the copy did not reach the end.
    std::memcpy(pfOut + std::size_t(uiFirst) * m_uiChannels, m_vfRing.data(),
                std::size_t(uiCopy - uiFirst) * m_uiChannels * sizeof(float));
    m_uiRead.store(uiRead + uiCopy, std::memory_order_release);
    return uiCopy;
}

bool CStreamFeed::Starved() const
{
    if (m_bRestart.load(std::memory_order_acquire) || !m_bEnded.load(std::memory_order_acquire))
        return true;
    // Frames written before the end was marked are readable now.
    return m_uiWritten.load(std::memory_order_acquire) != m_uiRead.load(std::memory_order_relaxed);
}

void CStreamFiller::Start(bool bThread)
{
    // A std::thread must be joined before it is assigned over, and with no thread running the flag
    // below can be set without the lock. The feeds of an earlier run are dropped too.
    Stop();
    m_bStop = false;
    if (!bThread)
        return;
    try
    {
        m_thread = std::thread([this] { Run(); });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the streams are filled on update() alone.
    }
}

void CStreamFiller::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Declared before the lock, so it is destroyed after it: feeds released here run their
    // destructors with the mutex free.
    std::vector<std::shared_ptr<CStreamFeed>> vpFeeds;
    std::lock_guard<std::mutex> lock(m_mutex);
    vpFeeds.swap(m_vpFeeds);
}

void CStreamFiller::Add(std::shared_ptr<CStreamFeed> pFeed)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vpFeeds.push_back(std::move(pFeed));
    }
    m_wake.notify_all();
}

void CStreamFiller::FillAll()
{
    std::lock_guard<std::mutex> fill(m_fillMutex);
    std::vector<std::shared_ptr<CStreamFeed>> vpFeeds;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vpFeeds.erase(std::remove_if(m_vpFeeds.begin(), m_vpFeeds.end(),
                                       [](const std::shared_ptr<CStreamFeed>& pFeed) { return pFeed->Abandoned(); }),
                        m_vpFeeds.end());
        // Decoding works on a copy, so Add waits only for the copying, and the shared pointers
        // keep each feed alive meanwhile.
        vpFeeds = m_vpFeeds;
    }
    for (const std::shared_ptr<CStreamFeed>& pFeed : vpFeeds)
        pFeed->Fill();
}

void CStreamFiller::Run()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // With no feeds the thread sleeps until Add or Stop wakes it; otherwise only a stop
            // cuts the period short.
            if (m_vpFeeds.empty())
                m_wake.wait(lock, [this] { return m_bStop || !m_vpFeeds.empty(); });
            else
                m_wake.wait_for(lock, FILL_PERIOD, [this] { return m_bStop; });
            if (m_bStop)
                return;
        }
        // Called with m_mutex released, because FillAll locks it itself.
        FillAll();
    }
}
} // namespace FMOD
