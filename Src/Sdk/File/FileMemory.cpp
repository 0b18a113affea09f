/*
 * Serves reads, writes and seeks from one block of memory with one shared position. The position
 * stays within the size and the size within the capacity, so the unsigned subtractions in Read and
 * Write cannot wrap. Write calls Grow when the room is too small, and Grow replaces the buffer, so
 * pointers from GetBuffer do not outlive it.
 */
#include "Sdk/File/FileMemory.h"

#include "Sdk/Common/Assert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Sdk
{
CFileMemory::CFileMemory(std::uint8_t* pBuffer, std::uint32_t uiSize)
    : m_pBuffer(pBuffer), m_uiSize(uiSize), m_uiCapacity(uiSize)
{
}

CFileMemory::~CFileMemory()
{
    if (!m_bUserBuffer)
        std::free(m_pBuffer);
}

void CFileMemory::Seek(std::int32_t iOffset, std::int32_t iOrigin)
{
    // Indexed by the seek origin, so the order must match EFileSeek. 64 bits keep base plus offset
    // from overflowing.
    const std::int64_t BASES[] = {0, std::int64_t(m_uiSize), std::int64_t(m_iPosition)};
    if (iOrigin < FILE_SEEK_START || iOrigin > FILE_SEEK_CURRENT)
    {
        SDK_ASSERT(0, "Invalid seek mode");
        return;
    }
    const std::int64_t iTarget = BASES[iOrigin] + iOffset;
    // With size 100 and position 90, an offset of 20 from the current place gives 110, cut to 100.
    m_iPosition = static_cast<std::int32_t>(std::clamp<std::int64_t>(iTarget, 0, m_uiSize));
}

std::uint32_t CFileMemory::GetDataSize() const
{
    return std::max(m_uiCapacity, m_uiSize);
}

std::uint32_t CFileMemory::GetBufferCapacity() const
{
    return std::max(m_uiCapacity, m_uiSize);
}

std::uint32_t CFileMemory::Read(std::uint8_t*& pDestination, std::uint32_t uiCount)
{
    uiCount = std::min(uiCount, m_uiSize - static_cast<std::uint32_t>(m_iPosition));
    if (uiCount == 0)
        return 0;
    std::memcpy(pDestination, m_pBuffer + m_iPosition, uiCount);
    // Seek does not take this back, so bytes read twice count twice.
    m_uiReadCount += uiCount;
    m_iPosition += static_cast<std::int32_t>(uiCount);
    return uiCount;
}

std::uint32_t CFileMemory::Write(const std::uint8_t* pSource, std::uint32_t uiCount)
{
    // A file made with size 0 has capacity 0 and takes no writes; Grow is not reached.
    if (m_uiCapacity == 0)
    {
        SDK_ASSERT(0, "Can't write to a stream created with a user-specified buffer");
        return 0;
    }
    SDK_ASSERT(m_pBuffer, "Can't write without pre-allocated buffer");
    if (!m_pBuffer || uiCount == 0)
        return 0;
    const auto uiPosition = static_cast<std::uint32_t>(m_iPosition);
    if (m_uiCapacity - uiPosition < uiCount && !Grow(uiCount))
        return 0;
    std::memcpy(m_pBuffer + uiPosition, pSource, uiCount);
    m_uiSize = std::max(m_uiSize, uiPosition + uiCount);
    m_iPosition += static_cast<std::int32_t>(uiCount);
    return uiCount;
}

bool CFileMemory::Grow(std::uint32_t uiCount)
{
    const std::uint64_t uiPosition = static_cast<std::uint32_t>(m_iPosition);
    const std::uint64_t uiDoubled = 2 * std::uint64_t(m_uiCapacity);
    // With capacity 100 and position 90, 50 bytes fit the doubled 200; 150 do not, so the new
    // capacity is exactly 240.
    const std::uint64_t uiNewCapacity = uiDoubled - uiPosition >= uiCount ? uiDoubled : uiPosition + uiCount;
    std::uint8_t* pNewBuffer =
        uiNewCapacity <= 0xFFFFFFFFu ? static_cast<std::uint8_t*>(std::malloc(uiNewCapacity)) : nullptr;
    SDK_ASSERT(pNewBuffer, "Cannot allocate memory-file internal buffer");
    // The old buffer is untouched here, so a failed write loses no data.
    if (!pNewBuffer)
        return false;
    std::memcpy(pNewBuffer, m_pBuffer, m_uiSize);
    // A buffer that belongs to someone else stays theirs; the new one is ours.
    if (!m_bUserBuffer)
        std::free(m_pBuffer);
    m_bUserBuffer = false;
    m_pBuffer = pNewBuffer;
    m_uiCapacity = static_cast<std::uint32_t>(uiNewCapacity);
    return true;
}
} // namespace Sdk
