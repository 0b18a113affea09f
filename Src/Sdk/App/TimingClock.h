#pragma once

#include "Sdk/Common/SignalTypes.h"

#include <cstdint>
#include <deque>

namespace Sdk
{
class CTimeSource;

// The frame clock: measures each frame on its time source, rejects negative
// frame times, replaces a frame longer than the maximum by the previous
// one, smooths the duration over a window of frames and keeps a second
// window for the frame rate. After each measurement it emits its tick signal;
// the emission stops at the first slot that answers false.
class CTimingClock
{
public:
    CTimingClock();
    ~CTimingClock();
    CTimingClock(const CTimingClock&) = delete;
    CTimingClock& operator=(const CTimingClock&) = delete;

    // One measurement; answers the tick signal's result.
    bool Step();
    // Restarts the measurement from the source's current time; the frame
    // counter, the windows and their lists stay.
    void Reset();
    // Not owned; a non-null source resets the clock.
    void SetTimeSource(CTimeSource* pSource);
    void SetSmoothingWindow(std::uint32_t uiFrames);
    // Resizes the rate list at once, dropping the oldest entries or appending fFill.
    void SetRateWindow(std::uint32_t uiFrames, float fFill);

    CTimeSource* GetTimeSource() const { return m_pTimeSource; }
    float GetElapsedTime() const { return m_fElapsedTime; }
    float GetDurationFrame() const { return m_fDurationFrame; }
    float GetExactElapsedTime() const { return m_fExactElapsedTime; }
    float GetExactDurationFrame() const { return m_fExactDurationFrame; }
    std::uint32_t GetFrameCount() const { return m_uiFrameCount; }
    float GetDurationFrameMax() const { return m_fDurationFrameMax; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLastTime() const { return m_fLastTime; }
    std::uint32_t GetSmoothingWindow() const { return m_uiSmoothingWindow; }
    float GetSmoothingSum() const { return m_fSmoothingSum; }
    const std::deque<float>& GetSmoothingList() const { return m_lSmoothing; }
    std::uint32_t GetRateWindow() const { return m_uiRateWindow; }
    float GetRateSum() const { return m_fRateSum; }
    const std::deque<float>& GetRateList() const { return m_lRate; }
    bool IsClamped() const { return m_bClamp; }
    CSignalTimingClock& GetTickSignal() { return m_sigTick; }

private:
    float Measure();
    float ClampDuration(float fDuration) const;
    float Smooth(float fDuration);
    void AccumulateRate(float fSmoothed);

    CTimeSource* m_pTimeSource = nullptr;
    float m_fElapsedTime = 0.0f;
    float m_fDurationFrame = 0.0f;
    float m_fExactElapsedTime = 0.0f;
    float m_fExactDurationFrame = 0.0f;
    std::uint32_t m_uiFrameCount = 0;
    float m_fDurationFrameMax = 0.5f;
    float m_fStartTime = 0.0f;
    float m_fLastTime = 0.0f;
    std::uint32_t m_uiSmoothingWindow = 1;
    float m_fSmoothingSum = 0.0f;
    std::deque<float> m_lSmoothing;
    std::uint32_t m_uiRateWindow = 1;
    float m_fRateSum = 0.0f;
    std::deque<float> m_lRate;
    bool m_bClamp = true;
    CSignalTimingClock m_sigTick;
};
} // namespace Sdk
