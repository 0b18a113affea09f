#pragma once

#include "Sdk/File/FileBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Thalk
{
// One of the six inventory entries of a player in a replay.
struct CReplayInventoryEntry
{
    std::int32_t m_iItemId = 0;
    std::int32_t m_iQuantity = 0;
    std::int32_t m_iSlot = 0;
};
using CReplayInventory = std::array<CReplayInventoryEntry, 6>;

// A replay record file (".skv"): little-endian words, and texts as a 4-byte
// byte count followed by the bytes. Every operation does nothing without an
// open file. A replay may come from anywhere, so a read never trusts a count
// it has not checked against the bytes left in the file.
class CReplayRecordFile
{
public:
    // The longest text a replay holds (level, player and hero names, versions).
    static constexpr std::uint32_t MAX_STRING_BYTES = 64u * 1024u;

    explicit CReplayRecordFile(std::unique_ptr<Sdk::CFileBase> pFile) : m_pFile(std::move(pFile)) {}

    bool IsOpen() const { return m_pFile != nullptr; }
    void WriteString(const std::string& strText);
    // False, with the text unchanged, when the count is beyond the bytes left
    // or MAX_STRING_BYTES (the replay is then not to be read further); the
    // text ends at its first zero byte.
    bool ReadString(std::string& strText);
    // Each entry: item id, quantity, slot.
    void WriteInventory(const CReplayInventory& kInventory);
    // False, with the inventory unchanged, when the file ends before the six entries.
    bool ReadInventory(CReplayInventory& kInventory);
    // The current position; 0, with an assertion, without an open file.
    std::int32_t Tell() const;
    void Close() { m_pFile.reset(); }

private:
    void WriteUInt(std::uint32_t uiValue);
    bool ReadUInt(std::uint32_t& uiValue);
    std::uint32_t GetBytesLeft();
    bool ReadBytes(std::uint8_t* pBytes, std::uint32_t uiCount);

    std::unique_ptr<Sdk::CFileBase> m_pFile;
    // The bytes left to read, measured before the first read (a buffered
    // file's Tell is only the stream's position once it has read ahead).
    bool m_bMeasured = false;
    std::uint32_t m_uiBytesLeft = 0;
};
} // namespace Thalk
