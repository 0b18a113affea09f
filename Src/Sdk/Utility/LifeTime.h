#pragma once

#include "Sdk/Common/ClassDesc.h"

#include <vector>

namespace Sdk
{
// A mixed-radix time count with one digit per calendar unit, from
// milliseconds up to years. After every change digits 0 to 5 stay below
// their radix; the year digit has no carry out.
class CTimeCounter
{
public:
    enum EDigit
    {
        DIGIT_MILLISECOND = 0,
        DIGIT_SECOND = 1,
        DIGIT_MINUTE = 2,
        DIGIT_HOUR = 3,
        DIGIT_DAY = 4,
        DIGIT_WEEK = 5,
        DIGIT_YEAR = 6,
        NB_DIGITS = 7,
    };

    CTimeCounter();

    // Digits outside 0 to NB_DIGITS - 1 read as 0 and change nothing.
    static bool IsDigit(int iDigit);
    // The number of units of digit iDigit - 1 in one unit of digit iDigit.
    static int GetRadix(int iDigit);
    // Expresses a value in units of digit iFrom in units of digit iTo;
    // divisions truncate toward zero.
    static int Convert(int iValue, int iFrom, int iTo);

    int Total(int iDigit) const;
    void Set(int iValue, int iDigit);
    void Add(int iValue, int iDigit);
    void Subtract(int iValue, int iDigit);

    int GetDigit(int iDigit) const;

private:
    void Normalise();
    bool BorrowPass();

    std::vector<int> m_vDigits;
};

// A step-driven clock of milliseconds that can be paused.
class CLifeTime
{
    SDK_CLASS_DESC_ROOT(CLifeTime)

public:
    CLifeTime() = default;
    virtual ~CLifeTime() = default;

    // Paused: the count goes back to 0. Running: the count takes iValue at
    // iDigit; digits below iDigit keep their values. False, changing
    // nothing, for a digit the counter does not have.
    virtual bool Start(bool bPaused, int iValue, int iDigit);
    virtual bool Restart();
    virtual void Reset();
    // A negative duration counts back. Ignored while paused; always true.
    virtual bool Step(const int& iDt);

    void SetPaused(bool bPaused);
    bool IsPaused() const { return m_bPaused; }
    int GetTotalMs() const { return m_kTime.Total(CTimeCounter::DIGIT_MILLISECOND); }
    const CTimeCounter& GetTime() const { return m_kTime; }

private:
    CTimeCounter m_kTime;
    bool m_bPaused = false;
};

} // namespace Sdk
