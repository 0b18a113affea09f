#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <cstdint>
#include <string>

namespace Sdk
{
// A dotted IPv4 address a.b.c.d, kept as its four bytes in that order.
class CIPv4Address
{
public:
    CIPv4Address() = default;
    CIPv4Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { Set(a, b, c, d); }

    void Assign(const CIPv4Address& other) { *this = other; }
    void Set(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    uint8_t GetByte(int i) const { return m_abBytes[i & 3]; }

    // "(a.b.c.d)".
    std::string ToString() const;
    // The plain dotted form, as the transport takes it.
    std::string ToDottedString() const;
    // Spaces around are ignored, commas read as dots, the parentheses are
    // optional; a text shorter than two characters gives 127.0.0.1.
    static CIPv4Address Parse(const std::string& strText);

    bool operator==(const CIPv4Address& other) const;
    bool operator!=(const CIPv4Address& other) const { return !(*this == other); }
    bool operator<(const CIPv4Address& other) const;

private:
    uint8_t m_abBytes[4] = {127, 0, 0, 1};
};

// The address and port of a session peer.
class CGameUrl
{
    SDK_CLASS_DESC_ROOT(CGameUrl)

public:
    CGameUrl() = default;
    CGameUrl(const CIPv4Address& address, uint16_t usPort) : m_Address(address), m_usPort(usPort) {}
    virtual ~CGameUrl() = default;

    CIPv4Address m_Address;
    uint16_t m_usPort = 0;
};
} // namespace Sdk
