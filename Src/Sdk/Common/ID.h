#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
// Names an object kept in an ID list: the list that issued it, the slot in
// that list and the slot's revision at the time. Revision 0 means "no object".
class CID
{
public:
    CID() = default;
    CID(std::uint16_t nList, std::uint16_t nSlot, std::uint32_t uiRevision)
        : m_nList(nList), m_nSlot(nSlot), m_uiRevision(uiRevision)
    {
    }

    std::uint16_t GetList() const { return m_nList; }
    std::uint16_t GetSlot() const { return m_nSlot; }
    std::uint32_t GetRevision() const { return m_uiRevision; }

    // Only the revision decides validity; list and slot are not looked at.
    bool IsValid() const { return m_uiRevision != 0; }
    explicit operator bool() const { return IsValid(); }

    bool operator==(const CID& kOther) const
    {
        return m_nList == kOther.m_nList && m_nSlot == kOther.m_nSlot && m_uiRevision == kOther.m_uiRevision;
    }
    bool operator!=(const CID& kOther) const { return !(*this == kOther); }

    // slot * 65536 + list as a signed 32-bit number, then the revision as a
    // signed 32-bit number, with no separator (list 1, slot 0, revision 7: "17").
    std::string ToString() const;

private:
    std::uint16_t m_nList = 0;
    std::uint16_t m_nSlot = 0;
    std::uint32_t m_uiRevision = 0;
};
} // namespace Sdk
