#include "Sdk/App/TimingClock.h"

#include "Sdk/App/TimeSource.h"
#include "Sdk/Common/Assert.h"

namespace Sdk
{
namespace
{
std::uint32_t AtLeastOne(std::uint32_t uiFrames)
{
    return uiFrames <= 1 ? 1 : uiFrames;
}
} // namespace

CTimingClock::CTimingClock() : m_lRate{0.0f}
{
    m_sigTick.SetCombiner(MakeCombinerWhileTrue<bool>());
}

// The source is not owned; the signal disconnects its slots as it goes.
CTimingClock::~CTimingClock() = default;

bool CTimingClock::Step()
{
    const float fClamped = ClampDuration(Measure());
    const float fSmoothed = Smooth(fClamped);
    ++m_uiFrameCount;
    m_fDurationFrame = fSmoothed;
    m_fElapsedTime += fSmoothed;
    AccumulateRate(fSmoothed);
    return m_sigTick(this);
}

// The raw frame duration since the last reading; a source that went back in
// time counts as a frame of 0 seconds.
float CTimingClock::Measure()
{
    const float fNow = m_pTimeSource != nullptr ? m_pTimeSource->GetTime() : 0.0f;
    m_fExactDurationFrame = fNow - m_fLastTime;
    m_fExactElapsedTime += m_fExactDurationFrame;
    if (m_fExactDurationFrame < 0.0f)
    {
        SDK_ASSERT_TEXT(false, "0", "Clock error");
        m_fExactDurationFrame = 0.0f;
    }
    m_fLastTime = fNow;
    return m_fExactDurationFrame;
}

// A frame longer than the maximum takes the previous frame's duration, so a
// stall (a debugger break, a loading pause) does not jump the simulation.
float CTimingClock::ClampDuration(float fDuration) const
{
    if (!m_bClamp || fDuration <= m_fDurationFrameMax)
    {
        return fDuration;
    }
    float fClampedExactLastFrameDuration = m_lSmoothing.empty() ? m_fDurationFrameMax : m_lSmoothing.back();
    if (fClampedExactLastFrameDuration > m_fDurationFrameMax)
    {
        SDK_ASSERT(fClampedExactLastFrameDuration <= m_fDurationFrameMax, "Clock error");
        fClampedExactLastFrameDuration = m_fDurationFrameMax;
    }
    return fClampedExactLastFrameDuration;
}

// After the window grew, the new places are filled with the current duration.
float CTimingClock::Smooth(float fDuration)
{
    m_fSmoothingSum += fDuration;
    m_lSmoothing.push_back(fDuration);
    while (m_lSmoothing.size() > m_uiSmoothingWindow)
    {
        m_fSmoothingSum -= m_lSmoothing.front();
        m_lSmoothing.pop_front();
    }
    while (m_lSmoothing.size() < m_uiSmoothingWindow)
    {
        m_fSmoothingSum += fDuration;
        m_lSmoothing.push_back(fDuration);
    }
    return m_fSmoothingSum / static_cast<float>(m_uiSmoothingWindow);
}

void CTimingClock::AccumulateRate(float fSmoothed)
{
    m_fRateSum += fSmoothed;
    m_lRate.push_back(fSmoothed);
    if (m_lRate.size() > m_uiRateWindow)
    {
        m_fRateSum -= m_lRate.front();
        m_lRate.pop_front();
    }
}

void CTimingClock::Reset()
{
    if (m_pTimeSource == nullptr)
    {
        return;
    }
    m_fStartTime = m_pTimeSource->GetTime();
    m_fLastTime = m_fStartTime;
    m_fElapsedTime = 0.0f;
    m_fDurationFrame = 0.0f;
    m_fExactElapsedTime = 0.0f;
    m_fExactDurationFrame = 0.0f;
}

void CTimingClock::SetTimeSource(CTimeSource* pSource)
{
    m_pTimeSource = pSource;
    if (pSource != nullptr)
    {
        Reset();
    }
}

void CTimingClock::SetSmoothingWindow(std::uint32_t uiFrames)
{
    m_uiSmoothingWindow = AtLeastOne(uiFrames);
}

void CTimingClock::SetRateWindow(std::uint32_t uiFrames, float fFill)
{
    m_uiRateWindow = AtLeastOne(uiFrames);
    while (m_lRate.size() > m_uiRateWindow)
    {
        m_fRateSum -= m_lRate.front();
        m_lRate.pop_front();
    }
    while (m_lRate.size() < m_uiRateWindow)
    {
        m_fRateSum += fFill;
        m_lRate.push_back(fFill);
    }
}
} // namespace Sdk
