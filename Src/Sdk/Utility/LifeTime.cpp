#include "Sdk/Utility/LifeTime.h"

#include "Sdk/Common/FixedArray.h"
#include "Sdk/Common/Output.h"

namespace Sdk
{
namespace
{
// Units of the digit below in one unit of each digit; the table is wider than
// the counter, unused entries are -1.
const CFixedArray<int, 16> g_kRadices = {{1, 1000, 60, 60, 24, 7, 52, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
} // namespace

CTimeCounter::CTimeCounter() : m_vDigits(NB_DIGITS, 0) {}

bool CTimeCounter::IsDigit(int iDigit)
{
    return iDigit >= 0 && iDigit < NB_DIGITS;
}

int CTimeCounter::GetRadix(int iDigit)
{
    return IsDigit(iDigit) ? g_kRadices[iDigit] : -1;
}

int CTimeCounter::Convert(int iValue, int iFrom, int iTo)
{
    if (!IsDigit(iFrom) || !IsDigit(iTo))
        return 0;
    for (int i = iFrom; i > iTo; --i)
        iValue *= GetRadix(i);
    for (int i = iFrom + 1; i <= iTo; ++i)
        iValue /= GetRadix(i);
    return iValue;
}

int CTimeCounter::Total(int iDigit) const
{
    if (!IsDigit(iDigit))
        return 0;
    int iTotal = 0;
    for (int i = iDigit; i < NB_DIGITS; ++i)
        iTotal += Convert(m_vDigits[i], i, iDigit);
    return iTotal;
}

int CTimeCounter::GetDigit(int iDigit) const
{
    return IsDigit(iDigit) ? m_vDigits[iDigit] : 0;
}

void CTimeCounter::Set(int iValue, int iDigit)
{
    if (!IsDigit(iDigit))
        return;
    m_vDigits[iDigit] = iValue;
    for (int i = iDigit + 1; i < NB_DIGITS; ++i)
        m_vDigits[i] = 0;
    Normalise();
}

void CTimeCounter::Add(int iValue, int iDigit)
{
    if (!IsDigit(iDigit))
        return;
    if (iValue < 0)
    {
        Subtract(-iValue, iDigit);
        return;
    }
    m_vDigits[iDigit] += iValue;
    Normalise();
}

void CTimeCounter::Subtract(int iValue, int iDigit)
{
    if (!IsDigit(iDigit))
        return;
    if (iValue < 0)
    {
        Add(-iValue, iDigit);
        return;
    }
    while (m_vDigits[iDigit] < iValue)
    {
        const int iBefore = m_vDigits[iDigit];
        BorrowPass();
        if (m_vDigits[iDigit] == iBefore)
            break;
    }
    // Too large a subtraction leaves the total as it was.
    if (m_vDigits[iDigit] >= iValue)
    {
        m_vDigits[iDigit] -= iValue;
        Normalise();
    }
}

// Moves one unit from every positive digit into the digit below it, top down,
// so a unit of any higher digit reaches the lowest digits in one pass.
bool CTimeCounter::BorrowPass()
{
    bool bMoved = false;
    for (int p = NB_DIGITS - 1; p >= 1; --p)
    {
        if (m_vDigits[p] > 0)
        {
            --m_vDigits[p];
            m_vDigits[p - 1] += GetRadix(p);
            bMoved = true;
        }
    }
    return bMoved;
}

void CTimeCounter::Normalise()
{
    for (int i = 0; i + 1 < NB_DIGITS; ++i)
    {
        const int iRadix = GetRadix(i + 1);
        if (m_vDigits[i] >= iRadix)
        {
            m_vDigits[i + 1] += m_vDigits[i] / iRadix;
            m_vDigits[i] %= iRadix;
        }
    }
}

bool CLifeTime::Start(bool bPaused, int iValue, int iDigit)
{
    if (bPaused)
    {
        SetPaused(true);
        return true;
    }
    if (!CTimeCounter::IsDigit(iDigit))
    {
        SDK_WARNING("Life time digit %d out of range", iDigit);
        return false;
    }
    m_bPaused = false;
    m_kTime.Set(iValue, iDigit);
    return true;
}

bool CLifeTime::Restart()
{
    return Start(false, 0, 0);
}

void CLifeTime::Reset()
{
    m_bPaused = false;
    m_kTime.Set(0, CTimeCounter::DIGIT_MILLISECOND);
}

bool CLifeTime::Step(const int& iDt)
{
    if (m_bPaused)
        return true;
    m_kTime.Add(iDt, CTimeCounter::DIGIT_MILLISECOND);
    return true;
}

void CLifeTime::SetPaused(bool bPaused)
{
    if (bPaused)
        m_kTime = CTimeCounter();
    m_bPaused = bPaused;
}

} // namespace Sdk
