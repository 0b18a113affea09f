/*
 * Turns text into the four bytes of an address and back, and compares addresses byte by byte.
 * Parse works on a trimmed copy, brings it to one bracketed form with dots, then stores the
 * numbers through Set. Missing numbers stay 0, whereas text too short to hold an address gives the
 * default one.
 */
#include "Sdk/Net/IPv4Address.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Sdk
{
void CIPv4Address::Set(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    m_abBytes[0] = a;
    m_abBytes[1] = b;
    m_abBytes[2] = c;
    m_abBytes[3] = d;
}

std::string CIPv4Address::ToString() const
{
    return "(" + ToDottedString() + ")";
}

std::string CIPv4Address::ToDottedString() const
{
    // The longest result, four three-digit numbers with three dots, takes 15 characters and a
    // terminator, so 24 is enough.
    char szText[24];
    std::snprintf(szText, sizeof(szText), "%u.%u.%u.%u", m_abBytes[0], m_abBytes[1], m_abBytes[2], m_abBytes[3]);
    return szText;
}

CIPv4Address CIPv4Address::Parse(const std::string& strText)
{
    const size_t uiFirst = strText.find_first_not_of(' ');
    const size_t uiLast = strText.find_last_not_of(' ');
    std::string strTrimmed = uiFirst == std::string::npos ? "" : strText.substr(uiFirst, uiLast - uiFirst + 1);
    if (strTrimmed.size() < 2)
    {
        return CIPv4Address();
    }
    if (strTrimmed.front() != '(')
    {
        strTrimmed.insert(strTrimmed.begin(), '(');
    }
    if (strTrimmed.back() != ')')
    {
        strTrimmed.push_back(')');
    }
    std::replace(strTrimmed.begin(), strTrimmed.end(), ',', '.');
    // The numbers sit between "(" and the first ".", between the dots, and
    // between the last "." and ")".
    const std::string strInner = strTrimmed.substr(1, strTrimmed.size() - 2);
    uint8_t abBytes[4] = {0, 0, 0, 0};
    size_t uiStart = 0;
    for (int i = 0; i < 4; ++i)
    {
        const size_t uiDot = i < 3 ? strInner.find('.', uiStart) : std::string::npos;
        const std::string strNumber = strInner.substr(std::min(uiStart, strInner.size()),
                                                      uiDot == std::string::npos ? std::string::npos : uiDot - uiStart);
        abBytes[i] = static_cast<uint8_t>(std::strtoul(strNumber.c_str(), nullptr, 10));
        if (uiDot == std::string::npos)
        {
            break;
        }
        uiStart = uiDot + 1;
    }
    CIPv4Address address;
    address.Set(abBytes[0], abBytes[1], abBytes[2], abBytes[3]);
    return address;
}

bool CIPv4Address::operator==(const CIPv4Address& other) const
{
    return std::equal(m_abBytes, m_abBytes + 4, other.m_abBytes);
}

bool CIPv4Address::operator<(const CIPv4Address& other) const
{
    // The first differing byte decides, so addresses sort by their leading byte first.
    return std::lexicographical_compare(m_abBytes, m_abBytes + 4, other.m_abBytes, other.m_abBytes + 4);
}
} // namespace Sdk
