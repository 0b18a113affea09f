#pragma once

#include "GC2Client/TcpSSLTransport.h"
#include "GC2Client/TcpTransport.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace GC2Client
{
// Length-prefixed framing over a stream transport T: each frame is a 4-byte
// big-endian payload length N followed by N payload bytes. At most one write
// and one read are outstanding at any time. When no write is in flight, an
// Update gathers the queued frames, oldest first and up to MAX_WRITE_BYTES,
// into one write; each payload is reported sent (OnSent) once that write
// completes. An Update delivers the frames that have arrived, up to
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

    void Send(std::string strPayload) override
    {
        // Queued while closed or connecting, a request would reach the next
        // connection ahead of its login: it fails at the next Update instead.
        (this->IsOpen() ? m_lstOutgoing : m_lstFailed).push_back(std::move(strPayload));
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
        return m_vWriteBuffer.capacity() + m_strReadBuffer.capacity() + m_vFrameEnds.capacity() * sizeof(std::size_t);
    }

private:
    static constexpr std::size_t HEADER_SIZE = 4;

    void ResetFraming()
    {
        m_bWriteInFlight = false;
        m_vFrameEnds.clear();
        m_bReadInFlight = false;
        m_bReadPaused = false;
        ReleaseLargeBuffer(m_vWriteBuffer);
        ReleaseLargeBuffer(m_strReadBuffer);
    }

    // Only between frames: a buffer in use by an operation stays.
    template <class TBuffer> static void ReleaseLargeBuffer(TBuffer& buffer)
    {
        if (buffer.capacity() > MAX_KEPT_BUFFER_BYTES)
        {
            TBuffer().swap(buffer);
        }
    }

    void WriteQueuedFrames()
    {
        if (m_bWriteInFlight || m_lstOutgoing.empty())
        {
            return;
        }
        if (!this->IsOpen())
        {
            // The connection went without our Close (it failed while connecting).
            m_lstFailed.splice(m_lstFailed.end(), m_lstOutgoing);
            return;
        }
        // The buffer keeps its capacity from write to write, up to its bound.
        m_vWriteBuffer.clear();
        m_vFrameEnds.clear();
        while (!m_lstOutgoing.empty())
        {
            std::string& strPayload = m_lstOutgoing.front();
            const bool bFramable = strPayload.size() <= UINT32_MAX;
            if (!m_vWriteBuffer.empty() &&
                (!bFramable || m_vWriteBuffer.size() + HEADER_SIZE + strPayload.size() > MAX_WRITE_BYTES))
            {
                break;
            }
            if (bFramable)
            {
                AppendFrame(strPayload);
            }
            else
            {
                // Its length does not fit the header: it cannot be framed.
                m_lstFailed.push_back(std::move(strPayload));
            }
            m_lstOutgoing.pop_front();
        }
        if (m_vFrameEnds.empty())
        {
            return;
        }
        m_bWriteInFlight = true;
        this->AsyncWriteAll(boost::asio::buffer(m_vWriteBuffer),
                            [this](const boost::system::error_code& errorCode, std::size_t uiWritten)
                            { OnFramesWritten(errorCode, uiWritten); });
    }

    void AppendFrame(const std::string& strPayload)
    {
        const auto uiLength = static_cast<std::uint32_t>(strPayload.size());
        const std::uint8_t aHeader[HEADER_SIZE] = {
            static_cast<std::uint8_t>(uiLength >> 24), static_cast<std::uint8_t>(uiLength >> 16),
            static_cast<std::uint8_t>(uiLength >> 8), static_cast<std::uint8_t>(uiLength)};
        m_vWriteBuffer.insert(m_vWriteBuffer.end(), aHeader, aHeader + HEADER_SIZE);
        // Bytes of the buffer's own type: copied as a block. The string's own
        // iterators (char) would be converted and copied one byte at a time.
        const auto* pucPayload = reinterpret_cast<const std::uint8_t*>(strPayload.data());
        m_vWriteBuffer.insert(m_vWriteBuffer.end(), pucPayload, pucPayload + strPayload.size());
        m_vFrameEnds.push_back(m_vWriteBuffer.size());
    }

    void OnFramesWritten(const boost::system::error_code& errorCode, std::size_t uiWritten)
    {
        // On failure the frames are still in flight when the connection
        // closes, so they are reported as failed with the queue.
        if (!CompletedInFull(errorCode, uiWritten, m_vWriteBuffer.size()))
        {
            return;
        }
        const std::size_t uiFrames = m_vFrameEnds.size();
        m_vFrameEnds.clear();
        m_bWriteInFlight = false;
        ReleaseLargeBuffer(m_vWriteBuffer);
        for (std::size_t i = 0; i < uiFrames; ++i)
        {
            this->RaiseSent();
        }
    }

    // The frames in flight and every queued payload belong to a connection
    // that is gone: they are reported as failed by the next Update.
    void FailPendingPayloads()
    {
        if (m_bWriteInFlight)
        {
            std::size_t uiStart = 0;
            for (std::size_t uiEnd : m_vFrameEnds)
            {
                m_lstFailed.emplace_back(m_vWriteBuffer.begin() + static_cast<std::ptrdiff_t>(uiStart + HEADER_SIZE),
                                         m_vWriteBuffer.begin() + static_cast<std::ptrdiff_t>(uiEnd));
                uiStart = uiEnd;
            }
            m_vFrameEnds.clear();
            m_bWriteInFlight = false;
        }
        m_lstFailed.splice(m_lstFailed.end(), m_lstOutgoing);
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

    // The frames of the write in flight, one after another.
    std::vector<std::uint8_t> m_vWriteBuffer;
    // Where each of those frames ends in the buffer.
    std::vector<std::size_t> m_vFrameEnds;
    std::string m_strReadBuffer;
    std::uint32_t m_uiExpectedBodyLength = 0;
    std::array<std::uint8_t, HEADER_SIZE> m_aHeader{};
    std::list<std::string> m_lstOutgoing;
    // Payloads that will never be written, waiting to be reported.
    std::list<std::string> m_lstFailed;
    bool m_bReading = false;
    bool m_bWriteInFlight = false;
    bool m_bReadInFlight = false;
    // Frames read in this Update.
    unsigned m_uiFramesRead = 0;
    // The next header read waits for the next Update (the frame bound was reached).
    bool m_bReadPaused = false;
};
} // namespace GC2Client
