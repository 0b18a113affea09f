#pragma once

#include "Sdk/File/FileBase.h"

namespace Sdk
{
// A file over a block of memory: what an archive entry becomes. It takes over
// a buffer allocated with std::malloc and grows it (at least doubling) when a
// write does not fit.
class CFileMemory : public CFileBase
{
public:
    CFileMemory(std::uint8_t* pBuffer, std::uint32_t uiSize);
    ~CFileMemory() override;

    bool Flush() override { return true; }
    bool Sync() override { return true; }
    bool IsGood() const override { return true; }
    void Seek(std::int32_t iOffset, std::int32_t iOrigin) override;
    std::int32_t Tell() const override { return m_iPosition; }
    bool IsUnbuffered() const override { return m_pBuffer == nullptr; }
    std::uint8_t* GetBuffer() override { return m_pBuffer; }
    const std::uint8_t* GetBuffer() const override { return m_pBuffer; }
    std::uint32_t GetDataSize() const override;
    std::uint32_t GetBufferCapacity() const override;
    // Bytes handed out by Read so far.
    std::uint32_t GetBufferPosition() const override { return m_uiReadCount; }
    bool IsBufferAtEnd() const override { return m_uiReadCount >= m_uiSize; }
    void SetUserBuffer(bool bUserBuffer) override { m_bUserBuffer = bUserBuffer; }
    std::uint32_t Read(std::uint8_t*& pDestination, std::uint32_t uiCount) override;
    std::uint32_t Write(const std::uint8_t* pSource, std::uint32_t uiCount) override;

private:
    bool Grow(std::uint32_t uiCount);

    std::uint8_t* m_pBuffer = nullptr;
    std::uint32_t m_uiReadCount = 0;
    std::uint32_t m_uiSize = 0;
    std::int32_t m_iPosition = 0; // always within 0 ... size
    std::uint32_t m_uiCapacity = 0;
    bool m_bUserBuffer = false;
};
} // namespace Sdk
