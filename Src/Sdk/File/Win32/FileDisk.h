#pragma once

#include "Sdk/File/FileBase.h"
#include "Sdk/File/Path.h"

#include <cstdio>

namespace Sdk
{
namespace Win32
{
// A buffered file on disk over a C library stream.
//
// Reading: opening with a buffer size preloads the file's first bytes (the
// whole file when the size is at least the file's size) into the buffer, which
// GetBuffer and GetDataSize then give; Read starts again at the file's start.
// Writing: small writes are gathered in the buffer, large ones go straight to
// the stream. A file turns not good when a flush writes short or a seek fails,
// and stays so.
class CFileDisk : public CFileBase
{
public:
    CFileDisk() = default;
    ~CFileDisk() override;

    // Builds the mode text from the flags ("r"/"w"/"a", then "t" or "b").
    bool Open(const CPath& path, std::uint32_t uiMode, std::uint32_t uiBufferSize);
    // szModeText, when given, replaces the text built from the flags.
    bool Open(const CPath& path, std::uint32_t uiMode, const char* szModeText, std::uint32_t uiBufferSize);

    // Writes what waits and closes the stream; false when a written file did
    // not reach the system whole (nothing open is no failure for a reader).
    bool Close();
    bool Flush() override;
    bool Sync() override;
    bool IsGood() const override { return m_bGood; }
    void Seek(std::int32_t iOffset, std::int32_t iOrigin) override;
    std::int32_t Tell() const override;
    bool IsUnbuffered() const override { return m_pBuffer == nullptr; }
    std::uint8_t* GetBuffer() override { return m_pBuffer; }
    const std::uint8_t* GetBuffer() const override { return m_pBuffer; }
    std::uint32_t GetDataSize() const override { return m_uiPreloaded; }
    std::uint32_t GetBufferCapacity() const override { return m_uiCapacity; }
    std::uint32_t GetBufferPosition() const override { return m_uiPosition; }
    bool IsBufferAtEnd() const override { return m_uiPosition >= m_uiCapacity; }
    void SetUserBuffer(bool bUserBuffer) override { m_bUserBuffer = bUserBuffer; }
    std::uint32_t Read(std::uint8_t*& pDestination, std::uint32_t uiCount) override;
    std::uint32_t Write(const std::uint8_t* pSource, std::uint32_t uiCount) override;

private:
    void ReleaseBuffer();
    bool OpenStream(const CPath& path, const char* szModeText);
    // The file, opened for reading without blocking, when it is a regular one.
    static std::FILE* OpenRegularForReading(const CPath& path, const char* szModeText);
    void AllocateBuffer();
    void Preload();

    std::uint8_t* m_pBuffer = nullptr; // capacity + 1 bytes, the last one 0
    std::uint32_t m_uiCapacity = 0;    // 0: unbuffered
    std::uint32_t m_uiPreloaded = 0;   // bytes read into the buffer at open
    std::uint32_t m_uiFill = 0;        // reading: valid bytes in the buffer
    std::uint32_t m_uiPosition = 0;    // reading: next byte to hand out; writing: bytes waiting
    bool m_bUserBuffer = false;
    std::uint32_t m_eMode = FILE_READ;
    bool m_bGood = false;
    std::FILE* m_pStream = nullptr;
};
} // namespace Win32
} // namespace Sdk
