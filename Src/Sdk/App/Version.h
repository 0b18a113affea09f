#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <cstdint>
#include <string>

namespace Sdk
{
// A four-number version such as 1.0.0.0, most significant first.
class CVersion
{
    SDK_CLASS_DESC_ROOT(CVersion)

public:
    CVersion() = default;
    CVersion(const CVersion&) = default;
    CVersion& operator=(const CVersion&) = default;
    virtual ~CVersion() = default;

    // Accepts "1.2.3.4", "1,2,3,4" and either between brackets or
    // parentheses; fewer than four numbers leave 0.0.0.0 and an assertion.
    virtual void FromString(const std::string& strText);
    virtual void Set(unsigned uiFirst, unsigned uiSecond, unsigned uiThird, unsigned uiFourth);

    std::string ToString() const;
    bool IsZero() const
    {
        return m_ausNumbers[0] == 0 && m_ausNumbers[1] == 0 && m_ausNumbers[2] == 0 && m_ausNumbers[3] == 0;
    }
    std::uint16_t GetNumber(int iIndex) const { return m_ausNumbers[iIndex & 3]; }

private:
    std::uint16_t m_ausNumbers[4] = {1, 0, 0, 0};
};
} // namespace Sdk
