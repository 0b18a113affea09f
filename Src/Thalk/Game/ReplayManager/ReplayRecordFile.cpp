/*
 * Turns replay values into bytes and back through the file the object owns. Writes go straight to
 * the file, while reads pass through ReadBytes, which draws on a byte budget that GetBytesLeft
 * measures once. ReadString and ReadInventory build their result in a local and assign it only on
 * success, though a failed read may already have moved the file position and the budget.
 */
#include "Thalk/Game/ReplayManager/ReplayRecordFile.h"

#include "Sdk/Common/Assert.h"

#include <vector>

namespace Thalk
{
void CReplayRecordFile::WriteUInt(std::uint32_t uiValue)
{
    // Shifting fixes the order whatever the machine's own: 0x01020304 is written as 04 03 02 01.
    const std::uint8_t aucBytes[4] = {static_cast<std::uint8_t>(uiValue), static_cast<std::uint8_t>(uiValue >> 8),
                                      static_cast<std::uint8_t>(uiValue >> 16),
                                      static_cast<std::uint8_t>(uiValue >> 24)};
    m_pFile->Write(aucBytes, sizeof(aucBytes));
}

bool CReplayRecordFile::ReadBytes(std::uint8_t* pBytes, std::uint32_t uiCount)
{
    // Refusing here also keeps the subtraction below from wrapping under zero.
    if (uiCount > GetBytesLeft())
        return false;
    std::uint8_t* pDestination = pBytes;
    const std::uint32_t uiRead = m_pFile->Read(pDestination, uiCount);
    m_uiBytesLeft -= uiRead;
    return uiRead == uiCount;
}

bool CReplayRecordFile::ReadUInt(std::uint32_t& uiValue)
{
    std::uint8_t aucBytes[4] = {};
    if (!ReadBytes(aucBytes, sizeof(aucBytes)))
        return false;
    // Each byte is widened to unsigned first; as a promoted int, a top byte of 0x80 or more would
    // be shifted into the sign bit.
    uiValue = static_cast<std::uint32_t>(aucBytes[0]) | static_cast<std::uint32_t>(aucBytes[1]) << 8 |
              static_cast<std::uint32_t>(aucBytes[2]) << 16 | static_cast<std::uint32_t>(aucBytes[3]) << 24;
    return true;
}

std::uint32_t CReplayRecordFile::GetBytesLeft()
{
    if (!m_bMeasured)
    {
        m_bMeasured = true;
        const std::int32_t iPosition = m_pFile->Tell();
        m_pFile->Seek(0, Sdk::FILE_SEEK_END);
        const std::int32_t iEnd = m_pFile->Tell();
        m_pFile->Seek(iPosition, Sdk::FILE_SEEK_START);
        // A negative position, or an end not beyond it, leaves no budget, so any later read of one
        // byte or more fails.
        m_uiBytesLeft = iPosition >= 0 && iEnd > iPosition ? static_cast<std::uint32_t>(iEnd - iPosition) : 0u;
    }
    return m_uiBytesLeft;
}

void CReplayRecordFile::WriteString(const std::string& strText)
{
    if (!m_pFile)
        return;
    WriteUInt(static_cast<std::uint32_t>(strText.size()));
    m_pFile->Write(reinterpret_cast<const std::uint8_t*>(strText.data()), static_cast<std::uint32_t>(strText.size()));
}

bool CReplayRecordFile::ReadString(std::string& strText)
{
    if (!m_pFile)
        return false;
    std::uint32_t uiCount = 0;
    // The count is checked before the vector is sized, so a corrupt one cannot demand a huge
    // allocation.
    if (!ReadUInt(uiCount) || uiCount > MAX_STRING_BYTES || uiCount > GetBytesLeft())
        return false;
    std::vector<std::uint8_t> vucBytes(uiCount);
    if (uiCount > 0 && !ReadBytes(vucBytes.data(), uiCount))
        return false;
    std::string strRead(vucBytes.begin(), vucBytes.end());
    // The bytes "ab", zero, "c" give "ab", yet all four are consumed and the next read starts
    // after them.
    strRead.resize(strRead.find('\0') == std::string::npos ? strRead.size() : strRead.find('\0'));
    strText = std::move(strRead);
    return true;
}

void CReplayRecordFile::WriteInventory(const CReplayInventory& kInventory)
{
    if (!m_pFile)
        return;
    for (const CReplayInventoryEntry& kEntry : kInventory)
    {
        // No count is written: six entries of three words always take 72 bytes, and -1 survives as
        // FFFFFFFF.
        for (const std::int32_t iValue : {kEntry.m_iItemId, kEntry.m_iQuantity, kEntry.m_iSlot})
            WriteUInt(static_cast<std::uint32_t>(iValue));
    }
}

bool CReplayRecordFile::ReadInventory(CReplayInventory& kInventory)
{
    if (!m_pFile)
        return false;
    CReplayInventory kRead;
    for (CReplayInventoryEntry& kEntry : kRead)
    {
        for (std::int32_t* pValue : {&kEntry.m_iItemId, &kEntry.m_iQuantity, &kEntry.m_iSlot})
        {
            std::uint32_t uiValue = 0;
            if (!ReadUInt(uiValue))
                return false;
            *pValue = static_cast<std::int32_t>(uiValue);
        }
    }
    kInventory = kRead;
    return true;
}

std::int32_t CReplayRecordFile::Tell() const
{
    SDK_ASSERT_TEXT(m_pFile != nullptr, "false", "Impossible, le fichier ne semble pas valide");
    return m_pFile ? m_pFile->Tell() : 0;
}
} // namespace Thalk
