#pragma once

#include "GC2Client/TcpSSLTransport.h"
#include "GC2Client/TcpTransport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GC2Client
{
// Leaves the bytes a vector grows by as they are: a frame's bytes are written
// over at once, so zeroing them first would pass over every payload twice.
template <class T> struct UninitializedAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = UninitializedAllocator<U>;
    };

    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Length-prefixed framing over a stream transport T: each frame is a 4-byte
// big-endian payload length N followed by N payload bytes. At most one write
// and one read are outstanding at any time. A payload is framed as it is
// sent, into the last of the queued blocks that one write takes each (up to
// MAX_WRITE_BYTES, a larger frame alone); when no write is in flight, an
// Update writes the oldest block, and each of its payloads is reported sent
// (OnSent) once that write completes. A written block serves later frames, so
// that a burst of frames does not take its memory from the system each time.
// An Update delivers the frames that have arrived, up to
// MAX_FRAMES_PER_UPDATE. A payload is only written to a connection that was
// open when it was queued: when the connection is lost or closed, the frames
// in flight and the queue are reported as failed (OnSendFailed), oldest
// first, by the next Update.
template <class T> class SizePrefixedProtocol : public T
{
public:
    template <class... Args> explicit SizePrefixedProtocol(Args&&... args) : T(std::forward<Args>(args)...) {}

    bool Start() override { return true; }

    // Called just before the transport is destroyed.
    bool Stop() override
    {
        this->GetIoService().stop();
        return T::Stop();
    }

    void BeginReading() override
    {
        // Usually called from OnConnected, inside a poll: only clear a stopped state.
        if (this->GetIoService().stopped())
        {
            this->GetIoService().restart();
        }
        StartReading();
    }

    std::uint8_t* QueuePayload(std::size_t uiSize) override
    {
        // Queued while closed or connecting, a request would reach the next
        // connection ahead of its login: it fails at the next Update instead.
        // So does a payload whose length does not fit the header.
        if (!this->IsOpen() || uiSize > UINT32_MAX)
        {
            m_lstFailed.emplace_back(uiSize, '\0');
            return reinterpret_cast<std::uint8_t*>(m_lstFailed.back().data());
        }
        return QueueFrame(uiSize);
    }

    // A new connection starts with an empty queue: what was queued for the
    // previous one is reported as failed, never written to this one.
    void Connect(const std::string& strHost, const std::string& strPort) override
    {
        FailPendingPayloads();
        ResetFraming();
        T::Connect(strHost, strPort);
    }

    void Close() override
    {
        T::Close();
        FailPendingPayloads();
        ResetFraming();
    }

    void Update() override
    {
        ReleaseIdleBlocks();
        this->GetIoService().restart();
        // A write held back by the last Update completed before anything this
        // poll finds (a peer's close after reading the frame, say).
        this->RunDeferredWrite();
        m_uiFramesRead = 0;
        if (m_bReadPaused)
        {
            m_bReadPaused = false;
            ContinueReading();
        }
        this->GetIoService().poll();
        WriteQueuedFrames();
        ReportFailedPayloads();
    }

    void StartReading() override
    {
        m_bReading = true;
        m_bReadPaused = false;
        if (this->IsOpen() && !m_bReadInFlight)
        {
            ReadHeader();
        }
    }

    void StopReading() override { m_bReading = false; }

    std::size_t GetBufferCapacity() const override
    {
        std::size_t uiCapacity = m_strReadBuffer.capacity();
        for (const auto* pBlocks : {&m_lstInFlight, &m_lstQueued, &m_lstSpare})
        {
            for (const FrameBlock& block : *pBlocks)
            {
                uiCapacity += block.Capacity();
            }
        }
        return uiCapacity;
    }

private:
    static constexpr std::size_t HEADER_SIZE = 4;

    // Frames one after another, as one write takes them.
    struct FrameBlock
    {
        std::size_t Capacity() const { return vBytes.capacity() + vFrameEnds.capacity() * sizeof(std::size_t); }

        std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>> vBytes;
        // Where each frame ends in the bytes.
        std::vector<std::size_t> vFrameEnds;
    };

    void ResetFraming()
    {
        m_bReadInFlight = false;
        m_bReadPaused = false;
        ReleaseLargeBuffer(m_strReadBuffer);
        // A closed connection keeps no more than one emptied block.
        ReleaseSpareBlocks();
    }

    // Only between frames: a buffer in use by an operation stays.
    template <class TBuffer> static void ReleaseLargeBuffer(TBuffer& buffer)
    {
        if (buffer.capacity() > MAX_KEPT_BUFFER_BYTES)
        {
            TBuffer().swap(buffer);
        }
    }

    // Appends the frame to the last queued block, or to a block of its own
    // when that one cannot take it within MAX_WRITE_BYTES (a larger frame goes
    // alone): the blocks are the writes the queue leaves in.
    std::uint8_t* QueueFrame(std::size_t uiPayloadSize)
    {
        const std::size_t uiFrameSize = HEADER_SIZE + uiPayloadSize;
        if (m_lstQueued.empty() || m_lstQueued.back().vBytes.size() + uiFrameSize > MAX_WRITE_BYTES)
        {
            QueueEmptyBlock(uiFrameSize);
        }
        FrameBlock& block = m_lstQueued.back();
        const std::size_t uiStart = block.vBytes.size();
        if (uiStart + uiFrameSize > block.vBytes.capacity())
        {
            // Doubled, but never past a write: a block stays small enough to keep.
            block.vBytes.reserve(
                std::max(uiStart + uiFrameSize, std::min(2 * block.vBytes.capacity(), MAX_WRITE_BYTES)));
        }
        block.vBytes.resize(uiStart + uiFrameSize);
        block.vFrameEnds.push_back(block.vBytes.size());
        std::uint8_t* pucFrame = block.vBytes.data() + uiStart;
        const auto uiLength = static_cast<std::uint32_t>(uiPayloadSize);
        pucFrame[0] = static_cast<std::uint8_t>(uiLength >> 24);
        pucFrame[1] = static_cast<std::uint8_t>(uiLength >> 16);
        pucFrame[2] = static_cast<std::uint8_t>(uiLength >> 8);
        pucFrame[3] = static_cast<std::uint8_t>(uiLength);
        return pucFrame + HEADER_SIZE;
    }

    // An emptied block when one is kept, unless the frame is larger than any
    // kept block (its block is released once written).
    void QueueEmptyBlock(std::size_t uiFrameSize)
    {
        if (m_lstSpare.empty() || uiFrameSize > MAX_BUSY_BLOCK_BYTES)
        {
            m_lstQueued.emplace_back();
            m_lstQueued.back().vBytes.reserve(uiFrameSize);
            return;
        }
        m_lstQueued.splice(m_lstQueued.end(), m_lstSpare, std::prev(m_lstSpare.end()));
    }

    // The first block of blocks is done with: kept empty for the next frames,
    // unless it grew past the bound of a block kept while busy.
    void RecycleFirstBlock(std::list<FrameBlock>& lstBlocks)
    {
        FrameBlock& block = lstBlocks.front();
        if (block.vBytes.capacity() > MAX_BUSY_BLOCK_BYTES ||
            block.vFrameEnds.capacity() * sizeof(std::size_t) > MAX_KEPT_BUFFER_BYTES)
        {
            lstBlocks.pop_front();
            return;
        }
        block.vBytes.clear();
        block.vFrameEnds.clear();
        m_lstSpare.splice(m_lstSpare.end(), lstBlocks, lstBlocks.begin());
    }

    void ReleaseSpareBlocks()
    {
        while (m_lstSpare.size() > 1)
        {
            m_lstSpare.pop_front();
        }
        if (!m_lstSpare.empty() && m_lstSpare.front().vBytes.capacity() > MAX_KEPT_BUFFER_BYTES)
        {
            m_lstSpare.clear();
        }
        m_uiIdleUpdates = 0;
    }

    // The blocks a burst left are kept while frames come; once
    // IDLE_UPDATES_BEFORE_RELEASE Updates in a row found nothing to write, one is.
    void ReleaseIdleBlocks()
    {
        if (!m_lstQueued.empty() || !m_lstInFlight.empty())
        {
            m_uiIdleUpdates = 0;
        }
        else if (m_lstSpare.size() > 1 && ++m_uiIdleUpdates >= IDLE_UPDATES_BEFORE_RELEASE)
        {
            ReleaseSpareBlocks();
        }
    }

    void WriteQueuedFrames()
    {
        if (!m_lstInFlight.empty() || m_lstQueued.empty())
        {
            return;
        }
        if (!this->IsOpen())
        {
            // The connection went without our Close (it failed while connecting).
            FailPendingPayloads();
            return;
        }
        m_lstInFlight.splice(m_lstInFlight.end(), m_lstQueued, m_lstQueued.begin());
        this->AsyncWriteAll(boost::asio::buffer(m_lstInFlight.front().vBytes),
                            [this](const boost::system::error_code& errorCode, std::size_t uiWritten)
                            { OnFramesWritten(errorCode, uiWritten); });
    }

    void OnFramesWritten(const boost::system::error_code& errorCode, std::size_t uiWritten)
    {
        // On failure the frames are still in flight when the connection
        // closes, so they are reported as failed with the queue.
        if (m_lstInFlight.empty() || !CompletedInFull(errorCode, uiWritten, m_lstInFlight.front().vBytes.size()))
        {
            return;
        }
        const std::size_t uiFrames = m_lstInFlight.front().vFrameEnds.size();
        RecycleFirstBlock(m_lstInFlight);
        for (std::size_t i = 0; i < uiFrames; ++i)
        {
            this->RaiseSent();
        }
    }

    // The frames in flight and every queued frame belong to a connection that
    // is gone: their payloads are reported as failed by the next Update, in
    // the order they were sent.
    void FailPendingPayloads()
    {
        for (auto* pBlocks : {&m_lstInFlight, &m_lstQueued})
        {
            while (!pBlocks->empty())
            {
                const FrameBlock& block = pBlocks->front();
                std::size_t uiStart = 0;
                for (std::size_t uiEnd : block.vFrameEnds)
                {
                    m_lstFailed.emplace_back(block.vBytes.begin() + static_cast<std::ptrdiff_t>(uiStart + HEADER_SIZE),
                                             block.vBytes.begin() + static_cast<std::ptrdiff_t>(uiEnd));
                    uiStart = uiEnd;
                }
                RecycleFirstBlock(*pBlocks);
            }
        }
    }

    void ReportFailedPayloads()
    {
        // Only what failed before this report: a listener that sends again
        // while closed hears of that failure in the next Update, not in an
        // endless loop inside this one.
        std::list<std::string> lstFailed;
        lstFailed.swap(m_lstFailed);
        for (const std::string& strPayload : lstFailed)
        {
            this->RaiseSendFailed(strPayload);
        }
    }

    void ReadHeader()
    {
        m_bReadInFlight = true;
        this->AsyncReadExactly(boost::asio::buffer(m_aHeader),
                               [this](const boost::system::error_code& errorCode, std::size_t uiRead)
                               { OnHeaderRead(errorCode, uiRead); });
    }

    void OnHeaderRead(const boost::system::error_code& errorCode, std::size_t uiRead)
    {
        m_bReadInFlight = false;
        if (!CompletedInFull(errorCode, uiRead, HEADER_SIZE) || !this->IsOpen())
        {
            return;
        }
        ++m_uiFramesRead;
        m_uiExpectedBodyLength = (std::uint32_t(m_aHeader[0]) << 24) | (std::uint32_t(m_aHeader[1]) << 16) |
                                 (std::uint32_t(m_aHeader[2]) << 8) | std::uint32_t(m_aHeader[3]);
        if (m_uiExpectedBodyLength > MAX_FRAME_LENGTH)
        {
            RefuseOversizedFrame();
            return;
        }
        if (m_uiExpectedBodyLength == 0)
        {
            ContinueReading();
            return;
        }
        m_strReadBuffer.resize(m_uiExpectedBodyLength);
        m_bReadInFlight = true;
        this->AsyncReadExactly(boost::asio::buffer(m_strReadBuffer),
                               [this](const boost::system::error_code& bodyError, std::size_t uiBodyRead)
                               { OnBodyRead(bodyError, uiBodyRead); });
    }

    void OnBodyRead(const boost::system::error_code& errorCode, std::size_t uiRead)
    {
        m_bReadInFlight = false;
        if (!CompletedInFull(errorCode, uiRead, m_uiExpectedBodyLength))
        {
            return;
        }
        this->RaiseReceive(m_strReadBuffer);
        ReleaseLargeBuffer(m_strReadBuffer);
        // The listener may have closed (or even reopened) the connection.
        ContinueReading();
    }

    void ContinueReading()
    {
        if (!m_bReading || !this->IsOpen() || m_bReadInFlight)
        {
            return;
        }
        if (m_uiFramesRead >= MAX_FRAMES_PER_UPDATE)
        {
            m_bReadPaused = true;
            return;
        }
        ReadHeader();
    }

    // A peer announcing more than we accept is not followed: the stream cannot be
    // resynchronised without reading the body, so the connection ends.
    void RefuseOversizedFrame()
    {
        const std::string strMessage = "frame of " + std::to_string(m_uiExpectedBodyLength) +
                                       " bytes announced, more than the limit of " + std::to_string(MAX_FRAME_LENGTH);
        this->GetLog().Write("Error: " + strMessage + "\n");
        Close();
        this->RaiseError(Error{0, 0, ERROR_LABEL_FRAME_TOO_LARGE, strMessage});
    }

    // A failed read or write closes the connection, then reports the error; a
    // short count without an error only closes it.
    bool CompletedInFull(const boost::system::error_code& errorCode, std::size_t uiDone, std::size_t uiExpected)
    {
        if (errorCode)
        {
            FailConnection(errorCode);
            return false;
        }
        if (uiDone != uiExpected)
        {
            Close();
            return false;
        }
        return true;
    }

    void FailConnection(const boost::system::error_code& errorCode)
    {
        Close();
        Error error;
        FillError(errorCode, &error);
        this->RaiseError(error);
    }

    // The block being written (one at most), the blocks waiting, oldest
    // first, and the emptied ones kept for the next frames.
    std::list<FrameBlock> m_lstInFlight;
    std::list<FrameBlock> m_lstQueued;
    std::list<FrameBlock> m_lstSpare;
    // Updates in a row with nothing queued or in flight.
    unsigned m_uiIdleUpdates = 0;
    std::string m_strReadBuffer;
    std::uint32_t m_uiExpectedBodyLength = 0;
    std::array<std::uint8_t, HEADER_SIZE> m_aHeader{};
    // Payloads that will never be written, waiting to be reported.
    std::list<std::string> m_lstFailed;
    bool m_bReading = false;
    bool m_bReadInFlight = false;
    // Frames read in this Update.
    unsigned m_uiFramesRead = 0;
    // The next header read waits for the next Update (the frame bound was reached).
    bool m_bReadPaused = false;
};
} // namespace GC2Client
