/*
 * Supplies the frame clock with seconds, either measured by the system counter from an origin
 * taken in Init or replayed from a queue of prepared times.
 */
#include "Sdk/App/TimeSource.h"

#include "Sdk/Common/Win32/Win32SystemTime.h"

namespace Sdk
{
namespace
{
constexpr std::uint32_t MICROSECONDS_PER_SECOND = 1000000;
}

CTimeSourceSystem::CTimeSourceSystem() = default;
CTimeSourceSystem::~CTimeSourceSystem() = default;

bool CTimeSourceSystem::Init()
{
    m_pSystemTime = std::make_unique<Win32::CSystemTime>();
    m_iOriginMicroseconds = m_pSystemTime->GetTicks(MICROSECONDS_PER_SECOND);
    return true;
}

void CTimeSourceSystem::Release()
{
    m_pSystemTime.reset();
}

float CTimeSourceSystem::GetTime()
{
    if (!m_pSystemTime)
    {
        return 0.0f;
    }
    // Subtracted as integers before narrowing to float: 2500000 microseconds past the origin give
    // 2.5.
    const std::int64_t iMicroseconds = m_pSystemTime->GetTicks(MICROSECONDS_PER_SECOND) - m_iOriginMicroseconds;
    return static_cast<float>(static_cast<double>(iMicroseconds) * 1e-6);
}

float CTimeSourceQueue::GetTime()
{
    if (m_lTimes.empty())
    {
        return 0.0f;
    }
    const float fTime = m_lTimes.front();
    m_lTimes.pop_front();
    return fTime;
}

void CTimeSourceQueue::Push(float dt)
{
    // Stores running times, not durations: pushing 0.5 twice onto an empty queue holds 0.5 and
    // 1.0.
    m_lTimes.push_back(m_lTimes.empty() ? dt : m_lTimes.back() + dt);
}
} // namespace Sdk
